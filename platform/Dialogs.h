#pragma once
// Window services: the plain message box, the default error box, the handler
// guard, "process pending messages" and the open-file dialog. Each dialog has a
// seam so tests can capture boxes and answer file dialogs without a person.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/Messages.h"

class QWidget;

namespace platform {

// Makes ShowMessage and ShowErrorBox (Messages.h) show real message boxes,
// titled `title` (the application's name when empty). Every program calls it
// once after creating its QApplication.
void InstallMessageBoxes(const std::string& title = {});

// What the error box says for an exception: its message, or what its kind
// stands for ("Out of memory", "Unknown error").
std::string ExceptionText(std::exception_ptr error);

// Shows the error box for the exception being handled.
void ShowCurrentException(std::exception_ptr error);

// Runs a handler; an exception that ends it is shown in the default error box
// and goes no further, so the window stays open.
template <class F>
void Guard(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ShowCurrentException(std::current_exception());
    }
}

// Wraps a handler for connecting to a signal: every call runs under Guard.
template <class F>
auto Guarded(F handler)
{
    return [handler = std::move(handler)](auto&&...) mutable { Guard(handler); };
}

// Lets the event loop handle what is waiting (input, paints), then returns.
void ProcessMessages();

struct OpenFileRequest {
    std::string title;
    std::string filter;  // Qt filter text, e.g. "Arena files (*.txt);;All files (*)"
    std::string initialDir;
};

// Replaces the real open-file dialog: the hook answers with a path or nothing
// (cancelled). An empty function restores the real dialog.
void SetOpenFileDialogHook(std::function<std::optional<std::string>(const OpenFileRequest&)> hook);

// Asks for an existing file; nothing when the person cancels.
std::optional<std::string> OpenFileDialog(QWidget* parent, const OpenFileRequest& request);

}  // namespace platform

#pragma once
// Messages for a person, reachable from every layer: the plain message box and
// the default error box. Engine code shows them without knowing of widgets; a
// program installs real boxes with InstallMessageBoxes() (Dialogs.h), and until
// then they go to standard error. Tests capture them with SetMessageBoxHook.
#include <functional>
#include <string>

namespace platform {

enum class BoxKind { Message, Error };

// A box that was shown: its kind and text.
struct ShownBox {
    BoxKind kind;
    std::string text;
};

using MessagePresenter = std::function<void(const ShownBox&)>;

// Replaces whatever shows boxes with a test's hook; an empty function removes it.
void SetMessageBoxHook(MessagePresenter hook);

// What shows boxes when no hook is set (the window layer installs real boxes).
void SetMessagePresenter(MessagePresenter presenter);

// A plain message box with one OK button.
void ShowMessage(const std::string& text);

// The default error box: what a person sees when an exception ends a handler.
void ShowErrorBox(const std::string& text);

}  // namespace platform

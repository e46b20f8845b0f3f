/*
 * Routes every box through one function that tries a test hook first, then the installed
 * presenter.
 */
#include "platform/Messages.h"

#include <iostream>

namespace platform {

namespace {
MessagePresenter& Hook()
{
    static MessagePresenter hook;
    return hook;
}
MessagePresenter& Presenter()
{
    static MessagePresenter presenter;
    return presenter;
}

// Standard error is the last fallback; only errors get an "Error: " prefix there.
void Show(const ShownBox& box)
{
    if (Hook())
        Hook()(box);
    else if (Presenter())
        Presenter()(box);
    else
        std::cerr << (box.kind == BoxKind::Error ? "Error: " : "") << box.text << '\n';
}
}  // namespace

void SetMessageBoxHook(MessagePresenter hook) { Hook() = std::move(hook); }

void SetMessagePresenter(MessagePresenter presenter) { Presenter() = std::move(presenter); }

void ShowMessage(const std::string& text) { Show({BoxKind::Message, text}); }

void ShowErrorBox(const std::string& text) { Show({BoxKind::Error, text}); }

}  // namespace platform

#include "RunLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "Clock.h"
#include "Dialogs.h"

namespace platform {

MessagePump::MessagePump(std::uint32_t intervalMs) : intervalMs_(intervalMs), last_(GetTickCount()) {}

bool MessagePump::Process(bool force)
{
    const std::uint32_t now = GetTickCount();
    // Unsigned difference: correct across the 2^32 wrap of the tick count.
    if (!force && now - last_ < intervalMs_)
        return false;
    last_ = now;
    ProcessMessages();
    return true;
}

RunControl::RunControl(QWidget* window, std::uint32_t pumpIntervalMs) : window_(window), pump_(pumpIntervalMs) {}

bool RunControl::DeferClose()
{
    if (!running_)
        return false;
    closeRequested_ = true;
    return true;
}

void RunControl::WaitWhilePaused()
{
    while (paused_ && !closeRequested_) {
        ProcessMessages();
        if (paused_ && !closeRequested_)
            Sleep(1);
    }
}

RunControl::Scope::Scope(RunControl& control) : control_(control) { control_.running_ = true; }

RunControl::Scope::~Scope()
{
    control_.running_ = false;
    if (control_.closeRequested_ && control_.window_) {
        control_.closeRequested_ = false;
        QPointer<QWidget> window(control_.window_);
        // Queued: the close happens after the handler that ran the loop has returned.
        QMetaObject::invokeMethod(
            window.data(), [window] { if (window) window->close(); }, Qt::QueuedConnection);
    }
}

void WaitForTick(std::uint32_t startTick, std::uint32_t targetMs)
{
    ProcessMessages();
    for (;;) {
        const std::uint32_t elapsed = GetTickCount() - startTick;
        if (elapsed >= targetMs)
            return;
        // A nested loop sleeps until the timer or an event wakes it.
        QEventLoop wait;
        QTimer::singleShot(std::chrono::milliseconds(targetMs - elapsed), Qt::PreciseTimer, &wait,
                           &QEventLoop::quit);
        wait.exec();
    }
}

}  // namespace platform

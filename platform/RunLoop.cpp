#include "RunLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <ctime>

#include "Clock.h"
#include "Dialogs.h"

namespace platform {

namespace {

// Milliseconds of a coarse monotonic clock: a few nanoseconds to read (a loop
// asks once per step), exact to a few milliseconds, all a throttle needs.
std::uint32_t CoarseTicks()
{
#ifdef CLOCK_MONOTONIC_COARSE
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(t.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(t.tv_nsec) / 1000000u);
#else
    return GetTickCount();
#endif
}

}  // namespace

MessagePump::MessagePump(std::uint32_t intervalMs, double maxShare)
    : intervalMs_(intervalMs), maxShare_(maxShare), wait_(intervalMs), last_(CoarseTicks())
{
}

bool MessagePump::Process(bool force)
{
    const std::uint32_t now = CoarseTicks();
    // Unsigned difference: correct across the 2^32 wrap of the tick count.
    if (!force && now - last_ < wait_)
        return false;
    last_ = now;
    const std::uint32_t start = maxShare_ > 0 ? GetTickCount() : 0;
    ProcessMessages();
    if (maxShare_ > 0) {
        const std::uint32_t cost = GetTickCount() - start;
        const double wait = cost / maxShare_;
        wait_ = wait > intervalMs_ ? static_cast<std::uint32_t>(std::min(wait, 1000.0)) : intervalMs_;
    }
    return true;
}

RunControl::RunControl(QWidget* window, std::uint32_t pumpIntervalMs, double maxPumpShare)
    : window_(window), pump_(pumpIntervalMs, maxPumpShare)
{
}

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

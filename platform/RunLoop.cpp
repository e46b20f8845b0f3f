#include "platform/RunLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <ctime>

#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace platform {

namespace {

// Milliseconds of a coarse monotonic clock: a few nanoseconds to read (a loop
// asks once per step), exact to a few milliseconds, all a throttle needs.
std::uint32_t CoarseTicks()
{
    if (TickClockReplaced())
        return GetTickCount();
#ifdef CLOCK_MONOTONIC_COARSE
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(t.tv_sec) * 1000u
                                      + static_cast<std::uint64_t>(t.tv_nsec) / 1000000u);
#else
    return GetTickCount();
#endif
}

}  // namespace

MessagePump::MessagePump(std::uint32_t intervalMs, double maxShare)
    : IntervalMs_(intervalMs), MaxShare_(maxShare), Wait_(intervalMs), Last_(CoarseTicks())
{
}

bool MessagePump::Process(bool force)
{
    const std::uint32_t now = CoarseTicks();
    // Unsigned difference: correct across the 2^32 wrap of the tick count.
    if (!force && now - Last_ < Wait_)
        return false;
    Last_ = now;
    const std::uint32_t start = MaxShare_ > 0 ? GetTickCount() : 0;
    ProcessMessages();
    if (MaxShare_ > 0) {
        const std::uint32_t cost = GetTickCount() - start;
        const double wait = cost / MaxShare_;
        Wait_ = wait > IntervalMs_ ? static_cast<std::uint32_t>(std::min(wait, 1000.0)) : IntervalMs_;
    }
    return true;
}

RunControl::RunControl(QWidget* window, std::uint32_t pumpIntervalMs, double maxPumpShare)
    : Window_(window), Pump_(pumpIntervalMs, maxPumpShare)
{
}

bool RunControl::DeferClose()
{
    if (!Running_)
        return false;
    CloseRequested_ = true;
    return true;
}

void RunControl::WaitWhilePaused()
{
    while (Paused_ && !CloseRequested_) {
        ProcessMessages();
        if (Paused_ && !CloseRequested_)
            Sleep(1);
    }
}

RunControl::Scope::Scope(RunControl& control) : Control_(control) { Control_.Running_ = true; }

RunControl::Scope::~Scope()
{
    Control_.Running_ = false;
    if (Control_.CloseRequested_ && Control_.Window_) {
        Control_.CloseRequested_ = false;
        QPointer<QWidget> window(Control_.Window_);
        // Queued: the close happens after the handler that ran the loop has returned.
        QMetaObject::invokeMethod(
            window.data(),
            [window] {
                if (window)
                    window->close();
            },
            Qt::QueuedConnection);
    }
}

bool RunControl::WaitForTick(std::uint64_t startTick, std::uint64_t targetMs)
{
    return platform::WaitForTick(startTick, targetMs, [this] { return ShouldEnd(); });
}

bool WaitForTick(std::uint64_t startTick, std::uint64_t targetMs, const std::function<bool()>& giveUp)
{
    ProcessMessages();
    for (;;) {
        if (giveUp && giveUp())
            return false;
        const std::uint64_t elapsed = GetTickCount64() - startTick;
        if (elapsed >= targetMs)
            return true;
        // A nested loop sleeps until the timer or an event wakes it. A long
        // wait goes in slices: every interval is one a timer takes, and the
        // tick count is read again at least once a slice.
        const auto slice = std::chrono::milliseconds(std::min<std::uint64_t>(targetMs - elapsed, MaxWaitSliceMs));
        QEventLoop wait;
        QTimer::singleShot(slice, Qt::PreciseTimer, &wait, &QEventLoop::quit);
        wait.exec();
    }
}

}  // namespace platform

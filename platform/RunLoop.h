#pragma once
// The one way the programs run long work: the loop runs inside a button's
// handler on the UI thread, keeps the window responsive through a throttled
// message pump, waits while paused by sleeping in the event loop, and defers a
// close request until the loop has returned.
#include <cstdint>
#include <functional>

class QWidget;

namespace platform {

// Processes pending messages at most every `intervalMs` milliseconds unless
// forced, so a loop can call it once per cheap step without paying for a full
// pass of the event loop each time. With a `maxShare` above 0 the interval also
// grows with the cost of the last pass, so that unforced passes take at most
// that share of the loop's time (a pass that repaints a large window can cost
// as much as thousands of cheap steps).
class MessagePump {
public:
    explicit MessagePump(std::uint32_t intervalMs = 5, double maxShare = 0.0);
    // Returns whether messages were processed.
    bool Process(bool force = false);

private:
    std::uint32_t IntervalMs_;
    double MaxShare_;
    std::uint32_t Wait_;  // current interval, ms
    std::uint32_t Last_;
};

// Flags a running loop polls, and the deferred close of its window.
class RunControl {
public:
    explicit RunControl(QWidget* window, std::uint32_t pumpIntervalMs = 5, double maxPumpShare = 0.0);

    bool Running() const { return Running_; }
    bool StopRequested() const { return Stop_; }
    bool Paused() const { return Paused_; }
    bool CloseRequested() const { return CloseRequested_; }
    // True when the loop should end as soon as it can: Stop or a close request.
    bool ShouldEnd() const { return Stop_ || CloseRequested_; }

    void RequestStop() { Stop_ = true; }
    void ClearStop() { Stop_ = false; }
    void SetPaused(bool paused) { Paused_ = paused; }

    // For the window's closeEvent: true when a loop is running, so the event
    // must be ignored; the window is then closed once the loop has returned.
    bool DeferClose();

    // Throttled message processing; Pump(true) always processes.
    void Pump(bool force = false) { Pump_.Process(force); }
    // While paused and no close request: process messages, sleep 1 ms.
    void WaitWhilePaused();
    // WaitForTick (below) that gives up as soon as the loop should end (a Stop
    // or a close request); true when the target was reached.
    bool WaitForTick(std::uint64_t startTick, std::uint64_t targetMs);

    // Marks the loop running for its lifetime; when it ends, a deferred close
    // is carried out (queued, so the handler has returned first).
    class Scope {
    public:
        explicit Scope(RunControl& control);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RunControl& Control_;
    };

private:
    QWidget* Window_;
    MessagePump Pump_;
    bool Running_ = false;
    bool Stop_ = false;
    bool Paused_ = false;
    bool CloseRequested_ = false;
};

// The longest single sleep of WaitForTick, ms.
inline constexpr std::uint64_t MaxWaitSliceMs = 100;

// Paces a loop to a clock: processes pending messages once, then, until
// `targetMs` milliseconds have passed since `startTick` (GetTickCount64), sleeps
// in the event loop, handling whatever arrives. Any target is waited for, in
// sleeps of at most MaxWaitSliceMs; one in the past only processes messages.
// A wait given `giveUp` ends early once that holds after an event; true when
// the target was reached.
bool WaitForTick(std::uint64_t startTick, std::uint64_t targetMs, const std::function<bool()>& giveUp = {});

}  // namespace platform

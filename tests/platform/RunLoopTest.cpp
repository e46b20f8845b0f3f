#include "platform/RunLoop.h"
#include "platform/Clock.h"

#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/Clock.h"

using namespace platform;

namespace {

// A window whose close waits for its run, as the programs' run windows do.
class RunWindow : public QWidget {
public:
    RunControl control{this};
    int loops = 0;

    void RunUntilStopped()
    {
        RunControl::Scope scope(control);
        while (!control.ShouldEnd()) {
            ++loops;
            control.Pump(true);
            control.WaitWhilePaused();
        }
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (control.DeferClose())
            event->ignore();
        else
            event->accept();
    }
};

}  // namespace

TEST(RunLoop, StopEndsTheLoopAndTheWindowStaysOpen)
{
    RunWindow w;
    w.show();
    QTimer::singleShot(20, &w, [&] { w.control.RequestStop(); });
    w.RunUntilStopped();
    EXPECT_GT(w.loops, 0);
    EXPECT_FALSE(w.control.Running());
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
}

TEST(RunLoop, CloseDuringARunWaitsForTheLoopToReturn)
{
    RunWindow w;
    w.show();
    bool visibleWhenLoopEnded = false;
    QTimer::singleShot(20, &w, [&] { w.close(); });
    w.RunUntilStopped();
    visibleWhenLoopEnded = w.isVisible();
    EXPECT_TRUE(visibleWhenLoopEnded);  // nothing closes under a running loop
    QTest::qWait(20);
    EXPECT_FALSE(w.isVisible());
}

TEST(RunLoop, CloseWhilePausedEndsTheWait)
{
    RunWindow w;
    w.show();
    w.control.SetPaused(true);
    QTimer::singleShot(20, &w, [&] { w.close(); });
    w.RunUntilStopped();
    EXPECT_EQ(w.loops, 1);
    QTest::qWait(20);
    EXPECT_FALSE(w.isVisible());
}

TEST(RunLoop, WaitForTickSleepsUntilTheTargetAndHandlesEvents)
{
    QWidget w;
    int handled = 0;
    QTimer::singleShot(10, &w, [&] { ++handled; });
    const std::clock_t cpu0 = std::clock();
    const std::uint64_t start = GetTickCount64();
    WaitForTick(start, 120);
    const std::uint64_t elapsed = GetTickCount64() - start;
    const double cpuMs = 1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    EXPECT_GE(elapsed, 120u);
    EXPECT_EQ(handled, 1);
    EXPECT_LT(cpuMs, 60.0);  // asleep, not spinning
}

TEST(RunLoop, WaitForTickProcessesMessagesOnceWhenTheTargetHasPassed)
{
    QWidget w;
    int handled = 0;
    QMetaObject::invokeMethod(
        &w, [&] { ++handled; }, Qt::QueuedConnection);
    // The target lies in the past: no wait, but what is pending is still handled.
    WaitForTick(GetTickCount64() - 5, 0);
    EXPECT_EQ(handled, 1);
}

namespace {

// The tick count as the test sets it.
struct FakeTicks {
    FakeTicks()
    {
        SetTickClock([this] { return Now; });
    }
    ~FakeTicks() { SetTickClock({}); }
    std::uint64_t Now = 1000;
};

// Qt's warnings while it lives (a timer refused by Qt says so only there).
class QtWarnings {
public:
    QtWarnings() : Previous_(qInstallMessageHandler(Collect)) { Collected().clear(); }
    ~QtWarnings() { qInstallMessageHandler(Previous_); }
    static std::vector<std::string>& Collected()
    {
        static std::vector<std::string> texts;
        return texts;
    }

private:
    static void Collect(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            Collected().push_back(text.toStdString());
    }
    QtMessageHandler Previous_;
};

}  // namespace

// The interval is counted on the tick clock, a replaced one too, so a loaded
// machine cannot make a pass come early or late here.
TEST(RunLoop, PumpIsThrottledUnlessForced)
{
    FakeTicks ticks;
    MessagePump pump(1000);
    EXPECT_FALSE(pump.Process());
    EXPECT_TRUE(pump.Process(true));
    ticks.Now += 999;
    EXPECT_FALSE(pump.Process());
    ticks.Now += 1;
    EXPECT_TRUE(pump.Process());
    EXPECT_FALSE(pump.Process());
}

// However far the target lies, the wait sleeps in slices a timer can take,
// handles events all along and returns once the tick count reaches it.
TEST(RunLoop, WaitForTickReachesTargetsBeyondATimersRange)
{
    // Beyond int, beyond 32 bits, and the most the count can ever reach.
    for (const std::uint64_t target :
         {std::uint64_t(3'000'000'000), std::uint64_t(1) << 40, ~std::uint64_t(0) - 1000}) {
        SCOPED_TRACE(target);
        FakeTicks ticks;
        const auto start = ticks.Now;
        QObject context;
        int handled = 0;
        QTimer::singleShot(10, &context, [&] {
            ++handled;
            ticks.Now = start + target - 1;
        });
        QTimer::singleShot(30, &context, [&] {
            ++handled;
            ticks.Now = start + target;
        });
        QtWarnings warnings;
        WaitForTick(start, target);
        EXPECT_EQ(handled, 2);
        EXPECT_EQ(ticks.Now, start + target);
        EXPECT_TRUE(warnings.Collected().empty()) << warnings.Collected().front();
    }
}

// A costly pass (here 30 ms) stretches the interval so passes keep to their share.
TEST(RunLoop, CostlyPassesComeLessOftenWithAShare)
{
    for (const double share : {0.0, 0.1}) {
        SCOPED_TRACE(share);
        MessagePump pump(1, share);
        QObject target;
        QTimer::singleShot(0, &target, [] { platform::Sleep(30); });
        EXPECT_TRUE(pump.Process(true));
        EXPECT_EQ(pump.Process(), share == 0.0);
    }
}

// A run's paced wait ends at once when the run should end: a close request or
// a Stop, however far its target lies.
TEST(RunLoop, RunsWaitEndsOnACloseOrAStop)
{
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close);
        FakeTicks ticks;  // the target is never reached
        RunWindow w;
        w.show();
        bool reached = true;
        {
            RunControl::Scope scope(w.control);
            QTimer::singleShot(20, &w, [&] {
                if (close)
                    w.close();
                else
                    w.control.RequestStop();
            });
            reached = w.control.WaitForTick(ticks.Now, std::uint64_t(1) << 40);
            EXPECT_TRUE(w.isVisible());
        }
        EXPECT_FALSE(reached);
        QTest::qWait(20);
        EXPECT_EQ(w.isVisible(), !close);
    }
    // Without either, the target is reached.
    FakeTicks ticks;
    RunWindow w;
    QTimer::singleShot(20, &w, [&] { ticks.Now += 50; });
    EXPECT_TRUE(w.control.WaitForTick(ticks.Now, 50));
}

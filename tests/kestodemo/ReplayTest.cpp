// The inspection replay: the robot file, pacing to simulated time, video
// frames, the head-up text, and the faults a replay can meet.
#include <QApplication>
#include <QGroupBox>
#include <QLocale>
#include <QTest>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

#include "kestodemo/ReplayPacing.h"
#include "platform/DateTimeStamp.h"
#include "tests/kestodemo/KestoDemoTestSupport.h"

using namespace kestodemo;
using namespace kestotest;

namespace {

std::string RunFolderName()
{
    return "Run_2026_" + QLocale::system().monthName(12, QLocale::ShortFormat).toStdString() + "17__09_30_15";
}

// The frame count an AVI file's main header gives (0 when it is unreadable).
std::uint32_t AviFrames(const std::string& path)
{
    const std::string data = ReadText(path);
    if (data.size() < 56 || data.compare(0, 4, "RIFF") != 0 || data.compare(24, 4, "avih") != 0)
        return 0;
    std::uint32_t frames = 0;
    std::memcpy(&frames, data.data() + 48, 4);
    return frames;
}

std::vector<std::string> Videos(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".avi")
            found.push_back(e.path().string());
    return found;
}

}  // namespace

// Step k of a replay ends k time steps after its start, its simulated time
// rounded up to the millisecond, so no drift adds up and no step ends early.
TEST(ReplayPacing, StepEndsAtItsSimulatedTime)
{
    const struct {
        std::int64_t step;
        double timeStep;
        std::uint64_t ms;
    } table[] = {
        {1, 0.01, 10},
        {1000, 0.01, 10000},
        {1000, 0.0015, 1500},  // not 2000
        {3, 0.0015, 5},
        {1000, 0.0025, 2500},
        {1, 0.0004, 1},  // 0.4 ms: not 0
        {3, 0.0004, 2},
        {1000, 0.0004, 400},
        {1, 4294967.295, 4294967295},
        {2, 4294967.295, 8589934590},
    };
    for (const auto& row : table)
        EXPECT_EQ(ReplayStepEndMilliseconds(row.step, row.timeStep), row.ms) << row.step << " x " << row.timeStep;
}

// A video holds 25 frames per simulated second, the first at time 0: frame j
// shows the step that holds the time j / 25 s, and a step longer than a frame
// is shown by as many frames as it lasts.
TEST(ReplayPacing, FramesThroughAStep)
{
    const struct {
        std::int64_t step;
        double timeStep;
        std::int64_t frames;
    } table[] = {
        {1, 0.01, 1},  {4, 0.01, 1},   {5, 0.01, 2},      {10, 0.01, 3},  // steps 1, 5 and 9
        {1, 0.1, 3},   {2, 0.1, 5},    {200, 0.1, 500},                   // 20 s: 500 frames
        {1, 5.0, 125}, {1, 1e-300, 1}, {1000, 1e-300, 1}, {3, 0.0015, 1}, {27, 0.0015, 2},
    };
    for (const auto& row : table)
        EXPECT_EQ(ReplayFramesThrough(row.step, row.timeStep), row.frames) << row.step << " x " << row.timeStep;
}

class Replay : public KestoDemoTest {
protected:
    std::unique_ptr<TOstraEvolutionForm> PausedForm(const char* maxTime = "0.05")
    {
        auto form = SmallForm();
        form->MaximumSimulationTimeBox->setText(maxTime);
        form->show();
        form->InitializeButton->click();
        RunOneGeneration(*form);
        EXPECT_TRUE(boxes.empty()) << ErrorTexts();
        return form;
    }

    // The sample robot standing still with a battery that never runs down: its
    // replay lasts the whole maximum time. Named relative to the program folder.
    std::string StillRobot()
    {
        std::string text = ReadText(program + "/" + SampleRobot());
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"speed = 0.1", "speed = 0"},
                                       {"drain_driving = 0.02", "drain_driving = 0"}}) {
            EXPECT_NE(text.find(from), std::string::npos) << from;
            text.replace(text.find(from), from.size(), to);
        }
        WriteText(program + "/StillRobot.txt", text);
        return "StillRobot.txt";
    }

    // A paused window of the still robot with the given times.
    std::unique_ptr<TOstraEvolutionForm> StillForm(const char* maxTime, const char* timeStep)
    {
        auto form = SmallForm();
        form->RobotFileNameBox->setText(QString::fromStdString(StillRobot()));
        form->MaximumSimulationTimeBox->setText(maxTime);
        form->TimeStepBox->setText(timeStep);
        form->show();
        form->InitializeButton->click();
        RunOneGeneration(*form);
        EXPECT_TRUE(boxes.empty()) << ErrorTexts();
        return form;
    }

    // A closed window that held a run has written its summary and said where.
    void ExpectOnlyTheSummaryMessage()
    {
        ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
        EXPECT_EQ(boxes[0].kind, platform::BoxKind::Message);
        EXPECT_NE(boxes[0].text.find(RunFolderName() + "/RunResultSummary_"), std::string::npos) << boxes[0].text;
    }
};

TEST_F(Replay, RobotFileOfTheFirstPause)
{
    auto form = PausedForm();
    const double best = form->BestFitness;
    const kesto::TRobot* bestRobot = form->BestRobot.get();
    form->InspectButton->click();
    form->InspectButton->click();  // a second replay in the same pause writes the same file
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    EXPECT_EQ(form->BestFitness, best);
    EXPECT_EQ(form->BestRobot.get(), bestRobot);

    const std::string folder = work + "/" + RunFolderName();
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    const std::vector<std::string> lines = Lines(ReadText(folder + "/Robot_Gen_0.txt"));
    ASSERT_GE(lines.size(), 30u);
    const std::vector<std::string> expected = {
        "(*",
        "U1 (MoveForward) = ",  // prefixes: the terms are the library's
        "U2 (AvoidObstacle) = ",
        "U3 (Charge) = ",
        "Generation: 1",
        "Fitness: 0.005",
        "Distance traveled:      0.005",
        "Termination event: maximum time reached",
        "*)",
        "",
        "U = {",
        "{0.000, 0,0,0},",  // utilities all 0
        "{0.010, 0,0,0},",
        "{0.020, 0,0,0},",
        "{0.030, 0,0,0},",
        "{0.040, 0,0,0}",
        "};",
        "",
        "PosAngle = {",
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, expected[i].size()), expected[i]) << "line " << i + 1;
    // One line per step in the other two lists as well.
    const std::vector<std::string> tail(lines.begin() + 19, lines.end());
    ASSERT_EQ(tail.size(), 14u);
    for (int i = 0; i < 5; ++i) {
        const std::string t = platform::FormatInvariant("{%.3f, ", 0.01 * i);
        EXPECT_EQ(tail[i].substr(0, t.size()), t);
        EXPECT_EQ(tail[8 + i].substr(0, t.size()), t);
    }
    EXPECT_EQ(tail[5], "};");
    EXPECT_EQ(tail[7], "BatteryLevel = {");
    EXPECT_EQ(tail[12].substr(tail[12].size() - 1), "}");
    EXPECT_EQ(lines.back(), "};");
    EXPECT_EQ(Text(form->StatusBox), "Paused.");
    EXPECT_EQ(form->WorldViewGroupBox->title(), "Elapsed time = 0.04");
}

// A seeded run's replay writes exactly these bytes: the file's format and
// every number in it stay as they are whatever the way it is written.
TEST_F(Replay, RobotFileOfASeededRunByteForByte)
{
    auto form = SmallForm();
    form->CoefficientRangeBox->setText("3.0");
    form->MaximumSimulationTimeBox->setText("0.1");
    form->show();
    form->InitializeButton->click();
    RunOneGeneration(*form);
    form->InspectButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    EXPECT_EQ(ReadText(work + "/" + RunFolderName() + "/Robot_Gen_0.txt"), R"x((*
U1 (MoveForward) = -1.514485 - 1.957988*x1 + 1.932424*x2 - 2.132993*x1^2 - 0.833097*x1*x2 + 1.373046*x2^2
U2 (AvoidObstacle) = 0.295970 + 0.666070*x1 - 1.733855*x2 - 0.624766*x1^2 - 2.231570*x1*x2 - 0.005829*x2^2
U3 (Charge) = 0.026665 + 0.232972*x1 - 1.391793*x2 + 0.325452*x1^2 + 1.229810*x1*x2 + 2.406221*x2^2
Generation: 1
Fitness: 0.01
Distance traveled:      0.010
Termination event: maximum time reached
*)

U = {
{0.000, 1.79098482755944,-1.44371376140043,1.04109275853261},
{0.010, 1.79004917946688,-1.4433646592311,1.04040872513706},
{0.020, 1.78911364121797,-1.44301555752807,1.03972488423915},
{0.030, 1.78817821281272,-1.44266645629133,1.03904123583888},
{0.040, 1.78724289425113,-1.44231735552089,1.03835777993625},
{0.050, 1.7863076855332,-1.44196825521674,1.03767451653126},
{0.060, 1.78537258665894,-1.44161915537889,1.03699144562391},
{0.070, 1.78443759762833,-1.44127005600734,1.0363085672142},
{0.080, 1.78350271844138,-1.44092095710208,1.03562588130213},
{0.090, 1.78256794909808,-1.44057185866312,1.0349433878877}
};

PosAngle = {
{0.000, -0.5990, 1.6000, 0.0000},
{0.010, -0.5980, 1.6000, 0.0000},
{0.020, -0.5970, 1.6000, 0.0000},
{0.030, -0.5960, 1.6000, 0.0000},
{0.040, -0.5950, 1.6000, 0.0000},
{0.050, -0.5940, 1.6000, 0.0000},
{0.060, -0.5930, 1.6000, 0.0000},
{0.070, -0.5920, 1.6000, 0.0000},
{0.080, -0.5910, 1.6000, 0.0000},
{0.090, -0.5900, 1.6000, 0.0000}
};

BatteryLevel = {
{0.000, 1.000},
{0.010, 1.000},
{0.020, 0.999},
{0.030, 0.999},
{0.040, 0.999},
{0.050, 0.999},
{0.060, 0.999},
{0.070, 0.998},
{0.080, 0.998},
{0.090, 0.998}
};
)x");
}

TEST_F(Replay, RunsNoFasterThanSimulatedTime)
{
    auto form = PausedForm("0.3");
    const std::uint32_t start = platform::GetTickCount();
    const std::clock_t cpu0 = std::clock();
    form->InspectButton->click();
    const std::uint32_t elapsed = platform::GetTickCount() - start;
    const double cpuMs = 1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    // Never faster than simulated time; how much slower is the benchmarks' business.
    EXPECT_GE(elapsed, 300u);
    RecordProperty("replay_wall_ms", int(elapsed));
    RecordProperty("replay_cpu_ms", int(cpuMs));
    EXPECT_TRUE(boxes.empty()) << ErrorTexts();
}

// Steps that are not whole milliseconds add up to their simulated time: no
// replay ends before it, whatever its steps.
TEST_F(Replay, NoReplayIsFasterThanSimulatedTime)
{
    for (const char* timeStep : {"0.0004", "0.0015", "0.0025"}) {
        boxes.clear();
        auto form = SmallForm();
        form->TimeStepBox->setText(timeStep);
        form->MaximumSimulationTimeBox->setText("0.3");
        form->show();
        form->InitializeButton->click();
        RunOneGeneration(*form);
        const std::uint64_t start = platform::GetTickCount64();
        form->InspectButton->click();
        EXPECT_GE(platform::GetTickCount64() - start, 300u) << timeStep;
        EXPECT_TRUE(boxes.empty()) << ErrorTexts();
    }
}

TEST_F(Replay, MessagesAreProcessedEveryStepAlsoWithoutAWait)
{
    auto form = SmallForm();
    form->TimeStepBox->setText("0.0004");  // 0 ms per step
    form->MaximumSimulationTimeBox->setText("0.02");
    form->show();
    form->InitializeButton->click();
    RunOneGeneration(*form);
    int passes = 0;
    QTimer everyPass;
    QObject::connect(&everyPass, &QTimer::timeout, [&] { ++passes; });
    everyPass.start(0);
    form->InspectButton->click();
    everyPass.stop();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    EXPECT_GE(passes, 50);  // 50 steps
}

TEST_F(Replay, RecordingTakesAFrameEveryFourthStepAndFixesTheSize)
{
    auto form = PausedForm("0.1");
    form->RecordAVI1->trigger();
    bool fixedDuringReplay = false;
    QTimer::singleShot(0, form.get(), [&] { fixedDuringReplay = form->minimumSize() == form->maximumSize(); });
    form->InspectButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    EXPECT_TRUE(fixedDuringReplay);
    EXPECT_NE(form->minimumSize(), form->maximumSize());  // resizable again
    const std::vector<std::string> videos = Videos(work);
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(AviFrames(videos[0]), 3u);  // steps 1, 5 and 9 of 10
    EXPECT_EQ(form->Viewer->HUDText->Text(), "Active behavior: MoveForward");
    EXPECT_TRUE(form->Viewer->HUDText->Visible());

    form->ShowHUDtext1->trigger();
    form->RecordAVI1->trigger();
    form->InspectButton->click();
    EXPECT_FALSE(form->Viewer->HUDText->Visible());
    EXPECT_EQ(Videos(work).size(), 1u);
}

// A video has 25 frames per simulated second: a step longer than a frame is
// shown by as many frames as it lasts.
TEST_F(Replay, AVideoHas25FramesPerSimulatedSecond)
{
    const struct {
        const char* maxTime;
        const char* timeStep;
        std::uint32_t frames;
    } table[] = {{"20", "0.1", 500}, {"5", "5", 125}};
    for (const auto& row : table) {
        boxes.clear();
        for (const std::string& video : Videos(work))
            fs::remove(video);
        auto form = StillForm(row.maxTime, row.timeStep);
        form->RecordAVI1->trigger();
        form->InspectButton->click();
        ASSERT_TRUE(boxes.empty()) << ErrorTexts();
        const std::vector<std::string> videos = Videos(work);
        ASSERT_EQ(videos.size(), 1u);
        EXPECT_EQ(AviFrames(videos[0]), row.frames) << row.maxTime << " s at " << row.timeStep;
    }
}

// While it lives, no file of this process may grow beyond `bytes`: a write
// beyond fails as on a full disk ("File too large"), as a quota makes it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &Old_);
        OldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &Old_);
        std::signal(SIGXFSZ, OldHandler_);
    }

private:
    rlimit Old_{};
    void (*OldHandler_)(int) = nullptr;
};

// A disk that fills while recording: one message naming the video's full path
// and the reason, the unfinished video removed, and the replay goes on to its
// robot file.
TEST_F(Replay, AFullDiskWhileRecordingGivesOneMessageAndTheReplayGoesOn)
{
    auto form = PausedForm("0.1");
    const std::string video = work + "/Replay_" + platform::CompactDateTimeStamp() + ".avi";
    form->RecordAVI1->trigger();
    {
        const FileSizeLimit limit(30000);  // far less than a few frames
        form->InspectButton->click();
    }
    ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
    EXPECT_EQ(boxes[0].kind, platform::BoxKind::Message);
    EXPECT_EQ(boxes[0].text, "The replay goes on without video: Could not write file: " + video + " (File too large)");
    EXPECT_TRUE(Videos(work).empty());
    const std::string robotFile = ReadText(work + "/" + RunFolderName() + "/Robot_Gen_0.txt");
    EXPECT_NE(robotFile.find("Termination event: maximum time reached"), std::string::npos) << robotFile;
    EXPECT_NE(robotFile.find("\n{0.090, 0.998}\n};\n"), std::string::npos) << robotFile;  // every step
    EXPECT_EQ(form->WorldViewGroupBox->title(), "Elapsed time = 0.09");
    EXPECT_EQ(Buttons(*form), "010110");
    EXPECT_NE(form->minimumSize(), form->maximumSize());
}

TEST_F(Replay, RecordingThatCannotStartGivesAMessageAndTheReplayRuns)
{
    auto form = PausedForm();
    // Where the video would go lies a link into a folder that does not exist.
    const std::string video = work + "/Replay_" + platform::CompactDateTimeStamp() + ".avi";
    fs::create_symlink(work + "/no/such/folder/x.avi", video);
    form->RecordAVI1->trigger();
    form->InspectButton->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, platform::BoxKind::Message);
    EXPECT_NE(boxes[0].text.find("without video"), std::string::npos) << boxes[0].text;
    EXPECT_TRUE(fs::exists(work + "/" + RunFolderName() + "/Robot_Gen_0.txt"));
    EXPECT_EQ(form->minimumSize() == form->maximumSize(), false);
    EXPECT_EQ(Buttons(*form), "010110");
}

TEST_F(Replay, AFailingReplayEndsItsVideoAndReturnsToPaused)
{
    auto form = PausedForm();
    // A folder where the robot file would go: writing it fails at the end.
    fs::create_directories(work + "/" + RunFolderName() + "/Robot_Gen_0.txt/in the way");
    form->RecordAVI1->trigger();
    form->InspectButton->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(RunFolderName() + "/Robot_Gen_0.txt"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(Buttons(*form), "010110");
    EXPECT_EQ(Text(form->StatusBox), "Paused.");
    EXPECT_EQ(form->Simulation, nullptr);
    EXPECT_FALSE(form->Viewer->AVIRecorder.Recording());
    EXPECT_NE(form->minimumSize(), form->maximumSize());
    const std::vector<std::string> videos = Videos(work);
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(AviFrames(videos[0]), 2u);  // complete: steps 1 and 5
    EXPECT_EQ(std::distance(fs::directory_iterator(work + "/" + RunFolderName()), fs::directory_iterator()), 1);
}

// Where the run folder cannot be made the replay does not start: the robot
// file would have nowhere to go.
TEST_F(Replay, NoRunFolderNoReplay)
{
    auto form = PausedForm();
    WriteText(work + "/" + RunFolderName(), "in the way of the run folder");
    form->RecordAVI1->trigger();
    form->InspectButton->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(work + "/" + RunFolderName()), std::string::npos) << boxes[0].text;
    EXPECT_EQ(Buttons(*form), "010110");
    EXPECT_TRUE(Videos(work).empty());
    EXPECT_EQ(form->WorldViewGroupBox->title(), "Elapsed time =");
}

// A close or Escape during a replay ends what is shown within a step, however
// long the replay or its steps, and closes the window as any close does; the
// rest is simulated unseen, so the robot file is whole.
TEST_F(Replay, CloseOrEscapeEndsAReplay)
{
    const struct {
        bool escape;
        const char* maxTime;
        const char* timeStep;
        bool recording;
    } table[] = {
        {false, "100", "0.01", false},
        {true, "100", "0.01", true},
        {false, "4294967.295", "4294967.295", false},  // one step of 49.7 days
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.maxTime) + (row.escape ? " escape" : " close"));
        boxes.clear();
        auto form = StillForm(row.maxTime, row.timeStep);
        const std::string stamp = form->RunTimeStamp;
        if (row.recording)
            form->RecordAVI1->trigger();
        QTimer::singleShot(300, form.get(), [&] {
            if (row.escape)
                QTest::keyClick(form.get(), Qt::Key_Escape);
            else
                form->close();
        });
        form->InspectButton->click();
        const double shown = form->WorldViewGroupBox->title().section('=', 1).toDouble();
        QApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
        if (std::string(row.timeStep) == "0.01") {
            EXPECT_LT(shown, 99.0);  // the replay was not shown to its end
        }
        const std::string robotFile = ReadText(work + "/Run_" + stamp + "/Robot_Gen_0.txt");
        EXPECT_NE(robotFile.find("Termination event: maximum time reached"), std::string::npos) << robotFile.size();
        EXPECT_EQ(robotFile.substr(robotFile.size() - 5), "}\n};\n");
        for (const std::string& video : Videos(work))
            EXPECT_GE(AviFrames(video), 1u);  // ended, playable
        ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
        EXPECT_NE(boxes[0].text.find("Run_" + stamp + "/RunResultSummary_"), std::string::npos) << boxes[0].text;
    }
}

// While paused within a generation, the best robot so far is replayed: its
// file is numbered after the generation under evaluation.
TEST_F(Replay, InspectWithinAGeneration)
{
    auto form = SmallForm();
    form->show();
    form->InitializeButton->click();
    WhenIndividual(*form, 1, [&] { form->PauseButton->click(); });
    form->RunButton->click();
    ASSERT_EQ(Buttons(*form), "010110");
    form->InspectButton->click();
    EXPECT_TRUE(boxes.empty()) << ErrorTexts();
    const std::string folder = work + "/" + RunFolderName();
    EXPECT_TRUE(fs::exists(folder + "/Robot_Gen_0.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_NE(ReadText(folder + "/Robot_Gen_0.txt").find("\nGeneration: 0\n"), std::string::npos);
}

TEST_F(Replay, TheViewNeverKeepsAFreedArena)
{
    auto form = PausedForm();
    form->InspectButton->click();
    ASSERT_NE(form->Viewer, nullptr);
    EXPECT_EQ(form->Viewer->GetArena(), form->Arena.get());
    EXPECT_EQ(form->WorldViewGroupBox->title(), "Elapsed time = 0.04");
    EXPECT_EQ(form->Viewer->HUDText->Text(), "Active behavior: MoveForward");
    form->EndButton->click();
    const kesto::TArena* replayed = form->Arena.get();
    form->InitializeButton->click();  // frees the arena the view was built from
    EXPECT_NE(form->Arena.get(), replayed);
    EXPECT_EQ(form->Viewer->GetArena(), form->Arena.get());
    // Nothing of the last replay stays on the view of a new run.
    EXPECT_EQ(form->WorldViewGroupBox->title().toStdString(), "Elapsed time =");
    EXPECT_EQ(form->Viewer->HUDText->Text(), "");
    RunOneGeneration(*form);
    form->InspectButton->click();
    EXPECT_EQ(form->Viewer->GetArena(), form->Arena.get());
    EXPECT_TRUE(boxes.empty()) << ErrorTexts();
}

// The longest step Initialize takes is one step of 2^32 - 1 ms: the replay
// waits for all of it (on a tick count the test moves), handling events
// meanwhile, and then returns.
TEST_F(Replay, TheLongestAcceptedStepIsWaitedForAndTheReplayReturns)
{
    auto form = SmallForm();
    form->MaximumSimulationTimeBox->setText("4294967.295");
    form->TimeStepBox->setText("4294967.295");
    form->show();
    form->InitializeButton->click();
    RunOneGeneration(*form);
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    std::uint64_t now = 5000;
    platform::SetTickClock([&now] { return now; });
    bool waitingAtTheLastMillisecond = false;
    // Once the step is shown the replay waits, and the clock moves on.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (form->WorldViewGroupBox->title() != "Elapsed time = 0.00")
            return;
        watch.stop();
        QTimer::singleShot(50, form.get(), [&] { now += 4294967294; });
        QTimer::singleShot(200, form.get(), [&] {
            waitingAtTheLastMillisecond = form->Running() && form->isVisible();
            now += 1;
        });
    });
    watch.start(0);
    form->InspectButton->click();
    EXPECT_TRUE(waitingAtTheLastMillisecond);
    EXPECT_EQ(now, std::uint64_t(5000) + 4294967295u);
    EXPECT_TRUE(fs::exists(work + "/" + RunFolderName() + "/Robot_Gen_0.txt"));
    EXPECT_TRUE(boxes.empty()) << ErrorTexts();
}

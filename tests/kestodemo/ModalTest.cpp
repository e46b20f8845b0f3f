// The evolution window over the main window: it stays modal with its run
// whatever its replay meets, and the program ends through its close, so a
// run's summary is written (or the program stays open) however it is ended.
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

#include "kestodemo/Main.h"
#include "platform/DateTimeStamp.h"
#include "tests/kestodemo/KestoDemoTestSupport.h"

using namespace kestodemo;
using namespace kestotest;

namespace {

// Whether a click on the main window's Runs menu, as the window system
// delivers it, opens the menu; an opened menu is closed again.
bool RunsMenuOpens(TMainForm& main)
{
    const QRect item = main.menuBar()->actionGeometry(main.Runs1->menuAction());
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, main.menuBar()->mapTo(&main, item.center()));
    QApplication::processEvents();
    const bool opened = main.Runs1->isVisible();
    main.Runs1->hide();
    return opened;
}

// Answers every message box as a person would, with OK, noting what it said:
// the real boxes, since a box's end makes Qt weigh again which windows a
// modal window blocks.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(std::vector<platform::ShownBox>& boxes) : Boxes_(boxes) { qApp->installEventFilter(this); }
    ~BoxAnswerer() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show) {
            const bool error = box->icon() == QMessageBox::Critical;
            Boxes_.push_back(
                {error ? platform::BoxKind::Error : platform::BoxKind::Message, box->text().toStdString()});
            QTimer::singleShot(0, box, &QMessageBox::accept);
        }
        return false;
    }

private:
    std::vector<platform::ShownBox>& Boxes_;
};

}  // namespace

class EvolutionOverMain : public KestoDemoTest {
protected:
    void SetUp() override
    {
        KestoDemoTest::SetUp();
        platform::SetMessageBoxHook({});
        platform::InstallMessageBoxes();
        answerer = std::make_unique<BoxAnswerer>(boxes);
    }

    void TearDown() override
    {
        answerer.reset();
        platform::SetMessagePresenter({});
        KestoDemoTest::TearDown();
    }

    // Opens the evolution window from the main window's menu and, once it is
    // up, initialises a small run, runs a generation and calls f.
    void WithRun(TMainForm& main, const std::function<void(TOstraEvolutionForm&)>& f)
    {
        QTimer::singleShot(0, [this, &main, f] {
            const CloseLater closeLater{main.findChild<TOstraEvolutionForm*>()};
            TOstraEvolutionForm* form = closeLater.form;
            ASSERT_NE(form, nullptr);
            ASSERT_EQ(QApplication::activeModalWidget(), form);
            form->ArenaFileNameBox->setText(QString::fromStdString(SampleArena()));
            form->RobotFileNameBox->setText(QString::fromStdString(SampleRobot()));
            form->PopulationSizeBox->setText("3");
            form->MaximumSimulationTimeBox->setText("0.05");
            form->CoefficientRangeBox->setText("0.0");
            form->InitializeButton->click();
            RunOneGeneration(*form);
            ASSERT_TRUE(boxes.empty()) << ErrorTexts();
            f(*form);
        });
        main.Evolution1->trigger();
    }

    // Whatever a test leaves open is closed once it has returned to the
    // window's loop, so that the test ends also when it fails.
    struct CloseLater {
        QPointer<TOstraEvolutionForm> form;
        ~CloseLater()
        {
            if (form)
                QTimer::singleShot(0, form, [form = form] {
                    if (form->isVisible())
                        form->close();
                    if (form->isVisible())
                        form->hide();
                });
        }
    };

    std::string SummaryPrefix(const TOstraEvolutionForm& form) const
    {
        return work + "/" + form.RunFolder() + "/RunResultSummary_";
    }

    // The one box a close that ended a run shows: where its summary is.
    void ExpectOnlyTheSummaryMessage(const std::string& prefix)
    {
        ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
        EXPECT_EQ(boxes[0].kind, platform::BoxKind::Message);
        EXPECT_NE(boxes[0].text.find(prefix), std::string::npos) << boxes[0].text;
    }

    // Closes the main window, which closes the evolution window through its
    // own close: the run ends, and the one box says where its summary went.
    void CloseMainExpectingTheSummary(TMainForm& main, const TOstraEvolutionForm& form)
    {
        boxes.clear();
        const std::string summary = SummaryPrefix(form);
        main.close();
        EXPECT_FALSE(form.isVisible());
        ExpectOnlyTheSummaryMessage(summary);
    }

    std::unique_ptr<BoxAnswerer> answerer;
};

// Whatever a replay meets, the evolution window stays modal over the main
// window and keeps its run: Run goes on, and the main window's close ends the
// run through the evolution window's close.
TEST_F(EvolutionOverMain, WhateverAReplayMeetsTheWindowStaysModalWithItsRun)
{
    using Cause = std::function<void(TOstraEvolutionForm&)>;
    const Cause none = [](TOstraEvolutionForm&) {};
    const struct {
        const char* name;
        Cause cause;
        Cause mend;
        platform::BoxKind kind;
        const char* box;  // a part of the one box shown; nullptr: none
    } table[] = {
        {"nothing", none, none, platform::BoxKind::Message, nullptr},
        // Initialize built the view with its textures: a replay reads none of them again.
        {"texture gone since Initialize", [this](auto&) { fs::remove(program + "/Parquet.jpg"); }, none,
         platform::BoxKind::Message, nullptr},
        {"texture no picture since Initialize", [this](auto&) { WriteText(program + "/Parquet.jpg", "no picture"); },
         none, platform::BoxKind::Message, nullptr},
        {"robot file cannot be written",
         [this](auto& f) { fs::create_directories(work + "/" + f.RunFolder() + "/Robot_Gen_0.txt/x"); }, none,
         platform::BoxKind::Error, "/Robot_Gen_0.txt"},
        {"run folder cannot be made", [this](auto& f) { WriteText(work + "/" + f.RunFolder(), "in the way"); },
         [this](auto& f) { fs::remove(work + "/" + f.RunFolder()); }, platform::BoxKind::Error, "/Run_"},
        {"video cannot start",
         [this](auto& f) {
             fs::create_symlink(work + "/no/such/folder/x.avi",
                                work + "/Replay_" + platform::CompactDateTimeStamp() + ".avi");
             f.RecordAVI1->trigger();
         },
         none, platform::BoxKind::Message, "without video"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        boxes.clear();
        for (const auto& entry : fs::directory_iterator(work))
            fs::remove_all(entry.path());
        fs::copy_file(SampleFolder() + "/Parquet.jpg", program + "/Parquet.jpg", fs::copy_options::overwrite_existing);
        TMainForm main;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        bool closedWithTheMainWindow = false;
        WithRun(main, [&](TOstraEvolutionForm& form) {
            row.cause(form);
            form.InspectButton->click();
            if (row.box == nullptr) {
                EXPECT_TRUE(boxes.empty()) << ErrorTexts();
            } else {
                ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
                EXPECT_EQ(boxes[0].kind, row.kind);
                EXPECT_NE(boxes[0].text.find(row.box), std::string::npos) << boxes[0].text;
            }
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activeModalWidget(), &form);
            EXPECT_FALSE(RunsMenuOpens(main));
            EXPECT_EQ(Buttons(form), "010110");
            EXPECT_EQ(Text(form.StatusBox), "Paused.");

            row.mend(form);
            const int generation = form.EA->Generation;
            RunOneGeneration(form);
            EXPECT_EQ(form.EA->Generation, generation + 1);

            CloseMainExpectingTheSummary(main, form);
            closedWithTheMainWindow = !form.isVisible();
        });
        EXPECT_TRUE(closedWithTheMainWindow);
        EXPECT_FALSE(main.isVisible());
    }
}

// The main window closes only after the evolution window: when the run's
// summary cannot be written both stay open with the run, and say why.
TEST_F(EvolutionOverMain, TheMainWindowClosesThroughTheEvolutionWindow)
{
    TMainForm main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    WithRun(main, [&](TOstraEvolutionForm& form) {
        const std::string folder = work + "/" + form.RunFolder();
        WriteText(folder, "in the way of the run folder");
        main.close();
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(form.isVisible());
        EXPECT_NE(form.EA, nullptr);
        EXPECT_EQ(Buttons(form), "010110");
        EXPECT_EQ(QApplication::activeModalWidget(), &form);
        ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
        EXPECT_EQ(boxes[0].kind, platform::BoxKind::Error);
        EXPECT_NE(boxes[0].text.find(folder), std::string::npos) << boxes[0].text;

        fs::remove(folder);
        CloseMainExpectingTheSummary(main, form);
    });
    EXPECT_FALSE(main.isVisible());
}

// A close of the main window during a run pauses it after its individual, and
// the evolution window then closes as its own close does.
TEST_F(EvolutionOverMain, ClosingTheMainWindowDuringARunPausesAndWritesTheSummary)
{
    TMainForm main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    std::string summary;
    bool pausedAfterTheIndividual = false;
    WithRun(main, [&](TOstraEvolutionForm& form) {
        summary = SummaryPrefix(form);
        WhenIndividual(form, 2, [&] { main.close(); });
        WhenIndividual(form, 3, [&] { form.PauseButton->click(); });  // should the close not pause it
        form.RunButton->click();
        pausedAfterTheIndividual = Text(form.IndividualBox) == "2";
        QApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(pausedAfterTheIndividual);
    ExpectOnlyTheSummaryMessage(summary);
}

// The program asked to end while the evolution window holds a run (the
// application quits, as at a session's end, or leaves its loop), also after a
// failed replay: the summary is written and where said. A summary that cannot
// be written keeps the program open with the run, and says why.
TEST_F(EvolutionOverMain, EndingTheProgramWritesTheSummary)
{
    const struct {
        const char* name;
        bool failedReplay;
        bool summaryBlocked;
        void (*end)();
    } table[] = {
        {"quit", false, false, [] { QApplication::quit(); }},
        {"quit after a failed replay", true, false, [] { QApplication::quit(); }},
        {"quit, the summary blocked", true, true, [] { QApplication::quit(); }},
        {"exit", false, false, [] { QCoreApplication::exit(0); }},
        {"exit after a failed replay", true, false, [] { QCoreApplication::exit(0); }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        boxes.clear();
        for (const auto& entry : fs::directory_iterator(work))
            fs::remove_all(entry.path());
        fs::copy_file(SampleFolder() + "/Parquet.jpg", program + "/Parquet.jpg", fs::copy_options::overwrite_existing);
        TMainForm main;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        std::string summary;
        QTimer::singleShot(0, [&] {
            WithRun(main, [&](TOstraEvolutionForm& form) {
                summary = SummaryPrefix(form);
                if (row.failedReplay) {
                    fs::create_directories(work + "/" + form.RunFolder() + "/Robot_Gen_0.txt/x");
                    form.InspectButton->click();
                    ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
                    boxes.clear();
                }
                if (row.summaryBlocked) {
                    const std::string blocker = summary + form.RunTimeStamp + ".txt";
                    fs::create_directories(blocker);
                    row.end();
                    EXPECT_TRUE(form.isVisible());
                    EXPECT_TRUE(main.isVisible());
                    EXPECT_NE(form.EA, nullptr);
                    ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
                    EXPECT_EQ(boxes[0].kind, platform::BoxKind::Error);
                    EXPECT_NE(boxes[0].text.find(blocker), std::string::npos) << boxes[0].text;
                    fs::remove(blocker);
                    boxes.clear();
                }
                row.end();
            });
            QCoreApplication::exit(0);  // also when the test failed before its end
        });
        QApplication::exec();
        ExpectOnlyTheSummaryMessage(summary);
    }
}

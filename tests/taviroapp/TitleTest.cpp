// Every window's title bar shows its designed caption and nothing more: the
// title is read where the desktop reads it, from the X server's properties.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "platform/Messages.h"
#include "taviroapp/About.h"
#include "taviroapp/ArenaSetup.h"
#include "taviroapp/EASetup.h"
#include "taviroapp/Experiment.h"
#include "taviroapp/ExperimentSetup.h"
#include "taviroapp/Main.h"
#include "taviroapp/RobotSetup.h"
#include "tests/taviroapp/TaviroTestSupport.h"

using namespace taviro;
using namespace taviroapptest;

namespace {

// The text xprop shows for a window's property (`NAME(TYPE) = "text"`); empty
// while the window has no such property.
std::string XProperty(WId window, const char* property)
{
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window), property});
    if (!xprop.waitForFinished(10000) || xprop.exitStatus() != QProcess::NormalExit)
        return "<xprop did not answer: " + xprop.errorString().toStdString() + ">";
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const int start = out.indexOf(" = \"");
    if (start < 0 || !out.endsWith('"'))
        return {};
    return out.mid(start + 4, out.size() - start - 5).toStdString();
}

struct Titles {
    std::string name, netName;  // WM_NAME, _NET_WM_NAME
};

// The window's titles once the X server holds them (a loaded machine may take
// its time: the minute is only there so a missing title ends the test).
Titles TitlesInTheXServer(QWidget& window)
{
    Titles titles;
    QElapsedTimer waited;
    waited.start();
    do {
        QApplication::processEvents();
        titles = {XProperty(window.winId(), "WM_NAME"), XProperty(window.winId(), "_NET_WM_NAME")};
    } while ((titles.name.empty() || titles.netName.empty()) && waited.elapsed() < 60000);
    return titles;
}

struct WindowCase {
    const char* what;
    std::function<std::unique_ptr<QWidget>(QWidget* main)> make;
    const char* caption;
};

class WindowTitles : public ::testing::Test {
protected:
    void SetUp() override { SetUpApplication(); }
    // Boxes go to standard error again, as in the rest of the test program.
    void TearDown() override { platform::SetMessagePresenter({}); }
};

TEST_F(WindowTitles, AreTheDesignedCaptionsInTheXServer)
{
    TMainForm main;
    main.show();
    const Titles mainTitles = TitlesInTheXServer(main);
    EXPECT_EQ(mainTitles.name, "Taviro, v1.0");
    EXPECT_EQ(mainTitles.netName, "Taviro, v1.0");

    const WindowCase cases[] = {
        {"experiment setup", [](QWidget* m) { return std::make_unique<TExperimentSetupForm>(m); },
         "Taviro, v1.0 - Experiment setup"},
        {"arena setup", [](QWidget* m) { return std::make_unique<TArenaSetupForm>(m); }, "Taviro, v1.0 - Arena setup"},
        {"robot setup", [](QWidget* m) { return std::make_unique<TRobotSetupForm>(m); }, "Taviro, v1.0 - Robot setup"},
        {"algorithm setup", [](QWidget* m) { return std::make_unique<TEASetupForm>(m); },
         "Taviro, v1.0 - Evolutionary algorithm setup"},
        {"about box", [](QWidget* m) { return std::make_unique<TAboutForm>(m); }, "Taviro, v1.0"},
        {"run window", [](QWidget* m) { return std::make_unique<TExperimentForm>(m); },
         "Taviro, v1.0 - Evolutionary simulation"},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> window = c.make(&main);
        window->show();
        const Titles titles = TitlesInTheXServer(*window);
        EXPECT_EQ(titles.name, c.caption);
        EXPECT_EQ(titles.netName, c.caption);
    }
}

TEST_F(WindowTitles, MessageBoxesCarryTheProgramsName)
{
    TMainForm main;
    main.show();
    Titles titles;
    OnModal<QMessageBox>([&](QMessageBox& box) {
        titles = TitlesInTheXServer(box);
        box.accept();
    });
    platform::ShowMessage("File does not exist. Please check the path to the file.");
    EXPECT_EQ(titles.name, "Taviro, v1.0");
    EXPECT_EQ(titles.netName, "Taviro, v1.0");
}

}  // namespace

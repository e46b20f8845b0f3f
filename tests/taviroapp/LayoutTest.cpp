// Every window as a person reads it in the system font: no text cut off by its
// neighbour or its group's frame, every value whole in its box.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>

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

// The controls a person reads; a window's inner machinery (menu bar, layout
// holders) is not among them.
bool IsControl(const QWidget* w)
{
    // A QLabel is also a QFrame. The QFrame test catches other framed widgets, and plain layout
    // holders fail every test.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QSlider*>(w) || qobject_cast<const QGroupBox*>(w)
        || qobject_cast<const QFrame*>(w);
}

// Where a control's text is drawn (or the whole control, where it has no
// single left-aligned line of text).
QRect Extent(const QWidget* w)
{
    // For an unwrapped label the extent is only as wide as its text, so a wide label whose blank
    // tail reaches a neighbour is no fault. Check and radio buttons use their size hint's width,
    // which covers the indicator and text.
    if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->wordWrap())
        return {label->pos(), QSize(label->fontMetrics().horizontalAdvance(label->text()), label->height())};
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return {w->pos(), QSize(w->sizeHint().width(), w->height())};
    return w->geometry();
}

QString Name(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    // Unnamed labels are named by their text, so each fault line still shows which control it
    // means.
    return w->objectName().isEmpty() && label ? "label \"" + label->text() + "\"" : w->objectName();
}

// Every fault a person would see in the window, one line each.
std::vector<std::string> Faults(QWidget& window)
{
    std::vector<std::string> faults;
    const auto fault = [&](const QWidget* w, const QString& what) {
        faults.push_back((Name(w) + ": " + what).toStdString());
    };
    std::vector<QWidget*> controls;
    // findChildren searches all depths. isVisibleTo skips controls hidden within the window, such
    // as the robot dialog's mutation box.
    for (QWidget* w : window.findChildren<QWidget*>())
        if (IsControl(w) && w->isVisibleTo(&window))
            controls.push_back(w);

    for (QWidget* w : controls) {
        const QRect extent = Extent(w);
        // Within a group means below its frame's top edge, where the title stands above it.
        if (!w->parentWidget()->contentsRect().contains(extent))
            fault(w, "outside its parent's area");
        // Overlap is tested only between siblings, because extents are in parent coordinates.
        // Every pair is tried in both orders, so one overlap yields two fault lines.
        for (QWidget* other : controls)
            if (other != w && other->parentWidget() == w->parentWidget() && extent.intersects(Extent(other)))
                fault(w, "overlaps " + Name(other));
        // A wrapped label needing more height at its current width than it has cuts off its last
        // lines.
        if (const auto* label = qobject_cast<const QLabel*>(w);
            label && label->wordWrap() && label->heightForWidth(label->width()) > label->height())
            fault(w, "wrapped text taller than the label");
        if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
            // The text lies inside the frame and 2 pixels more on each side.
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
            // The width left for text is the box width minus twice the style's frame width and 4
            // pixels.
            if (box->fontMetrics().horizontalAdvance(box->text()) > box->width() - 2 * frame - 4)
                fault(w, "value \"" + box->text() + "\" wider than its box");
        }
        if (const auto* button = qobject_cast<const QPushButton*>(w);
            button && button->fontMetrics().horizontalAdvance(button->text()) + 8 > button->width())
            fault(w, "caption wider than its button");
    }
    return faults;
}

struct WindowCase {
    const char* name;
    // make returns the window to check, or an empty pointer to check the main window itself.
    std::function<std::unique_ptr<QWidget>(TMainForm&)> make;
};

TEST(Layout, EveryTextAndValueIsWholeInEveryWindow)
{
    // All cases share one main form. The cases that store wider values into its parameters come
    // after the ones that show the defaults, because those changes persist.
    const std::vector<WindowCase> cases = {
        {"main window", [](TMainForm&) { return std::unique_ptr<QWidget>(); }},
        {"experiment setup",
         [](TMainForm& main) {
             auto d = std::make_unique<TExperimentSetupForm>(&main);
             d->SetStaticEnvironment(false);
             d->SetObstacleVelocities(0.0, 0.05);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"arena setup",
         [](TMainForm& main) {
             auto d = std::make_unique<TArenaSetupForm>(&main);
             d->SetArenaFileName(SampleArena());
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"robot setup",
         [](TMainForm& main) {
             auto d = std::make_unique<TRobotSetupForm>(&main);
             d->SetTemplateRobot(*main.TemplateRobot);
             d->SetIRSensorParameters(*main.IRSensorParameters);
             d->SetBrainParameters(*main.BrainParameters);
             d->SetBodyParameters(*main.BodyParameters);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"algorithm setup",
         [](TMainForm& main) {
             auto d = std::make_unique<TEASetupForm>(&main);
             d->SetEAParameters(*main.EAParameters);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"robot setup, stored values shown whole",
         [](TMainForm& main) {
             // Values with more digits than the defaults, set before the dialog reads them, so the
             // boxes must show the longer texts whole.
             main.BodyParameters->Mass = 0.004;
             main.BodyParameters->Height = 0.0333;
             main.BodyParameters->Alpha = 0.00125;
             main.BrainParameters->MinTimeConstant = 0.0004;
             main.BrainParameters->MaxTimeConstant = 1000.25;
             main.IRSensorParameters->Range = 0.125;
             auto d = std::make_unique<TRobotSetupForm>(&main);
             d->SetTemplateRobot(*main.TemplateRobot);
             d->SetIRSensorParameters(*main.IRSensorParameters);
             d->SetBrainParameters(*main.BrainParameters);
             d->SetBodyParameters(*main.BodyParameters);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"algorithm setup, stored values shown whole",
         [](TMainForm& main) {
             main.EAParameters->MutationRate = 0.0004;
             main.EAParameters->CreepProbability = 0.00001;
             main.EAParameters->TournamentSelectionProbability = 0.0625;
             main.EAParameters->CreepRate = 0.125;
             auto d = std::make_unique<TEASetupForm>(&main);
             d->SetEAParameters(*main.EAParameters);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"experiment setup, stored values shown whole",
         [](TMainForm& main) {
             auto d = std::make_unique<TExperimentSetupForm>(&main);
             d->SetStaticEnvironment(false);
             d->SetObstacleVelocities(0.0625, 9.875);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"about box", [](TMainForm& main) { return std::unique_ptr<QWidget>(std::make_unique<TAboutForm>(&main)); }},
        {"run window, ready",
         [](TMainForm& main) { return std::unique_ptr<QWidget>(std::make_unique<TExperimentForm>(&main)); }},
        {"run window, paused after many generations",
         [](TMainForm& main) {
             // The widest texts a run writes, in the run's own formats.
             auto run = std::make_unique<TExperimentForm>(&main);
             run->MaxLabel->setText("Maximum fitness: 1999.999");
             run->AverageLabel->setText("Average fitness: -999.999");
             run->EvaluatedLabel->setText("Evaluated individuals: 100000");
             run->PauseButton->setText("Resume");
             run->VisualizationGroupBox->setTitle("Elapsed time = 20.00 s");
             // Both boxes disabled, as the test expects during a paused run.
             run->SimulationTimeBox->setEnabled(false);
             run->TimeStepBox->setEnabled(false);
             return std::unique_ptr<QWidget>(std::move(run));
         }},
    };
    // One recorder for the whole test: opening any window must raise no box.
    BoxRecorder boxes;
    TMainForm main;
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(main);
        // An empty pointer from make means the main window itself is checked.
        QWidget& shown = window ? *window : static_cast<QWidget&>(main);
        shown.show();
        // Lets the events posted by show run, so the window is laid out before geometries are
        // measured.
        QApplication::processEvents();
        // The window's unique_ptr destroys it at the end of each iteration, before the next case
        // is built on the same main form.
        const std::vector<std::string> faults = Faults(shown);
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    }
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
}

}  // namespace

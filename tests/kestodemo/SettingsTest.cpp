// The evolution window as it opens, and Initialize refusing what would make a
// run impossible before it changes anything.
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "kestodemo/EvolutionSettings.h"
#include "tests/kestodemo/KestoDemoTestSupport.h"

using namespace kestodemo;
using namespace kestotest;

// Checks the window as constructed, before InitializeForm or any click, so every value here is
// what a person sees first.
TEST(EvolutionWindow, Defaults)
{
    TOstraEvolutionForm form;
    EXPECT_EQ(form.windowTitle(),
              "Evolution of behavioral organizer for a simple exploration robot, using the Kesto method");
    EXPECT_EQ(form.size(), QSize(815, 699));
    const struct {
        const char* name;
        // A row with a caption passes only if some QLabel has this box as its buddy and exactly
        // this text, trailing space included, as in "Population size: ".
        const char* label;  // the box's caption, or nullptr
        const char* text;
    } boxes[] = {
        {"ArenaFileNameBox", nullptr, ""},
        {"RobotFileNameBox", nullptr, ""},
        {"PopulationSizeBox", "Population size: ", "50"},
        {"CrossoverProbabilityBox", "Crossover probability:", "0.10"},
        {"ParametricMutationRateBox", "Parametric mutation rate:", "0.06"},
        {"TournamentSizeBox", "Tournament size", "4"},
        {"TournamentSelectionProbabilityBox", "Selection probability", "0.725"},
        {"RandSeedBox", "Rand seed:", "5004001"},
        {"MaximumSimulationTimeBox", "Maximum simulation time:", "100.0"},
        {"TimeStepBox", "Time step:", "0.01"},
        {"PolynomialDegreeBox", "Polynomial degree:", "2"},
        {"CoefficientRangeBox", "Coefficient range:", "3.0"},
        {"StatusBox", nullptr, ""},
        {"GenerationBox", "Generation:", ""},
        {"IndividualBox", "Individual:", ""},
        {"MaxFitnessBox", "Maximum fitness:", ""},
    };
    for (const auto& row : boxes) {
        auto* box = form.findChild<QLineEdit*>(row.name);
        ASSERT_NE(box, nullptr) << row.name;
        EXPECT_EQ(box->text(), row.text) << row.name;
        if (row.label) {
            bool found = false;
            // Every label is scanned rather than stopping at the first match, so a box may have
            // more than one label; finding any one with the right buddy and text is enough.
            for (const QLabel* label : form.findChildren<QLabel*>())
                found = found || (label->buddy() == box && label->text() == row.label);
            EXPECT_TRUE(found) << row.name;
        }
    }
    // The four progress boxes are read-only and take the window's own colour as their base, so
    // they read as displays rather than inputs.
    for (QLineEdit* readOnly : {form.StatusBox, form.GenerationBox, form.IndividualBox, form.MaxFitnessBox}) {
        EXPECT_TRUE(readOnly->isReadOnly());
        EXPECT_EQ(readOnly->palette().color(QPalette::Base), form.palette().color(QPalette::Window));
    }

    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"BrowseArenaButton", "Browse.."},
                   {"BrowseRobotButton", "Browse.."},
                   {"InitializeButton", "Initialize"},
                   {"RunButton", "Run"},
                   {"PauseButton", "Pause"},
                   {"InspectButton", "Inspect"},
                   {"EndButton", "End"},
                   {"CloseButton", "Close"}};
    for (const auto& row : buttons) {
        auto* button = form.findChild<QPushButton*>(row.name);
        ASSERT_NE(button, nullptr) << row.name;
        EXPECT_EQ(button->text(), row.text);
    }
    // The BadInput test requires this same button pattern after each refused Initialize, showing
    // that a refusal leaves the window as it opened.
    EXPECT_EQ(Buttons(form), "100001");

    QStringList groups;
    // Titles are gathered into one list, so this checks only that each title exists somewhere, not
    // how many groups there are or in what order.
    for (const QGroupBox* g : form.findChildren<QGroupBox*>())
        groups << g->title();
    for (const char* title : {"Setup:", "Arena", "Robot", "EA parameters:", "Experiment setup:", "Genome setup:",
                              "Actions:", "Run progress:", "Elapsed time ="})
        EXPECT_TRUE(groups.contains(title)) << title;
    // The list above shows only that some group has this title, so it is checked here on the world
    // view's box itself.
    EXPECT_EQ(form.WorldViewGroupBox->title(), "Elapsed time =");
    EXPECT_EQ(form.PopupMenu1->actions().size(), 2);
    EXPECT_EQ(form.RecordAVI1->text(), "Record AVI");
    EXPECT_EQ(form.ShowHUDtext1->text(), "Show HUD text");
    EXPECT_FALSE(form.RecordAVI);
    EXPECT_TRUE(form.ShowHUD);
    // No evolutionary algorithm exists until Initialize succeeds.
    EXPECT_EQ(form.EA, nullptr);
}

TEST(EvolutionWindow, LayoutFitsTheDesign)
{
    TOstraEvolutionForm form;
    // Geometry is only final once the window is shown and exposed, so the checks below wait for
    // that.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The setup strip across the top, the column on the left, the view beside it.
    const QWidget* strip = form.findChild<QGroupBox*>("SetupGroupBox");
    const QWidget* column = form.findChild<QWidget*>("LeftColumn");
    ASSERT_TRUE(strip && column);
    // The bottom of the setup strip is at most 97 pixels down, leaving the rest of the height to
    // the column and the view.
    EXPECT_LE(strip->geometry().bottom(), 97);
    // The upper bound below lets the column grow by however much TimeStepBox is wider than 60. For
    // example, a 75-pixel TimeStepBox allows a column up to 255 pixels wide.
    EXPECT_GE(column->width(), 206);
    // Wider than designed only by what this font needs: for the labels, and
    // for the set-up boxes, each as wide as the longest text it takes.
    EXPECT_LE(column->width(), 240 + form.TimeStepBox->width() - 60);
    // The view starts strictly to the right of the column's last pixel, so the two never overlap.
    EXPECT_GT(form.WorldViewGroupBox->x(), column->geometry().right());
    EXPECT_GT(form.WorldViewPanel->width(), 500);
    EXPECT_GT(form.WorldViewPanel->height(), 500);
    // Every control of the column is fully visible.
    for (const QWidget* w : column->findChildren<QWidget*>()) {
        // Only controls that are actually shown must fit.
        if (!w->isVisible())
            continue;
        // The corner is mapped at (0, height), one pixel past the widget, so a control that ends
        // exactly at the column's edge still passes the ≤ test.
        EXPECT_LE(w->mapTo(column, QPoint(0, w->height())).y(), column->height()) << w->objectName().toStdString();
        EXPECT_LE(w->mapTo(column, QPoint(w->width(), 0)).x(), column->width()) << w->objectName().toStdString();
    }
    for (const QLabel* label : column->findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();  // not cut off
}

TEST(EvolutionWindow, PopupMenuTogglesItsSettings)
{
    TOstraEvolutionForm form;
    // trigger() on a checkable action flips its check and runs the slot, so both the check and the
    // form's flag must change together.
    form.RecordAVI1->trigger();
    EXPECT_TRUE(form.RecordAVI);
    EXPECT_TRUE(form.RecordAVI1->isChecked());
    form.ShowHUDtext1->trigger();
    EXPECT_FALSE(form.ShowHUD);
    EXPECT_FALSE(form.ShowHUDtext1->isChecked());
    // The flag is set directly, without the action. aboutToShow must then copy the flags back into
    // the checks, so what the menu shows follows the fields. ShowHUD is still false from the
    // trigger above.
    form.RecordAVI = false;
    emit form.PopupMenu1->aboutToShow();
    EXPECT_FALSE(form.RecordAVI1->isChecked());
    EXPECT_FALSE(form.ShowHUDtext1->isChecked());
}

// The fixture provides SmallForm and boxes, which holds the message texts shown while a row runs.
class BadInput : public KestoDemoTest {};

// Each row spoils one box; Initialize must name it and change nothing.
TEST_F(BadInput, BoxesAreCheckedBeforeAnythingChanges)
{
    // Some worked limits: 10102 forms at degree 10 with 198 genes each make 2 000 196 genes, over
    // 2 000 000. A time step of 4294967.3 s is 4294967300 ms, over 2^32 - 1. With a maximum time
    // of 100.001, a step of 0.001 gives 100001 steps.
    const struct {
        const char* box;
        const char* text;
        const char* named;
        const char* otherBox = nullptr;  // a second box, set so the first one's text is at fault
        const char* otherText = nullptr;
    } table[] = {
        {"RandSeedBox", "12x", "Rand seed"},
        {"MaximumSimulationTimeBox", "0", "Maximum simulation time"},
        {"MaximumSimulationTimeBox", "-5", "Maximum simulation time"},
        {"MaximumSimulationTimeBox", "1e400", "Maximum simulation time"},
        {"TimeStepBox", "0.0", "Time step"},
        {"TimeStepBox", "nan", "Time step"},
        {"TimeStepBox", "1e-9", "Time step"},  // 5e7 steps per evaluation
        // A replay's robot file holds a line of each list per step: at most 100000.
        {"TimeStepBox", "0.001", "Time step", "MaximumSimulationTimeBox", "100.001"},
        {"TimeStepBox", "0.06", "Time step"},  // longer than the whole simulation (0.05 s)
        {"TimeStepBox", "1e308", "Time step"},
        // Each replay step would wait more than 2^32 - 1 ms.
        {"TimeStepBox", "4294967.3", "Time step", "MaximumSimulationTimeBox", "1e7"},
        {"PolynomialDegreeBox", "-1", "Polynomial degree"},
        {"PolynomialDegreeBox", "11", "Polynomial degree"},
        {"PolynomialDegreeBox", "2.5", "Polynomial degree"},
        {"CoefficientRangeBox", "-0.5", "Coefficient range"},
        {"CoefficientRangeBox", "", "Coefficient range"},
        {"CoefficientRangeBox", "1e308", "Coefficient range"},  // twice that is no number
        {"PopulationSizeBox", "0", "Population size"},
        {"PopulationSizeBox", "1,000", "Population size"},
        {"PopulationSizeBox", "100000000", "Population size"},
        {"PopulationSizeBox", "20001", "Population size"},
        // 198 genes each: beyond 2 000 000 genes in all.
        {"PopulationSizeBox", "10102", "Population size", "PolynomialDegreeBox", "10"},
        {"TournamentSizeBox", "0", "Tournament size"},
        {"TournamentSizeBox", "2147483647", "Tournament size"},
        {"TournamentSelectionProbabilityBox", "1.5", "Selection probability"},
        {"CrossoverProbabilityBox", "-0.1", "Crossover probability"},
        {"ParametricMutationRateBox", "2", "Parametric mutation rate"},
        {"ParametricMutationRateBox", "0.06.1", "Parametric mutation rate"},
        // Longer than the twelve characters a locked box shows whole.
        {"CrossoverProbabilityBox", "0.1000000000000", "Crossover probability"},
        {"RandSeedBox", "+000000000001", "Rand seed"},
    };
    for (const auto& row : table) {
        // boxes builds up across rows, so it is cleared to make each row's count its own.
        boxes.clear();
        // A fresh form for each row keeps one row's typing from reaching the next.
        auto form = SmallForm();
        form->findChild<QLineEdit*>(row.box)->setText(row.text);
        if (row.otherBox)
            form->findChild<QLineEdit*>(row.otherBox)->setText(row.otherText);
        platform::SetRandSeed(777);
        form->InitializeButton->click();
        // Exactly one message per click: the first fault found is reported, and nothing after it
        // is tried.
        ASSERT_EQ(boxes.size(), 1u) << row.box << " " << row.text;
        // rfind with a start position of 0 matches only at the beginning, so the message must open
        // with the box's name followed by a colon.
        EXPECT_EQ(boxes[0].text.rfind(std::string(row.named) + ":", 0), 0u) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(std::string("'") + row.text + "'"), std::string::npos) << boxes[0].text;
        // Only this row's text is about a step count and not the value alone, so the message must
        // also give the reason.
        if (std::string(row.text) == "0.001") {
            EXPECT_NE(boxes[0].text.find("more than 100000 steps per evaluation"), std::string::npos) << boxes[0].text;
        }
        EXPECT_EQ(Buttons(*form), "100001") << row.box;
        EXPECT_EQ(Text(form->StatusBox), "");
        EXPECT_EQ(platform::RandSeed(), 777u);
        EXPECT_EQ(form->EA, nullptr);
        EXPECT_EQ(form->Arena, nullptr);
    }
}

// A number no double holds is named too large or too small, with its box: a
// number other than 0 that would read as 0 is no number typed for its value.
TEST(EvolutionSettings, NumbersNoDoubleHoldsAreNamedTooLargeOrTooSmall)
{
    // The Defaults texts, in the order of TEvolutionBoxTexts' members. Each row spoils just one of
    // them.
    const TEvolutionBoxTexts good{"5004001", "100.0", "0.01", "2", "3.0", "50", "4", "0.725", "0.10", "0.06"};
    const struct {
        // A pointer to a member lets each row replace one field in a copy of the good texts.
        std::string TEvolutionBoxTexts::*box;
        std::string text;
        std::string message;
    } table[] = {
        {&TEvolutionBoxTexts::TimeStep, "1e-400", "Time step: '1e-400' is too small a number"},
        {&TEvolutionBoxTexts::MaximumSimulationTime, "1e400", "Maximum simulation time: '1e400' is too large a number"},
        {&TEvolutionBoxTexts::CoefficientRange, "2e-324", "Coefficient range: '2e-324' is too small a number"},
        {&TEvolutionBoxTexts::CrossoverProbability, "-1e-400",
         "Crossover probability: '-1e-400' is too small a number"},
        {&TEvolutionBoxTexts::TimeStep, "1e-4x", "Time step: '1e-4x' is not a valid floating point value"},
    };
    // Each text must be refused by throwing EConvertError with exactly the row's message. 2e-324
    // is below half the smallest positive double, so it would read as 0 and counts as too small.
    // So does -1e-400, whatever its sign.
    for (const auto& row : table) {
        TEvolutionBoxTexts texts = good;
        texts.*row.box = row.text;
        try {
            ReadEvolutionSettings(texts);
            ADD_FAILURE() << row.text << " is accepted";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), row.message);
        }
    }
}

// The largest values of each bound are taken, so the limits are where the
// messages say they are.
TEST(EvolutionSettings, LimitsAreInclusive)
{
    TEvolutionBoxTexts t{"5004001", "100.0", "0.01", "2", "3.0", "50", "4", "0.725", "0.10", "0.06"};
    const struct {
        std::string TEvolutionBoxTexts::*box;
        const char* text;
        const char* maximumTime;
        const char* degree;
    } table[] = {
        {&TEvolutionBoxTexts::TimeStep, "100.0", "100.0", "2"},  // one step
        {&TEvolutionBoxTexts::TimeStep, "4294967.295", "4294967.295", "2"},
        {&TEvolutionBoxTexts::TimeStep, "0.01", "1000", "2"},  // 100000 steps
        {&TEvolutionBoxTexts::PopulationSize, "20000", "100.0", "2"},
        {&TEvolutionBoxTexts::PopulationSize, "10101", "100.0", "10"},  // 1 999 998 genes
        {&TEvolutionBoxTexts::CoefficientRange, "1000000", "100.0", "2"},
        {&TEvolutionBoxTexts::TournamentSize, "20000", "100.0", "2"},
    };
    // The time step and population bounds depend on the maximum time and the degree, so each row
    // sets both. For example, 1000 / 0.01 is exactly 100000 steps, and 4294967.295 s is 2^32 - 1
    // ms. Each row sits exactly on its limit and must still be accepted.
    for (const auto& row : table) {
        TEvolutionBoxTexts texts = t;
        texts.*row.box = row.text;
        texts.MaximumSimulationTime = row.maximumTime;
        texts.PolynomialDegree = row.degree;
        EXPECT_NO_THROW(ReadEvolutionSettings(texts)) << row.text;
    }
}

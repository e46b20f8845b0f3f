// The settings window: what it shows, its rules, Apply and Reset.
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <functional>

#include "plendorapp/EASetupForm.h"
#include "tests/plendorapp/PlendorTestSupport.h"

using namespace plendor;
using namespace plendortest;

namespace {

// Fixture for most tests: params is bound to form in SetUp, and boxes gathers the messages the
// form raises, so a test can expect it empty or read the last text. Members are destroyed in
// reverse order, so form goes before the params it was given, and boxes outlives both.
class SettingsForm : public ::testing::Test {
protected:
    // Binding before show() means the window first appears with params' values; processEvents then
    // lets pending show and layout events run before tests look at visibility, colours or widths.
    void SetUp() override
    {
        form.SetEAParameters(&params);
        form.show();
        QApplication::processEvents();
    }
    BoxCatcher boxes;
    TEAParameters params;
    TEASetupForm form;
};

TEST_F(SettingsForm, OpensShowingTheDefaults)
{
    EXPECT_EQ(form.windowTitle().toStdString(), "Plendor, v1.1: Setup of the evolutionary algorithm");
    // The boxes hold a fresh TEAParameters' values: counts as plain integers and fractions with
    // three decimals, so 0.75 appears as "0.750".
    EXPECT_EQ(Text(form.PopSizeBox), "100");
    EXPECT_EQ(form.EncodingRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(Text(form.GenesPerVariableBox), "25");
    EXPECT_EQ(form.SelectionSchemeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(Text(form.TournamentSizeBox), "5");
    EXPECT_EQ(Text(form.PTourBox), "0.750");
    EXPECT_EQ(form.RouletteWheelSelectionRadioGroup->ItemIndex(), 1);
    EXPECT_EQ(form.RouletteWheelSelectionRadioGroup->Button(1)->text().toStdString(), "Linear fitness ranking, [1,N]");
    // Only the group of the selected scheme is visible; scheme 0 is tournament, so the roulette
    // choices are hidden and the tournament boxes shown.
    EXPECT_FALSE(form.RouletteWheelSelectionRadioGroup->isVisible());
    EXPECT_TRUE(form.TournamentSelectionGroupBox->isVisible());
    EXPECT_TRUE(form.ElitismCheckBox->isChecked());
    EXPECT_EQ(form.ReplacementSchemeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(Text(form.PCrossBox), "0.800");
    EXPECT_EQ(form.CrossoverSchemeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(Text(form.PMutBox), "0.020");
    // The full-range and creep boxes show values that add to 1: 1.000 and 0.000 here.
    EXPECT_EQ(Text(form.PFullRangeBox), "1.000");
    EXPECT_EQ(Text(form.PCreepBox), "0.000");
    EXPECT_EQ(form.CreepMethodRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(form.CreepMethodRadioGroup->Button(0)->text().toStdString(), "Arithmetic (additive)");
    EXPECT_EQ(Text(form.CreepRateBox), "0.100");
    EXPECT_EQ(Text(form.NSubPopBox), "1");
    EXPECT_EQ(Text(form.PTunnelBox), "0.005");
    EXPECT_FALSE(form.SubpopulationsGroupBox->isVisible());
    // Binary: the mutation boxes are grey and disabled, genes per variable white.
    for (QLineEdit* box : {form.PFullRangeBox, form.PCreepBox, form.CreepRateBox}) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_NE(box->palette().color(QPalette::Base), QColor(Qt::white));
    }
    EXPECT_TRUE(form.GenesPerVariableBox->isEnabled());
    EXPECT_EQ(form.GenesPerVariableBox->palette().color(QPalette::Base), QColor(Qt::white));
    // Opening the form raised no message.
    EXPECT_TRUE(boxes.Boxes.empty());
}

// A click on the button's circle.
void ClickOn(QRadioButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }

// Each rule, as a person would trigger it by clicking or typing.
struct Rule {
    // Passed to SCOPED_TRACE so a failing check names its rule.
    const char* name;
    // Drives the form as a person would: a mouse click, a button click(), SetItemIndex or typed
    // text.
    std::function<void(TEASetupForm&)> act;
    std::function<void(TEASetupForm&)> check;
};

// Each rule runs on its own freshly opened form, so the state one rule leaves behind, such as the
// encoding, never feeds into the next.
TEST_F(SettingsForm, ClicksAndTypingFollowTheRules)
{
    // clang-format off
    const Rule rules[] = {
        {"real-number",
         [](TEASetupForm& f) { ClickOn(f.EncodingRadioGroup->Button(1)); },
         [](TEASetupForm& f) {
             // Real-number encoding fixes genes per variable at "1" and locks the box.
             EXPECT_EQ(Text(f.GenesPerVariableBox), "1");
             EXPECT_FALSE(f.GenesPerVariableBox->isEnabled());
             for (QLineEdit* box : {f.PFullRangeBox, f.PCreepBox, f.CreepRateBox}) {
                 EXPECT_TRUE(box->isEnabled());
                 EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::white));
             }
             // Enabling the creep boxes keeps their loaded texts; only their state and colour
             // change.
             EXPECT_EQ(Text(f.CreepRateBox), "0.100");  // texts unchanged
         }},
        {"back to binary",
         [](TEASetupForm& f) {
             // click() emits the same signals as a real click, so the encoding rule runs once each
             // way.
             f.EncodingRadioGroup->Button(1)->click();
             f.EncodingRadioGroup->Button(0)->click();
         },
         [](TEASetupForm& f) {
             // Coming back to binary rewrites the creep boxes with two decimals, so "1.000"
             // becomes "1.00", while the genes box regains the 25 it held before real-number
             // encoding set it to "1".
             EXPECT_EQ(Text(f.PFullRangeBox), "1.00");
             EXPECT_EQ(Text(f.PCreepBox), "0.00");
             EXPECT_EQ(Text(f.CreepRateBox), "0.00");
             EXPECT_EQ(Text(f.GenesPerVariableBox), "25");
             EXPECT_FALSE(f.PCreepBox->isEnabled());
             EXPECT_TRUE(f.GenesPerVariableBox->isEnabled());
         }},
        {"roulette wheel",
         [](TEASetupForm& f) { ClickOn(f.SelectionSchemeRadioGroup->Button(1)); },
         [](TEASetupForm& f) {
             EXPECT_FALSE(f.TournamentSelectionGroupBox->isVisible());
             EXPECT_TRUE(f.RouletteWheelSelectionRadioGroup->isVisible());
         }},
        {"back to tournament",
         [](TEASetupForm& f) {
             // SetItemIndex changes the choice without a mouse; the visibility rule must follow it
             // as it follows a click.
             f.SelectionSchemeRadioGroup->SetItemIndex(1);
             f.SelectionSchemeRadioGroup->SetItemIndex(0);
         },
         [](TEASetupForm& f) {
             EXPECT_TRUE(f.TournamentSelectionGroupBox->isVisible());
             EXPECT_FALSE(f.RouletteWheelSelectionRadioGroup->isVisible());
         }},
        {"full range 0.3",
         [](TEASetupForm& f) {
             // Under binary encoding the box is disabled and would ignore key clicks, so it is
             // enabled by hand first.
             f.PFullRangeBox->setEnabled(true);
             f.PFullRangeBox->clear();
             // The creep box follows as 1 minus the typed value: after "0.3" it reads 1 − 0.3 =
             // 0.70, with two decimals.
             QTest::keyClicks(f.PFullRangeBox, "0.3");
         },
         [](TEASetupForm& f) { EXPECT_EQ(Text(f.PCreepBox), "0.70"); }},
        {"full range not a number",
         [](TEASetupForm& f) {
             f.PFullRangeBox->setEnabled(true);
             // "0.25" sets the creep box to 0.75; "x" cannot be read as a number, so the creep box
             // keeps that 0.75.
             f.PFullRangeBox->setText("0.25");
             f.PFullRangeBox->setText("x");
         },
         [](TEASetupForm& f) { EXPECT_EQ(Text(f.PCreepBox), "0.75"); }},
    };
    // clang-format on
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        TEAParameters p;
        TEASetupForm f;
        f.SetEAParameters(&p);
        f.show();
        QApplication::processEvents();
        rule.act(f);
        rule.check(f);
    }
    // boxes belongs to the fixture, so it gathers messages from every rule's form; none of them
    // may raise one.
    EXPECT_TRUE(boxes.Boxes.empty());
}

// Loading settings with real-number encoding runs the click rule first: the
// genes box then shows the loaded value, disabled.
TEST_F(SettingsForm, LoadingRealNumberEncodingAppliesItsRule)
{
    // Real-number encoding, 7 genes, creep 0.25 and roulette selection without ranking, all loaded
    // at once.
    TEAParameters p;
    p.Encoding = 1;
    p.GenesPerVariable = 7;
    p.CreepProbability = 0.25;
    p.SelectionScheme = 1;
    p.UseFitnessRanking = false;
    TEASetupForm f;
    f.SetEAParameters(&p);
    f.show();
    EXPECT_EQ(Text(f.GenesPerVariableBox), "7");
    EXPECT_FALSE(f.GenesPerVariableBox->isEnabled());
    EXPECT_TRUE(f.CreepRateBox->isEnabled());
    // Full range is loaded as 1 − 0.25 = 0.75 in the three-decimal form, unlike the two decimals
    // the typing rule writes.
    EXPECT_EQ(Text(f.PFullRangeBox), "0.750");
    EXPECT_EQ(Text(f.PCreepBox), "0.250");
    // SelectionScheme 1 shows the roulette group, and UseFitnessRanking false selects its index 0.
    EXPECT_TRUE(f.RouletteWheelSelectionRadioGroup->isVisible());
    EXPECT_EQ(f.RouletteWheelSelectionRadioGroup->ItemIndex(), 0);
}

// Every editable setting is moved off its default, then one Apply must write each into params.
TEST_F(SettingsForm, ApplyWritesEveryField)
{
    form.PopSizeBox->setText("50");
    // Real-number encoding enables the creep boxes and sets the genes box to "1", which Apply then
    // writes as GenesPerVariable.
    form.EncodingRadioGroup->SetItemIndex(1);
    form.TournamentSizeBox->setText("3");
    form.PTourBox->setText("0.9");
    form.ElitismCheckBox->setChecked(false);
    form.ReplacementSchemeRadioGroup->SetItemIndex(1);
    form.PCrossBox->setText("0.6");
    form.CrossoverSchemeRadioGroup->SetItemIndex(1);
    form.PMutBox->setText("0.05");
    // Setting the full-range text to "0.4" rewrites the creep box as 0.60, and the creep
    // probability written by Apply matches that box.
    form.PFullRangeBox->setText("0.4");
    form.CreepMethodRadioGroup->SetItemIndex(1);
    form.CreepRateBox->setText("0.2");
    QTest::mouseClick(form.ApplyButton, Qt::LeftButton);
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
    EXPECT_EQ(params.PopulationSize, 50);
    EXPECT_EQ(params.Encoding, 1);
    EXPECT_EQ(params.GenesPerVariable, 1);
    EXPECT_EQ(params.TournamentSize, 3);
    EXPECT_EQ(params.TournamentSelectionProbability, 0.9);
    EXPECT_FALSE(params.UseElitism);
    EXPECT_EQ(params.ReplacementScheme, 1);
    EXPECT_EQ(params.CrossoverProbability, 0.6);
    EXPECT_EQ(params.CrossoverStyle, 1);
    EXPECT_EQ(params.MutationRate, 0.05);
    EXPECT_EQ(params.CreepProbability, 0.6);  // "0.60" from the full-range box
    EXPECT_EQ(params.CreepStyle, 1);
    EXPECT_EQ(params.CreepRate, 0.2);
    // The selection settings were not touched, so ranking stays at its default.
    EXPECT_TRUE(params.UseFitnessRanking);
}

// A probability of exactly 0 or 1 is one.
TEST_F(SettingsForm, ProbabilitiesAtTheirBoundsAreTaken)
{
    form.EncodingRadioGroup->SetItemIndex(1);
    // Bounds are inclusive, and texts without decimals count: "1" and "0" must pass the [0, 1]
    // check.
    form.PTourBox->setText("1");
    form.PCrossBox->setText("0");
    form.PMutBox->setText("1");
    form.PCreepBox->setText("0");
    form.ApplyButton->click();
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
    EXPECT_EQ(params.TournamentSelectionProbability, 1.0);
    EXPECT_EQ(params.CrossoverProbability, 0.0);
    EXPECT_EQ(params.MutationRate, 1.0);
    EXPECT_EQ(params.CreepProbability, 0.0);
}

TEST_F(SettingsForm, RouletteWithoutRankingShowsTheNote)
{
    form.SelectionSchemeRadioGroup->SetItemIndex(1);
    form.RouletteWheelSelectionRadioGroup->SetItemIndex(0);
    form.ApplyButton->click();
    // ASSERT stops the test before Last() is read if no message, or more than one, appeared.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Last(),
              "Note: fitness values will be adjusted to non-negative values in roulette-wheel selection without "
              "fitness ranking!");
    // The note only informs: the settings are still written.
    EXPECT_EQ(params.SelectionScheme, 1);
    EXPECT_FALSE(params.UseFitnessRanking);
}

// A bad or refused value: a message naming it, nothing written, window open.
TEST_F(SettingsForm, ApplyWithOneBadBoxWritesNothing)
{
    // One refused input: the box as a member pointer, the text put in it, the replacement scheme
    // chosen alongside, and a piece of text the message must contain.
    struct Case {
        QLineEdit* TEASetupForm::*box;
        const char* text;
        // Only the population size "1" case uses replacement scheme 1; that size is refused with
        // that scheme.
        int replacement;
        // For probabilities the piece includes the typed text and a trailing space, so the message
        // must quote the value as typed, as in "Mutation rate: 5 ".
        const char* named;
    };
    // Cases cover text that is not a number, counts of zero or above their limits up to the
    // largest int, and probabilities outside [0, 1]; 1.0000000000000002 is the next double above
    // 1, so the upper bound has no tolerance.
    const Case cases[] = {
        {&TEASetupForm::PopSizeBox, "abc", 0, "Population size"},
        {&TEASetupForm::PCrossBox, "abc", 0, "Crossover probability"},
        {&TEASetupForm::CreepRateBox, "1,5,", 0, "Creep rate"},
        {&TEASetupForm::PopSizeBox, "0", 0, "Population size"},
        {&TEASetupForm::PopSizeBox, "1", 1, "Population size"},
        {&TEASetupForm::PopSizeBox, "100001", 0, "Population size"},
        {&TEASetupForm::TournamentSizeBox, "0", 0, "Tournament size"},
        {&TEASetupForm::TournamentSizeBox, "100001", 0, "Tournament size"},
        {&TEASetupForm::TournamentSizeBox, "2147483647", 0, "Tournament size"},
        {&TEASetupForm::GenesPerVariableBox, "0", 0, "Genes per variable"},
        {&TEASetupForm::GenesPerVariableBox, "1001", 0, "Genes per variable"},
        // Probabilities lie in [0, 1].
        {&TEASetupForm::PMutBox, "5", 0, "Mutation rate: 5 "},
        {&TEASetupForm::PMutBox, "-0.5", 0, "Mutation rate: -0.5 "},
        {&TEASetupForm::PCrossBox, "-1", 0, "Crossover probability: -1 "},
        {&TEASetupForm::PTourBox, "7", 0, "Probability of winner selection: 7 "},
        {&TEASetupForm::PTourBox, "1.0000000000000002", 0, "Probability of winner selection: 1.0000000000000002 "},
        {&TEASetupForm::PCreepBox, "1.5", 0, "Probability of creep mutation: 1.5 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TEAParameters p;
        TEASetupForm f;
        f.SetEAParameters(&p);
        f.show();
        // A valid mutation rate is typed before the bad box; p.MutationRate staying at its default
        // proves nothing is written when one box fails.
        f.PMutBox->setText("0.5");  // a good value before the bad one must not be written
        // The replacement choice must be dropped too; it is checked against the default below.
        f.ReplacementSchemeRadioGroup->SetItemIndex(c.replacement);
        (f.*c.box)->setText(c.text);
        // boxes keeps messages from earlier cases, so the count is compared with its size before
        // this click.
        const std::size_t before = boxes.Boxes.size();
        f.ApplyButton->click();
        ASSERT_EQ(boxes.Boxes.size(), before + 1);
        EXPECT_NE(boxes.Last().find(c.named), std::string::npos) << boxes.Last();
        // A fresh TEAParameters gives the defaults p started with.
        const TEAParameters defaults;
        EXPECT_EQ(p.PopulationSize, defaults.PopulationSize);
        EXPECT_EQ(p.MutationRate, defaults.MutationRate);
        EXPECT_EQ(p.ReplacementScheme, defaults.ReplacementScheme);
        EXPECT_TRUE(f.isVisible());
        // The refused text stays in its box for the person to correct.
        EXPECT_EQ(Text(f.*c.box), c.text);
    }
}

// Whether the box shows its whole text between its frame and margins.
bool ShowsWhole(const QLineEdit& box)
{
    // Room taken from the box width: its frame on both sides plus 4 pixels more.
    const int margins = 2 * box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) + 4;
    // The text fits if its advance in the box's font is no wider than what the margins leave.
    return box.fontMetrics().horizontalAdvance(box.text()) <= box.width() - margins;
}

// A stored value and what its box shows: the designed "%5.3f" where that
// reads back as the value.
struct StoredValue {
    const char* name;
    // The TEAParameters field set before the form opens.
    double TEAParameters::*field;
    QLineEdit* TEASetupForm::*box;
    double value;
    // Expected box text: "%5.3f" where that reads back as the value, as 0.8 gives "0.800";
    // otherwise the value written out, since "%5.3f" would show 0.0004 as "0.000".
    const char* shown;
};

// clang-format off
const StoredValue StoredValues[] = {
    {"mutation rate 0.0004",           &TEAParameters::MutationRate,                   &TEASetupForm::PMutBox,      0.0004,      "0.0004"},
    {"mutation rate 0.123456789",      &TEAParameters::MutationRate,                   &TEASetupForm::PMutBox,      0.123456789, "0.123456789"},
    {"mutation rate 0.005",            &TEAParameters::MutationRate,                   &TEASetupForm::PMutBox,      0.005,       "0.005"},
    {"crossover 0.0004",               &TEAParameters::CrossoverProbability,           &TEASetupForm::PCrossBox,    0.0004,      "0.0004"},
    {"crossover 0.123456789",          &TEAParameters::CrossoverProbability,           &TEASetupForm::PCrossBox,    0.123456789, "0.123456789"},
    {"crossover 0.8",                  &TEAParameters::CrossoverProbability,           &TEASetupForm::PCrossBox,    0.8,         "0.800"},
    {"winner selection 0.00125",       &TEAParameters::TournamentSelectionProbability, &TEASetupForm::PTourBox,     0.00125,     "0.00125"},
    {"winner selection 0.123456789",   &TEAParameters::TournamentSelectionProbability, &TEASetupForm::PTourBox,     0.123456789, "0.123456789"},
    // Too long to show whole: rounded, and still kept.
    {"winner selection 1/3",           &TEAParameters::TournamentSelectionProbability, &TEASetupForm::PTourBox,     1.0 / 3,     "0.333"},
    {"creep probability 0.0625",       &TEAParameters::CreepProbability,               &TEASetupForm::PCreepBox,    0.0625,      "0.0625"},
    {"creep probability 0.123456789",  &TEAParameters::CreepProbability,               &TEASetupForm::PCreepBox,    0.123456789, "0.123456789"},
    {"creep rate 0.00125",             &TEAParameters::CreepRate,                      &TEASetupForm::CreepRateBox, 0.00125,     "0.00125"},
    {"creep rate 0.123456789",         &TEAParameters::CreepRate,                      &TEASetupForm::CreepRateBox, 0.123456789, "0.123456789"},
    {"tunnelling 0.0004",              &TEAParameters::TunnelingProbability,           &TEASetupForm::PTunnelBox,   0.0004,      "0.0004"},
};
// clang-format on

// Reopened, and applied after another box was edited: every box the person
// did not edit keeps its stored value exactly, shown whole where the designed
// format would show another number.
TEST_F(SettingsForm, UneditedBoxesKeepTheirStoredValues)
{
    // Both encodings, since binary locks and greys the creep boxes yet they must still keep their
    // values.
    for (const int encoding : {0, 1}) {
        for (const StoredValue& c : StoredValues) {
            SCOPED_TRACE(std::string(c.name) + (encoding ? ", real-number" : ", binary"));
            TEAParameters p;
            p.Encoding = encoding;
            // The pointer to member sets only the case's field; the others keep their defaults.
            p.*c.field = c.value;
            // A copy of every value before the form touches p, for exact comparison after Apply.
            const TEAParameters stored = p;
            TEASetupForm f;
            f.SetEAParameters(&p);
            f.show();
            QApplication::processEvents();
            QLineEdit& box = *(f.*c.box);
            EXPECT_EQ(Text(&box), c.shown);
            // A box not on screen has no width that matters, so ShowsWhole is checked only on
            // visible ones.
            if (box.isVisible())
                EXPECT_TRUE(ShowsWhole(box)) << box.width();
            // One real edit, so Apply writes the whole form while the case's box is left alone.
            f.PopSizeBox->setText("50");
            QTest::mouseClick(f.ApplyButton, Qt::LeftButton);
            EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
            EXPECT_EQ(p.PopulationSize, 50);
            // Exact double equality: re-reading a shown "%5.3f" text would fail here, since 1/3
            // shown as "0.333" would come back as 0.333.
            EXPECT_EQ(p.MutationRate, stored.MutationRate);
            EXPECT_EQ(p.CrossoverProbability, stored.CrossoverProbability);
            EXPECT_EQ(p.TournamentSelectionProbability, stored.TournamentSelectionProbability);
            EXPECT_EQ(p.CreepProbability, stored.CreepProbability);
            EXPECT_EQ(p.CreepRate, stored.CreepRate);
            EXPECT_EQ(p.TunnelingProbability, stored.TunnelingProbability);
            EXPECT_EQ(Text(&box), c.shown);
            // A second Apply keeps them too.
            f.ApplyButton->click();
            // A second Apply on the unedited box still yields the loaded value, not one read back
            // from its text.
            EXPECT_EQ(p.*c.field, c.value);
        }
    }
}

// The full-range box shows the complement of the creep probability whole too.
TEST_F(SettingsForm, FullRangeShowsTheComplementWhole)
{
    // clang-format off
    const struct { double creep; const char* fullRange; } cases[] = {
        {0.25, "0.750"}, {0.0625, "0.9375"}, {0.0004, "0.9996"}, {0.123456789, "0.876543211"}};
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fullRange);
        TEAParameters p;
        p.Encoding = 1;
        p.CreepProbability = c.creep;
        TEASetupForm f;
        f.SetEAParameters(&p);
        f.show();
        // Shown as 1 − creep: 0.25 gives "0.750" in the designed form, while 0.0625 gives 0.9375,
        // which "%5.3f" would round to "0.938".
        EXPECT_EQ(Text(f.PFullRangeBox), c.fullRange);
        f.ApplyButton->click();
        // Apply keeps the exact creep probability rather than recomputing it from the full-range
        // text.
        EXPECT_EQ(p.CreepProbability, c.creep);
    }
}

// An edited box is read as typed: one that held a value shown whole, one that
// showed a value rounded for want of room, and one given back the text it
// showed before an Apply stored another value.
TEST_F(SettingsForm, EditedBoxesAreReadAsTyped)
{
    // 0.0004 fits whole in its box; 1/3 is rounded to "0.333".
    params.MutationRate = 0.0004;
    params.CrossoverProbability = 1.0 / 3;
    // Reloads every control from params after its fields were set directly.
    form.LoadControls();
    QApplication::processEvents();
    ASSERT_EQ(Text(form.PCrossBox), "0.333");
    // Selecting all first makes the typed text replace the old one.
    form.PMutBox->selectAll();
    QTest::keyClicks(form.PMutBox, "0.0005");
    form.PCrossBox->setText("0.3");
    form.ApplyButton->click();
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
    EXPECT_EQ(params.MutationRate, 0.0005);
    EXPECT_EQ(params.CrossoverProbability, 0.3);

    // params now holds 0.3, so this "0.333" is a fresh edit, read as 0.333 and not mapped back to
    // the 1/3 loaded at first.
    form.PCrossBox->setText("0.333");  // the text first shown, now typed
    form.ApplyButton->click();
    EXPECT_EQ(params.CrossoverProbability, 0.333);
}

TEST_F(SettingsForm, ResetWritesTheDefaultsAtOnce)
{
    // Non-default values are loaded into the controls first, so Reset has something to undo.
    params.PopulationSize = 7;
    params.Encoding = 1;
    params.MutationRate = 0.5;
    form.LoadControls();
    EXPECT_EQ(Text(form.PopSizeBox), "7");
    // Reset writes the defaults into params at once, with no Apply, and reloads the controls from
    // them.
    form.ResetButton->click();
    const TEAParameters defaults;
    EXPECT_EQ(params.PopulationSize, defaults.PopulationSize);
    EXPECT_EQ(params.Encoding, defaults.Encoding);
    EXPECT_EQ(params.MutationRate, defaults.MutationRate);
    EXPECT_EQ(Text(form.PopSizeBox), "100");
    EXPECT_EQ(Text(form.PMutBox), "0.020");
    EXPECT_EQ(form.EncodingRadioGroup->ItemIndex(), 0);
    // Close without Apply keeps what is in the object.
    form.CloseButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(params.PopulationSize, 100);
}

}  // namespace

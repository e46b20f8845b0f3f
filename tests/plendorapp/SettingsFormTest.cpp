// The settings window: what it shows, its rules, Apply and Reset.
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "plendorapp/EASetupForm.h"
#include "tests/plendorapp/PlendorTestSupport.h"

using namespace plendor;
using namespace plendortest;

namespace {

class SettingsForm : public ::testing::Test {
protected:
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
    EXPECT_EQ(Text(form.PopSizeBox), "100");
    EXPECT_EQ(form.EncodingRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(Text(form.GenesPerVariableBox), "25");
    EXPECT_EQ(form.SelectionSchemeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(Text(form.TournamentSizeBox), "5");
    EXPECT_EQ(Text(form.PTourBox), "0.750");
    EXPECT_EQ(form.RouletteWheelSelectionRadioGroup->ItemIndex(), 1);
    EXPECT_EQ(form.RouletteWheelSelectionRadioGroup->Button(1)->text().toStdString(), "Linear fitness ranking, [1,N]");
    EXPECT_FALSE(form.RouletteWheelSelectionRadioGroup->isVisible());
    EXPECT_TRUE(form.TournamentSelectionGroupBox->isVisible());
    EXPECT_TRUE(form.ElitismCheckBox->isChecked());
    EXPECT_EQ(form.ReplacementSchemeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(Text(form.PCrossBox), "0.800");
    EXPECT_EQ(form.CrossoverSchemeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(Text(form.PMutBox), "0.020");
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
    EXPECT_TRUE(boxes.Boxes.empty());
}

// A click on the button's circle.
void ClickOn(QRadioButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }

// Each rule, as a person would trigger it by clicking or typing.
struct Rule {
    const char* name;
    std::function<void(TEASetupForm&)> act;
    std::function<void(TEASetupForm&)> check;
};

TEST_F(SettingsForm, ClicksAndTypingFollowTheRules)
{
    // clang-format off
    const Rule rules[] = {
        {"real-number",
         [](TEASetupForm& f) { ClickOn(f.EncodingRadioGroup->Button(1)); },
         [](TEASetupForm& f) {
             EXPECT_EQ(Text(f.GenesPerVariableBox), "1");
             EXPECT_FALSE(f.GenesPerVariableBox->isEnabled());
             for (QLineEdit* box : {f.PFullRangeBox, f.PCreepBox, f.CreepRateBox}) {
                 EXPECT_TRUE(box->isEnabled());
                 EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::white));
             }
             EXPECT_EQ(Text(f.CreepRateBox), "0.100");  // texts unchanged
         }},
        {"back to binary",
         [](TEASetupForm& f) {
             f.EncodingRadioGroup->Button(1)->click();
             f.EncodingRadioGroup->Button(0)->click();
         },
         [](TEASetupForm& f) {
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
             f.SelectionSchemeRadioGroup->SetItemIndex(1);
             f.SelectionSchemeRadioGroup->SetItemIndex(0);
         },
         [](TEASetupForm& f) {
             EXPECT_TRUE(f.TournamentSelectionGroupBox->isVisible());
             EXPECT_FALSE(f.RouletteWheelSelectionRadioGroup->isVisible());
         }},
        {"full range 0.3",
         [](TEASetupForm& f) {
             f.PFullRangeBox->setEnabled(true);
             f.PFullRangeBox->clear();
             QTest::keyClicks(f.PFullRangeBox, "0.3");
         },
         [](TEASetupForm& f) { EXPECT_EQ(Text(f.PCreepBox), "0.70"); }},
        {"full range not a number",
         [](TEASetupForm& f) {
             f.PFullRangeBox->setEnabled(true);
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
    EXPECT_TRUE(boxes.Boxes.empty());
}

// Loading settings with real-number encoding runs the click rule first: the
// genes box then shows the loaded value, disabled.
TEST_F(SettingsForm, LoadingRealNumberEncodingAppliesItsRule)
{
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
    EXPECT_EQ(Text(f.PFullRangeBox), "0.750");
    EXPECT_EQ(Text(f.PCreepBox), "0.250");
    EXPECT_TRUE(f.RouletteWheelSelectionRadioGroup->isVisible());
    EXPECT_EQ(f.RouletteWheelSelectionRadioGroup->ItemIndex(), 0);
}

TEST_F(SettingsForm, ApplyWritesEveryField)
{
    form.PopSizeBox->setText("50");
    form.EncodingRadioGroup->SetItemIndex(1);
    form.TournamentSizeBox->setText("3");
    form.PTourBox->setText("0.9");
    form.ElitismCheckBox->setChecked(false);
    form.ReplacementSchemeRadioGroup->SetItemIndex(1);
    form.PCrossBox->setText("0.6");
    form.CrossoverSchemeRadioGroup->SetItemIndex(1);
    form.PMutBox->setText("0.05");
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
    EXPECT_TRUE(params.UseFitnessRanking);
}

// A probability of exactly 0 or 1 is one.
TEST_F(SettingsForm, ProbabilitiesAtTheirBoundsAreTaken)
{
    form.EncodingRadioGroup->SetItemIndex(1);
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
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Last(),
              "Note: fitness values will be adjusted to non-negative values in roulette-wheel selection without "
              "fitness ranking!");
    EXPECT_EQ(params.SelectionScheme, 1);
    EXPECT_FALSE(params.UseFitnessRanking);
}

// A bad or refused value: a message naming it, nothing written, window open.
TEST_F(SettingsForm, ApplyWithOneBadBoxWritesNothing)
{
    struct Case {
        QLineEdit* TEASetupForm::*box;
        const char* text;
        int replacement;
        const char* named;
    };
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
        f.PMutBox->setText("0.5");  // a good value before the bad one must not be written
        f.ReplacementSchemeRadioGroup->SetItemIndex(c.replacement);
        (f.*c.box)->setText(c.text);
        const std::size_t before = boxes.Boxes.size();
        f.ApplyButton->click();
        ASSERT_EQ(boxes.Boxes.size(), before + 1);
        EXPECT_NE(boxes.Last().find(c.named), std::string::npos) << boxes.Last();
        const TEAParameters defaults;
        EXPECT_EQ(p.PopulationSize, defaults.PopulationSize);
        EXPECT_EQ(p.MutationRate, defaults.MutationRate);
        EXPECT_EQ(p.ReplacementScheme, defaults.ReplacementScheme);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Text(f.*c.box), c.text);
    }
}

TEST_F(SettingsForm, ResetWritesTheDefaultsAtOnce)
{
    params.PopulationSize = 7;
    params.Encoding = 1;
    params.MutationRate = 0.5;
    form.LoadControls();
    EXPECT_EQ(Text(form.PopSizeBox), "7");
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

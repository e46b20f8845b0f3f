// The objective-function window: function, lists, grid, the surface and the mouse.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextCursor>

#include <cmath>
#include <limits>

#include "plendorapp/ObjectiveFunctionSetupForm.h"
#include "tests/plendorapp/PlendorTestSupport.h"

using namespace plendor;
using namespace plendortest;
using namespace scene3d;

namespace {

class ObjectiveForm : public ::testing::Test {
protected:
    // InitializeForm is called with no argument, which, as the first test shows, sets up Psi of
    // order 10. processEvents lets layout and visibility settle before any check.
    void SetUp() override
    {
        form.show();
        form.InitializeForm();
        QApplication::processEvents();
    }

    // This uses the same order as everywhere else: kind index 1, the change handler, the text,
    // then Apply.
    void SetPolynomial(const char* text)
    {
        form.FunctionSelectionComboBox->setCurrentIndex(1);
        form.FunctionSelectionComboBoxChange();
        form.PolynomialBox->setText(text);
        form.ApplyButton->click();
    }

    // Reads column c of the grid top to bottom. A cell without an item reads as an empty string
    // instead of being dereferenced.
    std::vector<std::string> Column(int c) const
    {
        std::vector<std::string> v;
        for (int r = 0; r < form.VarStringGrid->rowCount(); ++r) {
            const QTableWidgetItem* item = form.VarStringGrid->item(r, c);
            v.push_back(item ? item->text().toStdString() : "");
        }
        return v;
    }

    static std::vector<std::string> Items(const QComboBox* box)
    {
        std::vector<std::string> v;
        for (int i = 0; i < box->count(); ++i)
            v.push_back(box->itemText(i).toStdString());
        return v;
    }

    // Samples are stored row by row with i along X, so the index is j * SamplesX + i. With 80
    // samples per row, (40, 0) is element 40 and (0, 79) is element 6320.
    const TGLHeightField::Sample& SampleAt(int i, int j) const
    {
        return form.HeightField1->Samples()[std::size_t(j) * form.HeightField1->SamplesX() + i];
    }

    BoxCatcher boxes;
    TObjectiveFunctionSetupForm form;
};

TEST_F(ObjectiveForm, OpensWithPsiOfOrderTenPlotted)
{
    EXPECT_EQ(Text(form.CurrentFunctionLabel), "Psi(x1,x2,...,xn), Order 10, Alpha 0.100, Beta 20.000");
    const std::vector<std::string> names{"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10"};
    // With A = x1 and B = x2, the grid lists only the other eight variables, each starting at
    // "0.0".
    EXPECT_EQ(Items(form.Variable1ComboBox), names);
    EXPECT_EQ(Items(form.Variable2ComboBox), names);
    EXPECT_EQ(form.Variable1ComboBox->currentIndex(), 0);
    EXPECT_EQ(form.Variable2ComboBox->currentIndex(), 1);
    EXPECT_EQ(Column(0), std::vector<std::string>({"x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10"}));
    EXPECT_EQ(Column(1), std::vector<std::string>(8, "0.0"));
    EXPECT_TRUE(form.OtherVariablesGroupBox->isVisible());
    EXPECT_FALSE(form.XArrow->Visible());
    EXPECT_FALSE(form.ZLabel->Visible());
    EXPECT_TRUE(form.VisualizeButton->isEnabled());
    // 80 x 80 samples over [0, 3]; heights span [0, 1], the top (Psi = 1) at the origin.
    ASSERT_EQ(form.HeightField1->SamplesX(), 80);
    ASSERT_EQ(form.HeightField1->SamplesY(), 80);
    // lo and hi start far outside [0, 1], so the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& s : form.HeightField1->Samples()) {
        lo = std::min(lo, s.z);
        hi = std::max(hi, s.z);
    }
    EXPECT_NEAR(lo, 0.0, 1e-4);
    EXPECT_NEAR(hi, 1.0, 1e-4);
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
    std::unique_ptr<TMathematicalFunction> f = form.GetObjectiveFunction();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->NumberOfVariables, 10);
    // The function's own range stays [-1, 1] while the plot spans [0, 3] in scene units.
    EXPECT_EQ(f->MinRange, -1.0);
    EXPECT_EQ(f->MaxRange, 1.0);
}

// The caption shows Psi's parameters in the designed "%.3f" where that reads
// back as the value, otherwise whole; a window reopened on the function and
// set again after another box was edited keeps every value exactly.
TEST_F(ObjectiveForm, PsiParametersAreShownWholeAndKept)
{
    struct Case {
        double alpha;
        double beta;
        double minimum;
        double maximum;
        const char* caption;
    };
    // 0.1 under "%.3f" gives "0.100", which reads back as 0.1, so that form is kept. 0.0001 would
    // give "0.000", which does not, so it is shown whole. 1/3 is shown with the 16 digits needed
    // to read back the same double.
    const Case cases[] = {
        {0.1, 20.0, -1.0, 1.0, "Alpha 0.100, Beta 20.000"},
        {0.0001, 20.0, -1.0, 1.0, "Alpha 0.0001, Beta 20.000"},
        {0.0004, 20.123456789, -0.123456789, 0.0004, "Alpha 0.0004, Beta 20.123456789"},
        {1.0 / 3, -0.0005, -1e-9, 2.5, "Alpha 0.3333333333333333, Beta -0.0005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each case uses its own catcher and form, separate from the fixture's.
        BoxCatcher caught;
        auto psi = std::make_unique<TPsi>();
        psi->SetParameters(10, c.alpha, c.beta);
        psi->SetRange(c.minimum, c.maximum);
        TObjectiveFunctionSetupForm f;
        f.show();
        f.InitializeForm(std::move(psi));
        const std::string caption = std::string("Psi(x1,x2,...,xn), Order 10, ") + c.caption;
        EXPECT_EQ(Text(f.CurrentFunctionLabel), caption);
        // Only Order is edited. Apply reads alpha, beta and the range again from the boxes
        // InitializeForm filled, so those boxes must hold every digit for the exact EXPECT_EQs
        // below to pass.
        f.OrderBox->setText("5");
        f.ApplyButton->click();
        EXPECT_TRUE(caught.Boxes.empty()) << caught.Last();
        const auto* set = dynamic_cast<const TPsi*>(f.ObjectiveFunction.get());
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->Order(), 5);
        EXPECT_EQ(set->Alpha(), c.alpha);
        EXPECT_EQ(set->Beta(), c.beta);
        EXPECT_EQ(set->MinRange, c.minimum);
        EXPECT_EQ(set->MaxRange, c.maximum);
        EXPECT_EQ(Text(f.CurrentFunctionLabel), std::string("Psi(x1,x2,...,xn), Order 5, ") + c.caption);
    }
    // Typed parameters are shown as typed.
    form.AlphaBox->setText("0.0001");
    form.BetaBox->setText("7.0625");
    form.ApplyButton->click();
    EXPECT_EQ(Text(form.CurrentFunctionLabel), "Psi(x1,x2,...,xn), Order 10, Alpha 0.0001, Beta 7.0625");
}

// A constant typed for a variable that stays a constant keeps its value when
// A or B changes; a variable that was A or B starts at 0.0.
TEST_F(ObjectiveForm, ChoosingAOrBKeepsTheTypedConstants)
{
    // Rows 0, 2 and 7 are x3, x5 and x10, because the grid leaves out A = x1 and B = x2.
    form.VarStringGrid->item(0, 1)->setText("0.5");    // x3
    form.VarStringGrid->item(2, 1)->setText("-0.25");  // x5
    form.VarStringGrid->item(7, 1)->setText("one");    // x10: kept as typed, refused at Update
    form.Variable2ComboBox->setCurrentIndex(4);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is emitted here to run the form's handler.
    emit form.Variable2ComboBox->activated(4);
    // B moves from x2 to x5: x2 rejoins the grid at 0.0 and x5 leaves it, while x3 keeps 0.5 and
    // x10 keeps "one".
    EXPECT_EQ(Column(0), std::vector<std::string>({"x2", "x3", "x4", "x6", "x7", "x8", "x9", "x10"}));
    EXPECT_EQ(Column(1), std::vector<std::string>({"0.0", "0.5", "0.0", "0.0", "0.0", "0.0", "0.0", "one"}));
    form.Variable1ComboBox->setCurrentIndex(2);
    emit form.Variable1ComboBox->activated(2);
    // A moves from x1 to x3: x1 rejoins at 0.0 and x3's 0.5 is dropped, because x3 is now A.
    EXPECT_EQ(Column(0), std::vector<std::string>({"x1", "x2", "x4", "x6", "x7", "x8", "x9", "x10"}));
    EXPECT_EQ(Column(1), std::vector<std::string>({"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "one"}));
    // A new function starts from 0.0 everywhere.
    SetPolynomial("x1 + x2 + x3 + x4");
    // x1 to x4 with A and B on the first two leaves x3 and x4 in the grid, both fresh.
    EXPECT_EQ(Column(1), std::vector<std::string>({"0.0", "0.0"}));
}

// x1 + x2 over [-1, 1] runs from -2 to 2: height (a + b + 2) / 4.
TEST_F(ObjectiveForm, TwoVariablePolynomialIsPlotted)
{
    SetPolynomial("x1 + x2");
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
    EXPECT_EQ(Text(form.CurrentFunctionLabel), "x1 + x2");
    EXPECT_FALSE(form.OtherVariablesGroupBox->isVisible());
    EXPECT_EQ(Items(form.Variable1ComboBox), std::vector<std::string>({"x1", "x2"}));
    EXPECT_FLOAT_EQ(form.Plot.FMin, -2.0f);
    EXPECT_FLOAT_EQ(form.Plot.FMax, 2.0f);
    // Sample (0, 0) is a = b = -1, where F = -2 and the height is 0. Sample (79, 79) gives F = 2
    // and height 1. Sample (0, 79) gives F = 0 and height 0.5.
    EXPECT_NEAR(SampleAt(0, 0).z, 0.0, 1e-6);
    EXPECT_NEAR(SampleAt(79, 79).z, 1.0, 1e-5);
    EXPECT_NEAR(SampleAt(0, 79).z, 0.5, 1e-5);
    // Column 40 sits at plot x = 40 * 3 / 79, which is a = -1 + 2x / 3. Row 0 is b = -1, so the
    // height reduces to (a + 1) / 4.
    EXPECT_NEAR(SampleAt(40, 0).z, (-1 + 2 * (40 * 3.0 / 79) / 3 + 1) / 4, 1e-5);
    // A constant typed for a third variable takes part: x1 + x2 + x3 at x3 = 1.
    SetPolynomial("x1 + x2 + 2x3");
    ASSERT_EQ(Column(0), std::vector<std::string>({"x3"}));
    form.VarStringGrid->item(0, 1)->setText("1");
    form.VisualizeButton->click();
    // With x3 = 1 the sum is a + b + 2, so over [-1, 1] it runs from 0 to 4.
    EXPECT_FLOAT_EQ(form.Plot.FMin, 0.0f);
    EXPECT_FLOAT_EQ(form.Plot.FMax, 4.0f);
    // A constant that is not a number: the message names it, the plot stays.
    form.VarStringGrid->item(0, 1)->setText("one");
    form.VisualizeButton->click();
    // The message names x3, and the plot keeps the maximum of 4 from before.
    EXPECT_NE(boxes.Last().find("x3"), std::string::npos) << boxes.Last();
    EXPECT_FLOAT_EQ(form.Plot.FMax, 4.0f);
    EXPECT_TRUE(form.VisualizeButton->isEnabled());
}

TEST_F(ObjectiveForm, OneVariablePolynomialIsNotPlotted)
{
    SetPolynomial("3x1^2 - 2");
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
    // With one variable A and B both fall on x1. The plot is empty and Visualize is disabled, but
    // the function is still set.
    EXPECT_FALSE(form.VisualizeButton->isEnabled());
    EXPECT_FALSE(form.HeightField1->OnGetHeight());
    EXPECT_EQ(form.HeightField1->Samples().size(), 0u);
    EXPECT_EQ(form.Variable1ComboBox->currentIndex(), 0);
    EXPECT_EQ(form.Variable2ComboBox->currentIndex(), 0);
    EXPECT_NE(form.GetObjectiveFunction(), nullptr);
}

// A refused Set function keeps the function already set, its label and its
// plot, and says which box holds what and why.
TEST_F(ObjectiveForm, RefusedSetFunctionKeepsTheCurrentOne)
{
    struct Case {
        const char* name;
        int function;
        const char* order;
        const char* alpha;
        const char* beta;
        const char* minimum;
        const char* maximum;
        const char* polynomial;
        std::vector<std::string> message;  // parts the message holds
    };
    // The message for orders outside 1 to 1000.
    const std::string orderRange = "Order (n) must be between 1 and 1000.";
    // Character positions count from 1. In "x1 + y", 'y' is the 6th character; in "x1 2x2", the
    // '2' after the blank is the 4th. The range -1e308 to 1e308 is refused because its width,
    // 2e308, is beyond the largest double.
    const Case cases[] = {
        {"order 0", 0, "0", "0.10", "20.0", "-1", "1", "", {orderRange}},
        {"order 1001", 0, "1001", "0.10", "20.0", "-1", "1", "", {orderRange}},
        {"order not a number", 0, "ten", "0.10", "20.0", "-1", "1", "", {"Order (n)", "'ten'"}},
        {"range not a number", 0, "10", "0.10", "20.0", "low", "1", "", {"Minimum", "'low'"}},
        {"parse error",
         1,
         "10",
         "0.10",
         "20.0",
         "-1",
         "1",
         "x1 + y",
         {"Parse error at character 6: unexpected character 'y'."}},
        {"index too high",
         1,
         "10",
         "0.10",
         "20.0",
         "-1",
         "1",
         "x1001",
         {"Parse error at character 1: variables are numbered from 1 to 1000."}},
        {"a typo",
         1,
         "10",
         "0.10",
         "20.0",
         "-1",
         "1",
         "x1 2x2",
         {"Parse error at character 4: a number cannot follow a variable."}},
        {"range wider than any number",
         1,
         "10",
         "0.10",
         "20.0",
         "-1e308",
         "1e308",
         "x1 + x2",
         {"Minimum", "Maximum", "-1E308", "1E308"}},
        {"alpha below 0", 0, "10", "-1000", "20.0", "-1", "1", "", {"Alpha", "-1000"}},
        {"alpha too large", 0, "10", "1000001", "20.0", "-1", "1", "", {"Alpha", "1000001"}},
        {"beta too large", 0, "10", "0.10", "2e6", "-1", "1", "", {"Beta", "2000000"}},
        {"beta too small", 0, "10", "0.10", "-1000000.5", "-1", "1", "", {"Beta", "-1000000.5"}},
        {"Psi beyond its range", 0, "10", "0.10", "20.0", "-1", "1e7", "", {"Maximum", "10000000"}},
        {"Psi below its range", 0, "10", "0.10", "20.0", "-1e7", "1", "", {"Minimum", "-10000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCatcher caught;
        TObjectiveFunctionSetupForm f;
        f.show();
        f.InitializeForm();
        f.FunctionSelectionComboBox->setCurrentIndex(1);
        f.FunctionSelectionComboBoxChange();
        f.PolynomialBox->setText("x1 + x2");
        f.ApplyButton->click();
        // The baseline "x1 + x2" must be accepted, so each refusal is measured against a known
        // function and plot.
        ASSERT_TRUE(caught.Boxes.empty()) << caught.Last();
        const TMathematicalFunction* before = f.ObjectiveFunction.get();
        const std::size_t samples = f.HeightField1->Samples().size();
        ASSERT_GT(samples, 0u);
        f.FunctionSelectionComboBox->setCurrentIndex(c.function);
        f.FunctionSelectionComboBoxChange();
        f.OrderBox->setText(c.order);
        f.AlphaBox->setText(c.alpha);
        f.BetaBox->setText(c.beta);
        f.MinRangeBox->setText(c.minimum);
        f.MaxRangeBox->setText(c.maximum);
        f.PolynomialBox->setText(c.polynomial);
        f.ApplyButton->click();
        // Each refused Apply raises exactly one message.
        ASSERT_EQ(caught.Boxes.size(), 1u);
        for (const std::string& part : c.message)
            EXPECT_NE(caught.Last().find(part), std::string::npos) << caught.Last();
        // The same object, range, caption and plot remain. The boxes keep the rejected text, so it
        // can be corrected where it was typed.
        ASSERT_EQ(f.ObjectiveFunction.get(), before);
        EXPECT_EQ(before->MinRange, -1.0);
        EXPECT_EQ(before->MaxRange, 1.0);
        EXPECT_EQ(Text(f.CurrentFunctionLabel), "x1 + x2");
        EXPECT_TRUE(f.HeightField1->OnGetHeight());
        EXPECT_EQ(f.HeightField1->Samples().size(), samples);
        EXPECT_TRUE(f.VisualizeButton->isEnabled());
        EXPECT_EQ(Items(f.Variable1ComboBox), std::vector<std::string>({"x1", "x2"}));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Text(f.OrderBox), c.order);
        EXPECT_EQ(Text(f.PolynomialBox), c.polynomial);
        EXPECT_NE(f.GetObjectiveFunction(), nullptr);
    }
}

// Ranges and parameters at their bounds are taken.
TEST_F(ObjectiveForm, BoundsAreAccepted)
{
    struct Case {
        const char* name;
        int function;
        const char* alpha;
        const char* beta;
        const char* minimum;
        const char* maximum;
    };
    // The range from -8.9e307 to 8.9e307 has a width of about 1.78e308, still a finite double, so
    // it is taken.
    const Case cases[] = {
        {"Psi at its bounds", 0, "1000000", "-1000000", "-1000000", "1000000"},
        {"Psi without damping", 0, "0", "1000000", "-1", "1"},
        {"widest range", 1, "0.10", "20.0", "-8.9e307", "8.9e307"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCatcher caught;
        TObjectiveFunctionSetupForm f;
        f.show();
        f.InitializeForm();
        f.FunctionSelectionComboBox->setCurrentIndex(c.function);
        f.FunctionSelectionComboBoxChange();
        f.PolynomialBox->setText("x1 + x2");
        f.AlphaBox->setText(c.alpha);
        f.BetaBox->setText(c.beta);
        f.MinRangeBox->setText(c.minimum);
        f.MaxRangeBox->setText(c.maximum);
        f.ApplyButton->click();
        EXPECT_TRUE(caught.Boxes.empty()) << caught.Last();
        ASSERT_NE(f.ObjectiveFunction, nullptr);
        // The expected value is parsed by the same StrToFloat, so the check does not depend on how
        // the text is formatted.
        EXPECT_EQ(f.ObjectiveFunction->MaxRange, platform::StrToFloat(c.maximum));
    }
}

// The polynomial box takes a text longer than a line edit's usual 32767
// characters whole; a text beyond the parser's limit is refused naming it.
TEST_F(ObjectiveForm, LongTextIsTakenWhole)
{
    std::string text = "x1";
    // Indices cycle through i % 1000 + 1, which keeps every variable within 1 to 1000 while the
    // text grows past 40000 characters.
    for (int i = 2; text.size() < 40000; ++i)
        text += " + x" + std::to_string(i % 1000 + 1);
    text += " + 7x1000";
    SetPolynomial(text.c_str());
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
    const auto* p = dynamic_cast<const TPolynomial*>(form.ObjectiveFunction.get());
    ASSERT_NE(p, nullptr);
    // The strings are compared with == so a failure prints the two sizes rather than two
    // 40000-character texts.
    EXPECT_TRUE(p->Text == text) << p->Text.size() << " of " << text.size() << " characters taken";
    // The term at position GetNumberOfTerms() must carry the coefficient 7 typed last.
    EXPECT_EQ(p->Terms.GetTerm(p->Terms.GetNumberOfTerms()).Coefficient, 7.0);
    EXPECT_TRUE(Text(form.CurrentFunctionLabel) == text);

    std::string tooLong = "x1";
    // "x1" plus MaxPolynomialTextLength blanks is two characters over the limit.
    tooLong.append(MaxPolynomialTextLength, ' ');
    SetPolynomial(tooLong.c_str());
    EXPECT_NE(boxes.Last().find("at most " + std::to_string(MaxPolynomialTextLength)), std::string::npos)
        << boxes.Last().substr(0, 200);
    // The refused text leaves the long polynomial object in place.
    EXPECT_EQ(form.ObjectiveFunction.get(), p);
}

// SumOf(3, " + ") gives "x1 + x2 + x3"; any count below 2 gives just "x1".
std::string SumOf(int terms, const std::string& plus)
{
    std::string text = "x1";
    for (int i = 2; i <= terms; ++i)
        text += plus + "x" + std::to_string(i);
    return text;
}

// However long the function, the window keeps its size and every control in
// it, and the whole function can be read in the window wherever it stands: a
// read-only view wraps it in lines as wide as the view and scrolls through them.
TEST_F(ObjectiveForm, LongFunctionCanBeReadWholeInTheWindow)
{
    const QSize opened = form.size();
    EXPECT_LE(form.frameGeometry().width(), 1280);
    EXPECT_TRUE(ControlsOutside(form).empty());
    QPlainTextEdit* view = form.CurrentFunctionLabel;
    EXPECT_TRUE(view->isReadOnly());
    const QRect screen = form.screen()->availableGeometry();
    struct Case {
        int terms;
        std::string plus;
    };
    // Typed without blanks, the lines break inside the text.
    for (const Case& c : {Case{2, " + "}, Case{20, " + "}, Case{60, " + "}, Case{1000, " + "}, Case{1000, "+"}}) {
        SCOPED_TRACE(std::to_string(c.terms) + " terms joined by '" + c.plus + "'");
        const std::string text = SumOf(c.terms, c.plus);
        SetPolynomial(text.c_str());
        EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
        // Each text is checked with the window at the available screen's top-left corner and at
        // its centre.
        for (const QPoint& at : {screen.topLeft(), screen.center()}) {
            form.move(at);
            QApplication::processEvents();
            EXPECT_EQ(form.size(), opened);
            EXPECT_EQ(ControlsOutside(form), std::vector<std::string>());
            EXPECT_EQ(Text(view), text);
            // Every line fits the view's width; what does not fit its height scrolls.
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
            QScrollBar* bar = view->verticalScrollBar();
            if (c.terms == 2) {
                EXPECT_EQ(bar->maximum(), 0);
            }
            if (c.terms >= 60) {
                EXPECT_GT(bar->maximum(), 0);
            }
            // Scrolled to either end, the first and the last character show.
            for (bool end : {false, true}) {
                bar->setValue(end ? bar->maximum() : 0);
                QApplication::processEvents();
                QTextCursor cursor(view->document());
                cursor.movePosition(end ? QTextCursor::End : QTextCursor::Start);
                EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect(cursor))) << (end ? "end" : "start");
            }
            // The view always keeps room for at least one full line.
            EXPECT_GE(view->viewport()->height(), view->fontMetrics().lineSpacing());
        }
    }
}

TEST_F(ObjectiveForm, SameVariableTwiceIsRefused)
{
    const auto before = form.HeightField1->Samples().size();
    // Index 0 is x1, the same as Variable1, so Visualize must refuse and keep the old samples.
    form.Variable2ComboBox->setCurrentIndex(0);
    form.VisualizeButton->click();
    EXPECT_EQ(boxes.Last(), "Please select two different variables (A<>B).");
    EXPECT_EQ(form.HeightField1->Samples().size(), before);
}

// Flat plots and values beyond a float's range: a flat surface at 0 and
// finite axes, never NaN or infinity.
TEST_F(ObjectiveForm, FlatOrHugePlotsStayFinite)
{
    struct Case {
        const char* name;
        const char* polynomial;  // empty: Psi
        const char* minimum;
        const char* maximum;
        bool flat;
    };
    // Equal ends give a zero-width range. "x3" does not depend on A = x1 or B = x2. 1000^300 =
    // 1e900 is beyond any double.
    const Case cases[] = {
        {"equal range ends", "", "0.5", "0.5", true},
        {"no dependence on A or B", "x3", "-1", "1", true},
        {"overflow", "x1^300 + x2", "-1000", "1000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCatcher caught;
        TObjectiveFunctionSetupForm f;
        f.show();
        f.InitializeForm();
        // Ticking the axes makes their positions get computed, so they can be checked for being
        // finite.
        f.ShowAxesCheckBox->click();
        if (*c.polynomial) {
            f.FunctionSelectionComboBox->setCurrentIndex(1);
            f.FunctionSelectionComboBoxChange();
            f.PolynomialBox->setText(c.polynomial);
            f.ApplyButton->click();
        }
        // The range is typed with no Apply; the flat Psi case shows Visualize reads these boxes
        // itself.
        f.MinRangeBox->setText(c.minimum);
        f.MaxRangeBox->setText(c.maximum);
        f.VisualizeButton->click();
        EXPECT_TRUE(caught.Boxes.empty()) << caught.Last();
        ASSERT_GT(f.HeightField1->Samples().size(), 0u);
        for (const auto& s : f.HeightField1->Samples()) {
            ASSERT_TRUE(std::isfinite(s.z) && std::isfinite(s.nx) && std::isfinite(s.ny) && std::isfinite(s.nz));
            if (c.flat) {
                ASSERT_EQ(s.z, 0.0f);
            }
        }
        for (TGLBaseSceneObject* o :
             std::initializer_list<TGLBaseSceneObject*>{f.XArrow, f.YArrow, f.ZArrow, f.XLabel, f.YLabel, f.ZLabel}) {
            EXPECT_TRUE(std::isfinite(o->Position.X()) && std::isfinite(o->Position.Y())
                        && std::isfinite(o->Position.Z()))
                << o->Name();
        }
        EXPECT_TRUE(std::isfinite(f.ZArrow->Height()));
        EXPECT_TRUE(f.XArrow->Visible());
    }
}

TEST_F(ObjectiveForm, AxesStartAtTheOriginAndShowWhenTicked)
{
    SetPolynomial("x1 + x2");
    form.ShowAxesCheckBox->click();
    EXPECT_TRUE(form.XArrow->Visible());
    EXPECT_TRUE(form.YLabel->Visible());
    // Origin: A = B = 0 at plot (1.5, 1.5), F = 0 at height 0.5.
    EXPECT_NEAR(form.XArrow->Height(), 3.9, 1e-6);
    EXPECT_NEAR(form.ZArrow->Height(), 1.3, 1e-6);
    EXPECT_NEAR(form.XArrow->Position.X(), 1.5 + 1.95, 1e-5);
    EXPECT_NEAR(form.XArrow->Position.Y(), 1.5, 1e-5);
    EXPECT_NEAR(form.ZArrow->Position.Z(), 0.5 + 0.65, 1e-5);
    EXPECT_NEAR(form.XLabel->Position.X(), 1.5 + 3.9, 1e-5);
    EXPECT_NEAR(form.XLabel->Position.Z(), 0.6, 1e-5);
    EXPECT_NEAR(form.ZLabel->Position.Z(), 0.5 + 1.3, 1e-5);
    form.ShowAxesCheckBox->click();
    EXPECT_FALSE(form.ZArrow->Visible());
}

// Where a scene point lands on the screen, in pixels.
QPointF Project(const TGLCamera& camera, const TVector3& p, int w, int h)
{
    // The point goes through the view and then the projection matrix into clip coordinates.
    // Dividing by c[3] gives values in [-1, 1], mapped to pixels with y flipped because screen y
    // grows downward; (0, 0) lands at (w / 2, h / 2).
    const TMatrix4 proj = camera.ProjectionMatrix(w, h);
    const TVector3 e = camera.ViewMatrix().TransformPoint(p);
    double c[4];
    for (int r = 0; r < 4; ++r)
        c[r] = proj(r, 0) * e.X + proj(r, 1) * e.Y + proj(r, 2) * e.Z + proj(r, 3);
    return {(c[0] / c[3] + 1) / 2 * w, (1 - c[1] / c[3]) / 2 * h};
}

TEST_F(ObjectiveForm, MouseZoomsOrbitsAndPans)
{
    TGLCamera& camera = *form.GLCamera1;
    const double d0 = camera.DistanceToTarget();
    EXPECT_NEAR(d0, std::sqrt(25.0 + 25.0 + 36.0), 1e-5);
    // Both buttons, 4 pixels upward, through real mouse events: 1.1 times farther.
    QWidget* view = form.GLSceneViewer1;
    // Real events sent to the viewer reach its handlers. Holding both buttons and moving 4 pixels
    // up zooms out by a factor of 1.1.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)),
                      Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 96), view->mapToGlobal(QPointF(100, 96)), Qt::NoButton,
                     Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_NEAR(camera.DistanceToTarget(), 1.1 * d0, 1e-4);
    // Any move carries the second light to the camera's own coordinates.
    EXPECT_EQ(form.GLLightSource2->Position.AsVector().X, camera.Position.X());
    EXPECT_EQ(form.GLLightSource2->Position.AsVector().Z, camera.Position.Z());

    // Orbit: the distance stays, the camera moves.
    const double d1 = camera.DistanceToTarget();
    const TVector3 before = camera.AbsolutePosition();
    // The handlers are called directly: a right-button drag orbits without changing the distance.
    form.GLSceneViewer1MouseDown(mbRight, ssRight, 50, 50);
    form.GLSceneViewer1MouseMove(ssRight, 70, 40);
    EXPECT_NEAR(camera.DistanceToTarget(), d1, 1e-4);
    EXPECT_GT(Length(camera.AbsolutePosition() - before), 0.5);

    // Pan: dragging to the right carries the surface to the right on the screen,
    // dragging down carries it down; the distance stays.
    const int w = 400, h = 300;
    // The mark is the plot's centre at height 0.5, taken to scene coordinates through the height
    // field's absolute matrix.
    const TVector3 mark = form.HeightField1->AbsoluteMatrix().TransformPoint({1.5, 1.5, 0.5});
    const QPointF p0 = Project(camera, mark, w, h);
    form.GLSceneViewer1MouseDown(mbLeft, ssLeft, 100, 100);
    form.GLSceneViewer1MouseMove(ssLeft, 110, 100);
    const QPointF p1 = Project(camera, mark, w, h);
    EXPECT_GT(p1.x() - p0.x(), 2.0);
    // Vertical drift must stay under half the horizontal shift, so the drag to the right reads as
    // mainly horizontal.
    EXPECT_LT(std::abs(p1.y() - p0.y()), 0.5 * (p1.x() - p0.x()));
    form.GLSceneViewer1MouseMove(ssLeft, 110, 110);
    const QPointF p2 = Project(camera, mark, w, h);
    EXPECT_GT(p2.y() - p1.y(), 1.0);
    EXPECT_NEAR(camera.DistanceToTarget(), d1, 1e-4);
}

}  // namespace

// The main window: its menu, the function it takes over, the centred title.
#include <QComboBox>
#include <QMenu>
#include <QTimer>

#include <functional>

#include "plendorapp/AboutForm.h"
#include "plendorapp/EABatchRunForm.h"
#include "plendorapp/EARunForm.h"
#include "plendorapp/EASetupForm.h"
#include "plendorapp/MainForm.h"
#include "plendorapp/ObjectiveFunctionSetupForm.h"
#include "tests/plendorapp/PlendorTestSupport.h"

using namespace plendor;
using namespace plendortest;

namespace {

// Acts on the modal window the next handler opens, then closes it by its title bar.
template <class Form>
void WhenOpen(std::function<void(Form&)> act, bool* seen)
{
    // A zero-delay single shot fires the next time an event loop runs. That is the modal loop the
    // triggered menu action starts, so the lambda finds that dialog as the active modal widget. It
    // must be armed before the trigger call, because that call does not return until the dialog
    // closes.
    QTimer::singleShot(0, [act, seen] {
        // The dynamic_cast gives null when no modal widget is active or when it is a different
        // form type. Then seen stays false and nothing is closed, and the caller's EXPECT on seen
        // reports the miss.
        auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
        *seen = form != nullptr;
        if (!form)
            return;
        // act runs while the form is still open, so it can read or edit the boxes. Closing ends
        // the modal loop and lets the menu trigger return to the test.
        act(*form);
        form->close();
    });
}

// The fixture shows the main window and flushes pending events before each test. boxes is declared
// before form, so it is built first and destroyed last, and it outlives every window the form
// opens. The tests read message texts from it through Boxes and Last().
class MainForm : public ::testing::Test {
protected:
    MainForm()
    {
        form.show();
        QApplication::processEvents();
    }
    BoxCatcher boxes;
    TMainForm form;
};

// Each trigger opens the objective window, acts on it and closes it. The Simulation menu must then
// be enabled exactly when ObjectiveFunction is non-null.
TEST_F(MainForm, SimulationIsEnabledExactlyWhileAFunctionIsSet)
{
    EXPECT_EQ(form.windowTitle().toStdString(), "Plendor, v1.1");
    EXPECT_FALSE(form.Simulation1->menuAction()->isEnabled());
    struct Step {
        const char* name;
        std::function<void(TObjectiveFunctionSetupForm&)> act;
        bool enabled;
        int variables;
    };
    // Index 1 of the selection combo is the polynomial kind, the same index the other tests use.
    // The change handler is called by hand so the polynomial box is in use before the text is set
    // and Apply is clicked.
    auto polynomial = [](const char* text) {
        return [text](TObjectiveFunctionSetupForm& f) {
            f.FunctionSelectionComboBox->setCurrentIndex(1);
            f.FunctionSelectionComboBoxChange();
            f.PolynomialBox->setText(text);
            f.ApplyButton->click();
        };
    };
    // The steps build on each other. The failed parse must leave the Psi of step one with its 10
    // variables, and the final plain close must leave the polynomial of step three, whose x1, x2
    // and x3 make 3 variables.
    const Step steps[] = {
        {"closed at once: the default Psi", [](TObjectiveFunctionSetupForm&) {}, true, 10},
        {"failed parse: Psi stays", polynomial("x1 +* 2"), true, 10},
        {"polynomial", polynomial("x1x2 - x3"), true, 3},
        {"closed at once again: the polynomial stays", [](TObjectiveFunctionSetupForm&) {}, true, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        bool seen = false;
        WhenOpen<TObjectiveFunctionSetupForm>(s.act, &seen);
        form.Objectivefunction1->trigger();
        EXPECT_TRUE(seen);
        EXPECT_EQ(form.Simulation1->menuAction()->isEnabled(), s.enabled);
        // A function is set exactly when the Simulation menu is enabled, so both are checked
        // against the same flag.
        EXPECT_EQ(form.ObjectiveFunction != nullptr, s.enabled);
        if (form.ObjectiveFunction) {
            EXPECT_EQ(form.ObjectiveFunction->NumberOfVariables, s.variables);
        }
        // The window is freed once it has closed.
        QApplication::processEvents();
        // After the events are processed no setup form is left as a child, so opening the window
        // over and over does not pile up hidden dialogs.
        EXPECT_TRUE(form.findChildren<TObjectiveFunctionSetupForm*>().isEmpty());
    }
}

// The objective window opens showing the current function (its kind, its text
// or parameters, its range), so closing it keeps that very function; every
// box reads back exactly the value the function holds.
TEST_F(MainForm, ObjectiveWindowOpensWithTheCurrentFunction)
{
    struct Visit {
        const char* name;
        std::function<void(TObjectiveFunctionSetupForm&)> act;
    };
    // Every box is filled whatever the kind. Polynomial text typed for Psi, and order or alpha
    // typed for a polynomial, are also expected back on the next visit.
    auto set = [](int kind, const char* polynomial, const char* order, const char* alpha, const char* beta,
                  const char* minimum, const char* maximum) {
        return [=](TObjectiveFunctionSetupForm& f) {
            f.FunctionSelectionComboBox->setCurrentIndex(kind);
            f.FunctionSelectionComboBoxChange();
            f.PolynomialBox->setText(polynomial);
            f.OrderBox->setText(order);
            f.AlphaBox->setText(alpha);
            f.BetaBox->setText(beta);
            f.MinRangeBox->setText(minimum);
            f.MaxRangeBox->setText(maximum);
            f.ApplyButton->click();
        };
    };
    struct Shown {
        int kind;
        std::string polynomial, order, alpha, beta, minimum, maximum, current;
        int variables;
    };
    // shows only reads and asserts and never clicks Apply, so the close that follows must leave
    // the same function object; the check below tests exactly that.
    auto shows = [](const Shown& x) {
        return [x](TObjectiveFunctionSetupForm& f) {
            EXPECT_EQ(f.FunctionSelectionComboBox->currentIndex(), x.kind);
            EXPECT_EQ(f.PolynomialBox->isVisibleTo(&f), x.kind == 1);
            EXPECT_EQ(f.PsiParametersGroupBox->isVisibleTo(&f), x.kind == 0);
            EXPECT_EQ(Text(f.PolynomialBox), x.polynomial);
            EXPECT_EQ(Text(f.OrderBox), x.order);
            EXPECT_EQ(Text(f.AlphaBox), x.alpha);
            EXPECT_EQ(Text(f.BetaBox), x.beta);
            EXPECT_EQ(Text(f.MinRangeBox), x.minimum);
            EXPECT_EQ(Text(f.MaxRangeBox), x.maximum);
            EXPECT_EQ(Text(f.CurrentFunctionLabel), x.current);
            EXPECT_EQ(f.Variable1ComboBox->count(), x.variables);
        };
    };
    // A set visit is always followed by a shown visit for the same values. For example, alpha
    // typed as "0.25" comes back as "0.25" in its box but as "0.250" in the caption.
    const Visit visits[] = {
        {"Psi set", set(0, "", "3", "0.25", "7.5", "-2", "3")},
        {"Psi shown",
         shows({0, "", "3", "0.25", "7.5", "-2", "3", "Psi(x1,x2,...,xn), Order 3, Alpha 0.250, Beta 7.500", 3})},
        {"polynomial set", set(1, "x1x2 - x3", "10", "0.10", "20.0", "0", "2.5")},
        {"polynomial shown", shows({1, "x1x2 - x3", "10", "0.10", "20.0", "0", "2.5", "x1x2 - x3", 3})},
        // A value typed with more digits than a double holds comes back as the double.
        {"Psi set with many digits", set(0, "", "2", "0.123456789012345678", "20.0", "-1.000", "1.000")},
        {"Psi shown with many digits",
         shows({0, "", "2", "0.12345678901234568", "20.0", "-1.000", "1.000",
                "Psi(x1,x2,...,xn), Order 2, Alpha 0.12345678901234568, Beta 20.000", 2})},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.name);
        const TMathematicalFunction* before = form.ObjectiveFunction.get();
        bool seen = false;
        WhenOpen<TObjectiveFunctionSetupForm>(v.act, &seen);
        form.Objectivefunction1->trigger();
        ASSERT_TRUE(seen);
        ASSERT_NE(form.ObjectiveFunction, nullptr);
        EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
        // Only the shown visits must keep the very same object; each set visit replaces it.
        if (std::string(v.name).find("shown") != std::string::npos) {
            EXPECT_EQ(form.ObjectiveFunction.get(), before);
        }
    }
    // The last visit left Psi with alpha typed to 18 digits. Comparing it with the same literal
    // passes because both round to the same double.
    const auto* psi = dynamic_cast<const TPsi*>(form.ObjectiveFunction.get());
    ASSERT_NE(psi, nullptr);
    EXPECT_EQ(psi->Alpha(), 0.123456789012345678);
    EXPECT_EQ(psi->Order(), 2);
}

TEST_F(MainForm, RunWindowsGetTheSettingsAndTheFunction)
{
    // The objective window is closed at once first, so a default function exists before the run
    // windows are opened.
    bool seen = false;
    WhenOpen<TObjectiveFunctionSetupForm>([](TObjectiveFunctionSetupForm&) {}, &seen);
    form.Objectivefunction1->trigger();
    ASSERT_TRUE(seen);
    TEAParameters* given = nullptr;
    TMathematicalFunction* function = nullptr;
    WhenOpen<TEARunForm>(
        [&](TEARunForm& f) {
            given = f.EAParameters;
            function = f.ObjectiveFunction;
        },
        &seen);
    form.RunEA1->trigger();
    EXPECT_TRUE(seen);
    // The run windows get the main window's own objects by pointer, so the pointers are compared,
    // not values.
    EXPECT_EQ(given, form.EAParameters.get());
    EXPECT_EQ(function, form.ObjectiveFunction.get());
    WhenOpen<TEABatchRunForm>([&](TEABatchRunForm& f) { given = f.EAParameters; }, &seen);
    form.BatchRuns1->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(given, form.EAParameters.get());
    // The settings window edits the main window's settings in place.
    WhenOpen<TEASetupForm>(
        [](TEASetupForm& f) {
            f.PopSizeBox->setText("30");
            f.ApplyButton->click();
        },
        &seen);
    form.EAparameters1->trigger();
    EXPECT_TRUE(seen);
    // PopulationSize changes on the main window's object itself, with no copy handed back.
    EXPECT_EQ(form.EAParameters->PopulationSize, 30);
    std::vector<std::string> about;
    WhenOpen<TAboutForm>(
        [&](TAboutForm& f) {
            about.push_back(f.windowTitle().toStdString());
            // The title comes first, then each label's text in the order findChildren returns
            // them; the expected vector depends on that order.
            for (QLabel* l : f.findChildren<QLabel*>())
                about.push_back(l->text().toStdString());
        },
        &seen);
    form.About1->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(about,
              std::vector<std::string>(
                  {"Plendor, v1.1", "Plendor implements function maximization using an evolutionary algorithm.",
                   "The authors take no responsibility for the results obtained from the program - use at your "
                   "own risk."}));
    QApplication::processEvents();
    // Once every dialog is closed and events are processed, none remains as a child of the main
    // window.
    EXPECT_TRUE(form.findChildren<QDialog*>().isEmpty());
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
}

TEST_F(MainForm, TitleStaysCentred)
{
    EXPECT_EQ(form.minimumSize(), QSize(640, 139));
    EXPECT_TRUE(form.Label1->font().bold());
    EXPECT_EQ(form.Label1->font().pixelSize(), 19);
    for (int width : {640, 900, 1201}) {
        SCOPED_TRACE(width);
        form.resize(width, 200);
        QApplication::processEvents();
        const int client = form.width();
        // The centre is found with integer division: a width of 900 and a label 301 pixels wide
        // put the label at (900 - 301) / 2 = 299.
        EXPECT_EQ(form.Label1->x(), (client - form.Label1->width()) / 2);
    }
    // A resize below the minimum size is clamped, so the window stays at least 640 by 139.
    form.resize(300, 50);
    QApplication::processEvents();
    EXPECT_GE(form.width(), 640);
    EXPECT_GE(form.height(), 139);
}

}  // namespace

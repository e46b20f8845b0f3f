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
    QTimer::singleShot(0, [act, seen] {
        auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
        *seen = form != nullptr;
        if (!form)
            return;
        act(*form);
        form->close();
    });
}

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
    auto polynomial = [](const char* text) {
        return [text](TObjectiveFunctionSetupForm& f) {
            f.FunctionSelectionComboBox->setCurrentIndex(1);
            f.FunctionSelectionComboBoxChange();
            f.PolynomialBox->setText(text);
            f.ApplyButton->click();
        };
    };
    const Step steps[] = {
        {"closed at once: the default Psi", [](TObjectiveFunctionSetupForm&) {}, true, 10},
        {"failed parse", polynomial("x1 +* 2"), false, 0},
        {"polynomial", polynomial("x1x2 - x3"), true, 3},
        {"closed at once again: Psi replaces it", [](TObjectiveFunctionSetupForm&) {}, true, 10},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        bool seen = false;
        WhenOpen<TObjectiveFunctionSetupForm>(s.act, &seen);
        form.Objectivefunction1->trigger();
        EXPECT_TRUE(seen);
        EXPECT_EQ(form.Simulation1->menuAction()->isEnabled(), s.enabled);
        EXPECT_EQ(form.ObjectiveFunction != nullptr, s.enabled);
        if (form.ObjectiveFunction) {
            EXPECT_EQ(form.ObjectiveFunction->NumberOfVariables, s.variables);
        }
        // The window is freed once it has closed.
        QApplication::processEvents();
        EXPECT_TRUE(form.findChildren<TObjectiveFunctionSetupForm*>().isEmpty());
    }
}

TEST_F(MainForm, RunWindowsGetTheSettingsAndTheFunction)
{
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
    EXPECT_EQ(form.EAParameters->PopulationSize, 30);
    std::vector<std::string> about;
    WhenOpen<TAboutForm>(
        [&](TAboutForm& f) {
            about.push_back(f.windowTitle().toStdString());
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
        EXPECT_EQ(form.Label1->x(), (client - form.Label1->width()) / 2);
    }
    form.resize(300, 50);
    QApplication::processEvents();
    EXPECT_GE(form.width(), 640);
    EXPECT_GE(form.height(), 139);
}

}  // namespace

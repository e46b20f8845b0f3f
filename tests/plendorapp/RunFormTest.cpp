// The single-run window against the optimizer driven alone, its states, and
// the ways a run ends.
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <cmath>
#include <limits>

#include "optimizer/FunctionOptimizationAgent.h"
#include "platform/Random.h"
#include "plendorapp/EARunForm.h"
#include "tests/plendorapp/PlendorTestSupport.h"

using namespace plendor;
using namespace plendortest;

namespace {

std::string F(double v) { return platform::Format("%14.10f", v); }

// What the window should show after `amount` generations (or steady-state
// steps), worked out with the optimizer alone from the same seed.
struct Expected {
    std::string fitness = "Fitness: ";
    std::vector<std::string> variables;
    std::string average = "Average fitness:", generations, individuals;
    TRunResults results;
};

Expected DriveAlone(const TEAParameters& p, const TMathematicalFunction& f, std::uint32_t seed, int amount)
{
    Expected x;
    platform::SetRandSeed(seed);
    std::unique_ptr<TEA> ea = BuildRun(p, f);
    double best = -1e20;
    auto consider = [&](int i) {
        const double fitness = ea->EvaluateIndividual(i);
        if (fitness > best) {
            const auto& a = static_cast<const TFunctionOptimizationAgent&>(ea->Population().GetVal(i));
            x.fitness = "Fitness: " + F(a.Fitness);
            x.variables.clear();
            for (int j = 1; j <= f.NumberOfVariables; ++j)
                x.variables.push_back(F(a.Variables.GetVal(j)));
            best = fitness;
            x.results.AddMaxFitness(ea->EvaluationCount(), best);
        }
    };
    const int n = p.PopulationSize;
    if (p.ReplacementScheme == 0) {
        for (int g = 1; g <= amount; ++g) {
            for (int i = 1; i <= n; ++i)
                consider(i);
            x.results.AddAverageFitness(ea->EvaluationCount(), ea->Population().GetAverageFitness());
            ea->MakeNewGeneration();
            x.average = "Average fitness: " + F(ea->Population().GetAverageFitness());
        }
    } else {
        ea->EvaluatePopulation();
        best = ea->Population().GetMaximumFitness();
        for (int k = 1; k <= amount; ++k) {
            const int w = ea->Population().GetIndexOfWorst(), s = ea->Population().GetIndexOfSecondWorst();
            ea->MakeNewGeneration();
            consider(w);
            consider(s);
            if (ea->EvaluationCount() % n == 0) {
                x.results.AddAverageFitness(ea->EvaluationCount(), ea->Population().GetAverageFitness());
                x.average = "Average fitness: " + F(ea->Population().GetAverageFitness());
            }
        }
    }
    x.generations = "Evaluated generations: " + std::to_string(ea->Generation());
    x.individuals = "Evaluted individuals: " + std::to_string(ea->EvaluationCount());
    return x;
}

std::vector<std::string> Lines(const QPlainTextEdit* memo)
{
    std::vector<std::string> v;
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return v;
    for (const QString& l : text.split('\n'))
        v.push_back(l.toStdString());
    return v;
}

void ExpectSameHistory(const TIntegerVector& c1, const TVector& v1, const TIntegerVector& c2, const TVector& v2)
{
    ASSERT_EQ(c1.Length(), c2.Length());
    ASSERT_EQ(v1.Length(), v2.Length());
    for (int i = 1; i <= c1.Length(); ++i) {
        EXPECT_EQ(c1.GetVal(i), c2.GetVal(i)) << "entry " << i;
        EXPECT_EQ(v1.GetVal(i), v2.GetVal(i)) << "entry " << i;
    }
}

class RunForm : public ::testing::Test {
protected:
    RunForm()
    {
        psi.SetParameters(4, 0.1, 20.0);
        psi.SetRange(-1, 1);
        params.PopulationSize = 20;
        form.SetEAParameters(&params);
        form.SetObjectiveFunction(&psi);
        form.show();
        QApplication::processEvents();
    }
    std::array<bool, 5> States() const
    {
        return {form.InitButton->isEnabled(), form.RunButton->isEnabled(), form.StopButton->isEnabled(),
                form.ResetButton->isEnabled(), form.CloseButton->isEnabled()};
    }
    // Presses Stop from inside the run, after a little while.
    void StopSoon(int ms = 30) { StopSoonOn(form, ms); }
    static void StopSoonOn(TEARunForm& f, int ms = 30)
    {
        QTimer::singleShot(ms, &f, [&f] { f.StopButton->click(); });
    }

    BoxCatcher boxes;
    TPsi psi;
    TEAParameters params;
    TEARunForm form;
};

TEST_F(RunForm, SeededRunShowsWhatTheOptimizerAloneGives)
{
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme ? "steady state" : "generational");
        params.ReplacementScheme = std::uint8_t(scheme);
        TEARunForm f;
        f.SetEAParameters(&params);
        f.SetObjectiveFunction(&psi);
        f.show();
        f.ShowProgressCheckBox->setChecked(true);
        platform::SetRandSeed(777);
        f.InitButton->click();
        QTimer::singleShot(30, &f, [&f] { f.StopButton->click(); });
        f.RunButton->click();
        ASSERT_TRUE(boxes.Boxes.empty()) << boxes.Last();
        const int amount = f.EA->Generation();
        ASSERT_GE(amount, 1);
        const Expected x = DriveAlone(params, psi, 777, amount);
        EXPECT_EQ(Text(f.BestFitnessLabel), x.fitness);
        EXPECT_EQ(Lines(f.BestVariablesMemo), x.variables);
        EXPECT_EQ(Text(f.AverageFitnessLabel), x.average);
        EXPECT_EQ(Text(f.GenerationLabel), x.generations);
        EXPECT_EQ(Text(f.IndividualsLabel), x.individuals);
        const TRunResults& r = f.EA->Results();
        ExpectSameHistory(r.MaxFitnessCounts, r.MaxFitnessValues, x.results.MaxFitnessCounts,
                          x.results.MaxFitnessValues);
        ExpectSameHistory(r.AverageFitnessCounts, r.AverageFitnessValues, x.results.AverageFitnessCounts,
                          x.results.AverageFitnessValues);
        EXPECT_GT(r.MaxFitnessCounts.Length(), 0);
    }
}

// Every fitness far below any start value, or NaN: the first evaluated
// individual is the best, shown with its own fitness and recorded once.
TEST_F(RunForm, BestIsTheFirstEvaluatedWhenNoneIsBetter)
{
    struct Case {
        const char* name;
        const char* polynomial;
        double minimum, maximum;
        const char* fitness;
    };
    const Case cases[] = {
        // Every value rounds to -1e30: x1x2 lies far below its last place.
        {"far below -1e20", "x1x2 - 1000000000000000000000000000000", -1, 1,
         "Fitness: -1000000000000000019884624838656.0000000000"},
        // Every variable decodes to infinity or NaN: inf - inf.
        {"every fitness NaN", "x1x2 - x1x2", -1e308, 1e308, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TPolynomial> f = Polynomial(c.polynomial, c.minimum, c.maximum);
        TEARunForm form;
        form.SetEAParameters(&params);
        form.SetObjectiveFunction(f.get());
        form.show();
        QApplication::processEvents();
        const QSize opened = form.size();
        form.ShowProgressCheckBox->setChecked(true);
        platform::SetRandSeed(4242);
        form.InitButton->click();
        StopSoonOn(form);
        form.RunButton->click();
        ASSERT_TRUE(boxes.Boxes.empty()) << boxes.Last();
        ASSERT_GE(form.EA->Generation(), 1);
        // The first individual of the first generation, decoded by the engine alone.
        platform::SetRandSeed(4242);
        std::unique_ptr<TEA> alone = BuildRun(params, *f);
        auto& first = static_cast<TFunctionOptimizationAgent&>(alone->Population().GetVal(1));
        first.Decode();
        std::vector<std::string> variables;
        for (int j = 1; j <= 2; ++j)
            variables.push_back(F(first.Variables.GetVal(j)));
        EXPECT_EQ(Text(form.BestFitnessLabel),
                  c.fitness ? c.fitness : "Fitness: " + F(std::numeric_limits<double>::quiet_NaN()));
        EXPECT_EQ(Lines(form.BestVariablesMemo), variables);
        const TRunResults& r = form.EA->Results();
        ASSERT_EQ(r.MaxFitnessCounts.Length(), 1);
        EXPECT_EQ(r.MaxFitnessCounts.GetVal(1), 1);
        if (c.fitness)
            EXPECT_EQ(r.MaxFitnessValues.GetVal(1), -1e30);
        else
            EXPECT_TRUE(std::isnan(r.MaxFitnessValues.GetVal(1)));
        QApplication::processEvents();
        EXPECT_EQ(form.size(), opened);
        EXPECT_EQ(ControlsOutside(form), std::vector<std::string>());
    }
}

TEST_F(RunForm, ProgressLabelsKeepTheirTextsUnticked)
{
    form.InitButton->click();
    StopSoon();
    form.RunButton->click();
    EXPECT_EQ(Text(form.GenerationLabel), "Evaluated generations:");
    EXPECT_EQ(Text(form.IndividualsLabel), "Evaluated individuals:");
    EXPECT_EQ(Text(form.AverageFitnessLabel), "Average fitness:");
    EXPECT_NE(Text(form.BestFitnessLabel), "Fitness: ");
}

// Init, Run, Stop, Reset, Close enabled, in each state.
TEST_F(RunForm, ButtonsFollowTheStates)
{
    using S = std::array<bool, 5>;
    EXPECT_EQ(States(), (S{true, false, false, false, true})) << "idle";
    form.InitButton->click();
    EXPECT_EQ(States(), (S{false, true, false, false, true})) << "initialised";
    S running{}, stopping{};
    QTimer::singleShot(20, &form, [&] {
        running = States();
        form.StopButton->click();
        stopping = States();
    });
    form.RunButton->click();
    EXPECT_EQ(running, (S{false, false, true, false, false})) << "running";
    // Until the Run handler has returned nothing can free the run or the window.
    EXPECT_EQ(stopping, (S{false, false, true, false, false})) << "stop pressed, loop ending";
    EXPECT_EQ(States(), (S{false, false, true, true, true})) << "stopped";
    form.StopButton->click();  // no further effect
    EXPECT_EQ(States(), (S{false, false, true, true, true}));
    form.ResetButton->click();
    EXPECT_EQ(States(), (S{true, false, false, false, true})) << "reset";
    EXPECT_EQ(form.EA, nullptr);
    EXPECT_FALSE(form.StopRequested());
    // A new population can be built and run again.
    form.InitButton->click();
    StopSoon();
    form.RunButton->click();
    EXPECT_GE(form.EA->Generation(), 1);
}

TEST_F(RunForm, CloseRequestDuringARunEndsItAndClosesAfterwards)
{
    form.InitButton->click();
    bool visibleInside = false;
    QTimer::singleShot(20, &form, [&] {
        form.close();  // the title bar's close
        visibleInside = form.isVisible();
    });
    form.RunButton->click();
    EXPECT_TRUE(visibleInside);
    EXPECT_GE(form.EA->Generation(), 1);
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}

// Before a count would pass the largest 32-bit integer the run stops as on Stop.
TEST_F(RunForm, EvaluationCountNeverOverflows)
{
    EXPECT_EQ(form.CountLimit, 2147483647);
    struct Case {
        int scheme;
        std::int32_t limit, generations, count;
    };
    // Population 20: two generations fit under 45; steady state counts 20, 22, ... 44.
    for (const Case c : {Case{0, 45, 2, 40}, Case{1, 45, 12, 44}, Case{0, 19, 0, 0}}) {
        SCOPED_TRACE(c.scheme);
        params.ReplacementScheme = std::uint8_t(c.scheme);
        TEARunForm f;
        f.SetEAParameters(&params);
        f.SetObjectiveFunction(&psi);
        f.show();
        f.CountLimit = c.limit;
        f.InitButton->click();
        f.RunButton->click();  // ends by itself
        EXPECT_EQ(f.EA->Generation(), c.generations);
        EXPECT_EQ(f.EA->EvaluationCount(), c.count);
        EXPECT_TRUE(f.StopRequested());
        EXPECT_TRUE(f.ResetButton->isEnabled());
        EXPECT_TRUE(f.CloseButton->isEnabled());
    }
}

// A population that could not be held in memory is refused before anything changes.
TEST_F(RunForm, OversizedRunIsRefused)
{
    params.PopulationSize = 100000;
    params.GenesPerVariable = 1000;  // 4 variables: 4e8 genes
    form.InitButton->click();
    EXPECT_NE(boxes.Last().find("too large"), std::string::npos) << boxes.Last();
    EXPECT_EQ(form.EA, nullptr);
    EXPECT_TRUE(form.InitButton->isEnabled());
    EXPECT_FALSE(form.RunButton->isEnabled());
}

TEST_F(RunForm, WriteNeedsARun)
{
    EXPECT_EQ(form.FileNameBox->text().left(7).toStdString(), "Output_");
    EXPECT_EQ(form.FileNameBox->text().size(), 7 + 15 + 4);
    EXPECT_FALSE(form.WriteButton->isVisible());
    form.WriteButton->click();
    EXPECT_NE(boxes.Last().find("no results"), std::string::npos) << boxes.Last();
    QTemporaryDir dir;
    const QString file = dir.filePath("out.txt");
    form.FileNameBox->setText(file);
    form.InitButton->click();
    StopSoon();
    form.RunButton->click();
    const std::size_t before = boxes.Boxes.size();
    form.WriteButton->click();
    EXPECT_EQ(boxes.Boxes.size(), before) << boxes.Last();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("maxfitness = {"));
}

}  // namespace

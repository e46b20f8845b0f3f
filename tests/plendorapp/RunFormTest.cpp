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

// What the window shows of a run.
struct Expected {
    std::string fitness = "Fitness: ";
    std::vector<std::string> variables;
    std::string average = "Average fitness:", generations, individuals;
    TRunResults results;
};

// What the window should show after `steps` generations (or steady-state
// steps) and `evaluations` evaluations, worked out with the optimizer alone
// from the same seed. A run broken off within a generation has evaluated part
// of it, or all of it without breeding the next.
Expected DriveAlone(const TEAParameters& p, const TMathematicalFunction& f, std::uint32_t seed, int steps,
                    std::int32_t evaluations)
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
        while (ea->EvaluationCount() < evaluations) {
            for (int i = 1; i <= n && ea->EvaluationCount() < evaluations; ++i)
                consider(i);
            if (ea->EvaluationCount() % n != 0)
                break;
            x.results.AddAverageFitness(ea->EvaluationCount(), ea->Population().GetAverageFitness());
            if (ea->Generation() == steps)
                break;
            ea->MakeNewGeneration();
            x.average = "Average fitness: " + F(ea->Population().GetAverageFitness());
        }
    } else {
        // The first population is judged as a generation is.
        for (int i = 1; i <= n && ea->EvaluationCount() < evaluations; ++i)
            consider(i);
        while (ea->Generation() < steps) {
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
        ASSERT_GE(f.EA->EvaluationCount(), 1);
        const Expected x = DriveAlone(params, psi, 777, f.EA->Generation(), f.EA->EvaluationCount());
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

// Every fitness far below any start value, equal, or NaN: the first evaluated
// individual is the best, shown with its own fitness and recorded once, as
// soon as it is evaluated, whatever the replacement.
TEST_F(RunForm, BestIsTheFirstEvaluatedWhenNoneIsBetter)
{
    struct Case {
        const char* name;
        const char* polynomial;
        double minimum, maximum;
        double fitness;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        // Every value rounds to -1e30: x1x2 lies far below its last place.
        {"far below -1e20", "x1x2 - 1000000000000000000000000000000", -1, 1, -1e30},
        // Every variable decodes to infinity or NaN: inf - inf.
        {"every fitness NaN", "x1x2 - x1x2", -1e308, 1e308, nan},
        {"constant", "5", -1, 1, 5},
    };
    for (int scheme : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scheme ? ", steady state" : ", generational"));
            params.ReplacementScheme = std::uint8_t(scheme);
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
            ASSERT_GE(form.EA->EvaluationCount(), 1);
            // The first individual of the first generation, decoded by the engine alone.
            platform::SetRandSeed(4242);
            std::unique_ptr<TEA> alone = BuildRun(params, *f);
            auto& first = static_cast<TFunctionOptimizationAgent&>(alone->Population().GetVal(1));
            first.Decode();
            std::vector<std::string> variables;
            for (int j = 1; j <= f->NumberOfVariables; ++j)
                variables.push_back(F(first.Variables.GetVal(j)));
            // -1e30 in "%14.10f" takes 42 characters: where the label is too
            // narrow for them, it is shown whole in exponent form.
            const std::string fitness = F(c.fitness);
            EXPECT_EQ(Text(form.BestFitnessLabel),
                      Fitted(*form.BestFitnessLabel, "Fitness: " + fitness,
                             "Fitness: " + (c.fitness == -1e30 ? "-1.00000000000000E+030" : fitness)));
            EXPECT_EQ(Lines(form.BestVariablesMemo), variables);
            const TRunResults& r = form.EA->Results();
            ASSERT_EQ(r.MaxFitnessCounts.Length(), 1);
            EXPECT_EQ(r.MaxFitnessCounts.GetVal(1), 1);
            if (std::isnan(c.fitness))
                EXPECT_TRUE(std::isnan(r.MaxFitnessValues.GetVal(1)));
            else
                EXPECT_EQ(r.MaxFitnessValues.GetVal(1), c.fitness);
            QApplication::processEvents();
            EXPECT_EQ(form.size(), opened);
            EXPECT_EQ(ControlsOutside(form), std::vector<std::string>());
        }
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
    EXPECT_GE(form.EA->EvaluationCount(), 1);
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
    EXPECT_GE(form.EA->EvaluationCount(), 1);
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}

// Stop and a close act within a generation, whatever the settings. Pressed
// while a population is evaluated, the run ends after the individual under
// way; pressed once a huge generation (population and tournament 20000: 400
// million draws) is evaluated, its breeding is broken off, so the generation
// count stays; pressed from a timer while it is bred, the window answers and
// the same holds. The best evaluated so far is shown.
TEST_F(RunForm, StopAndCloseActWithinAGeneration)
{
    struct Case {
        const char* name;
        int scheme;
        bool close;
        int tournament;
        long long at;  // the evaluation it is pressed in; 0: from a timer
    };
    const Case cases[] = {
        {"stop while evaluating", 0, false, 5, 100},
        {"close while evaluating", 0, true, 5, 100},
        {"stop while evaluating the first population, steady state", 1, false, 5, 100},
        {"close while evaluating the first population, steady state", 1, true, 5, 100},
        {"stop as the breeding begins", 0, false, 20000, 20000},
        {"stop while breeding", 0, false, 20000, 0},
        {"close while breeding", 0, true, 20000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTripwirePsi f;
        f.SetParameters(4, 0.1, 20.0);
        f.SetRange(-1, 1);
        params.PopulationSize = 20000;
        params.TournamentSize = c.tournament;
        params.ReplacementScheme = std::uint8_t(c.scheme);
        TEARunForm form;
        form.SetEAParameters(&params);
        form.SetObjectiveFunction(&f);
        form.show();
        form.ShowProgressCheckBox->setChecked(true);
        auto press = [&form, close = c.close] {
            if (close)
                form.close();
            else
                form.StopButton->click();
        };
        if (c.at == 0) {
            QTimer::singleShot(200, &form, press);
        } else {
            f.At = c.at;
            f.Trip = press;
        }
        form.InitButton->click();
        form.RunButton->click();
        ASSERT_TRUE(boxes.Boxes.empty()) << boxes.Last();
        EXPECT_EQ(form.EA->Generation(), 0);
        if (c.at == 0) {
            // Wherever the timer fires, at least one individual is evaluated.
            EXPECT_GE(form.EA->EvaluationCount(), 1);
            EXPECT_LE(form.EA->EvaluationCount(), 20000);
        } else {
            EXPECT_EQ(form.EA->EvaluationCount(), c.at);
        }
        EXPECT_NE(Text(form.BestFitnessLabel), "Fitness: ");
        EXPECT_EQ(Text(form.IndividualsLabel), "Evaluted individuals: " + std::to_string(form.EA->EvaluationCount()));
        EXPECT_TRUE(form.ResetButton->isEnabled());
        QApplication::processEvents();
        EXPECT_EQ(form.isVisible(), !c.close);
    }
}

// Initialize shows the new run as designed: nothing of the run before stays
// on the screen until the first evaluation.
TEST_F(RunForm, InitializeClearsThePreviousRun)
{
    form.ShowProgressCheckBox->setChecked(true);
    form.InitButton->click();
    StopSoon();
    form.RunButton->click();
    ASSERT_NE(Text(form.BestFitnessLabel), "Fitness: ");
    ASSERT_NE(Text(form.IndividualsLabel), "Evaluated individuals:");
    form.ResetButton->click();
    form.InitButton->click();
    EXPECT_EQ(Text(form.BestFitnessLabel), "Fitness: ");
    EXPECT_EQ(Lines(form.BestVariablesMemo), std::vector<std::string>());
    EXPECT_EQ(Text(form.GenerationLabel), "Evaluated generations:");
    EXPECT_EQ(Text(form.IndividualsLabel), "Evaluated individuals:");
    EXPECT_EQ(Text(form.AverageFitnessLabel), "Average fitness:");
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

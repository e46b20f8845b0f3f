// The batch-run window against the optimizer driven alone, its bad boxes and
// the ways a batch or a run ends.
#include <QPlainTextEdit>
#include <QTimer>

#include <cmath>
#include <limits>

#include "optimizer/Polynomial.h"
#include "platform/Random.h"
#include "plendorapp/EABatchRunForm.h"
#include "tests/plendorapp/PlendorTestSupport.h"

using namespace plendor;
using namespace plendortest;

namespace {

struct BatchExpected {
    std::vector<std::string> lines;
    std::string maxFitness, evaluations;
    std::vector<double> bests;
    double fitnessMean = 0, fitnessDeviation = 0;
};

// The batch as designed, with the optimizer alone.
BatchExpected BatchAlone(const TEAParameters& p, const TMathematicalFunction& f, std::uint32_t seed, int runs,
                         bool onFitness, double value)
{
    BatchExpected x;
    platform::SetRandSeed(seed);
    std::vector<double> bests, counts;
    for (int r = 0; r < std::max(runs, 1); ++r) {
        std::unique_ptr<TEA> ea = BuildRun(p, f);
        double best = -1e20;
        bool done = false;
        auto line = [&] {
            x.lines.push_back(platform::Format("%d  %14.10f  %d", r + 1, best, ea->EvaluationCount()));
            done = true;
        };
        auto judge = [&](double fitness) {
            if (fitness > best) {
                best = fitness;
                if (onFitness && best >= value && !done)
                    line();
            }
        };
        if (p.ReplacementScheme == 0) {
            while (!done) {
                for (int i = 1; i <= ea->Population().GetNumberOfIndividuals(); ++i) {
                    TAgent& a = ea->Population().GetVal(i);
                    a.Decode();
                    a.Evaluate();
                    if (!done)
                        ea->CountEvaluation();
                    judge(a.Fitness);
                    if (!onFitness && ea->EvaluationCount() >= int(value) && !done)
                        line();
                }
                ea->MakeNewGeneration();
            }
        } else {
            ea->EvaluatePopulation();
            best = ea->Population().GetMaximumFitness();
            if (onFitness && best >= value)
                line();
            while (!done) {
                const int w = ea->Population().GetIndexOfWorst(), s = ea->Population().GetIndexOfSecondWorst();
                ea->MakeNewGeneration();
                for (int i : {w, s}) {
                    TAgent& a = ea->Population().GetVal(i);
                    a.Decode();
                    a.Evaluate();
                    ea->CountEvaluation();
                    judge(a.Fitness);
                }
                if (!onFitness && ea->EvaluationCount() >= int(value) && !done)
                    line();
            }
        }
        bests.push_back(best);
        counts.push_back(ea->EvaluationCount());
    }
    auto meanStd = [](const std::vector<double>& v, double& mean, double& sd) {
        double s = 0;
        for (double e : v)
            s += e;
        mean = s / double(v.size());
        double q = 0;
        for (double e : v)
            q += (e - mean) * (e - mean);
        sd = std::sqrt(q / double(v.size()));
    };
    double m, sd;
    meanStd(bests, m, sd);
    x.bests = bests;
    x.fitnessMean = m;
    x.fitnessDeviation = sd;
    x.maxFitness = "Max fitness, avg: " + platform::Format("%14.10f", m) + ", std: " + platform::Format("%14.10f", sd);
    meanStd(counts, m, sd);
    x.evaluations =
        "Number of eval. ind., avg: " + platform::Format("%14.2f", m) + ", std: " + platform::Format("%14.2f", sd);
    return x;
}

std::vector<std::string> Lines(const QPlainTextEdit* memo)
{
    std::vector<std::string> v;
    const QString text = memo->toPlainText();
    if (!text.isEmpty())
        for (const QString& l : text.split('\n'))
            v.push_back(l.toStdString());
    return v;
}

class BatchForm : public ::testing::Test {
protected:
    BatchForm()
    {
        psi.SetParameters(4, 0.1, 20.0);
        psi.SetRange(-1, 1);
        sum.SetText("x1 + x2");
        sum.Parse();
        sum.SetRange(-1, 1);
        params.PopulationSize = 20;
    }
    std::unique_ptr<TEABatchRunForm> NewForm(TMathematicalFunction& f)
    {
        auto form = std::make_unique<TEABatchRunForm>();
        form->SetEAParameters(&params);
        form->SetObjectiveFunction(&f);
        form->show();
        return form;
    }

    BoxCatcher boxes;
    TPsi psi;
    TPolynomial sum;  // at most 2, reached at (1, 1)
    TEAParameters params;
};

TEST_F(BatchForm, SeededBatchGivesTheOptimizerAlonesLines)
{
    struct Case {
        const char* name;
        int scheme;
        bool polynomial;
        int criterion;
        const char* value;
        const char* runs;
        const char* seed;
        std::uint32_t seedValue;
    };
    const Case cases[] = {
        {"generational, count", 0, false, 0, "1000", "3", "12411", 12411u},
        {"steady state, count", 1, false, 0, "501", "3", "12411", 12411u},
        {"generational, fitness, negative seed", 0, true, 1, "1.99", "3", "-5", 0xFFFFFFFBu},
        {"steady state, fitness", 1, true, 1, "1.99", "2", "99", 99u},
        {"no run asked for: one is made", 0, false, 0, "50", "0", "1", 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        params.ReplacementScheme = std::uint8_t(c.scheme);
        TMathematicalFunction& f = c.polynomial ? static_cast<TMathematicalFunction&>(sum) : psi;
        auto form = NewForm(f);
        form->TerminationCriterionRadioGroup->SetItemIndex(c.criterion);
        form->TerminationValueBox->setText(c.value);
        form->NRunsBox->setText(c.runs);
        form->RandSeedBox->setText(c.seed);
        form->RunButton->click();
        ASSERT_TRUE(boxes.Boxes.empty()) << boxes.Last();
        const BatchExpected x =
            BatchAlone(params, f, c.seedValue, std::atoi(c.runs), c.criterion == 1, std::atof(c.value));
        EXPECT_EQ(Lines(form->ProgressMemo), x.lines);
        EXPECT_EQ(Text(form->MaxFitAvgStdLabel), x.maxFitness);
        EXPECT_EQ(Text(form->NEvalsAvgStdLabel), x.evaluations);
        EXPECT_FALSE(form->RunButton->isEnabled());
        // The count criterion ends every run at its value (steady state: the
        // first even count at or above it).
        if (c.criterion == 0) {
            for (const std::string& l : x.lines) {
                EXPECT_EQ(l.substr(l.rfind(' ') + 1), c.scheme == 0 ? c.value : "502");
            }
        }
    }
}

// Every fitness far below any start value, or NaN: each run's best is its
// first evaluated individual's fitness, in the lines, the label and the averages.
TEST_F(BatchForm, BestIsTheFirstEvaluatedWhenNoneIsBetter)
{
    const std::string nan = platform::Format("%14.10f", std::numeric_limits<double>::quiet_NaN());
    struct Case {
        const char* name;
        const char* polynomial;
        double minimum, maximum;
        int scheme;
        std::string fitness, deviation;
        std::string label;  // the fitness as the labels show it
    };
    // -1e30 in "%14.10f" takes 42 characters: the labels show it whole in exponent form.
    const std::string low = "-1000000000000000019884624838656.0000000000", zero = "  0.0000000000",
                      lowShort = "-1.00000000000000E+030";
    const Case cases[] = {
        {"far below -1e20, generational", "x1x2 - 1000000000000000000000000000000", -1, 1, 0, low, zero, lowShort},
        {"far below -1e20, steady state", "x1x2 - 1000000000000000000000000000000", -1, 1, 1, low, zero, lowShort},
        {"every fitness NaN, generational", "x1x2 - x1x2", -1e308, 1e308, 0, nan, nan, nan},
        {"every fitness NaN, steady state", "x1x2 - x1x2", -1e308, 1e308, 1, nan, nan, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TPolynomial> f = Polynomial(c.polynomial, c.minimum, c.maximum);
        params.ReplacementScheme = std::uint8_t(c.scheme);
        auto form = NewForm(*f);
        QApplication::processEvents();
        const QSize opened = form->size();
        form->NRunsBox->setText("2");
        form->TerminationValueBox->setText("1000");
        form->RunButton->click();
        ASSERT_TRUE(boxes.Boxes.empty()) << boxes.Last();
        // Lines and labels keep the designed format where it fits.
        std::vector<std::string> lines;
        for (const char* run : {"1  ", "2  "})
            lines.push_back(Fitted(*form->ProgressMemo, run + c.fitness + "  1000", run + c.label + "  1000"));
        EXPECT_EQ(Lines(form->ProgressMemo), lines);
        EXPECT_EQ(Text(form->MaxFitAvgStdLabel),
                  Fitted(*form->MaxFitAvgStdLabel, "Max fitness, avg: " + c.fitness + ", std: " + c.deviation,
                         "Max fitness, avg: " + c.label + ", std: " + c.deviation));
        EXPECT_EQ(Text(form->MaxFitnessLabel),
                  Fitted(*form->MaxFitnessLabel, "Maximum fitness: " + c.fitness, "Maximum fitness: " + c.label));
        EXPECT_EQ(Text(form->NEvalsAvgStdLabel), "Number of eval. ind., avg:        1000.00, std:           0.00");
        QApplication::processEvents();
        EXPECT_EQ(form->size(), opened);
        EXPECT_EQ(ControlsOutside(*form), std::vector<std::string>());
    }
}

// At the size it opens with, each statistics line shows whole on one line,
// also with the widest values its fields are made for.
TEST_F(BatchForm, StatisticsShowWholeOnOneLine)
{
    auto form = NewForm(psi);
    QApplication::processEvents();
    const QSize opened = form->size();
    EXPECT_LE(form->frameGeometry().width(), 1280);
    form->NRunsBox->setText("5");
    form->TerminationValueBox->setText("5000");
    form->RunButton->click();
    ASSERT_TRUE(boxes.Boxes.empty()) << boxes.Last();
    // The widest values: all 14 characters of a fitness field filled, a fitness
    // in exponent form with the widest digits, the largest count.
    const TFixedNumber full = Fitness(-99.9999999999), huge = Fitness(-8.88888888888888e307);
    const TFixedNumber most{2147483647.0, 14, 2};
    struct Case {
        TNumberLabel* label;
        TNumberLine line;  // empty: as the batch left it
    };
    const Case cases[] = {
        {form->MaxFitAvgStdLabel, {}},
        {form->NEvalsAvgStdLabel, {}},
        {form->MaxFitAvgStdLabel, {"Max fitness, avg: ", full, ", std: ", full}},
        {form->MaxFitAvgStdLabel, {"Max fitness, avg: ", huge, ", std: ", huge}},
        {form->MaxFitAvgStdLabel, {"Max fitness, avg: ", huge, ", std: ", full}},
        {form->MaxFitnessLabel, {"Maximum fitness: ", huge}},
        {form->NEvalsAvgStdLabel, {"Number of eval. ind., avg: ", most, ", std: ", most}},
    };
    for (const Case& c : cases) {
        if (!c.line.empty())
            c.label->SetLine(c.line);
        QApplication::processEvents();
        SCOPED_TRACE(Text(c.label));
        ASSERT_FALSE(c.label->text().isEmpty());
        EXPECT_LE(c.label->fontMetrics().horizontalAdvance(c.label->text()), c.label->contentsRect().width());
        EXPECT_LT(c.label->height(), 2 * c.label->fontMetrics().lineSpacing());
        EXPECT_EQ(form->size(), opened);
    }
    EXPECT_EQ(Text(form->MaxFitnessLabel), "Maximum fitness: -8.88888888888888E+307");
}

TEST_F(BatchForm, ABadBoxLeavesTheWindowReady)
{
    struct Case {
        QLineEdit* TEABatchRunForm::*box;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {&TEABatchRunForm::NRunsBox, "abc", "Number of EA runs"},
        {&TEABatchRunForm::TerminationValueBox, "1e5", "Termination value"},
        {&TEABatchRunForm::RandSeedBox, "12411.5", "Rand seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto form = NewForm(psi);
        (form.get()->*c.box)->setText(c.text);
        const std::size_t before = boxes.Boxes.size();
        form->RunButton->click();
        ASSERT_EQ(boxes.Boxes.size(), before + 1);
        EXPECT_NE(boxes.Last().find(c.named), std::string::npos) << boxes.Last();
        EXPECT_TRUE(form->RunButton->isEnabled());
        EXPECT_TRUE(form->StopButton->isEnabled());
        EXPECT_TRUE(form->ProgressMemo->toPlainText().isEmpty());
        EXPECT_EQ(Text(form.get()->*c.box), c.text);
    }
}

// Steady state, fitness criterion: a run whose first population already holds
// the target ends at once, with the population size as its count.
TEST_F(BatchForm, SteadyStateRunStartingAtItsTargetEndsAtOnce)
{
    params.ReplacementScheme = 1;
    auto form = NewForm(sum);
    form->TerminationCriterionRadioGroup->SetItemIndex(1);
    form->TerminationValueBox->setText("-5");
    form->NRunsBox->setText("2");
    form->RunButton->click();
    const std::vector<std::string> lines = Lines(form->ProgressMemo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 3), "1  ");
    EXPECT_EQ(lines[0].substr(lines[0].size() - 4), "  20");
    EXPECT_EQ(lines, BatchAlone(params, sum, 12411, 2, true, -5).lines);
    EXPECT_NE(Text(form->MaxFitnessLabel), "Maximum fitness:");
    EXPECT_EQ(Text(form->NEvalsAvgStdLabel),
              "Number of eval. ind., avg: " + platform::Format("%14.2f", 20.0)
                  + ", std: " + platform::Format("%14.2f", 0.0));
}

// A target above the maximum is never reached: Close still ends the run (no
// line) and the window goes once the handler has returned.
TEST_F(BatchForm, CloseEndsARunThatNeverReachesItsTarget)
{
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme);
        params.ReplacementScheme = std::uint8_t(scheme);
        auto form = NewForm(sum);
        form->TerminationCriterionRadioGroup->SetItemIndex(1);
        form->TerminationValueBox->setText("5");
        TEABatchRunForm* f = form.get();
        bool stillOpen = false;
        QTimer::singleShot(40, f, [f, &stillOpen] {
            f->StopButton->click();  // Stop waits for the end of the run: nothing happens yet
            f->CloseButton->click();
            stillOpen = f->isVisible();
        });
        form->RunButton->click();
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(form->ProgressMemo->toPlainText().isEmpty());
        EXPECT_TRUE(form->MaxFitAvgStdLabel->text().isEmpty());
        QApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
    }
}

// How many draws lead from one seed of the generator to another, counted up to `limit`.
std::uint64_t DrawsBetween(std::uint32_t from, std::uint32_t to, std::uint64_t limit)
{
    std::uint64_t draws = 0;
    for (std::uint32_t seed = from; seed != to && draws < limit; ++draws)
        seed = platform::RandStep.After(seed);
    return draws;
}

// Close acts within a generation, whatever the settings: pressed while a
// population is evaluated, the run ends after the individual under way;
// pressed once a huge generation (population and tournament 20000: at least
// 400 million draws) is evaluated, or from a timer while it is bred, the
// window answers and the breeding is broken off. Nothing is reported and the
// window goes.
TEST_F(BatchForm, CloseActsWithinAGeneration)
{
    struct Case {
        const char* name;
        int scheme;
        int tournament;
        long long at;  // the evaluation it is pressed in; 0: from a timer
    };
    const Case cases[] = {
        {"while evaluating", 0, 5, 100},
        {"while evaluating the first population, steady state", 1, 5, 100},
        {"as the breeding begins", 0, 20000, 20000},
        {"while breeding", 0, 20000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTripwirePsi f;
        f.SetParameters(4, 0.1, 20.0);
        f.SetRange(-1, 1);
        params.PopulationSize = 20000;
        params.TournamentSize = c.tournament;
        params.ReplacementScheme = std::uint8_t(c.scheme);
        // Where the generator stands once the first run's population is built.
        platform::SetRandSeed(12411);
        BuildRun(params, f);
        const std::uint32_t built = platform::RandSeed();
        auto form = NewForm(f);
        form->TerminationValueBox->setText("1000000");
        TEABatchRunForm* window = form.get();
        auto press = [window] { window->CloseButton->click(); };
        if (c.at == 0) {
            QTimer::singleShot(200, window, press);
        } else {
            f.At = c.at;
            f.Trip = press;
        }
        form->RunButton->click();
        ASSERT_TRUE(boxes.Boxes.empty()) << boxes.Last();
        if (c.at == 0) {
            EXPECT_LE(f.Calls, 20000);
        } else {
            EXPECT_EQ(f.Calls, c.at);
        }
        const std::uint64_t generation = 20000ull * 20001ull;
        if (c.tournament == 20000) {
            EXPECT_LT(DrawsBetween(built, platform::RandSeed(), generation), generation);
        }
        // The best of what was evaluated shows.
        EXPECT_EQ(Text(form->MaxFitnessLabel) != "Maximum fitness:", f.Calls > 0);
        EXPECT_TRUE(form->ProgressMemo->toPlainText().isEmpty());
        EXPECT_TRUE(form->MaxFitAvgStdLabel->text().isEmpty());
        QApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
    }
}

// Fitness far beyond the designed fields (about 1e100, real-number genes so
// that runs differ): every number shows whole, in exponent form with 15
// significant digits where its designed form does not fit, and each line keeps
// its fields apart on one line.
TEST_F(BatchForm, HugeNumbersShowWholeOnOneLine)
{
    const std::string big = "1" + std::string(100, '0');
    const std::unique_ptr<TPolynomial> f = Polynomial((big + "x1 + 99999999999x2").c_str(), -1, 1);
    params.Encoding = 1;
    auto form = NewForm(*f);
    QApplication::processEvents();
    const QSize opened = form->size();
    form->NRunsBox->setText("3");
    form->TerminationValueBox->setText("200");
    form->RunButton->click();
    ASSERT_TRUE(boxes.Boxes.empty()) << boxes.Last();
    const BatchExpected x = BatchAlone(params, *f, 12411, 3, false, 200);
    ASSERT_GT(x.fitnessDeviation, 1e90);
    auto shows = [](const std::string& text, double value) { EXPECT_EQ(text, platform::Format("%.14e", value)); };
    // The progress lines: run, best fitness, count.
    const std::vector<std::string> lines = Lines(form->ProgressMemo);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(lines[r]);
        EXPECT_EQ(lines[r].substr(0, 3), std::to_string(r + 1) + "  ");
        EXPECT_EQ(lines[r].substr(lines[r].size() - 5), "  200");
        shows(lines[r].substr(3, lines[r].size() - 8), x.bests[r]);
        EXPECT_LE(form->ProgressMemo->fontMetrics().horizontalAdvance(Q(lines[r])), LineWidth(*form->ProgressMemo));
    }
    // The averages: both numbers, apart, on one line.
    const std::string stats = Text(form->MaxFitAvgStdLabel);
    SCOPED_TRACE(stats);
    const std::string head = "Max fitness, avg: ", middle = ", std: ";
    ASSERT_EQ(stats.substr(0, head.size()), head);
    const std::size_t at = stats.find(middle);
    ASSERT_NE(at, std::string::npos);
    shows(stats.substr(head.size(), at - head.size()), x.fitnessMean);
    shows(stats.substr(at + middle.size()), x.fitnessDeviation);
    const QLabel* label = form->MaxFitAvgStdLabel;
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing());
    const std::string best = Text(form->MaxFitnessLabel);
    shows(best.substr(std::string("Maximum fitness: ").size()), x.bests[2]);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), opened);
}

// Before a count would pass the largest 32-bit integer a run ends as if its
// criterion were met: one line at the limit (steady state: the last even
// count below it), also under a target that is never reached.
TEST_F(BatchForm, EvaluationCountNeverOverflows)
{
    EXPECT_EQ(TEABatchRunForm().CountLimit, 2147483647);
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme);
        params.ReplacementScheme = std::uint8_t(scheme);
        auto form = NewForm(sum);
        form->CountLimit = 51;
        form->TerminationCriterionRadioGroup->SetItemIndex(1);
        form->TerminationValueBox->setText("5");
        form->NRunsBox->setText("2");
        form->RunButton->click();
        const std::vector<std::string> lines = Lines(form->ProgressMemo);
        ASSERT_EQ(lines.size(), 2u);
        for (const std::string& l : lines)
            EXPECT_EQ(l.substr(l.rfind(' ') + 1), scheme == 0 ? "51" : "50");
        EXPECT_FALSE(form->NEvalsAvgStdLabel->text().isEmpty());
    }
}

TEST_F(BatchForm, StopEndsTheBatchBetweenRuns)
{
    auto form = NewForm(psi);
    form->TerminationValueBox->setText("3000");
    form->NRunsBox->setText("50");
    // Stop before Run does nothing.
    form->StopButton->click();
    EXPECT_TRUE(form->StopButton->isEnabled());
    TEABatchRunForm* f = form.get();
    QTimer::singleShot(30, f, [f] { f->StopButton->click(); });
    form->RunButton->click();
    EXPECT_FALSE(form->StopButton->isEnabled());
    const std::vector<std::string> lines = Lines(form->ProgressMemo);
    ASSERT_GE(lines.size(), 1u);
    ASSERT_LT(lines.size(), 50u);
    const BatchExpected x = BatchAlone(params, psi, 12411, int(lines.size()), false, 3000);
    EXPECT_EQ(lines, x.lines);
    EXPECT_EQ(Text(form->MaxFitAvgStdLabel), x.maxFitness);
    EXPECT_EQ(form->FileNameBox->text().left(12).toStdString(), "BatchOutput_");
}

}  // namespace

// plendorapp's hot paths: a batch of 10 runs of 100,000 evaluations (default
// Psi and settings) in the batch window against the same runs with the
// optimizer alone; one plot Update; one frame of the surface.
// Run in an X server (xvfb-run -a); the shared GUI main sets
// LIBGL_ALWAYS_SOFTWARE=1 so Mesa's software renderer draws.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

#include "bench/support/OffscreenRenderer.h"
#include "platform/Random.h"
#include "plendorapp/EABatchRunForm.h"
#include "plendorapp/ObjectiveFunctionSetupForm.h"
#include "scene3d/GLOffscreenRenderer.h"

using namespace plendor;

namespace {

constexpr int kRuns = 10;
constexpr int kEvaluations = 100000;

TPsi DefaultPsi()
{
    TPsi psi;
    psi.SetParameters(10, 0.1, 20.0);
    psi.SetRange(-1.0, 1.0);
    return psi;
}

void BM_BatchWindow(benchmark::State& state)
{
    TEAParameters params;
    TPsi psi = DefaultPsi();
    for (auto _ : state) {
        // Opening and closing the window is not part of the batch.
        state.PauseTiming();
        auto form = std::make_unique<TEABatchRunForm>();
        form->SetEAParameters(&params);
        form->SetObjectiveFunction(&psi);
        form->show();
        QApplication::processEvents();
        state.ResumeTiming();
        form->RunButton->click();
        state.PauseTiming();
        if (form->ProgressMemo->blockCount() != kRuns)
            state.SkipWithError("the batch did not make its runs");
        form.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["per_evaluation_ns"] = benchmark::Counter(
        double(kRuns) * kEvaluations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatchWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same runs, as designed, with the optimizer alone.
void BM_BatchOptimizerAlone(benchmark::State& state)
{
    TEAParameters params;
    TPsi psi = DefaultPsi();
    for (auto _ : state) {
        platform::SetRandSeed(12411);
        double sum = 0;
        for (int r = 0; r < kRuns; ++r) {
            std::unique_ptr<TEA> ea = BuildRun(params, psi);
            double best = -1e20;
            bool done = false;
            while (!done) {
                for (int i = 1; i <= ea->Population().GetNumberOfIndividuals(); ++i) {
                    TAgent& a = ea->Population().GetVal(i);
                    a.Decode();
                    a.Evaluate();
                    if (!done)
                        ea->CountEvaluation();
                    if (a.Fitness > best)
                        best = a.Fitness;
                    if (!done && ea->EvaluationCount() >= kEvaluations)
                        done = true;
                }
                ea->MakeNewGeneration();
            }
            sum += best;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_evaluation_ns"] = benchmark::Counter(
        double(kRuns) * kEvaluations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatchOptimizerAlone)->Unit(benchmark::kMillisecond)->MinTime(3.0);

struct Plot {
    TObjectiveFunctionSetupForm form;
    Plot()
    {
        form.show();
        form.InitializeForm();
        QApplication::processEvents();
    }
};

// Update: 6,400 samples for the range, the axes, and 6,400 for the surface.
void BM_PlotUpdate(benchmark::State& state)
{
    Plot p;
    for (auto _ : state)
        p.form.VisualizeButtonClick();
}
BENCHMARK(BM_PlotUpdate)->Unit(benchmark::kMillisecond);

// Choosing A or B for Psi of the largest order: the grid of 998 constants is
// filled again and shown.
void BM_ChooseVariableOfTheLargestPsi(benchmark::State& state)
{
    Plot p;
    p.form.OrderBox->setText(QString::number(TObjectiveFunctionSetupForm::MaxOrder));
    p.form.ApplyButtonClick();
    QApplication::processEvents();
    for (auto _ : state) {
        p.form.Variable1ComboBoxChange();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ChooseVariableOfTheLargestPsi)->Unit(benchmark::kMillisecond);

// One frame of the surface (80 x 80 samples, axes shown) at the view's size.
void BM_SurfaceFrame(benchmark::State& state)
{
    Plot p;
    p.form.ShowAxesCheckBoxClick();
    const std::unique_ptr<scene3d::TGLOffscreenRenderer> renderer = OffscreenRendererOrSkip(state);
    if (!renderer)
        return;
    const int w = p.form.GLSceneViewer1->width(), h = p.form.GLSceneViewer1->height();
    renderer->Render(p.form.GLScene1.get(), p.form.GLCamera1, w, h);
    state.SetLabel(std::to_string(w) + " x " + std::to_string(h) + ", "
                   + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    for (auto _ : state)
        renderer->Render(p.form.GLScene1.get(), p.form.GLCamera1, w, h);
}
BENCHMARK(BM_SurfaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

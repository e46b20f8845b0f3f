// Pictures of the windows for a person to look at, in build/artifacts/.
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "plendorapp/EABatchRunForm.h"
#include "plendorapp/EARunForm.h"
#include "plendorapp/EASetupForm.h"
#include "plendorapp/MainForm.h"
#include "plendorapp/ObjectiveFunctionSetupForm.h"
#include "tests/plendorapp/PlendorTestSupport.h"
#include "tests/support/SuiteFolders.h"

using namespace plendor;
using namespace plendortest;

namespace {

// The window as drawn, with the OpenGL view's own framebuffer laid over it.
QImage Picture(QWidget& window, scene3d::TGLSceneViewer* view = nullptr)
{
    // Showing the window and waiting until it is exposed comes before grab(), so the picture holds
    // painted content; processEvents lets pending layout and paint events run first.
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    // RGB32 gives one QRgb per pixel for Colours() to compare, and it is a format QPainter can
    // draw onto.
    QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (view) {
        const QImage gl = view->RenderToImage();
        EXPECT_FALSE(gl.isNull()) << view->FailureMessage();
        QPainter painter(&image);
        // mapTo gives the view's top-left corner in window coordinates, so the rendered
        // framebuffer covers exactly the view's own area; a null render is reported with the
        // view's FailureMessage but is still drawn.
        painter.drawImage(view->mapTo(&window, QPoint(0, 0)), gl);
    }
    return image;
}

void Save(const QImage& image, const char* name)
{
    // QImage::save picks the file format from the name's extension; a failed write is reported
    // without stopping the test.
    EXPECT_TRUE(image.save(QString::fromStdString(ArtifactsDir() + "/" + name)));
}

int Colours(const QImage& image, const QRect& area)
{
    // Sampling every second pixel in each direction, with both edges included, means a 400 x 300
    // area gives 200 x 150 = 30000 samples, so the distinct count can be at most that.
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST(Pictures, OfEveryWindow)
{
    // The catcher is created before any window, so every message box raised while building or
    // running them is recorded and checked at the end.
    BoxCatcher boxes;
    TMainForm main;
    Save(Picture(main), "plendor_main.png");

    TEASetupForm settings;
    // The settings, run and batch windows all take main's own parameters object.
    settings.SetEAParameters(main.EAParameters.get());
    Save(Picture(settings), "plendor_settings.png");

    TObjectiveFunctionSetupForm objective;
    objective.show();
    objective.InitializeForm();
    objective.ShowAxesCheckBox->click();
    const QImage plot = Picture(objective, objective.GLSceneViewer1);
    Save(plot, "plendor_objective.png");
    // The surface, lit, shows many shades in the view.
    const QRect viewArea(objective.GLSceneViewer1->mapTo(&objective, QPoint(0, 0)), objective.GLSceneViewer1->size());
    EXPECT_GT(Colours(plot, viewArea), 200);
    // Psi's origin (F = 0) lies far below its surface; a polynomial over [0, 2]
    // puts the axes' origin at the surface's corner, where all three show.
    TObjectiveFunctionSetupForm axes;
    axes.show();
    axes.InitializeForm();
    // The change handler is called right after the index is set, and Apply then reads the
    // polynomial and range boxes.
    axes.FunctionSelectionComboBox->setCurrentIndex(1);
    axes.FunctionSelectionComboBoxChange();
    axes.PolynomialBox->setText("x1^2 - x2^2 + x1x2");
    axes.MinRangeBox->setText("0");
    axes.MaxRangeBox->setText("2");
    axes.ApplyButton->click();
    axes.ShowAxesCheckBox->click();
    Save(Picture(axes, axes.GLSceneViewer1), "plendor_objective_axes.png");
    // A function far longer than the window: the window keeps its size.
    TObjectiveFunctionSetupForm sum;
    sum.show();
    sum.InitializeForm();
    // The size is taken after InitializeForm and before the long text is applied, so any growth
    // caused by the text shows up as a difference.
    const QSize opened = sum.size();
    QString terms = "x1";
    // This builds "x1 + x2 + ... + x60", a sum of 60 variables.
    for (int i = 2; i <= 60; ++i)
        terms += " + x" + QString::number(i);
    sum.FunctionSelectionComboBox->setCurrentIndex(1);
    sum.FunctionSelectionComboBoxChange();
    sum.PolynomialBox->setText(terms);
    sum.ApplyButton->click();
    Save(Picture(sum, sum.GLSceneViewer1), "plendor_objective_long.png");
    EXPECT_EQ(sum.size(), opened);
    main.ObjectiveFunction = objective.GetObjectiveFunction();
    // ASSERT ends the test here, because the later windows use this pointer.
    ASSERT_NE(main.ObjectiveFunction, nullptr);

    TEARunForm run;
    run.SetEAParameters(main.EAParameters.get());
    run.SetObjectiveFunction(main.ObjectiveFunction.get());
    run.show();
    run.ShowProgressCheckBox->setChecked(true);
    run.InitButton->click();
    // The Run click returns only once its run has ended; this timer fires during the run and
    // presses Stop after 100 ms.
    QTimer::singleShot(100, &run, [&run] { run.StopButton->click(); });
    run.RunButton->click();
    Save(Picture(run), "plendor_run.png");

    TEABatchRunForm batch;
    batch.SetEAParameters(main.EAParameters.get());
    batch.SetObjectiveFunction(main.ObjectiveFunction.get());
    batch.show();
    batch.NRunsBox->setText("5");
    batch.TerminationValueBox->setText("5000");
    // No timer is set for the batch: the click returns after 5 runs, each ending at the value of
    // 5000.
    batch.RunButton->click();
    Save(Picture(batch), "plendor_batch.png");

    // Fitness far beyond the designed fields: whole, in exponent form.
    const std::unique_ptr<TPolynomial> huge =
        Polynomial(std::string(1, '1').append(100, '0').append("x1 - 99999999999x2").c_str(), -1, 1);
    // The copy leaves main's parameters unchanged while only Encoding differs for the two runs of
    // the huge function, whose first coefficient is 1 followed by 100 zeros.
    TEAParameters real = *main.EAParameters;
    real.Encoding = 1;
    TEABatchRunForm hugeBatch;
    hugeBatch.SetEAParameters(&real);
    hugeBatch.SetObjectiveFunction(huge.get());
    hugeBatch.show();
    hugeBatch.NRunsBox->setText("3");
    hugeBatch.TerminationValueBox->setText("200");
    hugeBatch.RunButton->click();
    Save(Picture(hugeBatch), "plendor_batch_huge.png");
    TEARunForm hugeRun;
    hugeRun.SetEAParameters(&real);
    hugeRun.SetObjectiveFunction(huge.get());
    hugeRun.show();
    hugeRun.ShowProgressCheckBox->setChecked(true);
    hugeRun.InitButton->click();
    QTimer::singleShot(100, &hugeRun, [&hugeRun] { hugeRun.StopButton->click(); });
    hugeRun.RunButton->click();
    Save(Picture(hugeRun), "plendor_run_huge.png");
    // On failure, Last() reports the text of the most recent box.
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Last();
}

}  // namespace

// Pictures for a person to look at: the main window, the evolution window
// after Initialize and after a run and a replay, a replay frame with its
// head-up text, and a short replay video, all in the build folder's artifacts.
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "kestodemo/About.h"
#include "kestodemo/Main.h"
#include "scene3d/GLSceneViewer.h"
#include "tests/kestodemo/KestoDemoTestSupport.h"

using namespace kestodemo;
using namespace kestotest;

class Pictures : public KestoDemoTest {};

TEST_F(Pictures, WindowsReplayFrameAndVideo)
{
    TMainForm main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_TRUE(main.grab().save(QString::fromStdString(ArtifactsDir() + "/kestodemo_main.png")));
    TAboutForm about(&main);
    EXPECT_TRUE(about.grab().save(QString::fromStdString(ArtifactsDir() + "/kestodemo_about.png")));

    auto form = SmallForm();
    form->CoefficientRangeBox->setText("3.0");
    form->MaximumSimulationTimeBox->setText("8.0");
    form->PopulationSizeBox->setText("6");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->InitializeButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    // The arena Initialize read, in view before the run.
    QTest::qWait(50);
    EXPECT_TRUE(form->screen()
                    ->grabWindow(form->winId())
                    .toImage()
                    .save(QString::fromStdString(ArtifactsDir() + "/kestodemo_initialized.png")));
    RunOneGeneration(*form);
    RunOneGeneration(*form);
    if (!scene3d::TGLSceneViewer::IsOpenGLAvailable())
        GTEST_SKIP() << "no OpenGL here";
    form->RecordAVI1->trigger();
    form->InspectButton->click();
    ASSERT_TRUE(boxes.empty()) << ErrorTexts();
    QApplication::processEvents();

    ASSERT_NE(form->Viewer, nullptr);
    // What the screen shows, 3D view and head-up text included.
    QTest::qWait(50);
    const QImage window = form->screen()->grabWindow(form->winId()).toImage();
    EXPECT_TRUE(window.save(QString::fromStdString(ArtifactsDir() + "/kestodemo_evolution.png")));
    const QImage frame = form->Viewer->RenderToImage();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame.save(QString::fromStdString(ArtifactsDir() + "/kestodemo_replay_frame.png")));
    EXPECT_EQ(form->Viewer->HUDText->Text().rfind("Active behavior: ", 0), 0u);

    const std::string video = work + "/" + form->Viewer->RecordingFileName();
    ASSERT_TRUE(fs::exists(video));
    fs::copy_file(video, ArtifactsDir() + "/kestodemo_replay.avi", fs::copy_options::overwrite_existing);
}

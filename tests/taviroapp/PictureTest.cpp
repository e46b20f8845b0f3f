// Pictures of every window for a person to look at, in the build folder's
// artifacts; the run window is taken during a run with the 3D view on.
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <vector>

#include "scene3d/GLSceneObject.h"
#include "scene3d/GLSceneViewer.h"
#include "taviroapp/About.h"
#include "taviroapp/ArenaSetup.h"
#include "taviroapp/EASetup.h"
#include "taviroapp/Experiment.h"
#include "taviroapp/ExperimentSetup.h"
#include "taviroapp/Main.h"
#include "taviroapp/RobotSetup.h"
#include "tests/taviroapp/TaviroTestSupport.h"
#include <QAction>
#include <QLabel>
#include <QRadioButton>

using namespace taviro;
using namespace taviroapptest;
using scene3d::TGLBaseSceneObject;

namespace {

QString ArtifactDir() { return QString::fromStdString(ArtifactsDir()); }

// The window as drawn, with the 3D view's own frame painted where it stands
// (a grab of the window alone leaves the OpenGL area empty).
QImage Picture(QWidget& window, TSimulation3DViewer* viewer = nullptr)
{
    window.show();
    QApplication::processEvents();
    QImage image = window.grab().toImage();
    if (viewer && viewer->SceneViewer) {
        QPainter painter(&image);
        painter.drawImage(viewer->SceneViewer->mapTo(&window, QPoint(0, 0)), viewer->SceneViewer->RenderToImage());
    }
    return image;
}

int Colours(const QImage& image, QRect area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST(Pictures, EveryWindowIsSaved)
{
    BoxRecorder boxes;
    TMainForm main;
    main.move(0, 0);
    EXPECT_TRUE(Picture(main).save(ArtifactDir() + "/taviro_main.png"));

    {
        TExperimentSetupForm d(&main);
        d.SetStaticEnvironment(false);
        d.SetObstacleVelocities(0.0, 0.05);
        EXPECT_TRUE(Picture(d).save(ArtifactDir() + "/taviro_experiment_setup.png"));
    }
    {
        TArenaSetupForm d(&main);
        d.SetArenaFileName(SampleArena());
        EXPECT_TRUE(Picture(d).save(ArtifactDir() + "/taviro_arena_setup.png"));
    }
    {
        TRobotSetupForm d(&main);
        d.SetTemplateRobot(*main.TemplateRobot);
        d.SetIRSensorParameters(*main.IRSensorParameters);
        d.SetBrainParameters(*main.BrainParameters);
        d.SetBodyParameters(*main.BodyParameters);
        EXPECT_TRUE(Picture(d).save(ArtifactDir() + "/taviro_robot_setup.png"));
    }
    {
        TEASetupForm d(&main);
        d.SetEAParameters(*main.EAParameters);
        EXPECT_TRUE(Picture(d).save(ArtifactDir() + "/taviro_ea_setup.png"));
    }
    {
        TAboutForm d(&main);
        EXPECT_TRUE(Picture(d).save(ArtifactDir() + "/taviro_about.png"));
    }

    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
}

// The view with only what stands still: the robot and every moving object are
// hidden for the frame.
QImage StillPartsOfTheView(const TExperimentForm& run)
{
    TGLBaseSceneObject& world = *run.Viewer->World;
    std::vector<TGLBaseSceneObject*> hidden;
    for (int i = 0; i < world.Count(); ++i) {
        TGLBaseSceneObject* part = world.Children(i);
        bool still = false;
        for (int k = 1; k <= run.Arena->GetNumberOfObjects(); ++k) {
            const TArenaObject& o = run.Arena->GetObject(k);
            if (!o.Name.empty()
                && QString::fromStdString(o.Name).compare(QString::fromStdString(part->Name()), Qt::CaseInsensitive)
                    == 0)
                still = o.Velocity.GetVal(1) == 0.0 && o.Velocity.GetVal(2) == 0.0 && o.Velocity.GetVal(3) == 0.0;
        }
        if (!still && part->Visible()) {
            part->SetVisible(false);
            hidden.push_back(part);
        }
    }
    QImage image = run.Viewer->SceneViewer->RenderToImage();
    for (TGLBaseSceneObject* part : hidden)
        part->SetVisible(true);
    return image;
}

// A dynamic run drawn for some hundred steps shows the room that Initialize
// showed: walls, furniture and floor stay where they were, only the robot and
// the obstacles move.
TEST(Pictures, ADrawnRunShowsTheRoomOfInitialize)
{
    BoxRecorder boxes;
    TMainForm main;
    TExperimentForm run(&main);
    main.EAParameters->PopulationSize = 3;
    run.SetEAParameters(*main.EAParameters);
    run.SetArenaFileName(SampleArena());
    run.SetTemplateRobot(*main.TemplateRobot);
    run.SetBrainParameters(*main.BrainParameters);
    run.StaticEnvironment = false;
    run.ObstacleMaxVelocity = 0.05;
    run.TimeStepBox->setText("0.05");
    run.show();
    QTest::mouseClick(run.InitializeButton, Qt::LeftButton);
    ASSERT_NE(run.Viewer, nullptr) << boxes.Texts();
    ASSERT_TRUE(run.Viewer->SceneViewer);
    EXPECT_TRUE(Picture(run, run.Viewer.get()).save(ArtifactDir() + "/taviro_initialized.png"));
    const QImage roomAtStart = StillPartsOfTheView(run);
    run.chkVisualize->setChecked(true);
    QImage during, roomDuring;
    int drawn = 0;
    Ticker ticker([&] {
        if (run.VisualizationGroupBox->title() == "Elapsed time =" || ++drawn < 300)
            return false;
        during = Picture(run, run.Viewer.get());
        roomDuring = StillPartsOfTheView(run);
        run.chkVisualize->setChecked(false);  // the rest of the generation undrawn
        QTest::mouseClick(run.StopEAButton, Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(run.RunEAButton, Qt::LeftButton);
    ASSERT_TRUE(ticker.Done());
    ASSERT_FALSE(during.isNull());
    EXPECT_TRUE(during.save(ArtifactDir() + "/taviro_run.png"));
    // The 3D view is in the picture: many colours where it stands.
    const QRect view(208 + 8 + 20 + 10, 16 + 8 + 20 + 10, 300, 300);
    EXPECT_GT(Colours(during, view), 100);
    ASSERT_FALSE(roomAtStart.isNull());
    EXPECT_TRUE(roomDuring == roomAtStart) << "the room's still parts moved";
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
}

// The road a person walks from the main window: the four setups, the run
// window, a run watched in 3D, a pause with a replay, resume, stop, a second
// initialisation and a close in the middle of the next run.
TEST(Pictures, AWalkAlongTheWholeRoad)
{
    BoxRecorder boxes;
    TMainForm main;
    main.show();
    OnModal<TExperimentSetupForm>([](TExperimentSetupForm& d) {
        QTest::mouseClick(d.DynamicItem, Qt::LeftButton);
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    });
    main.Experiment1->trigger();
    OnModal<TArenaSetupForm>([](TArenaSetupForm& d) {
        d.ArenaFileBox->setText(QString::fromStdString(SampleArena()));
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    });
    main.Arena1->trigger();
    OnModal<TRobotSetupForm>([](TRobotSetupForm& d) { QTest::mouseClick(d.OKButton(), Qt::LeftButton); });
    main.Robot1->trigger();
    OnModal<TEASetupForm>([](TEASetupForm& d) {
        d.PopSizeBox->setText("5");
        QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    });
    main.EvolutionaryAlgorithm1->trigger();
    ASSERT_TRUE(main.RunEvolution1->isEnabled());

    std::vector<std::string> road;
    OnModal<TExperimentForm>([&](TExperimentForm& run) {
        run.SimulationTimeBox->setText("2.0");
        QTest::mouseClick(run.InitializeButton, Qt::LeftButton);
        QTest::mouseClick(run.chkVisualize, Qt::LeftButton, {}, QPoint(8, 8));  // on its box, left of "Show sensors"
        int stage = 0, drawn = 0;
        Ticker walk([&] {
            switch (stage) {
            case 0:
                if (run.VisualizationGroupBox->title() == "Elapsed time =" || ++drawn < 50)
                    return false;
                road.push_back("watched");
                QTest::mouseClick(run.PauseButton, Qt::LeftButton);
                stage = 1;
                return false;
            case 1:
                if (!run.WaitingInPause())
                    return false;
                Picture(run, run.Viewer.get()).save(ArtifactDir() + "/taviro_walk_paused.png");
                road.push_back("paused");
                QTest::mouseClick(run.EvaluateBestButton, Qt::LeftButton);
                road.push_back("replayed");
                QTest::mouseClick(run.chkVisualize, Qt::LeftButton, {}, QPoint(8, 8));  // off again
                QTest::mouseClick(run.PauseButton, Qt::LeftButton);
                road.push_back("resumed");
                QTest::mouseClick(run.StopEAButton, Qt::LeftButton);
                road.push_back("stopped");
                return true;
            }
            return true;
        });
        QTest::mouseClick(run.RunEAButton, Qt::LeftButton);
        Picture(run).save(ArtifactDir() + "/taviro_walk_ready.png");
        road.push_back(run.EvaluatedLabel->text().toStdString());
        QTest::mouseClick(run.InitializeButton, Qt::LeftButton);
        road.push_back(run.RunEAButton->isEnabled() ? "initialised again" : "not initialised");
        Ticker closer([&] {
            run.close();  // the title bar's close, during the run
            return true;
        });
        QTest::mouseClick(run.RunEAButton, Qt::LeftButton);
        road.push_back("closed");
    });
    main.RunEvolution1->trigger();
    EXPECT_EQ(road,
              (std::vector<std::string>{"watched", "paused", "replayed", "resumed", "stopped",
                                        "Evaluated individuals: 5", "initialised again", "closed"}));
    EXPECT_TRUE(main.findChildren<TExperimentForm*>().isEmpty());
    EXPECT_TRUE(main.RunEvolution1->isEnabled());
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts();
}

}  // namespace

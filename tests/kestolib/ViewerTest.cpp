// The 3D view of the sample arena and robot with its head-up text, drawn by
// OpenGL in a real X server; a picture and a two-second video for people.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "kestolib/Simulation3DViewer.h"
#include "platform/Exceptions.h"
#include "platform/Random.h"
#include "simulation/ArenaScene.h"
#include "tests/kestolib/KestoTestSupport.h"

using namespace kesto;

namespace {

// The current folder for the life of the object.
struct InFolder {
    // Old is captured in the initializer list before the switch, so the destructor returns to the
    // folder that was current at construction; if the switch itself throws, the object never
    // finished constructing and its destructor does not run.
    explicit InFolder(const std::filesystem::path& dir) : Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(Old); }
    std::filesystem::path Old;
};

// Each test gets its own arena, robot, a shown 640x480 panel, a viewer inside that panel and a
// simulation wired to the same arena and robot. Members are destroyed in reverse order of
// declaration, so the viewer, handed a raw pointer to the arena, goes first, then the panel and
// the simulation, and only then the robot and the arena.
class SampleView : public ::testing::Test {
protected:
    void SetUp() override
    {
        arena = std::make_unique<TArena>(kestotest::SampleArena());
        robot = std::make_unique<TRobot>();
        robot->LoadFromFile(kestotest::SampleRobot());
        // Drives ahead, turns away when something is close, charges when low.
        TGenome& g = *robot->Genome;
        g.SetShape(3, 1);
        g.SetCoefficient(1, 1, 0.5);  // U1 = 0.5
        g.SetCoefficient(2, 2, 2.0);  // U2 = 2 x1
        g.SetCoefficient(3, 1, 0.3);  // U3 = 0.3 - x2
        g.SetCoefficient(3, 3, -1.0);
        robot->PrepareForSimulation();
        robot->CompletePreparation();

        // The panel is sized and shown before the viewer is built in it; FillsItsOwner expects the
        // viewer's scene widget to match the panel, and the picture test expects 640x480 grabs.
        panel = std::make_unique<QWidget>();
        panel->resize(640, 480);
        panel->show();
        viewer = std::make_unique<TSimulation3DViewer>(panel.get());
        // ForgetsItsArenaAndKeepsOneRobotModel reads this grey back from a corner pixel once the
        // arena is gone.
        viewer->SetBackgroundColor(128, 128, 128);
        // EveryPostIsInView depends on this camera target framing every post.
        viewer->CameraTarget->Position.SetPoint(0, 0, -2);
        viewer->SetArena(arena.get());
        viewer->Generate3DArena();
        viewer->GenerateRobot(*robot);
        viewer->HUDText->SetVisible(true);

        // With TimeStep 0.01 the picture test's 150 steps are 1.5 simulated seconds and the video
        // test's 2 seconds are 200 steps, well inside MaximumTime 100.
        TRobotSimulationParameters p;
        p.MaximumTime = 100;
        p.TimeStep = 0.01;
        sim.SetParameters(p);
        sim.SetArena(arena.get());
        sim.SetAgent(robot.get());
        sim.SetupCollisionManager();
        // Lets Qt deliver the pending show and resize events before a test inspects sizes or
        // renders.
        QApplication::processEvents();
    }

    // The simulation advances first, so the robot model, the arena and the head-up text all show
    // the state after the step; the text names the behavior the robot's brain has active.
    void Step()
    {
        sim.Step();
        viewer->MoveRobot(*robot);
        viewer->UpdateArena();
        viewer->HUDText->SetText("Active behavior: " + robot->Brain->ActiveBehavior->Name);
    }

    // A failed OpenGL setup is recorded as a non-fatal failure carrying the viewer's message, and
    // the image is still returned; converting to RGB32 gives every grab the same pixel format, so
    // pixel and whole-image comparisons between grabs are like for like.
    QImage Grab()
    {
        QImage image = viewer->RenderToImage();
        if (!viewer->SceneViewer->OpenGLReady())
            ADD_FAILURE() << viewer->SceneViewer->FailureMessage();
        return image.convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<TArena> arena;
    std::unique_ptr<TRobot> robot;
    kestotest::TWindowRulesSimulation sim;
    std::unique_ptr<QWidget> panel;
    std::unique_ptr<TSimulation3DViewer> viewer;
};

TEST_F(SampleView, FillsItsOwner)
{
    ASSERT_TRUE(viewer->SceneViewer);
    EXPECT_EQ(viewer->SceneViewer->size(), panel->size());
    // The resize reaches the viewer only once events are processed, so the second check sees the
    // new 500x300 size.
    panel->resize(500, 300);
    QApplication::processEvents();
    EXPECT_EQ(viewer->SceneViewer->size(), panel->size());
}

TEST_F(SampleView, PictureShowsArenaRobotAndHeadUpText)
{
    for (int i = 0; i < 150; ++i)
        Step();
    const QImage image = Grab();
    ASSERT_EQ(image.size(), QSize(640, 480));
    EXPECT_TRUE(image.save(QString::fromStdString(ArtifactsDir() + "/kestolib_view.png")));
    // Sampling every fourth pixel each way gives 160 x 120 = 19200 samples; more than 50 distinct
    // colours means the picture is not a flat fill.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 50);

    // Hiding the head-up text changes the picture in the top-left corner only.
    viewer->HUDText->SetVisible(false);
    const QImage noText = Grab();
    // The text is shown again at once, so the robot comparison below differs from image in the
    // robot alone.
    viewer->HUDText->SetVisible(true);
    int changed = 0;
    // Only the 300 x 40 block at the top-left is compared, 12000 pixels, of which more than 50
    // must differ.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            changed += image.pixel(x, y) != noText.pixel(x, y);
    EXPECT_GT(changed, 50);

    // Hiding the robot changes the picture.
    scene3d::TGLBaseSceneObject* model = viewer->CameraTarget->Scene()->Objects().FindChild("KestoRobot", false);
    // The robot's model is found by name among the scene's objects and must exist before it is
    // hidden.
    ASSERT_NE(model, nullptr);
    model->SetVisible(false);
    const QImage noRobot = Grab();
    model->SetVisible(true);
    int robotPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            robotPixels += image.pixel(x, y) != noRobot.pixel(x, y);
    EXPECT_GT(robotPixels, 30);
}

// With the camera's target at the pen's centre every post is in the picture.
TEST_F(SampleView, EveryPostIsInView)
{
    // One reference picture serves every post; each post is hidden, grabbed and shown again before
    // the next, so each comparison differs by a single post.
    const QImage full = Grab();
    scene3d::TGLBaseSceneObject& root = viewer->CameraTarget->Scene()->Objects();
    // Each obstacle's name is also the name of its object in the scene.
    for (const TCylinderZ* post : arena->Obstacles()) {
        scene3d::TGLBaseSceneObject* model = root.FindChild(post->Name, false);
        ASSERT_NE(model, nullptr) << post->Name;
        model->SetVisible(false);
        const QImage without = Grab();
        model->SetVisible(true);
        int changed = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                changed += full.pixel(x, y) != without.pixel(x, y);
        EXPECT_GT(changed, 40) << post->Name;
    }
}

TEST_F(SampleView, TwoSecondVideo)
{
    const std::string dir = ArtifactsDir();
    std::string file;
    {
        // StartRecording runs while dir is current, and the file is later found at dir / file, so
        // the recording lands in the current folder; EndRecording is called inside this scope,
        // before InFolder restores the old folder.
        InFolder here(dir);
        viewer->StartRecording();
        file = viewer->RecordingFileName();
        EXPECT_EQ(file.rfind("Replay_", 0), 0u);
        EXPECT_TRUE(viewer->AVIRecorder.Recording());
        // 25 frames per simulated second at a time step of 0.01: every fourth step.
        for (int frames = 0; sim.Time < 2.0 - 1e-9; ++frames) {
            Step();
            if (frames % 4 == 0)
                viewer->AddAVIFrame();
        }
        EXPECT_EQ(viewer->AVIRecorder.FrameCount(), 50);
        viewer->EndRecording();
        EXPECT_FALSE(viewer->AVIRecorder.Recording());
    }
    const std::filesystem::path made = std::filesystem::path(dir) / file;
    ASSERT_TRUE(std::filesystem::exists(made));
    EXPECT_GT(std::filesystem::file_size(made), 10000u);
    const std::filesystem::path kept = std::filesystem::path(dir) / "kestolib_replay.avi";
    // The recording is kept under a fixed name beside the picture so people can find it.
    std::filesystem::rename(made, kept);
}

TEST_F(SampleView, ForgetsItsArenaAndKeepsOneRobotModel)
{
    // Setup already generated the robot once; the second call must leave exactly one model named
    // KestoRobot among the root's grandchildren, the level the loops search.
    viewer->GenerateRobot(*robot);
    scene3d::TGLBaseSceneObject& root = viewer->CameraTarget->Scene()->Objects();
    int models = 0;
    for (int i = 0; i < root.Count(); ++i)
        for (int j = 0; j < root.Children(i)->Count(); ++j)
            models += root.Children(i)->Children(j)->Name() == "KestoRobot";
    EXPECT_EQ(models, 1);
    // Removing the arena takes its posts and its pen out of the scene.
    viewer->SetArena(nullptr);
    EXPECT_EQ(viewer->GetArena(), nullptr);
    EXPECT_EQ(root.FindChild("Post1", false), nullptr);
    EXPECT_EQ(root.FindChild("Pen", false), nullptr);
    // Building with no arena set throws; the check after it shows the failed build put no post
    // back.
    EXPECT_THROW(viewer->Generate3DArena(), platform::Exception);
    // The head-up text survives, the background stays grey.
    EXPECT_EQ(root.FindChild("Post1", false), nullptr);
    EXPECT_NE(viewer->HUDText, nullptr);
    EXPECT_EQ(viewer->HUDText->Parent(), &root);
    const QImage image = Grab();
    // Pixel (600, 440) lies near the bottom-right, away from the head-up text at the top-left, so
    // with the arena gone it shows the background.
    EXPECT_EQ(image.pixelColor(600, 440), QColor(128, 128, 128));
}

// An arena's scene built apart and then shown draws exactly what a build in
// place draws; a build the view refuses leaves the picture as it was.
TEST_F(SampleView, AnArenaBuiltApartDrawsAsOneBuiltInPlace)
{
    for (int i = 0; i < 20; ++i)
        Step();
    // The reference picture is taken after 20 steps, with the arena the fixture built in place.
    const QImage inPlace = Grab();
    // BuildArenaScene's result goes straight to ShowArenaScene, which makes arena the viewer's
    // arena again; the robot model is generated once more before the new picture is compared pixel
    // for pixel with the reference.
    viewer->ShowArenaScene(viewer->BuildArenaScene(*arena));
    EXPECT_EQ(viewer->GetArena(), arena.get());
    viewer->GenerateRobot(*robot);
    EXPECT_EQ(Grab(), inPlace);

    // A budget of one texture makes building a second arena throw; the viewer must then still hold
    // the first arena and draw the same picture.
    viewer->SetTextureBudget(1);
    const TArena other(kestotest::SampleArena());
    EXPECT_ANY_THROW(viewer->BuildArenaScene(other));
    EXPECT_EQ(viewer->GetArena(), arena.get());
    EXPECT_EQ(Grab(), inPlace);
}

// The robot's group hangs beside the arena's objects under a name the arena
// reader refuses for an object, so no arena object can be taken for it.
TEST(ViewWithoutOwner, TheRobotsGroupNameIsNoObjectName)
{
    // A viewer with no owner widget still builds the arena and the robot. Among the root's
    // grandchildren, names that are empty or belong to an arena object are skipped; exactly one
    // other must remain, and ObjectNameFault must return a non-empty message for it.
    TArena arena(kestotest::SampleArena());
    TSimulation3DViewer viewer(nullptr);
    viewer.SetArena(&arena);
    viewer.Generate3DArena();
    TRobot robot;
    robot.LoadFromFile(kestotest::SampleRobot());
    viewer.GenerateRobot(robot);
    std::set<std::string> objects;
    // Arena objects are numbered from 1 to GetNumberOfObjects.
    for (int i = 1; i <= arena.GetNumberOfObjects(); ++i)
        objects.insert(arena.GetObject(i).Name);
    const scene3d::TGLBaseSceneObject& root = viewer.CameraTarget->Scene()->Objects();
    int own = 0;
    for (int i = 0; i < root.Count(); ++i)
        for (int j = 0; j < root.Children(i)->Count(); ++j) {
            const std::string& name = root.Children(i)->Children(j)->Name();
            if (name.empty() || objects.count(name) > 0)
                continue;
            ++own;
            EXPECT_NE(taviro::ObjectNameFault(name), "") << name;
        }
    EXPECT_EQ(own, 1);
}

// Without an owner widget the scene is built and the robot moved without error, but starting a
// recording throws and leaves the recorder off, and adding a frame throws too.
TEST(ViewWithoutOwner, BuildsItsSceneButRecordsNothing)
{
    TArena arena(kestotest::SampleArena());
    TSimulation3DViewer viewer(nullptr);
    viewer.SetArena(&arena);
    viewer.Generate3DArena();
    TRobot robot;
    robot.LoadFromFile(kestotest::SampleRobot());
    viewer.GenerateRobot(robot);
    viewer.MoveRobot(robot);
    EXPECT_THROW(viewer.StartRecording(), platform::Exception);
    EXPECT_FALSE(viewer.AVIRecorder.Recording());
    EXPECT_THROW(viewer.AddAVIFrame(), platform::Exception);
}

}  // namespace

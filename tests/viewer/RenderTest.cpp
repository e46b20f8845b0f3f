// The sample arena with the template robot, drawn by OpenGL in a real X server.
#include <QApplication>
#include <QImage>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "simulation/Arena.h"
#include "simulation/DefaultRobot.h"
#include "simulation/DifferentiallySteeredBody.h"
#include "simulation/IRSensor.h"
#include "tests/support/SuiteFolders.h"
#include "viewer/Simulation3DViewer.h"

using namespace taviro;
using namespace scene3d;

namespace {

// The sample arena in the source tree's data folder.
std::string ArenaFile() { return SourceDir() + "/data/arenas/DefaultArena.txt"; }

// x and y stay -1 and inside false when Project finds the point behind the camera.
struct Pixel {
    int x = -1, y = -1;
    bool inside = false;
};

// Where a scene point lands in an image of w x h pixels (top row 0).
Pixel Project(const TGLCamera& camera, const TVector3& p, int w, int h)
{
    // The point goes through the view matrix, then each row of the projection, then the divide by
    // clip w. Normalized x from -1 to 1 spans 0 to w, and y is flipped so +1 is row 0. For
    // example, nx 0 and ny 0 in 800 x 600 give pixel 400, 300.
    const TMatrix4 view = camera.ViewMatrix();
    const TMatrix4 proj = camera.ProjectionMatrix(w, h);
    const TVector3 e = view.TransformPoint(p);
    const double clip[4] = {proj(0, 0) * e.X + proj(0, 1) * e.Y + proj(0, 2) * e.Z + proj(0, 3),
                            proj(1, 0) * e.X + proj(1, 1) * e.Y + proj(1, 2) * e.Z + proj(1, 3),
                            proj(2, 0) * e.X + proj(2, 1) * e.Y + proj(2, 2) * e.Z + proj(2, 3),
                            proj(3, 0) * e.X + proj(3, 1) * e.Y + proj(3, 2) * e.Z + proj(3, 3)};
    Pixel px;
    // A clip w of zero or less lies at or behind the camera plane, where the divide has no
    // meaning.
    if (clip[3] <= 0)
        return px;
    const double nx = clip[0] / clip[3], ny = clip[1] / clip[3];
    px.x = int(std::floor((nx + 1) / 2 * w));
    px.y = int(std::floor((1 - ny) / 2 * h));
    // Points outside the view still get coordinates, but inside is false.
    px.inside = px.x >= 0 && px.x < w && px.y >= 0 && px.y < h;
    return px;
}

class SampleArenaView : public ::testing::Test {
protected:
    // The arena and robot come first, then a shown 840 x 640 panel as the viewer's parent.
    // ShowSensors is set before the build so sensor parts are made. The arena is built before the
    // robot and UpdateArena, and pending Qt events are then run.
    void SetUp() override
    {
        arena = std::make_unique<TArena>(ArenaFile());
        robot = CreateDefaultRobot();
        panel = std::make_unique<QWidget>();
        panel->resize(840, 640);
        panel->show();
        viewer = std::make_unique<TSimulation3DViewer>(panel.get());
        viewer->SetArena(arena.get());
        viewer->SetArenaFolder(SourceDir() + "/data/arenas");
        viewer->ShowSensors = true;
        viewer->Generate3DArena();
        viewer->GenerateRobot(*robot.Robot);
        viewer->UpdateArena();
        QApplication::processEvents();
    }

    QImage Grab()
    {
        // If OpenGL did not start, the failure text is recorded but the image is still returned.
        // It is converted to RGB32 so every comparison sees one format.
        QImage image = viewer->SceneViewer->RenderToImage();
        if (!viewer->SceneViewer->OpenGLReady())
            ADD_FAILURE() << viewer->SceneViewer->FailureMessage();
        return image.convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<TArena> arena;
    TDefaultRobot robot;
    std::unique_ptr<QWidget> panel;
    std::unique_ptr<TSimulation3DViewer> viewer;
};

// Pixels that differ by more than a little in any channel, in a square of
// 2r+1 pixels around p.
int Differing(const QImage& a, const QImage& b, Pixel p, int r = 3)
{
    // Counts pixels whose red, green and blue differences add up to more than 24. The square is
    // clipped to a's bounds, so r 1 checks at most 9 pixels and r 3 at most 49. b must be at least
    // a's size.
    int n = 0;
    for (int y = std::max(p.y - r, 0); y <= std::min(p.y + r, a.height() - 1); ++y)
        for (int x = std::max(p.x - r, 0); x <= std::min(p.x + r, a.width() - 1); ++x) {
            const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
            if (std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) + std::abs(ca.blue() - cb.blue())
                > 24)
                ++n;
        }
    return n;
}

TEST_F(SampleArenaView, WritesItsPicture)
{
    const QImage image = Grab();
    ASSERT_EQ(image.width(), 800);
    ASSERT_EQ(image.height(), 600);
    // The build folder, never the source tree the tests run in.
    EXPECT_TRUE(image.save(QString::fromStdString(ArtifactsDir() + "/arena.png")));
    QSet<QRgb> colours;
    // Every fourth pixel each way gives 200 x 150 samples; more than 100 colours rules out a blank
    // fill.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 100);
}

// Each of these shows: hiding it changes the picture where it stands.
TEST_F(SampleArenaView, FloorObstaclesAndRobotAreVisible)
{
    const QImage full = Grab();
    struct Thing {
        const char* name;
        TVector3 at;  // scene point on it
    };
    const Thing things[] = {
        {"Robot", {0, 0.03, 0}},       {"Post1", {0.5, 0.12, -0.3}},      {"Post3", {-0.35, 0.15, 0.6}},
        {"Post4", {0.7, 0.08, 0.45}},  {"Can1", {0.35, 0.1, 0.3}},        {"Can2", {-0.2, 0.1, -0.4}},
        {"Rug", {-0.8, 0.005, -0.45}}, {"IRSensorDir2", {0.2, 0.015, 0}},
    };
    for (const Thing& t : things) {
        SCOPED_TRACE(t.name);
        TGLBaseSceneObject* o = viewer->FindObject(t.name);
        ASSERT_NE(o, nullptr);
        // Each point is projected with the camera used for the full render. At least 3 of the 9
        // pixels around it must change when the object is hidden, and SetVisible(true) restores it
        // before the next one.
        const Pixel p = Project(*viewer->Camera, t.at, full.width(), full.height());
        ASSERT_TRUE(p.inside);
        o->SetVisible(false);
        const QImage without = Grab();
        o->SetVisible(true);
        EXPECT_GE(Differing(full, without, p, 1), 3);
    }
    // The room's floor, under the scene's root rather than World.
    TGLBaseSceneObject* floor = viewer->Scene->Objects().Children(3);
    // Index 3 is positional, so the name is checked before the floor is hidden.
    ASSERT_EQ(floor->Name(), "RoomFloor");
    floor->SetVisible(false);
    const QImage noFloor = Grab();
    floor->SetVisible(true);
    for (TVector3 at : {TVector3{0.6, 0, 0.6}, TVector3{-0.6, 0, -0.6}, TVector3{0.5, 0, -0.7}}) {
        const Pixel p = Project(*viewer->Camera, at, full.width(), full.height());
        ASSERT_TRUE(p.inside);
        // At least 25 of the 49 pixels around each floor point must change.
        EXPECT_GE(Differing(full, noFloor, p), 25);
    }
}

// The light is a spot without direction: it lights the scene every way.
TEST_F(SampleArenaView, LightWithoutDirectionLightsTheScene)
{
    const QImage lit = Grab();
    // With the light off, each of the three points must change in at least 5 of its 9 pixels.
    viewer->Light->SetShining(false);
    const QImage dark = Grab();
    viewer->Light->SetShining(true);
    for (TVector3 at : {TVector3{0.5, 0.06, -0.3}, TVector3{-0.35, 0.1, 0.6}, TVector3{0, 0.03, 0}}) {
        const Pixel p = Project(*viewer->Camera, at, 800, 600);
        EXPECT_GE(Differing(lit, dark, p, 1), 5);
    }
}

TEST_F(SampleArenaView, RobotIsDrawnWhereItMoves)
{
    const QImage before = Grab();
    // The body's coordinates and each sensor's pose are set by hand before MoveRobot reads them.
    // Sensors are numbered from 1, and each is placed at half the body's height.
    auto& body = dynamic_cast<TDifferentiallySteeredBody&>(*robot.Robot->Body);
    body.Coordinates.X = 0.3;
    body.Coordinates.Y = -0.6;
    body.Coordinates.Heading = 1.0;
    for (int i = 1; i <= body.Sensors.GetNumberOfSensors(); ++i)
        dynamic_cast<TIRSensor&>(body.Sensors.GetSensor(i)).UpdatePose(0.3, -0.6, body.Height / 2, 1.0);
    viewer->MoveRobot(*robot.Robot);
    viewer->UpdateArena();
    const QImage after = Grab();
    // Simulation Y of -0.6 is looked for at scene z 0.6. Both the new place and the old one must
    // change.
    const Pixel there = Project(*viewer->Camera, {0.3, 0.03, 0.6}, 800, 600);
    const Pixel here = Project(*viewer->Camera, {0, 0.03, 0}, 800, 600);
    EXPECT_GE(Differing(before, after, there), 25);
    EXPECT_GE(Differing(before, after, here), 25);
}

TEST_F(SampleArenaView, FogColoursTheBackgroundFarAway)
{
    // Distance 6 pulls the camera back far enough that the corners show only background.
    viewer->Camera->AdjustDistanceToTarget(6);
    const QImage image = Grab();
    // A corner shows only the background, aqua like the fog.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 255, 255));
    // The room is still drawn, fogged toward aqua.
    const Pixel centre = Project(*viewer->Camera, {0, 0, 0}, 800, 600);
    // The centre pixel is projected from the scene origin and must not be pure background.
    EXPECT_NE(image.pixelColor(centre.x, centre.y), QColor(0, 255, 255));
}

}  // namespace

// Drawn pictures of small scenes, in a real X server.
#include "scene3d/GLHUDText.h"
#include "scene3d/GLHeightField.h"
#include "scene3d/GLOffscreenRenderer.h"
#include "scene3d/GLSceneViewer.h"
#include "scene3d/GLSpaceText.h"

#include "platform/Messages.h"
#include "tests/support/SuiteFolders.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using namespace scene3d;

namespace {

// The viewer's size in pixels. The offsets worked out by hand below use 75 pixels from the centre
// to the top or bottom edge.
constexpr int kW = 200, kH = 150;

// Under X (xvfb-run) OpenGL must work; only Qt's offscreen platform, which has
// none, skips the drawn tests.
#define RequireOpenGL()                                                                                                \
    do {                                                                                                               \
        std::string why;                                                                                               \
        if (!TGLSceneViewer::IsOpenGLAvailable(&why)) {                                                                \
            if (QGuiApplication::platformName() == "offscreen")                                                        \
                GTEST_SKIP() << "no OpenGL on the offscreen platform";                                                 \
            FAIL() << why;                                                                                             \
        }                                                                                                              \
    } while (false)

// A camera 5 units in front of the origin, looking along -Z, no light: objects
// show their emission colour.
struct SmallScene {
    TGLScene scene;
    // Members are built in the order declared, so scene already exists when target and camera are
    // added to it.
    TGLDummyCube* target = scene.Objects().AddNewChild<TGLDummyCube>();
    TGLCamera* camera = scene.Cameras().AddNewChild<TGLCamera>();
    SmallScene()
    {
        // Aimed at the dummy cube at the origin, the camera at (0, 0, 5) looks along -Z.
        camera->SetTargetObject(target);
        camera->Position.SetPoint(0, 0, 5);
    }
    TGLCube* RedCube()
    {
        // The cube sits at the origin and shows its red emission; SmallScene has no light.
        auto* cube = scene.Objects().AddNewChild<TGLCube>("RedCube");
        cube->Material.FrontProperties.Emission.SetColor(1, 0, 0, 1);
        return cube;
    }
};

// The viewer is declared after the scene, so it is destroyed first. Without OpenGL the constructor
// stops early, and SetUp then skips or fails before the test body runs.
struct Viewer : ::testing::Test {
    SmallScene s;
    TGLSceneViewer viewer;
    Viewer()
    {
        if (!TGLSceneViewer::IsOpenGLAvailable())
            return;
        viewer.resize(kW, kH);
        viewer.SetCamera(s.camera);
    }
    void SetUp() override { RequireOpenGL(); }
    QImage Picture()
    {
        // Renders one frame of the current scene; converting to RGB32 puts every picture the tests
        // compare into the same format.
        QImage img = viewer.RenderToImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(viewer.OpenGLReady()) << viewer.FailureMessage();
        return img;
    }
};

// The default tolerance of 30 allows for rasterising and blending; exact backgrounds are checked
// with 2 or 3.
void ExpectColor(const QImage& img, int x, int y, int r, int g, int b, int tol = 30)
{
    const QColor c = img.pixelColor(x, y);
    EXPECT_NEAR(c.red(), r, tol) << "at " << x << "," << y;
    EXPECT_NEAR(c.green(), g, tol) << "at " << x << "," << y;
    EXPECT_NEAR(c.blue(), b, tol) << "at " << x << "," << y;
}

TEST_F(Viewer, ObjectShowsItsEmissionOnTheBackground)
{
    s.RedCube();
    viewer.Buffer.BackgroundColor.SetColor(0, 0, 0.5, 1);
    const QImage img = Picture();
    ASSERT_EQ(img.size(), QSize(kW, kH));
    ExpectColor(img, kW / 2, kH / 2, 255, 0, 0, 25);
    // A background blue of 0.5 reads as 128 in both corners.
    ExpectColor(img, 2, 2, 0, 0, 128, 2);
    ExpectColor(img, kW - 3, kH - 3, 0, 0, 128, 2);
}

TEST_F(Viewer, ScreenAxesAndTurnedObjects)
{
    // Scene +X is to the right and +Y up on the screen of a camera on +Z.
    auto* right = s.scene.Objects().AddNewChild<TGLSphere>("Right");
    // Worked out: 1.2 units at distance 5 is 1.2/2.5·75 = 36 pixels right of the centre.
    right->Position.SetPoint(1.2, 0, 0);
    right->SetRadius(0.3);
    right->Material.FrontProperties.Emission.SetColor(0, 1, 0);
    auto* up = s.scene.Objects().AddNewChild<TGLCube>("Up");
    // 1.0 unit up is 30 pixels above the centre, since screen y grows downward.
    up->Position.SetPoint(0, 1.0, 0);
    up->SetCubeWidth(0.4);
    up->SetCubeHeight(0.4);
    up->Material.FrontProperties.Emission.SetColor(1, 1, 0);
    // A wide flat box turned by 90 degrees becomes narrow on the screen.
    auto* turned = s.scene.Objects().AddNewChild<TGLCube>("Turned");
    turned->SetCubeWidth(2.0);
    turned->SetCubeHeight(0.2);
    turned->SetCubeDepth(0.1);
    turned->Position.SetPoint(0, -1.0, 0);
    // Turned 90 degrees, its 2-unit width runs along the view and only its 0.1 depth, about 3
    // pixels, spans the screen, so 20 pixels to its right is empty.
    turned->SetTurnAngle(90);
    turned->Material.FrontProperties.Emission.SetColor(1, 0, 1);

    const QImage img = Picture();
    // By hand: FocalLength 50 makes the 150-pixel height span 2·atan(0.5), so a
    // point at distance 5 and offset d lies d/(5·0.5)·75 pixels from the centre.
    ExpectColor(img, kW / 2 + 36, kH / 2, 0, 255, 0);
    // The mirror point on the left is empty, which shows that +X is to the right.
    ExpectColor(img, kW / 2 - 36, kH / 2, 0, 0, 0, 3);
    ExpectColor(img, kW / 2, kH / 2 - 30, 255, 255, 0);
    ExpectColor(img, kW / 2, kH / 2 + 30, 255, 0, 255);
    ExpectColor(img, kW / 2 + 20, kH / 2 + 30, 0, 0, 0, 3);
}

TEST_F(Viewer, LinearFogHidesFarObjects)
{
    s.RedCube();
    viewer.Buffer.SetFogEnable(true);
    viewer.Buffer.BackgroundColor.SetColor(0.5, 0.5, 0.5);
    viewer.Buffer.FogEnvironment.FogColor.SetColor(0.5, 0.5, 0.5);
    viewer.Buffer.FogEnvironment.SetFogMode(fmLinear);
    viewer.Buffer.FogEnvironment.SetFogStart(0.0);
    viewer.Buffer.FogEnvironment.SetFogEnd(1.0);
    // Fog from 0 to 1 turns everything beyond 1 unit fully to the fog colour, so the cube shows
    // the grey of 128.
    ExpectColor(Picture(), kW / 2, kH / 2, 128, 128, 128, 4);
    // Fog from 4 to 8 units: the face 4.5 units away is mostly red.
    viewer.Buffer.FogEnvironment.SetFogStart(4.0);
    viewer.Buffer.FogEnvironment.SetFogEnd(8.0);
    const QColor c = Picture().pixelColor(kW / 2, kH / 2);
    // The linear fog factor (8 − 4.5)/(8 − 4) = 0.875 keeps most of the red.
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 60);
}

TEST_F(Viewer, AdditiveBlendingAfterOpaqueObjects)
{
    // The blended plane is made first and stands in front; it still adds to the
    // cube behind it because blended objects are drawn last.
    auto* glass = s.scene.Objects().AddNewChild<TGLPlane>("Glass");
    // At z = 1 the glass is nearer the camera than the cube's front face at z = 0.5.
    glass->Position.SetPoint(0, 0, 1);
    glass->SetWidth(3);
    glass->SetHeight(3);
    glass->Material.FrontProperties.Emission.SetColor(0, 0, 1);
    glass->Material.SetBlendingMode(bmAdditive);
    s.RedCube();
    const QImage img = Picture();
    // Additive blending adds blue to red, so the centre is magenta.
    ExpectColor(img, kW / 2, kH / 2, 255, 0, 255);
    // At distance 4, the glass's half-width of 1.5 spans 1.5/2·75 ≈ 56 pixels, so 45 pixels right
    // is glass over the background, outside the cube's 15.
    ExpectColor(img, kW / 2 + 45, kH / 2, 0, 0, 255);  // glass over the background
    // Hidden: no longer drawn.
    glass->SetVisible(false);
    ExpectColor(Picture(), kW / 2, kH / 2, 255, 0, 0);
}

TEST_F(Viewer, StippledLinesAndTwoSidedTexturedPlanes)
{
    auto* line = s.scene.Objects().AddNewChild<TGLLines>("Line");
    line->SetNodesAspect(lnaInvisible);
    // The line pattern leaves gaps, which show up below as dark pixels on the line's own row.
    line->SetLinePattern(0xCCCC);
    line->LineColor.SetColor(1, 1, 0, 1);
    line->AddNode(-3, 0.5, 0);
    line->AddNode(3, 0.5, 0);

    // A plane seen from behind (turned 180 degrees) still shows; its 2 x 1
    // texture repeats twice along X.
    QImage tex(2, 1, QImage::Format_RGB888);
    tex.setPixelColor(0, 0, QColor(255, 0, 0));
    tex.setPixelColor(1, 0, QColor(0, 0, 255));
    auto* plane = s.scene.Objects().AddNewChild<TGLPlane>("Back");
    plane->SetWidth(2);
    plane->SetHeight(0.8);
    plane->Position.SetPoint(0, -0.6, 0);
    plane->SetTurnAngle(180);
    plane->SetXTiles(2);
    plane->Material.Texture.SetDisabled(false);
    // Assign takes the QImage directly, without a file.
    plane->Material.Texture.Image.Assign(tex);

    const QImage img = Picture();
    const int row = kH / 2 - 15;  // y = 0.5 by hand: 0.5/2.5·75
    int yellow = 0, dark = 0;
    // A margin of 20 pixels at each side. A stippled line yields both yellow and dark pixels along
    // this row.
    for (int x = 20; x < kW - 20; ++x) {
        const QColor c = img.pixelColor(x, row);
        if (c.red() > 200 && c.green() > 200 && c.blue() < 60)
            ++yellow;
        else if (c.red() < 40 && c.green() < 40)
            ++dark;
    }
    EXPECT_GT(yellow, 40);
    EXPECT_GT(dark, 40);

    int red = 0, blue = 0;
    // The plane's centre is 0.6 units down, 18 pixels, and its height of 0.8 spans ±12 pixels
    // around it.
    const int prow = kH / 2 + 18;
    // The plane's half-width of 1 unit is 30 pixels, so ±28 stays on it. Two tiles of a red and
    // blue texture show both colours.
    for (int x = kW / 2 - 28; x < kW / 2 + 28; ++x) {
        const QColor c = img.pixelColor(x, prow);
        red += c.red() > 150 && c.blue() < 100;
        blue += c.blue() > 150 && c.red() < 100;
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(blue, 10);
    // The one texture is uploaded once.
    EXPECT_EQ(viewer.Renderer()->TexturesUploaded(), 1);
}

TEST_F(Viewer, HeightFieldWithPerPointColours)
{
    // A tilted surface seen from behind (two-sided), coloured by x: red where
    // x < 0, blue where x > 0.
    auto* field = s.scene.Objects().AddNewChild<TGLHeightField>("Surface");
    field->SetTurnAngle(180);
    // Turned 180 degrees, the surface shows its back, which SetTwoSided keeps drawn.
    field->SetTwoSided(true);
    field->SetColorMode(hfcmEmission);
    // Samples every 0.1 from -1.5 to 1.5 in x and from -1 to 1 in y.
    field->SetXSamplingScale(-1.5, 1.5, 0.1);
    field->SetYSamplingScale(-1, 1, 0.1);
    // Called for each sample with its x and y. It sets the height z and the point's colour, which
    // hfcmEmission uses as emission.
    field->SetOnGetHeight([](float x, float y, float& z, TColorVector& c) {
        z = 0.2f * y;
        c = x < 0 ? TColorVector{1, 0, 0, 1} : TColorVector{0, 0, 1, 1};
    });
    const QImage img = Picture();
    // Turned 180 degrees, the field's -x side is on the screen's right.
    ExpectColor(img, kW / 2 + 25, kH / 2, 255, 0, 0, 40);
    ExpectColor(img, kW / 2 - 25, kH / 2, 0, 0, 255, 40);
    // The corner shows the unset background, black within 2.
    ExpectColor(img, 3, 3, 0, 0, 0, 2);
}

TEST_F(Viewer, ArrowLinePointsAlongItsDirection)
{
    auto* arrow = s.scene.Objects().AddNewChild<TGLArrowLine>("XArrow");
    arrow->SetHeight(3);
    arrow->SetBottomRadius(0.05);
    arrow->SetTopRadius(0.05);
    arrow->SetTopArrowHeadHeight(0.5);
    arrow->SetTopArrowHeadRadius(0.3);
    arrow->SetOrientation({1, 0, 0}, {0, 0, -1});
    arrow->Material.FrontProperties.Emission.SetColor(1, 0, 0);
    const QImage img = Picture();
    // By hand: 30 pixels per unit; the shaft runs from x = -1.5 to 1.0, the head
    // (0.3 wide) from 1.0 to 1.5.
    ExpectColor(img, kW / 2 - 30, kH / 2, 255, 0, 0);
    // +33 pixels is 1.1 units, in the head. 6 pixels up, 0.2 units, is inside the head's 0.3
    // radius.
    ExpectColor(img, kW / 2 + 33, kH / 2 - 6, 255, 0, 0);
    // At the same height over the shaft, whose radius is 0.05, nothing is drawn.
    ExpectColor(img, kW / 2 - 30, kH / 2 - 6, 0, 0, 0, 3);
    // +60 pixels is 2 units, past the tip at 1.5.
    ExpectColor(img, kW / 2 + 60, kH / 2, 0, 0, 0, 3);
}

TEST_F(Viewer, HeadUpTextOverThePicture)
{
    s.RedCube();
    auto* hud = s.scene.Objects().AddNewChild<TGLHUDText>("HUDText");
    hud->Position.SetPoint(10, 20, 0);
    hud->SetFontSize(14);
    hud->ModulateColor.SetColor(0, 1, 0, 1);
    hud->SetText("Active behavior: Explore");
    // Counts pixels where green dominates in the rectangle, with its right and bottom edges
    // included.
    auto greenIn = [](const QImage& img, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.green() > 150 && c.red() < 100;
            }
        return n;
    };
    const QRect textBox(8, 2, 150, 22);
    QImage img = Picture();
    EXPECT_GT(greenIn(img, textBox), 20);
    // Below the centre and clear of the text, the cube stays red.
    ExpectColor(img, kW / 2, kH / 2 + 10, 255, 0, 0);
    hud->SetVisible(false);
    // Hidden, the text leaves no green pixel in the box.
    EXPECT_EQ(greenIn(Picture(), textBox), 0);

    // Offscreen pictures carry the text too (frames of a recording).
    hud->SetVisible(true);
    TGLOffscreenRenderer r;
    EXPECT_GT(greenIn(r.RenderToImage(&s.scene, s.camera, kW, kH).convertToFormat(QImage::Format_RGB32), textBox), 20);
}

TEST_F(Viewer, SpaceTextIsASolidLetter)
{
    // A centred "I" one unit high is a bar about 0.1 wide at x = 0, from the
    // baseline up; an "O" has a hole in its middle.
    auto* i = s.scene.Objects().AddNewChild<TGLSpaceText>("ILabel");
    i->SetText("I");
    i->SetAlignment(taCenter);
    i->SetExtrusion(0.05);
    i->Position.SetPoint(-1, -0.3, 0);
    i->Material.FrontProperties.Emission.SetColor(1, 0, 0);
    auto* o = s.scene.Objects().AddNewChild<TGLSpaceText>("OLabel");
    o->SetText("O");
    o->SetAlignment(taCenter);
    o->Position.SetPoint(1, -0.3, 0);
    o->Material.FrontProperties.Emission.SetColor(0, 1, 0);
    const QImage img = Picture();
    // By hand: 30 pixels per unit; the letters' middle is near 0.35 units up.
    const int row = kH / 2 + 9 - 10;
    ExpectColor(img, kW / 2 - 30, row, 255, 0, 0, 40);
    // 8 pixels right of the I's centre is about 0.27 units, beyond its bar.
    ExpectColor(img, kW / 2 - 30 + 8, row, 0, 0, 0, 3);
    int green = 0;
    // Scans ±15 pixels, half a unit, around the O's centre at +1 unit.
    for (int x = kW / 2 + 30 - 15; x <= kW / 2 + 30 + 15; ++x)
        green += img.pixelColor(x, row).green() > 150;
    EXPECT_GE(green, 4);                             // the O's two sides
    ExpectColor(img, kW / 2 + 30, row, 0, 0, 0, 3);  // and its hole
}

TEST_F(Viewer, LitObjectsAndArtifactPicture)
{
    // A small arena-like scene for a person to look at.
    TGLScene& scene = s.scene;
    s.camera->Position.SetPoint(1, 2, 0.5);
    // After the camera is placed above and to the side, AdjustDistanceToTarget sets its distance
    // to the target to 2.2.
    s.camera->AdjustDistanceToTarget(2.2);
    s.camera->SetNearPlaneBias(0.001);
    auto* light = scene.Objects().AddNewChild<TGLLightSource>();
    light->Position.SetPoint(10, 10, 30);
    light->SpotDirection.SetPoint(0, 0, 0);
    auto* world = scene.Objects().AddNewChild<TGLDummyCube>();
    world->SetObjectsSorting(osRenderFarthestFirst);

    QImage tiles(16, 16, QImage::Format_RGB888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            tiles.setPixelColor(x, y, ((x / 8) ^ (y / 8)) ? QColor(200, 200, 190) : QColor(90, 70, 50));
    auto* floor = scene.Objects().AddNewChild<TGLPlane>("Floor");
    floor->SetWidth(4);
    floor->SetHeight(3);
    // Pitched 90 degrees, the plane lies flat as a floor; with 4 x 3 tiles on a 4 x 3 plane, the
    // texture repeats once per unit.
    floor->SetPitchAngle(90);
    floor->SetXTiles(4);
    floor->SetYTiles(3);
    floor->Material.Texture.SetDisabled(false);
    floor->Material.Texture.Image.Assign(tiles);

    auto* wall = world->AddNewChild<TGLCube>("Wall1");
    wall->SetCubeWidth(4);
    wall->SetCubeHeight(0.5);
    wall->SetCubeDepth(0.05);
    wall->Position.SetPoint(0, 0.25, -1.5);
    wall->Material.FrontProperties.Emission.SetColor(0.6, 0.3, 0.1);
    auto* glass = world->AddNewChild<TGLCube>("Glass");
    glass->SetCubeWidth(3);
    glass->SetCubeHeight(0.5);
    glass->SetCubeDepth(0.05);
    glass->Position.SetPoint(-2, 0.25, 0);
    glass->SetTurnAngle(90);
    glass->Material.FrontProperties.Emission.SetColor(0.1, 0.3, 0.5);
    glass->Material.SetBlendingMode(bmAdditive);
    auto* can = world->AddNewChild<TGLCylinder>("Can");
    can->SetBottomRadius(0.1);
    can->SetTopRadius(0.1);
    can->SetHeight(0.3);
    can->Position.SetPoint(0.8, 0.15, -0.5);
    can->Material.FrontProperties.Emission.SetColor(0.8, 0.1, 0.1);
    auto* robot = world->AddNewChild<TGLCylinder>("Robot");
    robot->SetBottomRadius(0.1);
    robot->SetTopRadius(0.1);
    robot->SetHeight(0.08);
    robot->Position.SetPoint(0, 0.04, 0);
    robot->Material.FrontProperties.Emission.SetColor(0.5, 0.5, 0.9);
    auto* sphere = world->AddNewChild<TGLSphere>("IRSensorSphere1");
    sphere->SetRadius(0.02);
    sphere->Position.SetPoint(0.1, 0.04, 0);
    sphere->Material.FrontProperties.Emission.SetColor(1, 0, 0);
    auto* opening = world->AddNewChild<TGLLines>("IRSensorOpening1");
    opening->SetNodesAspect(lnaInvisible);
    opening->SetLinePattern(0xCCCC);
    opening->LineColor.SetColor(1, 1, 0, 1);
    opening->AddNode(0.6, 0.04, -0.3);
    opening->AddNode(0, 0.04, 0);
    opening->AddNode(0.6, 0.04, 0.3);

    auto* label = world->AddNewChild<TGLSpaceText>("Label");
    label->SetText("Arena");
    label->SetAlignment(taCenter);
    label->SetExtrusion(0.05);
    label->Scale.SetPoint(0.5, 0.5, 1);
    label->Position.SetPoint(0, 0.55, -1.5);
    label->Material.FrontProperties.Diffuse.SetColor(1, 0.5, 0);
    auto* hud = scene.Objects().AddNewChild<TGLHUDText>("HUD");
    hud->Position.SetPoint(8, 18, 0);
    hud->SetText("Active behavior: Explore");

    viewer.resize(400, 300);
    const QImage img = Picture();
    // The picture is saved for a person to look at. The checks below use the image in memory.
    EXPECT_TRUE(img.save(QString::fromStdString(ArtifactsDir() + "/scene3d.png")));

    // The picture is not uniform: floor, walls, robot and background differ.
    std::vector<QRgb> seen;
    // Every 10th pixel in both directions is 40 x 30 = 1200 samples, which must hold more than 20
    // distinct colours.
    for (int y = 0; y < img.height(); y += 10)
        for (int x = 0; x < img.width(); x += 10)
            if (std::find(seen.begin(), seen.end(), img.pixel(x, y)) == seen.end())
                seen.push_back(img.pixel(x, y));
    EXPECT_GT(seen.size(), 20u);
    // The robot stands at the target, in the middle of the picture.
    const QColor mid = img.pixelColor(200, 150);
    EXPECT_GT(mid.blue(), 200);
    EXPECT_GT(mid.red(), 100);
}

TEST_F(Viewer, RepaintsOnlyAfterRealChanges)
{
    auto* cube = s.RedCube();
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    // However slow the machine, the first frame comes, and the window system's
    // own repaints of a new window are over before the count is taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.FramesRendered() > 0; }, 60000));
    int frames = viewer.FramesRendered();
    // Waits until FramesRendered has stayed the same for three checks in a row, 50 ms apart, or
    // until 100 rounds have passed.
    for (int quiet = 0, rounds = 0; quiet < 3 && rounds < 100; ++rounds) {
        QTest::qWait(50);
        quiet = viewer.FramesRendered() == frames ? quiet + 1 : 0;
        frames = viewer.FramesRendered();
    }
    // Each setter is given the value the scene already has, which must not count as a change or
    // cause a repaint.
    cube->Position.SetPoint(0, 0, 0);
    cube->SetTurnAngle(0);
    cube->Material.FrontProperties.Emission.SetColor(1, 0, 0, 1);
    viewer.Buffer.BackgroundColor.SetColor(0, 0, 0, 1);
    QTest::qWait(50);
    EXPECT_EQ(viewer.FramesRendered(), frames);
    // Turning by 10 degrees is a real change and must bring a new frame.
    cube->SetTurnAngle(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.FramesRendered() > frames; }, 60000));
}

// The mouse needs no OpenGL: these run everywhere.
struct Mouse : ::testing::Test {
    SmallScene s;
    TGLSceneViewer viewer;
    // There is no OpenGL check here: the mouse handlers are tested even where the viewer cannot
    // draw.
    Mouse()
    {
        viewer.resize(kW, kH);
        viewer.SetCamera(s.camera);
    }
};

// sendEvent delivers the event at once, so the handlers have run when it returns. The global
// position is the local point mapped through the widget.
void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

TEST_F(Mouse, HandlersGetButtonsKeysAndPositions)
{
    struct Call {
        char kind;
        int button;
        TShiftState shift;
        int x, y;
    };
    std::vector<Call> calls;
    viewer.OnMouseDown = [&](TGLSceneViewer* sender, TMouseButton b, TShiftState sh, int x, int y) {
        EXPECT_EQ(sender, &viewer);
        calls.push_back({'d', b, sh, x, y});
    };
    viewer.OnMouseMove = [&](TGLSceneViewer*, TShiftState sh, int x, int y) { calls.push_back({'m', -1, sh, x, y}); };
    viewer.OnMouseUp = [&](TGLSceneViewer*, TMouseButton b, TShiftState sh, int x, int y) {
        calls.push_back({'u', b, sh, x, y});
    };
    viewer.OnMouseWheel = [&](TGLSceneViewer*, TShiftState sh, int delta, int x, int y) {
        calls.push_back({'w', delta, sh, x, y});
    };

    SendMouse(&viewer, QEvent::MouseMove, {5, 6}, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Right pressed alone: mbRight, with ssRight in the shift state.
    SendMouse(&viewer, QEvent::MouseButtonPress, {10, 20}, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // Left pressed while right is held, with Shift: the state holds both buttons and ssShift.
    SendMouse(&viewer, QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton | Qt::RightButton,
              Qt::ShiftModifier);
    SendMouse(&viewer, QEvent::MouseMove, {12, 16}, Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
    // Only the right button still held, now with Control.
    SendMouse(&viewer, QEvent::MouseMove, {13, 16}, Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
    // On release no button or key remains, so the state is 0.
    SendMouse(&viewer, QEvent::MouseButtonRelease, {13, 16}, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    // A vertical wheel step of 120 with Alt. The test stores the delta in the button field.
    QWheelEvent wheel(QPointF(30, 40), viewer.mapToGlobal(QPointF(30, 40)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::AltModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&viewer, &wheel);

    // One move, two presses, two moves, one release and one wheel make 7 calls.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].kind, 'm');
    EXPECT_EQ(calls[0].shift, 0u);
    EXPECT_EQ(calls[0].x, 5);
    EXPECT_EQ(calls[1].kind, 'd');
    EXPECT_EQ(calls[1].button, mbRight);
    EXPECT_EQ(calls[1].shift, ssRight);
    EXPECT_EQ(calls[2].button, mbLeft);
    EXPECT_EQ(calls[2].shift, ssLeft | ssRight | ssShift);
    EXPECT_EQ(calls[3].shift, ssLeft | ssRight | ssShift);
    EXPECT_EQ(calls[3].y, 16);
    EXPECT_EQ(calls[4].shift, ssRight | ssCtrl);
    EXPECT_EQ(calls[5].kind, 'u');
    EXPECT_EQ(calls[5].shift, 0u);
    EXPECT_EQ(calls[6].kind, 'w');
    EXPECT_EQ(calls[6].button, 120);
    EXPECT_EQ(calls[6].shift, ssAlt);
    EXPECT_EQ(calls[6].x, 30);
}

TEST_F(Mouse, AFailingHandlerShowsTheErrorBox)
{
    std::vector<platform::ShownBox> boxes;
    // The hook records message boxes instead of showing them. It is cleared before the assertions,
    // so later tests are not affected.
    platform::SetMessageBoxHook([&](const platform::ShownBox& b) { boxes.push_back(b); });
    viewer.OnMouseMove = [](TGLSceneViewer*, TShiftState, int, int) { throw std::runtime_error("camera lost"); };
    // The exception thrown by the handler does not escape sendEvent; it becomes one error box
    // carrying its message.
    SendMouse(&viewer, QEvent::MouseMove, {5, 6}, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    platform::SetMessageBoxHook({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, platform::BoxKind::Error);
    EXPECT_EQ(boxes[0].text, "camera lost");
}

TEST_F(Mouse, ClicksOverTheDrawnSceneReachTheViewer)
{
    std::vector<QPoint> downs;
    TShiftState shift = 0;
    viewer.OnMouseDown = [&](TGLSceneViewer*, TMouseButton, TShiftState sh, int x, int y) {
        downs.push_back({x, y});
        shift = sh;
    };
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    // Through the window handle, the press goes through the window system and arrives at the same
    // point in widget coordinates.
    QTest::mousePress(viewer.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    QTest::mouseRelease(viewer.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], QPoint(30, 40));
    EXPECT_EQ(shift, ssLeft);
}

TEST_F(Viewer, SurvivesTheSceneGoingFirst)
{
    // A scene of its own, destroyed while the viewer still points at its camera.
    auto scene = std::make_unique<SmallScene>();
    scene->RedCube()->Material.Texture.SetDisabled(false);
    QImage tex(4, 4, QImage::Format_RGB888);
    tex.fill(Qt::green);
    scene->scene.Objects().FindChild("RedCube", true)->SetVisible(true);
    // FindChild searches the whole tree by name; the cast reaches the cube's material so that the
    // green texture can be assigned.
    static_cast<TGLCube*>(scene->scene.Objects().FindChild("RedCube", true))->Material.Texture.Image.Assign(tex);
    viewer.SetCamera(scene->camera);
    ExpectColor(Picture(), kW / 2, kH / 2, 0, 255, 0);
    // Destroying the scene clears the viewer's camera. The next render shows only the black
    // background, with no texture left uploaded.
    scene.reset();
    EXPECT_EQ(viewer.Camera(), nullptr);
    ExpectColor(Picture(), kW / 2, kH / 2, 0, 0, 0, 2);
    EXPECT_EQ(viewer.Renderer()->TexturesUploaded(), 0);
}

TEST_F(Viewer, ACameraThatGoesLeavesTheBackground)
{
    s.RedCube();
    viewer.Buffer.BackgroundColor.SetColor(0, 0, 1);
    ExpectColor(Picture(), kW / 2, kH / 2, 255, 0, 0);
    // RemoveChild hands back the camera, and reset destroys it at once; the viewer must drop it.
    s.scene.Cameras().RemoveChild(s.camera).reset();
    EXPECT_EQ(viewer.Camera(), nullptr);
    ExpectColor(Picture(), kW / 2, kH / 2, 0, 0, 255, 2);
}

TEST(Offscreen, RendersWithoutAWindow)
{
    // There is no fixture here, so the test calls RequireOpenGL itself.
    RequireOpenGL();
    SmallScene s;
    s.RedCube();
    TGLOffscreenRenderer r;
    // A green background keeps the corners apart from the red cube.
    r.Buffer.BackgroundColor.SetColor(0, 1, 0);
    const QImage img = r.RenderToImage(&s.scene, s.camera, 160, 120).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(160, 120));
    ExpectColor(img, 80, 60, 255, 0, 0);
    ExpectColor(img, 3, 3, 0, 255, 0, 2);
    // The top row of the image is the top of the view.
    s.target->Position.SetPoint(0, -1.2, 0);
    // With 120 rows, 60 pixels cover 2.5 units at distance 5, which is 24 pixels per unit. The
    // cube stays at the origin, so it appears 1.2 units above the view's centre, toward row 0.
    s.camera->Position.SetPoint(0, -1.2, 5);
    const QImage moved = r.RenderToImage(&s.scene, s.camera, 160, 120).convertToFormat(QImage::Format_RGB32);
    ExpectColor(moved, 80, 60 - 29, 255, 0, 0);  // 1.2 units, 24 pixels each
}

}  // namespace

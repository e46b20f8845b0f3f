// The robot model: its parts after GenerateRobot and after MoveRobot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene3d/GLErrors.h"
#include "simulation/DifferentiallySteeredBody.h"
#include "simulation/IRSensor.h"
#include "tests/viewer/ViewerTestSupport.h"

using namespace taviro;
using namespace scene3d;
using namespace viewertest;

namespace {

// Headings and sensor directions are in radians; GenerateRobot reports the body's turn in degrees,
// so a heading of Pi / 6 shows up as a TurnAngle of 30.
constexpr double Pi = 3.14159265358979323846;

// A sensor that is no IR sensor: it gets no parts, and its index is skipped.
class TBumper : public TSensor {
public:
    // Clone returns a copy of the concrete bumper type, as the TSensor override requires.
    std::unique_ptr<TSensor> Clone() const override { return std::make_unique<TBumper>(*this); }
    // The reading is a fixed 1x1 matrix, and Read and Reset do nothing, so the bumper never
    // changes state.
    TMatrix GetReading() const override { return TMatrix(1, 1); }
    void Read(const TArena&) override {}
    void Reset() override {}
};

// Position components go through SetVal with indices 1 to 3 for x, y and z. Direction and opening
// are in radians and range is in metres: an opening of 0.5 gives a fan of ±0.25 around the
// direction.
TIRSensorParameters IR(double x, double y, double z, double direction, double opening, double range)
{
    TIRSensorParameters p;
    p.RelativePosition.SetVal(1, x);
    p.RelativePosition.SetVal(2, y);
    p.RelativePosition.SetVal(3, z);
    p.RelativeDirection = direction;
    p.OpeningAngle = opening;
    p.Range = range;
    return p;
}

// Body radius 0.1 m, height 0.04 m, wheels 0.02 m; sensor 1 on the rim looking
// ahead, sensor 2 a bumper, sensor 3 on the left rim looking left, 1 cm up.
std::unique_ptr<TRobot> TestRobot(double x, double y, double heading)
{
    TDifferentiallySteeredBodyParameters bp;
    bp.Radius = 0.1;
    bp.Height = 0.04;
    bp.WheelRadius = 0.02;
    auto body = std::make_unique<TDifferentiallySteeredBody>(bp);
    // Sensors are fetched later with GetSensor(1) and GetSensor(3), and the part names end in 1
    // and 3, so this IR sensor is index 1, the bumper is 2 and the next IR sensor is 3.
    body->Sensors.AddSensor(TIRSensor(IR(0.1, 0, 0, 0, 0.5, 0.3)));
    body->Sensors.AddSensor(TBumper());
    body->Sensors.AddSensor(TIRSensor(IR(0, 0.1, 0.01, Pi / 2, 0.4, 0.2)));
    // Arena x and y map to scene X and -Z, and height maps to scene Y. This pose therefore places
    // the body at scene (x, Height / 2, -y).
    body->Coordinates.X = x;
    body->Coordinates.Y = y;
    body->Coordinates.Heading = heading;
    auto robot = std::make_unique<TRobot>();
    robot->Name = "Robot";
    robot->Body = std::move(body);
    return robot;
}

// dynamic_cast on a reference throws std::bad_cast when index 2, the bumper, is asked for, so only
// 1 and 3 are valid here.
TIRSensor& Sensor(TRobot& robot, int i) { return dynamic_cast<TIRSensor&>(robot.Body->Sensors.GetSensor(i)); }

void ExpectNode(const TGLLines& lines, int i, double x, double y, double z)
{
    // Tags any failed node check with its index, because the three EXPECTs alone would not say
    // which node failed.
    SCOPED_TRACE(i);
    EXPECT_NEAR(lines.Nodes[i].X(), x, Tol);
    EXPECT_NEAR(lines.Nodes[i].Y(), y, Tol);
    EXPECT_NEAR(lines.Nodes[i].Z(), z, Tol);
}

TEST(GenerateRobot, BodyWheelsAndPartsOfEachIRSensor)
{
    ModelViewer m;
    m.viewer.ShowSensors = true;
    auto robot = TestRobot(0.5, 0.25, Pi / 6);
    m.viewer.GenerateRobot(*robot);
    // The order is the body first, then sphere, direction line and opening fan for each IR sensor.
    // The bumper's index 2 is skipped, so 7 children in all.
    const char* names[] = {"Robot",           "IRSensorSphere1", "IRSensorDir1",    "IRSensorOpening1",
                           "IRSensorSphere3", "IRSensorDir3",    "IRSensorOpening3"};
    ASSERT_EQ(m.viewer.World->Count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m.Child(i)->Name(), names[i]);

    auto* body = As<TGLCylinder>(m.Child(0));
    ExpectCylinder(*body, 0.1, 0.1, 0.04);
    // Arena (0.5, 0.25) becomes scene X 0.5 and Z -0.25, and Y 0.02 is half the 0.04 body height.
    ExpectAt(*body, 0.5, 0.02, -0.25);
    EXPECT_NEAR(body->TurnAngle(), 30, 1e-5);
    ExpectEmission(*body, 0.5, 0.5, 0.9);
    ASSERT_EQ(body->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* wheel = As<TGLCylinder>(body->Children(i));
        EXPECT_EQ(wheel->Name(), "");
        ExpectCylinder(*wheel, 0.02, 0.02, 0.005);
        // Axle at wheel-radius height, half a disc outside the rim; left is +Z.
        ExpectAt(*wheel, 0, -0.02 + 0.02, i == 0 ? 0.1025 : -0.1025);
        EXPECT_FLOAT_EQ(wheel->TurnAngle(), 0);
        EXPECT_FLOAT_EQ(wheel->PitchAngle(), 90);
        ExpectEmission(*wheel, 0.2, 0.2, 0.2);
    }

    // Sensor 1 as if at heading 0: (0.6, 0.25) at 0.02 m; lines 0.3 + 0.1 long.
    auto* sphere = As<TGLSphere>(m.Child(1));
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.005f);
    // 0.6 is the body's 0.5 plus the sensor's relative x of 0.1, which is placed as if the heading
    // were 0 even though the body is turned 30 degrees.
    ExpectAt(*sphere, 0.6, 0.02, -0.25);
    ExpectEmission(*sphere, 0, 0, 0);
    EXPECT_TRUE(sphere->Visible());
    auto* dir = As<TGLLines>(m.Child(2));
    ASSERT_EQ(dir->Nodes.Count(), 2);
    ExpectNode(*dir, 0, 0.5, 0.02, -0.25);
    // The line runs from the body centre, not from the sensor: 0.5 + 0.1 rim + 0.3 range = 0.9.
    ExpectNode(*dir, 1, 0.9, 0.02, -0.25);
    EXPECT_EQ(dir->NodesAspect(), lnaInvisible);
    // 0xFFFF draws a solid line, while the fan below uses the dashed pattern 0xCCCC.
    EXPECT_EQ(dir->LinePattern(), 0xFFFF);
    auto* opening = As<TGLLines>(m.Child(3));
    ASSERT_EQ(opening->Nodes.Count(), 3);
    // The fan's outer nodes lie 0.4 out at ±0.25 rad, half of the 0.5 opening. The sine term is
    // negated because arena y becomes scene -Z.
    ExpectNode(*opening, 0, 0.5 + 0.4 * std::cos(0.25), 0.02, -(0.25 + 0.4 * std::sin(0.25)));
    ExpectNode(*opening, 1, 0.5, 0.02, -0.25);
    ExpectNode(*opening, 2, 0.5 + 0.4 * std::cos(-0.25), 0.02, -(0.25 + 0.4 * std::sin(-0.25)));
    EXPECT_EQ(opening->LinePattern(), 0xCCCC);
    EXPECT_EQ(opening->LineColor.Color(), (TColorVector{1, 1, 0, 1}));
    EXPECT_EQ(opening->NodesAspect(), lnaInvisible);

    // Sensor 3: (0.5, 0.35) at 0.03 m, looking along +y, 0.2 + 0.1 long.
    ExpectAt(*m.Child(4), 0.5, 0.03, -0.35);
    auto* dir3 = As<TGLLines>(m.Child(5));
    // 0.03 is the 0.02 mid-height plus the sensor's 0.01. The end -0.55 is -(0.25 + 0.1 rim + 0.2
    // range).
    ExpectNode(*dir3, 0, 0.5, 0.03, -0.25);
    ExpectNode(*dir3, 1, 0.5, 0.03, -0.55);
}

TEST(GenerateRobot, WithoutSensorsABodyAndTwoWheels)
{
    ModelViewer m;
    auto robot = TestRobot(0, 0, 0);
    TDifferentiallySteeredBodyParameters bp;
    bp.Radius = 0.05;
    bp.Height = 0.03;
    bp.WheelRadius = 0.005;
    // A fresh body has no sensors, so only the body and its two wheels are built.
    robot->Body = std::make_unique<TDifferentiallySteeredBody>(bp);
    m.viewer.GenerateRobot(*robot);
    ASSERT_EQ(m.viewer.World->Count(), 1);
    EXPECT_EQ(m.Child(0)->Count(), 2);
    // 0.0525 is 0.05 + 0.0025: the disc width stays 0.005 while the wheel radius shrinks to 0.005.
    ExpectAt(*m.Child(0)->Children(0), 0, -0.015 + 0.005, 0.0525);
}

TEST(GenerateRobot, HiddenSensorPartsExistAndStayHiddenWhenMoved)
{
    ModelViewer m;
    m.viewer.ShowSensors = false;
    auto robot = TestRobot(0, 0, 0);
    m.viewer.GenerateRobot(*robot);
    for (int i = 1; i < 7; ++i)
        EXPECT_FALSE(m.Child(i)->Visible()) << i;
    // MoveRobot places sensor parts from the absolute pose even while they are hidden, as the X of
    // 0.3 checks.
    Sensor(*robot, 1).AbsolutePosition.SetVal(1, 0.3);
    m.viewer.MoveRobot(*robot);
    EXPECT_FALSE(m.Child(1)->Visible());
    EXPECT_NEAR(m.Child(1)->Position.X(), 0.3, Tol);
    // The check box shows them at the next step.
    m.viewer.ShowSensors = true;
    m.viewer.MoveRobot(*robot);
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(m.Child(i)->Visible()) << i;
    // ShowSensors governs only the sensor parts; the body stays visible either way.
    EXPECT_TRUE(m.Child(0)->Visible());
}

TEST(MoveRobot, BodyAtThePoseAndSensorPartsAtTheirAbsolutePlaces)
{
    ModelViewer m;
    m.viewer.ShowSensors = true;
    auto robot = TestRobot(0, 0, 0);
    m.viewer.GenerateRobot(*robot);

    auto& c = dynamic_cast<TDifferentiallySteeredBody&>(*robot->Body).Coordinates;
    c.X = -0.4;
    c.Y = 0.7;
    c.Heading = -Pi / 2;
    TIRSensor& s1 = Sensor(*robot, 1);
    // MoveRobot takes sensor places from each sensor's absolute fields, not from the body pose.
    // These values are set by hand and need not match the body.
    s1.AbsolutePosition.SetVal(1, -0.4);
    s1.AbsolutePosition.SetVal(2, 0.6);
    s1.AbsolutePosition.SetVal(3, 0.02);
    s1.AbsoluteDirection = -Pi / 2;
    // The reading drives the sphere's red emission: 0.25 gives (0.25, 0, 0), and sensor 3's
    // reading of 1 gives full red.
    s1.Reading = 0.25;
    TIRSensor& s3 = Sensor(*robot, 3);
    s3.AbsolutePosition.SetVal(1, -0.3);
    s3.AbsolutePosition.SetVal(2, 0.7);
    s3.AbsolutePosition.SetVal(3, 0.03);
    s3.AbsoluteDirection = 0;
    s3.Reading = 1;
    m.viewer.MoveRobot(*robot);

    auto* body = m.Child(0);
    // The body keeps half its height on scene Y, and Heading -Pi / 2 becomes -90 degrees.
    ExpectAt(*body, -0.4, 0.02, -0.7);
    EXPECT_NEAR(body->TurnAngle(), -90, 1e-5);
    // The wheels ride along unchanged.
    ExpectAt(*body->Children(0), 0, 0, 0.1025);

    auto* sphere1 = As<TGLSphere>(m.Child(1));
    ExpectAt(*sphere1, -0.4, 0.02, -0.6);
    ExpectEmission(*sphere1, 0.25, 0, 0);
    // Lines start at the sensor now and are Range long: 0.3 straight down -y.
    auto* dir1 = As<TGLLines>(m.Child(2));
    ExpectNode(*dir1, 0, -0.4, 0.02, -0.6);
    // Pointing along arena -y, the line goes from arena y 0.6 to 0.3, which is scene Z -0.6 to
    // -0.3.
    ExpectNode(*dir1, 1, -0.4, 0.02, -0.3);
    auto* open1 = As<TGLLines>(m.Child(3));
    // a and b are the fan edges, each 0.25 rad on either side of the -Pi / 2 direction.
    const double a = -Pi / 2 + 0.25, b = -Pi / 2 - 0.25;
    ExpectNode(*open1, 0, -0.4 + 0.3 * std::cos(a), 0.02, -(0.6 + 0.3 * std::sin(a)));
    ExpectNode(*open1, 1, -0.4, 0.02, -0.6);
    ExpectNode(*open1, 2, -0.4 + 0.3 * std::cos(b), 0.02, -(0.6 + 0.3 * std::sin(b)));

    auto* sphere3 = As<TGLSphere>(m.Child(4));
    ExpectAt(*sphere3, -0.3, 0.03, -0.7);
    ExpectEmission(*sphere3, 1, 0, 0);
    auto* dir3 = As<TGLLines>(m.Child(5));
    // Direction 0 points along +x: -0.3 + 0.2 range = -0.1.
    ExpectNode(*dir3, 1, -0.1, 0.03, -0.7);
}

TEST(MoveRobot, RimSensorLinesEndWhereTheyDidAtBuildTime)
{
    // The template robot's sensors sit on the rim looking outward: after the
    // first move the lines start at the sensor but end at the same points.
    ModelViewer m;
    auto robot = TestRobot(0, 0, 0);
    m.viewer.GenerateRobot(*robot);
    auto* dir = As<TGLLines>(m.Child(2));
    // At build time the end is 0 + 0.1 rim + 0.3 range = 0.4. After the move it is sensor x 0.1 +
    // 0.3 range, which is the same 0.4.
    const float endX = dir->Nodes[1].X(), endZ = dir->Nodes[1].Z();
    auto& body = dynamic_cast<TDifferentiallySteeredBody&>(*robot->Body);
    Sensor(*robot, 1).UpdatePose(0, 0, body.Height / 2, 0);
    m.viewer.MoveRobot(*robot);
    EXPECT_NEAR(dir->Nodes[0].X(), 0.1, Tol);
    EXPECT_NEAR(dir->Nodes[1].X(), endX, Tol);
    EXPECT_NEAR(dir->Nodes[1].Z(), endZ, Tol);
}

TEST(MoveRobot, MissingOrForeignPartsAreSkipped)
{
    ModelViewer m;
    auto robot = TestRobot(0, 0, 0);
    m.viewer.GenerateRobot(*robot);
    // Sphere 1 gone, direction line 3 replaced by a cube of the same name.
    m.viewer.World->RemoveChild(m.Child(1));
    m.viewer.World->RemoveChild(m.viewer.FindObject("IRSensorDir3"));
    m.viewer.World->AddNewChild<TGLCube>("IRSensorDir3")->SetVisible(false);
    m.viewer.ShowSensors = true;
    Sensor(*robot, 3).AbsolutePosition.SetVal(1, 0.2);
    EXPECT_NO_THROW(m.viewer.MoveRobot(*robot));
    auto* cube = m.viewer.FindObject("IRSensorDir3");
    EXPECT_TRUE(cube->Visible());
    ExpectAt(*cube, 0, 0, 0);
    // Skipping broken parts does not stop later parts of the same robot from being placed.
    ExpectAt(*m.viewer.FindObject("IRSensorSphere3"), 0.2, 0, 0);

    // A robot whose name finds nothing leaves every body where it is.
    robot->Name = "Other";
    dynamic_cast<TDifferentiallySteeredBody&>(*robot->Body).Coordinates.X = 1;
    m.viewer.MoveRobot(*robot);
    // The body keeps its build-time place (0, 0.02, 0) although Coordinates.X is now 1.
    ExpectAt(*m.viewer.FindObject("Robot"), 0, 0.02, 0);
}

TEST(MoveRobot, AnUnnamedRobotMovesNoUnnamedPart)
{
    ModelViewer m;
    auto& slab = Make<TFloor>(m.arena, "Slab", 0, 0, 0);
    slab.Height = 0.1;
    slab.HasCover = true;
    // The arena is built first, so the slab is World's first child and its unnamed cover is the
    // first unnamed part a lookup could reach.
    m.viewer.Generate3DArena();
    auto robot = TestRobot(0, 0, 0);
    robot->Name = "";
    m.viewer.GenerateRobot(*robot);
    dynamic_cast<TDifferentiallySteeredBody&>(*robot->Body).Coordinates.X = 1;
    m.viewer.MoveRobot(*robot);
    // The cover stays at its built height rather than being moved to the robot's x of 1.
    ExpectAt(*m.Child(0)->Children(0), 0, 0.055, 0);
}

TEST(GenerateRobot, NeedsADifferentiallySteeredBody)
{
    ModelViewer m;
    TRobot robot;
    robot.Name = "Robot";
    // A robot without a differentially steered body is rejected before any part is added to World.
    EXPECT_THROW(m.viewer.GenerateRobot(robot), platform::Exception);
    EXPECT_EQ(m.viewer.World->Count(), 0);
    // MoveRobot tolerates the same robot and does not throw.
    EXPECT_NO_THROW(m.viewer.MoveRobot(robot));
}

}  // namespace

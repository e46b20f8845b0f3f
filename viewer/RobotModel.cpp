// The robot in the view: a body cylinder with two wheel discs and, per IR
// sensor, a sphere that glows red with the reading, a direction line and a
// dashed yellow line along the edges of the sensor's cone.
#include <cmath>

#include "platform/Exceptions.h"
#include "simulation/ArenaScene.h"
#include "simulation/DifferentiallySteeredBody.h"
#include "simulation/IRSensor.h"
#include "viewer/Simulation3DViewer.h"

namespace taviro {

using namespace scene3d;

namespace {

// Degrees per radian, 180 / π: a heading of π/2 becomes 90.
constexpr double RadToDegFactor = 57.29577951308232;

// GenerateRobot raises for a body of any other kind, while MoveRobot skips such a robot silently.
const TDifferentiallySteeredBody& BodyOf(const TRobot& robot)
{
    const auto* body = dynamic_cast<const TDifferentiallySteeredBody*>(robot.Body.get());
    if (!body)
        throw platform::Exception("The robot \"" + robot.Name + "\" has no differentially steered body to show.");
    return *body;
}

// A disc 0.005 thick, pitched 90 so its axle runs sideways, placed beside the body at z =
// ±(bodyRadius + 0.0025), with + on the left: radius 0.1 gives ±0.1025.
void AddWheel(TGLCylinder& body, double wheelRadius, double bodyHeight, double bodyRadius, bool left)
{
    auto* wheel = body.AddNewChild<TGLCylinder>();
    wheel->SetBottomRadius(wheelRadius);
    wheel->SetTopRadius(wheel->BottomRadius());
    wheel->SetHeight(0.005);
    // The axle lies at wheel-radius height above the floor, half a disc beside
    // the rim.
    const double z = bodyRadius + double(wheel->Height()) / 2;
    wheel->Position.SetPoint(0, -bodyHeight / 2 + double(wheel->BottomRadius()), left ? z : -z);
    wheel->SetTurnAngle(0);
    wheel->SetPitchAngle(90);
    wheel->Material.FrontProperties.Emission.SetColor(0.2, 0.2, 0.2, 1);
}

}  // namespace

void TSimulation3DViewer::GenerateRobot(const TRobot& robot)
{
    // Raises before anything is removed, so a robot without such a body leaves the old model in
    // place.
    const TDifferentiallySteeredBody& b = BodyOf(robot);
    // A model built before for this viewer goes first, so its names are free.
    for (const std::string& name : RobotPartNames_)
        if (TGLBaseSceneObject* old = World->FindChild(name, true))
            World->RemoveChild(old);
    RobotPartNames_.clear();

    const TCoordinates& c = b.Coordinates;
    const double x = c.GetCMPos(1), y = c.GetCMPos(2);

    // Sensor parts are direct children of World, not of the body, so MoveRobot must place each one
    // on its own.
    auto* body = World->AddNewChild<TGLCylinder>(robot.Name);
    // An unnamed body cannot be told from other unnamed parts later: it stays.
    if (!robot.Name.empty())
        RobotPartNames_.push_back(robot.Name);
    body->SetBottomRadius(b.Radius);
    body->SetTopRadius(body->BottomRadius());
    body->SetHeight(b.Height);
    body->Position.SetPoint(x, b.Height / 2, -y);
    body->SetTurnAngle(c.Heading * RadToDegFactor);
    body->Material.FrontProperties.Emission.SetColor(0.5, 0.5, 0.9, 1);
    AddWheel(*body, b.LeftWheel.Radius, b.Height, b.Radius, true);
    AddWheel(*body, b.RightWheel.Radius, b.Height, b.Radius, false);

    for (int i = 1; i <= b.Sensors.GetNumberOfSensors(); ++i) {
        const auto* s = dynamic_cast<const TIRSensor*>(&b.Sensors.GetSensor(i));
        if (!s)
            continue;
        const double d = s->RelativeDirection;
        // The lines reach the range beyond the body's rim, measured from the robot's centre: Range
        // 0.3 and Radius 0.1 give 0.4.
        const double L = s->Range + b.Radius;
        // Where the sensor sits with the robot at heading 0: the relative
        // position is not turned.
        const double px = x + s->RelativePosition.GetVal(1);
        const double py = y + s->RelativePosition.GetVal(2);
        // The relative height counts from the body's mid-height.
        const double pz = s->RelativePosition.GetVal(3) + b.Height / 2;

        // Parts are named by sensor index, which is the key MoveRobot looks them up by; each name
        // is recorded so the next build can remove it.
        const std::string sphereName = SensorPartSceneName(SensorSphereSceneName, i);
        auto* sphere = World->AddNewChild<TGLSphere>(sphereName);
        RobotPartNames_.push_back(sphereName);
        sphere->SetRadius(0.005);
        sphere->Position.SetPoint(px, pz, -py);
        // Black until MoveRobot applies the first reading.
        sphere->Material.FrontProperties.Emission.SetColor(0, 0, 0, 1);
        // Visibility follows ShowSensors at build time; MoveRobot applies it again on each call.
        sphere->SetVisible(ShowSensors);

        const std::string dirName = SensorPartSceneName(SensorDirectionSceneName, i);
        auto* dir = World->AddNewChild<TGLLines>(dirName);
        RobotPartNames_.push_back(dirName);
        dir->SetNodesAspect(lnaInvisible);
        dir->AddNode(x, pz, -y);
        // Direction d is measured from the arena's x axis; scene z is -y, as for every part.
        dir->AddNode(x + std::cos(d) * L, pz, -(y + std::sin(d) * L));
        dir->SetVisible(ShowSensors);

        const std::string openingName = SensorPartSceneName(SensorOpeningSceneName, i);
        auto* opening = World->AddNewChild<TGLLines>(openingName);
        RobotPartNames_.push_back(openingName);
        opening->SetLinePattern(0xCCCC);
        opening->LineColor.SetColor(1, 1, 0, 1);
        opening->SetNodesAspect(lnaInvisible);
        // The cone's two edges: an opening of 0.5 at direction 0 gives ±0.25, drawn as edge, robot
        // centre, edge.
        const double a1 = d + s->OpeningAngle / 2, a2 = d - s->OpeningAngle / 2;
        opening->AddNode(x + std::cos(a1) * L, pz, -(y + std::sin(a1) * L));
        opening->AddNode(x, pz, -y);
        opening->AddNode(x + std::cos(a2) * L, pz, -(y + std::sin(a2) * L));
        opening->SetVisible(ShowSensors);
    }
    // One structure notice after every part has been added.
    Scene->Objects().StructureChanged();
}

void TSimulation3DViewer::MoveRobot(const TRobot& robot)
{
    const auto* b = dynamic_cast<const TDifferentiallySteeredBody*>(robot.Body.get());
    if (!b)
        return;
    const TCoordinates& c = b->Coordinates;
    // An unnamed robot would find some unnamed part instead of its body.
    if (!robot.Name.empty())
        if (TGLBaseSceneObject* g = FindObject(robot.Name)) {
            g->Position.SetPoint(c.GetCMPos(1), b->Height / 2, -c.GetCMPos(2));
            g->SetTurnAngle(c.Heading * RadToDegFactor);
        }

    for (int i = 1; i <= b->Sensors.GetNumberOfSensors(); ++i) {
        const auto* s = dynamic_cast<const TIRSensor*>(&b->Sensors.GetSensor(i));
        if (!s)
            continue;
        // Here the lines start at the sensor's absolute position and reach Range, whereas
        // GenerateRobot drew them from the robot's centre to Range plus the body radius.
        const double ax = s->AbsolutePosition.GetVal(1), ay = s->AbsolutePosition.GetVal(2),
                     az = s->AbsolutePosition.GetVal(3);
        const double a = s->AbsoluteDirection, r = s->Range, w = s->OpeningAngle;
        // Places a node r along direction t from the sensor, at the sensor's height.
        auto edge = [&](TGLCoordinates& node, double t) {
            node.SetPoint(ax + std::cos(t) * r, az, -(ay + std::sin(t) * r));
        };

        if (TGLBaseSceneObject* sphere = FindObject(SensorPartSceneName(SensorSphereSceneName, i))) {
            sphere->Position.SetPoint(ax, az, -ay);
            if (auto* glSphere = dynamic_cast<TGLSphere*>(sphere))
                glSphere->Material.FrontProperties.Emission.SetColor(s->Reading, 0, 0, 1);
            sphere->SetVisible(ShowSensors);
        }
        if (TGLBaseSceneObject* found = FindObject(SensorPartSceneName(SensorDirectionSceneName, i))) {
            // The node-count check leaves a part of another shape under this name untouched, apart
            // from its visibility.
            if (auto* lines = dynamic_cast<TGLLines*>(found); lines && lines->Nodes.Count() >= 2) {
                lines->Nodes[0].SetPoint(ax, az, -ay);
                edge(lines->Nodes[1], a);
            }
            found->SetVisible(ShowSensors);
        }
        if (TGLBaseSceneObject* found = FindObject(SensorPartSceneName(SensorOpeningSceneName, i))) {
            if (auto* lines = dynamic_cast<TGLLines*>(found); lines && lines->Nodes.Count() >= 3) {
                edge(lines->Nodes[0], a + w / 2);
                lines->Nodes[1].SetPoint(ax, az, -ay);
                edge(lines->Nodes[2], a - w / 2);
            }
            found->SetVisible(ShowSensors);
        }
    }
}

}  // namespace taviro

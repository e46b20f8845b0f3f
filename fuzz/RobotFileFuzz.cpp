// kestolib's robot file reader on any text: a robot it accepts is one the
// simulation can use, whose simulated quantities stay finite even at the
// longest time step the evolution window takes; a file it refuses leaves the
// robot as it was, with a message that shows the file's bytes readably.
#include "fuzz/FuzzTargets.h"
#include "fuzz/MemoryFile.h"

#include "kestodemo/ReplayPacing.h"
#include "kestolib/Robot.h"
#include "kestolib/RobotSimulation.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace fuzz {

namespace {

// The sample arena's pen: x from -1 to 1, y from 1 to 3, no obstacles.
kesto::TArena& Pen()
{
    static const std::unique_ptr<kesto::TArena> arena = [] {
        auto a = std::make_unique<kesto::TArena>();
        auto floor = std::make_unique<kesto::TBasicFloor>();
        floor->SetPosition(2, 2.0);
        floor->Length = 2.0;
        floor->Width = 2.0;
        a->AddObject(std::move(floor));
        return a;
    }();
    return *arena;
}

// A few steps of the robot doing one behaviour all along, each step as long
// as the window allows.
void Simulate(const kesto::TRobot& accepted, int behavior)
{
    kesto::TRobot robot(accepted);
    robot.Genome->SetShape(3, 0);
    robot.Genome->SetGene(behavior, 1.0);
    kesto::TRobotSimulation sim;
    kesto::TRobotSimulationParameters p;
    p.TimeStep = kestodemo::MaxReplayTimeStep;
    p.MaximumTime = 8 * p.TimeStep;
    sim.SetParameters(p);
    sim.SetArena(&Pen());
    robot.PrepareForSimulation();
    robot.CompletePreparation();
    sim.SetAgent(&robot);
    sim.SetupCollisionManager();
    const kesto::TBody& body = *robot.Body;
    while (!sim.Finished) {
        sim.Step();
        const double x = body.Coordinates.GetCMPos(1), y = body.Coordinates.GetCMPos(2);
        Expect(x >= -1 && x <= 1 && y >= 1 && y <= 3, "the robot stays on the floor");
        Expect(std::abs(body.Coordinates.GetHeading()) <= 3.1415927, "heading in [-pi, pi]");
        Expect(body.Battery.Level >= 0 && body.Battery.Level <= 1, "battery level in [0, 1]");
        Expect(std::isfinite(body.DistanceTraveled) && std::isfinite(robot.Fitness), "distance and fitness finite");
    }
}

}  // namespace

void FuzzRobotFile(const std::uint8_t* data, std::size_t size)
{
    static TMemoryFile file("robot");
    const std::string path = file.Write(data, size);
    kesto::TRobot robot;
    robot.Name = "before";
    const kesto::TBody* before = robot.Body.get();
    try {
        robot.LoadFromFile(path, &Pen());
    } catch (const platform::EFileError& e) {
        Expect(robot.Name == "before" && robot.Body.get() == before, "a refused file leaves the robot unchanged");
        const std::string message = e.what();
        Expect(std::none_of(message.begin(), message.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
               "a message shows control characters escaped");
        return;
    }
    const kesto::TBody& body = *robot.Body;
    Expect(!robot.Name.empty(), "a robot has a name");
    Expect(std::isfinite(body.Radius) && body.Radius > 0, "radius finite and above 0");
    Expect(std::isfinite(body.Height) && body.Height > 0, "height finite and above 0");
    Expect(std::isfinite(body.Speed) && body.Speed >= 0, "speed finite and at least 0");
    Expect(std::isfinite(body.TurnRate) && body.TurnRate >= 0, "turn rate finite and at least 0");
    Expect(body.Battery.Level >= 0 && body.Battery.Level <= 1, "battery level in [0, 1]");
    for (const double rate : {body.Battery.DrivingDrainRate, body.Battery.TurningDrainRate, body.Battery.ChargeRate})
        Expect(std::isfinite(rate) && rate >= 0, "battery rates finite and at least 0");
    for (int i = 1; i <= 3; ++i)
        Expect(std::isfinite(body.StartPose.GetVal(i)), "start pose finite");
    Expect(std::abs(body.StartPose.GetVal(3)) <= 3.1415927, "start heading in [-pi, pi]");
    for (const kesto::TIRSensor& s : body.IRSensors) {
        for (int i = 1; i <= 3; ++i)
            Expect(std::isfinite(s.RelativePosition.GetVal(i)), "sensor position finite");
        Expect(std::isfinite(s.RelativeDirection) && std::isfinite(s.OpeningAngle) && s.OpeningAngle > 0
                   && std::isfinite(s.Range) && s.Range > 0,
               "sensor direction, opening and range finite, opening and range above 0");
    }
    const kesto::TRobot copy(robot);
    Expect(copy.Body->IRSensors.size() == body.IRSensors.size(), "a copy has every sensor");
    Simulate(robot, static_cast<int>(size % 3) + 1);
}

}  // namespace fuzz

// kestolib's robot file reader on any text: a robot it accepts is one the
// simulation can use, and a file it refuses leaves the robot as it was.
#include "fuzz/FuzzTargets.h"
#include "fuzz/MemoryFile.h"

#include "kestolib/Robot.h"
#include "platform/Exceptions.h"

#include <cmath>
#include <string>

namespace fuzz {

void FuzzRobotFile(const std::uint8_t* data, std::size_t size)
{
    static TMemoryFile file("robot");
    const std::string path = file.Write(data, size);
    kesto::TRobot robot;
    robot.Name = "before";
    const kesto::TBody* before = robot.Body.get();
    try {
        robot.LoadFromFile(path);
    } catch (const platform::EFileError&) {
        Expect(robot.Name == "before" && robot.Body.get() == before, "a refused file leaves the robot unchanged");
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
}

}  // namespace fuzz

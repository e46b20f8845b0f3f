// Robot files: the sample file, line ends and comments, and one clear error
// (file and line) for every fault, with the robot left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/Exceptions.h"
#include "tests/kestolib/KestoTestSupport.h"

using namespace kesto;
using kestotest::TempFile;

namespace {

constexpr double Deg = std::numbers::pi / 180;

const char* const Good = "# a robot\r\n"
                         "name = Rover One\r\n"
                         "Radius = 0.04   # metres\n"
                         "height = 0.05\r"
                         "start_pose = 0.5 -0.25 90\n"
                         "\n"
                         "speed = 0.2\n"
                         "turn_rate = 1.5\n"
                         "battery = 0.75\n"
                         "drain_driving = 0.03\n"
                         "drain_turning = 0.02\n"
                         "charge_rate = 0.1\n"
                         "ir_sensor = 30 20 0.3\n"
                         "ir_sensor = -30 20 0.25";

TEST(RobotFile, ReadsEveryKeyWhateverTheLineEnds)
{
    TempFile file(Good);
    TRobot robot;
    robot.LoadFromFile(file.Path);
    const TBody& b = *robot.Body;
    EXPECT_EQ(robot.Name, "Rover One");
    EXPECT_EQ(b.Radius, 0.04);
    EXPECT_EQ(b.Height, 0.05);
    EXPECT_EQ(b.StartPose.GetVal(1), 0.5);
    EXPECT_EQ(b.StartPose.GetVal(2), -0.25);
    EXPECT_NEAR(b.StartPose.GetVal(3), std::numbers::pi / 2, 1e-15);
    EXPECT_EQ(b.Speed, 0.2);
    EXPECT_EQ(b.TurnRate, 1.5);
    EXPECT_EQ(b.Battery.InitialLevel, 0.75);
    EXPECT_EQ(b.Battery.DrivingDrainRate, 0.03);
    EXPECT_EQ(b.Battery.TurningDrainRate, 0.02);
    EXPECT_EQ(b.Battery.ChargeRate, 0.1);
    ASSERT_EQ(b.GetNumberOfSensors(), 2);
    EXPECT_NEAR(b.GetSensor(1).RelativeDirection, 30 * Deg, 1e-15);
    EXPECT_NEAR(b.GetSensor(1).OpeningAngle, 20 * Deg, 1e-15);
    EXPECT_EQ(b.GetSensor(2).Range, 0.25);
    // On the rim at the sensor's direction.
    EXPECT_NEAR(b.GetSensor(2).RelativePosition.GetVal(1), 0.04 * std::cos(30 * Deg), 1e-15);
    EXPECT_NEAR(b.GetSensor(2).RelativePosition.GetVal(2), -0.04 * std::sin(30 * Deg), 1e-15);
    // The loaded robot stands at its start pose with the start battery.
    EXPECT_EQ(b.Coordinates.GetCMPos(1), 0.5);
    EXPECT_EQ(b.Battery.Level, 0.75);
}

TEST(RobotFile, SampleRobotHasThreeSensorsAhead)
{
    TRobot robot;
    robot.LoadFromFile(kestotest::SampleRobot());
    const TBody& b = *robot.Body;
    ASSERT_EQ(b.GetNumberOfSensors(), 3);
    const double directions[] = {45, 0, -45};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(b.GetSensor(i).RelativeDirection, directions[i - 1] * Deg, 1e-15);
        EXPECT_NEAR(b.GetSensor(i).OpeningAngle, 40 * Deg, 1e-15);
        EXPECT_EQ(b.GetSensor(i).Range, 0.2);
    }
    EXPECT_EQ(b.Speed, 0.1);
    EXPECT_EQ(b.TurnRate, 2.0);
    EXPECT_EQ(b.Battery.DrivingDrainRate, 0.02);
    EXPECT_EQ(b.Battery.TurningDrainRate, 0.01);
    EXPECT_EQ(b.Battery.ChargeRate, 0.05);
}

struct BadCase {
    const char* what;
    std::string replace;   // text put in place of the line "speed = 0.2"
    std::string expected;  // part of the message
};

class RobotFileFaults : public ::testing::TestWithParam<BadCase> {};

TEST_P(RobotFileFaults, OneErrorNamingFileAndLineAndTheRobotStaysAsItWas)
{
    std::string text = Good;
    const std::string line = "speed = 0.2";
    text.replace(text.find(line), line.size(), GetParam().replace);
    TempFile file(text);
    TRobot robot;
    robot.LoadFromFile(kestotest::SampleRobot());
    try {
        robot.LoadFromFile(file.Path);
        FAIL() << "no error for " << GetParam().what;
    } catch (const platform::EFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(file.Path), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }
    EXPECT_EQ(robot.Name, "Explorer");
    EXPECT_EQ(robot.Body->Speed, 0.1);
    EXPECT_EQ(robot.Body->GetNumberOfSensors(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RobotFileFaults,
    ::testing::Values(BadCase{"not a number", "speed = fast", "line 7: \"fast\" is not a number"},
                      BadCase{"comma decimal", "speed = 0,2", "line 7"},
                      BadCase{"two numbers", "speed = 0.2 0.3", "line 7: the key \"speed\" takes 1 number"},
                      BadCase{"negative", "speed = -0.1", "line 7: the value of \"speed\" must be at least 0"},
                      BadCase{"unknown key", "sped = 0.2", "line 7: unknown key \"sped\""},
                      BadCase{"no equals sign", "speed 0.2", "line 7: \"speed 0.2\" is not of the form"},
                      BadCase{"twice", "speed = 0.2\nname = Again", "line 8: the key \"name\" is given twice"},
                      BadCase{"missing key", "", "the key \"speed\" is missing"},
                      BadCase{"battery above 1", "speed = 0.2\nbattery = 1.5", "line 8"},
                      BadCase{"nan", "speed = nan", "line 7"},
                      BadCase{"sensor opening 0", "speed = 0.2\nir_sensor = 0 0 0.2", "line 8: an IR sensor's opening"},
                      BadCase{"sensor range", "speed = 0.2\nir_sensor = 0 40 -1", "line 8: an IR sensor's range"},
                      BadCase{"short sensor", "speed = 0.2\nir_sensor = 0 40", "line 8: the key \"ir_sensor\" takes 3"},
                      BadCase{"radius 0", "speed = 0.2\nradius = 0", "line 8"}));

TEST(RobotFile, MissingFileOrFolderIsAnError)
{
    TRobot robot;
    EXPECT_THROW(robot.LoadFromFile("/no/such/robot.txt"), platform::EFileError);
    EXPECT_THROW(robot.LoadFromFile(SourceDir()), platform::EFileError);
}

}  // namespace

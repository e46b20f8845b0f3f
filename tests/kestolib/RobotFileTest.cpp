// Robot files: the sample file, line ends and comments, and one clear error
// (file and line) for every fault, with the robot left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>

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

// The good file with one of its lines replaced.
std::string GoodWith(const std::string& line, const std::string& replacement)
{
    std::string text = Good;
    const std::size_t at = text.find(line);
    if (at == std::string::npos)
        ADD_FAILURE() << "the good file has no line " << line;
    else
        text.replace(at, line.size(), replacement);
    return text;
}

// The good file with `line` replaced is refused with one error that names the
// file and holds `expected`; a robot that held the sample robot keeps it.
void ExpectRefused(const std::string& line, const std::string& replacement, const std::string& expected)
{
    TempFile file(GoodWith(line, replacement));
    TRobot robot;
    robot.LoadFromFile(kestotest::SampleRobot());
    try {
        robot.LoadFromFile(file.Path);
        ADD_FAILURE() << "no error for " << replacement;
    } catch (const platform::EFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Robot file \"" + file.Path + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
    EXPECT_EQ(robot.Name, "Explorer");
    EXPECT_EQ(robot.Body->Speed, 0.1);
    EXPECT_EQ(robot.Body->GetNumberOfSensors(), 3);
}

struct BadCase {
    const char* what;
    std::string replace;   // text put in place of the line "speed = 0.2"
    std::string expected;  // part of the message
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.what; }

class RobotFileFaults : public ::testing::TestWithParam<BadCase> {};

TEST_P(RobotFileFaults, OneErrorNamingFileAndLineAndTheRobotStaysAsItWas)
{
    ExpectRefused("speed = 0.2", GetParam().replace, GetParam().expected);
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
                      BadCase{"radius 0", "speed = 0.2\nradius = 0", "line 8"},
                      BadCase{"too small", "speed = 1e-400", "line 7: \"1e-400\" is too small a number (key"},
                      BadCase{"too large", "speed = 1e400", "line 7: \"1e400\" is too large a number (key"}));

struct RangeCase {
    const char* line;      // a line of the good file
    std::string replace;   // what takes its place
    std::string expected;  // part of the message
};

void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.expected; }

class RobotFileRanges : public ::testing::TestWithParam<RangeCase> {};

// Every number has a physical range; a value outside it is refused naming the
// file, the line and the key.
TEST_P(RobotFileRanges, ValueOutsideItsRangeIsRefused)
{
    ExpectRefused(GetParam().line, GetParam().replace, GetParam().expected);
}

std::string Sensors(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "ir_sensor = 0 20 0.25\n";
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RobotFileRanges,
    ::testing::Values(
        RangeCase{"Radius = 0.04", "radius = 0.0009",
                  "line 3: the value of \"radius\" must be at least 0.001 and at most 10 m"},
        RangeCase{"Radius = 0.04", "radius = 11", "line 3: the value of \"radius\" must be at least 0.001"},
        RangeCase{"height = 0.05", "height = 1e9",
                  "line 4: the value of \"height\" must be at least 0.001 and at most 10 m"},
        RangeCase{"start_pose = 0.5 -0.25 90", "start_pose = 2e6 0 0",
                  "line 5: the start x (\"start_pose\") must be at least -1000000 and at most 1000000 m"},
        RangeCase{"start_pose = 0.5 -0.25 90", "start_pose = 0 -1e300 0", "line 5: the start y (\"start_pose\")"},
        RangeCase{"start_pose = 0.5 -0.25 90", "start_pose = 0 0 1e308",
                  "line 5: the start heading (\"start_pose\") must be at least -360 and at most 360 degrees"},
        RangeCase{"speed = 0.2", "speed = 1e308",
                  "line 7: the value of \"speed\" must be at least 0 and at most 10 m/s"},
        RangeCase{"speed = 0.2", "speed = 10.5", "line 7: the value of \"speed\""},
        RangeCase{"turn_rate = 1.5", "turn_rate = 1e308",
                  "line 8: the value of \"turn_rate\" must be at least 0 and at most 100 rad/s"},
        RangeCase{"battery = 0.75", "battery = -0.25",
                  "line 9: the value of \"battery\" must be at least 0 and at most 1"},
        RangeCase{"drain_driving = 0.03", "drain_driving = 101",
                  "line 10: the value of \"drain_driving\" must be at least 0 and at most 100 per second"},
        RangeCase{"drain_turning = 0.02", "drain_turning = 1e308", "line 11: the value of \"drain_turning\""},
        RangeCase{"charge_rate = 0.1", "charge_rate = 1000", "line 12: the value of \"charge_rate\""},
        RangeCase{"ir_sensor = 30 20 0.3", "ir_sensor = 1e308 20 0.3",
                  "line 13: an IR sensor's direction (\"ir_sensor\") must be at least -360 and at most 360 degrees"},
        RangeCase{"ir_sensor = 30 20 0.3", "ir_sensor = 30 361 0.3",
                  "line 13: an IR sensor's opening (\"ir_sensor\") must be above 0 and at most 360 degrees"},
        RangeCase{"ir_sensor = 30 20 0.3", "ir_sensor = 30 20 11",
                  "line 13: an IR sensor's range (\"ir_sensor\") must be at least 0.001 and at most 10 m"},
        RangeCase{"ir_sensor = -30 20 0.25", Sensors(32),  // 33 in all
                  "line 45: the key \"ir_sensor\" may be given at most 32 times"},
        // A value just beside a bound is shown as it is, never as the bound.
        RangeCase{"battery = 0.75", "battery = 1.0000000000000002",
                  "line 9: the value of \"battery\" must be at least 0 and at most 1, not 1.0000000000000002."},
        RangeCase{"Radius = 0.04", "radius = 10.000000000000002",
                  "line 3: the value of \"radius\" must be at least 0.001 and at most 10 m, not 10.000000000000002."},
        RangeCase{"start_pose = 0.5 -0.25 90", "start_pose = 0 0 360.00000000000006",
                  "must be at least -360 and at most 360 degrees, not 360.00000000000006."}));

// A number is checked as the robot stores it, in radians: an opening above 0
// degrees that is 0 as an angle in radians is refused, naming both; every
// angle the degrees' range takes is stored as its degrees times pi / 180.
TEST(RobotFile, AnglesAreCheckedAsStored)
{
    ExpectRefused("ir_sensor = 30 20 0.3", "ir_sensor = 30 5e-324 0.3",
                  "line 13: an IR sensor's opening (\"ir_sensor\") must be above 0 and at most 360 degrees, not "
                  "4.94065645841247E-324 degrees, which is 0 rad as stored.");
    ExpectRefused("ir_sensor = 30 20 0.3", "ir_sensor = 30 1e-322 0.3", "which is 0 rad as stored.");
    const double smallest = std::numeric_limits<double>::denorm_min();
    const struct {
        const char* opening;
        double degrees;
    } accepted[] = {{"3e-322", 3e-322}, {"1e-300", 1e-300}, {"360", 360}, {"0.5", 0.5}};
    for (const auto& row : accepted) {
        TempFile file(GoodWith("ir_sensor = 30 20 0.3", std::string("ir_sensor = 30 ") + row.opening + " 0.3"));
        TRobot robot;
        ASSERT_NO_THROW(robot.LoadFromFile(file.Path)) << row.opening;
        const double stored = robot.Body->GetSensor(1).OpeningAngle;
        EXPECT_GE(stored, smallest) << row.opening;
        EXPECT_EQ(stored, row.degrees * (std::numbers::pi / 180)) << row.opening;
    }
}

// What the file holds is quoted whole and readable, whatever bytes it has.
TEST(RobotFile, MessagesQuoteControlCharactersReadably)
{
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"ab\0cd = 1\n"s, "line 1: unknown key \"ab\\x00cd\"."},
        {"\0\0\0\n"s, "line 1: \"\\x00\\x00\\x00\" is not of the form key = values."},
        {"name = R\nspeed = 0\x01"s + "2\n", "line 2: \"0\\x012\" is not a number (key \"speed\")."},
        {"name = R\n"s + std::string(5000, 'x') + "\n", "line 2: the line is longer than 4096 characters"},
        // Every byte is read: a Ctrl-Z ends no robot file, and a control
        // character that nothing else refuses is refused by itself.
        {"\x1A"
         "ignored = 1\n"s,
         "line 1: unknown key \"\\x1A"
         "ignored\"."},
        {"name = R\x01obot\n"s, "line 1: \"name = R\\x01obot\" holds a control character, \"\\x01\"."},
        {"name = R\n# a comment\x1A\n"s, "line 2: \"# a comment\\x1A\" holds a control character, \"\\x1A\"."},
        {"name = R\nspeed =\v0.2\n"s,
         "line 2: \"speed =\\x0B"
         "0.2\" holds a control character, \"\\x0B\"."},
    };
    for (const auto& [text, expected] : cases) {
        TempFile file(text);
        TRobot robot;
        try {
            robot.LoadFromFile(file.Path);
            ADD_FAILURE() << "no error for " << expected;
        } catch (const platform::EFileError& e) {
            const std::string message = e.what();  // as a message box gets it
            EXPECT_NE(message.find(expected), std::string::npos) << message;
        }
    }
}

// A Ctrl-Z before the sensors once ended the file, and the robot had none.
TEST(RobotFile, CtrlZBeforeTheSensorsIsRefusedAndTabsSeparate)
{
    std::string text = kestotest::ReadFile(kestotest::SampleRobot());
    const std::size_t sensors = text.find("ir_sensor = 45");
    ASSERT_NE(sensors, std::string::npos);
    text.insert(sensors,
                "\x1A"
                "ignored = 1\n");
    TempFile file(text);
    TRobot robot;
    try {
        robot.LoadFromFile(file.Path);
        ADD_FAILURE() << "accepted with " << robot.Body->GetNumberOfSensors() << " sensors";
    } catch (const platform::EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("line 27: unknown key \"\\x1Aignored\"."), std::string::npos) << e.what();
    }
    TempFile tabs(GoodWith("ir_sensor = 30 20 0.3", "ir_sensor\t=\t30\t20 0.3\t# tabs"));
    TRobot tabbed;
    tabbed.LoadFromFile(tabs.Path);
    EXPECT_EQ(tabbed.Body->GetSensor(1).Range, 0.3);
}

// With the arena it is for, the robot must start on the arena's floor (the
// sample pen: x from -1 to 1, y from 1 to 3; its edges belong to it).
TEST(RobotFile, StartPositionOffTheArenasFloorIsRefused)
{
    const TArena arena(kestotest::SampleArena());
    const struct {
        const char* pose;
        bool accepted;
    } table[] = {
        {"start_pose = 1 1 0", true},     {"start_pose = -1 3 0", true},    {"start_pose = 0 2 0", true},
        {"start_pose = 1.01 2 0", false}, {"start_pose = 0 0.99 0", false}, {"start_pose = -0.6 -1.6 0", false},
    };
    for (const auto& row : table) {
        TempFile file(GoodWith("start_pose = 0.5 -0.25 90", row.pose));
        TRobot robot;
        try {
            robot.LoadFromFile(file.Path, &arena);
            EXPECT_TRUE(row.accepted) << row.pose;
        } catch (const platform::EFileError& e) {
            EXPECT_FALSE(row.accepted) << row.pose;
            const std::string message = e.what();
            EXPECT_NE(message.find(file.Path + "\", line 5: the start position"), std::string::npos) << message;
            EXPECT_NE(message.find("(\"start_pose\") lies outside the arena's floor"), std::string::npos) << message;
        }
        TRobot anywhere;  // without an arena only the range counts
        EXPECT_NO_THROW(anywhere.LoadFromFile(file.Path)) << row.pose;
    }
    // A start just beside the edge is shown as it is, never on the edge.
    TempFile beside(GoodWith("start_pose = 0.5 -0.25 90", "start_pose = 1.0000000000000002 2 0"));
    TRobot robot;
    try {
        robot.LoadFromFile(beside.Path, &arena);
        ADD_FAILURE() << "a start off the floor was taken";
    } catch (const platform::EFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("line 5: the start position (1.0000000000000002, 2) (\"start_pose\") lies outside the "
                               "arena's floor, which spans x from -1 to 1 and y from 1 to 3."),
                  std::string::npos)
            << message;
    }
}

// Editors may start a file with a UTF-8 byte order mark; it is no part of the
// first key. And a pen whose blocks are indented with tabs still bounds the
// sample robot's start.
TEST(RobotFile, ByteOrderMarkAndATabIndentedArena)
{
    std::ifstream sample(kestotest::SampleRobot(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>()};
    std::ifstream pen(kestotest::SampleArena(), std::ios::binary);
    std::string arenaText{std::istreambuf_iterator<char>(pen), std::istreambuf_iterator<char>()};
    std::replace(arenaText.begin(), arenaText.end(), ' ', '\t');
    TempFile arenaFile(arenaText, "arena.txt");
    const TArena arena(arenaFile.Path);
    TempFile file("\xEF\xBB\xBF" + text);
    TRobot robot;
    robot.LoadFromFile(file.Path, &arena);
    TRobot expected;
    expected.LoadFromFile(kestotest::SampleRobot());
    EXPECT_EQ(robot.Name, expected.Name);
    EXPECT_EQ(robot.Body->Radius, expected.Body->Radius);
    EXPECT_EQ(robot.Body->GetNumberOfSensors(), expected.Body->GetNumberOfSensors());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(robot.Body->StartPose.GetVal(i), expected.Body->StartPose.GetVal(i));
}

TEST(RobotFile, MissingFileOrFolderIsAnError)
{
    TRobot robot;
    EXPECT_THROW(robot.LoadFromFile("/no/such/robot.txt"), platform::EFileError);
    EXPECT_THROW(robot.LoadFromFile(SourceDir()), platform::EFileError);
}

}  // namespace

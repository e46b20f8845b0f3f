// The robot file: "key = values" lines, '#' starts a comment, blank lines are
// skipped, CR LF, lone CR and lone LF end a line. Keys (letter case ignored):
//   name = <text>                       required
//   radius, height = <m>                required, above 0
//   start_pose = <x m> <y m> <heading degrees>   required
//   speed = <m/s>, turn_rate = <rad/s>  required, at least 0
//   battery = <level in [0, 1]>         optional, 1 by default
//   drain_driving, drain_turning, charge_rate = <per second>  required, at least 0
//   ir_sensor = <direction degrees> <opening degrees> <range m>  one per sensor
// Sensors sit on the rim at their direction, at half the body's height.
#include "kestolib/Robot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>

#include "platform/NumberText.h"

namespace kesto {

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;

class TRobotFileParser {
public:
    explicit TRobotFileParser(const std::string& fileName) : FileName_(fileName) {}

    void Parse(const std::string& text, TRobot& robot, TBody& body)
    {
        std::size_t i = 0;
        while (i <= text.size()) {
            std::size_t end = text.find_first_of("\r\n", i);
            if (end == std::string::npos)
                end = text.size();
            ++Line_;
            ParseLine(text.substr(i, end - i), robot, body);
            if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
                ++end;
            i = end + 1;
        }
        for (const char* key : {"name", "radius", "height", "start_pose", "speed", "turn_rate", "drain_driving",
                                "drain_turning", "charge_rate"})
            if (!Seen_.contains(key))
                throw platform::EFileError("Robot file \"" + FileName_ + "\": the key \"" + key + "\" is missing.");
        // The sensors sit on the rim, which is known only at the end.
        for (TIRSensor& s : body.IRSensors) {
            s.RelativePosition.SetVal(1, body.Radius * std::cos(s.RelativeDirection));
            s.RelativePosition.SetVal(2, body.Radius * std::sin(s.RelativeDirection));
            s.RelativePosition.SetVal(3, 0.0);
        }
    }

private:
    [[noreturn]] void Fail(const std::string& fault) const
    {
        throw platform::EFileError("Robot file \"" + FileName_ + "\", line " + std::to_string(Line_) + ": " + fault);
    }

    static std::string Trim(const std::string& s)
    {
        const std::size_t a = s.find_first_not_of(" \t");
        if (a == std::string::npos)
            return {};
        const std::size_t b = s.find_last_not_of(" \t");
        return s.substr(a, b - a + 1);
    }

    std::vector<double> Numbers(const std::string& key, const std::string& values, std::size_t count) const
    {
        std::istringstream words(values);
        std::vector<double> numbers;
        std::string word;
        while (words >> word) {
            double v = 0;
            if (!platform::TryStrToFloat(word, v))
                Fail("\"" + word + "\" is not a number (key \"" + key + "\").");
            numbers.push_back(v);
        }
        if (numbers.size() != count)
            Fail("the key \"" + key + "\" takes " + std::to_string(count) + (count == 1 ? " number" : " numbers")
                 + ", not " + std::to_string(numbers.size()) + ".");
        return numbers;
    }

    double Number(const std::string& key, const std::string& values, double low, bool lowOpen, double high) const
    {
        const double v = Numbers(key, values, 1)[0];
        if ((lowOpen ? !(v > low) : !(v >= low)) || v > high)
            Fail("the value of \"" + key + "\" must be " + (lowOpen ? "above " : "at least ")
                 + platform::FloatToStrInvariant(low)
                 + (std::isfinite(high) ? " and at most " + platform::FloatToStrInvariant(high) : std::string())
                 + ", not " + platform::FloatToStrInvariant(v) + ".");
        return v;
    }

    void ParseLine(std::string line, TRobot& robot, TBody& body)
    {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        line = Trim(line);
        if (line.empty())
            return;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            Fail("\"" + line + "\" is not of the form key = values.");
        std::string key = Trim(line.substr(0, eq));
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const std::string values = Trim(line.substr(eq + 1));
        if (key != "ir_sensor" && !Seen_.insert(key).second && IsKnown(key))
            Fail("the key \"" + key + "\" is given twice.");
        constexpr double Inf = HUGE_VAL;
        if (key == "name") {
            if (values.empty())
                Fail("the robot needs a name.");
            robot.Name = values;
        } else if (key == "radius") {
            body.Radius = Number(key, values, 0, true, Inf);
        } else if (key == "height") {
            body.Height = Number(key, values, 0, true, Inf);
        } else if (key == "start_pose") {
            const std::vector<double> p = Numbers(key, values, 3);
            body.StartPose.SetVal(1, p[0]);
            body.StartPose.SetVal(2, p[1]);
            body.StartPose.SetVal(3, std::remainder(p[2] * DegToRad, 2 * std::numbers::pi));
        } else if (key == "speed") {
            body.Speed = Number(key, values, 0, false, Inf);
        } else if (key == "turn_rate") {
            body.TurnRate = Number(key, values, 0, false, Inf);
        } else if (key == "battery") {
            body.Battery.InitialLevel = Number(key, values, 0, false, 1);
        } else if (key == "drain_driving") {
            body.Battery.DrivingDrainRate = Number(key, values, 0, false, Inf);
        } else if (key == "drain_turning") {
            body.Battery.TurningDrainRate = Number(key, values, 0, false, Inf);
        } else if (key == "charge_rate") {
            body.Battery.ChargeRate = Number(key, values, 0, false, Inf);
        } else if (key == "ir_sensor") {
            const std::vector<double> v = Numbers(key, values, 3);
            if (!(v[1] > 0 && v[1] <= 360))
                Fail("an IR sensor's opening must be above 0 and at most 360 degrees, not "
                     + platform::FloatToStrInvariant(v[1]) + ".");
            if (!(v[2] > 0))
                Fail("an IR sensor's range must be above 0 m, not " + platform::FloatToStrInvariant(v[2]) + ".");
            TIRSensorParameters p;
            p.RelativeDirection = std::remainder(v[0] * DegToRad, 2 * std::numbers::pi);
            p.OpeningAngle = v[1] * DegToRad;
            p.Range = v[2];
            body.IRSensors.emplace_back(p);
        } else {
            Fail("unknown key \"" + key + "\".");
        }
    }

    static bool IsKnown(const std::string& key)
    {
        static const std::set<std::string> known = {"name",          "radius",     "height",  "start_pose",
                                                    "speed",         "turn_rate",  "battery", "drain_driving",
                                                    "drain_turning", "charge_rate"};
        return known.contains(key);
    }

    std::string FileName_;
    int Line_ = 0;
    std::set<std::string> Seen_;
};

}  // namespace

void TRobot::LoadFromFile(const std::string& fileName)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error))
        throw platform::EFileError("Robot file \"" + fileName + "\" does not exist or is not a file.");
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw platform::EFileError("Robot file \"" + fileName + "\" cannot be opened.");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        throw platform::EFileError("Robot file \"" + fileName + "\" cannot be read.");

    // Everything is read into new parts first: a fault leaves the robot as it was.
    TRobot loaded;
    TBody body;
    TRobotFileParser(fileName).Parse(content.str(), loaded, body);
    Name = loaded.Name;
    Body = std::make_unique<TBody>(std::move(body));
    Body->Reset();
}

}  // namespace kesto

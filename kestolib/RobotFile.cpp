// The robot file: "key = values" lines, '#' starts a comment, blank lines are
// skipped, CR LF, lone CR and lone LF end a line; every other byte is read, and
// of the control characters only the tab, a blank, is allowed. Letter case of
// keys is ignored. Every key and the physical range of each of its numbers
// stands in the one table below; a value outside its range is refused. Sensors
// sit on the rim at their direction, at half the body's height.
#include "kestolib/Robot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "platform/NumberText.h"
#include "platform/TextLineReader.h"

namespace kesto {

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;

// Hand-written lines hold a few dozen characters.
constexpr std::size_t MaxRobotLineLength = 4096;

// The range of one number of a key, in the unit the file writes it in.
// The robot stores the number times Scale, in StoredUnit, and that value is
// checked too: a number inside the range may leave it when converted (an
// opening of 5e-324 degrees is 0 rad).
struct TRange {
    const char* What;  // the number as a message names it
    double Low;
    bool LowOpen;  // Low itself is outside
    double High;
    const char* Unit;
    double Scale = 1.0;
    const char* StoredUnit = "";
};

// What one key's line sets.
struct TTarget {
    TRobot& Robot;
    TBody& Body;
};

struct TKey {
    const char* Name;
    bool Required;
    int MostLines;  // how often the key may be given
    int Count;      // numbers it takes; 0: the rest of the line is text
    std::array<TRange, 3> Ranges;
    void (*Apply)(const std::string& text, const double* v, TTarget& t);
};

constexpr TRange Length(const char* what) { return {what, 0.001, false, 10.0, "m"}; }
constexpr TRange Rate(const char* what) { return {what, 0.0, false, 100.0, "per second"}; }
constexpr TRange Angle(const char* what) { return {what, -360.0, false, 360.0, "degrees", DegToRad, "rad"}; }

// Positions of at most 1000 km; the arena's floor bounds the start further.
constexpr double FarthestStart = 1e6;
constexpr int MostSensors = 32;

// Within these ranges every quantity of a simulation stays a finite number
// whatever its length: speeds and rates are bounded, the heading and the
// sensors' directions are wrapped, the battery is held in [0, 1].
// clang-format off
const TKey Keys[] = {
    // name, required, most lines, numbers, their ranges, what the line sets
    {"name", true, 1, 0, {},
     [](const std::string& text, const double*, TTarget& t) { t.Robot.Name = text; }},
    {"radius", true, 1, 1, {Length("the value of \"radius\"")},
     [](const std::string&, const double* v, TTarget& t) { t.Body.Radius = v[0]; }},
    {"height", true, 1, 1, {Length("the value of \"height\"")},
     [](const std::string&, const double* v, TTarget& t) { t.Body.Height = v[0]; }},
    {"start_pose", true, 1, 3,
     {TRange{"the start x (\"start_pose\")", -FarthestStart, false, FarthestStart, "m"},
      TRange{"the start y (\"start_pose\")", -FarthestStart, false, FarthestStart, "m"},
      Angle("the start heading (\"start_pose\")")},
     [](const std::string&, const double* v, TTarget& t) {
         t.Body.StartPose.SetVal(1, v[0]);
         t.Body.StartPose.SetVal(2, v[1]);
         t.Body.StartPose.SetVal(3, std::remainder(v[2], 2 * std::numbers::pi));
     }},
    {"speed", true, 1, 1, {TRange{"the value of \"speed\"", 0.0, false, 10.0, "m/s"}},
     [](const std::string&, const double* v, TTarget& t) { t.Body.Speed = v[0]; }},
    {"turn_rate", true, 1, 1, {TRange{"the value of \"turn_rate\"", 0.0, false, 100.0, "rad/s"}},
     [](const std::string&, const double* v, TTarget& t) { t.Body.TurnRate = v[0]; }},
    {"battery", false, 1, 1, {TRange{"the value of \"battery\"", 0.0, false, 1.0, ""}},
     [](const std::string&, const double* v, TTarget& t) { t.Body.Battery.InitialLevel = v[0]; }},
    {"drain_driving", true, 1, 1, {Rate("the value of \"drain_driving\"")},
     [](const std::string&, const double* v, TTarget& t) { t.Body.Battery.DrivingDrainRate = v[0]; }},
    {"drain_turning", true, 1, 1, {Rate("the value of \"drain_turning\"")},
     [](const std::string&, const double* v, TTarget& t) { t.Body.Battery.TurningDrainRate = v[0]; }},
    {"charge_rate", true, 1, 1, {Rate("the value of \"charge_rate\"")},
     [](const std::string&, const double* v, TTarget& t) { t.Body.Battery.ChargeRate = v[0]; }},
    {"ir_sensor", false, MostSensors, 3,
     {Angle("an IR sensor's direction (\"ir_sensor\")"),
      TRange{"an IR sensor's opening (\"ir_sensor\")", 0.0, true, 360.0, "degrees", DegToRad, "rad"},
      Length("an IR sensor's range (\"ir_sensor\")")},
     [](const std::string&, const double* v, TTarget& t) {
         TIRSensorParameters p;
         p.RelativeDirection = std::remainder(v[0], 2 * std::numbers::pi);
         p.OpeningAngle = v[1];
         p.Range = v[2];
         t.Body.IRSensors.emplace_back(p);
     }},
};
// clang-format on

std::size_t Index(const TKey& key) { return static_cast<std::size_t>(&key - Keys); }

const TKey* FindKey(const std::string& name)
{
    for (const TKey& key : Keys)
        if (name == key.Name)
            return &key;
    return nullptr;
}

std::string Trim(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

class TRobotFileParser {
public:
    // `file` names the file in messages: "Robot file" and its quoted name.
    TRobotFileParser(const std::string& file, const TArena* arena) : File_(file), Arena_(arena) {}

    void Parse(std::istream& in, TRobot& robot, TBody& body)
    {
        platform::TTextLineReader lines(in, MaxRobotLineLength, platform::TCtrlZ::IsAByte);
        TTarget target{robot, body};
        std::string line;
        for (;;) {
            try {
                if (!lines.ReadLine(line))
                    break;
            } catch (const platform::ELineTooLong& e) {
                Line_ = lines.LineNumber();
                Fail(e.what());
            }
            Line_ = lines.LineNumber();
            ParseLine(line, target);
            RefuseControlCharacters(line);
        }
        if (lines.Failed())
            throw platform::EFileError(File_ + " cannot be read.");
        for (const TKey& key : Keys)
            if (key.Required && Seen_[Index(key)] == 0)
                throw platform::EFileError(File_ + ": the key \"" + key.Name + "\" is missing.");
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
        throw platform::EFileError(File_ + ", line " + std::to_string(Line_) + ": " + fault);
    }

    static std::string Text(double v) { return platform::FloatToStrExactInvariant(v); }

    std::vector<double> Numbers(const TKey& key, const std::string& values) const
    {
        std::istringstream words(values);
        std::vector<double> numbers;
        std::string word;
        while (words >> word) {
            double v = 0;
            const platform::TFloatTextFault fault = platform::ParseFloat(word, v);
            if (fault != platform::TFloatTextFault::None)
                Fail(platform::QuotedText(word) + " "
                     + (fault == platform::TFloatTextFault::NotANumber ? "is not a number"
                                                                       : platform::FloatTextFaultReason(fault))
                     + " (key \"" + key.Name + "\").");
            numbers.push_back(v);
        }
        const auto count = static_cast<std::size_t>(key.Count);
        if (numbers.size() != count)
            Fail(std::string("the key \"") + key.Name + "\" takes " + std::to_string(count)
                 + (count == 1 ? " number" : " numbers") + ", not " + std::to_string(numbers.size()) + ".");
        for (std::size_t i = 0; i < count; ++i) {
            const TRange& r = key.Ranges[i];
            const double v = numbers[i];
            const std::string range = std::string(r.What) + " must be " + (r.LowOpen ? "above " : "at least ")
                + Text(r.Low) + " and at most " + Text(r.High) + (*r.Unit ? std::string(" ") + r.Unit : std::string());
            if (!InRange(v, r.Low, r.LowOpen, r.High))
                Fail(range + ", not " + Text(v) + ".");
            // What the robot stores, against the range converted the same way.
            numbers[i] = v * r.Scale;
            if (!InRange(numbers[i], r.Low * r.Scale, r.LowOpen, r.High * r.Scale))
                Fail(range + ", not " + Text(v) + " " + r.Unit + ", which is " + Text(numbers[i]) + " " + r.StoredUnit
                     + " as stored.");
        }
        return numbers;
    }

    static bool InRange(double v, double low, bool lowOpen, double high)
    {
        return (lowOpen ? v > low : v >= low) && v <= high;
    }

    // A start position off the arena's floor would be put on its far edge by
    // the first step.
    void CheckOnTheFloor(double x, double y) const
    {
        taviro::TFloorBounds b;
        if (Arena_ == nullptr || !Arena_->GetFloorBounds(b))
            return;
        if (!(x >= b.XMin && x <= b.XMax && y >= b.YMin && y <= b.YMax))
            Fail("the start position (" + Text(x) + ", " + Text(y)
                 + ") (\"start_pose\") lies outside the arena's floor, which spans x from " + Text(b.XMin) + " to "
                 + Text(b.XMax) + " and y from " + Text(b.YMin) + " to " + Text(b.YMax) + ".");
    }

    // After the line's other checks, whose messages say more: a control
    // character left in a name, a comment or between numbers is refused too.
    void RefuseControlCharacters(const std::string& line) const
    {
        const std::size_t at = platform::FindControlCharacter(line, true);
        if (at != std::string::npos)
            Fail(platform::QuotedText(line) + " holds a control character, " + platform::QuotedText(line.substr(at, 1))
                 + ".");
    }

    void ParseLine(std::string line, TTarget& target)
    {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        line = Trim(line);
        if (line.empty())
            return;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            Fail(platform::QuotedText(line) + " is not of the form key = values.");
        std::string name = Trim(line.substr(0, eq));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const TKey* key = FindKey(name);
        if (key == nullptr)
            Fail("unknown key " + platform::QuotedText(name) + ".");
        int& seen = Seen_[Index(*key)];
        if (seen == key->MostLines)
            Fail(key->MostLines == 1
                     ? "the key \"" + name + "\" is given twice."
                     : "the key \"" + name + "\" may be given at most " + std::to_string(key->MostLines) + " times.");
        ++seen;
        const std::string values = Trim(line.substr(eq + 1));
        if (key->Count == 0) {
            if (values.empty())
                Fail("the robot needs a name.");
            key->Apply(values, nullptr, target);
            return;
        }
        // The numbers as the robot stores them.
        const std::vector<double> numbers = Numbers(*key, values);
        if (key == FindKey("start_pose"))
            CheckOnTheFloor(numbers[0], numbers[1]);
        key->Apply(values, numbers.data(), target);
    }

    std::string File_;
    const TArena* Arena_;
    int Line_ = 0;
    std::array<int, std::size(Keys)> Seen_{};
};

}  // namespace

void TRobot::LoadFromFile(const std::string& fileName, const TArena* arena)
{
    const std::string file = "Robot file " + platform::QuotedText(fileName);
    if (!platform::IsRegularFile(fileName))
        throw platform::EFileError(file + " does not exist or is not a file.");
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw platform::EFileError(file + " cannot be opened.");

    // Everything is read into new parts first: a fault leaves the robot as it was.
    TRobot loaded;
    TBody body;
    TRobotFileParser(file, arena).Parse(in, loaded, body);
    Name = loaded.Name;
    Body = std::make_unique<TBody>(std::move(body));
    Body->Reset();
}

}  // namespace kesto

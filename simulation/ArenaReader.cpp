// The arena file constructor of TArena: blocks of "object Name: Class", property
// lines "Key = values" and a closing "end"; one optional TAmbience block.
#include "simulation/Arena.h"
#include "simulation/ArenaScene.h"
#include "simulation/InformationLine.h"

#include "platform/Exceptions.h"
#include "platform/Identifiers.h"
#include "platform/NumberText.h"
#include "platform/TextLineReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace taviro {

namespace {

// Control characters of the file escaped, so the message shows it whole.
std::string Quoted(std::string_view s) { return platform::QuotedText(s); }

// Faults are phrases; the message is a sentence.
[[noreturn]] void Fail(const std::string& fileName, int lineNumber, const std::string& fault)
{
    throw platform::EFileError("Arena file " + Quoted(fileName) + ", line " + std::to_string(lineNumber) + ": " + fault
                               + ".");
}

// Hand-written lines hold a few dozen characters. A longer line is no arena
// file, and its words could take many times its length.
constexpr std::size_t kMaxArenaLineLength = 64 * 1024;

std::ifstream OpenArenaFile(const std::string& fileName)
{
    const std::string file = "Arena file " + Quoted(fileName);
    std::error_code ec;
    const auto status = std::filesystem::status(fileName, ec);
    if (!std::filesystem::exists(status))
        throw platform::EFileError(file + " does not exist.");
    if (!std::filesystem::is_regular_file(status))
        throw platform::EFileError(file + " is not a regular file.");
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw platform::EFileError(file + " cannot be opened: " + std::strerror(errno) + ".");
    return in;
}

bool IsHeaderWord(const std::string& w) { return w == "object" || w == "Object"; }

// The values of one property line: words 3, 4 and 5 (word 2 is the separator,
// never checked). Faults name the key; the reader adds file and line.
class TValues {
public:
    explicit TValues(const TInformationLine& line) : Line_(line) {}

    const std::string& Key() const { return Line_.Word(1); }

    const std::string& Word(int k, int count = 1) const
    {
        if (Line_.WordCount() < 2 + count)
            throw ELineError(Quoted(Key()) + " needs " + std::to_string(count) + (count == 1 ? " value" : " values")
                             + " after the separator word");
        return Line_.Word(2 + k);
    }
    double Real(int k = 1, int count = 1) const
    {
        const std::string& w = Word(k, count);
        double v = 0;
        const platform::TFloatTextFault fault = platform::ParseFloat(w, v);
        if (fault == platform::TFloatTextFault::None)
            return v;
        throw ELineError(Quoted(Key()) + ": " + Quoted(w) + " "
                         + (fault == platform::TFloatTextFault::NotANumber ? "is not a valid number"
                                                                           : platform::FloatTextFaultReason(fault)));
    }
    std::int32_t Integer(int k = 1, int count = 1) const
    {
        const std::string& w = Word(k, count);
        int v = 0;
        if (!platform::TryStrToInt(w, v))
            throw ELineError(Quoted(Key()) + ": " + Quoted(w) + " is not a valid integer");
        return v;
    }
    // Any other word would be read as one of the two without a word.
    bool Boolean() const
    {
        const std::string& w = Word(1);
        if (platform::SameText(w, "True"))
            return true;
        if (platform::SameText(w, "False"))
            return false;
        throw ELineError(Quoted(Key()) + ": " + Quoted(w) + " is neither True nor False (letter case does not count)");
    }

private:
    const TInformationLine& Line_;
};

// What a real value may be. Sizes (m) are never negative; some must be above 0,
// or the object would have no extent.
enum class TReal { Any, Size, Extent };

double Checked(const TValues& v, double value, TReal kind)
{
    if (kind == TReal::Size && value < 0)
        throw ELineError(Quoted(v.Key()) + ": " + Quoted(v.Word(1)) + " is negative; a size must not be negative");
    if (kind == TReal::Extent && !(value > 0))
        throw ELineError(Quoted(v.Key()) + ": " + Quoted(v.Word(1)) + " must be above 0, or the object has no extent");
    return value;
}

// Each setter does nothing and answers false unless key is its name.
bool SetReal(const TValues& v, const char* name, double& field, TReal kind = TReal::Any)
{
    if (v.Key() != name)
        return false;
    field = Checked(v, v.Real(), kind);
    return true;
}
// A count of repeated parts (shelves, seats): none at or below 0.
bool SetPartCount(const TValues& v, const char* name, int& field)
{
    if (v.Key() != name)
        return false;
    const int count = v.Integer();
    if (count > MaxRepeatedParts)
        throw ELineError(Quoted(v.Key()) + ": " + Quoted(v.Word(1)) + " is more than the 3D view shows (at most "
                         + std::to_string(MaxRepeatedParts) + ")");
    field = count;
    return true;
}
bool SetBoolean(const TValues& v, const char* name, bool& field)
{
    if (v.Key() != name)
        return false;
    field = v.Boolean();
    return true;
}
// A texture file name, with the line that names it for the view's messages.
bool SetTexture(const TValues& v, const char* name, std::string& field, TArenaObject& object, int line)
{
    if (v.Key() != name)
        return false;
    field = v.Word(1);
    object.TextureLines[name] = line;
    return true;
}

void ApplyFogProperty(TAmbience& ambience, const TValues& v)
{
    if (v.Key() == "Fog")
        ambience.Fog = v.Boolean();
    else if (v.Key() == "FogColor")
        ambience.FogColor = 0xFFFF00;  // aqua, whatever the line says
    else
        SetReal(v, "FogStart", ambience.FogStart) || SetReal(v, "FogEnd", ambience.FogEnd);
}

// Walls and upright cylinders stand as high as they are; a height of 0 leaves
// nothing to see or to hit.
class THeightKind final : public TConstArenaObjectVisitor {
public:
    void Visit(const TBasicFloor&) override {}
    void Visit(const TFloor&) override {}
    void Visit(const TWall&) override { Kind = TReal::Extent; }
    void Visit(const TOpening&) override { Kind = TReal::Extent; }
    void Visit(const TStandardTable&) override {}
    void Visit(const TStandardBookShelf&) override {}
    void Visit(const TOfficeChair&) override {}
    void Visit(const TStandardSofa&) override {}
    void Visit(const TCylinderZ&) override { Kind = TReal::Extent; }
    void Visit(const TSoftDrinkCan&) override { Kind = TReal::Extent; }
    void Visit(const TSoftDrinkCanZ&) override { Kind = TReal::Extent; }

    TReal Kind = TReal::Size;
};

TReal HeightKind(const TArenaObject& o)
{
    THeightKind kind;
    o.Accept(kind);
    return kind.Kind;
}

bool ApplyCommonProperty(TArenaObject& o, const TValues& v, int line)
{
    const std::string& key = v.Key();
    if (key == "Position" || key == "Velocity") {
        TVector& target = key == "Position" ? o.Position : o.Velocity;
        for (int k = 1; k <= 3; ++k)
            target.SetVal(k, v.Real(k, 3));
        return true;
    }
    if (key == "RGBColor") {
        for (int k = 1; k <= 3; ++k)
            o.RGBColor.SetVal(k, v.Integer(k, 3));
        return true;
    }
    return SetReal(v, "Height", o.Height, HeightKind(o)) || SetReal(v, "Angle", o.Angle) || SetReal(v, "Mass", o.Mass)
        || SetTexture(v, "Texture", o.Texture, o, line);
}

// A can's sloped sections are cone frustums: their outer radii may be 0.
template <class TCan>
void ApplyCanProperty(TCan& c, const TValues& v, int line)
{
    constexpr TReal size = TReal::Size;
    SetReal(v, "Radius", c.Radius, TReal::Extent) || SetReal(v, "TopRadius", c.TopRadius, size)
        || SetReal(v, "BottomRadius", c.BottomRadius, size)
        || SetReal(v, "UpperSlopedSectionHeight", c.UpperSlopedSectionHeight, size)
        || SetReal(v, "LowerSlopedSectionHeight", c.LowerSlopedSectionHeight, size)
        || SetTexture(v, "SlopeTexture", c.SlopeTexture, c, line)
        || SetTexture(v, "TopBottomTexture", c.TopBottomTexture, c, line);
}

// The properties of each arena class beyond the common ones; a key that is not
// the class's own is ignored.
class TPropertySetter final : public TArenaObjectVisitor {
public:
    TPropertySetter(const TValues& v, int line) : V_(v), Line_(line) {}

    void Visit(TBasicFloor& f) override
    {
        // The view tiles the floor's texture by its tile sizes.
        SetReal(V_, "Length", f.Length, extent) || SetReal(V_, "Width", f.Width, extent)
            || SetReal(V_, "TileLength", f.TileLength, extent) || SetReal(V_, "TileWidth", f.TileWidth, extent);
    }
    void Visit(TFloor& f) override
    {
        SetReal(V_, "Length", f.Length, extent) || SetReal(V_, "Width", f.Width, extent)
            || SetBoolean(V_, "HasCover", f.HasCover) || SetReal(V_, "TextureTileLength", f.TextureTileLength, size)
            || SetReal(V_, "TextureTileWidth", f.TextureTileWidth, size);
    }
    void Visit(TWall& w) override
    {
        SetReal(V_, "Length", w.Length, extent) || SetReal(V_, "Thickness", w.Thickness, size)
            || SetBoolean(V_, "Transparent", w.Transparent) || SetBoolean(V_, "HasWallPaper", w.HasWallPaper)
            || SetReal(V_, "TextureTileLength", w.TextureTileLength, size)
            || SetReal(V_, "TextureTileHeight", w.TextureTileHeight, size);
    }
    void Visit(TOpening& p) override
    {
        SetReal(V_, "OpeningBottom", p.OpeningBottom, size) || SetReal(V_, "OpeningHeight", p.OpeningHeight, size)
            || SetReal(V_, "Length", p.Length, extent) || SetReal(V_, "Thickness", p.Thickness, size)
            || SetBoolean(V_, "Transparent", p.Transparent);
    }
    void Visit(TStandardTable& t) override
    {
        SetReal(V_, "Length", t.Length, size) || SetReal(V_, "Width", t.Width, size)
            || SetReal(V_, "Thickness", t.Thickness, size) || SetReal(V_, "LegWidth", t.LegWidth, size);
    }
    void Visit(TStandardBookShelf& b) override
    {
        SetReal(V_, "Length", b.Length, size) || SetReal(V_, "Width", b.Width, size)
            || SetPartCount(V_, "NumberOfShelves", b.NumberOfShelves) || SetBoolean(V_, "HasSurfaces", b.HasSurfaces)
            || SetReal(V_, "MaterialThickness", b.MaterialThickness, size);
    }
    void Visit(TOfficeChair& c) override
    {
        SetReal(V_, "SeatHeight", c.SeatHeight, size) || SetReal(V_, "SeatSize", c.SeatSize, size)
            || SetReal(V_, "ArmRestHeight", c.ArmRestHeight, size)
            || SetReal(V_, "MaterialThickness", c.MaterialThickness, size);
    }
    void Visit(TStandardSofa& s) override
    {
        SetReal(V_, "Length", s.Length, size) || SetReal(V_, "Width", s.Width, size)
            || SetReal(V_, "BottomPlateThickness", s.BottomPlateThickness, size)
            || SetReal(V_, "CushionThickness", s.CushionThickness, size)
            || SetPartCount(V_, "NumberOfSeats", s.NumberOfSeats) || SetReal(V_, "ArmRestHeight", s.ArmRestHeight, size)
            || SetReal(V_, "ArmRestWidth", s.ArmRestWidth, size)
            || SetReal(V_, "MaterialThickness", s.MaterialThickness, size)
            || SetReal(V_, "LegHeight", s.LegHeight, size);
    }
    void Visit(TCylinderZ& z) override { SetReal(V_, "Radius", z.Radius, extent); }
    void Visit(TSoftDrinkCan& can) override { ApplyCanProperty(can, V_, Line_); }
    void Visit(TSoftDrinkCanZ& can) override { ApplyCanProperty(can, V_, Line_); }

private:
    static constexpr TReal size = TReal::Size;
    static constexpr TReal extent = TReal::Extent;
    const TValues& V_;
    int Line_;
};

void ApplyObjectProperty(TArenaObject& o, const TValues& v, int line)
{
    if (ApplyCommonProperty(o, v, line))
        return;
    TPropertySetter setter(v, line);
    o.Accept(setter);
}

// The sizes an object has no extent without: 0 is refused for each (TReal::Extent
// above), so one left out, which would read as 0, is refused too. A floor's
// tile sizes have defaults the view takes.
class TRequiredSizes final : public TConstArenaObjectVisitor {
public:
    void Visit(const TBasicFloor&) override { Set("floor", "Length", "Width"); }
    void Visit(const TFloor&) override { Set("floor", "Length", "Width"); }
    void Visit(const TWall&) override { Set("wall", "Length", "Height"); }
    void Visit(const TOpening&) override { Set("opening", "Length", "Height"); }
    void Visit(const TStandardTable&) override {}
    void Visit(const TStandardBookShelf&) override {}
    void Visit(const TOfficeChair&) override {}
    void Visit(const TStandardSofa&) override {}
    void Visit(const TCylinderZ&) override { Set("cylinder", "Radius", "Height"); }
    void Visit(const TSoftDrinkCan&) override { Set("can", "Radius", "Height"); }
    void Visit(const TSoftDrinkCanZ&) override { Set("can", "Radius", "Height"); }

    const char* Noun = "";  // the object's kind in a message
    std::vector<const char*> Keys;

private:
    void Set(const char* noun, const char* first, const char* second)
    {
        Noun = noun;
        Keys = {first, second};
    }
};

// The line of each key of a block, the last where it repeats.
using TKeyLines = std::map<std::string, int, std::less<>>;

// Why the object read cannot stand as it is, or empty; at the line it names.
// Sizes left out are named at the header, as are the texture tile sizes a view
// lays (simulation/ArenaScene.h) when left out: a wall has no default for them,
// so a papered wall with a texture must give them; a floor's are 1 m.
std::string ObjectFault(const TArenaObject& o, const TKeyLines& keys, int& line)
{
    TRequiredSizes required;
    o.Accept(required);
    for (const char* key : required.Keys)
        if (keys.find(key) == keys.end())
            return "the " + std::string(required.Noun) + " " + Quoted(o.Name) + " has no " + Quoted(key)
                + "; it must be above 0";
    for (const TTextureTiling& tiling : TextureTilings(o)) {
        const std::string fault = TilingFault(tiling);
        if (fault.empty())
            continue;
        const std::string size = "the texture tile size " + Quoted(tiling.Key) + " of " + Quoted(o.Name);
        if (const auto given = keys.find(tiling.Key); given != keys.end()) {
            line = given->second;
            return size + " " + fault;
        }
        if (tiling.Tile == 0.0)
            return size + " is left out; the 3D view tiles the texture by it, so it must be given";
        return size + " is left out and so " + platform::FloatToStrInvariant(tiling.Tile) + ", which " + fault;
    }
    return {};
}

}  // namespace

TArena::TArena(const std::string& fileName, std::vector<std::string>* log)
{
    // Read line by line: only the objects stay, never the whole text.
    std::ifstream file = OpenArenaFile(fileName);
    platform::TTextLineReader lines(file, kMaxArenaLineLength);
    if (log != nullptr)
        log->clear();

    FileName = fileName;
    int lineNumber = 0;
    TInformationLine line;
    std::string text;
    // Reads and splits the next line; false at the end of the file.
    const auto readLine = [&] {
        try {
            if (!lines.ReadLine(text)) {
                if (lines.Failed())
                    throw platform::EFileError("Arena file " + Quoted(fileName) + " cannot be read.");
                return false;
            }
        } catch (const platform::ELineTooLong& e) {
            Fail(fileName, lines.LineNumber(), e.what());
        }
        line.Clear();
        line.SetLine(text);
        lineNumber = lines.LineNumber();
        line.Parse();
        return true;
    };
    const auto logWords = [&] {
        if (log == nullptr)
            return;
        for (int i = 1; i <= line.WordCount(); ++i)
            log->push_back(std::to_string(i) + " " + line.Word(i));
    };
    // Reads the lines of a block up to its closing line, handing each to apply.
    // A header inside a block means the block's "end" is missing: the next object
    // must not be merged into this one.
    const auto readBlock = [&](int headerNumber, const std::string& what, bool logged,
                               const std::function<void(const TValues&)>& apply) {
        do {
            bool more = true;
            try {
                more = readLine();
            } catch (const ELineError&) {
                // only a header line raises here
            }
            if (!more)
                Fail(fileName, headerNumber, what + " has no \"end\" before the end of the file");
            if (line.WordCount() > 0 && IsHeaderWord(line.Word(1)))
                Fail(fileName, lineNumber,
                     what + " (line " + std::to_string(headerNumber) + ") has no \"end\" before this header");
            if (logged)
                logWords();
            try {
                if (line.WordCount() > 0)
                    apply(TValues(line));
            } catch (const ELineError& e) {
                Fail(fileName, lineNumber, e.what());
            }
        } while (!line.IsEnd);
    };

    // Each name's line, by its lower-case form: the view tells names apart
    // without regard to letter case.
    std::unordered_map<std::string, int> names;
    long long sceneParts = 0;
    for (;;) {
        try {
            if (!readLine())
                break;
        } catch (const ELineError& e) {
            Fail(fileName, lineNumber, e.what());
        }
        logWords();
        const int headerNumber = lineNumber;
        // Words after the class would leave the block's name in doubt.
        const auto checkHeaderEnds = [&] {
            if (line.WordCount() > 3)
                Fail(fileName, headerNumber,
                     "the header has words after the class " + Quoted(line.Word(3)) + ", beginning with "
                         + Quoted(line.Word(4)) + "; a header is \"object <name>: <class>\"");
        };
        if (line.IsAmbienceHeader) {
            checkHeaderEnds();
            auto ambience = std::make_unique<TAmbience>();
            ambience->Name = line.Word(2);
            readBlock(headerNumber, "the block of " + Quoted(ambience->Name), false,
                      [&](const TValues& v) { ApplyFogProperty(*ambience, v); });
            Ambience_ = std::move(ambience);  // a later fog block replaces an earlier one
        } else if (line.IsObjectHeader) {
            const std::string className = line.Word(3);
            std::unique_ptr<TArenaObject> object = CreateArenaObject(className);
            if (object == nullptr)
                Fail(fileName, headerNumber, "unknown class " + Quoted(className));
            checkHeaderEnds();
            object->Name = line.Word(2);
            object->Line = headerNumber;
            if (const std::string fault = ObjectNameFault(object->Name); !fault.empty())
                Fail(fileName, headerNumber, "the name " + Quoted(object->Name) + " " + fault);
            const auto [taken, isNew] = names.try_emplace(platform::LowerCase(object->Name), headerNumber);
            if (!isNew)
                Fail(fileName, headerNumber,
                     "the name " + Quoted(object->Name) + " is already that of the object of line "
                         + std::to_string(taken->second) + " (letter case does not count)");
            TKeyLines keys;
            readBlock(headerNumber, "the block of " + Quoted(object->Name), true, [&](const TValues& v) {
                ApplyObjectProperty(*object, v, lineNumber);
                keys[v.Key()] = lineNumber;
            });
            int faultLine = headerNumber;
            if (const std::string fault = ObjectFault(*object, keys, faultLine); !fault.empty())
                Fail(fileName, faultLine, fault);
            sceneParts += ScenePartCount(*object);
            if (sceneParts > MaxArenaSceneParts)
                Fail(fileName, headerNumber,
                     "the objects up to this one make " + std::to_string(sceneParts)
                         + " parts of the 3D view; an arena may make at most " + std::to_string(MaxArenaSceneParts));
            AddObject(std::move(object));
        }
    }
    SaveInitialState();
    Wrap = true;
}

}  // namespace taviro

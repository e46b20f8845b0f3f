// The arena file constructor of TArena: blocks of "object Name: Class", property
// lines "Key = values" and a closing "end"; one optional TAmbience block.
#include "simulation/Arena.h"
#include "simulation/InformationLine.h"

#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "platform/TextLineReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

namespace taviro {

namespace {

// Control characters of the file escaped, so the message shows it whole.
std::string Quoted(std::string_view s) { return platform::QuotedText(s); }

[[noreturn]] void Fail(const std::string& fileName, int lineNumber, const std::string& fault)
{
    throw platform::EFileError("Arena file " + Quoted(fileName) + ", line " + std::to_string(lineNumber) + ": "
                               + fault);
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
        throw platform::EFileError(file + " does not exist");
    if (!std::filesystem::is_regular_file(status))
        throw platform::EFileError(file + " is not a regular file");
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw platform::EFileError(file + " cannot be opened: " + std::strerror(errno));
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
        if (!platform::TryStrToFloat(w, v))
            throw ELineError(Quoted(Key()) + ": " + Quoted(w) + " is not a valid number");
        return v;
    }
    std::int32_t Integer(int k = 1, int count = 1) const
    {
        const std::string& w = Word(k, count);
        int v = 0;
        if (!platform::TryStrToInt(w, v))
            throw ELineError(Quoted(Key()) + ": " + Quoted(w) + " is not a valid integer");
        return v;
    }
    bool Boolean() const { return Word(1) == "True"; }

private:
    const TInformationLine& Line_;
};

// Each setter does nothing and answers false unless key is its name.
bool SetReal(const TValues& v, const char* name, double& field)
{
    if (v.Key() != name)
        return false;
    field = v.Real();
    return true;
}
bool SetInteger(const TValues& v, const char* name, int& field)
{
    if (v.Key() != name)
        return false;
    field = v.Integer();
    return true;
}
bool SetBoolean(const TValues& v, const char* name, bool& field)
{
    if (v.Key() != name)
        return false;
    field = v.Boolean();
    return true;
}
bool SetWord(const TValues& v, const char* name, std::string& field)
{
    if (v.Key() != name)
        return false;
    field = v.Word(1);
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

bool ApplyCommonProperty(TArenaObject& o, const TValues& v)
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
    return SetReal(v, "Height", o.Height) || SetReal(v, "Angle", o.Angle) || SetReal(v, "Mass", o.Mass)
        || SetWord(v, "Texture", o.Texture);
}

template <class TCan>
void ApplyCanProperty(TCan& c, const TValues& v)
{
    SetReal(v, "Radius", c.Radius) || SetReal(v, "TopRadius", c.TopRadius) || SetReal(v, "BottomRadius", c.BottomRadius)
        || SetReal(v, "UpperSlopedSectionHeight", c.UpperSlopedSectionHeight)
        || SetReal(v, "LowerSlopedSectionHeight", c.LowerSlopedSectionHeight)
        || SetWord(v, "SlopeTexture", c.SlopeTexture) || SetWord(v, "TopBottomTexture", c.TopBottomTexture);
}

// The properties of each arena class beyond the common ones; a key that is not
// the class's own is ignored.
class TPropertySetter final : public TArenaObjectVisitor {
public:
    explicit TPropertySetter(const TValues& v) : V_(v) {}

    void Visit(TBasicFloor& f) override
    {
        SetReal(V_, "Length", f.Length) || SetReal(V_, "Width", f.Width) || SetReal(V_, "TileLength", f.TileLength)
            || SetReal(V_, "TileWidth", f.TileWidth);
    }
    void Visit(TFloor& f) override
    {
        SetReal(V_, "Length", f.Length) || SetReal(V_, "Width", f.Width) || SetBoolean(V_, "HasCover", f.HasCover)
            || SetReal(V_, "TextureTileLength", f.TextureTileLength)
            || SetReal(V_, "TextureTileWidth", f.TextureTileWidth);
    }
    void Visit(TWall& w) override
    {
        SetReal(V_, "Length", w.Length) || SetReal(V_, "Thickness", w.Thickness)
            || SetBoolean(V_, "Transparent", w.Transparent) || SetBoolean(V_, "HasWallPaper", w.HasWallPaper)
            || SetReal(V_, "TextureTileLength", w.TextureTileLength)
            || SetReal(V_, "TextureTileHeight", w.TextureTileHeight);
    }
    void Visit(TOpening& p) override
    {
        SetReal(V_, "OpeningBottom", p.OpeningBottom) || SetReal(V_, "OpeningHeight", p.OpeningHeight)
            || SetReal(V_, "Length", p.Length) || SetReal(V_, "Thickness", p.Thickness)
            || SetBoolean(V_, "Transparent", p.Transparent);
    }
    void Visit(TStandardTable& t) override
    {
        SetReal(V_, "Length", t.Length) || SetReal(V_, "Width", t.Width) || SetReal(V_, "Thickness", t.Thickness)
            || SetReal(V_, "LegWidth", t.LegWidth);
    }
    void Visit(TStandardBookShelf& b) override
    {
        SetReal(V_, "Length", b.Length) || SetReal(V_, "Width", b.Width)
            || SetInteger(V_, "NumberOfShelves", b.NumberOfShelves) || SetBoolean(V_, "HasSurfaces", b.HasSurfaces)
            || SetReal(V_, "MaterialThickness", b.MaterialThickness);
    }
    void Visit(TOfficeChair& c) override
    {
        SetReal(V_, "SeatHeight", c.SeatHeight) || SetReal(V_, "SeatSize", c.SeatSize)
            || SetReal(V_, "ArmRestHeight", c.ArmRestHeight) || SetReal(V_, "MaterialThickness", c.MaterialThickness);
    }
    void Visit(TStandardSofa& s) override
    {
        SetReal(V_, "Length", s.Length) || SetReal(V_, "Width", s.Width)
            || SetReal(V_, "BottomPlateThickness", s.BottomPlateThickness)
            || SetReal(V_, "CushionThickness", s.CushionThickness) || SetInteger(V_, "NumberOfSeats", s.NumberOfSeats)
            || SetReal(V_, "ArmRestHeight", s.ArmRestHeight) || SetReal(V_, "ArmRestWidth", s.ArmRestWidth)
            || SetReal(V_, "MaterialThickness", s.MaterialThickness) || SetReal(V_, "LegHeight", s.LegHeight);
    }
    void Visit(TCylinderZ& z) override { SetReal(V_, "Radius", z.Radius); }
    void Visit(TSoftDrinkCan& can) override { ApplyCanProperty(can, V_); }
    void Visit(TSoftDrinkCanZ& can) override { ApplyCanProperty(can, V_); }

private:
    const TValues& V_;
};

void ApplyObjectProperty(TArenaObject& o, const TValues& v)
{
    if (ApplyCommonProperty(o, v))
        return;
    TPropertySetter setter(v);
    o.Accept(setter);
}

}  // namespace

TArena::TArena(const std::string& fileName, std::vector<std::string>* log)
{
    // Read line by line: only the objects stay, never the whole text.
    std::ifstream file = OpenArenaFile(fileName);
    platform::TTextLineReader lines(file, kMaxArenaLineLength);
    if (log != nullptr)
        log->clear();

    int lineNumber = 0;
    TInformationLine line;
    std::string text;
    // Reads and splits the next line; false at the end of the file.
    const auto readLine = [&] {
        try {
            if (!lines.ReadLine(text)) {
                if (lines.Failed())
                    throw platform::EFileError("Arena file " + Quoted(fileName) + " cannot be read");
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

    for (;;) {
        try {
            if (!readLine())
                break;
        } catch (const ELineError& e) {
            Fail(fileName, lineNumber, e.what());
        }
        logWords();
        const int headerNumber = lineNumber;
        if (line.IsAmbienceHeader) {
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
            // A header with words after the class leaves the name empty.
            if (line.WordCount() == 3)
                object->Name = line.Word(2);
            readBlock(headerNumber, "the block of " + Quoted(line.Word(2)), true,
                      [&](const TValues& v) { ApplyObjectProperty(*object, v); });
            AddObject(std::move(object));
        }
    }
    SaveInitialState();
    Wrap = true;
}

}  // namespace taviro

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

std::string Quoted(std::string_view s)
{
    std::string q;
    q.reserve(s.size() + 2);
    q += '"';
    q += s;
    q += '"';
    return q;
}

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

std::unique_ptr<TArenaObject> CreateObjectOfClass(const std::string& className)
{
    if (className == "TBasicFloor")
        return std::make_unique<TBasicFloor>();
    if (className == "TFloor")
        return std::make_unique<TFloor>();
    if (className == "TWall")
        return std::make_unique<TWall>();
    if (className == "TOpening")
        return std::make_unique<TOpening>();
    if (className == "TStandardTable")
        return std::make_unique<TStandardTable>();
    if (className == "TStandardBookShelf")
        return std::make_unique<TStandardBookShelf>();
    if (className == "TOfficeChair")
        return std::make_unique<TOfficeChair>();
    if (className == "TStandardSofa")
        return std::make_unique<TStandardSofa>();
    if (className == "TCylinderZ")
        return std::make_unique<TCylinderZ>();
    if (className == "TSoftDrinkCan")
        return std::make_unique<TSoftDrinkCan>();
    if (className == "TSoftDrinkCanZ")
        return std::make_unique<TSoftDrinkCanZ>();
    return nullptr;
}

// The values of one property line: words 3, 4 and 5 (word 2 is the separator,
// never checked). Faults name the key; the reader adds file and line.
class TValues {
public:
    explicit TValues(const TInformationLine& line) : Line_(line) {}

    const std::string& Key() const { return Line_.Word(1); }

    const std::string& Word(int k, int count = 1) const
    {
        if (Line_.WordCount() < 2 + count)
            throw ELineError(Quoted(Key()) + " needs " + std::to_string(count)
                             + (count == 1 ? " value" : " values") + " after the separator word");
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
    SetReal(v, "Radius", c.Radius) || SetReal(v, "TopRadius", c.TopRadius)
        || SetReal(v, "BottomRadius", c.BottomRadius)
        || SetReal(v, "UpperSlopedSectionHeight", c.UpperSlopedSectionHeight)
        || SetReal(v, "LowerSlopedSectionHeight", c.LowerSlopedSectionHeight)
        || SetWord(v, "SlopeTexture", c.SlopeTexture) || SetWord(v, "TopBottomTexture", c.TopBottomTexture);
}

// A key that is neither common nor of the object's class is ignored.
void ApplyObjectProperty(TArenaObject& o, const TValues& v)
{
    if (ApplyCommonProperty(o, v))
        return;
    if (auto* f = dynamic_cast<TBasicFloor*>(&o)) {
        SetReal(v, "Length", f->Length) || SetReal(v, "Width", f->Width)
            || SetReal(v, "TileLength", f->TileLength) || SetReal(v, "TileWidth", f->TileWidth);
    } else if (auto* f = dynamic_cast<TFloor*>(&o)) {
        SetReal(v, "Length", f->Length) || SetReal(v, "Width", f->Width) || SetBoolean(v, "HasCover", f->HasCover)
            || SetReal(v, "TextureTileLength", f->TextureTileLength)
            || SetReal(v, "TextureTileWidth", f->TextureTileWidth);
    } else if (auto* w = dynamic_cast<TWall*>(&o)) {
        SetReal(v, "Length", w->Length) || SetReal(v, "Thickness", w->Thickness)
            || SetBoolean(v, "Transparent", w->Transparent) || SetBoolean(v, "HasWallPaper", w->HasWallPaper)
            || SetReal(v, "TextureTileLength", w->TextureTileLength)
            || SetReal(v, "TextureTileHeight", w->TextureTileHeight);
    } else if (auto* p = dynamic_cast<TOpening*>(&o)) {
        SetReal(v, "OpeningBottom", p->OpeningBottom) || SetReal(v, "OpeningHeight", p->OpeningHeight)
            || SetReal(v, "Length", p->Length) || SetReal(v, "Thickness", p->Thickness)
            || SetBoolean(v, "Transparent", p->Transparent);
    } else if (auto* t = dynamic_cast<TStandardTable*>(&o)) {
        SetReal(v, "Length", t->Length) || SetReal(v, "Width", t->Width) || SetReal(v, "Thickness", t->Thickness)
            || SetReal(v, "LegWidth", t->LegWidth);
    } else if (auto* b = dynamic_cast<TStandardBookShelf*>(&o)) {
        SetReal(v, "Length", b->Length) || SetReal(v, "Width", b->Width)
            || SetInteger(v, "NumberOfShelves", b->NumberOfShelves) || SetBoolean(v, "HasSurfaces", b->HasSurfaces)
            || SetReal(v, "MaterialThickness", b->MaterialThickness);
    } else if (auto* c = dynamic_cast<TOfficeChair*>(&o)) {
        SetReal(v, "SeatHeight", c->SeatHeight) || SetReal(v, "SeatSize", c->SeatSize)
            || SetReal(v, "ArmRestHeight", c->ArmRestHeight) || SetReal(v, "MaterialThickness", c->MaterialThickness);
    } else if (auto* s = dynamic_cast<TStandardSofa*>(&o)) {
        SetReal(v, "Length", s->Length) || SetReal(v, "Width", s->Width)
            || SetReal(v, "BottomPlateThickness", s->BottomPlateThickness)
            || SetReal(v, "CushionThickness", s->CushionThickness) || SetInteger(v, "NumberOfSeats", s->NumberOfSeats)
            || SetReal(v, "ArmRestHeight", s->ArmRestHeight) || SetReal(v, "ArmRestWidth", s->ArmRestWidth)
            || SetReal(v, "MaterialThickness", s->MaterialThickness) || SetReal(v, "LegHeight", s->LegHeight);
    } else if (auto* can = dynamic_cast<TSoftDrinkCan*>(&o)) {
        ApplyCanProperty(*can, v);
    } else if (auto* canZ = dynamic_cast<TSoftDrinkCanZ*>(&o)) {
        ApplyCanProperty(*canZ, v);
    } else if (auto* z = dynamic_cast<TCylinderZ*>(&o)) {
        SetReal(v, "Radius", z->Radius);
    }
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
            std::unique_ptr<TArenaObject> object = CreateObjectOfClass(className);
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

#include "simulation/ArenaScene.h"

#include "platform/Identifiers.h"

#include <algorithm>

namespace taviro {

namespace {

// `kind` followed by a sensor number as the view writes it (no leading zero).
bool IsSensorPartName(std::string_view name, std::string_view kind)
{
    if (name.size() <= kind.size() || !platform::SameText(name.substr(0, kind.size()), kind))
        return false;
    const std::string_view number = name.substr(kind.size());
    return number.front() != '0'
        && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Parts per object, as the builders of viewer/ArenaBuilders.cpp make them.
class TPartCounter final : public TConstArenaObjectVisitor {
public:
    void Visit(const TBasicFloor&) override { Parts = 1; }
    void Visit(const TFloor& f) override { Parts = 1 + (f.HasCover ? 1 : 0); }
    void Visit(const TWall& w) override { Parts = 1 + (w.HasWallPaper ? 1 : 0); }
    void Visit(const TOpening&) override { Parts = 2; }
    void Visit(const TStandardTable&) override { Parts = 1 + 4; }
    void Visit(const TStandardBookShelf& b) override
    {
        Parts = 1 + 4 + 1 + std::max(b.NumberOfShelves, 0) + (b.HasSurfaces ? 3 : 0);
    }
    void Visit(const TOfficeChair&) override { Parts = 7; }
    void Visit(const TStandardSofa& s) override { Parts = 1 + 4 + 1 + 2 + std::max(s.NumberOfSeats, 0); }
    void Visit(const TCylinderZ&) override { Parts = 1; }
    void Visit(const TSoftDrinkCan&) override { Parts = 4; }
    void Visit(const TSoftDrinkCanZ&) override { Parts = 4; }

    long long Parts = 0;
};

}  // namespace

std::string SensorPartSceneName(std::string_view kind, int index) { return std::string(kind) + std::to_string(index); }

std::string ObjectNameFault(std::string_view name)
{
    if (name.empty())
        return "is empty: the 3D view finds an object by its name";
    if (!platform::IsValidIdent(name))
        return "is not one the 3D view can take: a name is a letter or \"_\", then letters, digits and \"_\"";
    for (const std::string_view robot : {RobotSceneName, KestoRobotSceneName})
        if (platform::SameText(name, robot))
            return "is the robot's in the 3D view (letter case does not count)";
    for (const std::string_view kind : {SensorSphereSceneName, SensorDirectionSceneName, SensorOpeningSceneName})
        if (IsSensorPartName(name, kind))
            return "is that of a part of the robot's sensors in the 3D view (letter case does not count)";
    return {};
}

long long ScenePartCount(const TArenaObject& object)
{
    TPartCounter counter;
    object.Accept(counter);
    return counter.Parts;
}

}  // namespace taviro

/*
 * Checks and counts for the 3D views, worked out by two visitors over arena objects. One visitor
 * counts the scene parts each object kind makes. The other lists the texture tilings a floor or
 * wall lays. TilingFault must find no fault before TileCount runs, because TileCount only asserts
 * this and then narrows the truncated real count to int. ObjectNameFault tests a name in a fixed
 * order: empty, not an identifier, a robot's name, then a sensor part name of the form
 * SensorPartSceneName builds.
 */
#include "simulation/ArenaScene.h"

#include "platform/Exceptions.h"
#include "platform/Identifiers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taviro {

namespace {

// `kind` followed by a sensor number as the view writes it (no leading zero).
bool IsSensorPartName(std::string_view name, std::string_view kind)
{
    // The name must be longer than the kind, so at least one character follows it, and the prefix
    // is compared without regard to letter case.
    if (name.size() <= kind.size() || !platform::SameText(name.substr(0, kind.size()), kind))
        return false;
    const std::string_view number = name.substr(kind.size());
    // The size test above leaves number at least one character long, so front() has a character to
    // read. A leading zero is refused because SensorPartSceneName never writes one: "irsensordir3"
    // matches, while "IRSensorDir03" does not.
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
        // Root, four legs, one more part, the shelves and three surfaces. For example, 3 shelves
        // with surfaces give 1+4+1+3+3 = 12 parts. A negative shelf count adds nothing.
        Parts = 1 + 4 + 1 + std::max(b.NumberOfShelves, 0) + (b.HasSurfaces ? 3 : 0);
    }
    void Visit(const TOfficeChair&) override { Parts = 7; }
    // For example, a sofa with 2 seats gives 1+4+1+2+2 = 10 parts, and a negative seat count adds
    // none.
    void Visit(const TStandardSofa& s) override { Parts = 1 + 4 + 1 + 2 + std::max(s.NumberOfSeats, 0); }
    void Visit(const TCylinderZ&) override { Parts = 1; }
    void Visit(const TSoftDrinkCan&) override { Parts = 4; }
    void Visit(const TSoftDrinkCanZ&) override { Parts = 4; }

    // Each Visit overload sets this, so after Accept it holds the count for the visited kind.
    long long Parts = 0;
};

// The tilings per object, as the builders of viewer/ArenaBuilders.cpp lay them.
class TTilingLister final : public TConstArenaObjectVisitor {
public:
    void Visit(const TBasicFloor& f) override
    {
        // Each entry pairs the arena file key with the side it tiles and the tile size along that
        // side.
        Tilings = {{"TileWidth", f.Width, f.TileWidth}, {"TileLength", f.Length, f.TileLength}};
    }
    void Visit(const TFloor& f) override
    {
        // The cover's counts follow the other side than the basic floor's, as the
        // view has always shown them.
        if (f.HasCover && !f.Texture.empty())
            Tilings = {{"TextureTileLength", f.Length, f.TextureTileLength},
                       {"TextureTileWidth", f.Width, f.TextureTileWidth}};
    }
    void Visit(const TWall& w) override
    {
        if (w.HasWallPaper && !w.Texture.empty())
            Tilings = {{"TextureTileLength", w.Length, w.TextureTileLength},
                       {"TextureTileHeight", w.Height, w.TextureTileHeight}};
    }
    // These kinds lay no tilings, so Tilings stays empty for them.
    void Visit(const TOpening&) override {}
    void Visit(const TStandardTable&) override {}
    void Visit(const TStandardBookShelf&) override {}
    void Visit(const TOfficeChair&) override {}
    void Visit(const TStandardSofa&) override {}
    void Visit(const TCylinderZ&) override {}
    void Visit(const TSoftDrinkCan&) override {}
    void Visit(const TSoftDrinkCanZ&) override {}

    std::vector<TTextureTiling> Tilings;
};

// The count as a real, truncated toward zero: not finite for a tile size of 0.
double RealTileCount(const TTextureTiling& t) { return std::trunc(t.Extent / t.Tile); }

}  // namespace

// The visitor is discarded on return, so its vector is moved out rather than copied.
std::vector<TTextureTiling> TextureTilings(const TArenaObject& object)
{
    TTilingLister lister;
    object.Accept(lister);
    return std::move(lister.Tilings);
}

std::string TilingFault(const TTextureTiling& tiling)
{
    // Tested first because a zero tile gives an infinite count, or NaN when the extent is 0 too.
    if (tiling.Tile == 0.0)
        return "is 0; it must not be 0";
    const double q = RealTileCount(tiling);
    // Negative extents or tiles give negative counts, hence the lower bound as well. For example,
    // Extent 10 and Tile 0.5 give 20 tiles, while Tile 1e-12 gives 1e13, above 2147483647, and is
    // refused. NaN fails isfinite.
    if (!std::isfinite(q) || q > double(std::numeric_limits<int>::max()) || q < double(std::numeric_limits<int>::min()))
        return "gives too many tiles (more than " + std::to_string(std::numeric_limits<int>::max()) + " along a side)";
    return {};
}

int TileCount(const TTextureTiling& tiling)
{
    // Converting an out-of-range double to int is undefined behaviour, so only a fault-free tiling
    // may reach the conversion.
    PLATFORM_ASSERT(TilingFault(tiling).empty());
    return int(RealTileCount(tiling));
}

std::string SensorPartSceneName(std::string_view kind, int index) { return std::string(kind) + std::to_string(index); }

std::string ObjectNameFault(std::string_view name)
{
    if (name.empty())
        return "is empty: the 3D view finds an object by its name";
    if (!platform::IsValidIdent(name))
        return "is not one the 3D view can take: a name is a letter or \"_\", then letters, digits and \"_\"";
    // SameText ignores letter case, so "robot" or "KESTOROBOT" is refused as well.
    for (const std::string_view robot : {RobotSceneName, KestoRobotSceneName})
        if (platform::SameText(name, robot))
            return "is the robot's in the 3D view (letter case does not count)";
    // Only a kind followed by a number without a leading zero clashes with a view's part.
    // "IRSensorSphere" alone or "IRSensorSphere01" passes this test.
    for (const std::string_view kind : {SensorSphereSceneName, SensorDirectionSceneName, SensorOpeningSceneName})
        if (IsSensorPartName(name, kind))
            return "is that of a part of the robot's sensors in the 3D view (letter case does not count)";
    return {};
}

// The result is the same for any object of a kind with the same fields, because the count depends
// only on the kind and its part-shaping fields.
long long ScenePartCount(const TArenaObject& object)
{
    TPartCounter counter;
    object.Accept(counter);
    return counter.Parts;
}

}  // namespace taviro

// The arena files shipped with taviroapp read cleanly, show every kind of
// object the format offers and keep their scenery still while obstacles move.
#include "simulation/Arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <unistd.h>

namespace taviro {
namespace {

namespace fs = std::filesystem;

// Tests read the arena files in the data folder through the TArena constructor. They check the
// default arena's content, names, obstacle placement and textures on disk. Every shipped file must
// keep still objects in place and moving ones on the floor through long seeded runs. Tab
// indentation or a byte order mark must change nothing the reader produces. The folder is located
// from __FILE__, not from the working directory.
const fs::path kArenaFolder = fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "data" / "arenas";

std::string Lower(std::string s)
{
    // Each char is passed as unsigned char, since std::tolower on a negative char value is
    // undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool IsIdentifier(const std::string& s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0])))
        return false;
    // An identifier is non-empty, does not start with a digit and holds only letters, digits and
    // underscores: Can_1 passes, 1Can and Can-1 fail.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

template <class T>
int CountOf(const TArena& arena)
{
    int n = 0;
    for (int i = 1; i <= arena.GetNumberOfObjects(); ++i)
        n += dynamic_cast<const T*>(&arena.GetObject(i)) != nullptr;
    return n;
}

TEST(SampleArena, ReadsWithEveryKindOfObject)
{
    const fs::path file = kArenaFolder / "DefaultArena.txt";
    TArena arena(file.string());
    EXPECT_TRUE(arena.Wrap);
    ASSERT_NE(arena.Ambience(), nullptr);
    EXPECT_TRUE(arena.Ambience()->Fog);
    EXPECT_LT(arena.Ambience()->FogStart, arena.Ambience()->FogEnd);

    // Exactly one basic floor is required, because only the first one bounds the wrap; the other
    // kinds need only appear.
    EXPECT_EQ(CountOf<TBasicFloor>(arena), 1);
    EXPECT_GE(CountOf<TFloor>(arena), 1);
    EXPECT_GE(CountOf<TWall>(arena), 1);
    EXPECT_GE(CountOf<TOpening>(arena), 1);
    EXPECT_GE(CountOf<TStandardTable>(arena), 1);
    EXPECT_GE(CountOf<TStandardBookShelf>(arena), 1);
    EXPECT_GE(CountOf<TOfficeChair>(arena), 1);
    EXPECT_GE(CountOf<TStandardSofa>(arena), 1);
    EXPECT_GE(CountOf<TSoftDrinkCanZ>(arena), 2);
    EXPECT_GE(arena.Obstacles().size(), 8u);

    bool texturedFloor = false, papered = false;
    for (int i = 1; i <= arena.GetNumberOfObjects(); ++i) {
        const TArenaObject& o = arena.GetObject(i);
        // This flag is reassigned for each basic floor; with the single floor required above, it
        // reflects that floor alone.
        if (auto* f = dynamic_cast<const TBasicFloor*>(&o))
            texturedFloor = !f->Texture.empty() && f->TileLength > 0 && f->TileWidth > 0;
        // One wall with wallpaper, a texture and positive tile sizes is enough.
        if (auto* w = dynamic_cast<const TWall*>(&o))
            papered = papered
                || (w->HasWallPaper && !w->Texture.empty() && w->TextureTileLength > 0 && w->TextureTileHeight > 0);
    }
    EXPECT_TRUE(texturedFloor);
    EXPECT_TRUE(papered);
}

TEST(SampleArena, NamesSuitTheSceneView)
{
    TArena arena((kArenaFolder / "DefaultArena.txt").string());
    std::set<std::string> seen;
    for (int i = 1; i <= arena.GetNumberOfObjects(); ++i) {
        const std::string& name = arena.GetObject(i).Name;
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsIdentifier(name));
        // Names are compared lowercased, so Wall1 and wall1 count as duplicates, and no name may
        // be robot or start with irsensor in any case.
        EXPECT_TRUE(seen.insert(Lower(name)).second) << "duplicate name";
        EXPECT_NE(Lower(name), "robot");
        EXPECT_NE(Lower(name).rfind("irsensor", 0), 0u);
    }
}

TEST(SampleArena, ObstaclesOnTheFloorAndClearOfTheCentre)
{
    TArena arena((kArenaFolder / "DefaultArena.txt").string());
    TFloorBounds b;
    ASSERT_TRUE(arena.GetFloorBounds(b));
    for (const TCylinderZ* c : arena.Obstacles()) {
        SCOPED_TRACE(c->Name);
        const double x = c->GetPosition(1);
        const double y = c->GetPosition(2);
        EXPECT_GT(c->Radius, 0.0);
        EXPECT_LE(c->Radius, 0.1);
        // Centres must lie strictly inside the floor bounds, not on them.
        EXPECT_GT(x, b.XMin);
        EXPECT_LT(x, b.XMax);
        EXPECT_GT(y, b.YMin);
        EXPECT_LT(y, b.YMax);
        // The obstacle's edge, its centre distance minus its radius, must keep 0.2 from the
        // origin: radius 0.05 at (0.3, 0.4) gives 0.5 - 0.05 = 0.45.
        EXPECT_GE(std::hypot(x, y) - c->Radius, 0.2);
    }
}

TEST(SampleArena, TexturesLieBesideTheFile)
{
    TArena arena((kArenaFolder / "DefaultArena.txt").string());
    std::set<std::string> names;
    for (int i = 1; i <= arena.GetNumberOfObjects(); ++i) {
        const TArenaObject& o = arena.GetObject(i);
        names.insert(o.Texture);
        // Each can class is checked by its own cast, and each adds its slope and top-bottom
        // textures.
        if (auto* can = dynamic_cast<const TSoftDrinkCan*>(&o)) {
            names.insert(can->SlopeTexture);
            names.insert(can->TopBottomTexture);
        }
        if (auto* can = dynamic_cast<const TSoftDrinkCanZ*>(&o)) {
            names.insert(can->SlopeTexture);
            names.insert(can->TopBottomTexture);
        }
    }
    // Objects without a texture give the empty name, which is not a file.
    names.erase("");
    bool jpeg = false, bitmap = false;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fs::path(name).filename().string(), name);  // a plain relative name
        const fs::path path = kArenaFolder / name;
        ASSERT_TRUE(fs::is_regular_file(path));
        // Each texture must be a regular file beside the arena files, under 102400 bytes.
        EXPECT_LT(fs::file_size(path), 100u * 1024u);
        const std::string ext = Lower(fs::path(name).extension().string());
        jpeg = jpeg || ext == ".jpg" || ext == ".jpeg";
        bitmap = bitmap || ext == ".bmp";
    }
    // The textures must include at least one JPEG and one bitmap, with extensions matched in any
    // case.
    EXPECT_TRUE(jpeg);
    EXPECT_TRUE(bitmap);
}

std::vector<fs::path> ShippedArenas()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kArenaFolder))
        if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ".txt")
            files.push_back(entry.path());
    // Only .txt files, in any letter case, are taken, and sorting makes the run order independent
    // of the directory listing.
    std::sort(files.begin(), files.end());
    return files;
}

// One randomized run: the seed and the speed range handed to RandomizeObstacleVelocities.
struct Motion {
    std::int32_t seed;
    double minSpeed, maxSpeed;  // m/s
};

// A dynamic run moves and wraps every object at the first basic floor's edge;
// what stands still in the file must stand exactly where the file puts it, or
// the view would show walls and furniture jump at the first step. Obstacles
// slow as the experiment's default and fast enough to wrap many times.
TEST(ShippedArenas, ScenerySitsStillAndMovingObjectsStayInside)
{
    const std::vector<fs::path> files = ShippedArenas();
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        for (const Motion& m : {Motion{1, 0.0, 0.05}, Motion{12345, 0.5, 1.0}, Motion{-77, 2.0, 3.0}}) {
            SCOPED_TRACE(file.filename().string() + ", seed " + std::to_string(m.seed));
            // asRead is a second, untouched reading of the file and serves as the reference for
            // where still objects must stand.
            const TArena asRead(file.string());
            TArena arena(file.string());
            TFloorBounds b;
            ASSERT_TRUE(arena.GetFloorBounds(b));
            // RestoreInitialState succeeds straight after reading, so the constructor has already
            // saved a state for every object.
            arena.RestoreInitialState();
            arena.RandomizeObstacleVelocities(m.seed, m.minSpeed, m.maxSpeed);
            // 1000 steps of 0.01 s make 10 s, so at up to 3 m/s an obstacle travels up to 30 m.
            for (int step = 0; step < 1000; ++step)
                arena.MoveObjects(0.01);
            for (int i = 1; i <= arena.GetNumberOfObjects(); ++i) {
                const TArenaObject& o = arena.GetObject(i);
                SCOPED_TRACE(o.Name);
                // An object counts as still only when all three velocity components are exactly
                // zero after the run. A still object must then sit bit for bit where the file put
                // it, while a moving one must lie within the closed floor bounds.
                const bool still =
                    o.Velocity.GetVal(1) == 0.0 && o.Velocity.GetVal(2) == 0.0 && o.Velocity.GetVal(3) == 0.0;
                if (still) {
                    for (int k = 1; k <= 3; ++k)
                        EXPECT_EQ(o.GetPosition(k), asRead.GetObject(i).GetPosition(k)) << "coordinate " << k;
                } else {
                    EXPECT_GE(o.GetPosition(1), b.XMin);
                    EXPECT_LE(o.GetPosition(1), b.XMax);
                    EXPECT_GE(o.GetPosition(2), b.YMin);
                    EXPECT_LE(o.GetPosition(2), b.YMax);
                }
            }
        }
    }
}

std::string Exact(double v)
{
    char text[40];
    // %.17g prints enough digits for any double to read back unchanged, so equal strings mean
    // equal values.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// What an arena file set, as text lines: every word of its object blocks but
// the comments (the reader's log), the fog settings, and each object's class,
// name and saved state.
std::vector<std::string> Described(const std::string& path)
{
    std::vector<std::string> log;
    TArena arena(path, &log);
    std::vector<std::string> lines;
    std::copy_if(log.begin(), log.end(), std::back_inserter(lines),
                 [](const std::string& word) { return word.rfind("1 #", 0) != 0; });
    // Fog is described only when the file has an ambience block.
    if (const TAmbience* a = arena.Ambience())
        lines.push_back("fog " + a->Name + " " + std::to_string(a->Fog) + " " + std::to_string(a->FogColor) + " "
                        + Exact(a->FogStart) + " " + Exact(a->FogEnd));
    for (int i = 1; i <= arena.GetNumberOfObjects(); ++i) {
        const TArenaObject& o = arena.GetObject(i);
        const TInitialState& s = arena.InitialStates()[static_cast<std::size_t>(i - 1)];
        // typeid(o).name() gives the dynamic class, so reading an object into another class
        // changes this line even when the values match. Object i takes its state from
        // InitialStates at index i - 1.
        lines.push_back(typeid(o).name() + (" " + o.Name) + " " + Exact(s.X) + " " + Exact(s.Y) + " " + Exact(s.Z) + " "
                        + Exact(s.VX) + " " + Exact(s.VY) + " " + Exact(s.VZ) + " " + Exact(s.Angle) + " "
                        + Exact(o.Height) + " " + o.Texture);
    }
    return lines;
}

std::string Contents(const fs::path& path)
{
    // Reading in binary keeps the bytes as written, including a byte order mark and the line
    // endings.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Arena files are written by hand: an editor that indents with tabs, or starts
// the file with a UTF-8 byte order mark, makes no other arena.
TEST(ShippedArenas, ReadTheSameWithTabsForBlanksAndAByteOrderMark)
{
    // A folder named after the process id keeps simultaneous runs from overwriting each other's
    // copy.
    const fs::path folder = fs::temp_directory_path() / ("sample-arena-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<fs::path> files = ShippedArenas();
    // A file from a sibling folder is checked as well.
    files.push_back(kArenaFolder / ".." / "kesto" / "KestoArena.txt");
    const auto described = [&](const std::string& text) {
        const fs::path copy = folder / "arena.txt";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Described reads it; trunc lets each variant replace the last.
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << text;
        return Described(copy.string());
    };
    const std::string bom = "\xEF\xBB\xBF";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string original = Contents(file);
        std::string tabbed = original;
        // Every blank becomes a tab, inside comments and values as well as between words.
        std::replace(tabbed.begin(), tabbed.end(), ' ', '\t');
        // Without its opening comment the file starts with a header.
        const std::string fromHeader = original.substr(original.find("\nobject ") + 1);
        // Both texts of each pair must give the same description: tabs, a BOM, both together, and
        // a BOM directly before the first header word.
        const std::pair<std::string, std::string> pairs[] = {
            {original, tabbed}, {original, bom + original}, {original, bom + tabbed}, {fromHeader, bom + fromHeader}};
        for (const auto& [reference, variant] : pairs) {
            const std::vector<std::string> expected = described(reference);
            // More than 20 lines shows the reference was really read, so two empty descriptions
            // cannot match.
            ASSERT_GT(expected.size(), 20u);
            EXPECT_EQ(described(variant), expected);
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace taviro

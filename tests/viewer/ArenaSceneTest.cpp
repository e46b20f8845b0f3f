// The arena reader and the 3D view agree on what a view makes of an arena
// (simulation/ArenaScene.h): the parts each object makes, and the names the
// view gives parts of its own, which no arena object may take.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "platform/Identifiers.h"
#include "simulation/ArenaScene.h"
#include "simulation/DefaultRobot.h"
#include "tests/viewer/ViewerTestSupport.h"

using namespace taviro;
using namespace scene3d;
using namespace viewertest;

namespace {

// Counts every node beneath node at any depth, not node itself. For example, a node with one child
// that itself has two children gives 1 + (1 + 1) = 3.
int NodesBelow(const TGLBaseSceneObject& node)
{
    int n = 0;
    for (int i = 0; i < node.Count(); ++i)
        n += 1 + NodesBelow(*node.Children(i));
    return n;
}

// Each case builds one arena object and compares the scene nodes that generation adds against
// ScenePartCount for that object. This keeps the count on the arena side tied to the nodes the
// view really creates.
TEST(ArenaScene, PartCountsAreWhatTheViewBuilds)
{
    // what labels the case in failure traces; make adds one object to the arena it is given.
    struct Case {
        const char* what;
        std::function<void(TArena&)> make;
    };
    const Case cases[] = {
        {"basic floor", [](TArena& a) { Make<TBasicFloor>(a, "O", 0, 0, 0); }},
        {"floor", [](TArena& a) { Make<TFloor>(a, "O", 0, 0, 0); }},
        {"covered floor", [](TArena& a) { Make<TFloor>(a, "O", 0, 0, 0).HasCover = true; }},
        {"wall", [](TArena& a) { Make<TWall>(a, "O", 0, 0, 0); }},
        {"papered wall", [](TArena& a) { Make<TWall>(a, "O", 0, 0, 0).HasWallPaper = true; }},
        {"opening", [](TArena& a) { Make<TOpening>(a, "O", 0, 0, 0); }},
        {"table", [](TArena& a) { Make<TStandardTable>(a, "O", 0, 0, 0); }},
        {"book shelf", [](TArena& a) { Make<TStandardBookShelf>(a, "O", 0, 0, 0); }},
        {"book shelf with shelves and surfaces",
         [](TArena& a) {
             auto& b = Make<TStandardBookShelf>(a, "O", 0, 0, 0);
             // With MaxRepeatedParts shelves and surfaces on, the count is checked at that bound,
             // beside the default and negative shelf counts.
             b.NumberOfShelves = MaxRepeatedParts;
             b.HasSurfaces = true;
         }},
        {"book shelf of fewer than no shelves",
         [](TArena& a) { Make<TStandardBookShelf>(a, "O", 0, 0, 0).NumberOfShelves = -4; }},
        {"chair", [](TArena& a) { Make<TOfficeChair>(a, "O", 0, 0, 0); }},
        {"sofa", [](TArena& a) { Make<TStandardSofa>(a, "O", 0, 0, 0); }},
        {"sofa of three seats", [](TArena& a) { Make<TStandardSofa>(a, "O", 0, 0, 0).NumberOfSeats = 3; }},
        {"sofa of fewer than no seats", [](TArena& a) { Make<TStandardSofa>(a, "O", 0, 0, 0).NumberOfSeats = -1; }},
        {"cylinder", [](TArena& a) { Make<TCylinderZ>(a, "O", 0, 0, 0); }},
        {"can", [](TArena& a) { Make<TSoftDrinkCan>(a, "O", 0, 0, 0); }},
        {"obstacle can", [](TArena& a) { Make<TSoftDrinkCanZ>(a, "O", 0, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh viewer for each case, so no parts of an earlier case are counted.
        ModelViewer m;
        // These are the nodes the viewer holds before any arena object is built. Subtracting them
        // leaves only what the case's object added, whether in World or at the scene root.
        const int fixed = NodesBelow(m.viewer.Scene->Objects());
        c.make(m.arena);
        m.viewer.Generate3DArena();
        // The difference counts the object's own top node as well as every part under it.
        EXPECT_EQ(NodesBelow(m.viewer.Scene->Objects()) - fixed, ScenePartCount(m.arena.GetObject(1)));
    }
}

// An arena file the reader accepts is one the view builds: what the view
// refuses of an object's texture tiles, the reader refuses, naming the key.
TEST(ArenaScene, TheViewBuildsEveryArenaTheReaderAccepts)
{
    namespace fs = std::filesystem;
    // The folder name carries the process id, so test processes running at once do not write over
    // each other's arena file.
    const fs::path folder = fs::temp_directory_path() / ("arena-scene-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Texture lines name files under ArenaDir, so both the reader and the view find real pictures.
    const std::string paper = "Texture = " + ArenaDir() + "/Wallpaper.bmp";
    const std::string parquet = "Texture = " + ArenaDir() + "/Parquet.jpg";
    // Tile sizes are refused only where a texture is tiled: a wall without paper, or a cover or
    // paper without a texture, passes with a tile size of 0. The lengths 2e9 and 3e9 lie either
    // side of 2147483647, the largest 32-bit int.
    const struct {
        const char* what;
        std::vector<std::string> block;
        const char* refusedKey;  // null: the reader accepts the file
    } cases[] = {
        {"papered wall",
         {"TWall", "Length = 4", "Height = 1", "HasWallPaper = True", paper, "TextureTileLength = 0.5",
          "TextureTileHeight = 0.5"},
         nullptr},
        {"papered wall without tile sizes",
         {"TWall", "Length = 4", "Height = 1", "HasWallPaper = True", paper},
         "\"TextureTileLength\""},
        {"papered wall of tiles of no size",
         {"TWall", "Length = 4", "Height = 1", "HasWallPaper = True", paper, "TextureTileLength = 0.5",
          "TextureTileHeight = 0"},
         "\"TextureTileHeight\""},
        {"papered wall of tiny tiles",
         {"TWall", "Length = 4", "Height = 1", "HasWallPaper = True", paper, "TextureTileLength = 1e-300",
          "TextureTileHeight = 0.5"},
         "\"TextureTileLength\""},
        {"papered wall without a texture", {"TWall", "Length = 4", "Height = 1", "HasWallPaper = True"}, nullptr},
        {"wall with a texture and no paper",
         {"TWall", "Length = 4", "Height = 1", paper, "TextureTileLength = 0"},
         nullptr},
        {"covered floor", {"TFloor", "Length = 2", "Width = 2", "HasCover = True", parquet}, nullptr},
        {"covered floor of tiles of no size",
         {"TFloor", "Length = 2", "Width = 2", "HasCover = True", parquet, "TextureTileWidth = 0"},
         "\"TextureTileWidth\""},
        {"covered floor of too many tiles",
         {"TFloor", "Length = 1e12", "Width = 1e12", "HasCover = True", parquet, "TextureTileLength = 1e-6",
          "TextureTileWidth = 1e-6"},
         "\"TextureTileLength\""},
        {"cover without a texture",
         {"TFloor", "Length = 2", "Width = 2", "HasCover = True", "TextureTileLength = 0"},
         nullptr},
        {"basic floor", {"TBasicFloor", "Length = 2", "Width = 2", "TileWidth = 0.5", parquet}, nullptr},
        {"basic floor of too many tiles",
         {"TBasicFloor", "Length = 1e12", "Width = 1e12", "TileLength = 1e-6", "TileWidth = 1e-6"},
         "\"TileWidth\""},
        {"basic floor of tiny tiles",
         {"TBasicFloor", "Length = 2", "Width = 2", "TileWidth = 1e-300", parquet},
         "\"TileWidth\""},
        {"basic floor too long for its tiles", {"TBasicFloor", "Length = 3e9", "Width = 2"}, "\"TileLength\""},
        {"basic floor as long as its tiles allow", {"TBasicFloor", "Length = 2e9", "Width = 2"}, nullptr},
    };
    // Every case rewrites the same arena.txt, truncating it first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "arena.txt";
        {
            // The stream lives in its own block, so the file is flushed and closed before TArena
            // reads it.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            // The first entry of block is the object type and the rest are key lines; end closes
            // the object.
            out << "object Thing: " << c.block[0] << "\n";
            for (std::size_t i = 1; i < c.block.size(); ++i)
                out << c.block[i] << "\n";
            out << "end\n";
        }
        std::unique_ptr<TArena> arena;
        try {
            // The reader refuses a file by throwing EFileError. A case that expects refusal must
            // find its key, quotes included, in the message.
            arena = std::make_unique<TArena>(file.string());
        } catch (const platform::EFileError& e) {
            // A refusal of a case meant to be accepted stops the test here, printing the reader's
            // message.
            ASSERT_NE(c.refusedKey, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusedKey), std::string::npos) << e.what();
            continue;
        }
        // From here on the reader accepted the file. So the case must not expect a refusal, and
        // the view must build the arena without throwing.
        EXPECT_EQ(c.refusedKey, nullptr) << "the reader accepts it";
        // A viewer with no owner is given the arena before it builds.
        TSimulation3DViewer viewer(nullptr);
        viewer.SetArena(arena.get());
        EXPECT_NO_THROW(viewer.Generate3DArena());
    }
    fs::remove_all(folder);
}

// Every part the view names itself beside the arena's objects carries a name
// the arena reader refuses for an object.
TEST(ArenaScene, TheRobotsPartNamesAreNoObjectNames)
{
    ModelViewer m;
    TDefaultRobot r = CreateDefaultRobot();
    // GenerateRobot adds the default robot's parts to World, the same list the arena's objects go
    // into.
    m.viewer.GenerateRobot(*r.Robot);
    int named = 0;
    for (int i = 0; i < m.viewer.World->Count(); ++i) {
        const std::string& name = m.Child(i)->Name();
        // An unnamed part cannot clash with an object name, so only named parts are checked.
        if (name.empty())
            continue;
        ++named;
        SCOPED_TRACE(name);
        // ObjectNameFault returns an empty string for a name the reader accepts; any other text
        // means it refuses. Here it must refuse both the name as written and the name lowercased.
        EXPECT_NE(ObjectNameFault(name), "");
        EXPECT_NE(ObjectNameFault(platform::LowerCase(name)), "");
    }
    // Ten named parts, counted so that a change in the robot's named parts shows up here.
    EXPECT_EQ(named, 1 + 3 * 3);
    // An ordinary object name passes, so the checks above do not succeed merely because every name
    // is refused.
    EXPECT_EQ(ObjectNameFault("Post1"), "");
}

}  // namespace

// Reading arena files: every class and key, fog settings, comments and line ends,
// the log, and the refusal of malformed files with the line of the fault.
#include "simulation/Arena.h"

#include "platform/NumberText.h"
#include "simulation/ArenaScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace taviro {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test its own temporary directory, named by process id and test name, so
// concurrent processes and tests never share files. TearDown removes the directory and passes an
// error_code, so a failed removal does not throw.
class ArenaReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir_ = fs::temp_directory_path()
            / ("arena-reader-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Dir_);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(Dir_, ec);
    }

    // Writes text into the test's directory in binary mode, so the chosen line ends reach the file
    // byte for byte. trunc makes a second write to the same name replace the first. Returns the
    // path, which the reader's messages quote.
    std::string Write(const std::string& text, const std::string& name = "arena.txt")
    {
        const fs::path path = Dir_ / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return path.string();
    }

    // Lines joined with the given line end (also after the last line).
    static std::string Join(const std::vector<std::string>& lines, const std::string& eol = "\r\n")
    {
        // Example: {"a", "b"} with "\n" gives "a\nb\n", and an empty list gives "".
        std::string text;
        for (const std::string& l : lines)
            text += l + eol;
        return text;
    }

    // Reads text as an arena and returns the EFileError message. It returns "(no error)" when the
    // file reads, so a search for the expected fault then fails. Exceptions of any other type
    // propagate to the test.
    std::string ErrorOf(const std::string& text)
    {
        const std::string path = Write(text);
        try {
            // The arena is built only for its throw; a successful read is discarded.
            TArena arena(path);
        } catch (const platform::EFileError& e) {
            // what() is copied into the returned string while the exception is still alive.
            return e.what();
        }
        return "(no error)";
    }

    fs::path Dir_;
};

// Casts object i to T; indexes start at 1 in these tests. A wrong class throws with the index
// named, instead of yielding a reference through a null pointer.
template <class T>
const T& ObjectAs(const TArena& arena, int i)
{
    const auto* typed = dynamic_cast<const T*>(&arena.GetObject(i));
    if (typed == nullptr)
        throw std::runtime_error("object " + std::to_string(i) + " has another class");
    return *typed;
}

// The ambience block is kept apart from the objects, so the floor is object 1 and the post is
// object 2.
TEST_F(ArenaReader, TheExampleFile)
{
    const std::string path = Write(Join({
        "# arena for obstacle avoidance",
        "object Mist: TAmbience",
        "Fog = True",
        "FogStart = 0.5",
        "FogEnd = 4.0",
        "end",
        "object Floor1: TBasicFloor",
        "Length = 2.0",
        "Width = 2.0",
        "end",
        "object Post1: TCylinderZ",
        "Position = 0.5 0.3 0.0",
        "Height = 0.1",
        "Radius = 0.04",
        "RGBColor = 255 0 0",
        "end",
    }));
    TArena arena(path);
    // ASSERT stops the test on null, so the dereferences that follow are never reached then.
    ASSERT_NE(arena.Ambience(), nullptr);
    EXPECT_EQ(arena.Ambience()->Name, "Mist");
    EXPECT_TRUE(arena.Ambience()->Fog);
    EXPECT_EQ(arena.Ambience()->FogStart, 0.5);
    EXPECT_EQ(arena.Ambience()->FogEnd, 4.0);
    // A fog block without FogColor leaves the colour at 0.
    EXPECT_EQ(arena.Ambience()->FogColor, 0u);
    ASSERT_EQ(arena.GetNumberOfObjects(), 2);
    const auto& floor = ObjectAs<TBasicFloor>(arena, 1);
    EXPECT_EQ(floor.Name, "Floor1");
    EXPECT_EQ(floor.Length, 2.0);
    EXPECT_EQ(floor.Width, 2.0);
    // TileLength is not in the file, so 1.0 is its default.
    EXPECT_EQ(floor.TileLength, 1.0);
    const auto& post = ObjectAs<TCylinderZ>(arena, 2);
    EXPECT_EQ(post.Name, "Post1");
    EXPECT_EQ(post.GetPosition(1), 0.5);
    EXPECT_EQ(post.GetPosition(2), 0.3);
    EXPECT_EQ(post.GetPosition(3), 0.0);
    EXPECT_EQ(post.Height, 0.1);
    EXPECT_EQ(post.Radius, 0.04);
    EXPECT_EQ(post.RGBColor.GetVal(1), 255);
    EXPECT_EQ(post.RGBColor.GetVal(2), 0);
    // A Mass not given reads as -1.
    EXPECT_EQ(post.Mass, -1.0);
    EXPECT_TRUE(arena.Wrap);
    // One initial state per object, in object order. Entry 1 is the post, with 0.5, the X of its
    // Position.
    ASSERT_EQ(arena.InitialStates().size(), 2u);
    EXPECT_EQ(arena.InitialStates()[1].X, 0.5);
    // Of the two objects only the upright cylinder is an obstacle, and the list holds a pointer to
    // the arena's own object.
    ASSERT_EQ(arena.Obstacles().size(), 1u);
    EXPECT_EQ(arena.Obstacles()[0], &post);
    TFloorBounds b;
    // The 2 by 2 floor, with no Position given, gives bounds of -1 to 1: half the length and the
    // width either side of 0.
    ASSERT_TRUE(arena.GetFloorBounds(b));
    EXPECT_EQ(b.XMin, -1.0);
    EXPECT_EQ(b.YMax, 1.0);
}

// Every key of every class, each with a value of its own.
TEST_F(ArenaReader, EveryClassAndKey)
{
    // clang-format off
    const std::string path = Write(Join({
        "object Basic: TBasicFloor",
        "Position = 0.25 -0.5 1e-3", "Velocity = 1 2 3", "Angle = 30", "Height = 0.01", "Mass = 2.5",
        "Texture = floor.jpg", "RGBColor = 10 20 30",
        "Length = 3", "Width = 4", "TileLength = 0.5", "TileWidth = 0.25",
        "end",
        "object Slab: TFloor",
        "Length = 5", "Width = 6", "HasCover = True", "TextureTileLength = 0.75", "TextureTileWidth = 1.5",
        "end",
        "object Wall: TWall",
        "Length = 7", "Height = 2.5", "Thickness = 0.1", "Transparent = True", "HasWallPaper = True",
        "TextureTileLength = 0.3", "TextureTileHeight = 0.4",
        "end",
        "object Door: TOpening",
        "OpeningBottom = 0.2", "OpeningHeight = 0.8", "Length = 1.1", "Height = 2.1", "Thickness = 0.05",
        "Transparent = True",
        "end",
        "object Table: TStandardTable",
        "Length = 1.2", "Width = 0.6", "Thickness = 0.03", "LegWidth = 0.04",
        "end",
        "object Shelf: TStandardBookShelf",
        "Length = 0.9", "Width = 0.3", "NumberOfShelves = 4", "HasSurfaces = True", "MaterialThickness = 0.02",
        "end",
        "object Chair: TOfficeChair",
        "SeatHeight = 0.45", "SeatSize = 0.5", "ArmRestHeight = 0.2", "MaterialThickness = 0.03",
        "end",
        "object Sofa: TStandardSofa",
        "Length = 2.1", "Width = 0.9", "BottomPlateThickness = 0.1", "CushionThickness = 0.15",
        "NumberOfSeats = 3", "ArmRestHeight = 0.25", "ArmRestWidth = 0.2", "MaterialThickness = 0.05",
        "LegHeight = 0.12",
        "end",
        "object Post: TCylinderZ",
        "Radius = 0.035", "Height = 0.2",
        "end",
        "object Can: TSoftDrinkCan",
        "Radius = 0.033", "Height = 0.122", "TopRadius = 0.027", "BottomRadius = 0.025", "UpperSlopedSectionHeight = 0.012",
        "LowerSlopedSectionHeight = 0.008", "SlopeTexture = slope.bmp", "TopBottomTexture = top.bmp",
        "end",
        "object CanZ: TSoftDrinkCanZ",
        "Radius = 0.031", "Height = 0.115", "TopRadius = 0.026", "BottomRadius = 0.024", "UpperSlopedSectionHeight = 0.011",
        "LowerSlopedSectionHeight = 0.007", "SlopeTexture = s2.bmp", "TopBottomTexture = t2.jpg",
        "end",
    }));
    // clang-format on
    TArena arena(path);
    // One object per block, numbered from 1 in file order.
    ASSERT_EQ(arena.GetNumberOfObjects(), 11);

    const auto& basic = ObjectAs<TBasicFloor>(arena, 1);
    EXPECT_EQ(basic.GetPosition(1), 0.25);
    EXPECT_EQ(basic.GetPosition(2), -0.5);
    // "1e-3" shows that exponent notation is read.
    EXPECT_EQ(basic.GetPosition(3), 1e-3);
    EXPECT_EQ(basic.Velocity.GetVal(1), 1.0);
    EXPECT_EQ(basic.Velocity.GetVal(2), 2.0);
    EXPECT_EQ(basic.Velocity.GetVal(3), 3.0);
    EXPECT_EQ(basic.Angle, 30.0);
    EXPECT_EQ(basic.Height, 0.01);
    EXPECT_EQ(basic.Mass, 2.5);
    EXPECT_EQ(basic.Texture, "floor.jpg");
    EXPECT_EQ(basic.RGBColor.GetVal(1), 10);
    EXPECT_EQ(basic.RGBColor.GetVal(2), 20);
    EXPECT_EQ(basic.RGBColor.GetVal(3), 30);
    EXPECT_EQ(basic.Length, 3.0);
    EXPECT_EQ(basic.Width, 4.0);
    EXPECT_EQ(basic.TileLength, 0.5);
    EXPECT_EQ(basic.TileWidth, 0.25);

    const auto& slab = ObjectAs<TFloor>(arena, 2);
    EXPECT_EQ(slab.Length, 5.0);
    EXPECT_EQ(slab.Width, 6.0);
    EXPECT_TRUE(slab.HasCover);
    EXPECT_EQ(slab.TextureTileLength, 0.75);
    EXPECT_EQ(slab.TextureTileWidth, 1.5);

    const auto& wall = ObjectAs<TWall>(arena, 3);
    EXPECT_EQ(wall.Length, 7.0);
    EXPECT_EQ(wall.Height, 2.5);
    EXPECT_EQ(wall.Thickness, 0.1);
    EXPECT_TRUE(wall.Transparent);
    EXPECT_TRUE(wall.HasWallPaper);
    EXPECT_EQ(wall.TextureTileLength, 0.3);
    EXPECT_EQ(wall.TextureTileHeight, 0.4);

    const auto& door = ObjectAs<TOpening>(arena, 4);
    EXPECT_EQ(door.OpeningBottom, 0.2);
    EXPECT_EQ(door.OpeningHeight, 0.8);
    EXPECT_EQ(door.Length, 1.1);
    EXPECT_EQ(door.Height, 2.1);
    EXPECT_EQ(door.Thickness, 0.05);
    EXPECT_TRUE(door.Transparent);

    const auto& table = ObjectAs<TStandardTable>(arena, 5);
    EXPECT_EQ(table.Length, 1.2);
    EXPECT_EQ(table.Width, 0.6);
    EXPECT_EQ(table.Thickness, 0.03);
    EXPECT_EQ(table.LegWidth, 0.04);

    const auto& shelf = ObjectAs<TStandardBookShelf>(arena, 6);
    EXPECT_EQ(shelf.Length, 0.9);
    EXPECT_EQ(shelf.Width, 0.3);
    EXPECT_EQ(shelf.NumberOfShelves, 4);
    EXPECT_TRUE(shelf.HasSurfaces);
    EXPECT_EQ(shelf.MaterialThickness, 0.02);

    const auto& chair = ObjectAs<TOfficeChair>(arena, 7);
    EXPECT_EQ(chair.SeatHeight, 0.45);
    EXPECT_EQ(chair.SeatSize, 0.5);
    EXPECT_EQ(chair.ArmRestHeight, 0.2);
    EXPECT_EQ(chair.MaterialThickness, 0.03);

    const auto& sofa = ObjectAs<TStandardSofa>(arena, 8);
    EXPECT_EQ(sofa.Length, 2.1);
    EXPECT_EQ(sofa.Width, 0.9);
    EXPECT_EQ(sofa.BottomPlateThickness, 0.1);
    EXPECT_EQ(sofa.CushionThickness, 0.15);
    EXPECT_EQ(sofa.NumberOfSeats, 3);
    EXPECT_EQ(sofa.ArmRestHeight, 0.25);
    EXPECT_EQ(sofa.ArmRestWidth, 0.2);
    EXPECT_EQ(sofa.MaterialThickness, 0.05);
    EXPECT_EQ(sofa.LegHeight, 0.12);

    EXPECT_EQ(ObjectAs<TCylinderZ>(arena, 9).Radius, 0.035);
    // Height is reached through the base that GetObject returns, with no cast.
    EXPECT_EQ(arena.GetObject(9).Height, 0.2);

    const auto& can = ObjectAs<TSoftDrinkCan>(arena, 10);
    EXPECT_EQ(can.Radius, 0.033);
    EXPECT_EQ(can.Height, 0.122);
    EXPECT_EQ(can.TopRadius, 0.027);
    EXPECT_EQ(can.BottomRadius, 0.025);
    EXPECT_EQ(can.UpperSlopedSectionHeight, 0.012);
    EXPECT_EQ(can.LowerSlopedSectionHeight, 0.008);
    EXPECT_EQ(can.SlopeTexture, "slope.bmp");
    EXPECT_EQ(can.TopBottomTexture, "top.bmp");

    const auto& canZ = ObjectAs<TSoftDrinkCanZ>(arena, 11);
    // Radius is read through the TCylinderZ base of the can.
    EXPECT_EQ(static_cast<const TCylinderZ&>(canZ).Radius, 0.031);
    EXPECT_EQ(canZ.Height, 0.115);
    EXPECT_EQ(canZ.TopRadius, 0.026);
    EXPECT_EQ(canZ.BottomRadius, 0.024);
    EXPECT_EQ(canZ.UpperSlopedSectionHeight, 0.011);
    EXPECT_EQ(canZ.LowerSlopedSectionHeight, 0.007);
    EXPECT_EQ(canZ.SlopeTexture, "s2.bmp");
    EXPECT_EQ(canZ.TopBottomTexture, "t2.jpg");

    // Only the two upright cylinders are obstacles.
    ASSERT_EQ(arena.Obstacles().size(), 2u);
    // Obstacles are listed in file order, as objects 9 and 11.
    EXPECT_EQ(arena.Obstacles()[0], &arena.GetObject(9));
    EXPECT_EQ(arena.Obstacles()[1], &arena.GetObject(11));
}

TEST_F(ArenaReader, LinesThatChangeNothing)
{
    // clang-format off
    const std::string path = Write(Join({
        "Height = 3",          // outside a block
        "end",                 // a stray closing line
        "object W: TWall",
        "",
        "    ",
        "   # only a note",
        "# Height = 9",
        "x",
        "Height = 0.5 # lower part",
        "Radius = 0.2",        // not a key of a wall
        "Length = 1.5 2.5 junk",  // words beyond the value are ignored
        "Transparent = true",  // letter case does not count
        "HasWallPaper = FALSE",
        "Position = 1 2 3 4",
        "end",
    }));
    // clang-format on
    TArena arena(path);
    // The key and the "end" before the header create nothing, so only the wall is read.
    ASSERT_EQ(arena.GetNumberOfObjects(), 1);
    const auto& wall = ObjectAs<TWall>(arena, 1);
    // "Height = 0.5 # lower part" gives 0.5: a comment after a blank ends the value, while one
    // glued to it is an error (see the bad cases).
    EXPECT_EQ(wall.Height, 0.5);
    // Length takes the first word after '=', here 1.5.
    EXPECT_EQ(wall.Length, 1.5);
    EXPECT_TRUE(wall.Transparent);
    // "FALSE" reads as false, since letter case does not count.
    EXPECT_FALSE(wall.HasWallPaper);
    // A fourth coordinate is dropped, and Z is the third value, 3.
    EXPECT_EQ(wall.GetPosition(3), 3.0);
}

TEST_F(ArenaReader, FogSettings)
{
    // Two fog blocks in one file; only the second must remain.
    TArena arena(Write(Join({
        "object First: TAmbience",
        "Fog = True",
        "FogStart = 1",
        "end",
        "object Second: TAmbience",
        "Fog = false",
        "FogColor",
        "FogEnd = 3.5",
        "Height = 2",
        "end",
    })));
    ASSERT_NE(arena.Ambience(), nullptr);
    EXPECT_EQ(arena.Ambience()->Name, "Second");  // the later block replaces the earlier
    EXPECT_FALSE(arena.Ambience()->Fog);
    // A FogColor key with no '=' and no value is accepted here, unlike a bare Fog key, which the
    // bad cases refuse.
    EXPECT_EQ(arena.Ambience()->FogColor, 0xFFFF00u);  // aqua: green and blue full
    // FogStart is 0, not the first block's 1, so nothing carries over from the replaced block.
    EXPECT_EQ(arena.Ambience()->FogStart, 0.0);
    EXPECT_EQ(arena.Ambience()->FogEnd, 3.5);
    // The Height key in the fog block creates nothing, and the ambience is no object, so the count
    // is 0.
    EXPECT_EQ(arena.GetNumberOfObjects(), 0);
}

TEST_F(ArenaReader, OnlyCommentsGiveAnEmptyArena)
{
    TArena arena(Write("# nothing here\r\n# nor here\r\n"));
    EXPECT_EQ(arena.GetNumberOfObjects(), 0);
    EXPECT_EQ(arena.Ambience(), nullptr);
    // Wrap is true even with no objects and no floor.
    EXPECT_TRUE(arena.Wrap);
    EXPECT_FALSE(arena.HasFloor());
}

TEST_F(ArenaReader, HeaderNamesTheObject)
{
    // The colon may touch the class, and a comment after the class is ignored.
    TArena arena(Write(Join({"object Wall1:TWall", "Length = 1", "Height = 1", "end",
                             "object Wall2: TWall # the second", "Length = 1", "Height = 1", "end"})));
    ASSERT_EQ(arena.GetNumberOfObjects(), 2);
    EXPECT_EQ(arena.GetObject(1).Name, "Wall1");
    EXPECT_EQ(arena.GetObject(2).Name, "Wall2");
}

// Editors indent with tabs: a tab separates words as a blank does.
TEST_F(ArenaReader, TabIndentedBlocksSetTheirProperties)
{
    // Tabs before keys, around '=' and between header words separate words as blanks do, and an
    // indented ambience block is still found.
    TArena arena(Write(Join({"object\tPen:\tTBasicFloor", "\tLength = 2.0", "\tWidth\t=\t4", "end",
                             "\tobject Mist: TAmbience", "\t\tFog\t= True", "\tend"})));
    ASSERT_EQ(arena.GetNumberOfObjects(), 1);
    const auto& floor = ObjectAs<TBasicFloor>(arena, 1);
    EXPECT_EQ(floor.Name, "Pen");
    EXPECT_EQ(floor.Length, 2.0);
    EXPECT_EQ(floor.Width, 4.0);
    ASSERT_NE(arena.Ambience(), nullptr);
    EXPECT_TRUE(arena.Ambience()->Fog);
}

TEST_F(ArenaReader, AllLineEndsReadAlike)
{
    const std::vector<std::string> lines = {"object A: TCylinderZ", "Radius = 0.25", "Height = 0.1",
                                            "Position = 1 2 0",     "end",           "object B: TWall",
                                            "Length = 3",           "Height = 1",    "end"};
    // The same nine lines, with CR LF, lone CR and lone LF, must give the same two objects.
    for (const std::string eol : {"\r\n", "\r", "\n"}) {
        // The trace names which line end failed.
        SCOPED_TRACE(eol == "\n" ? "LF" : eol == "\r" ? "CR" : "CR LF");
        TArena arena(Write(Join(lines, eol)));
        ASSERT_EQ(arena.GetNumberOfObjects(), 2);
        EXPECT_EQ(ObjectAs<TCylinderZ>(arena, 1).Radius, 0.25);
        EXPECT_EQ(ObjectAs<TWall>(arena, 2).Length, 3.0);
    }
    // Mixed line ends, and a last line without one.
    TArena mixed(Write("object A: TCylinderZ\nRadius = 0.25\r\n\r\nPosition = 1 2 0\rHeight = 1\rend"));
    ASSERT_EQ(mixed.GetNumberOfObjects(), 1);
    EXPECT_EQ(ObjectAs<TCylinderZ>(mixed, 1).GetPosition(2), 2.0);
}

TEST_F(ArenaReader, NothingAfterCtrlZIsRead)
{
    // Ctrl-Z (0x1A) ends the file, so block B, with its bad Height and no end, is never read and
    // raises no error.
    TArena arena(Write("object A: TWall\r\nLength = 1\r\nHeight = 1\r\nend\r\n\x1A"
                       "object B: TWall\r\nHeight = bad\r\n"));
    ASSERT_EQ(arena.GetNumberOfObjects(), 1);
    EXPECT_EQ(arena.GetObject(1).Name, "A");
    // A Ctrl-Z inside a block leaves the block without its end.
    EXPECT_NE(ErrorOf("object A: TWall\r\nHeight = 1\x1A\r\nend\r\n").find("line 1:"), std::string::npos);
}

TEST_F(ArenaReader, AcceptsThePointAndTheUsersSeparator)
{
    // The separator is global state. It is restored on both the normal path and the exception
    // path, so a failing read does not leave ',' for later tests.
    const char saved = platform::DecimalSeparator();
    platform::SetDecimalSeparator(',');
    try {
        // With ',' as the user's separator, "0,25" and the point in "0.5" both read.
        TArena arena(Write(Join({"object A: TCylinderZ", "Radius = 0,25", "Height = 0.5", "end"})));
        EXPECT_EQ(ObjectAs<TCylinderZ>(arena, 1).Radius, 0.25);
        EXPECT_EQ(arena.GetObject(1).Height, 0.5);
    } catch (...) {
        platform::SetDecimalSeparator(saved);
        throw;
    }
    platform::SetDecimalSeparator(saved);
}

TEST_F(ArenaReader, LogHasOneLinePerWordOutsideFogBlocks)
{
    // The log is cleared before writing, since "old line" is not in the expected list.
    std::vector<std::string> log = {"old line"};
    TArena arena(Write(Join({"object Mist: TAmbience", "Fog = True", "end", "object Chair1: TOfficeChair", "Height = 1",
                             "end"})),
                 &log);
    // Each word is logged with its 1-based place in the line. The fog block's inner lines and its
    // end are missing, while the chair's Height line and end are logged.
    const std::vector<std::string> expected = {"1 object",       "2 Mist",   "3 TAmbience", "1 object", "2 Chair1",
                                               "3 TOfficeChair", "1 Height", "2 =",         "3 1",      "1 end"};
    EXPECT_EQ(log, expected);
}

// One malformed file: a label for the trace, its lines, the line the error must name and a
// fragment the message must contain.
struct BadCase {
    const char* what;
    std::vector<std::string> lines;
    int line;           // the line the error names
    const char* fault;  // part of the message
};

// clang-format off
const BadCase kBadCases[] = {
    {"header without a class", {"# c", "object Wall1", "end"}, 2, "header"},
    {"blank before the colon", {"object Wall1 : TWall", "end"}, 1, "unknown class \"\""},
    {"unknown class", {"object A: TStandardTable", "end", "object W: TWal", "end"}, 3, "unknown class \"TWal\""},
    {"class names are case sensitive", {"object W: twall", "end"}, 1, "unknown class \"twall\""},
    {"missing end before the next header",
     {"object A: TWall", "Height = 1", "object B: TCylinderZ", "Radius = 0.1", "end"}, 3, "\"end\""},
    {"missing end before a short header", {"object A: TWall", "object B", "end"}, 2, "\"end\""},
    {"header inside the fog block", {"object M: TAmbience", "Fog = True", "Object A: TWall", "end"}, 3, "\"end\""},
    {"end of file inside a block", {"# c", "object A: TWall", "Height = 1"}, 2, "end of the file"},
    {"end of file inside the fog block", {"object M: TAmbience"}, 1, "end of the file"},
    {"comment glued to a value", {"object A: TWall", "Height = 0.5#lower", "end"}, 2, "\"0.5#lower\""},
    {"a number no double holds", {"object A: TWall", "Height = 1e400", "end"}, 2,
     "\"Height\": \"1e400\" is too large a number."},
    {"a number that would read as 0", {"object A: TWall", "Height = 1", "Thickness = 1e-400", "end"}, 3,
     "\"Thickness\": \"1e-400\" is too small a number."},
    {"bad middle value", {"object A: TWall", "Position = 1.0 bad 3.0", "end"}, 2, "\"bad\""},
    {"too few values", {"object A: TWall", "Position = 1 2", "end"}, 2, "3 values"},
    {"colon for a separator", {"object A: TWall", "Height: 0.5", "end"}, 2, "1 value"},
    {"key without a value", {"object A: TWall", "Texture =", "end"}, 2, "1 value"},
    {"Boolean without a value", {"object A: TWall", "Transparent", "end"}, 2, "1 value"},
    {"nan", {"object A: TWall", "Height = nan", "end"}, 2, "\"nan\""},
    {"inf", {"object A: TWall", "Height = -inf", "end"}, 2, "\"-inf\""},
    {"too large", {"object A: TWall", "Height = 1e400", "end"}, 2, "\"1e400\""},
    {"group separator", {"object A: TWall", "Length = 1,000.5", "end"}, 2, "\"1,000.5\""},
    {"real for an integer", {"object A: TWall", "RGBColor = 255 0 1.5", "end"}, 2, "\"1.5\""},
    {"integer beyond 32 bits", {"object S: TStandardSofa", "NumberOfSeats = 2147483648", "end"}, 2,
     "\"2147483648\""},
    {"hexadecimal integer", {"object S: TStandardBookShelf", "NumberOfShelves = 0x10", "end"}, 2, "\"0x10\""},
    {"bad fog value", {"object M: TAmbience", "FogStart = near", "end"}, 2, "\"near\""},
    {"fog switch without a value", {"object M: TAmbience", "Fog", "end"}, 2, "1 value"},
    {"fault in a later block", {"object A: TOfficeChair", "end", "", "object B: TCylinderZ", "Radius = 0.1.2", "end"}, 5,
     "\"0.1.2\""},
    {"line of colons beyond the limit", {"object A: TWall", std::string(65537, ':'), "end"}, 2,
     "the line is longer than 65536 characters"},
    {"values beyond the limit", {"# c", std::string(70000, ' ') + "1"}, 2, "the line is longer than 65536 characters"},
    // What the file holds is quoted whole: a NUL would end the message.
    {"NUL in a value", {"object A: TWall", std::string("Height = 0.5\0x", 14), "end"}, 2, "\"0.5\\x00x\" is not"},
    {"NUL in a class", {std::string("object A: TW\0all", 16), "end"}, 1, "unknown class \"TW\\x00all\""},
    // A header names its block with its second word and nothing else.
    {"words after the class", {"object A: TStandardSofa", "end", "object Wall2: TWall extra", "end"}, 3,
     "the header has words after the class \"TWall\", beginning with \"extra\""},
    {"words after the fog class", {"object Mist: TAmbience thick", "end"}, 1, "words after the class \"TAmbience\""},
    // Names the 3D view cannot take.
    {"no name", {"object : TWall", "end"}, 1, "the name \"\" is empty"},
    {"name not an identifier", {"object 2ndWall: TWall", "end"}, 1,
     "the name \"2ndWall\" is not one the 3D view can take"},
    {"dash in a name", {"object Wall-1: TWall", "end"}, 1, "the name \"Wall-1\" is not one"},
    {"NUL in a name", {std::string("object P\0o: TCylinderZ", 22), "end"}, 1, "the name \"P\\x00o\" is not one"},
    {"names alike but for letter case",
     {"object Post1: TCylinderZ", "Radius = 0.1", "Height = 0.1", "end", "", "object POST1: TStandardTable", "end"},
     6, "the name \"POST1\" is already that of the object of line 1 (letter case does not count)"},
    {"a floor named like a wall",
     {"object Pen: TBasicFloor", "Length = 1", "Width = 1", "end", "object pen: TWall", "end"}, 5, "already"},
    {"the robot's name", {"object robot: TCylinderZ", "end"}, 1, "the name \"robot\" is the robot's in the 3D view"},
    {"kestodemo's robot", {"object KestoRobot: TWall", "end"}, 1, "is the robot's"},
    {"a sensor's direction line", {"object IRSensorDir2: TWall", "end"}, 1,
     "the name \"IRSensorDir2\" is that of a part of the robot's sensors"},
    {"a sensor's sphere", {"object irsensorsphere12: TCylinderZ", "end"}, 1, "robot's sensors"},
    {"a sensor's opening", {"object IRSENSOROPENING3: TWall", "end"}, 1, "robot's sensors"},
    // Sizes are never negative; extents of floors, walls and upright cylinders are above 0.
    {"negative thickness", {"object W: TWall", "Thickness = -0.02", "end"}, 2,
     "\"Thickness\": \"-0.02\" is negative; a size must not be negative."},
    {"negative leg", {"object T: TStandardTable", "LegWidth = -1e-9", "end"}, 2, "\"LegWidth\": \"-1e-9\" is negative"},
    {"negative height of a chair", {"object C: TOfficeChair", "Height = -1", "end"}, 2, "\"Height\": \"-1\" is negative"},
    {"negative top radius", {"object C: TSoftDrinkCan", "TopRadius = -0.01", "end"}, 2, "\"TopRadius\": \"-0.01\""},
    {"negative seat", {"object S: TStandardSofa", "ArmRestWidth = -2", "end"}, 2, "\"ArmRestWidth\""},
    {"negative tile", {"object W: TWall", "TextureTileHeight = -0.5", "end"}, 2, "\"TextureTileHeight\""},
    {"floor of no length", {"object Pen: TBasicFloor", "Length = 0", "Width = 2", "end"}, 2,
     "\"Length\": \"0\" must be above 0, or the object has no extent"},
    {"floor of negative width", {"object Pen: TBasicFloor", "Length = 2", "Width = -2", "end"}, 3,
     "\"Width\": \"-2\" must be above 0"},
    {"floor tile of no size", {"object Pen: TBasicFloor", "TileWidth = 0", "end"}, 2, "\"TileWidth\": \"0\" must be"},
    {"slab of no width", {"object Rug: TFloor", "Length = 1", "Width = 0.0", "end"}, 3, "\"Width\": \"0.0\" must be"},
    {"wall of no length", {"object W: TWall", "Length = 0", "end"}, 2, "\"Length\": \"0\" must be above 0"},
    {"wall of no height", {"object W: TWall", "Height = -0", "end"}, 2, "\"Height\": \"-0\" must be above 0"},
    {"opening of no height", {"object D: TOpening", "Height = 0", "end"}, 2, "\"Height\": \"0\" must be above 0"},
    {"post of no radius", {"object P: TCylinderZ", "Radius = 0", "end"}, 2, "\"Radius\": \"0\" must be above 0"},
    {"post of no height", {"object P: TCylinderZ", "Height = 0", "end"}, 2, "\"Height\": \"0\" must be above 0"},
    {"can of no radius", {"object C: TSoftDrinkCanZ", "Radius = 0", "end"}, 2, "\"Radius\": \"0\" must be"},
    {"can of no height", {"object C: TSoftDrinkCan", "Height = 0", "end"}, 2, "\"Height\": \"0\" must be"},
    {"floor without a length", {"# c", "object Pen: TBasicFloor", "Width = 2", "end"}, 2,
     "the floor \"Pen\" has no \"Length\"; it must be above 0."},
    {"slab without a width", {"object Rug: TFloor", "Length = 1", "end"}, 1, "the floor \"Rug\" has no \"Width\""},
    // More shelves or seats than the view shows.
    {"too many shelves", {"object S: TStandardBookShelf", "NumberOfShelves = 1001", "end"}, 2,
     "\"NumberOfShelves\": \"1001\" is more than the 3D view shows (at most 1000)"},
    {"too many seats", {"object S: TStandardSofa", "NumberOfSeats = 5000", "end"}, 2, "\"NumberOfSeats\": \"5000\""},
    // A switch is True or False; any other word would read as False.
    {"switch of another word", {"object Rug: TFloor", "Length = 1", "Width = 1", "HasCover = yes", "end"}, 4,
     "\"HasCover\": \"yes\" is neither True nor False (letter case does not count)."},
    {"switch as a number", {"object W: TWall", "Transparent = 1", "end"}, 2, "\"Transparent\": \"1\" is neither"},
    {"shelf surfaces of another word", {"object S: TStandardBookShelf", "HasSurfaces = Truth", "end"}, 2,
     "\"HasSurfaces\": \"Truth\" is neither"},
    {"fog switch of another word", {"object M: TAmbience", "Fog = on", "end"}, 2, "\"Fog\": \"on\" is neither"},
    // A size that must be above 0 left out would read as 0: the object is named at its header.
    {"post without a radius", {"object P: TCylinderZ", "Height = 0.1", "end"}, 1,
     "the cylinder \"P\" has no \"Radius\"; it must be above 0."},
    {"radius in small letters", {"# c", "object P: TCylinderZ", "radius = 0.05", "Height = 0.1", "end"}, 2,
     "the cylinder \"P\" has no \"Radius\""},
    {"post without a height", {"object P: TCylinderZ", "Radius = 0.05", "end"}, 1, "the cylinder \"P\" has no \"Height\""},
    {"wall without a height", {"object W: TWall", "Length = 2", "end"}, 1,
     "the wall \"W\" has no \"Height\"; it must be above 0."},
    {"wall without a length", {"object W: TWall", "Height = 1", "end"}, 1, "the wall \"W\" has no \"Length\""},
    {"opening without a height", {"object D: TOpening", "Length = 1", "end"}, 1, "the opening \"D\" has no \"Height\""},
    {"opening without a length", {"object D: TOpening", "Height = 1", "end"}, 1, "the opening \"D\" has no \"Length\""},
    {"can without a radius", {"object C: TSoftDrinkCan", "Height = 0.12", "end"}, 1, "the can \"C\" has no \"Radius\""},
    {"can without a height", {"object C: TSoftDrinkCan", "Radius = 0.03", "end"}, 1, "the can \"C\" has no \"Height\""},
    {"obstacle can without a radius", {"object C: TSoftDrinkCanZ", "Height = 0.12", "end"}, 1,
     "the can \"C\" has no \"Radius\""},
    {"obstacle can without a height", {"object C: TSoftDrinkCanZ", "Radius = 0.03", "end"}, 1,
     "the can \"C\" has no \"Height\""},
    // Texture tiles the 3D view cannot lay: named at the tile size's line, or at
    // the header when it is left out.
    {"papered wall without tile sizes",
     {"object WallSouth: TWall", "Length = 4", "Height = 1", "HasWallPaper = True", "Texture = Wallpaper.bmp", "end"}, 1,
     "the texture tile size \"TextureTileLength\" of \"WallSouth\" is left out; the 3D view tiles the texture by it, "
     "so it must be given."},
    {"papered wall without the tile height",
     {"object W: TWall", "Length = 4", "Height = 1", "HasWallPaper = True", "Texture = w.bmp",
      "TextureTileLength = 0.5", "end"}, 1, "the texture tile size \"TextureTileHeight\" of \"W\" is left out"},
    {"papered wall of tiles of no size",
     {"object W: TWall", "Length = 4", "Height = 1", "HasWallPaper = True", "Texture = w.bmp",
      "TextureTileLength = 0", "TextureTileHeight = 0.5", "end"}, 6,
     "the texture tile size \"TextureTileLength\" of \"W\" is 0; it must not be 0."},
    {"papered wall of too many tiles",
     {"object W: TWall", "Length = 4", "Height = 1", "HasWallPaper = True", "Texture = w.bmp",
      "TextureTileLength = 1e-300", "TextureTileHeight = 0.5", "end"}, 6,
     "the texture tile size \"TextureTileLength\" of \"W\" gives too many tiles"},
    {"tile size given before the height",
     {"object W: TWall", "HasWallPaper = True", "Texture = w.bmp", "TextureTileLength = 0.5",
      "TextureTileHeight = 1e-10", "Length = 1", "Height = 1", "end"}, 5,
     "the texture tile size \"TextureTileHeight\" of \"W\" gives too many tiles"},
    {"covered floor of tiles of no size",
     {"object Rug: TFloor", "Length = 1", "Width = 1", "HasCover = true", "Texture = rug.jpg", "TextureTileWidth = 0",
      "end"}, 6, "the texture tile size \"TextureTileWidth\" of \"Rug\" is 0"},
    {"covered floor of too many tiles",
     {"object Rug: TFloor", "Length = 1e12", "Width = 1", "HasCover = True", "Texture = rug.jpg",
      "TextureTileLength = 1e-6", "end"}, 6, "the texture tile size \"TextureTileLength\" of \"Rug\" gives too many"},
    {"floor of too many tiles",
     {"object Pen: TBasicFloor", "Length = 1e12", "Width = 1e12", "TileLength = 1e-6", "TileWidth = 1e-6", "end"}, 5,
     "the texture tile size \"TileWidth\" of \"Pen\" gives too many tiles"},
    {"floor of tiles too small", {"object Pen: TBasicFloor", "Length = 2", "Width = 2", "TileWidth = 1e-300", "end"}, 4,
     "the texture tile size \"TileWidth\" of \"Pen\" gives too many tiles"},
    {"floor too long for the tiles left out", {"object Pen: TBasicFloor", "Length = 1e10", "Width = 2", "end"}, 1,
     "the texture tile size \"TileLength\" of \"Pen\" is left out and so 1, which gives too many tiles"},
};
// clang-format on

TEST_F(ArenaReader, MalformedFilesAreRefusedWithTheLine)
{
    // Each case is tried with every line end, so the line number in the message must not change
    // with CR LF, CR or LF. Worked example: "floor of too many tiles" has 1e12 / 1e-6 = 1e18 tiles
    // along a side, far above the 2147483647 the messages name.
    for (const BadCase& c : kBadCases) {
        for (const std::string eol : {"\r\n", "\r", "\n"}) {
            SCOPED_TRACE(std::string(c.what) + (eol == "\n" ? ", LF" : eol == "\r" ? ", CR" : ", CR LF"));
            // The file is written once to learn its path, and ErrorOf writes the same text to the
            // same name again before reading it.
            const std::string path = Write(Join(c.lines, eol));
            const std::string message = ErrorOf(Join(c.lines, eol));
            // The message must quote the path and contain the fault.
            EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(", line " + std::to_string(c.line) + ": "), std::string::npos) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
            // Every message ends with a full stop.
            EXPECT_EQ(message.back(), '.') << message;
        }
    }
}

// Names and sizes the view takes: its own parts' names only as it writes them,
// sizes of 0 where the object keeps an extent, counts up to the view's bound.
TEST_F(ArenaReader, NamesAndSizesTheViewTakes)
{
    // clang-format off
    TArena arena(Write(Join({
        "object IRSensorSphere: TCylinderZ", "Radius = 0.1", "Height = 0.1", "end",
        "object IRSensorDir0: TWall", "Length = 1", "Height = 1", "Thickness = 0", "end",
        "object IRSensorOpening01: TOpening", "Length = 1", "Height = 1", "OpeningBottom = 0", "OpeningHeight = 0",
        "end",
        "object Robots: TSoftDrinkCan", "Radius = 0.03", "Height = 0.1", "TopRadius = 0", "BottomRadius = 0",
        "UpperSlopedSectionHeight = 0", "end",
        "object _1: TStandardBookShelf", "NumberOfShelves = 1000", "Length = 0", "end",
        "object KestoRobot2: TStandardSofa", "NumberOfSeats = -3", "LegHeight = 0", "end",
        "object a: TOfficeChair", "end",
        "object B: TStandardTable", "end",
    })));
    // clang-format on
    ASSERT_EQ(arena.GetNumberOfObjects(), 8);
    // These names differ from the refused robot and sensor names in the bad cases (robot,
    // KestoRobot, IRSensorDir2) and are taken as written.
    EXPECT_EQ(arena.GetObject(1).Name, "IRSensorSphere");
    // 1000 shelves is the bound itself and is taken; 1001 is refused in the bad cases.
    EXPECT_EQ(ObjectAs<TStandardBookShelf>(arena, 5).NumberOfShelves, 1000);
    // A negative seat count is read as given. It is not refused for its sign, unlike the negative
    // sizes in the bad cases.
    EXPECT_EQ(ObjectAs<TStandardSofa>(arena, 6).NumberOfSeats, -3);
    // A top radius of 0 is accepted; only a negative one is refused.
    EXPECT_EQ(ObjectAs<TSoftDrinkCan>(arena, 4).TopRadius, 0.0);
}

// The objects of one file make at most MaxArenaSceneParts parts of the 3D view,
// so no arena can take a view's memory.
TEST_F(ArenaReader, ScenePartsUpToTheBound)
{
    // Book shelves of 1000 shelves and their three surfaces make 1009 parts each,
    // posts one: enough of both reach the bound exactly.
    const long long shelfParts = 1 + 4 + 1 + 1000 + 3;
    // Integer division gives as many whole shelves as fit under the bound, and posts, one part
    // each, fill the remainder, so the total equals MaxArenaSceneParts exactly. For a bound of
    // 10000 this would be 9 shelves (9081 parts) and 919 posts.
    const long long shelves = MaxArenaSceneParts / shelfParts;
    std::vector<std::string> lines;
    for (long long i = 1; i <= shelves; ++i)
        for (const std::string& l :
             {"object Shelf" + std::to_string(i) + ": TStandardBookShelf", std::string("NumberOfShelves = 1000"),
              std::string("HasSurfaces = True"), std::string("end")})
            lines.push_back(l);
    for (long long i = 1; i <= MaxArenaSceneParts - shelves * shelfParts; ++i)
        for (const std::string& l : {"object Post" + std::to_string(i) + ": TCylinderZ", std::string("Radius = 0.1"),
                                     std::string("Height = 0.1"), std::string("end")})
            lines.push_back(l);
    TArena full(Write(Join(lines)));
    // The object count is the shelves plus the posts added for the remainder.
    EXPECT_EQ(full.GetNumberOfObjects(), static_cast<int>(shelves + MaxArenaSceneParts - shelves * shelfParts));

    // One more post brings the parts to MaxArenaSceneParts + 1.
    for (const char* l : {"object OneMore: TCylinderZ", "Radius = 0.1", "Height = 0.1", "end"})
        lines.push_back(l);
    const std::string message = ErrorOf(Join(lines));
    // The error names the header of OneMore. Its four lines were appended last, so its 1-based
    // line is size - 3.
    EXPECT_NE(message.find(", line " + std::to_string(lines.size() - 3) + ": the objects up to this one make "
                           + std::to_string(MaxArenaSceneParts + 1)
                           + " parts of the 3D view; an arena may make at most " + std::to_string(MaxArenaSceneParts)),
              std::string::npos)
        << message;
}

TEST_F(ArenaReader, LinesUpToTheLimitAreRead)
{
    // A comment line of exactly 65536 characters: '#' plus 65535 colons.
    const std::string note = "#" + std::string(65535, ':');
    TArena arena(
        Write(Join({note, "object A: TWall", "Length = 1", "Height = 0.5" + std::string(65536 - 12, ' '), "end"})));
    ASSERT_EQ(arena.GetNumberOfObjects(), 1);
    EXPECT_EQ(arena.GetObject(1).Height, 0.5);
}

// Whole messages: the file, the line, the fault, and a full stop.
TEST_F(ArenaReader, MessagesAreWholeSentences)
{
    // Expected messages are checked whole, from the line number to the full stop.
    const struct {
        std::vector<std::string> lines;
        std::string message;  // after "Arena file "<path>", "
    } cases[] = {
        {{"object W: TWall", "Thickness = -0.5", "end"},
         "line 2: \"Thickness\": \"-0.5\" is negative; a size must not be negative."},
        {{"object Post1: TCylinderZ", "radius = 0.05", "Height = 0.1", "end"},
         "line 1: the cylinder \"Post1\" has no \"Radius\"; it must be above 0."},
        {{"object Rug: TFloor", "Length = 1", "Width = 1", "HasCover = ja", "end"},
         "line 4: \"HasCover\": \"ja\" is neither True nor False (letter case does not count)."},
        {{"object Pen: TBasicFloor", "Length = 2", "Width = 2", "TileWidth = 1e-300", "end"},
         "line 4: the texture tile size \"TileWidth\" of \"Pen\" gives too many tiles (more than 2147483647 along a "
         "side)."},
        {{"object W: TWall", "Length = 2", "Height = 1", "HasWallPaper = True", "Texture = w.bmp",
          "TextureTileLength = 0", "end"},
         "line 6: the texture tile size \"TextureTileLength\" of \"W\" is 0; it must not be 0."},
        {{"object Wall", "end"}, "line 1: a header line needs the words \"object\", a name and a class."},
        {{"object W: TWal", "end"}, "line 1: unknown class \"TWal\"."},
    };
    for (const auto& c : cases) {
        const std::string path = Write(Join(c.lines));
        // The whole message must match, including the "Arena file" prefix, the quoted path and the
        // ", ".
        EXPECT_EQ(ErrorOf(Join(c.lines)), "Arena file \"" + path + "\", " + c.message);
    }
    // A missing file gets its own sentence, with no line number.
    const std::string missing = (Dir_ / "none.txt").string();
    try {
        TArena arena(missing);
        FAIL() << "a missing file was read";
    } catch (const platform::EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Arena file \"" + missing + "\" does not exist.");
    }
}

// True and False in any letter case; the switch of every class reads so.
TEST_F(ArenaReader, SwitchesReadInAnyLetterCase)
{
    // Four spellings of True and three of False, each written into every switch key of every class
    // that has one.
    for (const auto& [word, value] : std::vector<std::pair<std::string, bool>>{{"True", true},
                                                                               {"true", true},
                                                                               {"TRUE", true},
                                                                               {"tRuE", true},
                                                                               {"False", false},
                                                                               {"false", false},
                                                                               {"FALSE", false}}) {
        SCOPED_TRACE(word);
        // clang-format off
        TArena arena(Write(Join({
            "object Mist: TAmbience", "Fog = " + word, "end",
            "object Rug: TFloor", "Length = 1", "Width = 1", "HasCover = " + word, "end",
            "object W: TWall", "Length = 1", "Height = 1", "Transparent = " + word, "HasWallPaper = " + word, "end",
            "object D: TOpening", "Length = 1", "Height = 1", "Transparent = " + word, "end",
            "object S: TStandardBookShelf", "HasSurfaces = " + word, "end",
        })));
        // clang-format on
        EXPECT_EQ(arena.Ambience()->Fog, value);
        // The ambience is not counted, so the TFloor is object 1.
        EXPECT_EQ(ObjectAs<TFloor>(arena, 1).HasCover, value);
        EXPECT_EQ(ObjectAs<TWall>(arena, 2).Transparent, value);
        EXPECT_EQ(ObjectAs<TWall>(arena, 2).HasWallPaper, value);
        EXPECT_EQ(ObjectAs<TOpening>(arena, 3).Transparent, value);
        EXPECT_EQ(ObjectAs<TStandardBookShelf>(arena, 4).HasSurfaces, value);
    }
}

// Tile sizes count only where the view lays tiles: a wall's with paper and a
// texture, a floor's cover with a texture, a basic floor's always. Elsewhere
// they are read as given, or keep their defaults.
TEST_F(ArenaReader, TileSizesTheViewDoesNotLayAreReadAsGiven)
{
    // clang-format off
    TArena arena(Write(Join({
        "object Plain: TWall", "Length = 2", "Height = 1", "HasWallPaper = True", "end",
        "object Painted: TWall", "Length = 2", "Height = 1", "Texture = w.bmp", "TextureTileLength = 0", "end",
        "object Bare: TFloor", "Length = 2", "Width = 2", "HasCover = True", "TextureTileLength = 0", "end",
        "object Tiled: TFloor", "Length = 2", "Width = 2", "Texture = f.jpg", "TextureTileWidth = 1e-300", "end",
        "object Covered: TFloor", "Length = 2", "Width = 2", "HasCover = True", "Texture = f.jpg", "end",
        "object Pen: TBasicFloor", "Length = 2e9", "Width = 2", "TileLength = 1", "end",
    })));
    // clang-format on
    EXPECT_EQ(ObjectAs<TWall>(arena, 1).TextureTileLength, 0.0);
    // The plain wall has paper but no texture, so its tile sizes keep their default 0 and are not
    // refused.
    EXPECT_EQ(ObjectAs<TWall>(arena, 1).TextureTileHeight, 0.0);
    // A texture without paper: a tile length of 0 is read as given.
    EXPECT_EQ(ObjectAs<TWall>(arena, 2).TextureTileLength, 0.0);
    // A cover without a texture: a tile length of 0 is read as given.
    EXPECT_EQ(ObjectAs<TFloor>(arena, 3).TextureTileLength, 0.0);
    // A texture without a cover: 1e-300 is kept unchanged, though on a laid floor it would give
    // too many tiles.
    EXPECT_EQ(ObjectAs<TFloor>(arena, 4).TextureTileWidth, 1e-300);
    // A covered floor with a texture and no tile sizes: both default to 1.0, which gives 2 tiles a
    // side on this 2 by 2 floor.
    EXPECT_EQ(ObjectAs<TFloor>(arena, 5).TextureTileLength, 1.0);
    EXPECT_EQ(ObjectAs<TFloor>(arena, 5).TextureTileWidth, 1.0);
    // Length 2e9 over a tile length of 1 gives 2,000,000,000 tiles, below 2147483647, so the basic
    // floor is taken. A 1e10 floor with the default tile is refused in the bad cases.
    EXPECT_EQ(ObjectAs<TBasicFloor>(arena, 6).TileLength, 1.0);
    EXPECT_EQ(ObjectAs<TBasicFloor>(arena, 6).TileWidth, 1.0);
}

TEST_F(ArenaReader, UnreadableFiles)
{
    // The blanks in the name check that the path is quoted whole.
    const std::string missing = (Dir_ / "no such arena.txt").string();
    try {
        TArena arena(missing);
        FAIL() << "a missing file was read";
    } catch (const platform::EFileError& e) {
        // The message for a missing file must contain its path.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    // A directory and an empty path are refused with EFileError as well.
    EXPECT_THROW(TArena arena(Dir_.string()), platform::EFileError);
    EXPECT_THROW(TArena arena(""), platform::EFileError);
}

}  // namespace
}  // namespace taviro

// What goes wrong while the view is built: names, texture files, tile sizes,
// part counts; and building again after a failure or for a new arena.
#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "scene3d/GLErrors.h"
#include "simulation/DefaultRobot.h"
#include "tests/support/PictureFiles.h"
#include "tests/viewer/ViewerTestSupport.h"
#include "viewer/TextureFiles.h"

using namespace taviro;
using namespace scene3d;
using namespace viewertest;

namespace fs = std::filesystem;

namespace {

template <class E>
std::string MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(nothing raised)";
}

TEST(Names, InvalidNameStopsTheBuildThere)
{
    // Components are built in arena order and the first bad name throws. Post1 is already in
    // World, while Post3, after "2ndWall", is never built; hence a count of one.
    ModelViewer m;
    Make<TCylinderZ>(m.arena, "Post1", 0, 0, 0);
    Make<TWall>(m.arena, "2ndWall", 0, 0, 0);
    Make<TCylinderZ>(m.arena, "Post3", 0, 0, 0);
    EXPECT_EQ(MessageOf<EComponentError>([&] { m.viewer.Generate3DArena(); }),
              "''2ndWall'' is not a valid component name");
    ASSERT_EQ(m.viewer.World->Count(), 1);
    EXPECT_EQ(m.Child(0)->Name(), "Post1");
}

TEST(Names, DuplicateIgnoringCase)
{
    // "Post1" and "POST1" differ only in case, yet they clash. The table is not added, so World
    // keeps only the cylinder.
    ModelViewer m;
    Make<TCylinderZ>(m.arena, "Post1", 0, 0, 0);
    Make<TStandardTable>(m.arena, "POST1", 0, 0, 0);
    EXPECT_EQ(MessageOf<EComponentError>([&] { m.viewer.Generate3DArena(); }),
              "A component named POST1 already exists");
    EXPECT_EQ(m.viewer.World->Count(), 1);
}

TEST(Names, BasicFloorsDoNotClashWithWorldsGroups)
{
    // A TBasicFloor and a TFloor whose names differ only in case build without error, unlike the
    // cylinder and table above.
    ModelViewer m;
    Make<TBasicFloor>(m.arena, "Floor", 0, 0, 0);
    Make<TFloor>(m.arena, "floor", 0, 0, 0);
    EXPECT_NO_THROW(m.viewer.Generate3DArena());
}

TEST(Names, ArenaObjectNamedLikeTheRobotMakesGenerateRobotFail)
{
    // The arena is built first, so its cylinder already holds "robot" when GenerateRobot adds its
    // body as "Robot". The clash ignores case, and World is left with the cylinder alone.
    ModelViewer m;
    Make<TCylinderZ>(m.arena, "robot", 0, 0, 0);
    m.viewer.Generate3DArena();
    TDefaultRobot r = CreateDefaultRobot();
    EXPECT_EQ(MessageOf<EComponentError>([&] { m.viewer.GenerateRobot(*r.Robot); }),
              "A component named Robot already exists");
    EXPECT_EQ(m.viewer.World->Count(), 1);
}

TEST(Names, ArenaObjectNamedLikeASensorPartStopsTheModelThere)
{
    // The robot's parts are added one at a time, so the clash comes only at sensor 2's direction
    // part. Everything made before it stays in World, in the order of the names below.
    ModelViewer m;
    Make<TCylinderZ>(m.arena, "IRSensorDir2", 0, 0, 0);
    m.viewer.Generate3DArena();
    TDefaultRobot r = CreateDefaultRobot();
    EXPECT_EQ(MessageOf<EComponentError>([&] { m.viewer.GenerateRobot(*r.Robot); }),
              "A component named IRSensorDir2 already exists");
    // The cylinder, the body, sensor 1's three parts and sensor 2's sphere.
    const char* names[] = {"IRSensorDir2",     "Robot",          "IRSensorSphere1", "IRSensorDir1",
                           "IRSensorOpening1", "IRSensorSphere2"};
    ASSERT_EQ(m.viewer.World->Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.Child(i)->Name(), names[i]);
}

TEST(Textures, MissingFileStopsTheBuildAfterThePartIsMade)
{
    // Colour 255, 0, 0 shows as an emission of 1, 0, 0. The post is added and coloured before its
    // texture is loaded, so after the failed load Post1 is in World with an empty image and Post2
    // is never built.
    ModelViewer m;
    Make<TCylinderZ>(m.arena, "Post1", 0, 0, 0, 255, 0, 0).Texture = "Missing.bmp";
    Make<TCylinderZ>(m.arena, "Post2", 0, 0, 0);
    EXPECT_EQ(MessageOf<ETexture>([&] { m.viewer.Generate3DArena(); }),
              "Object \"Post1\": the texture \"Missing.bmp\" cannot be loaded: Could not open file: Missing.bmp");
    ASSERT_EQ(m.viewer.World->Count(), 1);
    auto* post = As<TGLCylinder>(m.Child(0));
    ExpectEmission(*post, 1, 0, 0);
    EXPECT_TRUE(post->Material.Texture.Image.Empty());
}

TEST(Textures, MissingFileOfACanLeavesTheLaterSections)
{
    ModelViewer m;
    // The can's sections are built in turn and the texture fails after the body, so the can's
    // group holds one child.
    auto& can = Make<TSoftDrinkCan>(m.arena, "Can", 0, 0, 0);
    can.Texture = "Missing.jpg";
    EXPECT_THROW(m.viewer.Generate3DArena(), ETexture);
    ASSERT_EQ(m.viewer.World->Count(), 1);
    EXPECT_EQ(m.Child(0)->Count(), 1);  // the body, but no upper section or rim
}

TEST(Textures, UnknownExtension)
{
    // A .txt extension is refused by the loader and caught here as EInvalidGraphic, with the
    // extension in brackets at the end of the message.
    ModelViewer m;
    Make<TBasicFloor>(m.arena, "Pen", 0, 0, 0).Texture = "DefaultArena.txt";
    EXPECT_EQ(
        MessageOf<EInvalidGraphic>([&] { m.viewer.Generate3DArena(); }),
        "Object \"Pen\": the texture \"DefaultArena.txt\" cannot be loaded: Unknown picture file extension (.txt)");
}

// A texture of an arena file that cannot be loaded names the file, the line
// that names the texture and the object, before the picture's own message.
TEST(Textures, FaultNamesTheArenaFileTheLineAndTheObject)
{
    // The process id in the folder name keeps runs that go on at once from sharing the one arena
    // file.
    const fs::path folder = fs::temp_directory_path() / ("viewer_texture_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string file = (folder / "arena.txt").string();
    struct Case {
        const char* block;
        const char* message;  // after the file's name
    };
    const Case cases[] = {
        {"object Post1: TCylinderZ\nRadius = 0.1\nTexture = Missing.bmp\nHeight = 0.1\nend\n",
         ", line 5, object \"Post1\": the texture \"Missing.bmp\" cannot be loaded: Could not open file: Missing.bmp"},
        {"object Can1: TSoftDrinkCanZ\nRadius = 0.1\nHeight = 0.1\nTopBottomTexture = CanTop.jpg\n"
         "SlopeTexture = None.jpg\nend\n",
         ", line 7, object \"Can1\": the texture \"None.jpg\" cannot be loaded: Could not open file: None.jpg"},
        {"object Pen: TBasicFloor\nTexture = DefaultArena.txt\nLength = 1\nWidth = 1\nend\n",
         ", line 4, object \"Pen\": the texture \"DefaultArena.txt\" cannot be loaded: Unknown picture file extension "
         "(.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // Truncating rewrites the same file for each case, so nothing of an earlier block remains.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "# textures\n\n" << c.block;
        TArena arena(file);
        TSimulation3DViewer v(nullptr);
        v.SetArena(&arena);
        // Textures are looked up in ArenaDir, so CanTop.jpg loads and only None.jpg stops the
        // second block.
        v.SetArenaFolder(ArenaDir());
        // Built from a file, the message begins with "Arena file" and the quoted path, followed by
        // the case's line, object and reason.
        EXPECT_EQ(MessageOf<platform::EFileError>([&] { v.Generate3DArena(); }),
                  "Arena file \"" + file + "\"" + c.message);
    }
    fs::remove_all(folder);
}

// An arena file in a folder of its own, beside the pictures it names.
class ArenaWithPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("viewer_pictures_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = (folder / "arena.txt").string();
    }
    // Removes the folder with every picture and the arena file the test wrote.
    void TearDown() override { fs::remove_all(folder); }
    // Full path of a file named name inside the fixture's folder.
    std::string P(const std::string& name) const { return (folder / name).string(); }
    // One post per texture name, in order: the Nth names its texture on line 5 N + 1.
    void WriteArena(const std::vector<std::string>& textures) const
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "# pictures\n\n";
        for (std::size_t i = 0; i < textures.size(); ++i)
            out << "object Post" << i + 1 << ": TCylinderZ\nRadius = 0.1\nHeight = 0.1\nTexture = " << textures[i]
                << "\nend\n";
    }
    // The cast to TGLCylinder holds because WriteArena writes only TCylinderZ posts, each a direct
    // child of World.
    static const TGLPicture& PictureOf(const TSimulation3DViewer& v, int i)
    {
        return static_cast<const TGLCylinder*>(v.World->Children(i))->Material.Texture.Image;
    }
    fs::path folder;
    std::string file;
};

// Pictures are scaled to the largest texture edge and counted once per file;
// a build whose pictures would take more than the budget is refused, naming
// the arena file, the bound, and the line, object and picture that went beyond.
TEST_F(ArenaWithPictures, LargePicturesAreScaledAndTheirBytesBounded)
{
    // Three distinct files of 2048 x 2048 in one colour; each is expected to load as 1024 x 1024.
    for (const char* name : {"big1.jpg", "big2.jpg", "big3.jpg"})
        ASSERT_TRUE(picturetest::WriteJpeg(P(name), 2048, 2048, [](int, int) { return qRgb(40, 160, 90); }));
    // Post1 and Post2 share big1.jpg, so the four posts need only three distinct pictures.
    WriteArena({"big1.jpg", "big1.jpg", "big2.jpg", "big3.jpg"});
    TArena arena(file);
    constexpr std::uint64_t MiB = 1024 * 1024;
    {
        // Three pictures of 1024 x 1024 take 12 MiB, 4 MiB each.
        TSimulation3DViewer v(nullptr);
        v.SetArena(&arena);
        // 12 MiB just holds three pictures. Building twice on the same viewer shows the count
        // starts again at each build rather than carrying the first build's bytes.
        v.SetTextureBudget(12 * MiB);
        for (int build = 0; build < 2; ++build) {
            ASSERT_NO_THROW(v.Generate3DArena());
            ASSERT_EQ(v.World->Count(), 4);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(PictureOf(v, i).Width(), 1024);
                EXPECT_EQ(PictureOf(v, i).Height(), 1024);
            }
            // Both posts naming big1.jpg hold the very same image, which is why it is counted
            // once.
            EXPECT_EQ(PictureOf(v, 0).Image(), PictureOf(v, 1).Image());
            // The colour survives scaling and JPEG coding to within 3 in each channel.
            const QColor c = PictureOf(v, 1).Image()->pixelColor(500, 500);
            EXPECT_NEAR(c.red(), 40, 3);
            EXPECT_NEAR(c.green(), 160, 3);
            EXPECT_NEAR(c.blue(), 90, 3);
        }
    }
    TSimulation3DViewer v(nullptr);
    v.SetArena(&arena);
    v.SetTextureBudget(12 * MiB - 1);
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { v.Generate3DArena(); }),
              "Arena file \"" + file
                  + "\", line 21, object \"Post4\": the texture \"big3.jpg\" cannot be loaded: the textures of the "
                    "arena would take more than 12582911 bytes, the most the 3D view holds for one arena");
    // Post4 is still added to World, untextured, as with a missing file.
    EXPECT_EQ(v.World->Count(), 4);
    EXPECT_FALSE(Textured(*static_cast<TGLSceneObject*>(v.World->Children(3))));
    // The bound itself, in the words of the message.
    v.SetTextureBudget(8 * MiB);
    const std::string message = MessageOf<EInvalidGraphic>([&] { v.Generate3DArena(); });
    EXPECT_NE(message.find("would take more than 8 MiB, the most"), std::string::npos) << message;
    // The class constant is 256 MiB, well above the budgets set in this test.
    EXPECT_EQ(TSimulation3DViewer::MaxTextureBytes, 256 * MiB);
}

// A picture that cannot be decoded, whether cut short, malformed or claiming a
// size no texture may have, stops the build with the arena file, the line, the
// object and the picture before the decoder's own words.
TEST_F(ArenaWithPictures, UndecodablePicturesNameTheArenaFileLineObjectAndPicture)
{
    // A 64 x 64 gradient; its bytes are the base of the damaged copies below.
    ASSERT_TRUE(picturetest::WriteJpeg(P("good.jpg"), 64, 64, [](int x, int y) { return qRgb(x * 4, y * 4, 0); }));
    std::vector<char> good;
    {
        std::ifstream in(P("good.jpg"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto write = [&](const char* name, const std::vector<char>& bytes) {
        std::ofstream(P(name), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    };
    // cut.jpg keeps only the first half of good.jpg's bytes, so decoding runs out of data.
    write("cut.jpg", std::vector<char>(good.begin(), good.begin() + long(good.size() / 2)));
    std::vector<char> huge = good;
    // Patches the first FF C0 byte pair found. The bound i + 9 keeps the writes at i + 5 to i + 8
    // inside the buffer. If no pair is found, the copy is written unchanged.
    for (std::size_t i = 0; i + 9 < huge.size(); ++i)
        if ((unsigned char)huge[i] == 0xFF && (unsigned char)huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 7] = char(0x40);  // 16384 x 16384
            huge[i + 6] = huge[i + 8] = 0;
            break;
        }
    write("huge.jpg", huge);
    // A 54-byte header followed by 64 zero bytes. put32 stores each value low byte first, starting
    // at the given offset.
    std::vector<char> bmp(54 + 64, '\0');
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bmp[at + k] = char(v >> (8 * k));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, 20000);  // 20000 x 20000, 24 bits
    put32(22, 20000);
    put32(26, 1 | 24u << 16);
    write("huge.bmp", bmp);
    // 200 bytes of 0x11, which do not begin with BM.
    write("noise.bmp", std::vector<char>(200, '\x11'));
    struct Case {
        const char* picture;
        std::string reason;
    };
    const Case cases[] = {
        {"cut.jpg", "JPEG error in " + P("cut.jpg") + ": Premature end of JPEG file"},
        {"huge.jpg", "JPEG error in " + P("huge.jpg") + ": 16384 x 16384 pixels, more than the 16777216 of a texture"},
        {"huge.bmp",
         "Bitmap image is not valid: " + P("huge.bmp")
             + " (20000 x 20000 pixels, more than the 16777216 of a texture)"},
        {"noise.bmp", "Bitmap image is not valid: " + P("noise.bmp") + " (Unable to read image data)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        WriteArena({"good.jpg", c.picture});
        TArena arena(file);
        TSimulation3DViewer v(nullptr);
        v.SetArena(&arena);
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { v.Generate3DArena(); }),
                  "Arena file \"" + file + "\", line 11, object \"Post2\": the texture \"" + c.picture
                      + "\" cannot be loaded: " + c.reason);
    }
}

// Relative names: the arena's folder first, then the current folder, then the
// program's. Two different pictures tell which one was taken.
class TextureLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two folders under one base. cwd becomes the current folder for the test, and arena is
        // handed to the viewer as the arena folder.
        base = fs::temp_directory_path() / ("viewer_lookup_" + std::to_string(::getpid()));
        fs::create_directories(base / "cwd");
        fs::create_directories(base / "arena");
        // The current folder is process-wide, so it is saved here and put back in TearDown rather
        // than outlasting the test.
        saved = fs::current_path();
        fs::current_path(base / "cwd");
    }
    void TearDown() override
    {
        fs::current_path(saved);
        fs::remove_all(base);
        // The copy beside the program lies outside base, so remove_all does not reach it and it is
        // removed by its own path.
        if (!programCopy.empty())
            fs::remove(programCopy);
    }
    static void Put(const fs::path& picture, const fs::path& to)
    {
        // Copies a sample picture from ArenaDir to to, replacing any file already there.
        fs::copy_file(fs::path(ArenaDir()) / picture, to, fs::copy_options::overwrite_existing);
    }
    // Each call builds a fresh arena and viewer with one post textured by name. It returns the
    // loaded picture's width, which tells which of two pictures was found. A failed load throws
    // out of here.
    int WidthOfTexture(const std::string& name)
    {
        TArena arena;
        auto& post = Make<TCylinderZ>(arena, "Post", 0, 0, 0);
        post.Texture = name;
        TSimulation3DViewer v(nullptr);
        v.SetArena(&arena);
        v.SetArenaFolder((base / "arena").string());
        v.Generate3DArena();
        return static_cast<const TGLCylinder*>(v.World->Children(0))->Material.Texture.Image.Width();
    }
    fs::path base, saved, programCopy;
};

TEST_F(TextureLookup, ArenaFolderThenCurrentFolderThenProgramFolder)
{
    QImage stripes(QString::fromStdString(ArenaDir() + "/Stripes.bmp"));
    QImage label(QString::fromStdString(ArenaDir() + "/CanLabel.bmp"));
    // The two sample pictures must differ in width, or the lookups below could not tell them
    // apart.
    ASSERT_NE(stripes.width(), label.width());
    Put("CanLabel.bmp", base / "cwd" / "T.bmp");
    // At first only the current folder holds T.bmp, so its CanLabel copy is the one found.
    EXPECT_EQ(WidthOfTexture("T.bmp"), label.width());
    // The arena's own texture wins over one of the same name in the current folder.
    Put("Stripes.bmp", base / "arena" / "T.bmp");
    EXPECT_EQ(WidthOfTexture("T.bmp"), stripes.width());
    // Neither here nor beside the arena: beside the program.
    programCopy = fs::path(ProgramFolder()) / ("viewer_lookup_" + std::to_string(::getpid()) + ".bmp");
    // The pid makes a name found in neither the arena folder nor the current folder, only beside
    // the program.
    Put("Stripes.bmp", programCopy);
    // Only the bare file name is passed, so the lookup must reach the program's folder by itself.
    EXPECT_EQ(WidthOfTexture(programCopy.filename().string()), stripes.width());
    // A name found nowhere is reported as the arena file gives it.
    EXPECT_EQ(MessageOf<ETexture>([&] { WidthOfTexture("sub/None.bmp"); }),
              "Object \"Post\": the texture \"sub/None.bmp\" cannot be loaded: Could not open file: sub/None.bmp");
    // An absolute name is taken as it is.
    EXPECT_EQ(WidthOfTexture(ArenaDir() + "/CanLabel.bmp"), label.width());
}

TEST(TileSize, ZeroIsAClearErrorWhereTheBuilderDivides)
{
    struct Case {
        const char* what;
        std::function<void(TArena&)> make;
        const char* field;
    };
    // TBasicFloor divides by its tile sizes directly. The TFloor cover and TWall wallpaper divide
    // only once a texture and a Length are set. The wallpaper case sets no tile length, and the
    // check reports its TextureTileLength as 0.
    const Case cases[] = {
        {"basic floor width", [](TArena& a) { Make<TBasicFloor>(a, "Pen", 0, 0, 0).TileWidth = 0; }, "TileWidth"},
        {"basic floor length, zero extent", [](TArena& a) { Make<TBasicFloor>(a, "Pen", 0, 0, 0).TileLength = 0; },
         "TileLength"},
        {"cover",
         [](TArena& a) {
             auto& f = Make<TFloor>(a, "Slab", 0, 0, 0);
             f.HasCover = true;
             f.Texture = "Parquet.jpg";
             f.Length = 2;
             f.TextureTileLength = 0;
         },
         "TextureTileLength"},
        {"wallpaper",
         [](TArena& a) {
             auto& w = Make<TWall>(a, "Wall", 0, 0, 0);
             w.HasWallPaper = true;
             w.Texture = "Wallpaper.bmp";
             w.Length = 2;
         },
         "TextureTileLength"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelViewer m;
        c.make(m.arena);
        // Any platform::Exception is caught; only the field's name and "is 0" are checked, not the
        // full text.
        const std::string message = MessageOf<platform::Exception>([&] { m.viewer.Generate3DArena(); });
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        EXPECT_NE(message.find("is 0"), std::string::npos) << message;
    }
}

TEST(TileSize, CountsNoIntegerHoldsAreRefused)
{
    ModelViewer m;
    auto& f = Make<TBasicFloor>(m.arena, "Pen", 0, 0, 0);
    f.Width = 2;
    // 2 / 1e-300 gives 2e300 tiles, far beyond any integer count, so the build is refused.
    f.TileWidth = 1e-300;
    EXPECT_THROW(m.viewer.Generate3DArena(), platform::Exception);
}

TEST(TileSize, ZeroIsHarmlessWhereNothingIsDivided)
{
    // The same fields are 0, but without the texture and Length of the cases above the builder
    // divides by nothing and the build succeeds.
    ModelViewer m;
    auto& f = Make<TFloor>(m.arena, "Slab", 0, 0, 0);
    f.HasCover = true;
    f.TextureTileLength = 0;
    auto& w = Make<TWall>(m.arena, "Wall", 0, 0, 0);
    w.HasWallPaper = true;
    EXPECT_NO_THROW(m.viewer.Generate3DArena());
}

TEST(Counts, AboveAThousandAreRefusedBeforeAnythingIsBuilt)
{
    ModelViewer m;
    // The count is checked before any part is made, so World stays empty even though the shelf is
    // the only object.
    Make<TStandardBookShelf>(m.arena, "Shelf", 0, 0, 0).NumberOfShelves = 1001;
    EXPECT_EQ(MessageOf<platform::Exception>([&] { m.viewer.Generate3DArena(); }),
              "NumberOfShelves of \"Shelf\" is 1001; at most 1000 can be shown.");
    EXPECT_EQ(m.viewer.World->Count(), 0);

    ModelViewer s;
    Make<TStandardSofa>(s.arena, "Sofa", 0, 0, 0).NumberOfSeats = 5000;
    EXPECT_EQ(MessageOf<platform::Exception>([&] { s.viewer.Generate3DArena(); }),
              "NumberOfSeats of \"Sofa\" is 5000; at most 1000 can be shown.");
    EXPECT_EQ(s.viewer.World->Count(), 0);

    ModelViewer ok;
    // The bound is inclusive: 1000 shelves build, and the shelf's group holds 1005 children.
    Make<TStandardBookShelf>(ok.arena, "Shelf", 0, 0, 0).NumberOfShelves = 1000;
    ok.viewer.Generate3DArena();
    EXPECT_EQ(ok.Child(0)->Count(), 1005);
}

TEST(Rebuild, WithoutArenaIsRefused)
{
    // No SetArena has been called, so there is nothing to build from.
    TSimulation3DViewer v(nullptr);
    EXPECT_THROW(v.Generate3DArena(), platform::Exception);
}

TEST(Rebuild, AfterAFailedBuildStartsAfresh)
{
    ModelViewer m;
    Make<TBasicFloor>(m.arena, "Pen", 0, 0, 0).Width = 1;
    auto& post = Make<TCylinderZ>(m.arena, "Post1", 0, 0, 0);
    post.Texture = "Missing.bmp";
    Make<TCylinderZ>(m.arena, "Post2", 0, 0, 0);
    // Post1's texture fails after the floor and Post1 are made, leaving a partial view behind.
    EXPECT_THROW(m.viewer.Generate3DArena(), ETexture);
    post.Texture = "Stripes.bmp";
    // Once the texture is corrected, the rebuild discards the partial view. World holds the two
    // posts and no leftovers, the basic floor is not among World's children, and the scene root
    // counts 4.
    ASSERT_NO_THROW(m.viewer.Generate3DArena());
    EXPECT_EQ(m.viewer.World->Count(), 2);
    EXPECT_EQ(m.viewer.Scene->Objects().Count(), 4);
    TDefaultRobot r = CreateDefaultRobot();
    ASSERT_NO_THROW(m.viewer.GenerateRobot(*r.Robot));
    // The robot model adds ten children to World, counted as 1 + 9.
    EXPECT_EQ(m.viewer.World->Count(), 2 + 1 + 9);
}

TEST(Rebuild, ANewArenaReplacesTheOldViewAndItsRobot)
{
    ModelViewer m;
    Make<TCylinderZ>(m.arena, "Post1", 0, 0, 0);
    auto haze = std::make_unique<TAmbience>();
    haze->Fog = true;
    haze->FogColor = 0xFF;
    haze->FogEnd = 1;
    m.arena.SetAmbience(std::move(haze));
    m.viewer.Generate3DArena();
    // The ambience's fog is taken into the buffer when the arena is built.
    EXPECT_TRUE(m.viewer.Buffer().FogEnable());
    TDefaultRobot r = CreateDefaultRobot();
    m.viewer.GenerateRobot(*r.Robot);
    // The same robot again: the first model goes.
    ASSERT_NO_THROW(m.viewer.GenerateRobot(*r.Robot));
    // The second GenerateRobot replaces the first model, so the count is the arena's one plus the
    // robot's ten, not twenty.
    EXPECT_EQ(m.viewer.World->Count(), 1 + 1 + 9);
    {
        auto fresh = std::make_unique<TArena>();
        Make<TCylinderZ>(*fresh, "Other", 0, 0, 0);
        Make<TBasicFloor>(*fresh, "Pen", 0, 0, 0);
        // The new arena has no ambience. The next Generate3DArena drops the old objects and resets
        // the buffer.
        m.viewer.SetArena(fresh.get());
        m.viewer.Generate3DArena();
        m.viewer.GenerateRobot(*r.Robot);
        EXPECT_EQ(m.viewer.FindObject("Post1"), nullptr);
        EXPECT_NE(m.viewer.FindObject("Other"), nullptr);
        // The counts match the old arena's: one cylinder and the robot's ten in World. The basic
        // floor outside World keeps the scene root at 4.
        EXPECT_EQ(m.viewer.World->Count(), 1 + 1 + 9);
        EXPECT_EQ(m.viewer.Scene->Objects().Count(), 4);
        // No ambience: no fog left over from the old arena.
        EXPECT_FALSE(m.viewer.Buffer().FogEnable());
        EXPECT_EQ(m.viewer.Buffer().BackgroundColor.Color(), (TColorVector{0, 0, 0, 1}));
        // The arena goes; the viewer is told before.
        m.viewer.SetArena(nullptr);
    }
    // After the block the arena is destroyed; with no arena set, UpdateArena and MoveRobot return
    // without throwing.
    EXPECT_NO_THROW(m.viewer.UpdateArena());
    EXPECT_NO_THROW(m.viewer.MoveRobot(*r.Robot));
}

TEST(SampleArena, BuildsWithTheTemplateRobot)
{
    TArena arena(ArenaDir() + "/DefaultArena.txt");
    TSimulation3DViewer v(nullptr);
    v.SetArena(&arena);
    // Same build order as the render tests: arena folder and ShowSensors before Generate3DArena,
    // then the robot, then UpdateArena.
    v.SetArenaFolder(FolderOf(ArenaDir() + "/DefaultArena.txt"));
    v.ShowSensors = true;
    v.Generate3DArena();
    TDefaultRobot r = CreateDefaultRobot();
    v.GenerateRobot(*r.Robot);
    v.UpdateArena();
    EXPECT_TRUE(v.Buffer().FogEnable());
    // The sample arena's settings give fog and an aqua background.
    EXPECT_EQ(v.Buffer().BackgroundColor.Color(), (TColorVector{0, 1, 1, 1}));
    // 20 objects; the window wall has two roots, the room's floor hangs outside.
    EXPECT_EQ(v.World->Count(), 20 - 1 + 1 + 1 + 9);
    EXPECT_NE(v.FindObject("Can3"), nullptr);
    EXPECT_NE(v.FindObject("IRSensorOpening3"), nullptr);
}

}  // namespace

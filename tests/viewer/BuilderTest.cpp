// Every builder on a small arena: what it makes, in which order, where, how big,
// in which colour, with which texture and tiles. Expected values are worked out
// by hand from the arena values in each test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/viewer/ViewerTestSupport.h"

using namespace taviro;
using namespace scene3d;
using namespace viewertest;

namespace {

// Arena (x, y, z) maps to scene (x, z, -y), and 0-255 colours map to 0-1 emission. So position
// 0.5, 2, 0.25 lands at 0.5, 0.25, -2, and 51, 102, 255 gives 0.2, 0.4, 1.0.
TEST(BasicFloor, FlatTiledPlaneOutsideWorld)
{
    ModelViewer m;
    auto& f = Make<TBasicFloor>(m.arena, "Pen", 0.5, 2, 0.25, 51, 102, 255);
    f.Width = 5;
    f.Length = 3;
    f.TileWidth = 2;
    f.TileLength = 1;
    f.Angle = 30;  // never turned
    m.viewer.Generate3DArena();
    TGLBaseSceneObject& root = m.viewer.Scene->Objects();
    // A basic floor goes straight under the scene root, after three other nodes, and World stays
    // empty.
    ASSERT_EQ(root.Count(), 4);
    EXPECT_EQ(m.viewer.World->Count(), 0);
    auto* plane = As<TGLPlane>(root.Children(3));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->Name(), "Pen");
    EXPECT_EQ(plane->XTiles(), 2);  // 5 / 2 truncated
    // Length 3 over TileLength 1 gives 3 tiles along the other side.
    EXPECT_EQ(plane->YTiles(), 3);
    // The plane spans Width by Length and is pitched 90 degrees to lie flat; the Angle of 30 is
    // ignored.
    EXPECT_FLOAT_EQ(plane->Width(), 5);
    EXPECT_FLOAT_EQ(plane->Height(), 3);
    EXPECT_FLOAT_EQ(plane->PitchAngle(), 90);
    EXPECT_FLOAT_EQ(plane->TurnAngle(), 0);
    ExpectAt(*plane, 0.5, 0.25, -2);
    ExpectEmission(*plane, 0.2, 0.4, 1.0);
    EXPECT_FALSE(Textured(*plane));
    EXPECT_EQ(plane->Count(), 0);
}

TEST(BasicFloor, TextureInsteadOfColourAndTilesBelowOne)
{
    ModelViewer m;
    auto& f = Make<TBasicFloor>(m.arena, "Pen", 0, 0, 0, 200, 10, 10);
    f.Width = 0.5;  // narrower than one tile
    f.Length = 3;
    f.Texture = "Parquet.jpg";
    m.viewer.Generate3DArena();
    auto* plane = As<TGLPlane>(m.viewer.Scene->Objects().Children(3));
    // A width of 0.5 against the default tile truncates to no tiles at all, while Length 3 still
    // gives 3.
    EXPECT_EQ(plane->XTiles(), 0);
    EXPECT_EQ(plane->YTiles(), 3);
    EXPECT_TRUE(Textured(*plane));
    // With a texture, the colour 200, 10, 10 is dropped and emission stays at zero.
    ExpectEmission(*plane, 0, 0, 0);
}

TEST(Floor, SlabReachesDownFromItsSurfaceWithCoverAbove)
{
    ModelViewer m;
    // Position 1, -2, 0 puts the slab at 1, -0.05, 2. Its top lies at the floor's z of 0, and its
    // Height of 0.1 reaches down, so it centres at -0.05.
    auto& f = Make<TFloor>(m.arena, "Slab", 1, -2, 0, 255, 0, 51);
    f.Width = 2;
    f.Length = 4;
    f.Height = 0.1;
    f.Angle = 45;  // a floor is never turned
    f.HasCover = true;
    m.viewer.Generate3DArena();
    ASSERT_EQ(m.viewer.World->Count(), 1);
    auto* slab = As<TGLCube>(m.Child(0));
    EXPECT_EQ(slab->Name(), "Slab");
    // The box sides follow Width, Height and Length as scene x, y and z.
    ExpectBox(*slab, 2, 0.1, 4);
    ExpectAt(*slab, 1, -0.05, 2);
    EXPECT_FLOAT_EQ(slab->TurnAngle(), 0);
    ExpectEmission(*slab, 1, 0, 0.2);
    // HasCover adds one unnamed plane as the slab's only child.
    ASSERT_EQ(slab->Count(), 1);
    auto* cover = As<TGLPlane>(slab->Children(0));
    EXPECT_EQ(cover->Name(), "");
    EXPECT_FLOAT_EQ(cover->Width(), 2);
    EXPECT_FLOAT_EQ(cover->Height(), 4);
    EXPECT_FLOAT_EQ(cover->PitchAngle(), 90);
    // The cover sits 0.055 above the slab's centre: half the 0.1 height plus 0.005. That puts it
    // 0.005 above the slab's top, as the absolute check shows.
    ExpectAt(*cover, 0, 0.055, 0);
    EXPECT_NEAR(cover->AbsolutePosition().Y, 0.005, Tol);
    ExpectEmission(*cover, 1, 0, 0.2);
    // An untextured cover is a single tile each way.
    EXPECT_EQ(cover->XTiles(), 1);
    EXPECT_EQ(cover->YTiles(), 1);
    EXPECT_FALSE(Textured(*cover));
}

TEST(Floor, TexturedCoverCountsTilesAlongTheOtherSide)
{
    ModelViewer m;
    auto& f = Make<TFloor>(m.arena, "Slab", 0, 0, 0, 9, 9, 9);
    f.Width = 2;
    f.Length = 4;
    f.Height = 0.1;
    f.HasCover = true;
    f.Texture = "Parquet.jpg";
    m.viewer.Generate3DArena();
    auto* slab = As<TGLCube>(m.Child(0));
    // The texture goes on both slab and cover, and both lose the colour.
    EXPECT_TRUE(Textured(*slab));
    ExpectEmission(*slab, 0, 0, 0);
    auto* cover = As<TGLPlane>(slab->Children(0));
    EXPECT_TRUE(Textured(*cover));
    // Textured, the tile counts run the other way: XTiles follows Length 4 and YTiles follows
    // Width 2.
    EXPECT_EQ(cover->XTiles(), 4);
    EXPECT_EQ(cover->YTiles(), 2);
    ExpectEmission(*cover, 0, 0, 0);
}

TEST(Floor, WithoutCoverHasNoParts)
{
    ModelViewer m;
    Make<TFloor>(m.arena, "Slab", 0, 0, 0).Height = 0.1;
    m.viewer.Generate3DArena();
    // Without HasCover the slab gets no child.
    EXPECT_EQ(m.Child(0)->Count(), 0);
}

TEST(Wall, TransparentWithWallpaperColourOnTheBoxTextureOnThePaper)
{
    ModelViewer m;
    // Transparent walls and their paper blend additively. The box keeps the colour 0, 255, 0
    // untextured, while the texture goes on the paper alone.
    auto& w = Make<TWall>(m.arena, "W1", 1, 2, 0.5, 0, 255, 0);
    w.Angle = 30;
    w.Length = 4;
    w.Thickness = 0.1;
    w.Height = 1;
    w.Transparent = true;
    w.HasWallPaper = true;
    w.Texture = "Wallpaper.bmp";
    w.TextureTileLength = 0.5;
    w.TextureTileHeight = 0.25;
    m.viewer.Generate3DArena();
    auto* cube = As<TGLCube>(m.Child(0));
    EXPECT_EQ(cube->Name(), "W1");
    // Length, Height and Thickness become the box's x, y and z sides, and the box turns by Angle.
    ExpectBox(*cube, 4, 1, 0.1);
    ExpectAt(*cube, 1, 0.5, -2);
    EXPECT_FLOAT_EQ(cube->TurnAngle(), 30);
    ExpectEmission(*cube, 0, 1, 0);
    EXPECT_FALSE(Textured(*cube));
    EXPECT_EQ(cube->Material.BlendingMode(), bmAdditive);
    // Transparency also leaves sorting and culling to the parent.
    EXPECT_EQ(cube->ObjectsSorting(), osInherited);
    EXPECT_EQ(cube->VisibilityCulling(), vcInherited);
    ASSERT_EQ(cube->Count(), 1);
    // The paper is one unnamed child, turned 180 degrees and set 0.1 back along the box's z, the
    // wall's Thickness.
    auto* paper = As<TGLPlane>(cube->Children(0));
    EXPECT_EQ(paper->Name(), "");
    EXPECT_FLOAT_EQ(paper->Width(), 4);
    EXPECT_FLOAT_EQ(paper->Height(), 1);
    ExpectAt(*paper, 0, 0, -0.1);
    EXPECT_FLOAT_EQ(paper->TurnAngle(), 180);
    EXPECT_TRUE(Textured(*paper));
    // Tiles come from the wall's size over the tile size: 4 / 0.5 = 8 along the wall and 1 / 0.25
    // = 4 up it.
    EXPECT_EQ(paper->XTiles(), 8);
    EXPECT_EQ(paper->YTiles(), 4);
    ExpectEmission(*paper, 0, 0, 0);
    EXPECT_EQ(paper->Material.BlendingMode(), bmAdditive);
}

TEST(Wall, PlainWallpaperTakesTheColour)
{
    ModelViewer m;
    auto& w = Make<TWall>(m.arena, "W1", 0, 0, 0, 255, 255, 0);
    w.HasWallPaper = true;  // tile sizes 0: no texture, so no division
    m.viewer.Generate3DArena();
    auto* cube = As<TGLCube>(m.Child(0));
    // The wall is not Transparent, so both box and paper stay opaque.
    EXPECT_EQ(cube->Material.BlendingMode(), bmOpaque);
    auto* paper = As<TGLPlane>(cube->Children(0));
    // Without a texture, the paper takes the wall's colour.
    ExpectEmission(*paper, 1, 1, 0);
    EXPECT_FALSE(Textured(*paper));
    EXPECT_EQ(paper->Material.BlendingMode(), bmOpaque);
}

TEST(Wall, WithoutWallpaperTextureOrColourOnTheBox)
{
    ModelViewer m;
    Make<TWall>(m.arena, "Plain", 0, 0, 0, 0, 0, 255);
    // A Texture without HasWallPaper lands on the box itself.
    Make<TWall>(m.arena, "Papered", 0, 0, 0, 0, 0, 255).Texture = "Wallpaper.bmp";
    m.viewer.Generate3DArena();
    // The two walls appear in World in the order they were made, and neither gets a paper child.
    auto* plain = As<TGLCube>(m.Child(0));
    ExpectEmission(*plain, 0, 0, 1);
    EXPECT_FALSE(Textured(*plain));
    EXPECT_EQ(plain->Count(), 0);
    auto* textured = As<TGLCube>(m.Child(1));
    ExpectEmission(*textured, 0, 0, 0);
    EXPECT_TRUE(Textured(*textured));
    EXPECT_EQ(textured->Count(), 0);
}

TEST(Opening, NamedLowerPartAndUnnamedUpperPart)
{
    ModelViewer m;
    auto& o = Make<TOpening>(m.arena, "Window", 3, 4, 1, 255, 0, 0);
    o.Height = 2;
    o.OpeningBottom = 0.5;
    o.OpeningHeight = 1;
    o.Length = 2;
    o.Thickness = 0.2;
    o.Angle = 90;
    o.Transparent = true;
    m.viewer.Generate3DArena();
    // An opening makes two sibling boxes in World rather than a box with a child.
    ASSERT_EQ(m.viewer.World->Count(), 2);
    auto* lower = As<TGLCube>(m.Child(0));
    auto* upper = As<TGLCube>(m.Child(1));
    EXPECT_EQ(lower->Name(), "Window");
    EXPECT_EQ(upper->Name(), "");
    // The lower part is OpeningBottom 0.5 tall and centred at 0.25. The upper part is Height minus
    // OpeningBottom and OpeningHeight: 2 - 0.5 - 1 = 0.5 tall. Arena y 4 maps to z -4.
    ExpectBox(*lower, 2, 0.5, 0.2);
    ExpectBox(*upper, 2, 0.5, 0.2);
    ExpectAt(*lower, 3, 0.25, -4);
    ExpectAt(*upper, 3, 1.75, -4);
    // Both parts share turn, colour and additive blending, and neither has children.
    for (auto* part : {lower, upper}) {
        EXPECT_FLOAT_EQ(part->TurnAngle(), 90);
        ExpectEmission(*part, 1, 0, 0);
        EXPECT_EQ(part->Material.BlendingMode(), bmAdditive);
        EXPECT_EQ(part->Count(), 0);
    }
}

TEST(Opening, GapHigherThanTheWallGivesANegativeUpperPart)
{
    ModelViewer m;
    auto& o = Make<TOpening>(m.arena, "Gap", 0, 0, 0);
    o.Height = 1;
    o.OpeningBottom = 0.5;
    o.OpeningHeight = 0.75;
    m.viewer.Generate3DArena();
    auto* upper = As<TGLCube>(m.Child(1));
    // The upper height is not clamped: 1 - 0.5 - 0.75 = -0.25.
    EXPECT_NEAR(upper->CubeHeight(), -0.25, Tol);
    EXPECT_NEAR(upper->Position.Y(), 0.5 + 0.125, Tol);
}

TEST(Table, TopAtItsHeightAndFourLegsInTheirOrder)
{
    ModelViewer m;
    auto& t = Make<TStandardTable>(m.arena, "Table1", -1, 1, 0, 0, 0, 255);
    t.Height = 0.7;
    t.Length = 1.2;
    t.Width = 0.6;
    t.Thickness = 0.04;
    t.LegWidth = 0.05;
    t.Angle = 10;
    m.viewer.Generate3DArena();
    auto* top = As<TGLCube>(m.Child(0));
    EXPECT_EQ(top->Name(), "Table1");
    // The top sits at a y equal to Height 0.7, and its box is Length by Thickness by Width.
    ExpectBox(*top, 1.2, 0.04, 0.6);
    ExpectAt(*top, -1, 0.7, -1);
    EXPECT_FLOAT_EQ(top->TurnAngle(), 10);
    ExpectEmission(*top, 0, 0, 1);
    ASSERT_EQ(top->Count(), 4);
    // Legs sit at the top's corners, at plus or minus Length/2 = 0.6 and Width/2 = 0.3. They come
    // in the order (+,+), (+,-), (-,-), (-,+), each 0.35 (half the Height) below the top's centre.
    const double legs[4][3] = {{0.6, -0.35, 0.3}, {0.6, -0.35, -0.3}, {-0.6, -0.35, -0.3}, {-0.6, -0.35, 0.3}};
    for (int i = 0; i < 4; ++i) {
        auto* leg = As<TGLCube>(top->Children(i));
        EXPECT_EQ(leg->Name(), "");
        // Each leg is LegWidth square and the full Height tall.
        ExpectBox(*leg, 0.05, 0.7, 0.05);
        ExpectAt(*leg, legs[i][0], legs[i][1], legs[i][2]);
        // The legs keep the default material.
        ExpectEmission(*leg, 0, 0, 0);
        EXPECT_FALSE(Textured(*leg));
        // Each reaches from the floor up to the middle of the top.
        EXPECT_NEAR(leg->AbsolutePosition().Y - leg->CubeHeight() / 2, 0, Tol);
    }
}

TEST(BookShelf, BoardsPostsShelvesAndPanels)
{
    ModelViewer m;
    auto& b = Make<TStandardBookShelf>(m.arena, "Shelf", 2, 1, 0, 255, 0, 255);
    b.Length = 0.8;
    b.Width = 0.3;
    b.Height = 0.9;
    b.MaterialThickness = 0.02;
    b.NumberOfShelves = 4;
    b.HasSurfaces = true;
    b.Angle = -20;
    b.Texture = "Parquet.jpg";  // furniture takes no texture
    m.viewer.Generate3DArena();
    auto* bottom = As<TGLCube>(m.Child(0));
    EXPECT_EQ(bottom->Name(), "Shelf");
    ExpectBox(*bottom, 0.8, 0.02, 0.3);
    // The bottom board is Length by MaterialThickness by Width, and it is centred
    // MaterialThickness 0.02 up.
    ExpectAt(*bottom, 2, 0.02, -1);
    EXPECT_FLOAT_EQ(bottom->TurnAngle(), -20);
    ExpectEmission(*bottom, 1, 0, 1);
    EXPECT_FALSE(Textured(*bottom));
    // Each entry holds the expected size, relative position and turn of one child of the bottom
    // board, in build order. black marks the one child drawn without the colour.
    struct Part {
        double w, h, d, x, y, z, turn;
        bool black;
    };
    // Posts stand at corners (-,+), (-,-), (+,-), (+,+) of 0.4 by 0.15, and the top board sits at
    // H + T = 0.92. Four shelves lie H / (4 - 1) = 0.3 apart, the back lies at z -W/2, and the
    // sides are turned 90 at x = L/2 either way.
    const Part parts[] = {
        {0.02, 0.9, 0.02, -0.4, 0.45, 0.15, 0, false}, {0.02, 0.9, 0.02, -0.4, 0.45, -0.15, 0, false},
        {0.02, 0.9, 0.02, 0.4, 0.45, -0.15, 0, false}, {0.02, 0.9, 0.02, 0.4, 0.45, 0.15, 0, false},
        {0.8, 0.02, 0.3, 0, 0.92, 0, 0, false},  // top board
        {0.8, 0.02, 0.3, 0, 0, 0, 0, false},     // shelves at 0, H/3, 2H/3, H
        {0.8, 0.02, 0.3, 0, 0.3, 0, 0, false},         {0.8, 0.02, 0.3, 0, 0.6, 0, 0, false},
        {0.8, 0.02, 0.3, 0, 0.9, 0, 0, false},         {0.8, 0.9, 0.02, 0, 0.45, -0.15, 0, true},  // back
        {0.3, 0.9, 0.02, -0.4, 0.45, 0, 90, false},    {0.3, 0.9, 0.02, 0.4, 0.45, 0, 90, false},
    };
    // 4 posts, the top board, 4 shelves, the back and 2 sides make 12.
    ASSERT_EQ(bottom->Count(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const Part& p = parts[i];
        auto* part = As<TGLCube>(bottom->Children(i));
        EXPECT_EQ(part->Name(), "");
        ExpectBox(*part, p.w, p.h, p.d);
        ExpectAt(*part, p.x, p.y, p.z);
        EXPECT_FLOAT_EQ(part->TurnAngle(), float(p.turn));
        // Only the back panel loses the colour, and no part takes the texture.
        if (p.black)
            ExpectEmission(*part, 0, 0, 0);
        else
            ExpectEmission(*part, 1, 0, 1);
        EXPECT_FALSE(Textured(*part));
    }
}

// One shelf-count case: n shelves and the relative heights expected for them, bottom first.
struct ShelfCount {
    int n;
    std::vector<double> heights;
};

class ShelfCounts : public ::testing::TestWithParam<ShelfCount> {};

TEST_P(ShelfCounts, ShelvesEvenlyFromBottomToTop)
{
    const ShelfCount& c = GetParam();
    ModelViewer m;
    auto& b = Make<TStandardBookShelf>(m.arena, "Shelf", 0, 0, 0);
    b.Height = 0.9;
    b.NumberOfShelves = c.n;
    m.viewer.Generate3DArena();
    TGLBaseSceneObject* bottom = m.Child(0);
    // Without surfaces, the bottom board holds 4 posts and the top board before any shelves, so
    // shelves start at child 5.
    ASSERT_EQ(bottom->Count(), 5 + int(c.heights.size()));
    for (std::size_t k = 0; k < c.heights.size(); ++k)
        EXPECT_NEAR(bottom->Children(5 + int(k))->Position.Y(), c.heights[k], Tol);
}

// Shelves spread as k * H / (n - 1), so n = 3 gives 0, 0.45 and 0.9. One shelf sits at 0, and zero
// or negative counts make none.
INSTANTIATE_TEST_SUITE_P(Counts, ShelfCounts,
                         ::testing::Values(ShelfCount{2, {0, 0.9}}, ShelfCount{1, {0}}, ShelfCount{0, {}},
                                           ShelfCount{-3, {}}, ShelfCount{3, {0, 0.45, 0.9}}));

TEST(OfficeChair, PedestalBaseSeatAndTheSeatsParts)
{
    ModelViewer m;
    // Arena y -1 maps to scene z 1; the Texture is ignored, as with the shelf.
    auto& c = Make<TOfficeChair>(m.arena, "Chair", 0, -1, 0, 0, 255, 255);
    c.SeatHeight = 0.45;
    c.SeatSize = 0.5;
    c.ArmRestHeight = 0.2;
    c.MaterialThickness = 0.04;
    c.Height = 1.0;
    c.Angle = 90;
    c.Texture = "Parquet.jpg";
    m.viewer.Generate3DArena();
    auto* pedestal = As<TGLCylinder>(m.Child(0));
    EXPECT_EQ(pedestal->Name(), "Chair");
    // The pedestal is a cylinder of radius MaterialThickness and height SeatHeight, centred at
    // half of 0.45.
    ExpectCylinder(*pedestal, 0.04, 0.04, 0.45);
    ExpectAt(*pedestal, 0, 0.225, 1);
    EXPECT_FLOAT_EQ(pedestal->TurnAngle(), 90);
    ExpectEmission(*pedestal, 0, 1, 1);
    EXPECT_FALSE(Textured(*pedestal));
    ASSERT_EQ(pedestal->Count(), 3);
    for (int i = 0; i < 2; ++i) {
        auto* bar = As<TGLCube>(pedestal->Children(i));
        // Two crossed bars, turned 45 degrees each way, are each the seat's diagonal long: 0.5 *
        // √2 ≈ 0.707. Sitting -0.205 from the pedestal's centre at 0.225, they centre at 0.02,
        // half a thickness, so they rest on the floor.
        ExpectBox(*bar, 0.04, 0.04, 0.5 * std::sqrt(2.0));
        ExpectAt(*bar, 0, -0.205, 0);
        EXPECT_FLOAT_EQ(bar->TurnAngle(), i == 0 ? 45 : -45);
        ExpectEmission(*bar, 0, 1, 1);
    }
    auto* seat = As<TGLCube>(pedestal->Children(2));
    // The seat is SeatSize square and centred 0.245 above the pedestal's centre, at 0.47 absolute,
    // without the chair's colour.
    ExpectBox(*seat, 0.5, 0.04, 0.5);
    ExpectAt(*seat, 0, 0.245, 0);
    ExpectEmission(*seat, 0, 0, 0);
    ASSERT_EQ(seat->Count(), 3);
    auto* back = As<TGLCube>(seat->Children(0));
    // The back rest is Height - SeatHeight = 0.55 tall, centred 0.275 + 0.02 above the seat's
    // centre and SeatSize/2 back.
    ExpectBox(*back, 0.5, 0.55, 0.04);
    ExpectAt(*back, 0, 0.295, 0.25);
    ExpectEmission(*back, 0, 1, 1);
    auto* arm1 = As<TGLCube>(seat->Children(1));
    auto* arm2 = As<TGLCube>(seat->Children(2));
    // Arm rests are ArmRestHeight tall and SeatSize deep, placed at x = SeatSize/2 on either side.
    ExpectBox(*arm1, 0.04, 0.2, 0.5);
    ExpectAt(*arm1, -0.25, 0.1, 0);
    ExpectAt(*arm2, 0.25, 0.1, 0);
    ExpectEmission(*arm2, 0, 1, 1);
    // The seat's underside is at SeatHeight, the cross's underside on the floor.
    EXPECT_NEAR(seat->AbsolutePosition().Y - 0.02, 0.45, Tol);
}

TEST(OfficeChair, LowerThanItsSeatGivesANegativeBackRest)
{
    ModelViewer m;
    auto& c = Make<TOfficeChair>(m.arena, "Chair", 0, 0, 0);
    c.SeatHeight = 0.45;
    c.SeatSize = 0.5;
    c.MaterialThickness = 0.04;
    c.Height = 0.3;
    m.viewer.Generate3DArena();
    auto* back = As<TGLCube>(m.Child(0)->Children(2)->Children(0));
    // A Height of 0.3, below SeatHeight 0.45, gives an unclamped back of -0.15. Its centre is then
    // -0.075 + 0.02 = -0.055.
    EXPECT_NEAR(back->CubeHeight(), -0.15, Tol);
    EXPECT_NEAR(back->Position.Y(), -0.055, Tol);
}

TEST(Sofa, BasePlateLegsBackArmRestsAndCushions)
{
    ModelViewer m;
    auto& s = Make<TStandardSofa>(m.arena, "Sofa", 0, 2, 0, 255, 0, 0);
    s.Length = 1.8;
    s.Width = 0.8;
    s.BottomPlateThickness = 0.12;
    s.CushionThickness = 0.1;
    s.NumberOfSeats = 3;
    s.ArmRestHeight = 0.25;
    s.ArmRestWidth = 0.15;
    s.LegHeight = 0.1;
    s.MaterialThickness = 0.06;
    s.Height = 0.8;
    s.Angle = 180;
    m.viewer.Generate3DArena();
    auto* base = As<TGLCube>(m.Child(0));
    EXPECT_EQ(base->Name(), "Sofa");
    ExpectBox(*base, 1.8, 0.12, 0.8);
    // The base plate is Length by BottomPlateThickness by Width, centred at LegHeight + BPT/2 =
    // 0.1 + 0.06 = 0.16. Arena y 2 maps to z -2.
    ExpectAt(*base, 0, 0.16, -2);
    EXPECT_FLOAT_EQ(base->TurnAngle(), 180);
    ExpectEmission(*base, 1, 0, 0);
    // 4 legs, the back, 2 arm rests and 3 cushions.
    ASSERT_EQ(base->Count(), 10);
    // Legs are cylinders of radius MaterialThickness/2 and height LegHeight, inset 0.06 from each
    // side: x = 0.9 - 0.06 and z = 0.4 - 0.06, with signs (-,-), (+,-), (+,+), (-,+).
    const double legs[4][3] = {{-0.84, -0.05, -0.34}, {0.84, -0.05, -0.34}, {0.84, -0.05, 0.34}, {-0.84, -0.05, 0.34}};
    for (int i = 0; i < 4; ++i) {
        auto* leg = As<TGLCylinder>(base->Children(i));
        ExpectCylinder(*leg, 0.03, 0.03, 0.1);
        ExpectAt(*leg, legs[i][0], legs[i][1], legs[i][2]);
        ExpectEmission(*leg, 0, 0, 0);
    }
    auto* back = As<TGLCube>(base->Children(4));
    // The back is Length by Height - LegHeight = 0.7 by MaterialThickness, set behind the base at
    // z 0.4 + 0.03.
    ExpectBox(*back, 1.8, 0.7, 0.06);
    ExpectAt(*back, 0, 0.32, 0.43);
    ExpectEmission(*back, 1, 0, 0);
    for (int i = 5; i < 7; ++i) {
        auto* arm = As<TGLCube>(base->Children(i));
        // Arm rests are Width long, turned 90, and sit outside the base at x = 0.9 + 0.075 on
        // either side.
        ExpectBox(*arm, 0.8, 0.25, 0.15);
        ExpectAt(*arm, i == 5 ? -0.975 : 0.975, 0.06, 0);
        EXPECT_FLOAT_EQ(arm->TurnAngle(), 90);
        ExpectEmission(*arm, 1, 0, 0);
    }
    // Each seat gets a slot of 1.8 / 3 = 0.6. The cushion is 0.9 * 0.6 = 0.54 wide and centred in
    // its slot, at -0.6, 0 and 0.6.
    const double xs[3] = {-0.6, 0, 0.6};
    for (int i = 0; i < 3; ++i) {
        auto* cushion = As<TGLCube>(base->Children(7 + i));
        ExpectBox(*cushion, 0.54, 0.1, 0.8);
        ExpectAt(*cushion, xs[i], 0.06, 0);
        ExpectEmission(*cushion, 1, 0, 0);
    }
}

// One seat-count case: n seats, each cushion's expected width and the x of each cushion.
struct SeatCount {
    int n;
    double width;  // of each cushion
    std::vector<double> xs;
};

class SeatCounts : public ::testing::TestWithParam<SeatCount> {};

TEST_P(SeatCounts, CushionsFillNineTenthsOfEqualSlots)
{
    const SeatCount& c = GetParam();
    ModelViewer m;
    auto& s = Make<TStandardSofa>(m.arena, "Sofa", 0, 0, 0);
    s.Length = 1.8;
    s.NumberOfSeats = c.n;
    m.viewer.Generate3DArena();
    TGLBaseSceneObject* base = m.Child(0);
    // Cushions follow the 7 other base children.
    ASSERT_EQ(base->Count(), 7 + int(c.xs.size()));
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
        auto* cushion = As<TGLCube>(base->Children(7 + int(i)));
        EXPECT_NEAR(cushion->CubeWidth(), c.width, Tol);
        EXPECT_NEAR(cushion->Position.X(), c.xs[i], Tol);
    }
}

// One seat fills 0.9 of 1.8, which is 1.62. Two slots of 0.9 give 0.81 at x = 0.45 either side.
// Zero or negative seats give no cushions.
INSTANTIATE_TEST_SUITE_P(Counts, SeatCounts,
                         ::testing::Values(SeatCount{1, 1.62, {0}}, SeatCount{2, 0.81, {-0.45, 0.45}},
                                           SeatCount{0, 0, {}}, SeatCount{-2, 0, {}}));

TEST(CylinderZ, ColourAndTextureTogether)
{
    ModelViewer m;
    // Position 0.3, -0.5, 0.1 with Height 0.2 centres at y 0.1 + 0.1 = 0.2 and z 0.5.
    auto& c = Make<TCylinderZ>(m.arena, "Post", 0.3, -0.5, 0.1, 255, 255, 255);
    c.Radius = 0.05;
    c.Height = 0.2;
    c.Angle = 15;
    c.Texture = "Stripes.bmp";
    Make<TCylinderZ>(m.arena, "Plain", 0, 0, 0, 0, 255, 0);
    m.viewer.Generate3DArena();
    auto* cyl = As<TGLCylinder>(m.Child(0));
    EXPECT_EQ(cyl->Name(), "Post");
    ExpectCylinder(*cyl, 0.05, 0.05, 0.2);
    ExpectAt(*cyl, 0.3, 0.2, 0.5);
    EXPECT_FLOAT_EQ(cyl->TurnAngle(), 15);
    // Unlike a wall box or a floor, a cylinder keeps its colour when it has a texture too.
    ExpectEmission(*cyl, 1, 1, 1);
    EXPECT_TRUE(Textured(*cyl));
    // 16 slices and 4 stacks, against 20 and 10 for a can.
    EXPECT_EQ(cyl->Slices(), 16);
    EXPECT_EQ(cyl->Stacks(), 4);
    EXPECT_EQ(cyl->Count(), 0);
    auto* plain = As<TGLCylinder>(m.Child(1));
    ExpectEmission(*plain, 0, 1, 0);
    EXPECT_FALSE(Textured(*plain));
}

// Both cans are drawn alike; a TSoftDrinkCanZ is drawn as a can, not as the
// cylinder it also is, at the radius it is sensed with.
template <class Can>
void CheckCan()
{
    // Both can types are checked against the same values.
    ModelViewer m;
    auto& c = Make<Can>(m.arena, "Can", 0.35, 0.5, 0, 0, 0, 255);
    c.Radius = 0.033;
    c.TopRadius = 0.027;
    c.BottomRadius = 0.025;
    c.UpperSlopedSectionHeight = 0.012;
    c.LowerSlopedSectionHeight = 0.008;
    c.Height = 0.122;
    c.Angle = 60;
    c.Texture = "CanLabel.bmp";
    m.viewer.Generate3DArena();
    auto* lower = As<TGLCylinder>(m.Child(0));
    EXPECT_EQ(lower->Name(), "Can");
    // The lower slope widens from BottomRadius 0.025 to Radius 0.033 over LowerSlopedSectionHeight
    // and is centred at 0.004. The other sections are its children.
    ExpectCylinder(*lower, 0.025, 0.033, 0.008);
    ExpectAt(*lower, 0.35, 0.004, -0.5);
    EXPECT_FLOAT_EQ(lower->TurnAngle(), 60);
    ASSERT_EQ(lower->Count(), 3);
    auto* body = As<TGLCylinder>(lower->Children(0));
    auto* upper = As<TGLCylinder>(lower->Children(1));
    auto* rim = As<TGLCylinder>(lower->Children(2));
    // The body takes what remains of Height: 0.122 - 0.008 - 0.012 = 0.102. Its centre, 0.008 +
    // 0.051 = 0.059, is 0.055 above the lower section's 0.004.
    ExpectCylinder(*body, 0.033, 0.033, 0.102);
    ExpectAt(*body, 0, 0.055, 0);
    // The upper slope narrows from Radius to TopRadius. Its centre, 0.008 + 0.102 + 0.006 = 0.116,
    // lies 0.112 above 0.004.
    ExpectCylinder(*upper, 0.033, 0.027, 0.012);
    ExpectAt(*upper, 0, 0.112, 0);
    ExpectCylinder(*rim, 0.02835, 0.02835, 0.0024);
    // The rim's centre, 0.004 + 0.1192 = 0.1232, sits half its 0.0024 height above the can's full
    // Height of 0.122.
    ExpectAt(*rim, 0, 0.1192, 0);
    for (TGLCylinder* part : {lower, body, upper, rim}) {
        EXPECT_EQ(part->Slices(), 20);
        EXPECT_EQ(part->Stacks(), 10);
        ExpectEmission(*part, 0, 0, 1);
        // A Texture alone textures only the body.
        EXPECT_EQ(Textured(*part), part == body);
    }
}

TEST(SoftDrinkCan, FourSectionsStandingOnTheFloor) { CheckCan<TSoftDrinkCan>(); }
TEST(SoftDrinkCanZ, DrawnAsACanAtItsSensedRadius) { CheckCan<TSoftDrinkCanZ>(); }

TEST(SoftDrinkCan, SlopeAndTopBottomTextures)
{
    ModelViewer m;
    auto& c = Make<TSoftDrinkCanZ>(m.arena, "Can", 0, 0, 0, 1, 2, 3);
    c.Height = 0.1;
    c.SlopeTexture = "CanTop.jpg";
    c.TopBottomTexture = "Stripes.bmp";
    m.viewer.Generate3DArena();
    auto* lower = As<TGLCylinder>(m.Child(0));
    auto* body = As<TGLCylinder>(lower->Children(0));
    auto* upper = As<TGLCylinder>(lower->Children(1));
    auto* rim = As<TGLCylinder>(lower->Children(2));
    // SlopeTexture and TopBottomTexture without a Texture leave the body bare and texture the
    // other three sections.
    EXPECT_TRUE(Textured(*lower));
    EXPECT_FALSE(Textured(*body));
    EXPECT_TRUE(Textured(*upper));
    EXPECT_TRUE(Textured(*rim));
    // One decoded picture per file, shared by every part that names it.
    EXPECT_EQ(lower->Material.Texture.Image.Image(), rim->Material.Texture.Image.Image());
    // The upper section holds a different picture from the one the lower section and rim share.
    EXPECT_NE(lower->Material.Texture.Image.Image(), upper->Material.Texture.Image.Image());
}

TEST(Generate3DArena, OneGroupPerObjectInFileOrder)
{
    ModelViewer m;
    Make<TWall>(m.arena, "A", 0, 0, 0);
    // A basic floor adds nothing to World, so it has no entry in names.
    Make<TBasicFloor>(m.arena, "Floor", 0, 0, 0).Width = 1;
    Make<TSoftDrinkCanZ>(m.arena, "Can", 0, 0, 0);
    Make<TCylinderZ>(m.arena, "Post", 0, 0, 0);
    Make<TOpening>(m.arena, "Gap", 0, 0, 0);
    Make<TStandardSofa>(m.arena, "Sofa", 0, 0, 0);
    m.viewer.Generate3DArena();
    // The empty name is the opening's unnamed upper part, right after Gap.
    const char* names[] = {"A", "Can", "Post", "Gap", "", "Sofa"};
    ASSERT_EQ(m.viewer.World->Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.Child(i)->Name(), names[i]);
    EXPECT_EQ(m.Child(1)->Count(), 3);  // the can's sections
    EXPECT_EQ(m.Child(2)->Count(), 0);
    // The basic floor went under the scene root instead, as its fourth child.
    EXPECT_EQ(m.viewer.Scene->Objects().Count(), 4);
}

}  // namespace

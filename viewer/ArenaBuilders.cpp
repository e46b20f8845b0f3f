// One builder per arena-object class. Each makes one root under World named after
// the object (the basic floor hangs under the scene's root instead), with unnamed
// sub-parts below it; positions map arena (x, y, z) to scene (x, z + offset, -y).
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"
#include "viewer/Simulation3DViewer.h"

namespace taviro {

using namespace scene3d;

namespace {

// The tiles the view lays along the side whose tile size `key` names, by the
// rule the arena reader applies too (simulation/ArenaScene.h): a file it reads
// never fails here. An arena made in code may: its fault is raised.
int Tiles(const TArenaObject& object, std::string_view key)
{
    // The rule's entries for this object's class; the one whose Key equals the asked side gives
    // both the size check and the count, so view and reader agree on the number of tiles.
    const std::vector<TTextureTiling> tilings = TextureTilings(object);
    const auto tiling =
        std::find_if(tilings.begin(), tilings.end(), [&](const TTextureTiling& t) { return t.Key == key; });
    // A builder lays tiles only along the sides the rule lists.
    PLATFORM_ASSERT(tiling != tilings.end());
    // An empty text means the tile size passes; any other text completes the raised message after
    // the key and the object's quoted name.
    if (const std::string fault = TilingFault(*tiling); !fault.empty())
        throw platform::Exception("The texture tile size " + std::string(key) + " of \"" + object.Name + "\" " + fault
                                  + ".");
    return TileCount(*tiling);
}

// Raises only above MaxPartCount: a count equal to it passes, and a zero or negative count passes
// too, so the loops that use it add no parts. Callers check before adding anything, so a refused
// object leaves no root behind.
void CheckPartCount(int count, const TArenaObject& object, const char* field)
{
    if (count > TSimulation3DViewer::MaxPartCount)
        throw platform::Exception(std::string(field) + " of \"" + object.Name + "\" is " + std::to_string(count)
                                  + "; at most " + std::to_string(TSimulation3DViewer::MaxPartCount)
                                  + " can be shown.");
}

// The box is a child of parent, so x, y, z and the turn are in the parent's frame; legs, posts and
// boards are placed by half sizes around their root. A turn of 90 lays a box's width along the
// parent's depth, as the bookshelf sides and sofa arm rests use.
TGLCube* AddBox(TGLBaseSceneObject& parent, double width, double height, double depth, double x, double y, double z,
                double turn = 0.0)
{
    auto* box = parent.AddNewChild<TGLCube>();
    box->SetCubeWidth(width);
    box->SetCubeHeight(height);
    box->SetCubeDepth(depth);
    box->Position.SetPoint(x, y, z);
    box->SetTurnAngle(turn);
    return box;
}

// Like AddBox, but always unturned; its height runs upward, so the can builder stacks sections by
// their heights.
TGLCylinder* AddCylinder(TGLBaseSceneObject& parent, double bottomRadius, double topRadius, double height, double x,
                         double y, double z)
{
    auto* cylinder = parent.AddNewChild<TGLCylinder>();
    cylinder->SetBottomRadius(bottomRadius);
    cylinder->SetTopRadius(topRadius);
    cylinder->SetHeight(height);
    cylinder->Position.SetPoint(x, y, z);
    cylinder->SetTurnAngle(0);
    return cylinder;
}

}  // namespace

void TSimulation3DViewer::GenerateBasicFloor(const TBasicFloor& f)
{
    // Hangs under the scene's root, not World, so clearing World leaves it; ClearView removes it
    // separately and UpdateArena never re-places it.
    auto* plane = Scene->Objects().AddNewChild<TGLPlane>(f.Name);
    plane->SetXTiles(Tiles(f, "TileWidth"));
    plane->SetYTiles(Tiles(f, "TileLength"));
    plane->SetWidth(f.Width);
    plane->SetHeight(f.Length);
    // A pitch of 90 lays the plane flat; its height then runs along the arena's length.
    plane->SetPitchAngle(90);
    // Arena (x, y, z) becomes scene (x, z, -y): a floor at arena (1, 2, 0) lies at scene (1, 0,
    // -2).
    plane->Position.SetPoint(f.GetPosition(1), f.GetPosition(3), -f.GetPosition(2));
    ApplyTextureOrColor(*plane, f);
}

void TSimulation3DViewer::GenerateFloor(const TFloor& f)
{
    auto* slab = World->AddNewChild<TGLCube>(f.Name);
    slab->SetCubeWidth(f.Width);
    slab->SetCubeDepth(f.Length);
    slab->SetCubeHeight(f.Height);
    // Lowered by half its height so the top face lies at arena z: Height 0.1 at z 0 puts the
    // centre at -0.05 and the top at 0.
    slab->Position.SetPoint(f.GetPosition(1), f.GetPosition(3) - f.Height * 0.5, -f.GetPosition(2));
    ApplyTextureOrColor(*slab, f);
    if (!f.HasCover)
        return;
    auto* cover = slab->AddNewChild<TGLPlane>();
    cover->SetWidth(f.Width);
    cover->SetHeight(f.Length);
    cover->SetPitchAngle(90);
    // 0.55 of the height above the slab's centre lies just over its top face at 0.5: Height 0.1
    // puts the top at 0.05 and the cover at 0.055, so the two surfaces never coincide.
    cover->Position.SetPoint(0, f.Height * 0.55, 0);
    if (!f.Texture.empty()) {
        cover->Material.Texture.SetDisabled(false);
        cover->SetXTiles(Tiles(f, "TextureTileLength"));
        cover->SetYTiles(Tiles(f, "TextureTileWidth"));
        ApplyTexture(*cover, f, "Texture", f.Texture);
    } else {
        SetColor(*cover, f);
        cover->SetXTiles(1);
        cover->SetYTiles(1);
    }
}

void TSimulation3DViewer::GenerateWall(const TWall& w)
{
    auto* cube = World->AddNewChild<TGLCube>(w.Name);
    // Width runs along the wall's length and depth across its thickness; unlike the floor, arena z
    // marks the box's centre.
    cube->SetCubeWidth(w.Length);
    cube->SetCubeDepth(w.Thickness);
    cube->SetCubeHeight(w.Height);
    cube->Position.SetPoint(w.GetPosition(1), w.GetPosition(3), -w.GetPosition(2));
    cube->SetTurnAngle(w.Angle);
    if (w.Transparent)
        MakeTransparent(*cube);
    if (!w.HasWallPaper) {
        ApplyTextureOrColor(*cube, w);
        return;
    }
    auto* paper = cube->AddNewChild<TGLPlane>();
    // With wallpaper the box takes only the colour; any texture goes on the plane behind it.
    SetColor(*cube, w);
    if (w.Transparent)
        MakeTransparent(*paper);
    paper->SetWidth(w.Length);
    paper->SetHeight(w.Height);
    // Half a thickness beyond the box's back face, facing away from it.
    paper->Position.SetPoint(0, 0, -w.Thickness);
    paper->SetTurnAngle(180);
    if (!w.Texture.empty()) {
        paper->Material.Texture.SetDisabled(false);
        paper->SetXTiles(Tiles(w, "TextureTileLength"));
        paper->SetYTiles(Tiles(w, "TextureTileHeight"));
        ApplyTexture(*paper, w, "Texture", w.Texture);
    } else {
        SetColor(*paper, w);
    }
}

void TSimulation3DViewer::GenerateOpening(const TOpening& o)
{
    const double x = o.GetPosition(1), y = o.GetPosition(2), z = o.GetPosition(3);
    const double h = o.Height;
    // Arena z is the centre height of the whole wall. The lower box fills from the wall's foot up
    // to OpeningBottom: Height 2, z 1 and OpeningBottom 0.5 give a box 0.5 high centred at 0.25.
    auto* lower = World->AddNewChild<TGLCube>(o.Name);
    lower->SetCubeWidth(o.Length);
    lower->SetCubeDepth(o.Thickness);
    lower->SetCubeHeight(o.OpeningBottom);
    lower->Position.SetPoint(x, z - h * 0.5 + o.OpeningBottom * 0.5, -y);
    lower->SetTurnAngle(o.Angle);
    ApplyTextureOrColor(*lower, o);
    if (o.Transparent)
        MakeTransparent(*lower);

    // What remains above the gap: with OpeningHeight 1 this is 2 - 1 - 0.5 = 0.5, centred at 1 + 1
    // - 0.25 = 1.75, leaving 0.5 to 1.5 open. An opening reaching the top gives zero.
    const double upperHeight = h - o.OpeningHeight - o.OpeningBottom;
    // Unnamed and a direct child of World, not of the lower box, so FindObject by the opening's
    // name reaches the lower box alone.
    auto* upper = World->AddNewChild<TGLCube>();
    upper->SetCubeWidth(o.Length);
    upper->SetCubeDepth(o.Thickness);
    upper->SetCubeHeight(upperHeight);
    upper->Position.SetPoint(x, z + h * 0.5 - upperHeight * 0.5, -y);
    upper->SetTurnAngle(o.Angle);
    ApplyTextureOrColor(*upper, o);
    if (o.Transparent)
        MakeTransparent(*upper);
}

void TSimulation3DViewer::GenerateStandardTable(const TStandardTable& t)
{
    auto* top = World->AddNewChild<TGLCube>(t.Name);
    top->SetCubeDepth(t.Width);
    top->SetCubeWidth(t.Length);
    top->SetCubeHeight(t.Thickness);
    top->Position.SetPoint(t.GetPosition(1), t.GetPosition(3) + t.Height, -t.GetPosition(2));
    top->SetTurnAngle(t.Angle);
    ApplyTextureOrColor(*top, t);
    // The legs hang from the top's centre: Length 1.2, Width 0.8 and Height 0.7 put them at (±0.6,
    // -0.35, ±0.4), each reaching from 0 down to -0.7.
    const double l = t.Length / 2, w = t.Width / 2, h = -t.Height / 2;
    // The legs keep the default material.
    AddBox(*top, t.LegWidth, t.Height, t.LegWidth, l, h, w);
    AddBox(*top, t.LegWidth, t.Height, t.LegWidth, l, h, -w);
    AddBox(*top, t.LegWidth, t.Height, t.LegWidth, -l, h, -w);
    AddBox(*top, t.LegWidth, t.Height, t.LegWidth, -l, h, w);
}

void TSimulation3DViewer::GenerateStandardBookShelf(const TStandardBookShelf& b)
{
    CheckPartCount(b.NumberOfShelves, b, "NumberOfShelves");
    const double L = b.Length, W = b.Width, H = b.Height, T = b.MaterialThickness;
    const int n = b.NumberOfShelves;
    auto* bottom = World->AddNewChild<TGLCube>(b.Name);
    bottom->SetCubeWidth(L);
    bottom->SetCubeHeight(T);
    bottom->SetCubeDepth(W);
    // The bottom board's centre lies one material thickness above arena z; posts, the top board at
    // T + H and the shelves are placed from it.
    bottom->Position.SetPoint(b.GetPosition(1), b.GetPosition(3) + T, -b.GetPosition(2));
    bottom->SetTurnAngle(b.Angle);
    SetColor(*bottom, b);
    SetColor(*AddBox(*bottom, T, H, T, -L / 2, H / 2, W / 2), b);
    SetColor(*AddBox(*bottom, T, H, T, -L / 2, H / 2, -W / 2), b);
    SetColor(*AddBox(*bottom, T, H, T, L / 2, H / 2, -W / 2), b);
    SetColor(*AddBox(*bottom, T, H, T, L / 2, H / 2, W / 2), b);
    SetColor(*AddBox(*bottom, L, T, W, 0, T + H, 0), b);
    // Shelves spread evenly from the bottom board up to H: NumberOfShelves 3 and Height 1.8 give
    // 0, 0.9 and 1.8.
    for (int k = 1; k <= n; ++k) {
        // A single shelf has no spacing: it lies on the bottom board.
        const double y = n > 1 ? (k - 1) * H / (n - 1) : 0.0;
        SetColor(*AddBox(*bottom, L, T, W, 0, y, 0), b);
    }
    if (b.HasSurfaces) {
        // The back panel is black whatever the object's colour.
        SetBlack(*AddBox(*bottom, L, H, T, 0, H / 2, -W / 2));
        SetColor(*AddBox(*bottom, W, H, T, -L / 2, H / 2, 0, 90), b);
        SetColor(*AddBox(*bottom, W, H, T, L / 2, H / 2, 0, 90), b);
    }
}

void TSimulation3DViewer::GenerateOfficeChair(const TOfficeChair& c)
{
    const double S = c.SeatHeight, Q = c.SeatSize, A = c.ArmRestHeight, T = c.MaterialThickness, H = c.Height;
    auto* pedestal = World->AddNewChild<TGLCylinder>(c.Name);
    pedestal->SetBottomRadius(T);
    pedestal->SetTopRadius(T);
    pedestal->SetHeight(S);
    pedestal->Position.SetPoint(c.GetPosition(1), c.GetPosition(3) + S / 2, -c.GetPosition(2));
    pedestal->SetTurnAngle(c.Angle);
    SetColor(*pedestal, c);
    // The diagonal of the Q by Q seat: Q 0.5 gives about 0.707. Two such bars, crossed at ±45,
    // form the foot with their centre T/2 above the post's foot.
    const double bar = Q * std::sqrt(2.0);
    SetColor(*AddBox(*pedestal, T, T, bar, 0, -S / 2 + T / 2, 0, 45), c);
    SetColor(*AddBox(*pedestal, T, T, bar, 0, -S / 2 + T / 2, 0, -45), c);
    // The seat is black and rests on the post's top; the back and arm rests are its children, set
    // at its edges z = Q/2 and x = ±Q/2.
    auto* seat = AddBox(*pedestal, Q, T, Q, 0, S / 2 + T / 2, 0);
    SetBlack(*seat);
    SetColor(*AddBox(*seat, Q, H - S, T, 0, T / 2 + (H - S) / 2, Q / 2), c);
    SetColor(*AddBox(*seat, T, A, Q, -Q / 2, A / 2, 0), c);
    SetColor(*AddBox(*seat, T, A, Q, Q / 2, A / 2, 0), c);
}

void TSimulation3DViewer::GenerateStandardSofa(const TStandardSofa& s)
{
    CheckPartCount(s.NumberOfSeats, s, "NumberOfSeats");
    const double L = s.Length, W = s.Width, P = s.BottomPlateThickness, C = s.CushionThickness;
    const double AH = s.ArmRestHeight, AW = s.ArmRestWidth, G = s.LegHeight, T = s.MaterialThickness, H = s.Height;
    // Each cushion is 0.9 of a seat's width L/n and centred on its seat: L 2 and n 2 give 0.9-wide
    // cushions at -0.5 and 0.5.
    const int n = s.NumberOfSeats;
    auto* base = World->AddNewChild<TGLCube>(s.Name);
    base->SetCubeWidth(L);
    base->SetCubeHeight(P);
    base->SetCubeDepth(W);
    base->Position.SetPoint(s.GetPosition(1), s.GetPosition(3) + G + P / 2, -s.GetPosition(2));
    base->SetTurnAngle(s.Angle);
    SetColor(*base, s);
    // Four black legs of height G, inset by T from each corner, each reaching from the plate's
    // centre down by G.
    SetBlack(*AddCylinder(*base, T / 2, T / 2, G, -L / 2 + T, -G / 2, -W / 2 + T));
    SetBlack(*AddCylinder(*base, T / 2, T / 2, G, L / 2 - T, -G / 2, -W / 2 + T));
    SetBlack(*AddCylinder(*base, T / 2, T / 2, G, L / 2 - T, -G / 2, W / 2 - T));
    SetBlack(*AddCylinder(*base, T / 2, T / 2, G, -L / 2 + T, -G / 2, W / 2 - T));
    // The back stands just behind the plate's edge at W/2 + T/2; its centre is then raised by half
    // its own height, H - G, less T/2.
    auto* back = AddBox(*base, L, H - G, T, 0, 0, W / 2 + T / 2);
    back->Position.SetY(double(back->CubeHeight()) / 2 - T / 2);
    SetColor(*back, s);
    SetColor(*AddBox(*base, W, AH, AW, -L / 2 - AW / 2, P / 2, 0, 90), s);
    SetColor(*AddBox(*base, W, AH, AW, L / 2 + AW / 2, P / 2, 0, 90), s);
    // No seat count (0, also when the file leaves it out): no cushions.
    for (int i = 1; i <= n; ++i)
        SetColor(*AddBox(*base, 0.9 * L / n, C, W, -L / 2 + (2 * i - 1) * L / (2 * n), P / 2, 0), s);
}

void TSimulation3DViewer::GenerateCylinderZ(const TCylinderZ& c)
{
    auto* cylinder = World->AddNewChild<TGLCylinder>(c.Name);
    cylinder->SetBottomRadius(c.Radius);
    cylinder->SetTopRadius(c.Radius);
    cylinder->SetHeight(c.Height);
    cylinder->Position.SetPoint(c.GetPosition(1), c.GetPosition(3) + c.Height / 2, -c.GetPosition(2));
    cylinder->SetTurnAngle(c.Angle);
    SetColor(*cylinder, c);
    // An empty Texture leaves the colour in place, since ApplyTexture returns at once.
    ApplyTexture(*cylinder, c, "Texture", c.Texture);
}

void TSimulation3DViewer::GenerateSoftDrinkCan(const TSoftDrinkCan& can)
{
    BuildCan(can, can.Radius, can.TopRadius, can.BottomRadius, can.UpperSlopedSectionHeight,
             can.LowerSlopedSectionHeight, can.SlopeTexture, can.TopBottomTexture);
}

void TSimulation3DViewer::GenerateSoftDrinkCanZ(const TSoftDrinkCanZ& can)
{
    // Drawn at the radius it is sensed and collided with.
    BuildCan(can, can.Radius, can.TopRadius, can.BottomRadius, can.UpperSlopedSectionHeight,
             can.LowerSlopedSectionHeight, can.SlopeTexture, can.TopBottomTexture);
}

void TSimulation3DViewer::BuildCan(const TArenaObject& o, double R, double RT, double RB, double U, double D,
                                   const std::string& slopeTexture, const std::string& topBottomTexture)
{
    // The straight body's height: Height 0.12 with U 0.01 and D 0.005 gives 0.105.
    const double B = o.Height - U - D;
    auto shape = [](TGLCylinder* c) {
        c->SetSlices(20);
        c->SetStacks(10);
        return c;
    };
    // The lower slope is the named root, centred D/2 above arena z and widening from RB to R; the
    // other sections are its children, stacked by height, and each takes its colour before any
    // texture.
    auto* lower = shape(World->AddNewChild<TGLCylinder>(o.Name));
    lower->SetBottomRadius(RB);
    lower->SetTopRadius(R);
    lower->SetHeight(D);
    lower->Position.SetPoint(o.GetPosition(1), o.GetPosition(3) + D / 2, -o.GetPosition(2));
    lower->SetTurnAngle(o.Angle);
    SetColor(*lower, o);
    ApplyTexture(*lower, o, "TopBottomTexture", topBottomTexture);

    auto* body = shape(AddCylinder(*lower, R, R, B, 0, D / 2 + B / 2, 0));
    SetColor(*body, o);
    ApplyTexture(*body, o, "Texture", o.Texture);

    auto* upper = shape(AddCylinder(*lower, R, RT, U, 0, D / 2 + B + U / 2, 0));
    SetColor(*upper, o);
    ApplyTexture(*upper, o, "SlopeTexture", slopeTexture);

    // The rim is 1.05 times the top radius wide and 0.2 U high, centred 1.1 U above the body's top
    // so it sits on the upper slope.
    auto* rim = shape(AddCylinder(*lower, 1.05 * RT, 1.05 * RT, 0.2 * U, 0, D / 2 + B + 1.1 * U, 0));
    SetColor(*rim, o);
    ApplyTexture(*rim, o, "TopBottomTexture", topBottomTexture);
}

}  // namespace taviro

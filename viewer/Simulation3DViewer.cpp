/*
 * Holds the 3D scene of an arena and its robot. A camera target, World and a light are the fixed
 * children of the scene's root; each arena object is built beneath World by the builder for its
 * class, while basic floors hang beside World under the root. Generate3DArena clears the view,
 * applies fog and visits every object. TakeArenaScene instead moves across a scene built in
 * another viewer. UpdateArena and MoveRobot then re-place named parts. Textures are loaded once
 * per file path, shared among parts and counted against a byte budget that ClearView resets;
 * without a panel the viewer keeps a buffer of its own and shows no widget.
 */
#include "viewer/Simulation3DViewer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/TextLineReader.h"
#include "scene3d/GLErrors.h"
#include "viewer/TextureFiles.h"

namespace taviro {

using namespace scene3d;

TSimulation3DViewer::TSimulation3DViewer(QWidget* panel)
{
    // Blended parts draw after the opaque ones; with no culling, no part is skipped for lying
    // outside the view.
    Scene = std::make_unique<TGLScene>();
    Scene->SetObjectsSorting(osRenderBlendedLast);
    Scene->SetVisibilityCulling(vcNone);

    // The root keeps three fixed children, CameraTarget, World and Light, which ClearView and
    // TakeArenaScene skip.
    CameraTarget = Scene->Objects().AddNewChild<TGLDummyCube>();
    CameraTarget->Position.SetPoint(0, 0, 0);

    World = Scene->Objects().AddNewChild<TGLDummyCube>();
    World->SetObjectsSorting(osRenderFarthestFirst);
    World->SetVisibilityCulling(vcInherited);

    Light = Scene->Objects().AddNewChild<TGLLightSource>();
    Light->Position.SetPoint(10, 10, 30);
    Light->SetLightStyle(lsSpot);
    // No direction: the renderer lets such a spot shine every way.
    Light->SpotDirection.SetPoint(0, 0, 0);

    Camera = Scene->Cameras().AddNewChild<TGLCamera>();

    // With no panel there is no control, only a buffer that the viewer owns.
    if (panel) {
        SceneViewer = new TGLSceneViewer(panel);
        SceneViewer->SetCamera(Camera);
    } else {
        OwnBuffer_ = std::make_unique<TGLSceneBuffer>();
    }
    Camera->SetTargetObject(CameraTarget);
    Buffer().BackgroundColor.SetColor(0, 0, 0, 1);
    Camera->Position.SetPoint(1, 2, 0.5);
    Camera->SetNearPlaneBias(0.001);

    if (SceneViewer) {
        // A margin of 20 pixels on each side, clamped to zero for panels smaller than 40 pixels.
        SceneViewer->setGeometry(20, 20, std::max(panel->width() - 40, 0), std::max(panel->height() - 40, 0));
        // The handlers capture this; the destructor clears them before it frees the control.
        SceneViewer->OnMouseMove = [this](TGLSceneViewer* sender, TShiftState shift, int x, int y) {
            ViewerMouseMove(sender, shift, x, y);
        };
        SceneViewer->OnMouseDown = [this](TGLSceneViewer* sender, TMouseButton button, TShiftState shift, int x,
                                          int y) { ViewerMouseDown(sender, button, shift, x, y); };
        SceneViewer->show();
    }
}

TSimulation3DViewer::~TSimulation3DViewer()
{
    // The control goes first, so it never paints a half-freed scene; the scene
    // then frees the camera, its target, the light, World and all below it.
    if (SceneViewer) {
        SceneViewer->OnMouseMove = nullptr;
        SceneViewer->OnMouseDown = nullptr;
        delete SceneViewer.data();
    }
    // The camera lets go of its target before the scene frees both.
    Camera->SetTargetObject(nullptr);
    Scene.reset();
}

TGLSceneBuffer& TSimulation3DViewer::Buffer()
{
    // SceneViewer is checked on each call, so once the control is gone the viewer falls back to a
    // buffer of its own, made on first need.
    if (SceneViewer)
        return SceneViewer->Buffer;
    if (!OwnBuffer_)
        OwnBuffer_ = std::make_unique<TGLSceneBuffer>();
    return *OwnBuffer_;
}

void TSimulation3DViewer::SetArena(const TArena* arena)
{
    Arena = arena;
    // An arena without a file name keeps the folder set before; one with a file name replaces it
    // with that file's folder.
    if (arena != nullptr && !arena->FileName.empty())
        ArenaFolder_ = FolderOf(arena->FileName);
}

void TSimulation3DViewer::SetArenaFolder(const std::string& folder) { ArenaFolder_ = folder; }

void TSimulation3DViewer::ApplyAmbience(const TAmbience& ambience)
{
    // Without fog the buffer stays as ClearView left it: fog off, black background.
    if (!ambience.Fog)
        return;
    TGLSceneBuffer& buffer = Buffer();
    buffer.SetFogEnable(true);
    const TColorVector color = ColorFromWinColor(ambience.FogColor);
    // The background takes the fog colour, so distant parts fade into it.
    buffer.BackgroundColor.SetColor(color);
    TGLFogEnvironment& fog = buffer.FogEnvironment;
    fog.SetFogMode(fmLinear);
    fog.SetFogDistance(fdDefault);
    fog.FogColor.SetColor(color);
    fog.SetFogStart(ambience.FogStart);
    // Linear fog divides by (end - start): a fog that ends where it starts, or
    // before, becomes complete just beyond its start.
    double end = ambience.FogEnd;
    // The values are compared as floats, so an end that differs from the start only below float
    // precision also counts as equal. Start 5 with end 5 gives 5 + max(0.001, 0.00005) = 5.001;
    // start 1000 with end 900 gives 1000.01.
    if (!(float(end) > float(ambience.FogStart)))
        end = ambience.FogStart + std::max(1e-3, std::fabs(ambience.FogStart) * 1e-5);
    fog.SetFogEnd(end);
}

TGLBaseSceneObject* TSimulation3DViewer::FindObject(const std::string& name) const
{
    // Searches World only, so a basic floor, which hangs under the root, is never found.
    return World->FindChild(name, false);
}

void TSimulation3DViewer::ViewerMouseDown(TGLSceneViewer*, TMouseButton, TShiftState, int x, int y)
{
    LastMouseX = x;
    LastMouseY = y;
}

void TSimulation3DViewer::ViewerMouseMove(TGLSceneViewer*, TShiftState shift, int x, int y)
{
    const int dx = LastMouseX - x;
    const int dy = LastMouseY - y;
    LastMouseX = x;
    LastMouseY = y;
    // Both buttons zoom, the right button alone orbits and the left button alone pans; any other
    // state only records the position.
    if ((shift & ssLeft) && (shift & ssRight)) {
        // 4 pixels up: 10 % farther away.
        Camera->AdjustDistanceToTarget(std::pow(1.1, dy / 4.0));
    } else if (shift == ssRight) {
        Camera->MoveAroundTarget(dy, dx);
    } else if (shift == ssLeft) {
        // The ratio grows with the distance to the target over the focal length, so the same drag
        // in pixels moves the target farther when the camera stands farther away.
        const double ratio = 0.12 * Camera->DistanceToTarget() / Camera->FocalLength();
        const TVector3 v = Camera->ScreenDeltaToVectorXZ(dx, -dy, ratio);
        CameraTarget->Position.Translate(v);
        // The camera is told that its target moved, so it follows.
        Camera->TransformationChanged();
    }
}

void TSimulation3DViewer::ClearView()
{
    World->DeleteChildren();
    // Basic floors hang beside World under the root of objects.
    TGLBaseSceneObject& root = Scene->Objects();
    // Walks backwards, so a removal never shifts a child that has not yet been visited.
    for (int i = root.Count() - 1; i >= 0; --i) {
        TGLBaseSceneObject* child = root.Children(i);
        if (child != CameraTarget && child != World && child != Light)
            root.RemoveChild(child);
    }
    RobotPartNames_.clear();
    // The pictures are freed only after every part that shared them is gone, and the texture
    // budget starts again at zero.
    Pictures_.clear();
    TextureBytes_ = 0;
    // The next arena brings its own fog, or none.
    TGLSceneBuffer& buffer = Buffer();
    buffer.SetFogEnable(false);
    buffer.BackgroundColor.SetColor(0, 0, 0, 1);
}

// Builds each arena object with the builder of its class.
class TSimulation3DViewer::TArenaSceneBuilder final : public TConstArenaObjectVisitor {
public:
    explicit TArenaSceneBuilder(TSimulation3DViewer& viewer) : Viewer_(viewer) {}

    void Visit(const TBasicFloor& f) override { Viewer_.GenerateBasicFloor(f); }
    void Visit(const TFloor& f) override { Viewer_.GenerateFloor(f); }
    void Visit(const TWall& w) override { Viewer_.GenerateWall(w); }
    void Visit(const TOpening& o) override { Viewer_.GenerateOpening(o); }
    void Visit(const TStandardTable& t) override { Viewer_.GenerateStandardTable(t); }
    void Visit(const TStandardBookShelf& b) override { Viewer_.GenerateStandardBookShelf(b); }
    void Visit(const TOfficeChair& c) override { Viewer_.GenerateOfficeChair(c); }
    void Visit(const TStandardSofa& s) override { Viewer_.GenerateStandardSofa(s); }
    void Visit(const TCylinderZ& c) override { Viewer_.GenerateCylinderZ(c); }
    void Visit(const TSoftDrinkCan& c) override { Viewer_.GenerateSoftDrinkCan(c); }
    void Visit(const TSoftDrinkCanZ& c) override { Viewer_.GenerateSoftDrinkCanZ(c); }

private:
    TSimulation3DViewer& Viewer_;
};

namespace {

// Where an object's root part sits above the arena position it follows, and
// whether it turns with the object's angle.
class TPlacement final : public TConstArenaObjectVisitor {
public:
    // Each Visit repeats the offset its builder gives the root part's centre, so a change to a
    // builder's offset needs the same change here: a table with Height 0.7 at z 0 goes back to y
    // 0.7. The floor's slab never turns, because its builder sets no turn.
    void Visit(const TBasicFloor&) override { Moves = false; }
    void Visit(const TFloor& f) override
    {
        Up = -f.Height / 2;
        Turns = false;
    }
    void Visit(const TWall&) override { Up = 0.0; }
    void Visit(const TOpening& o) override { Up = -o.Height / 2 + o.OpeningBottom / 2; }
    void Visit(const TStandardTable& t) override { Up = t.Height; }
    void Visit(const TStandardBookShelf& b) override { Up = b.MaterialThickness; }
    void Visit(const TOfficeChair& c) override { Up = c.SeatHeight / 2; }
    void Visit(const TStandardSofa& s) override { Up = s.LegHeight + s.BottomPlateThickness / 2; }
    void Visit(const TCylinderZ& c) override { Up = c.Height / 2; }
    void Visit(const TSoftDrinkCan& c) override { Up = c.LowerSlopedSectionHeight / 2; }
    void Visit(const TSoftDrinkCanZ& c) override { Up = c.LowerSlopedSectionHeight / 2; }

    bool Moves = true;
    bool Turns = true;
    double Up = 0.0;
};

}  // namespace

void TSimulation3DViewer::Generate3DArena()
{
    // Raises before clearing, so a call without an arena leaves the current view as it is.
    if (!Arena)
        throw platform::Exception("The 3D view has no arena to show.");
    ClearView();
    if (const TAmbience* ambience = Arena->Ambience())
        ApplyAmbience(*ambience);
    TArenaSceneBuilder builder(*this);
    // Arena objects are numbered from 1 and built in that order.
    for (int i = 1; i <= Arena->GetNumberOfObjects(); ++i)
        Arena->GetObject(i).Accept(builder);
}

void TSimulation3DViewer::TakeArenaScene(TSimulation3DViewer& built)
{
    ClearView();
    Arena = built.Arena;
    ArenaFolder_ = built.ArenaFolder_;
    if (Arena != nullptr)
        if (const TAmbience* ambience = Arena->Ambience())
            ApplyAmbience(*ambience);
    // In their order, so the view draws exactly what a build in place draws.
    while (built.World->Count() > 0)
        World->AddChild(built.World->RemoveChild(built.World->Children(0)));
    // Basic floors and any other extra children of the root also come across in order; i advances
    // only past the three fixed children, because each removal shifts the next child into place i.
    TGLBaseSceneObject& from = built.Scene->Objects();
    for (int i = 0; i < from.Count();) {
        TGLBaseSceneObject* child = from.Children(i);
        if (child == built.CameraTarget || child == built.World || child == built.Light)
            ++i;
        else
            Scene->Objects().AddChild(from.RemoveChild(child));
    }
    // The pictures move along, so the moved parts keep sharing them; built is left with no
    // pictures and a byte count of zero.
    Pictures_ = std::move(built.Pictures_);
    built.Pictures_.clear();
    TextureBytes_ = std::exchange(built.TextureBytes_, 0);
}

void TSimulation3DViewer::UpdateArena()
{
    if (!Arena)
        return;
    for (int i = 1; i <= Arena->GetNumberOfObjects(); ++i) {
        const TArenaObject* o = &Arena->GetObject(i);
        // The empty name would find some unnamed part (a wheel, a leg, a cover).
        if (o->Name.empty())
            continue;
        TGLBaseSceneObject* g = FindObject(o->Name);
        if (!g)
            continue;
        TPlacement placement;
        o->Accept(placement);
        if (!placement.Moves)
            continue;  // the basic floor hangs outside World; never re-placed
        const double x = o->GetPosition(1), y = o->GetPosition(2), z = o->GetPosition(3);
        const double up = placement.Up;
        const bool turn = placement.Turns;
        // Same mapping as the builders: arena (x, y, z) goes to scene (x, z + up, -y).
        g->Position.SetPoint(x, z + up, -y);
        if (turn)
            g->SetTurnAngle(o->Angle);
    }
}

void TSimulation3DViewer::SetColor(TGLSceneObject& part, const TArenaObject& object)
{
    // 0 to 255 maps to 0 to 1: a channel of 128 gives about 0.502.
    part.Material.FrontProperties.Emission.SetColor(
        object.RGBColor.GetVal(1) / 255.0, object.RGBColor.GetVal(2) / 255.0, object.RGBColor.GetVal(3) / 255.0, 1.0);
}

void TSimulation3DViewer::SetBlack(TGLSceneObject& part)
{
    part.Material.FrontProperties.Emission.SetColor(0, 0, 0, 1);
}

namespace {

// Where a texture was named: "Arena file "a.txt", line 12, object "Can1": the
// texture "top.jpg" cannot be loaded: ", or less for an arena made in code.
std::string TexturePlace(const TArena* arena, const TArenaObject& object, std::string_view key,
                         const std::string& fileName)
{
    std::string place;
    if (arena != nullptr && !arena->FileName.empty()) {
        // Uses the line where this texture key was read, and otherwise the object's own line.
        const auto line = object.TextureLines.find(key);
        place = "Arena file " + platform::QuotedText(arena->FileName) + ", line "
            + std::to_string(line != object.TextureLines.end() ? line->second : object.Line) + ", object ";
    } else {
        place = "Object ";
    }
    return place + platform::QuotedText(object.Name) + ": the texture " + platform::QuotedText(fileName)
        + " cannot be loaded: ";
}

// "256 MiB", or the bytes where they are no whole number of MiB.
std::string BytesText(std::uint64_t bytes)
{
    constexpr std::uint64_t MiB = 1024 * 1024;
    // 268435456 gives "256 MiB"; 1000 gives "1000 bytes".
    return bytes % MiB == 0 ? std::to_string(bytes / MiB) + " MiB" : std::to_string(bytes) + " bytes";
}

}  // namespace

void TSimulation3DViewer::ApplyTexture(TGLSceneObject& part, const TArenaObject& object, std::string_view key,
                                       const std::string& fileName)
{
    if (fileName.empty())
        return;
    part.Material.Texture.SetDisabled(false);
    const std::string path = ResolveTextureFile(fileName, ArenaFolder_);
    // Two names of one file share its picture.
    std::error_code ec;
    // The canonical path is the cache key; if it cannot be formed, the resolved path serves as the
    // key instead.
    std::string same = std::filesystem::weakly_canonical(path, ec).string();
    if (ec)
        same = path;
    auto it = Pictures_.find(same);
    if (it == Pictures_.end()) {
        auto picture = std::make_unique<TGLPicture>();
        try {
            picture->LoadFromFile(path);
        } catch (const ETexture& e) {
            // Load faults keep their class and gain the place in front of their text.
            throw ETexture(TexturePlace(Arena, object, key, fileName) + e.what());
        } catch (const EInvalidGraphic& e) {
            throw EInvalidGraphic(TexturePlace(Arena, object, key, fileName) + e.what());
        }
        const std::uint64_t bytes = std::uint64_t(picture->Image()->sizeInBytes());
        // Only a new picture is counted; one that would exceed the budget is raised before it is
        // kept or counted: with 250 MiB used under a 256 MiB budget, a 10 MiB picture is refused.
        if (TextureBytes_ + bytes > TextureBudget_)
            throw EInvalidGraphic(TexturePlace(Arena, object, key, fileName)
                                  + "the textures of the arena would take more than " + BytesText(TextureBudget_)
                                  + ", the most the 3D view holds for one arena");
        TextureBytes_ += bytes;
        it = Pictures_.emplace(same, std::move(picture)).first;
    }
    // Every part naming the same file gets the one cached picture.
    part.Material.Texture.Image.Share(*it->second);
}

void TSimulation3DViewer::ApplyTextureOrColor(TGLSceneObject& part, const TArenaObject& object)
{
    if (!object.Texture.empty())
        ApplyTexture(part, object, "Texture", object.Texture);
    else
        SetColor(part, object);
}

void TSimulation3DViewer::MakeTransparent(TGLSceneObject& part)
{
    part.SetVisibilityCulling(vcInherited);
    part.SetObjectsSorting(osInherited);
    // Additive blending lets what lies behind the part show through.
    part.Material.SetBlendingMode(bmAdditive);
}

}  // namespace taviro

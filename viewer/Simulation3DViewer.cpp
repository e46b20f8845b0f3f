#include "viewer/Simulation3DViewer.h"

#include <algorithm>
#include <cmath>

#include "platform/Exceptions.h"
#include "viewer/TextureFiles.h"

namespace taviro {

using namespace scene3d;

TSimulation3DViewer::TSimulation3DViewer(QWidget* panel)
{
    Scene = std::make_unique<TGLScene>();
    Scene->SetObjectsSorting(osRenderBlendedLast);
    Scene->SetVisibilityCulling(vcNone);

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
        SceneViewer->setGeometry(20, 20, std::max(panel->width() - 40, 0), std::max(panel->height() - 40, 0));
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
    Camera->SetTargetObject(nullptr);
    Scene.reset();
}

TGLSceneBuffer& TSimulation3DViewer::Buffer()
{
    if (SceneViewer)
        return SceneViewer->Buffer;
    if (!OwnBuffer_)
        OwnBuffer_ = std::make_unique<TGLSceneBuffer>();
    return *OwnBuffer_;
}

void TSimulation3DViewer::SetArena(const TArena* arena)
{
    Arena = arena;
}

void TSimulation3DViewer::SetArenaFolder(const std::string& folder)
{
    ArenaFolder_ = folder;
}

void TSimulation3DViewer::ApplyAmbience(const TAmbience& ambience)
{
    if (!ambience.Fog)
        return;
    TGLSceneBuffer& buffer = Buffer();
    buffer.SetFogEnable(true);
    const TColorVector color = ColorFromWinColor(ambience.FogColor);
    buffer.BackgroundColor.SetColor(color);
    TGLFogEnvironment& fog = buffer.FogEnvironment;
    fog.SetFogMode(fmLinear);
    fog.SetFogDistance(fdDefault);
    fog.FogColor.SetColor(color);
    fog.SetFogStart(ambience.FogStart);
    // Linear fog divides by (end - start): a fog that ends where it starts, or
    // before, becomes complete just beyond its start.
    double end = ambience.FogEnd;
    if (!(float(end) > float(ambience.FogStart)))
        end = ambience.FogStart + std::max(1e-3, std::fabs(ambience.FogStart) * 1e-5);
    fog.SetFogEnd(end);
}

TGLBaseSceneObject* TSimulation3DViewer::FindObject(const std::string& name) const
{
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
    if ((shift & ssLeft) && (shift & ssRight)) {
        // 4 pixels up: 10 % farther away.
        Camera->AdjustDistanceToTarget(std::pow(1.1, dy / 4.0));
    } else if (shift == ssRight) {
        Camera->MoveAroundTarget(dy, dx);
    } else if (shift == ssLeft) {
        const double ratio = 0.12 * Camera->DistanceToTarget() / Camera->FocalLength();
        const TVector3 v = Camera->ScreenDeltaToVectorXZ(dx, -dy, ratio);
        CameraTarget->Position.Translate(v);
        Camera->TransformationChanged();
    }
}

void TSimulation3DViewer::ClearView()
{
    World->DeleteChildren();
    // Basic floors hang beside World under the root of objects.
    TGLBaseSceneObject& root = Scene->Objects();
    for (int i = root.Count() - 1; i >= 0; --i) {
        TGLBaseSceneObject* child = root.Children(i);
        if (child != CameraTarget && child != World && child != Light)
            root.RemoveChild(child);
    }
    RobotPartNames_.clear();
    Pictures_.clear();
    // The next arena brings its own fog, or none.
    TGLSceneBuffer& buffer = Buffer();
    buffer.SetFogEnable(false);
    buffer.BackgroundColor.SetColor(0, 0, 0, 1);
}

void TSimulation3DViewer::Generate3DArena()
{
    if (!Arena)
        throw platform::Exception("The 3D view has no arena to show.");
    ClearView();
    if (const TAmbience* ambience = Arena->Ambience())
        ApplyAmbience(*ambience);
    for (int i = 1; i <= Arena->GetNumberOfObjects(); ++i) {
        const TArenaObject* o = &Arena->GetObject(i);
        if (auto* f = dynamic_cast<const TBasicFloor*>(o))
            GenerateBasicFloor(*f);
        else if (auto* f = dynamic_cast<const TFloor*>(o))
            GenerateFloor(*f);
        else if (auto* w = dynamic_cast<const TWall*>(o))
            GenerateWall(*w);
        else if (auto* op = dynamic_cast<const TOpening*>(o))
            GenerateOpening(*op);
        else if (auto* t = dynamic_cast<const TStandardTable*>(o))
            GenerateStandardTable(*t);
        else if (auto* b = dynamic_cast<const TStandardBookShelf*>(o))
            GenerateStandardBookShelf(*b);
        else if (auto* c = dynamic_cast<const TOfficeChair*>(o))
            GenerateOfficeChair(*c);
        else if (auto* s = dynamic_cast<const TStandardSofa*>(o))
            GenerateStandardSofa(*s);
        else if (auto* can = dynamic_cast<const TSoftDrinkCan*>(o))
            GenerateSoftDrinkCan(*can);
        else if (auto* canZ = dynamic_cast<const TSoftDrinkCanZ*>(o))
            GenerateSoftDrinkCanZ(*canZ);
        else if (auto* cyl = dynamic_cast<const TCylinderZ*>(o))
            GenerateCylinderZ(*cyl);
    }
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
        const double x = o->GetPosition(1), y = o->GetPosition(2), z = o->GetPosition(3);
        double up = 0.0;
        bool turn = true;
        if (dynamic_cast<const TBasicFloor*>(o)) {
            continue;  // hangs outside World; never re-placed
        } else if (auto* f = dynamic_cast<const TFloor*>(o)) {
            up = -f->Height / 2;
            turn = false;
        } else if (dynamic_cast<const TWall*>(o)) {
            up = 0.0;
        } else if (auto* op = dynamic_cast<const TOpening*>(o)) {
            up = -op->Height / 2 + op->OpeningBottom / 2;
        } else if (auto* t = dynamic_cast<const TStandardTable*>(o)) {
            up = t->Height;
        } else if (auto* b = dynamic_cast<const TStandardBookShelf*>(o)) {
            up = b->MaterialThickness;
        } else if (auto* c = dynamic_cast<const TOfficeChair*>(o)) {
            up = c->SeatHeight / 2;
        } else if (auto* s = dynamic_cast<const TStandardSofa*>(o)) {
            up = s->LegHeight + s->BottomPlateThickness / 2;
        } else if (auto* can = dynamic_cast<const TSoftDrinkCan*>(o)) {
            up = can->LowerSlopedSectionHeight / 2;
        } else if (auto* canZ = dynamic_cast<const TSoftDrinkCanZ*>(o)) {
            up = canZ->LowerSlopedSectionHeight / 2;
        } else if (auto* cyl = dynamic_cast<const TCylinderZ*>(o)) {
            up = cyl->Height / 2;
        } else {
            continue;
        }
        g->Position.SetPoint(x, z + up, -y);
        if (turn)
            g->SetTurnAngle(o->Angle);
    }
}

void TSimulation3DViewer::SetColor(TGLSceneObject& part, const TArenaObject& object)
{
    part.Material.FrontProperties.Emission.SetColor(object.RGBColor.GetVal(1) / 255.0,
                                                    object.RGBColor.GetVal(2) / 255.0,
                                                    object.RGBColor.GetVal(3) / 255.0, 1.0);
}

void TSimulation3DViewer::SetBlack(TGLSceneObject& part)
{
    part.Material.FrontProperties.Emission.SetColor(0, 0, 0, 1);
}

void TSimulation3DViewer::ApplyTexture(TGLSceneObject& part, const std::string& fileName)
{
    if (fileName.empty())
        return;
    part.Material.Texture.SetDisabled(false);
    const std::string path = ResolveTextureFile(fileName, ArenaFolder_);
    auto it = Pictures_.find(path);
    if (it == Pictures_.end()) {
        auto picture = std::make_unique<TGLPicture>();
        picture->LoadFromFile(path);
        it = Pictures_.emplace(path, std::move(picture)).first;
    }
    part.Material.Texture.Image.Share(*it->second);
}

void TSimulation3DViewer::ApplyTextureOrColor(TGLSceneObject& part, const TArenaObject& object)
{
    if (!object.Texture.empty())
        ApplyTexture(part, object.Texture);
    else
        SetColor(part, object);
}

void TSimulation3DViewer::MakeTransparent(TGLSceneObject& part)
{
    part.SetVisibilityCulling(vcInherited);
    part.SetObjectsSorting(osInherited);
    part.Material.SetBlendingMode(bmAdditive);
}

}  // namespace taviro

#pragma once
// The 3D view of the evolution run window: a scene of the arena's objects and of
// one robot, re-placed after every simulation step, with a camera the mouse pans,
// orbits and zooms. It reads the arena and the robot and never changes them.
//
// Frames: an arena point (x, y, z) in metres stands at scene (x, z, -y); the
// scene's Y axis points up. Groups below World are found again by name after
// every step; the viewer keeps no reference to them.
//
// Use: construct on the panel; SetArena (and SetArenaFolder for an arena made
// in code); ShowSensors; Generate3DArena; GenerateRobot with the template
// robot; UpdateArena. Then UpdateArena before each evaluation and MoveRobot,
// UpdateArena after each step while the view is active. Free the viewer (or
// SetArena(nullptr)) before the arena it shows is freed or loaded afresh.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene3d/GLScene.h"
#include "scene3d/GLSceneViewer.h"
#include "simulation/Arena.h"
#include "simulation/ArenaScene.h"
#include "simulation/Robot.h"

namespace taviro {

class TSimulation3DViewer {
public:
    // Builds the empty scene and its viewer control inside the panel (20 pixels
    // from each edge). The panel may go before the viewer: the control is then
    // gone with it and the viewer only frees its scene.
    explicit TSimulation3DViewer(QWidget* panel);
    ~TSimulation3DViewer();
    TSimulation3DViewer(const TSimulation3DViewer&) = delete;
    TSimulation3DViewer& operator=(const TSimulation3DViewer&) = delete;

    // Stores the arena (not owned; nullptr forgets it). Set it again, or free the
    // viewer, before the arena goes. An arena read from a file sets the arena
    // folder to the file's.
    void SetArena(const TArena* arena);
    // Folder of the arena file: relative texture names are looked up there, then
    // in the current folder, then in the program's folder.
    void SetArenaFolder(const std::string& folder);
    const std::string& ArenaFolder() const { return ArenaFolder_; }

    // Frees what an earlier build made, applies the ambience, then adds one group
    // per arena object in file order. Raises platform::Exception without an arena.
    void Generate3DArena();
    // The most bytes the decoded textures of one arena may take (each picture
    // counted once, at 4 bytes a pixel after scaling to scene3d::kMaxTextureEdge):
    // 64 pictures of the largest size, hundreds of times what an arena made by
    // hand names. With the OpenGL copy of each, and the parts of the largest
    // arena, a 4 GB address space keeps ample room.
    static constexpr std::uint64_t MaxTextureBytes = 256ull * 1024 * 1024;
    // Tests set a smaller one; a build that would go beyond it is refused.
    void SetTextureBudget(std::uint64_t bytes) { TextureBudget_ = bytes; }
    std::uint64_t TextureBudget() const { return TextureBudget_; }
    // Takes the arena, scene and pictures of `built` (a viewer without a panel
    // whose Generate3DArena succeeded) in place of this viewer's, as this
    // viewer's own Generate3DArena would have made them; `built` keeps only its
    // fixed objects. It fails in nothing: an arena built apart first changes a
    // shown view only once the whole build has succeeded.
    void TakeArenaScene(TSimulation3DViewer& built);
    void ApplyAmbience(const TAmbience& ambience);
    // The robot model: body, wheels and, per IR sensor, a sphere, a direction line
    // and an opening line. A model built before for this viewer goes first.
    void GenerateRobot(const TRobot& robot);
    void MoveRobot(const TRobot& robot);
    // Puts every named group back at its object's current position and angle.
    void UpdateArena();
    // Frees every group, the basic floors and the robot model and turns the fog
    // off; the fixed objects (camera, its target, light, World) stay.
    void ClearView();

    // The object of that name (letter case ignored) anywhere below World.
    scene3d::TGLBaseSceneObject* FindObject(const std::string& name) const;

    void ViewerMouseDown(scene3d::TGLSceneViewer* sender, scene3d::TMouseButton button, scene3d::TShiftState shift,
                         int x, int y);
    void ViewerMouseMove(scene3d::TGLSceneViewer* sender, scene3d::TShiftState shift, int x, int y);

    // Builders, one per arena-object class; Generate3DArena visits each object
    // with them.
    void GenerateBasicFloor(const TBasicFloor& floor);
    void GenerateFloor(const TFloor& floor);
    void GenerateWall(const TWall& wall);
    void GenerateOpening(const TOpening& opening);
    void GenerateStandardTable(const TStandardTable& table);
    void GenerateStandardBookShelf(const TStandardBookShelf& shelf);
    void GenerateOfficeChair(const TOfficeChair& chair);
    void GenerateStandardSofa(const TStandardSofa& sofa);
    void GenerateCylinderZ(const TCylinderZ& cylinder);
    void GenerateSoftDrinkCan(const TSoftDrinkCan& can);
    void GenerateSoftDrinkCanZ(const TSoftDrinkCanZ& can);

    // Shelf and seat counts above this are refused: they would only stall the view.
    static constexpr int MaxPartCount = MaxRepeatedParts;

    // Owned by the viewer; the camera, its target, World and the light belong to
    // the scene's tree and go with it.
    std::unique_ptr<scene3d::TGLScene> Scene;
    // nullptr without a panel, or once the panel has taken it along.
    QPointer<scene3d::TGLSceneViewer> SceneViewer;
    scene3d::TGLCamera* Camera = nullptr;
    scene3d::TGLDummyCube* CameraTarget = nullptr;
    scene3d::TGLDummyCube* World = nullptr;
    scene3d::TGLLightSource* Light = nullptr;
    const TArena* Arena = nullptr;
    bool ShowSensors = false;
    int LastMouseX = 0;
    int LastMouseY = 0;

    // Background colour and fog of the view; that of the control when there is
    // one, else a buffer of the viewer's own (so the model works without a panel).
    scene3d::TGLSceneBuffer& Buffer();

private:
    class TArenaSceneBuilder;

    // Rule R5: the object's colour as the part's emission.
    static void SetColor(scene3d::TGLSceneObject& part, const TArenaObject& object);
    static void SetBlack(scene3d::TGLSceneObject& part);
    // Rule R6 with the file that the object's key names, found as
    // ResolveTextureFile says. A file that cannot be loaded raises the picture's
    // error with the arena file, the line and the object before its message.
    void ApplyTexture(scene3d::TGLSceneObject& part, const TArenaObject& object, std::string_view key,
                      const std::string& fileName);
    // Rule R6 when there is a texture, rule R5 otherwise.
    void ApplyTextureOrColor(scene3d::TGLSceneObject& part, const TArenaObject& object);
    // Rule R7.
    static void MakeTransparent(scene3d::TGLSceneObject& part);
    void BuildCan(const TArenaObject& object, double radius, double topRadius, double bottomRadius, double upperHeight,
                  double lowerHeight, const std::string& slopeTexture, const std::string& topBottomTexture);

    std::string ArenaFolder_;
    // Decoded pictures of this build, by the canonical name of the file found:
    // every part that names a file shares one image (and one GPU texture).
    std::map<std::string, std::unique_ptr<scene3d::TGLPicture>> Pictures_;
    std::uint64_t TextureBudget_ = MaxTextureBytes;
    std::uint64_t TextureBytes_ = 0;  // held by Pictures_
    // Names of the robot model's parts under World, so a second GenerateRobot
    // can free the first model.
    std::vector<std::string> RobotPartNames_;
    std::unique_ptr<scene3d::TGLSceneBuffer> OwnBuffer_;
};

}  // namespace taviro

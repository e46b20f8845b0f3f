#pragma once
// The 3D view of an arena and one exploration robot, with a head-up text and a
// video recorder. Scene building needs no OpenGL context; recording does.
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kestolib/Arena.h"
#include "kestolib/Robot.h"
#include "scene3d/GLHUDText.h"
#include "scene3d/GLSceneViewer.h"
#include "scene3d/GLVideoRecorder.h"

namespace taviro {
class TSimulation3DViewer;
}
namespace scene3d {
class TGLOffscreenRenderer;
}

namespace kesto {

// An arena's scene built apart from any view shown (no OpenGL needed), so
// that a view changes only once the whole build has succeeded.
class TArenaScene {
public:
    TArenaScene(TArenaScene&&) noexcept;
    TArenaScene& operator=(TArenaScene&&) noexcept;
    ~TArenaScene();

private:
    friend class TSimulation3DViewer;
    TArenaScene(std::unique_ptr<taviro::TSimulation3DViewer> view, const TArena& arena);
    std::unique_ptr<taviro::TSimulation3DViewer> View_;
    const TArena* Arena_;
};

class TSimulation3DViewer {
public:
    // The viewer control fills the owner (nullptr: a scene without a control,
    // for tests and pictures). The owner may go first.
    explicit TSimulation3DViewer(QWidget* owner);
    ~TSimulation3DViewer();
    TSimulation3DViewer(const TSimulation3DViewer&) = delete;
    TSimulation3DViewer& operator=(const TSimulation3DViewer&) = delete;

    void SetBackgroundColor(int red, int green, int blue);
    // Not owned; nullptr forgets it (and clears the arena's scene).
    void SetArena(const TArena* arena);
    const TArena* GetArena() const;
    // Rebuilds the arena's scene. Raises without an arena.
    void Generate3DArena();
    // The arena's scene as Generate3DArena builds it, with this view's texture
    // budget, but apart: it raises what Generate3DArena raises (a texture
    // missing, no picture, beyond the budget: the arena file, line, object and
    // picture named) and leaves the view as it was.
    TArenaScene BuildArenaScene(const TArena& arena) const;
    // Shows a scene BuildArenaScene made, as SetArena and Generate3DArena would:
    // the arena's scene in place of the view's, robot model included. Fails in
    // nothing.
    void ShowArenaScene(TArenaScene scene);
    // The most bytes the decoded textures of one arena may take
    // (taviro::TSimulation3DViewer::MaxTextureBytes); tests set a smaller one.
    void SetTextureBudget(std::uint64_t bytes);
    // Builds the robot's model, replacing an earlier one. Keeps no reference.
    void GenerateRobot(const TRobot& robot);
    void MoveRobot(const TRobot& robot);
    // Puts the arena's objects at their current places.
    void UpdateArena();

    // Starts a video of the view in the current folder: "Replay_" + date-time
    // stamp + ".avi", the view's size, 25 frames per second. Raises without
    // OpenGL or when the file cannot be made (nothing is then recording).
    // Messages name the file with its full path.
    void StartRecording();
    // Adds a picture of the view with its head-up text. Raises as the
    // recorder's AddFrame does.
    void AddAVIFrame();
    // Adds the last picture once more, for a step that lasts longer than a frame.
    void RepeatAVIFrame();
    void EndRecording();
    const std::string& RecordingFileName() const { return RecordingFileName_; }

    // A picture of the view at its size (or width x height without a control).
    QImage RenderToImage(int width = 640, int height = 480);

    // nullptr without an owner, or once the owner has taken it along.
    QPointer<scene3d::TGLSceneViewer> SceneViewer;
    scene3d::TGLDummyCube* CameraTarget = nullptr;
    scene3d::TGLCamera* Camera = nullptr;
    scene3d::TGLHUDText* HUDText = nullptr;
    scene3d::TGLVideoRecorder AVIRecorder;

private:
    void KeepHUDText(const std::function<void()>& rebuild);
    void RestoreBackground();

    std::unique_ptr<taviro::TSimulation3DViewer> View_;
    std::unique_ptr<scene3d::TGLOffscreenRenderer> Offscreen_;
    std::string RecordingFileName_;
    const TArena* Arena_ = nullptr;
    std::array<double, 3> Background_{0, 0, 0};
    bool HasBackground_ = false;
};

}  // namespace kesto

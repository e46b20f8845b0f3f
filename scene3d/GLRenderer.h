#pragma once
// Draws a scene with the OpenGL context that is current, using the fixed-function
// pipeline (compatibility profile): lights, materials with emission, linear fog,
// stippled lines, textures that repeat, two-sided planes, and blended objects
// after all opaque ones. Each object class has its own draw routine, found by
// the object's dynamic type, so a new primitive only registers one more.
#include <QImage>

class QPainter;

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "scene3d/GLScene.h"
#include "scene3d/GLSceneBuffer.h"

namespace scene3d {

class TGLRenderer {
public:
    using DrawRoutine = std::function<void(TGLRenderer&, const TGLBaseSceneObject&)>;

    TGLRenderer();
    // Frees nothing on the GPU: call ReleaseResources while the context is current.
    ~TGLRenderer();
    TGLRenderer(const TGLRenderer&) = delete;
    TGLRenderer& operator=(const TGLRenderer&) = delete;

    // Whether the current context can run this renderer; otherwise the reason.
    static bool CheckCurrentContext(std::string& reason);

    // Draws the scene as the camera sees it into a viewport of width x height
    // pixels. Without a camera only the background is drawn.
    void Render(const TGLScene* scene, const TGLCamera* camera, const TGLSceneBuffer& buffer, int width, int height);

    // Deletes the textures uploaded so far; the context must be current.
    void ReleaseResources();

    // Draw routine of objects of exactly the type T (a later primitive adds its own).
    template <class T>
    void RegisterKind(DrawRoutine routine)
    {
        Routines_[std::type_index(typeid(T))] = std::move(routine);
    }

    // Binds the picture as the current 2D texture, uploading it on first use;
    // false when it cannot be used.
    bool BindPicture(const TGLPicture& picture);

    // Head-up texts of the last frame, in tree order; PaintOverlay draws them
    // with a painter on the same picture after Render.
    const std::vector<const TGLBaseSceneObject*>& OverlayObjects() const { return Overlay_; }
    void PaintOverlay(QPainter& painter) const;

    int ObjectsDrawnLastFrame() const { return Drawn_; }
    int TexturesUploaded() const { return int(Textures_.size()); }

private:
    struct DrawItem {
        const TGLBaseSceneObject* object;
        TMatrix4 matrix;
        double distance;
    };
    void Collect(const TGLBaseSceneObject& node, const TMatrix4& parent, const TVector3& eye);
    void SetupLights(const TMatrix4& view);
    void DrawItemNow(const DrawItem& item, const TMatrix4& view);
    void ApplyMaterial(const TGLSceneObject& object);
    void PurgeUnusedTextures();

    struct TextureEntry {
        std::shared_ptr<const QImage> image;
        unsigned int id = 0;
    };
    std::unordered_map<std::type_index, DrawRoutine> Routines_;
    std::unordered_map<const QImage*, TextureEntry> Textures_;
    std::vector<DrawItem> Opaque_;
    std::vector<DrawItem> Blended_;
    std::vector<DrawItem> Lights_;
    std::vector<const TGLBaseSceneObject*> Overlay_;
    int Drawn_ = 0;
};

}  // namespace scene3d

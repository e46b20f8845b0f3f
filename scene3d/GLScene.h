#pragma once
// A scene: a root of objects and a root of cameras, and the viewers that listen
// for its changes to repaint.
#include <memory>
#include <vector>

#include "scene3d/GLCamera.h"
#include "scene3d/GLLightSource.h"
#include "scene3d/GLObjects.h"

namespace scene3d {

// Hears of every change of a scene (a viewer repaints) and of its end.
class TGLSceneListener {
public:
    virtual void SceneChanged(TGLChange kind) = 0;
    virtual void SceneDestroyed() = 0;
    // A camera this listener was given (TGLCamera::AddUser) is going away.
    virtual void CameraDestroyed(TGLCamera*) {}

protected:
    ~TGLSceneListener() = default;
};

class TGLSceneRootObject : public TGLDummyCube {
    SCENE3D_CONCRETE(TGLSceneRootObject)
};

class TGLScene {
public:
    TGLScene();
    ~TGLScene();
    TGLScene(const TGLScene&) = delete;
    TGLScene& operator=(const TGLScene&) = delete;

    TGLSceneRootObject& Objects() { return *Objects_; }
    const TGLSceneRootObject& Objects() const { return *Objects_; }
    TGLSceneRootObject& Cameras() { return *Cameras_; }
    const TGLSceneRootObject& Cameras() const { return *Cameras_; }

    // Sorting of the root of objects (osRenderBlendedLast: blended objects after
    // all opaque ones). Culling is kept for callers; nothing is culled.
    TGLObjectsSorting ObjectsSorting() const { return Objects_->ObjectsSorting(); }
    void SetObjectsSorting(TGLObjectsSorting value) { Objects_->SetObjectsSorting(value); }
    TGLVisibilityCulling VisibilityCulling() const { return Objects_->VisibilityCulling(); }
    void SetVisibilityCulling(TGLVisibilityCulling value) { Objects_->SetVisibilityCulling(value); }

    void AddListener(TGLSceneListener* listener);
    void RemoveListener(TGLSceneListener* listener);

    // Counts the changes so far; a setter that changes nothing does not count.
    unsigned long ChangeCount() const { return ChangeCount_; }
    void NotifyChanged(TGLChange kind);

private:
    std::unique_ptr<TGLSceneRootObject> Objects_;
    std::unique_ptr<TGLSceneRootObject> Cameras_;
    std::vector<TGLSceneListener*> Listeners_;
    unsigned long ChangeCount_ = 0;
};

}  // namespace scene3d

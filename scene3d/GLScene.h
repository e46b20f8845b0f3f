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

    TGLSceneRootObject& Objects() { return *m_objects; }
    const TGLSceneRootObject& Objects() const { return *m_objects; }
    TGLSceneRootObject& Cameras() { return *m_cameras; }
    const TGLSceneRootObject& Cameras() const { return *m_cameras; }

    // Sorting of the root of objects (osRenderBlendedLast: blended objects after
    // all opaque ones). Culling is kept for callers; nothing is culled.
    TGLObjectsSorting ObjectsSorting() const { return m_objects->ObjectsSorting(); }
    void SetObjectsSorting(TGLObjectsSorting value) { m_objects->SetObjectsSorting(value); }
    TGLVisibilityCulling VisibilityCulling() const { return m_objects->VisibilityCulling(); }
    void SetVisibilityCulling(TGLVisibilityCulling value) { m_objects->SetVisibilityCulling(value); }

    void AddListener(TGLSceneListener* listener);
    void RemoveListener(TGLSceneListener* listener);

    // Counts the changes so far; a setter that changes nothing does not count.
    unsigned long ChangeCount() const { return m_changeCount; }
    void NotifyChanged(TGLChange kind);

private:
    std::unique_ptr<TGLSceneRootObject> m_objects;
    std::unique_ptr<TGLSceneRootObject> m_cameras;
    std::vector<TGLSceneListener*> m_listeners;
    unsigned long m_changeCount = 0;
};

}  // namespace scene3d

/*
 * Creates a scene's two root objects and links them back to it, so any object under either root
 * can find the scene by walking up its parents. The scene then counts each change it is told of
 * and passes it on to its listeners.
 */
#include "scene3d/GLScene.h"

#include <algorithm>

namespace scene3d {

TGLScene::TGLScene()
    : Objects_(std::make_unique<TGLSceneRootObject>()), Cameras_(std::make_unique<TGLSceneRootObject>())
{
    Objects_->SetObjectsSorting(osRenderBlendedLast);
    // Scene() climbs to the topmost parent and returns that object's Scene_, so these two
    // assignments are what attach every object in either tree to this scene.
    Objects_->Scene_ = this;
    Cameras_->Scene_ = this;
}

TGLScene::~TGLScene()
{
    // The listener list is copied first, so a listener that removes itself inside SceneDestroyed
    // does not disturb the loop.
    const std::vector<TGLSceneListener*> listeners = Listeners_;
    for (TGLSceneListener* l : listeners)
        l->SceneDestroyed();
    // Children tell the scene of their end while the roots go: no longer ours.
    Objects_->Scene_ = nullptr;
    Cameras_->Scene_ = nullptr;
}

void TGLScene::AddListener(TGLSceneListener* listener)
{
    // A listener added twice keeps a single entry, so it hears each change once.
    if (std::find(Listeners_.begin(), Listeners_.end(), listener) == Listeners_.end())
        Listeners_.push_back(listener);
}

void TGLScene::RemoveListener(TGLSceneListener* listener)
{
    Listeners_.erase(std::remove(Listeners_.begin(), Listeners_.end(), listener), Listeners_.end());
}

void TGLScene::NotifyChanged(TGLChange kind)
{
    ++ChangeCount_;
    for (TGLSceneListener* l : Listeners_)
        l->SceneChanged(kind);
}

}  // namespace scene3d

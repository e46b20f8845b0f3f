#include "scene3d/GLScene.h"

#include <algorithm>

namespace scene3d {

TGLScene::TGLScene()
    : m_objects(std::make_unique<TGLSceneRootObject>()), m_cameras(std::make_unique<TGLSceneRootObject>())
{
    m_objects->SetObjectsSorting(osRenderBlendedLast);
    m_objects->m_scene = this;
    m_cameras->m_scene = this;
}

TGLScene::~TGLScene()
{
    const std::vector<TGLSceneListener*> listeners = m_listeners;
    for (TGLSceneListener* l : listeners)
        l->SceneDestroyed();
    // Children tell the scene of their end while the roots go: no longer ours.
    m_objects->m_scene = nullptr;
    m_cameras->m_scene = nullptr;
}

void TGLScene::AddListener(TGLSceneListener* listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void TGLScene::RemoveListener(TGLSceneListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void TGLScene::NotifyChanged(TGLChange kind)
{
    ++m_changeCount;
    for (TGLSceneListener* l : m_listeners)
        l->SceneChanged(kind);
}

}  // namespace scene3d

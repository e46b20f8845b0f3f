#pragma once
// Draws a scene into an image without any window: for tests, benchmarks and
// recording frames. Needs a QGuiApplication and an OpenGL driver (under X, a
// display; the offscreen Qt platform has no OpenGL).
#include <QImage>

#include <memory>

#include "scene3d/GLRenderer.h"

class QOpenGLContext;
class QOffscreenSurface;
class QOpenGLFramebufferObject;

namespace scene3d {

class TGLOffscreenRenderer {
public:
    // Raises platform::Exception when no usable OpenGL context can be created.
    TGLOffscreenRenderer();
    ~TGLOffscreenRenderer();
    TGLOffscreenRenderer(const TGLOffscreenRenderer&) = delete;
    TGLOffscreenRenderer& operator=(const TGLOffscreenRenderer&) = delete;

    TGLSceneBuffer Buffer;

    // Renders one frame at width x height pixels and waits until it is done.
    void Render(const TGLScene* scene, const TGLCamera* camera, int width, int height);
    // The last frame as an image (top row first).
    QImage Image();
    // Render, then Image.
    QImage RenderToImage(const TGLScene* scene, const TGLCamera* camera, int width, int height);

    TGLRenderer& Renderer() { return Renderer_; }

private:
    std::unique_ptr<QOpenGLContext> Context_;
    std::unique_ptr<QOffscreenSurface> Surface_;
    std::unique_ptr<QOpenGLFramebufferObject> Fbo_;
    TGLRenderer Renderer_;
};

}  // namespace scene3d

/*
 * Owns an OpenGL 2.1 compatibility context on a hidden surface, made current before each use of
 * GL, and a framebuffer object that holds the last frame. Render draws into the framebuffer and
 * paints any overlay objects on top with QPainter. Image reads the framebuffer back.
 */
#include "scene3d/GLOffscreenRenderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <GL/gl.h>

#include <string>

#include "platform/Exceptions.h"

namespace scene3d {

TGLOffscreenRenderer::TGLOffscreenRenderer()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    Context_ = std::make_unique<QOpenGLContext>();
    Context_->setFormat(format);
    Surface_ = std::make_unique<QOffscreenSurface>();
    Surface_->setFormat(format);
    Surface_->create();
    if (!Context_->create() || !Surface_->isValid() || !Context_->makeCurrent(Surface_.get()))
        throw platform::Exception("No OpenGL context could be created: the 3D view is not available.");
    std::string reason;
    // The context is released before raising, because no destructor runs for a constructor that
    // throws.
    if (!TGLRenderer::CheckCurrentContext(reason)) {
        Context_->doneCurrent();
        throw platform::Exception(reason);
    }
}

TGLOffscreenRenderer::~TGLOffscreenRenderer()
{
    // GPU resources can be freed only while the context is current.
    if (Context_->makeCurrent(Surface_.get())) {
        Renderer_.ReleaseResources();
        Fbo_.reset();
        Context_->doneCurrent();
    }
}

void TGLOffscreenRenderer::Render(const TGLScene* scene, const TGLCamera* camera, int width, int height)
{
    Context_->makeCurrent(Surface_.get());
    // The framebuffer is recreated only when the size changes.
    if (!Fbo_ || Fbo_->width() != width || Fbo_->height() != height)
        Fbo_ =
            std::make_unique<QOpenGLFramebufferObject>(width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
    Fbo_->bind();
    Renderer_.Render(scene, camera, Buffer, width, height);
    if (!Renderer_.OverlayObjects().empty()) {
        QOpenGLPaintDevice device(width, height);
        QPainter painter(&device);
        Renderer_.PaintOverlay(painter);
    }
    // Waits for the GPU so the frame is complete before Image reads it.
    glFinish();
}

QImage TGLOffscreenRenderer::Image()
{
    if (!Fbo_)
        return {};
    Context_->makeCurrent(Surface_.get());
    return Fbo_->toImage();
}

QImage TGLOffscreenRenderer::RenderToImage(const TGLScene* scene, const TGLCamera* camera, int width, int height)
{
    Render(scene, camera, width, height);
    return Image();
}

}  // namespace scene3d

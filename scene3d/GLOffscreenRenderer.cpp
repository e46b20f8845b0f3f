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
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(format);
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(format);
    m_surface->create();
    if (!m_context->create() || !m_surface->isValid() || !m_context->makeCurrent(m_surface.get()))
        throw platform::Exception("No OpenGL context could be created: the 3D view is not available.");
    std::string reason;
    if (!TGLRenderer::CheckCurrentContext(reason)) {
        m_context->doneCurrent();
        throw platform::Exception(reason);
    }
}

TGLOffscreenRenderer::~TGLOffscreenRenderer()
{
    if (m_context->makeCurrent(m_surface.get())) {
        m_renderer.ReleaseResources();
        m_fbo.reset();
        m_context->doneCurrent();
    }
}

void TGLOffscreenRenderer::Render(const TGLScene* scene, const TGLCamera* camera, int width, int height)
{
    m_context->makeCurrent(m_surface.get());
    if (!m_fbo || m_fbo->width() != width || m_fbo->height() != height)
        m_fbo = std::make_unique<QOpenGLFramebufferObject>(width, height,
                                                           QOpenGLFramebufferObject::CombinedDepthStencil);
    m_fbo->bind();
    m_renderer.Render(scene, camera, Buffer, width, height);
    if (!m_renderer.OverlayObjects().empty()) {
        QOpenGLPaintDevice device(width, height);
        QPainter painter(&device);
        m_renderer.PaintOverlay(painter);
    }
    glFinish();
}

QImage TGLOffscreenRenderer::Image()
{
    if (!m_fbo)
        return {};
    m_context->makeCurrent(m_surface.get());
    return m_fbo->toImage();
}

QImage TGLOffscreenRenderer::RenderToImage(const TGLScene* scene, const TGLCamera* camera, int width, int height)
{
    Render(scene, camera, width, height);
    return Image();
}

}  // namespace scene3d

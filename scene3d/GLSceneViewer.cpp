#include "scene3d/GLSceneViewer.h"

#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>

#include <exception>

#include "platform/Messages.h"

namespace scene3d {

namespace {

QSurfaceFormat CompatibilityFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    return format;
}

TMouseButton ButtonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

}  // namespace

TShiftState ShiftStateFrom(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

TGLSceneViewer::TGLSceneViewer(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(CompatibilityFormat());
    setMouseTracking(true);  // moves without a button are reported too
    Buffer.OnChange = [this] { update(); };
}

TGLSceneViewer::~TGLSceneViewer()
{
    if (m_scene)
        m_scene->RemoveListener(this);
    // The context outlives this part of the object: it must not call back into it.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    ReleaseGL();
}

void TGLSceneViewer::SetCamera(TGLCamera* camera)
{
    if (camera == m_camera)
        return;
    if (m_scene)
        m_scene->RemoveListener(this);
    m_camera = camera;
    m_scene = camera ? camera->Scene() : nullptr;
    if (m_scene)
        m_scene->AddListener(this);
    update();
}

void TGLSceneViewer::SceneChanged(TGLChange)
{
    update();
}

void TGLSceneViewer::SceneDestroyed()
{
    m_scene = nullptr;
    m_camera = nullptr;
    update();
}

void TGLSceneViewer::ReleaseGL()
{
    if (!m_glReady || !context())
        return;
    makeCurrent();
    m_renderer.ReleaseResources();
    doneCurrent();
}

void TGLSceneViewer::initializeGL()
{
    m_glChecked = true;
    QOpenGLContext* ctx = context();
    if (!ctx || !ctx->isValid()) {
        m_failure = "No OpenGL context could be created: the 3D view is not available.";
        m_glReady = false;
        return;
    }
    std::string reason;
    m_glReady = TGLRenderer::CheckCurrentContext(reason);
    if (!m_glReady) {
        m_failure = reason + " The 3D view is not available.";
        return;
    }
    // GPU resources go while the context still exists and is current.
    connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        m_renderer.ReleaseResources();
        doneCurrent();
    }, Qt::DirectConnection);
}

void TGLSceneViewer::paintGL()
{
    if (!m_glReady) {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(64, 64, 64));
        painter.setPen(Qt::white);
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(m_failure));
        return;
    }
    const qreal ratio = devicePixelRatioF();
    m_renderer.Render(m_scene, m_camera, Buffer, int(width() * ratio), int(height() * ratio));
    ++m_frames;
}

QImage TGLSceneViewer::RenderToImage()
{
    return grabFramebuffer();
}

bool TGLSceneViewer::IsOpenGLAvailable(std::string* reason)
{
    static int state = -1;  // -1 unknown, 0 no, 1 yes
    static std::string why;
    if (state < 0) {
        QOpenGLContext ctx;
        ctx.setFormat(CompatibilityFormat());
        QOffscreenSurface surface;
        surface.setFormat(ctx.format());
        surface.create();
        if (!ctx.create() || !ctx.isValid() || !surface.isValid() || !ctx.makeCurrent(&surface)) {
            why = "No OpenGL context could be created.";
            state = 0;
        } else {
            state = TGLRenderer::CheckCurrentContext(why) ? 1 : 0;
            ctx.doneCurrent();
        }
    }
    if (reason)
        *reason = why;
    return state == 1;
}

template <class F>
void TGLSceneViewer::RunHandler(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        platform::ShowErrorBox(e.what());
    } catch (...) {
        platform::ShowErrorBox("Unknown error");
    }
}

void TGLSceneViewer::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState s = ShiftStateFrom(event->buttons(), event->modifiers());
    if (OnMouseDown)
        RunHandler([&] { OnMouseDown(this, ButtonOf(event->button()), s, p.x(), p.y()); });
}

void TGLSceneViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState s = ShiftStateFrom(event->buttons(), event->modifiers()) | ssDouble;
    if (OnMouseDown)
        RunHandler([&] { OnMouseDown(this, ButtonOf(event->button()), s, p.x(), p.y()); });
}

void TGLSceneViewer::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState s = ShiftStateFrom(event->buttons(), event->modifiers());
    if (OnMouseUp)
        RunHandler([&] { OnMouseUp(this, ButtonOf(event->button()), s, p.x(), p.y()); });
}

void TGLSceneViewer::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState s = ShiftStateFrom(event->buttons(), event->modifiers());
    if (OnMouseMove)
        RunHandler([&] { OnMouseMove(this, s, p.x(), p.y()); });
}

void TGLSceneViewer::wheelEvent(QWheelEvent* event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState s = ShiftStateFrom(event->buttons(), event->modifiers());
    if (OnMouseWheel)
        RunHandler([&] { OnMouseWheel(this, s, event->angleDelta().y(), p.x(), p.y()); });
    event->accept();
}

}  // namespace scene3d

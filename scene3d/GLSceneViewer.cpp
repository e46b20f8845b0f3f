#include "scene3d/GLSceneViewer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>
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

const char* const kUnavailableTail = " The 3D view is not available.";

}  // namespace

// The OpenGL surface itself; it draws what its viewer shows and lets the mouse
// through to the viewer.
class TGLSceneCanvas : public QOpenGLWidget {
public:
    explicit TGLSceneCanvas(TGLSceneViewer* viewer) : QOpenGLWidget(viewer), m_viewer(viewer)
    {
        setFormat(CompatibilityFormat());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ~TGLSceneCanvas() override
    {
        // The context outlives this part of the object: it must not call back into it.
        if (context())
            disconnect(context(), nullptr, this, nullptr);
        if (m_ready && context()) {
            makeCurrent();
            m_renderer.ReleaseResources();
            doneCurrent();
        }
    }

    TGLRenderer m_renderer;
    bool m_ready = false;
    bool m_initialised = false;
    std::string m_failure;
    int m_frames = 0;

protected:
    void initializeGL() override
    {
        m_initialised = true;
        QOpenGLContext* ctx = context();
        if (!ctx || !ctx->isValid()) {
            m_ready = false;
            m_failure = std::string("No OpenGL context could be created.") + kUnavailableTail;
            return;
        }
        std::string reason;
        m_ready = TGLRenderer::CheckCurrentContext(reason);
        if (!m_ready) {
            m_failure = reason + kUnavailableTail;
            return;
        }
        // GPU resources go while the context still exists and is current.
        connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, [this] {
            makeCurrent();
            m_renderer.ReleaseResources();
            doneCurrent();
        }, Qt::DirectConnection);
    }

    void paintGL() override
    {
        if (!m_ready) {
            QPainter painter(this);
            painter.fillRect(rect(), QColor(64, 64, 64));
            painter.setPen(Qt::white);
            painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                             QString::fromStdString(m_failure));
            return;
        }
        const qreal ratio = devicePixelRatioF();
        m_renderer.Render(m_viewer->Scene(), m_viewer->Camera(), m_viewer->Buffer, int(width() * ratio),
                          int(height() * ratio));
        if (!m_renderer.OverlayObjects().empty()) {
            QPainter painter(this);
            m_renderer.PaintOverlay(painter);
        }
        ++m_frames;
    }

private:
    TGLSceneViewer* m_viewer;
};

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

TGLSceneViewer::TGLSceneViewer(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);  // moves without a button are reported too
    Buffer.OnChange = [this] { Repaint(); };
    std::string reason;
    if (IsOpenGLAvailable(&reason)) {
        m_canvas = new TGLSceneCanvas(this);
        m_canvas->setGeometry(rect());
    } else {
        m_unavailable = reason + kUnavailableTail;
        auto* label = new QLabel(QString::fromStdString(m_unavailable), this);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setGeometry(rect());
        m_message = label;
    }
}

TGLSceneViewer::~TGLSceneViewer()
{
    if (m_scene)
        m_scene->RemoveListener(this);
    if (m_camera)
        m_camera->RemoveUser(this);
}

void TGLSceneViewer::SetCamera(TGLCamera* camera)
{
    if (camera == m_camera)
        return;
    if (m_scene)
        m_scene->RemoveListener(this);
    if (m_camera)
        m_camera->RemoveUser(this);
    m_camera = camera;
    m_scene = camera ? camera->Scene() : nullptr;
    if (m_camera)
        m_camera->AddUser(this);
    if (m_scene)
        m_scene->AddListener(this);
    Repaint();
}

void TGLSceneViewer::CameraDestroyed(TGLCamera* camera)
{
    if (camera == m_camera)
        SetCamera(nullptr);
}

void TGLSceneViewer::Repaint()
{
    if (m_canvas)
        m_canvas->update();
}

void TGLSceneViewer::SceneChanged(TGLChange)
{
    Repaint();
}

void TGLSceneViewer::SceneDestroyed()
{
    m_scene = nullptr;
    if (m_camera)
        m_camera->RemoveUser(this);
    m_camera = nullptr;
    Repaint();
}

bool TGLSceneViewer::OpenGLReady() const
{
    return m_canvas && (!m_canvas->m_initialised || m_canvas->m_ready);
}

std::string TGLSceneViewer::FailureMessage() const
{
    return m_canvas ? m_canvas->m_failure : m_unavailable;
}

int TGLSceneViewer::FramesRendered() const
{
    return m_canvas ? m_canvas->m_frames : 0;
}

TGLRenderer* TGLSceneViewer::Renderer()
{
    return m_canvas ? &m_canvas->m_renderer : nullptr;
}

QImage TGLSceneViewer::RenderToImage()
{
    if (!m_canvas)
        return {};
    m_canvas->setGeometry(rect());
    return m_canvas->grabFramebuffer();
}

void TGLSceneViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_canvas)
        m_canvas->setGeometry(rect());
    if (m_message)
        m_message->setGeometry(rect());
}

bool TGLSceneViewer::IsOpenGLAvailable(std::string* reason)
{
    static int state = -1;  // -1 unknown, 0 no, 1 yes
    static std::string why;
    if (!QGuiApplication::instance()) {
        if (reason)
            *reason = "No application object exists yet.";
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    if (state < 0 && (platform == "offscreen" || platform == "minimal" || platform == "linuxfb" || platform == "vnc")) {
        // These window systems may give a context but cannot show an OpenGL widget.
        why = "The window system (" + platform.toStdString() + ") cannot show OpenGL views.";
        state = 0;
    }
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

/*
 * Provides a Qt widget that shows a scene through a camera. Once per process it probes whether an
 * OpenGL compatibility context works. If one does, it hosts a QOpenGLWidget canvas that runs a
 * TGLRenderer; otherwise it shows a label giving the reason. The viewer listens to its camera's
 * scene and to its own buffer, and each change schedules a canvas repaint. The canvas and the
 * label pass mouse input through to the viewer, which runs user callbacks so that exceptions
 * become error boxes.
 */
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
    // The renderer uses fixed-function calls, so the format asks for a version 2.1 compatibility
    // profile with a 24-bit depth buffer.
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
        // Any other button, such as an extra side button, is reported as the left one.
        return mbLeft;
    }
}

const char* const kUnavailableTail = " The 3D view is not available.";

}  // namespace

// The OpenGL surface itself; it draws what its viewer shows and lets the mouse
// through to the viewer.
class TGLSceneCanvas : public QOpenGLWidget {
public:
    explicit TGLSceneCanvas(TGLSceneViewer* viewer) : QOpenGLWidget(viewer), Viewer_(viewer)
    {
        setFormat(CompatibilityFormat());
        // Mouse input passes through the canvas to the viewer, whose event handlers call the
        // user's callbacks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ~TGLSceneCanvas() override
    {
        // The context outlives this part of the object: it must not call back into it.
        if (context())
            disconnect(context(), nullptr, this, nullptr);
        // Resources are freed only after a successful initializeGL. makeCurrent comes first
        // because ReleaseResources needs the context to be current.
        if (Ready_ && context()) {
            makeCurrent();
            Renderer_.ReleaseResources();
            doneCurrent();
        }
    }

    TGLRenderer Renderer_;
    bool Ready_ = false;
    bool Initialised_ = false;
    std::string Failure_;
    int Frames_ = 0;

protected:
    void initializeGL() override
    {
        // This is set even when setup fails, so OpenGLReady can tell a canvas not yet initialised
        // from one that failed.
        Initialised_ = true;
        QOpenGLContext* ctx = context();
        if (!ctx || !ctx->isValid()) {
            Ready_ = false;
            Failure_ = std::string("No OpenGL context could be created.") + kUnavailableTail;
            return;
        }
        std::string reason;
        Ready_ = TGLRenderer::CheckCurrentContext(reason);
        if (!Ready_) {
            Failure_ = reason + kUnavailableTail;
            return;
        }
        // GPU resources go while the context still exists and is current.
        connect(
            ctx, &QOpenGLContext::aboutToBeDestroyed, this,
            [this] {
                makeCurrent();
                Renderer_.ReleaseResources();
                doneCurrent();
            },
            Qt::DirectConnection);
    }

    void paintGL() override
    {
        if (!Ready_) {
            QPainter painter(this);
            painter.fillRect(rect(), QColor(64, 64, 64));
            painter.setPen(Qt::white);
            painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                             QString::fromStdString(Failure_));
            return;
        }
        // The viewport is given in device pixels: at ratio 2.0, a 400x300 widget renders at
        // 800x600.
        const qreal ratio = devicePixelRatioF();
        Renderer_.Render(Viewer_->Scene(), Viewer_->Camera(), Viewer_->Buffer, int(width() * ratio),
                         int(height() * ratio));
        // A painter is opened only when there are head-up texts; it draws over the frame Render
        // has just produced.
        if (!Renderer_.OverlayObjects().empty()) {
            QPainter painter(this);
            Renderer_.PaintOverlay(painter);
        }
        // Only frames the renderer drew are counted; failure messages are not.
        ++Frames_;
    }

private:
    TGLSceneViewer* Viewer_;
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
    // Background and fog changes repaint even while no camera is set.
    Buffer.OnChange = [this] { Repaint(); };
    std::string reason;
    // When the probe fails there is no canvas: Renderer returns nullptr and FramesRendered returns
    // 0.
    if (IsOpenGLAvailable(&reason)) {
        Canvas_ = new TGLSceneCanvas(this);
        Canvas_->setGeometry(rect());
    } else {
        Unavailable_ = reason + kUnavailableTail;
        auto* label = new QLabel(QString::fromStdString(Unavailable_), this);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setGeometry(rect());
        Message_ = label;
    }
}

TGLSceneViewer::~TGLSceneViewer()
{
    // The viewer unregisters so that neither the scene nor the camera calls into a destroyed
    // viewer.
    if (Scene_)
        Scene_->RemoveListener(this);
    if (Camera_)
        Camera_->RemoveUser(this);
}

void TGLSceneViewer::SetCamera(TGLCamera* camera)
{
    // The same camera returns early, with no re-registration and no repaint.
    if (camera == Camera_)
        return;
    if (Scene_)
        Scene_->RemoveListener(this);
    if (Camera_)
        Camera_->RemoveUser(this);
    Camera_ = camera;
    // The scene is taken from the camera now; a camera that is detached at this moment leaves the
    // viewer listening to no scene. The old registrations were dropped above, before the new ones
    // are made.
    Scene_ = camera ? camera->Scene() : nullptr;
    if (Camera_)
        Camera_->AddUser(this);
    if (Scene_)
        Scene_->AddListener(this);
    Repaint();
}

void TGLSceneViewer::CameraDestroyed(TGLCamera* camera)
{
    // A camera the viewer is not using is ignored.
    if (camera == Camera_)
        SetCamera(nullptr);
}

void TGLSceneViewer::Repaint()
{
    if (Canvas_)
        Canvas_->update();
}

void TGLSceneViewer::SceneChanged(TGLChange) { Repaint(); }

void TGLSceneViewer::SceneDestroyed()
{
    // This is called from the scene destructor's body, before its roots are destroyed, so the
    // camera still exists for RemoveUser.
    Scene_ = nullptr;
    if (Camera_)
        Camera_->RemoveUser(this);
    Camera_ = nullptr;
    Repaint();
}

// The viewer counts as ready before initializeGL has run, so a viewer not yet shown is not
// reported as failed; without a canvas it is never ready.
bool TGLSceneViewer::OpenGLReady() const { return Canvas_ && (!Canvas_->Initialised_ || Canvas_->Ready_); }

std::string TGLSceneViewer::FailureMessage() const { return Canvas_ ? Canvas_->Failure_ : Unavailable_; }

int TGLSceneViewer::FramesRendered() const { return Canvas_ ? Canvas_->Frames_ : 0; }

TGLRenderer* TGLSceneViewer::Renderer() { return Canvas_ ? &Canvas_->Renderer_ : nullptr; }

QImage TGLSceneViewer::RenderToImage()
{
    if (!Canvas_)
        return {};
    // The canvas geometry is matched to the viewer first, so the grabbed image has the viewer's
    // current size.
    Canvas_->setGeometry(rect());
    return Canvas_->grabFramebuffer();
}

void TGLSceneViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (Canvas_)
        Canvas_->setGeometry(rect());
    if (Message_)
        Message_->setGeometry(rect());
}

bool TGLSceneViewer::IsOpenGLAvailable(std::string* reason)
{
    // The result and its reason are cached for the process. The no-application case is not cached,
    // so a later call probes again.
    static int state = -1;  // -1 unknown, 0 no, 1 yes
    static std::string why;
    if (!QGuiApplication::instance()) {
        if (reason)
            *reason = "No application object exists yet.";
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    // The window-system check is made only while the state is still unknown.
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
        // Every failing step gives the same message. The surface uses the format the context was
        // asked for.
        if (!ctx.create() || !ctx.isValid() || !surface.isValid() || !ctx.makeCurrent(&surface)) {
            why = "No OpenGL context could be created.";
            state = 0;
        } else {
            state = TGLRenderer::CheckCurrentContext(why) ? 1 : 0;
            // The temporary context and surface are destroyed at the end of this scope; only the
            // verdict is kept.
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
    // An exception from a user callback shows an error box instead of leaving the Qt event
    // handler.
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
    // buttons() holds the buttons down after the event: on a press it includes the pressed button,
    // on a release it no longer includes the released one. button() is the one that caused the
    // event.
    const TShiftState s = ShiftStateFrom(event->buttons(), event->modifiers());
    if (OnMouseDown)
        RunHandler([&] { OnMouseDown(this, ButtonOf(event->button()), s, p.x(), p.y()); });
}

void TGLSceneViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A double click reaches the user through OnMouseDown, marked with ssDouble.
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
    // The wheel event is accepted whether or not a handler is set, so it never passes on to the
    // parent widget.
    event->accept();
}

}  // namespace scene3d

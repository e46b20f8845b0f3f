#pragma once
// The viewer control: an OpenGL widget that shows a scene through a camera and
// reports the mouse to handlers the owner sets. Where no usable OpenGL context
// can be had it shows a message instead of the scene.
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

#include "scene3d/GLRenderer.h"
#include "scene3d/GLScene.h"
#include "scene3d/GLSceneBuffer.h"

namespace scene3d {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Buttons and keys held during a mouse event, as bits.
using TShiftState = unsigned int;
enum : TShiftState {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};

TShiftState ShiftStateFrom(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

class TGLSceneViewer;

// Positions are in the control's pixels, x to the right, y downward.
using TMouseEvent = std::function<void(TGLSceneViewer* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TGLSceneViewer* sender, TShiftState shift, int x, int y)>;
// wheelDelta: 120 per notch, positive away from the user.
using TMouseWheelEvent = std::function<void(TGLSceneViewer* sender, TShiftState shift, int wheelDelta, int x, int y)>;

class TGLSceneCanvas;

// A plain widget that holds the OpenGL canvas (or, where OpenGL is missing, a
// message in its place: a window that holds an OpenGL widget cannot even be
// shown without OpenGL). Mouse events over the canvas arrive here, in this
// control's coordinates.
class TGLSceneViewer : public QWidget, private TGLSceneListener {
    Q_OBJECT
public:
    explicit TGLSceneViewer(QWidget* parent = nullptr);
    ~TGLSceneViewer() override;

    // The camera whose scene is shown; nullptr shows only the background. The
    // viewer repaints whenever that scene changes.
    TGLCamera* Camera() const { return Camera_; }
    void SetCamera(TGLCamera* camera);
    TGLScene* Scene() const { return Scene_; }

    // Background colour and fog.
    TGLSceneBuffer Buffer;

    // Mouse handlers; an exception leaving one is shown in the default error box.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;

    // Whether the scene can be drawn (known for sure after the first paint);
    // otherwise the message shown in its place.
    bool OpenGLReady() const;
    std::string FailureMessage() const;

    // Draws the current scene at the control's size into an image, also when the
    // control is hidden; a null image without OpenGL.
    QImage RenderToImage();

    // Whether this machine gives an OpenGL context with the fixed-function
    // pipeline; probed once with an offscreen surface.
    static bool IsOpenGLAvailable(std::string* reason = nullptr);

    int FramesRendered() const;
    // The canvas's renderer; nullptr without OpenGL.
    TGLRenderer* Renderer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SceneChanged(TGLChange kind) override;
    void SceneDestroyed() override;
    void CameraDestroyed(TGLCamera* camera) override;
    void Repaint();
    template <class F>
    void RunHandler(F&& f);

    TGLCamera* Camera_ = nullptr;
    TGLScene* Scene_ = nullptr;
    TGLSceneCanvas* Canvas_ = nullptr;  // child widget, owned by Qt
    QWidget* Message_ = nullptr;        // child widget shown without OpenGL
    std::string Unavailable_;
};

}  // namespace scene3d

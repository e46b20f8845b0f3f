#pragma once
// The viewer control: an OpenGL widget that shows a scene through a camera and
// reports the mouse to handlers the owner sets. Where no usable OpenGL context
// can be had it shows a message instead of the scene.
#include <QImage>
#include <QOpenGLWidget>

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

class TGLSceneViewer : public QOpenGLWidget, private TGLSceneListener {
    Q_OBJECT
public:
    explicit TGLSceneViewer(QWidget* parent = nullptr);
    ~TGLSceneViewer() override;

    // The camera whose scene is shown; nullptr shows only the background. The
    // viewer repaints whenever that scene changes.
    TGLCamera* Camera() const { return m_camera; }
    void SetCamera(TGLCamera* camera);

    // Background colour and fog.
    TGLSceneBuffer Buffer;

    // Mouse handlers; an exception leaving one is shown in the default error box.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;

    // After the first paint: whether the scene can be drawn; otherwise the
    // message shown in its place.
    bool OpenGLReady() const { return m_glReady; }
    const std::string& FailureMessage() const { return m_failure; }

    // Draws the current scene at the control's size into an image (also when the
    // control is hidden).
    QImage RenderToImage();

    // Whether this machine gives an OpenGL context with the fixed-function
    // pipeline; probed once with an offscreen surface.
    static bool IsOpenGLAvailable(std::string* reason = nullptr);

    int FramesRendered() const { return m_frames; }
    TGLRenderer& Renderer() { return m_renderer; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SceneChanged(TGLChange kind) override;
    void SceneDestroyed() override;
    void ReleaseGL();
    template <class F>
    void RunHandler(F&& f);

    TGLCamera* m_camera = nullptr;
    TGLScene* m_scene = nullptr;
    TGLRenderer m_renderer;
    bool m_glReady = false;
    bool m_glChecked = false;
    std::string m_failure;
    int m_frames = 0;
};

}  // namespace scene3d

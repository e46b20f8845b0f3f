// Without any OpenGL (Qt's offscreen platform has none) the viewer comes up,
// shows a message instead of the scene, and its owner keeps working.
#include "scene3d/GLOffscreenRenderer.h"
#include "scene3d/GLSceneViewer.h"

#include "platform/Exceptions.h"

#include "tests/support/KeepLibrariesLoaded.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace scene3d;

TEST(NoOpenGL, ViewerShowsAMessageInsteadOfTheScene)
{
    std::string reason;
    EXPECT_FALSE(TGLSceneViewer::IsOpenGLAvailable(&reason));
    EXPECT_FALSE(reason.empty());

    TGLScene scene;
    auto* camera = scene.Cameras().AddNewChild<TGLCamera>();
    scene.Objects().AddNewChild<TGLCube>("Cube");
    TGLSceneViewer viewer;
    viewer.SetCamera(camera);
    viewer.resize(160, 120);
    viewer.show();
    QTest::qWait(50);
    viewer.update();
    QTest::qWait(50);
    (void)viewer.RenderToImage();
    EXPECT_FALSE(viewer.OpenGLReady());
    int moves = 0;
    viewer.OnMouseMove = [&](TGLSceneViewer*, TShiftState, int, int) { ++moves; };
    QTest::mouseMove(viewer.windowHandle(), QPoint(20, 20));
    QTest::mouseMove(viewer.windowHandle(), QPoint(25, 22));
    EXPECT_GE(moves, 1);
    EXPECT_NE(viewer.FailureMessage().find("not available"), std::string::npos);
    EXPECT_TRUE(viewer.RenderToImage().isNull());
    // The scene still changes without a context.
    camera->Position.SetPoint(0, 0, 4);
    EXPECT_EQ(camera->Position.Z(), 4.0f);

    // Offscreen drawing needs only a context: it works or raises, never crashes.
    try {
        TGLOffscreenRenderer r;
        (void)r.RenderToImage(&scene, camera, 32, 24);
    } catch (const platform::Exception& e) {
        EXPECT_NE(std::string(e.what()), "");
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    KeepLibrariesLoaded();
    return result;
}

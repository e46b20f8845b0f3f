#pragma once
// Helpers of the viewer tests: small arenas built in code, and checks of scene
// objects against values worked out by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene3d/GLScene.h"
#include "simulation/Arena.h"
#include "tests/support/SuiteFolders.h"
#include "viewer/Simulation3DViewer.h"

namespace viewertest {

// Floats hold about 7 digits: a part placed at a few metres is exact to this.
constexpr double Tol = 2e-6;

inline std::string ArenaDir() { return SourceDir() + "/data/arenas"; }

template <class T>
T& Make(taviro::TArena& arena, const std::string& name, double x, double y, double z, int r = 0, int g = 0, int b = 0)
{
    auto object = std::make_unique<T>();
    object->Name = name;
    object->SetPosition(1, x);
    object->SetPosition(2, y);
    object->SetPosition(3, z);
    object->RGBColor.SetVal(1, r);
    object->RGBColor.SetVal(2, g);
    object->RGBColor.SetVal(3, b);
    T& ref = *object;
    arena.AddObject(std::move(object));
    return ref;
}

template <class T>
T* As(scene3d::TGLBaseSceneObject* object)
{
    T* t = dynamic_cast<T*>(object);
    EXPECT_NE(t, nullptr) << "not of the expected class";
    return t;
}

inline void ExpectAt(const scene3d::TGLBaseSceneObject& o, double x, double y, double z)
{
    EXPECT_NEAR(o.Position.X(), x, Tol);
    EXPECT_NEAR(o.Position.Y(), y, Tol);
    EXPECT_NEAR(o.Position.Z(), z, Tol);
}

inline void ExpectBox(const scene3d::TGLCube& c, double width, double height, double depth)
{
    EXPECT_NEAR(c.CubeWidth(), width, Tol);
    EXPECT_NEAR(c.CubeHeight(), height, Tol);
    EXPECT_NEAR(c.CubeDepth(), depth, Tol);
}

inline void ExpectCylinder(const scene3d::TGLCylinder& c, double bottom, double top, double height)
{
    EXPECT_NEAR(c.BottomRadius(), bottom, Tol);
    EXPECT_NEAR(c.TopRadius(), top, Tol);
    EXPECT_NEAR(c.Height(), height, Tol);
}

inline void ExpectEmission(const scene3d::TGLSceneObject& o, double r, double g, double b, double a = 1.0)
{
    const scene3d::TColorVector& c = o.Material.FrontProperties.Emission.Color();
    EXPECT_NEAR(c.R, r, 1e-7);
    EXPECT_NEAR(c.G, g, 1e-7);
    EXPECT_NEAR(c.B, b, 1e-7);
    EXPECT_NEAR(c.A, a, 1e-7);
}

inline bool Textured(const scene3d::TGLSceneObject& o)
{
    return !o.Material.Texture.Disabled() && !o.Material.Texture.Image.Empty();
}

// A viewer without a panel: the scene model alone, no widget and no OpenGL.
struct ModelViewer {
    taviro::TArena arena;
    taviro::TSimulation3DViewer viewer{nullptr};
    ModelViewer()
    {
        viewer.SetArena(&arena);
        viewer.SetArenaFolder(ArenaDir());
    }
    scene3d::TGLBaseSceneObject* Child(int i) const { return viewer.World->Children(i); }
};

}  // namespace viewertest

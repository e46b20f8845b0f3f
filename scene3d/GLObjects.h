#pragma once
// The primitives of the scene, one class per kind. Sizes are in scene units
// (metres in the arena view), stored as single-precision floats.
#include <vector>

#include "scene3d/GLSceneObject.h"

namespace scene3d {

// Declares a property with a getter and a setter that notifies on change; the
// setter takes Arg and stores it converted to Type.
#define SCENE3D_PROPERTY(Type, Arg, Name, initial)                                                                     \
public:                                                                                                                \
    Type Name() const { return Name##_; }                                                                              \
    void Set##Name(Arg value)                                                                                          \
    {                                                                                                                  \
        const Type v = Type(value);                                                                                    \
        if (v == Name##_)                                                                                              \
            return;                                                                                                    \
        Name##_ = v;                                                                                                   \
        NotifyChange(TGLChange::Appearance);                                                                           \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    Type Name##_ = initial;                                                                                            \
                                                                                                                       \
public:

#define SCENE3D_FLOAT_PROPERTY(Name, initial) SCENE3D_PROPERTY(float, double, Name, initial)
#define SCENE3D_INT_PROPERTY(Name, initial) SCENE3D_PROPERTY(int, int, Name, initial)

// An invisible group: a parent for other objects and a camera target.
class TGLDummyCube : public TGLBaseSceneObject {
    SCENE3D_FLOAT_PROPERTY(CubeSize, 1.0f)
    SCENE3D_CONCRETE(TGLDummyCube)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;
};

// A rectangle in its own X-Y plane, centred on its position, drawn from both
// sides. A texture repeats XTiles times along X and YTiles times along Y.
class TGLPlane : public TGLSceneObject {
    SCENE3D_FLOAT_PROPERTY(Width, 1.0f)
    SCENE3D_FLOAT_PROPERTY(Height, 1.0f)
    SCENE3D_INT_PROPERTY(XTiles, 1)
    SCENE3D_INT_PROPERTY(YTiles, 1)
    SCENE3D_CONCRETE(TGLPlane)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;
};

// A box centred on its position: CubeWidth along X, CubeHeight along Y,
// CubeDepth along Z.
class TGLCube : public TGLSceneObject {
    SCENE3D_FLOAT_PROPERTY(CubeWidth, 1.0f)
    SCENE3D_FLOAT_PROPERTY(CubeHeight, 1.0f)
    SCENE3D_FLOAT_PROPERTY(CubeDepth, 1.0f)
    SCENE3D_CONCRETE(TGLCube)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;
};

// A closed cylinder or cone frustum standing along Y, centred on its position.
class TGLCylinder : public TGLSceneObject {
    SCENE3D_FLOAT_PROPERTY(BottomRadius, 0.5f)
    SCENE3D_FLOAT_PROPERTY(TopRadius, 0.5f)
    SCENE3D_FLOAT_PROPERTY(Height, 1.0f)
    SCENE3D_INT_PROPERTY(Slices, 16)
    SCENE3D_INT_PROPERTY(Stacks, 4)
    SCENE3D_CONCRETE(TGLCylinder)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;
};

class TGLSphere : public TGLSceneObject {
    SCENE3D_FLOAT_PROPERTY(Radius, 0.5f)
    SCENE3D_INT_PROPERTY(Slices, 16)
    SCENE3D_INT_PROPERTY(Stacks, 16)
    SCENE3D_CONCRETE(TGLSphere)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;
};

// Which parts an arrow line has.
enum TArrowLinePart : unsigned { alLine = 1, alTopArrow = 2, alBottomArrow = 4 };

// An arrow along the object's own Z axis, centred on its position: a shaft of
// Height with cone heads at the top (+Z) and/or the bottom.
class TGLArrowLine : public TGLSceneObject {
    SCENE3D_FLOAT_PROPERTY(Height, 1.0f)
    SCENE3D_FLOAT_PROPERTY(BottomRadius, 0.1f)
    SCENE3D_FLOAT_PROPERTY(TopRadius, 0.1f)
    SCENE3D_FLOAT_PROPERTY(TopArrowHeadHeight, 0.5f)
    SCENE3D_FLOAT_PROPERTY(TopArrowHeadRadius, 0.2f)
    SCENE3D_FLOAT_PROPERTY(BottomArrowHeadHeight, 0.5f)
    SCENE3D_FLOAT_PROPERTY(BottomArrowHeadRadius, 0.2f)
    SCENE3D_INT_PROPERTY(Slices, 16)
    SCENE3D_INT_PROPERTY(Parts, int(alLine | alTopArrow))
    SCENE3D_CONCRETE(TGLArrowLine)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;
};

// How the nodes of a line are marked.
enum TLineNodesAspect { lnaInvisible, lnaAxes, lnaCube };

class TGLLines;

// The node list of a line: 0-based points in the line's own frame.
class TGLLinesNodes {
public:
    explicit TGLLinesNodes(TGLChangeSink* owner) : Owner_(owner) {}
    TGLLinesNodes(const TGLLinesNodes&) = delete;
    TGLLinesNodes& operator=(const TGLLinesNodes& other);

    int Count() const { return int(Nodes_.size()); }
    // Adds a node and returns it.
    TGLCoordinates& Add(double x, double y, double z);
    // An index out of range is an assertion.
    TGLCoordinates& operator[](int index);
    const TGLCoordinates& operator[](int index) const;
    void Clear();

private:
    TGLChangeSink* Owner_;
    std::vector<std::unique_ptr<TGLCoordinates>> Nodes_;
};

// A polyline through its nodes, unlit, in LineColor, LineWidth pixels wide and
// stippled by the 16-bit LinePattern (0xFFFF is solid).
class TGLLines : public TGLSceneObject {
public:
    TGLLines() : Nodes(this), LineColor(this, {1, 1, 1, 1}) {}
    TGLLinesNodes Nodes;
    TGLColor LineColor;
    unsigned short LinePattern() const { return Pattern_; }
    void SetLinePattern(unsigned short pattern);
    TLineNodesAspect NodesAspect() const { return Aspect_; }
    void SetNodesAspect(TLineNodesAspect aspect);
    void AddNode(double x, double y, double z) { Nodes.Add(x, y, z); }
    SCENE3D_FLOAT_PROPERTY(LineWidth, 2.0f)
    SCENE3D_FLOAT_PROPERTY(NodeSize, 0.1f)
    SCENE3D_CONCRETE(TGLLines)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;

private:
    unsigned short Pattern_ = 0xFFFF;
    TLineNodesAspect Aspect_ = lnaAxes;
};

}  // namespace scene3d

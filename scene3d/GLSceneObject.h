#pragma once
// The scene tree: named objects that own their children. Building and changing
// the tree needs no OpenGL context; the renderer reads it when it paints.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "scene3d/GLCoordinates.h"
#include "scene3d/GLMaterial.h"

namespace scene3d {

class TGLScene;
class TGLCamera;

// Order in which an object draws its children.
enum TGLObjectsSorting { osInherited, osNone, osRenderFarthestFirst, osRenderBlendedLast, osRenderNearestFirst };
// Kept for the scene's callers; every object is drawn (no culling is done).
enum TGLVisibilityCulling { vcInherited, vcNone, vcObjectBased, vcHierarchical };

class TGLBaseSceneObject : public TGLChangeSink {
public:
    TGLBaseSceneObject();
    virtual ~TGLBaseSceneObject();
    TGLBaseSceneObject(const TGLBaseSceneObject&) = delete;
    TGLBaseSceneObject& operator=(const TGLBaseSceneObject&) = delete;

    // A deep copy without a parent: properties and copies of all children.
    std::unique_ptr<TGLBaseSceneObject> Clone() const;

    // Name: empty or a valid identifier, unique among the parent's children
    // without regard to letter case (EComponentError otherwise).
    const std::string& Name() const { return Name_; }
    void SetName(const std::string& name);

    // Tree. AddChild takes ownership and checks the child's name against its new
    // siblings; on failure the child is destroyed and nothing is added.
    TGLBaseSceneObject* AddChild(std::unique_ptr<TGLBaseSceneObject> child);
    // Creates an object of class T, names it (checked as SetName does) and adds it
    // as the last child.
    template <class T>
    T* AddNewChild(const std::string& name = {})
    {
        static_assert(std::is_base_of_v<TGLBaseSceneObject, T>);
        auto child = std::make_unique<T>();
        CheckComponentNameFor(name);
        static_cast<TGLBaseSceneObject*>(child.get())->Name_ = name;
        return static_cast<T*>(AddChild(std::move(child)));
    }
    // Detaches a direct child and hands it back (nullptr when it is not a child).
    std::unique_ptr<TGLBaseSceneObject> RemoveChild(TGLBaseSceneObject* child);
    void DeleteChildren();

    TGLBaseSceneObject* Parent() const { return Parent_; }
    int Count() const { return int(Children_.size()); }
    // 0-based, as the tree's child list; an index out of range is an assertion.
    TGLBaseSceneObject* Children(int index) const;
    int IndexOfChild(const TGLBaseSceneObject* child) const;
    // The scene this object belongs to, or nullptr while it is detached.
    TGLScene* Scene() const;

    // First object named `name` (letter case ignored): among the direct children
    // only, or else depth first through the whole subtree, each child before its
    // own children. nullptr when there is none.
    TGLBaseSceneObject* FindChild(const std::string& name, bool ownChildrenOnly) const;

    // Transformation relative to the parent. Angles in degrees: TurnAngle about
    // the vertical (Y) axis, PitchAngle about X, RollAngle about Z, applied as
    // turn, then pitch, then roll in the object's own frame.
    TGLCoordinates Position;
    TGLCoordinates Scale;
    float TurnAngle() const { return Turn_; }
    float PitchAngle() const { return Pitch_; }
    float RollAngle() const { return Roll_; }
    void SetTurnAngle(double degrees);
    void SetPitchAngle(double degrees);
    void SetRollAngle(double degrees);

    // The same orientation as axes in the parent's frame: the object's own Z axis
    // (its direction) and Y axis (its up). SetOrientation derives the three
    // angles from them; an up that is not perpendicular is straightened.
    TVector3 DirectionVector() const;
    TVector3 UpVector() const;
    void SetOrientation(const TVector3& direction, const TVector3& up);

    // An invisible object hides its whole subtree.
    bool Visible() const { return Visible_; }
    void SetVisible(bool value);

    TGLObjectsSorting ObjectsSorting() const { return Sorting_; }
    void SetObjectsSorting(TGLObjectsSorting value);
    TGLVisibilityCulling VisibilityCulling() const { return Culling_; }
    void SetVisibilityCulling(TGLVisibilityCulling value);

    TMatrix4 LocalMatrix() const;
    TMatrix4 AbsoluteMatrix() const;
    TVector3 AbsolutePosition() const;
    // Sets Position so that the object stands at p in scene coordinates.
    void SetAbsolutePosition(const TVector3& p);

    // Asks every viewer of the scene to repaint after a change that the setters
    // could not see.
    void StructureChanged();
    void TransformationChanged();

    void NotifyChange(TGLChange kind) override;

    // Objects that draw nothing themselves (groups, lights, cameras) say so.
    virtual bool HasGeometry() const { return false; }

protected:
    // Subclasses copy their own properties; children are copied by Clone.
    virtual std::unique_ptr<TGLBaseSceneObject> CreateEmpty() const = 0;
    virtual void AssignProperties(const TGLBaseSceneObject& source);

private:
    void CheckComponentNameFor(const std::string& name) const;

    std::string Name_;
    TGLBaseSceneObject* Parent_ = nullptr;
    TGLScene* Scene_ = nullptr;  // set on the scene's roots only
    // Cameras aiming at this object: they forget it when it goes.
    std::vector<TGLCamera*> TargetedBy_;
    std::vector<std::unique_ptr<TGLBaseSceneObject>> Children_;
    float Turn_ = 0, Pitch_ = 0, Roll_ = 0;
    bool Visible_ = true;
    TGLObjectsSorting Sorting_ = osInherited;
    TGLVisibilityCulling Culling_ = vcInherited;

    friend class TGLScene;
    friend class TGLCamera;
};

// An object with a material of its own: everything that draws.
class TGLSceneObject : public TGLBaseSceneObject {
public:
    TGLSceneObject() : Material(this) {}
    TGLMaterial Material;
    bool HasGeometry() const override { return true; }

protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;
};

// Declares CreateEmpty for a concrete class.
#define SCENE3D_CONCRETE(Class)                                                                                        \
protected:                                                                                                             \
    std::unique_ptr<TGLBaseSceneObject> CreateEmpty() const override { return std::make_unique<Class>(); }

}  // namespace scene3d

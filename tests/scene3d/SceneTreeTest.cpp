/*
 * Tests for a 3D scene tree. They cover which component names are accepted and whether they clash
 * among siblings, depth-first lookup, cloning and removal with owned children, turn, pitch and
 * roll transforms, single-precision storage, listener notification, defaults, height-field
 * sampling, angles derived from direction and up axes, and buffer destruction. Each test builds
 * its own TGLScene or object, adds children through Objects().AddNewChild and checks the results
 * with gtest. The tests share no state.
 */
#include "scene3d/GLErrors.h"
#include "scene3d/GLNames.h"
#include "scene3d/GLScene.h"
#include "scene3d/GLSceneBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <type_traits>

using namespace scene3d;

namespace {

// One parameter row: a candidate name and whether naming a new cube with it should succeed.
struct NameCase {
    const char* name;
    bool valid;
};

class NameValidity : public ::testing::TestWithParam<NameCase> {};

// A valid name must leave exactly one root object. An invalid one must throw EComponentError and
// add nothing, so the count check also shows that a failed add is rolled back.
TEST_P(NameValidity, CheckedWhenAnObjectIsNamed)
{
    const NameCase c = GetParam();
    TGLScene scene;
    if (c.valid) {
        EXPECT_NO_THROW(scene.Objects().AddNewChild<TGLCube>(c.name));
        EXPECT_EQ(scene.Objects().Count(), 1);
    } else {
        try {
            scene.Objects().AddNewChild<TGLCube>(c.name);
            FAIL() << "accepted " << c.name;
        } catch (const EComponentError& e) {
            // The message wraps the name in two single quotes on each side, e.g. "''2ndWall'' is
            // not a valid component name".
            EXPECT_EQ(std::string(e.what()), "''" + std::string(c.name) + "'' is not a valid component name");
        }
        EXPECT_EQ(scene.Objects().Count(), 0);
    }
}

// The rejected rows cover a leading digit, a space, a hyphen, escaped high bytes and a dot. The
// empty name is listed as accepted.
INSTANTIATE_TEST_SUITE_P(Names, NameValidity,
                         ::testing::Values(NameCase{"Robot", true}, NameCase{"_wall_2", true}, NameCase{"", true},
                                           NameCase{"IRSensorSphere1", true}, NameCase{"2ndWall", false},
                                           NameCase{"my wall", false}, NameCase{"wall-1", false},
                                           NameCase{"w\xc3\xa4nd", false}, NameCase{"a.b", false}));

// Names are compared without regard to case, so "ROBOT" clashes with "Robot". The message quotes
// the name being added, and the failed add leaves world with one child.
TEST(SceneTree, DuplicateNamesAmongSiblingsIgnoringCase)
{
    TGLScene scene;
    auto* world = scene.Objects().AddNewChild<TGLDummyCube>();
    world->AddNewChild<TGLCube>("Robot");
    try {
        world->AddNewChild<TGLCylinder>("ROBOT");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "A component named ROBOT already exists");
    }
    EXPECT_EQ(world->Count(), 1);
    // Unnamed parts never clash; the same name under another parent is free.
    world->AddNewChild<TGLCube>();
    // A second unnamed cube beside the first is allowed.
    world->AddNewChild<TGLCube>();
    auto* table = world->AddNewChild<TGLCube>("Table");
    // "Robot" already exists under world, but Table is a different parent, so this succeeds.
    EXPECT_NO_THROW(table->AddNewChild<TGLCube>("Robot"));
    // Renaming: to a sibling's name fails and keeps the old name; a change of
    // letter case of one's own name is fine.
    EXPECT_THROW(table->SetName("robot"), EComponentError);
    EXPECT_EQ(table->Name(), "Table");
    // The object is not compared with itself, so only its letter case changes.
    EXPECT_NO_THROW(table->SetName("TABLE"));
    EXPECT_EQ(table->Name(), "TABLE");
    // SetName applies the same validity check as AddNewChild, and a leading digit is rejected.
    EXPECT_THROW(table->SetName("9"), EComponentError);
    // Adding a named object made elsewhere checks it against its new siblings.
    auto loose = std::make_unique<TGLSphere>();
    loose->SetName("table");
    // The sphere's "table" clashes with the sibling now named "TABLE".
    EXPECT_THROW(world->AddChild(std::move(loose)), EComponentError);
    // Four children: Robot, two unnamed cubes and TABLE. The rejected sphere was not added.
    EXPECT_EQ(world->Count(), 4);
}

TEST(SceneTree, FindChildDepthFirstIgnoringCase)
{
    TGLScene scene;
    auto* world = scene.Objects().AddNewChild<TGLDummyCube>();
    auto* body = world->AddNewChild<TGLCylinder>("Robot");
    auto* wheel = body->AddNewChild<TGLCylinder>();
    auto* unnamedGroup = world->AddNewChild<TGLCube>();
    auto* wall = world->AddNewChild<TGLCube>("Wall1");
    auto* paper = wall->AddNewChild<TGLPlane>("Paper");

    // The second argument limits the search to direct children. With false, the whole subtree is
    // searched.
    EXPECT_EQ(world->FindChild("robot", false), body);
    EXPECT_EQ(world->FindChild("WALL1", true), wall);
    EXPECT_EQ(world->FindChild("paper", false), paper);
    // Paper sits two levels below world, so a direct-children search misses it.
    EXPECT_EQ(world->FindChild("paper", true), nullptr);
    EXPECT_EQ(world->FindChild("nothing", false), nullptr);
    // Each child comes before its own children and before later siblings: the
    // empty name meets the body's wheel before the unnamed group.
    EXPECT_EQ(world->FindChild("", false), wheel);
    // Direct children only: body is named, so the first unnamed direct child is unnamedGroup.
    EXPECT_EQ(world->FindChild("", true), unnamedGroup);
    // A root-level object beside World is not below it.
    scene.Objects().AddNewChild<TGLPlane>("Floor");
    // Floor is world's sibling under the scene root, outside world's subtree.
    EXPECT_EQ(world->FindChild("Floor", false), nullptr);
}

TEST(SceneTree, RemoveAndCloneOwnTheirChildren)
{
    TGLScene scene;
    auto* top = scene.Objects().AddNewChild<TGLCube>("Top");
    top->SetCubeWidth(2.5);
    top->Material.FrontProperties.Emission.SetColor(0.5, 0.25, 1.0);
    auto* leg = top->AddNewChild<TGLCube>();
    leg->Position.SetPoint(1, -0.35, 0.5);

    // Clone copies the whole subtree, including the name, size, material and children.
    std::unique_ptr<TGLBaseSceneObject> copy = top->Clone();
    auto* copyTop = dynamic_cast<TGLCube*>(copy.get());
    ASSERT_NE(copyTop, nullptr);
    EXPECT_EQ(copyTop->Name(), "Top");
    EXPECT_EQ(copyTop->CubeWidth(), 2.5f);
    // SetColor with three components gives alpha 1.0.
    EXPECT_EQ(copyTop->Material.FrontProperties.Emission.Color(), (TColorVector{0.5f, 0.25f, 1.0f, 1.0f}));
    ASSERT_EQ(copyTop->Count(), 1);
    // The cloned child is a new object, not the original leg.
    EXPECT_NE(copyTop->Children(0), leg);
    EXPECT_EQ(copyTop->Children(0)->Position.Y(), -0.35f);
    // The clone belongs to no scene until it is added to one.
    EXPECT_EQ(copyTop->Scene(), nullptr);

    // RemoveChild hands ownership back as a unique_ptr, detaches the object from its parent and
    // keeps its own children.
    std::unique_ptr<TGLBaseSceneObject> removed = scene.Objects().RemoveChild(top);
    EXPECT_EQ(scene.Objects().Count(), 0);
    EXPECT_EQ(removed->Parent(), nullptr);
    EXPECT_EQ(removed->Count(), 1);
    // Index 1 is out of range for a single child and raises an assertion exception rather than
    // undefined access.
    EXPECT_THROW(removed->Children(1), platform::EAssertionFailed);
}

// Compares each component within 1e-6 to absorb float rounding from the matrix math.
void ExpectNear(const TVector3& v, double x, double y, double z)
{
    EXPECT_NEAR(v.X, x, 1e-6);
    EXPECT_NEAR(v.Y, y, 1e-6);
    EXPECT_NEAR(v.Z, z, 1e-6);
}

TEST(SceneTree, TransformsTurnPitchAndParentFrames)
{
    TGLScene scene;
    auto* root = scene.Objects().AddNewChild<TGLCube>("Root");
    root->Position.SetPoint(1, 2, 3);
    root->SetTurnAngle(90);
    auto* child = root->AddNewChild<TGLCube>();
    child->Position.SetPoint(1, 0, 0);
    // A positive turn takes the object's X axis toward scene -Z (the arena's +y).
    ExpectNear(child->AbsolutePosition(), 1, 2, 2);

    root->SetTurnAngle(30);
    // At 30 the X axis maps to (cos 30, 0, -sin 30) = (0.866..., 0, -0.5).
    ExpectNear(root->AbsoluteMatrix().TransformVector({1, 0, 0}), std::sqrt(3.0) / 2, 0, -0.5);

    // Pitch 90: a cylinder's axis (Y) goes to +Z; a plane's normal (Z) to -Y.
    auto* wheel = scene.Objects().AddNewChild<TGLCylinder>();
    wheel->SetPitchAngle(90);
    ExpectNear(wheel->AbsoluteMatrix().TransformVector({0, 1, 0}), 0, 0, 1);
    ExpectNear(wheel->AbsoluteMatrix().TransformVector({0, 0, 1}), 0, -1, 0);
    // Roll 90 turns the up vector to -X.
    auto* rolled = scene.Objects().AddNewChild<TGLPlane>();
    rolled->SetRollAngle(90);
    ExpectNear(rolled->AbsoluteMatrix().TransformVector({0, 1, 0}), -1, 0, 0);

    // Absolute placement under a turned, moved parent.
    child->SetAbsolutePosition({4, 5, 6});
    ExpectNear(child->AbsolutePosition(), 4, 5, 6);
}

// Setters take doubles but store floats, so each reading equals the double rounded once to float.
TEST(SceneTree, ValuesAreStoredInSinglePrecision)
{
    TGLCube cube;
    cube.Position.SetPoint(0.1, 1.0 / 3.0, -2.7);
    EXPECT_EQ(cube.Position.X(), 0.1f);
    EXPECT_EQ(cube.Position.Y(), float(1.0 / 3.0));
    cube.SetTurnAngle(57.29577951308232);
    EXPECT_EQ(cube.TurnAngle(), float(57.29577951308232));
    cube.Position.Translate({0.2, 0, 0});
    // Translate adds the double offset to the stored float X and rounds the sum back to float.
    EXPECT_EQ(cube.Position.X(), float(double(0.1f) + 0.2));
}

// Counts SceneChanged calls and records whether the scene reported its destruction.
class CountingListener : public TGLSceneListener {
public:
    int changes = 0;
    bool destroyed = false;
    void SceneChanged(TGLChange) override { ++changes; }
    void SceneDestroyed() override { destroyed = true; }
};

// The listener outlives the scene so that SceneDestroyed can be seen after the scene's scope ends.
TEST(SceneTree, OnlyRealChangesNotify)
{
    CountingListener listener;
    {
        TGLScene scene;
        scene.AddListener(&listener);
        auto* sphere = scene.Objects().AddNewChild<TGLSphere>("S");
        auto* lines = scene.Objects().AddNewChild<TGLLines>("L");
        lines->AddNode(0, 0, 0);
        lines->AddNode(1, 0, 0);
        sphere->Position.SetPoint(1, 2, 3);
        sphere->SetTurnAngle(45);
        sphere->Material.FrontProperties.Emission.SetColor(0.7, 0, 0, 1);
        sphere->SetVisible(false);
        const int before = listener.changes;
        EXPECT_GT(before, 0);

        // The same values again: nothing to repaint.
        sphere->Position.SetPoint(1, 2, 3);
        sphere->SetTurnAngle(45);
        sphere->Material.FrontProperties.Emission.SetColor(0.7, 0, 0, 1);
        sphere->SetVisible(false);
        lines->Nodes[1].SetPoint(1, 0, 0);
        // The test expects no notification here, so the sphere's radius already equals 0.5.
        sphere->SetRadius(0.5);
        EXPECT_EQ(listener.changes, before);

        // Changing the node's z from 0 to 0.5 is a real change and gives exactly one notification.
        lines->Nodes[1].SetPoint(1, 0, 0.5);
        EXPECT_EQ(listener.changes, before + 1);
        // Only two nodes exist. Index 2 throws without notifying.
        EXPECT_THROW(lines->Nodes[2], platform::EAssertionFailed);
        sphere->TransformationChanged();
        scene.Objects().StructureChanged();
        // TransformationChanged and StructureChanged notify unconditionally, adding one each to
        // reach before + 3.
        EXPECT_EQ(listener.changes, before + 3);
        // The listener was attached before any change, so the scene's own counter matches the
        // listener's count.
        EXPECT_EQ(scene.ChangeCount(), (unsigned long)(before + 3));
    }
    EXPECT_TRUE(listener.destroyed);
}

TEST(SceneTree, DefaultsOfTheScene)
{
    TGLScene scene;
    EXPECT_EQ(scene.ObjectsSorting(), osRenderBlendedLast);
    TGLCylinder cyl;
    EXPECT_EQ(cyl.Slices(), 16);
    EXPECT_EQ(cyl.Stacks(), 4);
    EXPECT_TRUE(cyl.Material.Texture.Disabled());
    EXPECT_EQ(cyl.Material.BlendingMode(), bmOpaque);
    EXPECT_EQ(cyl.Material.FrontProperties.Emission.Color(), (TColorVector{0, 0, 0, 1}));
    TGLLines lines;
    EXPECT_EQ(lines.LinePattern(), 0xFFFF);
    // The low byte is read as red: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF, with alpha 1.
    EXPECT_EQ(ColorFromWinColor(0x00FF8040), (TColorVector{0x40 / 255.0f, 0x80 / 255.0f, 1.0f, 1.0f}));
}

}  // namespace

#include "scene3d/GLHeightField.h"

namespace {

TEST(HeightField, SamplesTheGridWhenTheCallbackIsAttached)
{
    TGLHeightField field;
    // The count is (max - min) / step + 1: 3 / (3/79) + 1 = 80.
    field.SetXSamplingScale(0, 3, 3.0 / 79);  // the surface plot's grid: 80 samples
    // (1 - (-1)) / 0.5 + 1 = 5.
    field.SetYSamplingScale(-1, 1, 0.5);      // 5 samples
    EXPECT_EQ(field.XSamplingScale().Count(), 80);
    // No samples exist until a height callback is attached.
    EXPECT_TRUE(field.Samples().empty());
    int calls = 0;
    field.SetOnGetHeight([&](float x, float y, float& z, TColorVector& c) {
        ++calls;
        z = x + 10 * y;
        c = {0, 0, 1, 1};
    });
    // Attaching the callback samples the grid at once, one call per point.
    EXPECT_EQ(calls, 80 * 5);
    ASSERT_EQ(field.SamplesX(), 80);
    ASSERT_EQ(field.SamplesY(), 5);
    const auto& last = field.Samples().back();
    EXPECT_NEAR(last.x, 3.0f, 1e-5);
    // The last sample is the corner (3, 1), where z = 3 + 10 = 13.
    EXPECT_EQ(last.y, 1.0f);
    EXPECT_NEAR(last.z, 13.0f, 1e-4);
    // The plane z = x + 10y has normal (-1, -10, 1)/sqrt(102).
    const auto& mid = field.Samples()[2 * 80 + 40];
    EXPECT_NEAR(mid.nx, -1 / std::sqrt(102.0), 1e-5);
    EXPECT_NEAR(mid.ny, -10 / std::sqrt(102.0), 1e-5);

    // A callback that raises leaves the old surface and callback in place.
    EXPECT_THROW(field.SetOnGetHeight([](float, float, float&, TColorVector&) { throw EComponentError("bad"); }),
                 EComponentError);
    // The throwing callback did not replace the 80-by-5 surface.
    EXPECT_EQ(field.SamplesX(), 80);
    EXPECT_TRUE(bool(field.OnGetHeight()));
    // A step of 0 gives one sample instead of dividing by zero.
    field.SetYSamplingScale(0, 1, 0);
    EXPECT_EQ(field.SamplesY(), 1);
    // A null callback clears the sampled surface.
    field.SetOnGetHeight(nullptr);
    EXPECT_TRUE(field.Samples().empty());
}

}  // namespace

namespace {

// Input axes and the expected angles in degrees, worked out by hand.
struct OrientationCase {
    TVector3 direction, up;
    double turn, pitch, roll;  // by hand
};

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(Orientation, AxesGiveTheAngles)
{
    const OrientationCase c = GetParam();
    TGLArrowLine arrow;
    // SetOrientation derives turn, pitch and roll from the direction and up vectors.
    arrow.SetOrientation(c.direction, c.up);
    EXPECT_NEAR(arrow.TurnAngle(), c.turn, 1e-4);
    EXPECT_NEAR(arrow.PitchAngle(), c.pitch, 1e-4);
    EXPECT_NEAR(arrow.RollAngle(), c.roll, 1e-4);
    // The stored direction is compared with the normalized input, so a length-2 direction still
    // matches.
    const TVector3 d = Normalized(c.direction), u = arrow.UpVector();
    EXPECT_NEAR(arrow.DirectionVector().X, d.X, 1e-6);
    EXPECT_NEAR(arrow.DirectionVector().Y, d.Y, 1e-6);
    EXPECT_NEAR(arrow.DirectionVector().Z, d.Z, 1e-6);
    // The stored up must equal the input up with its part along the direction removed, then
    // normalized.
    EXPECT_NEAR(Dot(u, Normalized(c.up - Dot(c.up, d) * d)), 1.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(SceneTree, Orientation,
                         ::testing::Values(
                             // The surface plot: a height field rolled by 90 (up (-1, 0, 0)).
                             OrientationCase{{0, 0, 1}, {-1, 0, 0}, 0, 0, 90},
                             // Its x arrow: along +x with up (0, 0, -1).
                             OrientationCase{{1, 0, 0}, {0, 0, -1}, 90, 0, -90},
                             // Its z arrow: along +z, default up.
                             OrientationCase{{0, 0, 1}, {0, 1, 0}, 0, 0, 0},
                             // Straight up, looking with up toward -z.
                             OrientationCase{{0, 2, 0}, {0, 0, -1}, 0, -90, 0},
                             // An up that leans toward the direction is straightened.
                             OrientationCase{{0, 0, -1}, {0, 1, 0.5}, 180, 0, 0}));

// A buffer with more of its own is destroyed whole through the base pointer its
// owner holds.
TEST(SceneBuffer, DerivedBufferIsDestroyedWhole)
{
    // Fails at compile time if deleting a derived buffer through a base pointer would skip the
    // derived destructor.
    static_assert(std::has_virtual_destructor_v<TGLSceneBuffer>);
    struct Counting : TGLSceneBuffer {
        explicit Counting(int& destroyed) : Destroyed(destroyed) {}
        ~Counting() override { ++Destroyed; }
        int& Destroyed;
    };
    int destroyed = 0;
    std::unique_ptr<TGLSceneBuffer> buffer = std::make_unique<Counting>(destroyed);
    buffer.reset();
    // Resetting the base-typed pointer ran the derived destructor exactly once.
    EXPECT_EQ(destroyed, 1);
}

}  // namespace

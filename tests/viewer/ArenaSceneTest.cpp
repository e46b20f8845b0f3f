// The arena reader and the 3D view agree on what a view makes of an arena
// (simulation/ArenaScene.h): the parts each object makes, and the names the
// view gives parts of its own, which no arena object may take.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Identifiers.h"
#include "simulation/ArenaScene.h"
#include "simulation/DefaultRobot.h"
#include "tests/viewer/ViewerTestSupport.h"

using namespace taviro;
using namespace scene3d;
using namespace viewertest;

namespace {

int NodesBelow(const TGLBaseSceneObject& node)
{
    int n = 0;
    for (int i = 0; i < node.Count(); ++i)
        n += 1 + NodesBelow(*node.Children(i));
    return n;
}

TEST(ArenaScene, PartCountsAreWhatTheViewBuilds)
{
    struct Case {
        const char* what;
        std::function<void(TArena&)> make;
    };
    const Case cases[] = {
        {"basic floor", [](TArena& a) { Make<TBasicFloor>(a, "O", 0, 0, 0); }},
        {"floor", [](TArena& a) { Make<TFloor>(a, "O", 0, 0, 0); }},
        {"covered floor", [](TArena& a) { Make<TFloor>(a, "O", 0, 0, 0).HasCover = true; }},
        {"wall", [](TArena& a) { Make<TWall>(a, "O", 0, 0, 0); }},
        {"papered wall", [](TArena& a) { Make<TWall>(a, "O", 0, 0, 0).HasWallPaper = true; }},
        {"opening", [](TArena& a) { Make<TOpening>(a, "O", 0, 0, 0); }},
        {"table", [](TArena& a) { Make<TStandardTable>(a, "O", 0, 0, 0); }},
        {"book shelf", [](TArena& a) { Make<TStandardBookShelf>(a, "O", 0, 0, 0); }},
        {"book shelf with shelves and surfaces",
         [](TArena& a) {
             auto& b = Make<TStandardBookShelf>(a, "O", 0, 0, 0);
             b.NumberOfShelves = MaxRepeatedParts;
             b.HasSurfaces = true;
         }},
        {"book shelf of fewer than no shelves",
         [](TArena& a) { Make<TStandardBookShelf>(a, "O", 0, 0, 0).NumberOfShelves = -4; }},
        {"chair", [](TArena& a) { Make<TOfficeChair>(a, "O", 0, 0, 0); }},
        {"sofa", [](TArena& a) { Make<TStandardSofa>(a, "O", 0, 0, 0); }},
        {"sofa of three seats", [](TArena& a) { Make<TStandardSofa>(a, "O", 0, 0, 0).NumberOfSeats = 3; }},
        {"sofa of fewer than no seats", [](TArena& a) { Make<TStandardSofa>(a, "O", 0, 0, 0).NumberOfSeats = -1; }},
        {"cylinder", [](TArena& a) { Make<TCylinderZ>(a, "O", 0, 0, 0); }},
        {"can", [](TArena& a) { Make<TSoftDrinkCan>(a, "O", 0, 0, 0); }},
        {"obstacle can", [](TArena& a) { Make<TSoftDrinkCanZ>(a, "O", 0, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelViewer m;
        const int fixed = NodesBelow(m.viewer.Scene->Objects());
        c.make(m.arena);
        m.viewer.Generate3DArena();
        EXPECT_EQ(NodesBelow(m.viewer.Scene->Objects()) - fixed, ScenePartCount(m.arena.GetObject(1)));
    }
}

// Every part the view names itself beside the arena's objects carries a name
// the arena reader refuses for an object.
TEST(ArenaScene, TheRobotsPartNamesAreNoObjectNames)
{
    ModelViewer m;
    TDefaultRobot r = CreateDefaultRobot();
    m.viewer.GenerateRobot(*r.Robot);
    int named = 0;
    for (int i = 0; i < m.viewer.World->Count(); ++i) {
        const std::string& name = m.Child(i)->Name();
        if (name.empty())
            continue;
        ++named;
        SCOPED_TRACE(name);
        EXPECT_NE(ObjectNameFault(name), "");
        EXPECT_NE(ObjectNameFault(platform::LowerCase(name)), "");
    }
    EXPECT_EQ(named, 1 + 3 * 3);
    EXPECT_EQ(ObjectNameFault("Post1"), "");
}

}  // namespace

// The arena file reader on any text, with its word log; and the 3D view of
// every arena it accepts, which must take all its names and make the parts the
// reader counted.
#include "fuzz/FuzzTargets.h"
#include "fuzz/MemoryFile.h"

#include "platform/Exceptions.h"
#include "scene3d/GLErrors.h"
#include "simulation/Arena.h"
#include "simulation/ArenaScene.h"
#include "viewer/Simulation3DViewer.h"

#include <string>
#include <vector>

namespace fuzz {

namespace {

int NodesBelow(const scene3d::TGLBaseSceneObject& node)
{
    int n = 0;
    for (int i = 0; i < node.Count(); ++i)
        n += 1 + NodesBelow(*node.Children(i));
    return n;
}

// The view of the arena, without its textures: they would be files read from
// anywhere, and what a picture holds is the picture targets' business.
void BuildView(taviro::TArena& arena)
{
    const auto clearCan = [](auto* can) {
        if (can != nullptr) {
            can->SlopeTexture.clear();
            can->TopBottomTexture.clear();
        }
    };
    long long parts = 0;
    for (int i = 1; i <= arena.GetNumberOfObjects(); ++i) {
        taviro::TArenaObject& o = arena.GetObject(i);
        o.Texture.clear();
        clearCan(dynamic_cast<taviro::TSoftDrinkCan*>(&o));
        clearCan(dynamic_cast<taviro::TSoftDrinkCanZ*>(&o));
        parts += taviro::ScenePartCount(o);
    }
    Expect(parts <= taviro::MaxArenaSceneParts, "no more scene parts than an arena may make");
    taviro::TSimulation3DViewer view(nullptr);
    view.SetArena(&arena);
    const int fixed = NodesBelow(view.Scene->Objects());
    try {
        view.Generate3DArena();
    } catch (const scene3d::EComponentError&) {
        Expect(false, "the view takes every name the reader accepts");
    } catch (const platform::Exception&) {
        return;  // a texture tile the view cannot count
    }
    Expect(NodesBelow(view.Scene->Objects()) - fixed == parts, "the view makes the parts the reader counted");
}

}  // namespace

void FuzzArenaReader(const std::uint8_t* data, std::size_t size)
{
    static TMemoryFile file("arena");
    const std::string path = file.Write(data, size);
    std::vector<std::string> log;
    try {
        taviro::TArena arena(path, &log);
        Expect(arena.InitialStates().size() == static_cast<std::size_t>(arena.GetNumberOfObjects()),
               "an initial state for every object");
        Expect(arena.Obstacles().size() <= static_cast<std::size_t>(arena.GetNumberOfObjects()),
               "no more obstacles than objects");
        arena.MoveObjects(0.01);
        arena.RestoreInitialState();
        BuildView(arena);
    } catch (const platform::EFileError&) {
    }
}

}  // namespace fuzz

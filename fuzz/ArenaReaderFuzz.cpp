// The arena file reader on any text, with its word log; and the 3D view of
// every arena it accepts, which must build it whole: take all its names, lay
// all its texture tiles and make the parts the reader counted.
#include "fuzz/FuzzTargets.h"
#include "fuzz/MemoryFile.h"

#include "platform/Exceptions.h"
#include "simulation/Arena.h"
#include "simulation/ArenaScene.h"
#include "viewer/Simulation3DViewer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fuzz {

namespace {

int NodesBelow(const scene3d::TGLBaseSceneObject& node)
{
    int n = 0;
    for (int i = 0; i < node.Count(); ++i)
        n += 1 + NodesBelow(*node.Children(i));
    return n;
}

// A 2 x 2 picture of the target's own, written once and removed at exit: every
// texture an arena names is taken to be it. The view then lays the tiles of
// every textured object as it would, and never reads a file the input names
// (what a picture holds is the picture targets' business).
class TOwnTexture {
public:
    TOwnTexture()
        : Folder_(std::filesystem::temp_directory_path() / ("fuzz-arena-" + std::to_string(::getpid()))),
          File_((Folder_ / "tile.bmp").string())
    {
        std::filesystem::create_directories(Folder_);
        // clang-format off
        const std::uint8_t bmp[] = {
            // BITMAPFILEHEADER: 70 bytes, pixels from byte 54
            'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
            // BITMAPINFOHEADER: 2 x 2, one plane, 24 bits, no compression, 16 bytes of pixels
            40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
            0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            // two rows of two pixels (blue, green, red), each padded to 8 bytes
            0, 0, 255, 0, 255, 0, 0, 0,
            255, 0, 0, 255, 255, 255, 0, 0,
        };
        // clang-format on
        std::ofstream out(File_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bmp), sizeof bmp);
        Expect(out.good(), "the target's texture cannot be written");
    }
    ~TOwnTexture()
    {
        std::error_code ec;
        std::filesystem::remove_all(Folder_, ec);
    }
    TOwnTexture(const TOwnTexture&) = delete;
    TOwnTexture& operator=(const TOwnTexture&) = delete;

    const std::string& File() const { return File_; }

private:
    std::filesystem::path Folder_;
    std::string File_;
};

void Retexture(std::string& name, const std::string& own)
{
    if (!name.empty())
        name = own;
}

// The view of the arena, with its textures taken to be the target's own. Any
// refusal by the view of an arena the reader accepted is a finding.
void BuildView(taviro::TArena& arena)
{
    static const TOwnTexture texture;
    const auto retextureCan = [&](auto* can) {
        if (can != nullptr) {
            Retexture(can->SlopeTexture, texture.File());
            Retexture(can->TopBottomTexture, texture.File());
        }
    };
    long long parts = 0;
    for (int i = 1; i <= arena.GetNumberOfObjects(); ++i) {
        taviro::TArenaObject& o = arena.GetObject(i);
        Retexture(o.Texture, texture.File());
        retextureCan(dynamic_cast<taviro::TSoftDrinkCan*>(&o));
        retextureCan(dynamic_cast<taviro::TSoftDrinkCanZ*>(&o));
        parts += taviro::ScenePartCount(o);
    }
    Expect(parts <= taviro::MaxArenaSceneParts, "no more scene parts than an arena may make");
    taviro::TSimulation3DViewer view(nullptr);
    view.SetArena(&arena);
    const int fixed = NodesBelow(view.Scene->Objects());
    try {
        view.Generate3DArena();
    } catch (const platform::Exception& e) {
        throw EFuzzFinding(std::string("the view refuses an arena the reader accepts: ") + e.what());
    }
    Expect(NodesBelow(view.Scene->Objects()) - fixed == parts, "the view makes the parts the reader counted");
}

}  // namespace

void FuzzArenaReader(const std::uint8_t* data, std::size_t size)
{
    static TMemoryFile file("arena");
    const std::string path = file.Write(data, size);
    std::vector<std::string> log;
    std::unique_ptr<taviro::TArena> arena;
    try {
        arena = std::make_unique<taviro::TArena>(path, &log);
    } catch (const platform::EFileError&) {
        return;
    }
    Expect(arena->InitialStates().size() == static_cast<std::size_t>(arena->GetNumberOfObjects()),
           "an initial state for every object");
    Expect(arena->Obstacles().size() <= static_cast<std::size_t>(arena->GetNumberOfObjects()),
           "no more obstacles than objects");
    arena->MoveObjects(0.01);
    arena->RestoreInitialState();
    BuildView(*arena);
}

}  // namespace fuzz

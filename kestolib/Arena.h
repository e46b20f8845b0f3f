#pragma once
// The arena is the simulation layer's world model and file reader, reused as it
// is. Here its obstacles (upright cylinders) stand still.
#include "simulation/Arena.h"

namespace kesto {

// An arena read from a file remembers the file (FileName), so the 3D view finds
// the textures it names beside it.
class TArena : public taviro::TArena {
public:
    TArena() = default;
    // Reads the arena file; a malformed or unreadable file raises
    // platform::EFileError naming the file and the line.
    explicit TArena(const std::string& fileName, std::vector<std::string>* log = nullptr)
        : taviro::TArena(fileName, log)
    {
    }
};
using TArenaObject = taviro::TArenaObject;
using TCylinderZ = taviro::TCylinderZ;
using TBasicFloor = taviro::TBasicFloor;

}  // namespace kesto

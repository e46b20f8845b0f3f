// The arena file reader on any text, with its word log.
#include "fuzz/FuzzTargets.h"
#include "fuzz/MemoryFile.h"

#include "platform/Exceptions.h"
#include "simulation/Arena.h"

#include <string>
#include <vector>

namespace fuzz {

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
    } catch (const platform::EFileError&) {
    }
}

}  // namespace fuzz

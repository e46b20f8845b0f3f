// The arena file reader on any text, with its word log.
#include "fuzz/FuzzTargets.h"

#include "platform/Exceptions.h"
#include "simulation/Arena.h"

#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace fuzz {

namespace {

// The reader takes a file name: the bytes go to one in-memory file, rewritten
// for every input, so fuzzing never touches the disk.
class TMemoryFile {
public:
    TMemoryFile() : Fd_(::memfd_create("arena", 0)) { Expect(Fd_ >= 0, "memfd_create failed"); }
    ~TMemoryFile() { ::close(Fd_); }
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    std::string Write(const std::uint8_t* data, std::size_t size)
    {
        Expect(::ftruncate(Fd_, 0) == 0, "ftruncate failed");
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(Fd_, data + done, size - done, static_cast<off_t>(done));
            Expect(n > 0, "pwrite failed");
            done += static_cast<std::size_t>(n);
        }
        return "/proc/self/fd/" + std::to_string(Fd_);
    }

private:
    int Fd_;
};

}  // namespace

void FuzzArenaReader(const std::uint8_t* data, std::size_t size)
{
    static TMemoryFile file;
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

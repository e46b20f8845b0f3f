#pragma once
// Readers that take a file name get the fuzz input through one in-memory file,
// rewritten for every input, so fuzzing never touches the disk.
#include "fuzz/FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzz {

class TMemoryFile {
public:
    explicit TMemoryFile(const char* name) : Fd_(::memfd_create(name, 0)) { Expect(Fd_ >= 0, "memfd_create failed"); }
    ~TMemoryFile() { ::close(Fd_); }
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    // Replaces the content; returns a path that opens the file.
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

}  // namespace fuzz

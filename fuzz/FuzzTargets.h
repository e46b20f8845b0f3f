#pragma once
// Entry points of the fuzz targets. Each takes any bytes, feeds them to one
// reader and returns normally whatever the bytes are: an error the reader
// raises for bad input is the expected answer. A broken invariant raises
// EFuzzFinding; anything else escaping (a crash, a sanitizer report, another
// exception, running out of memory or time) is a finding too.
//
// libFuzzer programs (SUITE_FUZZ=ON) call them; the test suite replays the
// regression corpora through them with the normal compiler.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace fuzz {

class EFuzzFinding : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

using TFuzzEntry = void (*)(const std::uint8_t* data, std::size_t size);

void FuzzArenaReader(const std::uint8_t* data, std::size_t size);
void FuzzLineTokenizer(const std::uint8_t* data, std::size_t size);
void FuzzPolynomial(const std::uint8_t* data, std::size_t size);
void FuzzNumberText(const std::uint8_t* data, std::size_t size);
void FuzzBitmap(const std::uint8_t* data, std::size_t size);
void FuzzJpeg(const std::uint8_t* data, std::size_t size);
void FuzzRobotFile(const std::uint8_t* data, std::size_t size);
void FuzzSetupFile(const std::uint8_t* data, std::size_t size);

struct TFuzzTarget {
    const char* Name;  // also the folder of its corpora
    TFuzzEntry Entry;
};

inline constexpr TFuzzTarget kFuzzTargets[] = {
    {"arena_reader", FuzzArenaReader},
    {"line_tokenizer", FuzzLineTokenizer},
    {"polynomial", FuzzPolynomial},
    {"number_text", FuzzNumberText},
    {"bitmap", FuzzBitmap},
    {"jpeg", FuzzJpeg},
    {"robot_file", FuzzRobotFile},
    {"setup_file", FuzzSetupFile},
};

// Raises EFuzzFinding with `what` unless `condition` holds.
inline void Expect(bool condition, const char* what)
{
    if (!condition)
        throw EFuzzFinding(what);
}

}  // namespace fuzz

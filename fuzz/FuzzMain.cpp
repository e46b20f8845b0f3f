// The libFuzzer program of one target (FUZZ_ENTRY names its entry point). A
// broken invariant aborts, which libFuzzer reports as a crash with its input.
#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        fuzz::FUZZ_ENTRY(data, size);
    } catch (const fuzz::EFuzzFinding& e) {
        std::fprintf(stderr, "Fuzz finding: %s\n", e.what());
        std::abort();
    }
    return 0;
}

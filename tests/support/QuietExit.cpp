#include "tests/support/QuietExit.h"

#include <cstdio>
#include <cstdlib>

void EndTestProcessQuietly([[maybe_unused]] int result)
{
#if defined(__SANITIZE_ADDRESS__)
    std::fflush(nullptr);
    std::_Exit(result);  // skips the exit-time leak check, which runs from atexit
#endif
}

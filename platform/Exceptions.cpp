/*
 * Builds the texts of assertion failures and system error reasons.
 */
#include "platform/Exceptions.h"

#include <cstring>

namespace platform {

void RaiseAssertion(const char* expr, const char* file, int line)
{
    // Keeps the text after the last '/', so "optimizer/Population.cpp" becomes "Population.cpp".
    const char* base = std::strrchr(file, '/');
    base = base ? base + 1 : file;
    throw EAssertionFailed("Assertion failure (" + std::string(expr) + ", " + base + ", line " + std::to_string(line)
                           + ")");
}

std::string SystemReason(int error)
{
    // The reason comes from std::strerror for the given code.
    return error != 0 ? " (" + std::string(std::strerror(error)) + ")" : std::string();
}

}  // namespace platform

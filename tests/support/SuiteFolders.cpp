/*
 * Gives the suites' source, binary and artifacts folders, taken from the environment or from
 * fallbacks fixed at build time.
 */
#include "tests/support/SuiteFolders.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string FromEnvironment(const char* name, const char* fallback)
{
    const char* dir = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return dir && *dir ? dir : fallback;
}

}  // namespace

std::string SourceDir() { return FromEnvironment("SUITE_SOURCE_DIR", SUITE_SOURCE_DIR_FALLBACK); }

std::string BinaryDir() { return FromEnvironment("SUITE_BINARY_DIR", SUITE_BINARY_DIR_FALLBACK); }

std::string ArtifactsDir()
{
    const std::string dir = BinaryDir() + "/artifacts";
    // This throws if the folder cannot be made, and does nothing when it already exists.
    std::filesystem::create_directories(dir);
    return dir;
}

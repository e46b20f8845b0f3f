#pragma once

#include <string>

// Where the suites find their sample files and leave their pictures. test.sh
// (and CTest, for the source tree) say so through SUITE_SOURCE_DIR and
// SUITE_BINARY_DIR; a test program started by hand falls back to the trees it
// was configured from.
std::string SourceDir();
std::string BinaryDir();

// build/artifacts, made if it is not there yet: pictures for a person to look at.
std::string ArtifactsDir();

#pragma once
// "setup.txt": the arena and robot file paths the evolution window remembers
// between uses, two lines, kept in the program's folder with the paths written
// relative to it.
#include <optional>
#include <string>

namespace kestodemo {

struct TSetupPaths {
    std::string ArenaFileName;
    std::string RobotFileName;
};

inline constexpr const char* SetupFileName = "setup.txt";
// The longest line of a setup file, far beyond any path.
inline constexpr std::size_t MaxSetupLineLength = 64 * 1024;

// Reads folder/setup.txt; nothing when it does not exist. A missing line gives
// an empty path. Raises platform::EFileError naming the file when it exists but
// cannot be read.
std::optional<TSetupPaths> ReadSetupFile(const std::string& folder);
// The paths in the bytes of a setup file: UTF-8 text, the first line the
// arena, the second the robot, read through the shared line reader (CR LF,
// lone CR and lone LF each end a line). A line longer than any path raises
// platform::EFileError naming the file and the line.
TSetupPaths ParseSetupText(const std::string& bytes);

// Writes folder/setup.txt anew (whole or not at all), each path relative to the
// folder. Raises platform::EFileError naming the file when it cannot be written
// or a path would not read back (longer than MaxSetupLineLength).
void WriteSetupFile(const std::string& folder, const TSetupPaths& paths);

// An absolute path relative to the folder; a relative or empty path, or one
// with "." or ".." in it, unchanged.
std::string RelativeToFolder(const std::string& folder, const std::string& path);
// A relative path taken from the folder; an absolute or empty path unchanged.
std::string ResolveInFolder(const std::string& folder, const std::string& path);

}  // namespace kestodemo

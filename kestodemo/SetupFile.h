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

// The bytes of a line of a setup file, without its line end. A line longer
// than MaxSetupKeptLineLength is not kept, and reading stops there: neither it
// nor a line after it is known, and each names that line in TooLong.
struct TSetupLine {
    std::string Bytes;
    int TooLong = 0;  // 0: Bytes is the line
};

// A setup file's first two lines; nothing for a line the file does not have.
// Kept so that a line the window did not change is written back as it was,
// whatever it holds.
struct TSetupLines {
    std::optional<TSetupLine> Arena;
    std::optional<TSetupLine> Robot;
};

inline constexpr const char* SetupFileName = "setup.txt";
// The longest line of a setup file, far beyond any path.
inline constexpr std::size_t MaxSetupLineLength = 64 * 1024;
// The longest line kept to be written back: a longer one is no setup file's.
inline constexpr std::size_t MaxSetupKeptLineLength = 16 * MaxSetupLineLength;

// folder/setup.txt.
std::string SetupFilePath(const std::string& folder);

// Reads the first two lines of folder/setup.txt, every byte (CR LF, lone CR
// and lone LF each end a line); nothing when the file does not exist. Raises
// platform::EFileError naming the file when it exists but cannot be read or is
// no regular file (a named pipe is never opened: it would wait for a writer).
std::optional<TSetupLines> ReadSetupFile(const std::string& folder);
// The paths the lines name, as UTF-8 text; a missing line gives an empty
// path. A line longer than any path, or a path with a control character,
// raises platform::EFileError naming the file and the line.
TSetupPaths SetupPaths(const TSetupLines& lines, const std::string& fileName);
// The paths in the bytes of a setup file: SetupPaths of its lines.
TSetupPaths ParseSetupText(const std::string& bytes);

// Writes folder/setup.txt anew (whole or not at all): each line as kept, or
// else its path relative to the folder. Raises platform::EFileError naming the
// file (and the system's reason) when it is no regular file or cannot be
// written, or a path would not read back (longer than MaxSetupLineLength, or
// with a control character). A kept line that is not known leaves the file as
// it was: silently when every line is kept, else with that error.
void WriteSetupFile(const std::string& folder, const TSetupPaths& paths, const TSetupLines& kept = {});

// An absolute path relative to the folder; a relative or empty path, or one
// with "." or ".." in it, unchanged.
std::string RelativeToFolder(const std::string& folder, const std::string& path);
// A relative path taken from the folder; an absolute or empty path unchanged.
std::string ResolveInFolder(const std::string& folder, const std::string& path);

}  // namespace kestodemo

// kestodemo's setup file reader on any bytes: the paths it gives are single
// lines without control characters, what the program writes back from them
// reads back the same, and written relative to the program's folder they name
// the same files.
#include "fuzz/FuzzTargets.h"

#include "kestodemo/SetupFile.h"
#include "platform/Exceptions.h"
#include "platform/TextLineReader.h"

#include <filesystem>
#include <string>

namespace fuzz {

namespace {

// Both name the same file when their plain forms agree: on Linux a run of
// '/' is one, and a trailing '/' names nothing else.
bool SameFile(const std::string& a, const std::string& b)
{
    const auto plain = [](const std::string& path) {
        std::string single;
        for (const char c : path)
            if (c != '/' || single.empty() || single.back() != '/')
                single += c;
        std::string p = std::filesystem::path(single).lexically_normal().string();
        if (p.size() > 1 && p.back() == '/')
            p.pop_back();
        return p;
    };
    return plain(a) == plain(b);
}

}  // namespace

void FuzzSetupFile(const std::uint8_t* data, std::size_t size)
{
    kestodemo::TSetupPaths paths;
    try {
        paths = kestodemo::ParseSetupText(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const platform::EFileError& e) {
        // Only a line longer than any path, or a path with a control character, is refused.
        const std::string message = e.what();
        Expect(message.find("the line is longer than") != std::string::npos
                   || message.find("holds a control character") != std::string::npos,
               "a setup file is refused only for a line too long or a control character");
        Expect(platform::FindControlCharacter(message) == std::string::npos,
               "a message shows control characters escaped");
        return;
    }
    for (const std::string* p : {&paths.ArenaFileName, &paths.RobotFileName})
        Expect(platform::FindControlCharacter(*p) == std::string::npos,
               "a path is one line without control characters");
    // Bytes that are no UTF-8 come back as U+FFFD, three bytes each: a path
    // may grow beyond the line limit, and the program refuses to write it.
    if (paths.ArenaFileName.size() <= kestodemo::MaxSetupLineLength
        && paths.RobotFileName.size() <= kestodemo::MaxSetupLineLength) {
        // As the program writes them: a mark before a first path that begins with one.
        const std::string mark = "\xEF\xBB\xBF";
        const kestodemo::TSetupPaths again =
            kestodemo::ParseSetupText((paths.ArenaFileName.starts_with(mark) ? mark : "") + paths.ArenaFileName + "\n"
                                      + paths.RobotFileName + "\n");
        Expect(again.ArenaFileName == paths.ArenaFileName && again.RobotFileName == paths.RobotFileName,
               "the paths read back as written");
    }
    // Written and read again, a path names the same file.
    const std::string folder = "/opt/kestodemo";
    for (const std::string* p : {&paths.ArenaFileName, &paths.RobotFileName}) {
        const std::string resolved = kestodemo::ResolveInFolder(folder, *p);
        const std::string written = kestodemo::RelativeToFolder(folder, *p);
        Expect(written.find_first_of("\r\n") == std::string::npos, "a written path is one line");
        Expect(SameFile(kestodemo::ResolveInFolder(folder, written), resolved), "a written path names the same file");
    }
}

}  // namespace fuzz

// kestodemo's setup file reader on any bytes: the paths it gives are single
// lines, and what the program writes back from them reads back the same.
#include "fuzz/FuzzTargets.h"

#include "kestodemo/SetupFile.h"

#include <string>

namespace fuzz {

void FuzzSetupFile(const std::uint8_t* data, std::size_t size)
{
    const kestodemo::TSetupPaths paths =
        kestodemo::ParseSetupText(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::string* p : {&paths.ArenaFileName, &paths.RobotFileName})
        Expect(p->find_first_of("\r\n") == std::string::npos, "a path is one line");
    const kestodemo::TSetupPaths again =
        kestodemo::ParseSetupText(paths.ArenaFileName + "\n" + paths.RobotFileName + "\n");
    Expect(again.ArenaFileName == paths.ArenaFileName && again.RobotFileName == paths.RobotFileName,
           "the paths read back as written");
    const std::string folder = "/opt/kestodemo";
    for (const std::string* p : {&paths.ArenaFileName, &paths.RobotFileName}) {
        const std::string resolved = kestodemo::ResolveInFolder(folder, *p);
        (void)kestodemo::RelativeToFolder(folder, resolved);
    }
}

}  // namespace fuzz

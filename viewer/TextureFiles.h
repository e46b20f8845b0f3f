#pragma once
// Where the texture files an arena names are found.
#include <string>

namespace taviro {

// An absolute name is taken as it is. A relative one is looked up in
// arenaFolder (the arena file's folder, when known: an arena names the
// textures beside it), then in the current folder, then in the program's
// folder; the first existing file wins. When none exists the name comes back
// unchanged, so the error names what the arena file says.
std::string ResolveTextureFile(const std::string& name, const std::string& arenaFolder);

// The folder of a file name ("" for a bare name).
std::string FolderOf(const std::string& fileName);

// The folder of the running program ("" when it cannot be told).
std::string ProgramFolder();

}  // namespace taviro

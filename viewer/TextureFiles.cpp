/*
 * Maps a texture name from an arena to a file path: ResolveTextureFile tries the arena folder, the
 * current folder, then the program's folder, testing each candidate with IsFile.
 */
#include "viewer/TextureFiles.h"

#include <QCoreApplication>

#include <filesystem>
#include <system_error>

namespace taviro {

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& p)
{
    // The error_code overload makes an unreadable path count as no file instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::string FolderOf(const std::string& fileName) { return fs::path(fileName).parent_path().string(); }

std::string ProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath().toStdString();
    std::error_code ec;
    // Without a Qt application, the /proc/self/exe link gives the program's path; if it cannot be
    // read, "" comes back and ResolveTextureFile skips that folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string ResolveTextureFile(const std::string& name, const std::string& arenaFolder)
{
    const fs::path p(name);
    if (name.empty() || p.is_absolute())
        return name;
    if (!arenaFolder.empty() && IsFile(fs::path(arenaFolder) / p))
        return (fs::path(arenaFolder) / p).string();
    if (IsFile(p))
        return name;
    const std::string program = ProgramFolder();
    if (!program.empty() && IsFile(fs::path(program) / p))
        return (fs::path(program) / p).string();
    return name;
}

}  // namespace taviro

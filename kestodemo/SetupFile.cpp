#include "kestodemo/SetupFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Exceptions.h"
#include "platform/TextLineReader.h"

namespace kestodemo {

namespace {

namespace fs = std::filesystem;

QString SetupPath(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).filePath(QString::fromLatin1(SetupFileName));
}

TSetupPaths ReadSetupLines(std::istream& in, const std::string& fileName)
{
    platform::TTextLineReader lines(in, MaxSetupLineLength);
    TSetupPaths paths;
    std::string line;
    try {
        for (std::string* target : {&paths.ArenaFileName, &paths.RobotFileName}) {
            if (!lines.ReadLine(line))
                break;
            // The line reader skips the one byte order mark the text may start
            // with; a mark that begins a name is part of it.
            QStringDecoder utf8(QStringConverter::Utf8,
                                QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            *target = QString(utf8(QByteArrayView(line.data(), qsizetype(line.size())))).toStdString();
        }
    } catch (const platform::ELineTooLong& e) {
        throw platform::EFileError("Setup file " + platform::QuotedText(fileName) + ", line "
                                   + std::to_string(lines.LineNumber()) + ": " + e.what());
    }
    if (lines.Failed())
        throw platform::EFileError("Could not read " + fileName);
    return paths;
}

}  // namespace

std::optional<TSetupPaths> ReadSetupFile(const std::string& folder)
{
    const QString path = SetupPath(folder);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::ifstream file(path.toStdString(), std::ios::binary);
    if (QFileInfo(path).isDir() || !file)
        throw platform::EFileError("Could not read " + path.toStdString());
    return ReadSetupLines(file, path.toStdString());
}

TSetupPaths ParseSetupText(const std::string& bytes)
{
    std::istringstream in(bytes);
    return ReadSetupLines(in, SetupFileName);
}

void WriteSetupFile(const std::string& folder, const TSetupPaths& paths)
{
    const QString path = SetupPath(folder);
    const std::string arena = RelativeToFolder(folder, paths.ArenaFileName);
    const std::string robot = RelativeToFolder(folder, paths.RobotFileName);
    // What is written must read back.
    for (const auto& [what, written] : {std::pair{"arena", &arena}, std::pair{"robot", &robot}})
        if (written->size() > MaxSetupLineLength)
            throw platform::EFileError("Could not write " + path.toStdString() + ": the " + what
                                       + " file name is longer than " + std::to_string(MaxSetupLineLength)
                                       + " characters");
    // A byte order mark at the start is skipped when the file is read: a first
    // name that begins with one keeps it behind another.
    const std::string mark = "\xEF\xBB\xBF";
    const std::string text = (arena.starts_with(mark) ? mark : "") + arena + "\n" + robot + "\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !file.commit())
        throw platform::EFileError("Could not write " + path.toStdString());
}

// Paths are POSIX paths, absolute exactly when they start with '/' (Qt would
// take a leading ':' for one of its resources), and are made relative and
// resolved lexically, so the two are each other's inverse.
std::string RelativeToFolder(const std::string& folder, const std::string& path)
{
    const fs::path p(path);
    if (path.empty() || !p.is_absolute())
        return path;
    // "." or ".." in the path itself stay: after a link ".." leads elsewhere
    // than its lexical parent.
    if (p.lexically_normal() != p)
        return path;
    const fs::path relative = p.lexically_relative(fs::path(folder).lexically_normal());
    return relative.empty() ? path : relative.string();
}

std::string ResolveInFolder(const std::string& folder, const std::string& path)
{
    if (path.empty() || fs::path(path).is_absolute())
        return path;
    std::string resolved = (fs::path(folder) / path).lexically_normal().string();
    if (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back();
    return resolved;
}

}  // namespace kestodemo

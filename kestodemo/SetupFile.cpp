#include "kestodemo/SetupFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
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

[[noreturn]] void RefuseLine(const std::string& fileName, int line, const std::string& fault)
{
    throw platform::EFileError("Setup file " + platform::QuotedText(fileName) + ", line " + std::to_string(line) + ": "
                               + fault);
}

std::string TooLong() { return "the line is longer than " + std::to_string(MaxSetupLineLength) + " characters"; }

TSetupLines ReadSetupLines(std::istream& in, const std::string& fileName)
{
    platform::TTextLineReader lines(in, MaxSetupKeptLineLength, platform::TCtrlZ::IsAByte);
    TSetupLines kept;
    std::string line;
    int tooLong = 0;
    errno = 0;
    for (std::optional<TSetupLine>* target : {&kept.Arena, &kept.Robot}) {
        if (tooLong == 0) {
            try {
                if (!lines.ReadLine(line))
                    break;
                *target = TSetupLine{line};
                continue;
            } catch (const platform::ELineTooLong&) {
                tooLong = lines.LineNumber();
            }
        }
        *target = TSetupLine{{}, tooLong};
    }
    if (lines.Failed())
        throw platform::EFileError("Could not read " + fileName + platform::SystemReason(errno));
    return kept;
}

std::string PathOf(const std::optional<TSetupLine>& line, int number, const std::string& fileName)
{
    if (!line)
        return {};
    if (line->TooLong != 0)
        RefuseLine(fileName, line->TooLong, TooLong());
    const std::string& bytes = line->Bytes;
    if (bytes.size() > MaxSetupLineLength)
        RefuseLine(fileName, number, TooLong());
    if (platform::FindControlCharacter(bytes) != std::string::npos)
        RefuseLine(fileName, number, "the path " + platform::QuotedText(bytes) + " holds a control character.");
    // The line reader skips the one byte order mark the text may start with; a
    // mark that begins a name is part of it.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return QString(utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())))).toStdString();
}

// A line as it is written: kept, or the path relative to the folder, which
// must read back as it is.
std::string LineToWrite(const std::optional<TSetupLine>& kept, const std::string& folder, const std::string& path,
                        const char* what, const QString& file)
{
    if (kept)
        return kept->Bytes;
    const std::string written = RelativeToFolder(folder, path);
    auto refuse = [&](const std::string& why) {
        throw platform::EFileError("Could not write " + file.toStdString() + ": the " + what + " file name " + why);
    };
    if (written.size() > MaxSetupLineLength)
        refuse("is longer than " + std::to_string(MaxSetupLineLength) + " characters");
    if (platform::FindControlCharacter(written) != std::string::npos)
        refuse(platform::QuotedText(written) + " holds a control character");
    return written;
}

}  // namespace

std::string SetupFilePath(const std::string& folder) { return SetupPath(folder).toStdString(); }

std::optional<TSetupLines> ReadSetupFile(const std::string& folder)
{
    const QString path = SetupPath(folder);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const std::string name = path.toStdString();
    if (!platform::IsRegularFile(name))
        throw platform::EFileError("Could not read " + name + ": it is not a regular file.");
    errno = 0;
    std::ifstream file(name, std::ios::binary);
    if (!file)
        throw platform::EFileError("Could not read " + name + platform::SystemReason(errno));
    return ReadSetupLines(file, name);
}

TSetupPaths SetupPaths(const TSetupLines& lines, const std::string& fileName)
{
    return {PathOf(lines.Arena, 1, fileName), PathOf(lines.Robot, 2, fileName)};
}

TSetupPaths ParseSetupText(const std::string& bytes)
{
    std::istringstream in(bytes);
    return SetupPaths(ReadSetupLines(in, SetupFileName), SetupFileName);
}

void WriteSetupFile(const std::string& folder, const TSetupPaths& paths, const TSetupLines& kept)
{
    const QString path = SetupPath(folder);
    const std::string name = path.toStdString();
    for (const std::optional<TSetupLine>* line : {&kept.Arena, &kept.Robot}) {
        if (!*line || (*line)->TooLong == 0)
            continue;
        if (kept.Arena && kept.Robot)
            return;  // nothing typed anew: the file stays as it is
        throw platform::EFileError("Could not write " + name + ": it is left as it was, since its line "
                                   + std::to_string((*line)->TooLong) + " is longer than "
                                   + std::to_string(MaxSetupKeptLineLength) + " characters and was not kept.");
    }
    // A named pipe would hold the close until a reader comes; Qt would even
    // replace a device a link leads to.
    if (QFileInfo::exists(path) && !platform::IsRegularFile(name))
        throw platform::EFileError("Could not write " + name + ": it is not a regular file.");
    const std::string arena = LineToWrite(kept.Arena, folder, paths.ArenaFileName, "arena", path);
    const std::string robot = LineToWrite(kept.Robot, folder, paths.RobotFileName, "robot", path);
    // A byte order mark at the start is skipped when the file is read: a first
    // line that begins with one keeps it behind another.
    const std::string mark = "\xEF\xBB\xBF";
    const std::string text = (arena.starts_with(mark) ? mark : "") + arena + "\n" + robot + "\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !file.commit())
        throw platform::EFileError("Could not write " + name + " (" + file.errorString().toStdString() + ")");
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

#include "kestodemo/SetupFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "platform/Exceptions.h"

namespace kestodemo {

namespace {

QString SetupPath(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).filePath(QString::fromLatin1(SetupFileName));
}

}  // namespace

std::optional<TSetupPaths> ReadSetupFile(const std::string& folder)
{
    const QString path = SetupPath(folder);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw platform::EFileError("Could not read " + path.toStdString());
    const QByteArray bytes = file.readAll();
    return ParseSetupText(bytes.toStdString());
}

TSetupPaths ParseSetupText(const std::string& bytes)
{
    QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    TSetupPaths paths;
    if (lines.size() > 0)
        paths.ArenaFileName = lines[0].toStdString();
    if (lines.size() > 1)
        paths.RobotFileName = lines[1].toStdString();
    return paths;
}

void WriteSetupFile(const std::string& folder, const TSetupPaths& paths)
{
    const QString path = SetupPath(folder);
    const std::string text =
        RelativeToFolder(folder, paths.ArenaFileName) + "\n" + RelativeToFolder(folder, paths.RobotFileName) + "\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !file.commit())
        throw platform::EFileError("Could not write " + path.toStdString());
}

std::string RelativeToFolder(const std::string& folder, const std::string& path)
{
    const QString p = QString::fromStdString(path);
    if (p.isEmpty() || QDir::isRelativePath(p))
        return path;
    return QDir(QString::fromStdString(folder)).relativeFilePath(p).toStdString();
}

std::string ResolveInFolder(const std::string& folder, const std::string& path)
{
    const QString p = QString::fromStdString(path);
    if (p.isEmpty() || QDir::isAbsolutePath(p))
        return path;
    return QDir::cleanPath(QDir(QString::fromStdString(folder)).filePath(p)).toStdString();
}

}  // namespace kestodemo

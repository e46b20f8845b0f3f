/*
 * Turns a time point into local-time text for names, through a QDateTime built from whole
 * milliseconds since the epoch.
 */
#include "platform/DateTimeStamp.h"

#include <QDateTime>
#include <QLocale>

#include "platform/Clock.h"

namespace platform {

namespace {

QDateTime Local(std::chrono::system_clock::time_point when)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
}

}  // namespace

std::string CompactDateTimeStamp(std::chrono::system_clock::time_point when)
{
    return Local(when).toString(QStringLiteral("yyyyMMdd_HHmmss")).toStdString();
}

std::string CompactDateTimeStamp() { return CompactDateTimeStamp(Now()); }

std::string RunDateTimeStamp(std::chrono::system_clock::time_point when)
{
    const QDateTime t = Local(when);
    const QString month = QLocale::system().monthName(t.date().month(), QLocale::ShortFormat);
    // The month name comes from the system locale, so the stamp's text varies with it; the name
    // goes between two formatted parts.
    return (t.toString(QStringLiteral("yyyy_")) + month + t.toString(QStringLiteral("dd__HH_mm_ss"))).toStdString();
}

std::string RunDateTimeStamp() { return RunDateTimeStamp(Now()); }

}  // namespace platform

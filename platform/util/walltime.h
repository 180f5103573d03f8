#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <optional>

namespace util {

// Dates and date-times are the office's wall times, without a zone: the
// columns keep them so, and so does the program. Qt's local time has a hole
// where a zone moved its clocks forward (America/Sao_Paulo skipped the
// midnight of 34 days before 2019), where QDateTime(day, 00:00) is invalid.
// holdWallTimes() makes the process's local time UTC, which has no such
// hole, before anything reads a date-time; the desk's own zone is kept for
// "now" alone, which is converted once, where it is read.
//
// Call it in main() right after the application object is made (which sets
// the C library's locale from the desk's) and before any work: it changes
// the process's environment (TZ) and the C library's message language.
void holdWallTimes();

// The zone the desk was set to when the program started.
QTimeZone deskZone();

// The office's zone: the one the database server keeps for the installation,
// or the desk's where none is kept. A stamp in another zone (a text stored
// with "-03:00") is shown as the wall time of this zone.
QTimeZone officeZone();
void setOfficeZone(const QTimeZone& zone);

// Whether name is an identifier of the zone database (America/Sao_Paulo,
// a link such as Brazil/East, an Etc/ name such as Etc/UTC) that this desk
// reads. Qt reads an abbreviation ("BRT", also "EST" that the database
// carries), a POSIX rule ("<-03>3") or a machine's own "localtime" as some
// zone, often UTC; and a server reads an offset form ("UTC-3") with the
// hours the other way round: none is a name.
bool isZoneName(const QString& name);

// Whether a and b are one zone under two names (a link and its target):
// their clocks agree since 1970.
bool sameZone(const QTimeZone& a, const QTimeZone& b);

// The refusal of a name that is not one, naming where it came from ("da opção
// --timezone").
QString zoneNameRefusal(const QString& name, const QString& origin);

// The wall time, in zone, of an instant; a date-time of local time spec.
QDateTime wallTimeIn(const QDateTime& instant, const QTimeZone& zone);

// The office's wall time now, from this machine's clock. "Now" for data comes
// from the database server (db::Clock); this is for what has no connection.
QDateTime wallNow();

// The TZ variable as the desk had it (none when unset), for the programs the
// desk starts: they show the desk's own time.
std::optional<QByteArray> deskTzVariable();

} // namespace util

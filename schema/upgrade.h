#pragma once

#include "platform/db/serverconfig.h"

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>

namespace schema {

// How long an opening waits for another desk converting the same databases or
// keeping their zone.
inline constexpr std::chrono::milliseconds kWaitForAnotherConversion{120000};

// PostgreSQL: the advisory lock a desk holds while its opening writes the
// version and keeps the zone; other programs of the server use other keys
// (the lock space is the database's).
inline constexpr qlonglong kOpeningLockKey = 0x7472656c6d6f01; // "trelmo", 1

// What an opening that finds another desk or program holding the databases
// it must convert (or give their zone) does while it waits for them: began,
// at the first refusal, with what it waits for and for how long at most;
// pause between tries, which returns after about the time given (a window
// processes its events then; without it the thread sleeps); ended once the
// wait is over, however it ended. Set once by the program at start.
struct OpeningWait
{
    std::function<void(const QString& text, std::chrono::milliseconds bound)> began;
    std::function<void(std::chrono::milliseconds pause)> pause;
    std::function<void()> ended;
};
void setOpeningWait(OpeningWait wait);

// Brings databases an older program wrote up to the schema version, on a
// connection just opened to them; nothing happens to databases whose creation
// did not end. Databases a newer program wrote are refused. Version 2 keeps a
// midnight of a date or date-time column on SQLite as its bare date: every
// midnight an older file keeps with a time ("2024-03-10 00:00:00.000"), or
// with a zone whose instant is a local midnight, is rewritten so, for every
// date and date-time column of the three files (read from their declared
// types), in one transaction that holds the files' write lock from before the
// copies are made until it commits: a copy of each file beside it (suffix
// below), made by this desk and removed by it once committed; anything
// already at a copy's name is first moved to a name of its own beside it
// (suffix ".anterior-" and the time) and kept. A row whose midnight,
// converted, would hold the same key as another row (a day stored twice in a
// key), and every row joined to it by a reference over a date column, stay
// as they were and are written to the program's log (category
// trelmo.schema.conversao). Another desk opening the same files meanwhile
// waits for that lock (at most waitForAnotherDesk, saying so through
// OpeningWait at its first refusal) and then finds them converted. Midnights with their time that
// an older program still writes to converted files are found at the next opening, which then
// converts as above, without copies; rows left do not count. PostgreSQL keeps time stamps typed:
// only the version is written, and a database that keeps no zone is given the one the entry names
// (schema/zone.h); desks opening it at once do that one at a time, under an advisory lock of the
// database's, each waiting for another at most waitForAnotherDesk (saying so as above), and one
// that waited takes the other's work; inside that lock each statement waits for a row or table
// another program holds at most waitForAnotherDesk too. Throws db::DbError (kind Connection) naming
// the file, the copies this desk made and kept, and what to do when it cannot be done, or what it
// had to do when another program held the databases past the wait; then nothing of it was written.
void upgradeDatabases(const QSqlDatabase& database, const db::ServerEntry& entry,
                      std::chrono::milliseconds waitForAnotherDesk = kWaitForAnotherConversion);

// The copy of an SQLite file kept while it is converted.
QString copyBeforeConversion(const QString& file);

} // namespace schema

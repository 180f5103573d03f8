#pragma once

#include "platform/db/serverconfig.h"

#include <QSqlDatabase>
#include <QString>

namespace schema {

// Where a zone name comes from: the entry's key timezone, the option
// --timezone, or the creating desk's own zone where the entry names none.
enum class ZoneFrom { Entry, Option, Desk };

// Refuses, in a db::DbError naming where it came from, a zone name that is not
// one of the zone database's (an abbreviation, an offset, a rule, localtime)
// or that the server does not know.
void checkZone(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone,
               ZoneFrom from);

// Whether the connection's role may keep a zone with database (owns it).
bool mayKeepZone(const QSqlDatabase& c, const QString& database);

// Keeps zone, a name already checked, with the entry's PostgreSQL database; it
// holds for connections opened from then on. A role that does not own the
// database is refused in words that say who may; a write that meets another
// desk's is tried again, inside a running transaction from a savepoint. c: as
// above.
void keepZone(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone);

// The installation's zone name: the entry's, or the desk's when it names none.
QString installationZoneName(const db::ServerEntry& entry);

// What the entry's database keeps, in a sentence for the person: with what the
// opening kept, or where the entry names another zone, or keeps none.
QString zoneReport(const db::ServerEntry& entry);

// Keeps zone, named in the option --timezone, with the entry's database and
// says so in a sentence; where a role of the entry keeps a zone of its own,
// which its new sessions get instead, says which and how to clear it.
QString changeZone(const db::ServerEntry& entry, const QString& zone);

// Whether settleZone would keep a zone on c: a PostgreSQL database that keeps
// none, an entry that names one and a role that may keep it.
bool zoneToKeep(const QSqlDatabase& c, const db::ServerEntry& entry);

// On a connection just opened to the program's PostgreSQL databases: keeps
// the zone the entry names where the database keeps none and the role owns
// it, and the connection takes it. Nothing is kept that the entry does not
// name. What the person must know (a zone kept now; none kept, and how to
// name one or who may; the entry naming another zone than the one kept, or a
// zone its role keeps for itself; this desk in another zone than the one
// kept, with who keeps the office's and how, or the statement that removes
// it where it is the role's own, or that nothing needs doing where the
// entry names the zone kept) is logged and left for
// takeZoneNotice, once per database. Where none is kept and the entry names
// the zone the connection then uses, there is nothing to warn about: it is
// only logged.
void settleZone(const QSqlDatabase& c, const db::ServerEntry& entry);

// The sentences settleZone said since the last call, one a line, once, for the
// program to show (after the login, to a management user) or print.
QString takeZoneNotice();

} // namespace schema

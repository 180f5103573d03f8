#pragma once

#include "platform/db/serverconfig.h"

#include <QSqlDatabase>
#include <QString>

namespace schema {

// The zone an entry's PostgreSQL database keeps for every desk, or empty when
// it keeps none. c: a connection to any database of the same server.
QString keptZone(const QSqlDatabase& c, const QString& database);

// Refuses, in a db::DbError saying so, a zone name this desk or the server
// does not know.
void checkZone(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone);

// Whether the connection's role may keep a zone with database (owns it).
bool mayKeepZone(const QSqlDatabase& c, const QString& database);

// Keeps zone with the entry's PostgreSQL database; it holds for connections
// opened from then on. The name is checked as above; a failed change is said
// in its own words. c: as above, of a role that owns the database.
void keepZone(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone);

// The installation's zone name: the entry's, or the desk's when it names none.
QString installationZoneName(const db::ServerEntry& entry);

// What the entry's database keeps, in a sentence for the person.
QString zoneReport(const db::ServerEntry& entry);

// Keeps zone with the entry's database and says so in a sentence.
QString changeZone(const db::ServerEntry& entry, const QString& zone);

// On a connection just opened to the program's PostgreSQL databases: when the
// database keeps no zone and the connection's role may keep one, the
// installation's zone is kept and the connection takes it. Returns what
// happened in a sentence for the person, or empty.
QString keepZoneWhereNone(const QSqlDatabase& c, const db::ServerEntry& entry);

// The last sentence keepZoneWhereNone said, once, for the program to show.
QString takeZoneNotice();

} // namespace schema

#include "schema/zone.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QTimeZone>
#include <utility>

Q_LOGGING_CATEGORY(lcZone, "trelmo.schema.fuso")

namespace schema {

namespace {

db::DbError zoneError(const QString& text)
{
    return db::DbError(db::DbError::Kind::Other, QStringLiteral("fuso"), text);
}

const QString kExample = QStringLiteral("America/Sao_Paulo");

// Where a zone name came from, after "da"/"desta" in a sentence.
QString origin(const db::ServerEntry& entry, ZoneFrom from)
{
    switch (from) {
    case ZoneFrom::Entry:
        return QStringLiteral("da chave timezone da entrada [Servidor_%1] do arquivo de "
                              "configuração")
            .arg(entry.name);
    case ZoneFrom::Option:
        return QStringLiteral("da opção --timezone");
    case ZoneFrom::Desk:
        break;
    }
    return QStringLiteral("desta estação");
}

// A name a person typed is one of the zone database's; the desk's own zone
// (a console without TZ may report Etc/UTC, which Qt's list lacks) only has
// to be one Qt reads.
void checkOnDesk(const db::ServerEntry& entry, const QString& zone, ZoneFrom from)
{
    if (from == ZoneFrom::Desk ? QTimeZone(zone.toUtf8()).isValid() : util::isZoneName(zone))
        return;
    throw zoneError(util::zoneNameRefusal(zone, origin(entry, from)));
}

// Only a name of the server's list: a form it would read otherwise (POSIX's
// "UTC-03:00") counts the hours the other way from this desk.
void checkOnServer(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone,
                   ZoneFrom from)
{
    if (db::selectValue(c,
                        QStringLiteral("SELECT COUNT(*) FROM pg_timezone_names WHERE name = :Zona"),
                        {{QStringLiteral("Zona"), zone}})
            .toInt() == 0)
        throw zoneError(QStringLiteral("O servidor \"%1\" não conhece o fuso horário \"%2\" %3; "
                                       "use um nome da lista do servidor (pg_timezone_names), "
                                       "como %4.")
                            .arg(entry.name, zone, origin(entry, from), kExample));
}

// Where a sentence names the database: its name and server.
QString databaseOf(const db::ServerEntry& entry)
{
    return QStringLiteral("O banco de dados %1 do servidor \"%2\"").arg(entry.database, entry.name);
}

// SQLite files keep no zone.
QString sqliteZoneReport(const db::ServerEntry& entry)
{
    return QStringLiteral("O servidor \"%1\" usa arquivos SQLite, que não guardam um fuso "
                          "horário: o do escritório é %2, %3.")
        .arg(entry.name, installationZoneName(entry),
             entry.timezone.isEmpty() ? QStringLiteral("o desta estação")
                                      : QStringLiteral("o da entrada do arquivo de configuração"));
}

// What the server's catalogue says of database.
QVariant ofDatabase(const QSqlDatabase& c, const QString& database, const char* expression)
{
    return db::selectValue(c,
                           QStringLiteral("SELECT %1 FROM pg_database WHERE datname = :Nome")
                               .arg(QLatin1String(expression)),
                           {{QStringLiteral("Nome"), database}});
}

QString ownerOf(const QSqlDatabase& c, const QString& database)
{
    return ofDatabase(c, database, "pg_get_userbyid(datdba)").toString();
}

// Who may keep the zone, for a role that may not.
QString onlyTheOwner(const QSqlDatabase& c, const db::ServerEntry& entry)
{
    return QStringLiteral("só o dono do banco, o usuário %1, pode guardá-lo")
        .arg(ownerOf(c, entry.database));
}

// A command on a line of its own, so that a box never breaks it.
QString command(const QString& zone)
{
    return QStringLiteral("\n    trelmo --timezone %1").arg(zone);
}

// Who keeps zone with the database and how: its owner with the command, or
// the server's administrator with the statement, which ends the text. The
// statement takes two lines, each whole, that a box never breaks; copied
// together they are one statement, its ";" there so that psql runs it.
QString howToKeep(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone)
{
    return QStringLiteral("o dono do banco, o usuário %1, o guarda com:%2\nou o administrador do "
                          "servidor, com:\n    ALTER DATABASE %3\n    SET timezone = %4;")
        .arg(ownerOf(c, entry.database), command(zone),
             c.driver()->escapeIdentifier(entry.database, QSqlDriver::TableName),
             db::Dialect::of(c).quote(zone));
}

QString sessionZone(const QSqlDatabase& c)
{
    return db::selectValue(c, QStringLiteral("SELECT current_setting('TimeZone')")).toString();
}

bool sameZone(const QString& a, const QString& b)
{
    return util::sameZone(QTimeZone(a.toUtf8()), QTimeZone(b.toUtf8()));
}

bool ofARole(db::ZoneLevel level)
{
    return level == db::ZoneLevel::RoleInDatabase || level == db::ZoneLevel::Role;
}

// The statement, on a line of its own, that removes the zone a role keeps
// for itself at level.
QString resetRole(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& role,
                  db::ZoneLevel level)
{
    const auto name = [&](const QString& n) {
        return c.driver()->escapeIdentifier(n, QSqlDriver::TableName);
    };
    return QStringLiteral("\n    ALTER ROLE %1%2 RESET timezone;")
        .arg(name(role), level == db::ZoneLevel::RoleInDatabase
                             ? QStringLiteral(" IN DATABASE %1").arg(name(entry.database))
                             : QString());
}

// A zone a role keeps for itself, which rules its sessions over the
// database's: who keeps it, and the statement that gives them the database's.
QString roleSetting(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& role,
                    const db::KeptZone& kept)
{
    const bool here = kept.level == db::ZoneLevel::RoleInDatabase;
    return QStringLiteral("o usuário %1 guarda para si o fuso horário %2%3, que vale nas "
                          "conexões dele em lugar do fuso do banco; para que elas usem o do "
                          "banco, o administrador do servidor apaga essa configuração com:%4")
        .arg(role, kept.zone, here ? QStringLiteral(" neste banco") : QString(),
             resetRole(c, entry, role, kept.level));
}

// The zone the database keeps for all its roles (or the server for all
// roles), spelled as the server lists it; empty: none.
QString zoneForAllRoles(const QSqlDatabase& c, const QString& database)
{
    const QString kept = db::keptZoneOf(c, database, {}, db::ZoneLevel::Database).zone;
    if (kept.isEmpty())
        return {};
    // The catalogue holds the name as typed.
    return db::selectValue(c,
                           QStringLiteral("SELECT COALESCE((SELECT name FROM pg_timezone_names "
                                          "WHERE lower(name) = lower(:Zona) LIMIT 1), :Zona)"),
                           {{QStringLiteral("Zona"), kept}})
        .toString();
}

// The entry's zone is the one the connection's role keeps for itself: the
// other roles' sessions get what the database keeps, if it differs.
QString keptForTheRoleAlone(const QSqlDatabase& c, const db::ServerEntry& entry,
                            const QString& zone)
{
    const QString forAll = zoneForAllRoles(c, entry.database);
    if (!forAll.isEmpty() && sameZone(forAll, zone))
        return {};
    const QString others =
        forAll.isEmpty()
            ? QStringLiteral("%1 não guarda um fuso horário para os outros usuários, cujas "
                             "estações usam o seu próprio")
                  .arg(databaseOf(entry))
            : QStringLiteral("%1 guarda o fuso horário %2 para os outros usuários")
                  .arg(databaseOf(entry), forAll);
    return QStringLiteral("O fuso horário %1 que a entrada [Servidor_%2] do arquivo de "
                          "configuração nomeia é o que o usuário %3 guarda para si. %4. Para que "
                          "todos usem %1, use:%5")
        .arg(zone, entry.name, c.userName(), others, command(zone));
}

// What the database keeps against what the entry names, for the person; empty
// where both agree. The connection runs in the zone kept, if any.
QString zoneState(const QSqlDatabase& c, const db::ServerEntry& entry, bool keeps)
{
    const QString named = entry.timezone;
    if (keeps) {
        if (named.isEmpty())
            return {};
        const db::KeptZone where = db::keptZoneOf(c, entry.database);
        const QString kept = sessionZone(c);
        if (sameZone(named, kept))
            return ofARole(where.level) ? keptForTheRoleAlone(c, entry, kept) : QString();
        if (ofARole(where.level))
            return QStringLiteral("A entrada [Servidor_%1] do arquivo de configuração nomeia o "
                                  "fuso horário %2, mas %3")
                .arg(entry.name, named, roleSetting(c, entry, c.userName(), {kept, where.level}));
        return QStringLiteral("%1 guarda o fuso horário %2, e a entrada [Servidor_%3] do arquivo "
                              "de configuração nomeia %4: \"agora\" é a hora de %2 em todas as "
                              "estações. Para manter %2, nomeie-o na chave timezone da entrada; "
                              "para guardar %4, %5")
            .arg(databaseOf(entry), kept, entry.name, named, howToKeep(c, entry, named));
    }
    const bool owner = mayKeepZone(c, entry.database);
    if (!named.isEmpty())
        return QStringLiteral("%1 não guarda um fuso horário, e %2: peça ao dono que guarde o "
                              "fuso %3 da entrada com:%4")
            .arg(databaseOf(entry), onlyTheOwner(c, entry), named, command(named));
    const QString none =
        QStringLiteral("%1 não guarda um fuso horário: cada estação usa o seu próprio, e "
                       "\"agora\" pode diferir de uma estação para outra.")
            .arg(databaseOf(entry));
    if (!owner)
        return QStringLiteral("%1 Só o dono do banco, o usuário %2, pode guardá-lo: peça ao dono "
                              "que guarde o fuso do escritório com:%3")
            .arg(none, ownerOf(c, entry.database), command(kExample));
    return QStringLiteral("%1 Para que todas usem o do escritório, nomeie-o na chave timezone da "
                          "entrada [Servidor_%2] do arquivo de configuração (timezone=%3) ou "
                          "guarde-o com:%4")
        .arg(none, entry.name, kExample, command(kExample));
}

// A desk whose own zone is not the one its session keeps: its clock and the
// program's "now" differ, which only a person can tell apart. Where the entry
// names the zone kept, the office's, only this desk differs; where it names
// another, its own notice says what to do; where it names none, the office's
// may be this desk's. The zone may be the connection's user's own, which
// rules over the database's: then that is what is said, and removed.
QString deskState(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& kept)
{
    const QString desk = QString::fromUtf8(util::deskZone().id());
    if (sameZone(desk, kept))
        return {};
    const db::ZoneLevel level = db::keptZoneOf(c, entry.database).level;
    const bool own = ofARole(level);
    const QString where = level == db::ZoneLevel::RoleInDatabase
                              ? QStringLiteral("no banco de dados %1 do servidor \"%2\"")
                                    .arg(entry.database, entry.name)
                              : QStringLiteral("no servidor \"%1\"").arg(entry.name);
    const QString differs =
        (own ? QStringLiteral("Esta estação está no fuso horário %1, e o usuário %2 guarda para "
                              "si o fuso %3 %4: o programa mostra a hora de %3, que difere do "
                              "relógio desta estação.")
                   .arg(desk, c.userName(), kept, where)
             : QStringLiteral("Esta estação está no fuso horário %1, e o banco de dados %2 do "
                              "servidor \"%3\" guarda o fuso %4: o programa mostra a hora de "
                              "%4, que difere do relógio desta estação.")
                   .arg(desk, entry.database, entry.name, kept));
    if (entry.timezone.isEmpty() && own)
        return QStringLiteral("%1 Se o fuso do escritório é %2, o administrador do servidor "
                              "apaga essa configuração com:%3")
            .arg(differs, desk, resetRole(c, entry, c.userName(), level));
    if (entry.timezone.isEmpty())
        return QStringLiteral("%1 Se o fuso do escritório é %2, %3")
            .arg(differs, desk, howToKeep(c, entry, desk));
    if (sameZone(entry.timezone, kept))
        return QStringLiteral("%1 %2 é o fuso do escritório, o da entrada [Servidor_%3] do "
                              "arquivo de configuração: só esta estação difere, e nada precisa "
                              "ser feito.")
            .arg(differs, kept, entry.name);
    return differs;
}

struct Notice
{
    QMutex lock;
    QStringList texts;
    QSet<QString> said; // per database, so that each is said once
};

Notice& notice()
{
    static Notice n;
    return n;
}

enum class Shown { ToThePerson, LogOnly };

// Logs and keeps text for the program to show, once per database and text. A
// text with nothing to warn about is only logged.
void say(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& text,
         Shown shown = Shown::ToThePerson)
{
    // A database dropped and made again under its name is another one.
    const QString key =
        QStringLiteral("%1:%2/%3#%4")
            .arg(entry.host)
            .arg(entry.port)
            .arg(entry.database,
                 db::selectValue(c, QStringLiteral("SELECT CAST(oid AS TEXT) FROM pg_database "
                                                   "WHERE datname = current_database()"))
                     .toString()) +
        text;
    Notice& n = notice();
    QMutexLocker locker(&n.lock);
    if (n.said.contains(key))
        return;
    n.said.insert(key);
    qCWarning(lcZone).noquote() << text;
    if (shown == Shown::ToThePerson)
        n.texts.append(text);
}

QStringList takeNotices()
{
    Notice& n = notice();
    QMutexLocker locker(&n.lock);
    return std::exchange(n.texts, QStringList());
}

// Tells a desk in another zone than the one its session keeps.
void sayDesk(const QSqlDatabase& c, const db::ServerEntry& entry)
{
    if (const QString desk = deskState(c, entry, sessionZone(c)); !desk.isEmpty())
        say(c, entry, desk);
}

// Two desks keeping a zone at once: the later write fails on the catalogue of
// kept settings (a duplicate key, or "tuple concurrently updated").
bool concurrentWrite(const db::DbError& e)
{
    return e.kind() == db::DbError::Kind::DuplicateKey || e.code() == QLatin1String("XX000");
}

// Read back after keeping zone: the entry's roles whose new sessions get
// another zone, each with what rules them and how to change it.
QStringList rolesRuling(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone)
{
    QStringList ruled;
    QStringList roles{entry.admini.user, entry.ensino.user};
    roles.removeDuplicates();
    for (const QString& role : roles) {
        if (role.isEmpty())
            continue;
        const db::KeptZone kept = db::keptZoneOf(c, entry.database, role);
        if (ofARole(kept.level) && !sameZone(kept.zone, zone))
            ruled.append(roleSetting(c, entry, role, kept));
    }
    return ruled;
}

} // namespace

void checkZone(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone,
               ZoneFrom from)
{
    checkOnDesk(entry, zone, from);
    checkOnServer(c, entry, zone, from);
}

bool mayKeepZone(const QSqlDatabase& c, const QString& database)
{
    return ofDatabase(c, database, "pg_has_role(datdba, 'MEMBER')").toBool();
}

void keepZone(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone)
{
    const QString failed =
        QStringLiteral("%1 não pôde guardar o fuso horário %2").arg(databaseOf(entry), zone);
    if (!mayKeepZone(c, entry.database))
        throw zoneError(QStringLiteral("%1: %2; peça ao dono que guarde o fuso com:%3")
                            .arg(failed, onlyTheOwner(c, entry), command(zone)));
    // ALTER DATABASE takes no parameters: the names are quoted.
    const QString sql =
        QStringLiteral("ALTER DATABASE %1 SET timezone TO %2")
            .arg(c.driver()->escapeIdentifier(entry.database, QSqlDriver::TableName),
                 db::Dialect::of(c).quote(zone));
    for (int attempt = 1;; ++attempt) {
        try {
            // As a batch: inside a running transaction under a savepoint, so
            // that a failed try leaves it usable for the next and what follows.
            db::runBatch(c, {{sql, {}}});
            return;
        } catch (const db::DbError& e) {
            // The other desk's write is in by now: this one goes over it.
            if (attempt < 3 && concurrentWrite(e))
                continue;
            throw db::DbError(e.kind(), e.code(), QStringLiteral("%1: %2").arg(failed, e.text()));
        }
    }
}

QString installationZoneName(const db::ServerEntry& entry)
{
    const QTimeZone zone = db::installationZone(entry);
    if (!zone.isValid())
        checkOnDesk(entry, entry.timezone, ZoneFrom::Entry);
    return QString::fromUtf8(zone.id());
}

QString zoneReport(const db::ServerEntry& entry)
{
    if (entry.engine == db::Engine::Sqlite)
        return sqliteZoneReport(entry);
    takeNotices();
    db::ScopedConnection c(entry, QStringLiteral("fuso"), {db::CredentialSet::Admini});
    const bool keeps = !db::keptZone(c, entry.database).isEmpty();
    // A console in another zone is told so, as a desk is at its start.
    const QString desk = keeps ? deskState(c, entry, sessionZone(c)) : QString();
    // What the opening said (a zone it kept, one it could not, or two that
    // differ) is the answer; it is said here alone.
    QStringList said = takeNotices();
    said.removeAll(desk);
    if (said.isEmpty()) {
        const QString state = zoneState(c, entry, keeps);
        said.append(state.isEmpty() ? QStringLiteral("%1 guarda o fuso horário %2.")
                                          .arg(databaseOf(entry), sessionZone(c))
                                    : state);
    }
    if (!desk.isEmpty())
        said.append(desk);
    return said.join(QLatin1Char('\n'));
}

QString changeZone(const db::ServerEntry& entry, const QString& zone)
{
    if (entry.engine == db::Engine::Sqlite)
        throw zoneError(QStringLiteral("%1 O fuso se muda na chave timezone da entrada "
                                       "[Servidor_%2] do arquivo de configuração.")
                            .arg(sqliteZoneReport(entry), entry.name));
    checkOnDesk(entry, zone, ZoneFrom::Option);
    db::ScopedConnection c(entry, QStringLiteral("fuso"), {db::CredentialSet::Admini});
    // The change is the answer; what the opening found is past.
    takeNotices();
    checkOnServer(c, entry, zone, ZoneFrom::Option);
    keepZone(c, entry, zone);
    const QStringList ruled = rolesRuling(c, entry, zone);
    if (!ruled.isEmpty())
        // The statement ends its line: nothing follows it there to be copied along.
        return QStringLiteral("%1 passa a guardar o fuso horário %2, mas %3")
            .arg(databaseOf(entry), zone, ruled.join(QStringLiteral("\nAlém disso, ")));
    return QStringLiteral("%1 passa a guardar o fuso horário %2. Vale para as conexões abertas a "
                          "partir de agora: feche e abra o programa em cada estação.")
        .arg(databaseOf(entry), zone);
}

bool zoneToKeep(const QSqlDatabase& c, const db::ServerEntry& entry)
{
    return db::engineOf(c) == db::Engine::Postgres && !entry.timezone.isEmpty() &&
           db::keptZone(c, entry.database).isEmpty() && mayKeepZone(c, entry.database);
}

void settleZone(const QSqlDatabase& c, const db::ServerEntry& entry)
{
    if (db::engineOf(c) != db::Engine::Postgres)
        return;
    const bool keeps = !db::keptZone(c, entry.database).isEmpty();
    // A zone is kept only where the entry names it and the role may keep it.
    if (keeps || entry.timezone.isEmpty() || !mayKeepZone(c, entry.database)) {
        if (const QString state = zoneState(c, entry, keeps); !state.isEmpty())
            // Where none is kept, the connection runs in the zone the entry
            // names: a desk of this entry meets nothing to warn about.
            say(c, entry, state,
                keeps || entry.timezone.isEmpty() ? Shown::ToThePerson : Shown::LogOnly);
        if (keeps)
            sayDesk(c, entry);
        return;
    }
    checkZone(c, entry, entry.timezone, ZoneFrom::Entry);
    try {
        keepZone(c, entry, entry.timezone);
    } catch (const db::DbError&) {
        // Another desk kept one meanwhile: that one holds.
        if (db::keptZone(c, entry.database).isEmpty())
            throw;
    }
    const QString kept = db::useKeptZone(c, entry);
    if (!sameZone(kept, entry.timezone)) {
        say(c, entry, zoneState(c, entry, true));
        sayDesk(c, entry);
        return;
    }
    say(c, entry,
        QStringLiteral("%1 não guardava um fuso horário; passa a guardar o da entrada "
                       "[Servidor_%2] do arquivo de configuração, %3, e \"agora\" é a hora desse "
                       "fuso em todas as estações.")
            .arg(databaseOf(entry), entry.name, kept));
    sayDesk(c, entry);
}

QString takeZoneNotice()
{
    return takeNotices().join(QLatin1Char('\n'));
}

} // namespace schema

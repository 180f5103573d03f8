#include "schema/zone.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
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

// What the database keeps against what the entry names, for the person; empty
// where both agree. The connection runs in the zone kept, if any.
QString zoneState(const QSqlDatabase& c, const db::ServerEntry& entry, bool keeps)
{
    const QString named = entry.timezone;
    if (keeps) {
        const QString kept =
            db::selectValue(c, QStringLiteral("SELECT current_setting('TimeZone')")).toString();
        if (named.isEmpty() || named == kept)
            return {};
        return QStringLiteral("%1 guarda o fuso horário %2, e a entrada [Servidor_%3] do arquivo "
                              "de configuração nomeia %4: \"agora\" é a hora de %2 em todas as "
                              "estações. Para guardar %4, use trelmo --timezone %4; para manter "
                              "%2, nomeie-o na chave timezone da entrada.")
            .arg(databaseOf(entry), kept, entry.name, named);
    }
    const bool owner = mayKeepZone(c, entry.database);
    if (!named.isEmpty())
        return QStringLiteral("%1 não guarda um fuso horário, e %2: peça ao dono que guarde o "
                              "fuso %3 da entrada (trelmo --timezone %3).")
            .arg(databaseOf(entry), onlyTheOwner(c, entry), named);
    const QString none =
        QStringLiteral("%1 não guarda um fuso horário: cada estação usa o seu próprio, e "
                       "\"agora\" pode diferir de uma estação para outra.")
            .arg(databaseOf(entry));
    if (!owner)
        return QStringLiteral("%1 Só o dono do banco, o usuário %2, pode guardá-lo: peça ao dono "
                              "que guarde o fuso do escritório (trelmo --timezone %3).")
            .arg(none, ownerOf(c, entry.database), kExample);
    return QStringLiteral("%1 Para que todas usem o do escritório, nomeie-o na chave timezone da "
                          "entrada [Servidor_%2] do arquivo de configuração (timezone=%3) ou "
                          "guarde-o com trelmo --timezone %3.")
        .arg(none, entry.name, kExample);
}

struct Notice
{
    QMutex lock;
    QString text;
    QSet<QString> said; // per database, so that each is said once
};

Notice& notice()
{
    static Notice n;
    return n;
}

// Logs and keeps text for the program to show, once per database and text.
void say(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& text)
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
    n.text = text;
}

// Two desks keeping a zone at once: the later write fails on the catalogue of
// kept settings (a duplicate key, or "tuple concurrently updated").
bool concurrentWrite(const db::DbError& e)
{
    return e.kind() == db::DbError::Kind::DuplicateKey || e.code() == QLatin1String("XX000");
}

// One try of a write that may meet another's: inside a transaction under a
// savepoint, so that a failed try leaves the transaction usable for the next
// one and for what follows.
void writeOnce(const QSqlDatabase& c, const QString& sql)
{
    if (!db::Transaction(c).isRunning()) {
        db::exec(c, sql);
        return;
    }
    db::Savepoint attempt(c);
    db::exec(c, sql);
    attempt.release();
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
        throw zoneError(QStringLiteral("%1: %2; peça ao dono que guarde o fuso (trelmo "
                                       "--timezone %3).")
                            .arg(failed, onlyTheOwner(c, entry), zone));
    // ALTER DATABASE takes no parameters: the names are quoted.
    const QString sql =
        QStringLiteral("ALTER DATABASE %1 SET timezone TO %2")
            .arg(c.driver()->escapeIdentifier(entry.database, QSqlDriver::TableName),
                 db::Dialect::of(c).quote(zone));
    for (int attempt = 1;; ++attempt) {
        try {
            writeOnce(c, sql);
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
    takeZoneNotice();
    db::ScopedConnection c(entry, QStringLiteral("fuso"), {db::CredentialSet::Admini});
    // What the opening said (a zone it kept, one it could not, or two that
    // differ) is the answer; it is said here alone.
    if (const QString opened = takeZoneNotice(); !opened.isEmpty())
        return opened;
    const bool keeps = !db::keptZone(c, entry.database).isEmpty();
    if (const QString state = zoneState(c, entry, keeps); !state.isEmpty())
        return state;
    return QStringLiteral("%1 guarda o fuso horário %2.")
        .arg(databaseOf(entry),
             db::selectValue(c, QStringLiteral("SELECT current_setting('TimeZone')")).toString());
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
    takeZoneNotice();
    checkOnServer(c, entry, zone, ZoneFrom::Option);
    keepZone(c, entry, zone);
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
            say(c, entry, state);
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
    if (kept != entry.timezone) {
        say(c, entry, zoneState(c, entry, true));
        return;
    }
    say(c, entry,
        QStringLiteral("%1 não guardava um fuso horário; passa a guardar o da entrada "
                       "[Servidor_%2] do arquivo de configuração, %3, e \"agora\" é a hora desse "
                       "fuso em todas as estações.")
            .arg(databaseOf(entry), entry.name, kept));
}

QString takeZoneNotice()
{
    Notice& n = notice();
    QMutexLocker locker(&n.lock);
    return std::exchange(n.text, QString());
}

} // namespace schema

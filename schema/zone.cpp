#include "schema/zone.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"

#include <QLoggingCategory>
#include <QMutex>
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

void checkOnDesk(const QString& zone)
{
    if (zone.isEmpty() || !QTimeZone(zone.toUtf8()).isValid())
        throw zoneError(QStringLiteral("O fuso horário \"%1\" não é conhecido nesta estação; use "
                                       "um nome como America/Sao_Paulo.")
                            .arg(zone));
}

// Only a name of the server's list: a form it would read otherwise (POSIX's
// "UTC-03:00") counts the hours the other way from this desk.
void checkOnServer(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone)
{
    if (db::selectValue(c,
                        QStringLiteral("SELECT COUNT(*) FROM pg_timezone_names WHERE name = :Zona"),
                        {{QStringLiteral("Zona"), zone}})
            .toInt() == 0)
        throw zoneError(QStringLiteral("O servidor \"%1\" não conhece o fuso horário \"%2\"; use "
                                       "um nome da lista do servidor (pg_timezone_names), como "
                                       "America/Sao_Paulo.")
                            .arg(entry.name, zone));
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

struct Notice
{
    QMutex lock;
    QString text;
};

Notice& notice()
{
    static Notice n;
    return n;
}

} // namespace

QString keptZone(const QSqlDatabase& c, const QString& database)
{
    return db::selectValue(
               c,
               QStringLiteral("SELECT substr(v.s, strpos(v.s, '=') + 1) FROM pg_db_role_setting r "
                              "JOIN pg_database d ON d.oid = r.setdatabase "
                              "CROSS JOIN LATERAL unnest(r.setconfig) AS v(s) "
                              "WHERE d.datname = :Nome AND r.setrole = 0 "
                              "AND lower(split_part(v.s, '=', 1)) = 'timezone'"),
               {{QStringLiteral("Nome"), database}})
        .toString();
}

void checkZone(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone)
{
    checkOnDesk(zone);
    checkOnServer(c, entry, zone);
}

bool mayKeepZone(const QSqlDatabase& c, const QString& database)
{
    return db::selectValue(c,
                           QStringLiteral("SELECT pg_has_role(datdba, 'MEMBER') FROM pg_database "
                                          "WHERE datname = :Nome"),
                           {{QStringLiteral("Nome"), database}})
        .toBool();
}

void keepZone(const QSqlDatabase& c, const db::ServerEntry& entry, const QString& zone)
{
    checkZone(c, entry, zone);
    // ALTER DATABASE takes no parameters: the names are quoted.
    try {
        db::exec(c, QStringLiteral("ALTER DATABASE %1 SET timezone TO %2")
                        .arg(c.driver()->escapeIdentifier(entry.database, QSqlDriver::TableName),
                             db::Dialect::of(c).quote(zone)));
    } catch (const db::DbError& e) {
        throw db::DbError(e.kind(), e.code(),
                          QStringLiteral("%1 não pôde guardar o fuso horário %2: %3")
                              .arg(databaseOf(entry), zone, e.text()));
    }
}

QString installationZoneName(const db::ServerEntry& entry)
{
    const QTimeZone zone = db::installationZone(entry);
    if (!zone.isValid())
        checkOnDesk(entry.timezone);
    return QString::fromUtf8(zone.id());
}

QString zoneReport(const db::ServerEntry& entry)
{
    if (entry.engine == db::Engine::Sqlite)
        return sqliteZoneReport(entry);
    db::ScopedConnection c(entry, QStringLiteral("fuso"), {db::CredentialSet::Admini});
    const QString kept = keptZone(c, entry.database);
    if (kept.isEmpty())
        return QStringLiteral("%1 não guarda um fuso horário: cada estação usa o da instalação, "
                              "%2.")
            .arg(databaseOf(entry), installationZoneName(entry));
    return QStringLiteral("%1 guarda o fuso horário %2.").arg(databaseOf(entry), kept);
}

QString changeZone(const db::ServerEntry& entry, const QString& zone)
{
    if (entry.engine == db::Engine::Sqlite)
        throw zoneError(QStringLiteral("%1 O fuso se muda na chave timezone da entrada "
                                       "[Servidor_%2] do arquivo de configuração.")
                            .arg(sqliteZoneReport(entry), entry.name));
    checkOnDesk(zone);
    db::ScopedConnection c(entry, QStringLiteral("fuso"), {db::CredentialSet::Admini});
    keepZone(c, entry, zone);
    return QStringLiteral("%1 passa a guardar o fuso horário %2. Vale para as conexões abertas a "
                          "partir de agora: feche e abra o programa em cada estação.")
        .arg(databaseOf(entry), zone);
}

QString keepZoneWhereNone(const QSqlDatabase& c, const db::ServerEntry& entry)
{
    if (db::engineOf(c) != db::Engine::Postgres)
        return {};
    const QString source = db::selectValue(c, QStringLiteral("SELECT source FROM pg_settings "
                                                             "WHERE name = 'TimeZone'"))
                               .toString();
    if (source.startsWith(QLatin1String("database")) || source == QLatin1String("user"))
        return {};
    // Only a role that owns the database may keep its zone; another's
    // session goes on in the installation's zone alone.
    if (!mayKeepZone(c, entry.database))
        return {};
    const QString zone = installationZoneName(entry);
    keepZone(c, entry, zone);
    db::selectValue(c, QStringLiteral("SELECT set_config('TimeZone', :Zona, false)"),
                    {{QStringLiteral("Zona"), zone}});
    util::setOfficeZone(QTimeZone(zone.toUtf8()));
    const QString text =
        QStringLiteral("%1 não guardava um fuso horário; passa a guardar o da instalação, %2, "
                       "e \"agora\" é a hora desse fuso em todas as estações.")
            .arg(databaseOf(entry), zone);
    qCWarning(lcZone).noquote() << text;
    Notice& n = notice();
    QMutexLocker locker(&n.lock);
    n.text = text;
    return text;
}

QString takeZoneNotice()
{
    Notice& n = notice();
    QMutexLocker locker(&n.lock);
    return std::exchange(n.text, QString());
}

} // namespace schema

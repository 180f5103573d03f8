#include "schema/upgrade.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/driverhandle.h"
#include "platform/db/sql.h"
#include "platform/db/sqlitesupport.h"
#include "platform/db/transaction.h"
#include "schema/schema.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace schema {

namespace {

// The version the databases say they have; 0 when they say none (not made
// by this program, or their creation did not end).
int storedVersion(const QSqlDatabase& c, db::Engine engine)
{
    const QString exists =
        engine == db::Engine::Postgres
            ? QStringLiteral("SELECT CASE WHEN to_regclass('ensinopesquisa.versaoesquema') IS "
                             "NULL THEN 0 ELSE 1 END")
            : QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'table' AND "
                             "name = 'VERSAOESQUEMA'");
    if (db::selectValue(c, exists).toInt() == 0)
        return 0;
    return db::selectValue(c, QStringLiteral("SELECT MAX(Versao) FROM VERSAOESQUEMA")).toInt();
}

void writeVersion(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("UPDATE VERSAOESQUEMA SET Versao = :Versao"),
             {{QStringLiteral("Versao"), kSchemaVersion}});
}

// What this program would make of data a newer one wrote is unknown: it
// leaves it alone.
void refuseNewer(const db::ServerEntry& entry, int version)
{
    if (version <= kSchemaVersion)
        return;
    throw db::DbError(
        db::DbError::Kind::Connection, QStringLiteral("versao"),
        QStringLiteral("Os bancos de dados do servidor \"%1\" (%2) têm a versão %3 do esquema, "
                       "gravada por uma versão mais nova do programa; esta versão do programa "
                       "usa a versão %4 e não os abre. Nada foi alterado. Use a versão mais nova "
                       "do programa ou chame o administrador do sistema.")
            .arg(entry.name, location(entry))
            .arg(version)
            .arg(kSchemaVersion));
}

// A name read from a file's own catalogue, as an SQL identifier.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

struct SqliteFile
{
    const char* schema; // its name on the connection
    QString path;
};

QList<SqliteFile> sqliteFiles(const db::ServerEntry& entry)
{
    return {{"main", db::sqliteMainFile(entry.folder)},
            {"ADMINI", db::sqliteAdminiFile(entry.folder)},
            {"BOLSASNOVO", db::sqliteBolsasFile(entry.folder)}};
}

// A conversion that did not happen, for the person: the file, why, the copies
// left beside the files and what can be done.
db::DbError notConverted(const db::ServerEntry& entry, const QString& file, const QString& why,
                         const QStringList& copies)
{
    QString text =
        QStringLiteral("O banco de dados %1 (servidor \"%2\") foi gravado por uma versão anterior "
                       "do programa e não pôde ser convertido para esta: %3\nNada foi alterado "
                       "nos bancos de dados.")
            .arg(file, entry.name, why);
    if (!copies.isEmpty())
        text += QStringLiteral(" As cópias de segurança feitas antes da conversão ficaram ao lado "
                               "deles:\n  %1")
                    .arg(copies.join(QStringLiteral("\n  ")));
    text += QStringLiteral("\nO que fazer: corrija o que impediu a conversão e abra o programa de "
                           "novo, ou chame o administrador do sistema.");
    if (!copies.isEmpty())
        text += QStringLiteral(" Se algum arquivo tiver sido danificado, restaure-o da sua cópia, "
                               "com o programa fechado em todos os computadores.");
    return db::DbError(db::DbError::Kind::Connection, QStringLiteral("conversao"), text);
}

// The date and date-time columns of one file's tables, by their declared
// types: (table, column).
QList<QPair<QString, QString>> dateColumns(const QSqlDatabase& c, const QString& schemaName)
{
    QList<QPair<QString, QString>> out;
    const db::RowSet columns = db::select(
        c,
        QStringLiteral("SELECT t.name, p.name, upper(p.type) FROM %1.sqlite_master t, "
                       "pragma_table_info(t.name, :Banco) p WHERE t.type = 'table' AND t.name "
                       "NOT LIKE 'sqlite%' ORDER BY t.name, p.cid")
            .arg(schemaName),
        {{QStringLiteral("Banco"), schemaName}});
    for (int i = 0; i < columns.size(); ++i) {
        const QString type = columns.value(i, 2).toString();
        if (type.startsWith(QLatin1String("DATE")) || type.startsWith(QLatin1String("TIMESTAMP")))
            out.append({columns.value(i, 0).toString(), columns.value(i, 1).toString()});
    }
    return out;
}

// A midnight kept with its time, whatever its fraction's length or separator
// ("2024-03-10 00:00", "…T00:00:00", "… 00:00:00.000"): the form an older
// build writes. The first pattern is cheap and lets few rows on to the rest.
QString midnightWithTime(const QString& col)
{
    return QStringLiteral("(%1 GLOB '??????????[ T]00:00*' AND typeof(%1) = 'text' AND %1 GLOB "
                          "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9][ T]00:00*' AND "
                          "rtrim(substr(%1, 12), '0:.') = '')")
        .arg(col);
}

// A zoned instant that is a local midnight ("2024-03-10T00:00:00Z" at UTC).
// Any other zoned instant stays as it is: cut to its date it would move.
QString zonedMidnight(const QString& col)
{
    return QStringLiteral("(typeof(%1) = 'text' AND %1 GLOB "
                          "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9][ T]*' AND substr(%1, 12) "
                          "GLOB '*[Zz+-]*' AND length(stored_instant(%1)) = 10)")
        .arg(col);
}

// Whether any date column of the files keeps a midnight with its time, as an
// older build writes it. One read of each table that has date columns.
bool midnightsWithTime(const QSqlDatabase& c, const QList<SqliteFile>& files)
{
    for (const SqliteFile& f : files) {
        const QString schemaName = QLatin1String(f.schema);
        QMap<QString, QStringList> byTable;
        for (const auto& [table, column] : dateColumns(c, schemaName))
            byTable[table].append(midnightWithTime(quoted(column)));
        for (auto it = byTable.cbegin(); it != byTable.cend(); ++it)
            if (db::selectValue(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.%2 WHERE %3)")
                                       .arg(schemaName, quoted(it.key()),
                                            it.value().join(QStringLiteral(" OR "))))
                    .toInt() != 0)
                return true;
    }
    return false;
}

void convertColumn(const QSqlDatabase& c, const QString& schemaName, const QString& table,
                   const QString& column)
{
    const QString col = quoted(column);
    db::exec(c, QStringLiteral("UPDATE %1.%2 SET %3 = substr(%3, 1, 10) WHERE %4")
                    .arg(schemaName, quoted(table), col, midnightWithTime(col)));
    db::exec(c, QStringLiteral("UPDATE %1.%2 SET %3 = stored_instant(%3) WHERE %4")
                    .arg(schemaName, quoted(table), col, zonedMidnight(col)));
}

// Another desk converting the same files holds their write lock until it has
// committed: the wait for it is bounded.
void lockFiles(std::optional<db::TransactionGuard>& tx, const QSqlDatabase& c,
               const db::ServerEntry& entry, std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    for (;;) {
        try {
            tx.emplace(c);
            return;
        } catch (const db::DbError& e) {
            if (e.kind() != db::DbError::Kind::Busy)
                throw;
            if (deadline.hasExpired())
                throw db::DbError(
                    db::DbError::Kind::Connection, QStringLiteral("conversao"),
                    QStringLiteral(
                        "Os bancos de dados do servidor \"%1\" (%2) foram gravados por uma versão "
                        "anterior do programa e precisam ser convertidos para esta, mas outro "
                        "programa os manteve ocupados por %3 segundos (outro computador pode "
                        "estar fazendo a mesma conversão). Nada foi alterado. Tente de novo em "
                        "alguns minutos; se esta mensagem se repetir, chame o administrador do "
                        "sistema.")
                        .arg(entry.name, location(entry))
                        .arg(std::chrono::duration_cast<std::chrono::seconds>(wait).count()));
        }
    }
}

// VACUUM INTO from a connection of its own, which reads the file as last
// committed while the converting connection holds the write lock (VACUUM
// cannot run inside that connection's transaction).
void copyFile(const QString& file, const QString& copy, int busyTimeoutMs)
{
    const QString name =
        QStringLiteral("conversao_copia_") + QUuid::createUuid().toString(QUuid::Id128);
    std::optional<db::DbError> failure;
    {
        QSqlDatabase r = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        r.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?mode=ro"));
        r.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        const QString sql = QStringLiteral("VACUUM INTO ?");
        QSqlQuery q(r);
        if (!r.open()) {
            failure = db::DbError::fromSqlError(db::Engine::Sqlite, r.lastError());
        } else if (!db::prepareSqliteHandle(db::sqliteHandle(r), busyTimeoutMs)) {
            // VACUUM builds the copy's indexes, which use the program's collation.
            failure = db::DbError(db::DbError::Kind::Other, QString(),
                                  QStringLiteral("a conexão de leitura não pôde ser preparada"));
        } else if (!q.prepare(sql)) {
            failure = db::DbError::fromSqlError(db::Engine::Sqlite, q.lastError(), sql);
        } else {
            q.addBindValue(copy);
            if (!q.exec())
                failure = db::DbError::fromSqlError(db::Engine::Sqlite, q.lastError(), sql);
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (failure)
        throw *failure;
}

// The copies beside the files while they are converted: those this desk
// made, and those an earlier conversion that did not commit left, which are
// older and stay.
struct Copies
{
    QStringList made;
    QStringList all;

    void removeMade() const
    {
        for (const QString& copy : made)
            QFile::remove(copy);
    }
};

Copies makeCopies(const db::ServerEntry& entry, const QList<SqliteFile>& files)
{
    Copies copies;
    for (const SqliteFile& f : files) {
        const QString copy = copyBeforeConversion(f.path);
        QString why;
        if (QFileInfo(copy).isSymLink()) {
            why = QStringLiteral("o nome da cópia de segurança, %1, é um link simbólico, e a "
                                 "cópia não é gravada fora da pasta dos bancos de dados.")
                      .arg(copy);
        } else if (!QFileInfo::exists(copy)) {
            // Made empty here, owner-only as the file (what it holds is the
            // file's), and known to be this desk's own; VACUUM INTO fills it.
            QFile made(copy);
            if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                why = QStringLiteral("a cópia de segurança %1 não pôde ser criada (%2).")
                          .arg(copy, made.errorString());
            } else {
                made.close();
                copies.made.append(copy);
                try {
                    copyFile(f.path, copy, entry.busyTimeoutMs);
                } catch (const db::DbError& e) {
                    why = QStringLiteral("a cópia de segurança %1 não pôde ser gravada (%2).")
                              .arg(copy, e.text());
                }
            }
        }
        if (!why.isEmpty()) {
            copies.removeMade();
            QStringList earlier = copies.all;
            for (const QString& c : copies.made)
                earlier.removeAll(c);
            throw notConverted(entry, f.path, why, earlier);
        }
        copies.all.append(copy);
    }
    return copies;
}

void convertSqlite(const QSqlDatabase& c, const db::ServerEntry& entry, const Copies& copies,
                   const QList<SqliteFile>& files)
{
    // A key that holds a midnight changes in parent and child tables: the
    // references are checked when the transaction commits.
    db::exec(c, QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    for (const SqliteFile& f : files) {
        const QString schemaName = QLatin1String(f.schema);
        for (const auto& [table, column] : dateColumns(c, schemaName)) {
            try {
                convertColumn(c, schemaName, table, column);
            } catch (const db::DbError& e) {
                throw notConverted(entry, f.path,
                                   QStringLiteral("a coluna %1 da tabela %2 não aceita suas "
                                                  "datas sem a hora (%3).")
                                       .arg(column, table, e.text()),
                                   copies.all);
            }
        }
    }
    writeVersion(c);
}

void upgradeSqlite(const QSqlDatabase& c, const db::ServerEntry& entry, int version,
                   std::chrono::milliseconds wait)
{
    const QList<SqliteFile> files = sqliteFiles(entry);
    // An earlier build that still writes to converted files keeps writing
    // midnights with their time: what it left is converted at the next opening.
    if (version == kSchemaVersion && !midnightsWithTime(c, files))
        return;
    std::optional<db::TransactionGuard> tx;
    lockFiles(tx, c, entry, wait);
    // Another desk may have converted the files while this one waited.
    const int now = storedVersion(c, db::Engine::Sqlite);
    refuseNewer(entry, now);
    if (now == 0 || (now == kSchemaVersion && !midnightsWithTime(c, files)))
        return;
    // What an earlier build left in converted files is converted without
    // copies: the copies are kept for the first, whole conversion, not made
    // again at every opening while that build writes.
    const Copies copies = now < kSchemaVersion ? makeCopies(entry, files) : Copies{};
    convertSqlite(c, entry, copies, files);
    try {
        tx->commit();
    } catch (const db::DbError& e) {
        throw notConverted(entry, files[0].path, e.text(), copies.all);
    }
    copies.removeMade();
}

} // namespace

QString copyBeforeConversion(const QString& file)
{
    return file + QStringLiteral(".antes-da-conversao");
}

void upgradeDatabases(const QSqlDatabase& database, const db::ServerEntry& entry,
                      std::chrono::milliseconds waitForAnotherDesk)
{
    const int version = storedVersion(database, entry.engine);
    if (version == 0)
        return;
    refuseNewer(entry, version);
    if (entry.engine == db::Engine::Sqlite)
        upgradeSqlite(database, entry, version, waitForAnotherDesk);
    else if (version < kSchemaVersion)
        writeVersion(database);
}

} // namespace schema

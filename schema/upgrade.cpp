#include "schema/upgrade.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "schema/schema.h"

#include <QFile>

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

db::DbError notConverted(const db::ServerEntry& entry, const QString& file, const QString& why,
                         bool copyKept)
{
    QString text =
        QStringLiteral("O banco de dados %1 (servidor \"%2\") foi gravado por uma versão anterior "
                       "do programa e não pôde ser convertido para esta: %3\nNada foi alterado "
                       "nele.")
            .arg(file, entry.name, why);
    if (copyKept)
        text += QStringLiteral(" A cópia %1 ficou ao lado dele.").arg(copyBeforeConversion(file));
    return db::DbError(db::DbError::Kind::Connection, QStringLiteral("conversao"), text);
}

// The date-time columns of one file's tables, by their declared types.
QList<QPair<QString, QString>> dateTimeColumns(const QSqlDatabase& c, const QString& schemaName)
{
    QList<QPair<QString, QString>> out;
    const db::RowSet tables = db::select(
        c, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT "
                          "LIKE 'sqlite%' ORDER BY name")
               .arg(schemaName));
    for (int t = 0; t < tables.size(); ++t) {
        const QString table = tables.value(t, 0).toString();
        const db::RowSet columns = db::select(
            c, QStringLiteral("SELECT name, type FROM pragma_table_info(:Tabela, :Banco)"),
            {{QStringLiteral("Tabela"), table}, {QStringLiteral("Banco"), schemaName}});
        for (int i = 0; i < columns.size(); ++i) {
            const QString type = columns.value(i, 1).toString().toUpper();
            if (type.startsWith(QLatin1String("TIMESTAMP")) ||
                type.startsWith(QLatin1String("DATETIME")))
                out.append({table, columns.value(i, 0).toString()});
        }
    }
    return out;
}

// Every midnight a column keeps with a time, whatever its fraction's length
// or separator ("2024-03-10 00:00", "…T00:00:00", "… 00:00:00.000"), becomes
// the bare date.
void convertColumn(const QSqlDatabase& c, const QString& schemaName, const QString& table,
                   const QString& column)
{
    const QString col = quoted(column);
    db::exec(c, QStringLiteral("UPDATE %1.%2 SET %3 = substr(%3, 1, 10) WHERE typeof(%3) = 'text' "
                               "AND %3 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9][ T]00:00*' "
                               "AND rtrim(substr(%3, 12), '0:.') = ''")
                    .arg(schemaName, quoted(table), col));
}

void upgradeSqlite(const QSqlDatabase& c, const db::ServerEntry& entry)
{
    const SqliteFile files[] = {{"main", db::sqliteMainFile(entry.folder)},
                                {"ADMINI", db::sqliteAdminiFile(entry.folder)},
                                {"BOLSASNOVO", db::sqliteBolsasFile(entry.folder)}};
    // The copies first: VACUUM INTO reads a consistent picture of each file
    // (its WAL too) but cannot run inside a transaction. A copy left by a
    // conversion that did not commit is the older one, and stays.
    for (const SqliteFile& f : files) {
        const QString copy = copyBeforeConversion(f.path);
        if (QFile::exists(copy))
            continue;
        try {
            db::exec(c, QStringLiteral("VACUUM %1 INTO :Copia").arg(QLatin1String(f.schema)),
                     {{QStringLiteral("Copia"), copy}});
            // The copy holds what the file holds: its owner's alone, as the file.
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } catch (const db::DbError& e) {
            QFile::remove(copy);
            throw notConverted(
                entry, f.path,
                QStringLiteral("a cópia de segurança não pôde ser gravada (%1).").arg(e.text()),
                false);
        }
    }
    {
        db::TransactionGuard tx(c);
        // Another program may have converted the files since the first look.
        if (storedVersion(c, db::Engine::Sqlite) < kSchemaVersion) {
            // A key that holds a midnight changes in parent and child tables:
            // the references are checked when the transaction commits.
            db::exec(c, QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            for (const SqliteFile& f : files) {
                const QString schemaName = QLatin1String(f.schema);
                for (const auto& [table, column] : dateTimeColumns(c, schemaName)) {
                    try {
                        convertColumn(c, schemaName, table, column);
                    } catch (const db::DbError& e) {
                        throw notConverted(entry, f.path,
                                           QStringLiteral("a coluna %1 da tabela %2 não aceita "
                                                          "suas datas sem a hora (%3).")
                                               .arg(column, table, e.text()),
                                           true);
                    }
                }
            }
            writeVersion(c);
        }
        try {
            tx.commit();
        } catch (const db::DbError& e) {
            throw notConverted(entry, files[0].path, e.text(), true);
        }
    }
    for (const SqliteFile& f : files)
        QFile::remove(copyBeforeConversion(f.path));
}

} // namespace

QString copyBeforeConversion(const QString& file)
{
    return file + QStringLiteral(".antes-da-conversao");
}

void upgradeDatabases(const QSqlDatabase& database, const db::ServerEntry& entry)
{
    const int version = storedVersion(database, entry.engine);
    if (version == 0 || version >= kSchemaVersion)
        return;
    if (entry.engine == db::Engine::Sqlite)
        upgradeSqlite(database, entry);
    else
        writeVersion(database);
}

} // namespace schema

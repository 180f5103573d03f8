#include "schema/upgrade.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/driverhandle.h"
#include "platform/db/sql.h"
#include "platform/db/sqlitesupport.h"
#include "platform/db/transaction.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"
#include "schema/zone.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSqlError>
#include <QStorageInfo>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

// The conversion's notes for the program's log: rows it leaves as they were,
// and what it moved from a copy's name.
Q_LOGGING_CATEGORY(lcConversion, "trelmo.schema.conversao")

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
    // Written without the check: the schema version: the number the
    // databases say they have, written by the conversion that made it so;
    // never lowered, should a newer program have written its own meanwhile.
    db::exec(c, QStringLiteral("UPDATE VERSAOESQUEMA SET Versao = :Versao WHERE Versao < :Versao"),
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
// this desk made beside the files and what can be done. Only those are named:
// anything else found at a copy's name may be older or cut short.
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

// The common causes of a name the system would not write, in the person's
// words, with the system's own text after.
QString systemCause(int error, const QString& folder, const QString& systemText)
{
    QString cause;
    switch (error) {
    case EACCES:
    case EPERM:
        cause = QStringLiteral("não há permissão para gravar na pasta %1").arg(folder);
        break;
    case ENOSPC:
    case EDQUOT:
        cause = QStringLiteral("não há espaço livre no disco da pasta %1").arg(folder);
        break;
    case EEXIST:
    case ENOTEMPTY:
        cause = QStringLiteral("o nome já está em uso");
        break;
    case EROFS:
        cause = QStringLiteral("o disco da pasta %1 está montado só para leitura").arg(folder);
        break;
    default:
        return QStringLiteral("o sistema informou: %1").arg(systemText);
    }
    return cause + QStringLiteral(" (") + systemText + QLatin1Char(')');
}

QString systemCause(int error, const QString& folder)
{
    return systemCause(error, folder, qt_error_string(error));
}

// Why SQLite could not write a copy: the system's error where SQLite kept it,
// else its own code; its text after.
QString copyWriteCause(const db::DbError& e, int systemError, const QString& file,
                       const QString& folder)
{
    // The layer adds advice about the connection's own file, which is the
    // one read here, not the copy written.
    const QString text = e.text().section(QStringLiteral("\n\n"), 0, 0);
    switch (systemError) {
    case EACCES:
    case EPERM:
    case ENOSPC:
    case EDQUOT:
    case EEXIST:
    case EROFS:
        return systemCause(systemError, folder, text);
    default:
        break;
    }
    const int primary = e.code().toInt() & 0xff;
    const QStorageInfo disk(folder);
    if (primary == SQLITE_FULL ||
        (disk.isValid() && disk.bytesAvailable() < QFileInfo(file).size()))
        return systemCause(ENOSPC, folder, text);
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM)
        return systemCause(EACCES, folder, text);
    return systemCause(0, folder, text);
}

// A table of a file and its date and date-time columns, by their declared
// types.
struct DateTable
{
    QString name;
    QStringList columns;
    bool rowid = true; // no row of a WITHOUT ROWID table is left: nothing names it
};

// The upper-case names of a file's WITHOUT ROWID tables.
QStringList withoutRowid(const QSqlDatabase& c, const QString& schemaName)
{
    QStringList out;
    const db::RowSet wr = db::select(
        c, QStringLiteral("SELECT upper(name) FROM pragma_table_list WHERE schema = :Banco AND wr"),
        {{QStringLiteral("Banco"), schemaName}});
    for (int i = 0; i < wr.size(); ++i)
        out.append(wr.value(i, 0).toString());
    return out;
}

QList<DateTable> dateTables(const QSqlDatabase& c, const QString& schemaName)
{
    QList<DateTable> out;
    const db::RowSet columns = db::select(
        c,
        QStringLiteral("SELECT t.name, p.name, upper(p.type) FROM %1.sqlite_master t, "
                       "pragma_table_info(t.name, :Banco) p WHERE t.type = 'table' AND t.name "
                       "NOT LIKE 'sqlite%' ORDER BY t.name, p.cid")
            .arg(schemaName),
        {{QStringLiteral("Banco"), schemaName}});
    const QStringList noRowid = withoutRowid(c, schemaName);
    for (int i = 0; i < columns.size(); ++i) {
        const QString type = columns.value(i, 2).toString();
        if (!type.startsWith(QLatin1String("DATE")) && !type.startsWith(QLatin1String("TIMESTAMP")))
            continue;
        const QString table = columns.value(i, 0).toString();
        if (out.isEmpty() || out.last().name != table)
            out.append({table, {}, !noRowid.contains(table.toUpper())});
        out.last().columns.append(columns.value(i, 1).toString());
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

// A stored text the conversion rewrites, and the text it becomes.
QString convertible(const QString& col)
{
    return QStringLiteral("(%1 OR %2)").arg(midnightWithTime(col), zonedMidnight(col));
}

QString convertedText(const QString& col)
{
    return QStringLiteral("(CASE WHEN %1 THEN substr(%2, 1, 10) WHEN %3 THEN stored_instant(%2) "
                          "ELSE %2 END)")
        .arg(midnightWithTime(col), col, zonedMidnight(col));
}

// Whether any of a row's columns (alias.column) holds what the test finds.
QString anyOf(const QString& alias, const QStringList& columns, QString (*test)(const QString&))
{
    QStringList parts;
    for (const QString& column : columns)
        parts.append(test(alias + QLatin1Char('.') + quoted(column)));
    return parts.isEmpty() ? QStringLiteral("0") : parts.join(QStringLiteral(" OR "));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList datesOf(const QList<DateTable>& tables, const QString& table,
                    const QStringList& columns)
{
    QStringList out;
    for (const DateTable& t : tables)
        if (sameName(t.name, table))
            for (const QString& column : columns)
                for (const QString& date : t.columns)
                    if (sameName(column, date))
                        out.append(column);
    return out;
}

// The keys and references of a file that hold a date column: a midnight
// converted there could make two rows one key, or move a reference to
// another row.
struct UniqueKey
{
    QString table;
    QStringList columns; // named ones; an expression's part is not compared
};

struct Reference
{
    QString child;
    QStringList from;
    QString parent;
    QStringList to;
};

struct Relations
{
    QList<UniqueKey> keys;
    QList<Reference> references;
};

Relations relations(const QSqlDatabase& c, const QString& schemaName,
                    const QList<DateTable>& tables)
{
    Relations out;
    const db::Params banco{{QStringLiteral("Banco"), schemaName}};
    const QStringList noRowid = withoutRowid(c, schemaName);
    const db::RowSet keys = db::select(
        c,
        QStringLiteral("SELECT t.name, il.name, ii.name FROM %1.sqlite_master t, "
                       "pragma_index_list(t.name, :Banco) il, pragma_index_info(il.name, :Banco) "
                       "ii WHERE t.type = 'table' AND t.name NOT LIKE 'sqlite%' AND il.\"unique\" "
                       "= 1 ORDER BY t.name, il.name, ii.seqno")
            .arg(schemaName),
        banco);
    QString lastIndex;
    for (int i = 0; i < keys.size(); ++i) {
        const QString index = keys.value(i, 1).toString();
        if (out.keys.isEmpty() || index != lastIndex)
            out.keys.append({keys.value(i, 0).toString(), {}});
        lastIndex = index;
        if (!keys.value(i, 2).isNull())
            out.keys.last().columns.append(keys.value(i, 2).toString());
    }
    out.keys.removeIf([&](const UniqueKey& k) {
        return noRowid.contains(k.table.toUpper()) || datesOf(tables, k.table, k.columns).isEmpty();
    });

    const db::RowSet refs = db::select(
        c,
        QStringLiteral("SELECT t.name, f.id, f.\"table\", f.\"from\", f.\"to\" FROM "
                       "%1.sqlite_master t, pragma_foreign_key_list(t.name, :Banco) f WHERE "
                       "t.type = 'table' AND t.name NOT LIKE 'sqlite%' ORDER BY t.name, f.id, "
                       "f.seq")
            .arg(schemaName),
        banco);
    QString lastRef;
    for (int i = 0; i < refs.size(); ++i) {
        const QString id =
            refs.value(i, 0).toString() + QLatin1Char('\n') + refs.value(i, 1).toString();
        if (out.references.isEmpty() || id != lastRef)
            out.references.append(
                {refs.value(i, 0).toString(), {}, refs.value(i, 2).toString(), {}});
        lastRef = id;
        out.references.last().from.append(refs.value(i, 3).toString());
        out.references.last().to.append(refs.value(i, 4).toString());
    }
    for (Reference& r : out.references) {
        // A reference that names no columns points at the parent's primary key.
        if (r.to.contains(QString())) {
            r.to.clear();
            const db::RowSet pk = db::select(
                c,
                QStringLiteral("SELECT name FROM pragma_table_info(:Tabela, :Banco) WHERE pk > 0 "
                               "ORDER BY pk"),
                {{QStringLiteral("Tabela"), r.parent}, {QStringLiteral("Banco"), schemaName}});
            for (int i = 0; i < pk.size(); ++i)
                r.to.append(pk.value(i, 0).toString());
        }
    }
    out.references.removeIf([&](const Reference& r) {
        return r.to.size() != r.from.size() || noRowid.contains(r.child.toUpper()) ||
               noRowid.contains(r.parent.toUpper()) ||
               (datesOf(tables, r.child, r.from).isEmpty() &&
                datesOf(tables, r.parent, r.to).isEmpty());
    });
    return out;
}

// The rows the conversion leaves as they were, by file, table (upper case)
// and rowid: a temporary table of the connection.
const QString kLeftRows = QStringLiteral("temp.conversao_deixadas");

QString leftRowsOf(const QString& tableParam)
{
    return QStringLiteral("(SELECT Linha FROM %1 WHERE Banco = :Banco AND Tabela = :%2)")
        .arg(kLeftRows, tableParam);
}

void dropLeftRows(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("DROP TABLE IF EXISTS %1").arg(kLeftRows));
}

// Finds the rows of one file whose midnights stay as they are: a row that,
// converted, would hold the same key as another (one day stored twice in a
// key, as an earlier build still writing to the files can leave it: a bare
// date beside the same midnight with its time, or two timed forms of one
// day), and every row joined to a left one by a reference over a date column,
// either way, so that no reference moves to another row. A left row keeps
// every date column as it was. Returns how many rows it left.
int findLeftRows(const QSqlDatabase& c, const QString& schemaName, const QList<DateTable>& tables,
                 const Relations& rel)
{
    db::exec(c, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS conversao_deixadas (Banco TEXT "
                               "NOT NULL, Tabela TEXT NOT NULL, Linha INTEGER NOT NULL, PRIMARY "
                               "KEY (Banco, Tabela, Linha))"));
    // Written without the check: a work table: this connection's list of the
    // rows the conversion leaves.
    db::exec(c, QStringLiteral("DELETE FROM %1 WHERE Banco = :Banco").arg(kLeftRows),
             {{QStringLiteral("Banco"), schemaName}});
    int left = 0;
    const QString insert =
        QStringLiteral("INSERT OR IGNORE INTO %1 (Banco, Tabela, Linha) ").arg(kLeftRows);
    for (const UniqueKey& key : rel.keys) {
        const QStringList dates = datesOf(tables, key.table, key.columns);
        QStringList same;
        for (const QString& column : key.columns) {
            const QString r = QStringLiteral("r.") + quoted(column);
            const QString s = QStringLiteral("s.") + quoted(column);
            if (!dates.contains(column)) {
                same.append(QStringLiteral("%1 = %2").arg(s, r));
                continue;
            }
            // A zoned text of the day may carry the day before or after; the
            // range keeps the key's index in use.
            same.append(QStringLiteral("(%1 = %2 OR (%1 >= date(substr(%2, 1, 10), '-1 day') AND "
                                       "%1 < date(substr(%2, 1, 10), '+2 day') AND %3 = %4))")
                            .arg(s, r, convertedText(s), convertedText(r)));
        }
        left += db::exec(
            c,
            insert + QStringLiteral("SELECT :Banco, :Tabela, r.rowid FROM %1.%2 r WHERE (%3) AND "
                                    "EXISTS (SELECT 1 FROM %1.%2 s WHERE s.rowid <> r.rowid AND "
                                    "%4)")
                         .arg(schemaName, quoted(key.table),
                              anyOf(QStringLiteral("r"), dates, convertible),
                              same.join(QStringLiteral(" AND "))),
            {{QStringLiteral("Banco"), schemaName},
             {QStringLiteral("Tabela"), key.table.toUpper()}});
    }
    // A row on one side of a reference whose midnights change, joined to a
    // row on the other whose do not.
    auto follow = [&](const Reference& ref, bool toChild, bool mismatched) {
        QStringList on;
        for (int i = 0; i < ref.from.size(); ++i)
            on.append(QStringLiteral("p.%1 = c.%2").arg(quoted(ref.to[i]), quoted(ref.from[i])));
        const QString changesChild =
            anyOf(QStringLiteral("c"), datesOf(tables, ref.child, ref.from), convertible);
        const QString changesParent =
            anyOf(QStringLiteral("p"), datesOf(tables, ref.parent, ref.to), convertible);
        const QString target = toChild ? QStringLiteral("c") : QStringLiteral("p");
        const QString other = toChild ? QStringLiteral("p") : QStringLiteral("c");
        const QString condition = mismatched ? QStringLiteral("(%1) AND NOT (%2)")
                                                   .arg(toChild ? changesChild : changesParent,
                                                        toChild ? changesParent : changesChild)
                                             : QStringLiteral("(%1) AND %2.rowid IN %3")
                                                   .arg(toChild ? changesChild : changesParent,
                                                        other, leftRowsOf(QStringLiteral("Outra")));
        return db::exec(
            c,
            insert + QStringLiteral("SELECT :Banco, :Tabela, %1.rowid FROM %2.%3 p JOIN %2.%4 c "
                                    "ON %5 WHERE %6")
                         .arg(target, schemaName, quoted(ref.parent), quoted(ref.child),
                              on.join(QStringLiteral(" AND ")), condition),
            mismatched
                ? db::Params{{QStringLiteral("Banco"), schemaName},
                             {QStringLiteral("Tabela"),
                              (toChild ? ref.child : ref.parent).toUpper()}}
                : db::Params{
                      {QStringLiteral("Banco"), schemaName},
                      {QStringLiteral("Tabela"), (toChild ? ref.child : ref.parent).toUpper()},
                      {QStringLiteral("Outra"), (toChild ? ref.parent : ref.child).toUpper()}});
    };
    for (const Reference& ref : rel.references) {
        // Columns typed as dates on one side only change on that side.
        QStringList childDates = datesOf(tables, ref.child, ref.from);
        QStringList parentDates = datesOf(tables, ref.parent, ref.to);
        bool mismatched = false;
        for (int i = 0; i < ref.from.size(); ++i)
            mismatched =
                mismatched || childDates.contains(ref.from[i]) != parentDates.contains(ref.to[i]);
        if (mismatched)
            left += follow(ref, true, true) + follow(ref, false, true);
    }
    if (left == 0)
        return 0;
    for (int added = 1; added > 0;) {
        added = 0;
        for (const Reference& ref : rel.references)
            added += follow(ref, true, false) + follow(ref, false, false);
        left += added;
    }
    return left;
}

// The rows one file leaves, for the program's log: the file, table, row and
// the texts that stay as they were.
QStringList leftRowsReport(const QSqlDatabase& c, const SqliteFile& f,
                           const QList<DateTable>& tables)
{
    const QString schemaName = QLatin1String(f.schema);
    constexpr int kShown = 50;
    QStringList lines;
    for (const DateTable& t : tables) {
        if (!t.rowid)
            continue;
        QStringList kept;
        for (const QString& column : t.columns) {
            const QString col = QStringLiteral("r.") + quoted(column);
            kept.append(QStringLiteral("CASE WHEN %1 THEN %2 END").arg(convertible(col), col));
        }
        const db::RowSet rows = db::select(
            c,
            QStringLiteral("SELECT r.rowid, %1 FROM %2.%3 r WHERE r.rowid IN %4 ORDER BY r.rowid "
                           "LIMIT %5")
                .arg(kept.join(QStringLiteral(", ")), schemaName, quoted(t.name),
                     leftRowsOf(QStringLiteral("Tabela")))
                .arg(kShown + 1),
            {{QStringLiteral("Banco"), schemaName}, {QStringLiteral("Tabela"), t.name.toUpper()}});
        for (int i = 0; i < rows.size() && i < kShown; ++i) {
            QStringList texts;
            for (int k = 0; k < t.columns.size(); ++k)
                if (!rows.value(i, k + 1).isNull())
                    texts.append(QStringLiteral("%1 = '%2'")
                                     .arg(t.columns[k], rows.value(i, k + 1).toString()));
            lines.append(
                QStringLiteral("Conversão das datas de %1: a linha %2 da tabela %3 ficou como "
                               "estava (%4). Sem a hora, ela teria a mesma chave que outra linha, "
                               "ou se liga por uma referência a uma linha que ficou. Apague a "
                               "linha repetida; a próxima abertura converte o que restar.")
                    .arg(f.path, rows.value(i, 0).toString(), t.name,
                         texts.join(QStringLiteral(", "))));
        }
        if (rows.size() > kShown)
            lines.append(QStringLiteral("Conversão das datas de %1: a tabela %2 tem mais linhas "
                                        "que ficaram como estavam além das %3 acima.")
                             .arg(f.path, t.name)
                             .arg(kShown));
    }
    return lines;
}

// Whether any date column of the files keeps a midnight with its time, as an
// older build writes it, that a conversion would rewrite: rows it leaves (a
// day held twice in a key) do not count, so that they take no write lock at
// every opening. One read of each table that has date columns; keys and
// references are looked at only in a file where such a midnight is found.
bool midnightsWithTime(const QSqlDatabase& c, const QList<SqliteFile>& files)
{
    for (const SqliteFile& f : files) {
        const QString schemaName = QLatin1String(f.schema);
        const QList<DateTable> tables = dateTables(c, schemaName);
        QList<DateTable> found;
        for (const DateTable& t : tables)
            if (db::selectValue(c,
                                QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.%2 r WHERE %3)")
                                    .arg(schemaName, quoted(t.name),
                                         anyOf(QStringLiteral("r"), t.columns, midnightWithTime)))
                    .toInt() != 0)
                found.append(t);
        if (found.isEmpty())
            continue;
        int left = 0;
        try {
            left = findLeftRows(c, schemaName, tables, relations(c, schemaName, tables));
        } catch (const db::DbError&) {
            // The conversion reads them again and says what failed.
            return true;
        }
        if (left == 0) {
            dropLeftRows(c);
            return true;
        }
        bool any = false;
        for (const DateTable& t : found)
            any = any || !t.rowid ||
                  db::selectValue(c,
                                  QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.%2 r WHERE (%3) "
                                                 "AND r.rowid NOT IN %4)")
                                      .arg(schemaName, quoted(t.name),
                                           anyOf(QStringLiteral("r"), t.columns, midnightWithTime),
                                           leftRowsOf(QStringLiteral("Tabela"))),
                                  {{QStringLiteral("Banco"), schemaName},
                                   {QStringLiteral("Tabela"), t.name.toUpper()}})
                          .toInt() != 0;
        dropLeftRows(c);
        if (any)
            return true;
    }
    return false;
}

void convertColumn(const QSqlDatabase& c, const QString& schemaName, const DateTable& table,
                   const QString& column)
{
    const QString col = quoted(column);
    const db::Params params{{QStringLiteral("Banco"), schemaName},
                            {QStringLiteral("Tabela"), table.name.toUpper()}};
    const QString notLeft =
        table.rowid ? QStringLiteral("rowid NOT IN ") + leftRowsOf(QStringLiteral("Tabela"))
                    : QStringLiteral("1");
    // Written without the check: a rule's effect inside the save: each date
    // becomes the same instant's text, made from what the row holds as the
    // statement runs.
    db::exec(c,
             QStringLiteral("UPDATE %1.%2 SET %3 = substr(%3, 1, 10) WHERE %4 AND %5")
                 .arg(schemaName, quoted(table.name), col, midnightWithTime(col), notLeft),
             table.rowid ? params : db::Params{});
    // Written without the check: a rule's effect inside the save: as above.
    db::exec(c,
             QStringLiteral("UPDATE %1.%2 SET %3 = stored_instant(%3) WHERE %4 AND %5")
                 .arg(schemaName, quoted(table.name), col, zonedMidnight(col), notLeft),
             table.rowid ? params : db::Params{});
}

// An opening that waited for another program longer than wait: what it had
// to do (after the databases' names) and what another desk may be doing.
db::DbError heldByAnother(const db::ServerEntry& entry, const QString& need, const QString& other,
                          std::chrono::milliseconds wait)
{
    return db::DbError(
        db::DbError::Kind::Connection, QStringLiteral("conversao"),
        QStringLiteral("Os bancos de dados do servidor \"%1\" (%2) %3, mas outro programa os "
                       "manteve ocupados por %4 segundos (outro computador pode estar %5). Nada "
                       "foi alterado. Tente de novo em alguns minutos; se esta mensagem se "
                       "repetir, chame o administrador do sistema.")
            .arg(entry.name, location(entry), need)
            .arg(std::chrono::duration_cast<std::chrono::seconds>(wait).count())
            .arg(other));
}

// The same, said when the wait begins.
QString waitingFor(const db::ServerEntry& entry, const QString& need, const QString& other,
                   std::chrono::milliseconds wait)
{
    return QStringLiteral("Os bancos de dados do servidor \"%1\" (%2) %3, mas outro programa os "
                          "mantém ocupados (outro computador pode estar %4). Aguardando que os "
                          "libere, por no máximo %5 segundos.")
        .arg(entry.name, location(entry), need, other)
        .arg(std::chrono::duration_cast<std::chrono::seconds>(wait).count());
}

OpeningWait& openingWait()
{
    static OpeningWait w;
    return w;
}

// Between two tries for a lock another program holds.
constexpr std::chrono::milliseconds kPauseBetweenTries{200};

// Tries take() at once and then after each pause until wait has passed; the
// person is told what the opening waits for at the first refusal, and the
// telling ends with the wait. False: not taken within wait.
bool takeWithin(const std::function<bool()>& take, const QString& waiting,
                std::chrono::milliseconds wait)
{
    if (take())
        return true;
    const QDeadlineTimer deadline(wait);
    const OpeningWait said = openingWait();
    if (said.began)
        said.began(waiting, wait);
    const auto end = qScopeGuard([&said] {
        if (said.ended)
            said.ended();
    });
    for (;;) {
        const auto pause = std::min(
            kPauseBetweenTries,
            std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration()));
        if (said.pause)
            said.pause(pause);
        else
            QThread::msleep(static_cast<unsigned long>(pause.count()));
        if (take())
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

// Another desk converting the same files holds their write lock until it has
// committed: the wait for it is bounded, each try asking once.
void lockFiles(std::optional<db::TransactionGuard>& tx, const QSqlDatabase& c,
               const db::ServerEntry& entry, std::chrono::milliseconds wait)
{
    const QString need = QStringLiteral("foram gravados por uma versão anterior do programa e "
                                        "precisam ser convertidos para esta");
    const QString other = QStringLiteral("fazendo a mesma conversão");
    sqlite3* handle = db::sqliteHandle(c);
    sqlite3_busy_timeout(handle, 0);
    const auto restore = qScopeGuard([&] { sqlite3_busy_timeout(handle, entry.busyTimeoutMs); });
    const bool taken = takeWithin(
        [&] {
            try {
                tx.emplace(c);
                return true;
            } catch (const db::DbError& e) {
                if (e.kind() != db::DbError::Kind::Busy)
                    throw;
                return false;
            }
        },
        waitingFor(entry, need, other, wait), wait);
    if (!taken)
        throw heldByAnother(entry, need, other, wait);
}

// VACUUM INTO from a connection of its own, which reads the file as last
// committed while the converting connection holds the write lock (VACUUM
// cannot run inside that connection's transaction). Returns why the copy
// could not be written; empty when it was.
QString copyFile(const QString& file, const QString& copy, int busyTimeoutMs)
{
    const QString folder = QFileInfo(copy).absolutePath();
    const QString name =
        QStringLiteral("conversao_copia_") + QUuid::createUuid().toString(QUuid::Id128);
    QString why;
    {
        QSqlDatabase r = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        r.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?mode=ro"));
        r.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!r.open()) {
            why =
                QStringLiteral("o arquivo %1 não pôde ser lido (%2)")
                    .arg(file, db::DbError::fromSqlError(db::Engine::Sqlite, r.lastError()).text());
        } else if (!db::prepareSqliteHandle(db::sqliteHandle(r), busyTimeoutMs)) {
            // VACUUM builds the copy's indexes, which use the program's collation.
            why = QStringLiteral("a conexão de leitura não pôde ser preparada");
        } else {
            try {
                db::exec(r, QStringLiteral("VACUUM INTO :Copia"),
                         {{QStringLiteral("Copia"), copy}});
            } catch (const db::DbError& e) {
                why = copyWriteCause(e, sqlite3_system_errno(db::sqliteHandle(r)), file, folder);
            }
        }
    }
    // db::exec kept the VACUUM's statement, and SQLite closes no connection with one alive.
    db::closeConnection(name);
    return why;
}

// Moves what is at a copy's name to a name of its own beside it, one that
// did not exist (nothing is overwritten), where it stays: it may be all that
// is left of something, but it is no copy this desk made. Returns that name;
// an empty one, with why, when it could not be moved.
QString moveAside(const QString& copy, QString* why)
{
    const QString folder = QFileInfo(copy).absolutePath();
    const QByteArray from = QFile::encodeName(copy);
    const QString stamp = util::wallNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n <= 100; ++n) {
        const QString aside = copy + QStringLiteral(".anterior-") + stamp +
                              (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        const QByteArray to = QFile::encodeName(aside);
        int rc =
            ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that flag: a new link never replaces a name.
            rc = ::link(from.constData(), to.constData());
            if (rc == 0 && ::unlink(from.constData()) != 0) {
                const int error = errno;
                ::unlink(to.constData());
                errno = error;
                rc = -1;
            }
        }
        if (rc == 0)
            return aside;
        if (errno != EEXIST) {
            *why = QStringLiteral("o nome da cópia de segurança, %1, já está em uso, e o que está "
                                  "lá não pôde ser movido para %2: %3.")
                       .arg(copy, aside, systemCause(errno, folder));
            return {};
        }
    }
    *why = QStringLiteral("o nome da cópia de segurança, %1, já está em uso, e não há nome livre "
                          "ao lado dele para onde mover o que está lá.")
               .arg(copy);
    return {};
}

// The copies this desk made beside the files while they are converted: the
// only ones a message names as copies to restore from.
struct Copies
{
    QStringList made;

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
        const QString folder = QFileInfo(copy).absolutePath();
        QString why;
        const QFileInfo at(copy);
        if (at.isSymLink()) {
            why = QStringLiteral("o nome da cópia de segurança, %1, é um link simbólico, e a "
                                 "cópia não é gravada fora da pasta dos bancos de dados.")
                      .arg(copy);
        } else if (at.exists()) {
            // A copy cut short by a conversion stopped while copying, or
            // anything else: not taken for the files as they are.
            const QString aside = moveAside(copy, &why);
            if (!aside.isEmpty())
                qCWarning(lcConversion).noquote()
                    << QStringLiteral("Conversão das datas: já havia algo em %1, que foi movido "
                                      "para %2 e ficou lá; a cópia de segurança é feita de novo "
                                      "em %1.")
                           .arg(copy, aside);
        }
        if (why.isEmpty()) {
            // Made empty here, owner-only as the file (what it holds is the
            // file's), and known to be this desk's own; VACUUM INTO fills it.
            const int fd = ::open(QFile::encodeName(copy).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) {
                why = QStringLiteral("a cópia de segurança %1 não pôde ser criada: %2.")
                          .arg(copy, systemCause(errno, folder));
            } else {
                ::close(fd);
                copies.made.append(copy);
                const QString failed = copyFile(f.path, copy, entry.busyTimeoutMs);
                if (!failed.isEmpty())
                    why = QStringLiteral("a cópia de segurança %1 não pôde ser gravada: %2.")
                              .arg(copy, failed);
            }
        }
        if (!why.isEmpty()) {
            // Nothing was converted: the copies made so far go, and none is named.
            copies.removeMade();
            throw notConverted(entry, f.path, why, {});
        }
    }
    return copies;
}

// Converts the files in the running transaction; returns the lines for the
// program's log about the rows it left.
QStringList convertSqlite(const QSqlDatabase& c, const db::ServerEntry& entry, const Copies& copies,
                          const QList<SqliteFile>& files)
{
    // A key that holds a midnight changes in parent and child tables: the
    // references are checked when the transaction commits.
    db::exec(c, QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    QStringList report;
    for (const SqliteFile& f : files) {
        const QString schemaName = QLatin1String(f.schema);
        const QList<DateTable> tables = dateTables(c, schemaName);
        try {
            if (findLeftRows(c, schemaName, tables, relations(c, schemaName, tables)) > 0)
                report += leftRowsReport(c, f, tables);
        } catch (const db::DbError& e) {
            throw notConverted(entry, f.path,
                               QStringLiteral("as chaves e referências das suas tabelas não "
                                              "puderam ser lidas (%1).")
                                   .arg(e.text()),
                               copies.made);
        }
        for (const DateTable& t : tables) {
            for (const QString& column : t.columns) {
                try {
                    convertColumn(c, schemaName, t, column);
                } catch (const db::DbError& e) {
                    throw notConverted(entry, f.path,
                                       QStringLiteral("a coluna %1 da tabela %2 não aceita suas "
                                                      "datas sem a hora (%3).")
                                           .arg(column, t.name, e.text()),
                                       copies.made);
                }
            }
        }
    }
    dropLeftRows(c);
    writeVersion(c);
    return report;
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
    const QStringList report = convertSqlite(c, entry, copies, files);
    try {
        tx->commit();
    } catch (const db::DbError& e) {
        throw notConverted(entry, files[0].path, e.text(), copies.made);
    }
    copies.removeMade();
    for (const QString& line : report)
        qCWarning(lcConversion).noquote() << line;
}

void upgradePostgres(const QSqlDatabase& c, const db::ServerEntry& entry, int version,
                     std::chrono::milliseconds wait)
{
    const bool zoneMissing = zoneToKeep(c, entry);
    if (version == kSchemaVersion && !zoneMissing) {
        settleZone(c, entry);
        return;
    }
    QStringList needs;
    if (version < kSchemaVersion)
        needs << QStringLiteral("ser convertidos para esta versão do programa");
    if (zoneMissing)
        needs << QStringLiteral("guardar o fuso horário %1 da entrada [Servidor_%2]")
                     .arg(entry.timezone, entry.name);
    const QString need = QStringLiteral("precisam ") + needs.join(QStringLiteral(" e "));
    const QString other = QStringLiteral("abrindo-os ao mesmo tempo");
    // One desk at a time writes the version and keeps the zone; one that
    // waited for another's finds that work done and takes it, so that no
    // write meets another desk's and the zone is said kept by the desk that
    // kept it. Every wait in here is bounded by wait.
    try {
        db::TransactionGuard tx(c);
        // A statement may wait the whole bound and still needs its own time.
        db::exec(c,
                 QStringLiteral("SELECT set_config('lock_timeout', :Espera, true), "
                                "set_config('statement_timeout', :Limite, true)"),
                 {{QStringLiteral("Espera"), QString::number(wait.count())},
                  {QStringLiteral("Limite"),
                   QString::number(wait.count() + qint64(entry.statementTimeoutS) * 1000)}});
        if (!takeWithin(
                [&c] {
                    return db::selectValue(c,
                                           QStringLiteral("SELECT pg_try_advisory_xact_lock("
                                                          ":Chave)"),
                                           {{QStringLiteral("Chave"), kOpeningLockKey}})
                        .toBool();
                },
                waitingFor(entry, need, other, wait), wait))
            throw heldByAnother(entry, need, other, wait);
        const int now = storedVersion(c, db::Engine::Postgres);
        refuseNewer(entry, now);
        if (now > 0 && now < kSchemaVersion)
            writeVersion(c);
        // A zone another desk kept meanwhile is this connection's too.
        db::useKeptZone(c, entry);
        settleZone(c, entry);
        tx.commit();
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::Busy && e.kind() != db::DbError::Kind::Timeout)
            throw;
        throw heldByAnother(entry, need, other, wait);
    }
}

} // namespace

void setOpeningWait(OpeningWait wait)
{
    openingWait() = std::move(wait);
}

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
    if (entry.engine == db::Engine::Sqlite) {
        upgradeSqlite(database, entry, version, waitForAnotherDesk);
        return;
    }
    upgradePostgres(database, entry, version, waitForAnotherDesk);
}

} // namespace schema

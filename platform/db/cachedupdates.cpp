#include "platform/db/dataset.h"
#include "platform/db/dataset_p.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/dialect.h"
#include "platform/db/driverhandle.h"
#include "platform/db/enginereaders.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/sqltrace.h"
#include "platform/db/transaction.h"
#include "platform/db/updatesql.h"
#include "platform/util/validationerror.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <utility>

// The change cache: applying it through the update object, in the order the
// changes were made, with generated keys; commit and cancel of the cache.

namespace db {

namespace {

using detail::fail;

QString kindText(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Modify:
        return QStringLiteral("alteração");
    case UpdateKind::Insert:
        return QStringLiteral("inclusão");
    case UpdateKind::Delete:
        break;
    }
    return QStringLiteral("exclusão");
}

} // namespace

// The statements of one apply, each prepared once and bound again per row.
class ApplyContext
{
public:
    struct Binding
    {
        QString placeholder; // ":OLD_X"
        int field = -1;
        bool old = false;
    };
    struct Prepared
    {
        QSqlQuery query;
        std::vector<Binding> bindings;
        // SQLite: the same statement run without Qt's driver, each value
        // bound from its cell; its parameter number per binding.
        sqlite3_stmt* direct = nullptr;
        std::vector<int> directIndex;
        bool qtPrepared = false;
        // Kept for the next apply under this key.
        QString directKey;
        // PostgreSQL: prepared on the server when run again.
        std::unique_ptr<detail::PgStatement> pg;

        Prepared(QSqlQuery q) : query(std::move(q)) {}
        ~Prepared()
        {
            if (direct)
                detail::sqliteGiveBackKept(sqlite3_db_handle(direct), directKey, direct);
        }
        Prepared(const Prepared&) = delete;
        Prepared& operator=(const Prepared&) = delete;
    };

    // A kind's row write with every column the dataset read from its table
    // compared (UpdateSql::checkedSql), and the field of each column it
    // returns. An empty text: the kind's statements as given.
    struct Checked
    {
        QString sql;
        std::vector<int> returned;
        // A table with triggers: what they stored is read after the write
        // (a RETURNING shows the row before an AFTER trigger rewrote it).
        QString readBack;
        // Every column the write compares, and its field.
        QList<ComparedColumn> compared;
        std::vector<int> comparedFields;
    };

    explicit ApplyContext(QSqlDatabase database) : db(std::move(database)) {}

    // The placeholders of a statement, each once, with the fields they bind.
    // Parameters already given are left out.
    static std::vector<Binding> bindingsOf(const QString& sql, const DataSet& ds,
                                           const Params& given = {})
    {
        std::vector<Binding> bindings;
        QStringList seen;
        for (const QString& name : placeholderNames(sql)) {
            if (seen.contains(name, Qt::CaseInsensitive) || given.contains(name))
                continue;
            seen.append(name);
            Binding b;
            b.placeholder = QLatin1Char(':') + name;
            QString fieldName = name;
            if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
                b.old = true;
                fieldName = name.mid(4);
            } else if (name.startsWith(QLatin1String("NEW_"), Qt::CaseInsensitive)) {
                fieldName = name.mid(4);
            }
            b.field = ds.fieldIndex(fieldName);
            if (b.field < 0)
                fail(QStringLiteral("O parâmetro :%1 não corresponde a nenhum campo.").arg(name));
            bindings.push_back(b);
        }
        return bindings;
    }

    const Checked& checked(UpdateKind kind, const DataSet& ds)
    {
        std::optional<Checked>& c = checkedKinds[static_cast<int>(kind)];
        if (!c)
            c = makeChecked(kind, ds);
        return *c;
    }

    Checked makeChecked(UpdateKind kind, const DataSet& ds)
    {
        Checked c;
        const UpdateSql::Table* table = ds.m_updateSql ? ds.m_updateSql->table(kind) : nullptr;
        if (!table)
            return c;
        const QList<ComparedColumn> compared = comparedColumns(table->name, ds, &c.returned);
        c.compared = compared;
        c.comparedFields = c.returned;
        QStringList returned;
        for (const ComparedColumn& column : compared)
            returned.append(column.column);
        const Dialect dialect = Dialect::of(db);
        const Rewrites rewrites = kind == UpdateKind::Delete || returned.isEmpty()
                                      ? Rewrites::Nothing
                                      : serverRewrites(table->name);
        if (rewrites == Rewrites::Nothing) {
            returned.clear();
            c.returned.clear();
        } else if (rewrites == Rewrites::AfterTheWrite) {
            QStringList key;
            for (const QString& f : table->keyFields)
                key.append(dialect.quoteIdentifier(f) + QStringLiteral(" = :") + f);
            QStringList columns;
            for (const QString& r : returned)
                columns.append(dialect.quoteIdentifier(r));
            c.readBack =
                QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                    .arg(columns.join(QStringLiteral(", ")), dialect.quoteIdentifier(table->name),
                         key.join(QStringLiteral(" AND ")));
            returned.clear();
        }
        c.sql = ds.m_updateSql->checkedSql(dialect, kind, compared, returned);
        return c;
    }

    // What the server may store other than the values a write binds.
    enum class Rewrites {
        Nothing,       // SQLite without triggers or generated columns: its
                       // affinities change a value's storage, not its reading
        InTheWrite,    // PostgreSQL: casts, padding, BEFORE triggers
        AfterTheWrite, // triggers that write the row again after the write
    };
    Rewrites serverRewrites(const QString& table)
    {
        const Params t{{QStringLiteral("t"), table}};
        if (engineOf(db) == Engine::Postgres)
            return db::selectValue(db,
                                   QStringLiteral("SELECT COUNT(*) FROM pg_trigger WHERE tgrelid = "
                                                  "CAST(:t AS regclass) AND NOT tgisinternal"),
                                   t)
                               .toInt() > 0
                       ? Rewrites::AfterTheWrite
                       : Rewrites::InTheWrite;
        const qsizetype dot = table.indexOf(QLatin1Char('.'));
        const QString database = dot < 0 ? QStringLiteral("main") : table.left(dot);
        const QString schema = Dialect::of(db).quoteIdentifier(database);
        if (const std::optional<bool> kept = sqliteRewrites(database, table.mid(dot + 1)))
            return *kept ? Rewrites::AfterTheWrite : Rewrites::Nothing;
        const Params name{{QStringLiteral("t"), table.mid(dot + 1)}};
        const bool triggers =
            db::selectValue(db,
                            QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = "
                                           "'trigger' AND UPPER(tbl_name) = UPPER(:t)")
                                .arg(schema),
                            name)
                .toInt() > 0;
        // Hidden 2 and 3: generated columns, computed anew by each write.
        const bool generated =
            db::selectValue(db,
                            QStringLiteral("SELECT COUNT(*) FROM pragma_table_xinfo(:t, %1) WHERE "
                                           "hidden IN (2, 3)")
                                .arg(Dialect::of(db).quote(database)),
                            name)
                .toInt() > 0;
        return triggers || generated ? Rewrites::AfterTheWrite : Rewrites::Nothing;
    }

    // SQLite's answer, kept with the connection for as long as the schema
    // stays at its version: every save of a table asks again, and reading a
    // table's columns prepares a statement inside SQLite each time. None when
    // a statement cannot run: the general queries answer (and report why).
    std::optional<bool> sqliteRewrites(const QString& database, const QString& table)
    {
        sqlite3* h = sqliteHandle(db);
        if (!h)
            return std::nullopt;
        const Dialect dialect = Dialect::of(db);
        const std::optional<qint64> version = sqliteNumber(
            h, QStringLiteral("PRAGMA %1.schema_version").arg(dialect.quoteIdentifier(database)),
            {});
        if (!version)
            return std::nullopt;
        const QString key = database + QLatin1Char('.') + table;
        if (const std::optional<qint64> kept = detail::sqliteKeptAnswer(h, key, *version))
            return *kept != 0;
        const std::optional<qint64> answer = sqliteNumber(
            h,
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.sqlite_master WHERE type = 'trigger' "
                           "AND UPPER(tbl_name) = UPPER(?1)) OR EXISTS (SELECT 1 FROM "
                           "pragma_table_xinfo(?1, %2) WHERE hidden IN (2, 3))")
                .arg(dialect.quoteIdentifier(database), dialect.quote(database)),
            table.toUtf8());
        if (answer)
            detail::sqliteKeepAnswer(h, key, *version, *answer);
        return answer.has_value() ? std::optional<bool>(*answer != 0) : std::nullopt;
    }

    // The first column of a one-row statement kept prepared on the
    // connection, with `text` bound to its ?1 when given.
    static std::optional<qint64> sqliteNumber(sqlite3* h, const QString& sql,
                                              const QByteArray& text)
    {
        const QString key = QStringLiteral("rewrites:") + sql;
        sqlite3_stmt* st = detail::sqliteTakeKept(h, key);
        if (!st) {
            const QByteArray utf8 = sql.toUtf8();
            if (sqlite3_prepare_v2(h, utf8.constData(), static_cast<int>(utf8.size()), &st,
                                   nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                return std::nullopt;
            }
        }
        std::optional<qint64> answer;
        if ((text.isNull() ||
             sqlite3_bind_text(st, 1, text.constData(), static_cast<int>(text.size()),
                               SQLITE_STATIC) == SQLITE_OK) &&
            sqlite3_step(st) == SQLITE_ROW)
            answer = sqlite3_column_int64(st, 0);
        detail::sqliteGiveBackKept(h, key, st);
        return answer;
    }

    // Every column the dataset read from the table, with the field of each.
    QList<ComparedColumn> comparedColumns(const QString& table, const DataSet& ds,
                                          std::vector<int>* fields)
    {
        QList<ComparedColumn> compared;
        const std::vector<QString> columns = readFrom(table, ds);
        for (std::size_t f = 0; f < columns.size(); ++f) {
            if (columns[f].isEmpty())
                continue;
            const FieldDef& def = ds.m_fields[f];
            compared.append({columns[f], def.name, def.type});
            fields->push_back(static_cast<int>(f));
        }
        return compared;
    }

    // Per field of the dataset, the column of the table it was read from
    // (empty: an expression, another table, or not a data field).
    std::vector<QString> readFrom(const QString& table, const DataSet& ds)
    {
        std::vector<QString> out(ds.m_fields.size());
        const qsizetype dot = table.indexOf(QLatin1Char('.'));
        const QString schema = dot < 0 ? QString() : table.left(dot);
        const QString name = table.mid(dot + 1);
        QHash<int, QString> pgColumns; // by column number, on PostgreSQL
        quint32 pgTable = 0;
        if (engineOf(db) == Engine::Postgres) {
            const RowSet r =
                db::select(db,
                           QStringLiteral("SELECT CAST(a.attrelid AS BIGINT), a.attnum, "
                                          "a.attname FROM pg_attribute a WHERE "
                                          "a.attrelid = CAST(:t AS regclass) AND "
                                          "a.attnum > 0 AND NOT a.attisdropped"),
                           {{QStringLiteral("t"), table}});
            for (int i = 0; i < r.size(); ++i) {
                pgTable = static_cast<quint32>(r.value(i, 0).toLongLong());
                pgColumns.insert(r.value(i, 1).toInt(), r.value(i, 2).toString());
            }
        }
        for (std::size_t f = 0; f < out.size(); ++f) {
            const FieldDef& def = ds.m_fields[f];
            const FieldDef::Origin& o = def.origin;
            if (def.kind != FieldKind::Data || !o.known())
                continue;
            if (engineOf(db) == Engine::Postgres) {
                // A type without equality (json, say) is not compared.
                if (o.tableId == pgTable && def.type != FieldType::Unknown)
                    out[f] = pgColumns.value(o.columnNumber);
                continue;
            }
            const bool sameDatabase =
                schema.isEmpty()
                    ? o.database == QLatin1String("main") || o.database == QLatin1String("temp")
                    : o.database.compare(schema, Qt::CaseInsensitive) == 0;
            if (sameDatabase && o.table.compare(name, Qt::CaseInsensitive) == 0)
                out[f] = o.column;
        }
        return out;
    }

    // The compared fields of the one row a select by key finds, read by the
    // engine's reader as the dataset reads its rows (texts as stored); none
    // when it finds no row or several. `forms`: the values of the kept forms
    // its condition compares.
    std::optional<detail::Cells> storedRow(const DataSet& ds, const QString& sql,
                                           const std::function<QVariant(const Binding&)>& valueOf,
                                           const Params& forms = {})
    {
        QVariantMap params = forms;
        for (const Binding& b : bindingsOf(sql, ds, forms))
            params.insert(b.placeholder.mid(1), valueOf(b));
        const std::unique_ptr<detail::RowReader> reader =
            engineOf(db) == Engine::Sqlite ? detail::sqliteReader(db, sql, params)
                                           : detail::pgReader(db, sql, params);
        detail::Arena arena;
        detail::Cells cells[2];
        int given = 0;
        const int read = reader->fetch(2, [&] {
            detail::Cells& c = cells[std::min(given++, 1)];
            c.resize(static_cast<int>(reader->columns().size()));
            return detail::RowCells{c.data(), &arena};
        });
        reader->close();
        if (read != 1)
            return std::nullopt;
        return cells[0]; // a copy of its own: the arena goes here
    }

    // A stored cell as the value a field keeps: a text as its bytes.
    static QVariant storedValue(const DataSet& ds, int field, const detail::Cell& cell)
    {
        if (cell.kind() == detail::Cell::Kind::Text && ds.m_fields[field].type == FieldType::String)
            return detail::boundValue(cell);
        return fieldvalue::toType(ds.m_fields[field], cell.toVariant());
    }

    // Whether what a select by key found is what the dataset read: equal in
    // every compared field, in the field's type, texts byte for byte.
    static bool sameAsRead(const DataSet& ds, DataSet::Row* row, const detail::Cells& stored,
                           const std::vector<int>& fields)
    {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const detail::Cell& now = stored.cell(int(i));
            const detail::Cell* then = ds.oldCellOf(row, fields[i]);
            if (then && now.kind() == detail::Cell::Kind::Text &&
                then->kind() == detail::Cell::Kind::Text) {
                if (now.text() != then->text())
                    return false;
                continue;
            }
            if (!sameValue(fieldvalue::toType(ds.m_fields[fields[i]], now.toVariant()),
                           fieldvalue::toType(ds.m_fields[fields[i]], ds.readOldValue(fields[i]))))
                return false;
        }
        return true;
    }

    static bool sameValue(const QVariant& a, const QVariant& b)
    {
        return a.isNull() == b.isNull() && (a.isNull() || a == b);
    }

    // The condition "the column holds exactly the value its reader kept the
    // form of", with the value bound under `name`.
    static QString sameForm(const Dialect& dialect, const QString& column,
                            const detail::StoredForm& form, const QString& name, Params* params)
    {
        const QString c = dialect.quoteIdentifier(column);
        const QString p = QLatin1Char(':') + name;
        if (dialect.engine() == Engine::Postgres) {
            params->insert(name, QString::fromUtf8(form.bytes));
            return QStringLiteral("CAST(%1 AS TEXT) = %2").arg(c, p);
        }
        switch (form.storage) {
        case SQLITE_INTEGER: {
            qint64 v = 0;
            std::memcpy(&v, form.bytes.constData(), sizeof v);
            params->insert(name, QVariant::fromValue(v));
            return QStringLiteral("(typeof(%1) = 'integer' AND %1 = %2)").arg(c, p);
        }
        case SQLITE_FLOAT: {
            double v = 0;
            std::memcpy(&v, form.bytes.constData(), sizeof v);
            params->insert(name, v);
            return QStringLiteral("(typeof(%1) = 'real' AND %1 = %2)").arg(c, p);
        }
        case SQLITE_BLOB:
            params->insert(name, form.bytes);
            return QStringLiteral("(typeof(%1) = 'blob' AND %1 = %2)").arg(c, p);
        default:
            params->insert(name, form.bytes); // bound as a blob: compared byte for byte
            return QStringLiteral("(typeof(%1) = 'text' AND CAST(%1 AS BLOB) = %2)").arg(c, p);
        }
    }

    // The compared columns of a row, each that holds a value its reader
    // could not hold compared by the form kept (parameters put in `params`).
    // Empty when it holds none: the kind's own statement compares the row.
    static QList<ComparedColumn> withForms(const Dialect& dialect,
                                           const QList<ComparedColumn>& compared,
                                           const std::vector<int>& fields, const DataSet::Row* row,
                                           Params* params)
    {
        QList<ComparedColumn> out;
        if (!row->forms || row->forms->empty())
            return out;
        for (qsizetype i = 0; i < compared.size(); ++i)
            if (const detail::StoredForm* form =
                    detail::storedFormOf(row->forms.get(), fields[std::size_t(i)])) {
                if (out.isEmpty())
                    out = compared;
                out[i].keptForm = sameForm(dialect, compared[i].column, *form,
                                           QStringLiteral("trelmo_form%1").arg(i), params);
            }
        return out;
    }

    // The row write of a row holding a value its reader could not hold (as
    // null, say, which another desk's real NULL would match): by its key,
    // every other compared column as stored, such a value by its kept form,
    // setting only the fields this desk changed so that what it did not
    // change stays as stored. A miss goes to writeOverForm. The rows it
    // touched; -1 when the row holds no such value in a compared column.
    int writeWithForms(DataSet& ds, UpdateKind kind, DataSet::Row* row, const Checked& c)
    {
        const Dialect dialect = Dialect::of(db);
        Params params;
        const QList<ComparedColumn> compared =
            withForms(dialect, c.compared, c.comparedFields, row, &params);
        if (compared.isEmpty())
            return -1;
        const QStringList& keys = ds.m_updateSql->table(kind)->keyFields;
        QStringList asRead;
        for (const ComparedColumn& column : compared)
            if (!keys.contains(column.column, Qt::CaseInsensitive))
                asRead.append(column.keptForm.isEmpty() ? storedAsRead(dialect, column)
                                                        : column.keptForm);
        const int touched = writeByKey(ds, kind, row, c, asRead, params);
        return touched == 0 ? writeOverForm(ds, kind, row, c) : touched;
    }

    // A checked write that touched no row: the row read again by its key
    // inside the save. Read as the dataset read it, it differs from what was
    // read in form only (a number past its column's scale, another type than
    // the column's, a text another program wrote), not by another desk's
    // change: it is written by its key, setting only the fields this desk
    // changed, each of which must still hold exactly what was stored when
    // read (a value stored in another form there may be another desk's,
    // read alike), as must every value kept by its form: a form is what was
    // stored, anything else there was stored since. The rows it touched;
    // none when another desk changed it.
    int writeOverForm(DataSet& ds, UpdateKind kind, DataSet::Row* row, const Checked& c)
    {
        const auto old = [&](const Binding& b) { return ds.bindingValue(b.field, b.old, row); };
        const Dialect dialect = Dialect::of(db);
        const UpdateSql& update = *ds.m_updateSql;
        const std::optional<detail::Cells> stored =
            storedRow(ds, update.storedSql(dialect, c.compared), old);
        if (!stored || !sameAsRead(ds, row, *stored, c.comparedFields))
            return 0;
        // A delete that keeps the row writes every column it names.
        const QStringList written =
            kind == UpdateKind::Delete ? update.writtenFields(kind) : changedFields(ds, kind, row);
        QStringList exact;
        Params params;
        for (qsizetype i = 0; i < c.compared.size(); ++i) {
            const ComparedColumn& column = c.compared[i];
            const int f = c.comparedFields[std::size_t(i)];
            if (const detail::StoredForm* form = detail::storedFormOf(row->forms.get(), f))
                exact.append(sameForm(dialect, column.column, *form,
                                      QStringLiteral("trelmo_form%1").arg(i), &params));
            else if (written.contains(column.field, Qt::CaseInsensitive))
                exact.append(storedAsRead(dialect, column));
        }
        return writeByKey(ds, kind, row, c, exact, params);
    }

    // The fields of a kind's row write whose value this desk changed.
    static QStringList changedFields(const DataSet& ds, UpdateKind kind, DataSet::Row* row)
    {
        QStringList changed;
        for (const QString& name : ds.m_updateSql->writtenFields(kind)) {
            const int f = ds.fieldIndex(name);
            if (f < 0)
                continue;
            const FieldDef& def = ds.m_fields[f];
            if (!sameValue(fieldvalue::toType(def, row->values.at(f)),
                           fieldvalue::toType(def, ds.readOldValue(f))))
                changed.append(name);
        }
        return changed;
    }

    // The row written by its old key and the conditions given (their values
    // in `params`), setting only the fields this desk changed (UpdateSql::
    // formSql); a modify's row then keeps what is stored once the save
    // commits. The rows it touched.
    int writeByKey(DataSet& ds, UpdateKind kind, DataSet::Row* row, const Checked& c,
                   const QStringList& conditions, Params params)
    {
        const auto old = [&](const Binding& b) { return ds.bindingValue(b.field, b.old, row); };
        const Dialect dialect = Dialect::of(db);
        const UpdateSql& update = *ds.m_updateSql;
        const QString sql =
            update.formSql(dialect, kind, c.compared, changedFields(ds, kind, row), conditions);
        for (const Binding& b : bindingsOf(sql, ds, params))
            params.insert(b.placeholder.mid(1), old(b));
        const int touched = db::exec(db, sql, params);
        if (touched != 1 || kind != UpdateKind::Modify)
            return touched;
        // What is stored now, found by the key as written, is what the row
        // keeps once the save commits.
        const auto now = [&](const Binding& b) { return ds.bindingValue(b.field, false, row); };
        if (const std::optional<detail::Cells> after =
                storedRow(ds, update.storedSql(dialect, c.compared), now)) {
            DataSet::StoredValues kept{DataSet::RowPtr(row), {}};
            for (std::size_t i = 0; i < c.comparedFields.size(); ++i)
                kept.values.emplace_back(c.comparedFields[i],
                                         storedValue(ds, c.comparedFields[i], after->cell(int(i))));
            ds.m_storedOnSave.push_back(std::move(kept));
        }
        return touched;
    }

    Prepared& prepare(const QString& sql, const DataSet& ds)
    {
        // Rows of one dataset ask for the same statement object again and
        // again: compare its text's storage before hashing it.
        if (last && lastSql.constData() == sql.constData() && lastSql.size() == sql.size())
            return *last;
        auto it = statements.find(sql);
        if (it != statements.end()) {
            remember(sql, it->get());
            return **it;
        }
        auto prepared = std::make_shared<Prepared>(QSqlQuery(db));
        Prepared& p = *prepared;
        p.bindings = bindingsOf(sql, ds);
        prepareDirect(sql, p);
        // Qt's statement only where SQLite's own one could not be made or
        // refuses a value (prepareQt): it would mostly be parsed for nothing.
        // PostgreSQL's statements go by libpq (applyUpdateObject).
        if (engineOf(db) == Engine::Postgres)
            p.pg = std::make_unique<detail::PgStatement>(db, sql);
        else if (!p.direct)
            prepareQt(sql, p);
        statements.insert(sql, prepared);
        remember(sql, &p);
        return p;
    }

    // Only when every parameter of SQLite's statement is a binding of the
    // same name (as Qt's driver binds them); otherwise Qt runs it.
    void prepareDirect(const QString& sql, Prepared& p)
    {
        sqlite3* h = engineOf(db) == Engine::Sqlite ? sqliteHandle(db) : nullptr;
        if (!h)
            return;
        // Its own key: db::select keeps the same text prepared another way.
        const QString key = QStringLiteral("update:") + sql;
        sqlite3_stmt* st = detail::sqliteTakeKept(h, key);
        if (!st) {
            const QByteArray text = sql.toUtf8();
            const char* tail = nullptr;
            if (sqlite3_prepare_v2(h, text.constData(), static_cast<int>(text.size()), &st,
                                   &tail) != SQLITE_OK ||
                !st || !QByteArray(tail).trimmed().isEmpty()) {
                sqlite3_finalize(st);
                return;
            }
        }
        std::vector<int> index(p.bindings.size(), 0);
        const int count = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= count; ++i) {
            const char* name = sqlite3_bind_parameter_name(st, i);
            std::size_t b = 0;
            while (name && b < p.bindings.size() &&
                   p.bindings[b].placeholder != QString::fromUtf8(name))
                ++b;
            if (!name || b == p.bindings.size() || index[b] != 0) {
                sqlite3_finalize(st);
                return;
            }
            index[b] = i;
        }
        p.direct = st;
        p.directKey = key;
        p.directIndex = std::move(index);
    }

    void prepareQt(const QString& sql, Prepared& p)
    {
        if (p.qtPrepared)
            return;
        if (!p.query.prepare(sql))
            throw DbError::fromStatement(db, p.query.lastError(), sql);
        p.qtPrepared = true;
    }

    void remember(const QString& sql, Prepared* p)
    {
        lastSql = sql; // a copy keeps the storage compared above alive
        last = p;
    }

    QSqlDatabase db;
    QString lastSql;
    Prepared* last = nullptr;
    QHash<QString, std::shared_ptr<Prepared>> statements;
    std::optional<Checked> checkedKinds[3];
};

void DataSet::addKeyGenerator(const KeyGenerator& generator)
{
    m_keyGenerators.push_back(generator);
}

QVariant DataSet::computeKey(const KeyGenerator& gen, Row* row)
{
    detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, row);
    if (gen.compute)
        return gen.compute(m_db, *this);
    const Dialect d = Dialect::of(m_db);
    QStringList where;
    Params params;
    for (int i = 0; i < gen.scopeFields.size(); ++i) {
        const QString p = QStringLiteral("scope%1").arg(i);
        where.append(d.quoteIdentifier(gen.scopeFields[i]) + QStringLiteral(" = :") + p);
        params.insert(p, readValue(fieldIndexes({gen.scopeFields[i]}).front()));
    }
    const QString column = gen.column.isEmpty() ? gen.field : gen.column;
    return maxValue(m_db, gen.table, column, where.join(QStringLiteral(" AND ")), params) + 1;
}

QVariant DataSet::provisionalKey(const KeyGenerator& gen, Row* row)
{
    QVariant key = computeKey(gen, row);
    if (gen.compute)
        return key;
    // Rows of this cache not yet written count too.
    const int keyIdx = fieldIndex(gen.field);
    const std::vector<int> scope = fieldIndexes(gen.scopeFields);
    QVariantList rowScope;
    {
        detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, row);
        for (int i : scope)
            rowScope.append(readValue(i));
    }
    qlonglong next = key.toLongLong();
    for (const RowPtr& r : m_rows) {
        if (r.get() == row || r->status != UpdateStatus::Inserted)
            continue;
        detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, r.get());
        bool same = true;
        for (size_t j = 0; j < scope.size(); ++j)
            same = same && readValue(scope[j]) == rowScope.at(static_cast<int>(j));
        const QVariant v = readValue(keyIdx);
        if (same && !v.isNull())
            next = std::max(next, v.toLongLong() + 1);
    }
    return next;
}

void DataSet::propagateKey(const QString& fieldName, const QVariant& from, const QVariant& to)
{
    for (DataSet* d : m_details) {
        for (const auto& [param, masterField] : d->m_masterLinks) {
            if (masterField.compare(fieldName, Qt::CaseInsensitive) != 0)
                continue;
            const int idx = d->fieldIndex(param);
            if (idx >= 0) {
                const QVariant typedFrom = fieldvalue::toType(d->m_fields[idx], from);
                const QVariant typedTo = fieldvalue::fromInput(d->m_fields[idx], to);
                auto rewrite = [&](const std::vector<RowPtr>& rows) {
                    for (const RowPtr& r : rows) {
                        if (r->status != UpdateStatus::Inserted)
                            continue;
                        detail::Restore<Row*> ov(d->m_rowInPlaceOfCurrent, r.get());
                        if (d->readValue(idx) == typedFrom)
                            d->writeValue(idx, typedTo, true);
                    }
                };
                rewrite(d->m_rows);
                for (KeptRows& k : d->m_kept) {
                    rewrite(k.rows);
                    if (k.key.value(param) == from)
                        k.key.insert(param, to);
                }
            }
            // Only when the detail shows that master row.
            if (d->m_openKey.value(param) == from) {
                d->m_openKey.insert(param, to);
                d->masterLinkValueChanged(param, to);
            }
        }
    }
}

QVariant DataSet::bindingValue(int field, bool old, Row* row) const
{
    if (m_fields[field].kind == FieldKind::Lookup)
        return readValue(field);
    // Texts as stored: a text that is not UTF-8 is bound as its bytes.
    if (old) {
        if (const detail::Cell* c = oldCellOf(row, field))
            return detail::boundValue(*c);
        return readOldValue(field);
    }
    return detail::boundValue(row->values.cell(field));
}

const detail::Cell* DataSet::oldCellOf(Row* row, int field) const
{
    if (!row || row->status == UpdateStatus::Inserted || m_fields.at(field).kind != FieldKind::Data)
        return nullptr;
    if (!row->original.isEmpty())
        return &row->original.cell(field);
    if (m_state == DataSetState::Edit && row == currentRow() && !m_editBackup.isEmpty())
        return &m_editBackup.cell(field);
    return &row->values.cell(field);
}

namespace {

// Binds a value as Qt's SQLite driver binds it; false when not bound (a type
// this leaves to Qt, or a value SQLite refused): the row then goes through Qt.
bool bindLikeQt(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (v.isNull()) // also a null of a type, as Qt's driver tests first
        return sqlite3_bind_null(st, index) == SQLITE_OK;
    if (v.userType() == qMetaTypeId<detail::StoredText>()) {
        // The bytes live in the variant, which outlives the step.
        const auto* text = static_cast<const detail::StoredText*>(v.constData());
        return sqlite3_bind_text(st, index, text->bytes.constData(),
                                 static_cast<int>(text->bytes.size()), SQLITE_STATIC) == SQLITE_OK;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(st, index, v.toBool() ? 1 : 0) == SQLITE_OK;
    case QMetaType::Int:
        return sqlite3_bind_int(st, index, v.toInt()) == SQLITE_OK;
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, index, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(st, index, v.toDouble()) == SQLITE_OK;
    case QMetaType::QString: {
        // The text lives in the variant, which outlives the step.
        const auto* text = static_cast<const QString*>(v.constData());
        if (text->isNull())
            return sqlite3_bind_null(st, index) == SQLITE_OK;
        return sqlite3_bind_text16(st, index, text->utf16(), static_cast<int>(text->size() * 2),
                                   SQLITE_STATIC) == SQLITE_OK;
    }
    default:
        return false;
    }
}

// Bytes bound for one step without SQLite copying them: the statement is
// reset and its bindings cleared before the buffer goes (execDirect).
class StepBytes
{
public:
    // Room for n bytes, or null when the buffer is full.
    char* take(qsizetype n)
    {
        if (n > kSize - m_used)
            return nullptr;
        char* at = m_bytes + m_used;
        m_used += n;
        return at;
    }

private:
    static constexpr qsizetype kSize = 4096;
    char m_bytes[kSize];
    qsizetype m_used = 0;
};

// Binds bytes kept in `bytes` for the step, or copied by SQLite when it is full.
int bindBytes(sqlite3_stmt* st, int index, StepBytes& bytes, const char* text, qsizetype size)
{
    if (char* kept = bytes.take(size)) {
        std::memcpy(kept, text, static_cast<std::size_t>(size));
        return sqlite3_bind_text(st, index, kept, static_cast<int>(size), SQLITE_STATIC);
    }
    return sqlite3_bind_text(st, index, text, static_cast<int>(size), SQLITE_TRANSIENT);
}

// The UTF-8 of a text into `to` (room for 3 bytes a unit), its end; null for
// a lone surrogate. Every edited text a save binds goes through it, most of
// them short: a plain loop, without QStringEncoder's state.
char* utf8Of(QStringView text, char* to)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            *to++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *to++ = static_cast<char>(0xC0 | (c >> 6));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *to++ = static_cast<char>(0xE0 | (c >> 12));
            *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t u = QChar::surrogateToUcs4(c, p[++i]);
            *to++ = static_cast<char>(0xF0 | (u >> 18));
            *to++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            return nullptr;
        }
    }
    return to;
}

// The civil date of a Julian day (the proleptic Gregorian calendar, as
// QDate's), without QDate's general calendar code: every date a save binds
// goes through it.
void civilDate(qint64 julianDay, int* y, int* m, int* d)
{
    const qint64 z = julianDay - 2440588 + 719468; // days from 0000-03-01
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(static_cast<qint64>(yoe) + era * 400 + (*m <= 2 ? 1 : 0));
}

// Binds a row's own cell as bindLikeQt binds the QVariant Dialect::bindValue
// makes of it, without either (dates and decimals as the same text, a typed
// text as its UTF-8, which SQLite would otherwise convert on every
// comparison); false for the kinds left to the QVariant.
bool bindCell(sqlite3_stmt* st, int index, const detail::Cell& cell, StepBytes& bytes, bool* ok)
{
    using K = detail::Cell::Kind;
    int rc = SQLITE_OK;
    switch (cell.kind()) {
    case K::Null:
        rc = sqlite3_bind_null(st, index);
        break;
    case K::Integer:
        rc = sqlite3_bind_int64(st, index, cell.integer());
        break;
    case K::Float:
        rc = sqlite3_bind_double(st, index, cell.floating());
        break;
    case K::Boolean:
        rc = sqlite3_bind_int(st, index, cell.boolean() ? 1 : 0);
        break;
    case K::Date: {
        int y = 0, m = 0, d = 0;
        civilDate(cell.integer(), &y, &m, &d);
        if (y < 1000 || y > 9999)
            return false; // Qt's own text for other years
        char text[10];
        for (int i = 3; i >= 0; --i, y /= 10)
            text[i] = static_cast<char>('0' + y % 10);
        text[4] = text[7] = '-';
        text[5] = static_cast<char>('0' + m / 10);
        text[6] = static_cast<char>('0' + m % 10);
        text[8] = static_cast<char>('0' + d / 10);
        text[9] = static_cast<char>('0' + d % 10);
        rc = bindBytes(st, index, bytes, text, 10);
        break;
    }
    case K::Decimal: {
        char text[Decimal::kMaxChars];
        rc = bindBytes(st, index, bytes, text, cell.decimal().toChars(text));
        break;
    }
    case K::Text: {
        // Read from the engine and kept by the row, which outlives the step.
        const QUtf8StringView text = cell.text();
        rc = sqlite3_bind_text(st, index, text.data() ? text.data() : "",
                               static_cast<int>(text.size()), SQLITE_STATIC);
        break;
    }
    case K::Boxed: {
        const QVariant& v = cell.boxed();
        if (v.typeId() != QMetaType::QString || v.isNull())
            return false;
        const auto* text = static_cast<const QString*>(v.constData());
        char* kept = bytes.take(3 * text->size());
        const char* end = kept ? utf8Of(*text, kept) : nullptr;
        if (!end)
            return false; // a lone surrogate: converted as SQLite converts it
        rc = sqlite3_bind_text(st, index, kept, static_cast<int>(end - kept), SQLITE_STATIC);
        break;
    }
    default:
        return false;
    }
    *ok = rc == SQLITE_OK;
    return true;
}

// Runs a statement without Qt: the rows it changed, or -1 when Qt must run
// it (a value of a type bound here differently, or one SQLite refused to
// bind: nothing ran). A failed step is reported as Qt's driver reports it.
template <typename ValueOf, typename CellOf>
int execDirect(ApplyContext::Prepared& p, const ValueOf& valueOf, const CellOf& cellOf,
               const QSqlDatabase& database, const QString& sql, QVariantList* returned)
{
    sqlite3_stmt* st = p.direct;
    sqlite3_reset(st);
    QVarLengthArray<QVariant, 16> values;
    values.reserve(static_cast<qsizetype>(p.bindings.size()));
    StepBytes bytes;
    bool bound = true;
    for (std::size_t i = 0; i < p.bindings.size() && bound; ++i) {
        const ApplyContext::Binding& b = p.bindings[i];
        if (p.directIndex[i] == 0)
            continue;
        if (const detail::Cell* cell = cellOf(b);
            cell && bindCell(st, p.directIndex[i], *cell, bytes, &bound))
            continue;
        values.append(Dialect::bindValue(valueOf(b)));
        bound = bindLikeQt(st, p.directIndex[i], values.back());
    }
    if (!bound) {
        sqlite3_clear_bindings(st);
        return -1;
    }
    sqlite3* h = sqlite3_db_handle(st);
    QVariantMap traced; // for the kinds of the values only
    if (lcSql().isDebugEnabled())
        for (const ApplyContext::Binding& b : p.bindings)
            traced.insert(b.placeholder.mid(1), valueOf(b));
    const detail::StatementTrace trace(sql, traced);
    int rc = sqlite3_step(st);
    // The rows a RETURNING gives: the first one is kept.
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st))
        if (returned && returned->isEmpty())
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                returned->append(detail::sqliteVariant(st, c));
    if (rc != SQLITE_DONE) {
        // Not run again through Qt: a busy file would be waited for twice
        // and an interrupt would be lost.
        const QSqlError e(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                          QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(h))),
                          QSqlError::ConnectionError, QString::number(rc));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        throw DbError::fromStatement(database, e, sql);
    }
    const int changes = sqlite3_changes(h);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return changes;
}

} // namespace

void DataSet::applyUpdateObject(UpdateKind kind)
{
    if (!m_applying)
        fail(QStringLiteral(
            "applyUpdateObject só pode ser chamado durante a aplicação das alterações."));
    if (!m_updateSql || !m_updateSql->has(kind))
        fail(
            QStringLiteral("Não há instrução de %1 no objeto de atualização.").arg(kindText(kind)));
    Row* row = activeRow();
    const QStringList& list = m_updateSql->sql(kind);
    // The row's own write compares what was read, when the layer made it.
    const ApplyContext::Checked& checked = m_applying->checked(kind, *this);
    for (int s = 0; s < list.size(); ++s) {
        const bool rowWrite = s == list.size() - 1;
        const QString& sql = rowWrite && !checked.sql.isEmpty() ? checked.sql : list[s];
        const bool returns = rowWrite && !checked.returned.empty() && checked.readBack.isEmpty();
        // A row holding a value its reader could not hold compares it by its
        // kept form, in a statement of its own (nearly no row has one).
        if (rowWrite && row->forms && kind != UpdateKind::Insert && !checked.sql.isEmpty()) {
            refuseUnreadableKey(kind, row);
            const int touched = m_applying->writeWithForms(*this, kind, row, checked);
            if (touched == 1)
                continue;
            if (touched >= 0)
                throw rowChangedByAnotherUser(kind, touched, sql);
        }
        QVariantList returned;
        ApplyContext::Prepared& p = m_applying->prepare(sql, *this);
        int affected = -1;
        const auto valueOf = [&](const ApplyContext::Binding& b) {
            return bindingValue(b.field, b.old, row);
        };
        // A value is the row's own cell (bindingValue reads it as is).
        const auto cellOf = [&](const ApplyContext::Binding& b) -> const detail::Cell* {
            if (m_fields[b.field].kind == FieldKind::Lookup)
                return nullptr;
            if (!b.old)
                return &row->values.cell(b.field);
            if (row->status == UpdateStatus::Inserted || m_fields[b.field].kind != FieldKind::Data)
                return nullptr;
            return &(row->original.isEmpty() ? row->values : row->original).cell(b.field);
        };
        if (p.direct)
            affected = execDirect(p, valueOf, cellOf, m_db, sql, returns ? &returned : nullptr);
        if (affected < 0 && p.pg) {
            // One round trip by libpq instead of Qt's prepare, execute and free.
            QVariantMap values;
            for (const ApplyContext::Binding& b : p.bindings)
                values.insert(b.placeholder.mid(1), valueOf(b));
            QVariantList sent;
            if (returns)
                for (const int f : checked.returned)
                    sent.append(bindingValue(f, false, row));
            const detail::StatementTrace trace(sql, values);
            affected = p.pg->command(values, returns ? &sent : nullptr, &returned);
        }
        if (affected < 0) {
            m_applying->prepareQt(sql, p);
            QVariantMap traced; // for the kinds of the values only
            for (const ApplyContext::Binding& b : p.bindings) {
                QVariant v = valueOf(b);
                if (v.userType() == qMetaTypeId<detail::StoredText>())
                    v = QString::fromUtf8(v.value<detail::StoredText>().bytes);
                p.query.bindValue(b.placeholder, Dialect::bindValue(v));
                if (lcSql().isDebugEnabled())
                    traced.insert(b.placeholder.mid(1), valueOf(b));
            }
            const detail::StatementTrace trace(sql, traced);
            if (!p.query.exec())
                throw DbError::fromStatement(m_db, p.query.lastError(), sql);
            affected = p.query.numRowsAffected();
            if (returns) {
                affected = 0;
                for (; p.query.next(); ++affected)
                    for (int c = 0; affected == 0 && c < p.query.record().count(); ++c)
                        returned.append(p.query.value(c));
            }
        }
        if (!rowWrite)
            continue;
        // A compared write that found no row: a difference of form is
        // written over, another desk's change is refused.
        if (affected == 0 && !checked.sql.isEmpty() && kind != UpdateKind::Insert) {
            refuseUnreadableKey(kind, row);
            const int touched = m_applying->writeOverForm(*this, kind, row, checked);
            if (touched == 1)
                continue;
            throw rowChangedByAnotherUser(kind, touched, sql);
        }
        // The row's write touching none means another user changed or
        // deleted it since it was read; a compared one must touch exactly
        // the row read.
        if (affected == 0 || (!checked.sql.isEmpty() && affected != 1))
            throw rowChangedByAnotherUser(kind, affected, sql);
        if (!checked.readBack.isEmpty() && !checked.returned.empty()) {
            Params key;
            for (const ApplyContext::Binding& b : ApplyContext::bindingsOf(checked.readBack, *this))
                key.insert(b.placeholder.mid(1), valueOf(b));
            const RowSet back = db::select(m_db, checked.readBack, key);
            if (!back.isEmpty())
                returned = back.rows().first();
        }
        if (!returned.isEmpty()) {
            StoredValues kept{RowPtr(row), {}};
            for (std::size_t c = 0; c < checked.returned.size(); ++c) {
                const QVariant value = returned.value(static_cast<int>(c));
                // Invalid: stored as sent, the row holds it already.
                if (value.isValid())
                    kept.values.emplace_back(
                        checked.returned[c],
                        fieldvalue::toType(m_fields[checked.returned[c]], value));
            }
            if (!kept.values.empty())
                m_storedOnSave.push_back(std::move(kept));
        }
    }
}

// A key its reader could not read (a date-time stored as a number, say) finds
// no row: that, not another desk's change, is why the write found none.
void DataSet::refuseUnreadableKey(UpdateKind kind, Row* row) const
{
    if (const UpdateSql::Table* table = m_updateSql ? m_updateSql->table(kind) : nullptr)
        refuseUnreadableKey(table->keyFields, row);
}

void DataSet::refuseUnreadableKey(const QStringList& keyFields, Row* row) const
{
    if (!row->forms)
        return;
    for (const QString& key : keyFields) {
        const int f = fieldIndex(key);
        // A date-time kept in another text of its instant is read.
        if (f >= 0 && detail::storedFormOf(row->forms.get(), f) &&
            bindingValue(f, true, row).isNull())
            throw util::ValidationError(
                QStringLiteral("O registro não pode ser gravado: o campo %1, parte da sua chave, "
                               "está gravado numa forma que o programa não lê. Corrija o valor "
                               "no banco de dados ou chame o administrador do sistema.")
                    .arg(m_fields[f].messageLabel()),
                util::ValidationError::Severity::Warning);
    }
}

void DataSet::requireRowsAsRead()
{
    checkActive();
    checkBrowse();
    const UpdateSql::Table* table = m_updateSql ? m_updateSql->table(UpdateKind::Modify) : nullptr;
    if (!table)
        fail(QStringLiteral("O conjunto de dados não tem objeto de atualização de uma tabela."));
    if (!Transaction(m_db).isRunning())
        fail(QStringLiteral("As linhas lidas são conferidas dentro de uma transação."));
    fetchAll();
    ApplyContext ctx(m_db);
    std::vector<int> fields;
    const QList<ComparedColumn> compared = ctx.comparedColumns(table->name, *this, &fields);
    const Dialect dialect = Dialect::of(m_db);
    const QString sql = m_updateSql->heldSql(dialect, compared);
    const std::vector<ApplyContext::Binding> bindings = ApplyContext::bindingsOf(sql, *this);
    const QString stored = m_updateSql->storedSql(dialect, compared);
    for (const RowPtr& r : m_rows) {
        detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, r.get());
        const auto old = [&](const ApplyContext::Binding& b) {
            return bindingValue(b.field, true, r.get());
        };
        // A value its reader could not hold is compared by its kept form,
        // in both selects: read alike, another desk's value would pass.
        Params forms;
        const QList<ComparedColumn> byForm =
            ApplyContext::withForms(dialect, compared, fields, r.get(), &forms);
        QStringList exact;
        for (const ComparedColumn& c : byForm)
            if (!c.keptForm.isEmpty())
                exact.append(c.keptForm);
        const QString held = byForm.isEmpty() ? sql : m_updateSql->heldSql(dialect, byForm);
        Params params = forms;
        for (const ApplyContext::Binding& b :
             byForm.isEmpty() ? bindings : ApplyContext::bindingsOf(held, *this, forms))
            params.insert(b.placeholder.mid(1), old(b));
        int found = db::select(m_db, held, params).size();
        // None: stored in another form than read, or changed by another desk.
        if (found == 0) {
            const std::optional<detail::Cells> now = ctx.storedRow(
                *this, exact.isEmpty() ? stored : m_updateSql->storedSql(dialect, compared, exact),
                old, forms);
            if (now && ApplyContext::sameAsRead(*this, r.get(), *now, fields))
                found = 1;
        }
        if (found != 1)
            throw rowChangedByAnotherUser(UpdateKind::Modify, found, held);
    }
}

RowAsRead DataSet::rowAsRead(const QString& table, const QStringList& keyFields) const
{
    checkActive();
    Row* row = activeRow();
    if (!row)
        fail(QStringLiteral("Não há registro para conferir."));
    refuseUnreadableKey(keyFields, row);
    ApplyContext ctx(m_db);
    std::vector<int> fields;
    const QList<ComparedColumn> compared = ctx.comparedColumns(table, *this, &fields);
    const Dialect dialect = Dialect::of(m_db);
    QList<ComparedColumn> keys;
    QStringList others;
    RowAsRead r;
    for (qsizetype i = 0; i < compared.size(); ++i) {
        const ComparedColumn& c = compared[i];
        const int f = fields[std::size_t(i)];
        if (keyFields.contains(c.field, Qt::CaseInsensitive))
            keys.append(c);
        else if (const detail::StoredForm* form = detail::storedFormOf(row->forms.get(), f))
            // Read as null or rounded: only the stored form tells another
            // desk's value from the one read.
            others.append(ApplyContext::sameForm(dialect, c.column, *form,
                                                 QStringLiteral("OLD_FORM_") + c.field, &r.params));
        else
            others.append(storedAsRead(dialect, c));
        r.params.insert(QStringLiteral("OLD_") + c.field, bindingValue(f, true, row));
    }
    if (keys.size() != keyFields.size())
        fail(QStringLiteral("A chave %1 não foi lida da tabela %2.")
                 .arg(keyFields.join(QStringLiteral(", ")), table));
    others.prepend(keyAsRead(dialect, keys));
    r.asRead = others.join(QStringLiteral(" AND "));
    return r;
}

RowWrite DataSet::writeAsRead(const QString& table, const QStringList& keyFields,
                              const QList<ColumnValue>& values) const
{
    const RowAsRead read = rowAsRead(table, keyFields);
    RowWrite w{QString(), read.asRead, read.params};
    ApplyContext ctx(m_db);
    std::vector<int> fields;
    const QList<ComparedColumn> compared = ctx.comparedColumns(table, *this, &fields);
    const Dialect dialect = Dialect::of(m_db);
    QStringList set;
    for (const ColumnValue& v : values) {
        int f = -1;
        for (qsizetype i = 0; i < compared.size() && f < 0; ++i)
            if (compared[i].column.compare(v.column, Qt::CaseInsensitive) == 0)
                f = fields[std::size_t(i)];
        if (f >= 0 && !v.always && (v.shown ? shownAsRead(f, *v.shown) : sameAsRead(f, v.value)))
            continue;
        const QString param = QStringLiteral("SET_") + v.column;
        set.append(dialect.quoteIdentifier(v.column) + QStringLiteral(" = :") + param);
        w.params.insert(param, v.value);
    }
    w.set = set.join(QStringLiteral(", "));
    return w;
}

// Whether a value a save gives a field is the one the active row read: in
// the field's type, a null alike an empty text.
bool DataSet::sameAsRead(int field, const QVariant& value) const
{
    const FieldDef& def = m_fields[field];
    const QVariant read = readOldValue(field);
    const auto empty = [&](const QVariant& v) {
        return v.isNull() || (def.type == FieldType::String && v.toString().isEmpty());
    };
    if (empty(value) || empty(read))
        return empty(value) && empty(read);
    QVariant typed;
    try {
        typed = fieldvalue::fromInput(def, value);
    } catch (const DbError&) {
        return false;
    } catch (const util::ValidationError&) {
        return false; // a text too long for the column: post() refuses it
    }
    return typed == read;
}

// Whether a box holds the text it showed for the value the active row read.
bool DataSet::shownAsRead(int field, const ShownText& shown) const
{
    return !shown.changed && shown.display && shown.display(readOldValue(field)) == shown.text;
}

void DataSet::applyChange(const Change& change, ApplyContext&)
{
    Row* row = change.row.get();
    detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, row);
    if (change.kind == UpdateKind::Insert && row->keyGenerated) {
        // The final key, read inside the saving transaction.
        for (const KeyGenerator& g : m_keyGenerators) {
            const int i = fieldIndex(g.field);
            if (i < 0)
                continue;
            const QVariant before = readValue(i);
            const QVariant key = fieldvalue::fromInput(m_fields[i], computeKey(g, row));
            if (key != before) {
                writeValue(i, key, true);
                propagateKey(m_fields[i].name, before, key);
            }
        }
    }
    try {
        if (m_events.updateRecord) {
            switch (m_events.updateRecord(*this, change.kind)) {
            case UpdateAction::Applied:
                return;
            case UpdateAction::Abort:
                throw Abort();
            case UpdateAction::Fail:
                break;
            }
            throw DbError(
                DbError::Kind::Other, QString(),
                QStringLiteral("A %1 do registro não foi aplicada.").arg(kindText(change.kind)));
        }
        applyUpdateObject(change.kind);
    } catch (const DbError& e) {
        UpdateAction answer = UpdateAction::Fail;
        if (change.kind == UpdateKind::Delete && m_events.deleteError)
            answer = m_events.deleteError(*this, e);
        else if (m_events.updateError)
            answer = m_events.updateError(*this, e, change.kind);
        if (answer == UpdateAction::Applied)
            return;
        if (answer == UpdateAction::Abort)
            throw Abort();
        throw;
    }
}

void DataSet::writeChanges(ApplyContext& ctx, ApplyPhase phase)
{
    if (m_changes.empty())
        return;
    if (!m_updateSql && !m_events.updateRecord)
        fail(QStringLiteral("O conjunto de dados não tem objeto de atualização."));
    detail::Restore<ApplyContext*> applying(m_applying, &ctx);
    const std::size_t n = m_changes.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The rows of a large cache lie beyond the processor's caches: ask
        // for those a few changes ahead while this one is written.
        if (i + 8 < n)
            __builtin_prefetch(m_changes[i + 8].row.get());
        if (i + 4 < n)
            __builtin_prefetch(std::as_const(m_changes[i + 4].row->values).data());
        const Change& c = m_changes[i];
        const bool deleting = c.kind == UpdateKind::Delete;
        if (phase == ApplyPhase::All || deleting == (phase == ApplyPhase::Deletes))
            applyChange(c, ctx);
    }
}

void DataSet::applyUpdates()
{
    checkActive();
    checkBrowse();
    if (!Transaction(m_db).isRunning())
        fail(QStringLiteral("As alterações são aplicadas dentro de uma transação."));
    // No savepoint: what is prepared on the server (PostgreSQL's statements
    // run again) is freed with the apply, or once a failed transaction has
    // ended; a failure leaves the transaction marked failed.
    auto ctx = std::make_unique<ApplyContext>(m_db);
    m_storedOnSave.clear();
    try {
        writeChanges(*ctx);
    } catch (const DbError& e) {
        ctx.reset();
        markStatementFailed(m_db, e);
        throw;
    } catch (...) {
        ctx.reset();
        markStatementFailed(m_db);
        throw;
    }
}

void DataSet::commitUpdates()
{
    // What the server stored is what the next save compares with.
    for (const StoredValues& kept : m_storedOnSave)
        for (const auto& [field, value] : kept.values) {
            if (value.userType() == qMetaTypeId<detail::StoredText>())
                kept.row->values.setBytes(field, value.value<detail::StoredText>().bytes);
            else
                kept.row->values.set(field, value);
        }
    m_storedOnSave.clear();
    for (const Change& c : m_changes) {
        // A column written holds the value this desk wrote, in its own form.
        if (c.kind == UpdateKind::Modify && c.row->forms && !c.row->original.isEmpty())
            std::erase_if(*c.row->forms, [&](const detail::StoredForm& f) {
                return f.column >= c.row->values.size() ||
                       c.row->values.at(f.column) != c.row->original.at(f.column);
            });
        c.row->original.clear();
        c.row->keyGenerated = false;
        if (c.row->status != UpdateStatus::Deleted)
            c.row->status = UpdateStatus::Unmodified;
    }
    m_changes.clear();
    // The rows kept for other master rows are now what the database holds.
    m_kept.clear();
}

void DataSet::cancelUpdates()
{
    if (!isActive()) {
        // Only a detail whose reopen failed holds changes while closed.
        m_changes.clear();
        m_kept.clear();
        return;
    }
    m_storedOnSave.clear();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    if (m_changes.empty())
        return;
    Row* keep = currentRow();
    for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it) {
        const RowPtr& row = it->row;
        // Rows kept for other master rows are dropped below and read again.
        if (it->group != m_group)
            continue;
        switch (it->kind) {
        case UpdateKind::Insert: {
            const int i = rowsIndexOf(row.get());
            if (i >= 0)
                m_rows.erase(m_rows.begin() + i);
            if (keep == row.get())
                keep = nullptr;
            break;
        }
        case UpdateKind::Modify:
            row->values = row->original;
            break;
        case UpdateKind::Delete: {
            if (!row->original.isEmpty())
                row->values = row->original;
            const int at = std::clamp(it->restoreIndex, 0, static_cast<int>(m_rows.size()));
            m_rows.insert(m_rows.begin() + at, row);
            break;
        }
        }
        row->original.clear();
        row->status = UpdateStatus::Unmodified;
        row->calcValid = false;
        row->keyGenerated = false;
    }
    m_changes.clear();
    m_kept.clear();
    rebuildView(keep);
}

void saveUpdates(const QSqlDatabase& database, const QList<DataSet*>& dataSets,
                 const std::function<void()>& inTransaction)
{
    for (DataSet* ds : dataSets)
        if (ds->isActive())
            ds->checkBrowse();
    // The prepared statements outlive the rollback: PostgreSQL cannot free
    // them inside a failed transaction.
    std::vector<std::unique_ptr<ApplyContext>> contexts;
    bool generated = false;
    Save save(database);
    // Another user committed the same generated key meanwhile: the keys are
    // read again in a new transaction, once.
    save.retryOnDuplicateKey([&](const DbError&) { return generated; });
    save.run([&] {
        contexts.clear();
        generated = false;
        for (DataSet* ds : dataSets)
            for (const DataSet::Change& c : ds->m_changes)
                generated = generated || (c.kind == UpdateKind::Insert && c.row->keyGenerated);
        for (DataSet* ds : dataSets) {
            contexts.push_back(std::make_unique<ApplyContext>(ds->database()));
            ds->m_storedOnSave.clear();
        }
        if (dataSets.size() == 1) {
            dataSets.front()->writeChanges(*contexts.front());
        } else {
            // Details' deletions before their master's, then the master's
            // inserts and updates before its details'.
            for (qsizetype i = dataSets.size() - 1; i >= 0; --i)
                dataSets[i]->writeChanges(*contexts[i], DataSet::ApplyPhase::Deletes);
            for (qsizetype i = 0; i < dataSets.size(); ++i)
                dataSets[i]->writeChanges(*contexts[i], DataSet::ApplyPhase::Others);
        }
        if (inTransaction)
            inTransaction();
    });
    // Every cache is cleared before any row is read again: a failed read
    // must not leave committed changes pending.
    std::vector<std::vector<DataSet::RowPtr>> written;
    for (DataSet* ds : dataSets)
        written.push_back(ds->rowsToReread());
    for (DataSet* ds : dataSets)
        ds->commitUpdates();
    for (qsizetype i = 0; i < dataSets.size(); ++i)
        dataSets[i]->rereadRows(written[static_cast<size_t>(i)]);
}

} // namespace db

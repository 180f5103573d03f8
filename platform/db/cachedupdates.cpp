#include "platform/db/dataset.h"
#include "platform/db/dataset_p.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/driverhandle.h"
#include "platform/db/enginereaders.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/sqltrace.h"
#include "platform/db/storedrowcheck.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVarLengthArray>
#include <algorithm>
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

        Prepared(QSqlQuery q) : query(std::move(q)) {}
        ~Prepared()
        {
            if (direct)
                detail::sqliteDevolveGuardado(sqlite3_db_handle(direct), directKey, direct);
        }
        Prepared(const Prepared&) = delete;
        Prepared& operator=(const Prepared&) = delete;
    };

    // A modify statement's select of the row as stored (storedRowSelect), the
    // field each selected column is compared with, and its own bindings.
    struct StoredRow
    {
        QString sql; // empty: nothing to compare
        std::vector<int> fields;
        std::vector<Binding> bindings;
    };

    explicit ApplyContext(QSqlDatabase database) : db(std::move(database)) {}

    // The placeholders of a statement, each once, with the fields they bind.
    static std::vector<Binding> bindingsOf(const QString& sql, const DataSet& ds)
    {
        std::vector<Binding> bindings;
        QStringList seen;
        for (const QString& name : placeholderNames(sql)) {
            if (seen.contains(name, Qt::CaseInsensitive))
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

    const StoredRow& storedRow(const QString& modifySql, const DataSet& ds)
    {
        auto it = storedRows.find(modifySql);
        if (it != storedRows.end())
            return *it;
        StoredRow r;
        const UpdateTarget target = updateTarget(modifySql);
        QStringList columns;
        for (qsizetype i = 0; i < target.columns.size(); ++i) {
            const QString& name = target.parameters[i];
            // A value written as it was read (":OLD_X") loses nothing.
            if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
                continue;
            const int field = ds.fieldIndex(
                name.startsWith(QLatin1String("NEW_"), Qt::CaseInsensitive) ? name.mid(4) : name);
            if (field < 0 || ds.fieldDef(field).kind != FieldKind::Data)
                continue;
            columns << target.columns[i];
            r.fields.push_back(field);
        }
        if (!columns.isEmpty()) {
            r.sql = storedRowSelect(target, columns, Dialect::of(db));
            r.bindings = bindingsOf(r.sql, ds);
        }
        return *storedRows.insert(modifySql, std::move(r));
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
        if (!p.direct && engineOf(db) != Engine::Postgres)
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
        sqlite3_stmt* st = detail::sqliteTomaGuardado(h, key);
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
    QHash<QString, StoredRow> storedRows;
};

void DataSet::addKeyGenerator(const KeyGenerator& generator)
{
    m_keyGenerators.push_back(generator);
}

QVariant DataSet::computeKey(const KeyGenerator& gen, Row* row)
{
    detail::Restore<Row*> ov(m_override, row);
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
        detail::Restore<Row*> ov(m_override, row);
        for (int i : scope)
            rowScope.append(readValue(i));
    }
    qlonglong next = key.toLongLong();
    for (const RowPtr& r : m_rows) {
        if (r.get() == row || r->status != UpdateStatus::Inserted)
            continue;
        detail::Restore<Row*> ov(m_override, r.get());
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
                        detail::Restore<Row*> ov(d->m_override, r.get());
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
    if (old)
        return readOldValue(field);
    return row->values.at(field);
}

namespace {

// Binds a value as Qt's SQLite driver binds it; false when not bound (a type
// this leaves to Qt, or a value SQLite refused): the row then goes through Qt.
bool bindLikeQt(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (v.isNull()) // also a null of a type, as Qt's driver tests first
        return sqlite3_bind_null(st, index) == SQLITE_OK;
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

// Binds a row's own cell as bindLikeQt binds the QVariant Dialect::bindValue
// makes of it, without either (dates and decimals as the same text); false
// for the kinds left to the QVariant.
bool bindCell(sqlite3_stmt* st, int index, const detail::Cell& cell, bool* ok)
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
        cell.date().getDate(&y, &m, &d);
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
        rc = sqlite3_bind_text(st, index, text, 10, SQLITE_TRANSIENT);
        break;
    }
    case K::Decimal: {
        char text[Decimal::kMaxChars];
        rc = sqlite3_bind_text(st, index, text, cell.decimal().toChars(text), SQLITE_TRANSIENT);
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
               const QSqlDatabase& database, const QString& sql)
{
    sqlite3_stmt* st = p.direct;
    sqlite3_reset(st);
    QVarLengthArray<QVariant, 16> values;
    values.reserve(static_cast<qsizetype>(p.bindings.size()));
    bool bound = true;
    for (std::size_t i = 0; i < p.bindings.size() && bound; ++i) {
        const ApplyContext::Binding& b = p.bindings[i];
        if (p.directIndex[i] == 0)
            continue;
        if (const detail::Cell* cell = cellOf(b);
            cell && bindCell(st, p.directIndex[i], *cell, &bound))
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
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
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

namespace {

// A stored value read again against the same value as first read, both as
// the field's type. Floating values may come back through a narrower column
// (REAL) or a text form: they count as the same within its precision.
bool storedValueUnchanged(const QVariant& now, const QVariant& read)
{
    if (now.isNull() || read.isNull())
        return now.isNull() == read.isNull();
    if (now.typeId() == QMetaType::Double && read.typeId() == QMetaType::Double) {
        const double a = now.toDouble(), b = read.toDouble();
        if (std::isnan(a) || std::isnan(b))
            return std::isnan(a) == std::isnan(b);
        return a == b || std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
    }
    if (now.typeId() == qMetaTypeId<Decimal>() && read.typeId() == qMetaTypeId<Decimal>())
        return now.value<Decimal>() == read.value<Decimal>();
    return now == read;
}

} // namespace

void DataSet::checkStoredRow(const QString& modifySql, Row* row)
{
    const ApplyContext::StoredRow& check = m_applying->storedRow(modifySql, *this);
    if (check.sql.isEmpty())
        return;
    Params params;
    for (const ApplyContext::Binding& b : check.bindings)
        params.insert(b.placeholder.mid(1), bindingValue(b.field, b.old, row));
    const RowSet stored = select(m_db, check.sql, params);
    // No row: the update itself says so. Several: not one row's write.
    if (stored.size() != 1)
        return;
    for (std::size_t c = 0; c < check.fields.size(); ++c) {
        const int f = check.fields[c];
        const QVariant now = fieldvalue::toType(m_fields[f], stored.value(0, static_cast<int>(c)));
        if (!storedValueUnchanged(now, bindingValue(f, true, row)))
            throw DbError(DbError::Kind::NoRowAffected, QString(),
                          QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                         "nenhuma linha foi afetada pela %1.")
                              .arg(kindText(UpdateKind::Modify)),
                          modifySql);
    }
}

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
    // The last statement writes the row: what it would overwrite is checked
    // before anything of the row is written.
    if (kind == UpdateKind::Modify && row->status == UpdateStatus::Modified)
        checkStoredRow(list.last(), row);
    for (int s = 0; s < list.size(); ++s) {
        ApplyContext::Prepared& p = m_applying->prepare(list[s], *this);
        int affected = -1;
        const auto valueOf = [&](const ApplyContext::Binding& b) {
            return bindingValue(b.field, b.old, row);
        };
        // A new value is the row's own cell (bindingValue reads it as is).
        const auto cellOf = [&](const ApplyContext::Binding& b) -> const detail::Cell* {
            return b.old || m_fields[b.field].kind == FieldKind::Lookup
                       ? nullptr
                       : &row->values.cell(b.field);
        };
        if (p.direct)
            affected = execDirect(p, valueOf, cellOf, m_db, list[s]);
        if (affected < 0 && Dialect::of(m_db).engine() == Engine::Postgres) {
            // One round trip by libpq instead of Qt's prepare, execute and free.
            QVariantMap values;
            for (const ApplyContext::Binding& b : p.bindings)
                values.insert(b.placeholder.mid(1), valueOf(b));
            affected = detail::pgCommand(m_db, list[s], values);
        }
        if (affected < 0) {
            m_applying->prepareQt(list[s], p);
            QVariantMap traced; // for the kinds of the values only
            for (const ApplyContext::Binding& b : p.bindings) {
                p.query.bindValue(b.placeholder, Dialect::bindValue(valueOf(b)));
                if (lcSql().isDebugEnabled())
                    traced.insert(b.placeholder.mid(1), valueOf(b));
            }
            const detail::StatementTrace trace(list[s], traced);
            if (!p.query.exec())
                throw DbError::fromStatement(m_db, p.query.lastError(), list[s]);
            affected = p.query.numRowsAffected();
        }
        // The last statement writes the row itself: touching none means
        // another user changed or deleted it since it was read.
        if (s == list.size() - 1 && affected == 0)
            throw DbError(DbError::Kind::NoRowAffected, QString(),
                          QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                         "nenhuma linha foi afetada pela %1.")
                              .arg(kindText(kind)),
                          list[s]);
    }
}

void DataSet::applyChange(const Change& change, ApplyContext&)
{
    Row* row = change.row.get();
    detail::Restore<Row*> ov(m_override, row);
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
    // No savepoint: nothing here is prepared on the server (PostgreSQL's
    // statements go by libpq, SQLite's are the engine's own), so nothing needs
    // freeing in a usable transaction; a failure leaves it marked failed.
    auto ctx = std::make_unique<ApplyContext>(m_db);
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
    for (const Change& c : m_changes) {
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
        for (DataSet* ds : dataSets)
            contexts.push_back(std::make_unique<ApplyContext>(ds->database()));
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

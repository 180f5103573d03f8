/*
 * Runs an SQL statement with named parameters through a row reader chosen for the engine, and
 * hands the rows to the base dataset. setSql takes the parameter names from the text; setParam,
 * the master link and doOpen then fill one value map keyed by the statement's own spelling. doOpen
 * creates the reader, sets the fields from its columns and fetches the first rows, doFetch draws
 * further rows from the same reader, and doClose lets it go. The SQL has to be set before its
 * parameters, because setParam refuses a name the current statement lacks.
 */
#include "platform/db/querydataset.h"

#include "platform/db/connection.h"
#include "platform/db/dataset_p.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/enginereaders.h"
#include "platform/db/placeholders.h"
#include "platform/db/transaction.h"

namespace db {

namespace {

using detail::fail;

// Gives an invalid variant for a missing name, which looks like a null value; hasParam tells the
// two apart.
QVariant paramValue(const QVariantMap& params, const QString& name)
{
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return {};
}

bool hasParam(const QVariantMap& params, const QString& name)
{
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The engine refused a statement: the connection's running transaction is
// failed, as for every other statement.
template <typename F> void engineCall(const QSqlDatabase& database, F&& call)
{
    try {
        call();
    } catch (const DbError& e) {
        markStatementFailed(database, e);
        throw;
    }
}

} // namespace

QueryDataSet::QueryDataSet(QSqlDatabase database, const QString& sql) : DataSet(std::move(database))
{
    setSql(sql);
}

QueryDataSet::~QueryDataSet()
{
    // The owner is being destroyed (its generated form may already be gone):
    // closing here calls none of its hooks and tells no observer, which has
    // already been told that the dataset is going.
    events() = DataSetEvents{};
    detachForDestruction();
    // An exception leaving a destructor would end the program, so a failure to close is dropped
    // here.
    try {
        closeDiscardingChanges();
    } catch (...) {
    }
}

void QueryDataSet::setSql(const QString& sql)
{
    close();
    m_sql = sql;
    m_paramNames.clear();
    for (const Placeholder& ph : scanPlaceholders(sql)) {
        const QString& n = ph.name;
        bool seen = false;
        for (const QString& p : m_paramNames)
            seen = seen || p.compare(n, Qt::CaseInsensitive) == 0;
        if (!seen)
            m_paramNames.append(n);
    }
    // Kept values move to the new statement's spelling: one stored as "codigo" goes under "Codigo"
    // if the new text says ":Codigo". Values whose names are gone are dropped.
    QVariantMap kept;
    for (const QString& n : m_paramNames)
        if (hasParam(m_params, n))
            kept.insert(n, paramValue(m_params, n));
    m_params = kept;
}

// Every write to m_params by name goes through this spelling, so ":Codigo" and ":CODIGO" cannot
// leave two entries for one parameter.
QString QueryDataSet::paramKey(const QString& name) const
{
    for (const QString& p : m_paramNames)
        if (p.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return {};
}

// The handle is made from the connection, not from the reader, so it can be taken before open and
// used while open is still waiting for the engine.
QueryCanceller QueryDataSet::cancelHandle() const
{
    return QueryCanceller(database());
}

void QueryDataSet::setParam(const QString& name, const QVariant& value)
{
    const QString key = paramKey(name);
    if (key.isEmpty())
        fail(QStringLiteral("Parâmetro :%1 não existe na consulta.").arg(name));
    m_params.insert(key, value);
}

// An unknown name gives an invalid variant here, where setParam would throw.
QVariant QueryDataSet::param(const QString& name) const
{
    return m_params.value(paramKey(name));
}

void QueryDataSet::clearParams()
{
    m_params.clear();
}

QVariantMap QueryDataSet::boundParams() const
{
    return m_params;
}

void QueryDataSet::doOpen()
{
    const QSqlDatabase db = database();
    // A session the server dropped is opened again, as for every statement;
    // inside the program's transaction that says the save was lost.
    requireOpen(db);
    // The master's current values replace what setParam stored under the same names; those the
    // statement does not use are skipped.
    if (masterSource()) {
        const QVariantMap values = masterValues();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            const QString key = paramKey(it.key());
            if (!key.isEmpty())
                m_params.insert(key, *it);
        }
    }
    const bool lazy = m_fetchMode == FetchMode::Lazy;
    engineCall(db, [&] {
        if (engineOf(db) == Engine::Sqlite)
            m_reader = detail::sqliteReader(db, m_sql, m_params);
        else if (lazy && !Transaction(db).isRunning())
            m_reader = detail::pgCursorReader(db, m_sql, m_params, m_packetRows);
        else
            m_reader = detail::pgReader(db, m_sql, m_params);
    });
    setOpenedFields(m_reader->columns());
    // A result held whole is moved into rows at once; a statement or cursor
    // read lazily gives its first packet.
    engineCall(
        db, [&] { m_reader->fetch(lazy ? m_packetRows : -1, [this] { return newFetchedRow(); }); });
}

// The reader leaves the member before it is closed, so even if close throws, doFetch and doHasMore
// already find no reader and report no rows.
void QueryDataSet::doClose()
{
    if (m_reader) {
        std::unique_ptr<detail::RowReader> r = std::move(m_reader);
        r->close();
    }
}

int QueryDataSet::doFetch(int max)
{
    if (!m_reader)
        return 0;
    int n = 0;
    // A count below 1 is raised to 1, which keeps the -1 that doOpen uses for reading everything
    // from reaching the reader here.
    engineCall(database(),
               [&] { n = m_reader->fetch(std::max(max, 1), [this] { return newFetchedRow(); }); });
    return n;
}

bool QueryDataSet::doHasMore() const
{
    return m_reader && m_reader->hasMore();
}

// Reads one row afresh through a reader of its own, leaving m_reader and its position alone. With
// the key field Codigo, "SELECT * FROM t;" becomes "SELECT * FROM (SELECT * FROM t) trelmo_row
// WHERE Codigo = :trelmo_key0", with the field name quoted. Returns false when no row has these
// keys.
bool QueryDataSet::doReadRow(const QStringList& keyFields, const QVariantList& keys,
                             detail::Cells* cells, std::unique_ptr<detail::StoredForms>* forms)
{
    // The statement itself, narrowed to the row; key names are this
    // dataset's fields, quoted.
    const QSqlDatabase db = database();
    const Dialect dialect = Dialect::of(db);
    QStringList where;
    QVariantMap params = m_params;
    for (int i = 0; i < keyFields.size(); ++i) {
        const QString p = QStringLiteral("trelmo_key%1").arg(i);
        where.append(dialect.quoteIdentifier(fieldDef(fieldIndex(keyFields[i])).name) +
                     QStringLiteral(" = :") + p);
        params.insert(p, keys.value(i));
    }
    // A semicolon inside the parentheses of the subquery would be a syntax error. The loop also
    // removes several in a row, with spaces between them.
    QString statement = m_sql.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement = statement.chopped(1).trimmed();
    const QString sql = QStringLiteral("SELECT * FROM (%1) trelmo_row WHERE %2")
                            .arg(statement, where.join(QStringLiteral(" AND ")));
    std::unique_ptr<detail::RowReader> reader = engineOf(db) == Engine::Sqlite
                                                    ? detail::sqliteReader(db, sql, params)
                                                    : detail::pgReader(db, sql, params);
    detail::Arena arena;
    detail::Cells row;
    row.resize(static_cast<int>(reader->columns().size()));
    const int read = reader->fetch(1, [&] { return detail::RowCells{row.data(), &arena, forms}; });
    reader->close();
    *cells = row; // its own copy: the arena goes here
    return read > 0;
}

// Takes over the master's values and, if the dataset is open, runs the query again. Nothing
// happens when an open dataset already holds the same values, which spares a query; two nulls
// count as equal whatever their types. A closed dataset stores the values and stays closed.
void QueryDataSet::masterChanged()
{
    if (m_reopening)
        return;
    const QVariantMap values = masterValues();
    bool same = isActive();
    for (auto it = values.constBegin(); it != values.constEnd() && same; ++it) {
        const QVariant mine = param(it.key());
        same = (mine.isNull() && it->isNull()) || mine == *it;
    }
    if (same)
        return;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString key = paramKey(it.key());
        if (!key.isEmpty())
            m_params.insert(key, *it);
    }
    if (isActive()) {
        // While the flag is up, a masterChanged that reaches this dataset during the reopening
        // returns at once instead of starting another.
        detail::Restore<bool> guard(m_reopening, true);
        reopenForMaster();
    }
}

// Stores the value without running the query again, unlike masterChanged; a name the statement
// lacks is ignored.
void QueryDataSet::masterLinkValueChanged(const QString& param, const QVariant& value)
{
    const QString key = paramKey(param);
    if (!key.isEmpty())
        m_params.insert(key, value);
}

} // namespace db

#include "platform/db/querydataset.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <deque>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "platform/db/dataset_p.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"

namespace db {

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw DbError(DbError::Kind::Other, QString(), text);
}

sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    const QVariant h = database.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.constData());
    return nullptr;
}

PGconn* pgHandle(const QSqlDatabase& database)
{
    const QVariant h = database.driver()->handle();
    if (h.isValid() && (qstrcmp(h.typeName(), "pg_conn*") == 0 || qstrcmp(h.typeName(), "PGconn*") == 0))
        return *static_cast<PGconn* const*>(h.constData());
    return nullptr;
}

// The declared types of a statement's result columns, as SQLite knows them
// (Qt's driver reports date and time columns as text). Empty for expressions.
QList<QByteArray> sqliteDeclaredTypes(const QSqlDatabase& database, const QString& sql)
{
    QList<QByteArray> types;
    sqlite3* h = sqliteHandle(database);
    if (!h)
        return types;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return types;
    }
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        const char* t = sqlite3_column_decltype(st, i);
        types.append(t ? QByteArray(t) : QByteArray());
    }
    sqlite3_finalize(st);
    return types;
}

// PostgreSQL type ids of the columns Qt reports.
enum PgType : int {
    Bool = 16, Bytea = 17, Char = 18, Name = 19, Int8 = 20, Int2 = 21, Int4 = 23, Text = 25, Oid = 26,
    Float4 = 700, Float8 = 701, Bpchar = 1042, Varchar = 1043, Date = 1082, Time = 1083,
    Timestamp = 1114, TimestampTz = 1184, TimeTz = 1266, Numeric = 1700
};

FieldDef columnFromPostgres(const QSqlField& f)
{
    FieldDef d;
    d.name = f.name();
    switch (f.typeID()) {
    case Bool: d.type = FieldType::Boolean; break;
    case Bytea: d.type = FieldType::Blob; break;
    case Int8: case Int2: case Int4: case Oid: d.type = FieldType::Integer; break;
    case Float4: case Float8: d.type = FieldType::Float; break;
    case Numeric:
        // Qt gives the typmod's precision as length and its scale as precision.
        if (f.length() > 0 && f.precision() == 0 && f.length() <= 18) {
            d.type = FieldType::Integer;
        } else {
            d.type = FieldType::Decimal;
            d.precision = std::max(0, f.length());
            d.scale = std::max(0, f.precision());
        }
        break;
    case Date: d.type = FieldType::Date; break;
    case Time: case TimeTz: d.type = FieldType::Time; break;
    case Timestamp: case TimestampTz: d.type = FieldType::DateTime; break;
    case Text: case Char: case Name: d.type = FieldType::String; break;
    case Bpchar: case Varchar:
        d.type = FieldType::String;
        d.size = std::max(0, f.length());
        break;
    default: d.type = FieldType::Unknown; break;
    }
    return d;
}

std::vector<FieldDef> columnsOf(const QSqlRecord& rec, const QList<QByteArray>& declared, Engine engine)
{
    std::vector<FieldDef> cols;
    for (int i = 0; i < rec.count(); ++i) {
        if (engine == Engine::Postgres) {
            cols.push_back(columnFromPostgres(rec.field(i)));
            continue;
        }
        FieldDef d;
        d.name = rec.fieldName(i);
        d.type = FieldType::Unknown;
        if (i < declared.size() && !declared[i].isEmpty())
            parseDeclaredType(QString::fromUtf8(declared[i]), &d);
        cols.push_back(d);
    }
    return cols;
}

// ":name" placeholders as libpq's "$n" (a repeated name keeps its number).
QString toPositional(const QString& sql, QStringList* names)
{
    QString out;
    out.reserve(sql.size());
    const int n = static_cast<int>(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int start = i;
            for (++i; i < n && sql[i] != c; ++i) {
            }
            out += sql.mid(start, i - start + 1);
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const int start = i;
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            out += sql.mid(start, i - start + 1);
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            out += QStringLiteral("::");
            ++i;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            int k = -1;
            for (int m = 0; m < names->size(); ++m)
                if (names->at(m).compare(name, Qt::CaseInsensitive) == 0)
                    k = m;
            if (k < 0) {
                names->append(name);
                k = static_cast<int>(names->size()) - 1;
            }
            out += QLatin1Char('$') + QString::number(k + 1);
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

QVariant paramValue(const QVariantMap& params, const QString& name)
{
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return {};
}

// A bound value in libpq's text format; false for null.
bool pgText(const QVariant& value, QByteArray* out)
{
    const QVariant v = Dialect::bindValue(value);
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool: *out = v.toBool() ? "t" : "f"; break;
    case QMetaType::Double: *out = QByteArray::number(v.toDouble(), 'g', 17); break;
    case QMetaType::QByteArray: *out = "\\x" + v.toByteArray().toHex(); break;
    case QMetaType::QTime: *out = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8(); break;
    default: *out = v.toString().toUtf8(); break;
    }
    return true;
}

DbError pgError(PGresult* r, PGconn* conn, const QString& sql)
{
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn));
    const QSqlError e(QString(), text, QSqlError::StatementError, QString::fromLatin1(state ? state : ""));
    return DbError::fromSqlError(Engine::Postgres, e, sql);
}

} // namespace

// One way of reading the rows of an open query.
class QueryDataSet::Reader
{
public:
    virtual ~Reader() = default;
    virtual std::vector<FieldDef> columns() = 0;
    // Reads up to max rows (all for -1) into the sink.
    virtual int fetch(int max, const std::function<void(QVariantList)>& sink, int capacity) = 0;
    virtual bool hasMore() const = 0;
    virtual void close() = 0;
};

// Qt's forward-only query, stepped lazily (SQLite) or read whole at once.
class QueryDataSet::QtReader : public Reader
{
public:
    QtReader(const QSqlDatabase& database, const QString& sql, const QVariantMap& params)
        : m_engine(engineOf(database)), m_sql(sql)
    {
        if (m_engine == Engine::Sqlite)
            m_declared = sqliteDeclaredTypes(database, sql);
        m_query = execQuery(database, sql, params);
        m_columns = m_query.record().count();
        m_done = !m_query.isSelect();
    }

    std::vector<FieldDef> columns() override { return columnsOf(m_query.record(), m_declared, m_engine); }

    int fetch(int max, const std::function<void(QVariantList)>& sink, int capacity) override
    {
        if (m_done)
            return 0;
        int n = 0;
        while (max < 0 || n < max) {
            if (!m_query.next()) {
                m_done = true;
                const QSqlError err = m_query.lastError();
                // PostgreSQL's connection counts as busy until the query object
                // is gone, even when read to the end.
                m_query = QSqlQuery();
                if (err.isValid())
                    throw DbError::fromSqlError(m_engine, err, m_sql);
                break;
            }
            QVariantList values;
            values.reserve(capacity);
            for (int i = 0; i < m_columns; ++i)
                values.append(m_query.value(i));
            sink(std::move(values));
            ++n;
        }
        return n;
    }

    bool hasMore() const override { return !m_done; }
    void close() override
    {
        m_query = QSqlQuery();
        m_done = true;
    }

private:
    Engine m_engine;
    QString m_sql;
    QSqlQuery m_query;
    QList<QByteArray> m_declared;
    int m_columns = 0;
    bool m_done = false;
};

// A PostgreSQL server-side cursor, read one packet per FETCH; each packet is
// read whole, so no result stays half-read while other statements run.
// WITH HOLD keeps it open past the commits of other work on the connection.
class QueryDataSet::CursorReader : public Reader
{
public:
    CursorReader(const QSqlDatabase& database, const QString& sql, const QVariantMap& params, int packet)
        : m_db(database), m_packet(packet)
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("trelmo_cursor_%1").arg(++counter);
        PGconn* conn = pgHandle(database);
        if (!conn)
            fail(QStringLiteral("Conexão PostgreSQL indisponível."));
        QStringList names;
        const QString declare = QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR ").arg(m_name) +
                                toPositional(sql, &names);
        std::vector<QByteArray> storage(names.size());
        std::vector<const char*> values(names.size(), nullptr);
        for (int i = 0; i < names.size(); ++i)
            if (pgText(paramValue(params, names[i]), &storage[i]))
                values[i] = storage[i].constData();
        PGresult* r = PQexecParams(conn, declare.toUtf8().constData(), static_cast<int>(names.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0);
        if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) {
            const DbError e = pgError(r, conn, sql);
            PQclear(r);
            throw e;
        }
        PQclear(r);
        m_open = true;
        // The first packet tells the columns.
        readPacket(m_packet, [this](QVariantList v) { m_buffer.push_back(std::move(v)); }, 0);
    }

    std::vector<FieldDef> columns() override { return m_columns; }

    int fetch(int max, const std::function<void(QVariantList)>& sink, int capacity) override
    {
        int n = 0;
        while (!m_buffer.empty() && (max < 0 || n < max)) {
            QVariantList v = std::move(m_buffer.front());
            m_buffer.pop_front();
            v.reserve(capacity);
            sink(std::move(v));
            ++n;
        }
        if (m_open && (max < 0 || n < max))
            n += readPacket(max < 0 ? 1 << 30 : std::max(max - n, m_packet), sink, capacity);
        return n;
    }

    bool hasMore() const override { return m_open || !m_buffer.empty(); }

    void close() override
    {
        m_buffer.clear();
        if (!m_open)
            return;
        m_open = false;
        // Inside a transaction a failing CLOSE would abort it: run it under a
        // savepoint there, and not at all when the transaction already failed
        // (the end of the session closes the cursor then).
        PGconn* conn = pgHandle(m_db);
        if (!conn)
            return;
        const QString sql = QStringLiteral("CLOSE ") + m_name;
        switch (PQtransactionStatus(conn)) {
        case PQTRANS_IDLE: {
            QSqlQuery q(m_db);
            q.exec(sql);
            break;
        }
        case PQTRANS_INTRANS: {
            Savepoint sp(m_db);
            QSqlQuery q(m_db);
            if (q.exec(sql))
                sp.release();
            else
                sp.rollback();
            break;
        }
        default:
            break;
        }
    }

    ~CursorReader() override
    {
        try {
            close();
        } catch (...) {
        }
    }

private:
    int readPacket(int rows, const std::function<void(QVariantList)>& sink, int capacity)
    {
        const int n = readPacketRows(rows, sink, capacity);
        if (n < rows)
            close();
        return n;
    }

    int readPacketRows(int rows, const std::function<void(QVariantList)>& sink, int capacity)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        const QString sql = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rows).arg(m_name);
        if (!q.exec(sql))
            throw DbError::fromSqlError(Engine::Postgres, q.lastError(), sql);
        const QSqlRecord rec = q.record();
        if (m_columns.empty())
            m_columns = columnsOf(rec, {}, Engine::Postgres);
        const int cols = rec.count();
        int n = 0;
        while (q.next()) {
            QVariantList values;
            values.reserve(std::max(capacity, cols));
            for (int i = 0; i < cols; ++i)
                values.append(q.value(i));
            sink(std::move(values));
            ++n;
        }
        if (q.lastError().isValid())
            throw DbError::fromSqlError(Engine::Postgres, q.lastError(), sql);
        return n;
    }

    QSqlDatabase m_db;
    QString m_name;
    int m_packet;
    bool m_open = false;
    std::vector<FieldDef> m_columns;
    std::deque<QVariantList> m_buffer;
};

QueryDataSet::QueryDataSet(QSqlDatabase database, const QString& sql) : DataSet(std::move(database))
{
    setSql(sql);
}

QueryDataSet::~QueryDataSet()
{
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
    for (const QString& n : placeholderNames(sql)) {
        bool seen = false;
        for (const QString& p : m_paramNames)
            seen = seen || p.compare(n, Qt::CaseInsensitive) == 0;
        if (!seen)
            m_paramNames.append(n);
    }
    QVariantMap kept;
    for (const QString& n : m_paramNames) {
        const QVariant v = paramValue(m_params, n);
        if (v.isValid())
            kept.insert(n, v);
    }
    m_params = kept;
}

QString QueryDataSet::paramKey(const QString& name) const
{
    for (const QString& p : m_paramNames)
        if (p.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return {};
}

void QueryDataSet::setParam(const QString& name, const QVariant& value)
{
    const QString key = paramKey(name);
    if (key.isEmpty())
        fail(QStringLiteral("Parâmetro :%1 não existe na consulta.").arg(name));
    m_params.insert(key, value);
}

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
    if (!db.isOpen())
        fail(QStringLiteral("A conexão do conjunto de dados não está aberta."));
    if (masterSource()) {
        const QVariantMap values = masterValues();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            const QString key = paramKey(it.key());
            if (!key.isEmpty())
                m_params.insert(key, *it);
        }
    }
    const Engine engine = engineOf(db);
    const bool lazy = m_fetchMode == FetchMode::Lazy;
    if (lazy && engine == Engine::Postgres && !Transaction(db).isRunning())
        m_reader = std::make_unique<CursorReader>(db, m_sql, m_params, m_packetRows);
    else
        m_reader = std::make_unique<QtReader>(db, m_sql, m_params);
    setOpenedFields(m_reader->columns());
    const int capacity = fieldCount();
    const auto sink = [this](QVariantList v) { appendFetched(std::move(v)); };
    // PostgreSQL's result must be read whole before anything else runs on the
    // connection; only the cursor or SQLite may stop part way.
    if (!lazy || (engine == Engine::Postgres && !dynamic_cast<CursorReader*>(m_reader.get())))
        m_reader->fetch(-1, sink, capacity);
    else
        m_reader->fetch(m_packetRows, sink, capacity);
}

void QueryDataSet::doClose()
{
    if (m_reader) {
        std::unique_ptr<Reader> r = std::move(m_reader);
        r->close();
    }
}

int QueryDataSet::doFetch(int max)
{
    if (!m_reader)
        return 0;
    return m_reader->fetch(std::max(max, 1), [this](QVariantList v) { appendFetched(std::move(v)); },
                           fieldCount());
}

bool QueryDataSet::doHasMore() const
{
    return m_reader && m_reader->hasMore();
}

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
        detail::Restore<bool> guard(m_reopening, true);
        reopenForMaster();
    }
}

void QueryDataSet::masterLinkValueChanged(const QString& param, const QVariant& value)
{
    const QString key = paramKey(param);
    if (!key.isEmpty())
        m_params.insert(key, value);
}

} // namespace db

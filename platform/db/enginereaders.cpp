#include "platform/db/enginereaders.h"

#include "platform/db/connection.h"
#include "platform/db/dataset_p.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/driverhandle.h"
#include "platform/db/placeholders.h"
#include "platform/db/sqltrace.h"
#include "platform/db/statementrecorder.h"
#include "platform/db/transaction.h"
#include "platform/db/vectorstate.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSqlError>
#include <QTime>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>
#include <unordered_map>

namespace db::detail {

namespace {

// --- decoding text forms (PostgreSQL's text format, SQLite's TEXT values)

// Anything the fast forms below do not cover goes through the field's own
// conversion (whose date-times are read by the same Dialect::decodeInstant).
QVariant slowDecode(const FieldDef& def, const char* s, int n)
{
    return fieldvalue::toType(def, QString::fromUtf8(s, n));
}

Decimal decimalValue(const FieldDef& def, const Decimal& d)
{
    return def.precision > 0 && d.scale() != def.scale ? d.rounded(def.scale) : d;
}

// Whether the decimal units × 10^-scale is stored as exactly this double
// (the nearest double of its text, which a save compares with): IEEE
// division of two exact numbers rounds as reading the text does.
bool isDoubleOf(qint64 units, int scale, double v)
{
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr qint64 exact = qint64(1) << 53;
    if (scale < 0 || scale > 22 || units > exact || units < -exact)
        return false;
    return static_cast<double>(units) / powers[scale] == v;
}

// Decodes a value in text form into a cell; text is kept in the arena.
// Whether the cell holds the value exactly: as PostgreSQL's text form of its
// type, or as a text SQLite stored, a save comparing the cell's value finds
// the value stored (dates and date-times compare as instants).
bool decodeText(Cell& cell, Arena& arena, const FieldDef& def, const char* s, int n, bool sqlite)
{
    switch (def.type) {
    case FieldType::String:
    case FieldType::Unknown:
        cell.setText(arena.keep(s, n), n);
        return true;
    case FieldType::Integer: {
        qint64 v = 0;
        const auto r = std::from_chars(s, s + n, v);
        if (r.ec == std::errc() && r.ptr == s + n) {
            cell.setInteger(v);
            return !sqlite; // SQLite keeps a number as text only when it is none
        }
        break;
    }
    case FieldType::Float: {
        double v = 0;
        const auto r = std::from_chars(s, s + n, v);
        if (r.ec == std::errc() && r.ptr == s + n) {
            cell.setFloat(v);
            return !sqlite;
        }
        break;
    }
    case FieldType::Decimal: {
        const std::optional<Decimal> d = Decimal::parse(s, static_cast<std::size_t>(n));
        if (d) {
            cell.setDecimal(decimalValue(def, *d));
            return !sqlite && (def.precision <= 0 || d->scale() <= def.scale);
        }
        cell.reset(); // PostgreSQL's NaN has no exact value
        return false;
    }
    case FieldType::Boolean:
        cell.setBoolean(n > 0 && (s[0] == 't' || s[0] == 'T' || s[0] == '1' || s[0] == 's' ||
                                  s[0] == 'S' || s[0] == 'y'));
        return !sqlite && n == 1 && (s[0] == 't' || s[0] == 'f');
    case FieldType::Date: {
        const QDate d = n == 10 ? Dialect::decodeDate(s, n) : QDate();
        if (d.isValid()) {
            cell.setDate(d.toJulianDay());
            return true;
        }
        break;
    }
    case FieldType::DateTime: {
        QDate date;
        QTime time;
        if (Dialect::decodeInstant(s, n, &date, &time)) {
            cell.setDateTime(date.toJulianDay(), time.msecsSinceStartOfDay());
            // On SQLite a row write would give the instant the program's own
            // text (util::DataParaSQL): another program's (a 'T', whole
            // seconds, a zone) is kept, so that a save not changing it leaves
            // it as stored.
            return !sqlite ||
                   (time == QTime(0, 0) ? n == 10 : n == 23 && s[10] == ' ' && s[19] == '.');
        }
        break;
    }
    case FieldType::Time: {
        qsizetype used = 0;
        const QTime t = Dialect::decodeTime(s, n, &used);
        if (t.isValid() && used == n) {
            cell.setTime(t.msecsSinceStartOfDay());
            return !sqlite;
        }
        break;
    }
    case FieldType::Blob:
        if (n >= 2 && s[0] == '\\' && s[1] == 'x')
            cell.setVariant(QByteArray::fromHex(QByteArray::fromRawData(s + 2, n - 2)));
        else
            cell.setVariant(QByteArray(s, n));
        return !sqlite;
    }
    cell.setVariant(slowDecode(def, s, n));
    // A date stored in another text of its instant still compares as read.
    return (def.type == FieldType::Date || def.type == FieldType::DateTime) && !cell.isNull();
}

bool isCanceled(const DbError& e)
{
    return e.kind() == DbError::Kind::Canceled;
}

// --- SQLite

DbError sqliteError(sqlite3* h, int rc, const QString& sql)
{
    const QString text = QString::fromUtf8(sqlite3_errmsg(h));
    if ((rc & 0xff) == SQLITE_INTERRUPT)
        return DbError(DbError::Kind::Canceled, QString::number(rc), text, sql);
    const QSqlError e(QString(), text, QSqlError::StatementError,
                      QString::number(sqlite3_extended_errcode(h)));
    return withSqliteFileAdvice(h, DbError::fromSqlError(Engine::Sqlite, e, sql));
}

void bindSqlite(sqlite3* h, sqlite3_stmt* st, int index, const QVariant& value, const QString& sql)
{
    const QVariant v = Dialect::bindValue(value);
    int rc;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, index);
    } else if (v.userType() == qMetaTypeId<StoredText>()) {
        const QByteArray t = v.value<StoredText>().bytes; // as stored, maybe not UTF-8
        rc = sqlite3_bind_text(st, index, t.constData(), static_cast<int>(t.size()),
                               SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::Bool) {
        rc = sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
    } else if (fieldvalue::isIntegral(v)) {
        rc = sqlite3_bind_int64(st, index, v.toLongLong());
    } else if (fieldvalue::isFloating(v)) {
        rc = sqlite3_bind_double(st, index, v.toDouble());
    } else if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob64(st, index, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                 SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::QTime) {
        const QByteArray t = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
        rc = sqlite3_bind_text(st, index, t.constData(), static_cast<int>(t.size()),
                               SQLITE_TRANSIENT);
    } else {
        const QString t = v.toString();
        rc = sqlite3_bind_text16(st, index, t.utf16(), static_cast<int>(t.size() * 2),
                                 SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        throw sqliteError(h, rc, sql);
}

// Reads the column's value once: the sqlite3_value_* calls skip the checks
// and locking each sqlite3_column_* call repeats. Safe because a connection
// is used by one thread only (as Qt requires); valid until the next step.
// Whether the cell holds the stored value exactly (as decodeText says).
bool sqliteCell(sqlite3_stmt* st, int i, const FieldDef& def, Cell& cell, Arena& arena)
{
    sqlite3_value* value = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER: {
        const qlonglong v = sqlite3_value_int64(value);
        switch (def.type) {
        case FieldType::Integer:
        case FieldType::Unknown:
            cell.setInteger(v);
            return true;
        case FieldType::Decimal:
            cell.setDecimal(decimalValue(def, Decimal::fromInteger(v)));
            return true;
        case FieldType::Float:
            cell.setFloat(static_cast<double>(v));
            return true;
        case FieldType::Boolean:
            cell.setBoolean(v != 0);
            return v == 0 || v == 1;
        case FieldType::String:
            cell.setVariant(QString::number(v));
            return false;
        default:
            cell.setVariant(fieldvalue::toType(def, v));
            return false;
        }
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_value_double(value);
        switch (def.type) {
        case FieldType::Float:
        case FieldType::Unknown:
            cell.setFloat(v);
            return true;
        case FieldType::Decimal:
            if (!std::isfinite(v))
                return false;
            if (def.precision > 0) {
                if (const std::optional<qint64> units = Decimal::unitsOfDouble(v, def.scale)) {
                    cell.setDecimal(*units, def.scale);
                    return isDoubleOf(*units, def.scale, v);
                }
            }
            // SQLite's own reading of a REAL keeps 15 digits.
            cell.setDecimal(decimalValue(
                def, Decimal::fromDouble(v, def.precision > 0 ? def.scale : Decimal::kMaxScale)));
            return false;
        default:
            cell.setVariant(fieldvalue::toType(def, v));
            return false;
        }
    }
    case SQLITE_BLOB: {
        const void* b = sqlite3_value_blob(value);
        const int n = sqlite3_value_bytes(value);
        const QByteArray bytes(static_cast<const char*>(b), n);
        cell.setVariant(def.type == FieldType::Blob ? QVariant(bytes)
                                                    : fieldvalue::toType(def, bytes));
        return def.type == FieldType::Blob;
    }
    default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return decodeText(cell, arena, def, s, sqlite3_value_bytes(value), true);
    }
    }
}

// The column's value as SQLite stores it, kept for a cell that cannot hold it.
void keepSqliteForm(sqlite3_stmt* st, int i, std::unique_ptr<StoredForms>& forms)
{
    sqlite3_value* value = sqlite3_column_value(st, i);
    StoredForm f;
    f.column = i;
    f.storage = sqlite3_value_type(value);
    switch (f.storage) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(value);
        f.bytes = QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
        break;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_value_double(value);
        f.bytes = QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
        break;
    }
    case SQLITE_BLOB:
        f.bytes = QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                             sqlite3_value_bytes(value));
        break;
    default:
        f.bytes = QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
        break;
    }
    keepForm(forms, std::move(f));
}

// Lets the thread's wait hook tick while a statement steps; a tick that
// throws stops the statement as a cancel would.
class SqliteTicker
{
public:
    explicit SqliteTicker(sqlite3* handle) : m_handle(handle), m_hook(WaitHook::current())
    {
        if (m_hook) {
            m_clock.start();
            sqlite3_progress_handler(m_handle, 2000, &SqliteTicker::progress, this);
        }
    }
    ~SqliteTicker()
    {
        if (m_hook)
            sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }
    SqliteTicker(const SqliteTicker&) = delete;
    SqliteTicker& operator=(const SqliteTicker&) = delete;

private:
    static int progress(void* self)
    {
        auto* t = static_cast<SqliteTicker*>(self);
        if (t->m_clock.elapsed() < kTickMs)
            return 0;
        t->m_clock.restart();
        try {
            t->m_hook->tick();
            return 0;
        } catch (...) {
            return 1;
        }
    }

    static constexpr int kTickMs = 40;
    sqlite3* m_handle;
    WaitHook* m_hook;
    QElapsedTimer m_clock;
};

// Prepared statements kept per SQLite connection, by their text: windows run
// the same statements over and over, and SQLite's parse is a good part of a
// short statement's time. A statement is taken out while in use (a nested
// use of the same text prepares its own) and put back reset, its values
// cleared, so a kept one holds no lock. SQLite refuses to close a connection
// with statements alive: closeConnection lets go of the connection's first.
struct KeptStatement
{
    sqlite3_stmt* st = nullptr;
    QStringList names;
};

class KeptStatements
{
public:
    static KeptStatements& instance()
    {
        static KeptStatements c;
        return c;
    }

    KeptStatement take(sqlite3* h, const QString& sql)
    {
        QMutexLocker lock(&m_mutex);
        const auto connection = m_connections.find(h);
        if (connection == m_connections.end())
            return {};
        const auto it = connection->second.find(sql);
        if (it == connection->second.end())
            return {};
        KeptStatement c = std::move(it.value());
        connection->second.erase(it);
        return c;
    }

    void giveBack(sqlite3* h, const QString& sql, KeptStatement c)
    {
        sqlite3_reset(c.st);
        sqlite3_clear_bindings(c.st);
        QMutexLocker lock(&m_mutex);
        QHash<QString, KeptStatement>& kept = m_connections[h];
        // A bounded set: past the bound the connection starts over.
        if (kept.size() >= kLimit || kept.contains(sql)) {
            if (!kept.contains(sql))
                finalizeAll(kept);
            else {
                sqlite3_finalize(c.st);
                return;
            }
        }
        kept.insert(sql, std::move(c));
    }

    void forget(sqlite3* h)
    {
        QMutexLocker lock(&m_mutex);
        m_answers.erase(h);
        const auto connection = m_connections.find(h);
        if (connection == m_connections.end())
            return;
        finalizeAll(connection->second);
        m_connections.erase(connection);
    }

    std::optional<qint64> answer(sqlite3* h, const QString& key, qint64 version)
    {
        QMutexLocker lock(&m_mutex);
        const auto connection = m_answers.find(h);
        if (connection == m_answers.end())
            return std::nullopt;
        const auto it = connection->second.constFind(key);
        if (it == connection->second.constEnd() || it->first != version)
            return std::nullopt;
        return it->second;
    }

    void keepAnswer(sqlite3* h, const QString& key, qint64 version, qint64 value)
    {
        QMutexLocker lock(&m_mutex);
        QHash<QString, std::pair<qint64, qint64>>& answers = m_answers[h];
        if (answers.size() >= kLimit)
            answers.clear();
        answers.insert(key, {version, value});
    }

private:
    static void finalizeAll(QHash<QString, KeptStatement>& kept)
    {
        for (KeptStatement& c : kept)
            sqlite3_finalize(c.st);
        kept.clear();
    }

    static constexpr qsizetype kLimit = 256;
    QMutex m_mutex;
    std::unordered_map<sqlite3*, QHash<QString, KeptStatement>> m_connections;
    // Answers about the schema, each with the schema version it holds for.
    std::unordered_map<sqlite3*, QHash<QString, std::pair<qint64, qint64>>> m_answers;
};

// The connection's kept statement of the text, or a new one. SQLITE_OK with
// a null statement and `several` set for a text of several statements.
int takeStatement(sqlite3* h, const QString& sql, KeptStatement* c, bool* several = nullptr)
{
    *c = KeptStatements::instance().take(h, sql);
    if (c->st)
        return SQLITE_OK;
    const QByteArray text = toPositional(sql, QLatin1Char('?'), &c->names).toUtf8();
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(h, text.constData(), static_cast<int>(text.size()), &c->st, &tail);
    if (rc == SQLITE_OK && tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(c->st);
        c->st = nullptr;
        if (several)
            *several = true;
    }
    return rc;
}

class SqliteReader : public RowReader
{
public:
    SqliteReader(const QSqlDatabase& database, const QString& sql, const QVariantMap& params)
        : m_sql(sql)
    {
        m_handle = sqliteHandle(database);
        if (!m_handle)
            throw DbError::fromSqlError(database, QSqlError(), sql);
        const int rc = takeStatement(m_handle, sql, &m_statement);
        if (rc != SQLITE_OK) {
            const DbError e = sqliteError(m_handle, rc, sql);
            close();
            throw e;
        }
        m_stmt = m_statement.st;
        if (!m_stmt) { // a text without a statement
            m_done = true;
            return;
        }
        try {
            for (int i = 0; i < m_statement.names.size(); ++i)
                bindSqlite(m_handle, m_stmt, i + 1, requiredParam(params, m_statement.names[i]),
                           sql);
        } catch (...) {
            m_failed = true;
            close();
            throw;
        }
        // The first step before the columns: a kept statement is prepared
        // again there when the schema changed since it was kept.
        {
            const SqliteTicker ticker(m_handle);
            step();
        }
        const int n = sqlite3_column_count(m_stmt);
        for (int i = 0; i < n; ++i) {
            FieldDef d;
            d.name = QString::fromUtf8(sqlite3_column_name(m_stmt, i));
            d.type = FieldType::Unknown;
            if (const char* t = sqlite3_column_decltype(m_stmt, i))
                parseDeclaredType(QString::fromUtf8(t), &d);
            if (const char* column = sqlite3_column_origin_name(m_stmt, i)) {
                d.origin.database = QString::fromUtf8(sqlite3_column_database_name(m_stmt, i));
                d.origin.table = QString::fromUtf8(sqlite3_column_table_name(m_stmt, i));
                d.origin.column = QString::fromUtf8(column);
            }
            m_columns.push_back(d);
        }
        if (m_done)
            close();
    }

    ~SqliteReader() override { close(); }

    const std::vector<FieldDef>& columns() const override { return m_columns; }

    int fetch(int max, const RowSink& sink) override
    {
        int n = 0;
        const int cols = static_cast<int>(m_columns.size());
        const SqliteTicker ticker(m_handle);
        while (!m_done && (max < 0 || n < max)) {
            const RowCells row = sink();
            for (int i = 0; i < cols; ++i)
                if (!sqliteCell(m_stmt, i, m_columns[i], row.cells[i], *row.arena) && row.forms)
                    keepSqliteForm(m_stmt, i, *row.forms);
            ++n;
            step();
        }
        if (m_done)
            close();
        return n;
    }

    bool hasMore() const override { return !m_done; }

    void close() override
    {
        m_done = true;
        if (m_stmt) {
            if (m_failed)
                sqlite3_finalize(m_stmt);
            else
                KeptStatements::instance().giveBack(m_handle, m_sql, std::move(m_statement));
            m_stmt = nullptr;
            m_statement = {};
        }
    }

private:
    // The next row stands in the statement, or the reading is done.
    void step()
    {
        const int rc = sqlite3_step(m_stmt);
        clearUpperVectorState();
        if (rc == SQLITE_ROW)
            return;
        if (rc != SQLITE_DONE) {
            const DbError e = sqliteError(m_handle, rc, m_sql);
            m_failed = true;
            close();
            throw e;
        }
        m_done = true;
    }

    QString m_sql;
    sqlite3* m_handle = nullptr;
    KeptStatement m_statement;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
    std::vector<FieldDef> m_columns;
    bool m_done = false;
};

// --- PostgreSQL

enum PgType : Oid {
    Bool = 16,
    Bytea = 17,
    Char = 18,
    Name = 19,
    Int8 = 20,
    Int2 = 21,
    Int4 = 23,
    Text = 25,
    OidType = 26,
    Float4 = 700,
    Float8 = 701,
    Bpchar = 1042,
    Varchar = 1043,
    Date = 1082,
    Time = 1083,
    Timestamp = 1114,
    TimestampTz = 1184,
    TimeTz = 1266,
    Numeric = 1700
};

FieldDef pgColumn(const PGresult* r, int i)
{
    FieldDef d;
    d.name = QString::fromUtf8(PQfname(r, i));
    const int mod = PQfmod(r, i);
    switch (PQftype(r, i)) {
    case Bool:
        d.type = FieldType::Boolean;
        break;
    case Bytea:
        d.type = FieldType::Blob;
        break;
    case Int8:
    case Int2:
    case Int4:
    case OidType:
        d.type = FieldType::Integer;
        break;
    case Float4:
    case Float8:
        d.type = FieldType::Float;
        break;
    case Numeric: {
        // The type modifier holds (precision << 16 | scale) + 4; -1 when unconstrained.
        const int precision = mod >= 4 ? ((mod - 4) >> 16) & 0xffff : 0;
        const int scale = mod >= 4 ? (mod - 4) & 0xffff : 0;
        if (precision > 0 && scale == 0 && precision <= 18) {
            d.type = FieldType::Integer;
        } else {
            d.type = FieldType::Decimal;
            d.precision = precision;
            d.scale = std::min(scale, Decimal::kMaxScale);
        }
        break;
    }
    case Date:
        d.type = FieldType::Date;
        break;
    case Time:
    case TimeTz:
        d.type = FieldType::Time;
        break;
    case Timestamp:
    case TimestampTz:
        d.type = FieldType::DateTime;
        break;
    case Text:
    case Char:
    case Name:
        d.type = FieldType::String;
        break;
    case Bpchar:
    case Varchar:
        d.type = FieldType::String;
        d.size = mod > 4 ? mod - 4 : 0;
        break;
    default:
        d.type = FieldType::Unknown;
        break;
    }
    d.origin.tableId = PQftable(r, i);
    d.origin.columnNumber = PQftablecol(r, i);
    return d;
}

DbError pgError(const QSqlDatabase& database, PGresult* r, PGconn* conn, const QString& sql)
{
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString code = QString::fromLatin1(state ? state : "");
    const QString text =
        QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
    const QSqlError e(QString(), text, QSqlError::StatementError, code);
    return DbError::fromSqlError(database, e, sql);
}

// A bound value in libpq's text format; false for null.
bool pgText(const QVariant& value, QByteArray* out)
{
    const QVariant v = Dialect::bindValue(value);
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        *out = v.toBool() ? "t" : "f";
        break;
    case QMetaType::Double:
        // The shortest text that reads back as the same double, as Qt's
        // driver sends it: 2.675 stays 2.675 for a numeric column to round.
        *out = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case QMetaType::QByteArray:
        *out = "\\x" + v.toByteArray().toHex();
        break;
    case QMetaType::QTime:
        *out = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
        break;
    default:
        if (v.userType() == qMetaTypeId<StoredText>())
            *out = v.value<StoredText>().bytes;
        else
            *out = v.toString().toUtf8();
        break;
    }
    return true;
}

// Owns a result; PQclear on every path.
struct PgResult
{
    PGresult* r = nullptr;
    explicit PgResult(PGresult* result) : r(result) {}
    ~PgResult() { PQclear(r); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
};

// Statements of applies that ended while their transaction had failed,
// freed once the connection is out of any transaction.
thread_local QHash<PGconn*, QList<QByteArray>> unfreedStatements;

void freeStatement(PGconn* conn, const QByteArray& name)
{
    PQclear(PQexec(conn, QByteArray("DEALLOCATE " + name).constData()));
}

// Runs a statement with its named parameters bound as text.
PGresult* pgExec(PGconn* conn, const QString& prefix, const QString& sql, const QVariantMap& params)
{
    // A statement run row after row (a save's) is converted once.
    struct Positional
    {
        QByteArray text;
        QStringList names;
    };
    thread_local QHash<QString, Positional> converted;
    const QString key = prefix + sql;
    auto known = converted.constFind(key);
    if (known == converted.cend()) {
        if (converted.size() > 256)
            converted.clear();
        Positional p;
        p.text = (prefix + toPositional(sql, QLatin1Char('$'), &p.names)).toUtf8();
        known = converted.insert(key, std::move(p));
    }
    const QByteArray& text = known->text;
    const QStringList& names = known->names;
    std::vector<QByteArray> storage(names.size());
    std::vector<const char*> values(names.size(), nullptr);
    for (int i = 0; i < names.size(); ++i)
        if (pgText(requiredParam(params, names[i]), &storage[i]))
            values[i] = storage[i].constData();
    if (!unfreedStatements.isEmpty() && PQtransactionStatus(conn) == PQTRANS_IDLE)
        for (const QByteArray& name : unfreedStatements.take(conn))
            freeStatement(conn, name);
    takeCancelRequest(conn); // a request made before this statement is spent
    WaitHook* hook = WaitHook::current();
    if (!hook)
        return PQexecParams(conn, text.constData(), static_cast<int>(names.size()), nullptr,
                            values.data(), nullptr, nullptr, 0);
    // The same statement sent without blocking: the hook ticks while the
    // server works; a cancel ends the wait with the server's error result.
    if (!PQsendQueryParams(conn, text.constData(), static_cast<int>(names.size()), nullptr,
                           values.data(), nullptr, nullptr, 0))
        return nullptr;
    bool hookFailed = false;
    while (PQconsumeInput(conn) && PQisBusy(conn)) {
        pollfd p{PQsocket(conn), POLLIN, 0};
        ::poll(&p, 1, 40);
        if (hookFailed)
            continue;
        try {
            hook->tick();
        } catch (...) {
            // Stop the statement, as the cancel button would, and wait for it.
            hookFailed = true;
            noteCancelRequest(conn);
            if (PGcancel* c = PQgetCancel(conn)) {
                char error[256];
                PQcancel(c, error, sizeof error);
                PQfreeCancel(c);
            }
        }
    }
    PGresult* result = nullptr;
    while (PGresult* r = PQgetResult(conn)) {
        PQclear(result);
        result = r;
    }
    return result;
}

// A bytea value in the text form the session sends: hex, or escape where
// the session asked for that (Qt's driver does, on the connections it opens).
QByteArray pgBytes(const char* s)
{
    size_t n = 0;
    unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &n);
    if (!b)
        fail(QStringLiteral("Memória insuficiente para ler um valor binário."));
    const QByteArray bytes(reinterpret_cast<const char*>(b), static_cast<qsizetype>(n));
    PQfreemem(b);
    return bytes;
}

// Decodes the rows of a result, from row `from` on; the number handed over.
int pgRows(const PGresult* r, const std::vector<FieldDef>& columns, int from, int max,
           const RowSink& sink)
{
    const int rows = PQntuples(r);
    const int cols = static_cast<int>(columns.size());
    int n = 0;
    for (int row = from; row < rows && (max < 0 || n < max); ++row, ++n) {
        clearUpperVectorState();
        const RowCells cells = sink();
        for (int c = 0; c < cols; ++c) {
            if (PQgetisnull(r, row, c))
                continue;
            if (columns[c].type == FieldType::Blob) {
                cells.cells[c].setVariant(pgBytes(PQgetvalue(r, row, c)));
            } else if (!decodeText(cells.cells[c], *cells.arena, columns[c], PQgetvalue(r, row, c),
                                   PQgetlength(r, row, c), false) &&
                       cells.forms) {
                // Its text form is the stored value's exact form (a NaN, say).
                keepForm(*cells.forms,
                         {c, 0, QByteArray(PQgetvalue(r, row, c), PQgetlength(r, row, c))});
            }
        }
    }
    return n;
}

PGconn* connectionOf(const QSqlDatabase& database)
{
    requireOpen(database);
    PGconn* conn = pgHandle(database);
    if (!conn)
        throw DbError::fromSqlError(database, QSqlError(), QString());
    closeDeferredCursors(database);
    return conn;
}

class PgReader : public RowReader
{
public:
    PgReader(const QSqlDatabase& database, const QString& sql, const QVariantMap& params)
    {
        PGconn* conn = connectionOf(database);
        m_result = pgExec(conn, QString(), sql, params);
        const ExecStatusType s = m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR;
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
            const DbError e = pgError(database, m_result, conn, sql);
            close();
            throw e;
        }
        for (int i = 0; i < PQnfields(m_result); ++i)
            m_columns.push_back(pgColumn(m_result, i));
    }

    ~PgReader() override { close(); }

    const std::vector<FieldDef>& columns() const override { return m_columns; }

    int fetch(int max, const RowSink& sink) override
    {
        if (!m_result)
            return 0;
        const int n = pgRows(m_result, m_columns, m_next, max, sink);
        m_next += n;
        if (m_next >= PQntuples(m_result))
            close();
        return n;
    }

    bool hasMore() const override { return m_result != nullptr; }

    void close() override
    {
        PQclear(m_result);
        m_result = nullptr;
    }

private:
    PGresult* m_result = nullptr;
    std::vector<FieldDef> m_columns;
    int m_next = 0;
};

class PgCursorReader : public RowReader
{
public:
    PgCursorReader(const QSqlDatabase& database, const QString& sql, const QVariantMap& params,
                   int packet)
        : m_db(database), m_sql(sql), m_packet(std::max(packet, 1))
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("trelmo_cursor_%1").arg(++counter);
        PGconn* conn = connectionOf(database);
        const PgResult r(
            pgExec(conn, QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR ").arg(m_name),
                   sql, params));
        if (!r.r || PQresultStatus(r.r) != PGRES_COMMAND_OK)
            throw pgError(database, r.r, conn, sql);
        m_open = true;
        // The first packet tells the columns; its rows wait for the first fetch.
        readPacket(m_packet);
    }

    ~PgCursorReader() override
    {
        try {
            close();
        } catch (...) {
        }
    }

    const std::vector<FieldDef>& columns() const override { return m_columns; }

    int fetch(int max, const RowSink& sink) override
    {
        int n = 0;
        while (max < 0 || n < max) {
            if (!m_packetResult || m_next >= PQntuples(m_packetResult)) {
                if (!m_open)
                    break;
                readPacket(max < 0 ? 1 << 30 : std::max(max - n, m_packet));
                continue;
            }
            const int got = pgRows(m_packetResult, m_columns, m_next, max < 0 ? -1 : max - n, sink);
            m_next += got;
            n += got;
        }
        return n;
    }

    bool hasMore() const override
    {
        return m_open || (m_packetResult && m_next < PQntuples(m_packetResult));
    }

    void close() override
    {
        dropPacket();
        if (!m_open)
            return;
        m_open = false;
        PGconn* conn = pgHandle(m_db);
        if (!conn)
            return;
        const QByteArray sql = ("CLOSE " + m_name).toLatin1();
        switch (PQtransactionStatus(conn)) {
        case PQTRANS_IDLE:
            PQclear(PQexec(conn, sql.constData()));
            break;
        case PQTRANS_INTRANS: {
            // A failing CLOSE would abort the caller's transaction.
            Savepoint sp(m_db);
            const PgResult r(PQexec(conn, sql.constData()));
            if (r.r && PQresultStatus(r.r) == PGRES_COMMAND_OK)
                sp.release();
            else
                sp.rollback();
            break;
        }
        default:
            // A failed transaction runs nothing more: close it when it ends.
            deferCursorClose(m_db, m_name);
            break;
        }
    }

private:
    void dropPacket()
    {
        PQclear(m_packetResult);
        m_packetResult = nullptr;
        m_next = 0;
    }

    void readPacket(int rows)
    {
        dropPacket();
        PGconn* conn = pgHandle(m_db);
        if (!conn)
            throw DbError::fromSqlError(m_db, QSqlError(), m_sql);
        const QByteArray sql =
            QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rows).arg(m_name).toLatin1();
        PGresult* r = PQexec(conn, sql.constData());
        if (!r || PQresultStatus(r) != PGRES_TUPLES_OK) {
            const DbError e = pgError(m_db, r, conn, m_sql);
            PQclear(r);
            if (isCanceled(e))
                close();
            throw e;
        }
        m_packetResult = r;
        if (m_columns.empty())
            for (int i = 0; i < PQnfields(r); ++i)
                m_columns.push_back(pgColumn(r, i));
        if (PQntuples(r) < rows) {
            // The last packet: the cursor is done, its rows stay to be read.
            PGresult* keep = m_packetResult;
            m_packetResult = nullptr;
            close();
            m_packetResult = keep;
        }
    }

    QSqlDatabase m_db;
    QString m_sql;
    QString m_name;
    int m_packet;
    bool m_open = false;
    std::vector<FieldDef> m_columns;
    PGresult* m_packetResult = nullptr;
    int m_next = 0;
};

// One value as Qt's driver gives it (numeric as text, as under high
// precision; int2 and int4 as int), so callers of db::select see the same
// values whichever path read them.
QVariant pgVariant(const PGresult* r, int row, int col, const FieldDef& def)
{
    const Oid type = PQftype(r, col);
    QMetaType::Type meta = QMetaType::QString;
    switch (type) {
    case Bool:
        meta = QMetaType::Bool;
        break;
    case Bytea:
        meta = QMetaType::QByteArray;
        break;
    case Int2:
    case Int4:
        meta = QMetaType::Int;
        break;
    case Int8:
        meta = QMetaType::LongLong;
        break;
    case OidType:
        meta = QMetaType::UInt;
        break;
    case Float4:
    case Float8:
        meta = QMetaType::Double;
        break;
    case Date:
        meta = QMetaType::QDate;
        break;
    case Time:
    case TimeTz:
        meta = QMetaType::QTime;
        break;
    case Timestamp:
    case TimestampTz:
        meta = QMetaType::QDateTime;
        break;
    default:
        break;
    }
    if (PQgetisnull(r, row, col))
        return QVariant(QMetaType(meta));
    const char* s = PQgetvalue(r, row, col);
    const int n = PQgetlength(r, row, col);
    switch (meta) {
    case QMetaType::Bool:
        return QVariant(n > 0 && s[0] == 't');
    case QMetaType::QByteArray:
        return QVariant(pgBytes(s));
    case QMetaType::Int:
        return QVariant(QByteArray::fromRawData(s, n).toInt());
    case QMetaType::LongLong:
        return QVariant(QByteArray::fromRawData(s, n).toLongLong());
    case QMetaType::UInt:
        return QVariant(QByteArray::fromRawData(s, n).toUInt());
    case QMetaType::Double:
        return QVariant(QByteArray::fromRawData(s, n).toDouble());
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: {
        // The datasets' own decoding, so both read a date alike.
        Arena arena;
        Cell cell;
        decodeText(cell, arena, def, s, n, false);
        QVariant v = cell.toVariant();
        cell.reset();
        return v.isValid() ? v : QVariant(QString::fromUtf8(s, n));
    }
    default:
        return QVariant(QString::fromUtf8(s, n));
    }
}

// The result of a statement, or its failure thrown (the result freed).
PGresult* pgChecked(const QSqlDatabase& database, PGconn* conn, PGresult* r, const QString& sql)
{
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
        // Worded as Qt's driver words it (the code after the message), as
        // these statements went through it before.
        const QString code =
            QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
        QString text = QString::fromUtf8(PQerrorMessage(conn));
        if (r)
            text += QStringLiteral("(%1)").arg(code);
        PQclear(r);
        const DbError e = DbError::fromSqlError(
            database, QSqlError(QString(), text, QSqlError::StatementError, code), sql);
        markStatementFailed(database, e);
        throw e;
    }
    return r;
}

PGresult* pgRun(const QSqlDatabase& database, const QString& sql, const QVariantMap& params)
{
    PGconn* conn = connectionOf(database);
    return pgChecked(database, conn, pgExec(conn, QString(), sql, params), sql);
}

} // namespace

namespace {

// A statement of db::select or db::exec prepared and bound on SQLite's own
// interface; finalized with the object.
struct SqliteStatement
{
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
    QString text;
    KeptStatement statement;
    bool failed = false;
    ~SqliteStatement()
    {
        if (!st)
            return;
        if (failed)
            sqlite3_finalize(st);
        else
            KeptStatements::instance().giveBack(h, text, std::move(statement));
    }

    // False when the text holds more than one statement, or the connection
    // is closed: Qt's driver then reports it as it always did.
    bool prepare(const QSqlDatabase& database, const QString& sql, const QVariantMap& params)
    {
        h = sqliteHandle(database);
        if (!h)
            return false;
        bool several = false;
        const int rc = takeStatement(h, sql, &statement, &several);
        if (several)
            return false;
        if (rc != SQLITE_OK)
            failure(database, rc, sql);
        st = statement.st;
        text = sql;
        try {
            for (int i = 0; i < statement.names.size(); ++i)
                bindSqlite(h, st, i + 1, requiredParam(params, statement.names[i]), sql);
        } catch (const DbError& e) {
            failed = true;
            markStatementFailed(database, e);
            throw;
        }
        return true;
    }

    // The next row, false at the end; a failure is raised.
    bool step(const QSqlDatabase& database, const QString& sql)
    {
        const int rc = sqlite3_step(st);
        clearUpperVectorState();
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            failure(database, rc, sql);
        return false;
    }

    [[noreturn]] void failure(const QSqlDatabase& database, int rc, const QString& sql)
    {
        failed = true;
        const DbError e = sqliteError(h, rc, sql);
        markStatementFailed(database, e);
        throw e;
    }
};

} // namespace

QVariant sqliteVariant(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    }
}

bool sqliteSelect(const QSqlDatabase& database, const QString& sql, const QVariantMap& params,
                  RowSet* out)
{
    const StatementTrace trace(sql, params);
    SqliteStatement c;
    if (!c.prepare(database, sql, params))
        return false;
    const SqliteTicker ticker(c.h);
    // The names once stepped: a kept statement is prepared again there when
    // the schema changed since.
    bool more = c.step(database, sql);
    const int cols = sqlite3_column_count(c.st);
    QStringList names;
    names.reserve(cols);
    for (int i = 0; i < cols; ++i)
        names.append(QString::fromUtf8(sqlite3_column_name(c.st, i)).remove(QLatin1Char('"')));
    QList<QVariantList> rows;
    for (; more; more = c.step(database, sql)) {
        QVariantList row;
        row.reserve(cols);
        for (int i = 0; i < cols; ++i)
            row.append(sqliteVariant(c.st, i));
        rows.append(std::move(row));
    }
    *out = RowSet(std::move(names), std::move(rows));
    return true;
}

bool sqliteCommand(const QSqlDatabase& database, const QString& sql, const QVariantMap& params,
                   int* changed)
{
    const StatementTrace trace(sql, params);
    SqliteStatement c;
    if (!c.prepare(database, sql, params))
        return false;
    const SqliteTicker ticker(c.h);
    while (c.step(database, sql)) {
    }
    *changed = sqlite3_changes(c.h);
    return true;
}

RowSet pgSelect(const QSqlDatabase& database, const QString& sql, const QVariantMap& params)
{
    const StatementTrace trace(sql, params);
    const PgResult result(pgRun(database, sql, params));
    const PGresult* r = result.r;
    const int cols = PQnfields(r);
    const int rows = PQntuples(r);
    QStringList names;
    std::vector<FieldDef> defs;
    names.reserve(cols);
    defs.reserve(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        defs.push_back(pgColumn(r, c));
        names.append(defs.back().name);
    }
    QList<QVariantList> values;
    values.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        QVariantList line;
        line.reserve(cols);
        for (int c = 0; c < cols; ++c)
            line.append(pgVariant(r, row, c, defs[static_cast<std::size_t>(c)]));
        values.append(std::move(line));
    }
    return RowSet(std::move(names), std::move(values));
}

int pgCommand(const QSqlDatabase& database, const QString& sql, const QVariantMap& params)
{
    const StatementTrace trace(sql, params);
    const PgResult result(pgRun(database, sql, params));
    return QByteArray(PQcmdTuples(result.r)).toInt();
}

namespace {

// The rows a write changed; with sent, its RETURNING's first row as
// pgCommand gives it.
int pgWritten(PGresult* r, const QVariantList* sent, QVariantList* stored)
{
    if (!sent)
        return QByteArray(PQcmdTuples(r)).toInt();
    const int rows = PQntuples(r);
    if (rows > 0) {
        for (int c = 0; c < PQnfields(r); ++c) {
            QByteArray text;
            const bool sentNull = !pgText(sent->value(c), &text);
            const bool same = PQgetisnull(r, 0, c)
                                  ? sentNull
                                  : !sentNull && text == QByteArrayView(PQgetvalue(r, 0, c),
                                                                        PQgetlength(r, 0, c));
            stored->append(same ? QVariant() : pgVariant(r, 0, c, pgColumn(r, c)));
        }
    }
    return rows;
}

} // namespace

PgStatement::PgStatement(QSqlDatabase database, const QString& sql)
    : m_db(std::move(database)), m_sql(sql)
{
}

PgStatement::~PgStatement()
{
    if (m_name.isEmpty())
        return;
    PGconn* conn = pgHandle(m_db);
    if (!conn)
        return;
    // Freeing it inside a failed transaction would fail: later, then.
    if (PQtransactionStatus(conn) == PQTRANS_INERROR)
        unfreedStatements[conn].append(m_name);
    else
        freeStatement(conn, m_name);
}

int PgStatement::command(const QVariantMap& params, const QVariantList* sent, QVariantList* stored)
{
    PGconn* conn = connectionOf(m_db);
    // The first run as any statement: an apply of one row prepares nothing.
    if (++m_runs == 1 || WaitHook::current()) {
        StatementRecorder::note(m_sql, params);
        const PgResult result(pgRun(m_db, m_sql, params));
        return pgWritten(result.r, sent, stored);
    }
    if (m_name.isEmpty()) {
        static int counter = 0;
        const QByteArray name = "trelmo_aplica_" + QByteArray::number(++counter);
        const QByteArray text = toPositional(m_sql, QLatin1Char('$'), &m_names).toUtf8();
        const PgResult prepared(pgChecked(
            m_db, conn, PQprepare(conn, name.constData(), text.constData(), 0, nullptr), m_sql));
        m_name = name;
    }
    StatementRecorder::note(m_sql, params);
    std::vector<QByteArray> storage(m_names.size());
    std::vector<const char*> values(m_names.size(), nullptr);
    for (int i = 0; i < m_names.size(); ++i)
        if (pgText(requiredParam(params, m_names[i]), &storage[i]))
            values[i] = storage[i].constData();
    takeCancelRequest(conn);
    const PgResult result(
        pgChecked(m_db, conn,
                  PQexecPrepared(conn, m_name.constData(), static_cast<int>(m_names.size()),
                                 values.data(), nullptr, nullptr, 0),
                  m_sql));
    return pgWritten(result.r, sent, stored);
}

int pgCommand(const QSqlDatabase& database, const QString& sql, const QVariantMap& params,
              const QVariantList& sent, QVariantList* stored)
{
    const PgResult result(pgRun(database, sql, params));
    return pgWritten(result.r, &sent, stored);
}

std::unique_ptr<RowReader> sqliteReader(const QSqlDatabase& database, const QString& sql,
                                        const QVariantMap& params)
{
    StatementRecorder::note(sql, params);
    const StatementTrace trace(sql, params);
    return std::make_unique<SqliteReader>(database, sql, params);
}

std::unique_ptr<RowReader> pgReader(const QSqlDatabase& database, const QString& sql,
                                    const QVariantMap& params)
{
    StatementRecorder::note(sql, params);
    const StatementTrace trace(sql, params);
    return std::make_unique<PgReader>(database, sql, params);
}

std::unique_ptr<RowReader> pgCursorReader(const QSqlDatabase& database, const QString& sql,
                                          const QVariantMap& params, int packetRows)
{
    StatementRecorder::note(sql, params);
    const StatementTrace trace(sql, params);
    return std::make_unique<PgCursorReader>(database, sql, params, packetRows);
}

void sqliteForgetStatements(const QSqlDatabase& database)
{
    if (sqlite3* h = sqliteHandle(database))
        KeptStatements::instance().forget(h);
}

sqlite3_stmt* sqliteTakeKept(sqlite3* h, const QString& key)
{
    return KeptStatements::instance().take(h, key).st;
}

void sqliteGiveBackKept(sqlite3* h, const QString& key, sqlite3_stmt* st)
{
    if (st)
        KeptStatements::instance().giveBack(h, key, {st, {}});
}

std::optional<qint64> sqliteKeptAnswer(sqlite3* h, const QString& key, qint64 version)
{
    return KeptStatements::instance().answer(h, key, version);
}

void sqliteKeepAnswer(sqlite3* h, const QString& key, qint64 version, qint64 value)
{
    KeptStatements::instance().keepAnswer(h, key, version, value);
}

} // namespace db::detail

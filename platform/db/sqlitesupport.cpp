/*
 * Sets SQLite up for the SQL this layer runs. configureSqlite() changes a process-wide setting and
 * has to come before SQLite starts; prepareSqliteHandle() then gives a connection its busy
 * timeout, three SQL functions and a collation. Functions and collations belong to one handle, so
 * a connection needs that call before its SQL can use them. The functions lean on Dialect for case
 * and date forms, so that SQL and C++ agree on them.
 */
#include "platform/db/sqlitesupport.h"

#include "platform/db/dialect.h"
#include "platform/db/portuguesecollation.h"
#include "platform/util/walltime.h"

#include <QString>
#include <sqlite3.h>

namespace db {

namespace {

// Stands in for SQLite's built-in upper(), which changes ASCII letters only. A single byte from
// 0x80 up sends the whole text through Dialect::upperText().
void unicodeUpper(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text is fetched before its length: a number is converted to text by the first call, and
    // the second then counts the bytes of that text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    // ASCII-only texts (most codes and acronyms) need no conversion.
    bool ascii = true;
    for (int i = 0; i < bytes; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        QByteArray out(text, bytes);
        for (char& c : out)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which are freed when this function
        // returns.
        sqlite3_result_text(ctx, out.constData(), out.size(), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray out = Dialect::upperText(QString::fromUtf8(text, bytes)).toUtf8();
    sqlite3_result_text(ctx, out.constData(), out.size(), SQLITE_TRANSIENT);
}

// stored_instant(x): a date or date-time stored as text, in the one form the
// layer writes (so "2024-03-10T08:00:00.125" and "2024-03-10 08:00:00.125"
// are the same instant); anything else as it is.
void storedInstant(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        if (argc == 1)
            sqlite3_result_value(ctx, argv[0]);
        else
            sqlite3_result_null(ctx);
        return;
    }
    const QString text = QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    const QDateTime instant = Dialect::toDateTime(text);
    // Text that does not parse as a date goes back unchanged, so comparing such values still
    // works.
    if (!instant.isValid()) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QByteArray out = Dialect::formatDateTime(instant).toUtf8();
    sqlite3_result_text(ctx, out.constData(), out.size(), SQLITE_TRANSIENT);
}

// office_now(): the office's wall time, midnight as its bare date, as the
// layer writes date-times.
void officeNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray out = Dialect::formatDateTime(util::wallNow()).toUtf8();
    sqlite3_result_text(ctx, out.constData(), out.size(), SQLITE_TRANSIENT);
}

} // namespace

void configureSqlite()
{
    // The static's initializer runs once, even when several threads arrive together. Turning
    // memory statistics off spares SQLite the bookkeeping at each allocation.
    static const bool once = [] {
        // SQLITE_MISUSE when SQLite already started: it keeps its settings.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(once);
}

bool prepareSqliteHandle(sqlite3* handle, int busyTimeoutMs)
{
    if (!handle)
        return false;
    // Errors then tell their exact cause, such as a unique constraint instead of just a
    // constraint.
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, busyTimeoutMs);
    if (sqlite3_create_function_v2(handle, "upper", 1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   unicodeUpper, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_create_function_v2(handle, "stored_instant", 1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   storedInstant, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    // Not marked deterministic, unlike the other two: the result changes with the clock.
    if (sqlite3_create_function_v2(handle, "office_now", 0, SQLITE_UTF8, nullptr, officeNow,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    return sqlite3_create_collation_v2(handle, kSqliteCollation, SQLITE_UTF8, nullptr,
                                       portugueseCollation, nullptr) == SQLITE_OK;
}

} // namespace db

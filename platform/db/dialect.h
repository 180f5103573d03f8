#pragma once

#include "platform/db/engine.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace db {

// Every difference between the two engines that SQL text or bound values must
// know about. Code outside platform/db asks the dialect; it never tests the engine.
class Dialect
{
public:
    explicit Dialect(Engine engine) : m_engine(engine) {}
    static Dialect of(const QSqlDatabase& database) { return Dialect(engineOf(database)); }

    Engine engine() const { return m_engine; }

    // Literals for SQL text: dates 'yyyy-MM-dd', date-times 'yyyy-MM-dd hh:mm:ss.zzz'
    // (midnight as the bare date, see formatDateTime).
    QString dateLiteral(const QDate& date) const;
    QString dateTimeLiteral(const QDateTime& dateTime) const;

    // "lhs LIKE pattern" comparing alike on both engines: no escape character,
    // case-sensitive (SQLite runs with case_sensitive_like).
    QString like(const QString& lhs, const QString& pattern) const;
    // Appended to a one-table select: holds its rows until the transaction
    // ends on PostgreSQL; empty on SQLite, whose one writer serialises saves.
    QString forUpdate() const;
    // Case-insensitive comparison of what a user typed: UPPER on both sides.
    QString upperLike(const QString& lhs, const QString& pattern) const;
    // What a user typed, in capitals by the rule UPPER(column) follows on the
    // text columns, as SQL text to compare with it: PostgreSQL's UPPER under
    // the columns' collation; on SQLite the registered upper()'s own rule,
    // applied here so that the literal stays bare and a prefix LIKE can use an
    // index.
    QString upperLiteral(const QString& text) const;
    // Capitals by the program's own rule (Unicode full case mapping: "ß"
    // becomes "SS"): the upper() registered on SQLite connections, and the
    // rule of the stored search forms of names.
    static QString upperText(const QString& text);
    // The date of a date-time expression, comparable with a date column.
    QString dateOf(const QString& expression) const;
    // A number expression as text ("123").
    QString numberAsText(const QString& expression) const;
    // "Now" as the office's wall time, as an expression: PostgreSQL's local
    // time in the session's zone (set at connection), the program's on SQLite.
    QString currentTimestamp() const;
    // The statement that starts a write transaction.
    QString beginTransaction() const;
    // "lhs IS NOT DISTINCT FROM rhs": equal, or both null (SQLite spells it IS).
    QString notDistinctFrom(const QString& lhs, const QString& rhs) const;
    // "column = parameter" for a date or date-time key column, by the instant
    // each stands for: on SQLite another program may have stored the key as
    // another text of the same instant ("2024-03-10T08:00:00"). The range on
    // the column's own text keeps its index in use; a zone moves a stored
    // text's day by at most one from the local day.
    QString sameInstant(const QString& column, const QString& parameter) const;

    // A value written as an SQL literal, for the few places where SQL text must
    // be assembled (search criteria, clause engine). Strings have their quotes
    // doubled; null is NULL; dates use the literal forms above.
    QString quote(const QVariant& value) const;
    // An identifier chosen at run time, checked and quoted. Throws DbError when
    // the name is not a plain identifier (letters, digits, '_', one optional dot).
    QString quoteIdentifier(const QString& name) const;
    static bool isPlainIdentifier(const QString& name);

    // The value as it is bound: date-times and dates become their text forms, so
    // that both engines store and compare the same text (SQLite keeps it as is,
    // PostgreSQL casts it to the column's type).
    static QVariant bindValue(const QVariant& value);

    static QString formatDate(const QDate& date); // yyyy-MM-dd
    // yyyy-MM-dd hh:mm:ss.zzz; midnight as yyyy-MM-dd, so that on SQLite a
    // date equals its day's first instant and sorts before the day's others.
    static QString formatDateTime(const QDateTime& dt);
    // The one reader of a stored instant, for every read of the layer: the
    // text either engine, the program or another program wrote. A date
    // "yyyy-MM-dd", alone (its midnight) or followed by ' ' or 'T' and
    // "HH:mm[:ss[.f...]]" with a fraction of any length (past milliseconds
    // the digits are dropped) and an optional zone ("Z", "+hh", "+hhmm",
    // "+hh:mm"), which is read as the same instant in local time. False
    // when the text is none of these.
    static bool decodeInstant(const char* text, qsizetype size, QDate* date, QTime* time);
    // "yyyy-MM-dd" at the start of text; invalid when it is not one.
    static QDate decodeDate(const char* text, qsizetype size);
    // "HH:mm[:ss[.f...]]" at the start of text; *used is its length.
    static QTime decodeTime(const char* text, qsizetype size, qsizetype* used);
    // A date-time as either engine hands it over (QDateTime, QDate, or text
    // read by decodeInstant); invalid when it is none.
    static QDateTime toDateTime(const QVariant& value);
    static QDate toDate(const QVariant& value);

private:
    Engine m_engine;
};

} // namespace db

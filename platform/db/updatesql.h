#pragma once

#include "platform/db/engine.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace db {

class Dialect;
enum class FieldType;

enum class UpdateKind { Modify, Insert, Delete };

// The answer of an update-record or update-error handler.
enum class UpdateAction {
    Fail,   // pass the error on
    Abort,  // stop silently; the change stays pending
    Applied // the handler applied the change itself
};

// One column a save compares with what the dataset read: the stored column,
// the field whose old value (":OLD_<field>") it must still hold, and the
// field's type, which says how the engines compare it.
struct ComparedColumn
{
    QString column;
    QString field;
    FieldType type{};
    // Set for a value its reader could not hold (read as null or rounded):
    // the condition on the stored form kept, compared in place of
    // storedAsRead, as the value read would match another desk's alike.
    QString keptForm{};
};

// The condition "column still holds the value read", null-safe and exact on
// both engines: texts byte for byte (not by the Portuguese collation), dates
// and date-times by the instant they stand for, whatever text another program
// stored them as on SQLite.
QString storedAsRead(const Dialect& dialect, const ComparedColumn& c);

// The condition "the columns hold the row's key as read" (":OLD_<field>"),
// for the statements a kind runs before its row write (UpdateSql::before) and
// hand-written ones that find rows by a key they read: "=" for each column, a
// date or date-time one by the instant (Dialect::sameInstant), so that rows
// another program stored with another text of the same instant are found.
QString keyAsRead(const Dialect& dialect, const QList<ComparedColumn>& keys);

// A hand-written write's condition that its row is still as read (asRead,
// to follow "WHERE ") and the parameters it names: DataSet::rowAsRead.
struct RowAsRead
{
    QString asRead;
    QVariantMap params;
};

// What the box a person edits a column in shows: `text`, what it holds now,
// and `display`, the text this box shows for a value read (null for a null
// one), in its own format and precision (Field::shown, ui::shownText).
// `changed`: the box is known to hold another text than the one it showed,
// though `text` reads alike (a value typed finer than its display shows).
struct ShownText
{
    QString text;
    std::function<QString(const QVariant&)> display;
    bool changed = false;
};

// A column a hand-written UPDATE of a read row may set, and the value this
// save gives it. `always`: set even when it holds the value read (what the
// save itself sets: the stamp of who and when). `shown`: the box the person
// edits the column in, when the save converts its text into `value`: the
// column is left as stored only while the box holds exactly the text it
// showed for the value read; any other text is the person's change, and
// `value` is written even when it comes to the value read.
struct ColumnValue
{
    QString column;
    QVariant value;
    bool always = false;
    std::optional<ShownText> shown{};
};

// A hand-written UPDATE of a row as read (DataSet::writeAsRead): `set`, to
// follow "SET ", names only the columns given whose value differs from the
// one read (empty when none does, and then nothing needs writing), so that
// a value the reader could not hold, and the person did not touch, stays as
// stored; `asRead` is RowAsRead's condition; `params` binds both.
struct RowWrite
{
    QString set;
    QString asRead;
    QVariantMap params;
    bool changes() const { return !set.isEmpty(); }
};

class DbError;

// The refusal of a statement meant for one stored row that touched another
// number of them (none: another desk changed or deleted the row since it
// was read); a save that meets it writes nothing.
DbError rowChangedByAnotherUser(UpdateKind kind, int touched, const QString& sql);

// The update object of a cached-update dataset: the statements that write a
// modified, inserted or deleted row. Parameters name fields: ":X" (or ":NEW_X")
// is the field's current value, ":OLD_X" its value as read.
//
// A kind may hold several statements, run in order; the last one writes the
// row itself and must touch one, else the row was changed or deleted by
// another user and the apply fails with DbError NoRowAffected.
class UpdateSql
{
public:
    UpdateSql() = default;
    UpdateSql(QString modifySql, QString insertSql, QString deleteSql);

    // Replaces a kind's statements: the row is then written by them as they
    // stand, without the comparison of forTable's (an empty list: the kind is
    // not written). The place says why nothing another desk saves can be lost
    // there (docs/DESIGN.md 3.5).
    void setSql(UpdateKind kind, const QStringList& statements);
    const QStringList& sql(UpdateKind kind) const;
    bool has(UpdateKind kind) const { return !sql(kind).isEmpty(); }

    // Statements for one table: the row is found by the old values of the key
    // fields. When a dataset applies them, the modify and the delete also
    // require every column the dataset read from the table to hold what was
    // read (another desk's change is refused, not overwritten), and each
    // write returns what the server stored, which the row keeps once saved.
    static UpdateSql forTable(const Dialect& dialect, const QString& table,
                              const QStringList& keyFields, const QStringList& otherFields);

    // What a kind of forTable's statements writes, when not the key and the
    // other fields (each kind's row write keeps its comparison):
    //
    // the columns the row write sets, each to the field of its name (or the
    // one readAs gives); a delete given columns keeps the row and sets them.
    UpdateSql& writes(UpdateKind kind, const QStringList& columns);
    // A column the row write sets to an SQL constant of the program's own.
    UpdateSql& writesConstant(UpdateKind kind, const QString& column, const QString& constant);
    // The field a written column is read under, when not named as the column.
    UpdateSql& readAs(const QString& column, const QString& field);
    // Statements run in order before the row write (rows that depend on the
    // row, say); they touch any number of rows. One that finds rows by the
    // row's date key compares it through keyAsRead, never a written "=".
    UpdateSql& before(UpdateKind kind, const QStringList& statements);

    // What forTable made a kind of (unless replaced since): the table and its
    // key fields. Null for statements given as text.
    struct Table
    {
        QString name;
        QStringList keyFields;
    };
    const Table* table(UpdateKind kind) const;

    // A kind's row write as forTable made it, with compared columns added to
    // its condition (modify and delete) and returning the columns given
    // (modify and insert).
    QString checkedSql(const Dialect& dialect, UpdateKind kind,
                       const QList<ComparedColumn>& compared, const QStringList& returned) const;

    // A select of the row by its old key and compared columns that, on
    // PostgreSQL, holds it until the transaction ends: the modify's condition
    // for a row the save reads but does not write.
    QString heldSql(const Dialect& dialect, const QList<ComparedColumn>& compared) const;

    // The fields a kind's row write sets from the row (modify and insert).
    QStringList writtenFields(UpdateKind kind) const;
    // The compared columns of the row, found by its old key (and the
    // conditions given) and held on PostgreSQL: what is stored now, to tell
    // a value stored in another form than the one read from another desk's
    // change.
    QString storedSql(const Dialect& dialect, const QList<ComparedColumn>& compared,
                      const QStringList& conditions = {}) const;
    // The row write once storedSql found the row as it was read: by the old
    // key and the conditions given (the columns it writes still as stored
    // when read), setting only the fields given (a modify), so that a value
    // the reader could not hold exactly is not rewritten by a save that did
    // not change it.
    QString formSql(const Dialect& dialect, UpdateKind kind, const QList<ComparedColumn>& compared,
                    const QStringList& fields, const QStringList& conditions = {}) const;

private:
    QString condition(const Dialect& dialect, const QList<ComparedColumn>& compared) const;
    QString keyCondition(const Dialect& dialect, const QList<ComparedColumn>& compared) const;
    // A column written by a kind and what it is set to (":Field" or a constant).
    struct Assignment
    {
        QString column;
        QString value;
    };
    // As given: a constant's value set, a field's left empty.
    QList<Assignment> written(UpdateKind kind) const;
    // With each field's placeholder.
    QList<Assignment> assignments(UpdateKind kind) const;
    QStringList& statementsOf(UpdateKind kind);
    // Makes a kind's statements again after a change of what it writes.
    void remake(UpdateKind kind);

    // A kind's own columns and statements before its row write.
    struct KindWrites
    {
        std::optional<QList<Assignment>> columns;
        QStringList before;
    };

    QStringList m_modify;
    QStringList m_insert;
    QStringList m_delete;
    std::optional<Table> m_table;
    QStringList m_otherFields;
    bool m_replaced[3] = {false, false, false};
    KindWrites m_writes[3];
    QHash<QString, QString> m_fieldOf; // by column in lower case
    Engine m_engine = Engine::Sqlite;
};

} // namespace db

/*
 * Generates the insert, update and delete statements of one table, with the conditions by which a
 * write finds its row as it was read. forTable stores the table, its fields and the engine;
 * writes, writesConstant, readAs and before then change these settings and have remake rebuild the
 * stored text, which checks the key alone. checkedSql, heldSql, storedSql and formSql build their
 * text anew at each call and need a table. Statements given to the constructor or to setSql are
 * kept as they stand.
 */
#include "platform/db/updatesql.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"

#include <algorithm>
#include <utility>

namespace db {

// Builds the condition that a column still holds the value read earlier, which the caller binds as
// :OLD_ plus the field's name. The column is quoted but the parameter is not, so a field Nome is
// bound as :OLD_Nome.
QString storedAsRead(const Dialect& dialect, const ComparedColumn& c)
{
    const QString column = dialect.quoteIdentifier(c.column);
    const QString old = QStringLiteral(":OLD_") + c.field;
    // PostgreSQL compares by the column's type; its collations are
    // deterministic, so equal texts are the same bytes.
    if (dialect.engine() == Engine::Postgres)
        return dialect.notDistinctFrom(column, old);
    switch (c.type) {
    case FieldType::String:
    case FieldType::Unknown:
        // The Portuguese collation of a column finds some different texts equal.
        return dialect.notDistinctFrom(column, old + QStringLiteral(" COLLATE BINARY"));
    case FieldType::Date:
    case FieldType::DateTime:
        // Stored as text: the value is bound in the form the layer writes,
        // while another program may have written the same instant otherwise
        // (read in that form only when the text differs).
        // The unary plus drops the column's numeric affinity, which would
        // try every bound text as a number first.
        return QStringLiteral("(%1 OR %2)")
            .arg(dialect.notDistinctFrom(QLatin1Char('+') + column, old),
                 dialect.notDistinctFrom(
                     QStringLiteral("stored_instant(") + column + QLatin1Char(')'), old));
    default:
        return dialect.notDistinctFrom(column, old);
    }
}

// Joins one comparison per key column with AND. Keys other than dates use a plain '=', so a null
// key value finds no row. An empty list gives an empty text, which cannot stand after WHERE.
QString keyAsRead(const Dialect& dialect, const QList<ComparedColumn>& keys)
{
    QStringList where;
    for (const ComparedColumn& k : keys) {
        const QString column = dialect.quoteIdentifier(k.column);
        const QString old = QStringLiteral(":OLD_") + k.field;
        const bool instant = k.type == FieldType::Date || k.type == FieldType::DateTime;
        where.append(instant ? dialect.sameInstant(column, old)
                             : column + QStringLiteral(" = ") + old);
    }
    return where.join(QLatin1String(" AND "));
}

// Words the error by the number of rows the write touched: zero means the row was not found as
// read, and any other number is shown in the text as the count of rows it would have hit. The
// statement travels with the error.
DbError rowChangedByAnotherUser(UpdateKind kind, int touched, const QString& sql)
{
    QString what = QStringLiteral("exclusão");
    if (kind == UpdateKind::Modify)
        what = QStringLiteral("alteração");
    else if (kind == UpdateKind::Insert)
        what = QStringLiteral("inclusão");
    const QString text =
        touched == 0
            ? QStringLiteral("O registro foi alterado ou excluído por outro usuário; nenhuma "
                             "linha foi afetada pela %1.")
                  .arg(what)
            : QStringLiteral("O registro foi alterado ou excluído por outro usuário; a %1 "
                             "afetaria %2 linhas em vez de uma.")
                  .arg(what)
                  .arg(touched);
    return DbError(DbError::Kind::NoRowAffected, QString(), text, sql);
}

UpdateSql::UpdateSql(QString modifySql, QString insertSql, QString deleteSql)
{
    // An empty text adds nothing, so that kind's list stays empty instead of holding a blank
    // statement.
    if (!modifySql.isEmpty())
        m_modify.append(std::move(modifySql));
    if (!insertSql.isEmpty())
        m_insert.append(std::move(insertSql));
    if (!deleteSql.isEmpty())
        m_delete.append(std::move(deleteSql));
}

void UpdateSql::setSql(UpdateKind kind, const QStringList& statements)
{
    // From here on remake leaves this kind alone and table(kind) returns null, while the other
    // kinds are still generated.
    m_replaced[static_cast<int>(kind)] = true;
    statementsOf(kind) = statements;
}

QStringList& UpdateSql::statementsOf(UpdateKind kind)
{
    // The cast is valid because this method is not const, so the list it reaches belongs to an
    // object that may be changed.
    return const_cast<QStringList&>(std::as_const(*this).sql(kind));
}

const QStringList& UpdateSql::sql(UpdateKind kind) const
{
    switch (kind) {
    case UpdateKind::Modify:
        return m_modify;
    case UpdateKind::Insert:
        return m_insert;
    case UpdateKind::Delete:
        break;
    }
    return m_delete;
}

// Null means that the statements of this kind are not generated from a table: either there is
// none, or setSql replaced them.
const UpdateSql::Table* UpdateSql::table(UpdateKind kind) const
{
    if (!m_table || m_replaced[static_cast<int>(kind)])
        return nullptr;
    return &*m_table;
}

namespace {

QString joined(const QStringList& parts, const char* separator)
{
    return parts.join(QLatin1String(separator));
}

} // namespace

UpdateSql UpdateSql::forTable(const Dialect& dialect, const QString& table,
                              const QStringList& keyFields, const QStringList& otherFields)
{
    UpdateSql u;
    u.m_table = Table{table, keyFields};
    u.m_otherFields = otherFields;
    u.m_engine = dialect.engine();
    // The table, the fields and the engine must be set before this loop, since remake reads all
    // three.
    for (const UpdateKind kind : {UpdateKind::Modify, UpdateKind::Insert, UpdateKind::Delete})
        u.remake(kind);
    return u;
}

UpdateSql& UpdateSql::writes(UpdateKind kind, const QStringList& columns)
{
    // emplace drops the earlier list, including constants added to it, so writes goes before
    // writesConstant. An empty list still counts as given and keeps the default columns from
    // coming back.
    QList<Assignment>& set = m_writes[static_cast<int>(kind)].columns.emplace();
    for (const QString& c : columns)
        set.append({c, QString()});
    remake(kind);
    return *this;
}

UpdateSql& UpdateSql::writesConstant(UpdateKind kind, const QString& column,
                                     const QString& constant)
{
    // Starts from the columns in force, so the defaults stay and the constant joins them. A delete
    // has none by default: adding Ativo with the constant 0 turns its DELETE into an UPDATE that
    // sets Ativo = 0. An empty constant would be taken as a column bound from its field.
    QList<Assignment> set = written(kind);
    set.append({column, constant});
    m_writes[static_cast<int>(kind)].columns = set;
    remake(kind);
    return *this;
}

UpdateSql& UpdateSql::readAs(const QString& column, const QString& field)
{
    // Keyed in lower case because assignments looks it up that way. It changes only the parameter
    // a column is written from; the key condition keeps using the key's own name.
    m_fieldOf.insert(column.toLower(), field);
    for (const UpdateKind kind : {UpdateKind::Modify, UpdateKind::Insert, UpdateKind::Delete})
        remake(kind);
    return *this;
}

UpdateSql& UpdateSql::before(UpdateKind kind, const QStringList& statements)
{
    // Replaces the earlier list; these statements stand ahead of the generated one.
    m_writes[static_cast<int>(kind)].before = statements;
    remake(kind);
    return *this;
}

QList<UpdateSql::Assignment> UpdateSql::written(UpdateKind kind) const
{
    // A given list wins even when empty. Otherwise inserts and updates write the key fields first
    // and then the others, and a delete writes nothing.
    if (const std::optional<QList<Assignment>>& given = m_writes[static_cast<int>(kind)].columns)
        return *given;
    QList<Assignment> set;
    if (kind != UpdateKind::Delete && m_table)
        for (const QString& f : m_table->keyFields + m_otherFields)
            set.append({f, QString()});
    return set;
}

QList<UpdateSql::Assignment> UpdateSql::assignments(UpdateKind kind) const
{
    QList<Assignment> set = written(kind);
    // A column without a constant takes its field's value.
    for (Assignment& a : set)
        if (a.value.isEmpty())
            a.value = QLatin1Char(':') + m_fieldOf.value(a.column.toLower(), a.column);
    return set;
}

void UpdateSql::remake(UpdateKind kind)
{
    if (!m_table || m_replaced[static_cast<int>(kind)])
        return;
    QStringList statements = m_writes[static_cast<int>(kind)].before;
    // With nothing compared, the stored statement finds its row by the key alone and returns no
    // columns.
    statements.append(checkedSql(Dialect(m_engine), kind, {}, {}));
    statementsOf(kind) = statements;
}

// Builds the statement that writes the row only if it still matches the key and the compared
// columns. An insert ignores the compared columns, and a delete ignores the returned ones in both
// of its forms.
QString UpdateSql::checkedSql(const Dialect& dialect, UpdateKind kind,
                              const QList<ComparedColumn>& compared,
                              const QStringList& returned) const
{
    const QString t = dialect.quoteIdentifier(m_table->name);
    const QString where = condition(dialect, compared);
    QStringList back;
    for (const QString& r : returned)
        back.append(dialect.quoteIdentifier(r));
    const QString returning =
        back.isEmpty() ? QString() : QStringLiteral(" RETURNING ") + joined(back, ", ");
    QStringList sets, cols, vals;
    for (const Assignment& a : assignments(kind)) {
        const QString c = dialect.quoteIdentifier(a.column);
        sets.append(c + QStringLiteral(" = ") + a.value);
        cols.append(c);
        vals.append(a.value);
    }
    switch (kind) {
    case UpdateKind::Modify:
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3%4")
            .arg(t, joined(sets, ", "), where, returning);
    case UpdateKind::Insert:
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
            .arg(t, joined(cols, ", "), joined(vals, ", "), returning);
    case UpdateKind::Delete:
        break;
    }
    // A delete that keeps the row sets its columns instead.
    if (!sets.isEmpty())
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t, joined(sets, ", "), where);
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, where);
}

// Uses the same condition as checkedSql, so it finds a row just when the checked update or delete
// would, and adds the dialect's row lock.
QString UpdateSql::heldSql(const Dialect& dialect, const QList<ComparedColumn>& compared) const
{
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2%3")
        .arg(dialect.quoteIdentifier(m_table->name), condition(dialect, compared),
             dialect.forUpdate());
}

QString UpdateSql::condition(const Dialect& dialect, const QList<ComparedColumn>& compared) const
{
    const QStringList& keys = m_table->keyFields;
    QStringList where{keyCondition(dialect, compared)};
    // Key columns are skipped because keyCondition already covers them. A column with a keptForm
    // brings its own condition in place of the usual comparison.
    for (const ComparedColumn& c : compared)
        if (!keys.contains(c.column, Qt::CaseInsensitive))
            where.append(c.keptForm.isEmpty() ? storedAsRead(dialect, c) : c.keptForm);
    return joined(where, " AND ");
}

QString UpdateSql::keyCondition(const Dialect& dialect, const QList<ComparedColumn>& compared) const
{
    QList<ComparedColumn> keys;
    for (const QString& f : m_table->keyFields) {
        // The type decides how keyAsRead compares. A key missing from the compared columns becomes
        // Unknown and gets a plain '=', even if it holds a date. The parameter follows the
        // spelling in keyFields, not the one in compared.
        const auto c = std::find_if(compared.cbegin(), compared.cend(), [&](const auto& each) {
            return each.column.compare(f, Qt::CaseInsensitive) == 0;
        });
        keys.append({f, f, c != compared.cend() ? c->type : FieldType::Unknown});
    }
    return keyAsRead(dialect, keys);
}

QStringList UpdateSql::writtenFields(UpdateKind kind) const
{
    QStringList fields;
    if (!m_table)
        return fields;
    // Values that start with a colon are parameters; others are constants and are left out. Nome =
    // :NomeCliente with Ativo = 1 gives only NomeCliente.
    for (const Assignment& a : assignments(kind))
        if (a.value.startsWith(QLatin1Char(':')))
            fields.append(a.value.mid(1));
    return fields;
}

// Reads the row's present values, by key and extra conditions only, so a row whose other columns
// have changed is still found. The result's columns follow the order of compared.
QString UpdateSql::storedSql(const Dialect& dialect, const QList<ComparedColumn>& compared,
                             const QStringList& conditions) const
{
    QStringList columns;
    for (const ComparedColumn& c : compared)
        columns.append(dialect.quoteIdentifier(c.column));
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
        .arg(joined(columns, ", "), dialect.quoteIdentifier(m_table->name),
             joined(QStringList{keyCondition(dialect, compared)} + conditions, " AND "),
             dialect.forUpdate());
}

// Writes just the named fields, with the row found by its key and the extra conditions. If the
// assignments are Id = :Id, Nome = :Nome and Ativo = 1 and fields holds Nome, the SET is Nome =
// :Nome, Ativo = 1: constants are always written. fields holds parameter names, which differ from
// the column names after readAs. Any kind other than Delete gives an UPDATE.
QString UpdateSql::formSql(const Dialect& dialect, UpdateKind kind,
                           const QList<ComparedColumn>& compared, const QStringList& fields,
                           const QStringList& conditions) const
{
    const QString t = dialect.quoteIdentifier(m_table->name);
    const QString keys = joined(QStringList{keyCondition(dialect, compared)} + conditions, " AND ");
    QStringList sets;
    for (const Assignment& a : assignments(kind)) {
        // A delete that keeps the row sets every column it names.
        const bool set = kind == UpdateKind::Delete || !a.value.startsWith(QLatin1Char(':')) ||
                         fields.contains(a.value.mid(1), Qt::CaseInsensitive);
        if (set)
            sets.append(dialect.quoteIdentifier(a.column) + QStringLiteral(" = ") + a.value);
    }
    if (kind == UpdateKind::Delete && sets.isEmpty())
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, keys);
    // An UPDATE needs at least one assignment, and setting the first key column to itself still
    // lets the affected row count tell whether the row was found. This needs a table with at least
    // one key field.
    if (sets.isEmpty()) // nothing changed: the row is touched, not rewritten
        sets.append(dialect.quoteIdentifier(m_table->keyFields.first()) + QStringLiteral(" = ") +
                    dialect.quoteIdentifier(m_table->keyFields.first()));
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t, joined(sets, ", "), keys);
}

} // namespace db

/*
 * Sorts a dataset's rows in memory, fills new rows with defaults and reads written rows back from
 * the database. sortBy(), setIndexFields() and keepIndexOrder() all end in sortRows(), which
 * reorders m_rows and rebuilds the view from it. After a save, commitUpdatesAndReread() collects
 * the written rows, commits the updates and has rereadRows() fetch each row by its key. Both paths
 * set m_rowInPlaceOfCurrent for a short scope, so that readValue() reads a given row without
 * moving the current position.
 */
#include "platform/db/dataset.h"
#include "platform/db/dataset_p.h"
#include "platform/db/dberror.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

// Client-side order and index, default values of new rows, and reading
// written rows again.

namespace db {

namespace {

// One part of a sort order; field stays -1 until the name is resolved to an index.
struct SortKey
{
    int field = -1;
    bool descending = false;
};

// Returns a negative number, zero or a positive number. Null sorts before any value and equals
// another null; a descending key reverses this too, so nulls then come last.
int compareValues(const FieldDef& def, const QVariant& a, const QVariant& b,
                  const QCollator& collator)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (def.type) {
    case FieldType::String:
        return collator.compare(a.toString(), b.toString());
    case FieldType::Integer:
        return order(a.toLongLong(), b.toLongLong());
    case FieldType::Float:
        return order(a.toDouble(), b.toDouble());
    case FieldType::Decimal:
        // Compares exactly only when both sides hold a Decimal; a mixed pair is compared as
        // doubles.
        if (a.typeId() == qMetaTypeId<Decimal>() && b.typeId() == qMetaTypeId<Decimal>())
            return order(a.value<Decimal>(), b.value<Decimal>());
        return order(a.toDouble(), b.toDouble());
    case FieldType::Boolean:
        return order(a.toBool(), b.toBool());
    case FieldType::Date:
        return order(a.toDate(), b.toDate());
    case FieldType::DateTime:
        return order(a.toDateTime(), b.toDateTime());
    case FieldType::Time:
        return order(a.toTime(), b.toTime());
    default:
        break;
    }
    return collator.compare(a.toString(), b.toString());
}

} // namespace

void DataSet::setRefreshAfterPost(bool refresh, const QString& keyFields)
{
    // Set before the check, so one call can name the keys and switch rereading on. An empty text
    // keeps the keys set earlier.
    if (!keyFields.isEmpty())
        setKeyFields(keyFields);
    if (refresh && m_keyFields.isEmpty())
        throw DbError(DbError::Kind::Other, QString(),
                      QStringLiteral("Reler o registro após gravar requer os campos-chave."));
    m_refreshAfterPost = refresh;
}

// Writes straight into the row, without writeValue() and its observer calls; fromInput() turns
// each default into a value for its field.
void DataSet::putDefaultValues(Row* row)
{
    for (int i = 0; i < m_dataColumns; ++i) {
        const FieldDef& d = m_fields[i];
        if (d.kind == FieldKind::Data && d.defaultValue.isValid() && !d.defaultValue.isNull())
            row->values.set(i, fieldvalue::fromInput(d, d.defaultValue));
    }
}

// Lists each inserted or modified row once, in order of its first change: changes to A, B and A
// give A, B. The list is empty when rereading is off.
std::vector<DataSet::RowPtr> DataSet::rowsToReread() const
{
    std::vector<RowPtr> written;
    if (m_refreshAfterPost)
        for (const Change& c : m_changes)
            if (c.kind != UpdateKind::Delete &&
                std::find(written.begin(), written.end(), c.row) == written.end())
                written.push_back(c.row);
    return written;
}

void DataSet::commitUpdatesAndReread()
{
    // Must come before commitUpdates(), while m_changes still tells which rows were written.
    const std::vector<RowPtr> written = rowsToReread();
    commitUpdates();
    rereadRows(written);
}

void DataSet::rereadRows(const std::vector<RowPtr>& rows)
{
    if (rows.empty() || !isActive())
        return;
    const std::vector<int> keyIdx = fieldIndexes(m_keyFields);
    for (const RowPtr& r : rows) {
        QVariantList keys;
        {
            detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, r.get());
            for (int i : keyIdx)
                keys.append(readValue(i));
        }
        // A row cannot be looked up by a key with a null part, so it keeps its values.
        if (std::any_of(keys.cbegin(), keys.cend(), [](const QVariant& k) { return k.isNull(); }))
            continue;
        detail::Cells cells;
        std::unique_ptr<detail::StoredForms> forms;
        if (!doReadRow(m_keyFields, keys, &cells, &forms))
            continue; // gone, or its key was changed by the server: keep what was written
        for (int i = 0; i < m_dataColumns && i < cells.size(); ++i) {
            const detail::Cell& c = cells.cell(i);
            // A text keeps its stored bytes, which the next save compares.
            if (c.kind() == detail::Cell::Kind::Text && m_fields[i].type == FieldType::String)
                r->values.setBytes(i, QByteArrayView(c.text().data(), c.text().size()));
            else
                r->values.set(i, fieldvalue::toType(m_fields[i], c.toVariant()));
        }
        r->forms = std::move(forms);
        r->calcValid = false;
        // A row outside the view is refreshed too, but has no position to announce.
        const int pos = viewPosition(r->id);
        if (pos >= 0)
            for (DataSetObserver* o : m_observers)
                o->rowChanged(*this, pos);
    }
}

// Sorts once and does not touch m_indexFields, so with index fields set the next post() brings
// their order back.
void DataSet::sortBy(const QString& fields)
{
    checkActive();
    checkBrowse();
    sortRows(fields);
}

void DataSet::setIndexFields(const QString& fields)
{
    // Kept even while the dataset is closed. An empty text ends the automatic order but leaves the
    // rows as they stand.
    m_indexFields = fields.trimmed();
    if (isActive() && !m_indexFields.isEmpty()) {
        checkBrowse();
        sortRows(m_indexFields);
    }
}

void DataSet::keepIndexOrder()
{
    if (isActive() && !m_indexFields.isEmpty() && m_state == DataSetState::Browse)
        sortRows(m_indexFields);
}

// Takes names with an optional ASC or DESC, in any letter case. The whole text is parsed before a
// row moves, so an invalid part throws with the order unchanged.
void DataSet::sortRows(const QString& fields)
{
    std::vector<SortKey> keys;
    for (const QString& part : splitNames(fields)) {
        const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        SortKey k;
        if (words.size() == 2 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            k.descending = true;
        else if (words.size() != 1 &&
                 !(words.size() == 2 &&
                   words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0))
            throw DbError(DbError::Kind::Other, QString(),
                          QStringLiteral("Ordem inválida: %1.").arg(part));
        k.field = fieldIndexes({words[0]}).front();
        keys.push_back(k);
    }
    if (keys.empty())
        return;
    // Must precede the row count below, or rows still unread would be left out of the sort.
    fetchAll();
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    // Values read once per row: lookups and calculations are not cheap.
    const size_t n = m_rows.size();
    std::vector<QVariantList> values(n);
    for (size_t r = 0; r < n; ++r) {
        detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, m_rows[r].get());
        for (const SortKey& k : keys)
            values[r].append(readValue(k.field));
    }
    // Positions are sorted instead of rows, so values[] still matches them: 30, 10, 20 gives the
    // order 1, 2, 0.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    // Being stable, it leaves rows with equal keys in their earlier order.
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        for (size_t j = 0; j < keys.size(); ++j) {
            const int c =
                compareValues(m_fields[keys[j].field], values[x][j], values[y][j], collator);
            // The first key that differs decides; later keys only break ties.
            if (c != 0)
                return keys[j].descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<RowPtr> sorted;
    sorted.reserve(n);
    for (size_t i : order)
        sorted.push_back(m_rows[i]);
    m_rows = std::move(sorted);
    // m_view still has the old order when currentRow() is evaluated, so the row that was current
    // before the sort is the one passed on.
    rebuildView(currentRow());
}

} // namespace db

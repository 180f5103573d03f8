/*
 * Moves a dataset's current record between browsing, editing and inserting, and records what was
 * done to it. insertAt() or edit() opens a record, writeValue() fills it, and post() or cancel()
 * closes it again. post() and deleteRecord() log a Change in m_changes and, unless updates are
 * cached, have applyImmediately() write it, undoing their own steps if that throws. m_rows owns
 * the rows while m_view holds plain pointers to those shown, so both must change together, between
 * the two observer calls that announce it.
 */
#include "platform/db/dataset.h"
#include "platform/db/dataset_p.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

#include <algorithm>

// Record states: edit, insert, append, post, cancel and delete.

namespace db {

namespace {

using detail::fail;

} // namespace

// An internal write goes to activeRow() and skips the state and read-only checks; it does not set
// m_modified either, so post() finds it only by comparing with m_editBackup.
void DataSet::writeValue(int index, const QVariant& typed, bool internal)
{
    FieldDef& d = m_fields.at(index);
    if (d.kind == FieldKind::Lookup)
        fail(QStringLiteral("O campo %1 é de consulta e não pode ser alterado.").arg(d.label()));
    if (d.kind == FieldKind::Calculated) {
        if (!m_inCalc && !internal)
            fail(QStringLiteral("O campo calculado %1 só é preenchido no cálculo.").arg(d.label()));
        // A calculated value is a result, so storing it neither clears calcValid nor tells the
        // observers.
        if (Row* r = activeRow())
            r->values.set(index, typed);
        return;
    }
    Row* row = internal ? activeRow() : currentRow();
    if (!internal) {
        if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
            fail(QStringLiteral("O registro não está em edição (campo %1).").arg(d.label()));
        if (d.readOnly)
            fail(QStringLiteral("O campo %1 não pode ser alterado.").arg(d.label()));
        m_modified = true;
    }
    if (!row)
        return;
    row->values.set(index, typed);
    // Calculated fields may depend on this value and have to be worked out again.
    row->calcValid = false;
    // An internal write may hit a row other than the current one. A negative position means the
    // row is not in the view, and then no observer is told.
    const int pos = row == currentRow() ? m_pos : viewIndexOf(row);
    if (pos >= 0)
        for (DataSetObserver* o : m_observers)
            o->fieldChanged(*this, pos, index);
}

// Expects viewPos from 0 to the size of m_view; the size itself means after the last row.
void DataSet::insertAt(int viewPos)
{
    if (m_events.beforeInsert)
        m_events.beforeInsert(*this);
    RowPtr row = newRow();
    row->status = UpdateStatus::Inserted;
    // In the row list the new row goes before the row it is inserted at.
    int rowsPos = static_cast<int>(m_rows.size());
    // View and row positions can differ: with rows A, B, C and a view of A, C, inserting at view
    // position 1 gives rowsPos 2, just before C.
    if (viewPos < static_cast<int>(m_view.size()))
        rowsPos = rowsIndexOf(m_view[viewPos]);
    for (DataSetObserver* o : m_observers)
        o->rowsAboutToBeInserted(*this, viewPos, viewPos);
    m_rows.insert(m_rows.begin() + rowsPos, row);
    m_view.insert(m_view.begin() + viewPos, row.get());
    m_pos = viewPos;
    m_bof = m_eof = false;
    // Set before the defaults and newRecord run: the handler may then write fields, and cancel()
    // below finds an insertion to take back.
    m_state = DataSetState::Insert;
    for (DataSetObserver* o : m_observers)
        o->rowsInserted(*this, viewPos, viewPos);
    notifyState();
    try {
        putDefaultValues(row.get());
        if (m_events.newRecord)
            m_events.newRecord(*this);
    } catch (...) {
        cancel();
        throw;
    }
    // Defaults and what newRecord filled in do not count as changes by the user.
    m_modified = false;
    if (m_events.afterInsert)
        m_events.afterInsert(*this);
    fireAfterScroll();
}

void DataSet::insert()
{
    checkActive();
    checkBrowse();
    insertAt(m_pos < 0 ? 0 : m_pos);
}

void DataSet::append()
{
    checkActive();
    checkBrowse();
    // The end of the view is the end of the data only once all rows are read.
    fetchAll();
    insertAt(static_cast<int>(m_view.size()));
}

void DataSet::edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    Row* row = currentRow();
    if (!row)
        fail(QStringLiteral("Não há registros para edição."));
    if (m_events.beforeEdit)
        m_events.beforeEdit(*this);
    // cancel() puts these values back, and post() compares with them to see what changed. Calling
    // edit() again during an edit returns above, so the first backup stays.
    m_editBackup = row->values;
    m_state = DataSetState::Edit;
    m_modified = false;
    notifyState();
    if (m_events.afterEdit)
        m_events.afterEdit(*this);
}

// The Change holds a RowPtr, so a deleted row lives on after leaving m_rows. restoreIndex is the
// row's former place there when it was deleted.
void DataSet::logChange(const RowPtr& row, UpdateKind kind, int restoreIndex)
{
    m_changes.push_back(Change{row, kind, restoreIndex, m_group});
}

namespace {

// Whether two cells hold the same value; texts byte for byte.
bool sameCell(const detail::Cell& a, const detail::Cell& b)
{
    if (a.kind() == detail::Cell::Kind::Text && b.kind() == detail::Cell::Kind::Text)
        return a.text() == b.text();
    return a.toVariant() == b.toVariant();
}

} // namespace

// Checks the values, logs the change, then writes it. A failed check throws before the state
// changes, so the record is still in edit and can be corrected.
void DataSet::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    Row* row = currentRow();
    if (m_events.beforePost)
        m_events.beforePost(*this);
    // Runs after beforePost, so values filled in by that handler are checked too.
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDef& d = m_fields[i];
        // What this edit set, typed or set internally: a value stored longer
        // by another program refuses no edit that leaves it as it is.
        if (d.kind == FieldKind::Data && d.type == FieldType::String && d.size > 0 &&
            (m_state == DataSetState::Insert || m_editBackup.isEmpty() ||
             !sameCell(row->values.cell(i), m_editBackup.cell(i))))
            fieldvalue::checkFits(d, row->values.at(i));
        if (d.kind == FieldKind::Data && d.required && row->values.cell(i).isNull()) {
            bool generated = false;
            // A required field may be empty only in a new row and only if a key generator will
            // fill it further down.
            if (m_state == DataSetState::Insert)
                for (const KeyGenerator& g : m_keyGenerators)
                    generated = generated || g.field.compare(d.name, Qt::CaseInsensitive) == 0;
            if (!generated)
                throw DbError(
                    DbError::Kind::MissingValue, QString(),
                    QStringLiteral("Campo '%1' deve ser preenchido!").arg(d.messageLabel()));
        }
    }
    const bool inserting = m_state == DataSetState::Insert;
    const RowPtr owner(row);
    const UpdateStatus oldStatus = row->status;
    const size_t oldChanges = m_changes.size();
    if (inserting) {
        detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, row);
        for (const KeyGenerator& g : m_keyGenerators) {
            const int i = fieldIndex(g.field);
            if (i < 0 || !row->values.cell(i).isNull())
                continue;
            const QVariant key = provisionalKey(g, row);
            // The check loop ran before this key existed, so it is checked here.
            fieldvalue::checkFits(m_fields[i], key);
            row->values.set(i, key);
            row->keyGenerated = true;
        }
        logChange(owner, UpdateKind::Insert);
    } else if (m_modified || row->values != m_editBackup) {
        // Only the first change of an unmodified row is logged. With cached updates, a value
        // posted as 12 and then 15 over a stored 10 leaves one Modify entry, and original still
        // holds 10.
        if (row->status == UpdateStatus::Unmodified) {
            row->original = m_editBackup;
            row->status = UpdateStatus::Modified;
            logChange(owner, UpdateKind::Modify);
        }
    }
    const DataSetState editState = m_state;
    m_state = DataSetState::Browse;
    if (!m_cachedUpdates && m_changes.size() > oldChanges) {
        try {
            applyImmediately();
        } catch (...) {
            // The record stays in edit with what was typed.
            m_state = editState;
            // Drops the entry logged above. m_editBackup is cleared only after a successful write,
            // so cancel() can still restore the old values.
            m_changes.resize(oldChanges);
            row->status = oldStatus;
            if (oldStatus == UpdateStatus::Unmodified)
                row->original.clear();
            throw;
        }
    }
    m_editBackup.clear();
    m_modified = false;
    row->calcValid = false;
    if (m_events.afterPost)
        m_events.afterPost(*this);
    for (DataSetObserver* o : m_observers)
        o->rowChanged(*this, m_pos);
    notifyCurrent();
    notifyState();
    // Comes last because sorting needs the Browse state and may move the row that rowChanged has
    // just announced by position.
    keepIndexOrder();
}

// Takes a new row out of the dataset, or gives an edited row its backup values again.
void DataSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (m_events.beforeCancel)
        m_events.beforeCancel(*this);
    Row* row = currentRow();
    const bool inserting = m_state == DataSetState::Insert;
    m_state = DataSetState::Browse;
    m_modified = false;
    if (inserting) {
        const int pos = m_pos;
        for (DataSetObserver* o : m_observers)
            o->rowsAboutToBeRemoved(*this, pos, pos);
        m_view.erase(m_view.begin() + pos);
        m_rows.erase(m_rows.begin() + rowsIndexOf(row));
        // The row that moved up becomes current, or else the last one: cancelling an append after
        // three rows gives min(3, 2) = 2, and an empty view gives -1.
        m_pos = std::min(pos, static_cast<int>(m_view.size()) - 1);
        m_bof = m_eof = m_view.empty();
        for (DataSetObserver* o : m_observers)
            o->rowsRemoved(*this, pos, pos);
    } else {
        row->values = m_editBackup;
        row->calcValid = false;
        for (DataSetObserver* o : m_observers)
            o->rowChanged(*this, m_pos);
    }
    m_editBackup.clear();
    notifyState();
    if (m_events.afterCancel)
        m_events.afterCancel(*this);
    if (inserting)
        fireAfterScroll();
}

void DataSet::deleteRecord()
{
    checkActive();
    // A row still being inserted has no log entry yet, so giving it up is enough.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    checkBrowse();
    Row* row = currentRow();
    if (!row)
        fail(QStringLiteral("Não há registros para exclusão."));
    if (m_events.beforeDelete)
        m_events.beforeDelete(*this);
    if (m_events.beforeScroll)
        m_events.beforeScroll(*this);
    const int rowsPos = rowsIndexOf(row);
    // Keeps the row alive once m_rows lets go of it; the rollback below needs it, as it needs the
    // copy of the log and the old status.
    RowPtr owner = m_rows[rowsPos];
    const std::vector<Change> before = m_changes;
    const UpdateStatus oldStatus = row->status;
    // A deletion replaces the row's earlier change: an inserted row was never
    // written, and a modified one is deleted by the values it was read with.
    m_changes.erase(std::remove_if(m_changes.begin(), m_changes.end(),
                                   [&](const Change& c) { return c.row.get() == row; }),
                    m_changes.end());
    if (oldStatus != UpdateStatus::Inserted) {
        row->status = UpdateStatus::Deleted;
        logChange(owner, UpdateKind::Delete, rowsPos);
    }
    const int pos = m_pos;
    for (DataSetObserver* o : m_observers)
        o->rowsAboutToBeRemoved(*this, pos, pos);
    m_view.erase(m_view.begin() + pos);
    m_rows.erase(m_rows.begin() + rowsPos);
    for (DataSetObserver* o : m_observers)
        o->rowsRemoved(*this, pos, pos);
    // An inserted row that was never written leaves nothing to delete in the database.
    if (!m_cachedUpdates && oldStatus != UpdateStatus::Inserted) {
        try {
            applyImmediately();
        } catch (...) {
            // A refused deletion puts the row back at both old positions. m_pos has not moved yet,
            // so the same record is current again.
            for (DataSetObserver* o : m_observers)
                o->rowsAboutToBeInserted(*this, pos, pos);
            m_rows.insert(m_rows.begin() + rowsPos, owner);
            m_view.insert(m_view.begin() + pos, row);
            row->status = oldStatus;
            m_changes = before;
            for (DataSetObserver* o : m_observers)
                o->rowsInserted(*this, pos, pos);
            throw;
        }
    }
    m_pos = std::min(pos, static_cast<int>(m_view.size()) - 1);
    m_bof = m_view.empty();
    m_eof = m_view.empty();
    if (m_events.afterDelete)
        m_events.afterDelete(*this);
    fireAfterScroll();
}

UpdateStatus DataSet::updateStatus() const
{
    const Row* r = currentRow();
    return r ? r->status : UpdateStatus::Unmodified;
}

// Values typed but not yet posted are in no log, so the state has to be looked at as well.
bool DataSet::hasPendingOrEditing() const
{
    return updatesPending() || m_state == DataSetState::Edit || m_state == DataSetState::Insert;
}

// Errors must leave this method: the catch blocks of post() and deleteRecord() rely on them to
// undo the change.
void DataSet::applyImmediately()
{
    // Without a cache each change is written at once: inside the running
    // transaction when there is one (its owner commits), else in its own.
    // With nothing to write them (a memory dataset) they stay in the rows.
    if (!m_updateSql && !m_events.updateRecord) {
        commitUpdates();
        return;
    }
    if (Transaction(m_db).isRunning()) {
        applyUpdates();
        commitUpdatesAndReread();
    } else {
        saveUpdates(m_db, {this});
    }
}

} // namespace db

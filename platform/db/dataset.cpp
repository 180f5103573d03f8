/*
 * Rows travel from doOpen or doFetch into m_staging; fetchRows then moves them to m_rows, which
 * owns them, and lists those the filter accepts in m_view, over which the cursor m_pos runs.
 * Values are read through readValue, which works on the current row unless m_rowInPlaceOfCurrent
 * names another for the moment; filters, searches and grids reading other rows rely on that.
 * Navigation first calls checkBrowse, which posts or cancels an edit under way, and fetches
 * further packets when a move needs them. Observers hear of resets, insertions and moves, and
 * through them the search indexes are dropped and a detail follows its master. A detail's rows
 * with unsaved changes are set aside in m_kept until the master comes back to them.
 */
#include "platform/db/dataset.h"

#include "platform/db/dataset_p.h"
#include "platform/db/dberror.h"

#include <QHashFunctions>
#include <QVarLengthArray>
#include <algorithm>

// Opening, fields, navigation, locate, bookmarks, filters, selection and the
// master link. Record states are in datasetedit.cpp, the change cache in
// cachedupdates.cpp.

namespace db {

namespace {

using detail::fail;

// Rows a lazy dataset reads when a move needs more.
constexpr int kFetchChunk = 256;

// Closing or reading the rows again would lose changes not yet saved.
[[noreturn]] void failPending()
{
    fail(QStringLiteral("Há alterações pendentes; salve ou cancele as alterações antes de fechar "
                        "ou reabrir os dados."));
}

// The key of a field name. Every bound control asks for its field by name
// on each record shown: ASCII names (nearly all) are upper-cased without the
// Unicode tables, and one already upper case is not copied.
QString nameKey(const QString& name)
{
    // key shares its buffer with name until key.data() detaches it at the first lower-case letter.
    // "Nome" stays shared at N, gets its own copy at o and ends as "NOME"; "NOME" is returned
    // without a copy.
    QString key = name;
    char16_t* out = nullptr;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        // One character outside ASCII hands the whole name to toUpper. The letters already changed
        // are in key, so name is still as it was given.
        if (c >= 0x80)
            return name.toUpper();
        if (c >= u'a' && c <= u'z') {
            if (!out)
                out = reinterpret_cast<char16_t*>(key.data());
            out[i] = char16_t(c - (u'a' - u'A'));
        }
    }
    return key;
}

} // namespace

// Re-reads the detail when the master's current row changes.
class DataSet::MasterLink : public DataSetObserver
{
public:
    explicit MasterLink(DataSet* detail) : m_detail(detail) {}
    // A reset counts as a move of the master: its rows were replaced, so the values the links take
    // may differ even at the same position.
    void dataSetReset(DataSet&) override { m_detail->masterChanged(); }
    void currentChanged(DataSet&) override { m_detail->masterChanged(); }

private:
    DataSet* m_detail;
};

// Drops the lookup and position indexes when the rows change. Registered
// first, so that it hears of every change the grids hear of.
class DataSet::IndexKeeper : public DataSetObserver
{
public:
    explicit IndexKeeper(DataSet* ds) : m_ds(ds) {}
    // Dropped before the rows go as well as after: the key indexes hold plain Row pointers, and an
    // observer that searches between the two calls could build one anew.
    void dataSetAboutToReset(DataSet&) override { m_ds->invalidateIndexes(true); }
    void dataSetReset(DataSet&) override { m_ds->invalidateIndexes(true); }
    void rowsInserted(DataSet&, int first, int) override;
    void rowsRemoved(DataSet&, int, int) override { m_ds->invalidateIndexes(true); }
    // A changed value can alter a row's key but not its place, so the position map stays valid.
    void rowChanged(DataSet&, int) override { m_ds->invalidateIndexes(false); }
    void fieldChanged(DataSet&, int, int) override { m_ds->invalidateIndexes(false); }

private:
    DataSet* m_ds;
};

namespace {

// Equal keys must hash alike, and the hash depends on the stored type: a LongLong 5 is hashed as a
// number, while an int 5 falls to the default and is hashed as text. That is why indexKeyOf
// converts the values sought to the field's type first. Null and invalid values share the hash 0.
size_t hashValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return qHash(v.toLongLong());
    case QMetaType::QString:
        return qHash(*static_cast<const QString*>(v.constData()));
    case QMetaType::Double:
        return qHash(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? 1 : 2;
    case QMetaType::QDate:
        return qHash(v.toDate().toJulianDay());
    case QMetaType::QDateTime:
        return qHash(v.toDateTime().toMSecsSinceEpoch());
    default:
        if (v.typeId() == qMetaTypeId<Decimal>())
            return v.value<Decimal>().hash();
        return qHash(v.toString());
    }
}

// The values are mixed in order, so the keys (1, 2) and (2, 1) generally land apart: each step
// multiplies by 31 what came before. Overflow simply wraps, size_t being unsigned.
struct KeyHash
{
    size_t operator()(const QVariantList& key) const
    {
        size_t h = 0;
        for (const QVariant& v : key)
            h = h * 31 + hashValue(v);
        return h;
    }
};

} // namespace

// The rows of the view by the values of some fields: the first row in view
// order for each key, over the first `covered` rows of the view.
struct DataSet::KeyIndex
{
    // Field indexes in the order they were asked for. keyIndexOn compares the lists as they stand,
    // so (1, 2) and (2, 1) get an index each.
    std::vector<int> fields;
    // The rows are borrowed from m_rows; an index must be dropped before the rows it points to are
    // destroyed.
    std::unordered_map<QVariantList, Row*, KeyHash> rows;
    int covered = 0;
};

void DataSet::IndexKeeper::rowsInserted(DataSet&, int first, int)
{
    // Rows read at the end extend the indexes; rows put between others move
    // positions and may come first for a key.
    auto& indexes = m_ds->m_keyIndexes;
    // An index stays when the new rows start where its coverage ends or later. With covered at
    // 256, rows put in at 256 leave it for coverView to extend, while rows put in at 100 remove
    // it.
    indexes.erase(
        std::remove_if(indexes.begin(), indexes.end(),
                       [first](const std::unique_ptr<KeyIndex>& k) { return first < k->covered; }),
        indexes.end());
    // The map is marked stale, not emptied: viewPosition still tries its entries, checks them
    // against the view and rebuilds the map when one does not fit.
    m_ds->m_positionsValid = false;
}

DataSet::DataSet(QSqlDatabase database)
    : m_db(std::move(database)), m_textLocale(fieldvalue::textLocale()),
      m_indexKeeper(std::make_unique<IndexKeeper>(this))
{
    m_observers.push_back(m_indexKeeper.get());
}

// The key indexes go in both cases. positions says that rows may also have moved or gone, which
// makes the map from row id to view position stale.
void DataSet::invalidateIndexes(bool positions)
{
    m_keyIndexes.clear();
    if (positions)
        m_positionsValid = false;
}

DataSet::~DataSet()
{
    detachForDestruction();
}

// Cuts the ties to the master, the details, the lookup sources and users, and last the observers.
// The lists are left empty, so a second call finds nothing to do. It has to run while the members
// are still whole, because the observers are handed this dataset.
void DataSet::detachForDestruction()
{
    // Every link clears itself here, so that no window writes teardown.
    if (m_master)
        setMasterSource(nullptr, {});
    // The link leaves the observer list before reset destroys it; otherwise the loop over
    // m_observers below would call a dead object.
    for (DataSet* d : std::vector<DataSet*>(m_details)) {
        removeObserver(d->m_masterLink.get());
        d->m_master = nullptr;
        d->m_masterLinks.clear();
        d->m_masterLink.reset();
    }
    m_details.clear();
    for (DataSet* source : m_lookupSources)
        source->forgetLookupUser(this);
    // Both the opened fields and the declarations of the user may point here. Clearing the two
    // keeps its next opening from bringing the pointer back; readValue gives an empty value for a
    // lookup field without a dataset.
    for (DataSet* user : m_lookupUsers) {
        for (auto* list : {&user->m_fields, &user->m_declared})
            for (FieldDef& d : *list)
                if (d.lookupDataSet == this)
                    d.lookupDataSet = nullptr;
        auto& sources = user->m_lookupSources;
        sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
    }
    m_lookupSources.clear();
    m_lookupUsers.clear();
    // An observer may destroy other observers while it lets go (a grid drops
    // its model), so take them one at a time.
    while (!m_observers.empty()) {
        // Taken off the list before the call, so that an observer removing itself or others from
        // inside dataSetDestroyed changes a list no loop is walking.
        DataSetObserver* o = m_observers.front();
        m_observers.erase(m_observers.begin());
        o->dataSetDestroyed(*this);
    }
}

// Called by a user on its way out; if it stayed on the list, the end of this dataset would write
// into the fields of a destroyed one.
void DataSet::forgetLookupUser(DataSet* user)
{
    m_lookupUsers.erase(std::remove(m_lookupUsers.begin(), m_lookupUsers.end(), user),
                        m_lookupUsers.end());
}

// "ID; NOME;" gives ID and NOME: blanks around a name are trimmed, and empty pieces or pieces of
// blanks alone are dropped.
QStringList DataSet::splitNames(const QString& names)
{
    QStringList out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

// --- open and close

void DataSet::open()
{
    if (isActive())
        return;
    readRows(false);
}

// Reads the rows afresh with the close and open events fired and ends on the first row, whereas
// refresh fires neither and looks for the row the user was on. An edit not yet posted is
// cancelled, but changes waiting to be saved refuse the whole call.
void DataSet::reopen()
{
    if (!isActive()) {
        open();
        return;
    }
    if (updatesPending())
        failPending();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    if (m_events.beforeClose)
        m_events.beforeClose(*this);
    // The observers hear of one reset, from these rows to the new ones.
    for (DataSetObserver* o : m_observers)
        o->dataSetAboutToReset(*this);
    try {
        // A failure while closing does not stop the new reading; the state becomes Inactive either
        // way.
        doClose();
    } catch (...) {
    }
    m_state = DataSetState::Inactive;
    if (m_events.afterClose)
        m_events.afterClose(*this);
    // true, because the observers were told of the reset above. readRows sends the dataSetReset
    // that completes it, on success through finishOpen and on failure before it throws.
    readRows(true);
}

// Empties the row storage, opens the source and reads a first packet silently, since the observers
// are already inside a reset. On failure the dataset ends Inactive and without rows, the announced
// reset is completed, and the error goes on to the caller.
void DataSet::readRows(bool resetAnnounced)
{
    if (m_events.beforeOpen)
        m_events.beforeOpen(*this);
    if (!resetAnnounced)
        for (DataSetObserver* o : m_observers)
            o->dataSetAboutToReset(*this);
    m_textLocale = fieldvalue::textLocale();
    // The cache is empty here (close refuses while it is not), except for a
    // detail's changes kept for other master rows.
    m_rows.clear();
    m_view.clear();
    m_staging.clear();
    // This gives up the dataset's own hold on the old arena. Rows set aside in m_kept still lie in
    // theirs, whose memory lasts until the last of them goes.
    m_arena.reset();
    m_pos = -1;
    // A new number for this set of rows. The recorded changes carry it, which lets reopenForMaster
    // tell changes to the rows now shown from those to rows set aside.
    m_group = m_nextGroup++;
    // Noted at opening because, when reopenForMaster sets these rows aside, the master has already
    // moved and masterValues would give the key of its new row.
    m_openKey = m_master ? masterValues() : QVariantMap();
    try {
        doOpen();
        // fetchRows returns 0 while the dataset is not active, so the state must change before the
        // first packet is read.
        m_state = DataSetState::Browse;
        fetchRows(kFetchChunk, true);
    } catch (...) {
        m_state = DataSetState::Inactive;
        try {
            doClose();
        } catch (...) {
        }
        m_rows.clear();
        m_view.clear();
        for (DataSetObserver* o : m_observers)
            o->dataSetReset(*this);
        throw;
    }
    finishOpen();
}

// The first row becomes current and everyone hears of the open.
void DataSet::finishOpen()
{
    // With rows the cursor stands at 0 with bof set; without them it is -1 and both flags are set.
    // All three are in place before dataSetReset, because an observer may read the current row
    // while handling it.
    m_pos = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    for (DataSetObserver* o : m_observers)
        o->dataSetReset(*this);
    notifyState();
    if (m_events.afterOpen)
        m_events.afterOpen(*this);
    fireAfterScroll();
}

void DataSet::close()
{
    if (updatesPending())
        failPending();
    closeKeepingCache();
}

void DataSet::closeDiscardingChanges()
{
    // Emptied first, both the changes of the rows shown and the rows kept for other master rows,
    // so that nothing pending is left when the dataset closes.
    m_changes.clear();
    m_kept.clear();
    closeKeepingCache();
}

// Closes without asking about pending changes and leaves m_changes and m_kept alone, which is what
// lets reopenForMaster return to edited rows. On a closed dataset it does nothing.
void DataSet::closeKeepingCache()
{
    if (!isActive())
        return;
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    if (m_events.beforeClose)
        m_events.beforeClose(*this);
    for (DataSetObserver* o : m_observers)
        o->dataSetAboutToReset(*this);
    try {
        doClose();
    } catch (...) {
    }
    m_state = DataSetState::Inactive;
    m_rows.clear();
    m_view.clear();
    m_arena.reset();
    m_pos = -1;
    m_bof = m_eof = true;
    for (DataSetObserver* o : m_observers)
        o->dataSetReset(*this);
    notifyState();
    if (m_events.afterClose)
        m_events.afterClose(*this);
}

namespace {

// Two nulls count as the same value, and a null differs from a value. Comparing the nulls apart
// keeps the result from depending on how QVariant compares null values of different types.
bool sameKey(const QVariantMap& a, const QVariantMap& b)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        const QVariant other = b.value(it.key());
        if (it->isNull() != other.isNull() || (!it->isNull() && *it != other))
            return false;
    }
    return true;
}

} // namespace

// Shows the rows that belong to the master's new current row. Say the detail of master 1 has an
// unsaved change: moving to master 2 files its rows under key 1 and reads those of 2; moving back
// finds key 1 in m_kept and shows the same rows, change included, without running the statement.
void DataSet::reopenForMaster()
{
    if (!isActive())
        return;
    checkBrowse();
    const bool pending = std::any_of(m_changes.begin(), m_changes.end(),
                                     [&](const Change& c) { return c.group == m_group; });
    if (pending) {
        // The rest of the result is read first: the source is closed next, and the kept rows are
        // later shown without opening it, so a row not read by now would be missing then.
        fetchAll();
        // Copying the row pointers shares the rows, which is how they outlive the m_rows.clear()
        // of the close below.
        m_kept.push_back(KeptRows{m_openKey, m_group, m_rows});
    }
    closeKeepingCache();
    const QVariantMap key = masterValues();
    const auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                   [&](const KeptRows& k) { return sameKey(k.key, key); });
    if (kept == m_kept.end()) {
        open();
        return;
    }
    // Taken out of m_kept, for the rows become the live ones again. If the master moves on while
    // their changes are still pending, they are filed anew.
    KeptRows rows = std::move(*kept);
    m_kept.erase(kept);
    if (m_events.beforeOpen)
        m_events.beforeOpen(*this);
    for (DataSetObserver* o : m_observers)
        o->dataSetAboutToReset(*this);
    m_rows = std::move(rows.rows);
    // With their old group number back, the rows match their entries in m_changes again.
    m_group = rows.group;
    m_openKey = rows.key;
    m_state = DataSetState::Browse;
    m_view.clear();
    // The view is built anew because the filter may have changed while the rows were set aside.
    for (const RowPtr& r : m_rows)
        if (accepts(r.get()))
            m_view.push_back(r.get());
    finishOpen();
}

// Runs the statement again inside a single reset, without close or open events. The key values and
// the position are noted beforehand, because runStatementAgain destroys the rows they come from.
void DataSet::refresh()
{
    checkActive();
    checkBrowse();
    if (updatesPending())
        fail(QStringLiteral(
            "Há alterações pendentes; salve ou cancele antes de atualizar os dados."));
    const std::vector<int> keyIdx = fieldIndexes(m_keyFields);
    const QVariantList keys = currentKey(keyIdx);
    const int oldPos = m_pos;
    for (DataSetObserver* o : m_observers)
        o->dataSetAboutToReset(*this);
    runStatementAgain();
    m_pos = positionAfterRefresh(keyIdx, keys, oldPos);
    // With rows present both flags are cleared, even when the cursor lands on the first or the
    // last one; an empty view sets both.
    m_bof = m_eof = m_view.empty();
    for (DataSetObserver* o : m_observers)
        o->dataSetReset(*this);
    fireAfterScroll();
}

// Key fields set on the dataset win. Without them the table of the update statements supplies its
// own, the one for Modify before the one for Delete, and the list is empty when neither exists.
QStringList DataSet::rowKeyFields() const
{
    if (!m_keyFields.isEmpty() || !m_updateSql)
        return m_keyFields;
    for (const UpdateKind kind : {UpdateKind::Modify, UpdateKind::Delete})
        if (const UpdateSql::Table* t = m_updateSql->table(kind))
            return t->keyFields;
    return {};
}

// The current row's values of the key fields; none without a current row.
QVariantList DataSet::currentKey(const std::vector<int>& keyIdx)
{
    // An empty list comes back both without a current row and without key fields;
    // positionAfterRefresh then goes by position.
    QVariantList keys;
    if (Row* r = currentRow()) {
        m_rowInPlaceOfCurrent = r;
        for (int i : keyIdx)
            keys.append(readValue(i));
        m_rowInPlaceOfCurrent = nullptr;
    }
    return keys;
}

// The statement run again, its first packet read. On failure the dataset is
// closed and its observers, already told of the reset, see it through.
void DataSet::runStatementAgain()
{
    try {
        doClose();
        m_rows.clear();
        m_view.clear();
        m_staging.clear();
        m_arena.reset();
        m_pos = -1;
        doOpen();
        // m_state is not changed here on the way, so fetchRows still finds an active dataset. The
        // packet is silent because refresh has already announced a reset.
        fetchRows(kFetchChunk, true);
    } catch (...) {
        m_state = DataSetState::Inactive;
        m_rows.clear();
        m_view.clear();
        for (DataSetObserver* o : m_observers)
            o->dataSetReset(*this);
        notifyState();
        throw;
    }
}

// The refreshed row the user stays on: the one with the same key, else the
// same position (the last row when fewer came back), else the first; rows
// are read silently as far as the search needs.
int DataSet::positionAfterRefresh(const std::vector<int>& keyIdx, const QVariantList& keys,
                                  int oldPos)
{
    if (!keys.isEmpty()) {
        // With 256 rows in view and the key at position 300, the search reaches i = 256, reads
        // another packet and goes on. It gives up when a fetch adds no row to the view.
        for (int i = 0;; ++i) {
            if (i >= static_cast<int>(m_view.size()) && fetchRows(kFetchChunk, true) == 0)
                break;
            if (i < static_cast<int>(m_view.size()) && rowMatches(m_view[i], keyIdx, keys, {}))
                return i;
        }
    }
    if (oldPos >= 0) {
        while (oldPos >= static_cast<int>(m_view.size()) && fetchRows(kFetchChunk, true) > 0) {
        }
        // With oldPos 9 and five rows back, min(9, 4) gives 4. With no rows it gives -1, the value
        // for no current row.
        return std::min(oldPos, static_cast<int>(m_view.size()) - 1);
    }
    return m_view.empty() ? -1 : 0;
}

// --- fields

void DataSet::addField(const FieldDef& def)
{
    if (isActive())
        fail(QStringLiteral("Campos são declarados com o conjunto de dados fechado (%1).")
                 .arg(def.name));
    // Both sides note the link, so that whichever dataset is destroyed first can clear the other's
    // pointer. A dataset that looks up in itself needs no such note.
    if (def.kind == FieldKind::Lookup && def.lookupDataSet && def.lookupDataSet != this &&
        std::find(m_lookupSources.begin(), m_lookupSources.end(), def.lookupDataSet) ==
            m_lookupSources.end()) {
        m_lookupSources.push_back(def.lookupDataSet);
        def.lookupDataSet->m_lookupUsers.push_back(this);
    }
    // Declaring a name again, in whatever case, replaces the definition in its old place, so the
    // order of the declared fields does not change.
    for (FieldDef& d : m_declared) {
        if (d.name.compare(def.name, Qt::CaseInsensitive) == 0) {
            d = def;
            return;
        }
    }
    m_declared.push_back(def);
}

namespace {

const FieldDef* findByName(const std::vector<FieldDef>& list, const QString& name)
{
    for (const FieldDef& d : list)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// A column as the engine described it, with what the program set on the data
// field of that name: the engine's type, size and precision win where it
// knows them.
FieldDef withProgramSettings(const FieldDef& column, const FieldDef* meta)
{
    FieldDef f = column;
    // Settings made for a calculated or lookup field that happens to share the name do not apply
    // to a column; the column stays as the engine described it.
    if (!meta || meta->kind != FieldKind::Data)
        return f;
    f.required = meta->required;
    f.readOnly = meta->readOnly;
    f.visible = meta->visible;
    f.displayLabel = meta->displayLabel;
    f.displayWidth = meta->displayWidth;
    f.displayFormat = meta->displayFormat;
    f.editMask = meta->editMask;
    f.maskPlacesFixed = meta->maskPlacesFixed;
    f.defaultValue = meta->defaultValue;
    f.events = meta->events;
    if (column.type == FieldType::Unknown)
        f.type = meta->type;
    // The program's size fills a gap but does not override: an engine size of 0 with 40 declared
    // gives 40, while an engine size of 20 stays 20. Precision works the same way and brings its
    // scale along, as the two describe one number format.
    if (meta->size > 0 && f.size == 0)
        f.size = meta->size;
    if (meta->precision > 0 && f.precision == 0) {
        f.precision = meta->precision;
        f.scale = meta->scale;
    }
    return f;
}

} // namespace

void DataSet::setOpenedFields(std::vector<FieldDef> columns)
{
    // Metadata the program set on a field stays when a query is read again.
    std::vector<FieldDef> previous = std::move(m_fields);
    m_fields.clear();
    for (const FieldDef& c : columns) {
        // The fields of the last opening are asked before the declarations, so what the program
        // changed on an open field wins over what it first declared.
        const FieldDef* meta = findByName(previous, c.name);
        if (!meta)
            meta = findByName(m_declared, c.name);
        m_fields.push_back(withProgramSettings(c, meta));
    }
    // Marks where the data columns end; the calculated and lookup fields appended next have
    // indexes from here on.
    m_dataColumns = static_cast<int>(m_fields.size());
    appendDeclaredFields(previous);
    indexFieldNames();
}

// After the columns: the calculated and lookup fields, as last set up when
// they were there before. A declared data field must be among the columns.
void DataSet::appendDeclaredFields(const std::vector<FieldDef>& previous)
{
    for (const FieldDef& d : m_declared) {
        if (d.kind == FieldKind::Data) {
            if (!findByName(m_fields, d.name))
                fail(QStringLiteral("Campo %1 não encontrado no resultado.").arg(d.name));
            continue;
        }
        const FieldDef* kept = findByName(previous, d.name);
        m_fields.push_back(kept ? *kept : d);
    }
}

// Names to indexes afresh, and each field's caption by its name.
void DataSet::indexFieldNames()
{
    m_fieldIndex.clear();
    // This cache holds indexes under the names as callers spelled them, and a new set of columns
    // may give those names other places.
    m_fieldLookup.clear();
    for (int i = 0; i < static_cast<int>(m_fields.size()); ++i) {
        const QString key = nameKey(m_fields[i].name);
        // When two columns have the same name, the later insert replaces the earlier one, so the
        // name finds the last of them; the others can still be reached by index.
        m_fieldIndex.insert(key, i);
        m_fields[i].caption = m_captions.value(key);
    }
}

// The caption is kept by name as well as on the field, so it may be set before the dataset is
// opened; indexFieldNames then applies it at each opening.
void DataSet::setFieldCaption(const QString& name, const QString& caption)
{
    m_captions.insert(nameKey(name), caption);
    const int i = fieldIndex(name);
    if (i >= 0)
        m_fields[i].caption = caption;
}

Field DataSet::field(int index)
{
    if (index < 0 || index >= fieldCount())
        fail(QStringLiteral("Campo de índice %1 não existe.").arg(index));
    return Field(this, index);
}

Field DataSet::field(const QString& name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        fail(QStringLiteral("Campo %1 não encontrado.").arg(name));
    return Field(this, i);
}

int DataSet::fieldIndex(const QString& name) const
{
    // Bound controls ask for the same few names on every change: remembered
    // as asked, so that the case-insensitive search runs once per name.
    if (const auto it = m_fieldLookup.constFind(name); it != m_fieldLookup.cend())
        return *it;
    const int index = m_fieldIndex.value(nameKey(name), -1);
    // Names that are not found are not stored, so the cache holds spellings of existing fields
    // alone.
    if (index >= 0)
        m_fieldLookup.insert(name, index);
    return index;
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const FieldDef& d : m_fields)
        names.append(d.name);
    return names;
}

std::vector<int> DataSet::fieldIndexes(const QStringList& names) const
{
    std::vector<int> out;
    for (const QString& n : names) {
        const int i = fieldIndex(n);
        if (i < 0)
            fail(QStringLiteral("Campo %1 não encontrado.").arg(n));
        out.push_back(i);
    }
    return out;
}

// --- reading values

void DataSet::ensureCalc(Row* row) const
{
    if (row->calcValid || !m_events.calcFields)
        return;
    // Marked valid before the handler runs: a handler that reads a calculated field comes back
    // here through readValue, and would otherwise call itself without end.
    row->calcValid = true;
    detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, row);
    detail::Restore<bool> calc(m_inCalc, true);
    m_events.calcFields(const_cast<DataSet&>(*this));
}

QVariant DataSet::readValue(int index) const
{
    Row* row = activeRow();
    if (!row)
        return {};
    const FieldDef& d = m_fields.at(index);
    switch (d.kind) {
    case FieldKind::Data: {
        // Values are stored in the field's type; only a value put in by hand
        // (a key computed by the program) may need converting.
        const detail::Cell& cell = row->values.cell(index);
        if (detail::holdsType(cell.kind(), d.type))
            return cell.toVariant();
        QVariant v = cell.toVariant();
        const int stored = fieldvalue::storedTypeId(d.type);
        if (stored == 0 || v.typeId() == stored || !v.isValid())
            return v;
        return fieldvalue::toType(d, v);
    }
    case FieldKind::Calculated:
        ensureCalc(row);
        return row->values.at(index);
    case FieldKind::Lookup: {
        if (!d.lookupDataSet)
            return {};
        QVariantList keys;
        // The keys are read through readValue on this same row, so a key field may itself be
        // calculated or a lookup.
        for (int i : fieldIndexes(splitNames(d.keyFields)))
            keys.append(readValue(i));
        // One null among the keys gives an empty result without searching the other dataset, as a
        // null foreign key finds no partner in a join.
        for (const QVariant& k : keys)
            if (k.isNull())
                return {};
        return d.lookupDataSet->lookup(d.lookupKeyFields, keys, d.lookupResultField);
    }
    }
    return {};
}

// The sources are tried in order: nothing for an inserted row, then row->original once there is
// one, then the backup of the edit under way, and last the present value. With 10 read and 12 just
// typed in a first edit, this gives 10 while readValue gives 12.
QVariant DataSet::readOldValue(int index) const
{
    Row* row = activeRow();
    if (!row || row->status == UpdateStatus::Inserted)
        return {};
    if (m_fields.at(index).kind != FieldKind::Data)
        return readValue(index);
    if (!row->original.isEmpty())
        return row->original.at(index);
    // A row edited for the first time: as it was when the edit began, so that
    // a before-post rule compares what was read with what was typed.
    if (m_state == DataSetState::Edit && row == currentRow() && !m_editBackup.isEmpty())
        return m_editBackup.at(index);
    return row->values.at(index);
}

// Reads another row without moving the cursor, so no edit is posted and no scroll event fires. A
// position outside the rows already in view gives an empty value; no packet is fetched for it.
QVariant DataSet::valueAt(int row, int fieldIndex)
{
    if (row < 0 || row >= static_cast<int>(m_view.size()))
        return {};
    detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, m_view[row]);
    return readValue(fieldIndex);
}

QString DataSet::textAt(int row, int fieldIndex)
{
    if (row < 0 || row >= static_cast<int>(m_view.size()))
        return {};
    detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, m_view[row]);
    return Field(this, fieldIndex).displayText();
}

// --- fetching

DataSet::RowPtr DataSet::newRow()
{
    // Rows and their cells come from the arena of this open: one allocation
    // for many rows; a row's cells follow it.
    static_assert(sizeof(Row) % alignof(detail::Cell) == 0 &&
                  alignof(Row) >= alignof(detail::Cell));
    detail::Arena* arena = m_arena.get();
    // The number of cells is fixed here for the life of the row, so the field list must be settled
    // before the first row is made.
    const int n = fieldCount();
    // One block holds the row and its cells: for three fields, sizeof(Row) plus three times
    // sizeof(Cell). The cells start at the address just past the Row, which the static_assert
    // above proves suitably aligned without padding.
    void* at = arena->allocateRow(sizeof(Row) + sizeof(detail::Cell) * static_cast<std::size_t>(n),
                                  alignof(Row));
    Row* row = new (at)
        Row{.id = m_nextId++,
            .values = detail::Cells(reinterpret_cast<detail::Cell*>(static_cast<Row*>(at) + 1), n),
            .arena = arena};
    return RowPtr(row);
}

// The row is owned by m_staging while the caller fills it; what is returned are plain pointers
// into it. It joins m_rows, and the view if the filter accepts it, at the next fetchRows.
detail::RowCells DataSet::newFetchedRow()
{
    RowPtr r = newRow();
    const detail::RowCells cells{r->values.data(), m_arena.get(), &r->forms};
    m_staging.push_back(std::move(r));
    return cells;
}

// Returns how many rows joined the view, which under a filter can be fewer than were read. silent
// leaves the observers out, for callers already inside a reset they announced.
int DataSet::fetchRows(int max, bool silent)
{
    if (!isActive())
        return 0;
    std::vector<RowPtr> staged = takeStagedRows(max);
    if (staged.empty())
        return 0;
    // Without a filter every row shows: no list of accepted rows is built.
    const bool filtered = isFiltered();
    const std::vector<Row*> accepted = filtered ? acceptedRows(staged) : std::vector<Row*>();
    const int count =
        filtered ? static_cast<int>(accepted.size()) : static_cast<int>(staged.size());
    // The range must be exact when it is announced, which is why the filter has run by now: with
    // 256 rows in view and 40 accepted, the observers hear of 256 to 295.
    const int first = static_cast<int>(m_view.size());
    const int last = first + count - 1;
    if (!silent && count > 0)
        for (DataSetObserver* o : m_observers)
            o->rowsAboutToBeInserted(*this, first, last);
    if (filtered) {
        m_view.insert(m_view.end(), accepted.begin(), accepted.end());
    } else {
        m_view.reserve(m_view.size() + staged.size());
        for (const RowPtr& r : staged)
            m_view.push_back(r.get());
    }
    // Rows the filter refused are kept too, so that rebuildView can show them once the filter
    // changes. Moving the pointers leaves the Row objects where they are, and those just put in
    // m_view stay valid.
    keepFetchedRows(staged);
    if (!silent && count > 0)
        for (DataSetObserver* o : m_observers)
            o->rowsInserted(*this, first, last);
    return count;
}

// The rows read and not yet shown, reading a packet when there are none
// (doOpen may have read the first rows already).
std::vector<DataSet::RowPtr> DataSet::takeStagedRows(int max)
{
    // max is passed on to doFetch for a new packet; rows already staged come back whole, whatever
    // their number.
    if (m_staging.empty()) {
        if (!doHasMore())
            return {};
        doFetch(max);
    }
    std::vector<RowPtr> staged = std::move(m_staging);
    m_staging.clear();
    return staged;
}

std::vector<DataSet::Row*> DataSet::acceptedRows(const std::vector<RowPtr>& rows)
{
    std::vector<Row*> accepted;
    accepted.reserve(rows.size());
    for (const RowPtr& r : rows)
        if (accepts(r.get()))
            accepted.push_back(r.get());
    return accepted;
}

// Adds a packet to the live rows; its emptied buffer is kept for the next.
void DataSet::keepFetchedRows(std::vector<RowPtr>& staged)
{
    if (m_rows.empty()) {
        // The first packet becomes the rows as they are; the next packet
        // reuses the old buffer.
        m_rows.swap(staged);
    } else {
        m_rows.insert(m_rows.end(), std::make_move_iterator(staged.begin()),
                      std::make_move_iterator(staged.end()));
        staged.clear();
    }
    // staged holds no rows by now on either path, so the swap hands on its capacity alone. Rows
    // staged in the meantime would stay where they are.
    if (m_staging.empty())
        m_staging.swap(staged);
}

// Empties the dataset but leaves it open. Unsaved changes are dropped without a question, those
// kept for other master rows included.
void DataSet::clearRows()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    for (DataSetObserver* o : m_observers)
        o->dataSetAboutToReset(*this);
    m_rows.clear();
    m_view.clear();
    m_changes.clear();
    m_kept.clear();
    m_arena.reset(); // its memory goes with the last row
    m_pos = -1;
    m_bof = m_eof = true;
    for (DataSetObserver* o : m_observers)
        o->dataSetReset(*this);
    fireAfterScroll();
}

// Works on the rows read so far, those hidden by the filter included, and writes straight to their
// cells, so no edit begins and no change is recorded for saving.
void DataSet::setFieldOfEveryRow(const QString& field, const QVariant& value)
{
    const int index = fieldIndexes({field}).front();
    checkActive();
    // Refused before an edit under way is posted.
    if (m_fields.at(index).kind != FieldKind::Data)
        fail(QStringLiteral("O campo %1 não é um campo de dados.").arg(m_fields[index].label()));
    checkBrowse();
    // Like reading the rows again, which a change not yet saved forbids.
    if (updatesPending())
        failPending();
    for (const RowPtr& r : m_rows) {
        r->values.set(index, value);
        // A calculated field may depend on the value just written; it is worked out again when it
        // is next read.
        r->calcValid = false;
    }
    invalidateIndexes(true);
    // The new value can alter both the sort order and what the filter accepts, so the view cannot
    // stay as it was.
    if (!m_indexFields.isEmpty())
        sortRows(m_indexFields);
    else
        rebuildView(currentRow());
}

void DataSet::fetchAll()
{
    // 1 << 20 is the size asked for in one packet, not a limit on the total: the loop goes on for
    // as long as the source has more.
    while (isActive() && doHasMore())
        fetchRows(1 << 20, false);
}

bool DataSet::canFetchMore() const
{
    return isActive() && doHasMore();
}

int DataSet::fetchMore(int rows)
{
    int added = 0;
    // Counts rows that reached the view: asked for 100, with 30 added by the first packet, it asks
    // for 70 next. Rows that were already staged can take the total past the number asked for.
    while (added < rows && canFetchMore())
        added += fetchRows(rows - added, false);
    return added;
}

// --- navigation

void DataSet::checkActive() const
{
    if (!isActive())
        fail(QStringLiteral("O conjunto de dados está fechado."));
}

void DataSet::checkBrowse()
{
    // A detail's edit belongs to the master's current row: post it before
    // the master moves or changes.
    for (DataSet* d : m_details)
        if (d->m_state == DataSetState::Edit || d->m_state == DataSetState::Insert)
            d->checkBrowse();
    // An insert nobody typed into is dropped rather than posted as an empty row. When post throws,
    // the exception leaves the caller as well, so a move does not take place over an edit that
    // could not be posted.
    if (m_state == DataSetState::Insert && !m_modified)
        cancel();
    else if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
}

void DataSet::fireAfterScroll()
{
    if (m_events.afterScroll)
        m_events.afterScroll(*this);
    notifyCurrent();
}

bool DataSet::scrollWatched() const
{
    // The index keeper, always there, has no use for the current row.
    return m_observers.size() > 1 ||
           (m_observers.size() == 1 && m_observers.front() != m_indexKeeper.get());
}

void DataSet::notifyCurrent()
{
    // Scrolling with nobody watching (reports, batch reads) pays nothing.
    if (!scrollWatched())
        return;
    // Walks a copy of the list, because an observer may add or remove observers while it reacts.
    // Up to eight fit without a heap allocation.
    for (DataSetObserver* o :
         QVarLengthArray<DataSetObserver*, 8>(m_observers.begin(), m_observers.end()))
        o->currentChanged(*this);
}

void DataSet::notifyState()
{
    for (DataSetObserver* o :
         QVarLengthArray<DataSetObserver*, 8>(m_observers.begin(), m_observers.end()))
        o->stateChanged(*this);
}

void DataSet::moveTo(int pos, bool bof, bool eof)
{
    // Staying on the same row with other flags is told as a change of state, without scroll
    // events. A next on the last row comes here: the position is the same and eof turns true.
    if (pos == m_pos) {
        if (bof == m_bof && eof == m_eof)
            return;
        m_bof = bof;
        m_eof = eof;
        notifyState();
        return;
    }
    if (m_events.beforeScroll)
        m_events.beforeScroll(*this);
    m_pos = pos;
    m_bof = bof;
    m_eof = eof;
    fireAfterScroll();
}

bool DataSet::isEmpty() const
{
    // Answers without reading: an empty view with rows still to come from the source does not
    // count as empty.
    return m_view.empty() && !canFetchMore();
}

void DataSet::first()
{
    checkActive();
    checkBrowse();
    if (m_view.empty())
        fetchRows(kFetchChunk, false);
    moveTo(m_view.empty() ? -1 : 0, true, m_view.empty());
}

// Reads the whole result, as the last row is not known before. Without rows the position becomes
// -1 and both flags are set.
void DataSet::last()
{
    checkActive();
    checkBrowse();
    fetchAll();
    moveTo(static_cast<int>(m_view.size()) - 1, m_view.empty(), true);
}

void DataSet::next()
{
    // Reading through the rows with nobody to tell of it: only the cursor
    // moves (what the general steps below come to then).
    if (m_state == DataSetState::Browse && m_details.empty() &&
        m_pos + 1 < static_cast<int>(m_view.size()) && !m_events.beforeScroll &&
        !m_events.afterScroll && !scrollWatched()) {
        ++m_pos;
        m_bof = m_eof = false;
        return;
    }
    checkActive();
    checkBrowse();
    // At the last row read so far another packet is tried before eof is decided. Landing on the
    // last row leaves eof false; it takes one more next to set it, so a loop that runs until eof
    // still handles that row.
    if (m_pos + 1 >= static_cast<int>(m_view.size()))
        fetchRows(kFetchChunk, false);
    if (m_pos + 1 < static_cast<int>(m_view.size()))
        moveTo(m_pos + 1, false, false);
    else
        moveTo(m_pos, m_bof, true);
}

void DataSet::prior()
{
    checkActive();
    checkBrowse();
    if (m_pos > 0)
        moveTo(m_pos - 1, false, false);
    else
        moveTo(m_pos, true, m_eof);
}

// Returns the distance really moved. In a view of 10 rows, from position 7, moveBy(5) aims at 12,
// stops at 9 with eof set and gives 2; moveBy(-9) aims at -2, stops at 0 with bof set and gives
// -7.
int DataSet::moveBy(int distance)
{
    checkActive();
    checkBrowse();
    const int from = m_pos;
    int target = m_pos + distance;
    while (target >= static_cast<int>(m_view.size()) && fetchRows(kFetchChunk, false) > 0) {
    }
    const int size = static_cast<int>(m_view.size());
    if (size == 0)
        return 0;
    bool bof = false;
    bool eof = false;
    if (target >= size) {
        target = size - 1;
        eof = true;
    } else if (target < 0) {
        target = 0;
        bof = true;
    }
    moveTo(target, bof, eof);
    return target - from;
}

// Counts from 1, so recNo 1 is position 0. A number past the end leaves the cursor where it is,
// though rows were read on the way to find that out.
void DataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowse();
    while (recNo > static_cast<int>(m_view.size()) && fetchRows(kFetchChunk, false) > 0) {
    }
    if (recNo < 1 || recNo > static_cast<int>(m_view.size()))
        return;
    moveTo(recNo - 1, false, false);
}

// Reads the whole result and counts the view, so rows the filter hides are left out.
// ContaRegistros has the engine do the counting instead, without bringing the rows here.
int DataSet::recordCount()
{
    if (!isActive())
        return 0;
    fetchAll();
    return static_cast<int>(m_view.size());
}

// --- locate and lookup

bool DataSet::rowMatches(Row* row, const std::vector<int>& fields, const QVariantList& values,
                         LocateOptions options)
{
    // With the row standing in for the current one, calculated and lookup fields can be searched
    // like data fields.
    detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, row);
    for (size_t j = 0; j < fields.size(); ++j) {
        if (!fieldvalue::matches(m_fields[fields[j]], readValue(fields[j]),
                                 values.value(static_cast<int>(j)),
                                 options.testFlag(LocateOption::CaseInsensitive),
                                 options.testFlag(LocateOption::PartialKey), m_textLocale))
            return false;
    }
    return true;
}

bool DataSet::locate(const QString& fields, const QVariantList& values, LocateOptions options)
{
    checkActive();
    checkBrowse();
    const std::vector<int> idx = fieldIndexes(splitNames(fields));
    if (idx.size() != static_cast<size_t>(values.size()))
        fail(QStringLiteral("Locate com %1 campos e %2 valores.")
                 .arg(idx.size())
                 .arg(values.size()));
    // The index answers exact searches on the key fields in their set order. Case-insensitive and
    // partial searches compare more loosely than the equality it is built on, so they take the
    // scan below.
    if (!options && !m_keyFields.isEmpty() && idx == fieldIndexes(m_keyFields)) {
        // An empty optional means the index cannot answer and the scan must; a null row inside it
        // means the search was made and no row has the key.
        if (const std::optional<Row*> found = indexedFind(idx, values)) {
            if (!*found)
                return false;
            moveTo(viewPosition((*found)->id), false, false);
            return true;
        }
    }
    // The scan starts at the first row of the view, not at the current one, and the cursor stays
    // put when nothing matches.
    for (int i = 0;; ++i) {
        if (i >= static_cast<int>(m_view.size()) && fetchRows(kFetchChunk, false) == 0)
            return false;
        if (rowMatches(m_view[i], idx, values, options)) {
            moveTo(i, false, false);
            return true;
        }
    }
}

// Unlike locate, this neither moves the cursor nor posts an edit, so reading a lookup field of
// another dataset does not disturb this one. An index is tried for whatever fields are asked, not
// just the key. A closed dataset gives an empty value.
QVariant DataSet::lookup(const QString& keyFields, const QVariantList& values,
                         const QString& resultField)
{
    if (!isActive())
        return {};
    const std::vector<int> idx = fieldIndexes(splitNames(keyFields));
    const int result = fieldIndex(resultField);
    if (result < 0)
        fail(QStringLiteral("Campo %1 não encontrado.").arg(resultField));
    if (const std::optional<Row*> found = indexedFind(idx, values)) {
        if (!*found)
            return {};
        detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, *found);
        return readValue(result);
    }
    for (int i = 0;; ++i) {
        if (i >= static_cast<int>(m_view.size()) && fetchRows(kFetchChunk, false) == 0)
            return {};
        if (rowMatches(m_view[i], idx, values, {})) {
            detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, m_view[i]);
            return readValue(result);
        }
    }
}

// Searches the rows already in view, then reads packets until the key turns up or a fetch adds
// nothing: with packets of 256, a key at position 300 is found after the second. The result is
// empty when the caller has to scan instead.
std::optional<DataSet::Row*> DataSet::indexedFind(const std::vector<int>& fields,
                                                  const QVariantList& values)
{
    QVariantList key;
    switch (indexKeyOf(fields, values, &key)) {
    case IndexKey::Unindexed:
        return std::nullopt;
    case IndexKey::Unmatched:
        return nullptr;
    case IndexKey::Ready:
        break;
    }
    KeyIndex* index = keyIndexOn(fields);
    for (;;) {
        coverView(*index);
        const auto it = index->rows.find(key);
        if (it != index->rows.end())
            return it->second;
        // Reading more rows extends the index (the keeper keeps it).
        if (fetchRows(kFetchChunk, false) == 0)
            return nullptr;
        // fetchRows tells the observers, and what they do may clear m_keyIndexes and destroy this
        // index. Its address is therefore looked for in the list before the pointer is used again.
        if (std::find_if(m_keyIndexes.begin(), m_keyIndexes.end(),
                         [index](const auto& k) { return k.get() == index; }) == m_keyIndexes.end())
            return std::nullopt; // dropped meanwhile: let the caller scan
    }
}

// The values sought, each as its field stores it. Only typed data fields:
// their stored values compare as locate does.
DataSet::IndexKey DataSet::indexKeyOf(const std::vector<int>& fields, const QVariantList& values,
                                      QVariantList* key) const
{
    for (size_t j = 0; j < fields.size(); ++j) {
        const FieldDef& d = m_fields[fields[j]];
        if (d.kind != FieldKind::Data || d.type == FieldType::Unknown || d.type == FieldType::Blob)
            return IndexKey::Unindexed;
        // A value missing from the list comes back as an invalid QVariant and so counts as null.
        const QVariant v = values.value(static_cast<int>(j));
        if (v.isNull())
            key->append(QVariant());
        else if (d.type == FieldType::String)
            key->append(v.toString());
        else {
            // A value given in another type is brought to the form the field stores, so that it
            // hashes and compares like the cells do. One that cannot be converted ends the search
            // without reading a row.
            try {
                key->append(fieldvalue::fromInput(d, v));
            } catch (const DbError&) {
                return IndexKey::Unmatched; // no stored value can equal it
            }
        }
    }
    return IndexKey::Ready;
}

// A new index starts empty and coverView fills it. The object stays in place when the list grows,
// since the list holds pointers, so the result is good until the index is dropped.
DataSet::KeyIndex* DataSet::keyIndexOn(const std::vector<int>& fields)
{
    KeyIndex* index = nullptr;
    for (const auto& k : m_keyIndexes)
        if (k->fields == fields)
            index = k.get();
    if (!index) {
        m_keyIndexes.push_back(std::make_unique<KeyIndex>());
        index = m_keyIndexes.back().get();
        index->fields = fields;
    }
    return index;
}

// Adds the rows of the view the index does not cover yet.
void DataSet::coverView(KeyIndex& index)
{
    // covered moves on after a row is in, so an exception from readValue leaves it at that row and
    // the next call resumes there. With covered at 256 and 512 rows in view, positions 256 to 511
    // are added.
    for (; index.covered < static_cast<int>(m_view.size()); ++index.covered) {
        Row* row = m_view[index.covered];
        detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, row);
        QVariantList rowKey;
        rowKey.reserve(static_cast<qsizetype>(index.fields.size()));
        for (int f : index.fields)
            rowKey.append(readValue(f));
        // emplace leaves a key that is already there alone, so among rows with equal keys the
        // earliest in the view is found, as in a scan from the top.
        index.rows.emplace(std::move(rowKey), row);
    }
}

// An entry counts when the view still has that id at that place, even if the map is stale. On a
// miss a stale map is rebuilt and tried once more; a miss in a valid map is final and gives -1.
int DataSet::viewPosition(quint64 rowId) const
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto it = m_positions.find(rowId);
        if (it != m_positions.end() && it->second < static_cast<int>(m_view.size()) &&
            m_view[it->second]->id == rowId)
            return it->second;
        if (m_positionsValid)
            return -1;
        m_positions.clear();
        m_positions.reserve(m_view.size());
        for (int i = 0; i < static_cast<int>(m_view.size()); ++i)
            m_positions.emplace(m_view[i]->id, i);
        m_positionsValid = true;
    }
    return -1;
}

// --- bookmarks and selection

Bookmark DataSet::bookmark() const
{
    // A bookmark holds the row's id, not its place, so it still finds the row after a sort or a
    // change of filter, as long as the row is in the view.
    const Row* r = currentRow();
    return r ? Bookmark{r->id} : Bookmark{};
}

// Compares pointers in a plain scan and so does not need the position map, which rebuildView has
// just made out of date when it calls this.
int DataSet::viewIndexOf(const Row* row) const
{
    for (int i = 0; i < static_cast<int>(m_view.size()); ++i)
        if (m_view[i] == row)
            return i;
    return -1;
}

int DataSet::rowsIndexOf(const Row* row) const
{
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (m_rows[i].get() == row)
            return i;
    return -1;
}

bool DataSet::gotoBookmark(const Bookmark& bookmark)
{
    checkActive();
    checkBrowse();
    const int pos = bookmark.isValid() ? viewPosition(bookmark.id) : -1;
    if (pos < 0)
        return false;
    moveTo(pos, false, false);
    return true;
}

bool DataSet::bookmarkValid(const Bookmark& bookmark) const
{
    if (!bookmark.isValid())
        return false;
    return viewPosition(bookmark.id) >= 0;
}

void DataSet::setSelected(bool selected)
{
    if (Row* r = currentRow()) {
        r->selected = selected;
        for (DataSetObserver* o : m_observers)
            o->rowChanged(*this, m_pos);
    }
}

bool DataSet::isSelected() const
{
    const Row* r = currentRow();
    return r && r->selected;
}

// Tells no observer, unlike setSelected; whoever shows the selection has to refresh it.
void DataSet::setSelectedAt(int row, bool selected)
{
    if (row >= 0 && row < static_cast<int>(m_view.size()))
        m_view[row]->selected = selected;
}

bool DataSet::isSelectedAt(int row) const
{
    return row >= 0 && row < static_cast<int>(m_view.size()) && m_view[row]->selected;
}

void DataSet::clearSelection()
{
    // Goes over m_rows rather than the view, so rows hidden by the filter lose their mark too and
    // do not come back selected when the filter is lifted.
    for (const RowPtr& r : m_rows)
        r->selected = false;
}

QList<Bookmark> DataSet::selectedBookmarks() const
{
    QList<Bookmark> out;
    for (const Row* r : m_view)
        if (r->selected)
            out.append(Bookmark{r->id});
    return out;
}

// --- filter

bool DataSet::accepts(Row* row)
{
    if (!isFiltered())
        return true;
    // The filter function receives the dataset itself and reads its fields as if this row were the
    // current one.
    detail::Restore<Row*> ov(m_rowInPlaceOfCurrent, row);
    return m_filter(*this);
}

void DataSet::rebuildView(Row* keep)
{
    for (DataSetObserver* o : m_observers)
        o->dataSetAboutToReset(*this);
    m_view.clear();
    for (const RowPtr& r : m_rows)
        if (accepts(r.get()))
            m_view.push_back(r.get());
    // keep stays current when the filter still accepts it, at whatever place it now has; otherwise
    // the first row takes over, or -1 stands for an empty view.
    int pos = keep ? viewIndexOf(keep) : -1;
    if (pos < 0 && !m_view.empty())
        pos = 0;
    // What counts is the row, not its number: if keep goes from position 7 to 3, no scroll event
    // fires, but another row becoming current fires one.
    const bool moved = pos < 0 || m_view[pos] != keep;
    m_pos = pos;
    m_bof = m_eof = m_view.empty();
    for (DataSetObserver* o : m_observers)
        o->dataSetReset(*this);
    if (moved)
        fireAfterScroll();
}

void DataSet::setFilter(std::function<bool(DataSet&)> accept)
{
    if (isActive())
        checkBrowse();
    // Replaced after checkBrowse, so an edit under way is posted while the old filter still holds.
    // The view is rebuilt here just when filtering is switched on; otherwise setFiltered does it
    // later.
    m_filter = std::move(accept);
    if (isActive() && m_filtered)
        rebuildView(currentRow());
}

void DataSet::setFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    if (isActive())
        checkBrowse();
    m_filtered = filtered;
    if (isActive() && m_filter)
        rebuildView(currentRow());
}

// --- master-detail and observers

void DataSet::setMasterSource(DataSet* master, const QStringList& links)
{
    // The old master lets go first: the observer has to be off its list before
    // m_masterLink.reset() destroys it. A null master ends there, with the dataset unlinked.
    if (m_master) {
        m_master->removeObserver(m_masterLink.get());
        auto& d = m_master->m_details;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    m_master = master;
    m_masterLinks.clear();
    m_masterLink.reset();
    if (!master)
        return;
    for (const QString& link : links) {
        // "ID_CURSO=ID" fills the parameter ID_CURSO from the master's field ID; "ID" alone uses
        // the one name for both.
        const int eq = link.indexOf(QLatin1Char('='));
        if (eq < 0)
            m_masterLinks.emplace_back(link.trimmed(), link.trimmed());
        else
            m_masterLinks.emplace_back(link.left(eq).trimmed(), link.mid(eq + 1).trimmed());
    }
    // Linking reads no rows by itself; the new master's values are used at the next opening or
    // when the master moves or is reset.
    m_masterLink = std::make_unique<MasterLink>(this);
    master->addObserver(m_masterLink.get());
    master->m_details.push_back(this);
}

QVariantMap DataSet::masterValues() const
{
    QVariantMap values;
    // A link gives its entry even when the master is closed or has no row, then with an invalid
    // value. The maps thus keep the same names from one master row to the next, which sameKey
    // needs to compare them.
    for (const auto& [param, masterField] : m_masterLinks) {
        QVariant v;
        if (m_master && m_master->isActive() && m_master->currentRow()) {
            const int i = m_master->fieldIndex(masterField);
            if (i < 0)
                fail(QStringLiteral("Campo %1 não encontrado no mestre.").arg(masterField));
            v = m_master->readValue(i);
        }
        values.insert(param, v);
    }
    return values;
}

// A second registration is ignored, so an observer hears of an event once. The list borrows the
// pointer: an observer must be removed before it is destroyed.
void DataSet::addObserver(DataSetObserver* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void DataSet::removeObserver(DataSetObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

} // namespace db

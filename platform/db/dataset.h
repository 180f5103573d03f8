#pragma once

#include "platform/db/field.h"
#include "platform/db/rowstore.h"
#include "platform/db/updatesql.h"

#include <QFlags>
#include <QHash>
#include <QLocale>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db {

class DbError;

// Stops an operation without a message: a handler that already told the user
// throws it, and whoever catches it shows nothing.
class Abort : public std::exception
{
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

enum class DataSetState { Inactive, Browse, Edit, Insert };

// The state of a row in the change cache.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// A row remembered for later: valid while the row stays in the dataset (a
// refresh keeps neither rows nor bookmarks).
struct Bookmark
{
    quint64 id = 0;
    bool isValid() const { return id != 0; }
    bool operator==(const Bookmark& other) const { return id == other.id; }
};

// "Largest plus one" for a key field. The key is read when an inserted row is
// posted (so that details can refer to it) and read again inside the saving
// transaction, where it is final; saveUpdates() retries once when another
// user took the same key meanwhile.
struct KeyGenerator
{
    QString field;           // the field that receives the key
    QString table;           // table and column whose largest value is read
    QString column;          // (default: the field's name)
    QStringList scopeFields; // keys within a parent: columns equal to the row's values
    // Replaces largest-plus-one (keys of another shape); gets the connection
    // and the dataset with the row being keyed active.
    std::function<QVariant(const QSqlDatabase&, DataSet&)> compute;
};

// Hooks of a dataset. A "before" hook may throw Abort (or DbError) to stop
// the operation; the dataset is then left as it was.
struct DataSetEvents
{
    using Hook = std::function<void(DataSet&)>;
    Hook beforeOpen, afterOpen, beforeClose, afterClose;
    Hook beforeInsert, afterInsert, newRecord;
    Hook beforeEdit, afterEdit;
    Hook beforePost, afterPost;
    Hook beforeCancel, afterCancel;
    Hook beforeDelete, afterDelete;
    Hook beforeScroll, afterScroll;
    // Fills the calculated fields of the active record.
    Hook calcFields;
    // Applies one cached change by hand (the row is active: fields give the
    // new values, oldValue() the old ones). Answer Applied when done, or let
    // the update object do it with dataSet.applyUpdateObject(kind) first.
    std::function<UpdateAction(DataSet&, UpdateKind)> updateRecord;
    // Asked when applying a change fails: Fail passes the error on, Abort
    // stops silently (db::Abort). Either way the save is rolled back and the
    // change stays pending. deleteError, when set, answers for deletions.
    std::function<UpdateAction(DataSet&, const DbError&, UpdateKind)> updateError;
    std::function<UpdateAction(DataSet&, const DbError&)> deleteError;
};

// Told of changes of a dataset's rows, in view positions (after filtering).
// For grids and for detail datasets.
class DataSetObserver
{
public:
    virtual ~DataSetObserver() = default;
    virtual void dataSetAboutToReset(DataSet&) {}
    virtual void dataSetReset(DataSet&) {}
    virtual void rowsAboutToBeInserted(DataSet&, int /*first*/, int /*last*/) {}
    virtual void rowsInserted(DataSet&, int /*first*/, int /*last*/) {}
    virtual void rowsAboutToBeRemoved(DataSet&, int /*first*/, int /*last*/) {}
    virtual void rowsRemoved(DataSet&, int /*first*/, int /*last*/) {}
    virtual void rowChanged(DataSet&, int /*row*/) {}
    // One field of a row was set; controls bound to other fields keep what
    // the user is typing. Observers that care only for rows need not tell.
    virtual void fieldChanged(DataSet& dataSet, int row, int /*field*/)
    {
        rowChanged(dataSet, row);
    }
    virtual void currentChanged(DataSet&) {} // scrolled, or the current row was posted
    // state() changed (browse, edit, insert, inactive), or bof/eof changed
    // without the cursor moving.
    virtual void stateChanged(DataSet&) {}
    // The dataset is being destroyed and has already forgotten the observer:
    // drop every pointer to it and call nothing on it.
    virtual void dataSetDestroyed(DataSet&) {}
};

// A set of rows with fields, a cursor, record states and a cache of changes.
// QueryDataSet reads it from SQL; MemoryDataSet is defined in code.
class DataSet
{
public:
    explicit DataSet(QSqlDatabase database = {});
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    QSqlDatabase database() const { return m_db; }
    void setDatabase(const QSqlDatabase& database) { m_db = database; }
    DataSetEvents& events() { return m_events; }

    // --- open and close
    void open();
    // Refused (DbError) while changes are pending, also those a detail keeps
    // for other master rows: save or cancelUpdates() first.
    void close();
    // Closes and opens again (with the parameters as set now) while the
    // observers hear of a single reset; refused like close(). Opens a
    // closed dataset.
    void reopen();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    // Reads the rows again and goes back to the same row: by the key fields
    // when set, else by record number. Refused while changes are pending.
    void refresh();
    void setKeyFields(const QString& fields) { m_keyFields = splitNames(fields); }
    // The fields that name a row: the key fields set, else those of the
    // update object's table; none without either.
    QStringList rowKeyFields() const;
    // After a post written at once, or a save of the cache, each written row
    // is read again by its key fields (setKeyFields, or those given here), so
    // that values the server filled (defaults, triggers) show.
    void setRefreshAfterPost(bool refresh, const QString& keyFields = {});
    bool refreshAfterPost() const { return m_refreshAfterPost; }

    // --- fields
    // Declares a field before open: calculated and lookup fields, the fields
    // of a memory dataset, or metadata for a query's column.
    void addField(const FieldDef& def);
    // The caption the window shows beside the field's control, kept across
    // openings (FieldDef::caption).
    void setFieldCaption(const QString& name, const QString& caption);
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field field(int index);
    // Case-insensitive; throws DbError for an unknown name.
    Field field(const QString& name);
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    const FieldDef& fieldDef(int index) const { return m_fields.at(index); }
    QStringList fieldNames() const;

    // --- navigation
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance); // rows actually moved, signed
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const;
    int recNo() const { return m_pos + 1; } // 1-based; 0 when empty
    void setRecNo(int recNo);
    int recordCount(); // reads every row when reading lazily
    int fetchedCount() const { return static_cast<int>(m_view.size()); }
    bool canFetchMore() const;
    int fetchMore(int rows); // more rows from a lazy read; the number added

    // --- locate and lookup ("A;B" names several fields)
    bool locate(const QString& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {})
    {
        return locate(field, QVariantList{value}, options);
    }
    // The result field's value of the first row matching, without moving.
    QVariant lookup(const QString& keyFields, const QVariantList& values,
                    const QString& resultField);

    // --- client-side order: "Nome;Cod DESC" (a name may end in ASC or
    // DESC); text in Portuguese order, nulls first. Reads every row first.
    // The current row stays current.
    void sortBy(const QString& fields);
    // Keeps the rows in this order as they are posted (a memory dataset's
    // index); empty: the order they came in.
    void setIndexFields(const QString& fields);
    QString indexFields() const { return m_indexFields; }

    // --- bookmarks and multi-selection
    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& bookmark);
    bool bookmarkValid(const Bookmark& bookmark) const;
    void setSelected(bool selected); // the current row
    bool isSelected() const;
    void clearSelection();
    QList<Bookmark> selectedBookmarks() const; // in row order
    // The selection of a row at a view position, without moving (grids).
    void setSelectedAt(int row, bool selected);
    bool isSelectedAt(int row) const;

    // --- client-side filter
    void setFilter(std::function<bool(DataSet&)> accept);
    void setFiltered(bool filtered);
    bool isFiltered() const { return m_filtered && m_filter != nullptr; }

    // --- record states
    void edit();
    void insert(); // a new row before the current one
    void append(); // a new row at the end
    void post();
    void cancel();
    void deleteRecord();
    bool isModified() const { return m_modified; } // the record in edit changed

    // --- cached updates. Without a cache each post and delete is written at
    // once through the update object; with neither, changes stay in the rows.
    void setCachedUpdates(bool cached) { m_cachedUpdates = cached; }
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setUpdateObject(const UpdateSql& updateSql) { m_updateSql = updateSql; }
    void addKeyGenerator(const KeyGenerator& generator);
    bool updatesPending() const { return !m_changes.empty(); }
    int pendingChangeCount() const { return static_cast<int>(m_changes.size()); }
    UpdateStatus updateStatus() const; // of the current row
    // Writes the pending changes, in the order they were made, inside the
    // running transaction (DbError when none runs). The cache stays until
    // commitUpdates(); saveUpdates() does the whole save. A failed apply
    // leaves nothing of its own written and marks the transaction failed.
    void applyUpdates();
    void commitUpdates(); // forget the applied changes
    // Inside the caller's transaction, for rows this save reads but does not
    // write: each row still holds what was read in every column read from the
    // update object's table (compared as a save compares them) and, on
    // PostgreSQL, is held until the transaction ends. Throws DbError
    // NoRowAffected for the first that does not. Rows added or removed by
    // another desk are the caller's to count.
    void requireRowsAsRead();
    void cancelUpdates(); // undo every pending change in the rows
    // During an apply: runs the update object's statements for the row being
    // applied (for updateRecord handlers).
    void applyUpdateObject(UpdateKind kind);
    // The condition of a hand-written UPDATE or DELETE of the row the
    // dataset shows (during an apply, the row being applied): the key fields
    // as read (keyAsRead) and every other column the dataset read from
    // `table` still as stored (storedAsRead; a value its reader could not
    // hold, by the form kept), with its parameters (":OLD_<field>"), bound
    // as an update object binds them: a text as the bytes read. Run it
    // through db::execOneRow, so that another desk's change or delete since
    // the read is refused. A key its reader could not read is refused here,
    // saying so (util::ValidationError).
    RowAsRead rowAsRead(const QString& table, const QStringList& keyFields) const;
    // rowAsRead's condition with the SET list of the values given that
    // differ from the row as read (a column the dataset did not read from
    // `table` is always set): a box shown as read and saved untouched writes
    // nothing, whatever the reader could not hold of the stored value. A
    // value is compared in the field's type (a null and an empty text alike),
    // or, given its box (ColumnValue::shown), by the box's text: unchanged
    // only while it is the text the box showed for the value read.
    RowWrite writeAsRead(const QString& table, const QStringList& keyFields,
                         const QList<ColumnValue>& values) const;

    // --- master-detail: the detail's parameters come from the master's
    // current row ("Param=MasterField", or one name for both), and the detail
    // reads again when they change. A detail with pending changes keeps its
    // rows for that master row while the master shows another, and shows them
    // again, changes and all, when the master comes back; one save applies the
    // changes of every master row.
    void setMasterSource(DataSet* master, const QStringList& links);
    DataSet* masterSource() const { return m_master; }

    void addObserver(DataSetObserver* observer);
    void removeObserver(DataSetObserver* observer);

    // Reads a field of the row at a view position without moving (grids).
    QVariant valueAt(int row, int fieldIndex);
    QString textAt(int row, int fieldIndex);

    // "A;B" -> {"A", "B"}
    static QStringList splitNames(const QString& names);

protected:
    // Lets go of every link and observer without telling anyone but the
    // observers' own dataSetDestroyed: a subclass calls it first in its
    // destructor, so that closing there reaches no half-destroyed owner.
    void detachForDestruction();

    struct Row
    {
        quint64 id = 0;
        // One per field, already in the field's type (decoded once when
        // read); lookup fields keep no value.
        detail::Cells values;
        detail::Cells original;         // as read, from the row's first change on
        detail::Arena* arena = nullptr; // where the row lives
        // The stored forms of values its cells could not hold exactly, by
        // field; none for most rows.
        std::unique_ptr<detail::StoredForms> forms;
        quint32 holders = 0; // the RowPtrs that hold it
        UpdateStatus status = UpdateStatus::Unmodified;
        bool selected = false;
        bool calcValid = false;
        bool keyGenerated = false;
    };
    // A counted hold on a row of an arena; the last one gives the row back.
    // The count is plain: rows and datasets live on one thread, and a row
    // costs neither a control block nor an atomic operation.
    class RowPtr
    {
    public:
        RowPtr() = default;
        explicit RowPtr(Row* row) : m_row(row)
        {
            if (m_row)
                ++m_row->holders;
        }
        RowPtr(const RowPtr& other) : RowPtr(other.m_row) {}
        RowPtr(RowPtr&& other) noexcept : m_row(std::exchange(other.m_row, nullptr)) {}
        RowPtr& operator=(const RowPtr& other)
        {
            RowPtr(other).swap(*this);
            return *this;
        }
        RowPtr& operator=(RowPtr&& other) noexcept
        {
            RowPtr(std::move(other)).swap(*this);
            return *this;
        }
        ~RowPtr()
        {
            if (m_row && --m_row->holders == 0)
                giveBack(m_row);
        }
        void swap(RowPtr& other) noexcept { std::swap(m_row, other.m_row); }
        Row* get() const { return m_row; }
        Row* operator->() const { return m_row; }
        Row& operator*() const { return *m_row; }
        explicit operator bool() const { return m_row != nullptr; }
        bool operator==(const RowPtr& other) const { return m_row == other.m_row; }

    private:
        static void giveBack(Row* row)
        {
            detail::Arena* arena = row->arena;
            row->~Row();
            arena->rowFreed();
        }

        Row* m_row = nullptr;
    };

    // Subclasses fill the fields (setOpenedFields) and the first rows.
    virtual void doOpen() = 0;
    virtual void doClose() {}
    // Reads up to max more rows (appendFetched); returns how many.
    virtual int doFetch(int /*max*/) { return 0; }
    virtual bool doHasMore() const { return false; }
    // Reads the row whose key fields hold the values into cells (one per
    // column read, texts as stored) and the forms they cannot hold; false
    // when there is no such row.
    virtual bool doReadRow(const QStringList& /*keyFields*/, const QVariantList& /*keys*/,
                           detail::Cells* /*cells*/,
                           std::unique_ptr<detail::StoredForms>* /*forms*/)
    {
        return false;
    }
    // The master's current row changed.
    virtual void masterChanged() {}
    // Shows the rows of the master's current row (the subclass has set its
    // parameters): those kept with pending changes, or read anew.
    void reopenForMaster();
    // For destructors: drops the cache and closes.
    void closeDiscardingChanges();
    // A master key was given its final value while saving; the detail keeps
    // its parameter in step without reading again.
    virtual void masterLinkValueChanged(const QString& /*param*/, const QVariant& /*value*/) {}
    // The values of the links' master fields, by detail parameter name.
    QVariantMap masterValues() const;

    // Sets the fields of an opened dataset: the data columns in order, merged
    // with the declared fields of the same name; declared calculated and
    // lookup fields follow.
    void setOpenedFields(std::vector<FieldDef> columns);
    // A new row for the rows being read; its cells (one per field) are filled
    // by the reader with values in the fields' types.
    detail::RowCells newFetchedRow();
    int dataColumnCount() const { return m_dataColumns; }
    void fetchAll();
    // Moves up to max rows from doFetch into the dataset; the number visible.
    int fetchRows(int max, bool silent);
    const std::vector<FieldDef>& declaredFields() const { return m_declared; }
    // Drops every row and pending change (memory datasets).
    void clearRows();
    // Puts the value in one data field of every row as it stands, logging no
    // change (memory datasets); the index order and the filter apply again
    // and the views reset once.
    void setFieldOfEveryRow(const QString& field, const QVariant& value);
    // Replaces the declared fields (memory datasets copying another's).
    void replaceDeclaredFields(std::vector<FieldDef> fields) { m_declared = std::move(fields); }
    // Puts the rows in the index order, when one is set.
    void keepIndexOrder();
    const std::vector<std::pair<QString, QString>>& masterLinks() const { return m_masterLinks; }
    bool hasPendingOrEditing() const;

private:
    // The body of open(): reads the rows and tells the observers (of the
    // coming reset too, unless reopen() has).
    void readRows(bool resetAnnounced);
    // The steps of refresh(), setOpenedFields() and fetchRows().
    QVariantList currentKey(const std::vector<int>& keyIdx);
    void runStatementAgain();
    int positionAfterRefresh(const std::vector<int>& keyIdx, const QVariantList& keys, int oldPos);
    void appendDeclaredFields(const std::vector<FieldDef>& previous);
    void indexFieldNames();
    std::vector<RowPtr> takeStagedRows(int max);
    std::vector<Row*> acceptedRows(const std::vector<RowPtr>& rows);
    void keepFetchedRows(std::vector<RowPtr>& staged);
    friend class Field;
    class IndexKeeper;
    struct KeyIndex;
    friend class UpdateApplier;
    friend class ApplyContext;
    friend void saveUpdates(const QSqlDatabase&, const QList<DataSet*>&,
                            const std::function<void()>&);

    class MasterLink;
    struct Change
    {
        RowPtr row;
        UpdateKind kind;
        int restoreIndex = -1; // where a deleted row stood
        int group = 0;         // the rows (master key) the change belongs to
    };
    // A detail's rows for a master key it does not show, kept because they
    // hold pending changes.
    struct KeptRows
    {
        QVariantMap key;
        int group = 0;
        std::vector<RowPtr> rows;
    };
    enum class ApplyPhase { All, Deletes, Others };

    Row* activeRow() const;
    Row* currentRow() const;
    QVariant readValue(int index) const;
    // The active row's cell of a data field when it already holds the
    // field's type (null included), so reading it is a copy; else nullptr.
    const detail::Cell* typedCell(int index) const;
    QVariant readOldValue(int index) const;
    bool sameAsRead(int field, const QVariant& value) const; // writeAsRead
    bool shownAsRead(int field, const ShownText& shown) const;
    void writeValue(int index, const QVariant& typed, bool internal = false);
    void ensureCalc(Row* row) const;
    bool accepts(Row* row);
    void rebuildView(Row* keep);
    int viewIndexOf(const Row* row) const;
    int rowsIndexOf(const Row* row) const;
    // Moves and sets bof/eof before observers hear of it.
    void moveTo(int pos, bool bof, bool eof);
    void setPositionSilently(int pos);
    void checkActive() const;
    void checkBrowse();
    RowPtr newRow(); // with null cells, in the arena of this open
    void insertAt(int viewPos);
    void logChange(const RowPtr& row, UpdateKind kind, int restoreIndex = -1);
    void fireAfterScroll();
    void notifyReset(const std::function<void()>& change);
    void notifyCurrent();
    bool scrollWatched() const;
    void notifyState();
    void propagateKey(const QString& fieldName, const QVariant& from, const QVariant& to);
    QVariant provisionalKey(const KeyGenerator& gen, Row* row);
    QVariant computeKey(const KeyGenerator& gen, Row* row);
    void applyChange(const Change& change, class ApplyContext& ctx);
    // The value a statement of the update object binds for a field.
    QVariant bindingValue(int field, bool old, Row* row) const;
    // The cell of a data field as read, of a row read from the engine (the
    // cell readOldValue decodes); null otherwise.
    const detail::Cell* oldCellOf(Row* row, int field) const;
    // Refuses the write of a row whose key holds a value its reader could
    // not read, saying so.
    void refuseUnreadableKey(UpdateKind kind, Row* row) const;
    void refuseUnreadableKey(const QStringList& keyFields, Row* row) const;
    // Writes the change log (or the phase's part of it) inside the running
    // transaction.
    void writeChanges(class ApplyContext& ctx, ApplyPhase phase = ApplyPhase::All);
    void closeKeepingCache();
    void finishOpen();
    void forgetLookupUser(DataSet* user);
    void applyImmediately();
    void putDefaultValues(Row* row);
    // The rows a save wrote, to read again after it when refreshAfterPost
    // is set (none otherwise).
    std::vector<RowPtr> rowsToReread() const;
    // Forgets the applied changes, then reads the written rows again.
    void commitUpdatesAndReread();
    void rereadRows(const std::vector<RowPtr>& rows);
    void sortRows(const QString& fields);
    std::vector<int> fieldIndexes(const QStringList& names) const;
    bool rowMatches(Row* row, const std::vector<int>& fields, const QVariantList& values,
                    LocateOptions options);
    // The first row in view order whose key fields equal the values, through
    // a hash kept until the rows change; nullopt when the fields cannot be
    // indexed (the caller scans).
    std::optional<Row*> indexedFind(const std::vector<int>& fields, const QVariantList& values);
    // Unindexed: a field cannot be indexed; Unmatched: no stored value can
    // equal a value sought.
    enum class IndexKey { Unindexed, Unmatched, Ready };
    IndexKey indexKeyOf(const std::vector<int>& fields, const QVariantList& values,
                        QVariantList* key) const;
    KeyIndex* keyIndexOn(const std::vector<int>& fields);
    void coverView(KeyIndex& index);
    int viewPosition(quint64 rowId) const; // through an index kept in step; -1 when absent
    void invalidateIndexes(bool positions);

    QSqlDatabase m_db;
    DataSetEvents m_events;
    std::vector<FieldDef> m_fields;
    std::vector<FieldDef> m_declared;
    QHash<QString, int> m_fieldIndex;          // upper-case name -> index
    mutable QHash<QString, int> m_fieldLookup; // name as asked -> index
    QHash<QString, QString> m_captions;        // upper-case name -> caption
    int m_dataColumns = 0;

    std::vector<RowPtr> m_rows;    // every live row, in order
    std::vector<Row*> m_view;      // the rows that pass the filter
    std::vector<RowPtr> m_staging; // rows read by doFetch, not yet shown
    detail::ArenaOwner m_arena;    // of the rows read since the open
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;
    DataSetState m_state = DataSetState::Inactive;
    detail::Cells m_editBackup;
    bool m_modified = false;
    // The row that field reads and writes act on instead of the current
    // one, while a save, a filter or a key generator works on another row.
    mutable Row* m_rowInPlaceOfCurrent = nullptr;
    mutable bool m_inCalc = false;
    quint64 m_nextId = 1;
    QLocale m_textLocale; // made once per open: no locale built per cell
    // UTF-8 of the last value read through Field::asUtf8 per field, for
    // values not kept as UTF-8 in a row.
    mutable std::vector<QByteArray> m_utf8;

    std::unique_ptr<IndexKeeper> m_indexKeeper;
    std::vector<std::unique_ptr<KeyIndex>> m_keyIndexes;
    mutable std::unordered_map<quint64, int> m_positions; // row id -> view position
    mutable bool m_positionsValid = false;

    std::function<bool(DataSet&)> m_filter;
    bool m_filtered = false;
    QStringList m_keyFields;
    bool m_refreshAfterPost = false;
    QString m_indexFields;

    bool m_cachedUpdates = false;
    std::optional<UpdateSql> m_updateSql;
    std::vector<KeyGenerator> m_keyGenerators;
    std::vector<Change> m_changes;
    class ApplyContext* m_applying = nullptr;
    // What the server stored for the rows written by the save under way,
    // kept by the rows once it commits.
    struct StoredValues
    {
        RowPtr row;
        std::vector<std::pair<int, QVariant>> values;
    };
    std::vector<StoredValues> m_storedOnSave;
    std::vector<KeptRows> m_kept; // a detail's rows of other master keys
    int m_group = 0;              // the rows shown now
    int m_nextGroup = 1;
    QVariantMap m_openKey; // the master values the rows were read for

    DataSet* m_master = nullptr;
    std::vector<std::pair<QString, QString>> m_masterLinks; // detail param, master field
    std::unique_ptr<MasterLink> m_masterLink;
    std::vector<DataSet*> m_details;
    std::vector<DataSetObserver*> m_observers;
    // Datasets whose lookup fields read this one, and those this one reads.
    std::vector<DataSet*> m_lookupUsers;
    std::vector<DataSet*> m_lookupSources;
};

namespace detail {

// Whether a cell's value is already in the field's type (most are: values are
// decoded by the column's type).
inline bool holdsType(Cell::Kind kind, FieldType type)
{
    using K = Cell::Kind;
    // The field type of each cell kind, in the kinds' order.
    static constexpr FieldType kTypeOf[] = {
        FieldType::Unknown, FieldType::Integer, FieldType::Float,    FieldType::Boolean,
        FieldType::Date,    FieldType::Time,    FieldType::DateTime, FieldType::Decimal,
        FieldType::String,  FieldType::Unknown};
    static_assert(std::size(kTypeOf) == static_cast<std::size_t>(K::Boxed) + 1);
    if (kind == K::Null || type == FieldType::Unknown)
        return true;
    // A boxed value is checked by its QVariant's type.
    return kind != K::Boxed && kTypeOf[static_cast<std::size_t>(kind)] == type;
}

} // namespace detail

// Inline: typed field reads go through these once per value.
inline DataSet::Row* DataSet::currentRow() const
{
    return m_pos >= 0 && m_pos < static_cast<int>(m_view.size()) ? m_view[m_pos] : nullptr;
}

inline DataSet::Row* DataSet::activeRow() const
{
    return m_rowInPlaceOfCurrent ? m_rowInPlaceOfCurrent : currentRow();
}

inline const detail::Cell* DataSet::typedCell(int index) const
{
    const Row* row = activeRow();
    if (!row)
        return nullptr;
    const FieldDef& d = m_fields.at(index);
    if (d.kind != FieldKind::Data)
        return nullptr;
    const detail::Cell& cell = row->values.cell(index);
    return detail::holdsType(cell.kind(), d.type) ? &cell : nullptr;
}

// Grids and windows read every shown value this way: a cell in the field's
// type becomes the QVariant straight away.
inline QVariant Field::value() const
{
    if (const detail::Cell* c = m_ds->typedCell(m_index))
        return c->toVariant();
    return m_ds->readValue(m_index);
}

// The typed reads of a field: a copy from the cell when it holds the field's
// type or is null; any other value goes through the general reads.
inline bool Field::isNull() const
{
    if (const detail::Cell* c = m_ds->typedCell(m_index))
        return c->kind() == detail::Cell::Kind::Null;
    return nullOfValue();
}
inline bool Field::storedText(QString* text) const
{
    const detail::Cell* c = m_ds->typedCell(m_index);
    if (!c)
        return false;
    if (c->kind() == detail::Cell::Kind::Text) {
        const QUtf8StringView bytes = c->text();
        *text = QString::fromUtf8(bytes.data(), bytes.size());
        return true;
    }
    if (c->kind() == detail::Cell::Kind::Null) {
        *text = QString();
        return true;
    }
    return false;
}
inline QString Field::asString() const
{
    QString text;
    if (storedText(&text))
        return text;
    return stringOfValue();
}
inline QUtf8StringView Field::asUtf8() const
{
    if (const detail::Cell* c = m_ds->typedCell(m_index)) {
        if (c->kind() == detail::Cell::Kind::Text)
            return c->text();
        if (c->kind() == detail::Cell::Kind::Null)
            return {};
    }
    return utf8OfValue();
}

namespace detail {

// The cell's value when it is of the kind read, the type's zero when null;
// else what the general read gives.
template <typename T, T (Cell::*Read)() const, typename General>
inline T readCell(const Cell* c, Cell::Kind kind, const General& general)
{
    if (c && c->kind() == kind)
        return (c->*Read)();
    if (c && c->kind() == Cell::Kind::Null)
        return T{};
    return general();
}

} // namespace detail

inline qlonglong Field::asInteger() const
{
    return detail::readCell<qlonglong, &detail::Cell::integer>(
        m_ds->typedCell(m_index), detail::Cell::Kind::Integer, [this] { return integerOfValue(); });
}
inline double Field::asFloat() const
{
    return detail::readCell<double, &detail::Cell::floating>(
        m_ds->typedCell(m_index), detail::Cell::Kind::Float, [this] { return floatOfValue(); });
}
inline Decimal Field::asDecimal() const
{
    return detail::readCell<Decimal, &detail::Cell::decimal>(
        m_ds->typedCell(m_index), detail::Cell::Kind::Decimal, [this] { return decimalOfValue(); });
}
inline QDate Field::asDate() const
{
    return detail::readCell<QDate, &detail::Cell::date>(
        m_ds->typedCell(m_index), detail::Cell::Kind::Date, [this] { return dateOfValue(); });
}
inline QDateTime Field::asDateTime() const
{
    return detail::readCell<QDateTime, &detail::Cell::dateTime>(
        m_ds->typedCell(m_index), detail::Cell::Kind::DateTime,
        [this] { return dateTimeOfValue(); });
}
inline bool Field::asBoolean() const
{
    return detail::readCell<bool, &detail::Cell::boolean>(
        m_ds->typedCell(m_index), detail::Cell::Kind::Boolean, [this] { return booleanOfValue(); });
}

// Saves datasets as one save (db::Save), listed master first: applies the
// datasets' pending changes -- deletions from the last dataset to the first
// (details before their master), then inserts and updates from the first to
// the last (a master before its details) -- runs extra work (statements of
// the same save), then forgets the applied changes. Inside a caller's
// transaction it runs under a savepoint and leaves that transaction running.
// On any error its own work is rolled back and every change stays pending.
// When a generated key collides with one another user committed meanwhile, a
// save that started its own transaction is rolled back and retried once with
// keys read again; then the duplicate-key error is passed on.
void saveUpdates(const QSqlDatabase& database, const QList<DataSet*>& dataSets,
                 const std::function<void()>& inTransaction = {});

} // namespace db

Q_DECLARE_OPERATORS_FOR_FLAGS(db::LocateOptions)

#include "platform/db/datasetmodel.h"

#include "platform/db/dberror.h"

#include <QLoggingCategory>

namespace db {

namespace {

Q_LOGGING_CATEGORY(lcModel, "trelmo.db.model")

} // namespace

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_ds(dataSet)
{
    m_ds->addObserver(this);
    collectColumns();
}

DataSetModel::~DataSetModel()
{
    if (m_ds)
        m_ds->removeObserver(this);
}

void DataSetModel::dataSetDestroyed(DataSet&)
{
    // A dataset usually goes with its window, whose members (the generated
    // form among them) may already be gone: a signal now would reach
    // handlers of a half-destroyed owner. The model lets go at once and the
    // views still attached hear of it from the event loop; until then it
    // has no rows or columns, and a view asking for a cell gets nothing.
    const bool withinReset = m_resetting;
    m_resetting = false;
    m_ds = nullptr;
    m_columns.clear();
    m_titles.clear();
    QMetaObject::invokeMethod(
        this,
        [this, withinReset] {
            if (!withinReset)
                beginResetModel();
            endResetModel();
        },
        Qt::QueuedConnection);
}

void DataSetModel::report(const DbError& error) const
{
    if (m_onError)
        m_onError(error);
    else
        qCWarning(lcModel) << error.what();
}

void DataSetModel::collectColumns()
{
    // A closed dataset keeps its columns' titles, not its fields: a grid's
    // header then keeps its sections (widths, order) over a close and
    // reopen, the way every search and list re-reads, instead of making
    // them all again twice.
    if (m_ds && !m_ds->isActive())
        return;
    m_columns.clear();
    m_titles.clear();
    if (!m_ds)
        return;
    for (int i = 0; i < m_ds->fieldCount(); ++i)
        if (m_ds->fieldDef(i).visible) {
            m_columns.append(i);
            m_titles.append(m_ds->fieldDef(i).label());
        }
}

void DataSetModel::resetColumns()
{
    beginResetModel();
    m_columns.clear();
    m_titles.clear();
    collectColumns();
    endResetModel();
}

bool DataSetModel::fieldsShown() const
{
    // Within a reset the dataset may hold other fields than the columns.
    return m_ds && m_ds->isActive() && !m_resetting;
}

int DataSetModel::fieldIndexOfColumn(int column) const
{
    return fieldsShown() ? m_columns.value(column, -1) : -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ds || !m_ds->isActive() ? 0 : m_ds->fetchedCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!fieldsShown() || !index.isValid() || index.column() >= m_columns.size())
        return {};
    const int field = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A lookup or calculated field may read (and fail) here.
        try {
            return role == Qt::DisplayRole ? QVariant(m_ds->textAt(index.row(), field))
                                           : m_ds->valueAt(index.row(), field);
        } catch (const DbError& e) {
            if (!m_readFailed) {
                m_readFailed = true;
                report(e);
            }
            return {};
        }
    case Qt::TextAlignmentRole: {
        const FieldType t = m_ds->fieldDef(field).type;
        if (t == FieldType::Integer || t == FieldType::Float || t == FieldType::Decimal)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!m_ds || section < 0 || section >= m_columns.size())
        return {};
    return fieldsShown() ? m_ds->fieldDef(m_columns[section]).label() : m_titles[section];
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    const int field = fieldIndexOfColumn(column);
    if (field < 0)
        return;
    const QString name = m_ds->fieldDef(field).name;
    m_ds->sortBy(order == Qt::DescendingOrder ? name + QStringLiteral(" DESC") : name);
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_ds && !m_fetchFailed && m_ds->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_ds)
        return;
    try {
        m_ds->fetchMore(m_fetchRows); // the dataset announces the rows it adds
    } catch (const DbError& e) {
        m_fetchFailed = true;
        report(e);
    } catch (const std::exception& e) {
        m_fetchFailed = true;
        report(DbError(DbError::Kind::Other, QString(), QString::fromLocal8Bit(e.what())));
    }
}

void DataSetModel::dataSetAboutToReset(DataSet&)
{
    if (m_resetting)
        return;
    // The titles as they stand now, for the header while the rows change.
    if (fieldsShown())
        for (int c = 0; c < m_columns.size(); ++c)
            m_titles[c] = m_ds->fieldDef(m_columns[c]).label();
    m_resetting = true;
    beginResetModel();
}

void DataSetModel::dataSetReset(DataSet&)
{
    m_fetchFailed = false;
    m_readFailed = false;
    collectColumns();
    if (!m_resetting)
        beginResetModel();
    m_resetting = false;
    endResetModel();
}

void DataSetModel::rowsAboutToBeInserted(DataSet&, int first, int last)
{
    beginInsertRows({}, first, last);
}

void DataSetModel::rowsInserted(DataSet&, int, int)
{
    endInsertRows();
}

void DataSetModel::rowsAboutToBeRemoved(DataSet&, int first, int last)
{
    beginRemoveRows({}, first, last);
}

void DataSetModel::rowsRemoved(DataSet&, int, int)
{
    endRemoveRows();
}

void DataSetModel::rowChanged(DataSet&, int row)
{
    if (row < 0 || row >= rowCount())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

} // namespace db

#include "platform/db/datasetmodel.h"

namespace db {

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), m_ds(dataSet)
{
    m_ds->addObserver(this);
    collectColumns();
}

DataSetModel::~DataSetModel()
{
    m_ds->removeObserver(this);
}

void DataSetModel::collectColumns()
{
    m_columns.clear();
    if (!m_ds->isActive())
        return;
    for (int i = 0; i < m_ds->fieldCount(); ++i)
        if (m_ds->fieldDef(i).visible)
            m_columns.append(i);
}

void DataSetModel::resetColumns()
{
    beginResetModel();
    collectColumns();
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ds->isActive() ? 0 : m_ds->fetchedCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const int field = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return m_ds->textAt(index.row(), field);
    case Qt::EditRole:
        return m_ds->valueAt(index.row(), field);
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
    if (section < 0 || section >= m_columns.size())
        return {};
    return m_ds->fieldDef(m_columns[section]).label();
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    const int field = fieldIndexOfColumn(column);
    if (field < 0 || !m_ds->isActive())
        return;
    const QString name = m_ds->fieldDef(field).name;
    m_ds->sortBy(order == Qt::DescendingOrder ? name + QStringLiteral(" DESC") : name);
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_ds->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        m_ds->fetchMore(m_fetchRows); // the dataset announces the rows it adds
}

void DataSetModel::dataSetAboutToReset(DataSet&)
{
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void DataSetModel::dataSetReset(DataSet&)
{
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

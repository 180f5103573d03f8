#pragma once

#include "platform/db/dataset.h"

#include <QAbstractTableModel>
#include <functional>

namespace db {

// A read-only table over a dataset for grids: one column per visible field,
// headed by its display label. Rows come in as the view asks for them
// (canFetchMore/fetchMore), so a lazily read dataset is never loaded whole.
// It outlives its dataset: once the dataset is destroyed it shows nothing.
// Errors while reading never reach the view: they go to the error handler
// (the user interface shows them), and after a failed fetch the model asks
// for no more rows until the dataset is reset.
class DataSetModel : public QAbstractTableModel, private DataSetObserver
{
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);
    ~DataSetModel() override;

    DataSet* dataSet() const { return m_ds; } // none once the dataset is destroyed
    void setErrorHandler(std::function<void(const DbError&)> handler)
    {
        m_onError = std::move(handler);
    }
    // Re-reads the visible fields (after metadata changes).
    void resetColumns();
    // The dataset's field shown in a column; none while the dataset is closed.
    int fieldIndexOfColumn(int column) const;
    void setFetchRows(int rows) { m_fetchRows = rows > 0 ? rows : 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Orders the dataset's rows by the column's field on the client (every
    // row read first), keeping the current row. Throws DbError.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void dataSetAboutToReset(DataSet&) override;
    void dataSetReset(DataSet&) override;
    void rowsAboutToBeInserted(DataSet&, int first, int last) override;
    void rowsInserted(DataSet&, int first, int last) override;
    void rowsAboutToBeRemoved(DataSet&, int first, int last) override;
    void rowsRemoved(DataSet&, int first, int last) override;
    void rowChanged(DataSet&, int row) override;
    void dataSetDestroyed(DataSet&) override;

    void collectColumns();
    bool fieldsShown() const;
    void report(const DbError& error) const;

    DataSet* m_ds;
    QList<int> m_columns;
    QStringList m_titles; // what the header shows while the dataset is closed
    int m_fetchRows = 200;
    bool m_resetting = false;
    std::function<void(const DbError&)> m_onError;
    bool m_fetchFailed = false;        // until the next reset
    mutable bool m_readFailed = false; // one report per reset, not one per cell
};

} // namespace db

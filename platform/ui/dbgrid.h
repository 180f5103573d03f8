#pragma once

#include "platform/ui/datasource.h"

#include <QPointer>
#include <QTableView>
#include <memory>

namespace db {
class DataSet;
class DataSetModel;
} // namespace db

namespace ui {

// A read-only grid over the data source's dataset, fetching rows as it
// scrolls. Its current row is the dataset's: moving either moves the other.
// With multiSelect the rows the user selects are the dataset's selection.
class DBGrid : public QTableView
{
    Q_OBJECT
    // Rows the grid never shows fewer of (0: no such floor); a window's layout
    // sets it so that the window opens with them in view.
    Q_PROPERTY(int minimumRows READ minimumRows WRITE setMinimumRows)
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    db::DataSetModel* dataSetModel() const { return m_model.get(); }

    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool multiSelect);

    int minimumRows() const { return m_minimumRows; }
    void setMinimumRows(int rows);
    QSize minimumSizeHint() const override;
    // The height that shows that many rows with the titles and a horizontal
    // scroll bar.
    int heightForRows(int rows) const;
    // The model column shown leftmost (columns may have been moved), -1 when
    // none is shown.
    int leftmostColumn() const;

private:
    int headingHeight() const;
    db::DataSet* shownDataSet() const; // none when unbound or destroyed
    void rebuildModel();
    void modelWasReset();
    void showCurrent();
    void userMoved(const QModelIndex& current);
    void userSelected(const QItemSelection& selected, const QItemSelection& deselected);
    void userSortedColumn(int column);

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    std::unique_ptr<db::DataSetModel> m_model;
    bool m_multiSelect = false;
    int m_minimumRows = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_syncing = false; // the grid follows the dataset: not a user's move
};

} // namespace ui

#include "platform/ui/dbgrid.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/ui/messages.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

namespace ui {

namespace {

// The rows' numbers: the widest is the last, so the width is measured on the
// first and the last row, not on the two hundred Qt measures again each time
// rows come in.
class RowNumbers : public QHeaderView
{
public:
    explicit RowNumbers(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        // Asked at every layout pass; measured again only when the numbers
        // to show or the font are others.
        QStringList numeros;
        for (const int row : {0, count() - 1})
            if (row >= 0 && !isSectionHidden(row) && model())
                numeros << model()->headerData(row, Qt::Vertical).toString();
        if (!m_hint.isValid() || numeros != m_numeros || font() != m_fonte) {
            QSize hint(0, 0);
            for (const int row : {0, count() - 1})
                if (row >= 0 && !isSectionHidden(row))
                    hint = hint.expandedTo(sectionSizeFromContents(row));
            m_hint = hint;
            m_numeros = numeros;
            m_fonte = font();
        }
        return m_hint;
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange)
            m_hint = QSize();
        QHeaderView::changeEvent(event);
    }

private:
    mutable QSize m_hint;
    mutable QStringList m_numeros;
    mutable QFont m_fonte;
};

} // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent)
{
    setVerticalHeader(new RowNumbers(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid picks rows: Tab goes on to the next control, not to the next
    // cell, so that it never stays in a list.
    setTabKeyNavigation(false);
    // A click on a heading sorts by that column; a second click reverses it.
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::userSortedColumn);
}

void DBGrid::setMinimumRows(int rows)
{
    m_minimumRows = std::max(rows, 0);
    updateGeometry();
}

QSize DBGrid::minimumSizeHint() const
{
    QSize hint = QTableView::minimumSizeHint();
    if (m_minimumRows > 0)
        hint.setHeight(std::max(hint.height(), heightForRows(m_minimumRows)));
    return hint;
}

int DBGrid::heightForRows(int rows) const
{
    return headingHeight() + rows * verticalHeader()->defaultSectionSize() +
           horizontalScrollBar()->sizeHint().height() + 2 * frameWidth();
}

int DBGrid::headingHeight() const
{
    const QHeaderView* heading = horizontalHeader();
    if (heading->count() > 0)
        return heading->sizeHint().height();
    // Before its columns exist (the list opens later) the heading measures
    // nothing: count one line of titles, so the layout keeps the rows.
    QStyleOptionHeader option;
    option.initFrom(heading);
    option.text = QStringLiteral("X");
    return heading->style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), heading)
        .height();
}

void DBGrid::userSortedColumn(int column)
{
    if (!m_model)
        return;
    const Qt::SortOrder order = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    if (reportErrors([&] { m_model->sort(column, order); })) {
        m_sortColumn = column;
        m_sortOrder = order;
        QHeaderView* titles = horizontalHeader();
        titles->setSortIndicatorShown(true);
        titles->setSortIndicator(column, order);
        // The heading keeps its whole text beside the arrow.
        setColumnWidth(column, std::max(columnWidth(column), titles->sectionSizeHint(column)));
    }
}

DBGrid::~DBGrid()
{
    // The model goes before the view's base: let go of it first.
    setModel(nullptr);
}

void DBGrid::setDataSource(DataSource* source)
{
    if (source == m_source)
        return;
    disconnectAll(m_connections);
    m_source = source;
    if (source)
        m_connections = {
            connect(source, &DataSource::dataSetChanged, this, &DBGrid::rebuildModel),
            connect(source, &DataSource::recordChanged, this, &DBGrid::showCurrent),
        };
    rebuildModel();
}

void DBGrid::setMultiSelect(bool multiSelect)
{
    m_multiSelect = multiSelect;
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
    modelWasReset();
}

void DBGrid::rebuildModel()
{
    db::DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    if (m_model && ds && m_model->dataSet() == ds)
        return;
    std::unique_ptr<db::DataSetModel> old = std::move(m_model);
    m_sortColumn = -1; // another dataset starts in its own order
    horizontalHeader()->setSortIndicatorShown(false);
    if (ds) {
        m_model = std::make_unique<db::DataSetModel>(ds);
        // A row that cannot be read is shown to the user; the grid goes on.
        // Shown after the view's code returns, not from inside it.
        m_model->setErrorHandler([this](const db::DbError& e) {
            QMetaObject::invokeMethod(
                this, [text = e.text()] { MessageService::instance().error(text); },
                Qt::QueuedConnection);
        });
    }
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(m_model.get());
    delete oldSelection; // the view does not delete the one it replaces
    if (m_model) {
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { userMoved(current); });
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &DBGrid::userSelected);
        connect(m_model.get(), &QAbstractItemModel::modelReset, this, &DBGrid::modelWasReset);
    }
    modelWasReset();
}

db::DataSet* DBGrid::shownDataSet() const
{
    return m_model ? m_model->dataSet() : nullptr;
}

void DBGrid::modelWasReset()
{
    db::DataSet* ds = shownDataSet();
    if (!ds)
        return;
    // Column widths from the fields' display widths, in characters, never
    // narrower than their headings as drawn (a heading's letters are wider
    // than the average); a closed dataset's columns keep theirs.
    const int charWidth = fontMetrics().averageCharWidth();
    for (int c = 0; ds->isActive() && c < m_model->columnCount(); ++c) {
        const db::FieldDef& def = ds->fieldDef(m_model->fieldIndexOfColumn(c));
        const int chars =
            std::max(def.effectiveDisplayWidth(), static_cast<int>(def.label().size()));
        const int largura =
            std::max(chars * charWidth + 2 * charWidth, horizontalHeader()->sectionSizeHint(c));
        if (columnWidth(c) != largura)
            setColumnWidth(c, largura);
    }
    {
        QScopedValueRollback<bool> syncing(m_syncing, true);
        selectionModel()->clearSelection();
        if (m_multiSelect) {
            QItemSelection rows;
            for (int r = 0; r < m_model->rowCount(); ++r)
                if (ds->isSelectedAt(r))
                    rows.select(m_model->index(r, 0), m_model->index(r, 0));
            selectionModel()->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    showCurrent();
}

int DBGrid::leftmostColumn() const
{
    const QHeaderView* titles = horizontalHeader();
    for (int visual = 0; visual < titles->count(); ++visual)
        if (!titles->isSectionHidden(titles->logicalIndex(visual)))
            return titles->logicalIndex(visual);
    return -1;
}

void DBGrid::showCurrent()
{
    db::DataSet* ds = shownDataSet();
    if (!ds)
        return;
    const int row = ds->isActive() ? ds->recNo() - 1 : -1;
    QScopedValueRollback<bool> syncing(m_syncing, true);
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // Without a current cell the row starts at the leftmost column shown,
    // which after columns were moved need not be the first.
    const int column = currentIndex().isValid() ? currentIndex().column() : leftmostColumn();
    const QModelIndex index =
        m_model->index(row, std::clamp(column, 0, std::max(0, m_model->columnCount() - 1)));
    // A selection of several rows stays when the cursor moves.
    selectionModel()->setCurrentIndex(index, m_multiSelect ? QItemSelectionModel::NoUpdate
                                                           : QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

void DBGrid::userMoved(const QModelIndex& current)
{
    db::DataSet* ds = shownDataSet();
    if (m_syncing || !ds || !current.isValid())
        return;
    if (current.row() == ds->recNo() - 1)
        return;
    // Controls write what they hold first; the move then posts the record.
    const bool moved = (!m_source || m_source->updateRecord()) &&
                       reportErrors([&] { ds->setRecNo(current.row() + 1); });
    if (!moved)
        showCurrent();
}

void DBGrid::userSelected(const QItemSelection& selected, const QItemSelection& deselected)
{
    db::DataSet* ds = shownDataSet();
    if (!m_multiSelect || m_syncing || !ds)
        return;
    QSet<int> rows;
    for (const QItemSelection* s : {&selected, &deselected})
        for (const QItemSelectionRange& range : *s)
            for (int r = range.top(); r <= range.bottom(); ++r)
                rows.insert(r);
    for (int r : std::as_const(rows))
        ds->setSelectedAt(r, selectionModel()->isRowSelected(r, {}));
}

} // namespace ui

/*
 * Keeps a document pointer, a current page and a zoom in the scroll area, and paints that page on
 * a single child sheet. The sheet has no copy of this state: it reads it from the view at each
 * paint. A change to the page's size on screen must therefore go through resizeSheet, which sizes
 * the sheet for the scroll bars and schedules the repaint. Page numbers start at 1, and 0 means
 * that there is nothing to show.
 */
#include "platform/report/pageview.h"

#include "platform/report/render.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace report {

namespace {
constexpr double kScreenPxPerMm = 96.0 / 25.4;
constexpr int kSheetMargin = 8;
} // namespace

class PageView::Sheet : public QWidget
{
public:
    explicit Sheet(PageView* view) : QWidget(view), m_view(view)
    {
        setObjectName(QStringLiteral("Paginas"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const Document* doc = m_view->m_document;
        // Checked again at paint time, since the document belongs to the caller and its page list
        // may have changed since the page was set.
        if (!doc || m_view->m_page < 1 || m_view->m_page > doc->pageCount())
            return;
        const Page& page = doc->pages[m_view->m_page - 1];
        // At zoom 100 an A4 width of 210 mm gives about 794 pixels.
        const double k = kScreenPxPerMm * m_view->m_zoom / 100.0;
        const QRectF paper(kSheetMargin, kSheetMargin, page.size.width() * k,
                           page.size.height() * k);
        painter.fillRect(paper.translated(3, 3), Qt::gray);
        painter.fillRect(paper, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(paper.topLeft());
        drawPage(painter, page, k);
    }

private:
    PageView* m_view;
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), m_sheet(new Sheet(this))
{
    setObjectName(QStringLiteral("RelPreview"));
    setWidget(m_sheet);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    resizeSheet();
}

void PageView::setDocument(const Document* document)
{
    m_document = document;
    m_page = pageCount() > 0 ? 1 : 0;
    resizeSheet();
    emit pageChanged(m_page);
}

void PageView::documentChanged()
{
    // A document filled while it is on view starts at page 0; its first page is selected here, and
    // later additions only need a repaint.
    if (m_page == 0 && pageCount() > 0) {
        m_page = 1;
        resizeSheet();
        emit pageChanged(m_page);
    }
    m_sheet->update();
}

int PageView::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void PageView::setPage(int page)
{
    const int bounded = pageCount() == 0 ? 0 : std::clamp(page, 1, pageCount());
    if (bounded == m_page)
        return;
    m_page = bounded;
    resizeSheet();
    verticalScrollBar()->setValue(0);
    emit pageChanged(m_page);
}

void PageView::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 400);
    resizeSheet();
}

QSizeF PageView::pageSizeMm() const
{
    if (m_document && m_page >= 1 && m_page <= pageCount())
        return m_document->pages[m_page - 1].size;
    return QSizeF(210, 297);
}

int PageView::fitPageZoom() const
{
    const QSizeF mm = pageSizeMm();
    // The same 20 pixels that resizeSheet adds around the paper: two margins of 8, and 4 more that
    // leave room for the shadow.
    const QSize area = viewport()->size() - QSize(2 * kSheetMargin + 4, 2 * kSheetMargin + 4);
    const double zw = area.width() / (mm.width() * kScreenPxPerMm);
    const double zh = area.height() / (mm.height() * kScreenPxPerMm);
    return std::max(10, int(std::min(zw, zh) * 100));
}

int PageView::fitWidthZoom() const
{
    // Set aside even while the bar is hidden, so that a bar appearing at the new zoom does not
    // cover part of the page's width.
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    const int width = viewport()->width() - 2 * kSheetMargin - 4 - scrollBar;
    return std::max(10, int(width / (pageSizeMm().width() * kScreenPxPerMm) * 100));
}

void PageView::scrollStep(int direction)
{
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::clamp(bar->value() + direction * bar->singleStep(), 0, bar->maximum()));
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    resizeSheet();
}

void PageView::resizeSheet()
{
    const QSizeF mm = pageSizeMm();
    const double k = kScreenPxPerMm * m_zoom / 100.0;
    m_sheet->resize(int(mm.width() * k) + 2 * kSheetMargin + 4,
                    int(mm.height() * k) + 2 * kSheetMargin + 4);
    verticalScrollBar()->setSingleStep(20);
    m_sheet->update();
}

} // namespace report

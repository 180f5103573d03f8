#pragma once

#include "platform/report/pagemodel.h"

#include <QScrollArea>

namespace report {

// Shows one page of a document at a zoom percent (100: the paper's size at 96 dpi).
class PageView : public QScrollArea
{
    Q_OBJECT

public:
    explicit PageView(QWidget* parent = nullptr);

    void setDocument(const Document* document); // not owned; null shows nothing
    const Document* document() const { return m_document; }
    void documentChanged(); // pages were added
    int pageCount() const;
    int page() const { return m_page; } // 1-based; 0 without pages
    void setPage(int page);             // kept within 1..pageCount
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // The percent that shows the whole page, or the page's width, in the viewport.
    int fitPageZoom() const;
    int fitWidthZoom() const;
    void scrollStep(int direction); // one step up (-1) or down (+1)

signals:
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Sheet;
    void resizeSheet();
    QSizeF pageSizeMm() const;
    Sheet* m_sheet = nullptr;
    const Document* m_document = nullptr;
    int m_page = 0;
    int m_zoom = 100;
};

} // namespace report

#pragma once

#include "platform/report/pagemodel.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace report {

class Layout;
class Report;

// Runs a report's layout on the GUI thread in slices between events, so that
// a window showing the pages stays responsive while they are made.
class ReportRun : public QObject
{
    Q_OBJECT

public:
    explicit ReportRun(Report& report, QObject* parent = nullptr);
    ~ReportRun() override;

    void start();
    bool finished() const { return m_finished; }
    const Document& document() const { return m_document; }
    QString error() const { return m_error; }
    // Runs the event loop until the layout is complete.
    void waitForFinished();

    static inline int rowsPerSlice = 50;

signals:
    void progress(int percent);
    void pageAvailable(int pageCount);
    void done();

private:
    void slice();
    QPointer<Report> m_report;
    std::unique_ptr<Layout> m_layout;
    Document m_document;
    QString m_error;
    bool m_finished = false;
    int m_published = 0;
};

} // namespace report

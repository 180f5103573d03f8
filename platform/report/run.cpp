/*
 * Runs a layout in slices queued on the event loop and copies its pages into a separate document
 * as they become final. Each slice queues the next until the layout completes or throws; both
 * endings emit done, a failure leaving its text in m_error.
 */
#include "platform/report/run.h"

#include "platform/db/dberror.h"
#include "platform/report/report.h"

#include <QEventLoop>
#include <QTimer>

namespace report {

ReportRun::ReportRun(Report& report, QObject* parent) : QObject(parent), m_report(&report) {}

ReportRun::~ReportRun() = default;

void ReportRun::start()
{
    m_finished = false;
    m_published = 0;
    m_document = Document();
    m_error.clear();
    try {
        m_layout = std::make_unique<Layout>(*m_report);
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
        m_finished = true;
        emit done();
        return;
    }
    QTimer::singleShot(0, this, &ReportRun::slice);
}

void ReportRun::slice()
{
    // The layout holds a plain reference to the report, so step must not run once the report is
    // destroyed and this pointer is null.
    if (!m_report) {
        m_error = QStringLiteral("O relatório foi fechado.");
        m_finished = true;
        emit done();
        return;
    }
    bool complete = false;
    try {
        complete = m_layout->step(rowsPerSlice);
    } catch (const db::DbError& e) {
        m_error = e.text();
        complete = true;
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
        complete = true;
    }
    const Document& sofar = m_layout->document();
    // A page is final once a later one has begun.
    const int ready = complete ? sofar.pageCount() : std::max(0, sofar.pageCount() - 1);
    // With 3 pages begun and 1 already copied, only index 1 is added; the completing slice adds
    // index 2.
    for (; m_published < ready; ++m_published)
        m_document.pages.push_back(sofar.pages[m_published]);
    m_document.title = sofar.title;
    if (ready > 0)
        emit pageAvailable(m_document.pageCount());
    emit progress(complete ? 100 : m_layout->percent());
    if (complete) {
        m_layout.reset();
        m_finished = true;
        emit done();
    } else {
        QTimer::singleShot(0, this, &ReportRun::slice);
    }
}

void ReportRun::waitForFinished()
{
    // done was already emitted, so a loop started now would have nothing to quit it.
    if (m_finished)
        return;
    QEventLoop loop;
    connect(this, &ReportRun::done, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace report

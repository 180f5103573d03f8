/*
 * Shows the progress of a task that keeps the GUI thread busy, in a dialog that can cancel it. The
 * service creates a DialogProgress, and the task calls advance() again and again until it returns
 * false. Each call updates the bar, shows the dialog once it is due and lets waiting events run.
 */
#include "platform/ui/progress.h"

#include "platform/ui/messages.h"
#include "platform/util/seam.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

namespace ui {

namespace {

// The bar's resolution when the total is known; byte counts overflow an int.
constexpr int kSteps = 1000;

} // namespace

ProgressService& ProgressService::instance()
{
    return util::SeamSlot<ProgressService, DialogProgressService>::get();
}

std::unique_ptr<ProgressService>
ProgressService::setInstance(std::unique_ptr<ProgressService> service)
{
    return util::SeamSlot<ProgressService, DialogProgressService>::replace(std::move(service));
}

DialogProgress::DialogProgress(const QString& text, int showAfterMs)
    : m_dialog(std::make_unique<QProgressDialog>(text, QStringLiteral("Cancelar"), 0, 0)),
      m_showAfterMs(showAfterMs)
{
    m_dialog->setWindowTitle(applicationTitle());
    m_dialog->setWindowModality(Qt::ApplicationModal);
    // Shown and hidden here only: reaching the total neither resets nor closes it.
    m_dialog->setMinimumDuration(showAfterMs);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_clock.start();
}

DialogProgress::~DialogProgress() = default;

bool DialogProgress::advance(qint64 done, qint64 total)
{
    if (total > 0) {
        if (m_dialog->maximum() != kSteps)
            m_dialog->setRange(0, kSteps);
        // The product is formed in 64 bits before dividing: 3,000,000,000 of 4,000,000,000 gives
        // step 750. The clamp covers a done that is negative or beyond the total.
        m_dialog->setValue(int(std::clamp<qint64>(done * kSteps / total, 0, kSteps)));
    } else if (m_dialog->maximum() != 0) {
        // A range of 0 to 0 turns the bar into a busy indicator.
        m_dialog->setRange(0, 0);
    }
    // Cancelling hides the dialog, so without the wasCanceled() test it would come back.
    if (!m_dialog->isVisible() && !m_dialog->wasCanceled() && m_clock.elapsed() >= m_showAfterMs)
        m_dialog->show();
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

std::unique_ptr<Progress> DialogProgressService::start(const QString& text)
{
    return std::make_unique<DialogProgress>(text);
}

} // namespace ui

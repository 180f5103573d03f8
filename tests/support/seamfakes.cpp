/*
 * Stands in for the person at the program's message boxes, dialogs, file and print choosers,
 * launchers and progress windows. Each call is recorded first and then answered from a queue the
 * test filled beforehand, taken from the front, or from a fixed result. A choice with no answer
 * left gives a warning and the cancelling outcome, so a test goes on instead of hanging. Boxes and
 * dialogs also move the window activation there and back, because editors react to losing the
 * focus.
 */
#include "tests/support/seamfakes.h"

#include "tests/support/ativacao.h"
#include "tests/support/falhasimulada.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace ui {

namespace {

// Clearing the lowest set bit leaves zero only when one bit was set: Ok alone is 0x400, and 0x400
// & 0x3FF is 0, while Ok|Cancel is 0x400400 and leaves 0x400000. An empty set is not a single
// button.
bool isSingleButton(MessageService::Buttons buttons)
{
    const auto bits = buttons.toInt();
    return bits != 0 && (bits & (bits - 1)) == 0;
}

// What closing the box without choosing gives, as QMessageBox does for Escape.
MessageService::Button escapeAnswer(MessageService::Buttons buttons)
{
    // The order decides when several are offered: Yes|No|Cancel gives Cancel, Yes|No gives No. A
    // box with none of these gives NoButton.
    for (const auto b :
         {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Close})
        if (buttons.testFlag(b))
            return b;
    return QMessageBox::NoButton;
}

// A window over the others while a box is answered, active as a real modal
// box is; gone, the window it came from is active again.
class ModalBox
{
public:
    // The active window is read before m_box is shown; later it would be the box itself.
    explicit ModalBox(const QString& text) : m_previous(QApplication::activeWindow())
    {
        m_box.setWindowTitle(text.left(40));
        m_box.setWindowModality(Qt::ApplicationModal);
        m_box.resize(200, 80);
        m_box.show();
        testsupport::ativa(&m_box);
    }
    ~ModalBox()
    {
        m_box.hide();
        if (m_previous)
            testsupport::ativa(m_previous);
    }
    ModalBox(const ModalBox&) = delete;
    ModalBox& operator=(const ModalBox&) = delete;

private:
    // Becomes null if that window is destroyed while the box is up, and the destructor then
    // activates nothing.
    QPointer<QWidget> m_previous;
    QWidget m_box;
};

} // namespace

RecordingMessageService::~RecordingMessageService()
{
    if (m_internalErrorExpected)
        return;
    // ADD_FAILURE does not stop the loop, so each unexpected box is reported with its own text.
    for (const ShownMessage& m : m_shown)
        if (m.text.contains(QLatin1String("Erro Interno")) &&
            !m.text.contains(QLatin1String(testsupport::kFalhaSimulada)))
            ADD_FAILURE() << "a box the test did not expect: " << m.text.toStdString();
}

QStringList RecordingMessageService::texts() const
{
    QStringList result;
    for (const ShownMessage& m : m_shown)
        result.append(m.text);
    return result;
}

MessageService::Button RecordingMessageService::present(MessageKind kind, const QString& title,
                                                        const QString& text, Buttons buttons)
{
    // Lives until present() returns, so the watcher runs with the box active and every return path
    // gives the activation back.
    std::optional<ModalBox> box;
    if (m_takesFocus)
        box.emplace(text);
    // Recorded before the watcher and the answer, so a watcher that reads shown() or texts()
    // already finds this box.
    m_shown.append({kind, title, text, buttons, defaultButton()});
    if (m_watcher)
        m_watcher(m_shown.last());
    if (isSingleButton(buttons))
        return static_cast<Button>(buttons.toInt());
    // Running out of answers only warns; the box is then answered as if closed.
    if (m_answers.isEmpty()) {
        qWarning("RecordingMessageService: no answer scripted for \"%s\"", qPrintable(text));
        return escapeAnswer(buttons);
    }
    const Button answer = m_answers.takeFirst();
    // An answer the box does not offer is still returned, after the warning, and is used up.
    if (!buttons.testFlag(answer))
        qWarning("RecordingMessageService: scripted answer %#x is not offered by \"%s\"",
                 unsigned(answer), qPrintable(text));
    return answer;
}

int ScriptedDialogRunner::run(QDialog& dialog)
{
    m_ran.append(QString::fromLatin1(dialog.metaObject()->className()));

    // The result is taken from finished(), since a script may make the dialog
    // delete itself.
    QPointer<QDialog> guard(&dialog);
    // Shown, the dialog is the active window; gone, the window it came over
    // is active again, as a desktop makes them. The platform of the tests
    // does neither by itself, and a window left without activation takes
    // its focus (and the keys typed) only when some later event gives it.
    QPointer<QWidget> anterior = QApplication::activeWindow();
    // With no active window to go back to, the window holding the dialog's parent takes that part.
    if (!anterior && dialog.parentWidget())
        anterior = dialog.parentWidget()->window();
    int result = QDialog::Rejected;
    bool finished = false;
    // finished is kept apart from result because Rejected is both the starting value and a result
    // a dialog can really reach.
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&](int r) {
        result = r;
        finished = true;
    });

    dialog.setResult(QDialog::Rejected);
    dialog.show();
    testsupport::ativa(&dialog);
    // The script leaves the queue before it is called, so a dialog opened from inside it gets the
    // next script.
    if (m_scripts.isEmpty())
        qWarning("ScriptedDialogRunner: no script for %s", dialog.metaObject()->className());
    else
        m_scripts.takeFirst()(dialog);

    // A null guard means the script had the dialog deleted; it must not be touched, and result
    // keeps what finished() gave, or Rejected.
    if (guard && !finished) {
        guard->close();
        // A dialog that refuses to close still has to end here.
        if (guard && !finished)
            guard->done(QDialog::Rejected);
    }
    // The lambda refers to locals of this call, and the dialog may outlive it and finish again
    // later.
    QObject::disconnect(connection);
    // A window that was hidden or closed meanwhile is not activated.
    if (anterior && anterior->isVisible())
        testsupport::ativa(anterior);
    return result;
}

QString ScriptedFileDialogProvider::openFileName(const QString& caption, const QString& directory,
                                                 const QString& filter)
{
    return next({FileDialogKind::Open, caption, directory, filter});
}

QString ScriptedFileDialogProvider::saveFileName(const QString& caption, const QString& directory,
                                                 const QString& filter)
{
    return next({FileDialogKind::Save, caption, directory, filter});
}

QString ScriptedFileDialogProvider::saveBaseName(const QString& caption, const QString& directory,
                                                 const QString& filter)
{
    return next({FileDialogKind::SaveBase, caption, directory, filter});
}

QString ScriptedFileDialogProvider::existingDirectory(const QString& caption,
                                                      const QString& directory)
{
    return next({FileDialogKind::Folder, caption, directory, {}});
}

QString ScriptedFileDialogProvider::saveFileNameFiltered(const QString& caption,
                                                         const QString& directory,
                                                         const QString& filter,
                                                         QString* selectedFilter)
{
    // selectedFilter must not be null here. Its value on entry is kept as the proposed filter
    // before next() may replace it.
    return next({FileDialogKind::Save, caption, directory, filter, *selectedFilter},
                selectedFilter);
}

QString ScriptedFileDialogProvider::next(FileDialogRequest request, QString* selectedFilter)
{
    // Kept before the answers are looked at, so a dialog cancelled for want of an answer is in
    // requests() too.
    m_requests.append(std::move(request));
    if (m_answers.isEmpty()) {
        qWarning("ScriptedFileDialogProvider: no answer scripted for \"%s\"",
                 qPrintable(m_requests.last().caption));
        return {};
    }
    const auto [path, filter] = m_answers.takeFirst();
    // An empty filter means the person left the proposed one, so the caller's value stays.
    if (selectedFilter && !filter.isEmpty())
        *selectedFilter = filter;
    return path;
}

bool ScriptedPrintDialogProvider::choosePrinter(PrintSettings& settings, int pageCount)
{
    // Copies the proposed settings before the answer overwrites them.
    m_requests.append({settings, pageCount});
    if (m_answers.isEmpty()) {
        qWarning("ScriptedPrintDialogProvider: no answer scripted");
        return false;
    }
    // An empty optional is a scripted cancel: it returns false without the warning and leaves
    // settings as they were.
    const std::optional<PrintSettings> answer = m_answers.takeFirst();
    if (!answer)
        return false;
    settings = *answer;
    return true;
}

bool RecordingProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                             const QString& workingDirectory)
{
    // Recorded whatever m_result is, so a test of a failed start can still check the request.
    m_launched.append({program, arguments, workingDirectory});
    return m_result;
}

bool RecordingOpener::openUrl(const QUrl& url)
{
    m_opened.append(url);
    return m_result;
}

namespace {

class ScriptedProgress : public DialogProgress
{
public:
    ScriptedProgress(const QString& text, const ScriptedProgressService::Script& script,
                     QList<ProgressStep>& steps)
        : DialogProgress(text, 0), m_script(script), m_steps(steps)
    {
    }
    // Records the step once but may call the base twice: the second call lets a cancel pressed by
    // the script count at this step instead of the next. Once the base says stop, the script is
    // not called.
    bool advance(qint64 done, qint64 total) override
    {
        m_steps.append({done, total});
        const bool goOn = DialogProgress::advance(done, total);
        if (!goOn || !m_script)
            return goOn;
        m_script(dialog(), m_steps.constLast());
        return DialogProgress::advance(done, total);
    }

private:
    // Both references point into the service, which must outlive the progress it started. A script
    // set later therefore applies to a task already running.
    const ScriptedProgressService::Script& m_script;
    QList<ProgressStep>& m_steps;
};

} // namespace

std::unique_ptr<Progress> ScriptedProgressService::start(const QString& text)
{
    m_started.append(text);
    // Tasks share one list of steps, so those of a second task follow those of the first.
    return std::make_unique<ScriptedProgress>(text, m_script, m_steps);
}

} // namespace ui

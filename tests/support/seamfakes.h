#pragma once

// Fakes of the user-interface seams: each records what the program asked and
// answers from a script, so that tests drive windows without a person.

#include "platform/ui/dialogs.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/opener.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/process.h"
#include "platform/ui/programend.h"
#include "platform/ui/progress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

class QProgressDialog;

namespace ui {

struct ShownMessage
{
    MessageKind kind = MessageKind::Plain;
    QString title;
    QString text;
    MessageService::Buttons buttons;
    MessageService::Button defaultButton = QMessageBox::NoButton;

    bool operator==(const ShownMessage&) const = default;
};

// Keeps every box shown and answers from a script. A box with a single button
// returns it without taking a scripted answer, so a script lists only the
// answers to real choices. A box saying "Erro Interno" (an error that escaped
// a handler: a fault of the program) fails the test when the service goes,
// unless the test expects one or the box carries the failure the test made
// on purpose (falhasimulada.h); a test that reads no box would miss it.
class RecordingMessageService : public MessageService
{
public:
    ~RecordingMessageService() override;

    // The test shows an "Erro Interno" box on purpose.
    void expectInternalError() { m_internalErrorExpected = true; }

    // Queues the answer of the next box that offers a choice.
    void answer(Button button) { m_answers.append(button); }
    qsizetype pendingAnswers() const { return m_answers.size(); }

    const QList<ShownMessage>& shown() const { return m_shown; }
    QStringList texts() const;
    // Called with every box as it is shown, to check the program's state
    // while it waits for the person.
    void setWatcher(std::function<void(const ShownMessage&)> watcher)
    {
        m_watcher = std::move(watcher);
    }
    // Each box then takes the focus as a real modal box does: shown, it is
    // the active window, so the box the focus was in loses it (and finishes
    // its editing); answered, the window it came from is active again.
    void setTakesFocus(bool takes) { m_takesFocus = takes; }

protected:
    Button present(MessageKind kind, const QString& title, const QString& text,
                   Buttons buttons) override;

private:
    QList<Button> m_answers;
    QList<ShownMessage> m_shown;
    std::function<void(const ShownMessage&)> m_watcher;
    bool m_takesFocus = false;
    bool m_internalErrorExpected = false;
};

// Shows each dialog run (not modally blocking), hands it to the next script,
// which drives its widgets (QTest clicks, keys), and returns the result the
// dialog reached. A dialog the script leaves open is closed as by its window's
// close button, which rejects it.
class ScriptedDialogRunner : public DialogRunner
{
public:
    using Script = std::function<void(QDialog&)>;

    void addScript(Script script) { m_scripts.append(std::move(script)); }
    qsizetype pendingScripts() const { return m_scripts.size(); }
    // The class names of the dialogs run, in order.
    const QStringList& ran() const { return m_ran; }

    int run(QDialog& dialog) override;

private:
    QList<Script> m_scripts;
    QStringList m_ran;
};

enum class FileDialogKind { Open, Save, Folder, SaveBase };

struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString directory;
    QString filter;
    QString proposedFilter; // the filter a filtered save offered first

    bool operator==(const FileDialogRequest&) const = default;
};

// Answers the file dialogs, of whatever kind, in the order scripted, and keeps
// what was asked. Without a scripted answer the dialog is cancelled.
class ScriptedFileDialogProvider : public FileDialogProvider
{
public:
    // Queues the path the next dialog returns; an empty path cancels it.
    void answer(const QString& path) { m_answers.append({path, {}}); }
    // The same where the person also picks one of the dialog's filters.
    void answer(const QString& path, const QString& filter) { m_answers.append({path, filter}); }
    qsizetype pendingAnswers() const { return m_answers.size(); }
    const QList<FileDialogRequest>& requests() const { return m_requests; }

    QString openFileName(const QString& caption, const QString& directory,
                         const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& directory,
                         const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& directory) override;
    QString saveBaseName(const QString& caption, const QString& directory,
                         const QString& filter) override;
    QString saveFileNameFiltered(const QString& caption, const QString& directory,
                                 const QString& filter, QString* selectedFilter) override;

private:
    QString next(FileDialogRequest request, QString* selectedFilter = nullptr);

    QList<std::pair<QString, QString>> m_answers; // path, filter picked (empty: the proposed one)
    QList<FileDialogRequest> m_requests;
};

struct PrintDialogRequest
{
    PrintSettings proposed;
    int pageCount = 0;

    bool operator==(const PrintDialogRequest&) const = default;
};

// Answers the print dialog in the order scripted and keeps what was proposed.
// Without a scripted answer the dialog is cancelled.
class ScriptedPrintDialogProvider : public PrintDialogProvider
{
public:
    void answerPrint(const PrintSettings& chosen) { m_answers.append(chosen); }
    void answerCancel() { m_answers.append(std::nullopt); }
    qsizetype pendingAnswers() const { return m_answers.size(); }
    const QList<PrintDialogRequest>& requests() const { return m_requests; }

    bool choosePrinter(PrintSettings& settings, int pageCount) override;

private:
    QList<std::optional<PrintSettings>> m_answers;
    QList<PrintDialogRequest> m_requests;
};

struct LaunchedProcess
{
    QString program;
    QStringList arguments;
    QString workingDirectory;

    bool operator==(const LaunchedProcess&) const = default;
};

// Starts nothing, keeps every request and returns the scripted result (true
// unless set).
class RecordingProcessLauncher : public ProcessLauncher
{
public:
    void setResult(bool started) { m_result = started; }
    const QList<LaunchedProcess>& launched() const { return m_launched; }

    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override;

private:
    bool m_result = true;
    QList<LaunchedProcess> m_launched;
};

// Opens nothing, keeps every URL and returns the scripted result (true unless set).
class RecordingOpener : public Opener
{
public:
    void setResult(bool opened) { m_result = opened; }
    const QList<QUrl>& opened() const { return m_opened; }

    bool openUrl(const QUrl& url) override;

private:
    bool m_result = true;
    QList<QUrl> m_opened;
};

struct ProgressStep
{
    qint64 done = 0;
    qint64 total = 0;

    bool operator==(const ProgressStep&) const = default;
};

// Shows the program's own progress dialog at once and hands it, at each step,
// to the script, which may press "Cancelar" as a person would. Keeps the text
// of each task started and every step.
class ScriptedProgressService : public ProgressService
{
public:
    using Script = std::function<void(QProgressDialog&, const ProgressStep&)>;

    void setScript(Script script) { m_script = std::move(script); }
    const QStringList& started() const { return m_started; }
    const QList<ProgressStep>& steps() const { return m_steps; }

    std::unique_ptr<Progress> start(const QString& text) override;

private:
    Script m_script;
    QStringList m_started;
    QList<ProgressStep> m_steps;
};

// Only records the request to end.
class RecordingProgramEnd : public ProgramEnd
{
public:
    int requests() const { return m_requests; }

protected:
    void requestExit(int) override { ++m_requests; }

private:
    int m_requests = 0;
};

} // namespace ui

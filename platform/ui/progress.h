#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <memory>

class QProgressDialog;

namespace ui {

// One long task on screen: how far it went, and whether the person asked to
// stop it. Ends (and leaves the screen) when destroyed.
class Progress
{
public:
    virtual ~Progress() = default;

    // done of total units (total <= 0: not known yet). False once the person
    // asked to stop; the task then stops.
    virtual bool advance(qint64 done, qint64 total) = 0;
};

// Starts the progress display of a task that runs on the GUI thread, so that
// tests can stop a task the way a person would.
class ProgressService
{
public:
    virtual ~ProgressService() = default;

    virtual std::unique_ptr<Progress> start(const QString& text) = 0;

    // The program's service; by default DialogProgressService.
    static ProgressService& instance();
    // Replaces the program's service (tests) and returns the previous one;
    // nullptr restores the default.
    static std::unique_ptr<ProgressService> setInstance(std::unique_ptr<ProgressService> service);
};

// A modal progress dialog with "Cancelar", shown once the task has run for
// showAfterMs. Each step processes pending events, so that the button answers
// while the task holds the GUI thread.
class DialogProgress : public Progress
{
public:
    explicit DialogProgress(const QString& text, int showAfterMs = 500);
    ~DialogProgress() override;
    DialogProgress(const DialogProgress&) = delete;
    DialogProgress& operator=(const DialogProgress&) = delete;

    bool advance(qint64 done, qint64 total) override;
    QProgressDialog& dialog() const { return *m_dialog; }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    int m_showAfterMs;
};

class DialogProgressService : public ProgressService
{
public:
    std::unique_ptr<Progress> start(const QString& text) override;
};

} // namespace ui

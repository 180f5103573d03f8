#pragma once

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;

namespace ui {

// Runs the program's modal dialogs, so that tests can drive them without a
// nested event loop.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;

    // Runs the dialog modally; returns its result (QDialog::Accepted, Rejected
    // or the code given to done()).
    virtual int run(QDialog& dialog) = 0;

    // The program's runner; by default QDialog::exec().
    static DialogRunner& instance();
    // Replaces the program's runner (tests) and returns the previous one;
    // nullptr restores the default.
    static std::unique_ptr<DialogRunner> setInstance(std::unique_ptr<DialogRunner> runner);
};

class ExecDialogRunner : public DialogRunner
{
public:
    int run(QDialog& dialog) override;
};

// Test fake: shows each dialog run (not modally blocking), hands it to the next
// script, which drives its widgets (QTest clicks, keys), and returns the result
// the dialog reached. A dialog the script leaves open is closed as by its
// window's close button, which rejects it.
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

} // namespace ui

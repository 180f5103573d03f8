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

} // namespace ui

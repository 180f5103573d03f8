#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

namespace ui {

// Starts other programs: a program and its argument list, never a shell
// command line, so that no argument is split or interpreted.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;

    // Starts the program detached, in workingDirectory when given; false when
    // it could not be started (for example, it does not exist).
    virtual bool startDetached(const QString& program, const QStringList& arguments = {},
                               const QString& workingDirectory = {}) = 0;

    // The program's launcher; by default QProcess.
    static ProcessLauncher& instance();
    // Replaces the program's launcher (tests) and returns the previous one;
    // nullptr restores the default.
    static std::unique_ptr<ProcessLauncher> setInstance(std::unique_ptr<ProcessLauncher> launcher);
};

// This process's environment with the desk's own TZ back (this process holds
// wall times in UTC, platform/util/walltime.h): a program the desk starts shows
// and writes the desk's time.
QProcessEnvironment deskEnvironment();

class QtProcessLauncher : public ProcessLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override;
};

} // namespace ui

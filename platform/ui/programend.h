#pragma once

#include <memory>

namespace ui {

// The end of the program. A request is remembered: QCoreApplication::exit()
// does nothing for an event loop that has not started yet, so start-up code
// asks isTerminating() and returns instead of entering the loop.
class ProgramEnd
{
public:
    virtual ~ProgramEnd() = default;

    // The exit code of a start that failed (a fault, not the person's choice).
    static constexpr int kStartFailed = 1;

    // Asks the program to end with the exit code. A later request never lowers
    // an earlier failure's code: a start that failed ends with it, whoever
    // asks again on the way out.
    void terminate(int exitCode = 0);
    bool isTerminating() const { return m_terminating; }
    int exitCode() const { return m_exitCode; }

    // The program's end; by default QCoreApplication::exit().
    static ProgramEnd& instance();
    // Replaces the program's end (tests) and returns the previous one;
    // nullptr restores the default.
    static std::unique_ptr<ProgramEnd> setInstance(std::unique_ptr<ProgramEnd> end);

protected:
    virtual void requestExit(int exitCode) = 0;

private:
    bool m_terminating = false;
    int m_exitCode = 0;
};

// Leaves the running event loops, the main one included; modal dialogs
// started afterwards return at once.
class ApplicationEnd : public ProgramEnd
{
protected:
    void requestExit(int exitCode) override;
};

} // namespace ui

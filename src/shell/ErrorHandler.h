#pragma once
// The run's error handler: a box that shows a failed step and asks whether to go
// on, and the guard that catches at the edge of every start-up step (and, through
// the screens' GuardedApplication, of every event handler).
#include <QString>

#include <functional>

class Prompter;
namespace tables {
class Error;
}

namespace shell {

// The box text: seven lines separated by carriage returns.
QString errorBoxText(int number, const QString& message, const QString& sourceLine, const QString& program,
                     int lineNumber);

// Where a table error was raised, for the box's source line: the step, then the code file.
QString raisedAt(const QString& source, const tables::Error& e);

// Shows the box titled "에러 발생" (Yes/No, exclamation mark). True on Yes: go on.
bool err_chk(Prompter& prompter, int number, const QString& message, const QString& sourceLine,
             const QString& program, int lineNumber);

// Runs steps and catches what they throw. A failure goes to err_chk; on Yes only
// that step is abandoned, on No the shutdown runs (close all data, quit the loop).
class ErrorGuard {
public:
    ErrorGuard(Prompter& prompter, std::function<void()> shutdown);
    // A guard that asks nothing: a failure shows a plain box titled "오류" and the
    // run goes on. For the status edition, which installs no error handler but
    // must not let an exception escape the event loop.
    explicit ErrorGuard(Prompter& prompter);

    // True when `step` ran to its end; false when it threw (and was reported).
    // `source` describes the step; `program` names the program or screen running it.
    bool run(const QString& program, const QString& source, const std::function<void()>& step);

    // Reports a failure caught elsewhere: the box, then on No the shutdown (a guard
    // that asks nothing shows its plain box only).
    // `line` is the line of the code that raised it, 0 when not known.
    void report(int number, const QString& message, const QString& program, const QString& source, int line = 0);

    // Set once the operator answered No; nothing further is reported after that.
    bool shuttingDown() const { return shuttingDown_; }

private:
    Prompter& prompter_;
    std::function<void()> shutdown_;
    bool asks_ = true;
    bool shuttingDown_ = false;
};

// Number given to a caught exception in the box: a table error shows its own number
// (tables::errors), another standard exception 1, anything else 0.
inline constexpr int kExceptionErrorNumber = 1;
inline constexpr int kUnknownErrorNumber = 0;

}  // namespace shell

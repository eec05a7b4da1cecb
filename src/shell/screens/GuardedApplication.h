#pragma once
// The application of the three editions: every event it delivers runs under the
// error handler's guard, once one is installed.
#include "shell/ErrorHandler.h"

#include <QApplication>

namespace shell {

// An application whose every event runs under the guard, once one is installed.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);
    // The guard stays in force for the rest of the run; null removes it.
    void installGuard(ErrorGuard* guard) { guard_ = guard; }
    ErrorGuard* guard() const { return guard_; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorGuard* guard_ = nullptr;
};

}  // namespace shell

#pragma once
// Every modal window (pick list, browse window, modal screen) runs through the
// context's runner, so that tests can drive it instead of blocking on exec().
#include <QString>

class QObject;

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Runs `window` (a dialog) until it closes and returns its result code.
    // `name` is the window's system name, used by tests to script it.
    virtual int run(QObject& window, const QString& name) = 0;
};

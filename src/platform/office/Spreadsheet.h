#pragma once
// Opening a workbook in the desktop's spreadsheet program.
#include "platform/office/Error.h"

#include <QString>

#include <memory>

namespace office {

// The spreadsheet program started for one workbook. Dropping the handle leaves the
// program running; quit() ends it.
class SpreadsheetProgram {
public:
    // Starts `program` (a path or a name on PATH) with the workbook as its argument; an
    // empty `program` hands the workbook to the desktop's default program, which the
    // handle then does not hold. Throws Error when the workbook or the program cannot
    // be opened.
    static std::unique_ptr<SpreadsheetProgram> open(const QString& workbook, const QString& program);

    // True when the program was started here (not handed to the desktop).
    bool held() const { return pid_ > 0; }
    qint64 processId() const { return pid_; }
    bool isRunning() const;
    // Ends the program that was started, waiting up to `waitMs` before forcing it.
    // Returns true when it is no longer running; false for a workbook handed to the
    // desktop, which cannot be ended from here.
    bool quit(int waitMs = 3000);

private:
    explicit SpreadsheetProgram(qint64 pid) : pid_(pid) {}
    qint64 pid_ = 0;
};

}  // namespace office

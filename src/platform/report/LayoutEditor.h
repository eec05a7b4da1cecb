#pragma once
// The layout editor: one layout file open with its objects, their properties, the
// file text and a preview from a sample record. It saves when the operator asks
// and returns when the operator closes it. It runs as a modal window through the
// caller's runner, as the modal editorName(name).
#include "common/Prompter.h"
#include "platform/report/Report.h"

#include <QString>

namespace report {

QString editorName(const QString& layoutName);

struct EditRequest {
    // Record 1 previews the layout; without one, a record of the layout's names.
    tables::Cursor* sample = nullptr;
    Lookup values;
};

struct EditResult {
    bool ok = false;     // the editor opened (and has closed)
    bool saved = false;  // the operator saved at least once
    QString error;       // why it did not open
};

// Edits layout `name` of the working folder; a layout the station does not hold
// starts from the shipped one and is saved into the working folder. Refusals while
// editing are boxes of `prompter`.
EditResult editLayout(const Reports& reports, const QString& name, Prompter& prompter, const RunModal& run,
                      const EditRequest& request = {});

}  // namespace report

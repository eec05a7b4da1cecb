#pragma once
// The pick protocol of the older pick-and-edit dialogs (client, site, aggregate,
// cement, admixture): what a pick writes for the caller's mode and where it writes
// it. The decision is a plain function; applying it touches the shared work areas
// and the calling form's controls (found by name, written through their properties
// and item models). The dialogs' opening and closing steps are in screens/PickSteps.h.
#include "context/AppContext.h"
#include "common/Decimal.h"

#include <QList>
#include <QString>
#include <QVariant>

class QObject;

namespace masterdata {

enum class PickDialog { Client, Site, Aggregate, Cement, Admixture, Vehicle };

// A column of a pick-and-edit dialog's list.
struct GridColumn {
    QString header;
    QString field;        // empty: a column without source
    int width = 80;
    bool readOnly = false;  // never editable
    bool hidden = false;
};

// The row a dialog picked.
struct PickedRow {
    QString code, name, tel, remk;
    Decimal fly, slag;
};

enum class PickTarget { PlanRow, Buffer, Caller };

// One write: a field of the plan row or of the buffer song3_prt, or a control of
// the calling form named by its path ("TEXT2", "yej_input1.TEXT18", "grid3.column2.text1").
struct PickWrite {
    PickTarget target;
    QString name;
    QVariant value;
    bool operator==(const PickWrite&) const = default;
};

struct PickCase {
    PickDialog dialog;
    int head = 0;
    int 임의발행 = 0;
    int 수정발행 = 0;
    QString ch_nolo;
    bool selectOnly = false;  // the opener only wants the area's current row
};

struct PickDecision {
    bool closeOnly = false;  // mode 10: the pick button only closes
    QList<PickWrite> writes;
};

// What a pick of `row` writes in the case given.
PickDecision decidePick(const PickCase& c, const PickedRow& row);
PickCase pickCaseOf(const AppContext& ctx, PickDialog dialog);

// Keeps the current row of work area 10 as the target of mode-0 picks (recpos and
// the row's key). Consoles call it when their plan grid changes row.
void keepPlanRow(AppContext& ctx);

struct PickOutcome {
    int planRecno = 0;     // record written in work area 10, 0 for none
    bool bufferWritten = false;
    QStringList controls;  // caller controls written
};
// Carries the writes out. The plan row is found by its key (or, without one, the
// record `recpos` when it exists); a missing plan row or an empty buffer is skipped.
PickOutcome applyPick(AppContext& ctx, const PickDecision& d);

// The whole pick after the dialog has read its row: writes, the working values
// (ccode, ggno, ssno, ffly, sslag), then isEditing false and HEAD 0.
PickOutcome completePick(AppContext& ctx, PickDialog dialog, const PickedRow& row);

// A control of `form` by its dotted path, names compared without case; nullptr when missing.
QObject* findControl(QObject* form, const QString& path);
// Writes a text into a control path of a form (a grid path writes the current row's
// cell). False when the control is not there.
bool writeControl(QObject* form, const QString& path, const QString& value);

// True while one of the six waybill-operation flags is 1.
bool waybillOperationRunning(const ProgramState& s);

}  // namespace masterdata

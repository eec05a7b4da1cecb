#pragma once
// The console's plan list as data: the day's plans of the console's kind in the
// cursor chul_yejung1, the columns it shows, its row colours, the kind-dependent
// captions and masks of the issue panel, and what a selection hands the panel.
#include "context/AppContext.h"
#include "shipment/PlanRecord.h"

#include <QList>
#include <QString>

namespace tables { class Cursor; }

namespace shipment {

inline const QString kPlanListCursor = QStringLiteral("chul_yejung1");

struct PlanListColumn {
    QString header;
    QString field;
    QString format;  // display mask, empty for plain text
};
// The eleven shown columns, in order.
const QList<PlanListColumn>& planListColumns();

struct Rgb {
    int r = 255, g = 255, b = 255;
    bool operator==(const Rgb&) const = default;
};
// The colour of a row: the row of the last selection, then (asphalt only) the
// waiting and finished plans; every other row is white.
Rgb planRowColour(int jepum_jong, const QString& sta_time, bool lastSelected);

// Captions, masks and states of the issue panel that follow the product kind.
struct IssuePanelSettings {
    QString label30, text9Mask;   // box Text9
    QString label31, text7Mask;   // box Text7
    QString label32, text6Mask;   // box Text6
    int text6Value = 0;
    QString label20, text12Mask;  // box Text12
    bool productLabelsShown = true;   // Label26, Label12, Label19, Label29
    bool readingsShown = true;        // Text88, Text99 and their labels
    bool productCodeEnabled = false;  // Text14 (always bound to the buffer's bcode, mask 9999)
    bool driverNameEnabled = false;   // Text10
    bool driverNameBound = true;      // Text10 bound to the buffer's name
    bool clientNameEditable = false;  // Text19 (Korean input on when editable)
    bool operator==(const IssuePanelSettings&) const = default;
};
IssuePanelSettings issuePanelSettings(int jepum_jong);

// The data part of 그리드_ini: reads the working date's plans of the kind, every
// entity, in number order, into chul_yejung1 (selected, first plan current), sets
// `yyecode` to the first plan's number (0 for none) and `work` to 0. 1 on success;
// a failed read leaves the cursor and `yyecode` as they were and returns negative.
int readPlanList(AppContext& ctx);
// The plan list's cursor, or nullptr before the first read.
tables::Cursor* planList(AppContext& ctx);

// What choosing the current plan puts into the issue panel.
struct IssueSelection {
    PlanKey key;       // handed to the issue
    QString Text14;    // product code
    QString Text15;    // product name, positions 1-20
    QString 입도;       // 21-25 followed by 91-95
    QString 역청재료;   // 26-60
    QString 채움재;     // 61-90
    int Text8 = 0;     // plan number
    QString Text23;    // time, emptied
    QString Text16;    // client code
    QString Text19;    // client name, trimmed
    QString Text24;    // site name, trimmed
    QString mg;        // client class, for `v_mg` while plan modification is ticked
};
// The selection on the cursor's current row: sets `입력수정` 0, `현장_CODE`,
// `yyecode`, `c_code`, `recpos`, `NOW_RECNO` and `v_order_no`.
IssueSelection selectPlan(AppContext& ctx, tables::Cursor& plans);

}  // namespace shipment

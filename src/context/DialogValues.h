#pragma once
// Program-wide values of the pick-and-edit dialogs and the condition classes that
// the state record does not carry. The context holds one set per run.
#include <QDate>
#include <QString>

#include <optional>

// The plan row a pick goes into: date, plan code, entity and plant.
struct PickPlanRow {
    QDate date;
    QString code;
    QString entity;
    QString plant;
};

// The full key of one stored waybill: every statement on a waybill matches all six.
struct WaybillRowKey {
    QDate date;
    int code = 0;  // plan number
    int cono = 0;  // waybill number
    int hon = 0;   // kind
    QString 법인코드;
    QString 공장코드;
    bool operator==(const WaybillRowKey&) const = default;
};

// The full key of one plan, as the loads list of a plan is handed it.
struct PlanRowKey {
    QDate date;
    int code = 0;
    int hon = 0;
    QString 법인코드;
    QString 공장코드;
};

struct DialogValues {
    QString retval;
    int ger_recno = 0;
    int hyu_recno = 0;
    QString GER_DBF;  // alias of the client table look_gername shows (im_ger when empty)
    QString s_11CODE, s_16CODE;
    QString start_d11code, end_d11code;
    QDate Start_Date, c_date, Last_Date, C_DATE;
    std::optional<PickPlanRow> planKey;  // the plan row a mode-0 pick writes into
    bool showDeleted = false;        // the dialogs' deleted-rows display
    // The stored waybill last put into the reprint buffer song3_prt for a corrected
    // issue (by a reissue or a correction); the corrected store goes to this row.
    std::optional<WaybillRowKey> reprintKey;
    // The plan row the loads list (car_disp) was opened on.
    std::optional<PlanRowKey> loadsPlan;
    // Select-only picks: the dialog only moves its area to the chosen row and writes
    // nothing back (no caller box, plan row or buffer; HEAD and the working values
    // stay). The opener sets it before opening and clears it afterwards.
    bool selectOnly = false;
};

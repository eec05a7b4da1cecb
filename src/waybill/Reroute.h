#pragma once
// hoycar: a delivered load moved from its plan to another plan of the same day. The
// old waybill stays as moved (chek 5 "회차"), a new waybill for the same car and load
// is written against the target plan and printed, the later waybills of the old plan
// lose one trip and the load, and both plans are recomputed from their waybills.
#include "context/AppContext.h"

#include <QString>

namespace waybill {

inline const QString kNoTargetPlan = QStringLiteral("회차할 예정이 없습니다.");
inline const QString kNoWaybillToMove = QStringLiteral("회차할 송장이 없습니다.");

struct RerouteRequest {
    WaybillRowKey waybill;  // the stored waybill to move
    int target = 0;         // the target plan number
    QString time;           // the new time; empty or holding '-' takes the clock's HHMM
};

enum class RerouteStatus {
    Moved,
    Unchanged,  // the target is the load's own plan
    NoTarget,   // no plan of the day, kind, entity and plant has the target number
    NoWaybill,  // not stored under its key, or not of the working date and kind
    Refused,    // deleted or already moved, as stored when the move ran
    Failed,
};

struct RerouteResult {
    RerouteStatus status = RerouteStatus::Failed;
    int cono = 0;        // the new waybill's number
    QString time;        // the new waybill's time
    bool printed = false;
    QString error;       // the message shown
};

// The move. Marking the old waybill, numbering and storing the new one, setting the
// target plan's f_carno, lowering the later waybills and recomputing both plans run
// in one write transaction, which first reads the waybill's stored status: a deleted
// or already moved load is refused. Then the day views and totals are re-read. The new waybill goes into
// row 1 of song3_prt and prints when 송장인쇄 is 1. Refusals and failures are told with
// a stop box and change nothing; asks no question.
RerouteResult hoycarMove(AppContext& ctx, const RerouteRequest& request);

// Re-reads the grid of the vehicle-load list when it is open (CARDISP.$$$ exists) and
// its refresh is registered.
void refreshPlanLoads(AppContext& ctx);

}  // namespace waybill

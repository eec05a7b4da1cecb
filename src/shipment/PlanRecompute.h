#pragma once
// Recomputing a plan's running totals (trips, shipped, remainder, last-truck time)
// from its live waybills of the working date, after any change to its waybills.
#include "context/AppContext.h"
#include "common/Decimal.h"

#include <QDate>
#include <QString>

namespace sql { class Connection; }

namespace shipment {

// The working date `yydate` as a date (invalid when the text is not yyyy.mm.dd).
QDate workingDate(const ProgramState& state);

// Whose plan: entity and plant of the waybill that changed. Empty parts mean the
// program's entity `_법인코드` and plant '001'.
struct PlanOwner {
    QString 법인코드;
    QString 공장코드;
    int hon = -1;  // the plan's kind; -1: the console's kind
};
PlanOwner ownerOrDefault(const ProgramState& state, const PlanOwner& owner);

// The four totals of one plan.
struct PlanTotals {
    int nuge = 0;
    Decimal ch;
    Decimal jan;
    QString f_time;
};

// Yejung_Apply: the plan `planNo` of the working date, the console's kind and the
// owner's entity and plant gets nuge, ch, jan and f_time afresh from its live
// waybills (chek neither 1 nor 5) in the shipment database. The reads and the
// update run in one write transaction; when a read fails nothing is written.
// No message. 1 when the statements ran (also when there is no such plan),
// negative when they failed. `totals` receives what was written.
int Yejung_Apply(AppContext& ctx, int planNo, const PlanOwner& owner = {}, PlanTotals* totals = nullptr);

// The same recompute inside a transaction the caller holds open on `c`, for the plan
// of `date`, kind `hon` and the owner's entity and plant (both given). 1 or negative.
int Yejung_Apply(sql::Connection& c, const QDate& date, int planNo, int hon, const PlanOwner& owner,
                 PlanTotals* totals = nullptr);

// yejung1_apply: the same for the plan a corrected load leaves (`from`) and the one
// it joins (`to`), both written in one transaction; the waybill and plan views of
// the working date are re-read afterwards. 1 or negative.
int yejung1_apply(AppContext& ctx, int from, int to, const PlanOwner& owner = {});

}  // namespace shipment

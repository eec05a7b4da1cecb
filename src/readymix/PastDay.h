#pragma once
// The past-day viewer's work: its exclusive work tables (plans in area 70, waybills in
// area 30, water trucks in area 31), copying an earlier day's plans and waybills into
// them from the day files (never written), and the plan and unit totals.
#include "readymix/VehicleStats.h"

#include <QDate>

class AppContext;

namespace readymix {

inline constexpr int kPlanCopyArea = 70;
inline constexpr int kWaybillCopyArea = 30;
inline constexpr int kWaterCopyArea = 31;
inline const QString kPlanCopyAlias = QStringLiteral("o_yejung");
inline const QString kWaybillCopyAlias = QStringLiteral("IM_SONG1");
inline const QString kWaterCopyAlias = QStringLiteral("IM_WATOR");

// Opens and empties the three work tables exclusively. Throws tables::Error (a second
// viewer on the folder: the engine's "in use" error naming the file).
void openPastDayTables(AppContext& ctx);
void closePastDayTables(AppContext& ctx);

// The plans of `day` into area 70 (one blank plan numbered 1 when it has none).
void readPastPlans(AppContext& ctx, const QDate& day);

enum class WaybillLayout { None, Full, Short };
// A plan's view mode: 0 and 1 the whole day, 2 the plan's loads, 3 the plan's loads in
// the short layout; anything else nothing.
WaybillLayout layoutOfMode(int prt);
// Empties area 30 and fills it from the waybill day file of `day` as `prt` says.
WaybillLayout loadPastWaybills(AppContext& ctx, const QDate& day, int code, int prt);
// Empties area 30 and fills it with one truck's waybills of `day`.
void loadTruckWaybills(AppContext& ctx, const QDate& day, const QString& cno);

struct PlanTotals {
    Decimal ye, ch, rest;
    int nuge = 0;
};
PlanTotals pastPlanTotals(AppContext& ctx);

}  // namespace readymix

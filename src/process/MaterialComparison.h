#pragma once
// The material-quantity comparison of a mixer unit's work date: the day's material totals
// of DAYHAB, in inventory units, against what the inventory database (nhnd3) issued that
// day, with the inventory day report of every item on the way. Every table is written
// anew at each run, under dat<hogi>\:
//   SDBF\disp_sup1          the day's batch rows as the batch table holds them
//   SDBF\p1_tt21, p2_tT22   voucher lines of the years before (all entities; the entity's)
//   SDBF\PP21 .. PP24       the day, the running totals, the month, the opening stock
//   SDBF\품목별소모          the partial sums per item code, date and company label
//   SDBF\G_품목별소모        the day report, one row per item code
//   DATA\tot_je             row 1 the day totals, row 2 issued minus weighed
// The day's batch table is only read. Nothing is written when the inventory database
// cannot be reached or one of its queries fails (the box says why).
#include "context/AppContext.h"

#include "common/Decimal.h"

#include <QString>
#include <QStringList>

#include <array>

namespace process {

// The nine materials of g1_data in the order their codes are tried:
// S1 (sand), S2, S3, C1, C2, C3, A1 (AP), A2 (F), A3 (D).
inline constexpr int kMaterials = 9;

// What one run found, for the caller; the tables above hold the same.
struct ComparisonResult {
    std::array<QString, kMaterials> codes;
    std::array<Decimal, kMaterials> issued;       // 당일출고량 of the item of each code
    std::array<Decimal, kMaterials> differences;  // issued minus weighed (sand, AP, F, D)
};

// 재료량합계: the comparison of ctx.state.hogi's work date (start_date, else ddate).
// It runs the inventory day report (매입소모일보) on the way. Leaves disp_sup1, 품목별소모,
// the day report (with 당일재고량) and tot_je open in areas ComparisonRows, Consumption,
// ComparisonReport and ComparisonTotals, for the screen's grids. False when it stopped.
bool 재료량합계(AppContext& ctx, ComparisonResult* result = nullptr);

// 재료량합계1: the day totals summed again from disp_sup1 as the comparison left it, written
// into DAYHAB, and shown as a read-only tot_je without a difference row (area
// area::ComparisonTotals). Nothing in the system runs it.
bool 재료량합계1(AppContext& ctx);

// Names of the result tables, dat<hogi>\...
QString comparisonTable(const QString& hogi);  // DATA\tot_je.DBF
QString comparisonReportTable(const QString& hogi, const QString& name);  // SDBF\<name>.DBF

}  // namespace process

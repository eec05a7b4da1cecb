#pragma once
// The date-range review o_nolo ("송장관리"): the plans and waybills of a range copied
// into the local review tables, the plans' totals and rate, the waybill list's sort
// orders, the row copy and the select-only picks from the lists' cells.
#include "common/Decimal.h"
#include "context/AppContext.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tables { class Cursor; }

namespace status {

inline const QString kReviewPlanTable = QStringLiteral("YEDBF\\TM_YEJUNG.DBF");
inline const QString kReviewWaybillTable = QStringLiteral("SODBF\\TM_SONG.DBF");
inline const QString kReviewPlans = QStringLiteral("TM_YEJUNG");
inline const QString kReviewPlanSums = QStringLiteral("IM_YEJUNG");  // area 17
inline const QString kReviewWaybills = QStringLiteral("IM_SONG");    // area 13
inline constexpr int kReviewPlanSumArea = 17, kReviewWaybillArea = 13;
inline const QString kReviewBadDate = QStringLiteral("확인 할 날자가 올바른 날짜가 아닙니다.");

// A date of the three boxes, none when it is no calendar date.
std::optional<QDate> formDate(int year, int month, int day);

struct ReviewTotals {
    Decimal planned, shipped, remaining;
    QString rate;  // five places, one decimal; "  0.0" when nothing is planned
};
// The rate text: shipped / planned x 100 to a tenth, right-aligned in five places (in
// full when wider); "  0.0" when nothing is planned.
QString reviewRate(const Decimal& planned, const Decimal& shipped);
// The totals of the plans' own ye and ch.
ReviewTotals reviewTotals(const tables::Cursor& plans);
// A total as the boxes show it (99999.99, in full when wider).
QString totalText(const Decimal& d);

// The rebuild: s_date/e_date, start_date/end_date and yy1..dd2 take the range, the
// plans and waybills of the range are read and written into the review tables, which
// are opened again (TM_YEJUNG, IM_YEJUNG in 17, IM_SONG in 13, first rows current).
// False with a message and nothing changed when a read or a write failed.
bool rebuildReview(AppContext& ctx, const QDate& from, const QDate& to);

// The waybill list's header n (1 to 20): 1 to 8 order IM_SONG by their key (stable,
// ascending); 9 to 20 leave the order. Header 1 keeps the current waybill, the others
// go to the first row. The sort key of header n, empty past 8.
QString sortField(int header);
void sortWaybills(AppContext& ctx, int header);

// The row copy: the current row of IM_SONG appended once more; the count text
// "총 n 건" of the table after it.
bool copyWaybillRow(AppContext& ctx);
QString rowCountText(int rows);

// A double-click on a cell of the waybill list (column 1 to 20) or the plan list: the
// form it opens, none for a column without one. The waybill picks set 수정발행 1,
// 임의발행 0, so_pos, LOOK_CODE (column 17: the row's bcode, and moltal 1) and, for the
// car, car_recno at the car's record in im_car (1 when none).
std::optional<QString> waybillPick(AppContext& ctx, tables::Cursor& row, int column);
std::optional<QString> planPick(int column);
// Opens a pick form in select-only mode: it only moves its area's current row.
void openSelectOnly(AppContext& ctx, const QString& screen);

}  // namespace status

#pragma once
// The approval boxes of a printed report: their count and titles per report tag in
// TDBF\SEO (alias chul_seo, area 90), copied into the program-wide 결재 values.
#include "context/AppContext.h"

#include <QString>

namespace waybill {

inline constexpr int kApprovalArea = 90;
inline constexpr int kMostApprovalBoxes = 7;
inline const QString kApprovalCountRange = QStringLiteral("결재칸수는 0부터 7까지 입니다.");

// The program-wide title of box k of a layout with n boxes (1 <= k <= n <= 7), or null.
QString* approvalTitle(ProgramState& state, int n, int k);

// Finds the row of the report tag `finame` (trimmed, letter case counting) in
// chul_seo, appending one with three boxes when there is none, and sets 결재칸수 and
// the titles of that count; a stored count outside 0-7 counts as the nearest bound.
// The row is left current and area 90 selected. Opens chul_seo when it is not open.
void gul(AppContext& ctx);

// The current row of chul_seo: box title i (1-7) and the count. A count that is no
// whole number from 0 to 7 is refused with a box and the row keeps its old count.
void setApprovalTitle(AppContext& ctx, int i, const QString& title);
bool setApprovalCount(AppContext& ctx, const QString& typed);

}  // namespace waybill

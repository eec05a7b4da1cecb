#pragma once
// The console's day totals (tot_yejung): planned, shipped and remaining quantity
// and the number of loads of the working date for the console's product kind.
#include "common/Decimal.h"
#include "context/AppContext.h"

#include <QString>

namespace shipment {

inline const QString kDayWaybills = QStringLiteral("tot_song");
// Written into the main screen's message line when the day cannot be read.
inline const QString kDayReadFailed = QStringLiteral("출하 자료를 읽을 수 없습니다.");

struct DayTotals {
    Decimal ye;       // Text1, every plan whatever its status
    Decimal ch;       // Text2, live waybills
    Decimal jan;      // Text3, ye - ch
    int loads = 0;    // Text4, live waybills
    bool shippedShown = true;  // Text2 and its label; hidden when `bpan` is below '1'
    bool operator==(const DayTotals&) const = default;
};

// A waybill counts unless it is deleted or returned (1) or moved to another plan (5).
inline bool isLive(int chek) { return chek != 1 && chek != 5; }

// Reads the day's waybills into tot_song and rebuilds the plan list (readPlanList),
// sets `v_date`, `oso_tLastModified` and `oye_tLastModified`, and on success puts
// the figures into `shown` and leaves chul_yejung1 selected. When either read
// fails, `shown`, the cursors and the compared totals keep what the last redraw
// left, the main screen's message line says kDayReadFailed, and it returns false.
bool tot_yejung(AppContext& ctx, DayTotals& shown);

}  // namespace shipment

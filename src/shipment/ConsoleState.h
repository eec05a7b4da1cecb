#pragma once
// What the shipment console sets up when it opens and leaves when it closes: the
// program-wide values of its opening, the day-file names and the printed flags of
// the two queues.
#include "context/AppContext.h"

#include <QString>

namespace shipment {

// The console's flag file, present while it is open.
inline const QString kConsoleFlagFile = QStringLiteral("rodod.$$$");

// The opening values: pick modes off, both panel links off, the waybill print
// switch on, the day-file names after today's system date, the period bounds of
// the working date's year, and sj1_prt/sj2_prt from rows 1-12 of ch_ip1 (area 1)
// and ch_ip2 (area 2) where those are open (both left at their first row).
void openConsoleState(AppContext& ctx);

// Closing: the flag file erased and `work` 0.
void closeConsoleState(AppContext& ctx);

}  // namespace shipment

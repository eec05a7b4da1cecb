#pragma once
// The console's two-minute turn: a look at the working date's plans that also
// probes the shipment connection, and a redraw when the day's sums changed.
#include "context/AppContext.h"

#include <functional>

namespace shipment {

inline const QString kProbeCursor = QStringLiteral("tot_yejung");
inline const QString kConnectionLost = QStringLiteral("연결끊김");
// Timer intervals; Timer2 and Timer4 are never enabled and Timer3's turns do nothing.
inline constexpr int kTimer1Ms = 120000, kTimer2Ms = 300, kTimer3Ms = 1000, kTimer4Ms = 15000;

struct TurnOutcome {
    bool skipped = false;      // `work` 1, or the working date is not today
    bool probeFailed = false;  // logged and reconnected once
    int redraws = 0;
};

// Connects again with the firm profile's routines (sql_연결 and db_open for
// profile 1, else sql_연결1 and db_open1). A failed sales connection shows its box
// and returns; it never ends the program.
void reconnect(AppContext& ctx);

// One turn of Timer1. `redraw` is the day-totals redraw; `reconnectWith` replaces
// reconnect() (tests).
TurnOutcome refreshTurn(AppContext& ctx, const std::function<void()>& redraw,
                        const std::function<void(AppContext&)>& reconnectWith = {});

}  // namespace shipment

#pragma once
// up_data and up2_data: remove the queue row at `ip_pos` (`ip_pos2`) of unit 1
// (unit 2); the rows behind it up to row 12 move up one place with their printed
// flags, row 12 keeps its contents. The queue is left selected on its first row.
#include "context/AppContext.h"

namespace waybill {

inline constexpr int kQueueRows = 12;

void up_data(AppContext& ctx);
void up2_data(AppContext& ctx);

}  // namespace waybill

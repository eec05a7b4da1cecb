#pragma once
// Steps of opening and closing a pick-and-edit dialog that are not the dialog's
// own: marker files, the console's and the caller's enabled state, the deferred
// panel steps.
#include "masterdata/PickProtocol.h"

namespace masterdata {

void openingSteps(AppContext& ctx, PickDialog dialog);
void closingSteps(AppContext& ctx, PickDialog dialog);

}  // namespace masterdata

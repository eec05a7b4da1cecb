#pragma once
// What the weighing print dialogs work out: the net weight and the drawn temperature.
#include "common/Decimal.h"
#include "common/Random.h"

namespace waybill {

// Gross less tare, never below 0.
Decimal netWeight(const Decimal& gross, const Decimal& tare);

// A temperature between the limits: in four draws of ten from the upper half
// (min + span/2 x (1 + f)), otherwise from the lower half (min + span/2 x (1 - f)),
// f uniform on [0, 1); to the nearest whole degree.
int drawnTemperature(RandomSource& random, const Decimal& minondo, const Decimal& maxondo);

}  // namespace waybill

#pragma once
// What the vehicle dialog car hands back, and where its callers open it.
#include "context/AppContext.h"

#include <QString>

namespace masterdata {

// The result text of a vehicle: the number as 4 characters, a blank, the driver.
QString vehicleResult(const QString& carNumber, const QString& driver);
// Positions work area 5 on the first vehicle whose number ends with the digits (the
// first vehicle when they are empty or none matches), as the callers do.
void positionVehicle(AppContext& ctx, const QString& digits);
}  // namespace masterdata

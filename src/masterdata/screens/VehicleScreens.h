#pragma once
// Opens the vehicle, driver and sales-staff screens by their system names.
#include "context/AppContext.h"

namespace masterdata {

// FORMS\car, CARENG, SALES and FORM\BHAP.
void registerVehicleScreens(ScreenRegistry& registry);

}  // namespace masterdata

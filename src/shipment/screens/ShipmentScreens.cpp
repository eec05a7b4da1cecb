/*
 * Ties the console's registry key to the function that opens it, so callers reach the screen by
 * key.
 */
#include "shipment/screens/ShipmentScreens.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "shipment/screens/ShipmentConsole.h"

namespace shipment {

void registerShipmentScreens(ScreenRegistry& screens)
{
    screens.add(keys::console, [](AppContext& ctx) { openShipmentConsole(ctx); });
}

}  // namespace shipment

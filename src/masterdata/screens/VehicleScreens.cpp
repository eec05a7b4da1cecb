/*
 * Fills the screen registry with openers, small functions that capture nothing and work on the
 * context handed to them when a screen is opened. Two pass on to an open function; the other two
 * create their window themselves.
 */
#include "masterdata/screens/VehicleScreens.h"
#include "context/RegistryKeys.h"

#include "masterdata/DriverRegister.h"
#include "masterdata/StaffRegister.h"
#include "masterdata/VehicleRegister.h"
#include "masterdata/screens/DriverRegisterScreen.h"
#include "masterdata/screens/MixPicker.h"
#include "masterdata/screens/SalesStaffRegister.h"
#include "masterdata/screens/VehicleStaffRegister.h"

namespace masterdata {

void registerVehicleScreens(ScreenRegistry& registry)
{
    registry.add(keys::carRegister, [](AppContext& ctx) { openVehicleStaffRegister(ctx); });
    registry.add(QStringLiteral("CARENG"), [](AppContext& ctx) {
        auto* screen = new DriverRegister(ctx);
        // show() returns at once and no pointer is kept, so the window has to delete itself on
        // closing.
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    });
    registry.add(keys::mixPicker, [](AppContext& ctx) { openMixPicker(ctx); });
    registry.add(QStringLiteral("SALES"), [](AppContext& ctx) {
        auto* screen = new SalesStaffRegister(ctx);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    });
}

}  // namespace masterdata

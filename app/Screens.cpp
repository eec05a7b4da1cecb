#include "Screens.h"

#include "context/AppContext.h"
#include "masterdata/DialogScreens.h"
#include "masterdata/RegisterScreens.h"
#include "masterdata/VehicleScreens.h"
#include "waybill/screens/LayoutUpkeepTools.h"

void registerScreens(AppContext& ctx)
{
    masterdata::registerRegisterScreens(ctx.screens);
    masterdata::registerDialogScreens(ctx.screens);
    masterdata::registerVehicleScreens(ctx.screens);
    waybill::registerLayoutUpkeepScreens(ctx.screens);
}

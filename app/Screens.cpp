#include "Screens.h"

#include "context/AppContext.h"
#include "masterdata/screens/DialogScreens.h"
#include "masterdata/screens/RegisterScreens.h"
#include "masterdata/screens/VehicleScreens.h"
#include "waybill/Programs.h"
#include "waybill/screens/Designations.h"
#include "waybill/screens/LayoutUpkeepTools.h"
#include "waybill/screens/WeighingPrint.h"

void registerScreens(AppContext& ctx)
{
    masterdata::registerRegisterScreens(ctx.screens);
    masterdata::registerDialogScreens(ctx.screens);
    masterdata::registerVehicleScreens(ctx.screens);
    waybill::registerLayoutUpkeepScreens(ctx.screens);
    waybill::registerWeighingPrintScreens(ctx.screens);
    waybill::registerDesignationScreens(ctx.screens);
    waybill::registerPrograms(ctx);
}

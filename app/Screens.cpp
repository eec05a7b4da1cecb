/*
 * Joins the subsystems to the application context by calling the register functions of masterdata,
 * shipment, waybill, tools, readymix, process, reports and status in turn. Each function is handed
 * the part of the context it fills: the screen registry, the program registry, or the whole
 * context. One item is set directly instead, the report printer, which the shipment code supplies.
 * The context is changed in place and nothing is returned, so the caller finds the result in the
 * object it passed.
 */
#include "Screens.h"

#include "context/AppContext.h"
#include "masterdata/screens/DialogScreens.h"
#include "masterdata/screens/RegisterScreens.h"
#include "masterdata/screens/VehicleScreens.h"
#include "reports/screens/ReportScreen.h"
#include "reports/OrderStorage.h"
#include "reports/screens/OrderSheetScreen.h"
#include "shipment/screens/ReportPrinting.h"
#include "shipment/screens/ShipmentScreens.h"
#include "waybill/Programs.h"
#include "waybill/screens/ConsoleWaybillPage.h"
#include "waybill/screens/Designations.h"
#include "waybill/screens/LayoutUpkeepTools.h"
#include "waybill/screens/RerouteScreen.h"
#include "waybill/screens/SeriesScreen.h"
#include "waybill/screens/PlanLoadsScreen.h"
#include "waybill/screens/OlderWaybillListScreen.h"
#include "waybill/screens/ManualIssuePage.h"
#include "waybill/screens/WeighingPrint.h"
#include "waybill/screens/WaybillListScreen.h"
// tools
#include "tools/screens/CopyScreen.h"
// ready-mix
#include "readymix/PanelLink.h"
#include "readymix/screens/ReadymixConsole.h"
#include "readymix/screens/PastDayViewer.h"
#include "readymix/screens/TripScreens.h"
#include "readymix/screens/TruckStandbyPanels.h"
#include "readymix/screens/WaterTruckScreens.h"
// Production data.
#include "process/screens/ProcessScreen.h"
#include "process/screens/ReadingScreen.h"
#include "process/screens/SetUpScreen.h"
// Status edition.
#include "status/screens/StatusScreen.h"

// The calls report no result, so nothing here can stop halfway on a returned failure. A new
// subsystem is joined by including its header above and adding its call to this list.
void registerScreens(AppContext& ctx)
{
    masterdata::registerRegisterScreens(ctx.screens);
    masterdata::registerDialogScreens(ctx.screens);
    masterdata::registerVehicleScreens(ctx.screens);
    shipment::registerShipmentScreens(ctx.screens);
    // A single slot of the context rather than a registry entry: a later assignment would replace
    // this printer, not add a second one.
    ctx.printReport = shipment::reportPrinter();
    waybill::registerLayoutUpkeepScreens(ctx.screens);
    waybill::registerWeighingPrintScreens(ctx.screens);
    waybill::registerDesignationScreens(ctx.screens);
    // Takes the whole context where its neighbours take only the screen registry, so it can reach
    // other parts of it too.
    waybill::registerPrograms(ctx);
    waybill::registerRerouteScreen(ctx.screens);
    waybill::registerConsoleWaybillPage(ctx);
    waybill::registerWaybillSeriesScreen(ctx.screens);
    waybill::registerPlanLoadsScreen(ctx.screens);
    // The plan loads come in two halves, the screen registered just above and this refresh, which
    // goes among the programs. Both calls are needed to have the pair.
    waybill::registerPlanLoadsRefresh(ctx.programs);
    waybill::registerOlderWaybillListScreen(ctx.screens);
    waybill::registerWaybillListScreens(ctx.screens);
    waybill::registerManualIssueScreens(ctx.screens);
    // tools
    tools::registerToolScreens(ctx.screens);
    tools::registerToolPrograms(ctx.programs);
    // ready-mix: the panel replies bp_comm1/bp_comm2 and the deferred steps prt_chk/prt_chk2
    readymix::registerPrograms(ctx);
    // ready-mix: the console FORM\RCHUL
    readymix::registerReadymixScreens(ctx.screens);
    // Production data.
    process::registerSetUpScreens(ctx.screens);
    process::registerReadingScreens(ctx.screens);
    process::registerProcessScreens(ctx.screens);
    // reports
    reports::registerReportScreens(ctx.screens);
    // reports: the order sheets, their insert programs and make_docu
    reports::registerOrderPrograms(ctx.programs);
    reports::registerOrderSheetScreens(ctx.screens);
    // ready-mix: vehicle trip statistics
    readymix::registerTripPrograms(ctx.programs);
    readymix::registerTripScreens(ctx.screens);
    readymix::registerPastDayViewer(ctx.screens);
    // ready-mix: water-truck lists and the truck standby update
    readymix::registerWaterTruckScreens(ctx.screens);
    // Goes into the program registry, so it needs its own call beside the one for the screens.
    readymix::registerStandbyUpdate(ctx.programs);
    // Status edition: the status screen FORM\nolo and the review o_nolo.
    status::registerStatusScreens(ctx.screens);
}

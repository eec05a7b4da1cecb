#pragma once
// Every name the system opens a screen or a program by. The registering side and
// the opening side both use these, so a name is spelt in one place only.
#include <QString>

namespace keys {

// The ribbon edition's main window and the side-bar work menu.
inline const QString mainWindow = QStringLiteral("FORMS\\main");
inline const QString console = QStringLiteral("FORMS\\rodod");
inline const QString siteRegister = QStringLiteral("FORMS\\현장기초");
inline const QString productRegister = QStringLiteral("FORMS\\규격");
inline const QString carRegister = QStringLiteral("FORMS\\car");
inline const QString reports = QStringLiteral("FORMS\\rview");
inline const QString production1 = QStringLiteral("FORMS\\super");
inline const QString production2 = QStringLiteral("FORMS\\super2");
// Pick lists browse1..browse8 register as FORMS\<name>.
inline QString pickList(const QString& name) { return QStringLiteral("FORMS\\") + name; }

// The main screens of the other editions.
inline const QString statusScreen = QStringLiteral("FORM\\nolo");
inline const QString readymixConsole = QStringLiteral("FORM\\RCHUL");

// The system menus and the settings sub-menu.
inline const QString productionUnit1 = QStringLiteral("dat1\\form\\super");
inline const QString waybillSeries = QStringLiteral("form\\gara_song");
inline const QString waybillList = QStringLiteral("FORM\\SUJUNG");
inline const QString singleWaybill = QStringLiteral("FORM\\nolo_SONG");
inline const QString printItems = QStringLiteral("FORM\\Hoching");
inline const QString programEditor = QStringLiteral("FORM\\EDIT0");
// The daily report screen under the path the ready-mix console and the status review open.
inline const QString reportsForm = QStringLiteral("form\\rview");

// Pick-and-edit dialogs and pickers.
inline const QString clientDialog = QStringLiteral("FORM\\GER");
inline const QString siteDialog = QStringLiteral("FORM\\HYUN");
inline const QString aggregateDialog = QStringLiteral("FORM\\GOL");
inline const QString cementDialog = QStringLiteral("FORM\\SIMENT");
inline const QString admixtureDialog = QStringLiteral("FORM\\HONHWA");
inline const QString vehicleDialog = QStringLiteral("FORM\\car");
inline const QString mixPicker = QStringLiteral("FORM\\BHAP");

// The waybill layout tools, which no screen opens.
inline const QString layoutTidy1 = QStringLiteral("송장파일정리_1호기");
inline const QString layoutTidy2 = QStringLiteral("송장파일정리_2호기");

// Programs run by name: the deferred print steps of the two units.
inline const QString printCheck1 = QStringLiteral("prg\\prt_chk");
inline const QString printCheck2 = QStringLiteral("prg\\prt_chk2");
// The order-number routine make_docu of the report subsystem (class, date yyyy.mm.dd).
inline const QString makeDocu = QStringLiteral("prg\\make_docu");

// Modal windows that open through the modal runner under these names only.
inline const QString transportFirms = QStringLiteral("운반회사");
inline const QString mixBrowse = QStringLiteral("mixbrow");

// The unit-1 waybill issue (arguments: the chosen plan's date yyyy.mm.dd, kind,
// number, entity and plant code, or none; gives the number issued, 0 for the
// duplicate refusal, -1 for a failure) and the queue pops of units 1 and 2.
inline const QString unitOneIssue = QStringLiteral("SONG_PRT");
inline const QString queuePop1 = QStringLiteral("up_data");
inline const QString queuePop2 = QStringLiteral("up2_data");
// The unit-2 waybill issue (no arguments) and the plain-text waybill (argument: the
// buffer, "2" for SONG2_PRT, anything else for song3_prt).
inline const QString unitTwoIssue = QStringLiteral("song2_prt");
inline const QString printData = QStringLiteral("print_data");
// The weighing print dialogs, which no screen opens.
inline const QString weighingPrint1 = QStringLiteral("FORM\\print1");
inline const QString weighingPrint2 = QStringLiteral("FORM\\print2");
inline const QString weighingPrint3 = QStringLiteral("FORM\\print3");
// The designation forms: the ready-mix console's "지정사항" (the display texts are printItems).
inline const QString designations = QStringLiteral("FORM\\지정사항");

// The console's pages that later subsystems fill (3 waybill list, 4 manual issue):
// their opener runs while the console is built, with ctx.rodod set, and puts its
// widget into the console's container named consolePageContainer(n).
inline QString consolePage(int n) { return QStringLiteral("FORMS\\rodod.page%1").arg(n); }
inline QString consolePageContainer(int n) { return QStringLiteral("page%1").arg(n); }
// The waybill list of the console's page 3 rebuilt (grid1_ini), and the loads of the
// plan `yyecode` (car_disp), both from the waybill subsystem.
inline const QString waybillListRebuild = QStringLiteral("prg\\grid1_ini");
inline const QString planLoads = QStringLiteral("FORM\\car_disp");
// Moving a load to another plan (no screen opens it), and the older waybill list
// of the ready-mix edition.
inline const QString reroute = QStringLiteral("FORM\\hoycar");
inline const QString olderWaybillList = QStringLiteral("FORM\\SUJUNG1");
// The vehicle-load list's grid re-read (grid_ini of CDIS_name), run while it is open.
inline const QString planLoadsRefresh = QStringLiteral("FORM\\car_disp.grid_ini");
// The hidden button "영업" of the console's waybill page: the day sent to the other
// sales system.
inline const QString dayTransfer = QStringLiteral("prg\\영업전송");
// The waybill list's delete/restore program for the older list over free tables
// (argument: the key code; result: true when a row was deleted).
inline const QString deleteInput = QStringLiteral("del_input");
// The ready-mix console's vehicle counter step (car number, 'UP' or 'DW').
inline const QString carCounter = QStringLiteral("carupdw");

// The batch-panel reply routines of units 1 and 2 (argument: the text received).
inline const QString panelReply1 = QStringLiteral("bp_comm1");
inline const QString panelReply2 = QStringLiteral("bp_comm2");

// The maintenance tools: the copy from the other plant's server (opened by the
// status screen's hidden "읽기"), and the programs the developer runner starts by hand.
inline const QString copyFromPlant = QStringLiteral("form\\자료읽기");
inline const QString achk = QStringLiteral("achk");
inline const QString sqlConn = QStringLiteral("sql_conn");
inline const QString inpChogi = QStringLiteral("inp_chogi");
// Production data: the reading screens the set-up screens open (instance read_day), and
// the process screens that their "송장입력" opens (instance SSONG_name).
inline const QString readDay1 = QStringLiteral("forms\\read_day");
inline const QString readDay2 = QStringLiteral("forms\\read_day2");
inline const QString processScreen1 = QStringLiteral("FORMS\\SUP_SONG");
inline const QString processScreen2 = QStringLiteral("FORMS\\SUP_SONG2");
// The batch correction windows of the process screens.
inline const QString batchCorrection1 = QStringLiteral("FORMS\\SUP_BROW");
inline const QString batchCorrection2 = QStringLiteral("FORMS\\SUP_BROW2");

// Vehicle trip statistics: the day's trips per vehicle (the ready-mix console's F5 and
// "차량현황"), one vehicle's loads of the day (not the loads list planLoads), the
// past-day viewer (the console's 지난일자보기), and the programs that build the
// statistics tables.
inline const QString vehicleTrips = QStringLiteral("FORM\\차량회전현황");
inline const QString vehicleDayLoads = QStringLiteral("form\\car_disp1");
inline const QString pastDayViewer = QStringLiteral("o_chul1");
inline const QString tripStatistics = QStringLiteral("차량운행현황");
inline const QString waterTripStatistics = QStringLiteral("차량물차운행현황");
inline const QString dayRunTable = QStringLiteral("총차량운행현황");

// The developer tools: the table browser, the layout picker (both opened by the program
// editor, keys::programEditor) and the insert-script generators with their script report2.
inline const QString tableBrowser = QStringLiteral("FORM\\DBF_확인");
inline const QString layoutPicker = QStringLiteral("FORM\\FRX_확인");
inline const QString makeSql = QStringLiteral("make_sql");
inline const QString makeSql1 = QStringLiteral("make_sql1");
inline const QString make2Sql = QStringLiteral("make2_sql");
inline const QString report2 = QStringLiteral("report2");

// The ready-mix console's water-truck lists: the day list o_chul (its hidden 물차 현황)
// and the shipment database's list wator (no screen opens it); the truck standby update
// standbyupdate (arguments: date yyyy.mm.dd, car, plan, waybill, time HHMM, status).
inline const QString waterDayList = QStringLiteral("o_chul");
inline const QString waterRecords = QStringLiteral("wator");
inline const QString standbyUpdate = QStringLiteral("standbyupdate");
// The order sheets, which no menu opens (the opener sets im_ger's row, LOOK_CODE, HEAD
// and form_chk first), and their insert programs (the scratch table current).
inline const QString publicOrders = QStringLiteral("FORM\\관수주문서");
inline const QString privateOrders = QStringLiteral("FORM\\민수주문서");
inline const QString publicOrderInsert = QStringLiteral("SQL\\관수주문서");
inline const QString privateOrderInsert = QStringLiteral("SQL\\민수주문서");
// The status edition's date-range review (no menu opens it; the developer runner lists it).
inline const QString reviewScreen = QStringLiteral("o_nolo");

}  // namespace keys

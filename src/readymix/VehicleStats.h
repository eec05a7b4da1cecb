#pragma once
// Trips and loads per vehicle: the month statistics table TEMP\c_차량일운행, the day
// list TEMP\d_차량일운행, the day's trips per vehicle, one vehicle's loads of the day,
// the day-run table of the shipment database, the per-vehicle totals of a past day
// and the unit totals of the past-day viewer.
#include "common/Decimal.h"
#include "platform/tables/Cursor.h"

#include <QDate>
#include <QString>

#include <memory>

class AppContext;
class ProgramRegistry;

namespace readymix {

inline const QString kTripStatsTable = QStringLiteral("TEMP\\c_차량일운행.DBF");
inline const QString kTripStatsAlias = QStringLiteral("c_차량일운행");
inline const QString kDayListTable = QStringLiteral("TEMP\\d_차량일운행.DBF");
inline const QString kDayListAlias = QStringLiteral("d_차량일운행");
inline const QString kMixDesignTemplate = QStringLiteral("MDBF\\MDESIGN.DBF");

// First and real last day of the month of `day`.
QDate monthStart(const QDate& day);
QDate monthEnd(const QDate& day);
// The working date yydate as a date (invalid when it is none).
QDate workingDate(const AppContext& ctx);

// 차량운행현황: rebuilds TEMP\c_차량일운행 (product kind 1: the month's waybills of area
// 60 per vehicle; otherwise area 4's waybills of vehicles with a load capacity), leaves
// it open and selected at its first row and sets no_recno. Throws tables::Error when
// the table cannot be written.
void 차량운행현황(AppContext& ctx);
// 차량물차운행현황: no counting; the caption and the notice "통과".
void 차량물차운행현황(AppContext& ctx);

// The day's trips per vehicle (차량회전현황): CNO, NAME, 회전수, 출하량 over area 4's
// waybills whose chek is not 1, and in the ready-mix edition the day's unit-2 waybills
// of the shipment database; by car number.
std::unique_ptr<tables::MemoryCursor> dayTrips(AppContext& ctx);

// One vehicle's loads of the day (car_disp1).
struct VehicleLoads {
    QString cno;
    QString phone;
    std::unique_ptr<tables::MemoryCursor> list;  // SAHO, HYUN, BHAP, TIME, LUBE, BNO, chek_cont
    int trips = 0;
    Decimal total;
    QString titleText() const { return cno + QStringLiteral("호(") + phone + u')'; }
    QString tripText() const { return QStringLiteral("총 %1 회").arg(trips); }
};
VehicleLoads vehicleLoads(AppContext& ctx, const QString& cno);

// The day list of the vehicle day list panel: runs 차량운행현황, then builds
// TEMP\d_차량일운행 from areas 5 and 4 and opens it under kDayListAlias. Returns its
// row count.
int buildDayList(AppContext& ctx);
// Vehicles of TEMP\c_차량일운행 with a car number (0 when the table is not there).
int statsVehicleCount(AppContext& ctx);

// 총차량운행현황: makes the day's mix-design file when missing and opens it in area 15
// (mj_data), then writes TEMP\c_차량일운행 in the day-run layout from the shipment
// database's vehicles, waybills and water-truck runs. Throws tables::Error.
void 총차량운행현황(AppContext& ctx);

// The sixteen figures of one truck and driver in the per-vehicle totals panel.
inline constexpr int kVehicleTotalColumns = 16;
// Per truck and driver from the waybills of a period (songjang columns), for `day`
// within it; ordered by truck number. Columns: CNO, NAME, then the fourteen figures
// named as the panel's headers.
std::unique_ptr<tables::MemoryCursor> vehicleTotals(const tables::Cursor& period, const QDate& day);
// The period's waybills and water-truck runs of the panel, read from the shipment
// database (from the month's first day to `day`). Throws tables::Error.
std::unique_ptr<tables::MemoryCursor> periodWaybills(AppContext& ctx, const QDate& day);
std::unique_ptr<tables::MemoryCursor> periodWaterRuns(AppContext& ctx, const QDate& day);

// Unit totals of the past-day viewer over waybills in the day file's record.
struct UnitTotals {
    Decimal m3[2];
    int trips[2] = {0, 0};
    Decimal m3Sum() const { return m3[0] + m3[1]; }
    int tripSum() const { return trips[0] + trips[1]; }
};
UnitTotals unitTotals(const tables::Cursor& waybills);
// The unit of a waybill's bno: 1 when it reads as an odd number, else 2.
int unitOf(const QString& bno);

// Registers 차량운행현황, 차량물차운행현황 and 총차량운행현황 (no arguments).
void registerTripPrograms(ProgramRegistry& registry);

}  // namespace readymix

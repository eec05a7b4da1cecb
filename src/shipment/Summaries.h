#pragma once
// The three lists of the working date's waybills beside the console's pages: the
// loads of one plan, the vehicles of the day, and the loads of one vehicle. Each
// fill reads the waybills afresh and writes its scratch table in temp\.
#include "context/AppContext.h"
#include "shipment/PlanRecord.h"

#include <QString>

namespace shipment {

inline const QString kPlanLoads = QStringLiteral("TO_거래처별송장");
inline const QString kCarDayStep = QStringLiteral("car_resu1");
inline const QString kCarDay = QStringLiteral("car_resu");
inline const QString kCarLoads = QStringLiteral("CAR_myResult1");
inline const QString kCarMatches = QStringLiteral("c_차량");
// Shown when a scratch table in temp\ cannot be written; the list stays empty.
QString scratchFailedText(const QString& table, const QString& why);

struct ListFill {
    bool filled = false;  // the cursor is placed under the list's alias
    int startRow = 0;     // the row the list opens on (1-based; 0 for none)
    QString carNo;        // per-plan list: 차번호 of the starting row
};

// 거래처별출하현황1: the live waybills of the plan (its own kind, entity and
// plant) in time order, numbered and with a running total. A plan number 0 fills nothing.
ListFill planLoads(AppContext& ctx, const PlanKey& plan);
// 차량운행내역: one row per car number and driver of the day's live waybills of
// every kind: loads, trips, first time; `saho` from the last waybill in (time, cono) order.
ListFill carDay(AppContext& ctx);
// 차량별출하현황1: the day's live waybills of the car number, by time and client.
ListFill carLoads(AppContext& ctx, const QString& carNo);

// The 차번호 search: the day's vehicles (car_resu) whose code contains `text`
// (a text that begins with a digit) or whose driver name contains it, by name;
// with several the pick list browse8 chooses. Sets `look_code`; fills `carNo` and
// `driver` (both empty without a match) and then the per-vehicle list.
void searchCar(AppContext& ctx, const QString& text, QString& carNo, QString& driver);

// HHMM text as HH:MM.
QString clockText(const QString& hhmm);

}  // namespace shipment

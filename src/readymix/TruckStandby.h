#pragma once
// The trucks' standby queue in the truck dispatch database (nhndTruck): the view
// t대기차량 over CarWork in area 81 (c_TCarWork), re-sequencing from a start truck, the
// change marker, the edits of car_status and car_edit, and standbyupdate.
#include "context/AppContext.h"
#include "platform/sql/ConnectionSettings.h"
#include "platform/sql/Connections.h"

#include <QString>

#include <functional>

namespace sql { class BufferedCursor; }

namespace readymix {

inline const QString kTruckServerTitle = QStringLiteral("Server Connect Error");
inline const QString kTruckServerMissing = QStringLiteral("배차 서버에 연결할 수 없습니다.");
inline const QString kNotTodaysTruck = QStringLiteral("금일 운행 차량이 아님니다");
inline const QString kSavedEdit = QStringLiteral("수정 저장되었습니다.");
inline const QString kUnknownStartTruck = QStringLiteral("등록되지 않은 차량번호 입니다.");
inline const QString kStartTruckError = QStringLiteral("SQL ERROR ");
inline constexpr int kStandbyArea = 81;
inline constexpr int kDispatchedOrder = 990;
inline constexpr int kKeptOrder = 900;  // queue numbers from here on keep their place
inline constexpr int kStartTruckRetryMs = 3000;

// The connection the [nhndTruck] section calls for: its server through ODBC, else the
// embedded truck.db of the working folder.
sql::ConnectionSpec truckSpec(const WorkFolder& folder, const sql::ServerSettings* routine);
// nhndtruck, connected on first use (the embedded file brought to its last step). 0 after
// "배차 서버에 연결할 수 없습니다." with the driver's lines, titled "Server Connect Error".
int truckHandle(AppContext& ctx);
sql::Connection* truckConnection(AppContext& ctx);

// The working date yyyy.mm.dd with dashes, as PlanDate holds it.
QString truckPlanDate(const ProgramState& s);

// Option n of a status group is the code (n - 1) * 10 in two digits; a code loads
// option (its value / 10) + 1.
QString statusCode(int option);
int statusOption(const QString& code);

// ---- t대기차량 in area 81
// Reads every CarWork row again into area 81, keeping its filter and order. False after
// the failure box (no database, no table): the area then holds no rows.
bool requeryStandby(AppContext& ctx);
sql::BufferedCursor* standbyRows(AppContext& ctx);
// Today's waiting trucks ("10") by StandbyOrder, then TagTime.
void filterWaiting(AppContext& ctx);
// Every row of every date and status, by PlanDate and CarNo (the maintenance view).
void showAllStandby(AppContext& ctx);
// Stores the changed rows by PlanDate and CarNo; a row another station changed meanwhile
// is told and not written. False after the failure box.
bool storeStandby(AppContext& ctx, bool currentOnly);

// ---- re-sequencing and the change marker
enum class Resequence { Nothing, Unknown, Done, Failed };
// cmd시작차량정렬: the ring rotated to start at `startCar`, today's queue numbers below 900
// set from it and the change marked, all in one write transaction on `c`; `clock` is
// the marker's time hh:mm:ss. On failure nothing of it stays and c.lastError() says why.
Resequence resequence(sql::Connection& c, const QString& startCar, const QString& planDate, const QString& clock);
// The same on nhndtruck with the operator's boxes (the refusal, the driver's lines).
Resequence resequence(AppContext& ctx, const QString& startCar);
// The DataUpdated row 'CarWork' set to the clock's time. False after the failure box.
bool markStandbyChanged(AppContext& ctx);
// The start truck's number from Conf_Config; false when the read failed.
bool readStartTruck(sql::Connection& c, QString* car);

// ---- car_status and car_edit
struct TruckEntry {
    bool found = false;
    int recno = 0;
    QString car, driver;
    int order = 0;
    int option = 1;
    int dayTotal = 0, real = 0, added = 0;
};
// Today's row of `car` (trimmed) among area 81's rows, whatever the area's filter.
TruckEntry findTodaysTruck(AppContext& ctx, const QString& car);

struct TruckEdit {
    QString car, driver;
    int order = 0;
    int option = 1;
    int real = 0, added = 0;
};
enum class EditResult { Saved, NotFound, Failed };
// car_status: queue number and status of the row of `car`.
EditResult saveTruckStatus(AppContext& ctx, const QString& car, int order, int option);
// car_edit: the row of `hostCar` rewritten from `edit`; the change of its day total carried
// into the same truck's later rows of the same month (found by `hostCar`).
EditResult saveTruckEdit(AppContext& ctx, const QString& hostCar, const TruckEdit& edit);

// standbyupdate: the truck of today's queue marked dispatched (status, 990, waybill).
// Empty status: "20"; time HHMM -> HH:MM:00. `rowChanged` is the list panel's row change,
// run when the truck was found (null: no list). Not found: Text27 of the main screen.
struct Dispatch {
    QString date;  // the waybill's date (yyyy.mm.dd); the working date is the day looked at
    QString car;
    QString plan;
    QString invoice;
    QString time;
    QString status;
    bool keepInvoice = false;  // no plan or waybill given: InvoiceNo and PlanNo stay
};
bool standbyupdate(AppContext& ctx, const Dispatch& d, const std::function<void()>& rowChanged = {});

}  // namespace readymix

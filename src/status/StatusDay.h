#pragma once
// The status screen's day as data: the plans and waybills of the working date in
// areas 10 and 4, the plan list's order and colours, the waybill list of the
// selected plan, the day's figures and the two-minute refresh tick.
#include "common/Decimal.h"
#include "context/AppContext.h"
#include "shipment/PlanList.h"
#include "shipment/PlanRecord.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace tables { class Cursor; }

namespace status {

inline const QString kPlanView = QStringLiteral("chul_yejung");
inline const QString kWaybillView = QStringLiteral("chul_song");
inline const QString kWaybillList = QStringLiteral("TO_거래처별송장");
inline const QString kHeading = QStringLiteral("Pellan아스콘 현황");
inline const QString kMainForm = QStringLiteral("NOLO");
// The refresh tick's interval.
inline constexpr int kTickMs = 120000;

// The figures of the total boxes.
struct DayFigures {
    Decimal planned;    // Text3: ye of the entity's plans
    Decimal shipped;    // Text4, Text13, Text21: lube of the entity's live waybills
    Decimal remaining;  // Text6: planned - shipped, below 0 when over
    Decimal rate;       // Text7: two places, not capped
    int trips = 0;      // Text1, Text15, Text22: unit-1 waybills not deleted
    bool operator==(const DayFigures&) const = default;
};

// shipped / planned x 100 to two places, halves away from zero; 0.00 when nothing is planned.
Decimal shippingRate(const Decimal& planned, const Decimal& shipped);
// The figures of the plans and waybills read, counting only rows of `entity`.
DayFigures dayFigures(const tables::Cursor& plans, const tables::Cursor& waybills, const QString& entity);
// A waybill counts in the trips when its unit (bno) is odd and it is not deleted (chek 1).
bool countsAsTrip(const QString& bno, int chek);
// The day's highest waybill number of the entity, 0 for none.
int highestCono(const tables::Cursor& waybills, const QString& entity);
// The highest plan number of the entity's plans, of every kind, plus one.
int nextPlanNumber(const tables::Cursor& plans, const QString& entity);

// The plan list's order: running plans, then 대기, then 완료; by number within each.
QString planOrderKey(const tables::Cursor& plan);
// Row colours: the selected row cyan, 대기 light grey, 완료 grey, the rest white.
shipment::Rgb planColour(const QString& sta_time, bool selected);
// The column 비고: h_tel trimmed, ", " and remk; only remk when h_tel is empty.
QString remarkText(const QString& h_tel, const QString& remk);
// A 비고 cell left with this text runs the plan's completion.
bool runsCompletion(const QString& cell);

// The date box: "yyyy.mm.dd 자료 보기"; what was typed, read from its first ten characters.
QString workDateText(const QDate& day);
std::optional<QDate> readWorkDate(const QString& box);
inline const QString kBadDate = QStringLiteral("날짜를 확인하세요. (yyyy.mm.dd)");

// `work` as the plan-entry panel's events leave it.
enum class WorkEvent { ScreenStart, NameBoxEntered, NameBoxLeft, ProductPickClosed, RegisterPressed, ModifyConfirmed,
                       ModeBoxClicked };
int workAfter(WorkEvent event, int work);

// ---- the day's areas

// Re-reads the plans of the working date into area 10, narrowed to the station's
// entity and in the plan list's order. 1, or negative with the rows kept.
int readPlans(AppContext& ctx);
// Re-reads the waybills of the working date into area 4. 1 or negative.
int readWaybills(AppContext& ctx);
// Narrows area 10 to the entity and orders it, as readPlans leaves it (after another read).
void orderPlans(AppContext& ctx);
// Stores a 첫차 typed into the plan list (buf_mode) when a row holds one. False when the
// store failed; `error` then says why.
bool storeTypedFirstTrucks(AppContext& ctx, QString* error = nullptr);

// The key of the plan list's current row, none at its end.
std::optional<shipment::PlanKey> currentPlan(AppContext& ctx);
// Builds TO_거래처별송장 from area 4 as read: the live waybills of the plan's full key,
// by client name, site name and time, the latest one current.
void buildWaybillList(AppContext& ctx, const std::optional<shipment::PlanKey>& plan);
// Puts the plan list back on the plan of `key` while it is listed, else on record
// `recno`, else (the list got shorter) on its last row; an empty list has no current
// row. Returns the record made current (0 none).
int goBackTo(AppContext& ctx, const std::optional<shipment::PlanKey>& key, int recno);

// What one tick does; the screen fills in the redraws.
struct TickSteps {
    std::function<void()> letGo;         // grids let go of their cursors before a read
    std::function<void()> vehiclePanel;  // the vehicle panel's rebuild
    std::function<void()> totals;        // tot_yejung
    std::function<void()> planList;      // 그리드_ini
    std::function<void()> waybillList;   // 거래처별출하현황 on the waybills just read
    std::function<void(const QString&)> message;  // Text5
};
struct TickOutcome {
    bool skipped = false;     // `work` 1
    bool newWaybill = false;  // the highest number changed: totals and panel redrawn
    bool readFailed = false;  // the lists and figures kept, the message shown
};
TickOutcome refreshTick(AppContext& ctx, const TickSteps& steps);

}  // namespace status

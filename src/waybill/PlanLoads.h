#pragma once
// The loads of one plan (car_disp): the plan's waybills of the working date as a
// list, single values corrected in place, the trips and running totals recounted
// into the waybills and the plan, and a range of the list reissued.
#include "context/AppContext.h"
#include "common/Decimal.h"
#include "platform/tables/Cursor.h"
#include "shipment/PlanRecompute.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace waybill {

inline const QString kLoadsFlagFile = QStringLiteral("CARDISP.$$$");
inline const QString kLoadsFlagText = QStringLiteral("Ye_R");
inline const QString kProblemMarker = QStringLiteral("문제송장확인.chk");
inline const QString kLoadsTitle = QStringLiteral("아니오 예");
inline const QString kRecountQuestion = QStringLiteral("누계 및 차대수 전체를 수정 하시겠습니까?");
inline const QString kRangeRefused = QStringLiteral("입력을 다시해주십시요.");

// How a column of the list takes input.
enum class Entry { None, Stored, Typed };

// One column of the grid: header, field of the list, entry, and for the stored
// columns the rule the typed value must keep.
struct LoadColumn {
    QString header;
    QString field;
    Entry entry = Entry::None;
};
// The 16 columns in their order.
const QList<LoadColumn>& loadColumns();

// The product kind the list works on: the console's, 1 where it is unset.
int loadsJepumJong(const ProgramState& state);

// The list of plan `yyecode`: one row per listed waybill in the list's order; the
// record number is the row number shown in "No".
struct PlanLoads {
    int code = 0;
    int hon = 0;
    QDate date;
    bool byNumber = false;             // "송장번호로 정렬"
    bool planFound = false;            // a plan of that number exists on the working date
    shipment::PlanOwner owner;         // the plan's entity and plant
    std::unique_ptr<tables::MemoryCursor> list;
    Decimal total;                     // sum of the listed loads
    int count = 0;
    // The header boxes, from the first row.
    QString scode, saho, hcode, hyun, bcode, bhap;
};

// Re-reads the waybill view chul_song and rebuilds the list of plan `code` (the
// plan's own entity and plant when it exists), without deleted waybills (chek 1).
// False with `error` when the view or the plan could not be read; the list then
// keeps what it held.
bool rebuildPlanLoads(AppContext& ctx, PlanLoads& loads, QString* error = nullptr);

// Row (record number) of waybill `cono` in the list, 0 when it is not listed.
int rowOfWaybill(const PlanLoads& loads, int cono);
// The stored waybill's full key of list row `row`.
WaybillRowKey keyOfRow(const PlanLoads& loads, int row);

// Checks a value typed into stored column `field` against the column's rule. Empty
// when it fits, with `value` the value to store; else the message for the stop box,
// which names the column.
QString checkCell(const QString& field, const QString& typed, QVariant& value);

// Writes one checked value into the stored waybill at `key`. 1 when a row took it;
// 0 when no stored waybill has the key; negative when the statement failed.
int storeCell(AppContext& ctx, const WaybillRowKey& key, const QString& field, const QVariant& value,
              QString* error = nullptr);

// The carrier of the stored waybill at `key`: m_bcode and m_bhap. 1, 0 or negative
// as storeCell.
int storeCarrier(AppContext& ctx, const WaybillRowKey& key, const QString& code, const QString& name,
                 QString* error = nullptr);

enum class RecountOutcome { Declined, PlanMissing, Done, Failed };
struct Recount {
    RecountOutcome outcome = RecountOutcome::Declined;
    int nuge = 0;   // loads counted
    Decimal ch;     // their tonnage
};
// The recount: asks first; visits the list's rows in their order and numbers the
// live waybills (neither 1 nor 5) 1, 2, 3 ... with their running tonnage, then
// writes the count, the sum and the remainder into the plan, all in one
// transaction. Rows of status 5 stay listed and keep their numbers. The list is
// rebuilt afterwards with the row of `currentCono` current (returned row, 0 none).
Recount recount(AppContext& ctx, PlanLoads& loads, int currentCono, int* currentRow = nullptr);

// The reissue question for rows `from` to `to`.
QString rangeQuestion(int from, int to);
struct RangeReissue {
    bool refused = false;    // a reversed range
    bool declined = false;
    QList<int> printed;      // waybill numbers sent to the printer, in order
};
// Reissues list rows `from` to `to` that exist: each stored waybill gets chek 2 "재발"
// (a moved one, chek 5, keeps its status), goes into the reprint buffer song3_prt
// with the car of its plan's previous trip, the vehicle's tare and registration,
// and prints with the layout of its own product. The list is rebuilt afterwards.
RangeReissue reissueRange(AppContext& ctx, PlanLoads& loads, int from, int to);

// Opening: work 1, isediting false, the flag file written.
void openPlanLoads(AppContext& ctx);
// Every close: the plan recomputed from its live waybills, the flag file erased and
// work 0. The recompute's result (1 or negative).
int closePlanLoads(AppContext& ctx, const PlanLoads& loads);

}  // namespace waybill

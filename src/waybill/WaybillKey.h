#pragma once
// The full key of a stored waybill and the statements every correction screen
// runs on one waybill: its status word and whether a number is free.
#include "context/AppContext.h"
#include "shipment/PlanRecompute.h"

#include <QDate>
#include <QString>
#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <utility>

namespace sql { class Connection; }
namespace tables { class Cursor; }

namespace waybill {

// The condition on all six parts of the key; the values come from waybillKeyValues.
inline const QString kWaybillKeyCondition = QStringLiteral(
    " where date = ?date and code = ?code and cono = ?cono and hon = ?hon and 법인코드 = ?entity and 공장코드 = ?plant");

// The key of the waybill row at the cursor's current record (a songjang row, the
// views over it or the reprint buffer; missing fields are left empty).
WaybillRowKey waybillKeyOf(const tables::Cursor& row);
// ?date, ?code, ?cono, ?hon, ?entity and ?plant.
QVariantMap waybillKeyValues(const WaybillRowKey& key);
// The plan the waybill belongs to (its entity, plant and kind), for the recompute.
shipment::PlanOwner ownerOf(const WaybillRowKey& key);

// Status words written with the codes of `chek`.
inline const QString kWordDeleted = QStringLiteral("삭제");
inline const QString kWordRestored = QStringLiteral("복구");
inline const QString kWordReissued = QStringLiteral("재발");
inline const QString kWordCorrected = QStringLiteral("수정");
inline const QString kWordMoved = QStringLiteral("회차");

// Sets `chek` and `chek_cont` of the waybill at `key` on the shipment database.
// 1 or negative; `changed` receives the number of rows written (0 when none had the key).
int setWaybillStatus(AppContext& ctx, const WaybillRowKey& key, int chek, const QString& word, int* changed = nullptr);

// What the operator does to a stored waybill.
enum class WaybillAction {
    Delete,         // chek 1 삭제
    Return,         // a load returned from the site: chek 1 회차, with the reason in remk
    Restore,        // chek 0 복구
    Reissue,        // chek 2 재발; a dead waybill is reprinted as it stands
    MarkCorrected,  // chek 3 수정 before the corrected issue
    Correct,        // new values into the waybill; the status stays
    Move,           // chek 5 회차: the load moved to another plan
};

// What an action does to a waybill stored with status `chek` and word `word`. A load
// moved to another plan (5 "회차") counts there and is never revived, deleted or moved
// again; other dead ones (1, and 5 with another word such as "탕수") can be restored.
struct StatusRule {
    enum Kind { Write, Keep, Refuse };
    Kind kind = Keep;
    int chek = -1;           // the status written; -1 keeps the stored one
    QString word;            // chek_cont written with it
    QString refusal;         // the operator's message when refused
    bool recompute = false;  // the plan's totals are computed afresh
};
StatusRule statusRule(WaybillAction action, int storedChek, const QString& storedWord);
// A load moved to another plan: 5 "회차".
bool isMoved(int chek, const QString& word);

inline const QString kWaybillGone = QStringLiteral("송장을 찾을 수 없습니다. 다른 곳에서 바뀌었을 수 있습니다.");

// The outcome of changeWaybill.
struct WaybillChange {
    enum Outcome { Done, Unchanged, Refused, NotFound, Failed };
    Outcome outcome = Failed;
    int storedChek = 0;  // the status found in the transaction
    QString message;     // the refusal or the failure
};

// Statements that belong to the change (a correction's values), run after the rule
// allowed it: `stored` is the waybill as read in the transaction. 1 or negative.
using WaybillWork = std::function<int(sql::Connection& c, const tables::Cursor& stored)>;

// Every change to a stored waybill: in one write transaction on the shipment database
// reads the waybill at `key`, decides by its stored status (statusRule), runs `work`,
// writes the status (and `remark` into remk when given), and recomputes the plans it
// counts on: its own and `otherPlans` (a plan the correction moved it to). A refusal
// or any failure writes nothing. The day totals are redrawn after a change. No message.
// Where the station keeps its day's waybills in the day files (keepsDayFiles) the change
// is changeDayWaybill's; `work` (statements) cannot run there and fails.
WaybillChange changeWaybill(AppContext& ctx, const WaybillRowKey& key, WaybillAction action,
                            const WaybillWork& work = {}, const QString* remark = nullptr,
                            const QList<int>& otherPlans = {});
// The same on the shipment database whatever the station keeps.
WaybillChange changeShipmentWaybill(AppContext& ctx, const WaybillRowKey& key, WaybillAction action,
                                    const WaybillWork& work = {}, const QString* remark = nullptr,
                                    const QList<int>& otherPlans = {});

// Field values a correction writes into a waybill of the day file.
using WaybillValues = QList<std::pair<QString, QVariant>>;
// The same rule on the day files (waybills in area 4, plans in area 10), under both files'
// locks: the waybill's rows at the full key are read, statusRule decides on the stored
// status, every plan to recompute must be in the day plan file, and only then `values`,
// the status and `remark` are written and the plans counted afresh (recomputeDayPlan).
// A refusal, a missing waybill or plan writes nothing.
WaybillChange changeDayWaybill(AppContext& ctx, const WaybillRowKey& key, WaybillAction action,
                               const WaybillValues& values = {}, const QString* remark = nullptr,
                               const QList<int>& otherPlans = {});

// Whether any waybill of `date` and kind `hon` (every status, every entity) has
// number `cono`. A failed read counts as taken, so nothing is renumbered onto it.
bool waybillNumberTaken(AppContext& ctx, const QDate& date, int hon, int cono);

}  // namespace waybill

#pragma once
// The full key of a stored waybill and the statements every correction screen
// runs on one waybill: its status word and whether a number is free.
#include "context/AppContext.h"
#include "shipment/PlanRecompute.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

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

// Whether any waybill of `date` and kind `hon` (every status, every entity) has
// number `cono`. A failed read counts as taken, so nothing is renumbered onto it.
bool waybillNumberTaken(AppContext& ctx, const QDate& date, int hon, int cono);

}  // namespace waybill

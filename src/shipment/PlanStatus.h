#pragma once
// The status group beside the plan list: a plan's status, its deletion with its
// waybills, and its carry-over to another date.
#include "context/AppContext.h"
#include "shipment/PlanRecord.h"

#include <QString>

#include <functional>

namespace shipment {

// STA_TIME codes of the buttons "완료", "대기" and "시작".
inline const QString kStatusDone = QStringLiteral("2");
inline const QString kStatusWaiting = QStringLiteral("1");
inline const QString kStatusStarted = QString();

inline const QString kDeleteDone = QStringLiteral("삭제 완료!");
inline const QString kNothingToDelete = QStringLiteral("삭제할 예정이 없습니다.");
inline const QString kCarryDateBad = QStringLiteral("이월일자를 확인하세요.");

// The first deletion question for plan `number`.
QString deleteQuestion(int number);

// "완료", "대기", "시작" on the plan at `key`: the asphalt build writes the status,
// other builds write nothing; then the plan list is rebuilt with that plan current
// and `work` is 0. 1, or negative when the write failed.
int setPlanStatus(AppContext& ctx, const PlanKey& key, const QString& code);

enum class DeleteResult {
    Declined,   // No at the first question
    Kept,       // No at the second question (the group stays shown)
    Deleted,
    NotFound,   // no such plan any more; nothing changed
    Failed,
};
// "예정삭제" on the plan at `key` with shipped quantity `ch`: marks its waybills
// deleted and deletes it in one transaction. `redraw` (the day totals) runs after a
// deletion. `work` ends at 0.
DeleteResult deletePlan(AppContext& ctx, const PlanKey& key, const Decimal& ch, const std::function<void()>& redraw);

// "예정이월": a copy of the plan at `key` on the date typed in `target` (yyyy.mm.dd
// or yyyy-mm-dd), numbered above every plan of that date. 1 on success; the
// failures have told the operator. `work` ends at 0.
int carryOver(AppContext& ctx, const PlanKey& key, const QString& target, int* newNumber = nullptr);

}  // namespace shipment

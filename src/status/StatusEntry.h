#pragma once
// The status screen's plan entry: its nine boxes, the plan that modify mode holds,
// registration under a number taken inside the insert's transaction, modification of
// the held plan only, the quantity cap's notices and the deletion of the selected plan.
#include "common/Decimal.h"
#include "context/AppContext.h"
#include "shipment/PlanRecord.h"

#include <QString>

#include <functional>
#include <optional>

namespace tables { class Cursor; }

namespace status {

struct EntryBoxes {
    QString 거래처코드, 거래처명, 현장코드, 현장명, 규격코드, 규격명;
    Decimal 예정량;
    QString 비고, 첫차;
    bool operator==(const EntryBoxes&) const = default;
};

struct StatusEntry {
    EntryBoxes boxes;
    bool modifyTicked = false;             // check box 예정수정
    std::optional<shipment::PlanKey> held;  // the plan that filled the boxes in modify mode
};

enum class EntryOutcome {
    Refused,    // a notice; nothing stored
    Cancelled,  // No at the question
    Stored,
    Gone,       // the held plan is no longer there; the boxes keep their text
    Failed,     // a notice; nothing stored, the boxes kept
};

// Texts of the panel.
inline const QString kEntryTitle = QStringLiteral("종료 확인");
inline const QString kPlanGone = QStringLiteral("수정할 예정이 없습니다. 삭제되었거나 번호가 바뀌었습니다.");
inline const QString kNoPlanHeld = QStringLiteral("수정할 예정을 목록에서 선택하세요.");
inline const QString kStoreFailed = QStringLiteral("예정 저장 실패!");
QString storedUnderText(int number);  // a registration stored under another number than shown

// Empties the nine boxes, the quantity to 0.
void clearBoxes(EntryBoxes& boxes);
// Modify mode's row change: the boxes from the plan at the cursor, the plan held, v_mg
// (with v_mg_scode) from the plan's class.
void fillFromPlan(AppContext& ctx, StatusEntry& entry, const tables::Cursor& plan);

struct Registered {
    EntryOutcome outcome = EntryOutcome::Refused;
    int number = 0;  // the number stored
};
// "예정등록": always a new plan of the working date, numbered as the entity's highest plan
// number of that date, every kind, plus one; `shown` is the number the message line
// showed, and a different stored number is told. The boxes are emptied after a store.
Registered registerPlan(AppContext& ctx, StatusEntry& entry, int shown);
// "예정수정": the held plan's columns rewritten, its key and totals' ch kept, no waybill changed.
EntryOutcome modifyPlan(AppContext& ctx, StatusEntry& entry);

// The quantity cap when 예정량 is left (client codes beginning with '2' or '3'): the notice
// titled "확인" every time, then the refusal and the box set to the cap when over it.
void quantityLeft(AppContext& ctx, StatusEntry& entry);
QString exceedText(const Decimal& cap);

}  // namespace status

#pragma once
// The plan entry page's data: its boxes, the plan they were loaded from, and the
// registration, modification, loading and clearing that the page's buttons run.
#include "common/Decimal.h"
#include "context/AppContext.h"
#include "shipment/PlanRecord.h"

#include <QString>

#include <optional>

namespace tables { class Cursor; }

namespace shipment {

inline const QString kPlanView = QStringLiteral("chul_yejung");

// What the page's boxes hold.
struct PlanForm {
    int number = 1;  // plan-number box
    QString clientCode, clientName, siteCode, siteName, productCode, productText;
    Decimal ye, ch, jan;
    int nuge = 0;
    QString remark;       // 비고
    int temperature = 160;
    bool modify = false;  // check box 예정수정
};

// The page: its boxes and what the last load or client pick brought in.
struct PlanEntry {
    PlanForm form;
    // The plan the boxes were loaded from, and its totals and class as loaded.
    std::optional<PlanKey> loaded;
    Decimal loadedCh;
    int loadedNuge = 0;
    // The class of the client picked from the list, and that client's code.
    QString pickedMg, pickedClient;
};

enum class EntryResult {
    Refused,    // a notice; nothing changed
    Cancelled,  // No at the question
    Stored,
    Failed,     // a notice; nothing written, the page kept
};

// Texts of the page.
inline const QString kEntryTitle = QStringLiteral("종료 확인");
inline const QString kModifiedElsewhere = QStringLiteral("다른 곳에서 변경된 예정입니다. 다시 불러오세요.");
inline const QString kModifyFailed = QStringLiteral("수정 실패!");
inline const QString kRegisterFailed = QStringLiteral("예정등록실패");

// The button "예정등록". The number is taken when the row is stored (the highest
// of the working date and kind, every entity, plus one); the box shows it.
EntryResult registerPlan(AppContext& ctx, PlanEntry& page);
// The button "예정수정" on the plan of the number in the box.
EntryResult modifyPlan(AppContext& ctx, PlanEntry& page);

// Fills the boxes from the plan at the cursor's current row (the number box too
// when `withNumber`), and remembers it as the loaded plan.
void loadPlan(PlanEntry& page, const tables::Cursor& plans, bool withNumber = true);
// Empties the boxes but the number box and the check box.
void clearPage(PlanEntry& page);
// A click on the check box: with `work` 0 it loads the plan list's current plan,
// with `work` 1 it clears the page.
void checkBoxClicked(AppContext& ctx, PlanEntry& page);
// Enter in the plan-number box while the check box is ticked.
void numberEntered(AppContext& ctx, PlanEntry& page);
// A selection in the plan list while the check box is ticked.
void planSelected(AppContext& ctx, PlanEntry& page);
// A client chosen from the pick list, with its class.
void clientPicked(PlanEntry& page, const QString& code, const QString& name, const QString& mgcode);

// Enter in 거래처명: the client pick (browse1); the boxes take the chosen client.
void pickClient(AppContext& ctx, PlanEntry& page);
// Enter in 현장명: the site pick of the client (browse2); the boxes and 비고 take
// the chosen site, and unless the check box is ticked 예정량 goes back to 0.
void pickSite(AppContext& ctx, PlanEntry& page);
// Enter or double-click in 규격코드 (byName false) or 규격명: the products of the
// product set whose code or name holds the box's text, in browse3 over
// bhap_Search1; the boxes take the chosen product (90 positions of its text from
// the code box, all 95 from the name box).
inline const QString kProductPick = QStringLiteral("bhap_Search1");
void pickProduct(AppContext& ctx, PlanEntry& page, bool byName);

// The class and order number a new plan of `client` takes.
QString newPlanMg(const AppContext& ctx, const PlanEntry& page);
QString newPlanOrderNo(const AppContext& ctx, const QString& client);

// Makes the plan list's current row the plan of that number (past the last when none).
bool goToPlan(AppContext& ctx, int number);
// Makes the plan of `key` current in the plan list; when it is not listed, the plan
// of that number (goToPlan). False when neither is there.
bool goToPlanKey(AppContext& ctx, const PlanKey& key);

}  // namespace shipment

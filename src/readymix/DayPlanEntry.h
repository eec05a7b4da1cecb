#pragma once
// The plan-entry panel yej_input of the ready-mix console: a new plan of the working date
// registered into the day plan file (area 10, YEDBF\YE<yymmdd>), one modified, or one
// without shipments deleted. A new plan is numbered and appended under the file's lock,
// so two stations never take one number. The panel's widgets are in
// screens/PlanEntryPanel; here are its boxes as values and what its boxes and buttons do.
#include "common/Decimal.h"
#include "context/AppContext.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tables { class Table; }

namespace readymix {

// What the console does for the panel.
class PlanPanelHost {
public:
    virtual ~PlanPanelHost() = default;
    virtual void tot_yejung() = 0;
    virtual void refreshPlanGrid() = 0;
    // Check4 unticked and its click run: plan work ends and the panel is hidden.
    virtual void endPlanWork() = 0;
};

// The panel's boxes (their control names beside them).
struct PlanBoxes {
    QString title;                         // Text1: kNewPlanTitle or kModifyPlanTitle
    int number = 0;                        // Text17
    QString clientCode, clientName;        // Text18, Text19
    QString siteCode, siteName;            // Text20, Text21
    QString aggregate, cement, admixture;  // Text22, Text23, txtHonhwa (hidden)
    QString specCode, specName;            // Text24, Text25
    Decimal ye;                            // Text26
    QString firstTruck;                    // Text27 (jagup)
    QString interval;                      // Text28 (spc_time)
    QString waybillKind;                   // Text29 (prt): 0 own, 1 another firm's
    QString kind;                          // Text16: product kind 0 to 3
    QString remark;                        // Text32 (remk)
    QString phone, clientRemark;           // Text33, Text34 (hidden, not stored)
    QString siteContact;                   // Text35 (h_tel)
    QString waybillText;                   // Text36 (s_hyun)
    QString orderNo;                       // Text39
    QString storedSGer;                    // Text40 (hidden): s_ger stored back
    QString pourText;                      // Text43 (hidden, not stored)
    QString support;                       // Text45 (danga)
    bool modifying() const;
};

inline const QString kNewPlanTitle = QStringLiteral("예정 입력");
inline const QString kModifyPlanTitle = QStringLiteral("예정 수정");
inline const QString kShippedLoaded =
    QStringLiteral("출하량이 있는것은 수정되지 않습니다. 예정량만 수정가능 확인하고 하세요.");
inline const QString kShippedNoDelete = QStringLiteral("출하량이 있는 것은 삭제 안됩니다.");
inline const QString kOrderNumberMissing = QStringLiteral("※ 주문 번호 오류 ※ - 현장명을 다시 검색하여 주시기 바랍니다.");
inline const QString kContinueQuestion = QStringLiteral("예정 작업을 계속합니까?");
inline const QString kYesNoTitle = QStringLiteral("아니오 예");

// Entering the number box: the boxes emptied for a new plan (the number stays), the
// working values and the order-list values reset.
void enterNumberBox(AppContext& ctx, PlanBoxes& b);

// Leaving the number box. New: a number above the highest, or one no plan has.
enum class PlanLoad { New, AboveHighest, Loaded, LoadedShipped };
PlanLoad leaveNumberBox(AppContext& ctx, PlanBoxes& b);

// Leaving the specification box: the products whose name (text with '-') or code holds the
// text, all for an empty text, in cursor bhap_Search, chosen in the pick list. Both boxes
// empty when nothing matched.
inline const QString kSpecSearch = QStringLiteral("bhap_Search");
void pickSpec(AppContext& ctx, PlanBoxes& b);

// Leaving the quantity box: for a client '2…' or '3…' the order sheet's notice, and the
// quantity held at the cap. False when the plans could not be read (a stop box said why).
bool capQuantity(AppContext& ctx, PlanBoxes& b);
QString capExceededText(const Decimal& cap);

// 등록: the checks and question, then the row written (a new one numbered under the file
// lock), the boxes emptied but title and number, the plan made current, the host told;
// then the question whether plan work goes on.
enum class PlanSave { Refused, Cancelled, Stored, Failed };
PlanSave registerPlan(AppContext& ctx, PlanBoxes& b, PlanPanelHost& host);
// After a store: Yes gives the next number to enter (the highest under the filter + 1);
// No ends plan work through the host (nothing given).
std::optional<int> continuePlanWork(AppContext& ctx, PlanPanelHost& host);

// 예정삭제 on the plan of the number box.
enum class PlanDelete { NotFound, Refused, Cancelled, Deleted };
PlanDelete deleteTypedPlan(AppContext& ctx, const PlanBoxes& b, PlanPanelHost& host);

// The numbering of a new plan: under the plan file's lock, the highest `code` among the
// live rows of `entity` (every row when empty) + 1, and the row appended with `values` and
// its code; `stamp` then runs on the new row, still under the lock. Gives the code.
// Throws tables::Error when the lock is not had or the file cannot be written.
int appendNumberedPlan(tables::Table& plans, const QString& entity, QVariantMap values,
                       const std::function<void(int recno)>& stamp = {});

// The highest plan number of area 10's rows under its filter.
int highestPlanNumber(AppContext& ctx);

}  // namespace readymix

#pragma once
// The production-order and waybill entry panel chul_input (the console's chul_input1):
// one production order of a mixer unit registered into the first free slot of its queue,
// copied into the sales database's ch_ip1/ch_ip2, then sent to the batch panel or printed.
// The widgets are screens/OrderEntryPanel; here are the boxes as values and the steps.
#include "common/Decimal.h"
#include "context/AppContext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tables { class Cursor; class MemoryCursor; }

namespace readymix {

// What the panel's host does for it.
class OrderPanelHost {
public:
    virtual ~OrderPanelHost() = default;
    virtual void setOrderMessage(const QString& text) = 0;      // the host's message line
    virtual void refreshQueues() = 0;                          // both queue displays
    virtual void focusPlanGrid(int column) = 0;                // 1-based column of the plan grid
    virtual void refreshPlanGrid() = 0;
    virtual void setStatusCaption(int unit, const QString& text) = 0;  // "  1호기 생산 대기중!! "
    virtual void sendOrders(int unit) = 0;                     // data_send, data_send2
    virtual void tot_yejung() = 0;
    // c_result: the day's vehicles with loads (CNO, NAME), the list behind the host's
    // vehicle panel; null when the host has none.
    virtual tables::Cursor* c_result() { return nullptr; }
};

// The boxes (control names beside them).
struct OrderBoxes {
    QString title = QStringLiteral("1호기 생산지시");  // Text22: its first character is the unit
    int position = 0;                                  // Text24
    QString cno, name;                                 // Text60, Text61
    QString plan = QStringLiteral("  ");               // Combo1: number in its first two characters
    QString client, site;                              // Text63, Text64
    QString specCode, specText;                        // Text65, Text66 (waybill row)
    QString prodCode, prodName;                        // Text1, Text2 (production row)
    QString ratio = QStringLiteral("0");               // Combo2
    QString mortarCode, mortarName;                    // Text10, Text8
    Decimal mortar, production, print;                 // Text6, Text67, Text68
    QString time = QStringLiteral("-");                // Text69
    QString confirm;                                   // Text70
    bool supportShown = false, supportQty = false, supportCar = false;  // Check1 물량지원, Check2 차량지원
    int unit() const;
    int planNumber() const;
};

// The prompt the message line shows on entering a box.
QString entryPrompt(const QString& box, const OrderBoxes& b);
inline const QString kRegisterPrompt = QStringLiteral("등록 하시게습니까?");
inline const QString kCancelled = QStringLiteral("등록작업 취소");
inline const QString kPlanNotChecked = QStringLiteral(" 예정번호 확인 못헀음니다. ");

// Entering the truck box.
void resetOrder(OrderBoxes& b);

// Leaving the truck box: a vehicle of area 5 whose number ends with the text, or the pick.
struct VehicleMatch {
    enum Kind { Pick, Typed, Fill } kind = Pick;
    int recno = 0;  // the vehicle the pick form opens on
    QString cno, name, phone, rem;
};
VehicleMatch matchVehicle(AppContext& ctx, const QString& typed);
// The match into the boxes (and jiwon_chk, ccel); a pick's RETVAL through takePickedVehicle.
void takeVehicle(ProgramState& s, OrderBoxes& b, const VehicleMatch& m);
void takePickedVehicle(OrderBoxes& b, const QString& retval);

// The vehicles of the day file's live waybills (area 4), each once in the file's order.
std::unique_ptr<tables::MemoryCursor> dayVehicles(AppContext& ctx);
// After the truck box: stands `loaded` on the first vehicle whose number ends with the
// truck box's text and takes its number and driver. False (nothing taken) when none or
// the box is empty.
bool takeLoadedVehicle(tables::Cursor& loaded, OrderBoxes& b);

// The plan box's items: number (2), client (20), site (20) and spec (12) of each day plan.
QStringList planItems(AppContext& ctx);
// Leaving the plan box: the plan's values into the boxes. Gives the stop text when its
// load comes out 0 ("잔량을 확인해주세요 ( -1.00 )").
std::optional<QString> planChosen(AppContext& ctx, OrderBoxes& b);
// The remainder held between 0 and 6.
Decimal heldLoad(const Decimal& jan);

// Leaving the production spec box: the first product whose code begins with the text.
// False: the product pick opens with the text.
bool productionSpec(AppContext& ctx, OrderBoxes& b);
// A product pick's RETVAL (code in 5 characters, a blank, the name from the seventh on).
void takePickedSpec(QString& code, QString& name, const QString& retval);

// Entering the production box; false when the plan was not found (then the message and
// the 2-second pause).
bool enterProduction(AppContext& ctx, OrderBoxes& b);
// Entering the print box.
void enterPrint(OrderBoxes& b);

// The confirm digit: 0 back to the truck box, -1 a cancel, else the unit.
int confirmedUnit(const OrderBoxes& b);

enum class OrderResult { Stopped, Registered, PrintedBefore };
struct OrderOutcome {
    OrderResult result = OrderResult::Stopped;
    int unit = 0, slot = 0;
};
// 등록 (or the keypad plus key): the checks, the slot, the sales copy, then the send or
// the print. `hidePanel` runs once the slot is written.
OrderOutcome registerOrder(AppContext& ctx, OrderBoxes& b, OrderPanelHost& host, const std::function<void()>& hidePanel);

// Waits on the event loop, for at most 3 seconds of ctx.clock(), while a reply of either
// panel is handled, with the panel's messages.
void waitForReplies(AppContext& ctx, OrderPanelHost& host);

}  // namespace readymix

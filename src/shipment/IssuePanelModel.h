#pragma once
// The console's issue panel as data and the steps its boxes run: plan fields from
// the plan selection, the car search, the weights, the temperature, the time box,
// the buffer writer 송장등록 (row 1 of ch_ip1) and the issue. No widgets: the panel
// screen shows the model and calls these on its boxes' events.
#include "common/Decimal.h"
#include "context/AppContext.h"
#include "shipment/PlanRecord.h"

#include <QString>

#include <optional>

namespace tables { class Cursor; }

namespace shipment {

struct IssueSelection;

inline const QString kNoCarNumber = QStringLiteral("차량번호를 입력하시기 바랍니다.");
inline const QString kBadTime = QStringLiteral("시간을 확인하시기 바랍니다.");
inline const QString kPrintQuestion = QStringLiteral("송장 인쇄 하시겠습니까?");
inline const QString kPrintQuestionTitle = QStringLiteral("종료 확인");
inline const QString kCheckTitle = QStringLiteral("확인");
// A link switch is ticked but its device has sent nothing lately.
inline const QString kNoScaleData = QStringLiteral("중량 자료가 없습니다.");
inline const QString kNoThermometerData = QStringLiteral("온도 자료가 없습니다.");
// The set temperature drawn from when the plan gives none.
inline constexpr int kDefaultSetTemperature = 160;

struct IssuePanelModel {
    int Text8 = 0;        // plan number
    QString Text16;       // client code
    QString Text19;       // client name
    QString Text24;       // site name
    QString Text22;       // car number
    QString Text10;       // driver
    Decimal Text6;        // gross, tonnes
    Decimal Text7;        // net, tonnes
    Decimal Text9;        // tare, tonnes
    QString Text14;       // product code
    QString Text15;       // product name
    QString 입도, 역청재료, 채움재;
    Decimal Text12;       // temperature, degrees
    QString Text23;       // time, HHMM
    QString Text27;       // message line
    bool Check1 = false;  // 중량연동
    bool Check2 = false;  // 온도연동
    // The selected plan: its key for the waybill program and its set temperature.
    std::optional<PlanKey> plan;
    Decimal sc;
};

// What an issue ended with.
enum class IssueOutcome {
    NoCar,       // refused: no car number
    BadTime,     // refused: the time box holds no time
    NoFreeRow,   // refused by the buffer writer (message line)
    NotPrinted,  // answered No: the buffer row keeps the load
    Issued,      // stored, the buffer row dropped
    Duplicate,   // refused by the waybill program as a duplicate: the buffer row dropped
    Failed,      // the waybill program failed: nothing stored, the buffer row and car kept
};

// What a number box shows, read whole: group separators and blanks are ignored
// ("1,000" is 1000), never taken as the end of the number.
Decimal typedNumber(const QString& text);

// The time box holds HHMM (00-23, 00-59), nothing, or a '-'.
bool acceptableTime(const QString& text);
// sc + 5 × r rounded half up, for r in [0, 1).
Decimal drawnTemperature(const Decimal& sc, double r);

class IssuePanelControl {
public:
    explicit IssuePanelControl(AppContext& ctx);

    IssuePanelModel& model() { return m_; }
    const IssuePanelModel& model() const { return m_; }

    // The panel as the console opens: plan 0, everything empty or 0, the switches off.
    void reset();
    // The plan selection on the plan cursor's current row (shipment::selectPlan).
    void selectPlan(tables::Cursor& plans);
    void applySelection(const IssueSelection& sel, const Decimal& sc);

    // Enter in the car-number box: one vehicle of the same numeric value fills the
    // car, else the pick list browse7 over the vehicles whose number contains the text.
    void carSearch();
    // A vehicle row (the pick list's or the vehicle list's): car, driver and tare.
    void takeVehicle(const tables::Cursor& car);
    // A click into the car-number box.
    void clearCar();
    // The car-number box gains and loses the focus: the busy flag.
    void carBoxEntered() { ctx_.state.work = 1; }
    void carBoxLeft() { ctx_.state.work = 0; }

    // Aggregate build: the client-name box is entered (busy, emptied) and left, and
    // Enter in it lists the clients and sites whose client name contains the text;
    // the row chosen gives client, site and site code, and plan number 0. Enter in
    // the product-code box lists the products by code (a text starting with a digit)
    // or by name. False when nothing was chosen.
    void clientBoxEntered();
    void clientBoxLeft() { ctx_.state.work = 0; }
    bool clientSearch();
    bool productSearch();

    // Weights; `scale` is the scale reading (Text88), `fresh` false when it is older
    // than a few frame intervals: then it is no reading and the message line says so.
    void grossEntered(const Decimal& scale, bool fresh = true);
    void grossLeft();
    void netLeft();
    // Temperature box entered; `thermometer` is Text99, `fresh` as for the scale.
    void temperatureEntered(const Decimal& thermometer, bool fresh = true);
    // Time box entered: the clock's HHMM.
    void timeEntered();
    void timeLeft() { ctx_.state.work = 0; }

    // 송장등록: writes row 1 of ch_ip1; false (message line set) when no slot is free.
    bool 송장등록(const QString& unit = QStringLiteral("1"));
    // Enter (or a double-click) in the time box.
    IssueOutcome issue();

    // The print switch Optiongroup3: toggles 송장인쇄; its caption and whether red.
    void togglePrint();
    QString printCaption() const;
    bool printCaptionRed() const { return ctx_.state.송장인쇄 == 1; }

private:
    AppContext& ctx_;
    IssuePanelModel m_;
};

}  // namespace shipment

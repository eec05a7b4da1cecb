/*
 * Holds the values of the waybill entry panel and issues the waybill from them. Plan selection,
 * the vehicle, client and product searches and the weight, temperature and time handlers all write
 * into one model, m_. issue() checks it, copies it through 송장등록 into the queue table in work area
 * 1, and on the operator's yes runs the waybill program. Product kind 2 uses several boxes
 * differently and skips the weighing steps. The searches select work area 1 again before they
 * return, whether or not something was chosen.
 */
#include "shipment/IssuePanelModel.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"
#include "shell/DataRouting.h"
#include "shell/LocalData.h"
#include "shipment/PlanList.h"

#include <QRegularExpression>

#include <algorithm>

namespace shipment {
namespace {

constexpr int kSlots = 10;
constexpr int kQueueArea = 1;

bool aggregate(const AppContext& ctx) { return ctx.state.jepum_jong == 2; }

Decimal notBelowZero(const Decimal& d) { return d < Decimal() ? Decimal() : d; }

// A plan key as the waybill program takes it by name.
QStringList keyTexts(const PlanKey& k)
{
    return {k.date.toString(QStringLiteral("yyyy.MM.dd")), QString::number(k.hon), QString::number(k.code), k.법인코드,
            k.공장코드};
}

}  // namespace

// Commas and blanks are removed before the number is read, so "1,234.5" counts as 1234.5.
Decimal typedNumber(const QString& text)
{
    QString t = text;
    t.remove(u',');
    t.remove(u' ');
    return Decimal::leading(t);
}

// Accepts an empty box, any text with a hyphen, or four digits of a 24-hour time: "0905" and
// "2359" pass, "2400", "905" and "09:05" do not.
bool acceptableTime(const QString& text)
{
    if (text.isEmpty() || text.contains(u'-')) return true;
    static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3])[0-5][0-9]$"));
    return hhmm.match(text).hasMatch();
}

// Adds up to 5 degrees to the set temperature for r from 0 to 1, then rounds to whole degrees: sc
// 160 with r 0.4 gives 162.
Decimal drawnTemperature(const Decimal& sc, double r)
{
    return (sc + Decimal::fromDouble(5.0 * r, 9)).rounded(0);
}

IssuePanelControl::IssuePanelControl(AppContext& ctx) : ctx_(ctx) {}

void IssuePanelControl::reset()
{
    m_ = IssuePanelModel{};
}

void IssuePanelControl::selectPlan(tables::Cursor& plans)
{
    // The qualified name is needed, as a plain selectPlan would find this method instead of the
    // free function.
    const IssueSelection sel = shipment::selectPlan(ctx_, plans);
    applySelection(sel, plans.eof() ? Decimal() : plans.number(u"sc"));
    // At the end of the list there is no plan, so the key is dropped and issue() passes none to
    // the waybill program.
    if (plans.eof()) m_.plan.reset();
}

void IssuePanelControl::applySelection(const IssueSelection& sel, const Decimal& sc)
{
    m_.plan = sel.key;
    m_.sc = sc;
    m_.Text8 = sel.Text8;
    m_.Text16 = sel.Text16;
    m_.Text19 = sel.Text19;
    m_.Text24 = sel.Text24;
    m_.Text14 = sel.Text14;
    m_.Text15 = sel.Text15;
    m_.입도 = sel.입도;
    m_.역청재료 = sel.역청재료;
    m_.채움재 = sel.채움재;
    // The time is entered anew for each chosen plan. The vehicle and weight boxes are left alone,
    // so a vehicle may be entered before the plan.
    m_.Text23.clear();
}

void IssuePanelControl::takeVehicle(const tables::Cursor& car)
{
    m_.Text22 = car.text(u"cno");
    m_.Text10 = car.trimmed(u"name");
    // For product kind 2 the vehicle's bincar goes into the box that otherwise holds the
    // temperature; for the others it is the empty weight that grossLeft subtracts.
    if (aggregate(ctx_)) m_.Text12 = car.number(u"bincar");
    else m_.Text9 = car.number(u"bincar");
}

void IssuePanelControl::clearCar()
{
    m_.Text22.clear();
    m_.Text10.clear();
    m_.Text9 = Decimal();
}

// Takes the vehicle at once when exactly one has the typed number, and otherwise offers those
// whose cno contains the typed text. The car table is queried again first, so new vehicles are
// found.
void IssuePanelControl::carSearch()
{
    const QString typed = m_.Text22.trimmed();
    shell::requery(ctx_, QStringLiteral("im_car"));
    tables::Cursor* cars = ctx_.data().area(QStringLiteral("im_car"));
    const Decimal value = Decimal::leading(typed);

    std::vector<int> same;
    std::vector<std::pair<QString, int>> containing;
    if (cars) {
        cars->scan([&](tables::Cursor& c) {
            const QString cno = c.text(u"cno");
            // Compared as numbers, so "0012" and "12" are the same vehicle.
            if (Decimal::leading(cno.trimmed()) == value) same.push_back(c.recno());
            if (!typed.isEmpty() && cno.contains(typed)) containing.emplace_back(cno, c.recno());
        });
    }
    if (cars && same.size() == 1) {
        cars->go(same.front());
        takeVehicle(*cars);
        ctx_.data().select(kQueueArea);
        return;
    }

    tables::Structure s;
    // Without im_car the pick list still needs columns, so it opens empty with the three fields
    // takeVehicle reads.
    if (cars) s = cars->structure();
    else s = {{QStringLiteral("cno"), tables::FieldType::Character, 4}, {QStringLiteral("name"), tables::FieldType::Character, 10},
              {QStringLiteral("bincar"), tables::FieldType::Numeric, 6, 2}};
    auto list = std::make_unique<tables::MemoryCursor>(s);
    // Ordered by cno; equal ones stay in table order.
    std::stable_sort(containing.begin(), containing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [cno, recno] : containing) {
        QVariantList row;
        cars->readRecord(recno, [&](const tables::Cursor& c) {
            for (int i = 0; i < c.fieldCount(); ++i) row << c.value(i);
        });
        list->appendRow(row);
    }
    list->goTop();
    sql::placeCursor(ctx_.data(), QStringLiteral("im_car2"), std::move(list));
    ctx_.screens.open(keys::pickList(QStringLiteral("browse7")), ctx_);
    // The list was handed over to the data session, so it is looked up by name. The record it
    // stands on after the screen closes is the choice; at the end, or with nothing visible, the
    // vehicle boxes are emptied.
    tables::Cursor* chosen = ctx_.data().area(QStringLiteral("im_car2"));
    if (chosen && !chosen->eof() && chosen->visibleCount() > 0) takeVehicle(*chosen);
    else clearCar();
    ctx_.data().select(kQueueArea);
}

void IssuePanelControl::clientBoxEntered()
{
    // While work is 1, DeviceLinks discards scale and thermometer input. issue() sets it back to 0
    // once a print has been confirmed and run.
    ctx_.state.work = 1;
    m_.Text19.clear();
}

bool IssuePanelControl::clientSearch()
{
    const QString text = m_.Text19.trimmed();
    shell::데이타처리(ctx_, QStringLiteral("\"업체코드\", \"거래처명\", \"현장코드\", \"현장명\""), QStringLiteral("거래처정보"),
                      QString(), QStringLiteral("im_ger"), QStringLiteral("R"));
    QList<QStringList> rows;
    // The scan reads fields by name, so a table lacking 업체코드 is treated as no table and the list
    // stays empty.
    if (tables::Cursor* all = ctx_.data().area(QStringLiteral("im_ger")); all && all->fieldIndex(u"업체코드") >= 0) {
        all->scan([&](tables::Cursor& c) {
            const QStringList row{c.trimmed(u"업체코드"), c.trimmed(u"거래처명"), c.trimmed(u"현장코드"), c.trimmed(u"현장명")};
            if (text.isEmpty() || row[1].contains(text)) rows << row;
        });
        all->goTop();
    }
    // With a search text, sites of the same client are ordered by site name; without one, only the
    // client name counts and ties keep table order.
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList& a, const QStringList& b) {
        if (a[1] != b[1] || text.isEmpty()) return a[1] < b[1];
        return a[3] < b[3];
    });
    const int chosen = ctx_.prompter().pick({QStringLiteral(" 검 색  결  과   "),
                                             {QStringLiteral("업체코드"), QStringLiteral(" 거래처명 "), QStringLiteral(" 현장코드 "),
                                              QStringLiteral(" 현장명 ")},
                                             rows, 0});
    ctx_.data().select(kQueueArea);
    if (chosen < 0 || chosen >= rows.size()) return false;
    const QStringList& r = rows[chosen];
    // The site code has no box in the model and goes into program state, from which 송장등록 takes it
    // for product kind 2.
    ctx_.state.현장_CODE = r[2];
    m_.Text16 = r[0];
    m_.Text19 = r[1];
    m_.Text24 = r[3];
    // A client chosen by hand belongs to no plan, so number and key are both cleared and the
    // waybill program gets no plan key.
    m_.Text8 = 0;
    m_.plan.reset();
    return true;
}

bool IssuePanelControl::productSearch()
{
    const QString text = m_.Text14.trimmed();
    // A leading digit searches the codes, anything else the names. An empty text is contained in
    // every name, so it lists the whole table.
    const bool byCode = !text.isEmpty() && text[0].isDigit();
    shell::requery(ctx_, QStringLiteral("im_baehap"));
    QList<QStringList> rows;
    if (tables::Cursor* all = ctx_.data().area(QStringLiteral("im_baehap"))) {
        all->scan([&](tables::Cursor& c) {
            const QStringList row{c.trimmed(u"d14_code"), c.trimmed(u"d14_name")};
            if ((byCode ? row[0] : row[1]).contains(text)) rows << row;
        });
        all->goTop();
    }
    const int chosen = ctx_.prompter().pick(
        {QStringLiteral(" > 배합 자료  < "), {QStringLiteral(" 배합코드"), QStringLiteral(" 배합명 ")}, rows, 0});
    ctx_.data().select(kQueueArea);
    if (chosen < 0 || chosen >= rows.size()) return false;
    m_.Text14 = rows[chosen][0];
    m_.Text15 = rows[chosen][1];
    return true;
}

void IssuePanelControl::grossEntered(const Decimal& scale, bool fresh)
{
    if (aggregate(ctx_)) {
        // For this kind the box is no weight: issue() passes its whole number on as 구분.
        m_.Text6 = Decimal::fromInt(2);
        return;
    }
    // With Check1 on, a stale scale only sets the message, and a fresh weight of 0 leaves the box
    // as it was, so a typed gross weight is not overwritten by an empty scale.
    if (m_.Check1 && !fresh) m_.Text27 = kNoScaleData;
    else if (m_.Check1 && !scale.isZero()) m_.Text6 = scale;
}

void IssuePanelControl::grossLeft()
{
    if (aggregate(ctx_)) return;
    // Gross 24.50 less empty weight 9.20 gives net 15.30; a gross below the empty weight gives 0.
    m_.Text7 = notBelowZero(m_.Text6 - m_.Text9);
}

void IssuePanelControl::netLeft()
{
    if (aggregate(ctx_)) return;
    // A net of 0 is worked out from the gross. Any other net is taken as given and the gross
    // follows: net 15 and empty weight 9 make 24.
    if (m_.Text7.isZero()) m_.Text7 = notBelowZero(m_.Text6 - m_.Text9);
    else m_.Text6 = m_.Text7 + m_.Text9;
}

void IssuePanelControl::temperatureEntered(const Decimal& thermometer, bool fresh)
{
    if (aggregate(ctx_)) return;
    if (m_.Check2) {
        if (!fresh) m_.Text27 = kNoThermometerData;
        else if (!thermometer.isZero()) m_.Text12 = thermometer;
        return;
    }
    // m_.sc counts only while a plan is selected, since clientSearch drops the plan but leaves the
    // old sc in the model.
    Decimal sc = m_.plan ? m_.sc : Decimal();
    if (sc <= Decimal()) sc = Decimal::fromInt(kDefaultSetTemperature);
    m_.Text12 = drawnTemperature(sc, ctx_.random.next01());
}

void IssuePanelControl::timeEntered()
{
    m_.Text23 = ctx_.clock().now().toString(QStringLiteral("HHmm"));
}

bool IssuePanelControl::송장등록(const QString& unit)
{
    tables::Cursor* q = ctx_.data().area(kQueueArea);
    if (!q) throw tables::Error(QStringLiteral("작업 영역 1 (ch_ip1) 이 열려 있지 않습니다."));
    bool free = false;
    for (int r = 1; r <= std::min(kSlots, q->recordCount()) && !free; ++r) {
        q->go(r);
        free = q->integer(u"code") == 0;
    }
    if (!free) {
        m_.Text27 = unit + QStringLiteral("호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요.");
        return false;
    }
    const bool agg = aggregate(ctx_);
    q->go(1);
    q->replace(u"cno", m_.Text22);
    q->replace(u"name", m_.Text10);
    // Product kind 2 stores the site code in place of net weight, empty weight and temperature;
    // issue() passes its own figures through program state.
    if (agg) {
        q->replace(u"hcode", ctx_.state.현장_CODE);
    } else {
        q->replace(u"s_lube", QVariant::fromValue(m_.Text7));
        q->replace(u"bincar", QVariant::fromValue(m_.Text9));
        q->replace(u"temp", QVariant::fromValue(m_.Text12));
    }
    q->replace(u"scode", m_.Text16);
    q->replace(u"saho", m_.Text19);
    q->replace(u"hyun", m_.Text24);
    q->replace(u"code", m_.Text8);
    q->replace(u"time", m_.Text23);
    q->replace(u"hon", agg ? 1 : 0);
    q->replace(u"bcode", m_.Text14);
    return true;
}

// Both checks come before anything is written. The queue row is then filled even if the operator
// declines the print, and that outcome is NotPrinted.
IssueOutcome IssuePanelControl::issue()
{
    ProgramState& s = ctx_.state;
    Prompter& p = ctx_.prompter();
    if (m_.Text22.trimmed().isEmpty()) {
        p.tell(kCheckTitle, kNoCarNumber, prompt::Icon::Stop);
        return IssueOutcome::NoCar;
    }
    if (!acceptableTime(m_.Text23)) {
        p.tell(kCheckTitle, kBadTime, prompt::Icon::Stop);
        return IssueOutcome::BadTime;
    }
    s.입력수정 = 0;
    if (!송장등록()) return IssueOutcome::NoFreeRow;

    IssueOutcome outcome = IssueOutcome::NotPrinted;
    if (p.confirm(kPrintQuestionTitle, kPrintQuestion)) {
        const bool agg = aggregate(ctx_);
        if (agg) {
            // The waybill program receives no figures as arguments, so these have to be in program
            // state before it runs.
            s.구분 = int(m_.Text6.toInt());
            s.운반비 = m_.Text7;
            s.수금금액 = m_.Text9;
        }
        s.ip_pos = 1;
        // The key is passed only when a plan is selected and its number box is not 0; otherwise
        // the program runs without arguments.
        const QStringList args = m_.plan && m_.Text8 != 0 ? keyTexts(*m_.plan) : QStringList{};
        const QVariant r = ctx_.programs.run(keys::unitOneIssue, ctx_, args);
        const int cono = r.isValid() ? r.toInt() : -1;
        // A result of 12 means issued and 0 a duplicate; a negative or missing result means
        // failed.
        outcome = cono > 0 ? IssueOutcome::Issued : cono == 0 ? IssueOutcome::Duplicate : IssueOutcome::Failed;
        if (ctx_.rodod) ctx_.rodod->tot_yejung();
        // A duplicate is taken off the queue like an issued waybill. After a failure the row
        // stays.
        if (outcome != IssueOutcome::Failed) {
            s.ip_pos = 1;
            ctx_.programs.run(keys::queuePop1, ctx_);
        }
        s.work = 0;
        ctx_.data().select(kQueueArea);
    }
    // After a failure the boxes keep their contents so that the operator can try again. Otherwise
    // the vehicle and net weight are emptied for the next truck, while client and product stay.
    if (outcome != IssueOutcome::Failed) {
        m_.Text22.clear();
        m_.Text10.clear();
        m_.Text7 = Decimal();
        if (aggregate(ctx_)) m_.Text9 = Decimal();
    }
    return outcome;
}

void IssuePanelControl::togglePrint()
{
    // Any value other than 1 counts as off and becomes 1 here, matching the test in printCaption.
    ctx_.state.송장인쇄 = ctx_.state.송장인쇄 == 1 ? 0 : 1;
}

QString IssuePanelControl::printCaption() const
{
    return ctx_.state.송장인쇄 == 1 ? QStringLiteral("인쇄  함") : QStringLiteral("인쇄안함");
}

}  // namespace shipment

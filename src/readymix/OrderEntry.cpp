/*
 * Carries one production order from the typed boxes to a row in a mixer unit's queue, a copy in
 * the sales database and a waybill. The box helpers fill OrderBoxes from the vehicle, plan and
 * product areas as the user moves along; registerOrder then checks those values, writes the first
 * free slot and either sends the order to the batch panel or only prints it. ProgramState is
 * shared between the steps: takeVehicle leaves jiwon_chk and ccel there, and registerOrder tests
 * the first and overwrites the second, so the truck box has to be settled before registering.
 */
#include "readymix/OrderEntry.h"

#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "readymix/Console.h"
#include "readymix/DayPlanEntry.h"
#include "readymix/PanelLink.h"
#include "readymix/Queue.h"
#include "waybill/UnitOneIssue.h"
#include "waybill/UnitTwoIssue.h"

#include <QEventLoop>
#include <QSet>
#include <QTimer>

namespace readymix {
namespace {

constexpr int kPlanArea = 10;
constexpr int kCarArea = 5;
constexpr int kProductArea = 6;

// Anything but 2 counts as unit 1, the same default OrderBoxes::unit() uses.
QString digit(int unit) { return unit == 2 ? QStringLiteral("2") : QStringLiteral("1"); }

// The first live plan of that number, in the area's order; 0 when none.
int planRecno(AppContext& ctx, int code)
{
    tables::Cursor* plans = ctx.data().area(kPlanArea);
    // A number of 0 or less gives "none" at once, so a blank plan box cannot match a row whose
    // code is 0.
    if (!plans || code <= 0) return 0;
    for (int r : plans->visibleRecords()) {
        bool hit = false;
        plans->readRecord(r, [&](const tables::Cursor& p) { hit = p.integer(u"code") == code; });
        if (hit) return r;
    }
    return 0;
}

// True only for the status Issued. registerOrder takes a row off the queue on that answer alone,
// and sets the unit's ip_pos or ip_pos2 before calling.
bool issue(AppContext& ctx, int unit)
{
    if (unit == 2) return waybill::song2_prt(ctx).status == waybill::UnitTwoStatus::Issued;
    return waybill::SONG_PRT(ctx).status == waybill::IssueStatus::Issued;
}

QString tf(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }

}  // namespace

int OrderBoxes::unit() const { return title.startsWith(u'2') ? 2 : 1; }
// Relies on the item format of planItems, where the number is right-justified in two characters: "
// 7 ..." gives 7 and "12 ..." gives 12.
int OrderBoxes::planNumber() const { return int(Decimal::leading(plan.left(2).trimmed()).toInt()); }

QString entryPrompt(const QString& box, const OrderBoxes& b)
{
    const QString u = digit(b.unit());
    if (box == u"Text60") return QStringLiteral("1 호기 차번호(뒤에서 두자리 이상)를 입력하세요. -- 『공백』이면 차량예정에서 가져옴 --");
    if (box == u"Combo1") return u + QStringLiteral("호기『예정번호』를 선택 하세요. ");
    if (box == u"Text1") return u + QStringLiteral("호기 생산 규격번호를 입력하세요.  『 등록: 우측+ 』");
    if (box == u"Combo2") return kMortarHint;
    if (box == u"Text6") return QStringLiteral("몰탈량을 입력하세요.");
    if (box == u"Text67") return u + QStringLiteral("호기『몰탈추가(F4)』, 생산량을 입력하세요. (잔량까지만 출하됨)  ");
    if (box == u"Text68") return u + QStringLiteral("호기 송장에 인쇄할량을 입력하세요.");
    if (box == u"Text69") return QStringLiteral("1 호기 시간을 입력하세요. (『-』는 자동)");
    if (box == u"Text70") {
        // The mortar choice is offered only when the ratio starts with a digit of 1 or more; with
        // ratio "0" on unit 2 the prompt lists just 0, 2 and blank.
        QString t = QStringLiteral("『0』수정 『") + u + QStringLiteral("』확인 ");
        if (Decimal::leading(b.ratio.left(1)).toInt() >= 1) t += QStringLiteral("『3』몰탈추가");
        return t + QStringLiteral("  『 』취소 ");
    }
    if (box == u"Command2") return kRegisterPrompt;
    return {};
}

// Everything goes back to its default except the title, the position and the support flags. The
// title must be put back before the confirm digit is set, because unit() reads the digit from it.
// Production and print start at 6.00.
void resetOrder(OrderBoxes& b)
{
    const QString title = b.title;
    const int position = b.position;
    const bool shown = b.supportShown, qty = b.supportQty, car = b.supportCar;
    b = OrderBoxes{};
    b.title = title;
    b.position = position;
    b.supportShown = shown;
    b.supportQty = qty;
    b.supportCar = car;
    b.production = b.print = Decimal(600, 2);
    b.mortar = Decimal(0, 2);
    b.confirm = digit(b.unit());
}

// Counts the vehicles whose number ends with the text. Exactly one gives Fill; none gives Typed if
// the text has four characters; everything else is a Pick. With 0412 and 3312 on file, "12" is a
// Pick opening on the first of them, "0412" a Fill, and an unknown "9999" is Typed. An empty text
// is a Pick on the first visible vehicle.
VehicleMatch matchVehicle(AppContext& ctx, const QString& typed)
{
    VehicleMatch m;
    const QString t = typed.trimmed();
    tables::Cursor* cars = ctx.data().area(kCarArea);
    int count = 0;
    if (cars) {
        const std::vector<int> all = cars->visibleRecords();
        if (!all.empty()) m.recno = all.front();
        if (!t.isEmpty())
            for (int r : all)
                cars->readRecord(r, [&](const tables::Cursor& c) {
                    if (!c.trimmed(u"cno").endsWith(t)) return;
                    // Later matches are only counted, so recno stays on the first one for the pick
                    // form.
                    if (++count > 1) return;
                    m.recno = r;
                    m.cno = c.trimmed(u"cno");
                    m.name = c.trimmed(u"name");
                    m.phone = c.trimmed(u"cellphone");
                    m.rem = c.trimmed(u"rem");
                });
    }
    if (count == 1) m.kind = VehicleMatch::Fill;
    else if (count == 0 && t.size() == 4) m.kind = VehicleMatch::Typed, m.cno = t;
    else m.kind = VehicleMatch::Pick;
    // After several matches cno, phone and rem still hold the first vehicle's values, so callers
    // must go by kind and not by filled fields.
    if (m.kind != VehicleMatch::Fill) m.name.clear();
    return m;
}

// A Pick changes neither the number and name nor jiwon_chk and ccel; those wait for the user's
// choice. Missing values are stored as one blank, not as empty text.
void takeVehicle(ProgramState& s, OrderBoxes& b, const VehicleMatch& m)
{
    if (m.kind == VehicleMatch::Fill) {
        b.cno = m.cno;
        b.name = m.name.isEmpty() ? QStringLiteral(" ") : m.name;
        s.ccel = m.phone;
        // Blanks are dropped and letters raised so that a remark such as " y" still equals "Y" in
        // the test below.
        const QString rem = QString(m.rem).remove(u' ').toUpper();
        s.jiwon_chk = rem.isEmpty() ? QStringLiteral(" ") : rem;
    } else if (m.kind == VehicleMatch::Typed) {
        b.cno = m.cno;
        b.name.clear();
        s.jiwon_chk = s.ccel = QStringLiteral(" ");
    }
    // The support boxes appear only when the whole remark is "Y". Both ticks are cleared for each
    // vehicle, so registerOrder demands a fresh choice.
    b.supportShown = s.jiwon_chk.trimmed() == u"Y";
    b.supportQty = b.supportCar = false;
}

// RETVAL holds the number in four characters, one separator, then the name: "0412 ABC" gives
// "0412" and "ABC". Without a name the box gets one blank.
void takePickedVehicle(OrderBoxes& b, const QString& retval)
{
    b.cno = retval.left(4);
    const QString name = retval.mid(5);
    b.name = name.isEmpty() ? QStringLiteral(" ") : name;
}

std::unique_ptr<tables::MemoryCursor> dayVehicles(AppContext& ctx)
{
    auto out = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {QStringLiteral("CNO"), tables::FieldType::Character, 4, 0}, {QStringLiteral("NAME"), tables::FieldType::Character, 10, 0}});
    // Keeps the first row of each number, so a vehicle with several waybills is listed once, with
    // the name of its first one. Without area 4 the list comes back empty, not null.
    QSet<QString> seen;
    if (tables::Cursor* w = ctx.data().area(4))
        for (int r : w->visibleRecords())
            w->readRecord(r, [&](const tables::Cursor& c) {
                const int chek = c.integer(u"chek");
                const QString cno = c.trimmed(u"cno");
                if (chek == 1 || chek == 5 || cno.isEmpty() || seen.contains(cno)) return;
                seen.insert(cno);
                out->appendRow({cno, c.trimmed(u"name")});
            });
    out->goTop();
    return out;
}

bool takeLoadedVehicle(tables::Cursor& loaded, OrderBoxes& b)
{
    const QString t = b.cno.trimmed();
    // Needed because every number ends with an empty text; without this test a blank box would
    // take the first vehicle.
    if (t.isEmpty()) return false;
    loaded.goTop();
    if (!loaded.locate([&](const tables::Cursor& c) { return c.trimmed(u"CNO").endsWith(t); })) return false;
    b.cno = loaded.trimmed(u"CNO");
    b.name = loaded.trimmed(u"NAME");
    return true;
}

// Each item is 57 characters: 2, 20, 20 and 12 with single blanks between. Longer texts are cut
// and shorter ones padded. The number must stay in front, since planNumber() reads it back from
// there.
QStringList planItems(AppContext& ctx)
{
    QStringList items;
    tables::Cursor* plans = ctx.data().area(kPlanArea);
    if (!plans) return items;
    auto cut = [](const QString& t, int n) { return t.left(n).leftJustified(n, u' '); };
    for (int r : plans->visibleRecords())
        plans->readRecord(r, [&](const tables::Cursor& p) {
            items << QString::number(p.integer(u"code")).rightJustified(2, u' ') + u' ' + cut(p.trimmed(u"saho"), 20) + u' ' +
                         cut(p.trimmed(u"hyun"), 20) + u' ' + cut(p.trimmed(u"bhap"), 12);
        });
    return items;
}

// A remainder of -1.00 gives 0.00, 3.456 gives 3.46 and 12.50 gives 6.00. One of 0.004 rounds to
// 0.00, which planChosen treats as nothing left.
Decimal heldLoad(const Decimal& jan)
{
    const Decimal six(600, 2);
    if (jan < Decimal(0, 2)) return Decimal(0, 2);
    return jan >= six ? six : jan.rounded(2);
}

// No text comes back in two cases: the plan has load left, or no plan was found. In the second the
// client, site and spec boxes keep their old values and both quantities become 6.00.
std::optional<QString> planChosen(AppContext& ctx, OrderBoxes& b)
{
    const int recno = planRecno(ctx, b.planNumber());
    if (recno == 0) {
        b.production = b.print = Decimal(600, 2);
        return std::nullopt;
    }
    Decimal jan;
    ctx.data().area(kPlanArea)->readRecord(recno, [&](const tables::Cursor& p) {
        b.client = p.trimmed(u"saho");
        b.site = p.trimmed(u"hyun");
        // The production spec starts out equal to the waybill spec; productionSpec or a product
        // pick may change it later without touching the waybill side.
        b.specCode = b.prodCode = p.trimmed(u"bcode");
        b.specText = p.trimmed(u"bhap") + p.text(u"honhwa").left(9);
        b.prodName = p.trimmed(u"bhap");
        jan = p.number(u"jan");
    });
    b.production = b.print = heldLoad(jan);
    if (!b.production.isZero()) return std::nullopt;
    // Shows the remainder as stored, not the held load, so the user sees how far the plan is
    // overrun.
    return QStringLiteral("잔량을 확인해주세요 (") + jan.rounded(2).toString(2).rightJustified(6, u' ') + QStringLiteral(" )");
}

// Walks the record numbers directly instead of the visible records, so deleted rows have to be
// skipped by hand. Blanks inside the typed text are ignored, and an empty box takes the first live
// product, as every code begins with empty text.
bool productionSpec(AppContext& ctx, OrderBoxes& b)
{
    const QString typed = QString(b.prodCode).remove(u' ');
    tables::Cursor* products = ctx.data().area(kProductArea);
    if (!products) return false;
    // The first product from the top of the file.
    for (int r = 1; r <= products->recordCount(); ++r) {
        bool hit = false;
        products->readRecord(r, [&](const tables::Cursor& p) {
            if (p.isDeleted() || !p.trimmed(u"d14_code").startsWith(typed)) return;
            hit = true;
            b.prodCode = p.trimmed(u"d14_code");
            b.prodName = p.trimmed(u"d14_name");
        });
        if (hit) return true;
    }
    return false;
}

void takePickedSpec(QString& code, QString& name, const QString& retval)
{
    // "A12   Spec" gives "A12" and "Spec": the short code is filled up to five characters, then
    // comes the separating blank.
    code = retval.left(5).trimmed();
    name = retval.mid(6).trimmed();
}

// Starts again from the plan's remainder on each entry, so mortar is not subtracted twice when the
// box is entered again. With 8.00 left and 0.50 mortar, print becomes 6.00 and production 5.50;
// enterPrint then adds the mortar back to 6.00. Without a plan the print box is left alone.
bool enterProduction(AppContext& ctx, OrderBoxes& b)
{
    const int recno = planRecno(ctx, b.planNumber());
    const bool found = recno > 0;
    if (found) {
        ctx.data().area(kPlanArea)->readRecord(recno, [&](const tables::Cursor& p) { b.production = heldLoad(p.number(u"jan")); });
        b.print = b.production;
    } else {
        b.production = Decimal(600, 2);
    }
    b.production = (b.production - b.mortar).rounded(2);
    return found;
}

void enterPrint(OrderBoxes& b) { b.print = (b.production + b.mortar).rounded(2); }

// Looks at the first character only: 1 and 3 give unit 1, 2 and 4 give unit 2. Callers must act on
// 0 and -1 themselves, since registerOrder takes everything but 2 for unit 1.
int confirmedUnit(const OrderBoxes& b)
{
    const QString d = b.confirm.trimmed();
    if (d.isEmpty() || !d.at(0).isDigit()) return -1;
    const int n = d.at(0).digitValue();
    if (n == 0) return 0;
    return n % 2 == 1 ? 1 : 2;
}

// Returns when both flags have dropped or when the time is up, and does not say which. Other
// events, user input among them, are also handled during the wait. The deadline follows
// ctx.clock(), checked every 20 ms.
void waitForReplies(AppContext& ctx, OrderPanelHost& host)
{
    ProgramState& s = ctx.state;
    host.setOrderMessage(QStringLiteral("통신 확인중"));
    const QDateTime until = ctx.clock().now().addSecs(3);
    if (s.pbsangsan || s.pbsangsan2) {
        // The replies are handled on the event loop, so it runs while the panel waits.
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            host.setOrderMessage(QStringLiteral("통신 확인중") + QStringLiteral("1호기:") + tf(s.pbsangsan) +
                                 QStringLiteral("2호기:") + tf(s.pbsangsan2));
            if (!(s.pbsangsan || s.pbsangsan2) || ctx.clock().now() >= until) loop.quit();
        });
        poll.start();
        loop.exec();
    }
    host.setOrderMessage(QStringLiteral("통신 확인 끝"));
}

// Every refusal comes before the first change to the queue and returns the default result Stopped.
// Once the slot is written the order counts as registered, whatever happens to the copy, the send
// or the print.
OrderOutcome registerOrder(AppContext& ctx, OrderBoxes& b, OrderPanelHost& host, const std::function<void()>& hidePanel)
{
    ProgramState& s = ctx.state;
    OrderOutcome out;
    const int code = b.planNumber();
    const int recno = planRecno(ctx, code);

    // 1. Delivery check of the client and site that need a delivery order.
    QString scode, hcode;
    if (recno > 0)
        ctx.data().area(kPlanArea)->readRecord(recno, [&](const tables::Cursor& p) {
            scode = p.trimmed(u"scode");
            hcode = p.trimmed(u"hcode");
        });
    // Both prefixes must match. When no plan was found the codes are empty, the check is passed
    // over, and the test for recno 0 further down stops the order.
    if (scode.startsWith(QStringLiteral("100085")) && hcode.startsWith(QStringLiteral("0898"))) {
        std::unique_ptr<tables::MemoryCursor> rows;
        // A failed query stops the order here, unlike the copy in step 7, whose failure is only
        // reported.
        if (ctx.sql().select(s.nhnd, QStringLiteral("select gubun from delivery where deli_ymd = ?ymd and deli_seq = ?seq"),
                             QVariantMap{{QStringLiteral("ymd"), s.yydate.trimmed()}, {QStringLiteral("seq"), s.ii_seq}},
                             rows) != sql::Done) {
            host.setOrderMessage(ctx.sql().lastError(s.nhnd));
            return out;
        }
        if (rows->eof()) {
            ctx.prompter().tell(QString(), QStringLiteral("주문가 없습니다. 예정수정해주세요"));
            return out;
        }
        rows->goTop();
        if (rows->trimmed(u"gubun") == u"2") {
            ctx.prompter().tell(QString(), QStringLiteral("취소된 주문 정보입니다. 예정수정해주세요"));
            return out;
        }
    }
    // 2. Support vehicles need their class.
    if (s.jiwon_chk.trimmed() == u"Y" && !b.supportQty && !b.supportCar) {
        ctx.prompter().tell(QString(), QStringLiteral("출하 지원구분 체크해주세요"));
        return out;
    }
    // A slot never takes an order of a plan that is not there.
    if (recno == 0) {
        host.setOrderMessage(kNoPlan);
        return out;
    }
    // 3.
    s.ccel = b.supportQty ? QStringLiteral("2") : b.supportCar ? QStringLiteral("1") : QStringLiteral(" ");
    // The class now lives in ccel: "2" for supportQty, "1" for supportCar, blank for neither, with
    // supportQty winning if both are ticked. The ticks can therefore be cleared.
    b.supportShown = b.supportQty = b.supportCar = false;

    // 4. The unit and its first free slot; the mortar part needs the row behind it.
    const int unit = confirmedUnit(b) == 2 ? 2 : 1;
    tables::Cursor* q = queueOf(ctx, unit);
    const int slot = q ? firstFreeRow(*q) : 0;
    const bool mortar = Decimal::leading(b.ratio.left(1)).toInt() > 0;
    const QString full = digit(unit) + QStringLiteral("호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요.");
    if (slot == 0) {
        host.setOrderMessage(full);
        return out;
    }
    if (mortar) {
        // The first free slot can have taken rows behind it. If slot 2 is free, 3 and 4 are taken
        // and the last row is empty, openGap moves the orders from 3 on down one and the mortar
        // part goes into 3. With the last row taken there is no room, and the order is refused
        // before anything moves.
        int next = 0, last = 0;
        q->readRecord(slot + 1, [&](const tables::Cursor& c) { next = c.integer(u"code"); });
        q->readRecord(q->recordCount(), [&](const tables::Cursor& c) { last = c.integer(u"code"); });
        // The mortar part never overwrites another order: the later rows move down one.
        if (next != 0) {
            if (last != 0) {
                host.setOrderMessage(full);
                return out;
            }
            openGap(ctx, unit, slot + 1, q->recordCount());
        }
    }
    // Positions of unit 2 follow those of unit 1, so its slot 3 is kSlots + 3.
    b.position = slot + (unit == 2 ? kSlots : 0);

    // 5. The slot, and the mortar part after it.
    ctx.data().select(unit);
    QList<bool>& flags = printedFlags(s, unit);
    const QString mark = b.confirm.trimmed().left(1);
    auto dec = [](const Decimal& d) { return QVariant::fromValue(d.rounded(2)); };
    // Blanked first so that no field of an earlier order survives in the row. The flags count from
    // 0 and the slots from 1, hence slot - 1 here and plain slot for the mortar row.
    blankRow(*q, slot);
    flags[slot - 1] = false;
    const QList<std::pair<const char16_t*, QVariant>> order{
        {u"cno", b.cno.trimmed()},       {u"name", b.name.trimmed()},     {u"code", code},
        {u"saho", b.client},             {u"hyun", b.site},               {u"bcode", b.specCode.trimmed()},
        {u"type", b.specText},           {u"lube", dec(b.production)},    {u"s_lube", dec(b.print)},
        {u"time", b.time.trimmed()},     {u"bno", mark},                  {u"t_bcode", b.prodCode.trimmed()},
        {u"t_type", b.prodName},         {u"moltal", b.ratio.left(1)},    {u"m_bcode", b.mortarCode.trimmed()},
        {u"m_bhap", b.mortarName},       {u"mollube", dec(b.mortar)}};
    q->go(slot);
    for (const auto& [field, value] : order) q->replace(QStringView(field), value);
    if (mortar) {
        blankRow(*q, slot + 1);
        flags[slot] = false;
        q->go(slot + 1);
        // The mortar row has no truck number and a print quantity of 0.00. Its amount also stands
        // in mollube of the main row.
        const QList<std::pair<const char16_t*, QVariant>> part{
            {u"code", code},           {u"saho", b.client},          {u"hyun", b.site},
            {u"time", b.time.trimmed()}, {u"bno", mark},             {u"t_bcode", b.mortarCode.trimmed()},
            {u"t_type", b.mortarName}, {u"lube", dec(b.mortar)},     {u"s_lube", dec(Decimal(0, 2))}};
        for (const auto& [field, value] : part) q->replace(QStringView(field), value);
    }

    // 6.
    host.refreshQueues();
    if (hidePanel) hidePanel();
    host.setOrderMessage(QString());

    // 7. The copy into the sales database; the order stays registered when it fails.
    const QString copy = QStringLiteral(
                             "insert into %1 (code, saho, hyun, bhap, slmp, bno, cno, lube, s_lube, t_bcode, t_bhap) values "
                             "(?code, ?saho, ?hyun, ?bhap, ?slmp, ?bno, ?cno, ?lube, ?s_lube, ?t_bcode, ?t_bhap)")
                             .arg(unit == 2 ? QStringLiteral("ch_ip2") : QStringLiteral("ch_ip1"));
    const QVariantMap values{{QStringLiteral("code"), code},           {QStringLiteral("saho"), b.client},
                             {QStringLiteral("hyun"), b.site},         {QStringLiteral("bhap"), b.specText.trimmed()},
                             {QStringLiteral("slmp"), slot},           {QStringLiteral("bno"), mark},
                             {QStringLiteral("cno"), b.cno.trimmed()}, {QStringLiteral("lube"), dec(b.production)},
                             {QStringLiteral("s_lube"), dec(b.print)}, {QStringLiteral("t_bcode"), b.prodCode.trimmed()},
                             {QStringLiteral("t_bhap"), b.prodName.trimmed()}};
    if (ctx.sql().execute(s.nhnd, copy, values) != sql::Done)
        host.setOrderMessage(QStringLiteral("생산지시 복사 실패 ") + ctx.sql().lastError(s.nhnd));

    out.unit = unit;
    out.slot = slot;
    out.result = OrderResult::Registered;
    int& position = unit == 2 ? s.ip_pos2 : s.ip_pos;
    bool& deferred = unit == 2 ? s.binsong2 : s.binsong1;
    const QString u = digit(unit);
    const QString printedMsg = u + QStringLiteral(" 호기 송장인쇄");
    const QString noPrint = u + QStringLiteral(" 호기 송장인쇄안함!");
    // Kept as a function so the question appears only on the paths that reach it; a waybill
    // without production prints unasked.
    const auto ask = [&] { return ctx.prompter().confirm(kYesNoTitle, QStringLiteral("송장을 인쇄 합니까?")); };

    if ((unit == 2 ? s.bp2_on : s.bp1_on) == 1) {
        // 8. Panel link on.
        deferred = false;
        position = slot;
        const bool production = !b.cno.trimmed().isEmpty() && code != 0 && !b.production.isZero();
        if (production) {
            // Only the first three slots are sent at once; an order further back just waits in the
            // queue. Outstanding replies are awaited before the unit is selected and the orders go
            // out.
            if (slot <= 3) {
                waitForReplies(ctx, host);
                s.bp1_sele = unit == 1 ? 1 : 0;
                s.bp2_sele = unit == 2 ? 1 : 0;
                host.sendOrders(unit);
                if ((unit == 2 ? s.batch_count2 : s.batch_count1) == 0)
                    host.setStatusCaption(unit, QStringLiteral("  ") + u + QStringLiteral("호기 생산 대기중!! "));
            }
            if (ask()) {
                // The order stays registered and queued; just the result changes, so the caller
                // can tell this case apart.
                if (printed(s, unit, slot)) {
                    host.setOrderMessage(u + QStringLiteral(" 호기 이미 인쇄 하였슴"));
                    out.result = OrderResult::PrintedBefore;
                    return out;
                }
                position = slot;
                issue(ctx, unit);
                host.tot_yejung();
                host.setOrderMessage(printedMsg);
            } else {
                host.setOrderMessage(noPrint);
            }
        } else if (!b.cno.trimmed().isEmpty() && code != 0 && !b.print.isZero()) {
            // A waybill without production: printed and taken off at once.
            position = slot;
            if (issue(ctx, unit)) dropRow(ctx, unit, slot);
            host.tot_yejung();
            host.setOrderMessage(printedMsg);
        }
        q->goTop();
        host.refreshQueues();
    } else if (ask()) {
        // 9. Panel link off.
        position = slot;
        // An order whose waybill did not go through stays queued.
        if (issue(ctx, unit)) {
            dropRow(ctx, unit, slot);
            // The same slot number again: dropping the order moved its mortar part up into that
            // place.
            if (mortar) dropRow(ctx, unit, slot);
        }
        host.tot_yejung();
        host.setOrderMessage(printedMsg);
        host.refreshQueues();
    } else {
        host.setOrderMessage(noPrint);
    }
    // 10.
    host.focusPlanGrid(3);
    // The path with the link off arrives here without having cleared it.
    deferred = false;
    return out;
}

}  // namespace readymix

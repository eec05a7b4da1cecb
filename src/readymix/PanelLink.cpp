/*
 * Connects the production queues of two units to their batch panels: the first three rows go out
 * as a frame, and the N, B and E replies come back. B counts a batch and issues slot 1's waybill
 * if it is not printed yet, N drops slot 1 and sends the next load, E reports finished batches.
 * Deletes from askDelete and manual issues only note a flag and a line; the unit's timer later
 * runs one per tick, outside replies. Replies can arrive while a question is open, so noted lines
 * shift when N removes slot 1. The unit selection in ProgramState decides who may send.
 */
#include "readymix/PanelLink.h"

#include "common/Cp949.h"
#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/devices/Ports.h"
#include "platform/devices/SerialLink.h"
#include "platform/tables/DataSession.h"
#include "readymix/Queue.h"
#include "shipment/PlanRecord.h"
#include "waybill/DayFileIssue.h"
#include "waybill/UnitOneIssue.h"
#include "waybill/UnitTwoIssue.h"

namespace readymix {
namespace {

QString digit(int unit) { return unit == 2 ? QStringLiteral("2") : QStringLiteral("1"); }

// The batch count as one character: "*" from 10 on.
QString countChar(int count) { return count >= 10 ? QStringLiteral("*") : QString::number(count); }

// Returns a reference into the shared state, so callers count and reset in place. Here and in the
// helpers around it, a unit other than 2 is taken as unit 1.
int& batchCount(ProgramState& s, int unit) { return unit == 2 ? s.batch_count2 : s.batch_count1; }
int& position(ProgramState& s, int unit) { return unit == 2 ? s.ip_pos2 : s.ip_pos; }
bool linkOn(const ProgramState& s, int unit) { return (unit == 2 ? s.bp2_on : s.bp1_on) == 1; }

// A hex digit's value, -1 for anything else.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// The port start() makes for a real serial line. Hex mode matters because hexReceived expects
// received bytes as pairs of hex digits, while send passes the frame's raw bytes.
class SerialPanelPort : public PanelPort {
public:
    SerialPanelPort() { link.setMode(devices::SerialLink::Mode::Hex); }
    bool isOpen() const override { return link.isOpen(); }
    bool send(const QByteArray& bytes) override { return link.sendBytes(bytes); }
    devices::SerialLink link;
};

// The asphalt console as host of a text-mode reply: its one message box and its timer.
class MainScreenHost : public PanelHost {
public:
    explicit MainScreenHost(MainScreen& m) : m_(m) {}
    void setText27(const QString& t) override { m_.setText27(t); }
    void setText33(const QString& t) override { m_.setText27(t); }
    void setText34(const QString& t) override { m_.setText27(t); }
    void list1_disp() override {}
    void list2_disp() override {}
    int chosenLine(int) const override { return 0; }
    void tot_yejung() override { m_.tot_yejung(); }
    void pauseRefresh(bool paused) override
    {
        // The running interval is kept before the timer is stopped, and resuming restores it. A
        // timer that stood at 0 leaves interval_ at 0 and is therefore not started by the resume.
        if (paused) {
            interval_ = m_.timer1Interval();
            m_.setTimer1Interval(0);
        } else if (interval_ > 0) {
            m_.setTimer1Interval(interval_);
        }
    }

private:
    MainScreen& m_;
    int interval_ = 0;
};

}  // namespace

QString rangeMessage(int unit)
{
    return digit(unit) + QStringLiteral("호기 생산량이 범위를 벗어났습니다 (0.00 ~ 9.99)");
}

// Sets up one timer per unit but starts neither; start() does that on request. Registering in the
// state lets the programs added by registerPrograms find this link. The host is held by reference
// and must outlive the link.
PanelLink::PanelLink(AppContext& ctx, PanelHost& host, QObject* parent) : QObject(parent), ctx_(ctx), host_(host)
{
    for (int u : {1, 2}) {
        QTimer& t = timers_[u - 1];
        t.setInterval(kTickMs);
        connect(&t, &QTimer::timeout, this, [this, u] { tick(u); });
    }
    ctx_.state.panelLink = this;
}

PanelLink::~PanelLink()
{
    // Clears the entry only while it still names this link, so a link registered later is not
    // lost.
    if (ctx_.state.panelLink == this) ctx_.state.panelLink = nullptr;
}

// The port stays owned by the caller. Set before start(), it also keeps start() from opening a
// serial port for that unit.
void PanelLink::setPort(int unit, PanelPort* port) { ports_[unit == 2 ? 1 : 0] = port; }

devices::SerialLink* PanelLink::serialLink(int unit) const
{
    // Gives null for a unit whose port came through setPort, since ownPorts_ holds just the ports
    // made by start().
    auto* own = dynamic_cast<SerialPanelPort*>(ownPorts_[unit == 2 ? 1 : 0].get());
    return own ? &own->link : nullptr;
}

// Puts both units into their initial state, with the links on and unit 1 selected, then opens the
// ports that are configured and not yet set. Calling it again resets the counters and flags but
// keeps existing ports.
void PanelLink::start(bool runTimers)
{
    ProgramState& s = ctx_.state;
    s.bp1_on = s.bp2_on = 1;
    s.bp1_sele = 1;
    s.bp2_sele = 0;
    s.batch_count1 = s.batch_count2 = s.tbp1_sele = s.tbp2_sele = s.chul_ip1 = s.chul_ip2 = 0;
    s.prt_flag = s.prt_flag2 = s.다음차1 = s.다음차2 = 0;
    s.pbsangsan = s.pbsangsan2 = s.binsong1 = s.binsong2 = false;
    s.송장인쇄 = 1;
    const QString bpan = s.bpan.trimmed();
    for (int unit : {1, 2}) {
        // Unit 1 is wanted with bpan "1" or "2", unit 2 with "2" only, and each also needs its own
        // port use set to "1".
        const bool wanted = unit == 1 ? (bpan == u"1" || bpan == u"2") && s.com1_use.trimmed() == u"1"
                                      : bpan == u"2" && s.com2_use.trimmed() == u"1";
        const int i = unit - 1;
        if (!wanted || ports_[i]) continue;
        auto port = std::make_unique<SerialPanelPort>();
        devices::SerialLink* link = &port->link;
        // Connected before the port is opened, so that bytes arriving straight after opening reach
        // hexReceived.
        connect(link, &devices::SerialLink::received, this, [this, unit](const QString& hex) { hexReceived(unit, hex); });
        if (!link->openSlot(s, unit, ctx_.folder))
            message(unit, digit(unit) + QStringLiteral("호기 통신 포트를 열 수 없습니다: ") + link->error().text());
        // A port that failed to open is stored as well; send() then finds it and reports it. The
        // plain pointer must be taken before the move empties `port`.
        ports_[i] = port.get();
        ownPorts_[i] = std::move(port);
    }
    loadPrintedFlags(ctx_);
    host_.tot_yejung();
    if (runTimers)
        for (QTimer& t : timers_) t.start();
}

void PanelLink::message(int unit, const QString& text)
{
    if (unit == 2) host_.setText34(text);
    else host_.setText33(text);
}

void PanelLink::refresh()
{
    host_.list1_disp();
    host_.list2_disp();
}

// ---- requests

void PanelLink::askDelete(int unit, int line)
{
    // Asks first and only notes the confirmed line; the delete itself runs in tick(), where it
    // cannot cut into a reply.
    const QString text = digit(unit) + QStringLiteral("호기") + QString::number(line).rightJustified(2, u' ') +
                         QStringLiteral(" 번 생산 자료를 삭제합니까?");
    Unit& u = unit_(unit);
    // Replies handled while the question is open move the line with its order.
    u.askLine = line;
    const bool yes = ctx_.prompter().confirm(QStringLiteral("생산입력 자료 삭제"), text, prompt::Icon::Stop);
    line = u.askLine;
    u.askLine = 0;
    if (!yes || line <= 0) return;
    u.입력삭제 = true;
    u.deleteLine = line;
}

// Unit 1's link cannot be switched while bpan is "0". Turning a link off makes send() refuse with
// a message and hexReceived discard what arrives.
void PanelLink::setLinkOn(int unit, bool on)
{
    ProgramState& s = ctx_.state;
    if (unit == 1) {
        if (s.bpan.trimmed() == u"0") return;
        s.bp1_on = on ? 1 : 0;
        bp1_onoff(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    } else {
        s.bp2_on = on ? 1 : 0;
        bp2_onoff(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    }
}

void PanelLink::bp1_onoff(const QString& state)
{
    if (state.trimmed().compare(u"ON", Qt::CaseInsensitive) == 0) ctx_.state.com_chk = false;
}

void PanelLink::bp2_onoff(const QString& state)
{
    (void)state;
    // Asks whether unit 2's port is open, and does nothing either way.
    if (PanelPort* port = ports_[1]) (void)port->isOpen();
}

// Only notes the request for tick(). A second request before the next tick replaces the line of
// the first.
void PanelLink::requestManualIssue(int unit, int line)
{
    Unit& u = unit_(unit);
    u.수동발행 = true;
    u.issueLine = line;
}

QString PanelLink::editRefusal(int unit, int line)
{
    const Unit& u = unit_(unit);
    if (u.다음차생산) return kReplyBusy;
    if (line == 1 && u.생산시작) return kRefusedDelete;
    return {};
}

// ---- the timers

void PanelLink::tick(int unit)
{
    // Runs at most one request per tick, in the order new input, delete, manual issue; the others
    // keep their flags for later ticks. The busy flag stops a timer event raised inside a question
    // box from starting a second action.
    Unit& u = unit_(unit);
    // Nothing while a reply of the unit is being handled.
    if (u.busy || u.다음차생산 || (unit == 2 ? ctx_.state.pbsangsan2 : ctx_.state.pbsangsan)) return;
    if (u.pausedUntil.isValid()) {
        if (ctx_.clock().now() < u.pausedUntil) return;
        u.pausedUntil = {};
    }
    // The flag comes down and the unit is busy before the action runs, so no action runs twice.
    auto onLine = [&](bool& flag, int& noted, const QString& refusal, void (PanelLink::*action)(int, int&)) {
        flag = false;
        // The line moves from the note to activeLine, which the action receives by reference.
        // slotOneDropped can then correct it while the action waits for an answer, and the cleared
        // note is not shifted as well.
        u.activeLine = noted;
        noted = 0;
        if (u.생산시작 && u.activeLine == 1) message(unit, refusal);
        else (this->*action)(unit, u.activeLine);
    };
    u.busy = true;
    if (u.신규입력) {
        u.신규입력 = false;
        send(unit);
    } else if (u.입력삭제) {
        onLine(u.입력삭제, u.deleteLine, kRefusedDelete, &PanelLink::입력삭제);
    } else if (u.수동발행) {
        onLine(u.수동발행, u.issueLine, kRefusedIssue, &PanelLink::수동발행);
    }
    u.activeLine = 0;
    u.busy = false;
}

// ---- sending

void PanelLink::send(int unit)
{
    // Builds the frame from rows 1 to 3 and sends it. Missing rows keep the default record of
    // eleven '0' characters, so a queue with one row still gives a complete frame. The queue's
    // current record is noted first and restored after reading.
    ProgramState& s = ctx_.state;
    tables::Cursor* q = queueOf(ctx_, unit);
    const int current = q ? q->recno() : 0;
    if (q) ctx_.data().select(unit == 2 ? 2 : 1);
    // Only the selected unit sends, and an unselected one returns without a message; selectAndSend
    // selects first for this reason. The work area has already been changed by then.
    if ((unit == 2 ? s.bp2_sele : s.bp1_sele) != 1) return;
    if (silentSends_) return;
    const QString use = (unit == 2 ? s.com2_use : s.com1_use).trimmed();
    if (use == u"0" || !linkOn(s, unit)) {
        message(unit, digit(unit) + QStringLiteral("호기 통신") +
                          (use == u"0" ? QStringLiteral(" 사용 안함!") : QStringLiteral(" OFF 상태!")));
        return;
    }
    s.panno = digit(unit);
    SlotRecords records;
    ProgramState::LoadTable& table = unit == 2 ? s.bpdata2 : s.bpdata1;
    QByteArray site;
    bool refused = false;
    if (q) {
        for (int r = 1; r <= 3 && r <= q->recordCount(); ++r)
            q->readRecord(r, [&](const tables::Cursor& c) {
                records[r - 1] = loadRecordOf(c);
                if (r == 1 && unit == 2) {
                    const int f = c.fieldIndex(u"hyun");
                    // Unit 2's frame carries the site of the first row, fitted to the declared
                    // width of the field. Without a `hyun` field the site part is empty.
                    site = f < 0 ? QByteArray() : cp949::fit(c.text(u"hyun"), c.structure()[f].width);
                }
            });
        if (current >= 1 && current <= q->recordCount()) q->go(current);
    }
    for (int i = 0; i < 3; ++i) {
        table[i].fill(QString());
        // The load table in the state mirrors what goes out: element 0 of each row holds the
        // record text and the rest is cleared.
        table[i][0] = QString::fromLatin1(records[i].bytes);
        refused = refused || records[i].refused;
    }
    const QByteArray frame = unit == 2 ? unitTwoFrame(records, site) : unitOneFrame(records);
    // A refused record does not stop the frame, which goes out with zeros in its place. The range
    // text is shown before sending, so a port failure replaces it.
    if (refused) message(unit, rangeMessage(unit));
    PanelPort* port = ports_[unit == 2 ? 1 : 0];
    if (!port || !port->isOpen() || !port->send(frame))
        message(unit, digit(unit) + QStringLiteral("호기 통신 포트가 열려 있지 않습니다!"));
    s.com_chk = false;
}

void PanelLink::selectAndSend(int unit)
{
    selectUnit(ctx_.state, unit);
    send(unit);
}

// ---- registration

bool PanelLink::planExists(int code)
{
    // Looks only through the plan records visible at the moment. A code of 0 or less marks no
    // order and is never found.
    tables::Cursor* plans = ctx_.data().area(10);
    if (!plans || code <= 0) return false;
    for (int r : plans->visibleRecords()) {
        bool found = false;
        plans->readRecord(r, [&](const tables::Cursor& p) { found = p.integer(u"code") == code; });
        if (found) return true;
    }
    return false;
}

void PanelLink::송장등록(int unit, const QString& client, const QString& site, const OrderInput& in, int editRow)
{
    ProgramState& s = ctx_.state;
    tables::Cursor* q = queueOf(ctx_, unit);
    if (!q) {
        message(unit, digit(unit) + QStringLiteral("호기 생산 대기열(ch_ip%1)이 열려 있지 않습니다.").arg(unit));
        return;
    }
    ctx_.data().select(unit == 2 ? 2 : 1);
    // Quantities are rounded to two places before the range check, so 9.994 counts as 9.99 and
    // passes while 10 is refused. All checks run before the first write, and an order refused by
    // them leaves the queue as it was.
    const Decimal lube = Decimal::leading(in.lube).rounded(2);
    const Decimal s_lube = Decimal::leading(in.s_lube).rounded(2);
    const Decimal mollube = Decimal::leading(in.mollube).rounded(2);
    const int code = int(Decimal::leading(in.code).toInt());
    // The panel never gets a quantity it cannot read, nor a slot without its plan.
    if (!loadInRange(lube) || !loadInRange(mollube)) {
        message(unit, rangeMessage(unit));
        return;
    }
    if (!planExists(code)) {
        message(unit, kNoPlan);
        return;
    }
    // A positive editRow overwrites that row; otherwise the first free row is taken, with 0
    // meaning that the queue is full.
    const int slot = editRow > 0 ? editRow : firstFreeRow(*q);
    const QString full =
        digit(unit) + QStringLiteral("호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요.");
    if (slot == 0 || slot > q->recordCount()) {
        host_.setText27(full);
        return;
    }
    // Mortar takes a row of its own directly below the order. An order in row 2 with 0.50 of
    // mortar puts a load of 0.50 with the mortar spec in row 3.
    const bool mortar = mollube > Decimal(0, 2);
    int mortarRow = 0;
    if (mortar) {
        // The next row when it is free or already this order's mortar part; else the later
        // rows move down one, which needs row 12 free.
        const int next = slot + 1;
        bool usable = false;
        if (next <= q->recordCount())
            q->readRecord(next, [&](const tables::Cursor& c) {
                const int nc = c.integer(u"code");
                // A row with the same code, no car and a zero s_lube is this order's mortar part
                // as written further down. Recognising it lets an edit reuse the row instead of
                // opening another gap.
                usable = nc == 0 || (nc == code && c.trimmed(u"cno").isEmpty() && c.number(u"s_lube").isZero());
            });
        if (next > q->recordCount()) {
            host_.setText27(full);
            return;
        }
        if (!usable) {
            bool lastFree = false;
            q->readRecord(q->recordCount(), [&](const tables::Cursor& c) { lastFree = c.integer(u"code") == 0; });
            if (!lastFree) {
                host_.setText27(full);
                return;
            }
            // Done before anything is written, so the order that stood in the next row moves down
            // and is not overwritten.
            openGap(ctx_, unit, next, q->recordCount());
        }
        mortarRow = next;
    }

    auto dec = [](const Decimal& d) { return QVariant::fromValue(d); };
    // Moves to the row before replacing, because replace works on the current record. Fields not
    // in the list keep their old values.
    auto write = [&](int row, const QList<std::pair<QString, QVariant>>& values) {
        q->go(row);
        for (const auto& [field, value] : values) q->replace(field, value);
    };
    const QList<std::pair<QString, QVariant>> common{
        {QStringLiteral("code"), code}, {QStringLiteral("saho"), client}, {QStringLiteral("hyun"), site},
        {QStringLiteral("time"), in.time}};
    write(slot, common);
    write(slot, {{QStringLiteral("cno"), in.cno},       {QStringLiteral("name"), in.name},
                 {QStringLiteral("bcode"), in.bcode},   {QStringLiteral("t_bcode"), in.bcode},
                 {QStringLiteral("type"), in.type},     {QStringLiteral("t_type"), in.type},
                 {QStringLiteral("lube"), dec(lube)},   {QStringLiteral("s_lube"), dec(s_lube)},
                 {QStringLiteral("bno"), unit},         {QStringLiteral("moltal"), in.moltal},
                 {QStringLiteral("m_bcode"), in.m_bcode}, {QStringLiteral("m_bhap"), in.m_bhap},
                 {QStringLiteral("mollube"), dec(mollube)}});
    if (mortarRow > 0) {
        write(mortarRow, common);
        write(mortarRow, {{QStringLiteral("cno"), QString()},       {QStringLiteral("name"), QString()},
                          {QStringLiteral("bcode"), in.m_bcode},    {QStringLiteral("t_bcode"), in.m_bcode},
                          {QStringLiteral("type"), in.m_bhap},      {QStringLiteral("t_type"), in.m_bhap},
                          {QStringLiteral("lube"), dec(mollube)},   {QStringLiteral("s_lube"), dec(Decimal(0, 2))}});
    }
    selectUnit(s, unit);

    const QString noPrint = digit(unit) + QStringLiteral(" 호기 송장인쇄안함!");
    // With the link on nothing is printed here; the waybill follows when the panel reports the
    // first batch. With the link off no reply will come, so the operator is asked at once and an
    // issued order leaves the queue immediately.
    if (linkOn(s, unit)) {
        position(s, unit) = slot;
        (unit == 2 ? s.binsong2 : s.binsong1) = false;
        const bool filled = !in.cno.trimmed().isEmpty() && !lube.isZero() && code != 0;
        if (filled) message(unit, noPrint);
        q->goTop();
        if (unit == 2 || !filled) host_.focusSiteBox(unit);
    } else {
        if (ctx_.prompter().confirm(QStringLiteral("아니오 예"), QStringLiteral("송장을 인쇄 합니까?"))) {
            position(s, unit) = slot;
            // An order whose waybill did not go through stays queued.
            if (issueSlot(unit)) {
                dropRow(ctx_, unit, slot);
                // The first drop moves the mortar part up into `slot`, so the same row number is
                // dropped again.
                if (mortarRow > 0) dropRow(ctx_, unit, slot);
                host_.tot_yejung();
                message(unit, digit(unit) + QStringLiteral(" 호기 송장인쇄"));
            }
        } else {
            message(unit, noPrint);
        }
        host_.focusSiteBox(unit);
    }
    refresh();
}

// Issues the waybill of the unit's queue row at its position; true when it was issued.
bool PanelLink::issueSlot(int unit)
{
    if (unit == 2) return waybill::song2_prt(ctx_).status == waybill::UnitTwoStatus::Issued;
    return waybill::SONG_PRT(ctx_).status == waybill::IssueStatus::Issued;
}

// ---- delete and manual issue

// The queue of an action on list line `line`, with the unit selected and its position
// set; null for no line.
tables::Cursor* PanelLink::lineAction(int unit, int line)
{
    // The issue routines get no line as an argument; they work on the unit's position in the
    // state, which is why it is set here. An invalid line leaves both selection and position
    // untouched.
    tables::Cursor* q = queueOf(ctx_, unit);
    if (line <= 0 || !q || line > q->recordCount()) return nullptr;
    selectUnit(ctx_.state, unit);
    position(ctx_.state, unit) = line;
    return q;
}

void PanelLink::입력삭제(int unit, int& line)
{
    tables::Cursor* q = lineAction(unit, line);
    if (!q) return;
    ProgramState& s = ctx_.state;
    // The printed flag, code and cono are read before the drop, since afterwards the line holds
    // the next order. They are needed to find the waybill that has to be reversed.
    const bool wasIssued = printed(s, unit, line);
    int code = 0, cono = 0;
    q->readRecord(line, [&](const tables::Cursor& c) {
        code = c.integer(u"code");
        cono = c.integer(u"cono");
    });
    dropRow(ctx_, unit, line);
    // The count belongs to the order in slot 1, so the order moving up starts again at 0. Deleting
    // a later line leaves the count running.
    if (line == 1) batchCount(s, unit) = 0;
    send(unit);
    host_.setText27(digit(unit) + QStringLiteral(" 호기 삭제성공"));
    if (wasIssued) {
        // An order already issued also has its waybill reversed, through the stored waybills for
        // unit 2 and the day file for unit 1. The queue row is gone by then, and a failed reversal
        // is reported without putting it back.
        const WaybillRowKey key = waybill::issuedWaybillKey(s, unit, code, cono);
        const waybill::DayReversalResult r =
            unit == 2 ? waybill::reverseStoredWaybill(ctx_, key) : waybill::reverseDayFileWaybill(ctx_, key);
        if (r.status == waybill::DayReversal::PlanMissing && unit == 1)
            host_.setText27(QStringLiteral("1 호기 예정 삭제 실패"));
        else if (r.status == waybill::DayReversal::Failed)
            ctx_.prompter().tell(QString(), r.error, prompt::Icon::Stop);
        host_.tot_yejung();
    }
    refresh();
}

void PanelLink::수동발행(int unit, int& line)
{
    tables::Cursor* q = lineAction(unit, line);
    if (!q) return;
    ProgramState& s = ctx_.state;
    if (printed(s, unit, line)) {
        message(unit, digit(unit) + QStringLiteral(" 호기 이미 인쇄 하였슴"));
        // tick() runs no further request of this unit for two seconds, which keeps the next one
        // from replacing this message at once.
        unit_(unit).pausedUntil = ctx_.clock().now().addSecs(2);
        return;
    }
    const QString text = digit(unit) + QStringLiteral("호기") + QString::number(line).rightJustified(2, u' ') +
                         QStringLiteral(" 번 생산 자료를 인쇄합니까?");
    if (!ctx_.prompter().confirm(QStringLiteral("생산입력 자료 인쇄"), text, prompt::Icon::Stop)) return;
    // Replies handled during the question may have moved the order, or dropped it.
    if (line <= 0) return;
    // Selection and position are set again because a reply handled during the question may have
    // changed them. The printed flag is tested again too, as a B in that time may have issued this
    // waybill.
    selectUnit(s, unit);
    position(s, unit) = line;
    if (printed(s, unit, line)) return;
    const bool issued = issueSlot(unit);
    if (issued) message(unit, digit(unit) + QStringLiteral(" 호기 송장인쇄"));
    // With the link off no N will remove the order, so it is dropped here. With the link on it
    // stays queued until the panel asks for the next load.
    if (issued && !linkOn(s, unit)) dropRow(ctx_, unit, line);
    (unit == 2 ? s.binsong2 : s.binsong1) = false;
    if (linkOn(s, unit)) {
        q->go(line);
        send(unit);
    }
    host_.tot_yejung();
    ctx_.data().select(10);
    refresh();
}

// ---- plan to slot

void PanelLink::chul_ip(const QString& unused, int slot)
{
    (void)unused;
    // Copies the current plan record into a queue row of the selected unit. The plan's values are
    // read up front, before another work area is selected.
    ProgramState& s = ctx_.state;
    tables::Cursor* plan = ctx_.data().area(10);
    if (!plan || plan->eof()) return;
    const int code = plan->integer(u"code");
    const QString scode = plan->trimmed(u"scode"), saho = plan->text(u"saho"), hyun = plan->trimmed(u"hyun");
    const QString bcode = plan->text(u"bcode");
    const QString spec = plan->text(u"bhap") + plan->text(u"honhwa").left(9);
    const Decimal jan = plan->number(u"jan");
    // With nothing left on the plan, a scode beginning with '2' is refused outright, while other
    // orders may go on after a question.
    if (jan <= Decimal(0, 2)) {
        if (scode.startsWith(u'2')) {
            ctx_.prompter().tell(QString(), QStringLiteral("관수 예정 초과 입니다. 더이상 출하 안됨니다."),
                                 prompt::Icon::Stop);
            return;
        }
        if (!ctx_.prompter().confirm(QStringLiteral("아니오 예"), QStringLiteral("예정 초과 입니다, 계속 출하 하시겠습니까?")))
            return;
    }
    int unit = 0;
    // Unit 1 wins if both units are marked as selected; with neither selected nothing is written.
    if (s.bp1_sele == 1) {
        unit = 1;
        s.chul_ip1 = 1;
    } else if (s.bp2_sele == 1) {
        unit = 2;
        s.chul_ip2 = 1;
    }
    if (unit == 0) return;
    tables::Cursor* q = queueOf(ctx_, unit);
    if (!q) return;
    ctx_.data().select(unit);
    int row = slot;
    if (row <= 0) {
        // When no slot is given, only a free row among the first four is used; otherwise the queue
        // goes to its top and the order is not placed.
        row = firstFreeRow(*q, kQueueRows);
        if (row < 1 || row > 4) {
            q->goTop();
            return;
        }
    }
    if (row > q->recordCount()) return;
    const bool hasChk = q->fieldIndex(u"chk") >= 0;
    q->go(row);
    q->replace(u"code", code);
    q->replace(u"saho", saho);
    q->replace(u"hyun", hyun);
    q->replace(u"type", spec);
    q->replace(u"t_type", spec);
    q->replace(u"bcode", bcode);
    q->replace(u"t_bcode", bcode);
    if (hasChk) q->replace(u"chk", 0);
    // The mortar data come from what the queue row already holds, not from the plan. Its quantity
    // is taken off the load below.
    const Decimal mollube = q->number(u"mollube");
    if (Decimal::leading(q->trimmed(u"moltal")).toInt() != 0 && row < q->recordCount()) {
        const QString m_bcode = q->text(u"m_bcode"), m_bhap = q->text(u"m_bhap");
        int next = row + 1;
        int nextCode = 0;
        q->readRecord(next, [&](const tables::Cursor& c) { nextCode = c.integer(u"code"); });
        // A mortar part never overwrites another order.
        if (nextCode == 0 || nextCode == code) {
            q->go(next);
            q->replace(u"code", code);
            q->replace(u"saho", saho);
            q->replace(u"hyun", hyun.left(10) + QStringLiteral("(몰탈추가)"));
            q->replace(u"t_bcode", m_bcode);
            q->replace(u"t_type", m_bhap);
            if (hasChk) q->replace(u"chk", 0);
        }
        // Back to the order's row, since the load must not be written into the mortar part.
        q->go(row);
    }
    const Decimal six(600, 2);
    // One load is the remaining quantity, at most 6.00, less the mortar. With 20.00 left and 0.50
    // of mortar it is 5.50; with 4.50 left it is 4.00.
    q->replace(u"lube", QVariant::fromValue(((jan < six ? jan : six) - mollube).rounded(2)));
    refresh();
}

// ---- the queue-move panel

int PanelLink::_exe(QueueMove what, int oldPosition, int newPosition)
{
    if (what == QueueMove::Cancel) return 0;
    if (oldPosition < 1 || oldPosition > 2 * kSlots) return 0;
    const int fromUnit = oldPosition > kSlots ? 2 : 1;
    const int from = oldPosition - (fromUnit == 2 ? kSlots : 0);
    ProgramState& s = ctx_.state;
    if (what == QueueMove::Delete || what == QueueMove::Edit) {
        const bool del = what == QueueMove::Delete;
        const QString text = digit(fromUnit) + QStringLiteral("호기") + QString::number(from).rightJustified(2, u' ') +
                             (del ? QStringLiteral(" 번 생산 자료를 삭제합니까?") : QStringLiteral(" 번 생산 자료를 수정합니까?"));
        if (!ctx_.prompter().confirm(del ? QStringLiteral("생산입력 자료 삭제") : QStringLiteral("생산입력 자료 수정"), text,
                                     prompt::Icon::Stop))
            return 0;
        if (!del) return from;
        dropRow(ctx_, fromUnit, from);
        refresh();
        return 0;
    }
    if (newPosition < 1 || newPosition > 2 * kSlots) return 0;
    const int toUnit = newPosition > kSlots ? 2 : 1;
    const int to = newPosition - (toUnit == 2 ? kSlots : 0);
    tables::Cursor* src = queueOf(ctx_, fromUnit);
    tables::Cursor* dst = queueOf(ctx_, toUnit);
    if (!src || !dst || from > src->recordCount() || to > dst->recordCount()) return 0;
    // Row and printed flag are saved first, because the shifting or dropping below overwrites
    // their place.
    const QVariantList moved = rowValues(*src, from);
    const bool movedFlag = printed(s, fromUnit, from);
    if (fromUnit == toUnit) {
        QList<bool>& flags = printedFlags(s, fromUnit);
        const int step = to > from ? 1 : -1;
        // Rotates the rows between the two lines by one towards `from`. Moving 2 to 4 puts row 3
        // in 2 and row 4 in 3, then the saved row in 4. Flags move along, zero-based, so each
        // order keeps its printed state.
        for (int r = from; r != to; r += step) {
            setRow(*src, r, rowValues(*src, r + step));
            flags[r - 1] = flags[r + step - 1];
        }
        setRow(*src, to, moved);
        flags[to - 1] = movedFlag;
    } else {
        // The order leaves its old queue before a row is opened for it in the other one. Its
        // printed flag goes with it, so an issued waybill is not issued again at the new unit.
        dropRow(ctx_, fromUnit, from);
        openGap(ctx_, toUnit, to, kSlots + 1);
        setRow(*dst, to, moved);
        printedFlags(s, toUnit)[to - 1] = movedFlag;
    }
    refresh();
    return 0;
}

// ---- replies

void PanelLink::slotOneDropped(int unit)
{
    Unit& u = unit_(unit);
    for (int* line : {&u.deleteLine, &u.issueLine, &u.activeLine, &u.askLine})
        if (*line == 1) *line = 0;
        else if (*line > 1) --*line;
}

void PanelLink::replyN(int unit)
{
    ProgramState& s = ctx_.state;
    Unit& u = unit_(unit);
    // Stays set until the next load has been sent, so tick() starts nothing and editRefusal turns
    // edits away while the rows move.
    u.다음차생산 = true;
    message(unit, unit == 2 ? QStringLiteral("2호기 다음차 생산가능!") : QStringLiteral("  1호기 생산대기중!! ( 다음차 생산가능!) "));
    batchCount(s, unit) = 0;
    dropRow(ctx_, unit, 1);
    slotOneDropped(unit);
    // The order that moved up goes to the panel only if it has a load; an empty slot 1 sends no
    // frame.
    if (slotOneLoad(ctx_, unit) > Decimal(0, 2)) send(unit);
    u.다음차생산 = false;
    u.생산시작 = false;
}

void PanelLink::replyB(int unit)
{
    ProgramState& s = ctx_.state;
    unit_(unit).생산시작 = true;
    const int count = ++batchCount(s, unit);
    const QString text = (unit == 2 ? QStringLiteral("2호기 ") : QStringLiteral("  1호기 ")) + countChar(count) +
                         QStringLiteral("배치 계량중!");
    if (unit == 2) message(unit, text);
    tables::Cursor* q = queueOf(ctx_, unit);
    int code = 0;
    if (q && q->recordCount() >= 1) q->readRecord(1, [&](const tables::Cursor& c) { code = c.integer(u"code"); });
    // B comes once per batch, so a waybill is issued only while slot 1 is unprinted and holds an
    // order. Later batches just raise the count, shown as "9" and then "*" from the tenth on.
    if (!printed(s, unit, 1) && code != 0) {
        position(s, unit) = 1;
        issueSlot(unit);
    }
    // Unit 1 shows its batch text after issuing, so it replaces whatever message the issue left;
    // unit 2 shows it before.
    if (unit == 1) message(unit, text);
}

void PanelLink::replyE(int unit)
{
    const int count = batchCount(ctx_.state, unit);
    // An E without a counted batch, for instance straight after an N, shows nothing.
    if (count <= 0) return;
    message(unit, (unit == 2 ? QStringLiteral("2호기 ") : QStringLiteral("  1호기 ")) + countChar(count) +
                      QStringLiteral(" 배치 생산완료!"));
}

void PanelLink::hexReceived(int unit, const QString& hex)
{
    ProgramState& s = ctx_.state;
    // With the link off what arrives is read and thrown away.
    if (!linkOn(s, unit)) return;
    bool& busy = unit == 2 ? s.pbsangsan2 : s.pbsangsan;
    // Holds the unit's timer off for the whole receive, including the final refresh.
    busy = true;
    s.tbp1_sele = unit == 1 ? 1 : 0;
    s.tbp2_sele = unit == 2 ? 1 : 0;
    const int area = ctx_.data().currentArea();
    bool afterN = false;  // an N with no B since, in this receive
    // Reads two hex digits per byte; "4E42" is N followed by B. A pair with an invalid digit is
    // skipped as a pair, which keeps the later ones aligned, and a single digit left at the end is
    // ignored.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) continue;
        switch (hi * 16 + lo) {
        case 0x4E:
            // A repeated N within one receive drops a single order, so "4E4E" moves the queue up
            // once. A B in between makes the next N count again.
            if (!afterN) replyN(unit);
            afterN = true;
            break;
        case 0x42:
            afterN = false;
            replyB(unit);
            break;
        case 0x45: replyE(unit); break;
        default: break;
        }
    }
    // Handling replies may select other work areas, so the one the interrupted code was using is
    // selected again.
    if (area > 0) ctx_.data().select(area);
    refresh();
    busy = false;
}

void PanelLink::bp_comm(int unit, const QString& text)
{
    ProgramState& s = ctx_.state;
    // Unit 2 with its link off shows what came and does nothing else.
    if (unit == 2 && !linkOn(s, 2)) {
        message(2, text);
        return;
    }
    // The host's refresh stands still while the reply is handled, so each way out from here has to
    // resume it and clear the busy flag.
    host_.pauseRefresh(true);
    (unit == 2 ? s.in_data2 : s.in_data1) = text;
    bool& busy = unit == 2 ? s.pbsangsan2 : s.pbsangsan;
    busy = true;
    s.tbp1_sele = unit == 1 ? 1 : 0;
    s.tbp2_sele = unit == 2 ? 1 : 0;
    const int area = ctx_.data().currentArea();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (unit == 2) message(2, QStringLiteral("2 호기 판넬에서 이상한 내용이 왔습니다."));
        busy = false;
        host_.pauseRefresh(false);
        return;
    }
    int& count = batchCount(s, unit);
    // Only the first ten characters of the trimmed text are read, in either case, and characters
    // other than B, N and E are passed over.
    for (QChar c : trimmed.left(10)) {
        switch (c.toUpper().unicode()) {
        case 'B':
            ++count;
            message(unit, countChar(count) + QStringLiteral("배치계량중!"));
            if (!printed(s, unit, 1)) {
                tables::Cursor* q = queueOf(ctx_, unit);
                int code = 0;
                if (q && q->recordCount() >= 1) q->readRecord(1, [&](const tables::Cursor& r) { code = r.integer(u"code"); });
                if (code != 0) {
                    position(s, unit) = 1;
                    ctx_.data().select(unit);
                    if (q) q->goTop();
                    issueSlot(unit);
                }
            }
            break;
        case 'N':
            count = 0;
            message(unit, unit == 2 ? QStringLiteral("다음차가능!") : QStringLiteral("다음차생산가능!"));
            dropRow(ctx_, unit, 1);
            // Lines noted for a delete or an issue are corrected before send() or anything else
            // can use them.
            slotOneDropped(unit);
            if (unit == 2) host_.list2_disp();
            else host_.list1_disp();
            if (slotOneLoad(ctx_, unit) > Decimal(0, 2)) send(unit);
            if (tables::Cursor* q = queueOf(ctx_, unit)) q->goTop();
            break;
        case 'E':
            if (count > 0)
                message(unit, countChar(count) + (unit == 2 ? QStringLiteral(" 배치완료!") : QStringLiteral("배치완료!")));
            break;
        default: break;
        }
    }
    busy = false;
    host_.pauseRefresh(false);
    if (area > 0) ctx_.data().select(area);
}

void PanelLink::prt_chk(int unit)
{
    ProgramState& s = ctx_.state;
    const bool dialog = unit == 2 ? s.binsong2 : s.binsong1;
    int& printFlag = unit == 2 ? s.prt_flag2 : s.prt_flag;
    int& nextCar = unit == 2 ? s.다음차2 : s.다음차1;
    // An open dialog of the unit defers both steps, and the flags stay up for a later call.
    // Printing comes before the drop, because the waybill is made from slot 1 while the finished
    // order is still there.
    if (printFlag == 1 && linkOn(s, unit) && !dialog) {
        position(s, unit) = 1;
        issueSlot(unit);
        printFlag = 0;
        host_.tot_yejung();
    }
    if (nextCar == 1 && !dialog) {
        ctx_.data().select(unit);
        dropRow(ctx_, unit, 1);
        slotOneDropped(unit);
        nextCar = 0;
        if (slotOneLoad(ctx_, unit) > Decimal(0, 2)) send(unit);
    }
}

// ---- registration

namespace {

// Runs `fn` on the console's link, or on a link of the asphalt console's main screen.
void onLink(AppContext& ctx, const std::function<void(PanelLink&)>& fn)
{
    // The console's own link is preferred because it has the ports and the noted lines.
    if (auto* link = qobject_cast<PanelLink*>(ctx.state.panelLink.data())) {
        fn(*link);
        return;
    }
    if (!ctx.rodod) return;
    // The host is declared before the link, so it is destroyed after it. This link lasts for one
    // call: its timers never start, and silent sends make send() return before it looks for a port
    // or shows a message.
    MainScreenHost host(*ctx.rodod);
    PanelLink link(ctx, host);
    link.setSilentSends(true);
    fn(link);
}

}  // namespace

void registerPrograms(AppContext& ctx)
{
    ctx.programs.add(keys::panelReply1, [](AppContext& c, const QStringList& args) {
        // A call without arguments gives an empty text, which bp_comm handles as a blank reply.
        onLink(c, [&](PanelLink& l) { l.bp_comm(1, args.value(0)); });
        return QVariant();
    });
    ctx.programs.add(keys::panelReply2, [](AppContext& c, const QStringList& args) {
        onLink(c, [&](PanelLink& l) { l.bp_comm(2, args.value(0)); });
        return QVariant();
    });
    ctx.screens.add(keys::printCheck1, [](AppContext& c) { onLink(c, [](PanelLink& l) { l.prt_chk(1); }); });
    ctx.screens.add(keys::printCheck2, [](AppContext& c) { onLink(c, [](PanelLink& l) { l.prt_chk(2); }); });
}

}  // namespace readymix

/*
 * Stores and changes plans from the entry boxes of the status screen. fillFromPlan copies a listed
 * plan into the boxes and remembers its key in entry.held, which modifyPlan later uses to find the
 * row. registerPlan inserts a new row under the next free number, while modifyPlan updates the
 * held row inside a write transaction. Both go through askToStore for refusals and the question,
 * and clear the boxes only once the database has accepted the row. quantityLeft compares the typed
 * quantity with what the client's order still allows and lowers it when it is over.
 */
#include "status/StatusEntry.h"

#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/Cursor.h"
#include "shipment/OrderCap.h"
#include "shipment/PlanEntry.h"
#include "shipment/PlanRecompute.h"

namespace status {

namespace {

void notice(AppContext& ctx, const QString& text) { ctx.prompter().tell(QString(), text); }

bool empty(const QString& t) { return t.trimmed().isEmpty(); }

// Refusals of a button in their order, or none when the boxes pass; then the question.
std::optional<EntryOutcome> askToStore(AppContext& ctx, const EntryBoxes& b, QString refusal, const QString& question)
{
    // The caller's refusal comes first; the quantity is checked only when the other boxes passed.
    // Zero and negative quantities are refused.
    if (refusal.isEmpty() && b.예정량 <= Decimal()) refusal = QStringLiteral("예정량을 입력 하세요!");
    if (!refusal.isEmpty()) {
        notice(ctx, refusal);
        return EntryOutcome::Refused;
    }
    if (!ctx.prompter().confirm(kEntryTitle, question)) return EntryOutcome::Cancelled;
    // No outcome means that the user agreed and the caller goes on to store.
    return std::nullopt;
}

// The values that insert and update share, named after their statement parameters. Each caller
// adds the key, h_tel, mg and order_no itself.
QVariantMap boxValues(const EntryBoxes& b)
{
    return {{QStringLiteral("scode"), b.거래처코드.trimmed()}, {QStringLiteral("saho"), b.거래처명.trimmed()},
            {QStringLiteral("hcode"), b.현장코드.trimmed()},   {QStringLiteral("hyun"), b.현장명.trimmed()},
            {QStringLiteral("bcode"), b.규격코드.trimmed()},   {QStringLiteral("bhap"), b.규격명.trimmed()},
            {QStringLiteral("ye"), QVariant::fromValue(b.예정량.rounded(2))},
            {QStringLiteral("jagup"), b.첫차.left(20)}};
}

// Returned by the transaction body in modifyPlan when the plan no longer exists; it must stay
// distinct from the results of select and execute, or a failure would be reported as a missing
// plan.
constexpr int kNoPlan = -100;
// How far a registration steps on past numbers that another station's insert took.
constexpr int kClashSteps = 50;

}  // namespace

QString storedUnderText(int number) { return QStringLiteral("예정번호 %1번으로 등록되었습니다.").arg(number); }

QString exceedText(const Decimal& cap)
{
    // The number is padded to seven places, so a cap of 12.5 appears as "  12.50".
    return QStringLiteral("주문량이 잔량을 초과 합니다.\r\n\r\n예정량을 [ ") + cap.rounded(2).toString(2).rightJustified(7) +
           QStringLiteral(" ㎥ ] 이하로 하여야 합니다.");
}

// Only the boxes are reset; the held key and the modify tick of the entry stay as they are.
void clearBoxes(EntryBoxes& b) { b = EntryBoxes{}; }

void fillFromPlan(AppContext& ctx, StatusEntry& entry, const tables::Cursor& plan)
{
    EntryBoxes& b = entry.boxes;
    b.거래처코드 = plan.trimmed(u"scode");
    b.거래처명 = plan.trimmed(u"saho");
    b.현장코드 = plan.trimmed(u"hcode");
    b.현장명 = plan.trimmed(u"hyun");
    b.규격코드 = plan.trimmed(u"bcode");
    b.규격명 = plan.trimmed(u"bhap");
    b.예정량 = plan.number(u"ye");
    b.첫차 = plan.text(u"jagup").trimmed();
    b.비고 = plan.text(u"h_tel").trimmed();
    // The full key is held, not the row's position, so modifyPlan still finds the plan after the
    // list was read again or sorted.
    entry.held = shipment::planKeyOf(plan);
    ctx.state.v_mg = plan.text(u"mg");
    // Kept beside v_mg so that registerPlan can tell whether that value belongs to the client now
    // in the boxes.
    ctx.state.v_mg_scode = plan.trimmed(u"scode");
}

Registered registerPlan(AppContext& ctx, StatusEntry& entry, int shown)
{
    ProgramState& s = ctx.state;
    // Set before any check, so a refused or cancelled registration also lets the refresh tick run
    // again.
    s.work = 0;
    EntryBoxes& b = entry.boxes;
    // The client is always required with name and code; the site only when jepum_jong is 1.
    const QString refusal = empty(b.거래처명) || empty(b.거래처코드) ? QStringLiteral("거래처명 또는 거래처코드를 입력 하세요!")
                            : s.jepum_jong == 1 && (empty(b.현장명) || empty(b.현장코드))
                                ? QStringLiteral("현장명 또는 현장코드를 입력 하세요!")
                                : QString();
    if (const auto r = askToStore(ctx, b, refusal, QStringLiteral("예정 등록을 하시겠습니까?"))) return {*r, 0};
    sql::Connection* c = ctx.sql().connection(s.nhnd1);
    if (!c) {
        notice(ctx, kStoreFailed);
        return {EntryOutcome::Failed, 0};
    }
    const QDate day = shipment::workingDate(s);
    const QString entity = s.V_법인코드.trimmed();
    const QString client = b.거래처코드.trimmed();
    QVariantMap v = boxValues(b);
    // mg is taken over from the plan last filled in only if the client code is still the same;
    // otherwise it is "1".
    v.insert({{QStringLiteral("date"), day},
              {QStringLiteral("h_tel"), b.비고},
              {QStringLiteral("hon"), shipment::kindOf(s.jepum_jong)},
              {QStringLiteral("mg"), !s.v_mg.isEmpty() && s.v_mg_scode.trimmed() == client ? s.v_mg : QStringLiteral("1")},
              {QStringLiteral("entity"), entity},
              {QStringLiteral("order_no"), shipment::newPlanOrderNo(ctx, client)}});
    // Numbers run per date and entity, across kinds and plants, in line with nextPlanNumber.
    const sql::NumberScope scope{QStringLiteral("yejung"), QStringLiteral("code"),
                                 {QStringLiteral("date"), QStringLiteral("법인코드")}, {day, entity}};
    // A new plan has nothing shipped, so jan starts equal to ye. The blank sta_time puts it in the
    // first group of planOrderKey.
    const QString insert = QStringLiteral(
        "insert into yejung (code, date, scode, saho, hcode, hyun, bcode, bhap, ye, ch, jan, h_tel, hon, mg, 법인코드, "
        "공장코드, order_no, jagup, nuge, sc, sta_time, prt) values (?code, ?date, ?scode, ?saho, ?hcode, ?hyun, ?bcode, "
        "?bhap, ?ye, 0, ?ye, ?h_tel, ?hon, ?mg, ?entity, '001', ?order_no, ?jagup, 0, 160, '', 0)");
    qint64 stored = 0;
    bool full = false;
    const int r = sql::takeNextNumber(*c, scope, [&](qint64 n) {
        // Tries at most fifty numbers in a row: starting from 12, the last one tried is 61.
        for (int step = 0; step < kClashSteps; ++step, ++n) {
            if (n > shipment::kHighestPlanNumber) {
                // Remembered outside the lambda because the result code alone could not tell a
                // used-up number range from a failed insert.
                full = true;
                return int(sql::Failed);
            }
            v.insert(QStringLiteral("code"), n);
            const int done = c->execute(insert, v);
            if (done == sql::Done) {
                stored = n;
                return done;
            }
            // A plan under that number (another kind or plant) stands: the next one.
            if (c->lastFailure() != sql::Connection::Failure::UniqueKey) return done;
        }
        return int(sql::Failed);
    });
    if (r != sql::Done) {
        notice(ctx, full ? shipment::kPlanNumbersFull : kStoreFailed + QStringLiteral("\r\n") + c->lastError());
        return {EntryOutcome::Failed, 0};
    }
    // The number shown on the screen may have been taken meanwhile: with 7 shown and 8 stored, the
    // user is told 8.
    if (stored != shown) notice(ctx, storedUnderText(int(stored)));
    clearBoxes(b);
    return {EntryOutcome::Stored, int(stored)};
}

EntryOutcome modifyPlan(AppContext& ctx, StatusEntry& entry)
{
    ProgramState& s = ctx.state;
    EntryBoxes& b = entry.boxes;
    const QString refusal = empty(b.거래처명)                      ? QStringLiteral("거래처명을 입력 하세요!")
                            : s.jepum_jong == 1 && empty(b.현장명) ? QStringLiteral("현장명을 입력 하세요!")
                                                                   : QString();
    if (const auto r = askToStore(ctx, b, refusal, QStringLiteral("예정 수정을 하시겠습니까?"))) return *r;
    // Reset only after the user agreed, unlike in registerPlan; a refusal or a cancel leaves the
    // value as it was.
    s.work = 0;
    if (!entry.held) {
        notice(ctx, kNoPlanHeld);
        return EntryOutcome::Gone;
    }
    sql::Connection* c = ctx.sql().connection(s.nhnd1);
    const shipment::PlanKey key = *entry.held;
    QVariantMap v = boxValues(b);
    v.insert({{QStringLiteral("date"), key.date},
              {QStringLiteral("hon"), key.hon},
              {QStringLiteral("code"), key.code},
              {QStringLiteral("entity"), key.법인코드},
              {QStringLiteral("plant"), key.공장코드},
              {QStringLiteral("h_tel"), b.비고.trimmed()},
              {QStringLiteral("mg"), s.v_mg},
              {QStringLiteral("order_no"), s.v_order_no}});
    const QString where = QStringLiteral(" where date = ?date and hon = ?hon and code = ?code and 법인코드 = ?entity and "
                                         "공장코드 = ?plant");
    // Without a connection the result is a plain failure, and the message below then leaves out
    // the database's error text.
    const int r = !c ? sql::Failed : sql::withWriteTransaction(*c, [&]() -> int {
        std::unique_ptr<tables::MemoryCursor> found;
        if (c->select(QStringLiteral("select ch from yejung") + where, v, found) != sql::Done) return sql::Failed;
        if (found->eof()) return kNoPlan;
        // The shipped quantity is read from the table in the same transaction as the update, not
        // taken from the screen, because the list may be older than the row.
        const Decimal ch = found->number(u"ch");
        v.insert(QStringLiteral("ch"), QVariant::fromValue(ch));
        // With 50 planned and 12.5 shipped this stores 37.50; it goes below zero when the new
        // quantity is less than what was shipped.
        v.insert(QStringLiteral("jan"), QVariant::fromValue((b.예정량 - ch).rounded(2)));
        return c->execute(QStringLiteral("update yejung set scode = ?scode, saho = ?saho, hcode = ?hcode, hyun = ?hyun, "
                                         "bcode = ?bcode, bhap = ?bhap, ye = ?ye, ch = ?ch, jan = ?jan, h_tel = ?h_tel, "
                                         "mg = ?mg, order_no = ?order_no, jagup = ?jagup") + where,
                          v);
    });
    if (r == kNoPlan) {
        notice(ctx, kPlanGone);
        return EntryOutcome::Gone;
    }
    if (r != sql::Done) {
        notice(ctx, kStoreFailed + (c ? QStringLiteral("\r\n") + c->lastError() : QString()));
        return EntryOutcome::Failed;
    }
    clearBoxes(b);
    return EntryOutcome::Stored;
}

void quantityLeft(AppContext& ctx, StatusEntry& entry)
{
    EntryBoxes& b = entry.boxes;
    if (!shipment::capApplies(b.거래처코드)) return;
    const ProgramState& s = ctx.state;
    // The order the plan carries: the held plan's in modify mode, else the one a new plan of this client takes.
    const QString order = entry.modifyTicked && entry.held ? s.v_order_no : shipment::newPlanOrderNo(ctx, b.거래처코드);
    const shipment::CapQuery q{order.trimmed(), b.거래처코드, b.현장코드, b.규격코드, shipment::workingDate(s)};
    QString error;
    const auto cap = shipment::orderCap(ctx, q, &error);
    // When the cap cannot be determined, the reason is shown and the typed quantity stays.
    if (!cap) {
        ctx.prompter().tell(QString(), error, prompt::Icon::Stop);
        return;
    }
    // Shown whether or not the quantity is over the cap.
    ctx.prompter().tell(QStringLiteral("확인"), shipment::capNoticeLines(*cap).join(QStringLiteral("\r\n")),
                        prompt::Icon::Question);
    // A quantity equal to the cap passes. With a cap of 30, a typed 42.5 brings the notice and
    // becomes 30.00.
    if (b.예정량 > cap->cap()) {
        notice(ctx, exceedText(cap->cap()));
        b.예정량 = cap->cap().rounded(2);
    }
}

}  // namespace status

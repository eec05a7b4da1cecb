/*
 * Carries out the three actions an operator can take on an existing plan: set its status, delete
 * it, or copy it to another day. Each finds the row through the same full-key condition, with
 * values from keyValues, and leaves `work` at 0 on every path. Deletion and carry-over report
 * their own failures to the operator, while the status change only returns its result. Deletion
 * also holds `work` at 1 while its questions are open, which makes refreshTurn skip its turn.
 */
#include "shipment/PlanStatus.h"

#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "shipment/PlanEntry.h"
#include "shipment/PlanList.h"

namespace shipment {

namespace {

QVariantMap keyValues(const PlanKey& key)
{
    return {{QStringLiteral("date"), key.date},
            {QStringLiteral("hon"), key.hon},
            {QStringLiteral("code"), key.code},
            {QStringLiteral("entity"), key.법인코드},
            {QStringLiteral("plant"), key.공장코드}};
}

const QString kFullKey = QStringLiteral(" where date = ?date and hon = ?hon and code = ?code and 법인코드 = ?entity and 공장코드 = ?plant");

// The delete transaction returns this when the plan row is gone, so that case gets its own message
// and result instead of the general failure.
constexpr int kNoPlan = -100;

}  // namespace

QString deleteQuestion(int number)
{
    return QStringLiteral("예정(%1)을 삭제합니까?\r\n\r\n예정 번호를 필히 확인하세요.").arg(number, 2);
}

int setPlanStatus(AppContext& ctx, const PlanKey& key, const QString& code)
{
    int r = sql::Done;
    if (ctx.state.jepum_jong == 1) {
        QVariantMap v = keyValues(key);
        v.insert(QStringLiteral("sta"), code);
        r = ctx.sql().execute(ctx.state.nhnd1, QStringLiteral("update yejung set STA_TIME = ?sta") + kFullKey, v);
    }
    // The list is rebuilt even after a failed write, so it shows what the database holds. Reading
    // makes the first plan current, which is why the move to `key` has to follow it.
    readPlanList(ctx);
    goToPlanKey(ctx, key);
    ctx.state.work = 0;
    return r;
}

DeleteResult deletePlan(AppContext& ctx, const PlanKey& key, const Decimal& ch, const std::function<void()>& redraw)
{
    ProgramState& s = ctx.state;
    s.work = 1;
    Prompter& p = ctx.prompter();
    if (!p.confirm(QStringLiteral("예정삭제확인"), deleteQuestion(key.code), prompt::Icon::Stop)) {
        s.work = 0;
        return DeleteResult::Declined;
    }
    // The second question appears only for a quantity above zero. The caller supplies `ch`; it is
    // not read afresh here.
    if (ch > Decimal() && !p.confirm(QStringLiteral("확인"), QStringLiteral("출하량이 있습니다.삭제하시겠습니까?"), prompt::Icon::Stop)) {
        s.work = 0;
        return DeleteResult::Kept;
    }
    sql::Connection* c = ctx.sql().connection(s.nhnd1);
    const QVariantMap v = keyValues(key);
    const int r = !c ? sql::Failed : sql::withWriteTransaction(*c, [&]() -> int {
        std::unique_ptr<tables::MemoryCursor> found;
        // Looked up first, so that no waybill is marked when the plan no longer exists.
        if (c->select(QStringLiteral("select code from yejung") + kFullKey, v, found) != sql::Done) return sql::Failed;
        if (found->eof()) return kNoPlan;
        // The waybills stay in the table. With `chek` 1 they no longer count as live, so
        // recomputes and day lists pass over them.
        if (c->execute(QStringLiteral("update songjang set chek = 1, chek_cont = '삭제'") + kFullKey, v) != sql::Done)
            return sql::Failed;
        return c->execute(QStringLiteral("delete from yejung") + kFullKey, v);
    });
    DeleteResult result = DeleteResult::Deleted;
    if (r == sql::Done) {
        p.tell(QString(), kDeleteDone);
    } else if (r == kNoPlan) {
        p.tell(QString(), kNothingToDelete);
        result = DeleteResult::NotFound;
    } else {
        p.tell(QString(), QStringLiteral("삭제 실패!"));
        result = DeleteResult::Failed;
    }
    // Runs after all three outcomes of the transaction; the two refusals returned earlier without
    // it. `work` is still 1 at this point.
    if (redraw) redraw();
    s.work = 0;
    return result;
}

int carryOver(AppContext& ctx, const PlanKey& key, const QString& target, int* newNumber)
{
    ProgramState& s = ctx.state;
    Prompter& p = ctx.prompter();
    const QString t = target.trimmed();
    // The dotted form is tried first, then the dashed one. Text that fits neither, including empty
    // text, stops here before the database is touched.
    QDate day = QDate::fromString(t, QStringLiteral("yyyy.MM.dd"));
    if (!day.isValid()) day = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) {
        p.tell(QString(), kCarryDateBad);
        s.work = 0;
        return sql::Failed;
    }
    sql::Connection* c = ctx.sql().connection(s.nhnd1);
    std::unique_ptr<tables::MemoryCursor> source;
    int r = !c ? sql::Failed : c->select(QStringLiteral("select * from yejung") + kFullKey, keyValues(key), source);
    // A source plan that has vanished counts as a failure, so nothing is numbered or inserted and
    // the operator sees the registration message.
    if (r == sql::Done && source->eof()) r = sql::Failed;
    qint64 taken = 0;
    bool full = false;
    if (r == sql::Done) {
        QVariantMap v{{QStringLiteral("date"), day}};
        // Parameter names match the column names except for the two Korean ones, which become
        // `entity` and `plant` as the insert below expects.
        for (const char* col : {"scode", "saho", "hcode", "hyun", "bcode", "bhap", "h_tel", "법인코드", "공장코드", "mg",
                                "order_no"})
            v.insert(QString::fromUtf8(col) == u"법인코드" ? QStringLiteral("entity")
                     : QString::fromUtf8(col) == u"공장코드" ? QStringLiteral("plant")
                                                             : QString::fromUtf8(col),
                     sql::copiedValue(*source, source->fieldIndex(QString::fromUtf8(col))));
        v.insert(QStringLiteral("hon"), source->integer(u"hon"));
        v.insert(QStringLiteral("ye"), QVariant::fromValue(source->number(u"ye")));
        v.insert(QStringLiteral("sc"), source->integer(u"sc"));
        // The scope holds the date alone, so one number series runs across all kinds, entities and
        // plants of that day.
        const sql::NumberScope scope{QStringLiteral("yejung"), QStringLiteral("code"), {QStringLiteral("date")}, {day}};
        r = sql::takeNextNumber(*c, scope, [&](qint64 n) {
            // With 999 already taken, the next number 1000 is refused before the insert. `full`
            // then selects the message about the number limit.
            if (n > kHighestPlanNumber) {
                full = true;
                return int(sql::Failed);
            }
            v.insert(QStringLiteral("code"), n);
            // The copy starts as an unshipped plan: `ch` is 0 and `jan` takes the whole of `ye`.
            // Columns not listed, such as `nuge` and `f_time`, are not carried over.
            return c->execute(QStringLiteral("insert into yejung (code, date, scode, saho, hcode, hyun, bcode, bhap, hon, ye, "
                                             "ch, jan, h_tel, 법인코드, 공장코드, mg, order_no, sc) values (?code, ?date, "
                                             "?scode, ?saho, ?hcode, ?hyun, ?bcode, ?bhap, ?hon, ?ye, 0, ?ye, ?h_tel, "
                                             "?entity, ?plant, ?mg, ?order_no, ?sc)"),
                              v);
        }, &taken);
        // The carried plan's class and order number stay for the next registration of its client.
        s.v_mg = source->text(u"mg");
        s.v_mg_scode = s.v_order_scode = source->trimmed(u"scode");
        s.v_order_no = source->text(u"order_no");
    }
    if (r != sql::Done) p.tell(QString(), full ? kPlanNumbersFull : kRegisterFailed);
    else if (newNumber) *newNumber = int(taken);
    s.work = 0;
    return r;
}

}  // namespace shipment

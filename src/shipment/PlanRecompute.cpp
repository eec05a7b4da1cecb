/*
 * Rebuilds the totals on a plan's `yejung` row from that plan's `songjang` rows. The entry points
 * that take a context build the five-part key with planKey and open a write transaction around
 * recomputeOne; the overload that takes a connection relies on the transaction its caller already
 * holds. Everything is counted from zero on each call, so a repeated call gives the same totals
 * and a later one makes up for one that was missed.
 */
#include "shipment/PlanRecompute.h"

#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "shell/LocalData.h"
#include "shipment/DayTotals.h"
#include "shipment/PlanRecord.h"

namespace shipment {

QDate workingDate(const ProgramState& state)
{
    return QDate::fromString(state.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
}

// Fills only the two text parts. `hon` passes through unchanged, so -1 is still there for planKey
// to replace with the console's kind.
PlanOwner ownerOrDefault(const ProgramState& state, const PlanOwner& owner)
{
    PlanOwner o = owner;
    if (o.법인코드.isEmpty()) o.법인코드 = state._법인코드;
    if (o.공장코드.isEmpty()) o.공장코드 = QStringLiteral("001");
    return o;
}

namespace {

// Shared by both selects and the update, so waybills and plan are matched on the same five values.
// The key map must carry exactly these parameter names.
const QString kPlanCondition =
    QStringLiteral(" where date = ?date and code = ?code and hon = ?hon and 법인코드 = ?entity and 공장코드 = ?plant");

// Reads the plan's waybills and planned quantity and writes its totals; runs inside
// the caller's transaction.
int recomputeOne(sql::Connection& c, const QVariantMap& key, PlanTotals* out)
{
    std::unique_ptr<tables::MemoryCursor> waybills;
    if (c.select(QStringLiteral("select lube, chek, time from songjang") + kPlanCondition, key, waybills) != sql::Done)
        return sql::Failed;
    std::unique_ptr<tables::MemoryCursor> plan;
    if (c.select(QStringLiteral("select ye from yejung") + kPlanCondition, key, plan) != sql::Done) return sql::Failed;

    PlanTotals t;
    // `f_time` keeps the greatest time compared as text, which is clock order for times of equal
    // width: "0930" then "1415" leaves "1415". With no live waybill it stays empty.
    waybills->scan([&](tables::Cursor& w) {
        if (!isLive(w.integer(u"chek"))) return;
        ++t.nuge;
        t.ch += w.number(u"lube");
        const QString time = w.text(u"time").trimmed();
        if (time > t.f_time) t.f_time = time;
    });
    // The caller still gets the trips, quantity and last time counted above, with `jan` left at
    // its initial value.
    if (plan->eof()) {
        if (out) *out = t;
        return sql::Done;  // no such plan: nothing to update
    }
    plan->go(1);
    // With `ye` 100 and live loads of 30 and 25 this gives 45. Nothing clamps it, so shipping more
    // than planned makes it negative.
    t.jan = plan->number(u"ye") - t.ch;

    QVariantMap v = key;
    v.insert(QStringLiteral("nuge"), t.nuge);
    v.insert(QStringLiteral("ch"), QVariant::fromValue(t.ch));
    v.insert(QStringLiteral("jan"), QVariant::fromValue(t.jan));
    v.insert(QStringLiteral("f_time"), t.f_time);
    const int r = c.execute(QStringLiteral("update yejung set nuge = ?nuge, ch = ?ch, jan = ?jan, f_time = ?f_time") +
                                kPlanCondition,
                            v);
    if (r == sql::Done && out) *out = t;
    return r;
}

QVariantMap planKey(const ProgramState& s, int planNo, const PlanOwner& owner)
{
    const PlanOwner o = ownerOrDefault(s, owner);
    return {{QStringLiteral("date"), workingDate(s)},
            {QStringLiteral("code"), planNo},
            {QStringLiteral("hon"), o.hon >= 0 ? o.hon : kindOf(s.jepum_jong)},
            {QStringLiteral("entity"), o.법인코드},
            {QStringLiteral("plant"), o.공장코드}};
}

}  // namespace

int Yejung_Apply(AppContext& ctx, int planNo, const PlanOwner& owner, PlanTotals* totals)
{
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd1);
    if (!c) return sql::Failed;
    const QVariantMap key = planKey(ctx.state, planNo, owner);
    return sql::withWriteTransaction(*c, [&] { return recomputeOne(*c, key, totals); });
}

int Yejung_Apply(sql::Connection& c, const QDate& date, int planNo, int hon, const PlanOwner& owner,
                 PlanTotals* totals)
{
    const QVariantMap key{{QStringLiteral("date"), date},
                          {QStringLiteral("code"), planNo},
                          {QStringLiteral("hon"), hon},
                          {QStringLiteral("entity"), owner.법인코드},
                          {QStringLiteral("plant"), owner.공장코드}};
    return recomputeOne(c, key, totals);
}

int yejung1_apply(AppContext& ctx, int from, int to, const PlanOwner& owner)
{
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd1);
    if (!c) return sql::Failed;
    const QVariantMap a = planKey(ctx.state, from, owner);
    const QVariantMap b = planKey(ctx.state, to, owner);
    const int r = sql::withWriteTransaction(*c, [&] {
        // The second plan is touched only after the first succeeded. When a correction stays
        // within one plan, a single pass is enough.
        if (recomputeOne(*c, a, nullptr) != sql::Done) return int(sql::Failed);
        return from == to ? int(sql::Done) : recomputeOne(*c, b, nullptr);
    });
    // The views are re-read whatever the outcome, and only after the transaction has ended; their
    // results do not change the returned value.
    shell::requery(ctx, QStringLiteral("chul_song"));
    shell::requery(ctx, QStringLiteral("chul_yejung"));
    return r;
}

}  // namespace shipment

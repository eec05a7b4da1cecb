/*
 * Holds the working date's plans and waybills as two table views and derives from them the
 * figures, orders, colours and lists of the status screen. Area kPlanView is read by readPlans,
 * which first stores typed changes and then narrows and sorts the rows through orderPlans;
 * kWaybillView is read by readWaybills. The figure functions walk a view's visible records and
 * count only rows of one entity. buildWaybillList turns the waybills of the current plan into a
 * separate in-memory list. refreshTick re-reads only the waybills itself and leaves redrawing to
 * the callbacks it is given, in a fixed order.
 */
#include "status/StatusDay.h"

#include "platform/sql/BufferedCommit.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "shell/EntityFilter.h"
#include "shell/LocalData.h"
#include "shell/RowUpload.h"
#include "shipment/DayTotals.h"

#include <algorithm>

namespace status {

namespace {

// Both sides are trimmed, so blanks around a stored or configured code do not hide a row.
bool ofEntity(const tables::Cursor& row, const QString& entity) { return row.trimmed(u"법인코드") == entity.trimmed(); }

}  // namespace

Decimal shippingRate(const Decimal& planned, const Decimal& shipped)
{
    // Also catches a negative planned sum, and keeps the division below away from zero.
    if (planned <= Decimal()) return Decimal(0, 2);
    // Multiplying by 100 first keeps both decimals in the percentage: 1 of 3 gives 100 / 3 =
    // 33.33, while dividing first to two places would give 33.00.
    return (shipped * Decimal(100, 0)).dividedBy(planned, 2);
}

// Text that is no number converts to 0, which is even, so a blank unit is not counted; "1" and "3"
// count, "2" does not.
bool countsAsTrip(const QString& bno, int chek) { return chek != 1 && bno.trimmed().toInt() % 2 == 1; }

DayFigures dayFigures(const tables::Cursor& plans, const tables::Cursor& waybills, const QString& entity)
{
    DayFigures f;
    for (int recno : plans.visibleRecords())
        plans.readRecord(recno, [&](const tables::Cursor& p) {
            if (ofEntity(p, entity)) f.planned += p.number(u"ye");
        });
    for (int recno : waybills.visibleRecords())
        waybills.readRecord(recno, [&](const tables::Cursor& w) {
            if (!ofEntity(w, entity)) return;
            const int chek = w.integer(u"chek");
            // Volume and trips are tested separately: isLive decides the volume, countsAsTrip the
            // trip.
            if (shipment::isLive(chek)) f.shipped += w.number(u"lube");
            if (countsAsTrip(w.text(u"bno"), chek)) ++f.trips;
        });
    // The sums are rounded before the difference and the rate are taken, so the remaining figure
    // is exactly the difference of the two figures shown beside it.
    f.planned = f.planned.rounded(2);
    f.shipped = f.shipped.rounded(2);
    f.remaining = f.planned - f.shipped;
    f.rate = shippingRate(f.planned, f.shipped);
    return f;
}

int highestCono(const tables::Cursor& waybills, const QString& entity)
{
    int m = 0;
    for (int recno : waybills.visibleRecords())
        waybills.readRecord(recno, [&](const tables::Cursor& w) {
            if (ofEntity(w, entity)) m = std::max(m, w.integer(u"cono"));
        });
    return m;
}

int nextPlanNumber(const tables::Cursor& plans, const QString& entity)
{
    int m = 0;
    for (int recno : plans.visibleRecords())
        plans.readRecord(recno, [&](const tables::Cursor& p) {
            if (ofEntity(p, entity)) m = std::max(m, p.integer(u"code"));
        });
    // Gaps are not filled again: plans 1, 2 and 7 give 8, and a day without plans gives 1.
    return m + 1;
}

QString planOrderKey(const tables::Cursor& plan)
{
    // Compared as text: a blank status sorts before "1", and "1" before "2". The number is padded
    // to ten places because unpadded "10" would sort before "9".
    return plan.trimmed(u"sta_time").leftJustified(1, u' ') + QString::number(plan.integer(u"code")).rightJustified(10);
}

shipment::Rgb planColour(const QString& sta_time, bool selected)
{
    // Selection is tested first, so it hides the status colour of the row.
    if (selected) return {0, 255, 255};
    const QString s = sta_time.trimmed();
    if (s == u"1") return {212, 208, 200};
    if (s == u"2") return {128, 128, 128};
    return {255, 255, 255};
}

QString remarkText(const QString& h_tel, const QString& remk)
{
    const QString tel = h_tel.trimmed();
    return tel.isEmpty() ? remk : tel + QStringLiteral(", ") + remk;
}

bool runsCompletion(const QString& cell) { return cell.startsWith(QStringLiteral("완료")); }

QString workDateText(const QDate& day) { return dateText(day) + QStringLiteral(" 자료 보기"); }

std::optional<QDate> readWorkDate(const QString& box)
{
    // Cutting at ten characters drops the suffix that workDateText adds, so an untouched box reads
    // back as its own date.
    const QDate d = QDate::fromString(box.left(10), QStringLiteral("yyyy.MM.dd"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

int workAfter(WorkEvent event, int work)
{
    switch (event) {
    case WorkEvent::NameBoxEntered: return 1;
    // A toggle: 1 becomes 0 and anything else becomes 1. While the value is 1, refreshTick skips
    // its work.
    case WorkEvent::ModeBoxClicked: return work == 1 ? 0 : 1;
    case WorkEvent::ScreenStart:
    case WorkEvent::NameBoxLeft:
    case WorkEvent::ProductPickClosed:
    case WorkEvent::RegisterPressed:
    case WorkEvent::ModifyConfirmed: return 0;
    }
    return work;
}

// ---- the day's areas

void orderPlans(AppContext& ctx)
{
    tables::DataSession& data = ctx.data();
    const int area = data.areaOf(kPlanView);
    if (area <= 0) return;
    // The filter call takes no area, so the plan view is selected for it and the caller's area is
    // put back at the end.
    const int current = data.currentArea();
    data.select(area);
    shell::법인_filter(ctx);
    if (tables::Cursor* plans = data.current()) plans->setOrder(planOrderKey);
    data.select(current);
}

bool storeTypedFirstTrucks(AppContext& ctx, QString* error)
{
    auto* rows = dynamic_cast<sql::BufferedCursor*>(ctx.data().area(kPlanView));
    // A view that is absent or not buffered cannot hold typed changes, which counts as success.
    if (!rows) return true;
    bool typed = false;
    // One changed row is enough, because buf_mode is called for the view and not for a row.
    for (int recno = 1; recno <= rows->recordCount() && !typed; ++recno) typed = rows->changed(recno);
    if (!typed) return true;
    try {
        shell::buf_mode(ctx, kPlanView);
    } catch (const tables::Error& e) {
        if (error) *error = e.message();
        return false;
    }
    // The store reads the view again, so the entity filter and the order have to be set anew.
    orderPlans(ctx);
    return true;
}

int readPlans(AppContext& ctx)
{
    // Kept only for comparison with the cursor found after the store; it must not be used to read
    // rows, since the store may have replaced that cursor.
    auto* before = ctx.data().area(kPlanView);
    QString why;
    // Leaves before the requery, so a failed store does not cost the user the typed values.
    if (!storeTypedFirstTrucks(ctx, &why)) return sql::Failed;
    // A store has read the view again already.
    if (ctx.data().area(kPlanView) != before) return sql::Done;
    const int r = shell::requery(ctx, kPlanView);
    if (r == sql::Done) orderPlans(ctx);
    return r;
}

int readWaybills(AppContext& ctx) { return shell::requery(ctx, kWaybillView); }

std::optional<shipment::PlanKey> currentPlan(AppContext& ctx)
{
    tables::Cursor* plans = ctx.data().area(kPlanView);
    if (!plans || plans->eof() || plans->bof()) return std::nullopt;
    return shipment::planKeyOf(*plans);
}

void buildWaybillList(AppContext& ctx, const std::optional<shipment::PlanKey>& plan)
{
    using tables::FieldType;
    auto list = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {QStringLiteral("예정"), FieldType::Numeric, 4, 0},
        {QStringLiteral("거래처"), FieldType::Character, 40, 0},
        {QStringLiteral("현장명"), FieldType::Character, 40, 0},
        {QStringLiteral("규격명"), FieldType::Character, 95, 0},
        {QStringLiteral("출하량"), FieldType::Numeric, 8, 2},
        {QStringLiteral("시간"), FieldType::Character, 4, 0},
        {QStringLiteral("차번호"), FieldType::Character, 40, 0},
        {QStringLiteral("대수"), FieldType::Numeric, 4, 0},
        {QStringLiteral("누적량"), FieldType::Numeric, 10, 2},
        {QStringLiteral("수정"), FieldType::Character, 10, 0},
        {QStringLiteral("호기"), FieldType::Character, 1, 0},
    });
    list->setTextGrows(true);
    struct Row {
        QString saho, hyun, time;
        QVariantList values;
    };
    std::vector<Row> rows;
    // Without a plan or a waybill view the list is still built and placed, with its columns and no
    // rows.
    if (tables::Cursor* waybills = ctx.data().area(kWaybillView); waybills && plan) {
        for (int recno : waybills->visibleRecords())
            waybills->readRecord(recno, [&](const tables::Cursor& w) {
                // The plan number alone does not identify a plan; date, kind, entity and plant
                // must match too.
                if (w.date(u"date") != plan->date || w.integer(u"code") != plan->code || w.integer(u"hon") != plan->hon ||
                    w.trimmed(u"법인코드") != plan->법인코드.trimmed() || w.trimmed(u"공장코드") != plan->공장코드.trimmed() ||
                    !shipment::isLive(w.integer(u"chek")))
                    return;
                rows.push_back({w.text(u"saho"), w.text(u"hyun"), w.text(u"time"),
                                {w.integer(u"code"), w.text(u"saho"), w.text(u"hyun"), w.text(u"bhap"),
                                 QVariant::fromValue(w.number(u"lube")), w.text(u"time"),
                                 w.trimmed(u"cno") + QStringLiteral("(") + w.trimmed(u"name") + QStringLiteral(")"),
                                 w.integer(u"nuge1"), QVariant::fromValue(w.number(u"nuge2")), w.text(u"chek_cont"),
                                 w.text(u"bno")}});
            });
    }
    // Rows equal in client, site and time keep the order in which the view listed them.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.saho != b.saho) return a.saho < b.saho;
        if (a.hyun != b.hyun) return a.hyun < b.hyun;
        return a.time < b.time;
    });
    for (const Row& r : rows) list->appendRow(r.values);
    list->goBottom();
    // The selected area is remembered and restored, so placing the list does not change the
    // caller's selection.
    const int current = ctx.data().currentArea();
    sql::placeCursor(ctx.data(), kWaybillList, std::move(list));
    ctx.data().select(current);
}

int goBackTo(AppContext& ctx, const std::optional<shipment::PlanKey>& key, int recno)
{
    tables::Cursor* plans = ctx.data().area(kPlanView);
    if (!plans) return 0;
    const std::vector<int> shown = plans->visibleRecords();
    if (shown.empty()) {
        // Steps past the last row so that currentPlan finds no plan.
        plans->goBottom();
        if (!plans->eof()) plans->skip();
        return 0;
    }
    if (key) {
        plans->goTop();
        if (plans->locate([&](const tables::Cursor& p) { return shipment::planKeyOf(p) == *key; })) return plans->recno();
    }
    // The record number is used only while it is still listed. With records 1, 2 and 3 shown and 5
    // asked for, the last one listed becomes current.
    if (std::find(shown.begin(), shown.end(), recno) != shown.end()) {
        plans->go(recno);
        return recno;
    }
    plans->go(shown.back());
    return shown.back();
}

TickOutcome refreshTick(AppContext& ctx, const TickSteps& steps)
{
    TickOutcome out;
    // Tested before letGo, so a skipped tick leaves the grids bound and the rows untouched.
    if (ctx.state.work == 1) {
        out.skipped = true;
        return out;
    }
    const QString entity = ctx.state.V_법인코드;
    tables::Cursor* waybills = ctx.data().area(kWaybillView);
    // Has to be taken before the read; afterwards the cursor is fetched again, as the old pointer
    // may no longer be valid.
    const int before = waybills ? highestCono(*waybills, entity) : 0;
    if (steps.letGo) steps.letGo();
    if (readWaybills(ctx) != sql::Done) {
        out.readFailed = true;
        if (steps.message) steps.message(shipment::kDayReadFailed);
        if (steps.planList) steps.planList();  // the kept rows, bound again
        if (steps.waybillList) steps.waybillList();
        return out;
    }
    waybills = ctx.data().area(kWaybillView);
    const int after = waybills ? highestCono(*waybills, entity) : 0;
    // Tests for a difference, not an increase, so a highest number falling from 41 to 40 also
    // redraws the panel and the totals.
    if (before != after) {
        out.newWaybill = true;
        if (steps.vehiclePanel) steps.vehiclePanel();
        if (steps.totals) steps.totals();
    }
    // Runs after every successful read, changed or not, because the grids let go of their cursors
    // beforehand.
    if (steps.planList) steps.planList();
    if (steps.waybillList) steps.waybillList();
    return out;
}

}  // namespace status

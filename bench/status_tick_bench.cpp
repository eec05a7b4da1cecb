// Status-screen refresh benchmark: over a day of 500 plans and 2,000 waybills, a bare
// read of the day's plans and waybills, one refresh tick that finds no new waybill
// number and one that finds one (totals and the vehicle panel's list rebuilt), all in
// the same run. Targets: within 3x and 5x the bare read.
// status_tick_bench [rounds]
#include "BenchSupport.h"
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"
#include "readymix/VehicleStats.h"
#include "shell/LocalData.h"
#include "status/StatusDay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using bench::fail;

// Seeds one day of plans and waybills, opens the views over it and times three things: a requery
// of both day views, a refreshTick() with nothing new, and one after a waybill was inserted. The
// tick gets its follow-up work as callbacks in TickSteps, which here do the data side of each
// step. Quiet and fresh ticks alternate on the same context, so each fresh tick has to take in the
// inserted number before the next quiet one can report no change. A tick with an unexpected
// outcome ends the run through fail().
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int plans = 500, waybills = 2000;
    QTemporaryDir station;
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(9, 0)));
    AppContext ctx(station.path(), prompter, clock);
    initialize(ctx.state, Edition::Status, clock.today(), 1);
    ctx.state.nhnd = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Sales);
    ctx.state.nhnd1 = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Shipment);
    if (ctx.state.nhnd1 <= 0) return fail(ctx.sql().lastError());
    const QDate day(2026, 12, 26);
    sql::Connection* db = ctx.sql().connection(ctx.state.nhnd1);
    // The seed rows share one transaction, which avoids a commit per row.
    db->begin();
    // Every seventh plan gets the value 2 in sta_time, 71 of the 500, and the others an empty
    // string.
    for (int code = 1; code <= plans; ++code)
        db->execute(QStringLiteral("insert into yejung (법인코드, 공장코드, code, hon, date, scode, saho, hcode, hyun, bcode, bhap, "
                                   "ye, ch, jan, nuge, sta_time) values ('105', '001', ?c, 0, ?d, 'A001', '한국건설', '001', "
                                   "'시청현장', '0101', '밀입도', 100, 40, 60, 4, ?s)"),
                    QVariantMap{{QStringLiteral("c"), code}, {QStringLiteral("d"), day},
                                {QStringLiteral("s"), code % 7 == 0 ? QStringLiteral("2") : QString()}});
    // The remainder spreads the 2,000 waybills evenly, four to a plan: numbers 500, 1000, 1500 and
    // 2000 go to code 1. Vehicle numbers run from 1000 to 1059, the range inserted below, and
    // every tenth waybill has chek set to 1.
    for (int cono = 1; cono <= waybills; ++cono)
        db->execute(QStringLiteral("insert into songjang (date, code, cono, hon, 법인코드, 공장코드, scode, saho, hyun, bcode, "
                                   "bhap, cno, name, time, lube, chek, bno) values (?d, ?c, ?n, 0, '105', '001', 'A001', "
                                   "'한국건설', '시청현장', '0101', '밀입도', ?cno, '김기사', '1000', 10, ?k, 1)"),
                    QVariantMap{{QStringLiteral("d"), day}, {QStringLiteral("c"), 1 + cono % plans}, {QStringLiteral("n"), cono},
                                {QStringLiteral("cno"), QString::number(1000 + cono % 60)},
                                {QStringLiteral("k"), cono % 10 == 0 ? 1 : 0}});
    for (int car = 0; car < 60; ++car)
        db->execute(QStringLiteral("insert into car (cno, name, bincar) values (?c, '기사', 10)"),
                    QVariantMap{{QStringLiteral("c"), QString::number(1000 + car)}});
    if (!db->commit()) return fail(db->lastError());
    // The views are opened after the commit, over the complete day. The last alias holds Korean
    // text, hence the conversion from UTF-8.
    for (const char* a : {"chul_yejung", "chul_song", "im_car", "A_송장누계"})
        shell::openView(ctx, *shell::viewByAlias(QString::fromUtf8(a)));
    status::readPlans(ctx);

    QElapsedTimer t;
    double bare = 1e9;
    for (int i = 0; i < rounds; ++i) {
        t.restart();
        // A requery counts as good only when it returns 1. The second runs only if the first
        // succeeded, so a timed round always contains both.
        if (shell::requery(ctx, status::kPlanView) != 1 || shell::requery(ctx, status::kWaybillView) != 1)
            return fail(db->lastError());
        bare = std::min(bare, t.nsecsElapsed() / 1e6);
    }
    // The loop above requeried the plan view directly, so the plans go through readPlans() again
    // before the ticks start.
    status::readPlans(ctx);

    // The steps as the screen runs them, without its widgets.
    status::DayFigures figures;
    status::TickSteps steps;
    steps.vehiclePanel = [&] { readymix::buildDayList(ctx); };
    // Both areas are read again before dayFigures() runs, because it computes from the two
    // together. The result stays in figures for the closing line.
    steps.totals = [&] {
        status::readWaybills(ctx);
        status::readPlans(ctx);
        figures = status::dayFigures(*ctx.data().area(status::kPlanView), *ctx.data().area(status::kWaybillView),
                                     ctx.state.V_법인코드);
    };
    steps.planList = [&] {
        // The current plan is noted before the list is read again and handed to goBackTo()
        // afterwards. Taken after the read, it would name whichever record the read left current.
        const auto key = status::currentPlan(ctx);
        status::readPlans(ctx);
        status::goBackTo(ctx, key, ctx.state.recpos);
    };
    steps.waybillList = [&] { status::buildWaybillList(ctx, status::currentPlan(ctx)); };
    // Starts the ticks from the first plan, so currentPlan() has a known record to work from.
    ctx.data().area(status::kPlanView)->goTop();

    double quiet = 1e9, fresh = 1e9;
    // Continues after the seeded numbers, so the first insert is 2001 and each round brings a
    // number not used before.
    int cono = waybills;
    for (int i = 0; i < rounds; ++i) {
        t.restart();
        const status::TickOutcome o = status::refreshTick(ctx, steps);
        quiet = std::min(quiet, t.nsecsElapsed() / 1e6);
        if (o.newWaybill || o.readFailed) return fail(QStringLiteral("a quiet tick saw a change"));
        // The insert sits between the two timed sections, so neither figure includes it.
        db->execute(QStringLiteral("insert into songjang (date, code, cono, hon, 법인코드, 공장코드, lube, chek, bno, cno) values "
                                   "(?d, 1, ?n, 0, '105', '001', 5, 0, 1, '1001')"),
                    QVariantMap{{QStringLiteral("d"), day}, {QStringLiteral("n"), ++cono}});
        t.restart();
        const status::TickOutcome n = status::refreshTick(ctx, steps);
        fresh = std::min(fresh, t.nsecsElapsed() / 1e6);
        if (!n.newWaybill) return fail(QStringLiteral("a tick missed the new waybill"));
    }
    std::printf("status tick, %d plans, %d waybills: bare read %.2f ms, quiet tick %.2f ms (ratio %.2f, target 3), "
                "tick with a new waybill %.2f ms (ratio %.2f, target 5); %s shipped, %d trips\n",
                plans, waybills, bare, quiet, quiet / bare, fresh, fresh / bare, qPrintable(figures.shipped.toString(2)),
                figures.trips);
    return 0;
}

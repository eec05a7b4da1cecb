/*
 * Keeps the console in step with plans changed elsewhere. A turn reads the day's plans straight
 * from the shipment database; a failure there is logged and answered with one reconnect, after
 * which the plan view is read again. The sums of the console's kind are then compared with those
 * remembered in the program state, and a difference calls the redraw.
 */
#include "shipment/Refresh.h"

#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "shell/Connect.h"
#include "shell/DayLog.h"
#include "shell/Frame.h"
#include "shell/LocalData.h"
#include "shell/Startup.h"
#include "shipment/PlanEntry.h"
#include "shipment/PlanRecord.h"

namespace shipment {

void reconnect(AppContext& ctx)
{
    shell::Frame frame;
    const bool profile1 = ctx.state.company2 == 1;
    const bool sales = profile1 ? shell::sql_연결(ctx, frame) : shell::sql_연결1(ctx, frame);
    // The databases are opened only on top of a working sales connection.
    if (!sales) return;
    const shell::StepRunner run = shell::plainRunner(ctx.prompter());
    if (profile1) shell::db_open(ctx, frame, run);
    else shell::db_open1(ctx, frame, run);
}

TurnOutcome refreshTurn(AppContext& ctx, const std::function<void()>& redraw,
                        const std::function<void(AppContext&)>& reconnectWith)
{
    ProgramState& s = ctx.state;
    TurnOutcome out;
    const QDate day = QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    if (s.work == 1 || day != ctx.clock().today()) {
        out.skipped = true;
        return out;
    }
    std::unique_ptr<tables::MemoryCursor> probe;
    // The query covers every kind of the day; the console's own kind is picked out during the scan
    // below.
    if (ctx.sql().select(s.nhnd1, QStringLiteral("select ye, ch, hon from yejung where date = ?v_date"),
                         QVariantMap{{QStringLiteral("v_date"), day}}, probe) != sql::Done) {
        out.probeFailed = true;
        // Without a probe nothing is summed and the probe cursor in the session is not replaced.
        probe.reset();
        shell::editlog(ctx, kConnectionLost);
        if (reconnectWith) reconnectWith(ctx);
        else reconnect(ctx);
    }
    // Also runs after a reconnect, so the view can recover within the same turn.
    if (shell::requery(ctx, kPlanView) == sql::Done) ctx.data().select(kPlanView);

    const int kind = kindOf(s.jepum_jong);
    Decimal ye, ch;
    if (probe) {
        probe->scan([&](tables::Cursor& r) {
            if (r.integer(u"hon") != kind) return;
            ye += r.number(u"ye");
            ch += r.number(u"ch");
        });
        sql::placeCursor(ctx.data(), kProbeCursor, std::move(probe));
    }
    auto redrawOnce = [&] {
        ++out.redraws;
        if (redraw) redraw();
    };
    // The two tests are separate, so a turn can redraw twice. The second reads the state after the
    // first redraw, so a redraw that stores both new sums makes it false.
    if (ye.rounded(2) != s.oye_tlastmodified) redrawOnce();
    if (ch.rounded(2) != s.oso_tlastmodified) redrawOnce();
    return out;
}

}  // namespace shipment

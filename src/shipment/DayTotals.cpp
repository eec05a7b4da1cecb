/*
 * Sums the working day's live waybills and planned quantities into the console's day totals. Both
 * reads come first, the waybills into a local cursor and the plans through readPlanList. This
 * function stores the date, the compared totals, the tot_song cursor and the caller's figures only
 * after both have succeeded.
 */
#include "shipment/DayTotals.h"

#include "context/MainScreen.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "shipment/PlanList.h"
#include "shipment/PlanRecord.h"

namespace shipment {

bool tot_yejung(AppContext& ctx, DayTotals& shown)
{
    ProgramState& s = ctx.state;
    const QDate day = QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    auto failed = [&] {
        if (ctx.rodod) ctx.rodod->setText27(kDayReadFailed);
        return false;
    };

    std::unique_ptr<tables::MemoryCursor> waybills;
    const QVariantMap values{{QStringLiteral("v_date"), day}, {QStringLiteral("kind"), kindOf(s.jepum_jong)}};
    if (ctx.sql().select(s.nhnd1, QStringLiteral("select * from songjang where date = ?v_date and hon = ?kind"),
                         values, waybills) != sql::Done)
        return failed();
    if (readPlanList(ctx) != sql::Done) return failed();
    s.v_date = day;

    DayTotals t;
    // Fields looked up at their first read, not on every record.
    int chek = -1, lube = -1, ye = -1;
    waybills->scan([&](tables::Cursor& w) {
        if (chek < 0) chek = w.field(u"chek");
        if (!isLive(w.integer(chek))) return;
        if (lube < 0) lube = w.field(u"lube");
        t.ch += w.number(lube);
        ++t.loads;
    });
    tables::Cursor& plans = *planList(ctx);
    // The scan moves the record pointer, so the plan the list stood on is remembered and restored
    // afterwards.
    const int current = plans.recno();
    plans.scan([&](tables::Cursor& p) {
        if (ye < 0) ye = p.field(u"ye");
        t.ye += p.number(ye);
    });
    plans.go(current);
    t.ye = t.ye.rounded(2);
    t.ch = t.ch.rounded(2);
    // Taken from the two rounded figures, so the three shown numbers agree: 120.50 planned and
    // 45.25 shipped leave 75.25. It goes negative when more was shipped than planned.
    t.jan = t.ye - t.ch;
    t.shippedShown = s.bpan >= QStringLiteral("1");
    s.oso_tlastmodified = t.ch;
    s.oye_tlastmodified = t.ye;

    sql::placeCursor(ctx.data(), kDayWaybills, std::move(waybills));
    ctx.data().select(kPlanListCursor);
    shown = t;
    return true;
}

}  // namespace shipment

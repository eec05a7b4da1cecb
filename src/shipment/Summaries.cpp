/*
 * Builds the lists that summarise the working date's waybills: the loads of one plan, the day per
 * car and driver, and the loads of one car. Each builder first drops its old cursor, reads the day
 * through readDay, keeps the live rows in memory and binds the result to the session; the first
 * two also write scratch tables before binding. A result with `filled` false therefore means that
 * no list is bound under that alias. searchCar works on the list carDay left behind and ends by
 * calling carLoads, so carDay has to run first for a search to find anything.
 */
#include "shipment/Summaries.h"

#include "context/RegistryKeys.h"
#include "masterdata/CarNumber.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/LocalQuery.h"
#include "shipment/DayTotals.h"

#include <QDir>
#include "shipment/PlanRecompute.h"

namespace shipment {

using tables::FieldType;

namespace {

// Called before any reading, so a failure later cannot leave the previous plan's or car's rows on
// show.
void unbind(AppContext& ctx, const QString& alias)
{
    if (ctx.data().area(alias)) ctx.data().close(alias);
}

// Writes `rows` as temp\<name>; false (and the operator told) when it cannot be written.
bool writeScratch(AppContext& ctx, const tables::Cursor& rows, const QString& name)
{
    const QString rel = QStringLiteral("temp\\") + name + QStringLiteral(".dbf");
    try {
        // Turned into the same exception a failed table write raises, so both reach the operator
        // through the one message below.
        if (!ctx.folder.makeFolder(u"temp")) throw tables::Error(QStringLiteral("temp 폴더를 만들 수 없습니다."));
        tables::LocalQuery q(rows);
        // Each field is copied with its own type, width and decimals, which gives the file the
        // layout of the cursor instead of one derived from the data.
        for (const tables::Field& f : rows.structure()) q.select(f.name).as(f.type, f.width, f.decimals);
        q.toTable(ctx.folder.resolve(rel));
        return true;
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), scratchFailedText(rel, e.message()), prompt::Icon::Stop);
        return false;
    }
}

// `where` is appended directly after the date condition, so it must be empty or begin with " and".
// The order by time, then `cono`, matters to callers: planLoads numbers and accumulates rows in
// the order they arrive.
int readDay(AppContext& ctx, const QString& where, const QVariantMap& extra, std::unique_ptr<tables::MemoryCursor>& out)
{
    QVariantMap v = extra;
    v.insert(QStringLiteral("v_date"), workingDate(ctx.state));
    return ctx.sql().select(ctx.state.nhnd1,
                            QStringLiteral("select * from songjang where date = ?v_date") + where +
                                QStringLiteral(" order by time, cono"),
                            v, out);
}

}  // namespace

QString scratchFailedText(const QString& table, const QString& why)
{
    return QStringLiteral("임시 파일 %1 을(를) 쓸 수 없습니다: %2").arg(table, why);
}

// "0935" becomes "09:35", and longer digits are cut, so "093512" gives the same. Text shorter than
// four characters, such as "935", or already holding a colon comes back only trimmed.
QString clockText(const QString& hhmm)
{
    const QString t = hhmm.trimmed();
    if (t.size() < 4 || t.contains(u':')) return t;
    return t.left(2) + u':' + t.mid(2, 2);
}

ListFill planLoads(AppContext& ctx, const PlanKey& plan)
{
    ListFill fill;
    unbind(ctx, kPlanLoads);
    // Number 0 stands for no plan. The old list is already gone, so the caller gets an unfilled
    // result and nothing stays bound.
    if (plan.code == 0) return fill;
    std::unique_ptr<tables::MemoryCursor> w;
    if (readDay(ctx, QStringLiteral(" and code = ?code and hon = ?hon and 법인코드 = ?entity and 공장코드 = ?plant"),
                {{QStringLiteral("code"), plan.code},
                 {QStringLiteral("hon"), plan.hon},
                 {QStringLiteral("entity"), plan.법인코드},
                 {QStringLiteral("plant"), plan.공장코드}},
                w) != sql::Done)
        return fill;
    auto rows = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {QStringLiteral("대수"), FieldType::Numeric, 4, 0},
        {QStringLiteral("거래처"), FieldType::Character, 60, 0},
        {QStringLiteral("현장명"), FieldType::Character, 60, 0},
        {QStringLiteral("규격명"), FieldType::Character, 95, 0},
        {QStringLiteral("차번호"), FieldType::Character, 10, 0},
        {QStringLiteral("시간"), FieldType::Character, 5, 0},
        {QStringLiteral("출하량"), FieldType::Numeric, 7, 2},
        {QStringLiteral("누적량"), FieldType::Numeric, 10, 2},
        {QStringLiteral("호기"), FieldType::Numeric, 1, 0},
        {QStringLiteral("cno"), FieldType::Character, 10, 0},
        {QStringLiteral("name"), FieldType::Character, 10, 0},
    });
    Decimal total;
    int n = 0;
    // Skipped waybills use up no number and add nothing. Live loads of 12.5 and 10 give 대수 1 and 2
    // with 누적량 12.5 and 22.5.
    w->scan([&](tables::Cursor& r) {
        if (!isLive(r.integer(u"chek"))) return;
        const Decimal lube = r.number(u"lube");
        total += lube;
        rows->appendRow({++n, r.trimmed(u"saho"), r.trimmed(u"hyun"), r.text(u"bhap"), r.trimmed(u"cno"),
                         clockText(r.text(u"time")), QVariant::fromValue(lube), QVariant::fromValue(total),
                         r.integer(u"bno"), r.text(u"cno"), r.text(u"name")});
    });
    // Checked before binding, so a list whose scratch file could not be written is not shown
    // either.
    if (!writeScratch(ctx, *rows, kPlanLoads)) return fill;
    // Starts at the last 35 rows: 40 loads start at row 6, which leaves rows 6 to 40. Up to 35
    // loads start at row 1, and an empty list gives 0.
    fill.startRow = n > 35 ? n - 34 : (n > 0 ? 1 : 0);
    if (fill.startRow > 0) {
        // The car number comes from the start row and has to be read here, because `rows` is
        // handed over to the session below.
        rows->go(fill.startRow);
        fill.carNo = rows->trimmed(u"차번호");
    } else {
        rows->goTop();
    }
    sql::placeCursor(ctx.data(), kPlanLoads, std::move(rows));
    // Positions the cursor now bound in the session; `rows` no longer owns it.
    if (fill.startRow > 0) ctx.data().area(kPlanLoads)->go(fill.startRow);
    fill.filled = true;
    return fill;
}

ListFill carDay(AppContext& ctx)
{
    ListFill fill;
    unbind(ctx, kCarDay);
    std::unique_ptr<tables::MemoryCursor> w;
    if (readDay(ctx, {}, {}, w) != sql::Done) return fill;
    const auto live = [](const tables::Cursor& c) { return isLive(c.integer(u"chek")); };
    std::unique_ptr<tables::MemoryCursor> step, day;
    try {
        // First stage: one row per car, driver and time, with quantities summed and waybills
        // counted. Cancelled waybills drop out here, so the second stage needs no filter.
        step = tables::LocalQuery(*w)
                   .where(live)
                   .readOrder({QStringLiteral("time"), QStringLiteral("cono")})
                   .groupBy({QStringLiteral("cno"), QStringLiteral("name"), QStringLiteral("time")})
                   .select(QStringLiteral("cno"))
                   .select(QStringLiteral("name"))
                   .select(QStringLiteral("time"))
                   .last(QStringLiteral("saho"), QStringLiteral("saho"))
                   .sum(QStringLiteral("출하량"), QStringLiteral("lube"))
                   .count(QStringLiteral("회전수"))
                   .toCursor();
        // Second stage: one row per car and driver. Reading in time order makes the last `saho`
        // that of the latest load, and `m_time` is the earliest time, which orders the list. A car
        // loading 10 at 0900 and 12 at 1100 gives 출하량 22, 회전수 2 and `m_time` 0900.
        day = tables::LocalQuery(*step)
                  .readOrder({QStringLiteral("time")})
                  .groupBy({QStringLiteral("cno"), QStringLiteral("name")})
                  .last(QStringLiteral("saho"), QStringLiteral("saho"))
                  .select(QStringLiteral("cno"))
                  .select(QStringLiteral("name"))
                  .sum(QStringLiteral("출하량"), QStringLiteral("출하량"))
                  .sum(QStringLiteral("회전수"), QStringLiteral("회전수"))
                  .as(FieldType::Numeric, 10, 0)
                  .min(QStringLiteral("m_time"), QStringLiteral("time"))
                  .orderBy({QStringLiteral("m_time"), QStringLiteral("cno"), QStringLiteral("name")})
                  .toCursor();
    } catch (const tables::Error& e) {
        // The grouping throws on failure; nothing has been bound yet, so the unfilled result is
        // accurate.
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        return fill;
    }
    // Both stages are written, the intermediate one first, but only the daily list is bound to the
    // session.
    if (!writeScratch(ctx, *step, kCarDayStep) || !writeScratch(ctx, *day, kCarDay)) return fill;
    day->goTop();
    fill.startRow = day->eof() ? 0 : 1;
    sql::placeCursor(ctx.data(), kCarDay, std::move(day));
    fill.filled = true;
    return fill;
}

ListFill carLoads(AppContext& ctx, const QString& carNo)
{
    ListFill fill;
    unbind(ctx, kCarLoads);
    std::unique_ptr<tables::MemoryCursor> w;
    if (readDay(ctx, {}, {}, w) != sql::Done) return fill;
    const QString wanted = carNo.trimmed();
    auto rows = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {QStringLiteral("code"), FieldType::Numeric, 3, 0},
        {QStringLiteral("SAHO"), FieldType::Character, 60, 0},
        {QStringLiteral("BHAP"), FieldType::Character, 95, 0},
        {QStringLiteral("LUBE"), FieldType::Numeric, 7, 2},
        {QStringLiteral("time"), FieldType::Character, 5, 0},
        {QStringLiteral("NUGE1"), FieldType::Numeric, 4, 0},
        {QStringLiteral("CHEK"), FieldType::Numeric, 1, 0},
        {QStringLiteral("sortkey"), FieldType::Character, 70, 0},
    });
    // An empty car number would otherwise match waybills that carry none. It gives an empty list
    // instead, which is still bound and reported as filled, with start row 0.
    if (!wanted.isEmpty())
        w->scan([&](tables::Cursor& r) {
            if (!isLive(r.integer(u"chek")) || r.trimmed(u"cno") != wanted) return;
            // The last value is the sort key: the time padded to four places, then `saho`. "930"
            // becomes "0930" and sorts before "1005"; as plain text it would come after. Loads at
            // the same time are ordered by `saho`.
            rows->appendRow({r.integer(u"code"), r.trimmed(u"saho"), r.text(u"bhap"), QVariant::fromValue(r.number(u"lube")),
                             clockText(r.text(u"time")), r.integer(u"nuge1"), r.integer(u"chek"),
                             r.trimmed(u"time").rightJustified(4, u'0') + r.trimmed(u"saho")});
        });
    // Reads the rows in key order and selects every column but `sortkey`, so the helper never
    // reaches the bound list.
    std::unique_ptr<tables::MemoryCursor> ordered = tables::LocalQuery(*rows)
                                                        .readOrder({QStringLiteral("sortkey")})
                                                        .select(QStringLiteral("code"))
                                                        .select(QStringLiteral("SAHO"))
                                                        .select(QStringLiteral("BHAP"))
                                                        .select(QStringLiteral("LUBE"))
                                                        .select(QStringLiteral("time"))
                                                        .select(QStringLiteral("NUGE1"))
                                                        .select(QStringLiteral("CHEK"))
                                                        .toCursor();
    ordered->goTop();
    fill.startRow = ordered->eof() ? 0 : 1;
    sql::placeCursor(ctx.data(), kCarLoads, std::move(ordered));
    fill.filled = true;
    return fill;
}

void searchCar(AppContext& ctx, const QString& text, QString& carNo, QString& driver)
{
    const QString look = text.trimmed();
    // An empty search changes nothing: both outputs, `look_code` and the current load list stay as
    // they were.
    if (look.isEmpty()) return;
    ctx.state.look_code = look;
    // Cleared before the search, so a text without a match does not leave the previous car behind.
    carNo.clear();
    driver.clear();
    tables::Cursor* day = ctx.data().area(kCarDay);
    if (day) {
        // The first character decides the column: a leading digit searches car numbers, anything
        // else driver names. The text may stand anywhere in the value, so "12" also finds "3124".
        const bool byCode = look.front().isDigit();
        auto matches = tables::LocalQuery(*day)
                           .where([&](const tables::Cursor& c) {
                               return (byCode ? c.text(u"cno") : c.text(u"name")).contains(look);
                           })
                           .readOrder({QStringLiteral("name")})
                           .select(QStringLiteral("cno"))
                           .select(QStringLiteral("name"))
                           .select(QStringLiteral("saho"))
                           .select(QStringLiteral("출하량"))
                           .select(QStringLiteral("회전수"))
                           .select(QStringLiteral("m_time"))
                           .toCursor();
        matches->goTop();
        const int count = matches->visibleCount();
        // Bound before the pick list opens; the count was taken beforehand because `matches` is
        // given up here.
        sql::placeCursor(ctx.data(), kCarMatches, std::move(matches));
        tables::Cursor* c = ctx.data().area(kCarMatches);
        // The pick list opens only for two or more matches; a single one is taken directly.
        // Whichever row is current once the call returns supplies the car and driver.
        if (count > 1) ctx.screens.open(keys::pickList(QStringLiteral("browse8")), ctx);
        if (count > 0 && c && !c->eof()) {
            carNo = c->trimmed(u"cno");
            driver = c->trimmed(u"name");
        }
    }
    // Reached without a match or a daily list as well. `carNo` is then empty, and carLoads
    // replaces the old loads with an empty list.
    carLoads(ctx, carNo);
}

}  // namespace shipment

/*
 * Copies an earlier day's plans and waybills out of that day's files into work tables that the
 * viewer can filter and total. openPastDayTables has to run first, since the loaders look their
 * table up by alias and throw when it is not open. Each loader empties its table before copying,
 * so a table holds the result of the last load alone, and a day without a file leaves no old rows
 * behind. pastPlanTotals then adds up whatever readPastPlans left in the plan table.
 */
#include "readymix/PastDay.h"

#include "context/AppContext.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/LocalTables.h"
#include "shell/ReadymixDayFiles.h"

namespace readymix {
namespace {

const QString kPlanCopy = QStringLiteral("YEDBF\\o_yejung.DBF");
const QString kWaybillCopy = QStringLiteral("SODBF\\IM_SONG1.DBF");
const QString kWaterCopy = QStringLiteral("WADBF\\IM_WATOR.DBF");

tables::Table& workTable(AppContext& ctx, const QString& alias)
{
    tables::Table* t = ctx.data().table(alias);
    if (!t) throw tables::Error(QStringLiteral("작업 테이블이 열려 있지 않습니다: ") + alias, tables::errors::File);
    return *t;
}

// Copies the day file's visible records that pass `filter` into `target`; a missing
// file is an empty day. The day file is opened shared and only read.
void copyDayFile(AppContext& ctx, const QString& name, tables::Table& target, tables::Cursor::Predicate filter = {})
{
    if (!ctx.folder.exists(name)) return;
    const std::unique_ptr<tables::Table> source = tables::Table::open(ctx.folder.resolve(name), tables::OpenMode::Shared);
    tables::CopyOptions options;
    options.filter = std::move(filter);
    target.appendFrom(*source, options);
}

}  // namespace

void openPastDayTables(AppContext& ctx)
{
    const std::pair<int, std::pair<QString, QString>> list[] = {{kPlanCopyArea, {kPlanCopyAlias, kPlanCopy}},
                                                                {kWaybillCopyArea, {kWaybillCopyAlias, kWaybillCopy}},
                                                                {kWaterCopyArea, {kWaterCopyAlias, kWaterCopy}}};
    for (const auto& [area, names] : list) {
        // A file with a known definition is ensured before it is opened; one without a definition
        // is opened as it stands.
        if (const shell::LocalTableDef* def = shell::localTable(names.second)) shell::ensureLocalTable(ctx.folder, *def);
        tables::Table& t = ctx.data().openTable(area, names.first, ctx.folder.resolve(names.second), tables::OpenMode::Exclusive);
        // Rows left in the file by an earlier session go here, before a first load.
        t.zap();
    }
}

void closePastDayTables(AppContext& ctx)
{
    for (int area : {kWaterCopyArea, kWaybillCopyArea, kPlanCopyArea}) ctx.data().close(area);
}

void readPastPlans(AppContext& ctx, const QDate& day)
{
    tables::Table& plans = workTable(ctx, kPlanCopyAlias);
    plans.zap();
    if (day.isValid()) copyDayFile(ctx, shell::planDayFile(day), plans);
    // An empty or absent day still yields one row, so goBottom has a record to land on.
    if (plans.visibleCount() == 0) {
        plans.appendBlank();
        plans.replace(u"code", 1);
    }
    plans.goBottom();
}

WaybillLayout layoutOfMode(int prt)
{
    switch (prt) {
    case 0:
    case 1:
    case 2: return WaybillLayout::Full;
    case 3: return WaybillLayout::Short;
    default: return WaybillLayout::None;
    }
}

WaybillLayout loadPastWaybills(AppContext& ctx, const QDate& day, int code, int prt)
{
    tables::Table& w = workTable(ctx, kWaybillCopyAlias);
    // Emptied before the mode is looked at, so a mode without a layout leaves the table empty
    // instead of showing the previous plan's loads.
    w.zap();
    const WaybillLayout layout = layoutOfMode(prt);
    if (layout == WaybillLayout::None) return layout;
    tables::Cursor::Predicate filter;
    // Only modes 2 and 3 get this far with prt at 2 or more; 0 and 1 keep the empty predicate,
    // which copies the whole day.
    if (prt >= 2) filter = [code](const tables::Cursor& c) { return c.integer(u"code") == code; };
    if (day.isValid()) copyDayFile(ctx, shell::waybillDayFile(day), w, filter);
    // Both layouts start on the last row.
    w.goBottom();
    return layout;
}

void loadTruckWaybills(AppContext& ctx, const QDate& day, const QString& cno)
{
    tables::Table& w = workTable(ctx, kWaybillCopyAlias);
    w.zap();
    const QString car = cno.trimmed();
    // Both sides are trimmed, because a character field comes back padded to its width.
    copyDayFile(ctx, shell::waybillDayFile(day), w, [car](const tables::Cursor& c) { return c.text(u"cno").trimmed() == car; });
    w.goTop();
}

PlanTotals pastPlanTotals(AppContext& ctx)
{
    PlanTotals t;
    tables::Cursor& plans = workTable(ctx, kPlanCopyAlias);
    for (int recno : plans.visibleRecords()) {
        plans.readRecord(recno, [&](const tables::Cursor& r) {
            t.ye += r.number(u"ye");
            t.ch += r.number(u"ch");
            t.nuge += int(r.integer(u"nuge"));
        });
    }
    // Taken from the finished sums: 30 planned and 12.5 shipped leave 17.5, and the rest turns
    // negative once ch exceeds ye.
    t.rest = t.ye - t.ch;
    return t;
}

}  // namespace readymix

/*
 * Opens a unit's working tables in their fixed areas and keeps the choice of mix set and work date
 * in the shared state. openSetUp comes first, since the other functions look up PP and the design
 * table among the open areas. The current set is kept in PP's sx field: setOfFirstRow reads it,
 * applyMixSet writes it, and openMixSet opens the design table that belongs to it. closeSetUp lets
 * go of only two tables; the rest stay open for the next openSetUp to reuse.
 */
#include "process/SetUp.h"

#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "process/ProductionUnit.h"
#include "shell/ErrorHandler.h"
#include "shell/LocalTables.h"

#include <map>
#include <memory>

namespace process {
namespace {

struct Opened {
    int area;
    QString alias;
    QString name;
    tables::OpenMode mode;
    // Owns the table until it is handed to the data session; stays null when the area already
    // holds the right one.
    std::unique_ptr<tables::Table> table;
};

// The code order of a design table: its code as text.
void orderByCode(tables::Table& t)
{
    const int code = t.field(u"code");
    t.setOrder([code](const tables::Cursor& c) { return c.value(code).toString(); });
}

}  // namespace

QString setUpCaption(const QString& hogi) { return QStringLiteral("Brisel(") + hogi + QStringLiteral(") 기초관리"); }

// Works in two passes: all files are opened into the list first, and only then are they put into
// their areas. If one cannot be opened, the areas still hold what they held before, and the tables
// opened so far close with the list. The unit in ctx.state.hogi has changed by then.
bool openSetUp(AppContext& ctx, const QString& hogi, shell::ErrorGuard& guard)
{
    ctx.state.hogi = hogi;
    const QString program = hogi == u"2" ? QStringLiteral("super2") : QStringLiteral("super");
    std::vector<Opened> list;
    list.push_back({area::Etc, QStringLiteral("ETC"), settingsTable(hogi, QStringLiteral("ETC")), tables::OpenMode::Shared, {}});
    list.push_back({area::DayHab, QStringLiteral("DAYHAB"), settingsTable(hogi, QStringLiteral("DAYHAB")), tables::OpenMode::Shared, {}});
    list.push_back({area::MonHab, QStringLiteral("MONHAB"), settingsTable(hogi, QStringLiteral("MONHAB")), tables::OpenMode::Shared, {}});
    list.push_back({area::Rand, QStringLiteral("RAND1"), settingsTable(hogi, QStringLiteral("RAND")), tables::OpenMode::Shared, {}});
    list.push_back({area::Pp, QStringLiteral("PP"), settingsTable(hogi, QStringLiteral("PP")), tables::OpenMode::Shared, {}});
    // HAB is the one table opened exclusively here, because it is emptied below.
    list.push_back({area::Hab, QStringLiteral("HAB"), settingsTable(hogi, QStringLiteral("HAB")), tables::OpenMode::Exclusive, {}});
    list.push_back({area::Batch, QStringLiteral("BATCH"), settingsTable(hogi, QStringLiteral("BATCH")), tables::OpenMode::Shared, {}});

    for (Opened& o : list) {
        // A table still open in its own area since the last opening is taken as it is.
        if (tables::Table* t = ctx.data().table(o.area); t && t->path() == ctx.folder.resolve(o.name) &&
                                                          (o.mode == tables::OpenMode::Shared || t->isExclusive()))
            continue;
        try {
            // These tables are not made from a definition; a missing one ends the opening with a
            // report.
            if (!ctx.folder.exists(o.name))
                throw tables::Error(QStringLiteral("파일이 없습니다."), tables::errors::File);
            o.table = tables::Table::open(ctx.folder.resolve(o.name), o.mode);
        } catch (const tables::Error& e) {
            guard.report(e.number(), o.name + QStringLiteral(": ") + e.message(), program, QStringLiteral("USE ") + o.name);
            return false;
        }
    }
    const bool ok = guard.run(program, QStringLiteral("기초자료 열기"), [&] {
        // The templates must exist before REV and SUPPAN are copied from them.
        for (const QString& name : {templateTable(hogi, QStringLiteral("REV")), templateTable(hogi, QStringLiteral("SUPPAN")),
                                    dayTableTemplate(hogi), batchTableTemplate(hogi)})
            ensureFromDefinition(ctx, name);
        // REV and SUPPAN start as their templates.
        for (const QString& name : {QStringLiteral("REV"), QStringLiteral("SUPPAN")}) {
            const QString path = ctx.folder.resolve(settingsTable(hogi, name));
            // The target file is about to be overwritten, so a table still open on it is closed
            // first. One open on another path, such as the other unit's, is left alone here.
            if (tables::Table* t = ctx.data().table(name); t && t->path() == path) ctx.data().close(name);
            auto source = tables::Table::open(ctx.folder.resolve(templateTable(hogi, name)), tables::OpenMode::Shared);
            tables::copyTo(*source, path, tables::CopyOptions{false, {}, {}});
        }
        for (Opened& o : list) {
            // After this line the area holds a table in either case, newly placed or kept from
            // before, so the pointer below can be used without a check.
            if (o.table) ctx.data().open(o.area, o.alias, std::move(o.table));
            tables::Table& t = *ctx.data().table(o.area);
            t.goTop();
            // HAB starts empty at every opening, also when its table was kept open.
            if (o.alias == u"HAB") t.zap();
            if (o.alias == u"BATCH") {
                const int bm3 = t.field(u"BM3");
                t.setOrder([bm3](const tables::Cursor& c) { return c.value(bm3).toString(); });
            }
        }
        ctx.data().openTable(area::Rev, QStringLiteral("REV"), ctx.folder.resolve(settingsTable(hogi, QStringLiteral("REV"))));
        // Takes a free area only after the list and REV have theirs, so it cannot land on one of
        // them.
        tables::Table& suppan =
            ctx.data().openTable(ctx.data().firstFreeArea(), kSuppanAlias, ctx.folder.resolve(settingsTable(hogi, kSuppanAlias)));
        suppan.goTop();
        // Needs PP in its area, hence after the loop; read earlier it would give set 1 or the set
        // of the table open before.
        const QString set = setOfFirstRow(ctx);
        ctx.state.mmsx = set;
        ctx.state.mmsx_org = set;
        openMixSet(ctx, set);
        setWorkDate(ctx, ctx.clock().today());
    });
    return ok;
}

// Falls back to "1" when PP is not open or sx holds no number above 0. Going through the number
// also evens out the spelling: "02" gives "2", and so the table ascon2. Moves PP to its first row.
QString setOfFirstRow(AppContext& ctx)
{
    tables::Cursor* pp = ctx.data().area(area::Pp);
    if (!pp) return QStringLiteral("1");
    pp->goTop();
    const int n = setNumber(pp->text(u"sx"));
    return n > 0 ? QString::number(n) : QStringLiteral("1");
}

tables::Table& openMixSet(AppContext& ctx, const QString& set)
{
    if (tables::Cursor* pp = ctx.data().area(area::Pp)) pp->goTop();
    const QString name = mixSetTable(set);
    // The user is told only when the set's table had to be created, because it then holds no
    // designs yet.
    if (ensureFromDefinition(ctx, name))
        ctx.prompter().tell(QStringLiteral("자료 확인"),
                            QStringLiteral("MDBF\\ascon%1 배합 자료가 없어 새로 만들었습니다.").arg(set.trimmed()));
    tables::Table& t = ctx.data().openTable(area::Design, kDesignAlias, ctx.folder.resolve(name));
    orderByCode(t);
    t.goTop();
    return t;
}

// Writes the set into every visible PP row, so it does not matter which of them is first when
// setOfFirstRow reads it back. PP ends on its first row, as openMixSet moves it there.
tables::Table& applyMixSet(AppContext& ctx, const QString& set)
{
    const QString s = set.trimmed();
    if (tables::Cursor* pp = ctx.data().area(area::Pp)) {
        for (int recno : pp->visibleRecords()) {
            pp->go(recno);
            pp->replace(u"sx", s);
        }
    }
    ctx.state.mmsx_org = s;
    ctx.state.mmsx = s;
    return openMixSet(ctx, s);
}

// Compares the number at the start of the code, so "0013" matches 13, whereas seekMixCode goes by
// the last four characters. On a miss the table goes to its first row, so a caller must check the
// result before using the current design.
bool findDesign(AppContext& ctx, const Decimal& code)
{
    tables::Cursor* d = ctx.data().area(kDesignAlias);
    if (!d) return false;
    const int f = d->field(u"code");
    if (d->locate([&](const tables::Cursor& c) { return Decimal::leading(c.value(f).toString().trimmed()) == code; }))
        return true;
    d->goTop();
    return false;
}

void addDesign(AppContext& ctx)
{
    tables::Cursor* d = ctx.data().area(kDesignAlias);
    if (!d) return;
    d->appendBlank();
    d->goBottom();
}

// Both fields must name the same day: file names are built from ddate, while openDayTable prefers
// start_date and reads it back from this text.
void setWorkDate(AppContext& ctx, const QDate& day)
{
    ctx.state.ddate = day;
    ctx.state.start_date = DateOrText::ofText(day.toString(QStringLiteral("yyyy.MM.dd")));
}

void closeSetUp(AppContext& ctx)
{
    // These two are the tables openSetUp writes anew from their templates, so their files must not
    // stay open.
    ctx.data().close(kSuppanAlias);
    ctx.data().close(area::Rev);
    ctx.state.work = 0;
}

}  // namespace process

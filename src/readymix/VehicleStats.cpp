/*
 * Counts trips and sums delivered quantities per vehicle for the working day and its month. Rows
 * come from work areas (im_car, chul_song, A_송장누계) or from the shipment database behind nhnd1, are
 * gathered into memory cursors, then filtered, joined and grouped. The result is returned as a
 * cursor or written to a table file that is reopened under an alias for the screens. The working
 * date in ctx.state drives the AppContext functions. Two tests on chek recur and are not
 * interchangeable: shipment::isLive and the plain chek != 1. Failed database reads surface as
 * tables::Error, which only the registered programs turn into a message box.
 */
#include "readymix/VehicleStats.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/LocalQuery.h"
#include "platform/tables/Table.h"
#include "shell/LocalData.h"
#include "shell/LocalTables.h"
#include "shipment/DayTotals.h"

#include <QFileInfo>

#include <map>

namespace readymix {
namespace {

using tables::Field;
using tables::FieldType;
using tables::MemoryCursor;
using tables::Structure;

const QString kMixDesignAlias = QStringLiteral("mj_data");
constexpr int kMixDesignArea = 15;

// The fields the day's waybills are gathered in, whichever source they come from.
const Structure kDayRow{
    {QStringLiteral("cno"), FieldType::Character, 4},      {QStringLiteral("name"), FieldType::Character, 10},
    {QStringLiteral("saho"), FieldType::Character, 40},    {QStringLiteral("hyun"), FieldType::Character, 40},
    {QStringLiteral("bhap"), FieldType::Character, 95},    {QStringLiteral("time"), FieldType::Character, 8},
    {QStringLiteral("lube"), FieldType::Numeric, 6, 2},    {QStringLiteral("bno"), FieldType::Character, 1},
    {QStringLiteral("chek"), FieldType::Numeric, 1},       {QStringLiteral("chek_cont"), FieldType::Character, 40},
    {QStringLiteral("date"), FieldType::Date, 8},
};

// Reads a view again; a table file (the ready-mix edition's day file and vehicles) stays.
void reread(AppContext& ctx, const QString& alias)
{
    // Only an alias that is not a table file is requeried, so callers can pass every alias they
    // depend on without knowing which edition is running.
    if (!ctx.data().table(alias)) shell::requery(ctx, alias);
}

// Used both as a row test inside scans and as a LocalQuery filter, so any cursor passed here must
// carry a chek field.
bool live(const tables::Cursor& c) { return shipment::isLive(int(c.integer(u"chek"))); }

// Callers must handle null, which stands for an alias that is not open; they then go on with no
// rows instead of failing.
tables::Cursor* areaOrNull(AppContext& ctx, const QString& alias) { return ctx.data().area(alias); }

// Whether area 4 holds the ready-mix edition's day file (unit 1's waybills only).
bool dayFileEdition(AppContext& ctx) { return ctx.data().table(QStringLiteral("chul_song")) != nullptr; }

void appendDayRow(MemoryCursor& out, const tables::Cursor& r)
{
    // Values are taken by field name in kDayRow's order, so sources with different layouts end up
    // in the same columns. A field the source lacks is filled with the blank of its type, which
    // keeps later sums and text tests working.
    QVariantList v;
    for (const Field& f : kDayRow) v << (r.fieldIndex(f.name) >= 0 ? r.value(f.name) : tables::blankValue(f));
    out.appendRow(v);
}

// Area 4's waybills and, in the ready-mix edition, the day's unit-2 waybills of the
// shipment database (working date, entity, plant).
std::unique_ptr<MemoryCursor> dayWaybillRows(AppContext& ctx)
{
    // Starts from kDayRow even when neither source delivers anything, so the queries built on the
    // result still find their fields.
    auto out = std::make_unique<MemoryCursor>(kDayRow);
    if (tables::Cursor* w = areaOrNull(ctx, QStringLiteral("chul_song"))) {
        for (int recno : w->visibleRecords()) w->readRecord(recno, [&](const tables::Cursor& r) { appendDayRow(*out, r); });
    }
    // Stored waybills are added only when area 4 is a table file and the shipment database is
    // connected. Where area 4 is a view, its rows are the whole result.
    if (dayFileEdition(ctx) && ctx.state.nhnd1 > 0) {
        std::unique_ptr<MemoryCursor> stored;
        const int read = ctx.sql().select(
            ctx.state.nhnd1,
            QStringLiteral("select cno, name, saho, hyun, bhap, time, lube, bno, chek, chek_cont, date from songjang"
                           " where date = ?d and 법인코드 = ?e and 공장코드 = ?f order by time, cono"),
            {{QStringLiteral("d"), workingDate(ctx)},
             {QStringLiteral("e"), ctx.state.V_법인코드.trimmed()},
             {QStringLiteral("f"), ctx.state.V_공장코드.trimmed()}},
            stored);
        // A failed read stops the calculation here, because carrying on would give totals that
        // lack unit 2 without anyone being told.
        if (read != sql::Done)
            throw tables::Error(QStringLiteral("송장 자료를 읽지 못했습니다: ") + ctx.sql().lastError(ctx.state.nhnd1),
                                tables::errors::Database);
        stored->scan([&](tables::Cursor& r) {
            // Only positive even numbers pass: "2" is added, "1" is left out because the day file
            // already holds unit 1 and it would count twice. The test for bno > 0 is needed since
            // 0 is even too.
            const int bno = int(Decimal::leading(r.text(u"bno").trimmed()).toInt());
            if (bno > 0 && bno % 2 == 0) appendDayRow(*out, r);
        });
    }
    return out;
}

// The vehicles with the fields the statistics carry, those with a load capacity only
// when `needBelong`.
std::unique_ptr<MemoryCursor> vehicles(const tables::Cursor& cars, bool needBelong)
{
    tables::LocalQuery q(cars);
    // A vehicle whose belong is zero drops out here and so cannot appear in statistics joined from
    // this cursor.
    if (needBelong) q.where([](const tables::Cursor& c) { return !c.number(u"belong").isZero(); });
    for (const char* f : {"cno", "name", "cellphone", "bincar", "rem", "belong"}) q.select(QString::fromLatin1(f));
    return q.toCursor();
}

// Trips of one vehicle; the day's trips are contained in the month's, since both are counted from
// the same rows.
struct Counts {
    int day = 0;
    int month = 0;
};

// Per vehicle: the counted waybills joined to it, with day and month counts.
std::unique_ptr<MemoryCursor> perVehicle(const tables::Cursor& cars, const tables::Cursor& waybills, const QDate& day)
{
    const Structure out{
        {QStringLiteral("cno"), FieldType::Character, 4},       {QStringLiteral("name"), FieldType::Character, 10},
        {QStringLiteral("cellphone"), FieldType::Character, 20}, {QStringLiteral("일회전수"), FieldType::Numeric, 3},
        {QStringLiteral("월회전수"), FieldType::Numeric, 4},     {QStringLiteral("출하량"), FieldType::Numeric, 10, 2},
        {QStringLiteral("공차중량"), FieldType::Numeric, 6, 2},  {QStringLiteral("rem"), FieldType::Character, 20},
        {QStringLiteral("belong"), FieldType::Numeric, 6, 2},
    };
    auto result = std::make_unique<MemoryCursor>(out);
    // Without a cno field on both sides there is nothing to join on. The callers use this on
    // purpose: they pass cursors with an empty structure to get a result that has the right fields
    // and no rows.
    if (cars.fieldIndex(u"cno") < 0 || waybills.fieldIndex(u"cno") < 0) return result;
    const auto joined = tables::join(cars, waybills, {{QStringLiteral("cno"), QStringLiteral("cno")}},
                                     {QStringLiteral("date"), QStringLiteral("lube"), QStringLiteral("chek")});
    // The join names the right's fields after the left's when they clash; date, lube
    // and chek are not vehicle fields.
    const QDate first = monthStart(day), last = monthEnd(day);
    // The two counts are made in a separate pass because each has its own date condition, while
    // the grouping below applies one filter to all its figures. Keys are trimmed so that padding
    // cannot split a vehicle.
    std::map<QString, Counts> counts;
    joined->scan([&](tables::Cursor& r) {
        if (!live(r)) return;
        Counts& c = counts[r.text(u"cno").trimmed()];
        const QDate d = r.date(u"date");
        if (d == day) ++c.day;
        if (d >= first && d <= last) ++c.month;
    });
    // The same live filter as in the counting pass keeps groups and counts in step. The sum of
    // lube has no date condition, so 출하량 covers every live row the source holds, be it a day or a
    // longer period. Name, phone and the other vehicle fields come from the first row of each
    // group.
    const auto groups = tables::LocalQuery(*joined)
                            .where(live)
                            .groupBy({QStringLiteral("cno")})
                            .select(QStringLiteral("cno"))
                            .first(QStringLiteral("name"), QStringLiteral("name"))
                            .first(QStringLiteral("cellphone"), QStringLiteral("cellphone"))
                            .sum(QStringLiteral("출하량"), QStringLiteral("lube"))
                            .first(QStringLiteral("bincar"), QStringLiteral("bincar"))
                            .first(QStringLiteral("rem"), QStringLiteral("rem"))
                            .first(QStringLiteral("belong"), QStringLiteral("belong"))
                            .toCursor();
    groups->scan([&](tables::Cursor& g) {
        const Counts c = counts[g.text(u"cno").trimmed()];
        // The values must stay in the order of the structure declared at the top of this function,
        // since they are placed by position.
        result->appendRow({g.value(u"cno"), g.value(u"name"), g.value(u"cellphone"), c.day, c.month,
                           g.value(u"출하량"), g.value(u"bincar"), g.value(u"rem"), g.value(u"belong")});
    });
    return result;
}

// Writes `rows` as a new table file and opens it under `alias`, selected, at its top.
tables::Table& writeTable(AppContext& ctx, const QString& name, const QString& alias, tables::Cursor& rows)
{
    // The alias is closed first because the file behind it is about to be created anew. For that
    // reason `rows` must not itself read from the area under this alias; the callers pass memory
    // cursors.
    if (ctx.data().areaOf(alias) > 0) ctx.data().close(alias);
    // Everything before the last backslash is the folder: a name like A\B.DBF gives A. The folder
    // has to exist before the table is created in it.
    ctx.folder.makeFolder(name.section(u'\\', 0, -2));
    const QString path = ctx.folder.resolve(name);
    tables::Table::create(path, rows.structure());
    tables::Table& t = ctx.data().openTable(0, alias, path, tables::OpenMode::Shared);
    t.appendFrom(rows);
    t.goTop();
    ctx.data().select(alias);
    return t;
}

void setStatsRow(AppContext& ctx, tables::Cursor& t)
{
    // Leaves the statistics table on its first row and records that row's number in the shared
    // state. An empty table gives 1, so the state holds a usable number either way.
    t.goTop();
    ctx.state.no_recno = t.eof() ? 1 : t.recno();
}

}  // namespace

QDate monthStart(const QDate& day) { return QDate(day.year(), day.month(), 1); }
// Going to the first of the next month and one day back handles every month length: for 2024-02-10
// the steps are 2024-02-01, 2024-03-01 and 2024-02-29.
QDate monthEnd(const QDate& day) { return monthStart(day).addMonths(1).addDays(-1); }

QDate workingDate(const AppContext& ctx)
{
    // The text must read like 2024.03.05; anything else yields an invalid QDate, and the day and
    // month comparisons built on it lose their meaning.
    return QDate::fromString(ctx.state.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
}

void 차량운행현황(AppContext& ctx)
{
    // Also publishes the month's bounds in s_date and e_date before the views are read again, so
    // the order of these steps matters to any view that takes its period from them.
    const QDate day = workingDate(ctx);
    ctx.state.s_date.assign(monthStart(day));
    ctx.state.e_date.assign(monthEnd(day));
    // Views are read again; the day file of the ready-mix edition is no view and stays.
    for (const char* alias : {"im_car", "chul_song", "A_송장누계"}) reread(ctx, QString::fromUtf8(alias));

    // With jepum_jong 1 the source is A_송장누계 and every vehicle takes part; otherwise it is
    // chul_song and only vehicles with a non-zero belong do.
    const bool byMonth = ctx.state.jepum_jong == 1;
    tables::Cursor* cars = areaOrNull(ctx, QStringLiteral("im_car"));
    tables::Cursor* source = areaOrNull(ctx, byMonth ? QStringLiteral("A_송장누계") : QStringLiteral("chul_song"));
    std::unique_ptr<MemoryCursor> rows;
    if (cars && source) {
        // The vehicle cursor is a temporary that lives until the end of this statement. That
        // suffices because perVehicle builds a result with rows of its own.
        rows = perVehicle(*vehicles(*cars, !byMonth), *source, day);
    } else {
        // The statistics table is still rewritten when an area is not open, with its fields but no
        // rows, so figures of an earlier run do not stay on show.
        MemoryCursor none{Structure{}};
        rows = perVehicle(none, none, day);
    }
    tables::Table& t = writeTable(ctx, kTripStatsTable, kTripStatsAlias, *rows);
    setStatsRow(ctx, t);
}

void 차량물차운행현황(AppContext& ctx)
{
    ctx.prompter().tell(QString(), QStringLiteral("통과"));
}

std::unique_ptr<MemoryCursor> dayTrips(AppContext& ctx)
{
    // Nothing is requeried here: area 4 is taken as it stands. The filter is chek != 1 and not the
    // live test, and no date is compared, so every such row the gathered cursor holds counts as a
    // trip.
    const auto rows = dayWaybillRows(ctx);
    return tables::LocalQuery(*rows)
        .where([](const tables::Cursor& c) { return c.integer(u"chek") != 1; })
        .groupBy({QStringLiteral("cno")})
        .select(QStringLiteral("CNO"), QStringLiteral("cno"))
        .first(QStringLiteral("NAME"), QStringLiteral("name"))
        .count(QStringLiteral("회전수"))
        .as(FieldType::Numeric, 4)
        .sum(QStringLiteral("출하량"), QStringLiteral("lube"))
        .toCursor();
}

VehicleLoads vehicleLoads(AppContext& ctx, const QString& cno)
{
    VehicleLoads v;
    v.cno = cno.trimmed();
    reread(ctx, QStringLiteral("im_car"));
    if (tables::Cursor* cars = areaOrNull(ctx, QStringLiteral("im_car"))) {
        // The flag keeps the first matching vehicle's phone; the loop cannot be left from inside
        // the lambda, so later matches are passed over instead. If none matches, the phone stays
        // as it was initialised.
        bool found = false;
        for (int recno : cars->visibleRecords()) {
            cars->readRecord(recno, [&](const tables::Cursor& r) {
                if (!found && r.text(u"cno").trimmed() == v.cno) {
                    v.phone = r.text(u"cellphone").trimmed();
                    found = true;
                }
            });
        }
    }
    reread(ctx, QStringLiteral("chul_song"));
    const QDate day = workingDate(ctx);
    const auto rows = dayWaybillRows(ctx);
    // Shared by the total and the list so that both start from the same rows: live, dated on the
    // working day and of this vehicle. It captures v.cno by reference, which was trimmed above to
    // match the trimmed field.
    const auto mine = [&](const tables::Cursor& c) {
        return live(c) && c.date(u"date") == day && c.text(u"cno").trimmed() == v.cno;
    };
    // This sum does not look at chek_cont, so it can include rows that the list below leaves out.
    const auto total = tables::LocalQuery(*rows).where(mine).sum(QStringLiteral("total"), QStringLiteral("lube")).toCursor();
    total->goTop();
    v.total = total->number(u"total");
    tables::LocalQuery list(*rows);
    list.where([&](const tables::Cursor& c) { return mine(c) && c.text(u"chek_cont").trimmed() != u"삭제"; })
        .readOrder({QStringLiteral("saho"), QStringLiteral("hyun"), QStringLiteral("time")});
    for (const char* f : {"SAHO", "HYUN", "BHAP", "TIME", "LUBE", "BNO", "chek_cont"}) {
        const QString name = QString::fromLatin1(f);
        // The output column takes the name as written and its source is the lower-case field of
        // kDayRow. The sort and the trip count below therefore refer to the output names, such as
        // TIME and LUBE.
        list.select(name, name.toLower());
    }
    v.list = list.orderBy({QStringLiteral("TIME")}).toCursor();
    // A listed row is a trip only if it carries a quantity and is not marked 회차. Three rows with
    // 6.00, 0.00 and 6.00 marked 회차 are all listed but give one trip.
    v.list->scan([&](tables::Cursor& r) {
        const QString word = r.text(u"chek_cont").trimmed();
        if (r.number(u"LUBE") > Decimal() && word != u"삭제" && word != u"회차") ++v.trips;
    });
    // The scan has moved the cursor, so it is put back for the caller to read the list from its
    // first row.
    v.list->goTop();
    return v;
}

int buildDayList(AppContext& ctx)
{
    // Runs first because it rereads im_car and chul_song, which are used right below. It also
    // rewrites the trip statistics table and no_recno, so building the day list has that side
    // effect.
    차량운행현황(ctx);
    tables::Cursor* cars = areaOrNull(ctx, QStringLiteral("im_car"));
    tables::Cursor* day = areaOrNull(ctx, QStringLiteral("chul_song"));
    std::unique_ptr<MemoryCursor> rows;
    if (cars && day) {
        // Unlike the statistics just run, this takes all vehicles, with or without belong, and
        // always chul_song, whatever jepum_jong says.
        rows = perVehicle(*vehicles(*cars, false), *day, workingDate(ctx));
    } else {
        MemoryCursor none{Structure{}};
        rows = perVehicle(none, none, workingDate(ctx));
    }
    // Written last, so the day list and not the statistics table is the selected area on return.
    tables::Table& t = writeTable(ctx, kDayListTable, kDayListAlias, *rows);
    return t.visibleCount();
}

int statsVehicleCount(AppContext& ctx)
{
    tables::Cursor* t = areaOrNull(ctx, kTripStatsAlias);
    // A table that is not open, or one without cno, counts as no vehicles.
    if (!t || t->fieldIndex(u"cno") < 0) return 0;
    int n = 0;
    for (int recno : t->visibleRecords())
        t->readRecord(recno, [&](const tables::Cursor& r) { n += r.text(u"cno").trimmed().isEmpty() ? 0 : 1; });
    return n;
}

// ---- the day-run table of the shipment database

namespace {

// A car number counts when it reads as a number other than 0.
bool countedCar(const QString& cno)
{
    // " 0012 " reads as 12 and counts; "0000" reads as 0 and does not; an empty number or one with
    // letters fails the conversion and does not either.
    bool ok = false;
    const qlonglong n = cno.trimmed().toLongLong(&ok);
    return ok && n != 0;
}

std::unique_ptr<MemoryCursor> selectRows(AppContext& ctx, const QString& statement, const QVariantMap& values)
{
    // Either returns a filled cursor or throws with the driver's message, so callers need no null
    // check. It needs nhnd1 to be connected.
    std::unique_ptr<MemoryCursor> rows;
    if (ctx.sql().select(ctx.state.nhnd1, statement, values, rows) != sql::Done)
        throw tables::Error(ctx.sql().lastError(ctx.state.nhnd1), tables::errors::Database);
    return rows;
}

void ensureMixDesignFile(AppContext& ctx, const QDate& day)
{
    // One file per day: 2024-03-05 gives MDBF\MD240305.DBF. An existing file is kept with its rows
    // and only opened.
    const QString name = QStringLiteral("MDBF\\MD%1.DBF").arg(day.toString(QStringLiteral("yyMMdd")));
    if (!ctx.folder.exists(name)) {
        const shell::LocalTableDef* def = shell::localTable(kMixDesignTemplate);
        if (!def) throw tables::Error(QStringLiteral("배합 양식이 없습니다: ") + kMixDesignTemplate, tables::errors::File);
        // The template itself may not be there yet, so it is brought into being before its
        // structure is read.
        shell::ensureLocalTable(ctx.folder, *def);
        ctx.folder.makeFolder(QStringLiteral("MDBF"));
        // A copy of the template without rows.
        const std::unique_ptr<tables::Table> tpl = tables::Table::open(ctx.folder.resolve(kMixDesignTemplate));
        tables::Table::create(ctx.folder.resolve(name), tpl->structure());
    }
    // Runs on both paths, so area 15 holds the given day's file afterwards, whether it was just
    // created or not.
    ctx.data().openTable(kMixDesignArea, kMixDesignAlias, ctx.folder.resolve(name), tables::OpenMode::Shared);
}

}  // namespace

void 총차량운행현황(AppContext& ctx)
{
    const QDate day = workingDate(ctx);
    ensureMixDesignFile(ctx, day);

    const auto cars = selectRows(ctx, QStringLiteral("select cno, name, belong from car order by cno, name"), {});
    // Bounds for the whole calendar year, both ends included. Only the working month is counted
    // later; the other months still matter, as they can supply a driver name.
    const QVariantMap year{{QStringLiteral("a"), QDate(day.year(), 1, 1)}, {QStringLiteral("b"), QDate(day.year(), 12, 31)}};
    const auto waybills = selectRows(
        ctx, QStringLiteral("select date, cno, name, lube, chek from songjang where date between ?a and ?b order by date, cono"), year);
    const auto water = selectRows(
        ctx, QStringLiteral("select wdate, cno, name, chek from water where wdate between ?a and ?b order by wdate, cono"), year);

    const Structure layout{
        {QStringLiteral("cno"), FieldType::Character, 4},    {QStringLiteral("name"), FieldType::Character, 10},
        {QStringLiteral("일회전수"), FieldType::Numeric, 3}, {QStringLiteral("월회전수"), FieldType::Numeric, 4},
        {QStringLiteral("구분"), FieldType::Numeric, 6, 2},  {QStringLiteral("일물차수"), FieldType::Numeric, 2},
        {QStringLiteral("월물차수"), FieldType::Numeric, 3},
    };
    MemoryCursor table(layout);
    // Every car gets a row with zero counts first, so vehicles without a trip appear too. The
    // statistics made by perVehicle are built from joined waybills instead.
    cars->scan([&](tables::Cursor& c) { table.appendRow({c.value(u"cno"), c.value(u"name"), 0, 0, c.value(u"belong"), 0, 0}); });

    const QDate first = monthStart(day), last = monthEnd(day);
    // Per car number: day and month counts of live rows, and the first driver name seen.
    const auto count = [&](tables::Cursor& rows, const char16_t* dateField, const QString& dayField, const QString& monthField) {
        struct Tally { int day = 0, month = 0; QString name; };
        // Tallying in a map first means the table is searched once per car number and not once per
        // waybill. The date field's name is a parameter because the water rows call it wdate.
        std::map<QString, Tally> tally;
        rows.scan([&](tables::Cursor& r) {
            const QString cno = r.text(u"cno").trimmed();
            if (!live(r) || !countedCar(cno)) return;
            const QDate d = r.date(dateField);
            Tally& t = tally[cno];
            // Rows arrive ordered by date, so this is the earliest non-empty name of the year. It
            // is used only if the car number has no row yet.
            if (t.name.isEmpty()) t.name = r.text(u"name");
            if (d == day) ++t.day;
            if (d >= first && d <= last) ++t.month;
        });
        for (const auto& [cno, t] : tally) {
            // A car that ran in the year but not in this month has a tally of zeros; skipping it
            // avoids adding a row for it.
            if (t.day == 0 && t.month == 0) continue;
            // On a match the table stands on that car's row, otherwise on the blank row just
            // appended, so the two replacements after this block always hit the right record. 구분
            // is set to null for an added car because there is no belong to take it from.
            if (!table.locate([&](const tables::Cursor& c) { return c.text(u"cno").trimmed() == cno; })) {
                table.appendBlank();
                table.replace(u"cno", cno);
                table.replace(u"name", t.name);
                table.replace(u"구분", QVariant());
            }
            table.replace(dayField, t.day);
            table.replace(monthField, t.month);
        }
    };
    count(*waybills, u"date", QStringLiteral("일회전수"), QStringLiteral("월회전수"));
    // Runs on the same table after the waybills, so a car added by the first call is found again
    // and its water runs land in the same row.
    count(*water, u"wdate", QStringLiteral("일물차수"), QStringLiteral("월물차수"));
    // Goes to the same file and alias as 차량운행현황 but with other fields, so whichever program ran
    // last decides the layout behind kTripStatsAlias.
    writeTable(ctx, kTripStatsTable, kTripStatsAlias, table);
}

// ---- the per-vehicle totals panel

namespace {

// A water-truck row of the waybills: no plan, client or site.
bool waterRow(const tables::Cursor& c)
{
    // All five must be empty or zero at once; a single filled field makes the row an ordinary
    // delivery.
    return c.integer(u"code") == 0 && c.text(u"scode").trimmed().isEmpty() && c.text(u"saho").trimmed().isEmpty() &&
           c.text(u"hcode").trimmed().isEmpty() && c.text(u"hyun").trimmed().isEmpty();
}

}  // namespace

std::unique_ptr<MemoryCursor> vehicleTotals(const tables::Cursor& period, const QDate& day)
{
    // This order is also the order of the values appended at the end; adding or moving a figure
    // means changing both places.
    const QStringList figures{QStringLiteral("출하량"),  QStringLiteral("회전수"),   QStringLiteral("회차량"),
                              QStringLiteral("회차수"),  QStringLiteral("총출하량"), QStringLiteral("총회전수"),
                              QStringLiteral("삭제량"),  QStringLiteral("삭제수"),   QStringLiteral("월출하량"),
                              QStringLiteral("월회전수"), QStringLiteral("Km이상"),  QStringLiteral("월Km이상"),
                              QStringLiteral("일물차"),  QStringLiteral("월물차")};
    Structure s{{QStringLiteral("CNO"), FieldType::Character, 4}, {QStringLiteral("NAME"), FieldType::Character, 10}};
    for (const QString& f : figures) {
        // The last character decides the format: names ending in 량 are quantities with 10 digits
        // and 2 decimals, all others are counts with 5 digits and no decimals.
        const bool m3 = f.endsWith(u"량");
        s.append({f, FieldType::Numeric, m3 ? 10 : 5, m3 ? 2 : 0});
    }
    auto out = std::make_unique<MemoryCursor>(s);
    if (period.fieldIndex(u"cno") < 0) return out;

    // Slots are addressed by number, so the meanings listed here must hold both where they are
    // added up and where they are written out.
    struct Row {
        QString cno, name;
        Decimal m3[5];  // live, returned, not deleted, deleted, month not deleted
        int n[7] = {};  // live, returned, not deleted, deleted, month live, km day, km month
    };
    // The key is number plus name, so two drivers on one vehicle give two rows. The map also puts
    // the output in order of number, then name.
    std::map<std::pair<QString, QString>, Row> rows;
    for (int recno : period.visibleRecords()) {
        period.readRecord(recno, [&](const tables::Cursor& c) {
            const QString cno = c.text(u"cno"), name = c.text(u"name");
            Row& r = rows[{cno.trimmed(), name.trimmed()}];
            r.cno = cno;
            r.name = name;
            // The test comes after the row has been entered in the map, so a vehicle with nothing
            // but water runs still appears, with all its figures at 0.
            if (waterRow(c)) return;
            const int chek = int(c.integer(u"chek"));
            const Decimal lube = c.number(u"lube");
            const bool today = c.date(u"date") == day;
            const bool isLive = shipment::isLive(chek);
            const bool km = isLive && c.integer(u"hon") == 1;
            // The tests are independent and one waybill can feed several figures. A row of today
            // with chek 5 and lube 6 adds 6 to quantity slots 1, 2 and 4 and one to count slots 1
            // and 2, before the live test adds anything.
            if (today) {
                if (isLive) { r.m3[0] += lube; ++r.n[0]; }
                if (chek == 5) { r.m3[1] += lube; ++r.n[1]; }
                if (chek != 1) { r.m3[2] += lube; ++r.n[2]; }
                if (chek == 1) { r.m3[3] += lube; ++r.n[3]; }
                if (km) ++r.n[5];
            }
            // The month figures have no date test of their own: they cover all of `period`, so the
            // caller must pass rows of one month only.
            if (chek != 1) r.m3[4] += lube;
            if (isLive) ++r.n[4];
            if (km) ++r.n[6];
        });
    }
    for (const auto& [key, r] : rows) {
        const auto m3 = [&](int i) { return QVariant::fromValue(r.m3[i]); };
        out->appendRow({r.cno, r.name, m3(0), r.n[0], m3(1), r.n[1], m3(2), r.n[2], m3(3), r.n[3], m3(4), r.n[4], r.n[5],
                        r.n[6], 0, 0});
    }
    out->goTop();
    return out;
}

std::unique_ptr<MemoryCursor> periodWaybills(AppContext& ctx, const QDate& day)
{
    // The period ends at `day`, not at the month's end: for 2024-03-05 it reads 1 to 5 March. This
    // matches what vehicleTotals takes as its month.
    return selectRows(ctx, QStringLiteral("select * from songjang where date between ?a and ?b order by cno, name, date, cono"),
                      {{QStringLiteral("a"), monthStart(day)}, {QStringLiteral("b"), day}});
}

std::unique_ptr<MemoryCursor> periodWaterRuns(AppContext& ctx, const QDate& day)
{
    return selectRows(ctx, QStringLiteral("select * from water where wdate between ?a and ?b order by cno, wtime"),
                      {{QStringLiteral("a"), monthStart(day)}, {QStringLiteral("b"), day}});
}

// ---- the viewer's unit totals

int unitOf(const QString& bno) { return Decimal::leading(bno.trimmed()).toInt() % 2 == 1 ? 1 : 2; }

UnitTotals unitTotals(const tables::Cursor& waybills)
{
    UnitTotals t;
    for (int recno : waybills.visibleRecords()) {
        waybills.readRecord(recno, [&](const tables::Cursor& c) {
            // Turns unit 1 or 2 into index 0 or 1: bno "3" is odd, so unit 1 and index 0; "4"
            // gives index 1.
            const int u = unitOf(c.text(u"bno")) - 1;
            const int chek = int(c.integer(u"chek"));
            // Quantity and trips follow different tests, so a row that is not live but whose chek
            // is not 1 adds a trip without adding quantity.
            if (shipment::isLive(chek)) t.m3[u] += c.number(u"lube");
            if (chek != 1) ++t.trips[u];
        });
    }
    return t;
}

void registerTripPrograms(ProgramRegistry& registry)
{
    // Wraps a plain function as a registry program: the argument list is ignored, true means it
    // ran through, and a tables::Error is shown to the operator and becomes false. Other exception
    // types pass on to the caller.
    const auto program = [](void (*run)(AppContext&)) {
        return [run](AppContext& ctx, const QStringList&) {
            try {
                run(ctx);
            } catch (const tables::Error& e) {
                ctx.prompter().tell(QStringLiteral("확인"), e.message(), prompt::Icon::Stop);
                return QVariant(false);
            }
            return QVariant(true);
        };
    };
    registry.add(keys::tripStatistics, program(&차량운행현황));
    registry.add(keys::waterTripStatistics, program(&차량물차운행현황));
    registry.add(keys::dayRunTable, program(&총차량운행현황));
}

}  // namespace readymix

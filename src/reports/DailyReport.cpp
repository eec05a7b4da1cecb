/*
 * Builds the shipment report tables behind a report screen: dis_grid fetches waybills, plans, cars
 * and clients for the period from two database handles, computes the preamble totals, and lets the
 * builder of the requested kind reduce the rows with local queries. The results are written as
 * table files and the shown one is opened again under its alias, where shownTable finds it through
 * the kind number kept in the program state. openScreen or periodValues prepare the dates and
 * product kind that dis_grid reads from that same state. The state is updated after fetch, build
 * and write have succeeded, so a failed run leaves the recorded kind and totals as they were. The
 * fetched cursors end up in the data session under fixed aliases, and the two search functions
 * look up clients and sites by part of a name.
 */
#include "reports/DailyReport.h"

#include "masterdata/CarNumber.h"
#include "masterdata/Lookups.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/LocalQuery.h"
#include "platform/tables/Table.h"

#include <QFileInfo>
#include <QHash>

namespace reports {

using tables::Cursor;
using tables::FieldType;
using tables::LocalQuery;
using tables::MemoryCursor;

namespace {

// Names the list type so that the nested braces in the kind entries below can be given in place as
// a column list.
QList<ReportColumn> cols(std::initializer_list<ReportColumn> list) { return QList<ReportColumn>(list); }

// Shared by kinds 1 and 11. The second text of an entry is a field name and has to match a name
// selected in kindDays.
const QList<ReportColumn> kDayColumns = cols({
    {QStringLiteral("출하일"), QStringLiteral("date"), 78},
    {QStringLiteral("코드"), QStringLiteral("SCODE"), 50},
    {QStringLiteral("거 래 처 명"), QStringLiteral("SAHO"), 170},
    {QStringLiteral("코드"), QStringLiteral("HCODE"), 45},
    {QStringLiteral("현 장 명"), QStringLiteral("HYUN"), 170},
    {QStringLiteral("코드"), QStringLiteral("BCODE"), 45},
    {QStringLiteral("규격명"), QStringLiteral("BHAP"), 160},
    {QStringLiteral("출하량"), QStringLiteral("출하량"), 75},
    {QStringLiteral("차대수"), QStringLiteral("차대수"), 50},
});

// The table path and alias of an entry must agree with a file its builder emits, because
// writeTables opens that path after writing. Some kinds share a table: 1 with 11, 4 with 41 and 8
// with 81, so running one replaces the rows of the other even where their columns differ.
const QList<ReportKind>& kinds()
{
    // Built once on the first call and never changed, which keeps the pointers handed out by
    // reportKind valid.
    static const QList<ReportKind> list{
        {1, QStringLiteral("거래처별출하"), QStringLiteral("거래처별 출하일보"), QStringLiteral("ger_SONG"),
         QStringLiteral("PRINT\\ger_SONG"), QStringLiteral("ger_SONG"), QStringLiteral("temp\\myResult51.DBF"),
         QStringLiteral("myResult51"), kDayColumns},
        {11, QStringLiteral("거래처원장"), QStringLiteral("거래처원장"), QStringLiteral("ger_SONG1"),
         QStringLiteral("PRINT\\ger_SONG1"), QStringLiteral("ger_SONG1"), QStringLiteral("temp\\myResult51.DBF"),
         QStringLiteral("myResult51"), kDayColumns},
        {4, QStringLiteral("거래/제품별"), QStringLiteral("거래처/규격별출하일보"), QStringLiteral("TYPE_SONG"),
         QStringLiteral("PRINT\\TYPE_SONG"), QStringLiteral("TYPE_SONG"), QStringLiteral("myResult4.DBF"),
         QStringLiteral("myResult4"),
         cols({{QStringLiteral("코드"), QStringLiteral("SCODE"), 50},
               {QStringLiteral("거래처"), QStringLiteral("SAHO"), 190},
               {QStringLiteral("코드"), QStringLiteral("HCODE"), 45},
               {QStringLiteral("현장명"), QStringLiteral("HYUN"), 190},
               {QStringLiteral("규격명"), QStringLiteral("BHAP"), 170},
               {QStringLiteral("출하량"), QStringLiteral("출하량"), 80},
               {QStringLiteral("회전수"), QStringLiteral("회전수"), 55}})},
        {41, QStringLiteral("일자/제품별"), QStringLiteral("일자/규격별출하일보"), QStringLiteral("DATE_TYPE"),
         QStringLiteral("PRINT\\DATE_TYPE"), QStringLiteral("DATE_TYPE"), QStringLiteral("myResult4.DBF"),
         QStringLiteral("myResult4"),
         cols({{QStringLiteral("일 자"), QStringLiteral("date"), 80},
               {QStringLiteral("코 드"), QStringLiteral("BCODE"), 55},
               {QStringLiteral("규격명"), QStringLiteral("BHAP"), 220},
               {QStringLiteral("출하량"), QStringLiteral("출하량"), 90},
               {QStringLiteral("회전수"), QStringLiteral("회전수"), 60}})},
        {5, QStringLiteral("거래/차량별"), QStringLiteral("거래처/차량별 출하"), QStringLiteral("CAR_SONG"),
         QStringLiteral("PRINT\\CAR_SONG"), QStringLiteral("CAR_SONG"), QStringLiteral("temp\\myResult5.DBF"),
         QStringLiteral("myResult5"),
         cols({{QStringLiteral("번호"), QStringLiteral("no"), 0},
               {QStringLiteral("일자"), QStringLiteral("일자"), 78},
               {QStringLiteral("거 래 처"), QStringLiteral("saho"), 170},
               {QStringLiteral("현장명"), QStringLiteral("hyun"), 170},
               {QStringLiteral("차번호"), QStringLiteral("CNO"), 55},
               {QStringLiteral("규격명"), QStringLiteral("type"), 150},
               {QStringLiteral("출하량"), QStringLiteral("lube"), 75},
               {QStringLiteral("금액"), QStringLiteral("금액"), 90}})},
        {6, QStringLiteral("출하현황"), QStringLiteral("출 하 현황"), QStringLiteral("SANGSE_SONG"),
         QStringLiteral("PRINT\\SANGSE_SONG"), QStringLiteral("SANGSE_SONG"), QStringLiteral("myResult6.DBF"),
         QStringLiteral("myResult6"),
         cols({{QStringLiteral("코드"), QStringLiteral("SCODE"), 50},
               {QStringLiteral("거 래 처 명"), QStringLiteral("SAHO"), 150},
               {QStringLiteral("코드"), QStringLiteral("HCODE"), 45},
               {QStringLiteral("현 장 명"), QStringLiteral("HYUN"), 150},
               {QStringLiteral("코드"), QStringLiteral("BCODE"), 45},
               {QStringLiteral("규격명"), QStringLiteral("BHAP"), 140},
               {QStringLiteral("송장No"), QStringLiteral("CONO"), 50},
               {QStringLiteral("차No"), QStringLiteral("CNO"), 45},
               {QStringLiteral("시간"), QStringLiteral("TIME"), 45},
               {QStringLiteral("출하량"), QStringLiteral("Lube"), 60},
               {QStringLiteral("온도"), QStringLiteral("temp"), 40}})},
        {7, QStringLiteral("예정현황"), QStringLiteral("예정별 출하일보"), QStringLiteral("yejung"),
         QStringLiteral("PRINT\\yejung"), QStringLiteral("yejung"), QStringLiteral("temp\\myResult7.DBF"),
         QStringLiteral("myResult7"),
         cols({{QStringLiteral("예정"), QStringLiteral("code"), 40},
               {QStringLiteral("코드"), QStringLiteral("scode"), 50},
               {QStringLiteral("거 래 처 명"), QStringLiteral("saho"), 180},
               {QStringLiteral("코드"), QStringLiteral("hcode"), 45},
               {QStringLiteral("현 장 명"), QStringLiteral("hyun"), 180},
               {QStringLiteral("코드"), QStringLiteral("bcode"), 45},
               {QStringLiteral("규격명"), QStringLiteral("bhap"), 170},
               {QStringLiteral("예정량"), QStringLiteral("ye"), 75}})},
        {8, QStringLiteral("차량별출하"), QStringLiteral("차량별 출하현황"), QStringLiteral("CAR_SON1"),
         QStringLiteral("PRINT\\car_son1"), QStringLiteral("car_son1"), QStringLiteral("temp\\myresult42.DBF"),
         QStringLiteral("myResult42"),
         cols({{QStringLiteral("차번호"), QStringLiteral("cno"), 60},
               {QStringLiteral("시간"), QStringLiteral("time"), 55},
               {QStringLiteral("거 래 처"), QStringLiteral("saho"), 190},
               {QStringLiteral("현장명"), QStringLiteral("hyun"), 190},
               {QStringLiteral("규격명"), QStringLiteral("type"), 170},
               {QStringLiteral("출하량"), QStringLiteral("lube"), 75}})},
        {81, QStringLiteral("중간검사"), QStringLiteral("혼합물 중간검사"), QStringLiteral("CAR_SON3"),
         QStringLiteral("PRINT\\car_son3"), QStringLiteral("car_son3"), QStringLiteral("temp\\myresult42.DBF"),
         QStringLiteral("myResult42"),
         cols({{QStringLiteral("시간"), QStringLiteral("time"), 50},
               {QStringLiteral("거 래 처"), QStringLiteral("saho"), 160},
               {QStringLiteral("현장명"), QStringLiteral("hyun"), 160},
               {QStringLiteral("규격명"), QStringLiteral("type"), 140},
               {QStringLiteral("차번호"), QStringLiteral("cno"), 50},
               {QStringLiteral("기준량"), QStringLiteral("juk"), 60},
               {QStringLiteral("출하량"), QStringLiteral("lube"), 60},
               {QStringLiteral("오차"), QStringLiteral("ocha"), 55},
               {QStringLiteral("오차율"), QStringLiteral("ocha1"), 55},
               {QStringLiteral("온도"), QStringLiteral("temp"), 45}})},
    };
    return list;
}

// ---------------------------------------------------------------- fetches

// The columns the reports read, in the fixed and total order of the keys.
const QString kWaybills = QStringLiteral(
    "select date, code, cono, hon, scode, saho, hcode, hyun, bcode, bhap, lube, time, cno, name, chek, temp, bincar,"
    " chkman, chulman, gol, mg, nuge1 from songjang where date >= ?s0 and date <= ?e1"
    " order by date, code, cono, hon, 법인코드, 공장코드");
// Both ends of the range are included. The range starts at the first of the month, not at the
// chosen start date, so the builders have to narrow the rows to the period again.
const QString kPlans = QStringLiteral(
    "select date, code, hon, scode, saho, hcode, hyun, bcode, bhap, ye, mg from yejung"
    " where date >= ?s0 and date <= ?e1 order by date, code, hon, 법인코드, 공장코드");
// The order by cno, name decides which capacity counts when a car number occurs twice: Capacities
// takes the first match in this order.
const QString kCars = QStringLiteral("select cno, name, belong from car order by cno, name");
// Read for the class in d11_mgcode, by which preambleTotals splits the loads.
const QString kClients = QStringLiteral("select d11_code, d11_mgcode, d15_name from tovr110 order by d11_code");

// A fetched cursor with the field kinds the reports compute with. A driver that gives
// a column another kind (an empty result read through ODBC has no types) gets a copy
// in the expected kinds; otherwise the cursor is used as it is.
std::unique_ptr<MemoryCursor> conform(std::unique_ptr<MemoryCursor> in, const QList<std::pair<QString, FieldType>>& kinds)
{
    // Folds the field types into number, date and text. An Integer column where Numeric is
    // expected therefore counts as the same kind and does not force a copy.
    auto category = [](FieldType t) {
        switch (t) {
        case FieldType::Numeric:
        case FieldType::Float:
        case FieldType::Integer:
        case FieldType::Currency:
        case FieldType::Double: return 'N';
        case FieldType::Date:
        case FieldType::DateTime: return 'D';
        default: return 'C';
        }
    };
    bool same = true;
    // A copy of the structure, so retyping fields here leaves the fetched cursor untouched and `s`
    // can describe the new one.
    tables::Structure s = in->structure();
    for (tables::Field& f : s) {
        for (const auto& [name, type] : kinds) {
            if (f.name.compare(name, Qt::CaseInsensitive) != 0) continue;
            if (category(f.type) != category(type)) {
                same = false;
                // The retyped field also needs a width and decimals for its new type: a date gets
                // 8, a number 12 with 2 decimals, and a text keeps its width but at least 1, since
                // an untyped column may report 0.
                f.type = type;
                f.width = type == FieldType::Date ? 8 : type == FieldType::Numeric ? 12 : std::max(f.width, 1);
                f.decimals = type == FieldType::Numeric ? 2 : 0;
            }
        }
    }
    // With all kinds as expected the cursor goes back without copying a row; otherwise the whole
    // cursor is rebuilt below.
    if (same) return in;
    auto out = std::make_unique<MemoryCursor>(s);
    in->goTop();
    while (!in->eof()) {
        QVariantList row;
        for (int f = 0; f < s.size(); ++f) {
            QVariant v = in->value(f);
            // A number that arrived as text is parsed after trimming, so that sums and comparisons
            // work on decimals. Values that are not text pass through as they came.
            if (s[f].type == FieldType::Numeric && v.typeId() == QMetaType::QString)
                v = QVariant::fromValue(Decimal::leading(v.toString().trimmed()));
            row.append(v);
        }
        out->appendRow(row);
        in->skip();
    }
    out->goTop();
    return out;
}

// Owns the four cursors of one run. The builders borrow them by const reference, and dis_grid
// moves them into the data session once the tables are written.
struct Fetched {
    std::unique_ptr<MemoryCursor> waybills, plans, cars, clients;
};

// Runs the four selects in turn and stops at the first that fails, with the error text of the
// handle it ran on. On false some members of `out` may already be filled, so the caller must not
// use it.
bool fetch(AppContext& ctx, const QDate& s0, const QDate& e1, Fetched& out, QString* error)
{
    const QVariantMap range{{QStringLiteral("s0"), s0}, {QStringLiteral("e1"), e1}};
    sql::Connections& db = ctx.sql();
    auto failed = [&](int handle) {
        if (error) *error = db.lastError(handle);
        return false;
    };
    // Waybills, plans and cars come from the nhnd1 connection, clients from nhnd. The handle
    // passed to failed() has to be the one just used, or the message would belong to another
    // connection.
    const int ship = ctx.state.nhnd1, sales = ctx.state.nhnd;
    if (db.select(ship, kWaybills, range, out.waybills) != sql::Done) return failed(ship);
    if (db.select(ship, kPlans, range, out.plans) != sql::Done) return failed(ship);
    if (db.select(ship, kCars, QVariantMap{}, out.cars) != sql::Done) return failed(ship);
    if (db.select(sales, kClients, QVariantMap{}, out.clients) != sql::Done) return failed(sales);
    using T = FieldType;
    // Builders sum, compare and sort these columns, so their kinds must hold even for an empty
    // result. The clients are left out because their fields are read as text only.
    out.waybills = conform(std::move(out.waybills),
                           {{"date", T::Date}, {"code", T::Numeric}, {"cono", T::Numeric}, {"hon", T::Numeric},
                            {"lube", T::Numeric}, {"chek", T::Numeric}, {"temp", T::Numeric}, {"bincar", T::Numeric},
                            {"nuge1", T::Numeric}, {"time", T::Character}, {"gol", T::Character}});
    out.plans = conform(std::move(out.plans), {{"date", T::Date}, {"code", T::Numeric}, {"hon", T::Numeric}, {"ye", T::Numeric}});
    out.cars = conform(std::move(out.cars), {{"belong", T::Numeric}});
    return true;
}

// ---------------------------------------------------------------- conditions

struct Period {
    // s1 to e1 is the chosen period and s0 the first day of the month of s1. For 15 to 20 March,
    // s0 is 1 March: the month totals run from s0, the report rows from s1. hhon is 0 when
    // jepum_jong is 1, and 1 otherwise.
    QDate s0, s1, e1;
    int hhon = 0;
};

// Live waybills (chek neither 1 nor 5) of the product kind dated within [from, to],
// with the client and site condition when `selection` is given.
Cursor::Predicate liveWaybills(const Cursor& w, const QDate& from, const QDate& to, int hhon,
                               const Selection* selection = nullptr)
{
    // Field positions are looked up once here and not per row. The predicate holds them, the dates
    // and the trimmed codes by value, so it may outlive this call and the selection, but it fits
    // only cursors laid out like `w`.
    const int fDate = w.field(u"date"), fChek = w.field(u"chek"), fHon = w.field(u"hon");
    const int fScode = w.field(u"scode"), fHcode = w.field(u"hcode");
    const QString client = selection ? selection->clientCode.trimmed() : QString();
    const QString site = selection ? selection->siteCode.trimmed() : QString();
    const bool filtered = selection != nullptr;
    return [=](const Cursor& c) {
        const int chek = c.integer(fChek);
        if (chek == 1 || chek == 5 || c.integer(fHon) != hhon) return false;
        const QDate d = c.value(fDate).toDate();
        // An invalid date compares below any valid one in Qt, so a waybill without a date drops
        // out here.
        if (d < from || d > to) return false;
        if (!filtered) return true;
        // Client and site must both match. dis_grid lets kind 11 run with just one of the two
        // codes filled in, so either text can be empty at this point.
        return tables::equalsShorter(c.value(fScode).toString().trimmed(), client) &&
               tables::equalsShorter(c.value(fHcode).toString().trimmed(), site);
    };
}

// ---------------------------------------------------------------- builders

using Tables = std::vector<std::pair<QString, std::unique_ptr<MemoryCursor>>>;  // file, rows

// The rows of `a`, then those of `b` by field name, in a's fields widened to b's texts.
std::unique_ptr<MemoryCursor> stacked(Cursor& a, Cursor& b)
{
    // Starts from the fields of `a`, so a field found only in `b` gets no column, and a field
    // missing in `b` stays blank in its rows. Only texts are widened; numbers keep the width of
    // `a`, which is why both queries should type a shared amount alike.
    tables::Structure s = a.structure();
    for (tables::Field& f : s) {
        const int g = b.fieldIndex(f.name);
        if (g >= 0 && f.type == FieldType::Character) f.width = std::max(f.width, b.structure()[g].width);
    }
    auto out = std::make_unique<MemoryCursor>(s);
    // The rows of `b` are put after those of `a` without sorting, which keeps the totals at the
    // end of the shown table.
    out->appendFrom(a);
    out->appendFrom(b);
    out->goTop();
    return out;
}

// Totals rows per product: SCODE "999999", SAHO "규격별집계", no date.
LocalQuery& productTotals(LocalQuery& q, bool amount)
{
    // Expects a query whose where() is already set, and adds one group per product code to it.
    // Site, product name, code and mg are not grouped, so they come from a row of the group and
    // say nothing about the other rows in it.
    q.groupBy({QStringLiteral("bcode")})
        .select(QStringLiteral("SCODE"), QStringLiteral("'999999'"))
        .select(QStringLiteral("SAHO"), QStringLiteral("'규격별집계'"))
        .select(QStringLiteral("HCODE"), QStringLiteral("hcode"))
        .select(QStringLiteral("HYUN"), QStringLiteral("hyun"))
        .select(QStringLiteral("BCODE"), QStringLiteral("bcode"))
        .select(QStringLiteral("BHAP"), QStringLiteral("bhap"))
        .sum(QStringLiteral("출하량"), QStringLiteral("lube"));
    // The count and amount must carry the names used by the query these totals are stacked under:
    // 회전수 and 금액 for kind 41, 차대수 for kind 11. Rows are joined by field name, so another name
    // would lose the value.
    if (amount) {
        q.count(QStringLiteral("회전수")).sum(QStringLiteral("금액"), QStringLiteral("VAL(gol)")).as(FieldType::Numeric, 14, 2);
    } else {
        q.count(QStringLiteral("차대수"));
    }
    q.select(QStringLiteral("code")).select(QStringLiteral("mg"));
    return q;
}

// One row per day, client, site and product. Without a filter (kind 1) that is the whole result;
// with one (kind 11) the product totals are also emitted as their own table and appended to the
// day rows.
Tables kindDays(const Cursor& w, const Period& p, const Selection* filter)
{
    LocalQuery q(w);
    q.where(liveWaybills(w, p.s1, p.e1, p.hhon, filter))
        .groupBy({QStringLiteral("date"), QStringLiteral("scode"), QStringLiteral("hcode"), QStringLiteral("bcode")})
        .select(QStringLiteral("date"))
        .select(QStringLiteral("SCODE"), QStringLiteral("scode"))
        .select(QStringLiteral("SAHO"), QStringLiteral("saho"))
        .select(QStringLiteral("HCODE"), QStringLiteral("hcode"))
        .select(QStringLiteral("HYUN"), QStringLiteral("hyun"))
        .select(QStringLiteral("BCODE"), QStringLiteral("bcode"))
        .select(QStringLiteral("BHAP"), QStringLiteral("bhap"))
        .sum(QStringLiteral("출하량"), QStringLiteral("lube"))
        .count(QStringLiteral("차대수"))
        .select(QStringLiteral("mg"))
        .select(QStringLiteral("code"))
        .orderBy({QStringLiteral("date"), QStringLiteral("SAHO"), QStringLiteral("SCODE"), QStringLiteral("HYUN"),
                  QStringLiteral("HCODE"), QStringLiteral("BCODE"), QStringLiteral("BHAP")});
    auto days = q.toCursor();
    Tables out;
    if (!filter) {
        out.emplace_back(QStringLiteral("temp\\myResult51.DBF"), std::move(days));
        return out;
    }
    // A second query over the same rows with the same predicate, so the totals agree with the day
    // rows. Two loads of one product, 6.00 on Monday and 4.50 on Tuesday, give two day rows with a
    // count of 1 each and one totals row with 10.50 and a count of 2.
    LocalQuery t(w);
    t.where(liveWaybills(w, p.s1, p.e1, p.hhon, filter));
    auto totals = productTotals(t, false).toCursor();
    // Has to come before the two moves below: stacked() reads both cursors, and afterwards
    // `totals` no longer holds one.
    auto all = stacked(*days, *totals);
    out.emplace_back(QStringLiteral("myResult41.DBF"), std::move(totals));
    out.emplace_back(QStringLiteral("temp\\myResult51.DBF"), std::move(all));
    return out;
}

// Serves two kinds. By day (41) it groups by date and product and appends product totals;
// otherwise (4) it groups by code, client, site and product and emits a single table.
Tables kindProducts(const Cursor& w, const Period& p, bool byDay)
{
    LocalQuery q(w);
    q.where(liveWaybills(w, p.s1, p.e1, p.hhon));
    // Only the by-day form selects the date, so it becomes the first field there and is absent
    // from the table of kind 4. The client and site fields are selected in both forms but are not
    // part of the by-day group.
    if (byDay) q.groupBy({QStringLiteral("date"), QStringLiteral("bcode")}).select(QStringLiteral("date"));
    else q.groupBy({QStringLiteral("code"), QStringLiteral("scode"), QStringLiteral("hcode"), QStringLiteral("bcode")});
    q.select(QStringLiteral("SCODE"), QStringLiteral("scode"))
        .select(QStringLiteral("SAHO"), QStringLiteral("saho"))
        .select(QStringLiteral("HCODE"), QStringLiteral("hcode"))
        .select(QStringLiteral("HYUN"), QStringLiteral("hyun"))
        .select(QStringLiteral("BCODE"), QStringLiteral("bcode"))
        .select(QStringLiteral("BHAP"), QStringLiteral("bhap"))
        .sum(QStringLiteral("출하량"), QStringLiteral("lube"))
        .count(QStringLiteral("회전수"))
        .sum(QStringLiteral("금액"), QStringLiteral("VAL(gol)"))
        .as(FieldType::Numeric, 14, 2)
        .select(QStringLiteral("code"))
        .select(QStringLiteral("mg"));
    // Sorts on the output names, whereas the grouping above uses the names of the source fields.
    if (byDay) q.orderBy({QStringLiteral("date"), QStringLiteral("BCODE")});
    else q.orderBy({QStringLiteral("code"), QStringLiteral("SAHO"), QStringLiteral("HYUN"), QStringLiteral("BCODE")});
    auto rows = q.toCursor();
    Tables out;
    if (!byDay) {
        out.emplace_back(QStringLiteral("myResult4.DBF"), std::move(rows));
        return out;
    }
    // Repeats the same conditions for the totals, now with the amount, so that 회전수 and 금액 are
    // filled in the appended rows too.
    LocalQuery t(w);
    t.where(liveWaybills(w, p.s1, p.e1, p.hhon));
    auto totals = productTotals(t, true).toCursor();
    auto all = stacked(*rows, *totals);
    out.emplace_back(QStringLiteral("myResult41.DBF"), std::move(totals));
    out.emplace_back(QStringLiteral("myResult4.DBF"), std::move(all));
    return out;
}

// One row per day, client, site and car. The product is not in the group, so a car that hauled two
// products to one site on a day gets one row, with the summed load and one product name cut to 20
// characters. The time is marked hidden and serves as the last sort key.
Tables kindCars(const Cursor& w, const Period& p)
{
    LocalQuery q(w);
    q.where(liveWaybills(w, p.s1, p.e1, p.hhon))
        .groupBy({QStringLiteral("date"), QStringLiteral("scode"), QStringLiteral("hcode"), QStringLiteral("cno")})
        .lastRecno(QStringLiteral("no"))
        .select(QStringLiteral("일자"), QStringLiteral("date"))
        .select(QStringLiteral("CNO"), QStringLiteral("cno"))
        .select(QStringLiteral("saho"))
        .select(QStringLiteral("hyun"))
        .select(QStringLiteral("type"), QStringLiteral("LEFT(bhap, 20)"))
        .sum(QStringLiteral("lube"), QStringLiteral("lube"))
        .sum(QStringLiteral("금액"), QStringLiteral("VAL(gol)"))
        .as(FieldType::Numeric, 14, 2)
        .select(QStringLiteral("mg"))
        .select(QStringLiteral("time"))
        .hidden()
        .orderBy({QStringLiteral("일자"), QStringLiteral("saho"), QStringLiteral("hyun"), QStringLiteral("CNO"),
                  QStringLiteral("time")});
    Tables out;
    out.emplace_back(QStringLiteral("temp\\myResult5.DBF"), q.toCursor());
    return out;
}

// One row per waybill, without grouping. The filter is null unless the selection is switched on,
// and then the period's waybills of all clients are listed.
Tables kindShipments(const Cursor& w, const Period& p, const Selection* filter)
{
    LocalQuery q(w);
    q.where(liveWaybills(w, p.s1, p.e1, p.hhon, filter))
        .select(QStringLiteral("SCODE"), QStringLiteral("scode"))
        .select(QStringLiteral("SAHO"), QStringLiteral("saho"))
        .select(QStringLiteral("HCODE"), QStringLiteral("hcode"))
        .select(QStringLiteral("HYUN"), QStringLiteral("hyun"))
        .select(QStringLiteral("BCODE"), QStringLiteral("bcode"))
        .select(QStringLiteral("BHAP"), QStringLiteral("bhap"))
        .select(QStringLiteral("CONO"), QStringLiteral("cono"))
        .select(QStringLiteral("CNO"), QStringLiteral("cno"))
        .select(QStringLiteral("TIME"), QStringLiteral("time"))
        .select(QStringLiteral("Lube"), QStringLiteral("lube"))
        .select(QStringLiteral("temp"))
        .select(QStringLiteral("출하량"), QStringLiteral("lube"))
        .select(QStringLiteral("chulman"))
        .select(QStringLiteral("bincar"))
        .select(QStringLiteral("NAME"), QStringLiteral("name"))
        .select(QStringLiteral("mg"))
        .select(QStringLiteral("chkman"))
        .select(QStringLiteral("nuge1"))
        .select(QStringLiteral("code"))
        .readOrder({QStringLiteral("code"), QStringLiteral("scode"), QStringLiteral("hcode"), QStringLiteral("bcode"),
                    QStringLiteral("time"), QStringLiteral("cono")});
    Tables out;
    out.emplace_back(QStringLiteral("myResult6.DBF"), q.toCursor());
    return out;
}

// Works on the plans, which have no chek field, so liveWaybills cannot serve here and the period
// and product kind are tested directly. The client and site selection is not applied.
Tables kindPlans(const Cursor& plans, const Period& p)
{
    const int fDate = plans.field(u"date"), fHon = plans.field(u"hon");
    const QDate from = p.s1, to = p.e1;
    const int hhon = p.hhon;
    LocalQuery q(plans);
    q.where([=](const Cursor& c) {
         const QDate d = c.value(fDate).toDate();
         return d >= from && d <= to && c.integer(fHon) == hhon;
     })
        .select(QStringLiteral("mgGubun"), QStringLiteral("LEFT(scode, 1)"))
        .select(QStringLiteral("code"))
        .select(QStringLiteral("scode"))
        .select(QStringLiteral("saho"))
        .select(QStringLiteral("hcode"))
        .select(QStringLiteral("hyun"))
        .select(QStringLiteral("bcode"))
        .select(QStringLiteral("bhap"))
        .select(QStringLiteral("ye"))
        .select(QStringLiteral("mg"));
    Tables out;
    out.emplace_back(QStringLiteral("temp\\myResult7.DBF"), q.toCursor());
    return out;
}

// One row per live waybill, read in the order of `order` then date and the rest of the
// fetched key; the time as read, ordered by its value (830 before 1000).
std::unique_ptr<MemoryCursor> loads(const Cursor& w, const Period& p, const Selection* filter, const QStringList& fields,
                                    QStringList order)
{
    LocalQuery q(w);
    q.where(liveWaybills(w, p.s1, p.e1, p.hhon, filter));
    // "type" is not a source field but the first 20 characters of bhap. The time is declared 5
    // characters wide, so that a caller can put a text such as "08:30" in place of a raw "830".
    for (const QString& f : fields) {
        if (f == u"type") q.select(f, QStringLiteral("LEFT(bhap, 20)"));
        else if (f == u"time") q.select(f).as(FieldType::Character, 5);
        else q.select(f);
    }
    // `order` is the function's own copy, so appending the date does not touch the caller's list.
    order.append(QStringLiteral("date"));
    q.readOrder(order);
    return q.toCursor();
}

// Lists the loads by car number and, within a car, by the numeric value of the time, then rewrites
// the time column for display.
Tables kindVehicleLoads(const Cursor& w, const Period& p, const Selection* filter)
{
    auto rows = loads(w, p, filter,
                      {QStringLiteral("cno"), QStringLiteral("time"), QStringLiteral("saho"), QStringLiteral("hyun"),
                       QStringLiteral("type"), QStringLiteral("lube"), QStringLiteral("code"), QStringLiteral("cono")},
                      {QStringLiteral("cno"), QStringLiteral("VAL(time)"), QStringLiteral("code"), QStringLiteral("cono")});
    const int fTime = rows->field(u"time");
    // The same times recur over many loads, so each distinct raw text is formatted once and looked
    // up afterwards.
    QHash<QString, QString> timeOf;
    // Record numbers start at 1, so the loop runs up to and including recordCount().
    for (int r = 1; r <= rows->recordCount(); ++r) {
        rows->go(r);
        const QString time = rows->value(fTime).toString();
        auto shown = timeOf.constFind(time);
        if (shown == timeOf.cend()) shown = timeOf.insert(time, timeText(time));
        // The time is overwritten after the rows have been sorted. The sort takes VAL(time) of the
        // raw text, where 830 comes before 1000; with "08:30" already in place it would have to
        // read a different text.
        rows->replace(fTime, *shown);
    }
    rows->goTop();
    Tables out;
    out.emplace_back(QStringLiteral("temp\\myresult42.DBF"), std::move(rows));
    return out;
}

// The vehicles' capacities by car number, the first row by (cno, name) of each car.
class Capacities {
public:
    explicit Capacities(const Cursor& cars)
    {
        const int fCno = cars.field(u"cno"), fBelong = cars.field(u"belong");
        // Rows are appended in the fetched order, and of() relies on this to return the first
        // vehicle by (cno, name).
        for (int r : cars.visibleRecords())
            cars.readRecord(r, [&](const Cursor& c) {
                const QString cno = c.value(fCno).toString();
                byKey_[key(cno)].append({cno, c.number(fBelong)});
            });
    }
    // The capacity of the first vehicle of the same car number, or nullopt.
    std::optional<Decimal> of(const QString& cno) const
    {
        auto it = byKey_.constFind(key(cno));
        if (it == byKey_.cend()) return std::nullopt;
        // The key only narrows the search; sameCarNumber makes the decision on the original texts,
        // and the first match wins.
        for (const auto& [number, capacity] : *it)
            if (masterdata::sameCarNumber(number, cno)) return capacity;
        return std::nullopt;
    }

private:
    // One bucket for every text that sameCarNumber takes as one car.
    static QString key(const QString& cno)
    {
        // Texts of plain digits are reduced to their number, so "0012", "12" and " 12 " share the
        // key "12". An empty text or one with another character in it is kept trimmed, as it is.
        const QString t = cno.trimmed();
        bool digits = !t.isEmpty();
        for (QChar ch : t)
            if (ch < u'0' || ch > u'9') digits = false;
        if (!digits) return t;
        bool ok = false;
        const qulonglong v = t.toULongLong(&ok);
        // A digit string too long for 64 bits fails to convert and keeps its text as the key, so
        // it does not fall into the bucket of another number.
        return ok ? QString::number(v) : t;
    }
    // Key to the number and capacity pairs of that bucket, in fetched order.
    QHash<QString, QList<std::pair<QString, Decimal>>> byKey_;
};

// Compares each load with the capacity of its car. With a capacity of 15.00 and a load of 15.30,
// ocha is "0.30" and ocha1 is 0.30 * 100 / 15.00 = "2.0"; an underload gives negative texts.
Tables kindInspection(const Cursor& w, const Cursor& cars, const Period& p)
{
    // The null filter means that the client and site selection does not limit this report, unlike
    // kind 8, which reads through the same function.
    auto rows = loads(w, p, nullptr,
                      {QStringLiteral("time"), QStringLiteral("saho"), QStringLiteral("hyun"), QStringLiteral("type"),
                       QStringLiteral("cno"), QStringLiteral("lube"), QStringLiteral("temp")},
                      {QStringLiteral("VAL(time)"), QStringLiteral("code"), QStringLiteral("cono")});
    const Capacities capacities(cars);
    // A reference into `rows`, which therefore has to live until the new structure is built.
    const tables::Structure& in = rows->structure();
    auto field = [&](const char* name) { return in[rows->field(QString::fromUtf8(name))]; };
    // The new layout takes over the field definitions of the loads and puts three computed columns
    // between them. Those are texts and not numbers, so that a car without a known capacity shows
    // blanks and not a difference of zero.
    tables::Structure s{field("time"), field("saho"), field("hyun"), field("type"), field("cno"),
                        tables::Field{QStringLiteral("juk"), FieldType::Character, 10, 0}, field("lube"),
                        tables::Field{QStringLiteral("ocha"), FieldType::Character, 10, 0},
                        tables::Field{QStringLiteral("ocha1"), FieldType::Character, 10, 0}, field("temp")};
    const int fTime = rows->field(u"time"), fSaho = rows->field(u"saho"), fHyun = rows->field(u"hyun");
    const int fType = rows->field(u"type"), fCno = rows->field(u"cno"), fLube = rows->field(u"lube");
    const int fTemp = rows->field(u"temp");
    // Rows in their fields' types: the texts computed here fitted to their widths.
    // A car's capacity and a time's text are worked out once; loads repeat both.
    struct Car {
        // An empty optional means that no vehicle has this number. That result is cached as well,
        // so an unknown car is searched for once.
        std::optional<Decimal> capacity;
        QString juk;
    };
    QHash<QString, Car> carOf;
    QHash<QString, QString> timeOf;
    std::vector<QVariantList> values;
    values.reserve(size_t(rows->recordCount()));
    for (int r = 1; r <= rows->recordCount(); ++r) {
        rows->readRecord(r, [&](const Cursor& c) {
            const QVariant cno = c.value(fCno);
            // Cached under the raw text, so "12" and "0012" get separate entries, though
            // Capacities may resolve both to the same vehicle.
            auto car = carOf.constFind(cno.toString());
            if (car == carOf.cend()) {
                const std::optional<Decimal> capacity = capacities.of(cno.toString());
                car = carOf.insert(cno.toString(), {capacity, tables::fitText(capacity ? capacity->toString(2) : QString(), 10)});
            }
            const QString time = c.value(fTime).toString();
            auto shown = timeOf.constFind(time);
            // s[0] is the time field, 5 characters wide as set in loads(), so the formatted text
            // fits without being cut.
            if (shown == timeOf.cend()) shown = timeOf.insert(time, tables::fitText(timeText(time), s[0].width));
            QString ocha, ocha1;
            // Without a capacity both texts stay empty. With a capacity of zero the difference is
            // still shown, but the rate is left blank because it would divide by zero.
            if (const std::optional<Decimal>& capacity = car->capacity) {
                const Decimal off = c.number(fLube) - *capacity;
                ocha = off.toString(2);
                if (!capacity->isZero()) ocha1 = (off * Decimal(100, 0)).dividedBy(*capacity, 1).toString(1);
            }
            // The values are taken by position, so their order must follow the structure `s`
            // exactly; a column added there needs its value at the same place here.
            values.push_back({*shown, c.value(fSaho), c.value(fHyun), c.value(fType), cno, car->juk, c.value(fLube),
                              tables::fitText(ocha, 10), tables::fitText(ocha1, 10), c.value(fTemp)});
        });
    }
    auto out = std::make_unique<MemoryCursor>(s);
    out->appendConvertedRows(std::move(values));
    out->goTop();
    Tables result;
    result.emplace_back(QStringLiteral("temp\\myresult42.DBF"), std::move(out));
    return result;
}

// ---------------------------------------------------------------- preamble totals

Totals preambleTotals(const ProgramState& state, const Cursor& w, const Cursor& clients, const Period& p)
{
    // Client classes of tovr110; a waybill of a client missing there counts in no total.
    QHash<QString, QString> classOf;
    // Maps the trimmed client code to its trimmed class. If a code occurs twice, the later row
    // replaces the earlier one.
    const int fCode = clients.field(u"d11_code"), fClass = clients.field(u"d11_mgcode");
    for (int r : clients.visibleRecords())
        clients.readRecord(r, [&](const Cursor& c) {
            classOf.insert(c.value(fCode).toString().trimmed(), c.value(fClass).toString().trimmed());
        });
    const int fScode = w.field(u"scode");
    // Counts from s0, the first of the month, and passes no selection: the totals cover all known
    // clients, even when the report itself is limited to one.
    const Cursor::Predicate live = liveWaybills(w, p.s0, p.e1, p.hhon);
    // c_song1 by day and client: the day's load and collected amount of each known client.
    LocalQuery q(w);
    // This lambda refers to `live` and `classOf` by reference, so the query must be run inside
    // this function, as toCursor() does below.
    q.where([&](const Cursor& c) { return live(c) && classOf.contains(c.value(fScode).toString().trimmed()); })
        .groupBy({QStringLiteral("date"), QStringLiteral("scode")})
        .select(QStringLiteral("date"))
        .select(QStringLiteral("scode"))
        .sum(QStringLiteral("lube"), QStringLiteral("lube"))
        .sum(QStringLiteral("gol"), QStringLiteral("VAL(gol)"))
        .as(FieldType::Numeric, 16, 2);
    auto days = q.toCursor();

    Totals t;
    const QString public_ = state.MG_관수.trimmed();
    const int dDate = days->field(u"date"), dScode = days->field(u"scode"), dLube = days->field(u"lube");
    const int dGol = days->field(u"gol");
    for (int r = 1; r <= days->recordCount(); ++r)
        days->readRecord(r, [&](const Cursor& c) {
            // Loads of clients whose class equals the state's MG_관수 go to TMg2 and GA_TOTAL, those
            // of the others to TMg1 and PO_TOTAL.
            const bool publicClass = classOf.value(c.value(dScode).toString().trimmed()) == public_;
            const Decimal lube = c.number(dLube);
            (publicClass ? t.TMg2 : t.TMg1) += lube;
            const QDate d = c.value(dDate).toDate();
            // The month totals are already counted at this point; the rest belongs to the chosen
            // period alone. For 15 to 20 March, loads of 10.00 on the 3rd and 6.00 on the 16th for
            // a client of that class give TMg2 16.00, but LUBE_TOTAL and GA_TOTAL 6.00.
            if (d < p.s1 || d > p.e1) return;
            t.LUBE_TOTAL += lube;
            (publicClass ? t.GA_TOTAL : t.PO_TOTAL) += lube;
            t.총수금액 += c.number(dGol);
        });
    t.Label14 = monthLabel(p.s1, p.e1);
    return t;
}

// Replaces the report tables: closes their work areas, writes each file once and
// opens it again under its alias, deleted marks shown.
void writeTables(AppContext& ctx, const ReportKind& kind, Tables& tables)
{
    // `built` may hold more files than the one shown, such as the separate totals of kinds 11 and
    // 41. All of them are written, but only kind.table is opened again.
    tables::DataSession& data = ctx.data();
    // Several kinds write below temp, so the folder is made before the first copy.
    ctx.folder.makeFolder(u"temp");
    for (auto& [file, rows] : tables) {
        // The alias is the bare file name: "temp\myResult51.DBF" gives "myResult51". A work area
        // open under it is closed first, because the copy replaces the file behind it.
        const QString alias = QFileInfo(file.section(u'\\', -1)).completeBaseName();
        if (data.areaOf(alias) > 0) data.close(alias);
        tables::copyTo(*rows, ctx.folder.resolve(file));
    }
    const QString path = ctx.folder.resolve(kind.table);
    // Checked separately because the alias of a kind is set in its own entry and may be spelled
    // differently from the file name, as with myResult42 and myresult42.DBF.
    if (data.areaOf(kind.alias) > 0) data.close(kind.alias);
    tables::Table& t = data.openTable(0, kind.alias, path);
    t.setHideDeleted(false);
    t.goTop();
}

}  // namespace

const QList<ReportKind>& reportKinds() { return kinds(); }

// Returns a pointer into the static list, which the caller does not own, or null for an unknown
// number.
const ReportKind* reportKind(int kind)
{
    for (const ReportKind& k : kinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

QString weekday(const QDate& date)
{
    if (!date.isValid()) return {};
    // Qt numbers the days from Monday 1 to Sunday 7. Modulo 7 turns Sunday into 0, which matches
    // this text beginning with Sunday; Wednesday is 3 and gives 수.
    static const QString days = QStringLiteral("일월화수목금토");
    return days.mid(date.dayOfWeek() % 7, 1);
}

QString monthLabel(const QDate& start, const QDate& end)
{
    // The first date is fixed to day 01 whatever day `start` has. From 15 to 20 March 2024 the
    // text reads "월계: 2024.03.01 부터 2024.03.20까지".
    return QStringLiteral("월계: ") + start.toString(QStringLiteral("yyyy.MM.")).left(8) + QStringLiteral("01 부터 ") +
           end.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral("까지");
}

QString timeText(const QString& time)
{
    const QString t = time.trimmed();
    if (t.isEmpty()) return {};
    // Below four characters the hour has one digit: "830" gives "8" and "30", shown as "08:30",
    // while "1000" gives "10:00". A text already in the form "08:30" comes out unchanged, since
    // the first and last two characters are taken.
    const QString hours = t.size() < 4 ? t.left(1) : t.left(2);
    return hours.rightJustified(2, u'0') + u':' + t.right(2);
}

void openScreen(AppContext& ctx)
{
    ProgramState& s = ctx.state;
    // Any value but 1 is set to 2, so jepum_jong and hhon agree from here on: 1 goes with "0", and
    // 2 with "1".
    if (s.jepum_jong != 1) s.jepum_jong = 2;
    s.hhon = s.jepum_jong == 1 ? QStringLiteral("0") : QStringLiteral("1");
    // The program's working date is preferred; if its text is not a valid date in this format, the
    // clock's today takes its place. Start and end both begin on that day.
    const QDate today = QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    const QDate day = today.isValid() ? today : ctx.clock().today();
    s.start_date.assign(day);
    s.end_date.assign(day);
    s.form_name = QStringLiteral("rview");
    // Must come after the two dates are assigned, because it derives its values from them.
    periodValues(ctx);
}

// Recomputes what depends on the chosen start and end: the plain date copies, the month range from
// the first of the start month to the end date, and the weekday names. The month totals go back to
// zero, since they belonged to the former period until dis_grid runs again.
void periodValues(AppContext& ctx)
{
    ProgramState& s = ctx.state;
    s.start_date1 = s.start_date.date();
    s.end_date1 = s.end_date.date();
    const QDate first(s.start_date1.year(), s.start_date1.month(), 1);
    s.s_date.assign(first);
    s.e_date.assign(s.end_date1);
    s.D_요일 = weekday(s.start_date1);
    s.D_요일1 = weekday(s.end_date1);
    s.TMg1 = Decimal();
    s.TMg2 = Decimal();
}

// Runs one report from start to finish. Failures come back in result.error with ok still unset,
// and a database or table error is never thrown on as tables::Error from the build and write
// steps.
RunResult dis_grid(AppContext& ctx, int kind, const Selection& selection, const Release& release)
{
    RunResult result;
    const ReportKind* k = reportKind(kind);
    if (!k) {
        result.error = QStringLiteral("모르는 보고서 종류입니다: %1").arg(kind);
        return result;
    }
    // The ledger needs a client or a site; this is tested before any query is sent, so nothing has
    // changed when the message is returned.
    if (kind == 11 && selection.clientCode.trimmed().isEmpty() && selection.siteCode.trimmed().isEmpty()) {
        result.error = QStringLiteral("거래처선택후 작업하세요!!");
        return result;
    }
    ProgramState& s = ctx.state;
    Period p;
    p.s1 = s.start_date.date();
    p.e1 = s.end_date.date();
    p.s0 = QDate(p.s1.year(), p.s1.month(), 1);
    p.hhon = s.jepum_jong == 1 ? 0 : 1;

    Fetched f;
    // A failed fetch returns before release() is called, so the table on display is still
    // untouched.
    if (!fetch(ctx, p.s0, p.e1, f, &result.error)) return result;
    try {
        result.totals = preambleTotals(s, *f.waybills, *f.clients, p);
        // check1 decides whether kinds 6 and 8 are limited to the selection. Kind 11 takes the
        // selection regardless of it.
        const Selection* filter = selection.check1 ? &selection : nullptr;
        Tables built;
        // The cases have to cover the numbers listed in kinds(). A kind without a case would leave
        // `built` empty, and writeTables would then open whatever file is already at its path.
        switch (kind) {
        case 1: built = kindDays(*f.waybills, p, nullptr); break;
        case 11: built = kindDays(*f.waybills, p, &selection); break;
        case 4: built = kindProducts(*f.waybills, p, false); break;
        case 41: built = kindProducts(*f.waybills, p, true); break;
        case 5: built = kindCars(*f.waybills, p); break;
        case 6: built = kindShipments(*f.waybills, p, filter); break;
        case 7: built = kindPlans(*f.plans, p); break;
        case 8: built = kindVehicleLoads(*f.waybills, p, filter); break;
        case 81: built = kindInspection(*f.waybills, *f.cars, p); break;
        }
        // The caller's hook runs after the rows are built and right before the old tables are
        // closed and replaced. An error while building thus skips it.
        if (release) release();
        writeTables(ctx, *k, built);
    } catch (const tables::Error& e) {
        result.error = e.message();
        return result;
    }

    // The state is set from here on, after everything that can throw inside the try block has
    // succeeded. prt_chk is what shownTable uses to find the table.
    s.prt_chk = kind;
    s.finame = k->tag;
    s.start_date1 = p.s1;
    s.end_date1 = p.e1;
    s.hhon = QString::number(p.hhon);
    s.D_요일 = weekday(p.s1);
    s.D_요일1 = weekday(p.e1);
    s.TMg1 = result.totals.TMg1;
    s.TMg2 = result.totals.TMg2;
    s.lube_total = result.totals.LUBE_TOTAL;
    s.ga_total = result.totals.GA_TOTAL;
    s.po_total = result.totals.PO_TOTAL;
    s.총수금액 = result.totals.총수금액;
    tables::DataSession& data = ctx.data();
    const int shown = data.areaOf(k->alias);
    // Moves the cursors out of `f`, so nothing below may read them there. They hold the full fetch
    // from the first of the month, with both product kinds and without the selection.
    sql::placeCursor(data, QStringLiteral("v_송장누계"), std::move(f.waybills));
    sql::placeCursor(data, QStringLiteral("v_예정누계"), std::move(f.plans));
    sql::placeCursor(data, QStringLiteral("v_car"), std::move(f.cars));
    sql::placeCursor(data, QStringLiteral("v_ger"), std::move(f.clients));
    // Selects the report table again by the area remembered above, so that it is the current one
    // whatever area placing the four cursors has left selected.
    data.select(shown);
    result.ok = true;
    return result;
}

// Depends on the kind recorded by the last successful dis_grid; an unknown number gives null. The
// cursor belongs to the data session and is replaced by the next run that uses its alias.
tables::Cursor* shownTable(AppContext& ctx)
{
    const ReportKind* k = reportKind(ctx.state.prt_chk);
    return k ? ctx.data().area(k->alias) : nullptr;
}

bool searchClients(AppContext& ctx, const QString& text, std::unique_ptr<tables::MemoryCursor>& out, QString* error)
{
    // The search text is bound as a parameter and not joined into the SQL. The escape character
    // named in the statement has to agree with the one containsPattern puts before wildcards.
    const QVariantMap v{{QStringLiteral("p"), masterdata::containsPattern(text.trimmed())}};
    if (ctx.sql().select(ctx.state.nhnd,
                         QStringLiteral("select d11_code, d11_cname, d15_name from tovr110"
                                        " where d11_cname like ?p escape '!' order by d11_code"),
                         v, out) != sql::Done) {
        if (error) *error = ctx.sql().lastError(ctx.state.nhnd);
        return false;
    }
    return true;
}

bool searchSites(AppContext& ctx, const QString& clientCode, const QString& text,
                 std::unique_ptr<tables::MemoryCursor>& out, QString* error)
{
    // The client code is compared as a whole after trimming, and the name by pattern, so the
    // search stays within the sites of one client.
    const QVariantMap v{{QStringLiteral("c"), clientCode.trimmed()},
                        {QStringLiteral("p"), masterdata::containsPattern(text.trimmed())}};
    if (ctx.sql().select(ctx.state.nhnd,
                         QStringLiteral("select d16_code, d16_cname, d11_code from tovr165"
                                        " where d11_code = ?c and d16_cname like ?p escape '!' order by d16_code"),
                         v, out) != sql::Done) {
        if (error) *error = ctx.sql().lastError(ctx.state.nhnd);
        return false;
    }
    return true;
}

}  // namespace reports

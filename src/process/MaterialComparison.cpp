/*
 * Sets a mixer unit's weighed material totals for one day against the quantities the inventory
 * database issued that day. The main run reads the inventory rows into an InventoryLines in memory
 * before it writes a table, then copies the batch rows, builds the item report through a chain of
 * partial tables, and picks the issued quantity of each material code out of the summed result.
 * Weighed totals are divided by the unit factors so that both sides can be subtracted. The steps
 * hand tables to each other through the numbered areas of ctx.data(), so result areas are closed
 * before their files are rewritten. A second entry point sums the weighed totals again and shows
 * them without a comparison.
 */
#include "process/MaterialComparison.h"

#include "process/ProductionUnit.h"

#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/LocalQuery.h"
#include "platform/tables/Table.h"
#include "shell/Connect.h"
#include "shell/EntityFilter.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <memory>
#include <vector>

namespace process {

namespace {

using tables::Cursor;
using tables::Field;
using tables::FieldType;
using tables::MemoryCursor;
using tables::Structure;

const QString kTitle = QStringLiteral("재료량계산");
const QString kStopTitle = QStringLiteral("작업중지");
// Company label of the opening stock under entity views 1 and 3.
const QString kOwnLabel = QStringLiteral("Ostrel");
// Item names of the value-added-tax lines contain it.
const QString kTaxItem = QStringLiteral("부가세");

Field text(const char* name, int width) { return {QString::fromUtf8(name), FieldType::Character, width, 0}; }
Field number(const char* name, int width, int decimals)
{
    return {QString::fromUtf8(name), FieldType::Numeric, width, decimals};
}
Field date(const char* name) { return {QString::fromUtf8(name), FieldType::Date, 8, 0}; }

// Field widths and decimal places shared by the table structures and the grouped sums; reportQuery
// must use the same ones as reportStructure, since its results are written to tables and appended
// back into that layout.
constexpr int kQty = 14, kQtyPlaces = 3, kAmount = 16, kAmountPlaces = 2;

// ---- tables

// p1_tt21 and p2_tT22: voucher lines in jego210's layout.
const Structure& voucherStructure()
{
    static const Structure s{text("법인코드", 10),
                             date("K21_DATE"),
                             text("K21_11CODE", 20),
                             text("K21_11INVE", 40),
                             text("K21_11SIZE", 30),
                             text("K21_UNIT", 10),
                             number("K21_PRI", 12, 2),
                             text("K21_IO_TAG", 2),
                             number("K21_QTY", kQty, kQtyPlaces),
                             number("K21_AMT", 15, 2),
                             number("K21_VAT", 15, 2),
                             text("comname1", 40),
                             text("comname2", 40)};
    return s;
}

// The sums of a report row, in their order.
const char* const kSums[] = {"당일입고량", "당일출고량", "누계입고량", "누계출고량", "당월입고량",
                             "당월출고량", "당일입고액", "당일출고액", "누계입고액", "누계출고액"};
// Indexes into kSums and into the sums array of a report row, so the order here must match the
// names above. The quantities come first and the amounts last, which isAmount relies on: 6
// (DayInAmount) and up are amounts, 0 to 5 quantities.
enum Sum { DayIn, DayOut, TotalIn, TotalOut, MonthIn, MonthOut, DayInAmount, DayOutAmount, TotalInAmount, TotalOutAmount };
constexpr int kSumCount = 10;
bool isAmount(int sum) { return sum >= DayInAmount; }

// PP21 .. PP24 and 품목별소모.
const Structure& reportStructure()
{
    // Built once on first use and then shared. reportRow fills its values by position, so a column
    // added or moved here needs the same change there.
    static const Structure s = [] {
        Structure r{date("일자"), text("코드", 20), text("자재명", 40), text("규격", 30), text("단위", 10),
                    number("단가", 12, 2)};
        for (int i = 0; i < kSumCount; ++i)
            r << (isAmount(i) ? number(kSums[i], kAmount, kAmountPlaces) : number(kSums[i], kQty, kQtyPlaces));
        r << text("회사구분", 40);
        return r;
    }();
    return s;
}

// tot_je's columns in their order.
const char* const kTotalColumns[] = {"tm3", "hg1", "hg2", "hg3", "hg4", "hg5", "HS1", "HA1",
                                     "HA2", "HA3", "HA4", "HS2", "HC1", "HC2", "HC3"};
constexpr int kTotalCount = 15;

const Structure& totalStructure()
{
    // tm3 has its own width and one decimal, which is why the loop starts at 1; the other fourteen
    // columns share the quantity format.
    static const Structure s = [] {
        Structure r{number("tm3", 10, 1)};
        for (int i = 1; i < kTotalCount; ++i) r << number(kTotalColumns[i], kQty, kQtyPlaces);
        return r;
    }();
    return s;
}

// ---- what is read

// One voucher line as the report counts it.
struct Line {
    QString entity;
    QDate date;
    QString code, name, size, unit;
    Decimal price;
    QString tag;
    Decimal qty, amount, vat;
    QString company1, company2;
    QString label;  // 회사구분

    // Takes the number from the trimmed tag. A result other than 1 or 2 makes the day report pass
    // over the line altogether.
    int direction() const { return int(Decimal::leading(tag.trimmed()).toInt()); }  // 1 receipt, 2 issue
};

struct MasterRow {
    QString entity, code, name, size, unit;
    Decimal price, opening;
};

// Both arrays are positional: factors 0 to 4 belong to the bins hg1 to hg5 and factor 5 to sand,
// while codes follow the material order of kMaterials. With no row in g1_data they keep their
// default values.
struct Settings {
    std::array<Decimal, 6> factors;  // g1_gunit .. g5_gunit, s1_gunit
    std::array<QString, kMaterials> codes;
};

struct DayTotals {
    Decimal tm3, hg[5], hs1, ha1, hf1, hd1;
};

// A missing column reads as zero instead of failing, so tables with differing column sets can go
// through the same code; a misspelled name would therefore show up as zeros, not as an error.
Decimal numberOf(const Cursor& r, const char* name)
{
    const int f = r.fieldIndex(QString::fromUtf8(name));
    return f < 0 ? Decimal() : r.number(f);
}
QString textOf(const Cursor& r, const char* name)
{
    const int f = r.fieldIndex(QString::fromUtf8(name));
    return f < 0 ? QString() : r.value(f).toString().trimmed();
}

// `labelled` is true for rows whose query also selected a company label. For the others the label
// stays empty and the day report fills it in later from the two company names.
std::vector<Line> linesOf(MemoryCursor& rows, bool labelled)
{
    std::vector<Line> out;
    rows.scan([&](Cursor& r) {
        Line l;
        l.entity = textOf(r, "법인코드");
        l.date = r.date(u"K21_DATE");
        l.code = textOf(r, "K21_11CODE");
        l.name = textOf(r, "K21_11INVE");
        l.size = textOf(r, "K21_11SIZE");
        l.unit = textOf(r, "K21_UNIT");
        l.price = numberOf(r, "K21_PRI");
        l.tag = textOf(r, "K21_IO_TAG");
        l.qty = numberOf(r, "K21_QTY");
        l.amount = numberOf(r, "K21_AMT");
        l.vat = numberOf(r, "K21_VAT");
        l.company1 = textOf(r, "comname1");
        l.company2 = textOf(r, "comname2");
        if (labelled) l.label = textOf(r, "회사구분");
        out.push_back(l);
    });
    return out;
}

// Everything the run reads from the inventory database, read before anything is written.
struct InventoryLines {
    Settings settings;
    std::vector<MasterRow> master;
    std::vector<Line> year;   // the entity's lines of D's year up to D, labelled
    std::vector<Line> prior;  // every entity's lines from ssday to the end of the year before
};

const QString kVoucherColumns = QStringLiteral(
    "법인코드, K21_DATE, K21_11CODE, K21_11INVE, K21_11SIZE, K21_UNIT, K21_PRI, K21_IO_TAG, K21_QTY, K21_AMT, K21_VAT, "
    "comname1, comname2");

// The voucher lines dated ?from to ?to with an item code in range, the tax lines left out.
QString voucherQuery(const QString& entityCondition, const QString& labelItem)
{
    // `labelItem` is an SQL select item that has to produce a column named 회사구분, because linesOf
    // looks the label up by that name.
    QString select = QStringLiteral("select ") + kVoucherColumns;
    if (!labelItem.isEmpty()) select += QStringLiteral(", ") + labelItem;
    // COALESCE keeps lines without an item name: NULL not like a pattern yields NULL, and the line
    // would drop out of the result together with the tax lines.
    QString where = QStringLiteral("K21_DATE between ?from and ?to and K21_11CODE between ?code_from and ?code_to "
                                   "and COALESCE(K21_11INVE, '') not like ?tax_item");
    // The parentheses keep an `or` inside the entity condition from reaching past it; without
    // them, one branch of the condition would escape the date and code limits.
    if (!entityCondition.isEmpty()) where = QStringLiteral("(%1) and %2").arg(entityCondition, where);
    return QStringLiteral("%1 from jego210 where %2 order by K21_DATE, K21_11CODE").arg(select, where);
}

// Fails with the box of the failed query.
bool queryFailed(AppContext& ctx, sql::Connection& c)
{
    // Shows the driver's messages and returns false, so that a caller can write `return
    // queryFailed(...)` as its own failure result.
    ctx.prompter().ask({kTitle, c.driverLines(), prompt::Buttons::Ok, prompt::Icon::None, 0});
    return false;
}

bool readInventory(AppContext& ctx, const QDate& day, InventoryLines& in)
{
    // Fills `in` step by step and returns false at the first failure, so `in` may be partly filled
    // then and must not be used. The rows cursor is reused by the successive queries; each result
    // is copied into `in` before the next select.
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd3);
    if (!c) return false;
    std::unique_ptr<MemoryCursor> rows;
    if (c->select(QStringLiteral("select g1_gunit, g2_gunit, g3_gunit, g4_gunit, g5_gunit, s1_gunit, S1_code, S2_code, "
                                 "S3_code, c1_code, c2_code, c3_code, a1_code, a2_code, a3_code from g1_data"),
                  QVariantMap{}, rows) != sql::Done)
        return queryFailed(ctx, *c);
    // Just the first row of g1_data counts. An empty table is not an error here.
    rows->goTop();
    if (!rows->eof()) {
        const char* factors[] = {"g1_gunit", "g2_gunit", "g3_gunit", "g4_gunit", "g5_gunit", "s1_gunit"};
        const char* codes[] = {"S1_code", "S2_code", "S3_code", "c1_code", "c2_code",
                               "c3_code", "a1_code", "a2_code", "a3_code"};
        for (int i = 0; i < 6; ++i) in.settings.factors[size_t(i)] = numberOf(*rows, factors[i]);
        for (int i = 0; i < kMaterials; ++i) in.settings.codes[size_t(i)] = textOf(*rows, codes[i]);
    }

    // The entity view as condition text; its codes are parameters.
    shell::법인구분_swhere(ctx, 2);
    // swherecustcode is read right after the call that prepares it for the entity view. The
    // condition names parameters whose values come from entityParameters, so the two have to be
    // passed to a query together.
    const QString condition = ctx.state.swherecustcode;
    const QVariantMap entity = shell::entityParameters(ctx.state);

    const QString masterQuery =
        QStringLiteral("select 법인코드, k1_code1, k1_code2, k1_code3, k1_inven, k1_size, k1_unit, k1_pri, K1_QTY00 "
                       "from jego110%1 order by k1_code1, k1_code2, k1_code3")
            .arg(condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition);
    if (c->select(masterQuery, entity, rows) != sql::Done) return queryFailed(ctx, *c);
    rows->scan([&](Cursor& r) {
        // The item code is the three code columns joined after trimming, for example "10", "20"
        // and "0001" become "10200001". This gives the single-string form that voucher lines carry
        // in K21_11CODE and that the report groups by.
        in.master.push_back({textOf(r, "법인코드"), textOf(r, "k1_code1") + textOf(r, "k1_code2") + textOf(r, "k1_code3"),
                             textOf(r, "k1_inven"), textOf(r, "k1_size"), textOf(r, "k1_unit"), numberOf(r, "k1_pri"),
                             numberOf(r, "K1_QTY00")});
    });

    QVariantMap range{{QStringLiteral("code_from"), QStringLiteral("00000000")},
                      {QStringLiteral("code_to"), QStringLiteral("99999999")},
                      {QStringLiteral("tax_item"), u'%' + kTaxItem + u'%'}};
    // A copy of the shared limits, so the entity codes and dates added here do not reach the query
    // for the earlier years.
    QVariantMap year = range;
    for (auto it = entity.begin(); it != entity.end(); ++it) year.insert(it.key(), it.value());
    year.insert(QStringLiteral("from"), QDate(day.year(), 1, 1));
    year.insert(QStringLiteral("to"), day);
    if (c->select(voucherQuery(condition, ctx.state.회사명구분), year, rows) != sql::Done) return queryFailed(ctx, *c);
    in.year = linesOf(*rows, true);

    // Every entity's lines of the years before D's (p1_tt21).
    const QDate first = ctx.state.ssday.isValid() ? ctx.state.ssday : QDate(2015, 1, 1);
    // The two queries meet without overlap. For D = 2024-03-15 and no valid ssday, this one covers
    // 2015-01-01 to 2023-12-31 and the one above 2024-01-01 to 2024-03-15. When ssday lies in D's
    // own year, the range is empty and in.prior stays empty.
    const QDate lastOfPrior(day.year() - 1, 12, 31);
    if (first <= lastOfPrior) {
        QVariantMap prior = range;
        prior.insert(QStringLiteral("from"), first);
        prior.insert(QStringLiteral("to"), lastOfPrior);
        if (c->select(voucherQuery(QString(), QString()), prior, rows) != sql::Done) return queryFailed(ctx, *c);
        in.prior = linesOf(*rows, false);
    }
    return true;
}

DayTotals readDayTotals(AppContext& ctx, const QString& hogi)
{
    // Prefers the table already open in the DayHab area and otherwise opens the file itself; `own`
    // keeps that table alive while `d` points to it. A missing file or a table without visible
    // records gives zero totals, and further records after the first are ignored.
    DayTotals t;
    Cursor* d = ctx.data().area(area::DayHab);
    std::unique_ptr<tables::Table> own;
    if (!d) {
        const QString name = settingsTable(hogi, QStringLiteral("DAYHAB"));
        if (!ctx.folder.exists(name)) return t;
        own = tables::Table::open(ctx.folder.resolve(name), tables::OpenMode::Shared);
        d = own.get();
    }
    const std::vector<int> rows = d->visibleRecords();
    if (rows.empty()) return t;
    d->readRecord(rows[0], [&](const Cursor& r) {
        t.tm3 = numberOf(r, "tm3");
        const char* bins[] = {"hg1", "hg2", "hg3", "hg4", "hg5"};
        for (int i = 0; i < 5; ++i) t.hg[i] = numberOf(r, bins[i]);
        t.hs1 = numberOf(r, "hs1");
        t.ha1 = numberOf(r, "ha1");
        t.hf1 = numberOf(r, "hf1");
        t.hd1 = numberOf(r, "hd1");
    });
    return t;
}

// ---- the day report (매입소모일보)

// A report row's values in reportStructure's order.
QVariantList reportRow(const QDate& day, const QString& code, const QString& name, const QString& size,
                       const QString& unit, const Decimal& price, const std::array<Decimal, kSumCount>& sums,
                       const QString& label)
{
    // The order of this list is the contract with reportStructure: six item columns, the ten sums,
    // then the company label.
    QVariantList v{day, code, name, size, unit, QVariant::fromValue(price)};
    for (const Decimal& s : sums) v << QVariant::fromValue(s);
    v << label;
    return v;
}

// The grouped sums of `rows` by `groups`, under the report's names or the day report's.
tables::LocalQuery reportQuery(const Cursor& rows, const QStringList& groups, bool dayReport)
{
    // The day report's names carry a 1 after date, code, item name and unit, and it leaves out the
    // unit price; the sums and the label keep their names in both forms. sumOf can therefore read
    // either result.
    tables::LocalQuery q(rows);
    q.groupBy(groups);
    if (dayReport) {
        q.select(QStringLiteral("일자1"), QStringLiteral("일자")).select(QStringLiteral("코드1"), QStringLiteral("코드"));
        q.select(QStringLiteral("자재명1"), QStringLiteral("자재명")).select(QStringLiteral("규격"), QStringLiteral("규격"));
        q.select(QStringLiteral("단위1"), QStringLiteral("단위"));
    } else {
        for (const char* f : {"일자", "코드", "자재명", "규격", "단위", "단가"})
            q.select(QString::fromUtf8(f), QString::fromUtf8(f));
    }
    for (int i = 0; i < kSumCount; ++i) {
        const QString name = QString::fromUtf8(kSums[i]);
        q.sum(name, name).as(FieldType::Numeric, isAmount(i) ? kAmount : kQty, isAmount(i) ? kAmountPlaces : kQtyPlaces);
    }
    q.select(QStringLiteral("회사구분"), QStringLiteral("회사구분"));
    return q;
}

Decimal sumOf(const Cursor& r, int sum) { return r.number(QString::fromUtf8(kSums[sum])); }

bool allZero(const Cursor& r)
{
    // Tests the four quantities up to D and leaves the month's quantities and the amounts aside.
    // Receipts and issues are checked separately, so an item with 10 received and 10 issued stays
    // in the report although its stock is zero.
    for (int s : {DayIn, DayOut, TotalIn, TotalOut})
        if (!sumOf(r, s).isZero()) return false;
    return true;
}

void writeVoucherTable(const QString& path, const std::vector<const Line*>& lines)
{
    // Creates the file afresh, then opens it exclusively to append. Values are matched by field
    // name, so their order here is free, but the names must agree with voucherStructure.
    tables::Table::create(path, voucherStructure());
    auto t = tables::Table::open(path, tables::OpenMode::Exclusive);
    for (const Line* l : lines)
        t->appendRecord({{QStringLiteral("법인코드"), l->entity},
                         {QStringLiteral("K21_DATE"), l->date},
                         {QStringLiteral("K21_11CODE"), l->code},
                         {QStringLiteral("K21_11INVE"), l->name},
                         {QStringLiteral("K21_11SIZE"), l->size},
                         {QStringLiteral("K21_UNIT"), l->unit},
                         {QStringLiteral("K21_PRI"), QVariant::fromValue(l->price)},
                         {QStringLiteral("K21_IO_TAG"), l->tag},
                         {QStringLiteral("K21_QTY"), QVariant::fromValue(l->qty)},
                         {QStringLiteral("K21_AMT"), QVariant::fromValue(l->amount)},
                         {QStringLiteral("K21_VAT"), QVariant::fromValue(l->vat)},
                         {QStringLiteral("comname1"), l->company1},
                         {QStringLiteral("comname2"), l->company2}});
}

// Writes p1_tt21, p2_tT22, PP21 .. PP24, 품목별소모 and G_품목별소모 for `day`, and opens
// 품목별소모 and the day report with 당일재고량 in their areas.
void 매입소모일보(AppContext& ctx, const QDate& day, const InventoryLines& in)
{
    const ProgramState& s = ctx.state;
    const QString hogi = s.hogi;
    auto path = [&](const char* name) {
        const QString n = comparisonReportTable(hogi, QString::fromUtf8(name));
        QDir().mkpath(QFileInfo(ctx.folder.resolve(n)).absolutePath());
        return ctx.folder.resolve(n);
    };
    // Must be the same start date as in readInventory, since the running totals below are cut off
    // at it while the year's lines were read from January 1.
    const QDate first = s.ssday.isValid() ? s.ssday : QDate(2015, 1, 1);
    const QVariantMap entity = shell::entityParameters(s);
    const QString inForce = entity.value(QStringLiteral("entity_code")).toString();
    const QString own = entity.value(QStringLiteral("own_entity_code")).toString();

    // p1_tt21, then the lines of it that meet the entity condition as p2_tT22.
    std::vector<const Line*> prior, entityPrior;
    for (const Line& l : in.prior) {
        prior.push_back(&l);
        // With an entity code in force, just that entity's lines pass; without one, every line
        // that names an entity does. The earlier years were queried without an entity condition,
        // so this filter stands in for it.
        if (inForce.isEmpty() ? !l.entity.isEmpty() : l.entity == inForce) entityPrior.push_back(&l);
    }
    writeVoucherTable(path("p1_tt21"), prior);
    writeVoucherTable(path("p2_tT22"), entityPrior);

    // The entity's lines from the first date to D, each with its company label.
    std::vector<Line> all = in.year;
    for (const Line* l : entityPrior) {
        Line copy = *l;
        // Lines of the own entity take the first company name, others the second. The year's lines
        // already have a label from their query, so this is needed for the earlier years alone.
        copy.label = l->entity == own ? l->company1 : l->company2;
        all.push_back(copy);
    }

    // One row per line and partial: its quantities and amounts in the partial's columns.
    MemoryCursor dayRows(reportStructure()), runningRows(reportStructure()), monthRows(reportStructure()),
        openingRows(reportStructure());
    for (const Line& l : all) {
        const int dir = l.direction();
        if (dir != 1 && dir != 2) continue;
        const bool receipt = dir == 1;
        const Decimal value = l.amount + l.vat;
        // Adds one row to a partial with a single quantity column filled, chosen by direction, and
        // the matching amount including tax. An amountIn of -1 means the partial carries no
        // amounts, as for the month.
        auto put = [&](MemoryCursor& to, Sum qtyIn, Sum qtyOut, int amountIn, int amountOut) {
            std::array<Decimal, kSumCount> sums{};
            sums[size_t(receipt ? qtyIn : qtyOut)] = l.qty;
            if (amountIn >= 0) sums[size_t(receipt ? amountIn : amountOut)] = value;
            to.appendRow(reportRow(l.date, l.code, l.name, l.size, l.unit, l.price, sums, l.label));
        };
        // The tests are independent, so a line can land in two partials. For D = March 15, a line
        // of March 15 goes to day and month, one of March 3 to running and month, one of February
        // 20 to running alone. The running totals stop the day before D, so that the closing stock
        // can add the day's movement without counting it twice.
        if (l.date == day) put(dayRows, DayIn, DayOut, DayInAmount, DayOutAmount);
        if (l.date >= first && l.date < day) put(runningRows, TotalIn, TotalOut, TotalInAmount, TotalOutAmount);
        if (l.date.year() == day.year() && l.date.month() == day.month() && l.date <= day)
            put(monthRows, MonthIn, MonthOut, -1, -1);
    }
    const QStringList byItem{QStringLiteral("코드"), QStringLiteral("회사구분")};
    reportQuery(dayRows, byItem, false).toTable(path("PP21"));
    reportQuery(runningRows, byItem, false).toTable(path("PP22"));
    reportQuery(monthRows, {QStringLiteral("코드"), QStringLiteral("일자"), QStringLiteral("회사구분")}, false)
        .toTable(path("PP23"));

    // PP24, the opening stock of the item master.
    const int view = s.company_jong;
    for (const MasterRow& m : in.master) {
        std::array<Decimal, kSumCount> sums{};
        // The opening stock is entered as a running receipt, so later sums pick it up without a
        // column of its own. An opening of 12.5 at a price of 1300.00 gives an amount of 16250.00.
        sums[TotalIn] = m.opening;
        sums[TotalInAmount] = (m.opening * m.price).rounded(kAmountPlaces);
        openingRows.appendRow(reportRow(day, m.code, m.name, m.size, m.unit, m.price, sums,
                                        view == 2 ? QString() : kOwnLabel));
    }
    tables::CopyOptions opening;
    opening.filter = [](const Cursor& r) { return !sumOf(r, TotalIn).isZero(); };
    // In view 3 the openings are summed per code before the zero filter runs, so openings of 5 and
    // -5 for one code cancel and leave no row. In the other views the filter sees each master row
    // by itself.
    if (view == 3) {
        std::unique_ptr<MemoryCursor> summed = reportQuery(openingRows, {QStringLiteral("코드")}, false).toCursor();
        tables::copyTo(*summed, path("PP24"), opening);
    } else {
        tables::copyTo(openingRows, path("PP24"), opening);
    }

    // 품목별소모: the four partials on D, summed per code, date and company label.
    MemoryCursor together(reportStructure());
    for (const char* part : {"PP21", "PP22", "PP23", "PP24"}) {
        auto t = tables::Table::open(path(part), tables::OpenMode::Shared);
        together.appendFrom(*t);
    }
    const int dateField = together.field(u"일자");
    // The partials carry differing dates, and PP23 has a row per date. The next query groups by
    // date as well, so without setting them all to D one item would be split over several rows.
    together.scan([&](Cursor& r) { r.replace(dateField, day); });
    reportQuery(together, {QStringLiteral("코드"), QStringLiteral("일자"), QStringLiteral("회사구분")}, false)
        .toTable(path("품목별소모"));
    tables::Table& consumption =
        ctx.data().openTable(area::Consumption, QStringLiteral("품목별소모"), path("품목별소모"), tables::OpenMode::Shared);

    // G_품목별소모: per code; an item without stock or movement up to D is left out.
    std::unique_ptr<MemoryCursor> items = reportQuery(consumption, {QStringLiteral("코드")}, true).toCursor();
    tables::CopyOptions moving;
    moving.filter = [](const Cursor& r) { return !allZero(r); };
    tables::copyTo(*items, path("G_품목별소모"), moving);

    // The grid's rows: the day report with the stock at the end of D.
    auto report = tables::Table::open(path("G_품목별소모"), tables::OpenMode::Shared);
    Structure shown = report->structure();
    shown << number("당일재고량", kQty + 2, kQtyPlaces);
    auto grid = std::make_unique<MemoryCursor>(shown);
    report->scan([&](Cursor& r) {
        QVariantList v;
        for (int i = 0; i < r.fieldCount(); ++i) v << r.value(i);
        // Stock at the end of D: the running balance, opening included, plus the day's movement.
        // With an opening of 100, earlier receipts of 50 and issues of 30, then 20 in and 10 out
        // on D: (150 - 30) + (20 - 10) = 130.
        v << QVariant::fromValue((sumOf(r, TotalIn) - sumOf(r, TotalOut)) + (sumOf(r, DayIn) - sumOf(r, DayOut)));
        grid->appendRow(v);
    });
    grid->goTop();
    // The grid exists in memory with its extra stock column; the G_품목별소모 file does not contain
    // that column. Ownership passes to the data session.
    ctx.data().open(area::ComparisonReport, QStringLiteral("G_품목별소모"), std::move(grid));
}

// ---- tot_je

Decimal converted(const Decimal& weighed, const Decimal& factor) { return weighed.dividedBy(factor, 3); }

void writeTotals(const QString& path, const std::vector<std::array<Decimal, kTotalCount>>& rows)
{
    tables::Table::create(path, totalStructure());
    auto t = tables::Table::open(path, tables::OpenMode::Exclusive);
    for (const auto& row : rows) {
        QVariantMap v;
        for (int i = 0; i < kTotalCount; ++i) v.insert(QString::fromLatin1(kTotalColumns[i]), QVariant::fromValue(row[size_t(i)]));
        t->appendRecord(v);
    }
}

// Row 1 of tot_je: the day totals in inventory units (AP, F, D as they are).
std::array<Decimal, kTotalCount> dayRow(const DayTotals& t, const Settings& s)
{
    // Slots follow kTotalColumns: 0 is tm3, 1 to 5 the bins, 6 sand, and 7 to 9 take ha1, hf1 and
    // hd1 under the headings HA1, HA2 and HA3. Slots 10 to 14 stay zero. A sand total of 16000
    // with a factor of 1600 becomes 10.000.
    std::array<Decimal, kTotalCount> r{};
    r[0] = t.tm3;
    for (int i = 0; i < 5; ++i) r[size_t(1 + i)] = converted(t.hg[i], s.factors[size_t(i)]);
    r[6] = converted(t.hs1, s.factors[5]);
    r[7] = t.ha1;
    r[8] = t.hf1;
    r[9] = t.hd1;
    return r;
}

void closeResults(AppContext& ctx)
{
    // Lets go of the tables left open by an earlier run, which would otherwise hold the files that
    // are about to be created again.
    for (int a : {area::ComparisonRows, area::Consumption, area::ComparisonReport, area::ComparisonTotals})
        ctx.data().close(a);
}

QDate processDate(AppContext& ctx)
{
    const QDate d = ctx.state.start_date.date();
    return d.isValid() ? d : ctx.state.ddate;
}

// The day's batch rows into disp_sup1, opened in its area; the batch table is read under
// exclusive use and let go. False (with the box) when it cannot be opened.
bool copyBatchRows(AppContext& ctx, const QString& hogi, const QDate& day)
{
    const QString name = batchTableName(hogi, day);
    try {
        // A day without a batch table gets one copied from the unit's template, so the steps after
        // this can open it in the same way as an existing one.
        if (!ctx.folder.exists(name)) {
            ensureFromDefinition(ctx, batchTableTemplate(hogi));
            auto source = tables::Table::open(ctx.folder.resolve(batchTableTemplate(hogi)), tables::OpenMode::Shared);
            tables::copyTo(*source, ctx.folder.resolve(name));
        }
    } catch (const tables::Error& e) {
        ctx.prompter().tell(kStopTitle, e.message());
        return false;
    }
    const QString rows = comparisonReportTable(hogi, QStringLiteral("disp_sup1"));
    try {
        tables::Table& batch =
            ctx.data().openTable(area::Records, QString(), ctx.folder.resolve(name), tables::OpenMode::Exclusive);
        QDir().mkpath(QFileInfo(ctx.folder.resolve(rows)).absolutePath());
        tables::copyTo(batch, ctx.folder.resolve(rows));
    } catch (const tables::Error& e) {
        ctx.data().close(area::Records);
        ctx.prompter().tell(kStopTitle, QStringLiteral("%1 파일을 열 수 없습니다.\r%2").arg(name, e.message()));
        return false;
    }
    // The reference `batch` ends with this close, so the copy has to be finished by now. The
    // Records area is closed on the failure path too, which keeps the exclusive hold on the day's
    // table short.
    ctx.data().close(area::Records);
    // Stands outside the try blocks: an error here travels to the caller's handler, which shows
    // the message and stops the run.
    ctx.data().openTable(area::ComparisonRows, QStringLiteral("disp_sup1"), ctx.folder.resolve(rows), tables::OpenMode::Shared);
    return true;
}

}  // namespace

QString comparisonTable(const QString& hogi) { return dataFolder(hogi) + QStringLiteral("tot_je.DBF"); }

QString comparisonReportTable(const QString& hogi, const QString& name) { return settingsTable(hogi, name); }

bool 재료량합계(AppContext& ctx, ComparisonResult* result)
{
    ProgramState& s = ctx.state;
    const QString hogi = s.hogi.isEmpty() ? QStringLiteral("1") : s.hogi;
    ComparisonResult out;
    ctx.data().close(98);
    ctx.data().close(area::Records);
    const QDate day = processDate(ctx);
    // The session's work date changes here and stays changed even if the run fails later. lcymd is
    // the same date as six digits, for example 240315 for 2024-03-15.
    s.ddate = day;
    s.lcymd = day.toString(QStringLiteral("yyMMdd"));

    // Everything of the inventory database first: a failure writes nothing.
    if (!shell::connectInventory(ctx)) return false;
    InventoryLines in;
    if (!readInventory(ctx, day, in)) return false;
    out.codes = in.settings.codes;

    try {
        closeResults(ctx);
        const DayTotals totals = readDayTotals(ctx, hogi);
        if (!copyBatchRows(ctx, hogi, day)) return false;
        매입소모일보(ctx, day, in);

        // The issue of each material: the last row of its code, a code going to the first
        // material that has it.
        Cursor& consumption = *ctx.data().area(area::Consumption);
        const int codeField = consumption.field(u"코드");
        consumption.scan([&](Cursor& r) {
            const QString code = r.value(codeField).toString().trimmed();
            // A material without a code in g1_data has an empty string in out.codes, so a row with
            // a blank item code would match it and be taken as its issue.
            if (code.isEmpty()) return;
            for (int i = 0; i < kMaterials; ++i)
                if (out.codes[size_t(i)] == code) {
                    out.issued[size_t(i)] = sumOf(r, DayOut);
                    break;
                }
        });
        consumption.goTop();

        const std::array<Decimal, kTotalCount> first = dayRow(totals, in.settings);
        // A positive difference means more was issued than weighed: 12.000 issued against 10.000
        // weighed gives 2.000. Differences are formed for sand and for materials 6 to 8, which
        // meet slots 7 to 9 of the day row; materials 1 to 5 keep a zero difference.
        out.differences[0] = out.issued[0] - first[6];  // sand against HS1
        for (int i = 0; i < 3; ++i) out.differences[size_t(6 + i)] = out.issued[size_t(6 + i)] - first[size_t(7 + i)];
        std::array<Decimal, kTotalCount> second{};
        second[6] = out.differences[0];
        for (int i = 0; i < 3; ++i) second[size_t(7 + i)] = out.differences[size_t(6 + i)];

        const QString totalsPath = ctx.folder.resolve(comparisonTable(hogi));
        QDir().mkpath(QFileInfo(totalsPath).absolutePath());
        writeTotals(totalsPath, {first, second});
        ctx.data().openTable(area::ComparisonTotals, QStringLiteral("tot_je"), totalsPath, tables::OpenMode::Shared).goTop();
    } catch (const tables::Error& e) {
        ctx.prompter().tell(kStopTitle, e.message());
        // Tables written and areas opened up to the error stay as they are, and the caller's
        // result is left untouched, since it is assigned after the try block.
        return false;
    } catch (const DecimalOverflow&) {
        ctx.prompter().tell(kStopTitle, QStringLiteral("숫자가 너무 크거나 소수 자리가 너무 많습니다."));
        return false;
    }
    if (result) *result = out;
    return true;
}

bool 재료량합계1(AppContext& ctx)
{
    const QString hogi = ctx.state.hogi.isEmpty() ? QStringLiteral("1") : ctx.state.hogi;
    try {
        // The sums of disp_sup1 as the comparison last left it.
        Cursor* rows = ctx.data().area(area::ComparisonRows);
        std::unique_ptr<tables::Table> own;
        if (!rows) {
            own = tables::Table::open(ctx.folder.resolve(comparisonReportTable(hogi, QStringLiteral("disp_sup1"))),
                                      tables::OpenMode::Shared);
            rows = own.get();
        }
        // The two name lists and `sums` run in parallel: weighed[i] of a batch row is added into
        // sums[i], which is written to totals[i] in DAYHAB. Reordering one list means reordering
        // the other, and the index use in DayTotals below.
        const char* weighed[] = {"g1", "g2", "g3", "g4", "g5", "sand", "gaa", "gff", "gdd"};
        const char* totals[] = {"hg1", "hg2", "hg3", "hg4", "hg5", "hs1", "ha1", "hf1", "hd1"};
        std::array<Decimal, 9> sums{};
        for (int recno : rows->visibleRecords())
            rows->readRecord(recno, [&](const Cursor& r) {
                for (int i = 0; i < 9; ++i) sums[size_t(i)] += numberOf(r, weighed[i]);
            });
        rows->goTop();

        Cursor* dayhab = ctx.data().area(area::DayHab);
        std::unique_ptr<tables::Table> ownDay;
        if (!dayhab) {
            ownDay = tables::Table::open(ctx.folder.resolve(settingsTable(hogi, QStringLiteral("DAYHAB"))),
                                         tables::OpenMode::Shared);
            dayhab = ownDay.get();
        }
        dayhab->goTop();
        // replace needs a current record, so an empty DAYHAB gets a blank one first.
        if (dayhab->eof()) dayhab->appendBlank();
        // DAYHAB is updated before the inventory connection is tried, so the new totals remain
        // there even when the function then returns false.
        for (int i = 0; i < 9; ++i) dayhab->replace(QString::fromLatin1(totals[i]), QVariant::fromValue(sums[size_t(i)]));
        DayTotals t;
        // tm3 is taken from DAYHAB as it stands, because the batch rows are summed for the nine
        // materials and not for it.
        t.tm3 = dayhab->number(u"tm3");
        for (int i = 0; i < 5; ++i) t.hg[i] = sums[size_t(i)];
        t.hs1 = sums[5];
        t.ha1 = sums[6];
        t.hf1 = sums[7];
        t.hd1 = sums[8];

        if (!shell::connectInventory(ctx)) return false;
        InventoryLines in;  // only its settings
        sql::Connection* c = ctx.sql().connection(ctx.state.nhnd3);
        std::unique_ptr<MemoryCursor> g1;
        if (c->select(QStringLiteral("select * from g1_data"), QVariantMap{}, g1) != sql::Done) return queryFailed(ctx, *c);
        g1->goTop();
        if (!g1->eof()) {
            const char* factors[] = {"g1_gunit", "g2_gunit", "g3_gunit", "g4_gunit", "g5_gunit", "s1_gunit"};
            for (int i = 0; i < 6; ++i) in.settings.factors[size_t(i)] = numberOf(*g1, factors[i]);
        }
        const std::array<Decimal, kTotalCount> row = dayRow(t, in.settings);
        Structure shown;
        // The view keeps the first ten columns, which are the ones dayRow fills, and renames the
        // last three after the DAYHAB fields they come from.
        for (int i = 0; i < 10; ++i) shown << totalStructure()[i];
        shown[7].name = QStringLiteral("ha1");
        shown[8].name = QStringLiteral("hf1");
        shown[9].name = QStringLiteral("hd1");
        auto view = std::make_unique<MemoryCursor>(shown);
        QVariantList values;
        for (int i = 0; i < 10; ++i) values << QVariant::fromValue(row[size_t(i)]);
        view->appendRow(values);
        view->goTop();
        // The in-memory view takes the place of whatever the area held; the tot_je file on disk is
        // not written here.
        ctx.data().close(area::ComparisonTotals);
        ctx.data().open(area::ComparisonTotals, QStringLiteral("tot_je"), std::move(view));
    } catch (const tables::Error& e) {
        ctx.prompter().tell(kStopTitle, e.message());
        return false;
    }
    return true;
}

}  // namespace process

/*
 * Moves the day's loads from the SUPPAN work table into the day's own table, then reads, sorts and
 * fills that table and turns its print file into rows for A4. openDayTable comes first: it sets
 * ddate, which the file-name functions use, and opens the area that dayTonnes, setDayOrder,
 * applyTimeBand and takeDesign look up again through need. seekMixCode positions the design table,
 * and takeDesign copies a design into a day row. prepareA4 stands apart: it works on the bytes it
 * is given and touches no open table.
 */
#include "process/ProcessDay.h"

#include "common/Cp949.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "process/BatchPrint.h"
#include "process/ProductionUnit.h"
#include "process/SetUp.h"

namespace process {
namespace {

// start_date may hold text that is no date; ddate then stands in, so the file names below still
// get a day.
QDate dayOf(const AppContext& ctx)
{
    const QDate d = ctx.state.start_date.date();
    return d.isValid() ? d : ctx.state.ddate;
}

// The alias is tried first and the area number only when no table has that alias. A missing table
// throws, so callers use the reference without a null check.
tables::Cursor& need(AppContext& ctx, int area, const QString& alias = {})
{
    tables::Cursor* c = alias.isEmpty() ? nullptr : ctx.data().area(alias);
    if (!c) c = ctx.data().area(area);
    if (!c) throw tables::Error(QStringLiteral("%1 자료가 열려 있지 않습니다.").arg(alias.isEmpty() ? QString::number(area) : alias),
                                tables::errors::File);
    return *c;
}

// SUPPAN as the set-up screen opened it (by alias), reopened exclusively.
tables::Table& suppan(AppContext& ctx)
{
    const QString path = ctx.folder.resolve(settingsTable(ctx.state.hogi, kSuppanAlias));
    const int at = ctx.data().areaOf(kSuppanAlias);
    return ctx.data().openTable(at, kSuppanAlias, path, tables::OpenMode::Exclusive);
}

int appendUndeleted(tables::Cursor& to, tables::Cursor& from)
{
    // Hiding is switched on at the source so that rows marked deleted do not travel along; it
    // stays on after the copy.
    from.setHideDeleted(true);
    return to.appendFrom(from);
}

}  // namespace

// Rows are moved, not copied: once taken, SUPPAN is emptied and closed. If the user declines, both
// tables keep their rows and SUPPAN stays open.
void openDayTable(AppContext& ctx)
{
    const QString hogi = ctx.state.hogi;
    const QDate day = dayOf(ctx);
    // Stored back so that the print and batch file names, which use ddate, belong to the same day
    // as this table.
    ctx.state.ddate = day;
    const QString name = dayTableName(hogi, day);
    const QString set = setOfFirstRow(ctx);
    ensureFromDefinition(ctx, dayTableTemplate(hogi));
    // Must be read before the structure is copied, since the file exists from then on and a new
    // day could no longer be told from an old one.
    const bool fresh = !ctx.folder.exists(name);
    if (fresh) {
        auto source = tables::Table::open(ctx.folder.resolve(dayTableTemplate(hogi)), tables::OpenMode::Shared);
        tables::copyStructure(*source, ctx.folder.resolve(name));
    }
    // Frees the area and the old file before the exclusive opening, which would collide with a
    // handle still open on the same day.
    ctx.data().close(area::DayTable);
    tables::Table& dayTable =
        ctx.data().openTable(area::DayTable, kDayTableAlias, ctx.folder.resolve(name), tables::OpenMode::Exclusive);
    tables::Table& pan = suppan(ctx);
    const bool hasRows = pan.visibleCount() > 0;
    bool take = fresh;
    if (!fresh && hasRows)
        take = ctx.prompter().confirm(QStringLiteral("자료 확인"), QStringLiteral(" 기존 화일 존재\n자료 변경 할까요?"));
    if (take) {
        // Clears the old rows first, so that a repeated takeover replaces the day instead of
        // doubling it.
        if (!fresh) dayTable.zap();
        appendUndeleted(dayTable, pan);
        pan.zap();
        ctx.data().close(kSuppanAlias);
        // A new day without loads still gets one row, so there is a current row to work on; MSX
        // gives it the mix set. An existing table that is taken over does not come here.
        if (fresh && dayTable.visibleCount() == 0) {
            dayTable.appendBlank();
            dayTable.replace(u"MSX", set);
        }
    }
    dayTable.setOrder(tables::Cursor::KeyFunction{});
    dayTable.goTop();
    ctx.data().select(area::DayTable);
}

// The deletion mark is tested for each record, so the sum does not depend on whether the cursor is
// hiding deleted rows.
Decimal dayTonnes(AppContext& ctx)
{
    tables::Cursor& day = need(ctx, area::DayTable, kDayTableAlias);
    const int lube = day.field(u"LUBE");
    Decimal sum;
    for (int recno : day.visibleRecords())
        day.readRecord(recno, [&](const tables::Cursor& c) {
            if (!c.isDeleted()) sum += c.number(lube);
        });
    return sum;
}

bool setDayOrder(AppContext& ctx, int order)
{
    tables::Cursor& day = need(ctx, area::DayTable, kDayTableAlias);
    // The index is the column number. The first three places are empty because column 1 is handled
    // apart and 0 and 2 have no order; the range test below keeps them from being used.
    const char* fields[8] = {nullptr, nullptr, nullptr, "BCODE", "BHAP", "LUBE", "TIME", "CNO"};
    if (order == 1) {
        day.setOrder(tables::Cursor::KeyFunction{});
        return true;
    }
    if (order < 3 || order > 7) return false;
    const int f = day.field(QString::fromLatin1(fields[order]));
    if (order == 5) {
        // Numbers in a text key that sorts as they do.
        day.setOrder([f](const tables::Cursor& c) { return QStringLiteral("%1").arg(c.number(f).toString(2), 12); });
    } else {
        // Plain text comparison: it suits codes and HHMM times, whose digits stand in fixed
        // places.
        day.setOrder([f](const tables::Cursor& c) { return c.value(f).toString(); });
    }
    return true;
}

bool orderKeepsRow(int order) { return order == 1 || order == 4 || order == 5; }

// A band runs from its row's TIME up to, but not including, the next row's. With starts 0, 600 and
// 1200, time 730 takes the second row, while 1200 or later fits no band and takes the first.
// Returns 0 when PP has no rows. The rows must come in rising time order for the bands to join up.
int timeBandRow(AppContext& ctx, int time)
{
    tables::Cursor& pp = need(ctx, area::Pp, QStringLiteral("PP"));
    const std::vector<int> rows = pp.visibleRecords();
    if (rows.empty()) return 0;
    const int tf = pp.field(u"TIME");
    std::vector<int> starts;
    starts.reserve(rows.size());
    for (int r : rows) pp.readRecord(r, [&](const tables::Cursor& c) { starts.push_back(c.value(tf).toString().trimmed().toInt()); });
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        if (starts[i] <= time && starts[i + 1] > time) return rows[i];
    return rows.front();
}

// Copies the band's settings into the current day row, each under its day-table name. Nothing
// changes when the day table is at its end or PP is empty. "0730" is compared as 730; text that is
// no whole number counts as 0.
void applyTimeBand(AppContext& ctx, const QString& hhmm)
{
    tables::Cursor& day = need(ctx, area::DayTable, kDayTableAlias);
    tables::Cursor& pp = need(ctx, area::Pp, QStringLiteral("PP"));
    if (day.eof()) return;
    const int row = timeBandRow(ctx, hhmm.trimmed().toInt());
    if (row <= 0) return;
    // Day-table field first, PP field second.
    static const char* pairs[][2] = {
        {"MOISS1", "SMS1"},   {"MOISS2", "SMS2"},   {"MOISG1", "SMG1"},   {"MOISG2", "SMG2"},   {"MOISG3", "SMG3"},
        {"MOISG4", "SMG4"},   {"JANS1G1", "EJS1G1"}, {"JANS1G2", "EJS1G2"}, {"JANS1G3", "EJS1G3"}, {"JANS1G4", "EJS1G4"},
        {"JANS2G1", "EJS2G1"}, {"JANS2G2", "EJS2G2"}, {"JANS2G3", "EJS2G3"}, {"JANS2G4", "EJS2G4"}, {"GULG1S1", "EJG1S1"},
        {"GULG1S2", "EJG1S2"}, {"GULG2S1", "EJG2S1"}, {"GULG2S2", "EJG2S2"}, {"GULG3S1", "EJG3S1"}, {"GULG3S2", "EJG3S2"},
        {"GULG4S1", "EJG4S1"}, {"GULG4S2", "EJG4S2"}};
    // Values are gathered while the PP record is being read and written to the day table only
    // afterwards, by field index.
    QList<QPair<int, QVariant>> values;
    pp.readRecord(row, [&](const tables::Cursor& c) {
        for (const auto& p : pairs) {
            const int to = day.fieldIndex(QString::fromLatin1(p[0]));
            const int from = c.fieldIndex(QString::fromLatin1(p[1]));
            // A pair is passed over when either table lacks its field, so tables with fewer
            // columns still work.
            if (to >= 0 && from >= 0) values.append({to, c.value(from)});
        }
    });
    for (const auto& [field, v] : values) day.replace(field, v);
    pp.goTop();
}

// The table is reopened before the code is checked, so even a false result leaves area 53 on the
// right set for choosing by hand.
bool seekMixCode(AppContext& ctx, const QString& code)
{
    const QString set = setOfFirstRow(ctx);
    ctx.state.msx1 = set;
    ensureFromDefinition(ctx, mixSetTable(set));
    ctx.data().close(area::Design);
    tables::Table& designs =
        ctx.data().openTable(area::Design, kDesignAlias, ctx.folder.resolve(mixSetTable(set)), tables::OpenMode::Shared);
    bool ok = false;
    // Both sides are compared as numbers, so leading zeros do not matter: "13" and "00 13" both
    // find a CODE ending in "0013".
    const QString digits = QString(code).remove(u' ');
    const Decimal wanted = Decimal::parse(digits, &ok);
    if (!ok || wanted.isZero()) return false;
    const int cf = designs.field(u"CODE");
    return designs.locate([&](const tables::Cursor& c) {
        const QString t = c.value(cf).toString().trimmed();
        bool isNumber = false;
        // Only the last four characters count, so a longer CODE with a prefix matches too; endings
        // that are not numeric are passed over.
        const Decimal v = Decimal::parse(t.right(4), &isNumber);
        return isNumber && v == wanted;
    });
}

// The texts are built before the day table moves. The day table is left on the row written; if
// recno leads to its end, nothing is written.
void takeDesign(AppContext& ctx, const tables::Cursor& design, int recno)
{
    tables::Cursor& day = need(ctx, area::DayTable, kDayTableAlias);
    if (design.eof()) return;
    const auto padded = [&](const char* name) {
        const int f = design.field(QString::fromLatin1(name));
        // Padding to the field's full width keeps the dashes of BHAP in the same columns from row
        // to row.
        return tables::fitText(design.value(f).toString(), design.structure()[f].width);
    };
    const QString code = design.text(u"CODE").trimmed().left(4);
    const QString bhap = padded("gugyk") + u'-' + padded("mname") + u'-' + padded("mname");
    day.go(recno);
    if (day.eof()) return;
    day.replace(u"BCODE", code);
    day.replace(u"BHAP", bhap);
}

// Uses ddate, so openDayTable or setWorkDate must have set the day before.
QString generationPrintFile(AppContext& ctx) { return printFileName(ctx.state.hogi, ctx.state.ddate); }
QString generationBatchTable(AppContext& ctx) { return batchTableName(ctx.state.hogi, ctx.state.ddate); }

tables::Structure a4Structure()
{
    return {{QStringLiteral("text1"), tables::FieldType::Character, 180, 0},
            {QStringLiteral("RptPage"), tables::FieldType::Numeric, 5, 0}};
}

namespace {

// ESC W 1 and ESC W 0 turn double-width printing on and off on ESC/P printers. The hex escape ends
// at W, which is no hex digit.
const QByteArray kWideOn("\x1bW1");
const QByteArray kWideOff("\x1bW0");

// The whole line must match byte for byte: the exact indent, the title in CP949 between the two
// printer codes, and nothing after them.
bool indentedWide(const QByteArray& line, const QString& title, std::initializer_list<int> indents)
{
    for (int n : indents)
        if (line == QByteArray(n, ' ') + kWideOn + cp949::encode(title) + kWideOff) return true;
    return false;
}

// At least five characters, all the same once outer blanks are trimmed: "-----" is a rule, "----"
// and "-- ---" are not.
bool isRule(const QByteArray& line, char ch)
{
    const QByteArray t = line.trimmed();
    return t.size() >= 5 && t.count(ch) == t.size();
}

bool isDateLine(const QByteArray& line)
{
    return (line.startsWith("DATE : ") || line.startsWith(cp949::encode(QStringLiteral("출력일 : ")))) && line.contains("PAGE :");
}

// A line that has text beside the form feed is kept; only one with nothing else on it counts.
bool isFormFeed(const QByteArray& line) { return line.contains('\f') && QByteArray(line).replace('\f', "").trimmed().isEmpty(); }

}  // namespace

// First the totals title is looked for, then every line is marked as kept or dropped, and last the
// kept ones are shared out: those before the title into lines, those from six below it into
// totals. An empty file gives no rows and loaded 0.
A4Print prepareA4(const QByteArray& file, const QString& hogi)
{
    const bool unit2 = hogi == u"2";
    QList<QByteArray> lines = file.split('\n');
    // A file ending in a newline splits into one empty piece too many, which would otherwise count
    // as a line.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    A4Print out;
    out.loaded = int(lines.size());
    out.lines = std::make_unique<tables::MemoryCursor>(a4Structure());
    const int n = int(lines.size());
    const QString totalsTitle = unit2 ? QStringLiteral("생산일보 리스트") : QStringLiteral("일  합계 리스트");
    // Stays at n when there is no totals title; all lines then belong to the main part.
    int cut = n;
    for (int i = 0; i < n; ++i)
        if (indentedWide(lines[i], totalsTitle, {69})) {
            cut = i;
            break;
        }
    // Only the fifth header line is wanted, for comparison; the date and numbers passed are
    // fillers.
    const QByteArray header = BatchPrintWriter(unit2 ? 2 : 1, QDate(2000, 1, 1), 1, 1).header()[4];
    std::vector<bool> dropped(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        const QByteArray& l = lines[i];
        // Unit 1 keeps the rules inside its totals section; unit 2 loses them everywhere.
        const bool above = i < cut || unit2;
        dropped[size_t(i)] = isFormFeed(l) || indentedWide(l, QStringLiteral("생산자료 리스트* "), {69, 72}) ||
                             isDateLine(l) || (above && (isRule(l, '-') || isRule(l, '='))) || (unit2 && l == header);
    }
    const bool hasTotals = cut < n && (unit2 ? cut > 5 : !dropped[size_t(cut)]);
    if (hasTotals) {
        out.totals = std::make_unique<tables::MemoryCursor>(a4Structure());
        // Leaves out the title and the five lines after it. Totals are not paged, so RptPage is 1
        // throughout.
        for (int i = cut + 6; i < n; ++i)
            if (!dropped[size_t(i)]) out.totals->appendRow({cp949::decode(lines[i]), 1});
    }
    int page = 1;
    const int end = cut < n ? cut : n;
    for (int i = 0; i < end; ++i) {
        if (dropped[size_t(i)]) continue;
        // For unit 1 the column header marks a page change and is not output itself: rows before
        // the first header get page 1, those after it page 2. Unit 2's headers are already
        // dropped, so its rows all stay on page 1.
        if (!unit2 && lines[i] == header) {
            ++page;
            continue;
        }
        out.lines->appendRow({cp949::decode(lines[i]), page});
    }
    return out;
}

}  // namespace process

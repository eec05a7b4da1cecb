/*
 * Fills a day's batch table and print file from the loads in the day table. The amounts, times and
 * temperatures are not read from a scale: each is computed from the mix design, the tolerances in
 * RAND1 and random draws. checkBeforeRun tests the settings and designs without writing to any
 * table, openBatchTable empties the day's table and leaves it in the Records area, and
 * generateBatches needs that area open. It splits each load into batches, prints and stores them,
 * and adds them to HAB and DAYHAB. For unit 1 the month totals are then summed again from the
 * batch files.
 */
#include "process/BatchGenerator.h"

#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "process/BatchPrint.h"
#include "process/ProductionUnit.h"
#include "shell/DayLog.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace process {
namespace {

const QString kStopTitle = QStringLiteral("작업중지");

// One line drives the whole path of a material: share times tonnes gives the set amount, F_RAND
// turns it into the generated one, and the last two names say which record columns receive them.
struct Material {
    const char* share;      // mix-design field
    const char* tolerance;  // RAND field, row 1 plus, row 2 minus
    const char* lastDigit;  // RAND field, row 1
    int decimals;           // of the generated value
    // Applied only when the set total is added up; the set amount itself goes to the record
    // unrounded.
    int setRound;           // places of the share in the set total
    const char* setField;
    const char* generatedField;
};

// In the order of each unit's list; the index is the print slot (BatchPrint.h).
const std::array<Material, 12> kUnit1{{
    {"m40", "g40", "eg40", 0, 0, "sg1", "g1"},      {"m25", "g25", "eg25", 0, 0, "sg2", "g2"},
    {"m19", "g19", "eg19", 0, 0, "sg3", "g3"},      {"m13", "g13", "eg13", 0, 0, "sg4", "g4"},
    {"m9", "g9", "eg9", 0, 0, "sg5", "g5"},         {"sand", "sand", "esand", 0, 0, "sssa", "sand"},
    {"filler", "fill", "efill", 1, 1, "sff", "gff"}, {"dust", "dust", "edust", 1, 1, "sdd", "gdd"},
    {"ap3", "ap", "eap", 1, 1, "saa", "gaa"},       {"fa", "fa", "efa", 0, 0, "sfa", "gfa"},
    {"ae", "ae", "eae", 2, 2, "sae", "gae"},        {"vt", "vt", "evt", 1, 2, "svt", "gvt"},
}};
// Unit 2 shares the record columns of unit 1 but puts other materials in them: filler2 goes to
// sff/gff, filler to sdd/gdd and water1 to svt/gvt. What a column holds therefore depends on the
// unit.
const std::array<Material, 12> kUnit2{{
    {"m40", "g40", "eg40", 0, 0, "sg1", "g1"},         {"m25", "g25", "eg25", 0, 0, "sg2", "g2"},
    {"m19", "g19", "eg19", 0, 0, "sg3", "g3"},         {"m13", "g13", "eg13", 0, 0, "sg4", "g4"},
    {"m9", "g9", "eg9", 0, 0, "sg5", "g5"},            {"sand1", "sand", "esand", 0, 0, "sssa", "sand"},
    {"filler2", "fill2", "efill2", 0, 0, "sff", "gff"}, {"filler", "fill", "efill", 0, 0, "sdd", "gdd"},
    {"water1", "w1", "ew1", 0, 0, "svt", "gvt"},       {"ap3", "ap", "eap", 1, 1, "saa", "gaa"},
    {"fa", "fa", "efa", 0, 0, "sfa", "gfa"},           {"ae", "ae", "eae", 2, 2, "sae", "gae"},
}};

const std::array<Material, 12>& materialsOf(const QString& hogi) { return hogi == u"2" ? kUnit2 : kUnit1; }

// A default Design has zero shares and an empty type. generateBatches uses one for a code without
// a design, so such a load still gets batches with tonnes and times, but with zero amounts.
struct Design {
    QString type;
    std::array<Decimal, 12> share{};
    Decimal dry2, hot2, ap2, rdc1, rcdt1;
};

// A number field that the table may lack (sets without the alteration's columns): 0.
Decimal numberOr0(const tables::Cursor& c, const char* field)
{
    const int f = c.fieldIndex(QString::fromLatin1(field));
    return f < 0 ? Decimal() : c.number(f);
}

// The designs of the set by the numeric value of their codes; the first row of a code wins.
std::map<qint64, Design> readDesigns(AppContext& ctx, const QString& set, const QString& hogi)
{
    std::map<qint64, Design> out;
    const QString name = mixSetTable(set);
    // Without a mix table the map is empty and every code of the day counts as missing.
    if (!ctx.folder.exists(name)) return out;
    auto t = tables::Table::open(ctx.folder.resolve(name), tables::OpenMode::Shared);
    const int typeLength = hogi == u"2" ? 16 : 12;
    const auto& materials = materialsOf(hogi);
    t->scan([&](tables::Cursor& c) {
        // The key is the number, not the text, so "0012" and "12" are the same design. BCODE is
        // converted the same way before the lookup.
        const qint64 code = Decimal::leading(c.trimmed(u"code")).toInt();
        if (out.count(code)) return;
        Design d;
        QString type = c.text(u"gugyk");
        // Blanks go first, so the cut below keeps the last 12 (unit 1) or 16 (unit 2) characters
        // that are not spaces.
        type.remove(u' ');
        d.type = type.right(typeLength);
        for (size_t i = 0; i < materials.size(); ++i) d.share[i] = numberOr0(c, materials[i].share);
        d.dry2 = numberOr0(c, "dry2");
        d.hot2 = numberOr0(c, "hot2");
        d.ap2 = numberOr0(c, "ap2");
        d.rdc1 = numberOr0(c, "rdc1");
        d.rcdt1 = numberOr0(c, "rcdt1");
        out.emplace(code, d);
    });
    return out;
}

// Looks the area up by alias and falls back to its number, so a table opened under another alias
// is still found. Throws when neither is open, which lets callers use the reference without a
// check.
tables::Cursor& areaOrFail(AppContext& ctx, int number, const QString& alias)
{
    tables::Cursor* c = alias.isEmpty() ? ctx.data().area(number) : ctx.data().area(alias);
    if (!c && !alias.isEmpty()) c = ctx.data().area(number);
    if (!c) throw tables::Error(QStringLiteral("%1 작업영역이 열려 있지 않습니다.").arg(alias.isEmpty() ? QString::number(number) : alias),
                                tables::errors::File);
    return *c;
}

// The waybill time HHMM in seconds (colons and blanks left out).
int secondsOf(const QString& time)
{
    // The first two digits are taken as hours, so the hour needs its leading zero: "10:35" becomes
    // "1035" and gives 38100.
    QString t = time;
    t.remove(u':');
    t.remove(u' ');
    return t.left(2).toInt() * 3600 + t.mid(2, 2).toInt() * 60;
}

bool timeIsZero(const QString& time)
{
    QString t = time;
    t.remove(u':');
    return Decimal::leading(t.trimmed()).isZero();
}

// Remainder computed on integers at the larger of the two scales, so no floating-point error
// enters: 10.3 and 0.5 become 103 and 5, remainder 3, result 0.3. The result lies in [0, e), also
// for a negative v; an e of zero or less gives 0.
Decimal modulo(const Decimal& v, const Decimal& e)
{
    const int scale = std::max(v.scale(), e.scale());
    const std::int64_t a = v.rounded(scale).units(), b = e.rounded(scale).units();
    if (b <= 0) return Decimal();
    std::int64_t m = a % b;
    if (m < 0) m += b;
    return Decimal(m, scale);
}

// Settings the run reads from RAND1 and PP.
struct Settings {
    std::array<Decimal, 12> plus{}, minus{}, last{};
    int kan = 0;
    int bno = 1;
    Decimal batch;
    bool hasSecondRow = false;
    double gap = 47;
    QString set;
};

// Row 1 of RAND1 holds the upper tolerances, last digits and general settings, row 2 the lower
// tolerances. Missing rows or columns leave zeros, which checkBeforeRun reports for the batch size
// and for the last digits in use.
Settings readSettings(AppContext& ctx)
{
    Settings s;
    const auto& materials = materialsOf(ctx.state.hogi);
    tables::Cursor& rand = areaOrFail(ctx, area::Rand, QStringLiteral("RAND1"));
    const std::vector<int> rows = rand.visibleRecords();
    if (!rows.empty()) {
        rand.readRecord(rows[0], [&](const tables::Cursor& r) {
            for (size_t i = 0; i < materials.size(); ++i) {
                s.plus[i] = numberOr0(r, materials[i].tolerance);
                s.last[i] = numberOr0(r, materials[i].lastDigit);
            }
            s.kan = int(numberOr0(r, "kan").toInt());
            s.bno = int(numberOr0(r, "bno").toInt());
            s.batch = numberOr0(r, "batch");
        });
    }
    s.hasSecondRow = rows.size() >= 2;
    if (s.hasSecondRow)
        rand.readRecord(rows[1], [&](const tables::Cursor& r) {
            for (size_t i = 0; i < materials.size(); ++i) s.minus[i] = numberOr0(r, materials[i].tolerance);
        });
    tables::Cursor& pp = areaOrFail(ctx, area::Pp, QStringLiteral("PP"));
    pp.goTop();
    const Decimal gap = pp.eof() ? Decimal() : numberOr0(pp, "spc_time");
    // An absent or zero spc_time means 47 seconds between batches.
    s.gap = gap.isZero() ? 47.0 : gap.toDouble();
    const int n = setNumber(pp.eof() ? QString() : pp.text(u"sx"));
    // The mix set named in PP wins; the one in the application state is used only when PP gives no
    // positive number.
    s.set = n > 0 ? QString::number(n) : ctx.state.mmsx.trimmed();
    return s;
}

// Both ends are inclusive and are compared as text with TIME, so they must be written in the same
// form as that field.
struct Window {
    QString start, end;
    int page = 1;
};

Window readWindow(AppContext& ctx)
{
    tables::Cursor& etc = areaOrFail(ctx, area::Etc, QStringLiteral("ETC"));
    if (etc.eof()) etc.goTop();
    return {etc.text(u"stime"), etc.text(u"etime"), int(numberOr0(etc, "pg").toInt())};
}

QDate workDate(const AppContext& ctx)
{
    const QDate d = ctx.state.start_date.date();
    return d.isValid() ? d : ctx.state.ddate;
}

// The day table in time order, positioned on the first load of the window.
tables::Cursor& dayTable(AppContext& ctx)
{
    // Only the order is set here; toWindowStart does the positioning. The order is essential,
    // because the loops stop at the first row past the window's end and would otherwise miss later
    // rows.
    tables::Cursor& day = areaOrFail(ctx, area::DayTable, kDayTableAlias);
    const int time = day.field(u"TIME");
    day.setOrder([time](const tables::Cursor& c) { return c.value(time).toString(); });
    return day;
}

void toWindowStart(tables::Cursor& day, const QString& start)
{
    const int time = day.field(u"TIME");
    day.locate([&](const tables::Cursor& c) { return c.value(time).toString() >= start; });
}

// The end-of-table test comes first, so TIME is not read when no row is current.
bool inWindow(const tables::Cursor& day, const QString& end) { return !day.eof() && day.text(u"TIME") <= end; }

// Two draws per call: the first picks one of ten cases, the second the size of the deviation. The
// cases in upOn raise the base by upAdd plus a part of upScale, the others lower it by a part of
// downScale. With {0, 9} about two calls in ten go up.
int temperature(AppContext& ctx, const Decimal& base, std::initializer_list<int> upOn, double upScale, double upAdd,
                double downScale)
{
    const int k = int(10 * ctx.random.next01());
    const double r = ctx.random.next01();
    bool up = false;
    for (int u : upOn) up = up || u == k;
    const Decimal delta = up ? Decimal::fromDouble(upAdd + upScale * r, 9) : -Decimal::fromDouble(downScale * r, 9);
    return int((base + delta).rounded(0).toInt());
}

// The five temperatures of a unit-1 batch, in table order; one forced to 0 draws nothing.
std::array<int, 5> temperatures(AppContext& ctx, const Design& d, bool coldBatch, int within)
{
    std::array<int, 5> t{};
    const Decimal thirty = Decimal::fromInt(30);
    if (coldBatch) {
        // The first three batches of a cold load climb towards the design temperature: with dry2
        // at 180 the bases are 150, 155 and 160 before the random deviation.
        const Decimal o = Decimal::fromInt(within == 1 ? 0 : within == 2 ? 5 : 10);
        t[0] = temperature(ctx, d.dry2 - thirty + o, {0, 9}, 3, 0, 3);
        t[1] = temperature(ctx, d.hot2 - thirty + o, {0}, 3, 0, 3);
        if (!(d.ap2 - thirty).isZero()) t[2] = temperature(ctx, d.ap2 - thirty + o, {0}, 3, 0, 3);
        if (d.rdc1 > Decimal()) t[3] = temperature(ctx, d.rdc1 - thirty + o, {0}, 3, 0, 3);
        if (d.rcdt1 > Decimal()) t[4] = temperature(ctx, d.rcdt1 - thirty + o, {0}, 3, 0, 3);
        return t;
    }
    t[0] = temperature(ctx, d.dry2, {0, 9}, 3, 0, 3);
    t[1] = temperature(ctx, d.hot2, {0}, 0.7, 0, 0.7);
    t[2] = temperature(ctx, d.ap2, {0, 3, 6, 9}, 1, 0.7, 0.7);
    // A design without this temperature keeps 0 in the record instead of a small random value
    // around zero.
    if (!d.rdc1.isZero()) t[3] = temperature(ctx, d.rdc1, {0, 3, 6, 9}, 0.7, 0, 0.7);
    if (!d.rcdt1.isZero()) t[4] = temperature(ctx, d.rcdt1, {0, 3, 6, 9}, 0.7, 0, 0.7);
    return t;
}

// Unit 1's month totals: the sums of the unit's batch files of the work date's month.
void monthTotals(AppContext& ctx, const QDate& d, tables::Cursor& monhab, tables::Table* today)
{
    struct Pair {
        const char* from;
        const char* to;
    };
    static const Pair pairs[] = {{"m3", "mtm3"},   {"g1", "mhg1"},  {"g2", "mhg2"},  {"g3", "mhg3"},
                                 {"g4", "mhg4"},   {"g5", "mhg5"},  {"sand", "mhs1"}, {"gdd", "mhd1"},
                                 {"gff", "mhf1"},  {"gaa", "mha1"}, {"gfa", "mfa1"}, {"gae", "mae1"},
                                 {"gvt", "mvt1"}};
    // Sums are built from zero out of the batch files and then overwrite the MONHAB fields, so
    // running a day again does not count it twice.
    std::array<Decimal, std::size(pairs)> sums{};
    const auto add = [&](tables::Cursor& c) {
        std::array<int, std::size(pairs)> f{};
        // Columns are looked up once per table; one that a table lacks gives a negative index and
        // adds nothing.
        for (size_t i = 0; i < f.size(); ++i) f[i] = c.fieldIndex(QString::fromLatin1(pairs[i].from));
        c.scan([&](tables::Cursor& r) {
            for (size_t i = 0; i < f.size(); ++i)
                if (f[i] >= 0) sums[i] += r.number(f[i]);
        });
    };
    const QDir folder(ctx.folder.resolve(dataFolder(ctx.state.hogi)));
    const QString todayPath = today ? QFileInfo(today->path()).canonicalFilePath() : QString();
    const QString prefix = QStringLiteral("DS") + d.toString(QStringLiteral("yyMM"));
    for (const QFileInfo& fi : folder.entryInfoList(QDir::Files)) {
        const QString n = fi.fileName().toUpper();
        // Twelve characters is exactly DS, yyMM, a two-digit day and .DBF, which keeps out longer
        // names with the same prefix.
        if (!n.startsWith(prefix) || !n.endsWith(QStringLiteral(".DBF")) || n.size() != 12) continue;
        // The work date's table is already open exclusively in the Records area, so it is not
        // opened a second time here; its rows are added from the open table below.
        if (fi.canonicalFilePath() == todayPath) continue;
        auto t = tables::Table::open(fi.absoluteFilePath(), tables::OpenMode::Shared);
        add(*t);
    }
    if (today) add(*today);
    monhab.goTop();
    monhab.replace(u"mdate", d);
    for (size_t i = 0; i < sums.size(); ++i) monhab.replace(QString::fromLatin1(pairs[i].to), QVariant::fromValue(sums[i]));
}

}  // namespace

// Varies share times tonnes within the tolerance and brings it to a multiple of lastDigit. The
// fraction d comes from the last two digits of a number made from the draw and the time of day; an
// even d goes up by plusPct, an odd one down by minusPct.
Decimal F_RAND(AppContext& ctx, const Decimal& share, const Decimal& tonnes, const Decimal& plusPct,
               const Decimal& minusPct, const Decimal& lastDigit, int decimals)
{
    // Drawn before the zero test, so each material uses one draw whether or not the design
    // contains it.
    const double r = ctx.random.next01();
    if (share.isZero()) return Decimal();
    const double seconds = ctx.clock().now().time().msecsSinceStartOfDay() / 1000.0;
    const QString x = QString::number(std::llround(r * seconds * 1000.0));
    const Decimal d = Decimal::parse(QStringLiteral("0.") + x.right(2));
    const bool even = (d.rounded(2).units() % 2) == 0;
    const Decimal hundred = Decimal::fromInt(100);
    const Decimal one = Decimal::fromInt(1);
    const Decimal set = share * tonnes;
    if (even) {
        const Decimal v = (set * (one + (plusPct * d).dividedBy(hundred, 8))).rounded(decimals);
        if (lastDigit <= Decimal()) return v;
        // Moves up to the next multiple. With a set amount of 200, 5 percent and d = 0.36, v is
        // 203.6, rounded to 204, and lastDigit 5 gives 204 + 5 - 4 = 205. A v already on a
        // multiple still moves a full step.
        return v + lastDigit - modulo(v, lastDigit);
    }
    const Decimal v = (set * (one - (minusPct * d).dividedBy(hundred, 8))).rounded(decimals);
    if (lastDigit <= Decimal()) return v;
    // Moves down to the multiple at or below v: 200, 5 percent and d = 0.37 give 196.3, rounded to
    // 196, then 195.
    return v - modulo(v, lastDigit);
}

Decimal loadTonnes(const Decimal& lube)
{
    const Decimal r1 = lube.rounded(1);
    const std::int64_t tenths = std::llabs(r1.units()) % 10;
    const Decimal whole = Decimal::fromInt(lube.toInt());
    if (tenths == 0) return r1;
    if (tenths <= 4) return whole;
    if (tenths <= 6) return whole + Decimal(5, 1);
    return lube.rounded(0);
}

// Full batches first, then one smaller batch for the rest: 14.5 tonnes in batches of 2 give seven
// of 2 and one of 0.5. The sizes add up to the tonnes exactly. A batch size of zero or less puts
// the load in one batch.
QList<Decimal> batchSizes(const Decimal& tonnes, const Decimal& batch)
{
    QList<Decimal> out;
    if (batch > Decimal()) {
        const std::int64_t q = tonnes.dividedBy(batch, 6).toInt();
        for (std::int64_t i = 0; i < q; ++i) out.append(batch);
        const Decimal rest = tonnes - batch * Decimal::fromInt(q);
        if (!rest.isZero()) out.append(rest);
    } else if (!tonnes.isZero()) {
        out.append(tonnes);
    }
    return out;
}

BatchTime batchTimeText(double& seconds)
{
    // A time before midnight arrives negative and is shown on the previous day's clock: -30 gives
    // 23:59:30.
    double clock = seconds < 0 ? seconds + 86400 : seconds;
    int s = int(std::round(std::fmod(clock, 60.0)));
    // Seconds that round up to 60 carry into the minute, so 59.7 reads 00:01:00. The caller's
    // value is moved by the same minute, because the next batch times are derived from it.
    if (s == 60) {
        s = 0;
        seconds += 60;
        clock += 60;
    }
    int hours = int(clock / 3600);
    while (hours >= 24) hours -= 24;
    const int minutes = int(clock / 60) % 60;
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return {two(hours) + u':' + two(minutes) + u':' + two(s), two(hours) + u':' + two(minutes)};
}

// Walks the same window as generateBatches and stops at the same zero row, so only loads that
// would be generated are judged. Wrong settings refuse the run; missing designs leave the decision
// to the user.
bool checkBeforeRun(AppContext& ctx)
{
    const Settings s = readSettings(ctx);
    const auto designs = readDesigns(ctx, s.set, ctx.state.hogi);
    const Window w = readWindow(ctx);
    tables::Cursor& day = dayTable(ctx);
    const auto& materials = materialsOf(ctx.state.hogi);

    QStringList wrong;
    if (!s.hasSecondRow) wrong << QStringLiteral("하한");
    if (s.batch <= Decimal()) wrong << QStringLiteral("batch");
    QStringList missing;
    std::array<bool, 12> used{};
    for (toWindowStart(day, w.start); inWindow(day, w.end); day.skip()) {
        if (day.isDeleted()) continue;
        if (timeIsZero(day.text(u"TIME")) || day.number(u"LUBE").isZero()) break;
        const qint64 p = Decimal::leading(day.trimmed(u"BCODE")).toInt();
        const auto it = designs.find(p);
        if (it == designs.end()) {
            const QString code = QStringLiteral("%1").arg(p, 4, 10, QLatin1Char('0'));
            if (!missing.contains(code)) missing << code;
            continue;
        }
        // Collects the materials that the day's designs really contain, so a last digit of zero is
        // reported only where it would be used.
        for (size_t i = 0; i < used.size(); ++i) used[i] = used[i] || !it->second.share[i].isZero();
    }
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i] && s.last[i] <= Decimal()) wrong << QString::fromLatin1(materials[i].lastDigit);
    if (!wrong.isEmpty()) {
        ctx.prompter().tell(kStopTitle, QStringLiteral("오차범위 설정을 확인하세요 (") + wrong.join(QStringLiteral(", ")) + u')',
                            prompt::Icon::Stop);
        return false;
    }
    if (!missing.isEmpty())
        return ctx.prompter().confirm(QStringLiteral("배합 확인"), QStringLiteral("배합이 없는 규격이 있습니다: ") +
                                                                     missing.join(QStringLiteral(", ")) +
                                                                     QStringLiteral("\r계속 하시겠습니까?"));
    return true;
}

// Must run before generateBatches, which throws when the Records area is empty. All rows already
// in the day's table are lost, manual corrections included.
tables::Table& openBatchTable(AppContext& ctx)
{
    const QString hogi = ctx.state.hogi;
    const QString name = batchTableName(hogi, workDate(ctx));
    ctx.data().close(area::Records);
    if (!ctx.folder.exists(name)) {
        ensureFromDefinition(ctx, batchTableTemplate(hogi));
        auto source = tables::Table::open(ctx.folder.resolve(batchTableTemplate(hogi)), tables::OpenMode::Shared);
        tables::copyStructure(*source, ctx.folder.resolve(name));
    }
    tables::Table& t = ctx.data().openTable(area::Records, QString(), ctx.folder.resolve(name), tables::OpenMode::Exclusive);
    t.zap();
    return t;
}

RunResult generateBatches(AppContext& ctx, const TextSink& edit1)
{
    RunResult result;
    const QString hogi = ctx.state.hogi;
    const bool unit2 = hogi == u"2";
    const auto& materials = materialsOf(hogi);
    const QDate d = workDate(ctx);
    const QString dateText = d.toString(QStringLiteral("yyyy.MM.dd"));

    tables::Cursor& day = dayTable(ctx);
    // Stamps every visible row, also those outside the window, because the main loop ends at the
    // first row whose DATE is not the work date.
    for (int recno : day.visibleRecords()) {
        day.go(recno);
        day.replace(u"DATE", d);
    }
    tables::Cursor& dayhab = areaOrFail(ctx, area::DayHab, QStringLiteral("DAYHAB"));
    tables::Cursor& monhab = areaOrFail(ctx, area::MonHab, QStringLiteral("MONHAB"));
    // The totals are written with replace into the first record, so an empty table is given one
    // here.
    for (tables::Cursor* c : {&monhab, &dayhab}) {
        c->goTop();
        if (c->eof()) c->appendBlank();
    }
    // The day totals grow with every load: their record is held for the run, so that the
    // sums do not take a lock each.
    struct Held {
        tables::Table* table = nullptr;
        int recno = 0;
        ~Held()
        {
            if (table) table->unlockRecord(recno);
        }
    } held;
    // Locked only when the table is shared and the record is not locked yet, so a lock taken by
    // the caller is not released here. The destructor frees it on every return and on an
    // exception.
    if (auto* t = dynamic_cast<tables::Table*>(&dayhab); t && !t->isExclusive() && !t->isRecordLocked(t->recno())) {
        t->lockRecord();
        held.table = t;
        held.recno = t->recno();
    }
    const Window w = readWindow(ctx);
    tables::Table* hab = ctx.data().table(area::Hab);
    if (!hab) throw tables::Error(QStringLiteral("HAB 작업영역이 열려 있지 않습니다."), tables::errors::File);
    hab->zap();
    dayhab.goTop();
    // Each load adds to these fields; without the reset a second run would count on top of the
    // first.
    for (const char* f : {"tm3", "hg1", "hg2", "hg3", "hg4", "hg5", "hs1", "hd1", "hf1", "ha1", "tt5", "hfa1", "hvt1",
                          "hae1", "hae11", "hae21"})
        dayhab.replace(QString::fromLatin1(f), 0);
    const Settings s = readSettings(ctx);
    const auto designs = readDesigns(ctx, s.set, hogi);
    double gap = s.gap;

    // REV is refilled for every load; it is held exclusively for the run.
    const QString revName = ctx.folder.resolve(settingsTable(hogi, QStringLiteral("REV")));
    ctx.data().close(area::Rev);
    tables::Table& rev = ctx.data().openTable(area::Rev, QStringLiteral("REV"), revName, tables::OpenMode::Exclusive);
    tables::MemoryCursor revRows(tables::Structure{rev.structure().value(rev.field(u"m3"))});
    tables::Table* records = ctx.data().table(area::Records);
    if (!records) throw tables::Error(QStringLiteral("배치 자료 테이블이 열려 있지 않습니다."), tables::errors::File);

    toWindowStart(day, w.start);
    const QString printName = printFileName(hogi, d);
    BatchPrintWriter print(unit2 ? 2 : 1, d, s.kan, w.page, edit1);
    const auto failed = [&] {
        ctx.prompter().tell(kStopTitle, printName + QStringLiteral(" 파일을 쓸 수 없습니다.\r") + print.error(),
                            prompt::Icon::Stop);
        result.end = RunEnd::Failed;
    };
    // Called on each return from here on, also after a failure or stop, so that unit 1's month
    // totals match the batches that were stored.
    const auto finish = [&] {
        if (!unit2) monthTotals(ctx, d, monhab, records);
    };
    if (!print.open(ctx.folder.resolve(printName))) {
        failed();
        finish();
        return result;
    }

    // N numbers the batches through the whole run, b within a load, and ordinal counts the loads
    // for ptgr.
    int N = 1, b = 1, ordinal = 0;
    // Time of the latest batch in seconds; 0 means that no load has been generated yet.
    double L = 0;
    QString lastTime;
    const Design none;
    const Decimal zero;
    std::optional<int> stopRow;
    bool anyLoad = false;
    for (; inWindow(day, w.end) && day.date(u"DATE") == d; day.skip()) {
        // Rows marked deleted are left out, also where a grid shows them.
        if (day.isDeleted()) continue;
        const QString time = day.text(u"TIME");
        const Decimal lube = day.number(u"LUBE");
        if (timeIsZero(time) || lube.isZero()) {
            stopRow = day.recno();
            break;
        }
        const Decimal tonnes = loadTonnes(lube);
        const QList<Decimal> sizes = batchSizes(tonnes, s.batch);
        // A load whose tonnes came down to 0, such as a LUBE of 0.3, is logged and passed over; it
        // uses no batch number.
        if (sizes.isEmpty()) {
            shell::editlog(ctx, QStringLiteral("생산자료 생성 제외: %1번").arg(day.recno()));
            continue;
        }
        anyLoad = true;
        const qint64 p = Decimal::leading(day.trimmed(u"BCODE")).toInt();
        const auto found = designs.find(p);
        const bool hasDesign = found != designs.end();
        const Design& design = hasDesign ? found->second : none;
        rev.zap();
        revRows.zap();
        for (const Decimal& m : sizes) revRows.appendRow({QVariant::fromValue(m)});
        rev.appendFrom(revRows);
        const int n = int(sizes.size());
        const double T = secondsOf(time);
        if (L > 0) {
            // From the second load on, the batches are spread over the time since the last one:
            // 200 seconds for 4 batches give 50, while 600 would give 150 and is capped at 59.
            gap = std::round((T - L) / n);
            if (gap >= 60) gap = 59;
        }
        // Counts back from the waybill time: 10:00 with 4 batches and a gap of 47 starts at
        // 09:57:39.
        const double first = T - (n - 1) * gap;
        // The plant counts as cold at the start of the run and after a pause of ten minutes or
        // more. This must be decided before L is overwritten below.
        const bool cold = N <= 3 || first - L >= 600;
        L = first;
        if (b < s.bno) b = s.bno;

        LoadTotals totals;
        const QString car = day.text(u"CNO");
        const QString code = QStringLiteral("%1").arg(p, 4, 10, QLatin1Char('0'));
        QVariantMap client{{QStringLiteral("scode"), day.text(u"scode")}, {QStringLiteral("saho"), day.text(u"saho")},
                           {QStringLiteral("hcode"), day.text(u"hcode")}, {QStringLiteral("hyun"), day.text(u"hyun")}};
        double previous = first;
        for (int i = 1; i <= n; ++i) {
            const Decimal m = sizes[i - 1];
            BatchValues v;
            v.runNumber = N;
            v.car = car;
            v.code = code;
            v.type = design.type;
            v.tonnes = m;
            v.withinLoad = b;
            for (size_t k = 0; k < materials.size(); ++k) {
                v.generated[k] = F_RAND(ctx, design.share[k], m, s.plus[k], s.minus[k], s.last[k], materials[k].decimals);
                v.set[k] = design.share[k] * m;
                // The total adds rounded amounts, while the stored set values keep their decimals,
                // so the two can differ slightly.
                v.setTotal += v.set[k].rounded(materials[k].setRound);
                v.total += v.generated[k];
            }
            if (!unit2 && hasDesign) v.temperatures = temperatures(ctx, design, cold && b <= 3, b);
            for (size_t k = 0; k < materials.size(); ++k) totals.generated[k] += v.generated[k];
            totals.tonnes += m;
            totals.total += v.total;
            double t;
            if (b == n) {
                // The batch whose number equals the batch count is put in the waybill's minute,
                // with the seconds of the batch before it: after 09:59:13 a 10:00 waybill gives
                // 10:00:13.
                double sec = std::round(std::fmod(previous < 0 ? previous + 86400 : previous, 60.0));
                if (sec >= 60) sec = 0;
                t = T + sec;
            } else {
                // Up to five random seconds on top of the even spacing.
                t = first + (i - 1) * gap + 5 * ctx.random.next01();
            }
            const BatchTime text = batchTimeText(t);
            v.time = text.print;
            previous = t;
            L = t >= 86400 ? t - 86400 : t;
            lastTime = text.print;
            // Printed before it is stored, so a batch that cannot be written is not in the table
            // either; those before it stay.
            if (!print.batch(v, i == 1)) {
                failed();
                finish();
                return result;
            }
            QVariantMap rec = client;
            rec[QStringLiteral("date")] = dateText;
            rec[QStringLiteral("time")] = text.record;
            rec[QStringLiteral("bno")] = QStringLiteral("%1").arg(N, 4);
            rec[QStringLiteral("on4")] = b;
            rec[QStringLiteral("sno")] = p;
            rec[QStringLiteral("cno")] = car;
            rec[QStringLiteral("m3")] = QVariant::fromValue(m);
            for (size_t k = 0; k < materials.size(); ++k) {
                rec[QString::fromLatin1(materials[k].setField)] = QVariant::fromValue(v.set[k]);
                rec[QString::fromLatin1(materials[k].generatedField)] = QVariant::fromValue(v.generated[k]);
            }
            rec[QStringLiteral("gtot")] = QVariant::fromValue(v.total);
            rec[QStringLiteral("type")] = design.type;
            if (!unit2) {
                const char* temps[5] = {"gdon", "ghon", "gaon", "grdon", "on1"};
                for (int k = 0; k < 5; ++k) rec[QString::fromLatin1(temps[k])] = v.temperatures[k];
            }
            // Position and count in one number: batch 3 of 8 is 308.
            rec[QStringLiteral("bcnt")] = i * 100 + n;
            // The same for all batches of a load; rewritePrintFile finds the end of a load by its
            // change.
            rec[QStringLiteral("ptgr")] = ordinal;
            records->appendRecord(rec);
            totals.lastWithinLoad = b;
            ++b;
            ++N;
            ++result.batches;
        }
        if (!print.loadTotal(totals)) {
            failed();
            finish();
            return result;
        }
        // Makes the next load start again at the bno setting.
        b = 0;
        using namespace slot;
        const auto addTo = [](tables::Cursor& c, const char* field, const Decimal& v) {
            c.replace(QString::fromLatin1(field), QVariant::fromValue(c.number(QString::fromLatin1(field)) + v));
        };
        const auto& wsum = totals.generated;
        if (!unit2) {
            // Grouped by type text, so codes with the same type share a row, which keeps the sno
            // of the first. Loads without a design gather under an empty type.
            if (!hab->locate([&](const tables::Cursor& c) { return c.trimmed(u"type") == design.type; }))
                hab->appendRecord({{QStringLiteral("sno"), p}, {QStringLiteral("type"), design.type}});
            const std::pair<const char*, Decimal> habSums[] = {
                {"m3", totals.tonnes}, {"g1", wsum[G1]}, {"g2", wsum[G2]}, {"g3", wsum[G3]}, {"g4", wsum[G4]},
                {"g5", wsum[G5]},      {"s1", wsum[RC]}, {"d1", wsum[D]},  {"f1", wsum[F]},  {"a1", wsum[AP]},
                {"fa1", wsum[FA]},     {"ae1", wsum[AD]}, {"vt1", wsum[SMA]}};
            for (const auto& [f, v] : habSums) addTo(*hab, f, v);
            dayhab.goTop();
            const std::pair<const char*, Decimal> daySums[] = {
                {"tm3", totals.tonnes}, {"hg1", wsum[G1]}, {"hg2", wsum[G2]}, {"hg3", wsum[G3]}, {"hg4", wsum[G4]},
                {"hg5", wsum[G5]},      {"hs1", wsum[RC]}, {"hd1", wsum[D]},  {"hf1", wsum[F]},  {"ha1", wsum[AP]},
                {"hsm1", zero},         {"hfa1", wsum[FA]}, {"hae1", wsum[AD]}, {"hvt1", wsum[SMA]}, {"tt5", totals.total}};
            for (const auto& [f, v] : daySums) addTo(dayhab, f, v);
        } else {
            dayhab.goTop();
            // For unit 2 hae1 takes the F2 sum and hvt1 the W1 sum; the day totals below must read
            // them back by the same mapping.
            const std::pair<const char*, Decimal> daySums[] = {
                {"tm3", totals.tonnes}, {"hg1", wsum[G1]}, {"hg2", wsum[G2]}, {"hg3", wsum[G3]}, {"hs1", wsum[S1]},
                {"hd1", zero},          {"hf1", wsum[F1]}, {"ha1", wsum[AP2]}, {"hsm1", zero},   {"hfa1", wsum[FA2]},
                {"hae1", wsum[F2]},     {"hvt1", wsum[W1]}, {"tt5", totals.total}};
            for (const auto& [f, v] : daySums) addTo(dayhab, f, v);
        }
        ++ordinal;
        ++result.loads;
    }

    // Loads before the zero row stay in the table and the print file, but no day totals are
    // printed and dtot_time is left as it was.
    if (stopRow) {
        print.close();
        finish();
        ctx.prompter().tell(kStopTitle,
                            QStringLiteral("%1번 자료의 시간 또는 출하량이 0 입니다. 그 앞 자료까지만 생성했습니다.").arg(*stopRow),
                            prompt::Icon::Stop);
        result.end = RunEnd::Stopped;
        return result;
    }
    if (!anyLoad) {
        print.close();
        finish();
        result.end = RunEnd::Empty;
        return result;
    }
    tables::Cursor& etc = areaOrFail(ctx, area::Etc, QStringLiteral("ETC"));
    etc.goTop();
    if (!etc.eof()) etc.replace(u"dtot_time", lastTime);
    bool written = true;
    if (ctx.prompter().confirm(QStringLiteral("합계인쇄"), QStringLiteral("합계를 인쇄 할까요?"))) {
        DayTotals totals;
        using namespace slot;
        if (!unit2) {
            hab->scan([&](tables::Cursor& c) {
                DayTotals::TypeRow r;
                r.type = c.trimmed(u"type");
                r.tonnes = c.number(u"m3");
                // Follows the print slots of kUnit1, where filler comes before dust, so f1 stands
                // before d1.
                const char* f[12] = {"g1", "g2", "g3", "g4", "g5", "s1", "f1", "d1", "a1", "fa1", "ae1", "vt1"};
                for (int k = 0; k < 12; ++k) r.sums[k] = c.number(QString::fromLatin1(f[k]));
                totals.types.append(r);
            });
        }
        dayhab.goTop();
        totals.tonnes = dayhab.number(u"tm3");
        // N is already the number of the next batch.
        totals.batches = N - 1;
        totals.total = dayhab.number(u"tt5");
        const char* f1[12] = {"hg1", "hg2", "hg3", "hg4", "hg5", "hs1", "hf1", "hd1", "ha1", "hfa1", "hae1", "hvt1"};
        // Print slot order of unit 2: the slots after hf1 are read from hae1 and hvt1, where the
        // load loop put them.
        const char* f2[12] = {"hg1", "hg2", "hg3", "hg4", "hg5", "hs1", "hf1", "hae1", "hvt1", "ha1", "hfa1", "hd1"};
        for (int k = 0; k < 12; ++k) totals.sums[k] = dayhab.number(QString::fromLatin1(unit2 ? f2[k] : f1[k]));
        written = print.dayTotals(totals);
    } else {
        written = print.shortClosing();
    }
    // Closing is tested as well, so a file that fails only at the end is still reported as a
    // failure.
    if (!written || !print.close()) {
        failed();
        finish();
        return result;
    }
    finish();
    return result;
}

}  // namespace process

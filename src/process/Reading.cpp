/*
 * Fetches a day's waybills by SQL, passes them through a local copy table and writes them to
 * SUPPAN as numbered load rows. openReading or openSetUp must have opened SUPPAN first, since the
 * other functions find it by its alias. readDay runs the whole path: set the work date, query,
 * fill the copy, add the test batch, then split each waybill into its main and mortar rows. The
 * copy is open only while readDay runs; the rows in SUPPAN are what remains.
 */
#include "process/Reading.h"

#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "process/ProductionUnit.h"
#include "process/SetUp.h"
#include "shell/Connect.h"

#include <memory>

namespace process {
namespace {

constexpr int kReadCopyArea = 61;
const QString kTitle = QStringLiteral("자료 확인");

// Throws when SUPPAN is not open, which is also the case after openDayTable has taken its rows and
// closed it.
tables::Table& suppanOf(AppContext& ctx)
{
    tables::Table* t = ctx.data().table(kSuppanAlias);
    if (!t) throw tables::Error(QStringLiteral("SUPPAN 작업 테이블이 열려 있지 않습니다."), tables::errors::File);
    return *t;
}

// "07:30:15" becomes "0730". An hour of one digit gives a shorter text, "7:30" becoming "730",
// which testBatchTime turns away.
QString hhmm(const QString& time)
{
    QString t = time;
    t.remove(u':');
    t.remove(u' ');
    return t.left(4);
}

// The statement of the day's query for the unit; the products table is the sales
// database's of the routine in force.
QString dayQuery(AppContext& ctx, const sql::Connection& c)
{
    // Companies 0 and 1 use the first connection routine's settings, other numbers the second's.
    const shell::Routine routine = ctx.state.company2 == 1 || ctx.state.company2 == 0 ? shell::Routine::Connect
                                                                                        : shell::Routine::Connect1;
    const QString sales = shell::routineSettings(ctx.folder, routine).sales;
    const QString products = c.dialect().qualifiedName(sales, QStringLiteral("tovr140"));
    // The two units share the day's products between them: the same pattern is matched for unit 2
    // and negated otherwise. coalesce is needed because a null kind would satisfy neither test and
    // its loads would reach no unit.
    const QString kind = ctx.state.hogi == u"2" ? QStringLiteral("like") : QStringLiteral("not like");
    // A null chek counts as 0 and is kept; compared directly with the deleted mark it would drop
    // out. Only the table name and the operator are put into the text, the values are bound. The
    // order by time matters: readDay takes the first row for the first truck.
    return QStringLiteral("select * from songjang where date = ?day and coalesce(chek, 0) <> ?deleted and bcode in "
                          "(select d14_code from %1 where coalesce(혼합물종류, '') %2 ?cold) order by time")
        .arg(products, kind);
}

}  // namespace

tables::Cursor& openReading(AppContext& ctx)
{
    const QString name = settingsTable(ctx.state.hogi, kSuppanAlias);
    // SUPPAN goes back into the area it already had, or into a free one when it is not open. The
    // area is closed first so that the exclusive opening does not meet its own earlier handle.
    int at = ctx.data().areaOf(kSuppanAlias);
    if (at <= 0) at = ctx.data().firstFreeArea();
    ctx.data().close(at);
    tables::Table& t = ctx.data().openTable(at, kSuppanAlias, ctx.folder.resolve(name), tables::OpenMode::Exclusive);
    t.zap();
    setReadingOrder(ctx, 1);
    return t;
}

// A value other than 2 gives the time order. There a row from addReadingRow sorts last, as its
// TIME "9999" is above any real time.
void setReadingOrder(AppContext& ctx, int order)
{
    tables::Table& t = suppanOf(ctx);
    const int time = t.field(u"TIME"), bhap = t.field(u"BHAP"), bcode = t.field(u"BCODE");
    if (order == 2)
        t.setOrder([=](const tables::Cursor& c) {
            return c.value(bhap).toString() + c.value(bcode).toString() + c.value(time).toString();
        });
    else
        t.setOrder([=](const tables::Cursor& c) {
            return c.value(time).toString() + c.value(bhap).toString() + c.value(bcode).toString();
        });
    t.goTop();
}

// Puts the batch 770 to 790 seconds before the truck, the spread coming from one random draw. For
// "07:30" and a draw of 0.5: 27000 - 780 = 26220 seconds, which is 7 hours and 17 whole minutes,
// so "0717".
QString testBatchTime(AppContext& ctx, const QString& firstTime)
{
    const QString t = hhmm(firstTime);
    if (t.size() < 4) return {};
    bool okH = false, okM = false;
    const int hh = t.left(2).toInt(&okH), mm = t.right(2).toInt(&okM);
    if (!okH || !okM) return {};
    const int truck = hh * 3600 + mm * 60;
    // Keeps the result on the same day. Times are whole minutes, so the earliest truck let through
    // is at 00:14, 840 seconds, and taking off 790 still leaves a positive time.
    if (truck <= 13 * 60) return {};
    const double v = truck - (770.0 + 20.0 * ctx.random.next01());
    const int hours = int(v / 3600);
    const int minutes = int((v - hours * 3600) / 60);
    return QStringLiteral("%1%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

ReadResult readDay(AppContext& ctx, const QDate& day)
{
    ReadResult out;
    // The work date changes and SUPPAN is emptied before the query, so a failure cannot leave
    // another day's loads under the new date.
    setWorkDate(ctx, day);
    tables::Table& suppan = suppanOf(ctx);
    suppan.zap();
    const QString dayText = day.toString(QStringLiteral("yyyy.MM.dd"));

    const int h = ctx.state.nhnd1;
    sql::Connection* c = ctx.sql().connection(h);
    std::unique_ptr<tables::MemoryCursor> rows;
    if (!c || c->select(dayQuery(ctx, *c),
                        QVariantMap{{QStringLiteral("day"), day}, {QStringLiteral("deleted"), 1},
                                    {QStringLiteral("cold"), QStringLiteral("%상온%")}},
                        rows) != sql::Done) {
        // Without a connection there are no driver lines to show, so the session's last error for
        // that handle is used.
        ctx.prompter().tell(kTitle, c ? c->driverLines() : ctx.sql().lastError(h), prompt::Icon::Stop);
        return out;
    }

    // The copy keeps whole texts: it has the fixed widths of the waybill columns.
    const QString copyName = readCopyTable(ctx.state.hogi);
    ctx.data().close(kReadCopyArea);
    // The copy is erased and made anew each time, so no rows or columns of an earlier reading
    // survive.
    ctx.folder.erase(copyName);
    ensureFromDefinition(ctx, copyName);
    tables::Table& copy = ctx.data().openTable(kReadCopyArea, QString(), ctx.folder.resolve(copyName),
                                               tables::OpenMode::Exclusive);
    copy.appendFrom(*rows);
    copy.goTop();
    if (copy.eof()) {
        ctx.data().close(kReadCopyArea);
        ctx.prompter().tell(kTitle, ctx.state.hogi + QStringLiteral(" 출하 해당일자(") + dayText +
                                        QStringLiteral(") 데이타가 없습니다!!\r\r"));
        return out;
    }

    // Relies on the copy standing on its first row, the earliest truck.
    const QString testTime = testBatchTime(ctx, copy.text(u"time"));
    if (testTime.isEmpty())
        ctx.prompter().tell(kTitle, QStringLiteral("첫 차 시간이 00:13 이전이라 생산시험 배치를 넣지 않았습니다."));
    else
        copy.appendRecord({{QStringLiteral("date"), day},
                           {QStringLiteral("time"), testTime},
                           {QStringLiteral("bcode"), kTestBatchCode},
                           {QStringLiteral("bhap"), kTestBatchText},
                           {QStringLiteral("cno"), QStringLiteral("    ")},
                           {QStringLiteral("cono"), 0},
                           {QStringLiteral("lube"), QVariant::fromValue(Decimal(20, 1))}});

    // Stays empty when PP is not open; there is no fallback to set 1 here.
    QString set;
    if (tables::Cursor* pp = ctx.data().area(area::Pp)) {
        pp->goTop();
        set = pp->trimmed(u"sx");
    }
    int n = 1;
    const QString hogi = ctx.state.hogi;
    copy.scan([&](tables::Cursor& r) {
        const int chek = r.integer(u"chek");
        // Mark 1 is already excluded by the query; mark 5 is dropped only here. Skipped rows use
        // up no number.
        if (chek == 1 || chek == 5) return;
        const QString time = hhmm(r.text(u"time"));
        const Decimal lube = r.number(u"lube"), mortar = r.number(u"mollube");
        const QVariantMap client{{QStringLiteral("scode"), r.text(u"scode")}, {QStringLiteral("saho"), r.text(u"saho")},
                                 {QStringLiteral("hcode"), r.text(u"hcode")}, {QStringLiteral("hyun"), r.text(u"hyun")}};
        QVariantMap main = client;
        main[QStringLiteral("MSX")] = set;
        main[QStringLiteral("NO")] = n++;
        main[QStringLiteral("DATE")] = day;
        main[QStringLiteral("TIME")] = time;
        main[QStringLiteral("SNO")] = r.trimmed(u"bcode");
        main[QStringLiteral("BCODE")] = r.trimmed(u"bcode");
        // A load of 10 with 1.5 of mortar gives a main row of 8.5 and a mortar row of 1.5. The
        // total adds the undivided 10, so it agrees with the sum of the rows.
        main[QStringLiteral("LUBE")] = QVariant::fromValue(lube - mortar);
        main[QStringLiteral("CNO")] = r.text(u"cno");
        main[QStringLiteral("BHAP")] = r.text(u"bhap");
        main[QStringLiteral("bno")] = hogi;
        suppan.appendRecord(main);
        out.total += lube;
        if (mortar > Decimal()) {
            // The mortar row has the same client, time and code but takes its text from m_bhap,
            // and gets no MSX, SNO or CNO.
            QVariantMap part = client;
            part[QStringLiteral("NO")] = n++;
            part[QStringLiteral("DATE")] = day;
            part[QStringLiteral("TIME")] = time;
            part[QStringLiteral("BCODE")] = r.trimmed(u"bcode");
            part[QStringLiteral("LUBE")] = QVariant::fromValue(mortar);
            part[QStringLiteral("BHAP")] = r.text(u"m_bhap");
            part[QStringLiteral("bno")] = hogi;
            suppan.appendRecord(part);
        }
    });
    ctx.data().close(kReadCopyArea);
    out.read = true;
    // n is the next free number, so one less is the count of rows written, mortar rows and test
    // batch included.
    out.rows = n - 1;
    suppan.goTop();
    return out;
}

void addReadingRow(AppContext& ctx)
{
    tables::Table& t = suppanOf(ctx);
    t.appendRecord({{QStringLiteral("TIME"), QStringLiteral("9999")}});
}

}  // namespace process

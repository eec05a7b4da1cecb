// Trip statistics benchmark: 차량운행현황 over a month of 20,000 waybills and 300
// vehicles (the views read again, joined, grouped and written to its table), against a
// bare SQLite GROUP BY of the same rows in the same run.
// trip_stats_bench [rounds]
#include "BenchSupport.h"
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"
#include "readymix/VehicleStats.h"
#include "shell/LocalData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using bench::fail;

// Seeds vehicles and waybills, then times the statistics routine through the application context
// and, on a second raw SQLite connection to the same file, two bare statements: a grouped join and
// a plain read of the month. A last loop times the requery of the period view alone, so the report
// can show the ratio with and without it. Each figure is the fastest of its own series, so the
// time left after subtracting the requery is an estimate and not a measured run.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir station;
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(9, 0)));
    AppContext ctx(station.path(), prompter, clock);
    initialize(ctx.state, Edition::Status, clock.today(), 1);
    ctx.state.jepum_jong = 1;
    ctx.state.nhnd1 = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Shipment);
    if (ctx.state.nhnd1 <= 0) return fail(ctx.sql().lastError());
    sql::Connection* db = ctx.sql().connection(ctx.state.nhnd1);
    db->begin();
    // Numbers are padded to four digits, 0001 to 0300, and the waybills format theirs the same
    // way, because the join compares them as text.
    for (int car = 1; car <= 300; ++car)
        db->execute(QStringLiteral("insert into car (cno, name, belong, bincar, cellphone) values (?c, '김기사', 10, 12, '010')"),
                    QVariantMap{{QStringLiteral("c"), QStringLiteral("%1").arg(car, 4, 10, QChar(u'0'))}});
    // Vehicle numbers run to 310 but only 300 vehicles exist, so waybills for 0301 to 0310 drop
    // out of the join: number 300 gives 0301. Days cover the 1st to the 26th. The tens are tested
    // before the seventeens, so number 170 gets chek 1 and number 17 gets 5.
    for (int cono = 1; cono <= 20000; ++cono)
        db->execute(QStringLiteral("insert into songjang (date, code, cono, hon, cno, name, lube, chek, bno) "
                                   "values (?d, 1, ?n, 0, ?c, '김기사', 6.5, ?k, 1)"),
                    QVariantMap{{QStringLiteral("d"), QDate(2026, 12, 1 + cono % 26)},
                                {QStringLiteral("n"), cono},
                                {QStringLiteral("c"), QStringLiteral("%1").arg(1 + cono % 310, 4, 10, QChar(u'0'))},
                                {QStringLiteral("k"), cono % 10 == 0 ? 1 : cono % 17 == 0 ? 5 : 0}});
    if (!db->commit()) return fail(db->lastError());
    // The views are opened after the commit, so they start on the complete month.
    for (const char* a : {"im_car", "chul_song", "A_송장누계"}) shell::openView(ctx, *shell::viewByAlias(QString::fromUtf8(a)));

    QElapsedTimer t;
    double best = 1e9;
    int rows = 0;
    for (int i = 0; i < rounds; ++i) {
        t.restart();
        readymix::차량운행현황(ctx);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        // Read after the time is taken, so counting the rows does not add to the figure.
        rows = ctx.data().area(readymix::kTripStatsAlias)->visibleCount();
    }

    sqlite3* s = nullptr;
    const QByteArray file = ctx.folder.resolve(sql::embeddedFileName(sql::Database::Shipment)).toUtf8();
    if (sqlite3_open(file.constData(), &s) != SQLITE_OK) return fail(QStringLiteral("sqlite3_open"));
    double bareBest = 1e9, sum = 0;
    // The inner join leaves out vehicles without waybills. The fourth column counts trips of the
    // 26th, the day the fixed clock is set to, because SQLite yields 1 or 0 for a comparison.
    const char* grouped =
        "select c.cno, c.name, c.cellphone, sum(s.date = '2026-12-26'), count(*), sum(s.lube), c.bincar, c.rem, c.belong"
        " from car c join songjang s on s.cno = c.cno where s.date between '2026-12-01' and '2026-12-31'"
        " and s.chek not in (1, 5) group by c.cno order by c.cno";
    for (int i = 0; i < rounds; ++i) {
        t.restart();
        sqlite3_stmt* st = nullptr;
        // Preparing is inside the timed part, so each round pays for parsing and planning as well
        // as for the rows. Column 5 in the loop below counts from zero and is the sum of lube.
        sqlite3_prepare_v2(s, grouped, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_double(st, 5);
        sqlite3_finalize(st);
        bareBest = std::min(bareBest, t.nsecsElapsed() / 1e6);
    }
    // The floor of the view's re-read: its own statement stepped bare, every cell read once.
    double floorBest = 1e9;
    const char* view = "select * from songjang where date between '2026-12-01' and '2026-12-31' order by date, hon, cono";
    for (int i = 0; i < rounds; ++i) {
        t.restart();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s, view, -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < n; ++c) {
                // The type is asked before the value is read, because SQLite leaves it undefined
                // after a conversion. Text is only measured in bytes and numbers are fetched as
                // doubles, so the loop stays near the least work a full read needs.
                const int type = sqlite3_column_type(st, c);
                if (type == SQLITE_TEXT) sum += sqlite3_column_bytes(st, c) > 0;
                else if (type != SQLITE_NULL) sum += sqlite3_column_double(st, c) > 0;
            }
        sqlite3_finalize(st);
        floorBest = std::min(floorBest, t.nsecsElapsed() / 1e6);
    }
    // Both loops finalize their statements, as sqlite3_close() requires; with one still open it
    // would return busy and keep the connection.
    sqlite3_close(s);
    // The share of the period view's re-read (every column of the month's waybills).
    double viewBest = 1e9;
    for (int i = 0; i < rounds; ++i) {
        t.restart();
        // The routine's own time includes a re-read of this view, so timing it alone shows how
        // much of the total is reading and how much is joining, grouping and writing.
        shell::requery(ctx, QStringLiteral("A_송장누계"));
        viewBest = std::min(viewBest, t.nsecsElapsed() / 1e6);
    }
    // The checksum mixes the lube totals of the grouped rounds with the count of non-empty cells
    // from the bare read, so it also grows with the number of rounds.
    std::printf("trip statistics: 차량운행현황 %.2f ms (%d vehicles; of it the period view's re-read %.2f ms), "
                "bare GROUP BY %.2f ms, ratio %.2f, without the re-read %.2f; the view's statement stepped bare "
                "%.2f ms (%.2f) (checksum %.0f)\n",
                best, rows, viewBest, bareBest, best / bareBest, (best - viewBest) / bareBest, floorBest,
                floorBest / bareBest, sum);
    return 0;
}

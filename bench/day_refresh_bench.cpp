// Day-refresh benchmark: tot_yejung over a day of 500 plans and 2,000 waybills, and
// over one of 2,000 plans and 8,000 waybills, each against a bare read of the same
// rows through the SQLite C API in the same run.
// day_refresh_bench [rounds]
#include "BenchSupport.h"
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "shipment/DayTotals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using bench::fail;

namespace {

// Every column of every row of a statement, read as the engine gives it.
double readAll(sqlite3* s, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s, sql, -1, &st, nullptr);
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            // Text adds its length in bytes and other values add their number, with NULL counting
            // as 0. Each column is thus fetched whatever its type, and the sum gives the caller
            // something to print.
            if (sqlite3_column_type(st, i) == SQLITE_TEXT) sum += sqlite3_column_bytes(st, i);
            else sum += sqlite3_column_double(st, i);
        }
    sqlite3_finalize(st);
    return sum;
}

}  // namespace

// Builds one day of data in a temporary folder, times tot_yejung on it, then times the bare read
// of the same file and prints both. Returns 0, or 1 after printing the error.
int measure(int plans, int waybills, int rounds)
{
    QTemporaryDir station;
    ScriptedPrompter prompter;
    // The clock stands on the date the rows below carry, so the context's today and the stored
    // data agree.
    FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(9, 0)));
    AppContext ctx(station.path(), prompter, clock);
    initialize(ctx.state, Edition::Ribbon, clock.today(), 1);
    ctx.state.nhnd1 = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Shipment);
    if (ctx.state.nhnd1 <= 0) return fail(ctx.sql().lastError());
    const QDate day(2026, 12, 26);
    sql::Connection* db = ctx.sql().connection(ctx.state.nhnd1);
    // The rows go in as one transaction, and commit must succeed before the second connection
    // further down can read them.
    db->begin();
    for (int code = 1; code <= plans; ++code)
        db->execute(QStringLiteral("insert into yejung (법인코드, 공장코드, code, hon, date, scode, saho, hcode, hyun, bcode, bhap, "
                                   "ye, ch, jan, nuge) values ('179', '001', ?c, 0, ?d, 'A001', '한국건설', '001', "
                                   "'시청현장', '0101', '밀입도', 100, 40, 60, 4)"),
                    QVariantMap{{QStringLiteral("c"), code}, {QStringLiteral("d"), day}});
    // The waybills are dealt out to the plans in turn. With 2,000 waybills and 500 plans each plan
    // gets four: 4 loads of 10 make the 40 stored in ch, leaving 60 of 100 in jan, with 4 in nuge.
    // The larger run keeps the same four to one, so the plan rows fit both. Each tenth waybill has
    // chek set to 1.
    for (int cono = 1; cono <= waybills; ++cono)
        db->execute(QStringLiteral("insert into songjang (date, code, cono, hon, 법인코드, 공장코드, scode, saho, hyun, bcode, "
                                   "bhap, cno, name, time, lube, chek) values (?d, ?c, ?n, 0, '179', '001', 'A001', '한국건설', "
                                   "'시청현장', '0101', '밀입도', '1234', '김기사', '1000', 10, ?k)"),
                    QVariantMap{{QStringLiteral("d"), day}, {QStringLiteral("c"), 1 + cono % plans}, {QStringLiteral("n"), cono},
                                {QStringLiteral("k"), cono % 10 == 0 ? 1 : 0}});
    if (!db->commit()) return fail(db->lastError());

    shipment::DayTotals shown;
    QElapsedTimer t;
    double best = 1e9;
    // The fastest round counts, which leaves out disturbance from other work on the machine and
    // the slower first pass.
    for (int i = 0; i < rounds; ++i) {
        t.restart();
        if (!shipment::tot_yejung(ctx, shown)) return fail(db->lastError());
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }

    sqlite3* s = nullptr;
    // A second connection to the same database file, opened beside the context's own. sqlite3_open
    // expects the path in UTF-8.
    const QByteArray file = ctx.folder.resolve(sql::embeddedFileName(sql::Database::Shipment)).toUtf8();
    if (sqlite3_open(file.constData(), &s) != SQLITE_OK) return fail(QStringLiteral("sqlite3_open"));
    double bareBest = 1e9, sum = 0;
    for (int i = 0; i < rounds; ++i) {
        // readAll prepares its statement afresh on each call, so preparing is part of the bare
        // time. The date in the text must match day above.
        t.restart();
        sum += readAll(s, "select * from songjang where date = '2026-12-26' and hon = 0");
        sum += readAll(s, "select * from yejung where date = '2026-12-26' and hon = 0 order by code, 법인코드, 공장코드");
        bareBest = std::min(bareBest, t.nsecsElapsed() / 1e6);
    }
    sqlite3_close(s);
    // The checksum adds up over the rounds, so it can be compared only between runs with the same
    // number of rounds.
    std::printf("day refresh, %d plans, %d waybills: tot_yejung %.2f ms (%d loads, %s planned), bare read %.2f ms, "
                "ratio %.2f (checksum %.0f)\n",
                plans, waybills, best, shown.loads, qPrintable(shown.ye.toString(2)), bareBest, best / bareBest, sum);
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The smaller day gets the full number of rounds and the larger one a quarter: the default 20
    // gives 20 and 5, and an argument of 3 gives 3 and 1. Bad or negative input becomes 1.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (measure(500, 2000, rounds) != 0) return 1;
    return measure(2000, 8000, std::max(1, rounds / 4));
}

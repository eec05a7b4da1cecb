// Issue benchmark: a day of N loads through SONG_PRT on an embedded shipment file,
// against the bare SQLite statements a load needs (the plan update and the waybill
// insert in one transaction) on a file of the same schema. For each day size it prints
// the time per load over the whole day and over its last 100 loads (the day at its
// full size), the statements per load besides begin and commit, and the ratio.
// issue_bench [loads ...]   (default 100 400 1600 2000)
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"
#include "shell/LocalTables.h"
#include "waybill/UnitOneIssue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// True means the statement ran. On failure the engine allocates the message itself, so it has to
// go back through sqlite3_free once it is printed.
bool exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s\n", err);
    sqlite3_free(err);
    return false;
}

// Times are milliseconds per load. lastMs averages the tail only, while bareMs averages the whole
// day, so both ratios printed by main share one denominator. ok stays false until measure reaches
// its end, which is how an early return shows as a failure.
struct Measured {
    double issueMs = 0, lastMs = 0, bareMs = 0, statements = 0;
    bool ok = false;
};

// Every call builds its own temporary folders and files, so one day size never starts with rows
// left by another. Expects loads of at least 1, since the averages divide by it.
Measured measure(int loads)
{
    Measured out;
    // Returns a copy of out while ok is still false, so a failing step can print its text and
    // leave in one return statement.
    auto fail = [&](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return out;
    };

    // Declared before ctx and therefore destroyed after it: the folder is removed only once the
    // context that uses it is gone.
    QTemporaryDir station;
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(9, 0)));
    AppContext ctx(station.path(), prompter, clock);
    initialize(ctx.state, Edition::Ribbon, clock.today(), 1);
    ctx.state.송장인쇄 = 1;
    // The stub reports success without doing anything, so no report output enters the time of a
    // load.
    ctx.printReport = [](AppContext&, const QString&, tables::Cursor&, bool) { return true; };
    ctx.state.nhnd = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Sales);
    ctx.state.nhnd1 = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Shipment);
    if (ctx.state.nhnd <= 0 || ctx.state.nhnd1 <= 0) return fail(ctx.sql().lastError());
    const QDate day(2026, 12, 26);
    // Codes 1 to 3 are the plans that the loop below addresses with 1 + i % 3. Each insert has to
    // report exactly one row, otherwise the run stops before anything is timed.
    for (int code = 1; code <= 3; ++code)
        if (ctx.sql().execute(ctx.state.nhnd1,
                              QStringLiteral("insert into yejung (법인코드, 공장코드, code, hon, date, scode, saho, hcode, hyun, "
                                             "bcode, ye, ch, jan, nuge) values ('179', '001', ?c, 0, ?d, 'A001', '한국건설', "
                                             "'001', '시청현장', '0101', 9000, 0, 9000, 0)"),
                              QVariantMap{{QStringLiteral("c"), code}, {QStringLiteral("d"), day}}) != 1)
            return fail(ctx.sql().lastError(ctx.state.nhnd1));
    // Its code 0101 is the bcode that the plans and the queue row carry.
    ctx.sql().execute(ctx.state.nhnd, QStringLiteral("insert into tovr140 (d14_code, d14_name, misize, mimate, honhwa) "
                                                     "values ('0101', '밀입도', '13mm', 'AP-3', '석회석분')"));
    for (const char* alias : {"chul_yejung", "chul_song", "im_car"}) shell::openView(ctx, *shell::viewByAlias(QString::fromUtf8(alias)));
    // The table is created if needed before it is opened, and the area number matters: area 1 is
    // fetched again below as the queue.
    auto local = [&](int area, const QString& alias, const QString& name) {
        shell::ensureLocalTable(ctx.folder, *shell::localTable(name));
        ctx.data().openTable(area, alias, ctx.folder.resolve(name + QStringLiteral(".DBF")), tables::OpenMode::Shared);
    };
    local(1, QStringLiteral("ch_ip1"), QStringLiteral("madbf\\ch_ip1"));
    local(9, QStringLiteral("hoching"), QStringLiteral("MADBF\\HOCHING"));
    local(14, QStringLiteral("song_prt"), QStringLiteral("SODBF\\SONG_PRT"));

    // The bare statements on a file of the same schema.
    QTemporaryDir bare;
    // A second context with its own folder, so the bare statements never touch the file that the
    // issue writes to.
    AppContext other(bare.path(), prompter, clock);
    const int h = sql::connectEmbedded(other.sql(), other.folder, sql::Database::Shipment);
    if (h <= 0) return fail(other.sql().lastError());
    other.sql().execute(h, QStringLiteral("insert into yejung (법인코드, 공장코드, code, hon, date, ye, ch, jan, nuge) "
                                          "values ('179', '001', 1, 0, '2026-12-26', 9000, 0, 9000, 0), "
                                          "('179', '001', 2, 0, '2026-12-26', 9000, 0, 9000, 0), "
                                          "('179', '001', 3, 0, '2026-12-26', 9000, 0, 9000, 0)"));
    const QByteArray file = other.folder.resolve(sql::embeddedFileName(sql::Database::Shipment)).toUtf8();
    // Connecting was needed only to get the file and its plans in place. It is closed here and
    // opened again directly, so the bare loop runs without the connection layer.
    other.sql().disconnect(h);
    sqlite3* s = nullptr;
    if (sqlite3_open(file.constData(), &s) != SQLITE_OK) return fail(QStringLiteral("sqlite3_open"));
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* in = nullptr;
    // SQLite computes the right-hand sides from the row as it was before the update, which is why
    // jan repeats ch + ?1 instead of reading the new ch. With ye 9000 and ch 0, a load of 12.5
    // gives ch 12.5 and jan 8987.5; the next load on that plan gives 25 and 8975.
    sqlite3_prepare_v2(s, "update yejung set nuge = nuge + 1, ch = round(ch + ?1, 2), jan = round(ye - (ch + ?1), 2), "
                          "f_time = ?2 where date = '2026-12-26' and hon = 0 and code = ?3 and 법인코드 = '179' and 공장코드 = '001'",
                       -1, &up, nullptr);
    // Both statements are prepared once, ahead of the loop, so parsing is not part of the bare
    // time.
    sqlite3_prepare_v2(s, "insert into songjang (date, code, cono, hon, 법인코드, 공장코드, cno, time, lube, chek) "
                          "values ('2026-12-26', ?1, ?2, 0, '179', '001', ?3, ?4, ?5, 0)",
                       -1, &in, nullptr);
    // A failed prepare leaves its statement pointer null, so testing the pointers covers both
    // calls.
    if (!up || !in) return fail(QString::fromUtf8(sqlite3_errmsg(s)));
    // Each issue is followed by its bare counterpart, so that both see the machine alike.
    sql::Connection* db = ctx.sql().connection(ctx.state.nhnd1);
    tables::Cursor* queue = ctx.data().area(1);
    // Reset after the setup, so that the inserts and table openings above are not counted as
    // statements of a load.
    db->resetStatementCount();
    QElapsedTimer t;
    // A day shorter than 100 loads is all tail: 40 loads give a tail of 40, while 400 loads start
    // theirs at i = 300.
    const int tail = std::min(loads, 100);
    qint64 issueNs = 0, tailNs = 0, bareNs = 0;
    for (int i = 0; i < loads; ++i) {
        // The same queue record is written afresh for each load, before the clock starts, with
        // cono and s_prt set back to 0.
        queue->go(1);
        queue->replace(u"code", 1 + i % 3);
        queue->replace(u"scode", QStringLiteral("A001"));
        queue->replace(u"bcode", QStringLiteral("0101"));
        // The remainder keeps the number at four digits, from 1000 to 9999.
        queue->replace(u"cno", QStringLiteral("%1").arg(1000 + i % 9000));
        queue->replace(u"name", QStringLiteral("김기사"));
        queue->replace(u"s_lube", QStringLiteral("12.50"));
        queue->replace(u"time", QStringLiteral("%1").arg(1000 + i, 4, 10, QChar(u'0')));
        queue->replace(u"cono", 0);
        queue->replace(u"s_prt", 0);
        ctx.state.ip_pos = 1;
        t.start();
        const waybill::IssueResult r = waybill::SONG_PRT(ctx);
        const qint64 took = t.nsecsElapsed();
        issueNs += took;
        if (i >= loads - tail) tailNs += took;
        // Checked after the time has been taken, so the test and any error text stay outside the
        // measurement.
        if (r.status != waybill::IssueStatus::Issued) return fail(QStringLiteral("load %1: %2").arg(i).arg(r.error));

        // The bare time runs from begin to commit and includes binding the values.
        t.start();
        if (!exec(s, "begin immediate")) return fail(QStringLiteral("begin"));
        const QByteArray time = QByteArray::number(1000 + i);
        sqlite3_bind_double(up, 1, 12.5);
        // The text lives only for this pass of the loop, so SQLite is told to copy it; the literal
        // bound below as ?3 is static and needs no copy.
        sqlite3_bind_text(up, 2, time.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(up, 3, 1 + i % 3);
        sqlite3_step(up);
        // A statement that has been stepped must be reset before it can be bound again in the next
        // pass.
        sqlite3_reset(up);
        sqlite3_bind_int(in, 1, 1 + i % 3);
        sqlite3_bind_int(in, 2, i + 1);
        sqlite3_bind_text(in, 3, "1234", -1, SQLITE_STATIC);
        sqlite3_bind_text(in, 4, time.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(in, 5, 12.5);
        if (sqlite3_step(in) != SQLITE_DONE) return fail(QString::fromUtf8(sqlite3_errmsg(s)));
        sqlite3_reset(in);
        if (!exec(s, "commit")) return fail(QStringLiteral("commit"));
        bareNs += t.nsecsElapsed();
    }
    // Converted before dividing so the fraction survives: 7 statements over 2 loads give 3.5.
    const double statements = double(db->statementCount()) / loads;
    // Statements come first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    sqlite3_finalize(up);
    sqlite3_finalize(in);
    sqlite3_close(s);

    out.issueMs = issueNs / 1e6 / loads;
    // Divided by the tail's own length, not by loads.
    out.lastMs = tailNs / 1e6 / tail;
    out.bareMs = bareNs / 1e6 / loads;
    out.statements = statements;
    out.ok = true;
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    // Text that is not a number becomes 0 and is raised to 1, so measure never divides by zero.
    for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {100, 400, 1600, 2000};
    std::printf("%8s %12s %14s %12s %10s %8s %8s\n", "loads", "per load ms", "last 100 ms", "bare ms", "statements",
                "ratio", "last");
    for (int loads : sizes) {
        const Measured m = measure(loads);
        // The first failing size ends the run with exit code 1; rows already printed stay valid.
        if (!m.ok) return 1;
        std::printf("%8d %12.3f %14.3f %12.3f %10.1f %8.2f %8.2f\n", loads, m.issueMs, m.lastMs, m.bareMs, m.statements,
                    m.issueMs / m.bareMs, m.lastMs / m.bareMs);
    }
    return 0;
}

// Copy benchmark: "예정" of 자료읽기 over a month of 20,000 plans in the other plant's
// files, against a bare INSERT INTO yejung SELECT * FROM the attached source on the
// same files in the same run. Target: within 2x the bare statement.
// copy_bench [plans]
#include "BenchSupport.h"
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "tools/CopyFromPlant.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using bench::fail;

namespace {

// Answers Yes to every question.
class YesPrompter : public Prompter {
public:
    prompt::Answer ask(const prompt::Box& box) override
    {
        // Only Yes/No boxes count as questions. Any other box is echoed to stderr and answered Ok,
        // so a message raised during the copy can still be read and does not hold up the run.
        if (box.buttons == prompt::Buttons::YesNo) return prompt::Answer::Yes;
        std::fprintf(stderr, "box: %s %s\n", box.title.toLocal8Bit().constData(), box.text.toLocal8Bit().constData());
        return prompt::Answer::Ok;
    }
    int pick(const prompt::PickList&) override { return -1; }
    int choose(const prompt::Choice&) override { return -1; }
};

// February 2024 has 29 days, the number the plan loop below divides by. Both ends belong to the
// range, so the two dates and the 29 must be changed together.
const QDate kFrom(2024, 2, 1);
const QDate kTo(2024, 2, 29);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which max turns into 1, so at least one plan is
    // made.
    const int plans = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    // Declared before the contexts, so they are destroyed after them: the folders are removed only
    // once the contexts that use their files are gone.
    QTemporaryDir stationDir, otherDir;
    YesPrompter prompter;
    SystemClock clock;
    AppContext station(stationDir.path(), prompter, clock);
    AppContext other(otherDir.path(), prompter, clock);
    // The station's handles go into its state, where copyFromPlant can find them through the
    // context. The other plant's Shipment handle stays in a local variable, as it serves only to
    // fill the source.
    station.state.nhnd = sql::connectEmbedded(station.sql(), station.folder, sql::Database::Sales);
    station.state.nhnd1 = sql::connectEmbedded(station.sql(), station.folder, sql::Database::Shipment);
    const int source = sql::connectEmbedded(other.sql(), other.folder, sql::Database::Shipment);
    for (sql::Database db : {sql::Database::Sales, sql::Database::Quality})
        if (sql::connectEmbedded(other.sql(), other.folder, db) <= 0) return fail(other.sql().lastError());
    if (station.state.nhnd1 <= 0 || source <= 0) return fail(station.sql().lastError() + other.sql().lastError());
    // copyFromPlant is given the station, the kind and the dates but no source. The other plant's
    // folder is therefore named in the station's connection.ini, and the file is closed before use
    // so that its text has left the write buffer.
    QFile ini(stationDir.filePath("connection.ini"));
    if (!ini.open(QIODevice::WriteOnly)) return fail(QStringLiteral("connection.ini"));
    ini.write(QStringLiteral("[sql_연결2]\nembedded_folder=%1\n").arg(otherDir.path()).toUtf8());
    ini.close();

    // A month of plans in the source, spread over its 29 days.
    sql::Connection& src = *other.sql().connection(source);
    // One transaction around the inserts spares SQLite a commit for each row. The COMMIT after the
    // loop is also what makes the rows visible to the station's connection.
    if (src.execute(QStringLiteral("BEGIN")) != sql::Done) return fail(src.lastError());
    for (int i = 0; i < plans; ++i) {
        // Date and code together are unique: the remainder picks the day and the quotient the
        // code. Plan 30 falls on 2 February (30 % 29 = 1) with code 2 (30 / 29 + 1), client C0030
        // and amount 40.50.
        const QVariantMap v{{"date", kFrom.addDays(i % 29)},
                            {"code", i / 29 + 1},
                            {"scode", QStringLiteral("C%1").arg(i % 300, 4, 10, QLatin1Char('0'))},
                            {"saho", QStringLiteral("거래처 %1").arg(i % 300)},
                            {"ye", QString::number(10 + i % 50) + QStringLiteral(".50")}};
        if (src.execute(QStringLiteral("insert into yejung (법인코드, 공장코드, date, code, hon, scode, saho, bcode, bhap, ye, "
                                       "remk) values ('200', '01', ?date, ?code, 1, ?scode, ?saho, 'P01', '밀입도 13', ?ye, "
                                       "'비고 없음')"),
                        v) != sql::Done)
            return fail(src.lastError());
    }
    if (src.execute(QStringLiteral("COMMIT")) != sql::Done) return fail(src.lastError());

    sql::Connection& c = *station.sql().connection(station.state.nhnd1);
    const QString sourceFile = otherDir.filePath("shipment.db");
    // Clears the whole plan table, not just the month. It runs before the timer starts, so the
    // deletion is not part of either measured time.
    auto empty = [&] { return c.execute(QStringLiteral("delete from yejung")) == sql::Done; };

    // The best of five rounds of each, as the machine is shared.
    double bare = 1e18, copy = 1e18, again = 1e18;
    QElapsedTimer t;
    for (int round = 0; round < 5; ++round) {
        // The bare statement: the source attached, every row of the range in one insert.
        if (!empty()) return fail(c.lastError());
        // Attaching and detaching are timed with the insert, since the statement cannot reach the
        // source without them. Detaching also frees the name "bare" for the next round. SELECT *
        // matches columns by position, so both plan tables need the same column order.
        t.restart();
        if (sql::attachFile(c, sourceFile, QStringLiteral("bare")) != sql::Done ||
            c.execute(QStringLiteral("INSERT INTO yejung SELECT * FROM \"bare\".yejung WHERE date >= ?s AND date <= ?e"),
                      QVariantMap{{"s", kFrom}, {"e", kTo}}) != sql::Done ||
            sql::detachFile(c, QStringLiteral("bare")) != sql::Done)
            return fail(c.lastError());
        bare = std::min(bare, t.nsecsElapsed() / 1e6);

        // 예정 into the emptied range, then again over the rows it copied.
        if (!empty()) return fail(c.lastError());
        t.restart();
        if (tools::copyFromPlant(station, tools::CopyKind::Plans, kFrom, kTo) != tools::CopyResult::Copied)
            return fail(QStringLiteral("예정 failed"));
        copy = std::min(copy, t.nsecsElapsed() / 1e6);
        // The table is not emptied this time: the second call meets the rows the first has just
        // copied, and its time is kept apart from that of the empty range.
        t.restart();
        if (tools::copyFromPlant(station, tools::CopyKind::Plans, kFrom, kTo) != tools::CopyResult::Copied)
            return fail(QStringLiteral("예정 failed"));
        again = std::min(again, t.nsecsElapsed() / 1e6);
    }

    std::unique_ptr<tables::MemoryCursor> n;
    c.select(QStringLiteral("select count(*) as n from yejung"), QVariantMap{}, n);
    // The count comes from the state after the last repeated copy. Printed beside the number of
    // plans, it shows whether rows were lost or doubled; -1 means the count gave no result.
    std::printf("copy of %d plans (%d in the station)\n", plans, n ? n->integer(u"n") : -1);
    std::printf("bare INSERT ... SELECT *    %8.1f ms (best of 5)\n", bare);
    std::printf("예정 into an empty range   %8.1f ms   ratio %.2f (target <= 2)\n", copy, copy / bare);
    std::printf("예정 over the copied range %8.1f ms   ratio %.2f\n", again, again / bare);
    return 0;
}

// Plan-grid move benchmark: the selection on a 500-plan day file (the status order set
// again, JAN written, the input rows' values read), beside a bare stable sort of the same
// 500 status keys in the same run.
// plan_grid_bench [rounds]
#include "context/AppContext.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "readymix/Console.h"
#include "shell/ReadymixDayFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    QTemporaryDir station;
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(9, 0)));
    AppContext ctx(station.path(), prompter, clock);
    shell::makeReadymixDayFiles(ctx.folder, clock.today());
    tables::Table& plans = ctx.data().openTable(10, QStringLiteral("chul_yejung"),
                                                ctx.folder.resolve(shell::planDayFile(clock.today())));
    std::vector<std::pair<int, int>> keys;
    // Starts at 2 because the new day file already holds its first plan.
    for (int i = 2; i <= 500; ++i) {
        plans.appendBlank();
        plans.replace(u"code", i);
        // Codes 2, 3, 4, 5 give 2, 1, 0, 3 and then repeat, so neighbouring records never share a
        // status and the sort has real work to do.
        plans.replace(u"chk", (i * 7) % 4);
        plans.replace(u"ye", QStringLiteral("%1.50").arg(i % 90));
        plans.replace(u"ch", QStringLiteral("%1.25").arg(i % 40));
        plans.replace(u"saho", QStringLiteral("거래처%1").arg(i));
        plans.replace(u"hyun", QStringLiteral("현장%1").arg(i));
    }
    // Pairs each status with its record number, read in file order before the status order is set.
    for (int r = 1; r <= plans.recordCount(); ++r)
        plans.readRecord(r, [&](const tables::Cursor& c) { keys.emplace_back(c.integer(u"chk"), r); });
    readymix::setStatusOrder(ctx);

    QElapsedTimer t;
    t.start();
    // Collects a value from each result and is printed at the end, so the compiler cannot drop the
    // measured work.
    long long sink = 0;
    for (int i = 0; i < rounds; ++i) {
        // Jumps 37 records at a time: 1, 38, 75 and so on. As 37 and 500 have no common factor, no
        // record comes up twice within 500 rounds.
        plans.go(1 + (i * 37) % plans.recordCount());
        const readymix::PlanRow row = readymix::selectPlan(ctx);
        for (int unit = 0; unit < 2; ++unit) sink += row.code + row.site.size() + row.load.toString(2).size();
    }
    const double move = double(t.nsecsElapsed()) / rounds / 1000.0;

    t.restart();
    for (int i = 0; i < rounds; ++i) {
        // A fresh copy each round, inside the timed part; sorting the same vector again would
        // measure data already in order.
        std::vector<std::pair<int, int>> k = keys;
        // Compares the status only; being stable, it keeps record order within one status.
        std::stable_sort(k.begin(), k.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        sink += k[size_t(i) % k.size()].second;
    }
    const double sort = double(t.nsecsElapsed()) / rounds / 1000.0;
    std::printf("plan-grid move, 500 plans: %.1f us; bare sort of the 500 keys: %.1f us; ratio %.1f (%lld)\n", move,
                sort, move / sort, sink % 7);
    return 0;
}

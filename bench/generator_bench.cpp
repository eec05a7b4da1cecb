// Generator benchmark: the unit-1 batch-record generator over a day of N loads (about
// four batches each), against a bare loop in the same run that appends the same records
// (values taken from the generated table beforehand) to a batch table through the
// engine and writes the same print-file bytes line by line. Prints both times and their
// ratio; the target is within 3x. Then the batch correction's rewrite of that day against
// a bare loop that reads the same records through the engine and writes the same bytes
// (target within 3x), and the A4 PDF of the print file per page against its first page
// alone (target within 2x).
// generator_bench [loads]
#include "BenchSupport.h"
#include "context/AppContext.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/report/Report.h"
#include "process/BatchCorrection.h"
#include "process/BatchGenerator.h"
#include "process/ProcessDay.h"
#include "process/ProductionUnit.h"
#include "process/SetUp.h"
#include "shell/ErrorHandler.h"
#include "shell/LocalTables.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using bench::fail;

namespace {

// Makes a table in the station's folder and appends the rows. Without a definition, name itself
// must be a known local table. With one, the definition's table is made first and its structure
// copied to name, which suits the dated day tables whose names change with the date.
void make(AppContext& ctx, const QString& name, const QList<QVariantMap>& rows, const QString& definition = {})
{
    shell::ensureLocalTable(ctx.folder, *shell::localTable(definition.isEmpty() ? name : definition));
    if (!definition.isEmpty()) {
        auto source = tables::Table::open(ctx.folder.resolve(definition));
        tables::copyStructure(*source, ctx.folder.resolve(name));
    }
    auto t = tables::Table::open(ctx.folder.resolve(name), tables::OpenMode::Exclusive);
    for (const QVariantMap& r : rows) t->appendRecord(r);
}

}  // namespace

int main(int argc, char** argv)
{
    // A QGuiApplication rather than a QCoreApplication, because drawing text into the PDF needs
    // Qt's fonts.
    QGuiApplication app(argc, argv);
    const int loads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const QDate day(2024, 5, 3);

    QTemporaryDir station;
    ScriptedPrompter prompter;
    prompter.yes();  // the totals printed
    FixedClock clock(QDateTime(day, QTime(18, 0, 0, 123)));
    AppContext ctx(station.path(), prompter, clock, 4711);
    initialize(ctx.state, Edition::Ribbon, day, 1);
    const QString hogi = QStringLiteral("1");

    // Two rows for the RAND table: both hold 2 in each named field, while the fields with a
    // leading "e" and the three values set here go into plus only.
    QVariantMap plus{{"kan", 60}, {"bno", 1}, {"batch", 3}}, minus;
    for (const char* f : {"g40", "g25", "g19", "g13", "g9", "sand", "fill", "dust", "ap", "fa", "ae", "vt"}) {
        plus.insert(QString::fromLatin1(f), 2);
        minus.insert(QString::fromLatin1(f), 2);
        plus.insert(QLatin1Char('e') + QString::fromLatin1(f), 1);
    }
    make(ctx, process::settingsTable(hogi, "RAND"), {plus, minus});
    make(ctx, process::settingsTable(hogi, "PP"), {{{"sx", "1"}, {"spc_time", 47}}});
    make(ctx, process::settingsTable(hogi, "ETC"), {{{"stime", "0000"}, {"etime", "2359"}, {"pg", 1}}});
    // The inner braces are one empty map, so the table gets one record with no values set. The
    // plain {} used for HAB and the others means no records at all.
    make(ctx, process::settingsTable(hogi, "DAYHAB"), {{}});
    make(ctx, process::settingsTable(hogi, "MONHAB"), {{}});
    for (const char* t : {"HAB", "BATCH", "REV", "SUPPAN"}) make(ctx, process::settingsTable(hogi, t), {});
    QList<QVariantMap> designs;
    // Codes 0001 to 0040. The loads below cycle through the same 40 codes, so each load has a
    // design to match.
    for (int c = 1; c <= 40; ++c)
        designs << QVariantMap{{"code", QStringLiteral("%1").arg(c, 4, 10, QLatin1Char('0'))},
                               {"gugyk", QStringLiteral("WC-%1 밀입도").arg(c)},
                               {"m25", 100 + c}, {"m19", 200}, {"m13", 150}, {"m9", 100}, {"sand", 250.5},
                               {"filler", 40}, {"dust", 10}, {"ap3", 55.5}, {"ae", 0.25}, {"vt", 1.5},
                               {"dry2", 170}, {"hot2", 165}, {"ap2", 160}, {"rdc1", 120}, {"rcdt1", 0}};
    make(ctx, QStringLiteral("MDBF\\ASCON1.DBF"), designs);
    QList<QVariantMap> rows;
    for (int i = 0; i < loads; ++i) {
        // Spreads the loads evenly over the day, in rising order. Of 2,000 loads, number 1000
        // falls at 360 + 1000 * 840 / 2000 = 780 minutes, which is "1300", and the last one at
        // 1199 minutes, "1959".
        const int minute = 6 * 60 + i * (14 * 60) / loads;  // 06:00 to 20:00
        // The remainders vary the loads in a fixed pattern, the same on each run. Load 41 gets
        // number 42, design 0002, quantity 10.5 and vehicle 1041.
        rows << QVariantMap{{"NO", i + 1}, {"DATE", day}, {"TIME", QStringLiteral("%1%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'))},
                            {"BCODE", QStringLiteral("%1").arg(1 + i % 40, 4, 10, QLatin1Char('0'))},
                            {"LUBE", 10 + (i % 5) * 0.5}, {"CNO", QStringLiteral("%1").arg(1000 + i % 300)},
                            {"scode", "A001"}, {"saho", "한빛건설(주)"}, {"hcode", "001"}, {"hyun", "북부 순환도로"}};
    }
    make(ctx, process::dayTableName(hogi, day), rows, process::dayTableTemplate(hogi));
    // Stays empty here. It serves as the pattern from which the bare loop's table takes its
    // structure later on.
    make(ctx, process::batchTableTemplate(hogi), {});

    shell::ErrorGuard guard(prompter);
    // generateBatches receives only the context, so the settings, the work date, the day table and
    // the batch table must be in place in it first. None of this is timed.
    if (!process::openSetUp(ctx, hogi, guard)) return fail(QStringLiteral("set-up failed"));
    process::setWorkDate(ctx, day);
    ctx.data().openTable(process::area::DayTable, process::kDayTableAlias,
                         ctx.folder.resolve(process::dayTableName(hogi, day)), tables::OpenMode::Exclusive);
    process::openBatchTable(ctx);

    qint64 pieces = 0;
    QElapsedTimer timer;
    timer.start();
    // The callback receives the print pieces and only counts them, so no display work enters the
    // measured time.
    const process::RunResult r = process::generateBatches(ctx, [&](const QString&) { ++pieces; });
    const qint64 generated = timer.nsecsElapsed();
    if (r.end != process::RunEnd::Finished) return fail(QStringLiteral("the run did not finish"));

    // The same records and bytes, computed beforehand.
    tables::Table* records = ctx.data().table(process::area::Records);
    std::vector<QVariantMap> values;
    // Copies each record into memory by field name, so the bare loop appends finished values and
    // its time holds no reading or computing.
    records->scan([&](tables::Cursor& c) {
        QVariantMap m;
        for (int f = 0; f < c.fieldCount(); ++f) m.insert(c.structure()[f].name, c.value(f));
        values.push_back(m);
    });
    const QByteArray printed = [&] {
        QFile f(ctx.folder.resolve(process::printFileName(hogi, day)));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Split at the newlines, a file ending in one yields an empty last element. The loop below
    // relies on that to write the same bytes again.
    const QList<QByteArray> lines = printed.split('\n');
    // Frees the area, which is opened again further down as SUPBROW; records must not be used
    // after this.
    ctx.data().close(process::area::Records);

    const QString barePath = station.path() + QStringLiteral("/bare.dbf");
    {
        auto source = tables::Table::open(ctx.folder.resolve(process::batchTableTemplate(hogi)));
        tables::copyStructure(*source, barePath);
    }
    timer.restart();
    {
        // The block ends before the time is taken, so closing the output file, with the writing of
        // its last buffered bytes, is counted.
        auto bare = tables::Table::open(barePath, tables::OpenMode::Exclusive);
        QFile out(station.path() + QStringLiteral("/bare.txt"));
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        size_t next = 0;
        const qsizetype perRecord = std::max<qsizetype>(1, lines.size() / qsizetype(std::max<size_t>(1, values.size())));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            out.write(lines[i]);
            // A newline goes between lines but not after the last: "a\nb\n" splits into "a", "b"
            // and an empty piece, and comes out unchanged.
            if (i + 1 < lines.size()) out.write("\n");
            if (i % perRecord == 0 && next < values.size()) bare->appendRecord(values[next++]);
        }
        while (next < values.size()) bare->appendRecord(values[next++]);
    }
    const qint64 baseline = timer.nsecsElapsed();

    std::printf("loads %d, batches %d, print pieces %lld, print file %lld bytes\n", r.loads, r.batches,
                static_cast<long long>(pieces), static_cast<long long>(printed.size()));
    std::printf("generator  %8.1f ms\nbare loop  %8.1f ms\nratio      %8.2f (target 3.00 or less)\n",
                generated / 1e6, baseline / 1e6, double(generated) / double(std::max<qint64>(1, baseline)));

    // The correction's rewrite of the generated day.
    ctx.state.ddate = day;
    tables::Table& supbrow = ctx.data().openTable(process::area::Records, QStringLiteral("SUPBROW"),
                                                  ctx.folder.resolve(process::batchTableName(hogi, day)));
    QString error;
    timer.restart();
    // The print file is read again afterwards from the path the generator used. Its earlier
    // content is already in memory, so the first comparison does not depend on it any more.
    if (!process::rewritePrintFile(ctx, supbrow, {}, &error)) return fail(error);
    const qint64 rewritten = timer.nsecsElapsed();
    const QByteArray rewrittenBytes = [&] {
        QFile f(ctx.folder.resolve(process::printFileName(hogi, day)));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QList<QByteArray> rewriteLines = rewrittenBytes.split('\n');
    timer.restart();
    {
        QFile out(station.path() + QStringLiteral("/bare2.txt"));
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const int fields = supbrow.fieldCount();
        // Each record's share of the lines, rounded down but at least one. With 103 lines and 10
        // records each takes 10, and the loop after the records writes the remaining 3.
        const qsizetype perRecord = std::max<qsizetype>(1, rewriteLines.size() / std::max(1, supbrow.recordCount()));
        qsizetype line = 0;
        // Adding up the numeric fields makes the loop convert each of them to a number instead of
        // merely stepping over the record.
        Decimal sink;
        for (int recno : supbrow.visibleRecords()) {
            supbrow.readRecord(recno, [&](const tables::Cursor& c) {
                for (int f = 0; f < fields; ++f)
                    if (c.structure()[f].type == tables::FieldType::Numeric) sink += c.number(f);
            });
            // line is kept across records, so each record goes on where the one before stopped;
            // the check against the size ends the output when the lines run out first.
            for (qsizetype k = 0; k < perRecord && line < rewriteLines.size(); ++k, ++line) out.write(rewriteLines[line] + '\n');
        }
        for (; line < rewriteLines.size(); ++line) out.write(rewriteLines[line] + '\n');
    }
    const qint64 bareRead = timer.nsecsElapsed();
    ctx.data().close(process::area::Records);
    std::printf("rewrite    %8.1f ms\nbare read  %8.1f ms\nratio      %8.2f (target 3.00 or less)\n", rewritten / 1e6,
                bareRead / 1e6, double(rewritten) / double(std::max<qint64>(1, bareRead)));

    // The A4 PDF of the rewritten file, per page, against its first page alone.
    process::A4Print a4 = process::prepareA4(rewrittenBytes, hogi);
    report::Reports reports(ctx.folder);
    std::optional<report::Layout> layout = reports.load(QStringLiteral("textreport"), &error);
    if (!layout) return fail(error);
    // Answers each name the layout asks for with "1", so the layout can be filled without real
    // values.
    const auto lookup = [](const QString&) -> QVariant { return QStringLiteral("1"); };
    timer.restart();
    report::Outcome whole = report::writePdfList(*layout, *a4.lines, lookup, station.path() + QStringLiteral("/a4.pdf"));
    const qint64 wholeNs = timer.nsecsElapsed();
    if (!whole.ok) return fail(whole.error);
    int pages = 0;
    // Finds the highest page number. The filter below takes RptPage 2 as the first page, so the
    // number of pages is one less: pages 2 to 11 make 10. It is held at 1 or more because it is
    // divided by later.
    a4.lines->scan([&](tables::Cursor& c) { pages = std::max(pages, c.integer(u"RptPage")); });
    pages = std::max(1, pages - 1);
    // Set only after the whole PDF and the page count are done, as both need the lines of each
    // page. From here on the cursor offers the first page alone.
    a4.lines->setFilter([](const tables::Cursor& c) { return c.integer(u"RptPage") == 2; });
    timer.restart();
    report::Outcome first = report::writePdfList(*layout, *a4.lines, lookup, station.path() + QStringLiteral("/a4first.pdf"));
    const qint64 firstNs = timer.nsecsElapsed();
    if (!first.ok) return fail(first.error);
    // The ratio compares the average page of the whole file with the single page. If 10 pages take
    // 300 ms and the first alone 20 ms, that is 30 / 20 = 1.50; a value that grows with the number
    // of pages means the cost per page is rising.
    std::printf("A4 pages   %8d\nA4 whole   %8.1f ms (%.2f ms a page)\nfirst page %8.1f ms\nratio      %8.2f (target 2.00 or less)\n",
                pages, wholeNs / 1e6, wholeNs / 1e6 / pages, firstNs / 1e6,
                double(wholeNs) / pages / double(std::max<qint64>(1, firstNs)));
    return 0;
}

// The table browser over a table of 100,000 records: the first grid page after opening,
// and a sort on two fields, each against a plain scan of the same table. Not a test.
#include "common/Clock.h"
#include "common/Prompter.h"
#include "context/AppContext.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "tools/TableBrowser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

// Builds a DBF table in a temporary folder and times three jobs on it: a plain scan, opening the
// browser up to its first grid page, and sorting in a browser that is already loaded. Each job
// runs through the same best-of-three helper, and the scan time is the divisor for both ratios.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath("big.dbf");
    tables::Table::create(path, {{"code", tables::FieldType::Numeric, 6, 0}, {"name", tables::FieldType::Character, 20, 0},
                                 {"day", tables::FieldType::Date, 8, 0}, {"qty", tables::FieldType::Numeric, 8, 2}});
    {
        // The block ends the exclusive handle before the scan and the browser open the same file.
        auto t = tables::Table::open(path, tables::OpenMode::Exclusive);
        // The multiplier scatters the codes, 0, 919, 838 and so on, so the file is not in code
        // order. Names repeat after 313 records, which leaves many ties for the second sort field
        // to settle.
        for (int i = 0; i < n; ++i)
            t->appendRecord({{"code", (i * 7919) % 1000}, {"name", QStringLiteral("거래처%1").arg(i % 313)},
                             {"day", QDate(2024, 1, 1).addDays(i % 366)}, {"qty", (i % 977) / 4.0}});
    }
    ScriptedPrompter prompter;
    SystemClock clock;
    AppContext ctx(dir.path(), prompter, clock);

    // Returns the shortest of three runs in whole milliseconds, with -1 meaning no run yet. The
    // result is at least 1, so dividing by the scan time cannot divide by zero.
    const auto best = [](auto fn) {
        qint64 b = -1;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            fn();
            const qint64 ms = t.elapsed();
            if (b < 0 || ms < b) b = ms;
        }
        return std::max<qint64>(b, 1);
    };
    // Collects something from each value read, so the reads have a use, and feeds the exit code at
    // the end.
    double sink = 0;
    const qint64 scan = best([&] {
        auto t = tables::Table::open(path);
        const int code = t->field(u"code"), qty = t->field(u"qty");
        t->scan([&](tables::Cursor& c) { sink += c.integer(code) + c.number(qty).toDouble() + c.text(u"name").size(); });
    });
    // Browser and model are built anew in each round, so the figure covers loading, column setup
    // and reading at most 18 rows, not just the cells.
    const qint64 page = best([&] {
        tools::TableBrowser b(ctx);
        b.load(path);
        ui::CursorTableModel model;
        QList<ui::GridColumn> cols;
        for (const tables::Field& f : b.table()->structure()) cols.append(ui::GridColumn(f.name, f.name, 80, {}, true));
        model.setCursor(b.table());
        model.setColumns(cols);
        for (int r = 0; r < 18 && r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c) sink += model.data(model.index(r, c)).toString().size();
        b.close();
    });
    tools::TableBrowser b(ctx);
    b.load(path);
    // The second call sets all three slots to kNone, so the next round does not begin with the
    // previous sort in force. Its cost is part of the figure.
    const qint64 sort = best([&] {
        b.sort({"name", tools::TableBrowser::kNone, "qty"});
        b.sort({tools::TableBrowser::kNone, tools::TableBrowser::kNone, tools::TableBrowser::kNone});
    });
    std::printf("table browser, %d records (best of 3)\n", n);
    std::printf("  plain scan:            %lld ms\n", static_cast<long long>(scan));
    std::printf("  open to first page:    %lld ms  ratio %.2f (target 2)\n", static_cast<long long>(page), double(page) / scan);
    std::printf("  sort on two fields:    %lld ms  ratio %.2f (target 5)\n", static_cast<long long>(sort), double(sort) / scan);
    return sink < 0 ? 1 : 0;
}

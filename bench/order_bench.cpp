// Order numbering benchmark: N new public-sector orders on one day, each numbered and
// stored in its own write transaction (the day's numbers read, the row inserted), on
// the embedded sales file, against bare inserts of the same rows through the engine's
// own interface, each committing on its own, on the same file in the same run. Prints
// both times and their ratio; the target is within 3x. Also the time of the first and
// the last tenth of the orders, which should not grow as the day fills.
// order_bench [orders]
#include "BenchSupport.h"
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "reports/OrderStorage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using bench::fail;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A day has serials 001-999.
    const int orders = std::min(reports::kLastSerial, argc > 1 ? std::max(10, std::atoi(argv[1])) : 500);
    const QDate day(2024, 1, 5);
    QTemporaryDir station;
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(day, QTime(9, 0)));
    AppContext ctx(station.path(), prompter, clock);
    initialize(ctx.state, Edition::Status, day, 1);
    ctx.state.nhnd = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Sales);
    if (ctx.state.nhnd <= 0) return fail(ctx.sql().lastError());
    sql::Connection& c = *ctx.sql().connection(ctx.state.nhnd);

    // The new order's row as the screens' scratch table holds it.
    tables::Structure st;
    for (const reports::OrderColumn& col : reports::orderColumns(reports::OrderBook::Public)) {
        if (col.kind == 'N') st.append({col.name, tables::FieldType::Numeric, 12, 2});
        else if (col.kind == 'D') st.append({col.name, tables::FieldType::Date, 8, 0});
        else st.append({col.name, tables::FieldType::Character, 40, 0});
    }
    tables::MemoryCursor row(st);
    row.appendBlank();
    row.goTop();
    for (const QString& d : reports::orderDateColumns(reports::OrderBook::Public)) row.replace(d, day);
    row.replace(u"법인코드", QStringLiteral("001"));
    row.replace(u"공장코드", QStringLiteral("001"));

    const int tenth = std::max(1, orders / 10);
    qint64 firstTenth = 0, lastTenth = 0;
    QElapsedTimer all, one;
    all.start();
    for (int i = 0; i < orders; ++i) {
        one.start();
        const reports::TakenNumber t = reports::takeOrderNumber(c, u'2', day, [&](const QString& n) {
            row.replace(u"D18_ORDER", n);
            return reports::insertOrder(c, reports::OrderBook::Public, row);
        });
        if (!t.ok()) return fail(t.error);
        const qint64 ns = one.nsecsElapsed();
        if (i < tenth) firstTenth += ns;
        if (i >= orders - tenth) lastTenth += ns;
    }
    const qint64 numberedMs = all.elapsed();

    sqlite3* db = nullptr;
    if (sqlite3_open(ctx.folder.resolve(sql::embeddedFileName(sql::Database::Sales)).toUtf8().constData(), &db) != SQLITE_OK)
        return fail(QStringLiteral("cannot open the sales file"));
    int columns = 0;
    const auto rows = bench::readRows(db, "K18A", &columns);
    if (int(rows.size()) != orders) return fail(QStringLiteral("%1 rows stored, not %2").arg(rows.size()).arg(orders));
    sqlite3_exec(db, "delete from K18A", nullptr, nullptr, nullptr);
    QByteArray sql = "insert into K18A values (";
    for (int i = 0; i < columns; ++i) sql += i ? ",?" : "?";
    sql += ")";
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &ins, nullptr);
    QElapsedTimer bare;
    bare.start();
    for (const auto& r : rows) {
        for (int i = 0; i < columns; ++i) sqlite3_bind_text(ins, i + 1, r[size_t(i)].constData(), int(r[size_t(i)].size()), SQLITE_TRANSIENT);
        if (sqlite3_step(ins) != SQLITE_DONE) return fail(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_reset(ins);
    }
    const qint64 bareMs = bare.elapsed();
    sqlite3_finalize(ins);
    sqlite3_close(db);

    std::printf("%d new orders on one day, numbered and stored: %lld ms (%.2f ms an order)\n", orders,
                static_cast<long long>(numberedMs), double(numberedMs) / orders);
    std::printf("first tenth %.2f ms an order, last tenth %.2f ms an order\n", firstTenth / 1e6 / tenth, lastTenth / 1e6 / tenth);
    std::printf("bare inserts of the same rows: %lld ms\n", static_cast<long long>(bareMs));
    std::printf("ratio %.2f (target within 3x)\n", double(numberedMs) / double(std::max<qint64>(1, bareMs)));
    return 0;
}

// Upload benchmark: "전체 전송" of a day of N batches (2N rows and a request row in one
// transaction on the embedded quality database), against bare parameterised inserts of
// the same rows in one transaction through the engine's own interface on the same file,
// in the same run. Prints both times and their ratio; the target is within 2x.
// upload_bench [batches]
#include "BenchSupport.h"
#include "context/AppContext.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/Table.h"
#include "process/ProductionUnit.h"
#include "process/Upload.h"
#include "shell/LocalTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using bench::fail;

namespace {

// Times one bare rewrite of the day's rows and returns the milliseconds. The clock covers building
// the SQL, one transaction with the keyed delete and the inserts, and the commit. `rows` must hold
// at least `columns` values per row, in table column order.
qint64 bareInsert(sqlite3* db, const std::vector<std::vector<QByteArray>>& rows, int columns)
{
    // Runs in a transaction of its own before the timer starts, so clearing out the rows the
    // upload left is not charged to the bare time.
    sqlite3_exec(db, "delete from ds1000000", nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    // There is no column list, so values go in by table position. Three columns give "insert into
    // ds1000000 values (?,?,?)".
    QByteArray sql = "insert into ds1000000 values (";
    for (int i = 0; i < columns; ++i) sql += i ? ",?" : "?";
    sql += ")";
    // Takes the write lock at once and makes all the inserts share one commit; without it each
    // insert would commit separately and the comparison would not be like for like.
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "delete from ds1000000 where 법인코드 = '001' and 공장코드 = '001' and date = '2024.05.03'", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    for (const auto& r : rows) {
        // SQLite numbers parameters from 1, hence i + 1. SQLITE_TRANSIENT makes SQLite take its
        // own copy of the bytes.
        for (int i = 0; i < columns; ++i) sqlite3_bind_text(st, i + 1, r[size_t(i)].constData(), int(r[size_t(i)].size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        // A stepped statement must be reset before it can be bound again. Reset keeps the old
        // bindings, but the next row overwrites each of them.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    return t.elapsed();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // With no argument 8000 batches are used; text that is not a number reads as 0 and is raised
    // to 1.
    const int batches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8000;
    // This day and the two "001" codes below must agree with the literals in the keyed delete of
    // bareInsert.
    const QDate day(2024, 5, 3);
    QTemporaryDir station;
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(day, QTime(18, 0)));
    AppContext ctx(station.path(), prompter, clock);
    ctx.state.hogi = QStringLiteral("1");
    ctx.state.ddate = day;
    ctx.state.mmsx = QStringLiteral("1");
    ctx.state.V_법인코드 = QStringLiteral("001");
    ctx.state.V_공장코드 = QStringLiteral("001");

    // The day's batch file and print file.
    const QString tmpl = process::batchTableTemplate(QStringLiteral("1"));
    shell::ensureLocalTable(ctx.folder, *shell::localTable(tmpl));
    const QString name = process::batchTableName(QStringLiteral("1"), day);
    {
        // Both table handles go out of scope with this block, so the exclusive open ends before
        // the first upload.
        auto source = tables::Table::open(ctx.folder.resolve(tmpl));
        tables::copyStructure(*source, ctx.folder.resolve(name));
        auto t = tables::Table::open(ctx.folder.resolve(name), tables::OpenMode::Exclusive);
        // Ten batches share a minute and 600 an hour: batch 1 gets 06:00:13, batch 600 gets
        // 07:00:13. on4 cycles through 1 to 4 and bcnt follows it, so batch 2 has on4 3 and bcnt
        // 304.
        for (int i = 1; i <= batches; ++i)
            t->appendRecord({{"time", QStringLiteral("%1:%2:13").arg(6 + i / 600, 2, 10, QLatin1Char('0')).arg(i / 10 % 60, 2, 10, QLatin1Char('0'))},
                             {"bno", QString::number(i)}, {"on4", i % 4 + 1}, {"sno", 12}, {"cno", "1234"}, {"m3", "3"},
                             {"sg1", "120"}, {"sg2", "300"}, {"sssa", "450.5"}, {"sff", "40.25"}, {"saa", "55.5"},
                             {"g1", "121"}, {"g2", "298"}, {"sand", "451"}, {"gff", "40.3"}, {"gaa", "55.4"},
                             {"gtot", "3000.5"}, {"type", "WC-1"}, {"ghon", "165"}, {"grdon", "150"}, {"on1", "160"},
                             {"bcnt", 100 * (i % 4 + 1) + 4}, {"saho", "한빛건설(주)"}});
    }
    QFile print(ctx.folder.resolve(process::printFileName(QStringLiteral("1"), day)));
    if (!print.open(QIODevice::WriteOnly)) return fail(QStringLiteral("print file"));
    print.write("print\r\n");
    print.close();

    ctx.state.nhnd2 = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Quality);
    if (ctx.state.nhnd2 <= 0) return fail(ctx.sql().lastError());
    // A second connection to the same database file, used to read back the uploaded rows and to do
    // the bare inserts.
    sqlite3* bare = nullptr;
    if (sqlite3_open(sql::embeddedPath(ctx.folder, sql::Database::Quality).toUtf8().constData(), &bare) != SQLITE_OK)
        return fail(QStringLiteral("bare open"));
    // If the other connection holds a lock, SQLite retries for up to five seconds before it
    // reports busy.
    sqlite3_busy_timeout(bare, 5000);

    std::vector<qint64> upload, plain;
    for (int run = 0; run < 3; ++run) {
        prompter.yes();
        QElapsedTimer t;
        t.start();
        if (!process::uploadBatchRecords(ctx, process::UploadKind::Whole)) return fail(prompter.last().text);
        upload.push_back(t.elapsed());
        int columns = 0;
        // The uploaded rows themselves are the input of the bare inserts, so both sides write the
        // same values. Reading them back falls outside both timings.
        const auto rows = bench::readRows(bare, "ds1000000", &columns);
        if (int(rows.size()) != 2 * batches) return fail(QStringLiteral("rows: %1").arg(rows.size()));
        // Leaves the table filled again, so from the second run on the upload starts with the
        // day's rows already present.
        plain.push_back(bareInsert(bare, rows, columns));
    }
    sqlite3_close(bare);
    // Once sorted, index 1 is the median of three; another number of runs needs another index.
    std::sort(upload.begin(), upload.end());
    std::sort(plain.begin(), plain.end());
    // The bare time is at least 1 ms, so the ratio never divides by zero.
    const qint64 u = upload[1], p = std::max<qint64>(1, plain[1]);
    std::printf("upload of %d batches (%d rows, one transaction): %lld ms (median of 3)\n", batches, 2 * batches, (long long)u);
    std::printf("bare parameterised inserts of the same rows:     %lld ms\n", (long long)p);
    std::printf("ratio %.2f (target within 2x)\n", double(u) / double(p));
    return 0;
}

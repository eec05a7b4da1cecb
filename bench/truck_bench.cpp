// Truck standby benchmark: re-sequencing N trucks (Car and one day's CarWork, with a
// month of earlier days beside it) in its one write transaction on the embedded truck
// database, against the same statements run bare in one transaction through the
// engine's own interface on the same file, in the same run (each side its own series
// of runs). Prints both medians and their ratio; the target is within 2x.
// truck_bench [trucks] [days]
#include "BenchSupport.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "readymix/TruckStandby.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using bench::fail;

namespace {

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The statements of a re-sequencing, bound and stepped one by one.
qint64 bareResequence(sqlite3* db, const QByteArray& start, const QByteArray& day)
{
    QElapsedTimer t;
    t.start();
    exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* st = nullptr;
    int b = 0, m = 0;
    sqlite3_prepare_v2(db, "SELECT CarNo, GroupID, CarIndex FROM Car", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int i = sqlite3_column_int(st, 2);
        m = std::max(m, i);
        if (start == reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) b = std::max(b, i);
    }
    sqlite3_finalize(st);
    const auto run = [&](const char* sql, const std::vector<QByteArray>& texts, const std::vector<int>& ints) {
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        int n = 1;
        for (const QByteArray& x : texts) sqlite3_bind_text(st, n++, x.constData(), int(x.size()), SQLITE_TRANSIENT);
        for (int x : ints) sqlite3_bind_int(st, n++, x);
        sqlite3_step(st);
        sqlite3_finalize(st);
    };
    run("UPDATE Conf_Config SET ItemValue = ?, EditDate = datetime('now', 'localtime') WHERE SectionKey = 'CarStandby' AND ItemKey = 'StartCarNo'",
        {start}, {});
    run("UPDATE Car SET PriorOrder = CarIndex - (? - 1) WHERE CarIndex >= ?", {}, {b, b});
    run("UPDATE Car SET PriorOrder = CarIndex + (? - ? + 1) WHERE CarIndex < ?", {}, {m, b, b});
    run("UPDATE CarWork SET StandbyOrder = (SELECT MAX(k.PriorOrder) FROM Car k WHERE k.CarNo = CarWork.CarNo)"
        " WHERE PlanDate = ? AND StandbyOrder < 900 AND CarNo IN (SELECT CarNo FROM Car)",
        {day}, {});
    run("UPDATE DataUpdated SET UpdateTime = ? WHERE TableName = 'CarWork'", {QByteArray("10:00:00")}, {});
    exec(db, "COMMIT");
    return t.nsecsElapsed();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int trucks = argc > 1 ? std::max(2, atoi(argv[1])) : 500;
    const int days = argc > 2 ? std::max(1, atoi(argv[2])) : 30;
    QTemporaryDir dir;
    if (!dir.isValid()) return fail(QStringLiteral("no temporary folder"));
    const WorkFolder folder(dir.path());
    sql::Connections reg;
    const int h = sql::connectEmbedded(reg, folder, sql::Database::Truck);
    if (h <= 0) return fail(reg.lastError());
    sql::Connection& c = *reg.connection(h);

    sqlite3* db = nullptr;
    if (sqlite3_open(sql::embeddedPath(folder, sql::Database::Truck).toUtf8().constData(), &db) != SQLITE_OK)
        return fail(QStringLiteral("cannot open the truck file"));
    sqlite3_busy_timeout(db, 5000);
    exec(db, "BEGIN");
    for (int i = 1; i <= trucks; ++i) {
        const QByteArray car = QByteArray::number(i).rightJustified(4, '0');
        exec(db, QByteArray("INSERT INTO Car VALUES ('" + car + "', 'A', " + QByteArray::number(i) + ", 0)").constData());
        for (int d = 0; d < days; ++d) {
            const QByteArray day = QDate(2026, 12, 26).addDays(-d).toString(Qt::ISODate).toLatin1();
            const int order = i % 10 == 0 ? 990 : i;
            exec(db, QByteArray("INSERT INTO CarWork (PlanDate, CarNo, DriverName, StandbyOrder, CarStatus, TagTime) VALUES ('" + day +
                                "', '" + car + "', '기사', " + QByteArray::number(order) + ", '10', '08:00')")
                         .constData());
        }
    }
    exec(db, "COMMIT");

    const QString day = QStringLiteral("2026-12-26");
    constexpr int kRuns = 15;
    // Each side runs its own series, so that each works on its own warm page cache, as a
    // station does from one re-sequencing to the next.
    std::vector<qint64> ours, bare;
    const auto startCar = [trucks](int run) { return QByteArray::number(1 + (run * 37) % trucks).rightJustified(4, '0'); };
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        if (readymix::resequence(c, QString::fromLatin1(startCar(run)), day, QStringLiteral("10:00:00")) !=
            readymix::Resequence::Done)
            return fail(c.lastError());
        ours.push_back(t.nsecsElapsed());
    }
    for (int run = 0; run < kRuns; ++run) bare.push_back(bareResequence(db, startCar(run), day.toLatin1()));
    sqlite3_close(db);
    const double a = median(ours) / 1e6, b = median(bare) / 1e6;
    std::printf("truck standby: re-sequencing %d trucks (%d days of CarWork): %.2f ms; bare statements %.2f ms; ratio %.2f\n",
                trucks, days, a, b, a / b);
    return 0;
}

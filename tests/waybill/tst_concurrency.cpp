// Eight stations issuing at once on one shared shipment file, and one killed in
// the middle of its issue.
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"

#include "support/ContextFixture.h"

#include <QProcess>
#include <QtTest>

#include <signal.h>

namespace {

constexpr int kWorkers = 8;
constexpr int kLoads = 200;

// The worker is a separate program looked for beside the test binary, so it has to be built into
// the same directory before this test can start it.
QString workerPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/issue_worker"); }

}  // namespace

class ConcurrencyTest : public QObject {
    Q_OBJECT

    testsupport::ContextFixture shared;  // its folder holds the shared sales.db and shipment.db

    // Returns the first row alone, its columns joined by '|'; an empty result gives an empty
    // string.
    QString one(const QString& stmt) { return shared.shipmentRows(stmt).value(0); }

    // Every plan's trips and shipped quantity are those of its live waybills.
    void checkTotals()
    {
        // A number is unique per date and kind, whatever the plan or entity, so a group of two
        // rows means that two stations took the same number.
        QCOMPARE(shared.shipmentRows("select date, hon, cono from songjang group by date, hon, cono having count(*) > 1"),
                 QStringList{});
        // The query returns a row for each plan, and the loop does the comparing: fields 1 and 2
        // are what the plan stores, fields 3 and 4 what its waybills with a status other than 1
        // and 5 add up to.
        const QStringList mismatched = shared.shipmentRows(
            "select y.code, y.nuge, y.ch, "
            "(select count(*) from songjang s where s.date = y.date and s.hon = y.hon and s.code = y.code "
            " and s.법인코드 = y.법인코드 and s.chek not in (1, 5)) as n, "
            "(select coalesce(sum(s.lube), 0) from songjang s where s.date = y.date and s.hon = y.hon and s.code = y.code "
            " and s.법인코드 = y.법인코드 and s.chek not in (1, 5)) as t from yejung y");
        for (const QString& row : mismatched) {
            const QStringList f = row.split(u'|');
            QCOMPARE(f[1].toInt(), f[3].toInt());
            QCOMPARE(Decimal::parse(f[2]), Decimal::parse(f[4]));
        }
        // Deleted and moved waybills are included here, because a trip number must not be given
        // out twice within a plan even when its first holder is no longer live.
        QCOMPARE(shared.shipmentRows("select code from songjang group by date, hon, code, 법인코드 "
                                     "having count(distinct nuge1) <> count(*)"),
                 QStringList{});
    }

private slots:
    void initTestCase()
    {
        for (int code = 1; code <= 3; ++code)
            QVERIFY(shared.shipment("insert into yejung (법인코드, 공장코드, code, hon, date, scode, bcode, ye) "
                                    "values ('179', '001', ?c, 0, ?d, 'A001', '0101', 5000)",
                                    {{"c", code}, {"d", QDate(2026, 12, 26)}}) == 1);
        QVERIFY(shared.sales("insert into tovr140 (d14_code, d14_name) values ('0101', '표층용')") == 1);
    }

    void eightStationsAtOnce()
    {
        QList<QProcess*> workers;
        // All workers are started before the first wait, so that their issues overlap. Waiting
        // inside this loop would run them one after another and test nothing.
        for (int w = 1; w <= kWorkers; ++w) {
            auto* p = new QProcess(this);
            p->start(workerPath(), {shared.dir.path(), QString::number(w), QString::number(kLoads)});
            QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
            workers << p;
        }
        for (QProcess* p : workers) {
            QVERIFY(p->waitForFinished(240000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
        }
        // Count and highest number are both 8 x 200 = 1600. Together with the uniqueness check
        // this means that no load was lost and no number skipped. It relies on the table being
        // empty at the start.
        QCOMPARE(one("select count(*), max(cono) from songjang"), QString("%1|%1").arg(kWorkers * kLoads));
        checkTotals();
    }

    // A station killed inside its transaction leaves no plan counting a load without its waybill.
    void killedStationLeavesNoHalfLoad()
    {
        const QString before = one("select (select count(*) from songjang), (select sum(nuge) from yejung)");
        QProcess p;
        p.start(workerPath(), {shared.dir.path(), QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("hold")});
        QVERIFY(p.waitForStarted());
        const QString marker = shared.dir.filePath(QStringLiteral("held-9"));
        // The kill waits for the marker file; a signal sent right after the start could hit the
        // worker before it had touched the database.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(10000));
        // CrashExit shows that the signal ended the worker; a normal exit would mean it had
        // finished before the kill.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        // Reopen as a new station would, so that the broken transaction is undone.
        shared.ctx->sql().disconnect(shared.ctx->state.nhnd1);
        shared.ctx->state.nhnd1 = sql::connectEmbedded(shared.ctx->sql(), shared.ctx->folder, sql::Database::Shipment);
        QCOMPARE(one("select (select count(*) from songjang), (select sum(nuge) from yejung)"), before);
        checkTotals();
    }
};

QTEST_GUILESS_MAIN(ConcurrencyTest)
#include "tst_concurrency.moc"

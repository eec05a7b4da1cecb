// Failures told apart, and numbering under contention.
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/sql/WriteTransaction.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

using namespace sql;

namespace {

QString value(Connections& reg, int h, const QString& statement)
{
    std::unique_ptr<tables::MemoryCursor> c;
    if (reg.select(h, statement, QVariantMap{}, c) != Done || c->eof()) return QStringLiteral("<%1>").arg(reg.lastError(h));
    return c->trimmed(c->structure().at(0).name);
}

}  // namespace

class SchemaTest : public QObject {
    Q_OBJECT

private slots:
    void failuresToldApart()
    {
        QTemporaryDir dir;
        Connections reg;
        const int h = reg.connect(ConnectionSpec::sqliteFile(dir.filePath("t.db")));
        Connection& c = *reg.connection(h);
        QCOMPARE(c.execute("CREATE TABLE t (k TEXT UNIQUE, n INTEGER NOT NULL)"), 1);
        QCOMPARE(c.execute("INSERT INTO t VALUES ('a', 1)"), 1);
        QCOMPARE(int(c.lastFailure()), int(Connection::Failure::None));
        struct Case {
            const char* statement;
            Connection::Failure failure;
        };
        for (Case k : {Case{"INSERT INTO t VALUES ('a', 2)", Connection::Failure::UniqueKey},
                       Case{"INSERT INTO t VALUES ('b', NULL)", Connection::Failure::Other},
                       Case{"INSERT INTO nosuch VALUES (1)", Connection::Failure::Other}}) {
            QVERIFY(c.execute(k.statement) < 0);
            QVERIFY2(c.lastFailure() == k.failure, k.statement);
        }

        // Another station holding the write lock: busy, and after the bounded wait a clear report.
        Connections other;
        const int o = other.connect(ConnectionSpec::sqliteFile(dir.filePath("t.db")));
        QVERIFY(other.connection(o)->begin());
        QCOMPARE(c.execute("PRAGMA busy_timeout = 20"), 1);
        QVERIFY(!c.begin());
        QCOMPARE(int(c.lastFailure()), int(Connection::Failure::Busy));
        QElapsedTimer clock;
        clock.start();
        bool ran = false;
        QCOMPARE(withWriteTransaction(c, [&] { return ran = true, int(Done); }, RetryPolicy{300, 2, 20}), int(Failed));
        QVERIFY(!ran);
        QVERIFY(clock.elapsed() >= 300 && clock.elapsed() < 5000);
        QVERIFY2(c.lastError().contains(QStringLiteral("다른 작업이 쓰고 있어")) && c.lastError().contains(u"locked"),
                 qPrintable(c.lastError()));
        QVERIFY(other.connection(o)->rollback());
        QCOMPARE(withWriteTransaction(c, [&] { return c.execute("INSERT INTO t VALUES ('c', 3)"); }), 1);
        // A failure other than busy is not tried again; nothing of it stays.
        int runs = 0;
        QVERIFY(withWriteTransaction(c, [&] {
            ++runs;
            c.execute("INSERT INTO t VALUES ('d', 4)");
            return c.execute("INSERT INTO t VALUES ('a', 5)");
        }) < 0);
        QCOMPARE(runs, 1);
        QCOMPARE(int(c.lastFailure()), int(Connection::Failure::UniqueKey));
        QCOMPARE(value(reg, h, "SELECT count(*) FROM t"), QStringLiteral("2"));

        // The server's codes.
        const Dialect server(Dialect::Engine::SqlServer);
        auto error = [](const char* code, const char* text) {
            return QSqlError(QString(), QString::fromLatin1(text), QSqlError::StatementError, QString::fromLatin1(code));
        };
        QVERIFY(server.isUniqueViolation(error("2627", "Violation of UNIQUE KEY constraint")));
        QVERIFY(server.isUniqueViolation(error("2601", "Cannot insert duplicate key row")));
        QVERIFY(!server.isUniqueViolation(error("547", "The INSERT statement conflicted with the FOREIGN KEY constraint")));
        QVERIFY(server.isBusy(error("1205", "chosen as the deadlock victim")));
        QVERIFY(!server.isBusy(error("2627", "")));
        QVERIFY(server.nextNumberStatement("songjang", "cono", {"date"}).contains(u"WITH (UPDLOCK, HOLDLOCK) WHERE \"date\" = ?s1"));
    }

    // Eight stations numbering waybills of one day on one file at once.
    void eightStationsTakeNumbers()
    {
        constexpr int kStations = 8;
        constexpr int kEach = 500;
        constexpr int kHoldMs = 2;
        // In memory where the system offers it, so that the stations meet more often
        // than a disk's flushes let them (and the test stays short).
        QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/numbers-XXXXXX")
                                                                               : QDir::tempPath() + QStringLiteral("/numbers-XXXXXX"));
        QVERIFY(dir.isValid());
        {
            Connections reg;
            QVERIFY2(connectEmbedded(reg, WorkFolder(dir.path()), Database::Shipment) > 0, qPrintable(reg.lastError()));
        }
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int i = 0; i < kStations; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(NUMBER_TAKER), {dir.path(), QString::number(kEach), QString::number(i), QString::number(kHoldMs)});
            stations.push_back(std::move(p));
        }
        for (auto& p : stations) {
            QVERIFY(p->waitForFinished(90000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
        }
        Connections reg;
        const int h = reg.connect(ConnectionSpec::sqliteFile(embeddedPath(WorkFolder(dir.path()), Database::Shipment)));
        const QString all = QString::number(kStations * kEach);
        QCOMPARE(value(reg, h, "SELECT count(*) || '/' || count(DISTINCT cono) || '/' || max(cono) FROM songjang"),
                 all + u'/' + all + u'/' + all);
        for (int i = 0; i < kStations; ++i)
            QCOMPARE(value(reg, h, QStringLiteral("SELECT count(*) FROM songjang WHERE cno = '%1'").arg(i)), QString::number(kEach));
    }
};

QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"

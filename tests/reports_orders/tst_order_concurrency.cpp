// Four stations adding 50 new orders each on one day of a shared sales file: every
// series hands out 001-200, no number twice.
#include "support/ContextFixture.h"

#include <QProcess>
#include <QtTest>

#include <set>

namespace {

// The product, 200, is used both as the expected row count and as the highest expected serial. It
// has to stay within the three digits that a number keeps for its serial.
constexpr int kStations = 4;
constexpr int kOrders = 50;

QString workerPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/order_worker"); }

// One worker's arguments: which order sheet it writes to, and the client code, left empty for the
// public sheet.
struct Station {
    const char* book;
    const char* client;
};

}  // namespace

class OrderConcurrencyTest : public QObject {
    Q_OBJECT

    // Starts the stations on the fixture's sales file and waits for them all.
    static void runStations(testsupport::ContextFixture& shared, const QList<Station>& stations)
    {
        // Two loops, so that each process is running before the first wait. Waiting inside the
        // first loop would run the stations one after another and no numbers would be contended.
        QList<QProcess*> workers;
        for (const Station& s : stations) {
            auto* p = new QProcess;
            p->start(workerPath(), {shared.dir.path(), QString::number(kOrders), QString::fromLatin1(s.book), QString::fromLatin1(s.client)});
            QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
            workers << p;
        }
        for (QProcess* p : workers) {
            // The limit of 120000 ms holds for each wait by itself; stations that finished
            // meanwhile return at once.
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
            delete p;
        }
    }

    // The numbers hold serials 1..200 of the day, each once, with the date part.
    static void checkSeries(const QStringList& numbers)
    {
        // Size 200, 200 distinct serials, lowest 1 and highest 200 together leave no room for a
        // gap or a repeat. Text that is no number reads as 0 and fails the lowest-serial check.
        QCOMPARE(numbers.size(), kStations * kOrders);
        std::set<int> serials;
        for (const QString& n : numbers) {
            QCOMPARE(n.size(), 10);
            QCOMPARE(n.mid(1, 6), QStringLiteral("240105"));
            serials.insert(n.mid(7).toInt());
        }
        QCOMPARE(int(serials.size()), kStations * kOrders);
        QCOMPARE(*serials.begin(), 1);
        QCOMPARE(*serials.rbegin(), kStations * kOrders);
    }

    // Gives each client an earlier private order. The number is built from the code's first
    // character (A00001 gives A240101001), so codes in one call need different first characters.
    // The January 1 date keeps these rows out of the checks.
    static void seedClients(testsupport::ContextFixture& shared, const QStringList& codes)
    {
        for (const QString& code : codes)
            QCOMPARE(shared.sales("insert into K17A (DATE, D17_ORDER, D11_CODE, D16_CNAME) values (?d, ?n, ?c, '기존현장')",
                                  {{"d", QDate(2024, 1, 1)}, {"n", code.left(1) + QStringLiteral("240101001")}, {"c", code}}),
                     1);
    }

private slots:
    void publicOrders()
    {
        testsupport::ContextFixture shared;
        runStations(shared, {{"public", ""}, {"public", ""}, {"public", ""}, {"public", ""}});
        checkSeries(shared.salesRows("select D18_ORDER from K18A where D18_FSTDAY = '2024-01-05'"));
        QCOMPARE(shared.salesRows("select distinct substr(D18_ORDER, 1, 1) from K18A"), QStringList{"2"});
    }

    void privateOrdersOfMixedClasses()
    {
        // Four class characters, one series: K17A counts serials across A, B, 1 and 3, so 200
        // orders end at 200 and not at 50 for each class.
        testsupport::ContextFixture shared;
        seedClients(shared, {"A00001", "B00001", "100001", "300001"});
        runStations(shared, {{"private", "A00001"}, {"private", "B00001"}, {"private", "100001"}, {"private", "300001"}});
        checkSeries(shared.salesRows("select D17_ORDER from K17A where DATE = '2024-01-05'"));
        QCOMPARE(shared.salesRows("select substr(D17_ORDER, 1, 1), count(*) from K17A where DATE = '2024-01-05' "
                                  "group by 1 order by 1"),
                 (QStringList{"1|50", "3|50", "A|50", "B|50"}));
    }

    void bothSheetsShareThePublicSeries()
    {
        // Class 2 private orders go to K17A but draw on the public series. "union all" keeps a
        // number stored in both tables twice, so the distinct count would expose it.
        testsupport::ContextFixture shared;
        seedClients(shared, {"200001"});
        runStations(shared, {{"public", ""}, {"private", "200001"}, {"public", ""}, {"private", "200001"}});
        checkSeries(shared.salesRows("select D18_ORDER from K18A where D18_FSTDAY = '2024-01-05' union all "
                                     "select D17_ORDER from K17A where DATE = '2024-01-05'"));
        QCOMPARE(shared.salesValue("select count(*) from K17A where DATE = '2024-01-05'"), QStringLiteral("100"));
    }
};

QTEST_MAIN(OrderConcurrencyTest)
#include "tst_order_concurrency.moc"

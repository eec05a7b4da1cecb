// Four status stations registering plans at once on one shared shipment file.
#include "support/ContextFixture.h"

#include <QProcess>
#include <QtTest>

namespace {

// Together with kPlans this gives 4 * 50 = 200 plans for entity 105.
constexpr int kStations = 4;
constexpr int kPlans = 50;

}  // namespace

// Checks that plan numbers stay unique and gapless when separate processes compete for them. Real
// processes are used, so each has its own connection and nothing in memory is shared.
class RegistrationTest : public QObject {
    Q_OBJECT

    testsupport::ContextFixture shared{Edition::Status};

private slots:
    void fourStationsAtOnce()
    {
        // Another entity's plans under the same numbers are there already.
        for (int code = 1; code <= 3; ++code)
            QVERIFY(shared.shipment("insert into yejung (법인코드, 공장코드, code, hon, date, scode, ye) values ('179', '001', "
                                    "?c, 0, ?d, 'X', 1)",
                                    {{"c", code}, {"d", QDate(2026, 12, 26)}}) == 1);
        // The workers are all started before the first wait; waiting inside the starting loop
        // would run them one by one and take away the competition for numbers.
        QList<QProcess*> workers;
        for (int w = 1; w <= kStations; ++w) {
            auto* p = new QProcess(this);
            // The worker executable is looked up beside this test's own, so both have to be built
            // into the same directory.
            p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/register_worker"),
                     {shared.dir.path(), QString::number(w), QString::number(kPlans)});
            QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
            workers << p;
        }
        for (QProcess* p : workers) {
            // The limit is 240000 ms, four minutes, for each wait.
            QVERIFY(p->waitForFinished(240000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
        }
        // The expected row is 200|200|1|200. Equal total and distinct counts rule out duplicates,
        // and a range of 1 to 200 with 200 distinct numbers rules out gaps. It also shows that the
        // numbers 1 to 3 of entity 179 did not push the start up.
        QCOMPARE(shared.shipmentRows("select count(*), count(distinct code), min(code), max(code) from yejung "
                                     "where 법인코드 = '105'"),
                 QStringList{QStringLiteral("%1|%1|1|%1").arg(kStations * kPlans)});
        QCOMPARE(shared.shipmentRows("select code, scode, ye from yejung where 법인코드 = '179' order by code"),
                 (QStringList{"1|X|1.00", "2|X|1.00", "3|X|1.00"}));
        // Each station's plans went in one after another.
        for (int w = 1; w <= kStations; ++w)
            QCOMPARE(shared.shipmentRows("select count(*) from yejung where scode = ?s", {{"s", QStringLiteral("1%1").arg(w, 3, 10, QChar(u'0'))}}),
                     QStringList{QString::number(kPlans)});
    }
};

// The guiless main creates a QCoreApplication, which applicationDirPath() above relies on.
QTEST_GUILESS_MAIN(RegistrationTest)
#include "tst_registration.moc"

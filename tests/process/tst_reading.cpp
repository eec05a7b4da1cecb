// The reading of the day's waybills into SUPPAN, from the embedded shipment database
// with the sales file attached under its settings name, and once through QODBC and the
// SQLite ODBC driver: the statuses read, the mortar rows, the test batch, the no-data
// day and a failed query.
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "process/Reading.h"
#include "shell/Connect.h"

#include "../shell_startup/OdbcSetup.h"
#include "UnitFixture.h"

#include <QtTest>

using namespace process;
using namespace unittest;

namespace {

// Gives a reading test its starting state: shipment and sales data joined on one connection, four
// products, the set-up tables and then the reading tables open. A test only adds waybills, scripts
// the random number that times the test batch, calls readDay and compares rows().
struct Reading : UnitFixture {
    explicit Reading(const QString& unit = QStringLiteral("1"), bool odbc = false) : UnitFixture(unit)
    {
        // The fixture's own connection is closed and the same shipment file is reopened through
        // the ODBC driver under the same state handle, so readDay runs unchanged over the other
        // driver. A SQLite attachment belongs to one connection, so the sales file has to be
        // attached again on the new one, under the name from the routine settings.
        if (odbc) {
            const sql::ServerSettings routine = shell::routineSettings(ctx->folder, shell::Routine::Connect);
            ctx->sql().disconnect(ctx->state.nhnd1);
            const QString file = sql::embeddedPath(ctx->folder, sql::Database::Shipment);
            ctx->state.nhnd1 = ctx->sql().connect(sql::ConnectionSpec::odbc(QStringLiteral("Driver=SQLite3;Database=%1;").arg(file)));
            if (sql::Connection* c = ctx->sql().connection(ctx->state.nhnd1))
                sql::attachFile(*c, sql::embeddedPath(ctx->folder, sql::Database::Sales), routine.sales);
        } else {
            attachSales();
        }
        // The mixture kind decides which unit reads a waybill. In the tests unit 1 takes 0012
        // (가열), 0014 (null) and 0015 (empty text), and unit 2 takes 0040 (상온); a waybill for the
        // other unit's product appears neither in the rows nor in the total.
        sales("insert into tovr140 (d14_code, d14_name, 혼합물종류) values ('0012', 'WC-1', '가열')");
        sales("insert into tovr140 (d14_code, d14_name, 혼합물종류) values ('0014', 'BB-1', null)");
        sales("insert into tovr140 (d14_code, d14_name, 혼합물종류) values ('0015', 'BB-2', '')");
        sales("insert into tovr140 (d14_code, d14_name, 혼합물종류) values ('0040', 'CM-1', '상온')");
        folder();
        flush();
        // The waybill period view every start-up keeps in area 60.
        ctx->data().open(60, QStringLiteral("A_송장누계"),
                         std::make_unique<tables::MemoryCursor>(tables::Structure{{QStringLiteral("x"), tables::FieldType::Character, 1, 0}}));
        QVERIFY(openSetUp(*ctx, hogi, guard));
        openReading(*ctx);
    }

    // Adds one waybill of kDay. The load in lube includes the mortar: 12.4 with 0.4 of mortar is
    // read as a row of 12.0 and a row of 0.4. chek is the status by which readDay picks waybills.
    void waybill(int cono, const char* time, const char* code, const char* bhap, const char* lube, int chek = 0,
                 const char* mortar = "0", const char* mortarText = "")
    {
        const int r = shipment(QStringLiteral("insert into songjang (date, code, cono, hon, 법인코드, 공장코드, time, bcode, bhap, "
                                              "lube, mollube, m_bhap, cno, scode, saho, hcode, hyun, chek) values (?d, 1, "
                                              "?cono, 1, '001', '001', ?time, ?code, ?bhap, ?lube, ?mortar, ?mtext, '1234', "
                                              "'A001', '한빛건설(주)', '001', '북부 순환도로', ?chek)"),
                               {{"d", kDay}, {"cono", cono}, {"time", time}, {"code", code}, {"bhap", bhap},
                                {"lube", lube}, {"mortar", mortar}, {"mtext", mortarText}, {"chek", chek}});
        QCOMPARE(r, 1);
    }

    // Gives SUPPAN as text, one line per row in the area's current order, so a comparison checks
    // the sorting too. NO keeps the order of reading, where a mortar row follows its waybill and
    // the test batch comes last; this is why a list in time order can begin with number 5.
    QStringList rows()
    {
        QStringList out;
        ctx->data().area(kSuppanAlias)->scan([&](tables::Cursor& c) {
            out << QStringList{c.text(u"NO").trimmed(), c.trimmed(u"TIME"), c.trimmed(u"BCODE"), c.trimmed(u"SNO"),
                               c.number(u"LUBE").toString(1), c.trimmed(u"BHAP"), c.trimmed(u"CNO"), c.trimmed(u"MSX"),
                               c.trimmed(u"bno")}
                       .join(u'|');
        });
        return out;
    }
};

}  // namespace

class ReadingTest : public QObject {
    Q_OBJECT

private slots:
    // A set-up problem is only kept as text here, so that the tests on the embedded driver still
    // run and throughOdbc alone fails with it.
    void initTestCase() { odbcProblem_ = startuptest::setUpOdbc(odbcDir_.path()); }

    void testBatchTime_data()
    {
        // The test batch goes 13 minutes before the first waybill for a random number up to 0.5,
        // and 14 minutes above it: 0830 gives 0817 at 0.5 and 0816 at 0.51. A result of 00:00, as
        // from 0013, counts as no time, so 0014 is the earliest first waybill that gets a batch.
        QTest::addColumn<QString>("first");
        QTest::addColumn<double>("r");
        QTest::addColumn<QString>("time");
        QTest::newRow("0800, r 0") << "0800" << 0.0 << "0747";
        QTest::newRow("0800, r 0.99") << "0800" << 0.99 << "0746";
        QTest::newRow("0830, r 0.5") << "0830" << 0.5 << "0817";
        QTest::newRow("0830, r 0.51") << "0830" << 0.51 << "0816";
        QTest::newRow("with a colon") << "08:30" << 0.5 << "0817";
        QTest::newRow("00:14") << "0014" << 0.0 << "0001";
        QTest::newRow("00:13") << "0013" << 0.0 << "";
        QTest::newRow("no time") << "" << 0.0 << "";
    }
    void testBatchTime()
    {
        QFETCH(QString, first);
        QFETCH(double, r);
        QFETCH(QString, time);
        testsupport::ContextFixture f;
        f.ctx->random.script({r});
        QCOMPARE(process::testBatchTime(*f.ctx, first), time);
    }

    // Statuses 0, 2 and 3 are read, 1 and 5 not; the earliest waybill times the test
    // batch even when it is status 5; a mortar part is a row of its own.
    void unitOne()
    {
        Reading f;
        f.waybill(1, "0750", "0012", "WC-1", "10", 5);
        f.waybill(2, "0800", "0012", "WC-1", "12.4", 0, "0.4", "MORT");
        f.waybill(3, "0810", "0014", "BB-1", "11", 2);
        f.waybill(4, "08:20", "0015", "BB-2", "9", 3);
        f.waybill(5, "0830", "0012", "WC-1", "8", 1);
        f.waybill(6, "0840", "0040", "CM-1", "7");
        f.ctx->random.script({0.0});
        const ReadResult r = readDay(*f.ctx, kDay);
        QVERIFY(r.read);
        // The test batch's 2.0 plus 12.4, 11 and 9. The loads of status 5 (10), status 1 (8) and
        // the product of unit 2 (7) are not counted.
        QCOMPARE(r.total, Decimal::parse(u"34.4"));
        // The status 5 waybill of 0750 gives the test batch 0737 without having a row itself. At
        // equal times the product text decides, so MORT stands before WC-1 at 0800, and "08:20" is
        // stored without its colon.
        QCOMPARE(f.rows(), (QStringList{"5|0737|0013|0013|2.0|생산시험용 2톤||1|1", "2|0800|0012||0.4|MORT|||1",
                                        "1|0800|0012|0012|12.0|WC-1|1234|1|1", "3|0810|0014|0014|11.0|BB-1|1234|1|1",
                                        "4|0820|0015|0015|9.0|BB-2|1234|1|1"}));
        QCOMPARE(f.ctx->state.start_date.text(), QStringLiteral("2024.05.03"));
        QCOMPARE(f.ctx->state.ddate, kDay);
        // Reading must leave the period view in area 60 open under its alias.
        QCOMPARE(f.ctx->data().aliasOf(60), QStringLiteral("A_송장누계"));

        // Order 2: by product text; a row added by hand sorts last in order 1.
        addReadingRow(*f.ctx);
        QCOMPARE(f.rows().last().section(u'|', 1, 1), QStringLiteral("9999"));
        setReadingOrder(*f.ctx, 2);
        // The row added by hand has no product text, so in order 2 it moves from last to first.
        QCOMPARE(f.rows().first().section(u'|', 5, 5), QString());

        // Reading again replaces everything.
        f.ctx->random.script({0.0});
        // Five rows again, so the row added by hand is gone as well.
        readDay(*f.ctx, kDay);
        QCOMPARE(f.rows().size(), 5);
    }

    void unitTwo()
    {
        Reading f(QStringLiteral("2"));
        f.waybill(1, "0830", "0040", "CM-1", "10", 0, "1.5", "MORT");
        f.waybill(2, "0900", "0012", "WC-1", "10");
        f.ctx->random.script({0.5});
        const ReadResult r = readDay(*f.ctx, kDay);
        // 2 for the test batch and the whole 10 of the first waybill, split below into 8.5 and
        // 1.5; the 0012 waybill belongs to unit 1.
        QCOMPARE(r.total, Decimal::parse(u"12"));
        QCOMPARE(f.rows(), (QStringList{"3|0817|0013|0013|2.0|생산시험용 2톤||1|2", "1|0830|0040|0040|8.5|CM-1|1234|1|2",
                                        "2|0830|0040||1.5|MORT|||2"}));
    }

    void onlyStatusFive()
    {
        Reading f(QStringLiteral("2"));
        f.waybill(1, "0830", "0040", "CM-1", "10", 5);
        f.ctx->random.script({0.0});
        // A status 5 waybill gives no row, but it is enough for the day to count as having data:
        // the test batch is timed from it and is the whole total.
        const ReadResult r = readDay(*f.ctx, kDay);
        QCOMPARE(r.total, Decimal::parse(u"2"));
        QCOMPARE(f.rows(), (QStringList{"1|0817|0013|0013|2.0|생산시험용 2톤||1|2"}));
    }

    void noData()
    {
        Reading f(QStringLiteral("2"));
        f.waybill(1, "0830", "0012", "WC-1", "10");
        // Unlike status 5, a status 1 waybill does not make a day; the 0012 waybill is no help
        // either, being unit 1's product.
        f.waybill(2, "0900", "0040", "CM-1", "10", 1);
        const ReadResult r = readDay(*f.ctx, kDay);
        QVERIFY(!r.read);
        QCOMPARE(f.prompter.last().title, QStringLiteral("자료 확인"));
        QCOMPARE(f.prompter.last().text, QStringLiteral("2 출하 해당일자(2024.05.03) 데이타가 없습니다!!\r\r"));
        QVERIFY(f.rows().isEmpty());
    }

    void firstTruckJustAfterMidnight()
    {
        Reading f;
        f.waybill(1, "0010", "0012", "WC-1", "10");
        readDay(*f.ctx, kDay);
        QCOMPARE(f.prompter.last().text, QStringLiteral("첫 차 시간이 00:13 이전이라 생산시험 배치를 넣지 않았습니다."));
        QCOMPARE(f.rows(), (QStringList{"1|0010|0012|0012|10.0|WC-1|1234|1|1"}));
    }

    // A failed query shows the driver's lines and leaves SUPPAN empty, whatever an earlier
    // reading left in the copy.
    void failedQuery()
    {
        Reading f;
        f.waybill(1, "0800", "0012", "WC-1", "10");
        f.ctx->random.script({0.0});
        QVERIFY(readDay(*f.ctx, kDay).read);
        // Renaming the table makes the next query fail after a first reading has filled SUPPAN, so
        // the empty rows at the end show that the failure cleared them.
        f.shipment(QStringLiteral("alter table songjang rename to songjang_old"));
        QVERIFY(!readDay(*f.ctx, kDay).read);
        QCOMPARE(f.prompter.last().title, QStringLiteral("자료 확인"));
        // With the shipment file's songjang gone, the name reaches the attached sales file's
        // older SONGJANG, which lacks the columns read.
        QVERIFY2(f.prompter.last().text.contains(QStringLiteral("songjang")) ||
                     f.prompter.last().text.contains(QStringLiteral("no such column")),
                 qPrintable(f.prompter.last().text));
        QVERIFY(f.prompter.last().text.endsWith(u'\r'));
        QVERIFY(f.rows().isEmpty());
    }

    void throughOdbc()
    {
        if (!odbcProblem_.isEmpty()) QFAIL(qPrintable(odbcProblem_));
        Reading f(QStringLiteral("1"), true);
        QVERIFY(f.ctx->state.nhnd1 > 0);
        f.waybill(1, "0800", "0012", "WC-1", "12.4", 0, "0.4", "MORT");
        f.waybill(2, "0810", "0040", "CM-1", "10");
        // Moves the test batch to 14 minutes before 0800. The rest must match what the embedded
        // driver gives, with 0040 again left to unit 2.
        f.ctx->random.script({0.99});
        const ReadResult r = readDay(*f.ctx, kDay);
        QVERIFY(r.read);
        QCOMPARE(f.rows(), (QStringList{"3|0746|0013|0013|2.0|생산시험용 2톤||1|1", "2|0800|0012||0.4|MORT|||1",
                                        "1|0800|0012|0012|12.0|WC-1|1234|1|1"}));
    }

private:
    // A member, because the directory is deleted with its object and has to outlast the ODBC test.
    QTemporaryDir odbcDir_;
    QString odbcProblem_;
};

QTEST_GUILESS_MAIN(ReadingTest)
#include "tst_reading.moc"

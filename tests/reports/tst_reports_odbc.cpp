// The report preamble and two kinds over QODBC and the SQLite ODBC driver: the same
// files read natively and through ODBC give the same totals and tables.
#include "OdbcSetup.h"
#include "ReportFixture.h"

#include <QtTest>

using namespace reports;

// Each report kind runs twice on one station: first over the connections it opened itself, then
// with ODBC handles put into the same two state fields. Since only the handles differ, a
// difference in totals or rows comes from the ODBC path.
class ReportsOdbcTest : public QObject {
    Q_OBJECT

private slots:
    void sameReportsThroughOdbc();
};

void ReportsOdbcTest::sameReportsThroughOdbc()
{
    ReportStation s;
    const QString problem = startuptest::setUpOdbc(s.dir.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    s.client("G001", "관급처", "2");
    s.client("P001", "사급처", "1");
    s.car(QStringLiteral("1111"), QStringLiteral("김기사"), QStringLiteral("25"));
    s.waybill({{"scode", "G001"}, {"lube", "24.50"}, {"cno", "1111"}, {"time", "930"}, {"gol", "1000"}});
    s.waybill({{"scode", "P001"}, {"lube", "5.25"}, {"cno", "2222"}, {"saho", "사급처"}, {"code", 2}});
    s.waybill({{"scode", "P001"}, {"lube", "7.00"}, {"chek", 1}});
    s.period(s.day, s.day);

    auto runBoth = [&](int kind, const QStringList& fields) {
        const RunResult native = s.run(kind);
        const QStringList nativeRows = s.table(fields);
        const int nhnd = s.ctx->state.nhnd, nhnd1 = s.ctx->state.nhnd1;
        auto odbc = [&](const char* file) {
            return s.ctx->sql().connect(sql::ConnectionSpec::odbc(
                QStringLiteral("Driver=SQLite3;Database=%1;").arg(s.ctx->folder.resolve(QString::fromLatin1(file)))));
        };
        s.ctx->state.nhnd = odbc("sales.db");
        s.ctx->state.nhnd1 = odbc("shipment.db");
        const RunResult viaOdbc = s.run(kind);
        const QStringList odbcRows = s.table(fields);
        s.ctx->sql().disconnect(s.ctx->state.nhnd);
        s.ctx->sql().disconnect(s.ctx->state.nhnd1);
        // The native handles go back before the checks, because a failing QVERIFY2 or QCOMPARE
        // returns from the lambda at once and would leave the state pointing at closed
        // connections.
        s.ctx->state.nhnd = nhnd;
        s.ctx->state.nhnd1 = nhnd1;
        QVERIFY2(native.ok, qPrintable(native.error));
        QVERIFY2(viaOdbc.ok, qPrintable(viaOdbc.error));
        QCOMPARE(viaOdbc.totals.LUBE_TOTAL, native.totals.LUBE_TOTAL);
        QCOMPARE(viaOdbc.totals.GA_TOTAL, native.totals.GA_TOTAL);
        QCOMPARE(viaOdbc.totals.총수금액, native.totals.총수금액);
        QCOMPARE(odbcRows, nativeRows);
    };
    runBoth(1, {"SCODE", "출하량", "차대수", "code"});
    // 24.50 + 5.25 = 29.75; the 7.00 waybill with chek 1 is not in the total.
    QCOMPARE(s.ctx->state.lube_total.toString(2), QStringLiteral("29.75"));
    runBoth(81, {"time", "cno", "juk", "ocha", "ocha1"});
    // Reads the table the ODBC run left. Time 930 shows as 09:30, and 24.50 loaded against the
    // car's 25.00 gives -0.50, which is -2.0 percent.
    QCOMPARE(s.table({"time", "cno", "juk", "ocha", "ocha1"}).last(), QStringLiteral("09:30|1111|25.00|-0.50|-2.0"));
}

QTEST_MAIN(ReportsOdbcTest)
#include "tst_reports_odbc.moc"

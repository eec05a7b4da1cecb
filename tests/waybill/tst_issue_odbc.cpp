// The plant's shared-server road: one unit-1 issue and the day totals with the
// shipment database reached through Qt's ODBC driver (unixODBC and the SQLite ODBC
// driver over the station's own shipment file).
#include "IssueFixture.h"

#include "platform/sql/Embedded.h"
#include "shipment/DayTotals.h"
#include "support/TestSupport.h"
#include "waybill/UnitOneIssue.h"

class IssueOdbcTest : public QObject {
    Q_OBJECT

    QTemporaryDir odbc_;

private slots:
    void initTestCase()
    {
        QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")),
                 "Qt's ODBC driver is missing: install libqt6sql6-odbc (scripts/install-deps)");
        const QString driver = testsupport::sqliteOdbcDriver();
        QVERIFY2(!driver.isEmpty(), "The SQLite ODBC driver is missing: install libsqliteodbc (scripts/install-deps)");
        testsupport::useOwnOdbcConfiguration(odbc_.path(), driver);
    }

    void unitOneIssueAndDayTotals()
    {
        IssueStation st;
        AppContext& ctx = *st.ctx;
        // The shipment handle goes through ODBC to the file the schema was laid out in.
        const QString file = ctx.folder.resolve(sql::embeddedFileName(sql::Database::Shipment));
        ctx.sql().disconnect(ctx.state.nhnd1);
        ctx.state.nhnd1 = ctx.sql().connect(
            sql::ConnectionSpec::odbc(QStringLiteral("Driver=SQLite3;Database=%1;").arg(file), QStringLiteral("출하")));
        QVERIFY2(ctx.state.nhnd1 > 0, qPrintable(ctx.sql().lastError()));

        ctx.state.jepum_jong = 1;
        ctx.state.yydate = QStringLiteral("2026.12.26");
        st.product("0101", "밀입도", "13mm", "AP-3", "석회석분");
        st.plan(1, {{"ye", "100"}});
        st.plan(2, {{"ye", "50"}, {"법인코드", "180"}});
        st.reread();
        st.load({{"code", 1}, {"cno", "1234"}, {"s_lube", "12.50"}, {"time", "0930"}});

        const waybill::IssueResult r = waybill::SONG_PRT(ctx);
        QCOMPARE(int(r.status), int(waybill::IssueStatus::Issued));
        QCOMPARE(r.cono, 1);
        QCOMPARE(st.value("select code || '|' || cno || '|' || lube || '|' || nuge1 || '|' || nuge2 || '|' || 법인코드 "
                          "from songjang"),
                 QString("1|1234|12.5|1|12.5|179"));
        QCOMPARE(st.value("select nuge || '|' || ch || '|' || jan || '|' || f_time from yejung where code = 1 and "
                          "법인코드 = '179'"),
                 QString("1|12.5|87.5|0930"));
        // The day view took the new waybill under its Hangul column names.
        tables::Cursor* song = ctx.data().area(QStringLiteral("chul_song"));
        QVERIFY(song);
        QCOMPARE(song->recordCount(), 1);
        song->goTop();
        QCOMPARE(song->trimmed(u"법인코드"), QString("179"));

        shipment::DayTotals totals;
        QVERIFY(shipment::tot_yejung(ctx, totals));
        QCOMPARE(totals.ye, Decimal(15000, 2));
        QCOMPARE(totals.ch, Decimal(1250, 2));
        QCOMPARE(totals.jan, Decimal(13750, 2));
        QCOMPARE(totals.loads, 1);
    }
};

QTEST_MAIN(IssueOdbcTest)
#include "tst_issue_odbc.moc"

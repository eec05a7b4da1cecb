// The status station's deletion and registration with the shipment database reached
// through Qt's ODBC driver (unixODBC and the SQLite ODBC driver over the station's file).
#include "StatusFixture.h"

#include "shipment/PlanStatus.h"
#include "status/StatusDay.h"
#include "status/StatusEntry.h"
#include "support/TestSupport.h"

#include <QSqlDatabase>

using namespace statustest;

// Runs one delete and one registration over ODBC, where the driver may hand back types and row
// counts differently from the embedded connection. The rules themselves are tested in more detail
// in StatusDayTest.
class StatusOdbcTest : public QObject {
    Q_OBJECT

    QTemporaryDir odbc_;

    // Swaps the station's shipment connection for an ODBC one on the same file. The embedded
    // handle is closed first and nhnd1 is overwritten, so code that looks nhnd1 up later gets the
    // new connection.
    static void throughOdbc(Station& st)
    {
        AppContext& ctx = *st.ctx;
        const QString file = ctx.folder.resolve(sql::embeddedFileName(sql::Database::Shipment));
        ctx.sql().disconnect(ctx.state.nhnd1);
        ctx.state.nhnd1 = ctx.sql().connect(
            sql::ConnectionSpec::odbc(QStringLiteral("Driver=SQLite3;Database=%1;").arg(file), QStringLiteral("출하")));
        QVERIFY2(ctx.state.nhnd1 > 0, qPrintable(ctx.sql().lastError()));
    }

private slots:
    void initTestCase()
    {
        // A missing driver fails the run here with the package to install, before the test
        // function gets a chance to fail on a connection error.
        QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")),
                 "Qt's ODBC driver is missing: install libqt6sql6-odbc (scripts/install-deps)");
        const QString driver = testsupport::sqliteOdbcDriver();
        QVERIFY2(!driver.isEmpty(), "The SQLite ODBC driver is missing: install libsqliteodbc (scripts/install-deps)");
        testsupport::useOwnOdbcConfiguration(odbc_.path(), driver);
    }

    void deleteAndRegister()
    {
        Station st;
        // Must come before the inserts and the opening of the views, so that what follows works on
        // the new handle.
        throughOdbc(st);
        st.plan(3, "1001", 0, "105", "100", "10");
        st.plan(3, "1001", 0, "179", "100", "10");
        st.waybill(1, 3, "10.00");
        st.waybill(2, 3, "10.00", 0, 1, "179");
        st.openViews();
        QCOMPARE(status::readPlans(*st.ctx), 1);
        tables::Cursor* plans = st.ctx->data().area(status::kPlanView);
        // Two plans numbered 3 are stored, but the one of entity 179 must not be visible.
        QVERIFY(plans && plans->visibleCount() == 1);
        plans->goTop();
        const shipment::PlanKey key = shipment::planKeyOf(*plans);
        QCOMPARE(key.법인코드, QString("105"));
        // Two answers, because a plan with a shipped quantity is asked about twice: once for its
        // number, once for the 10 already shipped.
        st.prompter.yes().yes();
        QCOMPARE(int(shipment::deletePlan(*st.ctx, key, plans->number(u"ch"), {})), int(shipment::DeleteResult::Deleted));
        QCOMPARE(st.shipmentRows("select 법인코드 from yejung"), QStringList{"179"});
        // Waybills are not removed with their plan; that of entity 105 stays as a row with chek 1,
        // and the other entity's keeps 0.
        QCOMPARE(st.shipmentRows("select 법인코드, chek from songjang order by cono"), (QStringList{"105|1", "179|0"}));

        status::StatusEntry e;
        e.boxes = {"1001", "상사", "H1", "현장", "0100", "밀입도", Decimal(20, 0), "", "09:00"};
        st.prompter.yes();
        const status::Registered r = status::registerPlan(*st.ctx, e, 1);
        QCOMPARE(int(r.outcome), int(status::EntryOutcome::Stored));
        // With its plan 3 gone, entity 105 starts again at 1; plan 3 of entity 179 does not count.
        QCOMPARE(r.number, 1);
        // The quantity reads back as 20 here, without the two decimals that the embedded
        // connection gives in StatusDayTest.
        QCOMPARE(st.one("select code, ye, jagup from yejung where 법인코드 = '105'"), QString("1|20|09:00"));
    }
};

QTEST_GUILESS_MAIN(StatusOdbcTest)
#include "tst_status_odbc.moc"

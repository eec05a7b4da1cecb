/*
 * Checks that a new client or site name reaches the tables that carry copies of it, in both the
 * sales and the shipment database. Each test seeds the same three rows per table, runs one cascade
 * and compares every row, so a change to a neighbouring client or site is noticed as well. The
 * cascades return the names of the tables that kept their old values; an empty list means success.
 */
#include "RegisterFixture.h"

#include "masterdata/RenameCascade.h"

using namespace masterdata;

namespace {

// Rows of client A001 at sites 001 and 002 and of client B001 at site 001 in every
// table that carries copies of the names.
void seed(RegisterFixture& f)
{
    // Site code 001 exists under both clients. An update that forgot the client code, or one that
    // forgot the site code, would therefore change a row that has to stay as it was.
    for (const QString& t : renameSalesTables())
        for (const auto& [c, s] : {std::pair{"A001", "001"}, {"A001", "002"}, {"B001", "001"}})
            QCOMPARE(f.sales(QStringLiteral("insert into %1 (d11_code, d11_cname, d16_code, d16_cname) values (?c, '옛거래처', ?s, '옛현장')").arg(t),
                             {{"c", c}, {"s", s}}),
                     1);
    int n = 0;
    for (const char* t : {"songjang", "yejung"})
        for (const auto& [c, s] : {std::pair{"A001", "001"}, {"A001", "002"}, {"B001", "001"}}) {
            ++n;
            // The two shipment tables name their number and check columns differently but take the
            // same values in the same positions. The running n gives each row its own code.
            const QString cols = QString::fromLatin1(t) == u"songjang" ? "date, code, cono, hon, chek" : "date, code, nuge, hon, chk";
            QCOMPARE(f.shipment(QStringLiteral("insert into %1 (%2, scode, saho, hcode, hyun) values ('2019-01-01', ?n, ?n, 0, 1, ?c, '옛거래처', ?s, '옛현장')")
                                    .arg(QLatin1String(t), cols),
                                {{"n", n}, {"c", c}, {"s", s}}),
                     1);
        }
    f.sales("insert into tovr165 (d11_code, d16_code, d16_cname, d15_code, d16_15name) values "
            "('A001', '000', '현장통합', '001', '갑'), ('A001', '001', '옛현장', '002', '을'), ('B001', '000', '현장통합', '003', '병')");
}

QStringList names(RegisterFixture& f, const QString& table, bool shipment)
{
    // Both queries return client code, site code, client name and site name in that order, so one
    // expected list serves tables with different column names.
    const QString stmt = shipment ? QStringLiteral("select scode, hcode, saho, hyun from %1 order by scode, hcode").arg(table)
                                  : QStringLiteral("select d11_code, d16_code, d11_cname, d16_cname from %1 order by d11_code, d16_code").arg(table);
    return shipment ? f.shipmentRows(stmt) : f.salesRows(stmt);
}

}  // namespace

class CascadeTests : public QObject {
    Q_OBJECT
private slots:
    void clientCascadeRewritesEveryTable()
    {
        RegisterFixture f;
        seed(f);
        const QString longName = QString(35, u'새');
        // The name of 35 syllables must be stored cut to 30 in every table, and the staff code and
        // name without their outer blanks.
        QVERIFY(clientRenameCascade(*f.ctx, "A001", longName, " 009 ", " 신담당 ").isEmpty());
        const QString n = QString(30, u'새');
        const QStringList expected{"A001|001|" + n + "|옛현장", "A001|002|" + n + "|옛현장", "B001|001|옛거래처|옛현장"};
        for (const QString& t : renameSalesTables()) QCOMPARE(names(f, t, false), expected);
        for (const char* t : {"songjang", "yejung"}) QCOMPARE(names(f, t, true), expected);
        // The client cascade also hands the new staff member to the client's sites. Site names
        // stay, and the site of B001 keeps staff member 003.
        QCOMPARE(f.salesRows("select d11_code, d16_code, d15_code, d16_15name from tovr165 order by d11_code, d16_code"),
                 (QStringList{"A001|000|009|신담당", "A001|001|009|신담당", "B001|000|003|병"}));
    }

    void siteCascadeTouchesOnlyThatSite()
    {
        RegisterFixture f;
        seed(f);
        // Only the row with both A001 and 001 may change: A001 at 002 shares the client, B001 at
        // 001 shares the site code.
        QVERIFY(siteRenameCascade(*f.ctx, "A001", "001", " 새현장 ").isEmpty());
        const QStringList expected{"A001|001|옛거래처|새현장", "A001|002|옛거래처|옛현장", "B001|001|옛거래처|옛현장"};
        for (const QString& t : renameSalesTables()) QCOMPARE(names(f, t, false), expected);
        for (const char* t : {"songjang", "yejung"}) QCOMPARE(names(f, t, true), expected);
    }

    void failedTableRollsBackItsDatabaseAndIsReported()
    {
        RegisterFixture f;
        seed(f);
        // One missing table makes the sales part fail partway, while the shipment database can
        // still be written.
        QCOMPARE(f.sales("drop table tovr561"), 1);
        // Every sales table keeps its old names after the rollback, so every one is reported.
        QCOMPARE(clientRenameCascade(*f.ctx, "A001", "새이름", "009", "신"), renameSalesTables() + QStringList(QStringLiteral("tovr165")));
        // The sales statements before the failure were undone, the shipment ones kept.
        QCOMPARE(f.salesValue("select d11_cname from tovr310 where d11_code = 'A001'"), QStringLiteral("옛거래처"));
        // The staff change in tovr165 belongs to the same transaction as the sales names, so it is
        // undone with them and the seeded 002 is back.
        QCOMPARE(f.salesValue("select d15_code from tovr165 where d16_code = '001'"), QStringLiteral("002"));
        QCOMPARE(f.shipmentRows("select distinct saho from songjang where scode = 'A001'"), QStringList{"새이름"});

        reportCascadeFailures(*f.ctx, {"tovr561"});
        QCOMPARE(f.prompter.last().text, QStringLiteral("이름을 바꾸지 못한 테이블: tovr561"));

        // Without the connection neither database can be written, so the shipment tables are
        // reported as well. tovr165 is not in the list, because unlike the client cascade this one
        // does not report it.
        f.ctx->sql().disconnect(f.ctx->state.nhnd1);
        const QStringList failed = siteRenameCascade(*f.ctx, "A001", "001", "새현장");
        QCOMPARE(failed, renameSalesTables() + QStringList({"songjang", "yejung"}));
    }
};

// No widgets are created here, so a core application is enough.
QTEST_GUILESS_MAIN(CascadeTests)
#include "tst_cascade.moc"

// The plan-total recompute over the embedded shipment database.
#include "shipment/PlanRecompute.h"

#include "PlansFixture.h"

using namespace shipment;
using plans::Console;

class RecomputeTest : public QObject {
    Q_OBJECT

private slots:
    void yejungApply_data()
    {
        QTest::addColumn<QStringList>("loads");  // lube:chek:time
        QTest::addColumn<QString>("expected");   // nuge|ch|jan|f_time of plan 1, kind 0, entity 179
        QTest::newRow("every status") << QStringList{"10.5:0:0900", "20:1:1500", "5.25:2:1000", "4:3:0930", "7:5:1600"}
                                      << "3|19.75|80.25|1000";
        QTest::newRow("only dead loads") << QStringList{"10:1:0900", "20:5:1000"} << "0|0.00|100.00|";
        QTest::newRow("no loads") << QStringList{} << "0|0.00|100.00|";
        QTest::newRow("shipped above planned") << QStringList{"60:0:0800", "55.5:0:1200"} << "2|115.50|-15.50|1200";
    }
    void yejungApply()
    {
        QFETCH(QStringList, loads);
        QFETCH(QString, expected);
        Console c;
        c.plan(1, "C1", 0, "179", "33", 9);
        c.plan(1, "C1", 1, "179", "44", 8);  // the other kind, same number
        c.plan(1, "C1", 0, "200", "55", 7);  // the other entity, same number
        int cono = 1;
        for (const QString& l : loads) {
            const QStringList p = l.split(':');
            c.waybill(cono++, 1, p[0], p[1].toInt(), p[2]);
        }
        // Waybills that must not count: the other kind, the other entity, another date.
        c.waybill(50, 1, "70", 0, "2300", "  12", "김기사", 1);
        c.waybill(51, 1, "80", 0, "2310", "  12", "김기사", 0, "C1상사", "200");
        QCOMPARE(c.shipment("insert into songjang (법인코드, 공장코드, cono, code, hon, date, lube, chek, time) "
                            "values ('179', '001', 1, 1, 0, ?d, 90, 0, '2359')",
                            {{"d", plans::kDay.addDays(-1)}}),
                 1);

        PlanTotals t;
        QCOMPARE(Yejung_Apply(*c.ctx, 1, {}, &t), 1);
        const QString order = " order by hon, 법인코드";
        QCOMPARE(c.shipmentRows("select nuge, ch, jan, f_time from yejung" + order),
                 (QStringList{expected, "7|55.00|45.00|", "8|44.00|56.00|"}));
        QCOMPARE(QString::number(t.nuge), expected.section('|', 0, 0));

        // The other entity's plan recomputes from its own waybill only.
        QCOMPARE(Yejung_Apply(*c.ctx, 1, {"200", "001"}), 1);
        QCOMPARE(c.shipmentRows("select nuge, ch, f_time from yejung where 법인코드 = '200'"), QStringList{"1|80.00|2310"});
    }

    // No plan of that number: nothing is written and it is no failure.
    void missingPlanAndFailedRead()
    {
        Console c;
        c.plan(2);
        c.waybill(1, 3, "10");
        QCOMPARE(Yejung_Apply(*c.ctx, 3), 1);
        QCOMPARE(c.shipmentRows("select nuge, ch from yejung"), QStringList{"0|0.00"});

        c.waybill(2, 2, "12");
        QCOMPARE(c.shipment("alter table songjang rename to songjang_gone"), 1);
        QVERIFY(Yejung_Apply(*c.ctx, 2) < 0);
        QCOMPARE(c.shipmentRows("select nuge, ch from yejung"), QStringList{"0|0.00"});
    }

    // A load moved from plan 1 to plan 2: both are written at once.
    void twoPlans()
    {
        Console c;
        c.plan(1, "C1", 0, "179", "30", 3);
        c.plan(2, "C2", 0, "179", "0", 0);
        c.waybill(1, 1, "10", 0, "0800");
        c.waybill(2, 1, "10", 5, "0900");
        c.waybill(3, 2, "10", 3, "0905");
        QCOMPARE(yejung1_apply(*c.ctx, 1, 2), 1);
        QCOMPARE(c.shipmentRows("select code, nuge, ch, jan, f_time from yejung order by code"),
                 (QStringList{"1|1|10.00|90.00|0800", "2|1|10.00|90.00|0905"}));
    }
};

QTEST_GUILESS_MAIN(RecomputeTest)
#include "tst_recompute.moc"

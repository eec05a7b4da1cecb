// Statements on one stored waybill keyed on all six parts of its key.
#include "waybill/WaybillKey.h"

#include "IssueFixture.h"

using namespace waybill;

class WaybillKeyTest : public QObject {
    Q_OBJECT

private slots:
    // Two kinds and two entities share plan 3 and waybill 7: only the keyed one changes.
    void statusTouchesOneWaybill()
    {
        IssueStation st;
        st.waybill({{"code", 3}, {"cono", 7}, {"hon", 0}});
        st.waybill({{"code", 3}, {"cono", 7}, {"hon", 1}});
        st.waybill({{"code", 3}, {"cono", 7}, {"법인코드", "200"}});
        st.reread();
        tables::Cursor& view = *st.ctx->data().area(4);
        view.goTop();
        const WaybillRowKey key = waybillKeyOf(view);
        QCOMPARE(key, (WaybillRowKey{st.day, 3, 7, 0, "179", "001"}));

        int changed = -1;
        QCOMPARE(setWaybillStatus(*st.ctx, key, 1, kWordDeleted, &changed), 1);
        QCOMPARE(changed, 1);
        QCOMPARE(st.shipmentRows("select hon, 법인코드, chek, chek_cont from songjang order by hon, 법인코드"),
                 (QStringList{"0|179|1|삭제", "0|200|0|", "1|179|0|"}));

        WaybillRowKey gone = key;
        gone.code = 4;  // the plan number typed over: no row
        QCOMPARE(setWaybillStatus(*st.ctx, gone, 0, kWordRestored, &changed), 1);
        QCOMPARE(changed, 0);
    }

    void numberTaken()
    {
        IssueStation st;
        st.waybill({{"code", 1}, {"cono", 5}, {"chek", 1}});
        QVERIFY(waybillNumberTaken(*st.ctx, st.day, 0, 5));   // deleted ones count
        QVERIFY(!waybillNumberTaken(*st.ctx, st.day, 1, 5));  // the other kind is apart
        QVERIFY(!waybillNumberTaken(*st.ctx, st.day.addDays(1), 0, 5));
        QCOMPARE(st.shipment("drop table songjang"), 1);
        QVERIFY(waybillNumberTaken(*st.ctx, st.day, 0, 6));  // unreadable: not free
    }
};

QTEST_GUILESS_MAIN(WaybillKeyTest)
#include "tst_waybillkey.moc"

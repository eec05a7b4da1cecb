// The console's plan list and day totals against the embedded shipment database.
#include "common/Cp949.h"
#include "context/MainScreen.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "shipment/DayTotals.h"
#include "shipment/PlanList.h"
#include "shipment/PlanRecord.h"

#include "support/ContextFixture.h"

#include <QtTest>

using namespace shipment;

namespace {

// Writes plans and waybills into the shipment database, reads them back through the shipment
// functions and compares the results with literal figures. Console inserts rows for kDay;
// tot_yejung() or readPlanList() then builds the cursors and sets fields of ProgramState. The work
// flag tells success from failure: tests set it to 1 beforehand and expect a successful read to
// clear it and a failed one to leave it. Each _data slot supplies the rows that Qt Test feeds to
// the slot of the same base name.
const QDate kDay(2026, 12, 26);

// A main screen that only keeps its message line.
class MessageLine : public MainScreen {
public:
    void tot_yejung() override {}
    void 그리드_ini() override {}
    void setEnabled(bool) override {}
    QString Text88() const override { return {}; }
    QString Text99() const override { return {}; }
    void setText27(const QString& t) override { text = t; }
    QString Text27() const override { return text; }
    QString text;
};

struct Console : testsupport::ContextFixture {
    Console() { ctx->state.bpan = QStringLiteral("1"); }
    // Inserts one plan and insists on exactly one affected row. The day, factory 001, hcode 007
    // and order number K-1 are fixed, and selection() expects them back, so changing them here
    // breaks that test.
    void plan(int code, const QString& ye, int hon = 0, const QString& sta = {}, const QString& entity = "179",
              const QString& bhap = {})
    {
        QVERIFY(shipment("insert into yejung (법인코드, 공장코드, code, hon, date, ye, STA_TIME, bhap, hcode, order_no) "
                         "values (?e, '001', ?c, ?h, ?d, ?y, ?s, ?b, '007', 'K-1')",
                         {{"e", entity}, {"c", code}, {"h", hon}, {"d", kDay}, {"y", ye}, {"s", sta}, {"b", bhap}}) == 1);
    }
    void waybill(int cono, const QString& lube, int chek, int hon = 0)
    {
        QVERIFY(shipment("insert into songjang (법인코드, 공장코드, cono, code, hon, date, lube, chek) "
                         "values ('179', '001', ?n, 1, ?h, ?d, ?l, ?k)",
                         {{"n", cono}, {"h", hon}, {"d", kDay}, {"l", lube}, {"k", chek}}) == 1);
    }
};

// The first arg() call fills %1 to %3 in one pass and leaves %4 and %5 for the count and the
// suffix. The suffix carries its own leading space, so a shown total ends at the count and a
// hidden one reads 50.00 20.00 30.00 1 hidden.
QString figures(const DayTotals& t)
{
    return QStringLiteral("%1 %2 %3 %4%5").arg(t.ye.toString(2), t.ch.toString(2), t.jan.toString(2)).arg(t.loads).arg(
        t.shippedShown ? QString() : QStringLiteral(" hidden"));
}

}  // namespace

class ShipmentTest : public QObject {
    Q_OBJECT

private slots:
    void dayTotals_data()
    {
        QTest::addColumn<QStringList>("plans");     // "ye hon status"
        QTest::addColumn<QStringList>("waybills");  // "lube chek hon"
        QTest::addColumn<QString>("bpan");
        QTest::addColumn<QString>("expected");
        // Statuses 2 and 3 stay out of the shipped total: 10 + 20 + 50 = 80 over 3 loads, leaving
        // 200 - 80 = 120.
        QTest::newRow("statuses 0 1 2 3 5")
            << QStringList{"200 0 -"} << QStringList{"10 0 0", "20 1 0", "30 2 0", "40 3 0", "50 5 0"} << "1"
            << "200.00 80.00 120.00 3";
        // Only hon 0 counts here: the plan of 500 and the waybill of 99 carry hon 1, so the rest
        // is 100 - 10.25 = 89.75.
        QTest::newRow("the other kind is not counted")
            << QStringList{"100 0 -", "500 1 -"} << QStringList{"10.25 0 0", "99 0 1"} << "1" << "100.00 10.25 89.75 1";
        QTest::newRow("plans in every status")
            << QStringList{"10 0 -", "20 0 1", "30.5 0 2"} << QStringList{} << "2" << "60.50 0.00 60.50 0";
        QTest::newRow("waybills without a plan") << QStringList{} << QStringList{"12.5 0 0", "3 0 0"} << "1"
                                                 << "0.00 15.50 -15.50 2";
        // Hiding affects only the shippedShown flag; the sums and the load count are still worked
        // out.
        QTest::newRow("bpan 0 hides the shipped total")
            << QStringList{"50 0 -"} << QStringList{"20 0 0"} << "0" << "50.00 20.00 30.00 1 hidden";
    }
    void dayTotals()
    {
        QFETCH(QStringList, plans);
        QFETCH(QStringList, waybills);
        QFETCH(QString, bpan);
        QFETCH(QString, expected);
        Console c;
        c.ctx->state.bpan = bpan;
        int code = 0;
        for (const QString& p : plans) {
            const QStringList f = p.split(' ');
            c.plan(++code, f[0], f[1].toInt(), f[2] == "-" ? QString() : f[2]);
        }
        int cono = 0;
        for (const QString& w : waybills) {
            const QStringList f = w.split(' ');
            c.waybill(++cono, f[0], f[1].toInt(), f[2].toInt());
        }
        c.ctx->state.work = 1;
        DayTotals shown;
        QVERIFY(tot_yejung(*c.ctx, shown));
        QCOMPARE(figures(shown), expected);
        QCOMPARE(c.ctx->state.oso_tlastmodified, shown.ch);
        QCOMPARE(c.ctx->state.oye_tlastmodified, shown.ye);
        QCOMPARE(c.ctx->state.v_date, kDay);
        QCOMPARE(c.ctx->state.work, 0);
        QCOMPARE(c.ctx->data().aliasOf(c.ctx->data().currentArea()), kPlanListCursor);
        // tot_song holds the day's waybills of the kind, every status.
        int kindRows = 0;
        // The leading space ties the match to the whole hon field. In the first row this gives 5
        // visible waybills against 3 counted loads.
        for (const QString& w : waybills) kindRows += w.endsWith(" 0") ? 1 : 0;
        QCOMPARE(c.ctx->data().area(kDayWaybills)->visibleCount(), kindRows);
    }

    // A failed read keeps the last figures, cursors and compared totals, and says so.
    void failedReadKeepsLast_data()
    {
        QTest::addColumn<QString>("fault");
        // Renaming a table makes its query fail. Breaking each of the two in turn checks that
        // neither half is taken over when the other cannot be read.
        QTest::newRow("waybills") << "alter table songjang rename to gone";
        QTest::newRow("plans") << "alter table yejung rename to gone";
    }
    void failedReadKeepsLast()
    {
        QFETCH(QString, fault);
        Console c;
        MessageLine screen;
        c.ctx->rodod = &screen;
        c.plan(1, "100");
        c.waybill(1, "40", 0);
        DayTotals shown;
        QVERIFY(tot_yejung(*c.ctx, shown));
        const DayTotals before = shown;
        // These rows would turn 100 and 40 into 400 and 65, so anything taken over from the failed
        // read would show in the figures.
        c.plan(2, "300");
        c.waybill(2, "25", 0);
        QVERIFY(c.shipment(fault) == 1);
        c.ctx->state.work = 1;
        QVERIFY(!tot_yejung(*c.ctx, shown));
        QCOMPARE(shown, before);
        QCOMPARE(figures(shown), QString("100.00 40.00 60.00 1"));
        QCOMPARE(screen.Text27(), kDayReadFailed);
        QCOMPARE(c.ctx->state.oso_tlastmodified.toString(2), QString("40.00"));
        QCOMPARE(c.ctx->state.oye_tlastmodified.toString(2), QString("100.00"));
        QCOMPARE(c.ctx->data().area(kDayWaybills)->visibleCount(), 1);
        QCOMPARE(planList(*c.ctx)->visibleCount(), 1);
        QCOMPARE(c.ctx->state.work, 1);
    }

    // The day's plans of the kind, every entity, in number order; the first is current.
    void planListRows()
    {
        Console c;
        c.ctx->state.work = 1;
        // An empty day is a successful read: it returns 1, leaves no rows, sets yyecode to 0 and
        // clears work.
        QVERIFY(readPlanList(*c.ctx) == 1);
        QCOMPARE(planList(*c.ctx)->visibleCount(), 0);
        QCOMPARE(c.ctx->state.yyecode, 0);
        QCOMPARE(c.ctx->state.work, 0);

        // The numbers go in out of order, and 101 is among them because sorting as text would put
        // it ahead of 2.
        c.plan(3, "10");
        c.plan(101, "10");
        c.plan(1, "10", 0, {}, "010");
        c.plan(2, "10");
        // Same number as the plan above but hon 1, so it stays out until jepum_jong becomes 2.
        c.plan(1, "10", 1);
        QVERIFY(c.shipment("insert into yejung (법인코드, 공장코드, code, hon, date) values ('179', '001', 1, 0, ?d)",
                           {{"d", kDay.addDays(-1)}}) == 1);
        QVERIFY(readPlanList(*c.ctx) == 1);
        tables::Cursor& plans = *planList(*c.ctx);
        QStringList got;
        plans.scan([&](tables::Cursor& p) { got << p.trimmed(u"code") + '/' + p.trimmed(u"법인코드"); });
        QCOMPARE(got.join(' '), QString("1/010 2/179 3/179 101/179"));
        // The first row is 1/010, and yyecode must hold its number although the plan belongs to
        // another entity than the rest.
        plans.goTop();
        QCOMPARE(c.ctx->state.yyecode, 1);

        c.ctx->state.jepum_jong = 2;
        QVERIFY(readPlanList(*c.ctx) == 1);
        QCOMPARE(planList(*c.ctx)->visibleCount(), 1);
        QCOMPARE(planListColumns().size(), 11);
        QCOMPARE(planListColumns().at(0).format, QString("99"));
    }

    void rowColours_data()
    {
        QTest::addColumn<int>("jepumJong");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("rgb");
        QTest::newRow("selected") << 1 << "2" << true << "0,255,255";
        QTest::newRow("waiting") << 1 << "1" << false << "212,208,200";
        QTest::newRow("finished") << 1 << "2" << false << "180,180,180";
        QTest::newRow("started") << 1 << "" << false << "255,255,255";
        // The waiting colour belongs to kind 1; for kind 2, status 1 gets the same white as a
        // started plan.
        QTest::newRow("aggregate waiting is white") << 2 << "1" << false << "255,255,255";
        QTest::newRow("aggregate selected") << 2 << "2" << true << "0,255,255";
    }
    void rowColours()
    {
        QFETCH(int, jepumJong);
        QFETCH(QString, status);
        QFETCH(bool, selected);
        QFETCH(QString, rgb);
        const Rgb c = planRowColour(jepumJong, status, selected);
        QCOMPARE(QString("%1,%2,%3").arg(c.r).arg(c.g).arg(c.b), rgb);
    }

    // The selection splits the product text by code-page positions.
    void selection_data()
    {
        QTest::addColumn<bool>("secondPart");
        QTest::addColumn<QString>("size");
        QTest::newRow("95 positions") << true << "13mm-20mm";
        QTest::newRow("90 positions") << false << "13mm-";
    }
    void selection()
    {
        QFETCH(bool, secondPart);
        QFETCH(QString, size);
        Console c;
        QString bhap = productText("밀입도아스콘", "13mm-20mm", "AP-5 개질아스팔트", "석회석분", secondPart);
        // Width counts code-page positions, where a Hangul syllable takes two, so it differs from
        // size(). It is 95 with or without the second part.
        QCOMPARE(cp949::width(bhap), 95);
        // Cuts the last five code-page positions; the selection then returns 13mm- without the
        // upper size.
        if (!secondPart) bhap = cp949::left(bhap, 90);
        c.plan(4, "10", 0, {}, "179", bhap);
        c.plan(5, "10");
        QVERIFY(readPlanList(*c.ctx) == 1);
        tables::Cursor& plans = *planList(*c.ctx);
        plans.goTop();
        c.ctx->state.입력수정 = 1;
        const IssueSelection sel = selectPlan(*c.ctx, plans);
        QCOMPARE(sel.Text15, QString("밀입도아스콘"));
        QCOMPARE(sel.입도, size);
        QCOMPARE(sel.역청재료, QString("AP-5 개질아스팔트"));
        QCOMPARE(sel.채움재, QString("석회석분"));
        QCOMPARE(sel.Text8, 4);
        // Day, hon, number, entity and factory together identify a plan. The number alone may
        // repeat: planListRows() inserts three plans numbered 1.
        QCOMPARE(sel.key, (PlanKey{kDay, 0, 4, "179", "001"}));
        const ProgramState& s = c.ctx->state;
        QCOMPARE(s.입력수정, 0);
        QCOMPARE(s.현장_CODE.trimmed(), QString("007"));
        QCOMPARE(s.yyecode, 4);
        QCOMPARE(s.c_code, 4);
        QCOMPARE(s.now_recno, plans.recno());
        QCOMPARE(s.v_order_no.trimmed(), QString("K-1"));
    }

    void issuePanelByKind()
    {
        const IssuePanelSettings a = issuePanelSettings(1), g = issuePanelSettings(2);
        QCOMPARE(a.label30 + a.text9Mask + a.label20 + a.text12Mask, QString("공차99.99온도999"));
        QCOMPARE(a.text6Value, 0);
        // Kind 1 shows the readings, binds the driver name and locks the product code; the kind 2
        // check below expects the reverse on all three.
        QVERIFY(a.readingsShown && !a.productCodeEnabled && a.driverNameBound);
        QCOMPARE(g.label30 + g.text9Mask + g.label32 + g.text6Mask, QString("수금액999,999상/도99,999"));
        QCOMPARE(g.text6Value, 2);
        QVERIFY(!g.readingsShown && g.productCodeEnabled && !g.driverNameBound && g.clientNameEditable);
    }
};

QTEST_GUILESS_MAIN(ShipmentTest)
#include "tst_shipment.moc"

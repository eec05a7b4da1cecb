// The production-order and waybill entry panel chul_input: the plan's quantities, the
// vehicle lookup, the confirm digit's unit, the registration's checks, the slot and its
// mortar part, the sales copy, the send with its wait, and the print with the link off.
#include "context/RegistryKeys.h"
#include "readymix/Console.h"
#include "readymix/OrderEntry.h"
#include "readymix/PanelFrames.h"
#include "readymix/screens/OrderEntryPanel.h"
#include "readymix/screens/ReadymixConsole.h"

#include "../readymix/StationFixture.h"

#include <QLineEdit>
#include <QTimer>

using namespace readymix;

namespace {

// Stands in for the console and notes each call in order, so a test can check what a registration
// asked for without building any screen. Sending only records the unit; no port is touched, and
// refreshPlanGrid does nothing.
struct OrderHost : OrderPanelHost {
    QStringList messages, captions;
    QList<int> sent, focused;
    int queues = 0, totals = 0;
    void setOrderMessage(const QString& t) override { messages << t; }
    void refreshQueues() override { ++queues; }
    void focusPlanGrid(int column) override { focused << column; }
    void refreshPlanGrid() override {}
    void setStatusCaption(int, const QString& t) override { captions << t; }
    void sendOrders(int unit) override { sent << unit; }
    void tot_yejung() override { ++totals; }
};

// Adds vehicles, products and the recording host to the station. Area 6 has to be opened here
// before its cursor is used, while area 5 is used as the base leaves it.
struct EntryStation : Station {
    OrderHost host;
    EntryStation()
    {
        open(6, "im_baehap", QStringLiteral("MADBF\\BAEHAP.DBF"));
        tables::Cursor& cars = *ctx->data().area(5);
        // The numbers serve the lookup test: only 0012 ends in 12, while 5557 and 6657 both end in
        // 57. The remark "y " marks a support vehicle in spite of its small letter and trailing
        // blank.
        for (const auto& [cno, name, rem] : {std::tuple{"0012", "김일", ""}, {"5557", "박오", "y "}, {"6657", "최육", ""}})
            cars.appendRecord({{"cno", cno}, {"name", QString::fromUtf8(name)}, {"rem", rem}, {"cellphone", "010"}});
        tables::Cursor& products = *ctx->data().area(6);
        products.appendRecord({{"d14_code", "2-180"}, {"d14_name", "19-18-80"}});
        products.appendRecord({{"d14_code", "9-001"}, {"d14_name", "몰탈"}, {"bhcgd", "1:2"}, {"type", "몰탈1:2"}});
    }
    // Sets the remaining quantity of one plan. A failed QVERIFY leaves only this helper, so the
    // test itself runs on, but the failure is still recorded.
    void jan(int code, const char* value)
    {
        tables::Cursor& p = plans();
        QVERIFY(p.locate([code](const tables::Cursor& c) { return c.integer(u"code") == code; }));
        p.replace(u"jan", value);
    }
    // An order of plan 2 for car 0057 as the boxes hold it after the plan box.
    OrderBoxes boxes(const char* confirm = "1", const char* title = "1호기 생산지시")
    {
        // The title goes in before resetOrder, which starts the boxes afresh, and planChosen needs
        // the plan text, whose leading number picks the plan. The production product differs from
        // the plan's own 1-240 so that tests can tell the two apart, and the confirm digit comes
        // last to replace what the reset left.
        OrderBoxes b;
        b.title = QString::fromUtf8(title);
        resetOrder(b);
        b.cno = QStringLiteral("0057");
        b.name = QStringLiteral("김기사");
        b.plan = QStringLiteral(" 2 한국건설");
        planChosen(*ctx, b);
        b.prodCode = QStringLiteral("2-180");
        b.prodName = QStringLiteral("19-18-80");
        b.confirm = QString::fromLatin1(confirm);
        return b;
    }
    // Takes the boxes by value, so whatever the registration does to them stays here and a test
    // can register the same order again. The callback counts how often the panel is told to hide.
    OrderOutcome enterOrder(OrderBoxes b)
    {
        return registerOrder(*ctx, b, host, [this] { ++hidden; });
    }
    int hidden = 0;
};

}  // namespace

class OrderEntryTest : public QObject {
    Q_OBJECT

private slots:
    // The columns follow the quantity from box to box: fromPlan after the plan is chosen,
    // production after the mortar is taken off, and print last. The stop column is the warning
    // that choosing the plan returns, empty when there is none.
    void quantities_data()
    {
        QTest::addColumn<QString>("jan");
        QTest::addColumn<QString>("mortar");
        QTest::addColumn<QString>("fromPlan");
        QTest::addColumn<QString>("production");
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("stop");
        // The remaining 7.50 is capped at 6.00, one full load. Below zero the quantity becomes
        // 0.00 and the warning quotes the figure. With 2.50 left and 0.50 of mortar, production is
        // 2.00 while the print stays at the full 2.50.
        QTest::newRow("above six") << "7.50" << "0" << "6.00" << "6.00" << "6.00" << "";
        QTest::newRow("below zero") << "-1.00" << "0" << "0.00" << "0.00" << "0.00" << "잔량을 확인해주세요 ( -1.00 )";
        QTest::newRow("with mortar") << "2.50" << "0.50" << "2.50" << "2.00" << "2.50" << "";
    }
    void quantities()
    {
        QFETCH(QString, jan);
        QFETCH(QString, mortar);
        QFETCH(QString, stop);
        EntryStation st;
        st.jan(2, qPrintable(jan));
        OrderBoxes b;
        resetOrder(b);
        b.plan = QStringLiteral(" 2 한국건설");
        QCOMPARE(planChosen(*st.ctx, b).value_or(QString()), stop);
        QTEST(b.production.toString(2), "fromPlan");
        // The mortar is set only after the plan has filled the boxes, so the value from the plan
        // is checked without it. enterProduction takes it off, and enterPrint must come after
        // that.
        b.mortar = Decimal::parse(mortar);
        QVERIFY(enterProduction(*st.ctx, b));
        QTEST(b.production.toString(2), "production");
        enterPrint(b);
        QTEST(b.print.toString(2), "print");
        // A plan number no plan has: 6.00, less the mortar.
        b.plan = QStringLiteral("44");
        // The false return tells the caller that the plan was not found, yet the production box is
        // still filled: with 0.50 of mortar it becomes 5.50.
        QVERIFY(!enterProduction(*st.ctx, b));
        QCOMPARE(b.production, Decimal(600, 2) - b.mortar);
    }

    void vehicles()
    {
        EntryStation st;
        ProgramState& s = st.ctx->state;
        // The blanks are trimmed and 12 is compared with the end of the numbers. One hit is enough
        // to fill the boxes without asking.
        VehicleMatch m = matchVehicle(*st.ctx, QStringLiteral(" 12 "));
        QCOMPARE(int(m.kind), int(VehicleMatch::Fill));
        OrderBoxes b;
        takeVehicle(s, b, m);
        QCOMPARE(b.cno + b.name, QStringLiteral("0012김일"));
        QCOMPARE(s.ccel, QStringLiteral("010"));
        QCOMPARE(s.jiwon_chk, QStringLiteral(" "));
        // Four digits that match nothing are taken as typed, and the name left from the earlier
        // vehicle is cleared. Three digits without a match open the pick instead.
        m = matchVehicle(*st.ctx, QStringLiteral("9999"));
        QCOMPARE(int(m.kind), int(VehicleMatch::Typed));
        takeVehicle(s, b, m);
        QCOMPARE(b.cno + b.name, QStringLiteral("9999"));
        QCOMPARE(int(matchVehicle(*st.ctx, QStringLiteral("123")).kind), int(VehicleMatch::Pick));
        // Two vehicles end in 57: the pick opens on the first of them.
        m = matchVehicle(*st.ctx, QStringLiteral("57"));
        QCOMPARE(int(m.kind), int(VehicleMatch::Pick));
        // The match carries a record number of the vehicle table, so going to it shows which row
        // the pick would open on.
        st.ctx->data().area(5)->go(m.recno);
        QCOMPARE(st.ctx->data().area(5)->trimmed(u"cno"), QStringLiteral("5557"));
        // A support vehicle shows the ticks.
        takeVehicle(s, b, matchVehicle(*st.ctx, QStringLiteral("5557")));
        QCOMPARE(s.jiwon_chk, QStringLiteral("Y"));
        QVERIFY(b.supportShown);
        // The picked line is split into number and name by its own text. This vehicle is not among
        // those added to the table, so no lookup could supply the name.
        takePickedVehicle(b, QStringLiteral("1234 홍길동"));
        QCOMPARE(b.cno + b.name, QStringLiteral("1234홍길동"));
    }

    void confirmDigits()
    {
        EntryStation st;
        OrderBoxes b = st.boxes("3");
        // Digit 3 stands for unit 1 and digit 4 for unit 2, just as 1 and 2 do, but the digit
        // itself is kept in bno. A 0 gives unit 0, and a blank gives -1.
        QCOMPARE(confirmedUnit(b), 1);
        // Answering no to the print question keeps the order in its slot, so the row can be read
        // afterwards. With yes and the link off, the row would be taken off again.
        st.prompter.no();
        OrderOutcome out = st.enterOrder(b);
        QCOMPARE(int(out.result), int(OrderResult::Registered));
        st.queue(1).go(1);
        QCOMPARE(st.queue(1).integer(u"bno"), 3);
        // The queue row holds two products: bcode comes from the plan and t_bcode from the
        // production box. Mixing them up would send the wrong spec to the panel.
        QCOMPARE(st.queue(1).trimmed(u"bcode"), QStringLiteral("1-240"));
        QCOMPARE(st.queue(1).trimmed(u"t_bcode"), QStringLiteral("2-180"));
        // The frame carries the production spec.
        QCOMPARE(loadRecordOf(st.queue(1)).bytes.left(4), QByteArray("2180"));

        st.prompter.no();
        out = st.enterOrder(st.boxes("4"));
        QCOMPARE(out.unit, 2);
        st.queue(2).go(1);
        QCOMPARE(st.queue(2).integer(u"bno"), 4);
        QCOMPARE(confirmedUnit(st.boxes("0")), 0);
        QCOMPARE(confirmedUnit(st.boxes(" ")), -1);
        // Each registration left one sales row, its slot in slmp.
        QCOMPARE(st.salesRows("select code, slmp, bno, cno, t_bcode from ch_ip1"), (QStringList{"2|1|3|0057|2-180"}));
        QCOMPARE(st.salesRows("select code, slmp, bno, lube from ch_ip2"), (QStringList{"2|1|4|6.00"}));
        QCOMPARE(st.host.sent, (QList<int>{1, 2}));
        QCOMPARE(st.host.captions.first(), QStringLiteral("  1호기 생산 대기중!! "));
        QCOMPARE(st.prompter.last().text, QStringLiteral("송장을 인쇄 합니까?"));
        QCOMPARE(st.host.messages.last(), QStringLiteral("2 호기 송장인쇄안함!"));
        QCOMPARE(st.host.focused.last(), 3);
        // One hide for each of the two registrations; reading the confirm digit on its own hides
        // nothing.
        QCOMPARE(st.hidden, 2);
    }

    void laterSlotsNeitherSendNorWait()
    {
        EntryStation st;
        // Three orders fill the slots that are sent to the panel, so the new one lands in slot 4.
        // It is only queued, but the print question is asked all the same.
        for (const char* car : {"1", "2", "3"}) st.enter(1, 3, QString::fromLatin1(car));
        st.ctx->state.pbsangsan = true;  // a reply being handled would hold a slot up to 3
        st.prompter.no();
        const OrderOutcome out = st.enterOrder(st.boxes());
        QCOMPARE(out.slot, 4);
        QVERIFY(st.host.sent.isEmpty());
        QVERIFY(!st.host.messages.contains(QStringLiteral("통신 확인 끝")));
        QCOMPARE(st.prompter.last().text, QStringLiteral("송장을 인쇄 합니까?"));
    }

    void waitsForReplyOnTheEventLoop()
    {
        EntryStation st;
        // The order is for unit 1 while unit 2's flag is set, so the wait has to watch both units.
        // The message shows the two flags as F and T.
        st.ctx->state.pbsangsan2 = true;
        // The reply finishes while the panel waits.
        QTimer::singleShot(60, [&] { st.ctx->state.pbsangsan2 = false; });
        st.prompter.no();
        st.enterOrder(st.boxes());
        QVERIFY(st.host.messages.contains(QStringLiteral("통신 확인중1호기:F2호기:T")));
        QVERIFY(st.host.messages.contains(QStringLiteral("통신 확인 끝")));
        QCOMPARE(st.host.sent, QList<int>{1});
    }

    void linkOffPrintsAndDropsWithMortar()
    {
        EntryStation st;
        // With unit 1's link off there is no reply to take the order from its slot, so the answer
        // to the print question decides whether it stays.
        st.ctx->state.bp1_on = 0;
        OrderBoxes b = st.boxes();
        b.ratio = QStringLiteral("2");
        b.mortarCode = QStringLiteral("9-001");
        b.mortarName = QStringLiteral("몰탈1:2");
        b.mortar = Decimal::parse(QStringLiteral("0.50"));
        st.prompter.no();
        st.enterOrder(b);
        // Each entry reads plan:car. The mortar part takes the row right behind its order, with
        // the same plan number but no car, and carries its own product code into the frame.
        QCOMPARE(st.rows(1, 3), (QStringList{"2:0057", "2:", "0:"}));
        st.queue(1).go(2);
        QCOMPARE(st.queue(1).trimmed(u"t_bcode"), QStringLiteral("9-001"));
        QCOMPARE(st.queue(1).number(u"s_lube").toString(2), QStringLiteral("0.00"));
        QCOMPARE(loadRecordOf(st.queue(1)).bytes.left(4), QByteArray("9001"));
        QCOMPARE(st.host.messages.last(), QStringLiteral("1 호기 송장인쇄안함!"));

        // Yes prints the waybill and takes both the order and its mortar part off.
        for (int r : {1, 2}) blankRow(st.queue(1), r);
        st.prompter.yes();
        st.enterOrder(b);
        QCOMPARE(st.rows(1, 3), (QStringList{"0:", "0:", "0:"}));
        QCOMPARE(st.printed.size(), 1);
        QCOMPARE(st.host.messages.last(), QStringLiteral("1 호기 송장인쇄"));
    }

    void refusals()
    {
        EntryStation st;
        ProgramState& s = st.ctx->state;
        s.jiwon_chk = QStringLiteral("Y");
        // A support vehicle needs one of the support ticks before its order is accepted. With the
        // quantity tick the order goes through and ccel ends up as 2.
        QCOMPARE(int(st.enterOrder(st.boxes()).result), int(OrderResult::Stopped));
        QCOMPARE(st.prompter.last().text, QStringLiteral("출하 지원구분 체크해주세요"));
        OrderBoxes ticked = st.boxes();
        ticked.supportQty = true;
        st.prompter.no();
        QCOMPARE(int(st.enterOrder(ticked).result), int(OrderResult::Registered));
        QCOMPARE(s.ccel, QStringLiteral("2"));
        // Cleared again, or the orders below would stop at the support check and never reach the
        // delivery check.
        s.jiwon_chk = QStringLiteral(" ");

        // The client and site that need a delivery order.
        st.plans().locate([](const tables::Cursor& c) { return c.integer(u"code") == 3; });
        // The client code here has a digit after 100085, and the other test puts one after the
        // site's 0898. Both still reach the delivery check, so a longer code does not escape it.
        st.plans().replace(u"scode", QStringLiteral("1000851"));
        st.plans().replace(u"hcode", QStringLiteral("0898"));
        OrderBoxes b = st.boxes();
        b.plan = QStringLiteral(" 3");
        // With no delivery row for the day and number 4 the order is refused as having none. Once
        // a row with gubun 2 exists, the same order is refused as cancelled.
        s.ii_seq = 4;
        st.enterOrder(b);
        QCOMPARE(st.prompter.last().text, QStringLiteral("주문가 없습니다. 예정수정해주세요"));
        QCOMPARE(st.sales("insert into delivery (deli_ymd, deli_seq, gubun) values (?d, 4, '2')", {{"d", s.yydate}}), 1);
        st.enterOrder(b);
        QCOMPARE(st.prompter.last().text, QStringLiteral("취소된 주문 정보입니다. 예정수정해주세요"));
        // A plan no longer there leaves the slots as they are.
        b.plan = QStringLiteral("44");
        st.enterOrder(b);
        QCOMPARE(st.host.messages.last(), kNoPlan);
        QCOMPARE(st.rows(1, 2), (QStringList{"2:0057", "0:"}));

        // A full queue refuses with the unit found.
        for (int r = 2; r <= kSlots; ++r) st.enter(1, 2, QString::number(r));
        st.enterOrder(st.boxes());
        QCOMPARE(st.host.messages.last(), QStringLiteral("1호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요."));
    }

    void failedReads()
    {
        EntryStation st;
        ProgramState& s = st.ctx->state;
        // A copy that fails is told, and the order stays queued.
        QCOMPARE(st.sales("drop table ch_ip1"), 1);
        st.prompter.no();
        QCOMPARE(int(st.enterOrder(st.boxes()).result), int(OrderResult::Registered));
        QVERIFY2(st.host.messages.filter(QStringLiteral("생산지시 복사 실패 ")).size() == 1, qPrintable(st.host.messages.join(u'|')));
        QCOMPARE(st.rows(1, 1), QStringList{"2:0057"});
        // A delivery query that fails stops with the driver's error, nothing written.
        st.plans().locate([](const tables::Cursor& c) { return c.integer(u"code") == 3; });
        st.plans().replace(u"scode", QStringLiteral("100085"));
        st.plans().replace(u"hcode", QStringLiteral("08981"));
        QCOMPARE(st.sales("drop table delivery"), 1);
        OrderBoxes b = st.boxes();
        b.plan = QStringLiteral(" 3");
        s.ii_seq = 1;
        // Emptied so that the last message can only come from the next registration. The delivery
        // check runs before the slot is written, which is why slot 2 is still empty after the
        // error.
        st.host.messages.clear();
        QCOMPARE(int(st.enterOrder(b).result), int(OrderResult::Stopped));
        QVERIFY(st.host.messages.last().contains(QStringLiteral("delivery")));
        QCOMPARE(st.rows(1, 2), (QStringList{"2:0057", "0:"}));
    }

    void mortarPartBehindTheSlot()
    {
        EntryStation st;
        // Nine orders put the new one in slot 10 and its mortar part in row 11. The queue must
        // therefore have room beyond the tenth slot; mid(9) starts the comparison at row 10.
        for (int r = 1; r <= 9; ++r) st.enter(1, 3, QString::number(r));
        OrderBoxes b = st.boxes();
        b.ratio = QStringLiteral("1");
        b.mortarCode = QStringLiteral("9-001");
        b.mortar = Decimal::parse(QStringLiteral("0.50"));
        st.prompter.no();
        QCOMPARE(st.enterOrder(b).slot, 10);
        QCOMPARE(st.rows(1, 12).mid(9), (QStringList{"2:0057", "2:", "0:"}));
        // A free row between orders: the mortar part moves the later orders down, never over them.
        EntryStation gap;
        for (int r = 1; r <= 4; ++r) gap.enter(1, 3, QString::number(r));
        // Row 2 is the first free one and takes the order. The mortar part needs row 3, so 0003
        // and 0004 move to rows 4 and 5.
        blankRow(gap.queue(1), 2);
        gap.prompter.no();
        QCOMPARE(gap.enterOrder(b).slot, 2);
        QCOMPARE(gap.rows(1, 5), (QStringList{"3:0001", "2:0057", "2:", "3:0003", "3:0004"}));
    }

    void panelOnTheConsole()
    {
        EntryStation st;
        ReadymixConsole console(*st.ctx, {&st.port1, &st.port2}, false);
        auto* panel = console.findChild<OrderEntryPanel*>(QStringLiteral("chul_input1"));
        QVERIFY(panel && panel->isHidden());
        // The unit comes from the digit at the start of the title, so opening with a title for
        // unit 2 puts 2 into the confirm box.
        panel->open(QStringLiteral("2호기 수정지시"));
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->box(QStringLiteral("Text70"))->text(), QStringLiteral("2"));
        QCOMPARE(console.findChild<QLineEdit*>(QStringLiteral("Text27"))->text(),
                 QStringLiteral("1 호기 차번호(뒤에서 두자리 이상)를 입력하세요. -- 『공백』이면 차량예정에서 가져옴 --"));
        // A vehicle with loads today shows them, then the plan box goes on.
        st.waybills().appendRecord({{"cno", "0057"}, {"name", QStringLiteral("김기사")}, {"code", 2}, {"chek", 0}});
        panel->box(QStringLiteral("Text60"))->setText(QStringLiteral("0057"));
        // The handler is set before the box is left, because the window opens inside that call.
        // binsong is 1 only while it is open and is back to 0 afterwards.
        st.modals.on(keys::vehicleDayLoads, [&](QObject&) {
            // A failing QCOMPARE does a plain return, which would not compile in a lambda that
            // returns an int. The inner lambda returns nothing and so gives it a place to return
            // from.
            [&] { QCOMPARE(st.ctx->state.binsong, 1); }();
            return 0;
        });
        panel->left(QStringLiteral("Text60"));
        QCOMPARE(st.modals.ran(), QStringList{keys::vehicleDayLoads});
        QCOMPARE(panel->box(QStringLiteral("Text61"))->text(), QStringLiteral("김기사"));
        QCOMPARE(st.ctx->state.binsong, 0);
        panel->entered(QStringLiteral("Text70"));
        QCOMPARE(console.findChild<QLineEdit*>(QStringLiteral("Text27"))->text(), QStringLiteral("『0』수정 『2』확인   『 』취소 "));
        // Confirm digit 0 goes back to the truck box, which starts the entry afresh.
        panel->box(QStringLiteral("Text70"))->setText(QStringLiteral("0"));
        // A changed quantity shows that the boxes really are reset: 3.00 goes back to 6.00 and the
        // confirm digit to the title's 2. Nothing may reach unit 2's queue on this path.
        panel->box(QStringLiteral("Text67"))->setText(QStringLiteral("3.00"));
        panel->registerClicked();
        QVERIFY(panel->box(QStringLiteral("Text60"))->text().isEmpty());
        QCOMPARE(panel->box(QStringLiteral("Text67"))->text(), QStringLiteral("6.00"));
        QCOMPARE(panel->box(QStringLiteral("Text70"))->text(), QStringLiteral("2"));
        QCOMPARE(st.rows(2, 1), QStringList{"0:"});
        panel->cancel();
        QVERIFY(panel->isHidden());
        QCOMPARE(console.findChild<QLineEdit*>(QStringLiteral("Text27"))->text(), kCancelled);
    }
};

QTEST_MAIN(OrderEntryTest)
#include "tst_order_entry.moc"

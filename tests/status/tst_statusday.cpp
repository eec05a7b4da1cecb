// The status station's day: figures, plan order and colours, numbering, the refresh
// tick against another connection's writes, deletion, registration, modification
// and the quantity cap's texts.
#include "StatusFixture.h"

#include "shipment/DayTotals.h"
#include "shipment/PlanStatus.h"
#include "status/StatusDay.h"
#include "status/StatusEntry.h"

using namespace statustest;
using status::DayFigures;

namespace {

// QVERIFY expands to a plain return and cannot be used in a function with a result, so an alias
// that is not open throws here.
tables::Cursor& area(testsupport::ContextFixture& f, const char* alias)
{
    tables::Cursor* c = f.ctx->data().area(QString::fromUtf8(alias));
    if (!c) throw std::runtime_error(alias);
    return *c;
}

// Plan numbers in the order in which the view shows them, which need not be the order of
// insertion.
QList<int> listedCodes(tables::Cursor& plans)
{
    QList<int> out;
    for (int recno : plans.visibleRecords()) plans.readRecord(recno, [&](const tables::Cursor& p) { out << p.integer(u"code"); });
    return out;
}

// The day's figures after a fresh read of both views.
DayFigures figuresNow(Station& st)
{
    // Both reads have to come first, because dayFigures is handed only the two cursors and sums
    // what they hold.
    status::readPlans(*st.ctx);
    status::readWaybills(*st.ctx);
    return status::dayFigures(area(st, "chul_yejung"), area(st, "chul_song"), QStringLiteral("105"));
}

// Leaves the cursor standing on the plan, which is where planKeyOf, fillFromPlan and currentPlan
// take it from. The entity is part of the search because two entities can hold the same number,
// and it is compared trimmed so that padding in the field does not matter.
void selectPlan(Station& st, int code, const QString& entity = "105")
{
    tables::Cursor& plans = area(st, "chul_yejung");
    plans.goTop();
    QVERIFY(plans.locate([&](const tables::Cursor& p) { return p.integer(u"code") == code && p.trimmed(u"법인코드") == entity; }));
}

}  // namespace

// Each test function builds its own Station, so rows, queued answers and program state do not
// carry over from one to the next.
class StatusDayTest : public QObject {
    Q_OBJECT

private slots:
    // The rate is shipped / planned * 100 rounded to two places, and the remainder is planned -
    // shipped. For 30 planned and 20 shipped that is 66.666..., shown as 66.67, with 10 left.
    // Neither figure is clamped: 10 shipped on a plan of 8 gives 125.00 and -2.00.
    void rate_data()
    {
        QTest::addColumn<QString>("planned");
        QTest::addColumn<QString>("shipped");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("remaining");
        QTest::newRow("a third") << "30.00" << "10.00" << "33.33" << "20.00";
        QTest::newRow("two thirds") << "30.00" << "20.00" << "66.67" << "10.00";
        QTest::newRow("over the plan") << "8.00" << "10.00" << "125.00" << "-2.00";
        // No plan at all: the rate is 0.00 in place of a division by zero, while the remainder
        // still goes down to -10.00.
        QTest::newRow("nothing planned") << "0" << "10.00" << "0.00" << "-10.00";
        QTest::newRow("twenty times") << "1.00" << "20.00" << "2000.00" << "-19.00";
    }
    void rate()
    {
        QFETCH(QString, planned);
        QFETCH(QString, shipped);
        QFETCH(QString, rate);
        QFETCH(QString, remaining);
        Station st;
        // The text "0" means that no plan row is inserted, so the waybill then refers to a plan
        // that does not exist.
        if (planned != "0") st.plan(1, "1001", 0, "105", planned);
        st.waybill(1, 1, shipped);
        st.openViews();
        const DayFigures f = figuresNow(st);
        QCOMPARE(f.rate.toString(2), rate);
        QCOMPARE(f.remaining.toString(2), remaining);
    }

    // Which waybills count in the tonnage and which in the trips.
    void tripsAndTonnage()
    {
        Station st;
        st.plan(1, "1001", 0, "105", "50");
        st.plan(2, "1001", 0, "179", "70");  // another entity's plan counts nowhere
        st.waybill(1, 1, "10.00", 0, 1);           // unit 1, live: both
        st.waybill(2, 1, "7.00", 5, 1);            // moved: trips only
        st.waybill(3, 1, "3.00", 0, 2);            // unit 2: tonnage only
        st.waybill(4, 1, "4.00", 1, 1);            // deleted: neither
        st.waybill(5, 2, "9.00", 0, 1, "179");     // another entity: neither
        st.openViews();
        const DayFigures f = figuresNow(st);
        QCOMPARE(f.planned.toString(2), QString("50.00"));
        // 10.00 + 3.00: waybills with chek 0 count whatever their unit, and the moved one's 7.00
        // is left out.
        QCOMPARE(f.shipped.toString(2), QString("13.00"));
        // Waybills 1 and 2. A trip needs unit 1, and unlike the tonnage it still counts once the
        // waybill is moved.
        QCOMPARE(f.trips, 2);
    }

    void planOrderAndColours()
    {
        Station st;
        st.plan(10);
        st.plan(2);
        st.plan(1, "1001", 0, "105", "100", "0", "1");
        st.plan(3, "1001", 0, "105", "100", "0", "2");
        st.plan(4, "1001", 0, "179");  // another entity is not listed
        st.openViews();
        QCOMPARE(status::readPlans(*st.ctx), 1);
        tables::Cursor& plans = area(st, "chul_yejung");
        // Plans without a status come first, then status 1, then 2. Within a status the number
        // sorts as a number: 2 stands before 10, where text order would put 10 first.
        QCOMPARE(listedCodes(plans), (QList<int>{2, 10, 1, 3}));
        QList<shipment::Rgb> colours;
        for (int recno : plans.visibleRecords())
            plans.readRecord(recno, [&](const tables::Cursor& p) { colours << status::planColour(p.text(u"sta_time"), false); });
        // White for the two plans without a status, light grey for status 1, darker grey for
        // status 2, in the listed order.
        QCOMPARE(colours, (QList<shipment::Rgb>{{255, 255, 255}, {255, 255, 255}, {212, 208, 200}, {128, 128, 128}}));
        // With the second argument true, the same status 2 gives cyan in place of its grey.
        QCOMPARE(status::planColour("2", true), (shipment::Rgb{0, 255, 255}));
    }

    // The next number is one above the entity's highest in the view, or 1 when it has none. With
    // 1, 2 and 5 present the answer is 6: the gap at 3 and 4 is not filled, and the 9 of entity
    // 179 is ignored.
    void nextNumber()
    {
        Station st;
        st.openViews();
        QCOMPARE(status::nextPlanNumber(area(st, "chul_yejung"), "105"), 1);
        st.plan(1);
        st.plan(2, "1001", 1);  // another kind counts
        st.plan(5);
        st.plan(9, "1001", 0, "179");  // another entity does not
        // nextPlanNumber looks at the cursor and not at the table, so the new rows must be read in
        // first.
        status::readPlans(*st.ctx);
        QCOMPARE(status::nextPlanNumber(area(st, "chul_yejung"), "105"), 6);
    }

    void workingDate()
    {
        QCOMPARE(QDate(2024, 3, 1).addDays(-1), QDate(2024, 2, 29));
        QCOMPARE(status::workDateText(QDate(2024, 2, 29)), QString("2024.02.29 자료 보기"));
        // The text written by workDateText has to be readable again, with the words after the date
        // ignored.
        QCOMPARE(status::readWorkDate("2024.03.01 자료 보기"), std::optional<QDate>(QDate(2024, 3, 1)));
        // A well-formed text with an impossible date gives no value; it is not moved on to 1
        // March.
        QVERIFY(!status::readWorkDate("2024.02.30 자료 보기"));
        QVERIFY(!status::readWorkDate("abcd"));
    }

    void remarkCompletion()
    {
        // Only a remark that begins with the completion word counts. The word later in the text,
        // as after a phone number, does not.
        QVERIFY(status::runsCompletion("완료 되었음"));
        QVERIFY(status::runsCompletion("완료"));
        QVERIFY(!status::runsCompletion("출하 완료"));
        QVERIFY(!status::runsCompletion("010-1234-5678, 완료"));
        // The phone part is trimmed and joined to the remark with a comma; when it is empty the
        // comma goes too.
        QCOMPARE(status::remarkText(" 010-1 ", "완료"), QString("010-1, 완료"));
        QCOMPARE(status::remarkText("", "완료"), QString("완료"));
    }

    // The flag is 1 while the user is busy in the entry boxes, and refreshTick skips its work as
    // long as it is set. The mode box toggles it, entering the name box sets it, and the other
    // three events tried here bring it from 1 back to 0.
    void workFlag()
    {
        using status::WorkEvent;
        QCOMPARE(status::workAfter(WorkEvent::NameBoxEntered, 0), 1);
        QCOMPARE(status::workAfter(WorkEvent::NameBoxLeft, 1), 0);
        QCOMPARE(status::workAfter(WorkEvent::ModeBoxClicked, 0), 1);
        QCOMPARE(status::workAfter(WorkEvent::ModeBoxClicked, 1), 0);
        QCOMPARE(status::workAfter(WorkEvent::ProductPickClosed, 1), 0);
        QCOMPARE(status::workAfter(WorkEvent::RegisterPressed, 1), 0);
    }

    // The tick against another station's writes on the same shipment file.
    void refreshTick()
    {
        Station st;
        st.plan(1);
        st.waybill(1, 1, "10.00");
        st.openViews();
        status::readPlans(*st.ctx);
        // The waybill list below is built for the current plan, so one has to be selected before
        // the first tick.
        selectPlan(st, 1);
        // A second connection to the same file plays the other station. The open views learn of
        // its writes only by reading again.
        const int other = sql::connectEmbedded(st.ctx->sql(), st.ctx->folder, sql::Database::Shipment);
        QVERIFY(other > 0);
        int totals = 0, panel = 0, lists = 0;
        // The tick reaches the screen only through these callbacks, so counters can show which
        // steps it took.
        status::TickSteps steps;
        QString message;
        steps.totals = [&] { ++totals; };
        steps.vehiclePanel = [&] { ++panel; };
        steps.planList = [&] { status::readPlans(*st.ctx); };
        steps.waybillList = [&] {
            ++lists;
            status::buildWaybillList(*st.ctx, status::currentPlan(*st.ctx));
        };
        steps.message = [&](const QString& m) { message = m; };

        // A waybill issued elsewhere: the next tick sees the new number.
        QCOMPARE(st.exec(other, "insert into songjang (법인코드, 공장코드, cono, code, hon, date, lube, chek, bno, saho, hyun, "
                                "time) values ('105', '001', 2, 1, 0, ?d, 5, 0, 1, '상사', '현장', '1000')",
                         {{"d", kDay}}),
                 1);
        // The new waybill is already stored at this point; the flag alone keeps the tick from
        // seeing it.
        st.ctx->state.work = 1;
        QVERIFY(status::refreshTick(*st.ctx, steps).skipped);
        QCOMPARE(area(st, "chul_song").recordCount(), 1);  // nothing re-read while busy
        st.ctx->state.work = 0;
        status::TickOutcome t = status::refreshTick(*st.ctx, steps);
        // Waybill 2 is above the highest number seen so far, 1, and that is what makes the tick
        // redo the totals and the vehicle panel.
        QVERIFY(t.newWaybill && !t.readFailed);
        QCOMPARE(totals, 1);
        QCOMPARE(panel, 1);
        QCOMPARE(area(st, "TO_거래처별송장").recordCount(), 2);

        // One deleted elsewhere changes the list, not the totals.
        QCOMPARE(st.exec(other, "update songjang set chek = 1 where cono = 1"), 1);
        t = status::refreshTick(*st.ctx, steps);
        QVERIFY(!t.newWaybill);
        QCOMPARE(totals, 1);
        QCOMPARE(area(st, "TO_거래처별송장").recordCount(), 1);

        // A failed re-read keeps the rows and says so.
        st.ctx->sql().disconnect(st.ctx->state.nhnd1);
        t = status::refreshTick(*st.ctx, steps);
        QVERIFY(t.readFailed);
        QCOMPARE(message, shipment::kDayReadFailed);
        // Both rows from the last good read are still there, waybill 1 with its deletion mark
        // included.
        QCOMPARE(area(st, "chul_song").recordCount(), 2);
        QCOMPARE(totals, 1);
    }

    // Two entities hold plan 3 of kind 0: only the station's plan and its waybills change.
    void deletion()
    {
        Station st;
        st.plan(3, "1001", 0, "105", "100", "10");
        st.plan(3, "1001", 0, "179", "100", "10");
        st.waybill(1, 3, "10.00");
        st.waybill(2, 3, "10.00", 0, 1, "179");
        st.openViews();
        status::readPlans(*st.ctx);
        selectPlan(st, 3);
        // One answer for the number and one for the shipped quantity. The second question comes
        // because the quantity passed to deletePlan is 10 and not zero.
        st.prompter.yes().yes();
        int redraws = 0;
        const auto r = shipment::deletePlan(*st.ctx, shipment::planKeyOf(area(st, "chul_yejung")), dec("10"),
                                            [&] { ++redraws; });
        QCOMPARE(int(r), int(shipment::DeleteResult::Deleted));
        // The number is padded to two characters here: 3 shows as " 3", while the longer 123 at
        // the end of this test is shown whole.
        QCOMPARE(st.prompter.shown()[0].text, QString("예정( 3)을 삭제합니까?\r\n\r\n예정 번호를 필히 확인하세요."));
        QCOMPARE(st.prompter.shown()[0].icon, prompt::Icon::Stop);
        QCOMPARE(st.prompter.shown()[1].text, QString("출하량이 있습니다.삭제하시겠습니까?"));
        QCOMPARE(st.prompter.last().text, shipment::kDeleteDone);
        // The redraw callback runs once for the whole delete, not once per changed row.
        QCOMPARE(redraws, 1);
        QCOMPARE(st.shipmentRows("select 법인코드 from yejung"), QStringList{"179"});
        // Of the two waybills numbered under plan 3 only entity 105's gets the mark and the reason
        // text; its row stays.
        QCOMPARE(st.shipmentRows("select 법인코드, chek, chek_cont from songjang order by cono"),
                 (QStringList{"105|1|삭제", "179|0|"}));
        QCOMPARE(shipment::deleteQuestion(123).left(8), QString("예정(123)을"));
    }

    // A delete the database refuses leaves the waybills unmarked and the plan there.
    void failingDelete()
    {
        Station st;
        st.plan(3, "1001", 0, "105", "100", "0");
        st.waybill(1, 3, "10.00");
        // The trigger aborts deletes on yejung and leaves updates of songjang possible. A chek
        // still at 0 afterwards therefore shows that no waybill keeps a mark when the plan could
        // not be removed.
        QCOMPARE(st.shipment("create trigger no_plan_delete before delete on yejung begin select raise(abort, 'locked'); end"), 1);
        st.openViews();
        status::readPlans(*st.ctx);
        selectPlan(st, 3);
        st.prompter.yes();
        // The shipped quantity is zero, so one queued answer is enough. An empty redraw callback
        // is accepted.
        const auto r = shipment::deletePlan(*st.ctx, shipment::planKeyOf(area(st, "chul_yejung")), Decimal(), {});
        QCOMPARE(int(r), int(shipment::DeleteResult::Failed));
        QCOMPARE(st.prompter.last().text, QString("삭제 실패!"));
        QCOMPARE(st.one("select count(*) from yejung"), QString("1"));
        QCOMPARE(st.one("select chek from songjang"), QString("0"));
    }

    void registration()
    {
        Station st;
        st.plan(4, "1001", 1);         // another kind of the entity counts
        st.plan(9, "1001", 0, "179");  // another entity's number does not
        st.openViews();
        status::readPlans(*st.ctx);
        ProgramState& s = st.ctx->state;
        // The plan last selected was another client's: no order number, class 1.
        s.v_order_no = "2261226001";
        // The order number and the class are each held with the client they belong to. Here that
        // is 2001 while the boxes name 1001, so neither may pass to the new plan.
        s.v_order_scode = "2001";
        s.v_mg = "2";
        s.v_mg_scode = "2001";
        status::StatusEntry e;
        // The boxes in order: client code and name, site code and name, product code and name,
        // quantity, telephone, work time.
        e.boxes = {"1001", "한빛건설", "H7", "신도시", "0100", "밀입도", dec("12.5"), "010-1", "08:30"};
        st.prompter.yes();
        const status::Registered r = status::registerPlan(*st.ctx, e, 3);
        QCOMPARE(int(r.outcome), int(status::EntryOutcome::Stored));
        // The number handed in was 3, but the highest stored for entity 105 is 4, of another kind,
        // so the plan gets 5.
        QCOMPARE(r.number, 5);
        QCOMPARE(st.prompter.last().text, status::storedUnderText(5));
        // A new plan starts with nothing shipped, so jan equals ye at 12.50. The order number is
        // empty and mg falls back to 1.
        QCOMPARE(st.one("select scode, saho, hcode, hyun, bcode, bhap, ye, ch, jan, h_tel, hon, mg, 법인코드, 공장코드, "
                        "order_no, jagup from yejung where code = 5"),
                 QString("1001|한빛건설|H7|신도시|0100|밀입도|12.50|0.00|12.50|010-1|0|1|105|001||08:30"));
        // A stored plan empties the boxes, which is why they are filled again before each further
        // registration.
        QCOMPARE(e.boxes, status::EntryBoxes{});

        // The plan last selected was this client's: its order and class go on.
        s.v_order_scode = s.v_mg_scode = "1001";
        e.boxes = {"1001", "한빛건설", "H7", "신도시", "0100", "밀입도", dec("3"), "", ""};
        st.prompter.yes();
        QCOMPARE(status::registerPlan(*st.ctx, e, 6).number, 6);
        // Now both held clients match the boxes, so the held order number and class 2 are stored
        // with the plan.
        QCOMPARE(st.one("select order_no, mg from yejung where code = 6"), QString("2261226001|2"));

        // The refusals in their order; nothing asked, nothing stored.
        const struct {
            status::EntryBoxes boxes;
            const char* text;
        } refused[] = {{{"", "이름", "H", "현장", "", "", dec("1"), "", ""}, "거래처명 또는 거래처코드를 입력 하세요!"},
                       {{"1", "이름", "", "현장", "", "", dec("1"), "", ""}, "현장명 또는 현장코드를 입력 하세요!"},
                       {{"1", "이름", "H", "현장", "", "", Decimal(), "", ""}, "예정량을 입력 하세요!"}};
        // No answer is queued for these, so a refusal has to come before the confirming question.
        // A client name without its code is refused, and so is a site name without its code.
        for (const auto& c : refused) {
            e.boxes = c.boxes;
            QCOMPARE(int(status::registerPlan(*st.ctx, e, 0).outcome), int(status::EntryOutcome::Refused));
            QCOMPARE(st.prompter.last().text, QString::fromUtf8(c.text));
        }
        // The two plans inserted at the start, one of them entity 179's, and the two registered
        // since.
        QCOMPARE(st.one("select count(*) from yejung"), QString("4"));

        // The aggregate build takes a plan without a site, of kind 1.
        s.jepum_jong = 2;
        e.boxes = {"1001", "한빛건설", "", "", "G1", "골재", dec("8"), "", ""};
        st.prompter.yes();
        QCOMPARE(status::registerPlan(*st.ctx, e, 7).number, 7);
        QCOMPARE(st.one("select hon, hcode from yejung where code = 7"), QString("1|"));
    }

    void modification()
    {
        Station st;
        st.plan(3, "1001", 0, "105", "100", "10");
        st.plan(3, "1001", 0, "179", "100", "20");
        st.waybill(1, 3, "10.00");
        st.openViews();
        status::readPlans(*st.ctx);
        selectPlan(st, 3);
        status::StatusEntry e;
        e.modifyTicked = true;
        status::fillFromPlan(*st.ctx, e, area(st, "chul_yejung"));
        QCOMPARE(e.boxes.거래처코드, QString("1001"));
        // Shipped meanwhile: the remainder follows the stored ch.
        QCOMPARE(st.shipment("update yejung set ch = 15 where 법인코드 = '105'"), 1);
        e.boxes.거래처명 = "새이름";
        e.boxes.예정량 = dec("40");
        st.ctx->state.v_order_no = "";
        st.prompter.yes();
        QCOMPARE(int(status::modifyPlan(*st.ctx, e)), int(status::EntryOutcome::Stored));
        // The other entity's plan 3 keeps its name, quantity and remainder, so the update goes by
        // entity and not by number alone.
        QCOMPARE(st.shipmentRows("select 법인코드, saho, ye, ch, jan, hon from yejung order by 법인코드"),
                 (QStringList{"105|새이름|40.00|15.00|25.00|0", "179|1001상사|100.00|20.00|80.00|0"}));
        // Renaming the client on the plan does not reach a waybill already issued on it.
        QCOMPARE(st.one("select saho from songjang"), QString("상사"));

        // The held plan deleted elsewhere: told, the boxes keep their text.
        QCOMPARE(st.shipment("delete from yejung where 법인코드 = '105'"), 1);
        // The boxes are filled again while the same entry object keeps hold of plan 3, whose row
        // no longer exists.
        e.boxes.거래처명 = "또바꿈";
        e.boxes.현장명 = "현장";
        e.boxes.예정량 = dec("5");
        st.prompter.yes();
        // An update that finds no plan must be reported as Gone and not as Stored.
        QCOMPARE(int(status::modifyPlan(*st.ctx, e)), int(status::EntryOutcome::Gone));
        QCOMPARE(st.prompter.last().text, status::kPlanGone);
        QCOMPARE(e.boxes.거래처명, QString("또바꿈"));
    }

    void quantityCap_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QString>("box");
        // The largest remainder is 100 allotted - 70 shipped = 30. The 10 shipped today is shown
        // on a line of its own and is not taken off.
        const QString notice = "배 정 량 :=    100.00\r\n출 하 량 :=     70.00\r\n최대잔량 :=     30.00\r\n\r\n금일 출하량 :=     10.00";
        // A quantity equal to the remainder is still allowed: 30 typed against 30 left brings the
        // notice alone and leaves the box as it is.
        QTest::newRow("within") << "70" << "30" << QStringList{notice} << "30.00";
        // 40 is above the remainder of 30, so a second notice follows and the box is cut to 30.00.
        QTest::newRow("over") << "70" << "40"
                              << QStringList{notice, "주문량이 잔량을 초과 합니다.\r\n\r\n예정량을 [   30.00 ㎥ ] 이하로 하여야 합니다."}
                              << "30.00";
        // 100 - 120 leaves -20. The first notice shows the negative figure, but the limit in the
        // second and the value put in the box stop at zero.
        QTest::newRow("shipped over the order")
            << "120" << "5"
            << QStringList{"배 정 량 :=    100.00\r\n출 하 량 :=    120.00\r\n최대잔량 :=    -20.00\r\n\r\n금일 출하량 :=     10.00",
                           "주문량이 잔량을 초과 합니다.\r\n\r\n예정량을 [    0.00 ㎥ ] 이하로 하여야 합니다."}
            << "0.00";
    }
    void quantityCap()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, typed);
        QFETCH(QStringList, notices);
        QFETCH(QString, box);
        Station st;
        // The quantity shipped before today sits on a plan three days earlier under the same order
        // number; the plan after it carries today's 10.
        st.plan(1, "2001", 0, "105", "100", elsewhere, "", "2261201001", kDay.addDays(-3));
        st.plan(2, "2001", 0, "105", "100", "10", "", "2261201001");
        using tables::FieldType;
        // This test does not call openViews(), so the orders area is built in memory with a single
        // order of 100 and opened under the alias k18a.
        auto orders = std::make_unique<tables::MemoryCursor>(tables::Structure{
            {"D18_ORDER", FieldType::Character, 12, 0}, {"D11_code", FieldType::Character, 6, 0},
            {"D16_code", FieldType::Character, 6, 0}, {"D14_code", FieldType::Character, 6, 0},
            {"D18_Qty", FieldType::Numeric, 10, 2}});
        orders->appendRecord({{"D18_ORDER", "2261201001"}, {"D11_code", "2001"}, {"D16_code", "1"}, {"D14_code", "100"},
                              {"D18_Qty", QVariant::fromValue(dec("100"))}});
        // The data session takes over ownership; orders is empty after this line.
        st.ctx->data().open(20, QStringLiteral("k18a"), std::move(orders));
        ProgramState& s = st.ctx->state;
        // The order is found through the program state, so its number and client must match the
        // row above and the client code in the boxes.
        s.v_order_no = "2261201001";
        s.v_order_scode = "2001";
        status::StatusEntry e;
        e.boxes.거래처코드 = "2001";
        e.boxes.예정량 = Decimal::parse(typed);
        // The call may change the quantity in e as well as show notices, so both are compared
        // below.
        status::quantityLeft(*st.ctx, e);
        QStringList shown;
        for (const auto& b : st.prompter.shown()) shown << b.text;
        QCOMPARE(shown, notices);
        QCOMPARE(st.prompter.shown()[0].title, QString("확인"));
        QCOMPARE(e.boxes.예정량.toString(2), box);

        // Another client class gets no notice.
        st.prompter.clear();
        e.boxes.거래처코드 = "1001";
        status::quantityLeft(*st.ctx, e);
        QVERIFY(st.prompter.shown().isEmpty());
    }
};

QTEST_GUILESS_MAIN(StatusDayTest)
#include "tst_statusday.moc"

// The console's waybill list as data: the fill and its filters, the header orders,
// the running total, the correction, delete, restore and reissue, and the searches.
#include "ListFixture.h"

#include "context/RegistryKeys.h"
#include "shipment/PlanRecord.h"
#include "waybill/Programs.h"

using namespace waybill;

// Each slot builds its own ListStation, so the waybills are inserted afresh for every data row.
// The marker totals do much of the proving: a plan still reading 99|0.00 was not recomputed, while
// other figures show that it was.
class WaybillListTest : public QObject {
    Q_OBJECT

private slots:
    void fill_data()
    {
        QTest::addColumn<int>("jepum_jong");
        QTest::addColumn<int>("del_chk");
        QTest::addColumn<int>("code_chk");
        QTest::addColumn<QString>("order_key");
        QTest::addColumn<QStringList>("expected");
        // With del_chk 1, no.2 (chek 1) drops out, while no.3 and no.5 with chek 5 stay: hiding
        // concerns deleted waybills, not moved ones.
        QTest::newRow("plan, deleted hidden") << 1 << 1 << 1 << "time" << QStringList{"0/179/1", "0/179/3", "0/179/5"};
        QTest::newRow("plan, deleted shown")
            << 1 << 0 << 1 << "time" << QStringList{"0/179/2", "0/179/1", "0/179/3", "0/179/5"};
        // code_chk 0 lifts the limits on plan, kind and entity but not the one on the day. By time
        // the rows run 0700, 0850, 0900, 0930, 1000, 1100; the day before stays out, and so does
        // the deleted no.2.
        QTest::newRow("whole day, every kind and entity")
            << 1 << 1 << 0 << "time" << QStringList{"1/179/1", "0/180/1", "0/179/1", "0/179/4", "0/179/3", "0/179/5"};
        // No.1 and no.5 share car 1111, so this row also pins how the tie comes out: 1 before 5,
        // then car 3333.
        QTest::newRow("by car") << 1 << 1 << 1 << "cno" << QStringList{"0/179/1", "0/179/5", "0/179/3"};
        // An order key that is not a known one falls back to time order instead of reaching the
        // SQL text. The row count at the end of fill() shows that the table survived.
        QTest::newRow("an order outside the list") << 1 << 1 << 1 << "time desc; drop table songjang"
                                                   << QStringList{"0/179/1", "0/179/3", "0/179/5"};
        // jepum_jong counts from 1 and hon from 0, so console 2 lists the waybills with hon 1.
        QTest::newRow("the other kind's console") << 2 << 1 << 1 << "time" << QStringList{"1/179/1"};
    }
    void fill()
    {
        QFETCH(int, jepum_jong);
        QFETCH(int, del_chk);
        QFETCH(int, code_chk);
        QFETCH(QString, order_key);
        QFETCH(QStringList, expected);
        ListStation st;
        ProgramState& s = st.ctx->state;
        s.jepum_jong = jepum_jong;
        // The constructor read the plan list before this row's jepum_jong was set. The fill
        // depends on that list, so it is read again for the right kind.
        QCOMPARE(shipment::readPlanList(*st.ctx), 1);
        s.del_chk = del_chk;
        s.code_chk = code_chk;
        s.order_key = order_key;
        // Starts the mark on another column, so that finding Column1 afterwards proves the fill
        // resets it.
        s.old_colm = "Column7";
        QCOMPARE(fillWaybillList(*st.ctx), expected.size());
        QCOMPARE(st.listed(), expected);
        // The last row is current and highlighted.
        QVERIFY(!st.list().eof());
        QCOMPARE(s.no_recno, st.list().recno());
        QCOMPARE(st.list().visibleRecords().back(), st.list().recno());
        QCOMPARE(s.old_colm, QString("Column1"));
        // Five waybills of the own kind and entity on the day, one of the other kind, one of the
        // other entity and one of the day before make 8. The fill removes none of them, whatever
        // the filters hide.
        QCOMPARE(st.value("select count(*) from songjang"), QString("8"));
    }

    void emptyFills_data()
    {
        QTest::addColumn<bool>("waybills");
        QTest::addColumn<bool>("plans");
        QTest::newRow("a day without waybills") << false << true;
        // Here the waybills do exist. The list must come out empty because there is no plan to
        // filter by, not because there is nothing to find.
        QTest::newRow("before the plans were read") << true << false;
    }
    void emptyFills()
    {
        QFETCH(bool, waybills);
        QFETCH(bool, plans);
        ListStation st(waybills);
        // The constructor has already read the plans, so closing their cursor brings back the
        // state before that read.
        if (!plans) st.ctx->data().close(st.ctx->data().areaOf(shipment::kPlanListCursor));
        QCOMPARE(fillWaybillList(*st.ctx), 0);
        QVERIFY(st.listed().isEmpty());
        QCOMPARE(st.ctx->state.no_recno, 0);
        const WaybillBoxes b = boxesOf(st.list());
        QCOMPARE(b, clearedBoxes());
        // Cleared does not mean blank throughout: the temperature goes to 160 and the load to 0,
        // while the car number is empty.
        QCOMPARE(b.온도, QString("160"));
        QCOMPARE(b.출하량, QString("0"));
        QCOMPARE(b.차번, QString());
    }

    void boxesFollowRow()
    {
        ListStation st;
        fillWaybillList(*st.ctx);
        // The fill leaves the last row, no.5, current. The pointer has to be moved before the
        // boxes are read, or they would show that waybill.
        st.select(1);
        const WaybillBoxes b = boxesOf(st.list());
        QCOMPARE(b.송장번호, QString("1"));
        QCOMPARE(b.예정번호, QString("1"));
        QCOMPARE(b.출하량, QString("10.00"));
        QCOMPARE(b.시간, QString("0900"));
        QCOMPARE(b.차번, QString("1111"));
        QCOMPARE(b.규격명, QString("밀입도13"));
        QCOMPARE(b.온도, QString("165"));
        // The two kinds differ in the column at index 16, which is the last one because the list
        // has 17 columns counted from 0.
        QCOMPARE(listColumns(1).value(16).field, QString("remk"));
        QCOMPARE(listColumns(2).value(16).field, QString("gol"));
        QCOMPARE(listColumns(1).size(), 17);
    }

    void headerSorts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("order");  // numbers of own plan 1, deleted shown
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("marked");
        // Before the click the list is in time order with no.1 current.
        QTest::newRow("송장No keeps the waybill") << 14 << QStringList{"1", "2", "3", "5"} << 1 << "Column14";
        QTest::newRow("예정No") << 2 << QStringList{"1", "2", "3", "5"} << 1 << "Column2";
        // Cars 1111, 1111, 2222, 3333 give the numbers 1, 5, 2, 3. The rows move but the pointer
        // stays with waybill 1.
        QTest::newRow("차번") << 8 << QStringList{"1", "5", "2", "3"} << 1 << "Column8";
        // Unlike the sorts above, this one gives up the selected waybill and goes to the first
        // row, no.2 at 0800.
        QTest::newRow("시간: the earliest") << 7 << QStringList{"2", "1", "3", "5"} << 2 << "Column7";
        // The rows keep their time order, yet the pointer still moves from no.1 to the first row,
        // no.2.
        QTest::newRow("배합명 only marks") << 12 << QStringList{"2", "1", "3", "5"} << 2 << "Column12";
        // An ignored header changes nothing: order, pointer and the Column1 mark left by the fill
        // all stay.
        QTest::newRow("출하량 does nothing") << 9 << QStringList{"2", "1", "3", "5"} << 1 << "Column1";
    }
    void headerSorts()
    {
        QFETCH(int, column);
        QFETCH(QStringList, order);
        QFETCH(int, current);
        QFETCH(QString, marked);
        ListStation st;
        // No.2 is deleted and also the earliest. Unless it is shown, the time sort could not be
        // told from the order before the click.
        st.ctx->state.del_chk = 0;
        fillWaybillList(*st.ctx);
        st.select(1);
        const HeaderClick click = sortByHeader(*st.ctx, column);
        QCOMPARE(click.marked, marked != u"Column1");
        QStringList numbers;
        for (const QString& w : st.listed()) numbers << w.section(u'/', 2);
        QCOMPARE(numbers, order);
        QCOMPARE(st.list().integer(u"cono"), current);
        QCOMPARE(st.ctx->state.old_colm, marked);
    }

    void runningTotal_data()
    {
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new load") << "12.5" << "12.50";
        // A load that cannot be read as a number returns the third argument, the total already in
        // the box, unchanged.
        QTest::newRow("not a number") << "1x" << "99.99";
    }
    void runningTotal()
    {
        QFETCH(QString, load);
        QFETCH(QString, expected);
        ListStation st;
        st.ctx->state.del_chk = 0;
        fillWaybillList(*st.ctx);
        st.select(2);  // nuge2 12.00, lube 12.00
        // Since nuge2 and lube are both 12.00, taking out the old load leaves 0 and the new 12.5
        // gives 12.50 with two decimals. The namespace must be spelled out, because inside the
        // class the plain name finds this test slot.
        QCOMPARE(waybill::runningTotal(st.list(), load, "99.99"), expected);
    }

    void badBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("load") << "출하량" << "1x" << "출하량";
        // The field is 출하누계 but the name reported to the user is the shorter 누계, hence separate
        // columns for the box and its name.
        QTest::newRow("running total") << "출하누계" << "" << "누계";
        // A time needs four digits, an hour below 24 and minutes below 60; this row and the next
        // two break one of these rules each.
        QTest::newRow("hour 24") << "시간" << "2400" << "시간";
        QTest::newRow("three digits") << "시간" << "930" << "시간";
        QTest::newRow("minutes") << "시간" << "0960" << "시간";
        QTest::newRow("trips") << "대수" << "1000" << "대수";
        QTest::newRow("negative temperature") << "온도" << "-1" << "온도";
        // No box name matches, so the boxes stay as they were read from the row. An unaltered
        // waybill has to pass.
        QTest::newRow("good") << "" << "" << "";
    }
    void badBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, named);
        ListStation st;
        fillWaybillList(*st.ctx);
        st.select(1);
        WaybillBoxes b = boxesOf(st.list());
        if (box == u"출하량") b.출하량 = text;
        if (box == u"출하누계") b.출하누계 = text;
        if (box == u"시간") b.시간 = text;
        if (box == u"대수") b.대수 = text;
        if (box == u"온도") b.온도 = text;
        // badBox gives no value when nothing is wrong; value_or turns that into the empty name
        // expected by the good row.
        QCOMPARE(badBox(b).value_or(QString()), named);
    }

    void correction()
    {
        ListStation st;
        fillWaybillList(*st.ctx);
        st.select(1);
        WaybillBoxes b = boxesOf(st.list());
        b.출하량 = "12.5";
        b.출하누계 = "12.50";
        b.시간 = "0905";
        b.온도 = "170";
        b.차번 = "2222";
        b.규격명 = "새제품";
        // Taken before the correction, with a fixed sort order, so that the same query afterwards
        // can be compared line by line. It leaves out the one waybill that may change.
        const QStringList others = st.shipmentRows("select * from songjang where not (hon = 0 and 법인코드 = '179' and "
                                                   "cono = 1 and date = ?d) order by date, hon, 법인코드, cono",
                                                   {{"d", st.day}});
        // Answers the single question. The completion message that follows needs no answer.
        st.prompter.yes();
        QCOMPARE(correctWaybill(*st.ctx, b), CorrectionOutcome::Updated);
        QCOMPARE(st.prompter.shown().at(0).title, QString("종료 확인"));
        QCOMPARE(st.prompter.shown().at(0).text, QString("수정 합니까?"));
        QCOMPARE(st.prompter.last().text, QString("수정 완료!"));
        // The load typed as 12.5 is stored as 12.50, and chek stays 0: a correction does not alter
        // the status.
        QCOMPARE(st.value("select lube, nuge2, time, temp, cno, bhap, chek from songjang where date = ?d and hon = 0 and "
                          "법인코드 = '179' and cono = 1",
                          {{"d", st.day}}),
                 QString("12.50|12.50|0905|170|2222|새제품|0"));
        // The waybills sharing its numbers are untouched; only its plan is recomputed.
        QCOMPARE(st.shipmentRows("select * from songjang where not (hon = 0 and 법인코드 = '179' and cono = 1 and "
                                 "date = ?d) order by date, hon, 법인코드, cono",
                                 {{"d", st.day}}),
                 others);
        // Only no.1 counts on the plan: no.2 is deleted, and no.3 and no.5 have chek 5. One trip
        // of 12.50 replaces the marker 99|0.
        QCOMPARE(st.planTotals(1), QString("1|12.50"));
        QCOMPARE(st.planTotals(1, 1), QString("99|0.00"));
        QCOMPARE(st.planTotals(1, 0, "180"), QString("99|0.00"));
        // The list is filled again with the corrected waybill current.
        QCOMPARE(st.list().integer(u"cono"), 1);
        // Reading 0905 from the cursor shows that the list was filled from the stored row again,
        // not left with its old 0900.
        QCOMPARE(st.list().trimmed(u"time"), QString("0905"));
        QCOMPARE(st.ctx->state.no_recno, st.list().recno());
    }

    void correctionRefused_data()
    {
        QTest::addColumn<QString>("planBox");
        QTest::addColumn<QString>("timeBox");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a bad box") << "1" << "25:00" << true << QStringList{"시간 의 값이 올바르지 않습니다."};
        QTest::newRow("No") << "1" << "0905" << false << QStringList{"수정 합니까?"};
        // The refusal is the only text expected, so the plan number is checked before the question
        // is put.
        QTest::newRow("plan number typed over") << "2" << "0905" << true << QStringList{"예정번호는 수정할 수 없습니다."};
    }
    void correctionRefused()
    {
        QFETCH(QString, planBox);
        QFETCH(QString, timeBox);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        ListStation st;
        fillWaybillList(*st.ctx);
        st.select(1);
        // Both tables are captured whole, because a refused correction may touch neither the
        // waybill nor the totals of its plan.
        const QStringList before = st.dump("songjang"), plans = st.dump("yejung");
        WaybillBoxes b = boxesOf(st.list());
        b.예정번호 = planBox;
        b.시간 = timeBox;
        // Changes a valid box as well, so that a partly written correction would show in the dump.
        b.출하량 = "3";
        // An answer is queued only for the row that gets as far as the question. The other two are
        // turned away before it.
        if (timeBox == u"0905" && planBox == u"1") answer ? st.prompter.yes() : st.prompter.no();
        QVERIFY(correctWaybill(*st.ctx, b) != CorrectionOutcome::Updated);
        QCOMPARE(st.prompter.texts(), shown);
        // Of these rows only the malformed time differs from 0905, so the Stop icon is required
        // for a bad box alone.
        if (timeBox != u"0905") QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(st.dump("songjang"), before);
        QCOMPARE(st.dump("yejung"), plans);
    }

    // Delete (7) and restore (22) on own plan 1, deleted waybills shown.
    void statusActions_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("cono");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("plan");  // nuge|ch of own plan 1 afterwards
        QTest::addColumn<QString>("message");
        // No.1 was the one live waybill on the plan, so the recompute brings the marker down to 0
        // trips and 0.00.
        QTest::newRow("delete a live one") << 7 << 1 << true << "1|삭제" << "0|0.00" << "";
        // The question still comes first; the refusal follows the Yes. The plan keeps its marker,
        // so nothing was recomputed.
        QTest::newRow("delete a moved one: refused, it counts on its new plan")
            << 7 << 3 << true << "5|회차" << "99|0.00" << "회차된 송장은 삭제할 수 없습니다.";
        // The status was already 1|삭제 and does not change, but the plan goes from the marker to
        // no.1 alone: one trip, 10.00.
        QTest::newRow("delete one already deleted: recomputed all the same") << 7 << 2 << true << "1|삭제" << "1|10.00" << "";
        QTest::newRow("delete, No") << 7 << 1 << false << "0|" << "99|0.00" << "";
        // The restored 12.00 joins the 10.00 of no.1, giving two trips and 22.00.
        QTest::newRow("restore a deleted one") << 22 << 2 << true << "0|복구" << "2|22.00" << "";
        // chek 5 alone does not bar a restore; the word decides. With 탕수 no.5 returns, and 10.00
        // plus 9.00 gives 19.00, whereas 회차 is refused.
        QTest::newRow("restore 탕수") << 22 << 5 << true << "0|복구" << "2|19.00" << "";
        QTest::newRow("restore a moved one: refused")
            << 22 << 3 << true << "5|회차" << "99|0.00" << "회차된 송장은 복구할 수 없습니다.";
        // The question is asked here too, but a Yes leaves both the status and the marker totals
        // alone.
        QTest::newRow("restore a live one: nothing") << 22 << 1 << true << "0|" << "99|0.00" << "";
        QTest::newRow("restore, No") << 22 << 2 << false << "1|삭제" << "99|0.00" << "";
        QTest::newRow("other codes do nothing") << -3 << 1 << true << "0|" << "99|0.00" << "";
    }
    void statusActions()
    {
        QFETCH(int, key);
        QFETCH(int, cono);
        QFETCH(bool, answer);
        QFETCH(QString, status);
        QFETCH(QString, plan);
        QFETCH(QString, message);
        ListStation st;
        st.ctx->state.del_chk = 0;
        // Set to 0 so that the later check proves del_input puts it to 1, even after a No or with
        // a code it does not handle.
        st.ctx->state.work = 0;
        fillWaybillList(*st.ctx);
        st.select(cono);
        if (key == 7 || key == 22) answer ? st.prompter.yes() : st.prompter.no();
        del_input(*st.ctx, key);
        QCOMPARE(st.ctx->state.work, 1);
        if (key == 7 || key == 22) {
            QCOMPARE(st.prompter.shown().at(0).title, QString("아니오 예"));
            QCOMPARE(st.prompter.shown().at(0).text, QString(key == 7 ? "삭제 하시겠습니까?" : "복구 하시겠습니까?"));
            QCOMPARE(st.prompter.shown().at(0).icon, prompt::Icon::Question);
        } else {
            QVERIFY(st.prompter.shown().isEmpty());
        }
        // An empty message in the table means that the text is not checked, not that no message
        // appeared.
        if (!message.isEmpty()) QCOMPARE(st.prompter.last().text, message);
        QCOMPARE(st.status(cono), status);
        QCOMPARE(st.planTotals(1), plan);
        // The waybills of the other kind and entity with the same numbers, and their plans, stay.
        QCOMPARE(st.status(1, 1), QString("0|"));
        QCOMPARE(st.status(1, 0, "180"), QString("0|"));
        QCOMPARE(st.planTotals(1, 1), QString("99|0.00"));
        QCOMPARE(st.planTotals(1, 0, "180"), QString("99|0.00"));
        // The waybill of the day before has the same number, kind, entity and plan as no.1. Only
        // the date keeps it out of the update.
        QCOMPARE(st.value("select chek from songjang where date = ?d", {{"d", st.day.addDays(-1)}}), QString("0"));
        // After a fill the same waybill is current again.
        QCOMPARE(st.list().integer(u"cono"), cono);
    }

    // In the whole-day view a waybill of the other kind is counted off its own plan.
    void otherKindsWaybill()
    {
        ListStation st;
        // The other kind's waybill is listed only when the plan filter is off, while the console
        // itself stays on its own kind.
        st.ctx->state.code_chk = 0;
        fillWaybillList(*st.ctx);
        QVERIFY(st.list().locate([](const tables::Cursor& c) { return c.integer(u"hon") == 1; }));
        st.prompter.yes();
        del_input(*st.ctx, 7);
        QCOMPARE(st.status(1, 1), QString("1|삭제"));
        // It was the only waybill on its plan, so that plan falls to 0|0.00. The own plan 1 has
        // the same number and must keep its marker.
        QCOMPARE(st.planTotals(1, 1), QString("0|0.00"));
        QCOMPARE(st.planTotals(1), QString("99|0.00"));
        QCOMPARE(st.status(1), QString("0|"));
    }

    void deletedLeavesHiddenList()
    {
        ListStation st;
        // The constructor left del_chk at 1, so the refill after the delete drops the row and the
        // pointer needs another waybill to rest on.
        fillWaybillList(*st.ctx);
        st.select(1);
        st.prompter.yes();
        del_input(*st.ctx, 7);
        QCOMPARE(st.listed(), (QStringList{"0/179/3", "0/179/5"}));
        // The pointer is on the waybill that followed it, and the question said 아니오 first.
        QCOMPARE(st.list().integer(u"cono"), 3);
        QVERIFY(st.prompter.shown().at(0).defaultNo);
    }

    void reissue_data()
    {
        QTest::addColumn<int>("cono");
        QTest::addColumn<bool>("showDeleted");
        QTest::addColumn<QString>("mixture");
        QTest::addColumn<int>("print");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("layout");
        // The expected values fit a count by waybill number, not by list position. No.2 gives 2 (1
        // and 2) although it is first by time; no.5 gives 3 (1, 3 and 5) because the deleted no.2
        // is hidden.
        QTest::addColumn<int>("sameBcode");
        QTest::addColumn<QString>("bincar");
        QTest::addColumn<QString>("chkman");
        // Only the live waybill gets the status 2|재발. The deleted, moved and 탕수 ones below are
        // printed with their status untouched.
        QTest::newRow("live") << 1 << false << "" << 1 << "2|재발" << "print\\SONG30" << 1 << "9.50" << "등록차량";
        // This waybill's car is 2222, which is not registered, so the empty weight prints as 0.00
        // and the remark is blank. Only car 1111 is added in the test.
        QTest::newRow("deleted, shown: reprinted as it is")
            << 2 << true << "순환 가열" << 1 << "1|삭제" << "print\\SONG31" << 2 << "0.00" << "";
        QTest::newRow("moved: reprinted as it is, counted with deleted ones shown")
            << 3 << true << "순환 상온" << 0 << "5|회차" << "print\\SONG32" << 3 << "0.00" << "";
        QTest::newRow("탕수, deleted hidden") << 5 << false << "" << 1 << "5|탕수" << "print\\SONG30" << 3 << "9.50"
                                             << "등록차량";
    }
    void reissue()
    {
        QFETCH(int, cono);
        QFETCH(bool, showDeleted);
        QFETCH(QString, mixture);
        QFETCH(int, print);
        QFETCH(QString, status);
        QFETCH(QString, layout);
        QFETCH(int, sameBcode);
        QFETCH(QString, bincar);
        QFETCH(QString, chkman);
        ListStation st;
        st.car("1111", "김기사", "9.50", "등록차량");
        st.reread();
        // The fixture's waybills carry product code 0101, so the mixture given here decides the
        // layout: none for SONG30, 순환 가열 for SONG31, 순환 상온 for SONG32.
        st.product("0101", "밀입도13", "13", "AP", "석분", mixture);
        ProgramState& s = st.ctx->state;
        s.송장인쇄 = print;
        s.del_chk = showDeleted ? 0 : 1;
        s.pbsangsan = true;  // a panel reply in progress is cut off by the reprint
        fillWaybillList(*st.ctx);
        st.select(cono);
        const int recno = st.list().recno();
        st.prompter.yes();
        del_input(*st.ctx, -2);
        QVERIFY(!s.pbsangsan);
        QCOMPARE(st.prompter.texts(), QStringList{"재발행 하시겠습니까?"});
        QCOMPARE(st.status(cono), status);
        QCOMPARE(st.status(1, 1), QString("0|"));
        QCOMPARE(st.status(1, 0, "180"), QString("0|"));
        QCOMPARE(s.same_bcode, sameBcode);
        QCOMPARE(s.V_혼합물종류, mixture);
        QCOMPARE(st.prints.size(), 1);
        const PrintCall& p = st.prints[0];
        QCOMPARE(p.layout, layout);
        // 송장인쇄 0 shows the waybill on screen; 1 sends it straight to print.
        QCOMPARE(p.preview, print == 0);
        QCOMPARE(p.buffer.value("cono").toInt(), cono);
        QCOMPARE(p.buffer.value("code").toInt(), 1);
        QCOMPARE(p.buffer.value("date").toDate(), st.day);
        QCOMPARE(p.buffer.value("scode").toString(), QString("A001"));
        QCOMPARE(p.buffer.value("h_tel").toString(), QString("02-111"));
        QCOMPARE(p.buffer.value("bincar").toString(), bincar);
        QCOMPARE(p.buffer.value("chkman").toString(), chkman);
        // The corrected issue goes to this waybill, not to its namesakes.
        QVERIFY(st.ctx->dialogs.reprintKey);
        QCOMPARE(*st.ctx->dialogs.reprintKey, (WaybillRowKey{st.day, 1, cono, 0, "179", "001"}));
        // Neither recomputed nor filled again.
        QCOMPARE(st.planTotals(1), QString("99|0.00"));
        QCOMPARE(st.list().recno(), recno);
        // The list still shows the old chek. For no.1 the table now holds 2 while the cursor says
        // 0, since a reissue does not fill again.
        QCOMPARE(st.list().integer(u"chek"), cono == 1 ? 0 : cono == 2 ? 1 : 5);
    }

    void reissueNo()
    {
        ListStation st;
        // No row is selected, so the reissue would concern the last one, no.5; that is the status
        // checked below.
        fillWaybillList(*st.ctx);
        st.prompter.no();
        del_input(*st.ctx, -2);
        QVERIFY(st.prints.isEmpty());
        QCOMPARE(st.status(5), QString("5|탕수"));
        QVERIFY(!st.ctx->dialogs.reprintKey);
    }

    // A status the database refuses is told, and the list still shows what is stored.
    void refusedStatusUpdateIsTold()
    {
        ListStation st;
        // The trigger fires for updates that set chek, so the inserts already made by the fixture
        // are not affected and the delete fails inside the database.
        QCOMPARE(st.shipment("create trigger no_status before update of chek on songjang "
                             "begin select raise(abort, 'songjang is read-only'); end"),
                 1);
        fillWaybillList(*st.ctx);
        st.select(1);
        st.prompter.yes();
        del_input(*st.ctx, 7);
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        QVERIFY(st.prompter.last().text.contains("read-only"));
        QCOMPARE(st.status(1), QString("0|"));
        // A hidden-deleted list would lose no.1 had the change been assumed. It stays because the
        // list follows the stored status.
        QCOMPARE(st.listed(), (QStringList{"0/179/1", "0/179/3", "0/179/5"}));
        // The status and the recompute are one transaction: neither is written.
        QCOMPARE(st.planTotals(1), QString("99|0.00"));
    }

    // Without the reprint buffer nothing is changed or printed.
    void reissueWithoutBuffer()
    {
        ListStation st;
        // Area 18 is the print table opened by the ListStation constructor.
        st.ctx->data().close(18);
        fillWaybillList(*st.ctx);
        st.select(1);
        st.prompter.yes();
        del_input(*st.ctx, -2);
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        // A live waybill would otherwise become 2|재발. It must not be marked as reissued when no
        // print can follow.
        QCOMPARE(st.status(1), QString("0|"));
        QVERIFY(st.prints.isEmpty());
        QVERIFY(!st.ctx->dialogs.reprintKey);
    }

    void productSearchMatchesLiterally_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("percent") << "50%" << QStringList{"0102|50%재생"};
        // Taken as a LIKE wildcard, an underscore would match any name of at least one character,
        // and the four products would be offered.
        QTest::newRow("underscore") << "_" << QStringList{"0103|A_B"};
        // A quote pasted into the SQL text would end the string early; here it has to find the
        // name that contains it.
        QTest::newRow("quote") << "'" << QStringList{"0104|O'Neil"};
        // The offer is sorted by name, not code: 0102 comes before 0101.
        QTest::newRow("part of a name") << "재생" << QStringList{"0102|50%재생", "0101|재생13"};
    }
    void productSearchMatchesLiterally()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        ListStation st;
        st.product("0101", "재생13", "13", "AP", "석분");
        st.product("0102", "50%재생", "20", "AP", "석분");
        st.product("0103", "A_B", "13", "AP", "석분");
        st.product("0104", "O'Neil", "13", "AP", "석분");
        // Picks the last option, so in the two-row case a search that returned the first one
        // regardless would be caught.
        st.prompter.answer(int(rows.size()) - 1);
        const std::optional<ProductPick> p = productSearch(*st.ctx, typed);
        QCOMPARE(st.prompter.last().kind, QString("pick"));
        QCOMPARE(st.prompter.last().title, QString(" > 배합 자료  < "));
        QStringList shown;
        for (const QString& r : st.prompter.last().options) shown << r.section(u'|', 0, 1);
        QCOMPARE(shown, rows);
        QVERIFY(p);
        QCOMPARE(p->code, rows.last().section(u'|', 0, 0));
        const QString name = rows.last().section(u'|', 1, 1);
        // Product 0102 was added with size 20 and the other three with 13. The size is part of the
        // text that the pick returns.
        const QString size = p->code == u"0102" ? "20" : "13";
        QCOMPARE(p->text, shipment::productText(name, size, "AP", "석분"));
    }

    void productSearchFindsNothing()
    {
        ListStation st;
        st.prompter.answer(-1);
        const std::optional<ProductPick> p = productSearch(*st.ctx, "없는것");
        // Finding nothing still returns a value, with code and text empty, rather than an empty
        // optional.
        QVERIFY(p);
        QCOMPARE(p->code, QString());
        QCOMPARE(p->text, QString());
    }

    void vehicleSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("chosen");
        // The typed digits may stand anywhere in the number: 1111 and 2110 match, 3333 does not.
        // The cars were added in another order, so this also checks the sort by number.
        QTest::newRow("part of the number") << "11" << QStringList{"1111", "2110"} << "2110|이기사";
        QTest::newRow("a wildcard is a character") << "%" << QStringList{} << "|";
    }
    void vehicleSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        QFETCH(QString, chosen);
        ListStation st;
        st.car("2110", "이기사", "9", "");
        st.car("1111", "김기사", "9", "");
        st.car("3333", "박기사", "9", "");
        QStringList seen;
        // Takes the place of the pick-list screen. vehicleSearch opens c_차량 and runs this handler;
        // the row the handler leaves current is the choice.
        st.ctx->screens.add(keys::pickList("browse8"), [&](AppContext& c) {
            tables::Cursor* cars = c.data().area(QStringLiteral("c_차량"));
            // On failure QVERIFY returns from this handler only; the test itself goes on to the
            // comparisons below.
            QVERIFY(cars);
            for (int recno : cars->visibleRecords())
                cars->readRecord(recno, [&](const tables::Cursor& r) { seen << r.trimmed(u"CNO"); });
            // Moves off the first row, so the result proves the pointer is used: 2110 is chosen,
            // not 1111. With no cars listed, both parts of the pick stay empty.
            cars->goBottom();
        });
        // As with runningTotal, the test slot hides the function of the same name, so the
        // namespace is needed.
        const VehiclePick v = waybill::vehicleSearch(*st.ctx, typed);
        QCOMPARE(seen, listed);
        QCOMPARE(v.cno + u'|' + v.name, chosen);
    }

    void programs()
    {
        ListStation st;
        registerPrograms(*st.ctx);
        // The registered program hands back the row count of the fill, so callers going through
        // the key get the same 3 as a direct call.
        QCOMPARE(st.ctx->programs.run(keys::waybillListRebuild, *st.ctx).toInt(), 3);
        QCOMPARE(st.listed(), (QStringList{"0/179/1", "0/179/3", "0/179/5"}));
        const QStringList before = st.dump("songjang");
        // Run with a car number and a second argument, the counter must report true and leave the
        // waybills unchanged.
        QVERIFY(st.ctx->programs.run(keys::carCounter, *st.ctx, {"1111", "DW"}).toBool());
        QCOMPARE(st.dump("songjang"), before);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it;
// without that the Q_OBJECT members would be undefined at link time.
QTEST_MAIN(WaybillListTest)
#include "tst_waybill_list.moc"

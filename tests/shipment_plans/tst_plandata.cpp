// The console's refresh turn, plan status, deletion and carry-over, vehicle pages,
// waybill summaries and credit figures, against the embedded databases.
#include "context/RegistryKeys.h"
#include "shell/LocalTables.h"
#include "shipment/Credit.h"
#include "shipment/DayTotals.h"
#include "shipment/PlanEntry.h"
#include "shipment/PlanStatus.h"
#include "shipment/Refresh.h"
#include "shipment/Summaries.h"
#include "shipment/VehicleData.h"

#include "PlansFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

using namespace shipment;
using plans::Console;
using plans::kDay;

namespace {

// Defaults match those of Console::plan, so key(3) addresses the row that plan(3) inserts.
PlanKey key(int code, int hon = 0, const QString& entity = "179") { return {kDay, hon, code, entity, "001"}; }

// Reads the table in a separate Python process, so the file itself is checked and not just the
// program's own cursor on it. If the script fails, its error text comes back as the single row,
// and the failing comparison then shows the reason.
QStringList dbfRows(const QString& path)
{
    QByteArray out, err;
    const int rc = testsupport::run(testsupport::systemPython(), {INTEROP_SCRIPT, "read", path}, &out, &err);
    if (rc != 0) return {QString::fromUtf8(err)};
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

// Turns the visible rows into texts such as "12|박기사". The scan moves the cursor, so the record
// number is saved first and restored afterwards; tests that go on to check where the list stands
// depend on this.
QStringList cursorRows(tables::Cursor& c, const QStringList& fields)
{
    QStringList out;
    const int at = c.recno();
    c.scan([&](tables::Cursor& r) {
        QStringList cells;
        for (const QString& f : fields) {
            const QVariant v = r.value(f);
            // Decimal is a custom type and is written with its own toString, which keeps two
            // places, as in 10.00. Other values are trimmed, so a stored "  12" compares as "12".
            cells << (v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString().trimmed());
        }
        out << cells.join('|');
    });
    c.go(at);
    return out;
}

}  // namespace

// Each test starts from a new Console. Slots ending in _data supply the rows for the slot of the
// same name, which then runs once for each row.
class PlanDataTest : public QObject {
    Q_OBJECT

private slots:
    // ---- the refresh turn

    void refreshDecision_data()
    {
        QTest::addColumn<int>("work");
        QTest::addColumn<QString>("yydate");
        QTest::addColumn<QString>("change");  // what another station does after the last redraw
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<int>("redraws");
        // A plan is added in this row and the next, so there would be something to redraw; the
        // turn is skipped all the same, by work 1 here and by the working date there.
        QTest::newRow("work 1") << 1 << "2026.12.26" << "plan" << true << 0;
        QTest::newRow("not today") << 0 << "2026.12.25" << "plan" << true << 0;
        QTest::newRow("equal sums") << 0 << "2026.12.26" << "none" << false << 0;
        QTest::newRow("plan added") << 0 << "2026.12.26" << "plan" << false << 1;
        // The build set in Console works with kind 0, so a plan of kind 1 does not enter the
        // compared sums.
        QTest::newRow("other kind's plan") << 0 << "2026.12.26" << "other kind" << false << 0;
        QTest::newRow("shipped total changed") << 0 << "2026.12.26" << "shipped" << false << 1;
        // Two differences add up here. The new plan changes the plan sum, and its ch of 10 lifts
        // the shipped total to 30 while the waybills still hold 20, so the turn draws twice.
        QTest::newRow("plan with loads, waybills not there") << 0 << "2026.12.26" << "plan with ch" << false << 2;
    }
    void refreshDecision()
    {
        QFETCH(int, work);
        QFETCH(QString, yydate);
        QFETCH(QString, change);
        QFETCH(bool, skipped);
        QFETCH(int, redraws);
        Console c;
        c.ctx->state.yydate = yydate;
        // The plan's ch of 20 equals the waybill's 20, so plans and waybills agree at the start
        // and a later redraw can come only from the change being tested.
        c.plan(1, "C1", 0, "179", "20");
        c.waybill(1, 1, "20");
        int drawn = 0;
        // Totals are computed inside the redraw, as this renews the sums that the next turn
        // compares with. Without it the "equal sums" row would have no baseline.
        auto redraw = [&] {
            ++drawn;
            DayTotals t;
            QVERIFY(tot_yejung(*c.ctx, t));
        };
        // This first call lays the baseline and is not part of the result, so the counter goes
        // back to 0 before the change is made.
        redraw();
        drawn = 0;
        if (change == "plan") c.plan(2);
        if (change == "other kind") c.plan(2, "C1", 1);
        if (change == "shipped") c.shipment("update yejung set ch = 30");
        if (change == "plan with ch") c.plan(2, "C1", 0, "179", "10");
        c.ctx->state.work = work;
        int reconnects = 0;
        // The reconnect routine only counts its calls. The connection is up, so it must not be
        // called in any row.
        const TurnOutcome t = refreshTurn(*c.ctx, redraw, [&](AppContext&) { ++reconnects; });
        QCOMPARE(t.skipped, skipped);
        QCOMPARE(t.redraws, redraws);
        QCOMPARE(drawn, redraws);
        QCOMPARE(reconnects, 0);
        QVERIFY(!t.probeFailed);
        if (change == "shipped") {  // plan totals still disagree with the waybills: every turn redraws
            // The update set ch to 30 against waybills of 20, and redrawing does not settle that
            // difference. An empty reconnect routine is enough because the probe succeeds here.
            QCOMPARE(refreshTurn(*c.ctx, redraw, {}).redraws, 1);
        }
    }

    // The shipment file unreachable: each turn logs the loss and reconnects once
    // with the profile's routines, which report the failed connection and go on;
    // once the file is back the reconnect succeeds and the next probe is quiet.
    void lostConnectionReconnectsOncePerTurn()
    {
        Console c;
        ProgramState& s = c.ctx->state;
        shell::ensureLocalTables(c.ctx->folder);  // a station installed as db_open expects
        s.lcsefname = "day.log";
        s.company2 = 1;
        // With work 1 the turn would be skipped before it probes the connection.
        s.work = 0;
        c.plan(1);
        const QString file = c.ctx->folder.resolve(u"shipment.db");
        // Closing the handle makes the next probe fail. The file is then moved away and a folder
        // takes its name, so that a connect cannot simply create a new empty database in its
        // place.
        c.ctx->sql().disconnect(s.nhnd1);
        QVERIFY(QFile::rename(file, file + ".away"));
        QVERIFY(QDir().mkdir(file));
        int redraws = 0;
        auto redraw = [&] { ++redraws; };
        // The remembered figure is set to 100, so the sums of 0 left by the failed probe differ
        // from it and cause exactly one redraw.
        s.oye_tlastmodified = plans::dec("100");

        // No reconnect routine is passed, so the default one runs, and that is the one under test
        // here.
        TurnOutcome t = refreshTurn(*c.ctx, redraw);
        QVERIFY(t.probeFailed);
        QCOMPARE(t.redraws, 1);  // the sums are 0 after a failed probe
        // The embedded sales file reaches the others; with the shipment file gone
        // its connection fails, and the box names the shipment server, the one that
        // is away, without ending the program.
        QCOMPARE(c.texts(), QStringList{"출하 서버에 연결할 수 없습니다."});
        QFile log(c.ctx->folder.resolve(u"day.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log is written in code page 949 with CR LF line ends, so it is decoded before it is
        // split.
        QStringList lines = cp949::decode(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
        log.close();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].endsWith("연결끊김"));

        // The folder has to go first, because the rename does not overwrite something that already
        // has the name.
        QVERIFY(QDir().rmdir(file));
        QVERIFY(QFile::rename(file + ".away", file));
        // The probe comes before the reconnect within a turn. This turn therefore still finds the
        // dead handle, reports a failed probe and then connects again, without a second message
        // box.
        t = refreshTurn(*c.ctx, redraw);
        QVERIFY(t.probeFailed);
        QCOMPARE(c.texts().size(), 1);
        // After the reconnect, handles of all three connections must be open, not just the one
        // that was lost.
        QVERIFY(s.nhnd > 0 && s.nhnd1 > 0 && s.nhnd2 > 0);
        t = refreshTurn(*c.ctx, redraw);
        QVERIFY(!t.probeFailed);
        QVERIFY(log.open(QIODevice::ReadOnly));
        lines = cp949::decode(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
        // Two turns failed their probe and logged one line each; the third, quiet turn added none.
        QCOMPARE(lines.size(), 2);
    }

    // ---- status, deletion, carry-over

    void status_data()
    {
        QTest::addColumn<int>("jepum");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("stored");
        QTest::newRow("완료") << 1 << kStatusDone << "2";
        QTest::newRow("대기") << 1 << kStatusWaiting << "1";
        QTest::newRow("시작") << 1 << kStatusStarted << "";
        // In this build the stored value stays 9, although the call still returns 1.
        QTest::newRow("aggregate writes nothing") << 2 << kStatusDone << "9";
    }
    void status()
    {
        QFETCH(int, jepum);
        QFETCH(QString, code);
        QFETCH(QString, stored);
        Console c;
        c.ctx->state.jepum_jong = jepum;
        // Plans are inserted with the kind that belongs to the build, so the same key finds them
        // in each row of the table.
        const int hon = kindOf(jepum);
        c.plan(1, "C1", hon);
        c.plan(2, "C1", hon);
        // A marker value is stored first. This way a status that writes an empty text can be told
        // apart from one that writes nothing, and plan 1 must keep its 9.
        c.shipment("update yejung set STA_TIME = '9'");
        c.ctx->state.work = 1;
        QCOMPARE(setPlanStatus(*c.ctx, key(2, hon), code), 1);
        QCOMPARE(c.shipmentRows("select code, STA_TIME from yejung order by code", {}),
                 (QStringList{"1|9", "2|" + stored}));
        // The test does not read the plan list itself; the status call leaves it filled and
        // standing on the changed plan.
        QCOMPARE(planList(*c.ctx)->integer(u"code"), 2);
        QCOMPARE(c.ctx->state.work, 0);
    }

    void deletion_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QList<int>>("answers");  // 6 yes, 7 no
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("texts");
        // The number is padded to three places: plan 3 shows as "( 3)", while plan 100 in the next
        // test shows as "(100)".
        const QString first = "예정( 3)을 삭제합니까?\r\n\r\n예정 번호를 필히 확인하세요.";
        QTest::newRow("no loads, yes") << "0" << QList<int>{6} << int(DeleteResult::Deleted) << QStringList{first, "삭제 완료!"};
        QTest::newRow("no loads, no") << "0" << QList<int>{7} << int(DeleteResult::Declined) << QStringList{first};
        QTest::newRow("loads, yes yes") << "20" << QList<int>{6, 6} << int(DeleteResult::Deleted)
                                        << QStringList{first, "출하량이 있습니다.삭제하시겠습니까?", "삭제 완료!"};
        // A no to the first question gives Declined, a no to the second gives Kept. In both cases
        // the plan and its waybills stay as they were.
        QTest::newRow("loads, yes no") << "20" << QList<int>{6, 7} << int(DeleteResult::Kept)
                                       << QStringList{first, "출하량이 있습니다.삭제하시겠습니까?"};
    }
    void deletion()
    {
        QFETCH(QString, ch);
        QFETCH(QList<int>, answers);
        QFETCH(int, result);
        QFETCH(QStringList, texts);
        Console c;
        c.plan(3, "C1", 0, "179", ch);
        // This plan has the same number but kind 1, as does waybill 3 below. Both must survive,
        // which shows that the deletion goes by kind as well as by number.
        c.plan(3, "C1", 1);
        c.waybill(1, 3, "10", 0);
        c.waybill(2, 3, "10", 2);
        c.waybill(3, 3, "10", 0, "0900", "  12", "김기사", 1);
        // Answers are queued in the order of the questions, so this must happen before deletePlan
        // is called.
        for (int a : answers) c.prompter.answer(prompt::Answer(a));
        int redraws = 0;
        // The shipped amount is passed apart from the key, and it decides about the second
        // question: with 0 there is one question, with 20 there are two.
        QCOMPARE(int(deletePlan(*c.ctx, key(3), Decimal::leading(ch), [&] { ++redraws; })), result);
        QCOMPARE(c.texts(), texts);
        QCOMPARE(c.prompter.shown()[0].title, "예정삭제확인");
        QCOMPARE(c.prompter.shown()[0].icon, prompt::Icon::Stop);
        if (answers.size() > 1) {
            QCOMPARE(c.prompter.shown()[1].title, "확인");
            QCOMPARE(c.prompter.shown()[1].icon, prompt::Icon::Stop);
        }
        const bool deleted = result == int(DeleteResult::Deleted);
        QCOMPARE(c.shipmentRows("select hon from yejung order by hon", {}), (deleted ? QStringList{"1"} : QStringList{"0", "1"}));
        // Waybills are marked and not removed: chek becomes 1 with the text 삭제, whether it was 0
        // or 2 before.
        QCOMPARE(c.shipmentRows("select cono, chek, chek_cont from songjang order by cono", {}),
                 deleted ? (QStringList{"1|1|삭제", "2|1|삭제", "3|0|"}) : (QStringList{"1|0|", "2|2|", "3|0|"}));
        QCOMPARE(redraws, deleted ? 1 : 0);
        QCOMPARE(c.ctx->state.work, 0);
    }

    void deletionOfAPlanGoneElsewhere()
    {
        Console c;
        c.waybill(1, 100, "10");
        c.prompter.yes();
        // The user still confirms first, and the missing plan is noticed afterwards. The waybill
        // of that number keeps chek 0, so waybills are not marked when there is no plan to delete.
        QCOMPARE(deletePlan(*c.ctx, key(100), Decimal(), {}), DeleteResult::NotFound);
        QCOMPARE(c.texts(), (QStringList{"예정(100)을 삭제합니까?\r\n\r\n예정 번호를 필히 확인하세요.", "삭제할 예정이 없습니다."}));
        QCOMPARE(c.shipmentRows("select chek from songjang", {}), QStringList{"0"});
    }

    // Numbered above every plan of the target date, of any kind and entity; twice gives two plans.
    void carryOver()
    {
        Console c;
        c.plan(2, "C1", 0, "179", "30", 3, "4", "K-9");
        // These values, together with ch 30 and nuge 3 above, show which fields a copy takes over
        // and which it starts afresh.
        c.shipment("update yejung set sc = 150, h_tel = '010-9', STA_TIME = '2'");
        const QDate next = kDay.addDays(1);
        // The highest number on the target date is 4, on a plan of another kind and entity. The
        // copies therefore become 5 and 6.
        c.shipment("insert into yejung (법인코드, 공장코드, code, hon, date, ye) values ('010', '001', 4, 1, ?d, 5)", {{"d", next}});
        int n = 0;
        QCOMPARE(shipment::carryOver(*c.ctx, key(2), "2026.12.27", &n), 1);
        QCOMPARE(n, 5);
        // The date is accepted with dashes as well as with dots.
        QCOMPARE(shipment::carryOver(*c.ctx, key(2), "2026-12-27", &n), 1);
        QCOMPARE(n, 6);
        QCOMPARE(c.texts(), QStringList{});
        QCOMPARE(c.shipmentRows("select code, hon, scode, hcode, bcode, ye, ch, jan, nuge, h_tel, 법인코드, mg, order_no, sc, "
                                "STA_TIME from yejung where date = ?d and code >= 5 order by code",
                                {{"d", next}}),
                 (QStringList{"5|0|C1|H1|0100|100.00|0.00|100.00|0|010-9|179|4|K-9|150|",
                              "6|0|C1|H1|0100|100.00|0.00|100.00|0|010-9|179|4|K-9|150|"}));
        QCOMPARE(c.shipmentRows("select ch, STA_TIME from yejung where date = ?d", {{"d", kDay}}), QStringList{"30.00|2"});
        // The order number of the source plan is left in the program state as well.
        QCOMPARE(c.ctx->state.v_order_no, "K-9");
        QCOMPARE(c.ctx->state.work, 0);
    }

    // Empty texts of the source stay empty in the copy, never a blank.
    void carryOverKeepsEmptyTexts()
    {
        Console c;
        c.shipment("insert into yejung (법인코드, 공장코드, code, hon, date, scode, saho, ye, mg, order_no, h_tel) "
                   "values ('179', '001', 7, 0, ?d, 'C1', '가', 10, '', '', '')",
                   {{"d", kDay}});
        int n = 0;
        QCOMPARE(shipment::carryOver(*c.ctx, key(7), "2026.12.27", &n), 1);
        // Lengths are compared because a single blank would look like an empty text once trimmed.
        // hyun and s_ger are not given in the insert above; the copy must still hold text there,
        // not null.
        QCOMPARE(c.shipmentRows("select length(mg), length(order_no), length(h_tel), length(hyun), typeof(s_ger) "
                                "from yejung where date = ?d and code = ?n",
                                {{"d", kDay.addDays(1)}, {"n", n}}),
                 QStringList{"0|0|0|0|text"});
    }

    void carryOverToABadDate()
    {
        Console c;
        c.plan(2);
        // Month 13 does not exist, so the call returns -1, shows one message and inserts nothing.
        QCOMPARE(shipment::carryOver(*c.ctx, key(2), "2026.13.45"), -1);
        QCOMPARE(c.texts(), QStringList{"이월일자를 확인하세요."});
        QCOMPARE(c.shipmentRows("select count(*) from yejung", {}), QStringList{"1"});
    }

    // ---- vehicle pages

    void vehicleRegistration()
    {
        Console c;
        QCOMPARE(registerCar(*c.ctx, {"12", " 이기사 ", "12.5", "경기12가3456", "010-1234-5678", "15.00"}), CarResult::Done);
        QCOMPARE(c.texts(), QStringList{"입력 완료"});
        // Read without trimming to see the stored widths. The code is right-aligned to four
        // characters, and the driver's name loses its outer blanks and is filled to ten bytes:
        // three Hangul syllables take six bytes in code page 949, and four blanks follow.
        QCOMPARE(c.rows(c.ctx->state.nhnd1, "select cno, name, bincar, rem, cellphone, belong from car", {}, false).value(0).section('|', 0, 1),
                 "  12|이기사    ");
        // "0012" and " 12" both count as the registered code 12, even with another driver. A blank
        // code is refused with the same message.
        for (const QString& code : {QString("0012"), QString(" 12"), QString("  ")}) {
            c.prompter.clear();
            QCOMPARE(registerCar(*c.ctx, {code, "박기사", "1", "", "", "0"}), CarResult::Refused);
            QCOMPARE(c.texts(), QStringList{kCarDuplicate});
        }
        QCOMPARE(c.shipmentRows("select count(*) from car", {}), QStringList{"1"});
        // A registration re-reads the list in code order, whatever the sort box says.
        QCOMPARE(registerCar(*c.ctx, {"9", "가기사", "1", "", "", "0"}), CarResult::Done);
        QCOMPARE(차량데이타(*c.ctx, sortColumn(kSortByName)), 1);
        QCOMPARE(cursorRows(*c.ctx->data().area(kCarList), {"cno"}), (QStringList{"9", "12"}));
        QCOMPARE(registerCar(*c.ctx, {"100", "다기사", "1", "", "", "0"}), CarResult::Done);
        // Sorted by driver the order would be 9, 100, 12, so this result shows that the sort
        // chosen before was dropped.
        QCOMPARE(cursorRows(*c.ctx->data().area(kCarList), {"cno"}), (QStringList{"9", "12", "100"}));
    }

    // Two drivers under one code stay distinct: an edit and a deletion address the
    // code and the driver as loaded.
    void twoDriversUnderOneCode()
    {
        Console c;
        // Inserted directly, because registerCar refuses a second driver under a code already in
        // use.
        c.shipment("insert into car (cno, name, bincar) values ('  12', '김기사    ', 10), ('  12', '박기사    ', 11), "
                   "('   9', '최기사    ', 9)");
        QCOMPARE(차량데이타(*c.ctx, "cno"), 1);
        // Code 12 occurs twice, so the row is found by driver; boxesOf then takes its values from
        // the row the list stands on.
        QVERIFY(c.ctx->data().area(kCarList)->locate([](const tables::Cursor& r) { return r.trimmed(u"name") == "박기사"; }));
        CarBoxes b = boxesOf(*c.ctx);
        QCOMPARE(b.code, "12");
        // The name as loaded must be kept before the box is overwritten, since editCar uses it
        // with the code to find the row to change.
        const QString loaded = b.name;
        b.name = "박새이름";
        b.phone = "010-0000-1111";
        c.prompter.yes();
        QCOMPARE(editCar(*c.ctx, b, loaded), CarResult::Done);
        QCOMPARE(c.prompter.shown()[0].title, "수정 확인");
        QCOMPARE(c.prompter.shown()[0].text, "  12를 수정 합니까?");
        QCOMPARE(c.texts().last(), "수정 완료!");
        QCOMPARE(c.shipmentRows("select cno, name, cellphone from car order by name", {}),
                 (QStringList{"12|김기사|", "12|박새이름|010-0000-1111", "9|최기사|"}));
        // A code typed over, with no row of that code and driver: nothing changes.
        b.code = "77";
        // The question is asked before the row is looked for, so an answer is needed even though
        // the edit fails.
        c.prompter.yes();
        QCOMPARE(editCar(*c.ctx, b, "박새이름"), CarResult::Failed);
        QCOMPARE(c.texts().last(), "수정 실패!");
        c.prompter.no();
        QCOMPARE(editCar(*c.ctx, b, "박새이름"), CarResult::Declined);

        // Clearing the prompts makes shown()[0] below the deletion's question again.
        c.prompter.clear();
        QCOMPARE(차량데이타(*c.ctx, "cno"), 1);
        QVERIFY(c.ctx->data().area(kCarList)->locate([](const tables::Cursor& r) { return r.trimmed(u"name") == "김기사"; }));
        c.prompter.yes();
        // Code and driver are enough to address the row; the other boxes can stay empty.
        QCOMPARE(deleteCarRow(*c.ctx, {"12", "김기사", "", "", "", ""}), CarResult::Done);
        QCOMPARE(c.prompter.shown()[0].title, "삭제 확인");
        QCOMPARE(c.prompter.shown()[0].text, "12 를 삭제 합니까?");
        QCOMPARE(c.texts().last(), "삭제 완료!");
        QCOMPARE(c.shipmentRows("select cno, name from car order by cno, name", {}), (QStringList{"9|최기사", "12|박새이름"}));
        // The list stands on the code of the row above the deleted one.
        QCOMPARE(c.ctx->data().area(kCarList)->trimmed(u"cno"), "9");
        // The same deletion a second time finds no row. The other driver under code 12 must not be
        // taken in its place.
        c.prompter.yes();
        QCOMPARE(deleteCarRow(*c.ctx, {"12", "김기사", "", "", "", ""}), CarResult::Failed);
        QCOMPARE(c.texts().last(), "삭제 실패!");
    }

    void carNumberSearch()
    {
        Console c;
        c.waybill(1, 1, "10", 0, "0800", "3127", "김기사");
        c.waybill(2, 1, "10", 0, "0810", " 912", "박기사");
        c.waybill(3, 1, "10", 0, "0820", "  55", "최기사");
        c.waybill(4, 1, "10", 0, "0830", " 912", "박기사", 1);  // the other kind counts too
        c.waybill(5, 1, "10", 1, "0840", "1212", "정기사");     // deleted: not a vehicle of the day
        // The search works on the vehicles of the day, so that list is built first. Car 1212 is
        // not in it because its waybill has chek 1.
        QVERIFY(carDay(*c.ctx).filled);
        int opened = 0;
        // The opener plays the user: it checks the offered rows and moves to the last one, which
        // becomes the chosen vehicle. Car 912 has two waybills but is offered once.
        c.ctx->screens.add(keys::pickList("browse8"), [&](AppContext& ctx) {
            ++opened;
            tables::Cursor* m = ctx.data().area(kCarMatches);
            QCOMPARE(cursorRows(*m, {"cno", "name"}), (QStringList{"3127|김기사", "912|박기사"}));
            m->goBottom();
        });
        QString car, driver;
        // The blanks around the text are dropped, and 12 may stand anywhere in the number: 3127
        // and 912 match, 55 does not.
        searchCar(*c.ctx, " 12 ", car, driver);
        QCOMPARE(opened, 1);
        QCOMPARE(c.ctx->state.look_code, "12");
        QCOMPARE(car + "/" + driver, "912/박기사");
        // The loads of the chosen car include both kinds, one at 08:10 and one at 08:30.
        QCOMPARE(cursorRows(*c.ctx->data().area(kCarLoads), {"code", "LUBE", "time"}),
                 (QStringList{"1|10.00|08:10", "1|10.00|08:30"}));
        // A driver's name works as well as a number. With a single match no pick list opens, so
        // the counter stays at 1.
        searchCar(*c.ctx, "최", car, driver);
        QCOMPARE(opened, 1);
        QCOMPARE(car + "/" + driver, "55/최기사");
        searchCar(*c.ctx, "%", car, driver);  // matched literally
        QCOMPARE(car + "/" + driver, "/");
        // Without a match both results are emptied, so the car found earlier does not linger, and
        // the list of loads is emptied too.
        searchCar(*c.ctx, "1212", car, driver);
        QCOMPARE(car + "/" + driver, "/");
        QCOMPARE(c.ctx->data().area(kCarLoads)->visibleCount(), 0);
    }

    // ---- summaries

    void planLoadsOpenOnThe35thFromTheEnd_data()
    {
        QTest::addColumn<int>("loads");
        QTest::addColumn<int>("start");
        // The 35th row from the end of 40 is 40 - 34 = 6. With 35 rows it is row 1, and with no
        // rows the start is 0.
        QTest::newRow("40") << 40 << 6;
        QTest::newRow("35") << 35 << 1;
        QTest::newRow("none") << 0 << 0;
    }
    void planLoadsOpenOnThe35thFromTheEnd()
    {
        QFETCH(int, loads);
        QFETCH(int, start);
        Console c;
        for (int i = 0; i < loads; ++i)
            c.waybill(i + 1, 3, "10", 0, QString("%1").arg(600 + i, 4, 10, QChar('0')), QString::number(100 + i));
        // Waybills with chek 1 and 5 are left out. Their time is earlier than the others, so they
        // would take the first rows and shift the start if they were counted.
        c.waybill(100, 3, "99", 1, "0500");
        c.waybill(101, 3, "99", 5, "0500");
        const ListFill f = planLoads(*c.ctx, key(3));
        QVERIFY(f.filled);
        QCOMPARE(f.startRow, start);
        tables::Cursor& t = *c.ctx->data().area(kPlanLoads);
        QCOMPARE(t.visibleCount(), loads);
        // With loads, the cursor must stand on the start row. For an empty table the record number
        // is compared with itself, so nothing is demanded of it.
        QCOMPARE(t.recno(), std::max(start, loads ? 1 : t.recno()));
        QCOMPARE(f.carNo, start ? QString::number(100 + start - 1) : QString());
        if (loads) {
            t.goBottom();
            QCOMPARE(t.integer(u"대수"), loads);
            // The last row carries the sum of the whole list: 40 loads of 10 give 400.
            QCOMPARE(t.number(u"누적량"), plans::dec(QString::number(10 * loads)));
        }
    }

    // Plan 3 of the other kind and of another entity stay out; time order, own
    // numbering and running total; the scratch table as python3-dbf reads it.
    void planLoadsTable()
    {
        Console c;
        c.waybill(1, 3, "12.5", 0, "0930", "  12");
        // This later waybill has the earlier time, so it comes first in the list. Its chek of 2
        // does not keep it out, unlike 1 and 5.
        c.waybill(2, 3, "10", 2, "0900", "  55", "박기사");
        c.waybill(3, 3, "7", 0, "0800", "  66", "김기사", 1);
        c.waybill(4, 3, "7", 0, "0800", "  66", "김기사", 0, "C1상사", "010");
        const ListFill f = planLoads(*c.ctx, key(3));
        QCOMPARE(f.carNo, "55");
        const QStringList rows = dbfRows(c.ctx->folder.resolve(u"temp\\TO_거래처별송장.dbf"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], " |대수=1|거래처=C1상사|현장명=현장|규격명=밀입도|차번호=55|시간=09:00|출하량=10.00|누적량=10.00|호기=1|CNO=  55|NAME=박기사");
        // The running total is built up along the list: 10.00 + 12.50 = 22.50.
        QCOMPARE(rows[1], " |대수=2|거래처=C1상사|현장명=현장|규격명=밀입도|차번호=12|시간=09:30|출하량=12.50|누적량=22.50|호기=1|CNO=  12|NAME=김기사");
        // Plan number 0 gives no list, and the table from the call before is closed, so its area
        // is gone.
        QVERIFY(!planLoads(*c.ctx, key(0)).filled);
        QVERIFY(!c.ctx->data().area(kPlanLoads));
    }

    void carDayList()
    {
        Console c;
        c.waybill(1, 1, "10", 0, "0900", "  12", "김기사", 0, "가상사");
        c.waybill(2, 1, "5", 0, "0900", "  12", "김기사", 1, "나상사");  // same time, later waybill: its client
        c.waybill(3, 2, "8", 0, "0700", "  12", "박기사", 0, "다상사");
        c.waybill(4, 1, "9", 5, "0600", "  12", "김기사", 0, "라상사");
        c.waybill(5, 1, "9", 1, "1000", "  77", "최기사", 0, "마상사");
        const ListFill f = carDay(*c.ctx);
        QVERIFY(f.filled);
        // Rows are kept by car and driver together: car 12 appears once for each of its two
        // drivers. For the second row 10 + 5 gives 15.00 in two runs, over both kinds. The
        // waybills with chek 5 and 1 add nothing.
        QCOMPARE(cursorRows(*c.ctx->data().area(kCarDay), {"cno", "name", "출하량", "회전수", "m_time", "saho"}),
                 (QStringList{"12|박기사|8.00|1|0700|다상사", "12|김기사|15.00|2|0900|나상사"}));
        const QStringList rows = dbfRows(c.ctx->folder.resolve(u"temp\\car_resu.dbf"));
        // value(1) gives an empty text when the file has fewer rows, so the comparison fails
        // cleanly instead of reading past the end of the list.
        QCOMPARE(rows.value(1), " |SAHO=나상사|CNO=  12|NAME=김기사|출하량=15.00|회전수=2|M_TIME=0900");
        QVERIFY(QFile::exists(c.ctx->folder.resolve(u"temp\\car_resu1.dbf")));
    }

    void scratchTableThatCannotBeWritten()
    {
        Console c;
        c.waybill(1, 3, "10");
        // With a plain file named temp in the way, the scratch folder cannot exist and writing the
        // table must fail.
        QVERIFY(c.ctx->folder.touch(u"temp"));  // a file where the folder should be
        const ListFill f = planLoads(*c.ctx, key(3));
        QVERIFY(!f.filled);
        // After the failure no half-made table may stay open under this area, and the user gets
        // one message that names the file.
        QVERIFY(!c.ctx->data().area(kPlanLoads));
        QCOMPARE(c.prompter.shown().size(), 1);
        QVERIFY(c.texts()[0].startsWith("임시 파일 temp\\TO_거래처별송장.dbf 을(를) 쓸 수 없습니다"));
        QVERIFY(!carDay(*c.ctx).filled);
    }

    // ---- credit figures

    void credit_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected");  // 여신금액|여신잔액|chkman
        // The first figure is the carry-over plus 350: 1000 + 350 = 1350. Without a carry-over row
        // it counts as 0 and 350 remains; the second figure is 350 either way.
        QTest::newRow("carry-over and sales") << "" << "1350|350|홍길동";
        QTest::newRow("no carry-over row") << "no carry" << "350|350|홍길동";
        // The name looked up is that of the latest counted row, staff code S2. If that code is
        // unknown the name becomes empty; S1 from the earlier row is not used instead.
        QTest::newRow("unknown staff code") << "unknown staff" << "1350|350|";
        QTest::newRow("a failed read writes nothing") << "failed read" << "7|7|old";
    }
    void credit()
    {
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        Console c;
        c.plan(3);
        c.plan(3, "C1", 1);
        // Old values are stored first, so a run that writes nothing can be recognised by 7, 7 and
        // old.
        c.shipment("update yejung set 여신금액 = 7, 여신잔액 = 7, chkman = 'old'");
        auto q = [&](const QString& stmt) { QCOMPARE(c.exec(c.ctx->state.nhnd2, stmt), 1); };
        if (setup != "no carry") {
            // Rows of another year and another client stand beside the right one, with amounts
            // large enough to show in the result if they were added.
            q("insert into 민수년이월 (년도, 업체코드, 이월금액) values ('2026', 'C1', 1000), ('2025', 'C1', 50000), "
              "('2026', 'C2', 70000)");
        }
        // The first two rows count: 200 + 20 and 100 + 30 give 350. The other three each break one
        // condition, and their 9000 would show at once.
        q("insert into 영업정보 (처리일자, 업체코드, 영업담당, 현금수금, 어음수금, 공급가액, 부가세, 결손금액, 제품구분) values "
          "('20260105', 'C1', 'S1', 100, 50, 200, 20, 10, '1'), "
          "('20261226', 'C1', 'S2', 100, 50, 100, 30, 40, '1'), "
          "('20261227', 'C1', 'S9', 9000, 0, 9000, 0, 0, '1'), "   // after the working date
          "('20260301', 'C1', 'S9', 9000, 0, 9000, 0, 0, '2'), "   // another product class
          "('20251231', 'C1', 'S9', 9000, 0, 9000, 0, 0, '1')");  // last year
        q(setup == "unknown staff" ? "insert into 담당자정보 (담당코드, 담당자) values ('S1', '김영업')"
                                   : "insert into 담당자정보 (담당코드, 담당자) values ('S2', '홍길동'), ('S1', '김영업')");
        // Dropping the staff table makes that read fail after the sums could already be known;
        // even so, none of the three fields may change.
        if (setup == "failed read") q("drop table 담당자정보");
        // Plan number and kind in the program state select the plan that receives the figures, so
        // plan 3 of kind 1 keeps its old name.
        c.ctx->state.ccode = "3";
        c.ctx->state.hhon = "0";
        QCOMPARE(미수금계산(*c.ctx, "C1") == 1, setup != "failed read");
        QCOMPARE(c.shipmentRows("select 여신금액, 여신잔액, chkman from yejung where hon = 0", {}), QStringList{expected});
        QCOMPARE(c.shipmentRows("select chkman from yejung where hon = 1", {}), QStringList{"old"});
        // No message is shown, not even when a read failed; the caller learns of it from the
        // return value alone.
        QCOMPARE(c.prompter.shown().size(), 0);
    }
};

// These tests create no widgets, so a main without a graphical application is enough.
QTEST_GUILESS_MAIN(PlanDataTest)
#include "tst_plandata.moc"

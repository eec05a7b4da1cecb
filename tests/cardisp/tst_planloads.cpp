// The loads of one plan against the embedded databases: the list, the checked cell
// stores, the recount in both orders, the range reissue and the close's recompute.
#include "waybill/PlanLoads.h"

#include "support/TestSupport.h"

#include "LoadsFixture.h"

using namespace waybill;

// Drives the plan-loads functions directly, without a dialog, and judges them by what they return,
// which boxes they show and what the database rows hold afterwards. The usual path seeds a plan
// and its waybills, has rebuildPlanLoads fill a PlanLoads from the console state, and hands that
// same object to recount, reissueRange or closePlanLoads. Those work from the listed rows, so the
// rebuild has to come first; several tests change the tables in between to make list and storage
// disagree. Answers are queued on the station's prompter before the call that asks.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// The plan's own waybills, one moved (5) and one deleted (1), and waybills of plan 1
// of the other kind and of another entity that the list must leave alone.
void seedMixed(LoadsStation& st)
{
    st.plan(1, {{"ch", "99"}, {"nuge", 9}, {"jan", "1"}});
    // Number order and time order differ here: by time the live rows run 12, 11, 14, 13. Waybill
    // 15 has the earliest time, 0800, but status 1, so a list that failed to drop it would show it
    // first.
    st.loads({"11 0900 0 10.00 0 1001", "12 0830 0 11.00 2 1002", "13 1000 0 12.00 5 1003",
              "14 0950 0 13.00 0 1004", "15 0800 0 14.00 1 1005"});
    // This row and the next are timed 0700 and carry 50.00, so a leak of either would head the
    // time order and lift the total from 46.00 to 96.00. This one also reuses number 11, so the
    // number alone does not identify a waybill.
    st.loads({"11 0700 0 50.00 0 2001"}, 1, {{"hon", 1}});
    st.loads({"16 0700 0 50.00 0 2002"}, 1, {{"법인코드", "200"}});
}

QList<int> listed(const PlanLoads& l)
{
    QList<int> out;
    for (int r = 1; r <= l.list->recordCount(); ++r) out << keyOfRow(l, r).cono;
    return out;
}

}  // namespace

class PlanLoadsTest : public QObject {
    Q_OBJECT

private slots:
    void listOrder_data()
    {
        QTest::addColumn<bool>("byNumber");
        QTest::addColumn<QList<int>>("order");
        // Time, then trip, then number; or number first. Deleted ones are left out,
        // moved ones listed; the other kind and entity are not this plan's.
        QTest::newRow("by time") << false << QList<int>{12, 11, 14, 13};
        QTest::newRow("by number") << true << QList<int>{11, 12, 13, 14};
    }
    void listOrder()
    {
        QFETCH(bool, byNumber);
        QFETCH(QList<int>, order);
        LoadsStation st;
        seedMixed(st);
        PlanLoads l;
        l.byNumber = byNumber;
        QString why;
        QVERIFY2(rebuildPlanLoads(*st.ctx, l, &why), qPrintable(why));
        QCOMPARE(listed(l), order);
        QCOMPARE(l.count, 4);
        // The moved load counts here: 11.00 + 10.00 + 13.00 + 12.00 = 46.00. The recount and the
        // close leave it out and arrive at 34.00, so the list's total and the plan's delivered
        // amount differ once a load is moved.
        QCOMPARE(l.total.toString(2), QString("46.00"));
        QCOMPARE(l.saho, QString("한국건설"));
        QCOMPARE(l.list->recordCount(), 4);
        l.list->go(1);
        QCOMPARE(l.list->integer(u"no"), 1);
        QCOMPARE(keyOfRow(l, 1), (WaybillRowKey{st.day, 1, order[0], 0, "179", "001"}));
    }

    // The console's kind decides the list: kind 2 lists the hon-1 waybills.
    void listFollowsConsoleKind()
    {
        LoadsStation st;
        seedMixed(st);
        st.plan(1, {{"hon", 1}});
        // Console kind 2 corresponds to hon 1 in the tables. Number 11 exists under both kinds, so
        // finding it proves little; the total settles it, as the hon-1 waybill has 50.00 and the
        // hon-0 one 10.00.
        st.ctx->state.jepum_jong = 2;
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        QCOMPARE(listed(l), QList<int>{11});
        QCOMPARE(l.total.toString(2), QString("50.00"));
    }

    // Plan 1 of entity 180 beside plan 1 of entity 179 (the station's own): the list
    // handed the chosen row's key lists and recomputes that entity's plan only.
    void listOfTheChosenEntity_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QList<int>>("listed");
        QTest::newRow("entity 179") << "179" << QList<int>{11, 12};
        QTest::newRow("entity 180") << "180" << QList<int>{21};
    }
    void listOfTheChosenEntity()
    {
        QFETCH(QString, entity);
        QFETCH(QList<int>, listed);
        LoadsStation st;
        // The console stays on entity 179 in both runs. In the 180 run the key in
        // dialogs.loadsPlan disagrees with it and has to win, both for the rows listed and for the
        // plan that the close writes.
        st.ctx->state._법인코드 = QStringLiteral("179");
        st.plan(1, {{"nuge", 9}, {"ch", "99"}});
        st.plan(1, {{"법인코드", "180"}, {"nuge", 9}, {"ch", "99"}});
        st.loads({"11 0900 1 10.00 0 1001", "12 1000 2 5.00 0 1002"});
        st.loads({"21 0930 1 7.00 0 2001"}, 1, {{"법인코드", "180"}});
        st.ctx->dialogs.loadsPlan = PlanRowKey{st.day, 1, 0, entity, "001"};
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        QCOMPARE(::listed(l), listed);
        QCOMPARE(l.owner.법인코드, entity);
        QCOMPARE(closePlanLoads(*st.ctx, l), 1);
        const QString own = entity == u"179" ? "2|15.00" : "1|7.00";
        QCOMPARE(st.value("select nuge, ch from yejung where 법인코드 = ?e", {{"e", entity}}), own);
        QCOMPARE(st.value("select nuge, ch from yejung where 법인코드 <> ?e", {{"e", entity}}), QString("9|99.00"));
    }

    void emptyPlan()
    {
        LoadsStation st;
        st.plan(1);
        st.loads({"11 0900 0 10.00 1 1001"});
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        QCOMPARE(l.count, 0);
        QCOMPARE(l.total.toString(2), QString("0.00"));
    }

    // With the waybill table dropped the rebuild returns false and puts a text naming chul_song
    // into why. The return value is what separates a failed read from an empty plan, which returns
    // true with a zero total.
    void unreadableView()
    {
        LoadsStation st;
        st.plan(1);
        QCOMPARE(st.shipment("drop table songjang"), 1);
        PlanLoads l;
        QString why;
        QVERIFY(!rebuildPlanLoads(*st.ctx, l, &why));
        QVERIFY(why.contains("chul_song"));
    }

    // The limits follow the digits a column holds: 999.99 passes as a tare while 1000 fails as a
    // load, the running total takes four digits before the point, and a trip stops short of 1000.
    // Hour 24 and minute 60 are out of range. Accepted input is also brought to its stored form: a
    // car number gains leading blanks up to four places, a load its second decimal, and 1,234.5
    // loses its comma.
    void checkCell_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::newRow("time") << "time" << "0930" << "0930";
        QTest::newRow("time hour 24") << "time" << "2400" << "";
        QTest::newRow("time minute 60") << "time" << "0960" << "";
        QTest::newRow("time short") << "time" << "930" << "";
        QTest::newRow("time text") << "time" << "ab12" << "";
        QTest::newRow("car") << "cno" << "12" << "  12";
        QTest::newRow("car too long") << "cno" << "12345" << "";
        QTest::newRow("car empty") << "cno" << " " << "";
        QTest::newRow("load") << "lube" << "12.5" << "12.50";
        QTest::newRow("load over mask") << "lube" << "1000" << "";
        QTest::newRow("load three places") << "lube" << "12.345" << "";
        QTest::newRow("load negative") << "lube" << "-1" << "";
        QTest::newRow("load text") << "lube" << "abc" << "";
        QTest::newRow("tare") << "bincar" << "999.99" << "999.99";
        QTest::newRow("running total") << "nuge2" << "1,234.5" << "1234.50";
        QTest::newRow("running total over") << "nuge2" << "10000" << "";
        QTest::newRow("temperature") << "temp" << "165" << "165";
        QTest::newRow("temperature decimals") << "temp" << "16.5" << "";
        QTest::newRow("trip") << "nuge1" << "7" << "7";
        QTest::newRow("trip over") << "nuge1" << "1000" << "";
    }
    void checkCell()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QVariant value;
        const QString problem = waybill::checkCell(field, typed, value);
        if (stored.isEmpty()) {
            QVERIFY(!problem.isEmpty());
            const auto& cols = loadColumns();
            // A refusal text begins with the column's header, so the expected start is taken from
            // loadColumns. A refused row in the data has to name the field of a Stored column,
            // because the search result is used directly. simplified() folds display spacing,
            // turning "누  계" into "누 계".
            const auto col = std::find_if(cols.begin(), cols.end(), [&](const LoadColumn& c) {
                return c.entry == Entry::Stored && c.field == field;
            });
            QVERIFY(problem.startsWith(col->header.simplified()));
        } else {
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            const QString got = value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().toString()
                                                                                   : value.toString();
            QCOMPARE(got, stored);
        }
    }

    // A cell goes to the one waybill of the full key; another entity's waybill with
    // the same number stays; a key no row has stores nothing.
    void storeOnFullKey()
    {
        LoadsStation st;
        st.plan(1);
        st.loads({"11 0900 1 10.00 0 1001"});
        // Day, plan, number and kind equal those of the first waybill and just the entity differs,
        // so an update that left the entity out of its condition would change this row as well.
        st.loads({"11 0900 1 10.00 0 1001"}, 1, {{"법인코드", "200"}});
        const WaybillRowKey key{st.day, 1, 11, 0, "179", "001"};
        QCOMPARE(storeCell(*st.ctx, key, "time", QString("0915")), 1);
        QCOMPARE(storeCell(*st.ctx, key, "lube", QVariant::fromValue(Decimal::parse(u"9.50"))), 1);
        QCOMPARE(storeCarrier(*st.ctx, key, "600001", "서해운송"), 1);
        QCOMPARE(st.shipmentRows("select 법인코드, time, lube, m_bcode, m_bhap from songjang order by 법인코드"),
                 (QStringList{"179|0915|9.50|600001|서해운송", "200|0900|10.00||"}));
        WaybillRowKey gone = key;
        gone.cono = 12;
        QCOMPARE(storeCell(*st.ctx, gone, "time", QString("0915")), 0);
        // Only the listed columns are written.
        QVERIFY(storeCell(*st.ctx, key, "chek", 1) < 0);
    }

    // By time the running total grows to 11.00 at waybill 12, 21.00 at 11 and 34.00 at 14; by
    // number it goes 10.00, 21.00, 34.00. Both end at the same sum, so the order shows in the
    // trips and the steps between, not in the plan. In number order 13 stands before 14, yet 14
    // still gets trip 3 without a gap.
    void recount_data()
    {
        QTest::addColumn<bool>("byNumber");
        QTest::addColumn<QStringList>("numbers");
        // The moved load (13) is listed but neither counted nor renumbered; the
        // deleted one (15) is not listed.
        QTest::newRow("by time") << false
                                 << QStringList{"11|2|21.00|0", "12|1|11.00|2", "13|0|0.00|5", "14|3|34.00|0",
                                                "15|0|0.00|1"};
        QTest::newRow("by number") << true
                                   << QStringList{"11|1|10.00|0", "12|2|21.00|2", "13|0|0.00|5", "14|3|34.00|0",
                                                  "15|0|0.00|1"};
    }
    void recount()
    {
        QFETCH(bool, byNumber);
        QFETCH(QStringList, numbers);
        LoadsStation st;
        seedMixed(st);
        PlanLoads l;
        l.byNumber = byNumber;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        st.prompter.yes();
        int row = 0;
        const Recount r = waybill::recount(*st.ctx, l, 14, &row);
        QCOMPARE(int(r.outcome), int(RecountOutcome::Done));
        QCOMPARE(st.prompter.shown()[0].text, kRecountQuestion);
        QCOMPARE(st.prompter.shown()[0].title, QString("아니오 예"));
        QCOMPARE(st.prompter.shown()[0].icon, prompt::Icon::Question);
        QCOMPARE(st.numbers(), numbers);
        // Three counted loads, 34.00 delivered and 66.00 left of 100. The last field, the time, is
        // still empty because recount does not fill it. The close below adds 0950, from waybill
        // 14; the moved 13 is later, at 1000, but does not supply it.
        QCOMPARE(st.planTotals(), QString("3|34.00|66.00|"));
        QCOMPARE(row, rowOfWaybill(l, 14));
        QVERIFY(row > 0);
        // The other kind and entity kept their numbers.
        QCOMPARE(st.value("select count(*) from songjang where nuge1 <> 0 and (hon = 1 or 법인코드 = '200')"), QString("0"));

        // The close's recompute agrees with the recount and adds the last time.
        QCOMPARE(closePlanLoads(*st.ctx, l), 1);
        QCOMPARE(st.planTotals(), QString("3|34.00|66.00|0950"));
    }

    // In the second case plan 2 is stored while the console stands on plan 1. The waybill is
    // listed all the same, and since the answer is yes, it is the absent plan row that ends the
    // recount.
    void recountStops_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("planCode");
        QTest::addColumn<int>("outcome");
        QTest::newRow("declined") << false << 1 << int(RecountOutcome::Declined);
        QTest::newRow("plan missing") << true << 2 << int(RecountOutcome::PlanMissing);
    }
    void recountStops()
    {
        QFETCH(bool, answer);
        QFETCH(int, planCode);
        QFETCH(int, outcome);
        LoadsStation st;
        st.plan(planCode, {{"ch", "99"}});
        st.loads({"11 0900 5 10.00 0 1001"});
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        const QStringList before = st.dump("songjang");
        const QStringList plans = st.dump("yejung");
        st.prompter.answer(answer ? prompt::Answer::Yes : prompt::Answer::No);
        QCOMPARE(int(waybill::recount(*st.ctx, l, 11).outcome), outcome);
        QCOMPARE(st.dump("songjang"), before);
        QCOMPARE(st.dump("yejung"), plans);
    }

    // With the marker file each visited row shows a box before the plan is written;
    // a listed waybill no longer stored is reported and not counted.
    void recountMarkerAndMissing()
    {
        LoadsStation st;
        st.plan(1);
        st.loads({"11 0800 0 10.00 0 1001", "12 0900 0 11.00 0 1002", "13 1000 0 12.00 0 1003"});
        testsupport::writeFile(st.dir.filePath(kProblemMarker), "");
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        // Deleting after the rebuild leaves waybill 12 in the list but not in the table, the state
        // in which recount reports it.
        QCOMPARE(st.shipment("delete from songjang where cono = 12"), 1);
        st.prompter.yes();
        QCOMPARE(int(waybill::recount(*st.ctx, l, 11).outcome), int(RecountOutcome::Done));
        // The first box is the recount question, so the comparison starts after it. Row and number
        // are padded to ten places each. The box for row 2 appears before the waybill is found
        // missing, which puts the stop box at index 3.
        QCOMPARE(st.prompter.texts().mid(1),
                 (QStringList{"문제송장 알아보기:=         1        11", "문제송장 알아보기:=         2        12",
                              "송장 번호(12) 찾지못함", "문제송장 알아보기:=         3        13"}));
        QCOMPARE(st.prompter.shown()[3].icon, prompt::Icon::Stop);
        QCOMPARE(st.prompter.shown()[3].title, QString("확인"));
        QCOMPARE(st.numbers(), (QStringList{"11|1|10.00|0", "13|2|22.00|0"}));
        QCOMPARE(st.planTotals(), QString("2|22.00|78.00|"));
    }

    // A plan update that fails takes the renumbered waybills back with it.
    void recountFailsWhole()
    {
        LoadsStation st;
        st.plan(1, {{"ch", "99"}});
        st.loads({"11 0800 0 10.00 0 1001", "12 0900 0 11.00 0 1002"});
        // The trigger makes the plan's update fail but leaves writes to songjang possible. Unless
        // both are undone together, trips 1 and 2 would stay stored beside a plan that still says
        // 99.00.
        QCOMPARE(st.shipment("create trigger no_plan before update on yejung begin select raise(abort, 'locked'); end"), 1);
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        const QStringList before = st.dump("songjang");
        st.prompter.yes();
        QCOMPARE(int(waybill::recount(*st.ctx, l, 11).outcome), int(RecountOutcome::Failed));
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(st.dump("songjang"), before);
        QCOMPARE(st.planTotals(), QString("0|99.00|100.00|"));
    }

    void rangeQuestionText()
    {
        QCOMPARE(rangeQuestion(2, 4), QString("  2 번 부터  4 번 까지\n재발행 하시겠습니까?"));
        QCOMPARE(rangeQuestion(10, 120), QString(" 10 번 부터120 번 까지\n재발행 하시겠습니까?"));
    }

    // The upper bound is cut to the list, so 5 to 9 prints 25 and 26. With six live rows a start
    // of 7 still gets its question and then prints nothing; it is not refused like a reversed
    // range.
    void reissue_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("printed");
        QTest::newRow("rows 2 to 4") << 2 << 4 << QList<int>{22, 23, 24};
        QTest::newRow("past the last row") << 5 << 9 << QList<int>{25, 26};
        QTest::newRow("start above the rows") << 7 << 9 << QList<int>{};
    }
    // Six loads with trips 1 to 6; a deleted waybill of trip 1 is never the previous car.
    void reissue()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, printed);
        LoadsStation st;
        st.plan(1);
        // The product decides the layout: the default 0101 comes out on SONG31, and 0202, carried
        // by waybill 23, on SONG30. Car 1002 is the one car added here, so waybill 22 prints a
        // tare of 9.50 and a registration while the others show 0.00 and an empty text.
        st.product("0101", "순환가열", "13", "AP-5", "석분", "순환골재 가열");
        st.product("0202", "일반", "20", "AP-3", "석회", "일반");
        st.car("1002", "김기사", "9.50", "경기12가0002");
        // Waybill 29 shares trip 1 with 21 and has the earliest time, so a search for the previous
        // car that ignored its status could return 9999. Waybill 22 has to show 1001.
        st.loads({"21 0800 1 10.00 0 1001", "22 0900 2 11.00 0 1002", "23 1000 3 12.00 2 1003 0202",
                  "24 1100 4 13.00 3 1004", "25 1200 5 14.00 0 1005", "26 1300 6 15.00 5 1006",
                  "29 0700 1 16.00 1 9999"});
        st.reread();
        const QString planBefore = st.planTotals();
        st.ctx->state.pbsangsan = true;
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        st.prompter.yes();
        const RangeReissue r = reissueRange(*st.ctx, l, from, to);
        QCOMPARE(st.prompter.shown()[0].text, rangeQuestion(from, to));
        QCOMPARE(st.prompter.shown()[0].icon, prompt::Icon::Question);
        QCOMPARE(r.printed, printed);
        QCOMPARE(st.prints.size(), printed.size());

        // cono -> layout, previous car, tare, registration, status word.
        const QHash<int, QStringList> expected{
            {22, {"print\\SONG31", "1001", "9.50", "경기12가0002", "재발"}},
            {23, {"print\\SONG30", "1002", "0.00", "", "재발"}},
            {24, {"print\\SONG31", "1003", "0.00", "", "재발"}},
            {25, {"print\\SONG31", "1004", "0.00", "", "재발"}},
            {26, {"print\\SONG31", "1005", "0.00", "", "회차"}},
        };
        // Prints come in list order, so call i belongs to expected number i. The previous car may
        // lie outside the range: for 5 to 9 the first print is 25, and it shows 1004, the car of
        // the unprinted waybill 24.
        for (int i = 0; i < printed.size(); ++i) {
            const PrintCall& p = st.prints[i];
            const QStringList& e = expected[printed[i]];
            QCOMPARE(p.buffer["cono"].toString(), QString::number(printed[i]));
            QCOMPARE(p.layout, e[0]);
            QVERIFY(!p.preview);
            QCOMPARE(p.buffer["f_carno"].toString(), e[1]);
            QCOMPARE(p.buffer["bincar"].toString(), e[2]);
            QCOMPARE(p.buffer["chkman"].toString(), e[3]);
            QCOMPARE(p.buffer["chek_cont"].toString(), e[4]);
        }
        // Reissued ones are 2 "재발"; the moved one keeps 5; the plan is untouched.
        QStringList statuses;
        for (int cono = 21; cono <= 26; ++cono) {
            const QString s = st.value("select chek from songjang where cono = ?c", {{"c", cono}});
            statuses << s;
        }
        // Starts from the seeded statuses of 21 to 26 and puts 2 at the printed places, except the
        // moved one. Rows 2 to 4 give 0, 2, 2, 2, 0, 5, and 5 to 9 give 0, 0, 2, 3, 2, 5.
        QStringList want{"0", "0", "2", "3", "0", "5"};
        for (int cono : printed)
            if (cono != 26) want[cono - 21] = "2";
        QCOMPARE(statuses, want);
        QCOMPARE(st.planTotals(), planBefore);
        QVERIFY(!st.ctx->state.pbsangsan || printed.isEmpty());
        if (!printed.isEmpty())
            QCOMPARE(*st.ctx->dialogs.reprintKey, (WaybillRowKey{st.day, 1, printed.last(), 0, "179", "001"}));
    }

    void reissueRefusedAndDeclined()
    {
        LoadsStation st;
        st.plan(1);
        st.loads({"21 0800 1 10.00 0 1001", "22 0900 2 11.00 0 1002", "23 1000 3 12.00 0 1003",
                  "24 1100 4 13.00 0 1004", "25 1200 5 14.00 0 1005"});
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        const QStringList before = st.dump("songjang");
        const RangeReissue r = reissueRange(*st.ctx, l, 5, 3);
        QVERIFY(r.refused);
        QCOMPARE(st.prompter.last().text, kRangeRefused);
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(st.prompter.last().title, QString("확인"));
        st.prompter.no();
        QVERIFY(reissueRange(*st.ctx, l, 1, 5).declined);
        QVERIFY(st.prints.isEmpty());
        QCOMPARE(st.dump("songjang"), before);
    }

    // Waybills deleted or gone since the list was drawn are passed over without a box.
    void reissueSkipsGoneWaybills()
    {
        LoadsStation st;
        st.plan(1);
        st.loads({"21 0800 1 10.00 0 1001", "22 0900 2 11.00 0 1002", "23 1000 3 12.00 0 1003"});
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        // Both changes come after the list was built, so its rows 2 and 3 still name these
        // waybills. reissueRange has to consult the stored rows again before it prints.
        QCOMPARE(st.shipment("delete from songjang where cono = 22"), 1);
        QCOMPARE(st.shipment("update songjang set chek = 1 where cono = 23"), 1);
        st.prompter.yes();
        QCOMPARE(reissueRange(*st.ctx, l, 1, 3).printed, QList<int>{21});
        // The one box is the range question. Waybill 23 keeps status 1 instead of turning into a
        // 2, and l has been rebuilt by the call, since it now lists 21 alone.
        QCOMPARE(st.prompter.shown().size(), 1);
        QCOMPARE(st.value("select chek from songjang where cono = 23"), QString("1"));
        QCOMPARE(listed(l), QList<int>{21});
    }

    // Printing off previews the same layout.
    void reissuePreviewsWhenPrintingOff()
    {
        LoadsStation st;
        st.plan(1);
        st.loads({"21 0800 1 10.00 0 1001"});
        st.ctx->state.송장인쇄 = 0;
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        st.prompter.yes();
        reissueRange(*st.ctx, l, 1, 1);
        QCOMPARE(st.prints.size(), 1);
        QVERIFY(st.prints[0].preview);
        QCOMPARE(st.prints[0].layout, QString("print\\SONG30"));
    }

    // Opening writes the flag and marks the operator busy; closing recomputes the plan
    // of its owner, erases the flag and clears the mark. An unset kind counts as 1.
    void openAndClose()
    {
        LoadsStation st;
        st.plan(1, {{"ch", "99"}, {"nuge", 9}, {"jan", "1"}});
        st.plan(1, {{"법인코드", "200"}, {"ch", "77"}, {"nuge", 7}});
        // The moved waybill 12 is the later one. Leaving it out gives one load, 10.00, 90.00 left
        // and last time 0900; counting it would give 2, 15.00, 85.00 and 1000.
        st.loads({"11 0900 1 10.00 0 1001", "12 1000 2 5.00 5 1002"});
        // The 0 is read as kind 1, so the hon-0 plan is listed and recomputed, but the state
        // itself is not corrected: it is still 0 after the close.
        st.ctx->state.jepum_jong = 0;
        openPlanLoads(*st.ctx);
        QCOMPARE(st.ctx->state.work, 1);
        QCOMPARE(testsupport::readFile(st.dir.filePath(kLoadsFlagFile)), QByteArray("Ye_R"));
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        QCOMPARE(closePlanLoads(*st.ctx, l), 1);
        QCOMPARE(st.ctx->state.jepum_jong, 0);
        QCOMPARE(st.ctx->state.work, 0);
        QVERIFY(!QFile::exists(st.dir.filePath(kLoadsFlagFile)));
        QCOMPARE(st.planTotals(), QString("1|10.00|90.00|0900"));
        QCOMPARE(st.value("select nuge, ch from yejung where 법인코드 = '200'"), QString("7|77.00"));
    }
};

QTEST_GUILESS_MAIN(PlanLoadsTest)
#include "tst_planloads.moc"

// The unit-1 waybill issue against the embedded databases.
#include "IssueFixture.h"
#include "platform/sql/Embedded.h"
#include "shipment/PlanRecompute.h"

#include "common/Cp949.h"
#include "context/RegistryKeys.h"
#include "shipment/PlanList.h"
#include "waybill/Programs.h"
#include "waybill/UnitOneIssue.h"

using namespace waybill;

namespace {

// "cono hon chek entity bcode" per waybill already stored.
void storeWaybills(IssueStation& st, const QStringList& rows)
{
    // The five fields are separated by single blanks, so none may be empty. The rows go to plan 9,
    // which keeps them out of the plan under test: numbering() can then find its own waybill by
    // number and code 1.
    for (const QString& r : rows) {
        const QStringList f = r.split(u' ');
        st.waybill({{"cono", f[0].toInt()}, {"code", 9}, {"hon", f[1].toInt()}, {"chek", f[2].toInt()},
                    {"법인코드", f[3]}, {"bcode", f[4]}, {"cno", "9999"}, {"time", "0700"}});
    }
}

}  // namespace

// Each test builds its own station, stores plans and waybills as the starting state, queues a load
// with load() and runs SONG_PRT on it. The result is then read back from four places: the returned
// IssueResult, the stored rows, the recorded print calls and the messages shown. Cases that must
// change nothing dump both tables after queueing the load and compare them after the issue.
class IssueTest : public QObject {
    Q_OBJECT

private slots:
    void numbering_data()
    {
        // The next number is the highest stored one of the same kind plus 1, and sameBcode is the
        // number of stored waybills with the load's product, the new one included. Status and
        // entity make no difference to either; the kind does.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("cono");
        QTest::addColumn<int>("sameBcode");
        QTest::newRow("first of the day") << QStringList{} << 1 << 1;
        // The highest number, 7, belongs to a deleted waybill and still leads to 8. One stored row
        // has product 0101, and the new waybill makes it 2.
        QTest::newRow("deleted highest still counts") << QStringList{"3 0 0 179 0101", "7 0 1 179 0202"} << 8 << 2;
        QTest::newRow("moved and other statuses count") << QStringList{"4 0 5 179 0101", "5 0 3 179 0101"} << 6 << 3;
        // Number 9 is of kind 1 while the load is of kind 0, so the numbering starts at 1 and the
        // stored 0101 row is not counted.
        QTest::newRow("other kind does not count") << QStringList{"9 1 0 179 0101"} << 1 << 1;
        // The highest number, 4, is held by entity 010 and the station's own entity has only 2,
        // yet the next is 5. Numbering per entity would give 3.
        QTest::newRow("every entity counts") << QStringList{"4 0 0 010 0101", "2 0 0 179 0101"} << 5 << 3;
    }
    void numbering()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, cono);
        QFETCH(int, sameBcode);
        IssueStation st;
        // Plan 1 has to exist: without it the issue would create a plan, and the check on code = 1
        // below would rest on the number that plan happened to get.
        st.plan(1);
        storeWaybills(st, stored);
        st.load({});
        const IssueResult r = SONG_PRT(*st.ctx);
        QCOMPARE(int(r.status), int(IssueStatus::Issued));
        QCOMPARE(r.cono, cono);
        QCOMPARE(st.ctx->state.same_bcode, sameBcode);
        QCOMPARE(st.value("select count(*) from songjang where cono = ?c and code = 1", {{"c", cono}}), QString("1"));
        // The number goes back into the queue row, which is marked printed.
        tables::Cursor* q = st.ctx->data().area(1);
        q->go(1);
        QCOMPARE(q->integer(u"cono"), cono);
        QCOMPARE(q->integer(u"s_prt"), 1);
        QVERIFY(st.ctx->state.sj1_prt[0]);
        // The issue moves between several work areas and must leave area 1, the queue, selected
        // again.
        QCOMPARE(st.ctx->data().currentArea(), 1);
    }

    // The plan counts the load by adding to what it holds; the waybill carries the
    // trip number, the plan's shipped total so far and the truck ahead.
    void countsOnPlan_data()
    {
        // nuge2 is the sum of the live waybills' lube plus the load's own 12.50, while the
        // previous truck is the last one not deleted. The two rules differ for a moved load: with
        // 10 live and 7 moved, nuge2 is 10 + 12.50 = 22.50, but truck 22 is still the one ahead.
        QTest::addColumn<QStringList>("planWaybills");  // "nuge1 chek lube cno"
        QTest::addColumn<QString>("nuge2");
        QTest::addColumn<QString>("previous");
        QTest::newRow("first load") << QStringList{} << "12.50" << "";
        QTest::newRow("after a live load") << QStringList{"1 0 10 11", "2 0 10 22"} << "32.50" << "22";
        QTest::newRow("after a moved load") << QStringList{"1 0 10 11", "2 5 7 22"} << "22.50" << "22";
        // A deleted load drops out of both: its 5 is not summed, and the truck ahead is 11 from
        // the trip before it.
        QTest::newRow("a deleted load is skipped") << QStringList{"1 0 10 11", "2 1 5 22"} << "22.50" << "11";
        QTest::newRow("reissued and corrected count") << QStringList{"1 2 10 11", "2 3 4 22"} << "26.50" << "22";
    }
    void countsOnPlan()
    {
        QFETCH(QStringList, planWaybills);
        QFETCH(QString, nuge2);
        QFETCH(QString, previous);
        IssueStation st;
        // These totals deliberately disagree with the waybills of the data rows. The expected plan
        // is the same in each case, 2 + 1 = 3 trips, 20 + 12.50 = 32.50 shipped and 80 - 12.50 =
        // 67.50 left; a recount from the waybills would give other figures.
        st.plan(1, {{"ye", "100"}, {"ch", "20"}, {"jan", "80"}, {"nuge", 2}});
        st.plan(1, {{"hon", 1}, {"ch", "50"}, {"nuge", 5}});  // the other kind's plan of the same number
        int n = 0;
        for (const QString& w : planWaybills) {
            const QStringList f = w.split(u' ');
            // Car numbers are right-aligned to four places, as in "  22", and the times run 0801,
            // 0802 and so on, so the order of the trucks is the same by number, trip and time.
            st.waybill({{"cono", ++n}, {"code", 1}, {"nuge1", f[0].toInt()}, {"chek", f[1].toInt()}, {"lube", f[2]},
                        {"cno", f[3].rightJustified(4)}, {"time", QStringLiteral("08%1").arg(n, 2, 10, QChar('0'))}});
        }
        // A waybill of the other kind with the same plan number. If the kind were ignored, nuge2
        // would be 40 too high, and the first load would show truck 22 ahead of it.
        st.waybill({{"cono", 1}, {"code", 1}, {"hon", 1}, {"lube", "40"}, {"cno", "  22"}, {"nuge1", 2}});
        st.load({{"time", "1005"}});
        const IssueResult r = SONG_PRT(*st.ctx);
        QCOMPARE(int(r.status), int(IssueStatus::Issued));
        QVERIFY(!r.planCreated);
        QCOMPARE(st.value("select nuge, ch, jan, f_time, f_carno from yejung where hon = 0"),
                 QString("3|32.50|67.50|1005|1234"));
        QCOMPARE(st.value("select nuge, ch from yejung where hon = 1"), QString("5|50.00"));
        // Read without trimming, because the blanks in front of the 0 are part of the stored value
        // being checked.
        QCOMPARE(shipmentRowsRaw(st, "select gol from yejung where hon = 0"), QString("         0"));
        // The trip number 3 comes from the plan's stored count of 2, not from the number of
        // waybills, which is zero in the first case.
        QCOMPARE(st.value("select nuge1, nuge2, lube, time from songjang where hon = 0 and cono = ?c", {{"c", r.cono}}),
                 QString("3|%1|12.50|1005").arg(nuge2));
        QCOMPARE(st.prints.size(), 1);
        QCOMPARE(st.prints[0].buffer.value("f_carno").toString().trimmed(), previous);
    }

    void resolvesTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // A dash at any position, or an empty entry, asks for the automatic time, which is 0900 at
        // this station. The rest of such an entry is dropped: "10-5" does not become 1005.
        QTest::newRow("dash") << "-" << "0900";
        QTest::newRow("dash inside") << "10-5" << "0900";
        QTest::newRow("empty") << "" << "0900";
        QTest::newRow("typed") << "1234" << "1234";
    }
    void resolvesTime()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        IssueStation st;
        st.plan(1);
        st.load({{"time", typed}});
        QCOMPARE(int(SONG_PRT(*st.ctx).status), int(IssueStatus::Issued));
        QCOMPARE(st.value("select time from songjang"), stored);
        // The plan gets the resolved time as well; the typed dash must not reach either table.
        QCOMPARE(st.value("select f_time from yejung"), stored);
    }

    // A second live load of the plan with the same car and time changes nothing.
    void refusesSameCarAndTime_data()
    {
        QTest::addColumn<QString>("storedTime");
        QTest::addColumn<int>("storedChek");
        QTest::addColumn<QString>("typedTime");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same typed time") << "1000" << 0 << "1000" << true;
        // The comparison has to come after the time is resolved: "-" differs from 0900 as text,
        // but both loads would be stored with 0900.
        QTest::newRow("automatic time resolves to the same") << "0900" << 0 << "-" << true;
        QTest::newRow("corrected waybill is live") << "1000" << 3 << "1000" << true;
        QTest::newRow("deleted waybill") << "1000" << 1 << "1000" << false;
        QTest::newRow("moved waybill") << "1000" << 5 << "1000" << false;
        QTest::newRow("other time") << "0930" << 0 << "1000" << false;
    }
    void refusesSameCarAndTime()
    {
        QFETCH(QString, storedTime);
        QFETCH(int, storedChek);
        QFETCH(QString, typedTime);
        QFETCH(bool, refused);
        IssueStation st;
        st.plan(1, {{"nuge", 1}, {"ch", "10"}});
        st.waybill({{"cono", 1}, {"code", 1}, {"cno", "  12"}, {"time", storedTime}, {"chek", storedChek},
                    {"lube", "10"}, {"nuge1", 1}});
        // The car is typed "012" and stored as "  12". They count as the same car only when the
        // typed number is brought to its stored form before the comparison.
        st.load({{"cno", "012"}, {"time", typedTime}});
        const QStringList plans = st.dump("yejung"), waybills = st.dump("songjang");
        tables::Cursor* buffer = st.ctx->data().area(14);
        buffer->goTop();
        // The 77 is a mark in the print buffer. It must still be there after a refusal, which
        // shows that the duplicate is found before the buffer is blanked and filled.
        buffer->replace(u"cono", 77);
        const IssueResult r = SONG_PRT(*st.ctx);
        // Cases that are not refused need only the issue itself to succeed; the checks below this
        // block describe a refusal.
        if (!refused) {
            QCOMPARE(int(r.status), int(IssueStatus::Issued));
            return;
        }
        QCOMPARE(int(r.status), int(IssueStatus::Duplicate));
        QCOMPARE(st.prompter.last().text, kSameCarAndTime);
        QCOMPARE(st.prompter.last().title, QString());
        st.verifyUntouched(plans, waybills);
        buffer->goTop();
        QCOMPARE(buffer->integer(u"cono"), 77);
    }

    void findsVehicle_data()
    {
        QTest::addColumn<QString>("typedCar");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chkman");
        QTest::addColumn<QString>("bincar");
        // Two drivers share car 12. The typed name is matched as a prefix, so "박" picks the second
        // entry, while an empty name matches the first. The empty weight "8.5" or "9" is stored
        // with two decimals.
        QTest::newRow("name prefix") << "12" << "박" << "박영희" << "서울12나" << "9.00";
        QTest::newRow("empty name takes the first") << "0012" << "" << "김철수" << "서울12가" << "8.50";
        // A vehicle that is not found does not stop the issue: the waybill is stored with empty
        // texts and an empty weight of 0.00.
        QTest::newRow("no driver of that name") << "12" << "이" << "" << "" << "0.00";
        // The driver's name alone is not enough: "김" would match 김철수, but he belongs to car 12.
        QTest::newRow("other car") << "13" << "김" << "" << "" << "0.00";
    }
    void findsVehicle()
    {
        QFETCH(QString, typedCar);
        QFETCH(QString, driver);
        QFETCH(QString, name);
        QFETCH(QString, chkman);
        QFETCH(QString, bincar);
        IssueStation st;
        st.car("  12", "김철수", "8.5", "서울12가");
        st.car("  12", "박영희", "9", "서울12나");
        st.reread();
        st.plan(1);
        st.load({{"cno", typedCar}, {"name", driver}});
        QCOMPARE(int(SONG_PRT(*st.ctx).status), int(IssueStatus::Issued));
        QCOMPARE(st.value("select name, chkman, bincar from songjang"), QString("%1|%2|%3").arg(name, chkman, bincar));
        QCOMPARE(st.prints[0].buffer.value("name").toString(), name);
    }

    // The product text is built by code-page positions, a Hangul syllable taking two.
    void buildsProductText()
    {
        IssueStation st;
        // The size is longer than its five-column field on purpose. "13mm-" goes to columns 21 to
        // 25 and the rest, "20mm", to the last five, 91 to 95.
        st.product("0101", "밀입도아스콘", "13mm-20mm", "AP-5 개질", "석회석분");
        st.plan(1);
        st.load({});
        QCOMPARE(int(SONG_PRT(*st.ctx).status), int(IssueStatus::Issued));
        // Read untrimmed, since the trailing blanks belong to the fixed width: 20 + 5 + 35 + 30 +
        // 5 = 95 columns.
        const QString bhap = shipmentRowsRaw(st, "select bhap from songjang");
        QCOMPARE(cp949::width(bhap), 95);
        const QByteArray bytes = cp949::encode(bhap);
        // Six Hangul syllables take 12 columns, so 8 blanks fill the field to 20. Padding by
        // character count would add 14 and shift the fields behind it.
        QCOMPARE(cp949::slice(bytes, 1, 20), QString("밀입도아스콘        "));
        QCOMPARE(cp949::slice(bytes, 21, 5), QString("13mm-"));
        QCOMPARE(cp949::slice(bytes, 26, 35).trimmed(), QString("AP-5 개질"));
        QCOMPARE(cp949::slice(bytes, 61, 30).trimmed(), QString("석회석분"));
        QCOMPARE(cp949::slice(bytes, 91, 5), QString("20mm "));
        QCOMPARE(st.prints[0].buffer.value("bhap").toString(), bhap.trimmed());
        QCOMPARE(st.ctx->state.v_d14name, QString("밀입도아스콘"));
        QCOMPARE(st.ctx->state.v_g1, QString("12.50"));
    }

    // A product the product table lacks: 95 blanks, empty product values, variant 0, no message.
    void missingProduct()
    {
        IssueStation st;
        // Only another product exists. Its mixture would select layout SONG12, so the SONG10
        // expected below also shows that no unrelated product row is used.
        st.product("0202", "다른제품", "13", "AP", "석분", "순환 상온");
        st.plan(1);
        // Values left by an earlier print. With no product row to overwrite them, they have to be
        // cleared explicitly, or this waybill would print the name and take the layout of the last
        // product.
        st.ctx->state.v_d14name = QStringLiteral("지난 인쇄");
        st.ctx->state.V_혼합물종류 = QStringLiteral("순환 상온");
        st.load({});
        QCOMPARE(int(SONG_PRT(*st.ctx).status), int(IssueStatus::Issued));
        QCOMPARE(shipmentRowsRaw(st, "select bhap from songjang"), QString(95, u' '));
        QCOMPARE(st.ctx->state.v_d14name, QString());
        QCOMPARE(st.ctx->state.V_혼합물종류, QString());
        QCOMPARE(st.ctx->state.v_g1, QString());
        QCOMPARE(st.prints[0].layout, QString("print\\SONG10"));
        QCOMPARE(st.prompter.shown().size(), 0);
    }

    void layoutDigit_data()
    {
        // The last digit of the layout comes from words found anywhere in the mixture text.
        // Without 순환 it is 0; with it, 상온 gives 2 and 가열 gives 1. When both are present, 상온 wins,
        // so it must be tested first.
        QTest::addColumn<QString>("mixture");
        QTest::addColumn<QString>("layout");
        QTest::newRow("recycled cold") << "순환 상온" << "print\\SONG12";
        // 순환 is found inside the longer word 순환골재, so a comparison of whole words would not do.
        QTest::newRow("recycled hot") << "순환골재 가열" << "print\\SONG11";
        QTest::newRow("all three") << "순환 가열 상온" << "print\\SONG12";
        QTest::newRow("recycled only") << "순환" << "print\\SONG10";
        QTest::newRow("plain") << "일반 가열" << "print\\SONG10";
    }
    void layoutDigit()
    {
        QFETCH(QString, mixture);
        QFETCH(QString, layout);
        IssueStation st;
        st.product("0101", "표층", "13", "AP", "석분", mixture);
        st.plan(1);
        st.load({});
        QCOMPARE(int(SONG_PRT(*st.ctx).status), int(IssueStatus::Issued));
        QCOMPARE(st.prints.size(), 1);
        QCOMPARE(st.prints[0].layout, layout);
        QCOMPARE(st.prints[0].preview, false);
    }

    void printSwitch_data()
    {
        QTest::addColumn<int>("jepumJong");
        QTest::addColumn<int>("switchValue");
        QTest::addColumn<bool>("testTxt");
        QTest::addColumn<QString>("output");  // layout and P(rint)/V(iew), or empty
        QTest::newRow("asphalt prints") << 1 << 1 << false << "print\\SONG10 P";
        // With the switch off the kinds differ: kind 1 prints nothing unless test.txt is in the
        // station's folder, while kind 2 opens a preview even without that file. In each case the
        // waybill is stored.
        QTest::newRow("asphalt off stores only") << 1 << 0 << false << "";
        QTest::newRow("asphalt off with test.txt previews") << 1 << 0 << true << "print\\SONG10 V";
        QTest::newRow("aggregate prints") << 2 << 1 << false << "print_골재\\SONG10 P";
        QTest::newRow("aggregate off previews") << 2 << 0 << false << "print_골재\\SONG10 V";
    }
    void printSwitch()
    {
        QFETCH(int, jepumJong);
        QFETCH(int, switchValue);
        QFETCH(bool, testTxt);
        QFETCH(QString, output);
        IssueStation st;
        st.ctx->state.jepum_jong = jepumJong;
        st.ctx->state.송장인쇄 = switchValue;
        if (testTxt) st.ctx->folder.touch(u"test.txt");
        // The plan's hon has to follow jepum_jong, 0 for 1 and 1 for 2, or the issue would not
        // find this plan and would create one.
        st.plan(1, {{"hon", jepumJong == 1 ? 0 : 1}});
        st.load({});
        QCOMPARE(int(SONG_PRT(*st.ctx).status), int(IssueStatus::Issued));
        QCOMPARE(st.value("select count(*) from songjang"), QString("1"));
        QStringList seen;
        for (const PrintCall& c : st.prints) seen << c.layout + (c.preview ? " V" : " P");
        // All calls are joined before the comparison, so a second print or a preview in addition
        // to a print fails too. No call at all gives the empty string of the store-only case.
        QCOMPARE(seen.join(','), output);
    }

    // The buffer is blanked before each fill: no field of the last print survives.
    void blanksBuffer()
    {
        IssueStation st;
        tables::Cursor* buffer = st.ctx->data().area(14);
        buffer->goTop();
        // Three fields that this issue does not fill are given leftovers. They can come out as 0
        // and empty only when the row is blanked first.
        buffer->replace(u"prt", 7);
        buffer->replace(u"chulman", "지난기사");
        buffer->replace(u"remk", "지난비고");
        st.plan(1, {{"prt", 3}});
        st.load({{"m_bcode", "M1"}, {"m_bhap", "운송"}, {"u_code", "U1"}, {"u_name", "운송사"}});
        QCOMPARE(int(SONG_PRT(*st.ctx).status), int(IssueStatus::Issued));
        const QVariantMap& b = st.prints[0].buffer;
        // The plan's prt is 3 and is stored with the waybill, but it does not go to the print
        // buffer, where the field stays at its blank value of 0.
        QCOMPARE(b.value("prt").toString(), QString("0"));
        QCOMPARE(b.value("chulman").toString(), QString());
        QCOMPARE(b.value("remk").toString(), QString());
        QCOMPARE(b.value("m_bcode").toString(), QString("M1"));
        QCOMPARE(b.value("m_bhap").toString(), QString("운송"));
        QCOMPARE(b.value("temp").toString(), QString("165"));
        // The stored row keeps the haulage firm and the plan's variant.
        QCOMPARE(st.value("select m_bcode, m_bhap, prt, chulman from songjang"), QString("U1|운송사|3|김기사"));
    }

    // A plan that is not among the station's plans of the day is created in the same transaction.
    void createsPlan_data()
    {
        // A created plan gets the highest plan number of the day and kind plus 1, counted over all
        // entities. That is 5 of entity 010 here, hence 6; plan 9 is of the other kind and does
        // not count.
        QTest::addColumn<int>("queueCode");
        QTest::addColumn<QString>("chosenEntity");  // empty: no chosen plan
        QTest::addColumn<int>("created");
        QTest::newRow("plan number 0") << 0 << "" << 6;
        // The queue row still asks for plan 3, which does not exist. The new plan does not take
        // over that number.
        QTest::newRow("plan deleted meanwhile") << 3 << "" << 6;
        // Plan 2 exists for both entities, but the request names the one of 010. The load is
        // neither counted there nor moved to the station's own plan 2; it gets a new plan.
        QTest::newRow("chosen plan of another entity") << 2 << "010" << 6;
    }
    void createsPlan()
    {
        QFETCH(int, queueCode);
        QFETCH(QString, chosenEntity);
        QFETCH(int, created);
        IssueStation st;
        st.plan(2, {{"ch", "5"}, {"nuge", 1}});
        st.plan(2, {{"법인코드", "010"}});
        st.plan(5, {{"법인코드", "010"}});
        st.plan(9, {{"hon", 1}});
        const QStringList before = st.dump("yejung");
        st.load({{"code", queueCode}, {"type", "직접입력 규격"}, {"time", "-"}});
        IssueRequest req;
        // Without a chosen plan the request stays empty, and the plan is looked up by the number
        // in the queue row.
        if (!chosenEntity.isEmpty())
            req.plan = shipment::PlanKey{st.day, 0, queueCode, chosenEntity, QStringLiteral("001")};
        const IssueResult r = SONG_PRT(*st.ctx, req);
        QCOMPARE(int(r.status), int(IssueStatus::Issued));
        QVERIFY(r.planCreated);
        QCOMPARE(r.plan.code, created);
        // The new plan takes its texts from the load, and the load is its whole quantity: ye and
        // ch are both 12.50 with one trip. hcode stays empty, and the time is the resolved 0900,
        // not the typed dash.
        QCOMPARE(st.value("select 법인코드, hon, scode, saho, hcode, hyun, bcode, bhap, ye, ch, nuge, f_time, f_carno "
                          "from yejung where code = ?c",
                          {{"c", created}}),
                 QString("179|0|A001|한국건설||시청현장|0101|직접입력 규격|12.50|12.50|1|0900|1234"));
        QCOMPARE(st.value("select code, nuge1, nuge2 from songjang"), QString("%1|1|12.50").arg(created));
        // Every plan that was there is as it was.
        QStringList after = st.dump("yejung");
        // One more row, with each old row still present, means that exactly one plan was added and
        // none changed.
        QCOMPARE(after.size(), before.size() + 1);
        for (const QString& row : before) QVERIFY2(after.contains(row), qPrintable(row));
    }

    // A database failure at any step takes everything back; nothing is printed and
    // the queue row stays for the next try.
    void failureRollsBack_data()
    {
        // A renamed table makes the reads fail, and an aborting trigger makes one kind of write
        // fail, so each case stops the issue at a different step. Queue code 0 leads through the
        // creation of a plan, code 1 through the update of an existing one.
        QTest::addColumn<int>("queueCode");
        QTest::addColumn<QString>("shipmentFault");
        QTest::addColumn<QString>("salesFault");
        QTest::newRow("waybill read") << 1 << "alter table songjang rename to songjang_x" << "";
        QTest::newRow("plan update")
            << 1 << "create trigger f before update on yejung begin select raise(abort, 'plan refused'); end" << "";
        QTest::newRow("plan insert")
            << 0 << "create trigger f before insert on yejung begin select raise(abort, 'plan refused'); end" << "";
        QTest::newRow("product read") << 1 << "" << "alter table tovr140 rename to tovr140_x";
        QTest::newRow("waybill insert")
            << 1 << "create trigger f before insert on songjang begin select raise(abort, 'waybill refused'); end" << "";
        // The plan has already been inserted when the waybill is refused, so the rollback has to
        // remove a whole plan and not just restore its totals.
        QTest::newRow("created plan, waybill insert")
            << 0 << "create trigger f before insert on songjang begin select raise(abort, 'waybill refused'); end" << "";
    }
    void failureRollsBack()
    {
        QFETCH(int, queueCode);
        QFETCH(QString, shipmentFault);
        QFETCH(QString, salesFault);
        IssueStation st;
        st.plan(1, {{"nuge", 1}, {"ch", "10"}});
        st.waybill({{"cono", 1}, {"code", 1}, {"cno", "  77"}, {"time", "0800"}, {"lube", "10"}, {"nuge1", 1}});
        st.load({{"code", queueCode}});
        const QStringList plans = st.dump("yejung"), waybills = st.dump("songjang");
        // The faults are set after the load is queued and the tables are dumped, because those
        // steps need the tables under their usual names.
        if (!shipmentFault.isEmpty()) st.must(st.shipment(shipmentFault), st.ctx->state.nhnd1);
        if (!salesFault.isEmpty()) st.must(st.sales(salesFault), st.ctx->state.nhnd);
        const IssueResult r = SONG_PRT(*st.ctx);
        QCOMPARE(int(r.status), int(IssueStatus::Failed));
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(st.prompter.last().text, r.error);
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        // The table gets its name back before verifyUntouched, which has to read it. A trigger can
        // stay in place until then, since it blocks only writes.
        if (shipmentFault.startsWith("alter")) st.must(st.shipment("alter table songjang_x rename to songjang"), 0);
        st.verifyUntouched(plans, waybills);
        // The station can issue again once the database answers.
        st.shipment("drop trigger if exists f");
        if (!salesFault.isEmpty()) st.must(st.sales("alter table tovr140_x rename to tovr140"), st.ctx->state.nhnd);
        // A second issue from the same queue row succeeds, so the failure left neither an open
        // transaction nor a used-up load behind.
        QCOMPARE(int(SONG_PRT(*st.ctx).status), int(IssueStatus::Issued));
    }

    // A waybill the print buffer cannot hold (a 1000th trip, plan 1000) is refused
    // before it is stored; nothing changes and the load stays queued.
    void refusesWhatThePrintCannotHold_data()
    {
        QTest::addColumn<int>("plan");
        QTest::addColumn<int>("tripsBefore");
        QTest::addColumn<QString>("field");
        // The plan holds 999 trips, so this load would be trip 1000, one digit more than the print
        // field takes. In the other case the plan number itself is too long.
        QTest::newRow("the 1000th trip") << 1 << 999 << "nuge1";
        QTest::newRow("plan 1000") << 1000 << 0 << "code";
    }
    void refusesWhatThePrintCannotHold()
    {
        QFETCH(int, plan);
        QFETCH(int, tripsBefore);
        QFETCH(QString, field);
        IssueStation st;
        st.plan(plan, {{"nuge", tripsBefore}, {"ch", "10"}});
        st.load({{"code", plan}});
        const QStringList plans = st.dump("yejung"), waybills = st.dump("songjang");
        const IssueResult r = SONG_PRT(*st.ctx);
        QCOMPARE(int(r.status), int(IssueStatus::Failed));
        // The message starts with the name of the field that did not fit, so the user can tell
        // which value stopped the issue.
        QVERIFY2(r.error.startsWith(field) && r.error.contains("송장을 저장하지 않았습니다"), qPrintable(r.error));
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        st.verifyUntouched(plans, waybills);
    }

    // A print that fails after the store is told as such; the waybill stays, counted.
    void failedPrintIsNoSuccess()
    {
        IssueStation st;
        st.plan(1);
        st.load({});
        // Replaces the fixture's recording printer with one that reports failure. The store is
        // finished by the time it is called, so it can no longer be rolled back by the issue.
        st.ctx->printReport = [](AppContext&, const QString&, tables::Cursor&, bool) { return false; };
        const IssueResult r = SONG_PRT(*st.ctx);
        // The status stays Issued, because the waybill is stored and counted. A caller has to look
        // at printFailed to learn about the print; treating this as a failed issue and repeating
        // it would count the load twice.
        QCOMPARE(int(r.status), int(IssueStatus::Issued));
        QVERIFY(r.printFailed);
        QVERIFY(!r.printed);
        QCOMPARE(st.prompter.last().text, kStoredNotPrinted.arg(r.cono));
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(st.value("select count(*) from songjang"), QString("1"));
        QCOMPARE(st.value("select nuge from yejung where code = 1"), QString("1"));
    }

    // Another station that stores the number first: the issue takes the next one.
    void keyConflictTakesNextNumber()
    {
        IssueStation st;
        st.plan(1);
        // The trigger puts a row with number 1 in just before the station's own, which then fails
        // on the key. The condition on XXXX keeps the trigger from firing for its own row, and the
        // one on cono lets the second attempt with number 2 through.
        st.must(st.shipment("create trigger steal before insert on songjang when new.cono = 1 and new.cno <> 'XXXX' "
                            "begin insert into songjang (date, cono, hon, 법인코드, 공장코드, cno) "
                            "values (new.date, 1, new.hon, new.법인코드, new.공장코드, 'XXXX'); end"),
                st.ctx->state.nhnd1);
        st.load({});
        const IssueResult r = SONG_PRT(*st.ctx);
        QCOMPARE(int(r.status), int(IssueStatus::Issued));
        QCOMPARE(r.cono, 2);
        // The plan is counted once although the waybill insert was tried twice: 1 trip and 12.50,
        // not 2 and 25.00.
        QCOMPARE(st.value("select nuge, ch from yejung"), QString("1|12.50"));
        // The XXXX row was inserted within the failing statement and is undone with it, so only
        // the station's waybill remains, under number 2.
        QCOMPARE(st.value("select count(*) from songjang"), QString("1"));
    }

    // The views of areas 4 and 10 show the new rows after the issue, unfiltered.
    void rereadsDayViews()
    {
        IssueStation st;
        st.plan(1);
        st.plan(1, {{"hon", 1}});
        st.waybill({{"cono", 4}, {"code", 1}, {"hon", 1}, {"cno", "  55"}});
        st.load({});
        QCOMPARE(int(SONG_PRT(*st.ctx).status), int(IssueStatus::Issued));
        tables::Cursor* songs = st.ctx->data().area(4);
        tables::Cursor* plans = st.ctx->data().area(10);
        QVERIFY(!songs->hasFilter());
        QVERIFY(!plans->hasFilter());
        // Both views contain both kinds: the stored waybill of kind 1 and the new one of kind 0,
        // and likewise the two plans. A filter left over from the issue would hide one of them.
        QCOMPARE(songs->visibleCount(), 2);
        QCOMPARE(plans->visibleCount(), 2);
        QVERIFY(plans->locate([](const tables::Cursor& c) { return c.integer(u"hon") == 0; }));
        QCOMPARE(plans->integer(u"nuge"), 1);
        QCOMPARE(st.ctx->data().aliasOf(4), QString("chul_song"));
    }

    // The day views, brought up to date with the rows each issue changed, show what a
    // full read shows: after issues on several plans and kinds, a correction that moves
    // a plan's totals, and another station's waybill and plan.
    void dayViewsMatchAFullRead()
    {
        IssueStation st;
        st.plan(1);
        st.plan(2);
        st.plan(1, {{"hon", 1}});
        st.waybill({{"cono", 9}, {"code", 1}, {"hon", 1}, {"cno", "  55"}});
        // Runs the view's own statement with the current values into a fresh cursor and compares
        // it with the view row by row, in record order. A row that the update put in the wrong
        // place therefore fails as well.
        auto same = [&](const char* alias) {
            tables::Cursor* view = st.ctx->data().area(QString::fromUtf8(alias));
            const shell::ViewDef* v = shell::viewByAlias(QString::fromUtf8(alias));
            std::unique_ptr<tables::MemoryCursor> full;
            QCOMPARE(st.ctx->sql().select(st.ctx->state.nhnd1, v->statement, shell::viewValues(st.ctx->state), full), 1);
            QCOMPARE(view->recordCount(), full->recordCount());
            for (int r = 1; r <= full->recordCount(); ++r) {
                view->go(r);
                full->go(r);
                for (int f = 0; f < full->fieldCount(); ++f) {
                    // Fields are paired by name, as the two structures need not have the same
                    // order, and the freshly read value is converted to the view's field type
                    // before types and texts are compared.
                    const tables::Field& field = view->structure()[view->fieldIndex(full->structure()[f].name)];
                    const QVariant a = view->value(field.name), b = tables::coerce(field, full->value(f));
                    auto text = [](const QVariant& v) {
                        // Decimal is a type of its own inside the QVariant and is converted
                        // through its own toString(), so that the compared text holds the number.
                        return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString();
                    };
                    QVERIFY2(a.metaType() == b.metaType() && text(a) == text(b),
                             qPrintable(QStringLiteral("%1 row %2 %3: %4 / %5").arg(QString::fromUtf8(alias)).arg(r).arg(field.name, text(a), text(b))));
                }
            }
        };
        // Both views are checked after each issue, not just at the end, so a failure points to the
        // issue that left them out of date.
        auto issue = [&](int code, const char* cno, const char* time) {
            st.load({{"code", code}, {"cno", cno}, {"time", time}});
            QCOMPARE(int(SONG_PRT(*st.ctx).status), int(IssueStatus::Issued));
            same("chul_song");
            same("chul_yejung");
        };
        issue(1, "1111", "0801");
        issue(2, "2222", "0802");
        issue(1, "3333", "0803");
        // Another station corrects a load of plan 1 (deleted, the plan recomputed); then
        // it stores a waybill and a plan of its own. The next issue here reads the views whole.
        sql::Connections other;
        // A separate Connections object opens the same file, so its changes reach this station
        // only through the database and not through shared cursors.
        const int h = sql::connectEmbedded(other, st.ctx->folder, sql::Database::Shipment);
        QVERIFY(h > 0);
        // Number 1 is car 1111 on plan 1. Deleting it and recomputing takes the plan from two
        // loads back to one, a change to rows that the next issue here would not otherwise touch.
        QCOMPARE(other.execute(h, "update songjang set chek = 1, chek_cont = '삭제' where cono = 1 and hon = 0"), 1);
        QCOMPARE(shipment::Yejung_Apply(*other.connection(h), st.day, 1, 0, {QStringLiteral("179"), QStringLiteral("001"), 0}), 1);
        issue(1, "4444", "0804");
        issue(2, "4545", "0804");
        // The other station's waybill has number 20, beyond those issued here, so the next issue
        // must continue at 21. Its plan is not recomputed, which does not matter: the views are
        // compared with what is stored.
        QCOMPARE(other.execute(h, "insert into songjang (date, code, cono, hon, 법인코드, 공장코드, cno, time, lube) "
                                  "values (?d, 2, 20, 0, '179', '001', '9999', '0805', 5)", QVariantMap{{"d", st.day}}), 1);
        QCOMPARE(other.execute(h, "insert into yejung (date, code, hon, 법인코드, 공장코드, ye) values (?d, 3, 0, '179', '001', 7)",
                               QVariantMap{{"d", st.day}}), 1);
        issue(2, "5555", "0806");
        // Plan 3 was created by the other station only, and this issue has to find it and count on
        // it.
        issue(3, "6666", "0807");
    }

    // Loads on another entity's plan: the first makes a plan of the station's entity,
    // the later ones of the day go to that plan.
    void foreignPlanMadeOnce()
    {
        IssueStation st;
        // The station's own entity is 179, so a plan of 180 can be chosen but is not counted on.
        st.plan(3, {{"법인코드", "180"}});
        const shipment::PlanKey foreign{st.day, 0, 3, QStringLiteral("180"), QStringLiteral("001")};
        QList<int> plans;
        for (const char* time : {"0801", "0802", "0803"}) {
            st.load({{"code", 3}, {"time", time}});
            IssueRequest req;
            // The same foreign key is sent each time, as if the user kept the old choice. The
            // first load creates plan 4, the highest number 3 plus 1, and the other two have to
            // find it again instead of creating 5 and 6.
            req.plan = foreign;
            const IssueResult r = SONG_PRT(*st.ctx, req);
            QCOMPARE(int(r.status), int(IssueStatus::Issued));
            plans << r.plan.code;
        }
        QCOMPARE(plans, (QList<int>{4, 4, 4}));
        QCOMPARE(st.value("select count(*) from yejung"), QString("2"));
        // Three loads of 12.50 make 37.50 on the one created plan; the foreign plan keeps its zero
        // trips.
        QCOMPARE(st.value("select 법인코드, nuge, ch from yejung where code = 4"), QString("179|3|37.50"));
        QCOMPARE(st.value("select count(*) from yejung where code = 3 and nuge = 0"), QString("1"));
        QCOMPARE(st.value("select group_concat(nuge1) from songjang"), QString("1,2,3"));
    }

    // The console's road: the chosen plan's key goes by name to SONG_PRT, then the
    // queue moves up. The load counts on the chosen plan only, not on another
    // entity's plan of the same number.
    void issuesThroughRegistry()
    {
        IssueStation st;
        registerPrograms(*st.ctx);
        st.plan(1, {{"법인코드", "010"}, {"nuge", 4}});
        st.plan(1);
        st.load({});
        // The second load goes to queue position 2, behind the one to be issued, so that the move
        // up can be seen.
        st.load({{"code", 1}, {"cno", "5555"}}, 2);
        QVERIFY(shipment::readPlanList(*st.ctx) == 1);
        tables::Cursor& plans = *shipment::planList(*st.ctx);
        // Both plans have number 1, so the entity is what tells them apart. Choosing by number
        // alone could take the one of 010.
        QVERIFY(plans.locate([](const tables::Cursor& c) { return c.trimmed(u"법인코드") == u"179"; }));
        const shipment::IssueSelection sel = shipment::selectPlan(*st.ctx, plans);
        // The registry passes arguments as texts, so the key is turned into texts here and has to
        // arrive with all its parts; losing the entity would make the two plans the same.
        QVERIFY(st.ctx->programs.run(keys::unitOneIssue, *st.ctx, planKeyTexts(sel.key)).toInt() > 0);
        // The queue moves up only after the issue, which reads its load from position 1 and marks
        // it there. The other order would issue car 5555.
        QVERIFY(st.ctx->programs.run(keys::queuePop1, *st.ctx).toBool());
        QCOMPARE(st.value("select 법인코드, nuge from yejung order by 법인코드"), QString("010|4"));
        QCOMPARE(st.shipmentRows("select 법인코드, nuge from yejung order by 법인코드").value(1), QString("179|1"));
        QCOMPARE(st.value("select 법인코드, code, cno from songjang"), QString("179|1|1234"));
        tables::Cursor* q = st.ctx->data().area(1);
        q->go(1);
        QCOMPARE(q->trimmed(u"cno"), QString("5555"));
        // The printed mark belongs to the load and not to the position, so it must be cleared when
        // the next load moves into position 1.
        QVERIFY(!st.ctx->state.sj1_prt[0]);
        // An unknown program name gives an invalid QVariant, which differs from the valid values
        // that the two runs above return.
        QVERIFY(!st.ctx->programs.run("no such program", *st.ctx).isValid());
    }

private:
    static QString shipmentRowsRaw(IssueStation& st, const char* stmt)
    {
        // The last argument, false, keeps the blanks around the values, which the checks of padded
        // columns need. Only the first row is returned.
        return st.rows(st.ctx->state.nhnd1, QString::fromUtf8(stmt), {}, false).value(0);
    }
};

QTEST_GUILESS_MAIN(IssueTest)
#include "tst_issue.moc"

// Moving a load to another plan through FORM\hoycar, offscreen on a ribbon station
// with the embedded databases and a recording printer.
#include "../waybill/IssueFixture.h"

#include "common/Cp949.h"
#include "context/RegistryKeys.h"
#include "support/TestSupport.h"
#include "waybill/Reroute.h"
#include "waybill/screens/RerouteScreen.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

using namespace waybill;

// Checks the move of waybill 4 from plan 3 to plan 4, and the cases in which nothing may change.
// Station lays down one fixed day in the embedded databases. A test then puts the list cursor of
// area 4 on the load and opens the form with a callback that types into it, or calls hoycarMove
// directly with a row key. The cursor has to stand on a load first, since the form fills its boxes
// from it. Outcomes are read back as joined rows, whole-table dumps, recorded prints and prompts.
// The declaration here lets a row key be a test data column.
Q_DECLARE_METATYPE(WaybillRowKey)

namespace {

// There is no date in the condition: code < 8 is what keeps the next day's plan 8 out, and hon = 0
// drops plan 6. Entity sorts before number, so both plans of entity 179 come ahead of plan 4 of
// entity 200.
const char* kPlans = "select code, 법인코드, ch, nuge, jan, f_time, f_carno from yejung where hon = 0 and code < 8 order by 법인코드, code";
// Unfiltered, so a stray write to a neighbouring kind or entity shows up. The sort puts 26 of
// entity 179 ahead of 25 of entity 200, and 50 of kind 1 last.
const char* kWaybills =
    "select cono, code, 법인코드, chek, chek_cont, nuge1, nuge2, time from songjang order by hon, 법인코드, cono";

// Plan 3 (ye 200) with five loads of 20 and plan 4 (ye 60) with two, their waybills
// interleaved; around them the same numbers under another entity, kind and day, and
// a deleted waybill holding a high number.
struct Station : IssueStation {
    int refreshes = 0;
    // Empty until the form emits finished. A plain int could not tell a form still open from a
    // rejected one, as QDialog::Rejected is 0.
    std::optional<int> finished;

    Station()
    {
        openLocal(18, "song3_prt", "SODBF\\SONG3_PRT");
        registerRerouteScreen(ctx->screens);
        // Stands in for the re-read of the vehicle-load list, so a test can count how often the
        // form asks for it.
        ctx->programs.add(keys::planLoadsRefresh, [this](AppContext&, const QStringList&) {
            ++refreshes;
            return QVariant(true);
        });
        // The totals agree with the loads below: five of 20 make ch 100, which leaves jan 100 of
        // ye 200. The last time and car are those of waybill 7.
        plan(3, {{"ye", "200"}, {"ch", "100"}, {"nuge", 5}, {"jan", "100"}, {"f_time", "0806"}, {"f_carno", "1007"}});
        // One more load of 20 fits exactly: ch 40 becomes 60 and jan 20 becomes 0. The client,
        // site and note fields differ from the defaults so that the new waybill can be seen to
        // take them from this plan.
        plan(4, {{"ye", "60"}, {"ch", "40"}, {"nuge", 2}, {"jan", "20"}, {"f_time", "0805"}, {"f_carno", "1005"},
                 {"scode", "B002"}, {"saho", "대한토건"}, {"hcode", "002"}, {"hyun", "항만현장"}, {"bcode", "0202"},
                 {"bhap", "중층용"}, {"s_tel", "031-111"}, {"h_tel", "010-222"}, {"s_ger", "거래처비고"},
                 {"s_hyun", "현장비고"}});
        // Shares number 4 with the target plan. A lookup that forgot the entity could pick up this
        // client name or change this plan's totals.
        plan(4, {{"법인코드", "200"}, {"saho", "남의법인"}});
        plan(5, {{"법인코드", "200"}});
        plan(6, {{"hon", 1}});
        plan(8, {{"date", day.addDays(1)}});

        // (cono, plan, trip, running total)
        const int loads[][4] = {{1, 3, 1, 20}, {2, 3, 2, 40}, {3, 4, 1, 20}, {4, 3, 3, 60},
                                {5, 4, 2, 40}, {6, 3, 4, 80}, {7, 3, 5, 100}};
        // Time and car follow from the number: waybill 1 gets 0800 and 1001, waybill 7 gets 0806
        // and 1007.
        for (const auto& l : loads)
            waybill({{"cono", l[0]}, {"code", l[1]}, {"nuge1", l[2]}, {"nuge2", l[3]}, {"lube", "20"},
                     {"time", QStringLiteral("080%1").arg(l[0] - 1)}, {"cno", QStringLiteral("100%1").arg(l[0])},
                     {"name", "김기사"}, {"scode", l[1] == 3 ? "A001" : "B002"}, {"temp", 165}, {"prt", 2},
                     {"bno", 1}, {"remk", "비고"}, {"chulman", "출하자"}});
        waybill({{"cono", 20}, {"code", 9}, {"nuge1", 1}, {"nuge2", 5}, {"lube", "5"}, {"chek", 1}});
        // The highest number of kind 0, held by the other entity. The moved load becomes 26, so
        // numbering runs across entities, while 50 of kind 1 below does not count.
        waybill({{"cono", 25}, {"code", 3}, {"nuge1", 5}, {"nuge2", 100}, {"lube", "20"}, {"법인코드", "200"}});
        waybill({{"cono", 50}, {"code", 3}, {"nuge1", 5}, {"nuge2", 100}, {"lube", "20"}, {"hon", 1}});
        reread();
    }

    // chul_song on waybill 4 of the station's entity: the third load of plan 3.
    void onMovedLoad()
    {
        tables::Cursor* v = ctx->data().area(4);
        // A failed QVERIFY returns from this helper alone; the test itself goes on, marked as
        // failed.
        QVERIFY(v->locate([](const tables::Cursor& c) { return c.integer(u"cono") == 4 && c.trimmed(u"법인코드") == u"179"; }));
    }

    // Opens the form by its name and runs `drive` on it while it is up.
    void open(const std::function<void(RerouteForm&)>& drive)
    {
        // Has to be registered before the screen is opened. It captures `drive` by reference,
        // which holds because the form runs and closes within this call.
        modals.on(QStringLiteral("hoycar"), [&](QObject& w) -> int {
            auto* found = qobject_cast<RerouteForm*>(&w);
            if (!found) {
                QTest::qFail("not the re-routing form", __FILE__, __LINE__);
                return 0;
            }
            RerouteForm& form = *found;
            // Connected before the keys are sent, or the key that closes the form would go
            // unrecorded.
            QObject::connect(&form, &QDialog::finished, [this](int r) { finished = r; });
            form.show();
            // Focus is reported for the active window, so without this the focusWidget checks in
            // the tests could not pass.
            QApplication::setActiveWindow(&form);
            drive(form);
            form.hide();
            return form.result();
        });
        QVERIFY(ctx->screens.open(keys::reroute, *ctx));
        // Nothing left pending means the handler above was used, that is, the form did come up.
        QCOMPARE(modals.pending(), 0);
    }
};

// Sends real key events, so validators and key handlers take part as they would not with setText.
// The separate Delete matters for an empty text: no further key follows and the box stays empty.
void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

QString text(const QVariant& v) { return v.toString(); }

}  // namespace

class RerouteTest : public QObject {
    Q_OBJECT

private slots:
    // The move: both plans recomputed, the old waybill marked, the new one numbered after
    // the highest of the day and kind, the later loads of the old plan lowered.
    void move_data()
    {
        QTest::addColumn<QString>("newTime");  // typed into the box; "-" leaves it
        QTest::addColumn<int>("printSwitch");
        QTest::addColumn<QString>("prtUse");
        QTest::addColumn<bool>("testTxt");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("output");  // layout printed, REPORT.txt, or empty

        QTest::newRow("typed time, printed") << "1130" << 1 << "" << false << "1130" << "print\\SONG32";
        QTest::newRow("left '-', the clock") << "-" << 1 << "" << false << "0900" << "print\\SONG32";
        // The one row with an empty test.txt in the folder. With the switch at 0, neither a print
        // nor a REPORT.txt is expected.
        QTest::newRow("emptied, the clock; print off") << "" << 0 << "" << true << "0900" << "";
        QTest::newRow("plain text") << "0930" << 1 << "DOS" << false << "0930" << "REPORT.txt";
        // The print switch outranks the DOS setting: at 0 no text report is written either.
        QTest::newRow("plain text, print off") << "1130" << 0 << "DOS" << false << "1130" << "";
    }
    void move()
    {
        QFETCH(QString, newTime);
        QFETCH(int, printSwitch);
        QFETCH(QString, prtUse);
        QFETCH(bool, testTxt);
        QFETCH(QString, time);
        QFETCH(QString, output);

        Station st;
        st.ctx->state.송장인쇄 = printSwitch;
        st.ctx->state.prt_use = prtUse;
        if (testTxt) testsupport::writeFile(st.ctx->folder.resolve(u"test.txt"), {});
        testsupport::writeFile(st.ctx->folder.resolve(u"devices.ini"), "[printer]\r\nLPT1=lpt1.out\r\n");
        st.onMovedLoad();
        st.open([&](RerouteForm& f) {
            QCOMPARE(f.box("code")->text(), QStringLiteral("3"));
            QCOMPARE(f.box("lube")->text(), QStringLiteral("20.00"));
            QCOMPARE(f.box("cno")->text(), QStringLiteral("1004"));
            // The target starts at the load's own plan, so confirming an untouched form moves
            // nothing, as noChange checks.
            QCOMPARE(f.box("target")->text(), QStringLiteral("3"));
            QCOMPARE(f.box("newTime")->text(), QStringLiteral("-"));
            QCOMPARE(f.box("confirm")->text(), QStringLiteral("1"));
            retype(f.box("target"), "4");
            QTest::keyClick(f.box("target"), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f.box("newTime"));
            // An empty newTime is typed too, which clears the box; both the cleared box and the
            // untouched '-' end in the clock's time.
            if (newTime != u"-") retype(f.box("newTime"), newTime);
            QTest::keyClick(f.box("newTime"), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f.box("confirm"));
            QTest::keyClick(f.box("confirm"), Qt::Key_Return);
        });
        QCOMPARE(st.finished, std::optional<int>(QDialog::Accepted));
        QCOMPARE(st.prompter.shown().size(), 0);

        // Plan 3 goes from 100 to 80 with four loads and 120 left, and keeps the time and car of
        // waybill 7. Plan 4 goes from 40 to 60 with three loads and nothing left, and takes the
        // new time and car 1004.
        QCOMPARE(st.shipmentRows(kPlans),
                 (QStringList{"3|179|80.00|4|120.00|0806|1007", "4|179|60.00|3|0.00|" + time + "|1004",
                              "4|200|0.00|0|100.00||", "5|200|0.00|0|100.00||"}));
        // Waybill 4 stays on plan 3 with its trip and total, marked 5. Behind it, waybill 6 drops
        // from trip 4 at 80 to trip 3 at 60, and waybill 7 from 5 at 100 to 4 at 80. Waybill 5 has
        // a higher number too but belongs to plan 4, so it keeps its values. The new waybill 26
        // continues plan 4: trip 3, 40 + 20 = 60.
        QCOMPARE(st.shipmentRows(kWaybills),
                 (QStringList{"1|3|179|0||1|20.00|0800", "2|3|179|0||2|40.00|0801", "3|4|179|0||1|20.00|0802",
                              "4|3|179|5|회차|3|60.00|0803", "5|4|179|0||2|40.00|0804", "6|3|179|0||3|60.00|0805",
                              "7|3|179|0||4|80.00|0806", "20|9|179|1||1|5.00|", "26|4|179|0||3|60.00|" + time,
                              "25|3|200|0||5|100.00|", "50|3|179|0||5|100.00|"}));
        // The new waybill: the target plan's client, site, product and notes, the load's car, driver and the rest.
        QCOMPARE(st.shipmentRows("select scode, saho, hcode, hyun, bcode, bhap, s_tel, h_tel, s_ger, s_hyun, cno, name, "
                                 "lube, temp, prt, bno, remk, chulman, date from songjang where cono = 26"),
                 (QStringList{"B002|대한토건|002|항만현장|0202|중층용|031-111|010-222|거래처비고|현장비고|1004|김기사|20.00|"
                              "165|2|1|비고|출하자|2026-12-26"}));
        // The recorded key names the new waybill on plan 4, so a later reprint finds that one and
        // not the marked original.
        QCOMPARE(st.ctx->dialogs.reprintKey, std::optional<WaybillRowKey>(WaybillRowKey{st.day, 4, 26, 0, "179", "001"}));

        // The reprint buffer is filled in the rows without printing as well, so this check does
        // not depend on the output.
        tables::Cursor* buffer = st.ctx->data().area(18);
        buffer->goTop();
        QCOMPARE(buffer->integer(u"cono"), 26);
        QCOMPARE(buffer->trimmed(u"saho"), QStringLiteral("대한토건"));
        QCOMPARE(buffer->trimmed(u"time"), time);

        const QString report = st.ctx->folder.resolve(u"REPORT.txt");
        if (output.isEmpty()) {
            QVERIFY(st.prints.isEmpty());
            QVERIFY(!QFile::exists(report));
        } else if (output == u"REPORT.txt") {
            QVERIFY(st.prints.isEmpty());
            QFile f(report);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The report is written in code page 949, so the name is searched for as encoded
            // bytes.
            QVERIFY(f.readAll().contains(cp949::encode(u"대한토건")));
        } else {
            QCOMPARE(st.prints.size(), 1);
            const PrintCall& p = st.prints[0];
            QCOMPARE(p.layout, output);
            QVERIFY(!p.preview);
            QCOMPARE(text(p.buffer["code"]), QStringLiteral("4"));
            QCOMPARE(text(p.buffer["cono"]), QStringLiteral("26"));
            QCOMPARE(text(p.buffer["nuge1"]), QStringLiteral("3"));
            QCOMPARE(text(p.buffer["nuge2"]), QStringLiteral("60.00"));
            QCOMPARE(text(p.buffer["cno"]), QStringLiteral("1004"));
            QCOMPARE(text(p.buffer["time"]), time);
        }
        QCOMPARE(st.refreshes, 0);  // the vehicle-load list is not open
    }

    // Keys that close the form without change; the open vehicle-load list is re-read.
    void noChange_data()
    {
        QTest::addColumn<QString>("target");  // empty: left at the load's own plan
        QTest::addColumn<int>("key");

        QTest::newRow("Enter, own plan") << "" << int(Qt::Key_Return);
        QTest::newRow("own plan typed again") << "3" << int(Qt::Key_Enter);
        // From here on the target is plan 4, which would be accepted; the key alone decides that
        // nothing moves.
        QTest::newRow("Tab") << "4" << int(Qt::Key_Tab);
        QTest::newRow("Esc") << "4" << int(Qt::Key_Escape);
        QTest::newRow("a digit") << "4" << int(Qt::Key_7);
    }
    void noChange()
    {
        QFETCH(QString, target);
        QFETCH(int, key);

        Station st;
        // With this file holding Ye_R the vehicle-load list counts as open. move() leaves it out
        // and expects no refresh.
        testsupport::writeFile(st.ctx->folder.resolve(u"CARDISP.$$$"), "Ye_R");
        const QStringList plans = st.dump("yejung"), waybills = st.dump("songjang");
        st.onMovedLoad();
        st.open([&](RerouteForm& f) {
            if (!target.isEmpty()) retype(f.box("target"), target);
            f.box("confirm")->setFocus();
            QTest::keyClick(f.box("confirm"), Qt::Key(key));
        });
        QCOMPARE(st.finished, std::optional<int>(QDialog::Rejected));
        QCOMPARE(st.dump("yejung"), plans);
        QCOMPARE(st.dump("songjang"), waybills);
        QVERIFY(st.prints.isEmpty());
        QCOMPARE(st.prompter.shown().size(), 0);
        // Closing without a move still asks for the re-read, exactly once.
        QCOMPARE(st.refreshes, 1);
    }

    // A target number that no plan of the day, kind and entity has: refused, the form stays.
    void refusal_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("no plan") << "7";
        // Plans 5, 6 and 8 do exist, each differing from the wanted plan in one part: entity, kind
        // or day. A lookup missing that part would accept the number.
        QTest::newRow("another entity's plan") << "5";
        QTest::newRow("a plan of the other kind") << "6";
        QTest::newRow("a plan of the next day") << "8";
        QTest::newRow("emptied") << "";
    }
    void refusal()
    {
        QFETCH(QString, target);

        Station st;
        const QStringList plans = st.dump("yejung"), waybills = st.dump("songjang");
        st.onMovedLoad();
        st.open([&](RerouteForm& f) {
            retype(f.box("target"), target);
            f.box("confirm")->setFocus();
            QTest::keyClick(f.box("confirm"), Qt::Key_Return);
            // Still inside the callback: the refusal must leave the form open, with focus back on
            // the number to correct. The Tab at the end then closes it as rejected.
            QVERIFY(!st.finished);
            QCOMPARE(st.prompter.texts(), QStringList{kNoTargetPlan});
            QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
            QCOMPARE(QApplication::focusWidget(), f.box("target"));
            QTest::keyClick(f.box("confirm"), Qt::Key_Tab);
        });
        QCOMPARE(st.finished, std::optional<int>(QDialog::Rejected));
        QCOMPARE(st.dump("yejung"), plans);
        QCOMPARE(st.dump("songjang"), waybills);
        QVERIFY(st.prints.isEmpty());
    }

    // A statement failing late in the move undoes the whole of it.
    void failedMoveChangesNothing()
    {
        Station st;
        // The trigger fires for updates that set nuge1, which the lowering of the later loads
        // does. Writes that leave that column alone, such as inserts, get through first and have
        // to be rolled back.
        QCOMPARE(st.shipment("create trigger no_lowering before update of nuge1 on songjang "
                             "begin select raise(abort, 'nuge1 locked'); end"),
                 1);
        const QStringList plans = st.dump("yejung"), waybills = st.dump("songjang");
        const RerouteResult r = hoycarMove(*st.ctx, {WaybillRowKey{st.day, 3, 4, 0, "179", "001"}, 4, "1130"});
        QCOMPARE(r.status, RerouteStatus::Failed);
        QVERIFY2(st.prompter.last().text.contains("nuge1 locked"), qPrintable(st.prompter.last().text));
        QCOMPARE(st.dump("yejung"), plans);
        QCOMPARE(st.dump("songjang"), waybills);
        QVERIFY(st.prints.isEmpty());
        // The key is recorded for a completed move; after a failure a reprint must not find a
        // waybill that was undone.
        QVERIFY(!st.ctx->dialogs.reprintKey);
    }

    // A waybill no longer under its key or not of the working date and kind, or none
    // current in the list.
    void noWaybill_data()
    {
        QTest::addColumn<WaybillRowKey>("key");
        QTest::addColumn<int>("target");
        // Data rows are built before a Station exists, so its day is written out. Entity 200 has
        // no waybill 4, only the number matches.
        QTest::newRow("not stored") << WaybillRowKey{QDate(2026, 12, 26), 3, 4, 0, "200", "001"} << 4;
        // Plan 6 of that kind is there, but the recompute works on the console's kind.
        QTest::newRow("the other kind") << WaybillRowKey{QDate(2026, 12, 26), 3, 50, 1, "179", "001"} << 6;
    }
    void noWaybill()
    {
        QFETCH(WaybillRowKey, key);
        QFETCH(int, target);
        Station st;
        const QStringList plans = st.dump("yejung"), waybills = st.dump("songjang");
        const RerouteResult r = hoycarMove(*st.ctx, {key, target, "-"});
        QCOMPARE(r.status, RerouteStatus::NoWaybill);
        QCOMPARE(st.prompter.texts(), QStringList{kNoWaybillToMove});
        QCOMPARE(st.dump("yejung"), plans);
        QCOMPARE(st.dump("songjang"), waybills);
        QVERIFY(st.prints.isEmpty());
    }

    // The refusal comes before any form is shown. Skipping past the last row leaves the cursor at
    // its end, and open() still returns true, so the message is what tells the refusal.
    void noCurrentWaybill()
    {
        Station st;
        st.ctx->data().area(4)->goBottom();
        st.ctx->data().area(4)->skip();
        QVERIFY(st.ctx->screens.open(keys::reroute, *st.ctx));
        QCOMPARE(st.prompter.texts(), QStringList{kNoWaybillToMove});
        QVERIFY(st.modals.ran().isEmpty());
    }
};

// The form needs a full QApplication. The moc include after it is required because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(RerouteTest)
#include "tst_reroute.moc"

// The generated waybill series: generation under scripted draws, the store into
// songjang with the plan's totals, the range print and the opening of its tables.
#include "SeriesFixture.h"

#include "../platform/report/PdfText.h"
#include "common/Cp949.h"
#include "platform/report/Report.h"
#include "shell/StateLookup.h"
#include "support/TestSupport.h"
#include "waybill/PlainTextPrint.h"
#include "waybill/WaybillRow.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace waybill;

namespace {

// Queued behind the draws a run should use. If next01() returns it afterwards, exactly those draws
// were taken: one too many would have consumed it, one too few would leave an earlier value in
// front.
constexpr double kSentinel = 0.123456;

// The date comes last in the order, though it is not selected, because waybills of different days
// can share a number; without it two rows numbered 9 could come back in either order.
const QString kPlanWaybills = QStringLiteral(
    "select cono, code, hon, 법인코드, cno, time, lube, nuge1, nuge2, temp, chek from songjang order by hon, 법인코드, cono, date");

}  // namespace

// Tests that need a station build their own, so no rows, draws or prompts carry over. The usual
// order is plans, waybills and vehicles, then open(), the parameter record, the scripted draws,
// generate(), and last the store or the print. Answers are queued before the call that asks for
// them.
class SeriesTest : public QObject {
    Q_OBJECT

private slots:
    // The expected rows follow from three draws each. The load is the per-truck load plus the
    // draw, the temperature is 150 plus nine times the draw, rounded, and the step to the next row
    // is the interval plus twice the draw, rounded. With 0.5 throughout, load 6 and interval 10
    // this gives 6.50, 155 (from 154.5) and 11 minutes.
    void generation_data()
    {
        QTest::addColumn<QStringList>("cars");  // "cno name bincar carno"
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<double>>("draws");  // load, temperature, time step per row
        QTest::addColumn<QStringList>("rows");     // cno|time|lube|nuge2|nuge1|temp

        const QList<double> half{0.5, 0.5, 0.5};
        // Four loads of 6.50 reach 26.00. A fifth would make 32.50, so it is cut to the 4.00 still
        // open and the running total ends on exactly 30.00.
        QTest::newRow("last load cut to the total")
            << QStringList{} << "30" << "6" << "0800" << 10 << (half + half + half + half + half)
            << QStringList{"|0800|6.50|6.50|1|155", "|0811|6.50|13.00|2|155", "|0822|6.50|19.50|3|155",
                           "|0833|6.50|26.00|4|155", "|0844|4.00|30.00|5|155"};
        // The second load lands on 12.00 exactly and ends the series; no third row with a load of
        // 0 may follow.
        QTest::newRow("total a multiple of the load")
            << QStringList{} << "12" << "6" << "0800" << 10 << QList<double>{0, 0, 0, 0, 0, 0}
            << QStringList{"|0800|6.00|6.00|1|150", "|0810|6.00|12.00|2|150"};
        // A total of 0 still yields one row. Its draw of 0.3 would give 6.30, but the cut to the
        // total leaves 0.00.
        QTest::newRow("total of 0") << QStringList{} << "0" << "6" << "0900" << 10 << QList<double>{0.3, 0, 0}
                                    << QStringList{"|0900|0.00|0.00|1|150"};
        // The draws sit at the rounding edges. 1/18 times nine is 0.5 and rounds up to 151, while
        // 0.99 gives 158.91 and so 159. A time draw of 0.2 adds nothing to the interval, and 0.75
        // adds 2 minutes, taking 2400 to 2412.
        QTest::newRow("2350 plus 10, hours not wrapped")
            << QStringList{} << "18" << "6" << "2350" << 10
            << QList<double>{0, 0.5, 0.2, 0, 1.0 / 18, 0.75, 0, 0.99, 0.25}
            << QStringList{"|2350|6.00|6.00|1|155", "|2400|6.00|12.00|2|151", "|2412|6.00|18.00|3|159"};
        // The vehicles are given out of order to show the sorting by number. 3003 has carno 0 and
        // gets no load, and after 2002 the turn goes back to 1001. Twelve draws make the four
        // rows.
        QTest::newRow("two vehicles in turn, in car-number order")
            << QStringList{"2002 나기사 10.50 1", "3003 쉬는차 11 0", "1001 가기사 9.25 1"} << "24" << "6"
            << "0700" << 5 << QList<double>(12, 0.0)
            << QStringList{"1001|0700|6.00|6.00|1|150", "2002|0705|6.00|12.00|2|150", "1001|0710|6.00|18.00|3|150",
                           "2002|0715|6.00|24.00|4|150"};
        // 6.996 is stored as 7.00, and the running total shows the same 7.00, which leaves 3.00
        // for the second row. With an interval of 0 the draw of 0.74 alone moves the time, 1.48
        // rounding to 1 minute.
        QTest::newRow("load stored to its decimals")
            << QStringList{} << "10" << "6" << "0800" << 0 << QList<double>{0.996, 0.74, 0.74, 0.001, 0, 0}
            << QStringList{"|0800|7.00|7.00|1|157", "|0801|3.00|10.00|2|150"};
    }
    void generation()
    {
        QFETCH(QStringList, cars);
        QFETCH(QString, total);
        QFETCH(QString, load);
        QFETCH(QString, first);
        QFETCH(int, interval);
        QFETCH(QList<double>, draws);
        QFETCH(QStringList, rows);
        SeriesStation s;
        for (const QString& c : cars) {
            // The four parts are split at single blanks, so no name in the data may contain one.
            const QStringList f = c.split(u' ');
            s.seriesCar(f[0], f[1], f[2], f[3].toInt());
        }
        QVERIFY(s.open());
        s.forPlan();
        s.setParams(total, load, first, interval);
        // The script must be in place before generate(), which takes its numbers from it in the
        // order load, temperature, time step.
        s.ctx->random.script(draws + QList<double>{kSentinel});
        QVERIFY(s.generate());
        QCOMPARE(s.listRows(), rows);
        // Three draws a row, no more.
        QCOMPARE(s.ctx->random.next01(), kSentinel);
        // The sums are taken from the list itself, so they must agree with both the expected row
        // count and the requested total, including a total of 0.
        const SeriesSums sums = seriesSums(s.list());
        QCOMPARE(sums.count, rows.size());
        QCOMPARE(sums.total, Decimal::parse(total));
        // Every row carries the plan of the record and the car's tare.
        s.list().goTop();
        QCOMPARE(s.list().integer(u"code"), 1);
        QCOMPARE(s.list().trimmed(u"saho"), QString("SAHO"));
        QCOMPARE(s.list().trimmed(u"법인코드"), QString("179"));
        // The first row belongs to 1001, the lowest car number, whose tare is 9.25 although it was
        // inserted last. Cases without vehicles have no tare to compare.
        if (!cars.isEmpty()) QCOMPARE(s.list().number(u"bincar").toString(2), QString("9.25"));
    }

    // A load of 0 or less is refused before anything is drawn or emptied.
    void perTruckLoadRefused_data()
    {
        QTest::addColumn<QString>("load");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-1";
    }
    void perTruckLoadRefused()
    {
        QFETCH(QString, load);
        SeriesStation s;
        QVERIFY(s.open());
        s.forPlan();
        s.setParams("12", "6", "0800", 10);
        s.ctx->random.script({0, 0, 0, 0, 0, 0});
        // A good run comes first and leaves two rows, 12 being two loads of 6. Without them the
        // later size check could not tell an untouched list from an emptied one.
        QVERIFY(s.generate());
        s.setParams("12", load, "0800", 10);
        // The script now holds the sentinel alone, so even a single draw before the refusal would
        // use it up.
        s.ctx->random.script({kSentinel});
        QVERIFY(!s.generate());
        QCOMPARE(s.prompter.last().text, kSeriesNoLoad);
        QCOMPARE(s.listRows().size(), 2);
        QCOMPARE(s.ctx->random.next01(), kSentinel);
    }

    // Times are four digits, hours then minutes. Minutes carry into the hour at 60, so 0955 plus 7
    // is 1002, but hours run on past 24: 2400 plus 70 minutes is 2510, not 0110. Later trucks of a
    // night series thus keep sorting after earlier ones.
    void timeSteps_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("to");
        QTest::newRow("within the hour") << "0800" << 11 << "0811";
        QTest::newRow("into the next hour") << "0955" << 7 << "1002";
        QTest::newRow("past midnight") << "2355" << 5 << "2400";
        QTest::newRow("well past midnight") << "2400" << 70 << "2510";
    }
    void timeSteps()
    {
        QFETCH(QString, from);
        QFETCH(int, minutes);
        QFETCH(QString, to);
        QCOMPARE(seriesTimeAfter(from, minutes), to);
    }

    // The store replaces the plan's own waybills only, numbers the new ones above the
    // day's highest of the kind, and recomputes the plan.
    void storeReplacesThePlansWaybills()
    {
        SeriesStation s;
        s.plan(1, {{"ye", "30"}, {"ch", "12"}, {"jan", "18"}, {"nuge", 2}});
        s.plan(1, {{"hon", 1}, {"ye", "50"}, {"ch", "5"}, {"jan", "45"}, {"nuge", 1}});
        // Waybills 1 and 2 alone match the series on plan code 1, kind 0, entity 179 and date.
        // Each of the others differs in one point and must survive: 3 in kind, 4 in entity, 6 in
        // plan code and 9 in date. The highest number of this day and kind is 6, held by another
        // plan, so the new ones start at 7; the 9 of the day before does not count.
        s.waybill({{"code", 1}, {"cono", 1}, {"cno", "9001"}, {"lube", "6"}, {"time", "0700"}});
        s.waybill({{"code", 1}, {"cono", 2}, {"cno", "9002"}, {"lube", "6"}, {"time", "0710"}, {"chek", 1}});
        s.waybill({{"code", 1}, {"cono", 3}, {"cno", "9003"}, {"lube", "5"}, {"hon", 1}});
        s.waybill({{"code", 1}, {"cono", 4}, {"cno", "9004"}, {"lube", "7"}, {"법인코드", "010"}});
        s.waybill({{"code", 2}, {"cono", 6}, {"cno", "9006"}, {"lube", "8"}});
        s.waybill({{"code", 1}, {"cono", 9}, {"cno", "9009"}, {"lube", "4"}, {"date", s.day.addDays(-1)}});
        s.seriesCar("1001", "가기사", "9.25");
        QVERIFY(s.open());
        s.forPlan();
        s.setParams("30", "6", "0800", 10);
        // Fifteen draws are five rows of three. They give four loads of 6.50 and a last one of
        // 4.00, the same series as the first generation case.
        s.ctx->random.script(QList<double>(15, 0.5));
        QVERIFY(s.generate());

        s.prompter.yes();
        QCOMPARE(int(storeSeries(*s.ctx)), int(SeriesStore::Stored));
        // The main screen rebuilt its vehicle panel after the totals.
        QCOMPARE(s.main.vehiclePanels, 1);
        const auto& shown = s.prompter.shown();
        // Two boxes in this order: the question before anything is replaced, then the message that
        // the store succeeded.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, kSeriesStoreTitle);
        // The question names five new waybills and two to be replaced. Waybill 2 counts among the
        // two although its chek is 1, so that mark does not keep a waybill from being replaced.
        QCOMPARE(shown[0].text, QString("생성한 송장 5건으로 2026.12.26 예정 1의 송장 2건을 바꿉니다. 저장하시겠습니까?"));
        QCOMPARE(shown[0].buttons, prompt::Buttons::YesNo);
        QCOMPARE(shown[0].icon, prompt::Icon::Question);
        QCOMPARE(shown[1].text, kSeriesStored);

        // Two rows carry number 9, since numbers are unique per day and not overall; the date in
        // the sort puts the one of the day before first. The kind 1 waybill comes last because hon
        // leads the order.
        QCOMPARE(s.shipmentRows(kPlanWaybills),
                 (QStringList{"4|1|0|010|9004||7.00|0|0.00|0|0", "6|2|0|179|9006||8.00|0|0.00|0|0",
                              "7|1|0|179|1001|0800|6.50|1|6.50|155|0", "8|1|0|179|1001|0811|6.50|2|13.00|155|0",
                              "9|1|0|179|9009||4.00|0|0.00|0|0", "9|1|0|179|1001|0822|6.50|3|19.50|155|0",
                              "10|1|0|179|1001|0833|6.50|4|26.00|155|0", "11|1|0|179|1001|0844|4.00|5|30.00|155|0",
                              "3|1|1|179|9003||5.00|0|0.00|0|0"}));
        // The plan is counted anew from its waybills: five trips, 30.00 shipped, nothing left of
        // 30, and f_time from the last truck. The figures before were 2, 12 and 18. The 7.00 of
        // entity 010 under the same plan code is not added in.
        QCOMPARE(s.value("select nuge, ch, jan, f_time from yejung where hon = 0"), QString("5|30.00|0.00|0844"));
        // The kind 1 plan shares code 1 and the date, so this catches an update that selects by
        // those two alone.
        QCOMPARE(s.value("select nuge, ch, jan from yejung where hon = 1"), QString("1|5.00|45.00"));
        QCOMPARE(s.value("select scode, saho, bincar, mg, 공장코드 from songjang where cono = 7 and hon = 0"),
                 QString("SCODE|SAHO|9.25||001"));
        QCOMPARE(s.main.totals, 1);
        // Nine waybills are in the table now, and the area shows the eight of the working date.
        QCOMPARE(s.ctx->data().area(QStringLiteral("chul_song"))->visibleCount(), 8);
    }

    void storeDeclinedOrFailing_data()
    {
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("failInsert");
        QTest::newRow("declined") << false << false;
        QTest::newRow("insert fails") << true << true;
    }
    // Declining, or a failing insert, leaves the waybills and the plan as they were.
    void storeDeclinedOrFailing()
    {
        QFETCH(bool, answerYes);
        QFETCH(bool, failInsert);
        SeriesStation s;
        s.plan(1, {{"ye", "30"}, {"ch", "6"}, {"jan", "24"}, {"nuge", 1}});
        s.waybill({{"code", 1}, {"cono", 1}, {"cno", "9001"}, {"lube", "6"}, {"time", "0700"}});
        // The trigger lets two rows in and aborts at the third. In SQLite such an abort undoes the
        // failing statement alone, so the rows before it go away again, and the old waybill comes
        // back, just when the whole store is rolled back as one.
        if (failInsert)
            s.must(s.shipment("create trigger refuse before insert on songjang when new.nuge1 = 3 "
                              "begin select raise(abort, 'third load refused'); end"),
                   s.ctx->state.nhnd1);
        QVERIFY(s.open());
        s.forPlan();
        s.setParams("30", "6", "0800", 10);
        s.ctx->random.script(QList<double>(15, 0.5));
        QVERIFY(s.generate());
        // Both dumps are taken after generating and right before the store, so any difference
        // found later comes from the store itself.
        const QStringList before = s.dump("songjang");
        const QStringList plans = s.dump("yejung");
        s.prompter.answer(answerYes ? prompt::Answer::Yes : prompt::Answer::No);
        const SeriesStore r = storeSeries(*s.ctx);
        QCOMPARE(int(r), int(failInsert ? SeriesStore::Failed : SeriesStore::Declined));
        QCOMPARE(s.dump("songjang"), before);
        QCOMPARE(s.dump("yejung"), plans);
        QVERIFY(!s.prompter.texts().contains(kSeriesStored));
        // The database's own message has to reach the user in the stop box, so the text raised by
        // the trigger must appear in it.
        if (failInsert) {
            QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
            QVERIFY2(s.prompter.last().text.contains("third load refused"), qPrintable(s.prompter.last().text));
        }
        QCOMPARE(s.main.totals, 0);
    }

    // Without waybills to replace the store asks nothing; an empty list stores nothing.
    void storeWithoutQuestion_data()
    {
        // Three rows are plan 2's waybill plus two new ones, 12 being two loads of 6. With an
        // empty list the one existing waybill remains.
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("rows");
        QTest::newRow("plan without waybills") << false << 3;
        QTest::newRow("empty list") << true << 1;
    }
    void storeWithoutQuestion()
    {
        QFETCH(bool, empty);
        QFETCH(int, rows);
        SeriesStation s;
        s.plan(1, {{"ye", "12"}});
        s.plan(2, {{"ye", "30"}, {"ch", "6"}, {"jan", "24"}, {"nuge", 1}});
        s.waybill({{"code", 2}, {"cono", 1}, {"cno", "9001"}, {"lube", "6"}, {"time", "0700"}});
        QVERIFY(s.open());
        s.forPlan(1);
        s.setParams("12", "6", "0800", 10);
        s.ctx->random.script(QList<double>(6, 0.0));
        if (!empty) QVERIFY(s.generate());
        // No answer is queued, because plan 1 has no waybills to lose and so no question may
        // appear. An empty list also counts as Stored and shows the same message.
        QCOMPARE(int(storeSeries(*s.ctx)), int(SeriesStore::Stored));
        QCOMPARE(s.prompter.texts(), QStringList{kSeriesStored});
        QCOMPARE(s.value("select count(*) from songjang"), QString::number(rows));
        // Plan 2 is the bystander: its waybill and its figures must be the same in both cases.
        QCOMPARE(s.value("select nuge, ch from yejung where code = 2"), QString("1|6.00"));
        if (!empty) QCOMPARE(s.value("select nuge, ch, jan from yejung where code = 1"), QString("2|12.00|0.00"));
    }

    // A series for another date recomputes that date's plan, not the working date's.
    void storeForAnotherDate()
    {
        SeriesStation s;
        const QDate yesterday = s.day.addDays(-1);
        s.plan(1, {{"date", yesterday}, {"ye", "12"}, {"ch", "3"}, {"jan", "9"}, {"nuge", 1}});
        // These figures do not fit the waybills on purpose: nine trips and 7 shipped, with no
        // waybill on that day. Recomputing this plan by mistake would change them, so finding 9,
        // 7.00 and 33.00 at the end proves it was left alone.
        s.plan(1, {{"ye", "40"}, {"ch", "7"}, {"jan", "33"}, {"nuge", 9}});
        s.waybill({{"code", 1}, {"cono", 1}, {"cno", "9001"}, {"lube", "3"}, {"date", yesterday}});
        QVERIFY(s.open());
        s.forPlan();
        s.setParams("12", "6", "0800", 10, {{"date", yesterday}});
        s.ctx->random.script(QList<double>(6, 0.0));
        QVERIFY(s.generate());
        s.prompter.yes();
        QCOMPARE(int(storeSeries(*s.ctx)), int(SeriesStore::Stored));
        QVERIFY(s.prompter.shown()[0].text.contains("2026.12.25 예정 1의 송장 1건"));
        // The new numbers are 2 and 3, not 1 and 2. The waybill being replaced still counts when
        // the day's highest number is looked up, so its number is not given out again.
        QCOMPARE(s.shipmentRows("select date, cono, lube from songjang order by cono"),
                 (QStringList{"2026-12-25|2|6.00", "2026-12-25|3|6.00"}));
        QCOMPARE(s.value("select nuge, ch, jan from yejung where date = ?d", {{"d", yesterday}}), QString("2|12.00|0.00"));
        QCOMPARE(s.value("select nuge, ch, jan from yejung where date = ?d", {{"d", s.day}}), QString("9|7.00|33.00"));
    }

    // The plan's kind and entity come from the plan pick; the rows take them.
    void storeForPlanOfAnotherKindAndEntity()
    {
        SeriesStation s;
        s.plan(3, {{"hon", 1}, {"법인코드", "010"}, {"ye", "12"}});
        s.plan(3, {{"ye", "40"}});
        s.waybill({{"code", 3}, {"cono", 5}, {"cno", "9005"}, {"lube", "6"}, {"hon", 1}, {"법인코드", "010"}});
        s.waybill({{"code", 3}, {"cono", 8}, {"cno", "9008"}, {"lube", "6"}});
        QVERIFY(s.open());
        // Answers to a list window count from 0, so 1 means the second row. The two rows differ in
        // their last column alone, 40.00 against 12.00, and the amount taken over shows which plan
        // was picked.
        s.prompter.answer(1);  // the second plan of the list: kind 1, entity 010
        pickSeriesPlan(*s.ctx);
        QCOMPARE(s.prompter.last().options, (QStringList{"3|A001|한국건설|001|시청현장|0101||40.00",
                                                          "3|A001|한국건설|001|시청현장|0101||12.00"}));
        s.params().goTop();
        QCOMPARE(s.params().integer(u"hon"), 1);
        QCOMPARE(s.params().trimmed(u"법인코드"), QString("010"));
        QCOMPARE(s.params().number(u"ye").toString(2), QString("12.00"));
        s.setParams("12", "6", "0800", 10);
        s.ctx->random.script(QList<double>(6, 0.0));
        QVERIFY(s.generate());
        s.prompter.yes();
        QCOMPARE(int(storeSeries(*s.ctx)), int(SeriesStore::Stored));
        // Numbering runs per kind: the new waybills follow 5, the highest of kind 1, and ignore
        // the 8 of kind 0. The car number is empty because no vehicles were entered.
        QCOMPARE(s.shipmentRows("select cono, hon, 법인코드, cno from songjang order by hon, cono"),
                 (QStringList{"8|0|179|9008", "6|1|010|", "7|1|010|"}));
        QCOMPARE(s.value("select nuge, ch, jan from yejung where hon = 1"), QString("2|12.00|0.00"));
        // The kind 0 plan was set up with no trips although waybill 8 belongs to it. A recompute
        // would give 1 and 6.00, so the zeros show that it was not touched.
        QCOMPARE(s.value("select nuge, ch from yejung where hon = 0"), QString("0|0.00"));
    }

    // The list behind these cases has five rows, from 0800 to 0844, counted from 1. A range that
    // runs past the end, 4 to 9, prints the two rows that exist, while a start above the end is
    // refused before any question, so its answer column has no effect.
    void printRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QStringList>("printed");  // the buffer's time of each print
        QTest::newRow("3 to 2 refused") << 3 << 2 << false << QStringList{};
        QTest::newRow("1 to 1") << 1 << 1 << true << QStringList{"0800"};
        QTest::newRow("2 to 4") << 2 << 4 << true << QStringList{"0811", "0822", "0833"};
        QTest::newRow("answered no") << 1 << 5 << false << QStringList{};
        QTest::newRow("beyond the rows") << 4 << 9 << true << QStringList{"0833", "0844"};
    }
    void printRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, answerYes);
        QFETCH(QStringList, printed);
        SeriesStation s;
        s.seriesCar("1001", "가기사", "9.25");
        QVERIFY(s.open());
        s.forPlan();
        s.setParams("30", "6", "0800", 10);
        s.ctx->random.script(QList<double>(15, 0.5));
        QVERIFY(s.generate());
        // The layout variant is the plan's; what the last reprint left in the buffer is not.
        s.plan(1, {{"prt", 1}});
        tables::Cursor* buffer = s.ctx->data().area(18);
        buffer->goTop();
        // A fresh buffer has no record to write to, so one is added first. It then carries a 2
        // that would show up in the layout name if the print took its variant from here.
        if (buffer->eof()) buffer->appendBlank();
        buffer->replace(u"prt", 2);
        // An answer is queued just for the cases that ask, since a refused range shows its stop
        // box and nothing else.
        if (from <= to) s.prompter.answer(answerYes ? prompt::Answer::Yes : prompt::Answer::No);
        // The return value is the number of waybills printed: 0 when refused or declined, and 2
        // for the range 4 to 9.
        QCOMPARE(printSeriesRange(*s.ctx, from, to), int(printed.size()));
        if (from > to) {
            QCOMPARE(s.prompter.shown().size(), 1);
            QCOMPARE(s.prompter.last().title, QString("확인"));
            QCOMPARE(s.prompter.last().text, kSeriesBadRange);
            QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
        } else {
            QCOMPARE(s.prompter.shown()[0].title, kSeriesRangeTitle);
            // Both numbers are padded to three places, so 2 to 4 appears with two blanks before
            // each digit.
            QCOMPARE(s.prompter.shown()[0].text, QString::number(from).rightJustified(3) + " 번 부터" +
                                                     QString::number(to).rightJustified(3) + " 번 까지\n발행 하시겠습니까?");
            QCOMPARE(s.prompter.shown()[0].buttons, prompt::Buttons::YesNo);
            QCOMPARE(s.prompter.shown()[0].icon, prompt::Icon::Question);
        }
        QStringList times;
        for (const PrintCall& p : s.prints) {
            // The ending 1 is the plan's prt, not the 2 left in the buffer. The plan was entered
            // after generating, so the variant is looked up when printing.
            QCOMPARE(p.layout, QString("print\\SONG31"));
            QCOMPARE(p.buffer.value("remk").toString(), waybill::kGeneratedLine);
            QVERIFY(!p.preview);
            QCOMPARE(p.buffer.value("cno").toString(), QString("1001"));
            QCOMPARE(p.buffer.value("name").toString(), QString("가기사"));
            QCOMPARE(p.buffer.value("saho").toString(), QString("SAHO"));
            times << p.buffer.value("time").toString();
        }
        QCOMPARE(times, printed);
        // The list stands on its first row again in all cases, including the refused and the
        // declined ones.
        QCOMPARE(s.list().recno(), 1);
    }

    // With the print switch off the layout is previewed; 'DOS' goes to the line printer.
    void printRoutes()
    {
        {
            SeriesStation s;
            s.ctx->state.송장인쇄 = 0;
            QVERIFY(s.open());
            s.forPlan();
            s.setParams("6", "6", "0800", 10);
            s.ctx->random.script({0, 0, 0});
            QVERIFY(s.generate());
            s.prompter.yes();
            QCOMPARE(printSeriesRange(*s.ctx, 1, 1), 1);
            QCOMPARE(s.prints.size(), 1);
            // No plan was entered for this station, and the layout name then ends in 0.
            QCOMPARE(s.prints[0].layout, QString("print\\SONG30"));
            QVERIFY(s.prints[0].preview);
        }
        {
            SeriesStation s;
            s.ctx->state.prt_use = QStringLiteral("DOS");
            // LPT1 is mapped to a file in the test folder, which lets the bytes sent to the line
            // printer be read back.
            testsupport::writeFile(s.dir.filePath("devices.ini"), "[printer]\r\nLPT1=lpt1.out\r\n");
            s.seriesCar("1001", "가기사", "9.25");
            QVERIFY(s.open());
            s.forPlan();
            s.setParams("12", "6", "0800", 10);
            s.ctx->random.script(QList<double>(6, 0.0));
            QVERIFY(s.generate());
            s.prompter.yes();
            QCOMPARE(printSeriesRange(*s.ctx, 2, 2), 1);
            // The DOS route bypasses the layout print, so the list of print calls stays empty and
            // the page has to be checked as text.
            QVERIFY(s.prints.isEmpty());
            tables::Cursor* b = s.ctx->data().area(18);
            b->go(1);
            QCOMPARE(b->trimmed(u"time"), QString("0810"));
            using testsupport::plainField, testsupport::plainLine, testsupport::plainWide;
            const QByteArray page = testsupport::readFile(s.dir.filePath("REPORT.txt"));
            // What reached the device must equal REPORT.txt byte for byte, so the checks below on
            // the page hold for the paper as well.
            QCOMPARE(testsupport::readFile(s.dir.filePath("lpt1.out")), page);
            // Plan 1, trip 2; the client; the car and driver; 08 and 10 of the time.
            QVERIFY(plainLine(page, 2).endsWith(QByteArray(38, ' ') + plainWide(" 1-  2")));
            QCOMPARE(plainLine(page, 6), plainWide(plainField(QStringLiteral("SAHO"), 30)));
            QCOMPARE(plainLine(page, 10), QByteArray(30, ' ') + plainWide("1001") + QByteArray(6, ' ') +
                                              plainWide(plainField(QStringLiteral("가기사"), 10)));
            QCOMPARE(plainLine(page, 12), QByteArray(35, ' ') + plainWide("08") + QByteArray(11, ' ') + plainWide("10"));
            // The previous truck is the series' own first one, and the page says it is generated.
            QVERIFY(plainLine(page, 36).startsWith(QByteArray(3, ' ') + cp949::encode(u"(A밧차1001호 다음)")));
            QCOMPARE(plainLine(page, 37), QByteArray(3, ' ') + cp949::encode(u"생성 송장 (계량값 아님)"));
        }
    }

    // Through the real renderer, to a PDF in the reports= folder.
    void printsToPdf()
    {
        SeriesStation s;
        testsupport::writeFile(s.dir.filePath("devices.ini"), "[printer]\r\nreports=pdf\r\n");
        // Replaces the fixture's recording of print calls with the real renderer. The preview flag
        // is ignored. An error goes to the prompter and the result is handed back, so a failed
        // print lowers the count that printSeriesRange returns.
        s.ctx->printReport = [](AppContext& c, const QString& layout, tables::Cursor& buffer, bool) {
            const report::Lookup values = [&c](const QString& n) { return shell::stateValue(c.state, n); };
            const report::Outcome o = report::Reports(c.folder).print(layout, buffer, values);
            if (!o.ok) c.prompter().tell(QString(), o.error);
            return o.ok;
        };
        s.seriesCar("1001", "가기사", "9.25");
        QVERIFY(s.open());
        s.forPlan();
        // The client has to be set before generate(), because the rows copy the plan fields from
        // the record at that time.
        s.params().replace(u"saho", QStringLiteral("한국건설"));
        s.setParams("12", "6", "0935", 10);
        s.ctx->random.script(QList<double>(6, 0.0));
        QVERIFY(s.generate());
        s.prompter.yes();
        QCOMPARE(printSeriesRange(*s.ctx, 1, 1), 1);
        // The file name is not known beforehand, so the folder is listed, and it must hold exactly
        // one PDF for a single waybill.
        const QStringList pdfs = QDir(s.dir.filePath("pdf")).entryList({"*.pdf"});
        QCOMPARE(pdfs.size(), 1);
        const QString text = testsupport::squeezed(testsupport::pdfText(s.dir.filePath("pdf/" + pdfs[0])));
        // The record holds the time as 0935; the page shows it with a colon. Page text and search
        // words both pass through squeezed(), so they are compared in the same form.
        for (const char* t : {"한국건설", "1001", "09:35"})
            QVERIFY2(text.contains(testsupport::squeezed(QString::fromUtf8(t))), t);
    }

    // Opening: the record keeps the last use's values with the working date, the list
    // starts empty.
    void openingResetsDateAndList()
    {
        SeriesStation s;
        // These two values feed a newly made record: jepum_jong 2 becomes kind 1, and the entity
        // is taken as it stands.
        s.ctx->state.jepum_jong = 2;
        s.ctx->state._법인코드 = QStringLiteral("010");
        QVERIFY(s.open());
        s.params().goTop();
        QCOMPARE(s.params().integer(u"hon"), 1);
        QCOMPARE(s.params().trimmed(u"법인코드") + s.params().trimmed(u"공장코드"), QString("010001"));
        s.forPlan();
        s.setParams("30", "6", "0800", 10);
        // A date far from the working date, so the second opening visibly has to replace it.
        s.params().replace(u"date", QDate(2020, 1, 1));
        s.ctx->random.script(QList<double>(15, 0.5));
        QVERIFY(s.generate());
        closeSeries(*s.ctx);
        QVERIFY(s.open());
        QCOMPARE(s.list().recordCount(), 0);
        s.params().goTop();
        QCOMPARE(s.params().date(u"date"), s.day);
        QCOMPARE(s.params().number(u"ye").toString(2), QString("30.00"));
        QCOMPARE(s.params().trimmed(u"f_carnol"), QString("0800"));
        // The state still says jepum_jong 2 and entity 010, yet the record keeps the 0 and 179 of
        // its last use. The state therefore fills a new record and does not overwrite an existing
        // one.
        QCOMPARE(s.params().integer(u"hon"), 0);
        QCOMPARE(s.params().trimmed(u"법인코드"), QString("179"));
    }

    // A table the engine refuses or that is held elsewhere: a stop box, the areas
    // closed, nothing written.
    void unusableTables_data()
    {
        // Each table is tried damaged and held, because the two are opened one after the other:
        // the failure of one must also close the other and leave its contents alone.
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("held");
        QTest::newRow("AUTOSONG damaged") << "SODBF\\AUTOSONG.DBF" << false;
        QTest::newRow("AUTOSONG1 damaged") << "SODBF\\AUTOSONG1.DBF" << false;
        QTest::newRow("AUTOSONG held") << "SODBF\\AUTOSONG.DBF" << true;
        QTest::newRow("AUTOSONG1 held") << "SODBF\\AUTOSONG1.DBF" << true;
    }
    void unusableTables()
    {
        QFETCH(QString, table);
        QFETCH(bool, held);
        SeriesStation s;
        // Both tables made and used once, the list with rows in it.
        QVERIFY(s.open());
        s.forPlan();
        s.setParams("12", "6", "0800", 10);
        // The old date makes an early write visible. Opening normally sets the working date and
        // empties the list, so if either happened before the other table proved unusable, the
        // bytes compared at the end would differ.
        s.params().replace(u"date", QDate(2020, 1, 1));
        s.ctx->random.script(QList<double>(6, 0.0));
        QVERIFY(s.generate());
        closeSeries(*s.ctx);
        const QString path = s.ctx->folder.resolve(table);
        QProcess other;
        if (held) {
            other.start(QStringLiteral(TABLE_HELPER), {"hold", path});
            QVERIFY(other.waitForReadyRead(10000));
            // The helper reports ready once it holds the table. Waiting for that keeps open() from
            // running before the hold is in place.
            QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(0);
            // The file object closes at the end of this block, which puts the changed byte on disk
            // before the contents are read below.
            f.write("\x7f", 1);  // a version byte the engine does not know
        }
        const QByteArray params = testsupport::readFile(s.ctx->folder.resolve(u"SODBF\\AUTOSONG.DBF"));
        const QByteArray list = testsupport::readFile(s.ctx->folder.resolve(u"SODBF\\AUTOSONG1.DBF"));
        // Clears the boxes of the first round, so the count of one belongs to the failed opening.
        s.prompter.clear();
        QVERIFY(!s.open());
        QCOMPARE(s.prompter.shown().size(), 1);
        QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
        QVERIFY2(s.prompter.last().text.contains(QFileInfo(table).baseName(), Qt::CaseInsensitive),
                 qPrintable(s.prompter.last().text));
        QVERIFY(!s.ctx->data().area(kSeriesParamsArea));
        QVERIFY(!s.ctx->data().area(kSeriesListArea));
        if (held) {
            // The helper ends when its input closes. Waiting for it means the table is released
            // before the final comparison.
            other.closeWriteChannel();
            QVERIFY(other.waitForFinished(10000));
        }
        QCOMPARE(testsupport::readFile(s.ctx->folder.resolve(u"SODBF\\AUTOSONG.DBF")), params);
        QCOMPARE(testsupport::readFile(s.ctx->folder.resolve(u"SODBF\\AUTOSONG1.DBF")), list);
    }

    // The lookups take the typed text literally and fill the record from the chosen row.
    void lookups()
    {
        SeriesStation s;
        // One name of the three contains a percent sign. Searching for that sign as a plain
        // character finds this row alone, while as a pattern it would match all three clients.
        s.must(s.sales("insert into tovr110 (d11_code, d11_cname, d15_name) values "
                       "('100001', '한국건설', '김담당'), ('100002', '50%건설', '이담당'), ('100003', '대한건설', '')"),
               s.ctx->state.nhnd);
        // Site code 0001 exists under two clients, so a search that forgot the client code would
        // also list the site of 100002.
        s.must(s.sales("insert into tovr165 (d11_code, d16_code, d16_cname) values "
                       "('100001', '0001', '시청현장'), ('100001', '0002', '구청현장'), ('100002', '0001', '남의현장')"),
               s.ctx->state.nhnd);
        s.product("0101", "밀입도13", "13", "AP-3", "석분");
        s.product("0102", "밀입도20", "20", "AP-3", "석분");
        QVERIFY(s.open());
        s.params().goTop();
        s.params().replace(u"saho", QStringLiteral("%"));
        s.prompter.answer(0);
        findSeriesClient(*s.ctx);
        QCOMPARE(s.prompter.last().title, QString(" > 거래처 자료  < "));
        QCOMPARE(s.prompter.last().options, QStringList{"100002|50%건설|이담당"});
        s.params().goTop();
        QCOMPARE(s.params().trimmed(u"scode"), QString("100002"));

        // An empty site name lists every site of the client, highest code first.
        s.params().replace(u"scode", QStringLiteral("100001"));
        s.params().replace(u"hyun", QString());
        // The list starts with 0002, so the second row is site 0001 of the chosen client.
        s.prompter.answer(1);
        findSeriesSite(*s.ctx);
        QCOMPARE(s.prompter.last().options, (QStringList{"0002|구청현장|||", "0001|시청현장|||"}));
        s.params().goTop();
        QCOMPARE(s.params().trimmed(u"hcode") + s.params().trimmed(u"hyun"), QString("0001시청현장"));

        // One product takes its row without a window; none empties the boxes.
        s.params().replace(u"bcode", QStringLiteral("0102"));
        const int shown = int(s.prompter.shown().size());
        // The flag selects the search field: true goes by the product code, false by the name in
        // bhap.
        findSeriesProduct(*s.ctx, true);
        QCOMPARE(int(s.prompter.shown().size()), shown);
        s.params().goTop();
        QCOMPARE(s.params().trimmed(u"bhap"), QString("밀입도20"));
        s.params().replace(u"bhap", QStringLiteral("없는"));
        // bcode still holds 0102, which exists, but the search goes by the name. With no match
        // both fields are emptied, so no code is left beside a name that does not belong to it.
        findSeriesProduct(*s.ctx, false);
        s.params().goTop();
        QCOMPARE(s.params().trimmed(u"bcode") + s.params().trimmed(u"bhap"), QString());
        // A window closed on no row empties the client boxes.
        s.params().replace(u"saho", QStringLiteral("없는회사"));
        // -1 stands for closing the window without choosing a row.
        s.prompter.answer(-1);
        findSeriesClient(*s.ctx);
        s.params().goTop();
        QCOMPARE(s.params().trimmed(u"scode") + s.params().trimmed(u"saho"), QString());
    }
};

// SeriesTest carries Q_OBJECT and is defined in a .cpp, so its moc file has to be included after
// the class; without it the program does not link.
QTEST_MAIN(SeriesTest)
#include "tst_series.moc"

// The unit-2 waybill issue against the embedded databases: the time, the number, the
// plan count, the truck ahead, the print routes and the handover table.
#include "../platform/report/PdfText.h"
#include "common/Cp949.h"
#include "context/RegistryKeys.h"
#include "platform/report/Report.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/LocalTables.h"
#include "shell/StateLookup.h"
#include "waybill/PlainTextPrint.h"
#include "waybill/Programs.h"
#include "waybill/UnitTwoIssue.h"

#include "../waybill/IssueFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QtTest>

using namespace waybill;

namespace {

// A ready-mix station: the unit-2 queue, the plant settings record and the buffer in their areas.
struct Station : IssueStation {
    // The codes 001/001 match the defaults in plan2() and waybills(), so rows inserted without
    // overrides belong to this station. ip_pos2 = 1 selects the first queue slot, the same row
    // load2() fills by default.
    Station()
    {
        ctx->state.V_법인코드 = QStringLiteral("001");
        ctx->state.V_공장코드 = QStringLiteral("001");
        ctx->state.ip_pos2 = 1;
        // The area numbers are a contract with the code under test: load2() writes the queue
        // through area 2, and buffer() reads the print record back through area 17.
        openLocal(2, "ch_ip2", "madbf\\ch_ip2");
        openLocal(17, "SONG2_PRT", "SODBF\\SONG2_PRT");
    }
    // Inserts one plan whose defaults make the arithmetic easy to follow: 100 ordered, 20 shipped
    // in 2 trips, 80 left. A load of 6.00 therefore moves it to 3 trips, 26.00 shipped and 74.00
    // left.
    void plan2(int code, QVariantMap extra = {})
    {
        QVariantMap v{{"법인코드", "001"}, {"공장코드", "001"}, {"code", code}, {"hon", 0}, {"date", day},
                      {"scode", "A001"}, {"saho", "한국건설"}, {"hcode", "001"}, {"hyun", "시청현장"},
                      {"bcode", " 25-240-15 "}, {"bhap", "25-240-15"}, {"ye", "100"}, {"ch", "20"}, {"jan", "80"},
                      {"nuge", 2}, {"prt", 1}, {"gol", "굵은골재25"}, {"simen", "보통"}, {"fly", "F1"},
                      {"slag", "S1"}, {"h_tel", "031-1"}, {"spc_time", "20"}};
        // Entries in extra replace the defaults key by key, so a call names only what differs,
        // such as another entity for a plan with the same code.
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        insert("yejung", v);
    }
    // "cono code chek nuge1 cno [entity plant hon date]"
    void waybills(const QStringList& rows)
    {
        // The first five fields of a row are read by index and must be present. The rest fall back
        // one by one, so a row that sets hon must also spell out entity and plant, and one with a
        // date must give all nine fields.
        for (const QString& r : rows) {
            const QStringList f = r.split(u' ');
            // The truck number is padded on the left to four places, so "11" is stored as two
            // blanks and 11. Each row gets the time 0700.
            insert("songjang", {{"cono", f[0].toInt()}, {"code", f[1].toInt()}, {"chek", f[2].toInt()},
                                {"nuge1", f[3].toInt()}, {"cno", f[4].rightJustified(4)},
                                {"법인코드", f.value(5, "001")}, {"공장코드", f.value(6, "001")},
                                {"hon", f.value(7, "0").toInt()}, {"date", f.size() > 8 ? QDate::fromString(f[8], Qt::ISODate) : day},
                                {"time", "0700"}});
        }
    }
    // Fills one queue row with a weighed load of 6.00 for plan 1 and truck 1234, then applies the
    // caller's overrides. The driver here is 큐기사, unlike the name in the car table, so a test can
    // tell which source was used.
    void load2(QVariantMap v, int row = 1)
    {
        QVariantMap base{{"code", 1}, {"cno", "1234"}, {"name", "큐기사"}, {"s_lube", "6.00"}, {"time", "1000"},
                         {"bno", 2}, {"moltal", "1"}, {"mollube", "0.50"}, {"m_bcode", "M01"}, {"m_bhap", "몰탈"}};
        for (auto it = v.begin(); it != v.end(); ++it) base[it.key()] = it.value();
        tables::Cursor* q = ctx->data().area(2);
        // The cursor has to stand on the wanted row before the loop, because replace() is given
        // only a field and a value.
        q->go(row);
        for (auto it = base.begin(); it != base.end(); ++it) q->replace(it.key(), it.value());
    }
    // Reads a field of the first print record as text. Decimals go through their own toString(),
    // which QVariant::toString() would not do for a custom type, and other values lose their
    // padding so they compare with plain strings.
    QString buffer(const char* field)
    {
        tables::Cursor* b = ctx->data().area(17);
        b->go(1);
        const QVariant v = b->value(b->field(QString::fromUtf8(field)));
        return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString().trimmed();
    }
};

}  // namespace

// Tests that issue a waybill build their own Station, so numbering, plan counts and slot marks
// start afresh and the tests do not depend on their order.
class UnitTwoTest : public QObject {
    Q_OBJECT

private slots:
    void time_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("spacing");
        QTest::addColumn<QString>("time");
        QTest::newRow("spacing added") << QTime(9, 0) << "20" << "0920";
        // 50 + 20 minutes makes 70, which carries one hour and leaves 10. The hour goes on to 24,
        // so the expected text is 2410 and not 0010.
        QTest::newRow("past midnight, hour not wrapped") << QTime(23, 50) << "20" << "2410";
        QTest::newRow("empty spacing") << QTime(7, 5) << "" << "0705";
        // Blanks before the number and text after it are ignored, so " 7분" counts as 7: 10:55 plus
        // 7 minutes is 11:02. The row above shows that an empty spacing adds nothing.
        QTest::newRow("leading digits") << QTime(10, 55) << " 7분" << "1102";
    }
    void time()
    {
        QFETCH(QTime, now);
        QFETCH(QString, spacing);
        QFETCH(QString, time);
        QCOMPARE(unitTwoTime(now, spacing), time);
    }

    // One issue on a prepared day: what is stored, counted on the plan and put in the buffer.
    void issue_data()
    {
        QTest::addColumn<QTime>("clock");
        QTest::addColumn<QString>("queueTime");
        QTest::addColumn<bool>("withPlan");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("cono");
        QTest::addColumn<QString>("trip");      // nuge1|nuge2 of the waybill
        QTest::addColumn<QString>("ahead");     // f_carno of the buffer
        QTest::addColumn<QString>("planAfter"); // nuge|ch|jan|f_time|f_carno, empty without a plan

        // A dash in the queue asks for the clock plus the plan's spc_time: 09:00 + 20 gives 0920.
        // The waybill carries the plan's new totals, trip 2 + 1 = 3 and 20 + 6 = 26.00, and the
        // plan is left with 74.00.
        QTest::newRow("dash time with spacing") << QTime(9, 0) << "-" << true << QStringList{} << "0920" << 1
                                                << "3|26.00" << "" << "3|26.00|74.00|0920|1234";
        // The queue time here is an empty string, which is expected to lead to the same
        // calculation as the dash. The result 2410 also reaches f_time of the plan.
        QTest::newRow("dash at 23:50") << QTime(23, 50) << "" << true << QStringList{} << "2410" << 1 << "3|26.00"
                                       << "" << "3|26.00|74.00|2410|1234";
        // A typed time is stored as it stands: the clock and the spacing of 20 minutes play no
        // part, and f_time of the plan takes 1030 as well.
        QTest::newRow("typed time") << QTime(9, 0) << "1030" << true << QStringList{} << "1030" << 1 << "3|26.00"
                                    << "" << "3|26.00|74.00|1030|1234";
        // The next number is 8, one above the 7. That row has another hon and a chek of 1 and
        // still counts, while 20, 30 and 40 belong to another entity, plant or date. All have code
        // 9, so plan 1 has no truck ahead.
        QTest::newRow("numbering across kinds, per entity and plant")
            << QTime(9, 0) << "1030" << true
            << QStringList{"4 9 0 1 11", "7 9 1 1 11 001 001 1", "20 9 0 1 11 179 001", "30 9 0 1 11 001 002",
                           "40 9 0 1 11 001 001 0 2026-12-25"}
            << "1030" << 8 << "3|26.00" << "" << "3|26.00|74.00|1030|1234";
        // The new load is trip 3. Both trip 2 rows have a nonzero chek and are passed over, and
        // truck 44 has trip 3 itself, so the search ends at trip 1 with truck 11. The number
        // follows the highest cono, 4 + 1 = 5.
        QTest::newRow("truck ahead skips deleted and moved loads")
            << QTime(9, 0) << "1030" << true << QStringList{"1 1 0 1 11", "2 1 5 2 22", "3 1 1 2 33", "4 1 0 3 44"}
            << "1030" << 5 << "3|26.00" << "11" << "3|26.00|74.00|1030|1234";
        // Without a plan there is no spacing to add, so the dash gives 0900, and the trip count
        // starts at 1 with just this load's 6.00. Numbering still goes on from the stored 3.
        QTest::newRow("plan missing") << QTime(9, 0) << "-" << false << QStringList{"3 1 0 1 11"} << "0900" << 4
                                      << "1|6.00" << "" << "";
    }
    void issue()
    {
        QFETCH(QTime, clock);
        QFETCH(QString, queueTime);
        QFETCH(bool, withPlan);
        QFETCH(QStringList, stored);
        QFETCH(QString, time);
        QFETCH(int, cono);
        QFETCH(QString, trip);
        QFETCH(QString, ahead);
        QFETCH(QString, planAfter);
        Station st;
        // The clock must be set before the issue, since the dash rows take their time from it.
        // Using st.day keeps the issue on the same date as the prepared plans and waybills.
        st.clock.set(QDateTime(st.day, clock));
        if (withPlan) {
            st.plan2(1);
            st.plan2(1, {{"법인코드", "179"}, {"nuge", 9}});  // another entity's plan of that number
        }
        st.waybills(stored);
        st.insert("car", {{"cno", "1234"}, {"name", "차기사"}, {"rem", "경기12가3456"}});
        st.load2({{"time", queueTime}});

        const UnitTwoResult r = song2_prt(*st.ctx);
        QCOMPARE(int(r.status), int(UnitTwoStatus::Issued));
        QCOMPARE(r.cono, cono);
        QCOMPARE(r.planFound, withPlan);
        QCOMPARE(st.ctx->state.panno, QString("2"));
        QCOMPARE(st.value("select count(*) from songjang where cono = ?c", {{"c", cono}}), QString("1"));
        // The mix columns come from the plan and are empty without one, while the mortar columns
        // come from the queue row in both cases. The driver is the car table's 차기사, not the 큐기사 of
        // the queue.
        QCOMPARE(st.value("select code, time, cno, name, nuge1, nuge2, lube, 법인코드, 공장코드, bcode, bhap, honhwa, "
                          "moltal, mollube, m_bcode, m_bhap, bno from songjang where cono = ?c",
                          {{"c", cono}}),
                 QString("1|%1|1234|차기사|%2|6.00|001|001|%3|%4||1|0.50|M01|몰탈|2")
                     .arg(time, trip, withPlan ? "25-240-15" : "", withPlan ? "25-240-15" : ""));
        // The entity filter is needed because two plans share code 1. With no plan the query finds
        // no row and gives the empty string the table expects.
        QCOMPARE(st.value("select nuge, ch, jan, f_time, f_carno from yejung where 법인코드 = '001'"), planAfter);
        // The other entity's plan must keep its 9 trips and 20.00, which shows that the update is
        // not made by plan code alone.
        if (withPlan) QCOMPARE(st.value("select nuge, ch from yejung where 법인코드 = '179'"), QString("9|20.00"));
        QCOMPARE(st.value("select count(*) from yejung"), QString(withPlan ? "2" : "0"));

        QCOMPARE(st.buffer("cono"), QString::number(cono));
        QCOMPARE(st.buffer("f_carno"), ahead);
        QCOMPARE(st.buffer("carnum"), QString("경기12가3456"));
        QCOMPARE(st.buffer("name"), QString("차기사"));
        QCOMPARE(st.buffer("time"), time);
        QCOMPARE(st.buffer("slag"), QString(withPlan ? "S1" : ""));
        tables::Cursor* q = st.ctx->data().area(2);
        q->go(1);
        QCOMPARE(q->integer(u"cono"), cono);
        QCOMPARE(q->integer(u"s_prt"), 2);
        // Slots count from 1 in ip_pos2 and from 0 here, so slot 1 is marked at index 0.
        QVERIFY(st.ctx->state.sj2_prt[0]);
        QCOMPARE(st.prints.size(), 1);
        // The plan's prt of 1 leads to layout SONG21. Without a plan the issue falls back to
        // SONG20.
        QCOMPARE(st.prints[0].layout, QString(withPlan ? "print\\SONG21" : "print\\SONG20"));
        QVERIFY(!st.prints[0].preview);

        // The handover table: 27 columns, the row as stored.
        auto handover = tables::Table::open(st.ctx->folder.resolve(kHandoverTable));
        QCOMPARE(handover->fieldCount(), 27);
        QCOMPARE(handover->structure()[0].name.toLower(), QString("code"));
        QCOMPARE(handover->structure()[26].name.toLower(), QString("prt"));
        QCOMPARE(handover->recordCount(), 1);
        handover->go(1);
        QCOMPARE(handover->integer(u"cono"), cono);
        QCOMPARE(handover->trimmed(u"법인코드"), QString("001"));
    }

    // The stored row is what the next issue numbers from and takes as the truck ahead;
    // a second call for the same slot is refused and waits two seconds on the clock.
    void nextIssueSeesStoredRow()
    {
        Station st;
        st.plan2(1);
        st.load2({{"cno", "11"}});
        QCOMPARE(song2_prt(*st.ctx).cono, 1);

        // Taken after the first issue, so the 2000 ms checked below belong to the refused call
        // alone.
        const QDateTime before = st.clock.now();
        const UnitTwoResult again = song2_prt(*st.ctx);
        QCOMPARE(int(again.status), int(UnitTwoStatus::AlreadyIssued));
        QCOMPARE(st.prompter.last().text, kUnitTwoIssued);
        QCOMPARE(st.prompter.last().title, QString());
        QCOMPARE(before.msecsTo(st.clock.now()), 2000);
        QCOMPARE(st.value("select count(*) from songjang"), QString("1"));

        // Another slot is not held back by the mark on slot 1. The plan goes from 3 to 4 trips and
        // from 26.00 to 32.00, and the first waybill, trip 3 with truck 11, becomes the truck
        // ahead.
        st.ctx->state.ip_pos2 = 2;
        st.load2({{"cno", "22"}}, 2);
        const UnitTwoResult second = song2_prt(*st.ctx);
        QCOMPARE(second.cono, 2);
        QCOMPARE(st.buffer("f_carno"), QString("11"));
        QCOMPARE(st.value("select nuge1, nuge2 from songjang where cono = 2"), QString("4|32.00"));
        QCOMPARE(st.value("select nuge, ch from yejung"), QString("4|32.00"));
    }

    void printQuantityZeroDoesNothing()
    {
        Station st;
        st.plan2(1);
        st.load2({{"s_lube", "0"}});
        const UnitTwoResult r = song2_prt(*st.ctx);
        // A zero quantity ends the call before anything is written: no message, no waybill, no
        // plan change, no handover table. The slot also stays unmarked.
        QCOMPARE(int(r.status), int(UnitTwoStatus::NoLoad));
        QVERIFY(st.prompter.shown().isEmpty());
        QVERIFY(st.prints.isEmpty());
        QCOMPARE(st.value("select count(*) from songjang"), QString("0"));
        QCOMPARE(st.value("select nuge, ch from yejung"), QString("2|20.00"));
        QVERIFY(!st.ctx->folder.exists(kHandoverTable));
        QVERIFY(!st.ctx->state.sj2_prt[0]);
    }

    void routes_data()
    {
        QTest::addColumn<int>("switchOn");
        QTest::addColumn<bool>("configEtc");
        QTest::addColumn<QString>("shown");  // layout and "preview", or empty
        QTest::newRow("switch off, no config.etc") << 0 << false << "";
        QTest::newRow("switch off, config.etc") << 0 << true << "print\\SONG21 preview";
        QTest::newRow("switch on") << 1 << false << "print\\SONG21 print";
    }
    void routes()
    {
        QFETCH(int, switchOn);
        QFETCH(bool, configEtc);
        QFETCH(QString, shown);
        Station st;
        st.ctx->state.송장인쇄 = switchOn;
        // The file is written empty, so its presence alone turns the preview on.
        if (configEtc) testsupport::writeFile(st.dir.filePath("config.etc"), "");
        st.plan2(1);
        st.load2({});
        QCOMPARE(int(song2_prt(*st.ctx).status), int(UnitTwoStatus::Issued));
        // The waybill is stored on each of the three routes; the switch and config.etc decide only
        // what happens to the paper.
        QCOMPARE(st.value("select count(*) from songjang"), QString("1"));
        QStringList got;
        // Joining the calls also checks their number, since a second print would add a comma and
        // fail the comparison.
        for (const PrintCall& p : st.prints) got << p.layout + (p.preview ? " preview" : " print");
        QCOMPARE(got.join(','), shown);
    }

    // 'DOS' sends the plain text of the unit-2 buffer to REPORT.txt and the printer device.
    void plainTextFromUnitTwoBuffer()
    {
        Station st;
        st.ctx->state.prt_use = QStringLiteral("DOS");
        // Maps the printer device to a file in the station's folder, so the test can read back the
        // bytes sent to it and compare them with REPORT.txt.
        testsupport::writeFile(st.dir.filePath("devices.ini"), "[printer]\r\nLPT1=lpt1.out\r\n");
        st.plan2(1);
        st.load2({});
        QCOMPARE(int(song2_prt(*st.ctx).status), int(UnitTwoStatus::Issued));
        QVERIFY(st.prints.isEmpty());
        tables::Cursor* b = st.ctx->data().area(17);
        b->go(1);
        using testsupport::plainField, testsupport::plainLine, testsupport::plainWide;
        const QByteArray page = testsupport::readFile(st.dir.filePath("REPORT.txt"));
        QCOMPARE(testsupport::readFile(st.dir.filePath("lpt1.out")), page);
        QCOMPARE(plainLine(page, 6), plainWide(plainField(QStringLiteral("한국건설"), 30)));
        QCOMPARE(plainLine(page, 10).left(30), QByteArray(30, ' '));
        QVERIFY(plainLine(page, 10).startsWith(QByteArray(30, ' ') + plainWide("1234") + QByteArray(6, ' ')));
        QVERIFY(plainLine(page, 36).startsWith(QByteArray(3, ' ') + cp949::encode(u"(A밧차")));
        QVERIFY(plainLine(page, 36).contains(plainField(QStringLiteral("031-1"), 20)));
        QCOMPARE(plainLine(page, 37), QByteArray());  // a weighed load: no generated line
    }

    // Through the registry and the real renderer, to a PDF in the reports= folder.
    void printsLayoutToPdf()
    {
        Station st;
        testsupport::writeFile(st.dir.filePath("devices.ini"), "[printer]\r\nreports=pdf\r\n");
        // Replaces the fixture's recording stub with the real renderer. The preview flag is
        // ignored, so the result goes to the reports folder, and a render error is shown and
        // returned as false.
        st.ctx->printReport = [](AppContext& c, const QString& layout, tables::Cursor& buffer, bool) {
            const report::Lookup values = [&c](const QString& n) { return shell::stateValue(c.state, n); };
            const report::Outcome o = report::Reports(c.folder).print(layout, buffer, values);
            if (!o.ok) c.prompter().tell(QString(), o.error);
            return o.ok;
        };
        waybill::registerPrograms(*st.ctx);
        st.plan2(1);
        st.insert("car", {{"cno", "1234"}, {"name", "차기사"}, {"rem", "경기12가3456"}});
        st.load2({});
        QCOMPARE(st.ctx->programs.run(keys::unitTwoIssue, *st.ctx).toInt(), 1);
        const QStringList pdfs = QDir(st.dir.filePath("pdf")).entryList({"*.pdf"});
        QCOMPARE(pdfs.size(), 1);
        // The page text and each expected string pass through squeezed(), so both are compared in
        // the same form. The queue's 1000 has to appear as 10:00 and number 1 as 0001.
        const QString text = testsupport::squeezed(testsupport::pdfText(st.dir.filePath("pdf/" + pdfs[0])));
        for (const char* s : {"0001", "한국건설", "시청현장", "1234", "차기사", "경기12가3456", "10:00"})
            QVERIFY2(text.contains(testsupport::squeezed(QString::fromUtf8(s))), s);
    }

    // A store that fails takes the plan's count back and prints nothing.
    void failedStoreLeavesNothing()
    {
        Station st;
        st.plan2(1);
        st.load2({});
        // Dropping the table makes the store fail while the plan is still there to be counted. The
        // plan must read 2 and 20.00 afterwards, the values plan2() gave it.
        QCOMPARE(st.shipment("drop table songjang"), 1);
        const UnitTwoResult r = song2_prt(*st.ctx);
        QCOMPARE(int(r.status), int(UnitTwoStatus::Failed));
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(st.value("select nuge, ch from yejung"), QString("2|20.00"));
        QVERIFY(st.prints.isEmpty());
        QVERIFY(!st.ctx->state.sj2_prt[0]);
    }
};

// Supplies main() for this test program. The moc include after it is needed because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(UnitTwoTest)
#include "tst_unit2.moc"

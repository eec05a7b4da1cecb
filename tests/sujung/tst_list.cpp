// The waybill management list's work on the context: the load, the header sorts,
// delete, restore, reissue, corrected issue, the returned load, closing, the layout
// upkeep, and the older list's key program.
#include "ListFixture.h"

#include "platform/report/LayoutEditor.h"
#include "platform/report/Report.h"
#include "shell/StateLookup.h"
#include "support/TestSupport.h"
#include "waybill/PlainTextPrint.h"
#include "waybill/Programs.h"

#include "PdfText.h"

using namespace waybill;

// The keys given to del_input select the action: 7 deletes, 22 restores, -2 reissues, -3 issues a
// correction and -1 records a returned load with its reason. Each acts on the list's current row.
// The seeded plan totals are deliberately stale at 9|99.00|1.00, so an unchanged value proves that
// no recompute ran.
class WaybillListTest : public QObject {
    Q_OBJECT

private slots:
    // Qt calls a slot named with _data first and then runs the slot of the same name once for each
    // row it added. QFETCH finds a column by name, so names and types must agree on both sides.
    void load_data()
    {
        QTest::addColumn<int>("jepum");
        QTest::addColumn<int>("showDeleted");
        QTest::addColumn<QStringList>("rows");
        // Default order: client, site, product, then the number; the 200 entity's 7
        // sorts with the other 7.
        QTest::newRow("kind 0, live") << 1 << 0 << QStringList{"9/179", "7/179", "7/200", "8/179"};
        // Number 9 leads because its product 0100 sorts before 0101 for the same client and site.
        // The deleted 10 and the moved 11 appear just when the switch for deleted rows is on.
        QTest::newRow("kind 0, all") << 1 << 1 << QStringList{"9/179", "7/179", "7/200", "8/179", "10/179", "11/179"};
        // Kind setting 2 lists the waybills whose hon is 1, and setting 1 those whose hon is 0.
        // Entity is no filter, as the 200 among the rows above shows.
        QTest::newRow("other kind") << 2 << 0 << QStringList{"7/179"};
    }
    void load()
    {
        QFETCH(int, jepum);
        QFETCH(int, showDeleted);
        QFETCH(QStringList, rows);
        ListStation st(jepum);
        st.seed();
        WaybillList list(*st.ctx);
        // load() reads the switch when it runs, so it has to be set before the call.
        st.ctx->state.삭제표시 = showDeleted;
        QVERIFY(list.load());
        QCOMPARE(st.listed(), rows);
        QCOMPARE(st.currentRow(), rows.last());  // the last row
    }

    // A view that cannot be read: a box, and the rows held stay.
    void unreadableViewKeepsRows()
    {
        ListStation st;
        st.seed();
        WaybillList list(*st.ctx);
        QVERIFY(list.load());
        // Removing the table makes the next read fail. The four rows must survive that, so the new
        // rows may not replace the old ones before the read has succeeded.
        QCOMPARE(st.shipment("drop table songjang"), 1);
        QVERIFY(!list.load());
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        QVERIFY(st.prompter.last().text.startsWith("송장 자료를 읽을 수 없습니다."));
        QCOMPARE(st.listed().size(), 4);
    }

    void sort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("acts");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("after");
        const QStringList standard{"9/179", "7/179", "7/200", "8/179"};
        // After a load the last row, 8/179, is current, and this sort keeps the pointer on it. The
        // other sorts that act go to their first row instead.
        QTest::newRow("송장No keeps the waybill") << int(ColCono) << true << QStringList{"7/179", "7/200", "8/179", "9/179"} << "8/179";
        // Plan 3 holds 7, 7 and 8, and plan 4 holds 9, so the plan number decides first and the
        // waybill number within it.
        QTest::newRow("예정No then number") << int(ColCode) << true << QStringList{"7/179", "7/200", "8/179", "9/179"} << "7/179";
        // The times run 0800, 0900, 0930, 1000, which puts entity 200's waybill ahead of the
        // others.
        QTest::newRow("시간") << int(ColTime) << true << QStringList{"7/200", "7/179", "8/179", "9/179"} << "7/200";
        // Cars 1111, 2222, 3333 and 6666: here entity 200's waybill comes last.
        QTest::newRow("차번") << int(ColCno) << true << QStringList{"7/179", "8/179", "9/179", "7/200"} << "7/179";
        // The column is marked and the pointer goes to the first row, but the order stays as
        // loaded.
        QTest::newRow("배합명 marks only") << int(ColBhap) << true << standard << "9/179";
        // The column is refused altogether: no mark, no new order, and the pointer remains on the
        // last row.
        QTest::newRow("출하량 does nothing") << int(ColLube) << false << standard << "8/179";
    }
    void sort()
    {
        QFETCH(int, column);
        QFETCH(bool, acts);
        QFETCH(QStringList, rows);
        QFETCH(QString, after);
        ListStation st;
        st.seed();
        WaybillList list(*st.ctx);
        list.load();
        QCOMPARE(list.sortBy(column), acts);
        // The value -1 means that no column is marked, both after a refused sort and after a
        // reload.
        QCOMPARE(list.markedColumn(), acts ? column : -1);
        QCOMPARE(st.listed(), rows);
        QCOMPARE(st.currentRow(), after);
        list.load();  // a reload goes back to the default order
        QCOMPARE(st.listed().first(), QString("9/179"));
        QCOMPARE(list.markedColumn(), -1);
    }

    // Delete marks the one keyed waybill, recomputes its plan and moves on; the other
    // entity's and the other kind's waybill 7 of plan 3 keep their status.
    void deleteKeyedWaybill()
    {
        ListStation st;
        st.seed();
        WaybillList list(*st.ctx);
        list.load();
        st.select(7);
        st.prompter.yes();
        // This 7 is the key for delete and not the waybill number. That the selected waybill is
        // also number 7 is a coincidence; select() above decides which one is deleted.
        QCOMPARE(list.del_input(7), ListOutcome::Done);
        QCOMPARE(st.prompter.last().title, QString("아니오 예"));
        QCOMPARE(st.prompter.last().text, QString("삭제 하시겠습니까?"));
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Question);
        // The work flag is left on after the delete, and callers will find it so.
        QCOMPARE(st.ctx->state.work, 1);
        QCOMPARE(st.status(7), QString("1|삭제|"));
        QCOMPARE(st.status(7, "200"), QString("0||"));
        QCOMPARE(st.status(7, "179", 1), QString("0||"));
        // Of plan 3 only waybill 8 still counts: one trip, 12.00 shipped, 100 - 12 = 88.00 left,
        // last time 0930. The deleted 10 and the moved 11 are left out.
        QCOMPARE(st.totals(3), QString("1|12.00|88.00|0930"));
        // Entity 200 has a plan 3 of its own. Its stale totals show that the recompute is keyed by
        // entity as well as by plan number.
        QCOMPARE(st.totals(3, "200"), QString("9|99.00|1.00|"));
        QCOMPARE(st.listed(), (QStringList{"9/179", "7/200", "8/179"}));
        QCOMPARE(st.currentRow(), QString("7/200"));  // the row that followed
    }

    // With deleted rows shown the pointer stays; a second delete changes and recomputes nothing.
    void deleteDeletedDoesNothing()
    {
        ListStation st;
        st.seed();
        WaybillList list(*st.ctx);
        st.ctx->state.삭제표시 = 1;
        list.load();
        st.select(8);
        st.prompter.yes();
        QCOMPARE(list.deleteCurrent(), ListOutcome::Done);
        // The deleted row is still listed here, so there is no need to move on. In
        // deleteKeyedWaybill it vanishes and the next row becomes current.
        QCOMPARE(st.currentRow(), QString("8/179"));
        // The first delete has just corrected the totals, so they are made stale again. Without
        // this a second recompute would give the same figures and go unnoticed.
        QCOMPARE(st.shipment("update yejung set nuge = 9"), 1);
        st.prompter.yes();
        QCOMPARE(list.deleteCurrent(), ListOutcome::Unchanged);
        QCOMPARE(st.totals(3).section('|', 0, 0), QString("9"));
        st.prompter.no();
        st.select(7);
        // Answering No is told apart from having nothing to change, so a caller can distinguish
        // Cancelled from Unchanged.
        QCOMPARE(list.deleteCurrent(), ListOutcome::Cancelled);
        QCOMPARE(st.status(7), QString("0||"));
    }

    void restore_data()
    {
        QTest::addColumn<int>("cono");
        QTest::addColumn<QString>("before");  // chek|word set before the restore
        QTest::addColumn<bool>("restored");
        QTest::newRow("reissued") << 7 << "2|재발" << true;
        QTest::newRow("corrected") << 7 << "3|수정" << true;
        QTest::newRow("deleted") << 10 << "1|삭제" << true;
        // Returned loads carry 회차 with chek 1 and can be restored. It takes chek 5 together with
        // that word to be refused, as the last row shows; chek 5 with 탕수 is restored.
        QTest::newRow("returned") << 10 << "1|회차" << true;
        QTest::newRow("탕수") << 11 << "5|탕수" << true;
        QTest::newRow("moved") << 11 << "5|회차" << false;
    }
    void restore()
    {
        QFETCH(int, cono);
        QFETCH(QString, before);
        QFETCH(bool, restored);
        ListStation st;
        st.seed();
        // The state under test is written to the database before the list loads, so the list reads
        // it like any stored waybill. Entity and kind are in the condition because the number
        // alone is not unique.
        QCOMPARE(st.shipment("update songjang set chek = ?c, chek_cont = ?w where cono = ?n and 법인코드 = '179' and hon = 0",
                             {{"c", before.section('|', 0, 0).toInt()}, {"w", before.section('|', 1)}, {"n", cono}}),
                 1);
        WaybillList list(*st.ctx);
        st.ctx->state.삭제표시 = 1;
        list.load();
        st.select(cono);
        // A refused restore puts no question, just a message, so no answer is queued for it.
        if (restored) st.prompter.yes();
        QCOMPARE(list.del_input(22), restored ? ListOutcome::Done : ListOutcome::Refused);
        if (restored) {
            QCOMPARE(st.prompter.last().text, QString("복구 하시겠습니까?"));
            QCOMPARE(st.status(cono), QString("0|복구|"));
            // Waybills 7 and 8 of plan 3 are live in the seed. Restoring 7 brings the count back
            // to 2, while restoring 10 or 11 adds a third trip.
            QCOMPARE(st.totals(3).section('|', 0, 0).toInt(), cono == 7 ? 2 : 3);
            QCOMPARE(st.currentRow(), QString("%1/179").arg(cono));
        } else {
            QCOMPARE(st.prompter.last().text, QString("회차된 송장은 복구할 수 없습니다."));
            QCOMPARE(st.status(cono), QString("5|회차|"));
            // The refusal comes before any store, so the plan is not recomputed either.
            QCOMPARE(st.totals(3), QString("9|99.00|1.00|"));
        }
    }

    // A store that finds no row (another station removed it) says so and recomputes nothing.
    void failedStore_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("delete") << 7 << "삭제 실패!";
        QTest::newRow("restore") << 22 << "복구 실패!";
    }
    void failedStore()
    {
        QFETCH(int, key);
        QFETCH(QString, message);
        ListStation st;
        st.seed();
        WaybillList list(*st.ctx);
        list.load();
        st.select(8);
        // The row goes from the database while the list still holds its copy, so the action passes
        // its checks and fails at the store.
        QCOMPARE(st.shipment("delete from songjang where cono = 8"), 1);
        st.prompter.yes();
        QCOMPARE(list.del_input(key), ListOutcome::Failed);
        QCOMPARE(st.prompter.last().text, message);
        // The recompute has to follow a successful store. Run regardless, it would replace these
        // stale figures.
        QCOMPARE(st.totals(3), QString("9|99.00|1.00|"));
    }

    // The reissue prints variant 0 whatever the waybill's prt, through the route of
    // the print switch and prt_use, and marks the waybill reissued.
    void reissueRoute_data()
    {
        QTest::addColumn<int>("jepum");
        QTest::addColumn<int>("print");
        QTest::addColumn<QString>("prtUse");
        QTest::addColumn<QString>("layout");  // empty: the plain-text print
        QTest::addColumn<bool>("preview");
        QTest::newRow("printer") << 1 << 1 << "" << "print\\SONG30" << false;
        // With the print switch off the result is a preview, and prt_use has no say in it. DOS
        // leads to the plain-text print when the switch is on.
        QTest::newRow("preview") << 1 << 0 << "" << "print\\SONG30" << true;
        QTest::newRow("preview though DOS") << 1 << 0 << "DOS" << "print\\SONG30" << true;
        QTest::newRow("other kind") << 2 << 1 << "" << "print_골재\\SONG30" << false;
        QTest::newRow("plain text") << 1 << 1 << "DOS" << "" << false;
    }
    void reissueRoute()
    {
        QFETCH(int, jepum);
        QFETCH(int, print);
        QFETCH(QString, prtUse);
        QFETCH(QString, layout);
        QFETCH(bool, preview);
        ListStation st(jepum);
        st.seed();
        // The port LPT1 is directed to a file in the station's folder, so what the plain-text
        // route sends can be read back.
        testsupport::writeFile(st.dir.filePath("devices.ini"), "[printer]\r\nLPT1=lpt1.out\r\n");
        st.ctx->state.송장인쇄 = print;
        st.ctx->state.prt_use = prtUse;
        // Preset to true, so that the reset made by the reissue can be seen.
        st.ctx->state.pbsangsan = true;
        WaybillList list(*st.ctx);
        list.load();
        st.select(7);
        st.prompter.yes();
        QCOMPARE(list.del_input(-2), ListOutcome::Done);
        QCOMPARE(st.prompter.shown().first().text, QString("재발행 하시겠습니까?"));
        QVERIFY(!st.ctx->state.pbsangsan);
        // Kind setting 2 lists the hon 1 waybills, so the mark is looked up with that hon.
        QCOMPARE(st.status(7, "179", jepum == 1 ? 0 : 1).left(6), QString("2|재발|"));
        if (layout.isEmpty()) {
            QVERIFY(st.prints.isEmpty());
            tables::Cursor* b = st.ctx->data().area(18);
            b->go(1);
            using testsupport::plainField, testsupport::plainLine, testsupport::plainWide;
            const QByteArray page = testsupport::readFile(st.dir.filePath("REPORT.txt"));
            // The port must receive exactly the bytes of the page file, without a conversion on
            // the way.
            QCOMPARE(testsupport::readFile(st.dir.filePath("lpt1.out")), page);
            // Waybill 7: plan 3, trip 1, client A001, car 1111.
            QVERIFY(plainLine(page, 2).endsWith(plainWide(" 3-  1")));
            QCOMPARE(plainLine(page, 6), plainWide(plainField(QStringLiteral("거래처A001"), 30)));
            // The line is built from fixed columns: 30 blanks, the car number in wide print, 6
            // blanks, then the driver in a field of 10. A shift of one character would miss the
            // preprinted places.
            QCOMPARE(plainLine(page, 10), QByteArray(30, ' ') + plainWide("1111") + QByteArray(6, ' ') +
                                              plainWide(plainField(QStringLiteral("기사1111"), 10)));
        } else {
            QCOMPARE(st.prints.size(), 1);
            QCOMPARE(st.prints[0].layout, layout);
            QCOMPARE(st.prints[0].preview, preview);
            // The buffer carries the waybill's own prt of 1 while the layout name ends in 0, so
            // the variant is not taken from the buffer.
            QCOMPARE(st.prints[0].buffer["prt"].toString(), QString("1"));
        }
    }

    // The buffer holds the waybill's own fields and nothing an earlier print left;
    // same_bcode counts the listed loads of the client, site and product up to this trip.
    void reissueBuffer()
    {
        ListStation st;
        st.seed();
        tables::Cursor* b = st.ctx->data().area(18);
        b->go(1);
        // Leftovers of an earlier print. Fields that the waybill does not supply must come out
        // empty, and the others must be overwritten.
        b->replace(u"h_tel", "010-1111-2222");
        b->replace(u"chulman", "예전");
        b->replace(u"f_carno", "9999");
        b->replace(u"s_ger", "지난 비고");
        WaybillList list(*st.ctx);
        list.load();
        st.select(8);
        st.prompter.yes();
        QCOMPARE(list.reissueCurrent(), ListOutcome::Done);
        // The seed numbers the trips straight through its rows, which is how entity 200's waybill
        // 7 comes to trip 6. It matches on client, site and product but lies beyond trip 2, so it
        // is not counted.
        QCOMPARE(st.ctx->state.same_bcode, 2);  // 7 and 8 of A001/001/0101; 7 of 200 has trip 6
        const QVariantMap& p = st.prints[0].buffer;
        QCOMPARE(p["cono"].toString(), QString("8"));
        QCOMPARE(p["saho"].toString(), QString("거래처A001"));
        QCOMPARE(p["name"].toString(), QString("기사2222"));
        QCOMPARE(p["lube"].toString(), QString("12.00"));
        QCOMPARE(p["bincar"].toString(), QString("10.00"));
        QCOMPARE(p["h_tel"].toString(), QString());
        QCOMPARE(p["s_ger"].toString(), QString());
        QCOMPARE(p["chulman"].toString(), QString("출하담당"));
        // The first car is that of trip 1 on the same plan, waybill 7 with car 1111, and not the
        // car being printed.
        QCOMPARE(p["f_carno"].toString(), QString("1111"));  // trip 1 of its plan, before it
        // Counting loads and looking for the first trip go through the list, so the pointer has to
        // be put back afterwards.
        QCOMPARE(st.currentRow(), QString("8/179"));
    }

    // The aggregate build prints the register's registration number and tare: by car
    // and driver first, else by the car alone.
    void reissueAggregateVehicle_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("rem");
        QTest::addColumn<QString>("tare");
        QTest::newRow("car and driver") << "기사7777" << "12가7777" << "11.50";
        QTest::newRow("car alone") << "딴사람" << "99나0001" << "12.25";
    }
    void reissueAggregateVehicle()
    {
        QFETCH(QString, driver);
        QFETCH(QString, rem);
        QFETCH(QString, tare);
        ListStation st(2);
        st.seed();
        // Two register rows share the car number, and the one with another driver is stored first.
        // A search by car alone stops there and gives 12.25; the matching driver must lead past it
        // to 11.50.
        st.car("7777", "다른기사", "12.25", "99나0001");
        st.car("7777", "기사7777", "11.50", "12가7777");
        QCOMPARE(st.shipment("update songjang set name = ?n where hon = 1", {{"n", driver}}), 1);
        // The waybill and the cars were changed directly in the database, so the views the station
        // already holds are read again before the list uses them.
        st.reread();
        WaybillList list(*st.ctx);
        list.load();
        st.prompter.yes();
        QCOMPARE(list.reissueCurrent(), ListOutcome::Done);
        const QVariantMap& p = st.prints[0].buffer;
        // In this build the name field carries the registration number, not the driver.
        QCOMPARE(p["name"].toString(), rem);
        QCOMPARE(p["bincar"].toString(), tare);
        QCOMPARE(p["chulman"].toString(), QString("출하담당"));
    }

    // A deleted or moved waybill is reprinted as it stands.
    void reissueKeepsDeadStatus_data()
    {
        QTest::addColumn<int>("cono");
        QTest::addColumn<QString>("status");
        QTest::newRow("deleted") << 10 << "1|삭제|";
        QTest::newRow("moved") << 11 << "5|회차|";
    }
    void reissueKeepsDeadStatus()
    {
        QFETCH(int, cono);
        QFETCH(QString, status);
        ListStation st;
        st.seed();
        WaybillList list(*st.ctx);
        st.ctx->state.삭제표시 = 1;
        list.load();
        st.select(cono);
        st.prompter.yes();
        QCOMPARE(list.reissueCurrent(), ListOutcome::Done);
        // A live waybill would now read 2|재발. Overwriting the status of a dead one would bring it
        // back into the plan's count, so the old mark has to stay.
        QCOMPARE(st.status(cono), status);
        QCOMPARE(st.prints.size(), 1);
        QCOMPARE(st.prints[0].buffer["cono"].toString(), QString::number(cono));
    }

    // Through the real renderer to a PDF.
    void reissueToPdf()
    {
        ListStation st;
        st.seed();
        testsupport::writeFile(st.dir.filePath("devices.ini"), "[printer]\r\nreports=pdf\r\n");
        // This replaces the station's recording of prints with the report engine, so nothing is
        // added to st.prints here and the PDF itself is examined.
        st.ctx->printReport = [](AppContext& c, const QString& layout, tables::Cursor& buffer, bool) {
            // The lookup supplies values that the layout names and takes them from the application
            // state. It refers to the context by reference and is used within this one call.
            const report::Lookup values = [&c](const QString& n) { return shell::stateValue(c.state, n); };
            const report::Outcome o = report::Reports(c.folder).print(layout, buffer, values);
            if (!o.ok) c.prompter().tell(QString(), o.error);
            return o.ok;
        };
        WaybillList list(*st.ctx);
        list.load();
        st.select(9);
        st.prompter.yes();
        QCOMPARE(list.reissueCurrent(), ListOutcome::Done);
        const QStringList pdfs = QDir(st.dir.filePath("pdf")).entryList({"*.pdf"});
        QCOMPARE(pdfs.size(), 1);
        // Both the page text and the expected words are squeezed, so the spacing of the text taken
        // from the PDF does not decide the match.
        const QString text = testsupport::squeezed(testsupport::pdfText(st.dir.filePath("pdf/" + pdfs[0])));
        for (const char* s : {"거래처A001", "현장001", "3333", "기사3333"})
            QVERIFY2(text.contains(testsupport::squeezed(QString::fromUtf8(s))), s);
    }

    // The corrected issue marks the waybill, copies it into the buffer, names its key
    // and opens the single-waybill form; abandoned there, the mark stays.
    void correctedIssue()
    {
        ListStation st;
        st.seed();
        // Preset to 1, so that the 0 the form sees is known to come from the corrected issue,
        // which switches one flag on and the other off.
        st.ctx->state.임의발행 = 1;
        WaybillList list(*st.ctx);
        list.load();
        st.select(7, "200");
        st.prompter.yes();
        QCOMPARE(list.del_input(-3), ListOutcome::Done);
        QCOMPARE(st.prompter.last().text, QString("수정발행 하시겠습니까?"));
        QCOMPARE(st.forms.size(), 1);
        const ListStation::FormSeen& f = st.forms[0];
        QCOMPARE(f.수정발행, 1);
        QCOMPARE(f.임의발행, 0);
        // The key names day, plan 3, number 7, kind 0 and entity 200. Without the entity the form
        // could take up entity 179's waybill 7 instead.
        QCOMPARE(*f.key, (WaybillRowKey{st.day, 3, 7, 0, "200", "001"}));
        QCOMPARE(f.bufferCono, QString("7"));
        // The buffer already shows status 3 when the form opens, so the mark is made before the
        // form takes over and does not depend on how the form is left.
        QCOMPARE(f.bufferChek, QString("3"));
        QCOMPARE(st.status(7, "200"), QString("3|수정|"));
        QCOMPARE(st.status(7), QString("0||"));
        QCOMPARE(st.totals(3, "200"), QString("9|99.00|1.00|"));  // not recomputed
        QCOMPARE(st.currentRow(), QString("7/200"));
        QVERIFY(st.prints.isEmpty());
    }

    // The returned load: chek 1 "회차" with the reason, the plan recomputed, the row gone.
    void returnedLoad()
    {
        ListStation st;
        st.seed();
        WaybillList list(*st.ctx);
        list.load();
        st.select(8);
        // A returned load is recorded without a question, so no answer is queued. The blanks
        // around the reason are removed before it is stored.
        QCOMPARE(list.del_input(-1, QStringLiteral("  현장 반송  ")), ListOutcome::Done);
        QCOMPARE(st.status(8), QString("1|회차|현장 반송"));
        // Of plan 3 only waybill 7 is left: one trip, 10.00 shipped, 100 - 10 = 90.00 remaining,
        // and the last time falls back to 0900.
        QCOMPARE(st.totals(3), QString("1|10.00|90.00|0900"));
        QVERIFY(!st.listed().contains("8/179"));
        QCOMPARE(st.currentRow(), QString("7/200"));  // it was the last row: the one before it
        QCOMPARE(list.del_input(-4), ListOutcome::Unchanged);  // 호기수정
    }

    // Without the reprint buffer neither print marks the waybill or opens anything.
    void missingBuffer_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("reissue") << -2;
        QTest::newRow("corrected issue") << -3;
    }
    void missingBuffer()
    {
        QFETCH(int, key);
        ListStation st;
        st.seed();
        // The buffer is closed before the list is made, so the print meets its absence when it
        // runs.
        st.ctx->data().close(18);
        WaybillList list(*st.ctx);
        list.load();
        st.prompter.yes();
        QCOMPARE(list.del_input(key), ListOutcome::Failed);
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        QVERIFY(st.prompter.last().text.contains("song3_prt"));
        // Nothing was selected, so the current row is the last one loaded, waybill 8. Its status
        // is untouched, which means the buffer is looked for before the mark is stored.
        QCOMPARE(st.status(8), QString("0||"));
        QVERIFY(st.prints.isEmpty());
        QVERIFY(st.forms.isEmpty());
    }

    void emptyListDoesNothing()
    {
        ListStation st;
        WaybillList list(*st.ctx);
        list.load();
        // Without a row each key returns before it asks anything, so an empty list never puts a
        // question about a waybill that is not there.
        for (int key : {7, 22, -2, -3, -1})
            QCOMPARE(list.del_input(key), ListOutcome::NoRow);
        QVERIFY(st.prompter.shown().isEmpty());
        QVERIFY(st.prints.isEmpty());
        QVERIFY(st.forms.isEmpty());
    }

    void openAndClose()
    {
        ListStation st;
        st.seed();
        FakeConsole console;
        st.ctx->rodod = &console;
        // All three flags are set beforehand: open() has to clear the one for deleted rows, and
        // close() the two issue flags.
        st.ctx->state.수정발행 = 1;
        st.ctx->state.임의발행 = 1;
        st.ctx->state.삭제표시 = 1;
        WaybillList list(*st.ctx);
        list.open();
        QVERIFY(st.ctx->state.binsong1 && st.ctx->state.binsong2);
        QCOMPARE(st.ctx->state.삭제표시, 0);
        QCOMPARE(st.listed().size(), 4);
        list.close();
        // The console is disabled while the list is open. On closing its grid is reset first and
        // it is enabled last, so the operator gets it back up to date.
        QCOMPARE(console.calls, (QStringList{"disabled", "그리드_ini", "enabled"}));
        QVERIFY(!st.ctx->state.binsong1 && !st.ctx->state.binsong2);
        QCOMPARE(st.ctx->state.수정발행, 0);
        QCOMPARE(st.ctx->state.임의발행, 0);
        // Area 4 is shared, so the list's filter may not outlive it. All seven seeded waybills are
        // visible again, of both kinds and entities and whatever their status.
        QCOMPARE(st.ctx->data().area(4)->visibleCount(), 7);  // the shared view unfiltered again
        // The console is a local object and is destroyed before the station. Clearing the pointer
        // keeps the context from holding an address that is gone.
        st.ctx->rodod = nullptr;
    }

    // The right-click: the program editor for the plain-text print; otherwise the reprint
    // layout, the question, and unit 1's layout (copied over on Yes).
    void upkeep_data()
    {
        QTest::addColumn<int>("jepum");
        QTest::addColumn<QString>("prtUse");
        QTest::addColumn<int>("answer");  // to the copy question
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("copied");
        const QString r0 = report::editorName("print\\song30"), f0 = report::editorName("print\\song10");
        QTest::newRow("copy") << 1 << "" << int(prompt::Answer::Yes) << QStringList{r0, f0} << true;
        QTest::newRow("no copy") << 1 << "" << int(prompt::Answer::No) << QStringList{r0, f0} << false;
        // Cancel ends after the first editor. No still opens the second one, but without copying
        // the layout over it.
        QTest::newRow("cancel") << 1 << "" << int(prompt::Answer::Cancel) << QStringList{r0} << false;
        QTest::newRow("other kind")
            << 2 << "" << int(prompt::Answer::Yes)
            << QStringList{report::editorName("print_골재\\song30"), report::editorName("print_골재\\song10")} << true;
        // The answer 0 means that no copy question is expected.
        QTest::newRow("plain text") << 1 << "DOS" << 0 << QStringList{} << false;
    }
    void upkeep()
    {
        QFETCH(int, jepum);
        QFETCH(QString, prtUse);
        QFETCH(int, answer);
        QFETCH(QStringList, opened);
        QFETCH(bool, copied);
        ListStation st(jepum);
        st.ctx->state.prt_use = prtUse;
        QStringList editors;
        st.ctx->screens.add(keys::programEditor, [&](AppContext&) { editors << keys::programEditor; });
        // Every editor expected to open needs a handler that closes it again, because it runs as a
        // modal dialog.
        for (const QString& name : opened) st.modals.on(name, [](QObject&) { return 0; });
        st.prompter.yes();
        if (answer) st.prompter.answer(prompt::Answer(answer));
        WaybillList list(*st.ctx);
        list.upkeepLayouts();
        QCOMPARE(st.prompter.shown().first().title, QString("송장 내용 수정"));
        QCOMPARE(st.prompter.shown().first().icon, prompt::Icon::Stop);
        if (prtUse == "DOS") {
            QCOMPARE(editors, QStringList{keys::programEditor});
            QVERIFY(st.modals.ran().isEmpty());
            return;
        }
        // The order counts as well: the reprint layout is edited first, so that a copy made on Yes
        // takes over those edits.
        QCOMPARE(st.modals.ran(), opened);
        QCOMPARE(st.prompter.shown()[1].title, QString("인쇄 위치 수정(300->100 COPY)"));
        QCOMPARE(st.prompter.shown()[1].text, QString("1호기 송장 인쇄 위치 수정\n\n"));
        const QString folder = jepum == 1 ? "print" : "print_골재";
        // The file for unit 1 appears through the copy alone; opening its editor does not create
        // it.
        QCOMPARE(QFile::exists(st.ctx->folder.resolve(folder + "/song10.layout")), copied);
    }

    // The older list's key program on the selected table.
    void olderList_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");  // 0: no question
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("question");
        QTest::newRow("delete, yes") << 7 << int(prompt::Answer::Yes) << true << "삭제 하시겠습니까?";
        QTest::newRow("delete, no") << 7 << int(prompt::Answer::No) << false << "삭제 하시겠습니까?";
        // Restore puts its question but gives false even after Yes, and the record is not changed.
        QTest::newRow("restore asks only") << 22 << int(prompt::Answer::Yes) << false << "복구 하시겠습니까?";
        QTest::newRow("reissue key") << -2 << 0 << false << "";
    }
    void olderList()
    {
        QFETCH(int, key);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QString, question);
        ListStation st;
        registerPrograms(*st.ctx);
        tables::Cursor* t = st.ctx->data().area(18);
        t->goTop();
        t->replace(u"cono", 5);
        // This program works on whichever table is selected and not on area 4, so the selection is
        // part of its input.
        st.ctx->data().select(18);
        if (answer) st.prompter.answer(prompt::Answer(answer));
        // Arguments reach a registered program as strings, so the key is passed as text and the
        // answer read back as a truth value.
        QCOMPARE(st.ctx->programs.run(keys::deleteInput, *st.ctx, {QString::number(key)}).toBool(), result);
        if (question.isEmpty()) {
            QVERIFY(st.prompter.shown().isEmpty());
        } else {
            QCOMPARE(st.prompter.last().text, question);
            QCOMPARE(st.prompter.last().title, QString("아니오 예"));
            QCOMPARE(st.prompter.last().icon, prompt::Icon::Question);
        }
        t->go(1);
        // Deleting only flags the record, which stays in the table and can still be visited by its
        // number. The flag must agree with the returned value in every case.
        QCOMPARE(t->isDeleted(), result);
    }
};

QTEST_MAIN(WaybillListTest)
#include "tst_list.moc"

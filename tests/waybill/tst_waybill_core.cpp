// The print routes and the queue pop.
#include "IssueFixture.h"

#include "waybill/PrintRoute.h"
#include "waybill/QueuePop.h"

using namespace waybill;

// QVariant carries the printer from the data table into the test, so the enum needs a metatype.
// The macro must stand at global scope, outside the waybill namespace.
Q_DECLARE_METATYPE(waybill::Printer)

class WaybillCoreTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs routes() once per row here, pairing the two by the _data suffix. Values are
    // streamed in column order, and a marker letter left out of the string means that input is
    // false or empty.
    void routes_data()
    {
        QTest::addColumn<Printer>("printer");
        QTest::addColumn<int>("jepumJong");
        QTest::addColumn<int>("switchValue");
        QTest::addColumn<QString>("markers");  // t: test.txt, c: config.etc, d: prt_use DOS
        QTest::addColumn<QString>("route");    // buffer layout output
        const Printer U1 = Printer::UnitOneIssue, U2 = Printer::UnitTwoIssue;
        QTest::newRow("unit 1 prints") << U1 << 1 << 1 << "d" << "song_prt print\\SONG12 print";
        QTest::newRow("unit 1 off") << U1 << 1 << 0 << "c" << "song_prt - nothing";
        // The two units read opposite markers when the switch is 0: unit 1 previews on test.txt
        // and prints nothing on config.etc, while the unit 2 rows below expect the reverse.
        QTest::newRow("unit 1 off, test.txt") << U1 << 1 << 0 << "t" << "song_prt print\\SONG12 preview";
        // Kind 2 takes its layout from the print_골재 folder, and here it previews without a marker
        // where kind 1 needed test.txt.
        QTest::newRow("unit 1 aggregate off") << U1 << 2 << 0 << "" << "song_prt print_골재\\SONG12 preview";
        // The DOS setting turns this route into plain text with no layout, although unit 1 with
        // the same inputs still prints its report.
        QTest::newRow("unit 2 plain text") << U2 << 1 << 1 << "d" << "SONG2_PRT - plain";
        QTest::newRow("unit 2 prints") << U2 << 1 << 1 << "" << "SONG2_PRT print\\SONG24 print";
        QTest::newRow("unit 2 off") << U2 << 1 << 0 << "t" << "SONG2_PRT - nothing";
        QTest::newRow("unit 2 off, config.etc") << U2 << 1 << 0 << "c" << "SONG2_PRT print\\SONG24 preview";
        QTest::newRow("console reissue") << Printer::ConsoleReissue << 1 << 1 << "d" << "song3_prt print\\SONG32 print";
        QTest::newRow("manual issue aggregate") << Printer::ManualIssue << 2 << 0 << "" << "song3_prt print_골재\\SONG30 preview";
        QTest::newRow("series plain") << Printer::Series << 1 << 1 << "d" << "song3_prt - plain";
        // For the series, DOS gives plain text with the switch at 1, but at 0 the report preview
        // wins.
        QTest::newRow("series preview") << Printer::Series << 1 << 0 << "d" << "song3_prt print\\SONG34 preview";
        QTest::newRow("sujung") << Printer::Sujung << 1 << 1 << "" << "song3_prt print\\SONG30 print";
        QTest::newRow("car_disp one prints") << Printer::CarDispOne << 1 << 1 << "" << "song3_prt print\\SONG34 print";
        // The switch changes the layout as well as the output here: SONG34 when printing, SONG30
        // when previewing.
        QTest::newRow("car_disp one previews 0") << Printer::CarDispOne << 1 << 0 << "" << "song3_prt print\\SONG30 preview";
        QTest::newRow("car_disp range") << Printer::CarDispRange << 1 << 0 << "d" << "song3_prt print\\SONG32 preview";
        // Here DOS wins even with the switch at 0. Kind 2 below ignores it and prints the report.
        QTest::newRow("nolo_song kind 1 plain") << Printer::NoloSong << 1 << 0 << "d" << "song3_prt - plain";
        QTest::newRow("nolo_song kind 1 report") << Printer::NoloSong << 1 << 0 << "" << "song3_prt print\\SONG30 preview";
        QTest::newRow("nolo_song aggregate") << Printer::NoloSong << 2 << 1 << "d" << "song3_prt print_골재\\SONG30 print";
        QTest::newRow("hoycar off") << Printer::Hoycar << 1 << 0 << "t" << "song3_prt - nothing";
        QTest::newRow("hoycar plain") << Printer::Hoycar << 1 << 1 << "d" << "song3_prt - plain";
    }
    void routes()
    {
        QFETCH(Printer, printer);
        QFETCH(int, jepumJong);
        QFETCH(int, switchValue);
        QFETCH(QString, markers);
        QFETCH(QString, route);
        RouteInput in;
        in.jepum_jong = jepumJong;
        in.송장인쇄 = switchValue;
        in.testTxt = markers.contains('t');
        in.configEtc = markers.contains('c');
        in.prt_use = markers.contains('d') ? "DOS" : "";
        // The variant and prt digits differ, so an expected layout ending in 2 cannot be mistaken
        // for one ending in 4, or for one ending in 0.
        in.variant = u'2';
        in.prt = 4;
        const Route r = printRoute(printer, in);
        // Indexed by the numeric value of r.output, so the words must keep the order of that enum.
        const char* outputs[] = {"print", "preview", "plain", "nothing"};
        // An empty layout becomes "-" so that the route still has three words to compare.
        QCOMPARE(QString("%1 %2 %3").arg(r.buffer, r.layout.isEmpty() ? "-" : r.layout, outputs[int(r.output)]), route);
    }

    // The words are found in any order and without spaces: "가열순환" gives 1. Neither 순환 nor 상온 alone
    // raises the digit above 0.
    void variant_data()
    {
        QTest::addColumn<QString>("mixture");
        QTest::addColumn<QString>("digit");
        QTest::newRow("all three") << "순환 상온 가열" << "2";
        QTest::newRow("recycled hot") << "가열순환" << "1";
        QTest::newRow("recycled only") << "순환" << "0";
        QTest::newRow("cold only") << "상온" << "0";
        QTest::newRow("empty") << "" << "0";
    }
    void variant()
    {
        QFETCH(QString, mixture);
        QFETCH(QString, digit);
        QCOMPARE(QString(layoutVariant(mixture)), digit);
    }

    // up_data: rows behind the position move up with their printed flags; row 12 stays.
    void queuePop_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("loads");    // rows 1..loads hold plans 1..loads
        QTest::addColumn<QString>("codes");  // rows 1..12 afterwards
        QTest::addColumn<QString>("flags");  // printed flags 1..13 afterwards
        QTest::addColumn<bool>("link");      // 통신_FLAG1 afterwards
        // Before: row n printed when n is even; row 12 holds plan 12 and element 13 is set.
        QTest::newRow("head of three") << 1 << 3 << "2 3 0 0 0 0 0 0 0 0 12 12" << "1000000000111" << true;
        // Rows 5 and 6 move to 4 and 5, and the flag of row 6 lands on element 5. Row 12 is copied
        // into row 11 and also stays. The link flag drops here but survives a pop at position 1.
        QTest::newRow("slot 4 of six") << 4 << 6 << "1 2 3 5 6 0 0 0 0 0 12 12" << "0100100000111" << false;
        // Position 0 means no pop: rows, flags and link all stay as they were.
        QTest::newRow("position 0") << 0 << 3 << "1 2 3 0 0 0 0 0 0 0 0 12" << "0100000000011" << true;
        QTest::newRow("position 11") << 11 << 2 << "1 2 0 0 0 0 0 0 0 0 12 12" << "0100000000111" << false;
        // No row lies behind the last one, so the codes stay, yet the link flag is still cleared.
        QTest::newRow("position 12") << 12 << 2 << "1 2 0 0 0 0 0 0 0 0 0 12" << "0100000000011" << false;
    }
    void queuePop()
    {
        QFETCH(int, position);
        QFETCH(int, loads);
        QFETCH(QString, codes);
        QFETCH(QString, flags);
        QFETCH(bool, link);
        IssueStation st;
        ProgramState& s = st.ctx->state;
        s.통신_FLAG1 = true;
        for (int r = 1; r <= 12; ++r) {
            // Rows between the loads and row 12 get code 0, which stands for an empty slot.
            const int code = r <= loads ? r : (r == 12 ? 12 : 0);
            st.load({{"code", code}, {"cno", QString::number(1000 + code)}, {"s_prt", r % 2 == 0 ? 1 : 0}}, r);
            s.sj1_prt[r - 1] = r % 2 == 0 && (r <= loads || r == 12);
        }
        s.sj1_prt[10] = false;
        // Element 13 belongs to no row. Being set, it agrees with row 12's flag still reading 1
        // after a shift.
        s.sj1_prt[12] = true;
        // Starts from another work area, so the check for area 1 below shows that up_data selected
        // it itself.
        st.ctx->data().select(14);
        s.ip_pos = position;
        up_data(*st.ctx);
        tables::Cursor* q = st.ctx->data().area(1);
        if (position > 0) {
            QCOMPARE(st.ctx->data().currentArea(), 1);
            QCOMPARE(q->recno(), 1);
        }
        QStringList got;
        for (int r = 1; r <= 12; ++r) {
            q->go(r);
            got << QString::number(q->integer(u"code"));
            // The car number was built as 1000 plus the code, so a match shows the whole row
            // moved, not just its code. Empty slots are skipped.
            if (q->integer(u"code") > 0) QCOMPARE(q->trimmed(u"cno"), QString::number(1000 + q->integer(u"code")));
        }
        QCOMPARE(got.join(' '), codes);
        QString f;
        for (bool b : s.sj1_prt) f += b ? '1' : '0';
        QCOMPARE(f, flags);
        QCOMPARE(s.통신_FLAG1, link);
    }

    // The unit-2 twin works on its own queue, position and flags.
    void queuePopUnitTwo()
    {
        IssueStation st;
        st.openLocal(2, "ch_ip2", "madbf\\ch_ip2");
        ProgramState& s = st.ctx->state;
        tables::Cursor* q2 = st.ctx->data().area(2);
        for (int r = 1; r <= 3; ++r) {
            q2->go(r);
            q2->replace(u"code", r);
        }
        s.sj2_prt[1] = true;
        // The unit 1 position is 0, which would move nothing, so the shift checked below must come
        // from ip_pos2.
        s.ip_pos = 0;
        s.ip_pos2 = 1;
        up2_data(*st.ctx);
        QVERIFY(s.통신_FLAG2);
        QVERIFY(s.sj2_prt[0]);
        q2->go(1);
        QCOMPARE(q2->integer(u"code"), 2);
        q2->go(3);
        // Row 4 was left unfilled, so the pop brings an empty slot into row 3.
        QCOMPARE(q2->integer(u"code"), 0);
    }
};

// Runs on QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(WaybillCoreTest)
#include "tst_waybill_core.moc"

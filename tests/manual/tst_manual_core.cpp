// The edited reprint buffer: words, weights, the drawn temperature, renumbering,
// the corrected store and the print of the manual-issue page and the form.
#include "ManualFixture.h"

#include "waybill/ManualIssue.h"

using namespace waybill;

// Tests the steps behind manual and corrected issue without opening a form. The usual path is to
// store a day of rows, copy one waybill into row 1 of the reprint buffer together with its key,
// edit that row, and then renumber, print or store it. With 수정발행 at 1, printReprint stores the
// edited row before printing; with it unset, it prints and leaves the database alone. Copying
// needs the row to be stored first, and the answer to the print question must be queued before the
// call. Dumps taken just before the call show what was left untouched.
class ManualCoreTest : public QObject {
    Q_OBJECT

private slots:
    // The same prt reads differently by product: in asphalt 0 is the own waybill and 5 counts as
    // 1, while in aggregate 0 counts as 2.
    void words_data()
    {
        QTest::addColumn<int>("jepumJong");
        QTest::addColumn<int>("prt");
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("word");
        QTest::newRow("asphalt own") << 1 << 0 << 0 << "자사송장";
        QTest::newRow("asphalt other") << 1 << 1 << 1 << "타사송장";
        QTest::newRow("asphalt 5 becomes 1") << 1 << 5 << 1 << "타사송장";
        QTest::newRow("aggregate arrival") << 2 << 1 << 1 << "도착도";
        QTest::newRow("aggregate 0 becomes 2") << 2 << 0 << 2 << "상차도";
    }
    void words()
    {
        QFETCH(int, jepumJong);
        QFETCH(int, prt);
        QFETCH(int, digit);
        QFETCH(QString, word);
        QCOMPARE(normalizedPrt(jepumJong, prt), digit);
        // Gets the raw prt, not the normalized digit, so prtWord has to normalize by itself: 5 in
        // asphalt must still give a word.
        QCOMPARE(prtWord(jepumJong, prt), word);
    }

    // Kinds 0 to 3 give their word silently. Another number gives an empty string and a message,
    // so a caller has to expect an empty word.
    void kindWords()
    {
        ManualStation st;
        const QStringList words{"아스콘", "재생", "폐기물", "자재"};
        for (int hon = 0; hon < 4; ++hon) QCOMPARE(checkedKindWord(*st.ctx, hon), words[hon]);
        QVERIFY(st.prompter.shown().isEmpty());
        QCOMPARE(checkedKindWord(*st.ctx, 7), QString());
        QCOMPARE(st.prompter.last().text, QString("잘못된 양식 지정 입니다."));
        QCOMPARE(st.prompter.last().title, QString("확인"));
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Question);
    }

    void weights()
    {
        // Asphalt: 12.00 to 15.50 raises the running total by 3.50.
        QCOMPARE(runningTotalAfter(Decimal::parse(u"30.00"), Decimal::parse(u"12.00"), Decimal::parse(u"15.50")).toString(),
                 QString("33.50"));
        // Empty vehicle and load together: 10.50 + 15.50 = 26.00.
        QCOMPARE(totalWeight(Decimal::parse(u"10.50"), Decimal::parse(u"15.50")).toString(), QString("26.00"));

        // The other builds: live kind-1 waybills of the client, the site and product as numbers.
        ManualStation st;
        // Each call changes just the fields under test; the rest stays a live kind-1 load of 10.00
        // that would count.
        auto w = [&](int cono, QVariantMap v) {
            QVariantMap base{{"code", 1}, {"cono", cono}, {"hon", 1}, {"scode", "G001"}, {"hcode", "001"}, {"bcode", "0101"},
                             {"lube", "10.00"}};
            for (auto it = v.begin(); it != v.end(); ++it) base[it.key()] = it.value();
            st.waybill(base);
        };
        w(1, {});
        // Counts although the codes are written differently: 1 equals 001 and 101 equals 0101 as
        // numbers.
        w(2, {{"hcode", "1"}, {"bcode", "101"}, {"lube", "2.50"}});
        w(3, {{"chek", 1}});
        // Left out like the deleted one above: 5 marks a load moved to another plan.
        w(4, {{"chek", 5}});
        w(5, {{"hon", 0}});
        w(6, {{"scode", "G002"}});
        w(7, {{"hcode", "002"}});
        // A mark other than deleted or moved does not take the load out, so its 1.25 counts.
        w(8, {{"chek", 2}, {"lube", "1.25"}});
        // 10.00 + 2.50 + 1.25 from the stored loads plus the 4.00 passed in make 17.75. Each of
        // the rows left out weighs 10.00, so letting one in would show. The blanks around the
        // client code must not matter.
        const std::optional<Decimal> sum = aggregateRunningTotal(*st.ctx, " G001 ", "001", "0101", Decimal::parse(u"4.00"));
        QVERIFY(sum);
        QCOMPARE(sum->toString(), QString("17.75"));
    }

    // The temperature between the product's limits over many seeded draws.
    void temperature()
    {
        ManualStation st;
        // A fixed seed repeats the same draws on each run, so the share checked below cannot pass
        // one time and fail the next.
        st.ctx->random.reseed(7);
        tables::Cursor* b = st.ctx->data().area(18);
        b->goTop();
        PickedProduct p;
        p.chosen = true;
        p.code = "0101";
        p.type = "밀입도 13mm";
        p.minondo = Decimal::fromInt(150);
        p.maxondo = Decimal::fromInt(170);
        // Both start outside 150..170, so the first draw replaces them.
        int upper = 0, lowest = 200, highest = 0;
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) {
            const int t = takeProduct(*st.ctx, *b, p);
            // takeProduct returns the temperature and also writes it into the buffer row; the two
            // must agree.
            QCOMPARE(b->integer(u"temp"), t);
            lowest = qMin(lowest, t);
            highest = qMax(highest, t);
            // 160 is the middle of 150 and 170 and is not counted. That pulls the share a little
            // under four in ten, hence bounds of 1400 and 1680 out of 4000 that are not centred on
            // 1600.
            if (t > 160) ++upper;
        }
        QVERIFY2(lowest >= 150 && highest <= 170, qPrintable(QString("%1..%2").arg(lowest).arg(highest)));
        // Four in ten from the upper half (160 itself comes from both).
        QVERIFY2(upper > draws * 35 / 100 && upper < draws * 42 / 100, qPrintable(QString::number(upper)));
        QCOMPARE(st.buffer("bhap"), QString("밀입도 13mm"));
        QCOMPARE(st.buffer("bcode"), QString("0101"));

        // Equal limits leave one possible value, and limits of zero give 0.
        p.minondo = p.maxondo = Decimal::fromInt(165);
        for (int i = 0; i < 50; ++i) QCOMPARE(takeProduct(*st.ctx, *b, p), 165);
        p.minondo = p.maxondo = Decimal();
        QCOMPARE(takeProduct(*st.ctx, *b, p), 0);
    }

    // A number is taken if any waybill of the kind holds it, deleted or of another entity
    // included. Number 9 exists in kind 1 alone, so kind 0 may use it. The waybill's own number
    // counts as taken too.
    void renumbering_data()
    {
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("done");
        QTest::newRow("free number") << 23 << true;
        QTest::newRow("its own number") << 7 << false;
        QTest::newRow("a deleted waybill's") << 8 << false;
        QTest::newRow("another entity's") << 10 << false;
        QTest::newRow("only the other kind's") << 9 << true;
    }
    void renumbering()
    {
        QFETCH(int, to);
        QFETCH(bool, done);
        ManualStation st;
        st.dayRows();
        st.waybill({{"code", 1}, {"cono", 10}, {"법인코드", "010"}});
        st.intoBuffer(st.key());
        const QStringList before = st.dump("songjang");
        // A reference to the recorded key, so the call changes the station's own copy: it follows
        // to the new number on success and stays at 7 on refusal.
        std::optional<WaybillRowKey>& key = st.ctx->dialogs.reprintKey;
        const Renumbered r = renumberWaybill(*st.ctx, key, to);
        if (!done) {
            QCOMPARE(r, Renumbered::Taken);
            QCOMPARE(st.prompter.last().text, QString("기존 송장번호가 있읍니다!"));
            QCOMPARE(st.dump("songjang"), before);
            QCOMPARE(key->cono, 7);
            return;
        }
        QCOMPARE(r, Renumbered::Done);
        QCOMPARE(key->cono, to);
        // Joined to text by the database, the weight 12.00 reads 12, without its places.
        QCOMPARE(st.stored(st.key(1, to), "cono || ' ' || lube"), QString("%1 12").arg(to));
        // Nothing may remain under the old number; a key that matches no row gives an empty
        // string.
        QCOMPARE(st.stored(st.key(), "cono"), QString());
        // The waybills that share number 7 in the other kind and entity keep it.
        QCOMPARE(st.stored(st.key(1, 7, 1), "cono"), QString("7"));
        QCOMPARE(st.stored(st.key(1, 7, 0, "010"), "cono"), QString("7"));
    }

    // Two ways to have nothing to renumber: no key recorded at all, and a key whose waybill 77 is
    // not stored.
    void renumberingVanished()
    {
        ManualStation st;
        st.dayRows();
        std::optional<WaybillRowKey> key;
        QCOMPARE(renumberWaybill(*st.ctx, key, 30), Renumbered::NoWaybill);
        key = st.key(1, 77);
        QCOMPARE(renumberWaybill(*st.ctx, key, 30), Renumbered::NoWaybill);
        QCOMPARE(st.prompter.last().text, QString("수정할 송장이 없습니다."));
    }

    // Manual issue: the edited row printed, nothing stored; No prints nothing.
    void manualIssueStoresNothing()
    {
        ManualStation st;
        st.dayRows();
        st.intoBuffer(st.key());
        // Edits that differ from the stored row, so the prints can be told to come from the
        // buffer. The prt of 1 is there to show that it does not choose the layout.
        st.setBuffer({{"lube", "19.00"}, {"saho", "임의거래처"}, {"prt", 1}});
        const QStringList plans = st.dump("yejung"), waybills = st.dump("songjang");
        PrintRequest request;
        // The request points at the recorded key instead of holding a copy, so a change of plan
        // during a correction reaches the station's key.
        request.key = &st.ctx->dialogs.reprintKey;

        st.prompter.no();
        QCOMPARE(printReprint(*st.ctx, request), Printed::Declined);
        QVERIFY(st.prints.isEmpty());
        QCOMPARE(st.prompter.last().text, QString("송장 인쇄 하시겠습니까?"));
        QCOMPARE(st.prompter.last().title, QString("종료 확인"));
        QCOMPARE(st.prompter.last().buttons, prompt::Buttons::YesNo);

        // Set beforehand so that the check after the prints proves it was cleared.
        st.ctx->state.pbsangsan = true;
        // One answer per call: the question is asked again for a second copy.
        st.prompter.yes().yes();
        QCOMPARE(printReprint(*st.ctx, request), Printed::Printed);
        QCOMPARE(printReprint(*st.ctx, request), Printed::Printed);
        QVERIFY(!st.ctx->state.pbsangsan);
        QCOMPARE(st.prints.size(), 2);
        for (const PrintCall& p : st.prints) {
            // Variant 0 whatever the buffer's prt holds.
            QCOMPARE(p.layout, QString("print\\SONG30"));
            QVERIFY(!p.preview);
            QCOMPARE(p.buffer.value("saho").toString(), QString("임의거래처"));
            QCOMPARE(p.buffer.value("lube").toString(), QString("19.00"));
        }
        QCOMPARE(st.dump("yejung"), plans);
        QCOMPARE(st.dump("songjang"), waybills);

        // The switch at 0 previews; the other builds print from print_골재.
        st.ctx->state.송장인쇄 = 0;
        st.ctx->state.jepum_jong = 2;
        // Even with DOS set, this print arrives as a layout call and not as plain text.
        st.ctx->state.prt_use = "DOS";
        st.prompter.yes();
        QCOMPARE(printReprint(*st.ctx, request), Printed::Printed);
        QCOMPARE(st.prints.last().layout, QString("print_골재\\SONG30"));
        QVERIFY(st.prints.last().preview);
    }

    // Corrected issue, asphalt: the edited row stored on its own key, the plan recomputed.
    void correctedIssue()
    {
        ManualStation st;
        st.masters();
        st.dayRows();
        st.ctx->state.수정발행 = 1;
        // Both flags are raised to show that a stored correction clears the two of them.
        st.ctx->state.임의발행 = 1;
        st.intoBuffer(st.key());
        // Some of these values must not survive: nuge1 9 is stored as 1, and the typed driver
        // gives way to the one registered for car 5678.
        st.setBuffer({{"lube", "15.50"}, {"time", "1130"}, {"cno", "5678"}, {"name", "아무개"}, {"temp", 171},
                      {"nuge1", 9}, {"bcode", "0202"}, {"bhap", "세립도"}});
        // The other two waybills numbered 7, of kind 1 and of entity 010. An update whose
        // condition lacked kind or entity would change them.
        const QString others = st.stored(st.key(1, 7, 1), "*") + st.stored(st.key(1, 7, 0, "010"), "*");
        PrintRequest request;
        request.key = &st.ctx->dialogs.reprintKey;
        st.prompter.yes();
        QCOMPARE(printReprint(*st.ctx, request), Printed::Printed);
        QVERIFY(request.corrected);
        // The product changed and the plan stays; the driver comes from the vehicle.
        QCOMPARE(st.stored(st.key(), "code || ' ' || lube || ' ' || time || ' ' || cno || ' ' || name || ' ' || temp || ' ' || "
                                     "nuge1 || ' ' || bcode || ' ' || chek"),
                 QString("1 15.5 1130 5678 이기사 171 1 0202 0"));
        QCOMPARE(st.stored(st.key(1, 7, 1), "*") + st.stored(st.key(1, 7, 0, "010"), "*"), others);
        // One live load of 15.50 leaves 84.5 of 100, with 1130 as the last time. The deleted
        // waybill 8 adds nothing.
        QCOMPARE(st.planTotals(1), QString("1 15.5 84.5 1130"));
        // Plan 2 has the product the waybill now carries, yet gains no load, since in asphalt the
        // waybill keeps its plan.
        QCOMPARE(st.planTotals(2), QString("0 0 100"));
        QCOMPARE(st.planTotals(1, 1), QString("0 0 100"));
        QCOMPARE(st.ctx->state.수정발행, 0);
        QCOMPARE(st.ctx->state.임의발행, 0);
        QCOMPARE(st.prints.size(), 1);
        // The driver is replaced before printing, so paper and database carry the same name.
        QCOMPARE(st.prints[0].buffer.value("name").toString(), QString("이기사"));
    }

    // A corrected issue into a waybill another station deleted or moved meanwhile:
    // refused with a message, nothing stored or printed, the flag kept for a retry.
    void correctedIssueOfADeadWaybill_data()
    {
        // The mark and its word in one string, taken apart again for the update below.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << "1|삭제" << "삭제된 송장은 수정할 수 없습니다.";
        QTest::newRow("moved") << "5|회차" << "회차된 송장은 수정할 수 없습니다.";
    }
    void correctedIssueOfADeadWaybill()
    {
        QFETCH(QString, stored);
        QFETCH(QString, message);
        ManualStation st;
        st.masters();
        st.dayRows();
        st.ctx->state.수정발행 = 1;
        st.intoBuffer(st.key());
        st.setBuffer({{"lube", "15.50"}});
        // Done after the buffer was filled, so the buffer still shows a live waybill. The refusal
        // therefore has to come from the stored row.
        st.must(st.shipment("update songjang set chek = ?c, chek_cont = ?w where code = 1 and cono = 7 and hon = 0 and 법인코드 = '179'",
                            {{"c", stored.section('|', 0, 0).toInt()}, {"w", stored.section('|', 1)}}),
                st.ctx->state.nhnd1);
        // Taken after the other station's change, which is the state that must remain.
        const QStringList waybills = st.dump("songjang"), plans = st.dump("yejung");
        PrintRequest request;
        request.key = &st.ctx->dialogs.reprintKey;
        st.prompter.yes();
        QCOMPARE(printReprint(*st.ctx, request), Printed::Refused);
        QCOMPARE(st.prompter.last().text, message);
        QCOMPARE(st.dump("songjang"), waybills);
        QCOMPARE(st.dump("yejung"), plans);
        QVERIFY(st.prints.isEmpty());
        QCOMPARE(st.ctx->state.수정발행, 1);
    }

    // The other builds: a new product moves the waybill to that plan; both plans recomputed.
    void correctedIssueMovesPlan()
    {
        ManualStation st;
        st.masters();
        st.dayRows();
        st.ctx->state.jepum_jong = 2;
        st.ctx->state.수정발행 = 1;
        // Gives the target plan a load of its own, so its recomputed totals have two loads to add
        // up.
        st.waybill({{"code", 2}, {"cono", 11}, {"hon", 1}, {"scode", "A001"}, {"hcode", "001"}, {"bcode", "0202"},
                    {"lube", "1.00"}, {"time", "0930"}});
        st.intoBuffer(st.key(1, 7, 1));
        st.setBuffer({{"bcode", "0202"}, {"lube", "6.00"}, {"temp", 171}});
        PrintRequest request;
        request.printer = Printer::NoloSong;
        request.key = &st.ctx->dialogs.reprintKey;
        request.bracket = 0;
        st.prompter.yes();
        QCOMPARE(printReprint(*st.ctx, request), Printed::Printed);
        // The plan number is part of the key. Left at 1, the recorded key would no longer find the
        // moved waybill.
        QCOMPARE(st.ctx->dialogs.reprintKey->code, 2);
        // temp is not written in these builds; the driver is the vehicle's registration.
        QCOMPARE(st.stored(st.key(2, 7, 1), "code || ' ' || lube || ' ' || temp || ' ' || name"),
                 QString("2 6 160 경기12가3456"));
        // Waybill 9 with 3.00 is what remains on plan 1: 97 left, last time 0900.
        QCOMPARE(st.planTotals(1, 1), QString("1 3 97 0900"));
        // Waybill 11 and the moved one make 1 + 6 = 7, leaving 93. The last time is 0930, the
        // later of 0930 and 0900.
        QCOMPARE(st.planTotals(2, 1), QString("2 7 93 0930"));
        // The kind-0 plans of the same numbers are not touched.
        QCOMPARE(st.planTotals(1), QString("0 0 100"));
        QCOMPARE(st.planTotals(2), QString("0 0 100"));
        // The count of the client's, site's and product's live loads.
        QCOMPARE(st.ctx->state.same_bcode, 1);
        QCOMPARE(st.prints.last().layout, QString("print_골재\\SONG30"));
        // A bracket number above 0 takes the count's place; the waybill stays on its new plan.
        st.ctx->state.수정발행 = 1;
        // storeCorrection works on the row the cursor stands on, so the buffer is put on its first
        // row before the direct call.
        tables::Cursor* b = st.ctx->data().area(18);
        b->goTop();
        const Correction again = storeCorrection(*st.ctx, *b, st.ctx->dialogs.reprintKey, 4);
        QCOMPARE(again.status, Corrected::Stored);
        QVERIFY(!again.moved);
        QCOMPARE(st.ctx->state.same_bcode, 4);
    }

    // The plan message is built from the buffer: client name, site, product code and product name.
    // An empty code therefore leaves nothing before the last bracket, and an unknown client code
    // still shows the old name.
    void correctionRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("vanished waybill") << "vanish" << "수정할 송장이 없습니다.";
        QTest::newRow("no key recorded") << "nokey" << "수정할 송장이 없습니다.";
        QTest::newRow("no plan for the client")
            << "client" << "한국건설(시청현장),0101(밀입도)에 대한 예정이 안잡혀 있읍니다. 확인하세요!";
        QTest::newRow("empty product code") << "product" << "한국건설(시청현장),(밀입도)에 대한 예정이 안잡혀 있읍니다. 확인하세요!";
        QTest::newRow("plan only of the other kind") << "kind1plan" << "한국건설(시청현장),0303(밀입도)에 대한 예정이 안잡혀 있읍니다. 확인하세요!";
        QTest::newRow("store rejected by the engine") << "reject" << "송장을 수정할 수 없습니다.\n";
    }
    void correctionRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        ManualStation st;
        st.masters();
        st.dayRows();
        // The one plan for product 0303 is of kind 1. The waybill is of kind 0, so a search that
        // ignored the kind would wrongly find it.
        st.plan(3, {{"hon", 1}, {"bcode", "0303"}});
        st.ctx->state.수정발행 = 1;
        st.intoBuffer(st.key());
        st.setBuffer({{"lube", "15.50"}, {"cno", "9999"}});
        if (change == u"vanish") st.shipment("delete from songjang where cono = 7 and hon = 0 and 법인코드 = '179'");
        if (change == u"nokey") st.ctx->dialogs.reprintKey.reset();
        if (change == u"client") st.setBuffer({{"scode", "Z999"}});
        if (change == u"product") st.setBuffer({{"bcode", ""}});
        if (change == u"kind1plan") st.setBuffer({{"bcode", "0303"}});
        // Rejects updates of songjang altogether, so the refusal comes from the database after the
        // checks on key and plan have passed.
        if (change == u"reject")
            QCOMPARE(st.shipment("create trigger refuse before update on songjang begin select raise(abort, 'refused'); end"), 1);
        // Taken after the row's own change, so a waybill deleted above is part of the expected
        // state.
        const QStringList plans = st.dump("yejung"), waybills = st.dump("songjang");
        PrintRequest request;
        request.key = &st.ctx->dialogs.reprintKey;
        st.prompter.yes();
        QCOMPARE(printReprint(*st.ctx, request), Printed::Refused);
        // The engine's own text follows the line break in the rejected case, so the start is
        // compared here; the other cases must match in full.
        QVERIFY2(st.prompter.last().text.startsWith(message), qPrintable(st.prompter.last().text));
        if (change == u"reject") QVERIFY(st.prompter.last().text.contains("refused"));
        else QCOMPARE(st.prompter.last().text, message);
        QCOMPARE(st.prompter.last().title, QString());
        QVERIFY(st.prints.isEmpty());
        QCOMPARE(st.dump("yejung"), plans);
        QCOMPARE(st.dump("songjang"), waybills);
        // The flag stays up after a refusal, so the next print attempt is again a correction and
        // not a plain manual issue.
        QCOMPARE(st.ctx->state.수정발행, 1);
        // The driver name was already refreshed: no vehicle has car 9999.
        QCOMPARE(st.buffer("name"), QString());
    }
};

// No widget is created here, so the core application without a GUI is enough.
QTEST_GUILESS_MAIN(ManualCoreTest)
#include "tst_manual_core.moc"

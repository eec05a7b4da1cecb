// Every change to a stored waybill acts on it as it is stored now, also when another
// station changed it after the list was read; every reprint prints its own load.
#include "waybill/ConsoleWaybillList.h"
#include "waybill/PlanLoads.h"
#include "waybill/Reroute.h"
#include "waybill/Series.h"
#include "waybill/WaybillKey.h"
#include "waybill/WaybillList.h"
#include "waybill/WaybillRow.h"

#include "IssueFixture.h"
#include "../platform/report/PdfText.h"
#include "../series/SeriesFixture.h"
#include "context/RegistryKeys.h"
#include "masterdata/CarNumber.h"
#include "platform/report/Report.h"
#include "shell/StateLookup.h"
#include "shipment/PlanRecompute.h"

using namespace waybill;

namespace {

// The load under test is waybill 1 (car 1111, 12 t) of plan 1; waybill 2 (car 2222,
// 10 t) follows it on plan 1; plan 2 is the re-routing target. A second connection
// on the same file is the other station.
struct TwoStations : IssueStation {
    int other = -1;
    QStringList pdfTexts;

    TwoStations()
    {
        openLocal(18, "song3_prt", "SODBF\\SONG3_PRT");
        ctx->state.del_chk = 0;
        ctx->state.code_chk = 0;
        ctx->state.삭제표시 = 1;
        other = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Shipment);
        plan(1, {{"nuge", 2}, {"ch", "22"}, {"jan", "78"}, {"s_tel", "02-100"}, {"h_tel", "031-100"}});
        plan(2, {{"scode", "B002"}, {"saho", "두번째건설"}, {"s_tel", "02-200"}, {"h_tel", "031-200"}});
        waybill(row(1, 1, 1, "1111", "12.00", "0900"));
        waybill(row(1, 2, 2, "2222", "10.00", "0930"));
        ctx->screens.add(keys::singleWaybill, [](AppContext&) {});
    }
    static QVariantMap row(int code, int cono, int trip, const char* cno, const char* lube, const char* time)
    {
        return {{"code", code},         {"cono", cono},      {"nuge1", trip},   {"cno", cno},    {"lube", lube},
                {"nuge2", lube},        {"time", time},      {"scode", "A001"}, {"saho", "한국건설"},
                {"hcode", "001"},       {"hyun", "시청현장"}, {"bcode", "0101"}, {"bhap", "밀입도13"},
                {"name", "김기사"},     {"temp", 165}};
    }
    // The other station: waybill 1 gets status `chek`; a move also stores the load on
    // plan 2, as the re-routing does; both plans are recomputed there.
    void otherStationSets(int chek)
    {
        sql::Connection* c = ctx->sql().connection(other);
        const QString word = chek == 1 ? kWordDeleted : chek == 2 ? kWordReissued : chek == 3 ? kWordCorrected
                             : chek == 5 ? kWordMoved : QString();
        QCOMPARE(c->execute("update songjang set chek = ?c, chek_cont = ?w where cono = 1", {{"c", chek}, {"w", word}}), 1);
        if (chek == 5) {
            QVariantMap moved = row(2, 3, 1, "1111", "12.00", "1000");
            QVariantMap v;
            moved.insert("date", day);
            moved.insert("hon", 0);
            moved.insert("법인코드", "179");
            moved.insert("공장코드", "001");
            moved.insert("chek", 0);
            QCOMPARE(c->execute(insertStatement("songjang", moved, v), v), 1);
        }
        for (int plan : {1, 2}) QCOMPARE(shipment::Yejung_Apply(*c, day, plan, 0, {"179", "001"}), 1);
    }
    WaybillRowKey keyOf(int cono) const { return {day, cono == 3 ? 2 : 1, cono, 0, "179", "001"}; }
    QString status(int cono) { return value("select chek || '|' || trim(chek_cont) from songjang where cono = ?n", {{"n", cono}}); }
    QString lube(int cono) { return value("select lube from songjang where cono = ?n", {{"n", cono}}); }
    // Each plan's totals against its live waybills: "nuge|ch = live count|live sum".
    QString planAgainstLoads(int code)
    {
        const QStringList plan = shipmentRows("select nuge, ch from yejung where code = ?c", {{"c", code}});
        int n = 0;
        Decimal sum;
        for (const QString& w : shipmentRows("select lube, chek from songjang where code = ?c", {{"c", code}})) {
            const int chek = w.section('|', 1).toInt();
            if (chek == 1 || chek == 5) continue;
            ++n;
            sum += Decimal::parse(w.section('|', 0, 0));
        }
        const QString stored = plan.value(0).section('|', 0, 0) + u'|' + Decimal::parse(plan.value(0).section('|', 1)).toString(2);
        return stored + QStringLiteral(" = ") + QString::number(n) + u'|' + sum.toString(2);
    }
    int liveCopiesOfTheLoad() { return value("select count(*) from songjang where cno = '1111' and chek <> 1 and chek <> 5").toInt(); }
    void selectInConsoleList(int cono)
    {
        tables::Cursor* l = waybillList(*ctx);
        QVERIFY(l && l->locate([cono](const tables::Cursor& c) { return c.integer(u"cono") == cono; }));
    }
    void selectInManagementList(int cono)
    {
        tables::Cursor* l = ctx->data().area(4);
        QVERIFY(l && l->locate([cono](const tables::Cursor& c) { return c.integer(u"cono") == cono; }));
    }
    // Prints go through the real renderer into PDF files; their text is kept.
    void printToPdf()
    {
        ctx->printReport = [this](AppContext& c, const QString& layout, tables::Cursor& buffer, bool) {
            const report::Lookup values = [&c](const QString& n) { return shell::stateValue(c.state, n); };
            const QString pdf = dir.filePath(QStringLiteral("print%1.pdf").arg(pdfTexts.size()));
            const report::Outcome o = report::Reports(c.folder).writePdf(layout, buffer, values, pdf);
            if (!o.ok) c.prompter().tell(QString(), o.error);
            pdfTexts << testsupport::squeezed(testsupport::pdfText(pdf));
            return o.ok;
        };
    }
};

bool holds(const QString& squeezedText, const QString& text) { return squeezedText.contains(testsupport::squeezed(text)); }

}  // namespace

class WaybillChangeTest : public QObject {
    Q_OBJECT

private slots:
    // Action x stored status x whether the other station changed it after the list was
    // read. The stored status decides; no load counts twice and no dead row revives.
    void actionOnStoredStatus_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("afterListing");
        QTest::addColumn<QString>("status");  // waybill 1 afterwards
        QTest::addColumn<bool>("refused");
        struct Expect {
            const char* action;
            const char* byStatus[5];  // for 0, 1, 2, 3, 5; "-" refused and unchanged
        };
        const Expect table[] = {
            {"수정발행", {"3|수정", "-", "3|수정", "3|수정", "-"}},
            {"회차", {"5|회차", "-", "5|회차", "5|회차", "-"}},
            {"복구", {"0|복구", "0|복구", "0|복구", "0|복구", "-"}},
            {"수정", {"0|", "-", "2|재발", "3|수정", "-"}},
            {"삭제", {"1|삭제", "1|삭제", "1|삭제", "1|삭제", "-"}},
        };
        const int statuses[] = {0, 1, 2, 3, 5};
        const char* words[] = {"0|", "1|삭제", "2|재발", "3|수정", "5|회차"};
        for (const Expect& e : table)
            for (int i = 0; i < 5; ++i)
                for (bool after : {false, true}) {
                    const bool refused = QString(e.byStatus[i]) == u"-";
                    QTest::addRow("%s on %d, %s", e.action, statuses[i], after ? "changed after listing" : "as listed")
                        << QString::fromUtf8(e.action) << statuses[i] << after
                        << QString::fromUtf8(refused ? words[i] : e.byStatus[i]) << refused;
                }
    }
    void actionOnStoredStatus()
    {
        QFETCH(QString, action);
        QFETCH(int, stored);
        QFETCH(bool, afterListing);
        QFETCH(QString, status);
        QFETCH(bool, refused);
        TwoStations st;
        if (!afterListing && stored != 0) st.otherStationSets(stored);
        // This station reads its lists.
        QVERIFY(fillWaybillList(*st.ctx) > 0);
        WaybillList list(*st.ctx);
        list.load();
        if (afterListing && stored != 0) st.otherStationSets(stored);
        const QString lubeBefore = st.lube(1);

        if (action == u"수정발행") {
            st.selectInManagementList(1);
            st.prompter.yes();
            const ListOutcome r = list.del_input(-3);
            QCOMPARE(r == ListOutcome::Refused, refused);
        } else if (action == u"회차") {
            const RerouteResult r = hoycarMove(*st.ctx, {st.keyOf(1), 2, "1100"});
            QCOMPARE(r.status == RerouteStatus::Refused, refused);
        } else if (action == u"복구") {
            st.selectInManagementList(1);
            st.prompter.yes();
            const ListOutcome r = list.del_input(22);
            QCOMPARE(r == ListOutcome::Refused, refused);
        } else if (action == u"수정") {
            st.selectInConsoleList(1);
            WaybillBoxes b = boxesOf(*waybillList(*st.ctx));
            b.출하량 = "9";
            st.prompter.yes();
            const CorrectionOutcome r = correctWaybill(*st.ctx, b);
            QCOMPARE(r == CorrectionOutcome::Refused, refused);
            QCOMPARE(st.lube(1), refused ? lubeBefore : QString("9.00"));
            QVERIFY(!st.prompter.texts().contains("수정 완료!") || !refused);
        } else {
            st.selectInConsoleList(1);
            st.prompter.yes();
            del_input(*st.ctx, 7);
        }
        if (refused) QCOMPARE(st.prompter.last().icon == prompt::Icon::Stop || st.prompter.last().icon == prompt::Icon::Exclamation, true);
        QCOMPARE(st.status(1), status);
        // Both plans count exactly their live waybills, and the load lives once at most.
        for (int plan : {1, 2}) {
            const QStringList sides = st.planAgainstLoads(plan).split(" = ");
            QCOMPARE(sides.value(0), sides.value(1));
        }
        QVERIFY(st.liveCopiesOfTheLoad() <= 1);
        if (stored == 1 && action != u"복구") QCOMPARE(st.liveCopiesOfTheLoad(), 0);  // nothing revived
        QCOMPARE(st.status(2), QString("0|"));
    }

    // Page 3 "수정" with a number typed over the 송장No. box: refused, waybill 2 untouched.
    void typedOverNumberChangesNothing()
    {
        TwoStations st;
        QVERIFY(fillWaybillList(*st.ctx) > 0);
        st.selectInConsoleList(1);
        WaybillBoxes b = boxesOf(*waybillList(*st.ctx));
        b.송장번호 = "2";
        b.출하량 = "30";
        const QStringList before = st.dump("songjang"), plans = st.dump("yejung");
        QCOMPARE(correctWaybill(*st.ctx, b), CorrectionOutcome::Invalid);
        QCOMPARE(st.prompter.texts(), QStringList{kConoNotEditable});
        QCOMPARE(st.dump("songjang"), before);
        QCOMPARE(st.dump("yejung"), plans);
    }

    // The day totals are redrawn after every change that counts a load anew, and only then.
    void dayTotalsFollowEveryChange()
    {
        TwoStations st;
        CountingMainScreen main;
        st.ctx->rodod = &main;
        QVERIFY(fillWaybillList(*st.ctx) > 0);
        st.selectInConsoleList(1);
        WaybillBoxes b = boxesOf(*waybillList(*st.ctx));
        b.출하량 = "11";
        b.차번 = "77";
        st.prompter.yes();
        QCOMPARE(correctWaybill(*st.ctx, b), CorrectionOutcome::Updated);
        QCOMPARE(main.totals, 1);
        // The car number in its one stored form, as the issue stores it.
        QCOMPARE(st.shipmentRows("select cno from songjang where cono = 1", {}).value(0), QString("77"));
        QCOMPARE(st.rows(st.ctx->state.nhnd1, "select cno from songjang where cono = 1", {}, false).value(0),
                 masterdata::carNumber(u"77"));
        st.selectInConsoleList(1);
        st.prompter.yes();
        del_input(*st.ctx, 7);
        QCOMPARE(main.totals, 2);
        st.selectInConsoleList(1);
        st.prompter.yes();
        del_input(*st.ctx, 22);
        QCOMPARE(main.totals, 3);
        QCOMPARE(hoycarMove(*st.ctx, {st.keyOf(1), 2, "1100"}).status, RerouteStatus::Moved);
        QCOMPARE(main.totals, 4);
        // A refused one redraws nothing.
        QCOMPARE(hoycarMove(*st.ctx, {st.keyOf(1), 2, "1100"}).status, RerouteStatus::Refused);
        QCOMPARE(main.totals, 4);
        st.ctx->rodod = nullptr;
    }

    // A failed recompute undoes the status it belongs to, and says so.
    void refusedRecomputeUndoesTheDelete()
    {
        TwoStations st;
        QCOMPARE(st.shipment("create trigger no_plans before update on yejung begin select raise(abort, 'plans are read-only'); end"), 1);
        QVERIFY(fillWaybillList(*st.ctx) > 0);
        st.selectInConsoleList(1);
        st.prompter.yes();
        del_input(*st.ctx, 7);
        QVERIFY(st.prompter.last().text.contains("read-only"));
        QCOMPARE(st.status(1), QString("0|"));
        QCOMPARE(st.planAgainstLoads(1), QString("2|22.00 = 2|22.00"));
    }

    // Reprints from every screen carry the reprinted load's own previous truck, notes,
    // phones and product values, whatever the print before left in the buffer.
    void reprintsPrintTheirOwnLoad()
    {
        TwoStations st;
        st.product("0101", "밀입도13", "13", "AP-5", "석분");
        st.product("0202", "조립도20", "20", "AP-3", "석회");
        st.shipment("update yejung set s_ger = '1번예정비고' where code = 1");
        st.shipment("update yejung set s_ger = '2번예정비고', bcode = '0202' where code = 2");
        st.waybill(TwoStations::row(2, 3, 1, "5678", "8.00", "1000"));
        st.shipment("update songjang set scode = 'B002', saho = '두번째건설', bcode = '0202', bhap = '조립도20' where cono = 3");
        st.printToPdf();
        // The print before: plan 2's load, with its notes, phones and product.
        QString why;
        tables::Cursor* buffer = st.ctx->data().area(18);
        QVERIFY2(fillReprint(*st.ctx, *buffer, st.keyOf(3), {}, &why), qPrintable(why));
        QCOMPARE(buffer->trimmed(u"s_ger"), QString("2번예정비고"));
        QCOMPARE(st.ctx->state.v_d14name, QString("조립도20"));

        auto checkFirstLoad = [&](const char* screen) {
            QVERIFY2(!st.pdfTexts.isEmpty(), screen);
            const QString text = st.pdfTexts.last();
            QVERIFY2(holds(text, "1번예정비고") && !holds(text, "2번예정비고"), screen);
            QVERIFY2(holds(text, "02-100") && holds(text, "031-100") && !holds(text, "02-200"), screen);
            QVERIFY2(!holds(text, "5678"), screen);  // the first load has no previous truck
            QVERIFY2(holds(text, "밀입도13") && !holds(text, "조립도20"), screen);
            QVERIFY2(!holds(text, kGeneratedLine), screen);
        };
        // Page 3.
        QVERIFY(fillWaybillList(*st.ctx) > 0);
        st.selectInConsoleList(1);
        st.prompter.yes();
        del_input(*st.ctx, -2);
        checkFirstLoad("page 3");
        // The management list.
        QVERIFY(fillReprint(*st.ctx, *buffer, st.keyOf(3)));
        WaybillList list(*st.ctx);
        list.load();
        st.selectInManagementList(1);
        st.prompter.yes();
        QCOMPARE(list.del_input(-2), ListOutcome::Done);
        checkFirstLoad("management list");
        // The loads list, range 1 to 2: the second load's previous truck is the first's car.
        QVERIFY(fillReprint(*st.ctx, *buffer, st.keyOf(3)));
        st.ctx->state.yyecode = 1;
        st.ctx->dialogs.loadsPlan = PlanRowKey{st.day, 1, 0, "179", "001"};
        PlanLoads loads;
        QVERIFY(rebuildPlanLoads(*st.ctx, loads));
        st.pdfTexts.clear();
        st.prompter.yes();
        QCOMPARE(reissueRange(*st.ctx, loads, 1, 2).printed, (QList<int>{1, 2}));
        QCOMPARE(st.pdfTexts.size(), 2);
        st.pdfTexts.removeLast();
        checkFirstLoad("loads list");
        // Re-routing waybill 2 onto plan 2: its notes, phones and product are plan 2's now.
        QVERIFY(fillReprint(*st.ctx, *buffer, st.keyOf(1)));
        const RerouteResult moved = hoycarMove(*st.ctx, {st.keyOf(2), 2, "1200"});
        QCOMPARE(moved.status, RerouteStatus::Moved);
        const QString text = st.pdfTexts.last();
        QVERIFY(holds(text, "2번예정비고") && holds(text, "02-200") && !holds(text, "1번예정비고"));
        QVERIFY(holds(text, "5678"));  // plan 2's load before it
    }

    // A stored series says it is generated on every reprint; a weighed waybill never does.
    void generatedWaybillsSaySo()
    {
        TwoStations st;
        st.product("0101", "밀입도13", "13", "AP-5", "석분");
        st.car("7001", "생성기사", "9.00", "");
        st.shipment("update car set carno = 1");
        QVERIFY(openSeries(*st.ctx));
        tables::Cursor* p = seriesParams(*st.ctx);
        p->goTop();
        for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"code", 2}, {"hon", 0}, {"법인코드", "179"}, {"공장코드", "001"}, {"scode", "B002"},
                 {"saho", "두번째건설"}, {"bcode", "0101"}, {"ye", "12"}, {"mollube", "6"}, {"f_carnol", "0800"}, {"prt", 10}})
            p->replace(QString::fromUtf8(f), v);
        auto vehicles = seriesVehicles(*st.ctx);
        st.ctx->random.script(QList<double>(6, 0.0));
        QVERIFY(generateSeries(*st.ctx, *vehicles));
        st.printToPdf();
        st.prompter.yes();
        QCOMPARE(printSeriesRange(*st.ctx, 1, 2), 2);
        for (const QString& t : st.pdfTexts) QVERIFY(holds(t, kGeneratedLine));
        QCOMPARE(storeSeries(*st.ctx), SeriesStore::Stored);
        closeSeries(*st.ctx);
        const int generated = st.value("select min(cono) from songjang where code = 2").toInt();
        QCOMPARE(st.value("select remk from songjang where cono = ?n", {{"n", generated}}), kGeneratedLine);

        st.pdfTexts.clear();
        QVERIFY(fillWaybillList(*st.ctx) > 0);
        st.selectInConsoleList(generated);
        st.prompter.yes();
        del_input(*st.ctx, -2);
        WaybillList list(*st.ctx);
        list.load();
        st.selectInManagementList(generated);
        st.prompter.yes();
        QCOMPARE(list.del_input(-2), ListOutcome::Done);
        st.selectInManagementList(1);
        st.prompter.yes();
        QCOMPARE(list.del_input(-2), ListOutcome::Done);
        QCOMPARE(st.pdfTexts.size(), 3);
        QVERIFY2(holds(st.pdfTexts[0], kGeneratedLine), "page 3");
        QVERIFY2(holds(st.pdfTexts[1], kGeneratedLine), "management list");
        QVERIFY2(!holds(st.pdfTexts[2], kGeneratedLine), "a weighed waybill");
    }
};

QTEST_MAIN(WaybillChangeTest)
#include "tst_change.moc"

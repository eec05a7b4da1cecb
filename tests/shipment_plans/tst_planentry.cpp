// The plan entry page's registration, modification and loading, against the
// embedded shipment database.
#include "shipment/OrderCap.h"
#include "shipment/PlanEntry.h"

#include "PlansFixture.h"

using namespace shipment;
using plans::Console;
using plans::kDay;

namespace {

// Every field set here is a valid default, so a test can spoil one argument and know which check
// answered. An empty client or site empties its name as well, because the refusals speak of name
// or code. The number, the check box and the totals ch and nuge are left alone, so callers set
// those themselves.
void fill(PlanEntry& page, const QString& client = "C1", const QString& site = "H1", const QString& ye = "50")
{
    PlanForm& f = page.form;
    f.clientCode = client;
    f.clientName = client.isEmpty() ? QString() : client + "상사";
    f.siteCode = site;
    f.siteName = site.isEmpty() ? QString() : QStringLiteral("새현장");
    f.productCode = "0200";
    f.productText = "개립도";
    f.ye = Decimal::leading(ye);
    // The blanks around the remark are deliberate: newPlanValues reads the column back untrimmed
    // and expects them still there.
    f.remark = "  010-1 ";
    // 155 differs from the 160 a cleared page shows, so a test can tell a kept page from a cleared
    // one.
    f.temperature = 155;
}

// Seventeen columns, in the order newPlanValues lists its expected values; a column added or moved
// here must be matched there. Kind 0 and entity 179 are fixed in the text, so only the plan number
// is bound.
const char* kPlanRow = "select code, hon, scode, saho, hcode, hyun, bcode, ye, ch, jan, nuge, h_tel, mg, order_no, sc, "
                       "법인코드, 공장코드 from yejung where code = ?c and hon = 0 and 법인코드 = '179'";

}  // namespace

// Each test builds its own Console and page, so no plan or prompt carries over from one to the
// next. QtTest pairs a slot with the slot of the same name ending in _data and runs it once per
// row, so the two must be renamed together.
class PlanEntryTest : public QObject {
    Q_OBJECT

private slots:
    // Each button's refusals: a notice without title, nothing written, the page kept.
    void refusals_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::addColumn<int>("jepum");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("ye");
        QTest::addColumn<QString>("notice");
        QTest::newRow("register, no client") << false << 1 << "" << "H1" << "50" << "거래처명 또는 거래처코드를 입력 하세요!";
        QTest::newRow("register, no site") << false << 1 << "C1" << "" << "50" << "현장명 또는 현장코드를 입력 하세요!";
        QTest::newRow("register, no quantity") << false << 1 << "C1" << "H1" << "0" << "예정량을 입력 하세요!";
        // The site is empty here too, yet the quantity is what gets refused: with jepum_jong 2 the
        // site is not asked for.
        QTest::newRow("register aggregate, no quantity") << false << 2 << "C1" << "" << "0" << "예정량을 입력 하세요!";
        QTest::newRow("modify, no client") << true << 1 << "" << "H1" << "50" << "거래처명을 입력 하세요!";
        QTest::newRow("modify, no site") << true << 1 << "C1" << "" << "50" << "현장명을 입력 하세요!";
        QTest::newRow("modify, no quantity") << true << 1 << "C1" << "H1" << "0" << "예정량을 입력 하세요!";
    }
    void refusals()
    {
        QFETCH(bool, modify);
        QFETCH(int, jepum);
        QFETCH(QString, client);
        QFETCH(QString, site);
        QFETCH(QString, ye);
        QFETCH(QString, notice);
        Console c;
        c.ctx->state.jepum_jong = jepum;
        // Starting from 1 makes a reset visible, since a stored plan sets work back to 0.
        c.ctx->state.work = 1;
        // The plan exists under the kind the page works on, so a modification has a real target
        // and the refusal can only come from the page's own fields.
        c.plan(1, "C1", kindOf(jepum));
        PlanEntry page;
        fill(page, client, site, ye);
        page.form.number = 1;
        QCOMPARE(modify ? modifyPlan(*c.ctx, page) : registerPlan(*c.ctx, page), EntryResult::Refused);
        // The notice is the only prompt, so these checks run before the confirmation question. A
        // zero number box is different: numbering() shows it refused after the question.
        QCOMPARE(c.texts(), QStringList{notice});
        QCOMPARE(c.prompter.last().title, QString());
        QCOMPARE(c.shipmentRows("select code, saho from yejung", {}), QStringList{"1|C1상사"});
        QCOMPARE(page.form.clientCode, client);
        QCOMPARE(c.ctx->state.work, 1);
    }

    void aggregateBuildStoresWithoutSite()
    {
        Console c;
        c.ctx->state.jepum_jong = 2;
        QCOMPARE(readPlanList(*c.ctx), 1);
        PlanEntry page;
        fill(page, "C1", "");
        // The answer has to be in place before the call, because the question is asked and
        // answered inside registerPlan.
        c.prompter.yes();
        QCOMPARE(registerPlan(*c.ctx, page), EntryResult::Stored);
        // In an empty table the highest number counts as 0, so the first plan gets 1. The second 1
        // is the kind that jepum_jong 2 stores, and the site name stays empty.
        QCOMPARE(c.shipmentRows("select code, hon, hyun from yejung", {}), QStringList{"1|1|"});
    }

    // The number stored is the highest of the day and kind (every entity) plus one,
    // whatever the box showed; box 0 asks for a number first.
    void numbering_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("otherStation");  // another station stored 6 after the list was read
        // 0 stands for a refused registration and selects the other branch of the test; otherwise
        // it is the number expected in the table.
        QTest::addColumn<int>("stored");
        // Kind 0 holds 1, 2 and 5, so the next number is 5 + 1 = 6, although 3 is free.
        QTest::newRow("box 3") << 3 << false << 6;
        QTest::newRow("box 99") << 99 << false << 6;
        QTest::newRow("box 0") << 0 << false << 0;
        // The list still ends at 5, but the table already holds 6, so the result must be 7.
        // Numbering from the list would give 6 a second time.
        QTest::newRow("stored meanwhile") << 1 << true << 7;
    }
    void numbering()
    {
        QFETCH(int, box);
        QFETCH(bool, otherStation);
        QFETCH(int, stored);
        Console c;
        c.plan(1);
        c.plan(2);
        c.plan(5);
        c.plan(9, "C1", 1);  // the other kind does not count
        QCOMPARE(readPlanList(*c.ctx), 1);
        // This must come after readPlanList, so that the list in memory is out of date when the
        // registration picks its number.
        if (otherStation) c.plan(6, "C9", 0, "010");  // another entity's plan, same day and kind
        PlanEntry page;
        fill(page);
        page.form.number = box;
        c.prompter.yes();
        const EntryResult r = registerPlan(*c.ctx, page);
        if (stored == 0) {
            QCOMPARE(r, EntryResult::Refused);
            QCOMPARE(c.texts(), (QStringList{"예정 등록을 하시겠습니까?", "예정번호를 입력 하세요!"}));
            // The refusal also fills the box with the next free number, 5 + 1, so a repeated
            // registration can go through.
            QCOMPARE(page.form.number, 6);
            QCOMPARE(c.shipmentRows("select count(*) from yejung where hon = 0", {}), QStringList{"3"});
            QCOMPARE(page.form.clientCode, "C1");
            return;
        }
        QCOMPARE(r, EntryResult::Stored);
        QCOMPARE(page.form.number, stored);
        // The count spans all entities, so it would be 2 if the new plan had taken the number
        // entity 010 already uses.
        QCOMPARE(c.shipmentRows("select count(*) from yejung where code = ?c and hon = 0", {{"c", stored}}), QStringList{"1"});
        // The list is rebuilt and stands on the new plan.
        QCOMPARE(planList(*c.ctx)->integer(u"code"), stored);
    }

    void newPlanValues()
    {
        Console c;
        // After the entity come shipped total, load count, class and order number: 0, 0, 3 and
        // K-7. Class and order number must turn up in the new plan.
        c.plan(1, "C1", 0, "179", "0", 0, "3", "K-7");
        QCOMPARE(readPlanList(*c.ctx), 1);
        PlanEntry page;
        fill(page);
        page.form.modify = true;
        page.form.ch = plans::dec("7");  // the registration ignores the totals
        page.form.nuge = 4;
        c.ctx->state.work = 1;
        // Selecting plan 1 of the same client handed its class and order number on.
        selectPlan(*c.ctx, *planList(*c.ctx));
        planSelected(*c.ctx, page);
        // Selecting loads plan 1 into the page, so the fields are filled again and ch is set again
        // below.
        fill(page);
        page.form.ch = plans::dec("7");
        c.prompter.yes();
        QCOMPARE(registerPlan(*c.ctx, page), EntryResult::Stored);
        QCOMPARE(c.prompter.shown()[0].title, "종료 확인");
        QCOMPARE(c.prompter.shown()[0].icon, prompt::Icon::Question);
        QCOMPARE(c.prompter.shown()[0].buttons, prompt::Buttons::YesNo);
        // All blanks are removed to compare the row as one string, which is why the remark gets
        // its own query afterwards. With 50 planned the remainder is 50.00 and not 43.00, so the 7
        // typed as shipped had no effect.
        QCOMPARE(c.rows(c.ctx->state.nhnd1, kPlanRow, {{"c", 2}}, false).value(0).split('|').mid(0, 17).join('|').remove(' '),
                 "2|0|C1|C1상사|H1|새현장|0200|50.00|0.00|50.00|0|010-1|3|K-7|155|179|001");
        QCOMPARE(c.rows(c.ctx->state.nhnd1, "select h_tel from yejung where code = 2", {}, false), QStringList{"  010-1 "});
        // Page cleared but the number box and the check box.
        QCOMPARE(page.form.number, 2);
        // A registration leaves the check box on, while a successful modification switches it off.
        QVERIFY(page.form.modify);
        QCOMPARE(page.form.clientName, QString());
        QCOMPARE(page.form.temperature, 160);
        QVERIFY(page.form.ye.isZero());
        QCOMPARE(c.ctx->state.work, 0);
    }

    // A new plan for another client inherits neither class nor order number; a
    // client picked from the list brings its own class.
    void classAndOrderOfANewPlan_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("picked");  // d11_mgcode of a pick, "-" for none
        QTest::addColumn<QString>("mg");
        QTest::addColumn<QString>("order");
        // Plan 1 has class 3 and order K-7. The same client inherits both; another client falls
        // back to class 1 and no order number. A picked class replaces the inherited one, but the
        // order number still depends only on whether the client is the same.
        QTest::newRow("same client") << "C1" << "-" << "3" << "K-7";
        QTest::newRow("other client") << "C2" << "-" << "1" << "";
        QTest::newRow("other client picked") << "C2" << "5" << "5" << "";
        QTest::newRow("same client picked") << "C1" << "4" << "4" << "K-7";
    }
    void classAndOrderOfANewPlan()
    {
        QFETCH(QString, client);
        QFETCH(QString, picked);
        QFETCH(QString, mg);
        QFETCH(QString, order);
        Console c;
        c.plan(1, "C1", 0, "179", "0", 0, "3", "K-7");
        QCOMPARE(readPlanList(*c.ctx), 1);
        selectPlan(*c.ctx, *planList(*c.ctx));
        PlanEntry page;
        page.form.modify = true;
        numberEntered(*c.ctx, page);  // box 1: sets v_mg from plan 1
        QCOMPARE(c.ctx->state.v_mg, "3");
        // Filled after numberEntered, which has just loaded plan 1 into the page. The pick comes
        // last, so its class is the newest one when the plan is stored.
        fill(page, client);
        if (picked != "-") clientPicked(page, client, client + "상사", picked);
        c.prompter.yes();
        QCOMPARE(registerPlan(*c.ctx, page), EntryResult::Stored);
        QCOMPARE(c.shipmentRows("select mg, order_no from yejung where code = 2", {}), QStringList{mg + "|" + order});
    }

    void declinedRegistrationChangesNothing()
    {
        Console c;
        QCOMPARE(readPlanList(*c.ctx), 1);
        PlanEntry page;
        fill(page);
        c.ctx->state.work = 1;
        c.prompter.no();
        // Answering no gives Cancelled, distinct from the Refused of a failed check, and leaves
        // work and the page as they were.
        QCOMPARE(registerPlan(*c.ctx, page), EntryResult::Cancelled);
        QCOMPARE(c.shipmentRows("select count(*) from yejung", {}), QStringList{"0"});
        QCOMPARE(c.ctx->state.work, 1);
        QCOMPARE(page.form.clientCode, "C1");
    }

    // Plan 3 of the console's kind and entity takes the page; its waybills follow.
    // The other kind's and the other entity's plan 3 and their waybills stay.
    void modificationWritesPlanAndItsWaybills()
    {
        Console c;
        c.plan(3, "C1", 0, "179", "20", 2, "2");
        c.plan(3, "C1", 1);
        c.plan(3, "C1", 0, "010");
        c.waybill(1, 3, "10");
        // Status 1 is left out of the plan totals by the recompute, yet this waybill still has to
        // take the new client, site and class.
        c.waybill(2, 3, "10", 1);
        c.waybill(3, 3, "10", 0, "0900", "  12", "김기사", 1);
        c.waybill(4, 3, "10", 0, "0900", "  12", "김기사", 0, "C1상사", "010");
        QCOMPARE(readPlanList(*c.ctx), 1);
        PlanEntry page;
        page.form.modify = true;
        // The list holds entity 010's plan 3 first; the operator selects entity 179's.
        QVERIFY(planList(*c.ctx)->locate([](const tables::Cursor& p) { return p.trimmed(u"법인코드") == "179"; }));
        planSelected(*c.ctx, page);
        QCOMPARE(page.form.ch, plans::dec("20"));
        fill(page, "C2", "H2", "80");
        // fill leaves the totals alone; these repeat the loaded 20 and 2, so the modification sees
        // them as untouched.
        page.form.ch = plans::dec("20");
        page.form.nuge = 2;
        c.prompter.yes();
        QCOMPARE(modifyPlan(*c.ctx, page), EntryResult::Stored);
        QCOMPARE(c.texts().last(), "예정수정완료");
        // Only entity 179's plan of kind 0 changes, with the remainder worked out anew as 80 - 20
        // = 60. Class 2 is the plan's own, and the waybills receive it too.
        QCOMPARE(c.shipmentRows("select 법인코드, hon, scode, ye, ch, jan, nuge, h_tel, mg from yejung order by hon, 법인코드", {}),
                 (QStringList{"010|0|C1|100.00|0.00|100.00|0||1", "179|0|C2|80.00|20.00|60.00|2|010-1|2",
                              "179|1|C1|100.00|0.00|100.00|0||1"}));
        QCOMPARE(c.shipmentRows("select cono, scode, hyun, mg from songjang order by cono", {}),
                 (QStringList{"1|C2|새현장|2", "2|C2|새현장|2", "3|C1|현장|", "4|C1|현장|"}));
        QVERIFY(!page.form.modify);
        QCOMPARE(page.form.clientName, QString());
        QCOMPARE(page.form.number, 3);
        QCOMPARE(c.ctx->state.work, 0);
    }

    // Loads issued on another station between loading and storing are not overwritten.
    void modificationAfterLoadsElsewhere_data()
    {
        QTest::addColumn<QString>("typedCh");  // the page's 출하량 at storing
        QTest::addColumn<QString>("result");   // what the plan holds afterwards: ye|ch|jan|nuge
        QTest::addColumn<QString>("notice");
        // The page still shows the loaded 20, so the stored 35 and 3 stay and only the planned
        // quantity is written: 80 - 35 = 45 remaining.
        QTest::newRow("totals untouched") << "20" << "80.00|35.00|45.00|3" << "예정수정완료";
        // 25 differs from the loaded 20, so the operator's total clashes with the new one and
        // nothing is stored. The remainder reads 80.00, still 100 - 20, because the other
        // station's update in this test sets only ch and nuge.
        QTest::newRow("totals typed") << "25" << "100.00|35.00|80.00|3" << "다른 곳에서 변경된 예정입니다. 다시 불러오세요.";
    }
    void modificationAfterLoadsElsewhere()
    {
        QFETCH(QString, typedCh);
        QFETCH(QString, result);
        QFETCH(QString, notice);
        Console c;
        c.plan(1, "C1", 0, "179", "20", 2);
        QCOMPARE(readPlanList(*c.ctx), 1);
        PlanEntry page;
        checkBoxClicked(*c.ctx, page);  // work 0: loads
        QCOMPARE(c.ctx->state.work, 1);
        QCOMPARE(page.form.number, 1);
        c.shipment("update yejung set ch = 35, nuge = 3");  // another station issued a load
        page.form.ye = plans::dec("80");
        page.form.ch = Decimal::leading(typedCh);
        c.prompter.yes();
        // The result is not compared here, since one row stores and the other does not; the notice
        // and the stored row tell them apart.
        modifyPlan(*c.ctx, page);
        QCOMPARE(c.texts().last(), notice);
        QCOMPARE(c.shipmentRows("select ye, ch, jan, nuge from yejung", {}), QStringList{result});
    }

    void modificationOfAMissingPlanKeepsThePage()
    {
        Console c;
        c.plan(1);
        QCOMPARE(readPlanList(*c.ctx), 1);
        PlanEntry page;
        fill(page);
        // Number 4 passes the page's checks but matches no plan, so the failure shows only at
        // writing, after the question. The page and check box stay, so the operator's input is not
        // lost.
        page.form.number = 4;
        page.form.modify = true;
        c.prompter.yes();
        QCOMPARE(modifyPlan(*c.ctx, page), EntryResult::Failed);
        QCOMPARE(c.texts().last(), "수정 실패!");
        QCOMPARE(page.form.clientCode, "C1");
        QVERIFY(page.form.modify);
        QCOMPARE(c.shipmentRows("select saho from yejung", {}), QStringList{"C1상사"});
    }

    // The check box acts on `work`: 0 loads the list's plan, 1 clears the page.
    void checkBoxAndNumberBox()
    {
        Console c;
        c.plan(1);
        c.plan(2, "C2", 0, "179", "5", 1, "7");
        QCOMPARE(readPlanList(*c.ctx), 1);
        planList(*c.ctx)->skip();
        PlanEntry page;
        // Plan 2 has class 7, so a v_mg still at 1 after the click proves the class was not taken
        // over. numberEntered does take it.
        c.ctx->state.v_mg = "1";
        checkBoxClicked(*c.ctx, page);
        QCOMPARE(page.form.number, 2);
        QCOMPARE(page.form.clientCode, "C2");
        QCOMPARE(page.form.ch, plans::dec("5"));
        QCOMPARE(page.form.nuge, 1);
        QCOMPARE(page.form.temperature, 160);
        QCOMPARE(c.ctx->state.v_mg, "1");  // a click does not take the class
        checkBoxClicked(*c.ctx, page);
        QCOMPARE(c.ctx->state.work, 0);
        QCOMPARE(page.form.clientCode, QString());
        QCOMPARE(page.form.number, 2);

        page.form.modify = true;
        page.form.number = 1;
        numberEntered(*c.ctx, page);
        QCOMPARE(c.ctx->state.work, 1);
        QCOMPARE(planList(*c.ctx)->integer(u"code"), 1);
        QCOMPARE(page.form.clientCode, "C1");
        // An unknown number leaves the list at its end and empties the page, but the box keeps
        // what was typed.
        page.form.number = 8;
        numberEntered(*c.ctx, page);
        QVERIFY(planList(*c.ctx)->eof());
        QCOMPARE(page.form.clientCode, QString());
        QVERIFY(page.form.ye.isZero());
        QCOMPARE(page.form.number, 8);
    }

    // The order cap: the order row by its number as text, the plans' shipped sums of
    // other dates and of the working date.
    void orderCap_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("extraElsewhere");
        QTest::addColumn<QStringList>("notice");
        QTest::addColumn<QString>("cap");
        // Builds the five notice lines: assigned, shipped, remaining, a blank one and today's
        // shipment. The numbers are passed already padded to ten characters, so the alignment is
        // checked as well.
        const auto lines = [](const char* q, const char* e, const char* l, const char* t) {
            return QStringList{QStringLiteral("배 정 량 :=") + q, QStringLiteral("출 하 량 :=") + e,
                               QStringLiteral("최대잔량 :=") + l, QString(), QStringLiteral("금일 출하량 :=") + t};
        };
        // Blanks around the number are ignored on both sides. Plans 1 and 2 give 40 + 30 = 70
        // shipped, leaving 100 - 70 = 30. The working date's 10 is shown but not deducted.
        QTest::newRow("by number") << " A-1 " << "2100" << "0" << lines("    100.00", "     70.00", "     30.00", "     10.00")
                                   << "30.00";
        // The extra 50 brings the shipped sum to 120. The notice shows the true -20, while the cap
        // stops at 0.
        QTest::newRow("shipped over the order") << "A-1" << "2100" << "50" << lines("    100.00", "    120.00", "    -20.00", "     10.00")
                                                << "0.00";
        // "A-10" and the unnumbered row would both read 0 as numbers; neither matches.
        QTest::newRow("unknown number") << "A-9" << "2100" << "0" << lines("      0.00", "      0.00", "      0.00", "      0.00")
                                        << "0.00";
        // Without an order number the client, site and product codes decide, and 02100 finds 2100.
        // Plans 1, 2, 4 and 5 count whatever their order number: 40 + 30 + 5 + 8 = 83, and 155 -
        // 83 = 72. Plan 6 belongs to another client.
        QTest::newRow("by codes") << "" << "02100" << "0" << lines("    155.00", "     83.00", "     72.00", "     10.00") << "72.00";
    }
    void orderCap()
    {
        QFETCH(QString, order);
        QFETCH(QString, client);
        QFETCH(QString, extraElsewhere);
        QFETCH(QStringList, notice);
        QFETCH(QString, cap);
        Console c;
        const QString insert = QStringLiteral(
            "insert into yejung (법인코드, 공장코드, code, hon, date, scode, hcode, bcode, ye, ch, jan, order_no) "
            "values ('179', '001', ?c, 0, ?d, ?s, 'H1', '0100', 100, ?ch, 0, ?o)");
        // daysBack 0 is the working date, so plans 3 and 6 fall outside the sum of other dates.
        // A-10 is there to catch a match on the beginning of A-1.
        const struct { int code; int daysBack; const char* scode; const char* ch; const char* order; } plans[] = {
            {1, 1, "2100", "40.00", "A-1"}, {2, 3, "2100", "30.00", "A-1 "}, {3, 0, "2100", "10.00", "A-1"},
            {4, 1, "2100", "5.00", "A-10"}, {5, 2, "2100", "8.00", ""},       {6, 0, "2200", "9.00", ""},
        };
        for (const auto& p : plans)
            QCOMPARE(c.shipment(insert, {{"c", p.code}, {"d", kDay.addDays(-p.daysBack)}, {"s", p.scode}, {"ch", p.ch}, {"o", p.order}}), 1);
        if (extraElsewhere != "0")
            QCOMPARE(c.shipment(insert, {{"c", 7}, {"d", kDay.addDays(-5)}, {"s", "2100"}, {"ch", extraElsewhere}, {"o", "A-1"}}), 1);

        using tables::FieldType;
        auto orders = std::make_unique<tables::MemoryCursor>(tables::Structure{
            {"D18_ORDER", FieldType::Character, 12, 0}, {"D11_code", FieldType::Character, 6, 0}, {"D16_code", FieldType::Character, 6, 0},
            {"D14_code", FieldType::Character, 6, 0}, {"D18_Qty", FieldType::Numeric, 10, 2}});
        // The wrong rows come first on purpose: taking the first unnumbered row would give 999,
        // and matching A-1 loosely would stop at A-10 with 7.
        const struct { const char* order; const char* client; const char* qty; } rows[] = {
            {"", "2300", "999.00"}, {"A-10", "2100", "7.00"}, {"A-1", "2100", "100.00"}, {"", "2100", "155.00"}};
        for (const auto& r : rows)
            orders->appendRecord({{"D18_ORDER", r.order}, {"D11_code", r.client}, {"D16_code", r.order[0] ? "1" : "000"},
                                  {"D14_code", "100"}, {"D18_Qty", QVariant::fromValue(Decimal::parse(QString::fromLatin1(r.qty)))}});
        // The cursor is moved into the console's data here, so its records have to be appended
        // before this point.
        c.ctx->data().open(20, QStringLiteral("k18a"), std::move(orders));

        const auto got = shipment::orderCap(*c.ctx, {order, client, QStringLiteral("H1"), QStringLiteral("0100"), kDay});
        // Checked before the value is read, since the result may be empty.
        QVERIFY(got);
        QCOMPARE(capNoticeLines(*got), notice);
        QCOMPARE(got->cap().toString(2), cap);
        QVERIFY(capApplies(" 2100") && capApplies("3") && !capApplies("1200") && !capApplies(""));
    }
};

// Runs without a GUI application, which is enough because the Console's prompter answers the
// questions. The moc include after it is needed because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(PlanEntryTest)
#include "tst_planentry.moc"

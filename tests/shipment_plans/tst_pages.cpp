// The plan entry page, the vehicle pages and the summary lists as widgets, offscreen.
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "shipment/Summaries.h"
#include "shipment/screens/PlanEntryPage.h"
#include "shipment/screens/SummaryLists.h"
#include "masterdata/screens/TextBox.h"
#include "shipment/screens/VehiclePages.h"

#include "PlansFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace shipment;
using plans::Console;

// Each slot builds its own Console, so rows, program state and queued answers do not carry over
// from one test to the next. Widgets are driven by clicks, key events and signals emitted by hand.
class PagesTest : public QObject {
    Q_OBJECT

private slots:
    // Picks fill the boxes; the button registers; the page is cleared but its number.
    void planEntryPage()
    {
        Console c;
        c.sales("insert into tovr110 (d11_code, d11_cname, d11_mgcode) values ('C7', '칠상사', '4')");
        c.sales("insert into tovr165 (d11_code, d16_code, d16_cname, d16_tele) values ('C7', 'H3', '셋현장', '010-3')");
        QCOMPARE(readPlanList(*c.ctx), 1);
        // These openers do nothing, so a search that opens one of the lists returns at once
        // instead of waiting for a user.
        c.ctx->screens.add(keys::pickList("browse1"), [](AppContext&) {});
        c.ctx->screens.add(keys::pickList("browse2"), [](AppContext&) {});
        c.ctx->screens.add(keys::pickList("browse3"), [](AppContext&) {});
        PlanEntryPage page(*c.ctx);
        page.거래처명->setText("칠");
        // setText does not send returnPressed, so the signal is emitted by hand. The part name "칠"
        // is enough to find client C7 and fill in its full name.
        emit page.거래처명->returnPressed();
        QCOMPARE(page.거래처코드->text(), "C7");
        QCOMPARE(page.거래처명->text(), "칠상사");
        page.예정량->setText("30");
        // The site box is still empty here, yet the pick finds H3 of client C7. It also puts the
        // site's phone in 비고 and resets the quantity typed before, 30 to 0.00, which is why the
        // quantity is typed again below.
        emit page.현장명->returnPressed();
        QCOMPARE(page.현장명->text(), "셋현장");
        QCOMPARE(page.비고->text(), "010-3");
        QCOMPARE(page.예정량->text(), "0.00");
        page.예정량->setText("30");
        emit page.규격코드->returnPressed();  // no product set open: an empty list
        QCOMPARE(page.규격코드->text(), QString());
        // The answer has to be queued before the click, because the prompt comes up while the
        // click is being handled.
        c.prompter.yes();
        page.registerButton->click();
        // The plan gets number 1 as the first in the table, and mg 4 comes from the d11_mgcode of
        // client C7.
        QCOMPARE(c.shipmentRows("select code, scode, hcode, ye, mg from yejung", {}), QStringList{"1|C7|H3|30.00|4"});
        QCOMPARE(page.number->text(), "1");
        QCOMPARE(page.거래처명->text(), QString());
        QCOMPARE(page.온도->text(), "160");

        // The check box loads with work 0 and clears with work 1.
        page.예정수정->click();
        QCOMPARE(page.거래처명->text(), "칠상사");
        QCOMPARE(c.ctx->state.work, 1);
        page.예정량->setText("45");
        c.prompter.yes();
        page.modifyButton->click();
        // With nothing shipped yet the remainder follows the new quantity: 45 - 0 = 45.
        QCOMPARE(c.shipmentRows("select ye, jan from yejung", {}), QStringList{"45.00|45.00"});
        QVERIFY(!page.예정수정->isChecked());
    }

    void statusGroup()
    {
        Console c;
        c.plan(1);
        c.plan(2);
        QCOMPARE(readPlanList(*c.ctx), 1);
        PlanStatusGroup group(*c.ctx);
        // The carry-over date starts as the day after the working date, 12.26 + 1.
        QCOMPARE(group.Text11->text(), "2026.12.27");
        int done = -1, redraws = 0;
        group.done = [&](int n) { done = n; };
        group.redraw = [&] { ++redraws; };
        // Opening the group sets work to 1, a value at which the refresh turn is skipped; the
        // status action sets it back to 0, so the group is opened anew before the next action.
        group.open();
        QCOMPARE(c.ctx->state.work, 1);
        group.Commandgroup2[0]->click();  // 완료 on plan 1
        QCOMPARE(done, 1);
        // The status goes to plan 1 alone; plan 2 keeps its empty STA_TIME.
        QCOMPARE(c.shipmentRows("select STA_TIME from yejung order by code", {}), (QStringList{"2", ""}));
        QCOMPARE(c.ctx->state.work, 0);
        group.open();
        group.Text11->setText("2026.12.28");
        group.Commandgroup2[5]->click();  // 예정이월
        // The date typed in the box wins over the proposed 12.27. No plan stands on 12.28 yet, so
        // the copy is numbered 1.
        QCOMPARE(c.shipmentRows("select code from yejung where date = ?d", {{"d", QDate(2026, 12, 28)}}), QStringList{"1"});
        QVERIFY(group.isHidden());
        group.open();
        c.prompter.yes();
        group.Commandgroup2[4]->click();  // 예정삭제 on plan 1
        QCOMPARE(c.texts().last(), "삭제 완료!");
        QCOMPARE(redraws, 1);
        // Two plans less the deleted one leave 1; the copy carried to 12.28 has another date and
        // is not counted.
        QCOMPARE(c.shipmentRows("select count(*) from yejung where date = ?d", {{"d", plans::kDay}}), QStringList{"1"});
    }

    void vehiclePages()
    {
        Console c;
        // The driver on this waybill is what the summary part at the end expects to see once car
        // number 12 is entered.
        c.waybill(1, 1, "10", 0, "0800", "  12", "이기사");
        QString chosen;
        VehiclePages pages(*c.ctx);
        // The callback reads the list's cursor, so the page must have moved that cursor to the
        // chosen row before it calls.
        pages.onChosen = [&] {
            tables::Cursor* cars = c.ctx->data().area(shipment::kCarList);
            chosen = cars->trimmed(u"cno") + "/" + cars->number(u"bincar").toString(2);
        };
        pages.코드->setText("12");
        pages.기사명->setText("이기사");
        pages.공차중량->setText("10.50");
        pages.연락처->setFocus();
        // Real key events are sent because the box lays the number out during typing: 0212345678
        // becomes 02-1234-5678.
        QTest::keyClicks(pages.연락처, "0212345678");  // digits only: laid out as typed
        pages.Command2->click();
        QCOMPARE(c.texts(), QStringList{"입력 완료"});
        QCOMPARE(c.shipmentRows("select cellphone from car"), QStringList{"02-1234-5678"});
        QCOMPARE(pages.list->model()->rowCount(), 1);
        // This row is written past the page, so the list shows it only after the change of sort
        // order below reads the table again. By name, 가기사 then comes before 이기사.
        c.shipment("insert into car (cno, name, bincar, cellphone) values ('   9', '가기사', 3, '011-123--4567')");
        pages.Combo1->setCurrentText(kSortByName);
        QCOMPARE(pages.list->model()->index(0, 1).data().toString(), "가기사");
        pages.list->setCurrentIndex(pages.list->model()->index(1, 1));
        QCOMPARE(chosen, "12/10.50");
        QCOMPARE(pages.기사명->text(), "이기사");
        // A stored number is shown as stored, and untouched it goes back unchanged.
        pages.list->setCurrentIndex(pages.list->model()->index(0, 1));
        QCOMPARE(pages.연락처->text(), "011-123--4567");
        QCOMPARE(static_cast<masterdata::TextBox*>(pages.연락처)->value(), "011-123--4567");

        // The lists are handed the number and driver boxes of the vehicle page, so what is typed
        // there decides what they show.
        SummaryLists lists(*c.ctx, pages.차번호, pages.기사이름);
        lists.차량운행내역();
        QCOMPARE(lists.Grid2->model()->rowCount(), 1);
        pages.차번호->setText("12");
        // setText does not send editingFinished, so it is emitted by hand to make the driver box
        // follow the number.
        emit pages.차번호->editingFinished();
        QCOMPARE(pages.기사이름->text(), "이기사");
        lists.차량별출하현황1();
        QCOMPARE(lists.Grid3->model()->rowCount(), 1);
        // The key holds date, kind, plan number, entity and plant, in that order.
        lists.거래처별출하현황1({plans::kDay, 0, 1, "179", "001"});
        QCOMPARE(lists.Grid1->model()->rowCount(), 1);
        QCOMPARE(lists.Grid1->model()->index(0, 6).data().toString(), "10.00");
    }
};

// The tests create widgets, so this main has to start a full widget application.
QTEST_MAIN(PagesTest)
#include "tst_pages.moc"

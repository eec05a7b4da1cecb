// The status screen and the review screen offscreen: what the operator sees on
// opening, a move in the plan list, modify mode, the 비고 completion, the plan-entry
// buttons on the screen, and the review's totals, sorting, row copy and picks.
#include "StatusFixture.h"

#include "context/RegistryKeys.h"
#include "masterdata/screens/ClientSiteDialogs.h"
#include "masterdata/screens/DialogScreens.h"
#include "masterdata/screens/TextBox.h"
#include "platform/tables/Table.h"
#include "readymix/screens/TripScreens.h"
#include "status/Review.h"
#include "status/screens/ReviewScreen.h"
#include "status/screens/StatusScreen.h"

#include "support/GridCells.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace statustest;
using status::ReviewScreen;
using status::StatusScreen;

namespace {

// The station most slots here build first: two plans of entity 105, a plan of entity 179 that
// shares number 2, and two waybills on plan 1. The expected totals below come from these rows, so
// a changed amount here changes many checks.
struct ScreenStation : Station {
    // The procedure's handler holds this station's address, so a copied station would go on
    // counting in the one it was copied from.
    int completions = 0;
    QVariantList completionArgs;
    ScreenStation()
    {
        // update_yejung counts its calls here.
        ctx->sql().connection(ctx->state.nhnd)->dialect().addProcedure(
            QStringLiteral("update_yejung"), [this](sql::Connection&, const QVariantList& args) {
                // Standing in for the procedure keeps the plan's completion out of the database; a
                // slot sees just how often it was called and with what. The arguments are those of
                // the latest call, and the plan number is at index 1.
                ++completions;
                completionArgs = args;
                return 1;
            });
        // Plan 1 is 30 planned with 10 shipped, and the two waybills of 6.00 and 4.00 below add up
        // to that same 10.
        plan(1, "1001", 0, "105", "30", "10");
        plan(2, "2001", 0, "105", "20", "0", "1", "2261226001");
        plan(2, "2001", 0, "179", "99", "0");  // another entity's plan 2
        waybill(1, 1, "6.00", 0, 1, "105", 0, "0900", "1234");
        waybill(2, 1, "4.00", 0, 1, "105", 0, "0930", "5678");
        // Two rows go in and the helper still gives 1, so the 1 means that the statement ran and
        // is not a row count. The cars are stored before openViews, so the views open on complete
        // data.
        QVERIFY(shipment("insert into car (cno, name, bincar) values ('1234', '김기사', 10), ('5678', '이기사', 11)") == 1);
        openViews();
    }
};

}  // namespace

// Each slot that shows a screen builds its own station and then the screen on that station's
// context, so no slot relies on what another one left. Answers are queued on the prompter before
// the call that asks, because the question is put and answered inside that call.
class StatusScreenTest : public QObject {
    Q_OBJECT

private slots:
    void opening()
    {
        ScreenStation st;
        StatusScreen screen(*st.ctx, false);
        // A child of a window that was not shown counts as invisible, so without this call the
        // check that Command1 is hidden would pass for any button.
        screen.show();
        // The context holds a MainScreen pointer, and QCOMPARE needs both sides to have one type,
        // hence the cast from the screen.
        QCOMPARE(st.ctx->rodod, static_cast<MainScreen*>(&screen));
        QCOMPARE(st.ctx->state.main_form, QString("NOLO"));
        // Two minutes in milliseconds. It is far longer than a slot runs, so the ticks tested
        // below are the direct calls to tick().
        QCOMPARE(screen.timer()->interval(), 120000);
        QVERIFY(!screen.button("Command1")->isVisible() && !screen.button("Command1")->isEnabled());
        QCOMPARE(screen.box("txtWorkDate")->text(), QString("2026.12.26 자료 보기"));
        // The station's two plans, running first; the selected plan's waybills, latest current.
        QCOMPARE(gridcells::rows(screen.planGrid()), 2);
        QCOMPARE(gridcells::cell(screen.planGrid(), 0, StatusScreen::ColNo), QString("1"));
        // Both waybills belong to plan 1, the plan in row 0. The later one, of 0930, sits in row
        // 1, and that is why the current row is 1.
        QCOMPARE(gridcells::rows(screen.waybillGrid()), 2);
        QCOMPARE(gridcells::cell(screen.waybillGrid(), 0, 6), QString("1234(김기사)"));
        QCOMPARE(gridcells::currentRow(screen.waybillGrid()), 1);
        // 30 + 20 = 50.00 planned. The 99 of entity 179's plan 2 stays out; counting it would give
        // 149.00, which is what the review shows.
        QCOMPARE(screen.box("Text3")->text(), QString("  50.00"));
        QCOMPARE(screen.box("Text4")->text(), QString("  10.00"));
        // What remains is planned less shipped, 50.00 - 10.00.
        QCOMPARE(screen.box("Text6")->text(), QString("  40.00"));
        // The rate in percent with two decimals: 10 / 50 * 100 = 20.00.
        QCOMPARE(screen.box("Text7")->text(), QString(" 20.00"));
        QCOMPARE(screen.box("Text1")->text(), QString("   2"));
        QCOMPARE(screen.box("Text22")->text(), QString("   2회"));
        QCOMPARE(screen.box("Text21")->text(), QString("  10.00T"));
        // The vehicle panel's own count box, never the host's 회 전 수.
        QCOMPARE(screen.vehiclePanel()->countBox()->text(), QString("운행:  2대"));
        QVERIFY(screen.grab().save(QStringLiteral(TEST_BUILD_DIR "/status_screen.png")));
    }

    void movingInThePlanList()
    {
        ScreenStation st;
        StatusScreen screen(*st.ctx, false);
        // Setting the current cell drives the screen's own handler for a move: it takes over the
        // plan's number and order data and reads that plan's waybills.
        gridcells::setCurrent(screen.planGrid(), 1, StatusScreen::ColClient);
        QCOMPARE(screen.Text27(), QString("         2"));
        QCOMPARE(st.ctx->state.v_order_no.trimmed(), QString("2261226001"));
        QCOMPARE(st.ctx->state.v_order_scode, QString("2001"));
        // Plan 2 has no waybills, so the second list must be emptied and not go on showing those
        // of plan 1.
        QCOMPARE(gridcells::rows(screen.waybillGrid()), 0);
        QCOMPARE(gridcells::currentRow(screen.planGrid()), 1);

        // Modify mode: the boxes take the plan, and the code columns show on a redraw.
        screen.modifyBox()->click();
        // The work flag marks the screen as busy. It is what makes the tick further down skip, so
        // a refresh cannot overwrite boxes that are being edited.
        QCOMPARE(st.ctx->state.work, 1);
        gridcells::setCurrent(screen.planGrid(), 0, StatusScreen::ColClient);
        QCOMPARE(screen.entryBox("거래처코드")->text(), QString("1001"));
        QCOMPARE(screen.entryBox("예정량")->text(), QString("30.00"));
        QVERIFY(!screen.planGrid()->isColumnHidden(StatusScreen::ColClientCode));
        // A tick does nothing while busy.
        QVERIFY(screen.tick().skipped);
        // Entering a name box keeps the held plan's number.
        screen.nameBoxEntered();
        // Outside modify mode the same call proposes the next unused number, as in
        // registeringFromTheScreen. Here it must stay 1, or the changes would go to another plan.
        QCOMPARE(screen.Text27(), QString("         1"));
        screen.modifyBox()->click();
        QCOMPARE(st.ctx->state.work, 0);
        // Leaving modify mode clears the boxes, so the held plan's values cannot end up in a new
        // entry.
        QCOMPARE(screen.entryBox("거래처코드")->text(), QString());
    }

    void remarkCompletion()
    {
        ScreenStation st;
        StatusScreen screen(*st.ctx, false);
        gridcells::setCurrent(screen.planGrid(), 0, StatusScreen::ColRemark);
        // The edit goes through the grid as typing would, so it reaches the screen's handling of a
        // changed remark. This text begins with 완료 and calls the procedure once.
        QVERIFY(gridcells::edit(screen.planGrid(), 0, StatusScreen::ColRemark, "완료 처리"));
        QCOMPARE(st.completions, 1);
        QCOMPARE(st.completionArgs.value(1).toString(), QString("1"));
        // The same word stands at the end of this text and not at its beginning. The edit is
        // accepted, but the count stays at 1.
        QVERIFY(gridcells::edit(screen.planGrid(), 0, StatusScreen::ColRemark, "출하 완료"));
        QCOMPARE(st.completions, 1);
    }

    void registeringFromTheScreen()
    {
        ScreenStation st;
        StatusScreen screen(*st.ctx, false);
        // Entity 105 holds plans 1 and 2, so entering the name box proposes 3. The number is not
        // reserved by that, which the rest of the slot relies on.
        screen.nameBoxEntered();
        QCOMPARE(screen.Text27(), QString("         3"));
        screen.nameBoxLeft();
        screen.entryBox("거래처코드")->setText("1002");
        screen.entryBox("거래처명")->setText("새상사");
        screen.entryBox("현장코드")->setText("H2");
        screen.entryBox("현장명")->setText("새현장");
        screen.entryBox("예정량")->setText("15");
        // Another station takes number 3 meanwhile: the stored number is told.
        st.plan(3);
        // Number 3 is taken by now, so the store moves on to 4. The operator is told, because the
        // screen had shown 3 until then.
        st.prompter.yes();
        screen.registerClicked();
        QCOMPARE(st.prompter.last().text, status::storedUnderText(4));
        QCOMPARE(st.one("select saho, ye from yejung where code = 4 and 법인코드 = '105'"), QString("새상사|15.00"));
        // Plans 1 and 2, the other station's 3 and the new 4: the list is read again after the
        // store and picks up both additions.
        QCOMPARE(gridcells::rows(screen.planGrid()), 4);
        QCOMPARE(screen.entryBox("거래처명")->text(), QString());
    }

    void vehiclePanelRefresh()
    {
        ScreenStation st;
        StatusScreen screen(*st.ctx, false);
        // A waybill on a third car, stored behind the screen's back. The panel counts it after
        // refreshVehiclePanel reads again, 2 becoming 3.
        st.waybill(3, 2, "5.00", 0, 1, "105", 0, "1000", "9999");
        QVERIFY(st.shipment("insert into car (cno, name) values ('9999', '박기사')") == 1);
        screen.refreshVehiclePanel();
        QCOMPARE(screen.vehiclePanel()->countBox()->text(), QString("운행:  3대"));
    }

    void review()
    {
        ScreenStation st;
        // The picks further down open the client and vehicle dialogs by key, so the dialogs have
        // to be registered before the first double click.
        masterdata::registerDialogScreens(st.ctx->screens);
        for (const char* a : {"im_ger", "im_hyun"}) shell::openView(*st.ctx, *shell::viewByAlias(QString::fromUtf8(a)));
        QVERIFY(st.sales("insert into tovr110 (d11_code, d11_cname) values ('1001', '상사')") == 1);
        // Three more waybills of the day, one of them deleted: five in all.
        for (int n = 3; n <= 5; ++n) st.waybill(n, 1, "1.00", n == 4 ? 1 : 0, 1, "105", 0, QString("08%1").arg(n, 2, 10, QChar('0')));
        // The reprint buffer that a corrected-issue pick would write into.
        auto buffer = std::make_unique<tables::MemoryCursor>(
            tables::Structure{{"SCODE", tables::FieldType::Character, 10, 0}, {"SAHO", tables::FieldType::Character, 40, 0},
                              {"S_tel", tables::FieldType::Character, 20, 0}, {"S_GER", tables::FieldType::Character, 40, 0}});
        // The record must go in before the buffer is moved into the data area, because the local
        // pointer is empty after that. KEEP and 그대로 are marks that any write by a pick would
        // replace.
        buffer->appendRecord({{"SCODE", "KEEP"}, {"SAHO", "그대로"}});
        st.ctx->data().open(18, QStringLiteral("song3_prt"), std::move(buffer));
        // The status screen has to exist beneath the review: leaving the review rebuilds this
        // screen's vehicle panel, which the end of the slot checks.
        StatusScreen main(*st.ctx, false);

        ReviewScreen screen(*st.ctx);
        QCOMPARE(screen.box("Text24")->text(), QString("2026"));
        QCOMPARE(screen.box("Text6")->text(), QString("26"));
        QCOMPARE(gridcells::rows(screen.planGrid()), 3);  // every entity's plan of the range
        // Waybill 4 is deleted and still listed, so the review shows 1 to 5 whatever their status.
        QCOMPARE(gridcells::rows(screen.waybillGrid()), 5);
        QCOMPARE(screen.box("Text2")->text(), QString("  149.00"));
        // The shipped total comes from the plans' own figures, 10 + 0 + 0. Adding up the live
        // waybills would give 6 + 4 + 1 + 1 = 12.00.
        QCOMPARE(screen.box("Text3")->text(), QString("   10.00"));
        // 10 / 149 * 100 = 6.71, shown with one decimal.
        QCOMPARE(screen.box("Text5")->text(), QString("  6.7"));

        // Header 1 keeps the current waybill; header 3 goes to the first row.
        gridcells::setCurrent(screen.waybillGrid(), 2);
        tables::Cursor* song = st.ctx->data().area(status::kReviewWaybills);
        // The number is kept because a sort may move the record to another row, so comparing row
        // positions would not show whether the same waybill is still current.
        const int cono = song->integer(u"cono");
        screen.headerClicked(1);
        QCOMPARE(song->integer(u"cono"), cono);
        QCOMPARE(screen.markedColumn(), 1);
        screen.headerClicked(12);
        QCOMPARE(screen.markedColumn(), 12);
        QCOMPARE(gridcells::currentRow(screen.waybillGrid()), 0);

        // The row copy: "총 6 건" after five, nothing in the database.
        st.prompter.yes();
        screen.rowCopy();
        QCOMPARE(st.prompter.last().title, QString("레코드추가"));
        QCOMPARE(screen.box("Text1")->text(), QString("총 6 건"));
        QCOMPARE(gridcells::rows(screen.waybillGrid()), 6);
        // The copied row lives in the list's own table. The database still counts five, so a later
        // read would drop the copy.
        QCOMPARE(st.one("select count(*) from songjang"), QString("5"));

        // A client pick from column 3 only moves the client list; song3_prt stays.
        gridcells::setCurrent(screen.waybillGrid(), 0);
        // The handler runs while the dialog is open and presses its pick button as the operator
        // would. The cast gives null for another widget, and then nothing is pressed.
        st.modals.on(keys::clientDialog, [](QObject& w) {
            auto* d = qobject_cast<masterdata::ClientDialog*>(&w);
            if (d) d->pickButton()->click();
            return 0;
        });
        screen.waybillDoubleClicked(3);
        QCOMPARE(st.ctx->state.수정발행, 1);
        QCOMPARE(st.ctx->state.임의발행, 0);
        QVERIFY(!st.ctx->dialogs.selectOnly);
        // The buffer is fetched again through the data areas, as its ownership went there, and put
        // on its first record before the marks are compared.
        tables::Cursor* b = st.ctx->data().area(QStringLiteral("song3_prt"));
        b->goTop();
        QCOMPARE(b->trimmed(u"SCODE"), QString("KEEP"));
        QCOMPARE(b->trimmed(u"SAHO"), QString("그대로"));

        // The car pick opens at the car's record.
        st.modals.on(keys::vehicleDialog, [](QObject&) { return 0; });
        screen.waybillDoubleClicked(8);
        QCOMPARE(st.ctx->state.look_code.trimmed(), song->trimmed(u"cno"));
        // Record numbers begin at 1, so this shows that the car was found in the register.
        QVERIFY(st.ctx->state.car_recno >= 1);

        // A to-date before the from-date: empty lists and "  0.0".
        screen.box("Text6")->setText("25");
        // The range now runs from the 26th to the 25th. With nothing planned the rate is a fixed
        // 0.0, as there is nothing to divide by.
        screen.toBoxLeft();
        QCOMPARE(gridcells::rows(screen.planGrid()), 0);
        QCOMPARE(gridcells::rows(screen.waybillGrid()), 0);
        QCOMPARE(screen.box("Text5")->text(), QString("  0.0"));
        QCOMPARE(screen.box("Text2")->text(), QString("    0.00"));
        // No calendar date: told, nothing rebuilt.
        screen.box("Text6")->setText("32");
        screen.toBoxLeft();
        QCOMPARE(st.prompter.last().text, status::kReviewBadDate);

        // The exit rebuilds the status screen's vehicle panel.
        st.waybill(9, 2, "5.00", 0, 1, "105", 0, "1000", "9999");
        QVERIFY(st.shipment("insert into car (cno, name) values ('9999', '박기사')") == 1);
        // Set to busy on purpose, so that the 0 after the exit is seen to come from the exit.
        st.ctx->state.work = 1;
        st.prompter.yes();
        screen.exitClicked();
        QCOMPARE(st.prompter.last().text, QString("지난 일자 출하 확인\r\n 종료하시겠습니까?"));
        QCOMPARE(st.ctx->state.work, 0);
        QCOMPARE(main.vehiclePanel()->countBox()->text(), QString("운행:  3대"));
    }

    void firstTruckStoredBeforeATick()
    {
        ScreenStation st;
        StatusScreen screen(*st.ctx, false);
        QVERIFY(gridcells::edit(screen.planGrid(), 0, StatusScreen::ColFirst, "07:30"));
        // A tick reads the plans again. The typed time survives that because the edit had already
        // stored it; a value held just in the grid would be lost here.
        QVERIFY(!screen.tick().skipped);
        QCOMPARE(st.one("select jagup from yejung where code = 1 and 법인코드 = '105'"), QString("07:30"));
        QCOMPARE(gridcells::cell(screen.planGrid(), 0, StatusScreen::ColFirst), QString("07:30"));
    }

    void changingTheDate()
    {
        ScreenStation st;
        StatusScreen screen(*st.ctx, false);
        screen.stepDay(-1);
        QCOMPARE(st.ctx->state.yydate, QString("2026.12.25"));
        QCOMPARE(screen.box("txtWorkDate")->text(), QString("2026.12.25 자료 보기"));
        QCOMPARE(gridcells::rows(screen.planGrid()), 0);
        QCOMPARE(gridcells::rows(screen.waybillGrid()), 0);
        // No plans on the 25th: the totals go back to zero, and so does the rate, instead of
        // keeping the figures of the 26th.
        QCOMPARE(screen.box("Text3")->text(), QString("   0.00"));
        QCOMPARE(screen.box("Text7")->text(), QString("  0.00"));
        // The date is typed without the words that follow it in the box. Leaving the box accepts
        // that and puts the words back.
        screen.box("txtWorkDate")->setText("2026.12.26");
        screen.workDateLeft();
        QCOMPARE(screen.box("txtWorkDate")->text(), QString("2026.12.26 자료 보기"));
        QCOMPARE(gridcells::rows(screen.planGrid()), 2);
        QCOMPARE(screen.box("Text4")->text(), QString("  10.00"));
        // No calendar date: told, the day stays.
        screen.box("txtWorkDate")->setText("2026.13.40 자료 보기");
        // Month 13 is refused before anything is changed, so the day in the state stays and the
        // box is rewritten from it.
        screen.workDateLeft();
        QCOMPARE(st.prompter.last().text, status::kBadDate);
        QCOMPARE(st.ctx->state.yydate, QString("2026.12.26"));
        QCOMPARE(screen.box("txtWorkDate")->text(), QString("2026.12.26 자료 보기"));
    }

    void headersAndPicks()
    {
        ScreenStation st;
        masterdata::registerDialogScreens(st.ctx->screens);
        for (const char* a : {"im_ger", "im_hyun"}) shell::openView(*st.ctx, *shell::viewByAlias(QString::fromUtf8(a)));
        QVERIFY(st.sales("insert into tovr140 (d14_code, d14_name) values ('0100', '밀입도'), ('0200', '표층용')") == 1);
        QVERIFY(st.sales("insert into tovr110 (d11_code, d11_cname) values ('1001', '상사'), ('1002', '한빛')") == 1);
        StatusScreen screen(*st.ctx, false);
        // The head value is copied while the dialog is open, since that is when the dialog would
        // use it. The -1 would remain if the dialog never opened.
        int head = -1;
        st.modals.on(keys::clientDialog, [&](QObject&) {
            head = st.ctx->state.head;
            return 0;
        });
        screen.headerDoubleClicked(StatusScreen::ColClient);
        QCOMPARE(head, 10);
        QVERIFY(st.ctx->state.isediting);

        // The product pick by name: the list of the names holding the text.
        st.ctx->state.work = 1;
        // 표층 is contained in 표층용 and not in 밀입도, so the list offers one product. The answer 0 is
        // the position of the chosen line.
        screen.entryBox("규격명")->setText("표층");
        st.prompter.answer(0);
        screen.productPick(true);
        QCOMPARE(st.prompter.last().title, QString(" > 배합 자료  < "));
        QCOMPARE(st.prompter.last().options, QStringList{"0200|표층용"});
        QCOMPARE(screen.entryBox("규격코드")->text(), QString("0200"));
        QCOMPARE(screen.entryBox("규격명")->text(), QString("표층용"));
        QCOMPARE(st.ctx->state.work, 0);

        // Enter in the client-name box: the client search, the boxes take the choice.
        screen.show();
        // Focus events reach a widget in an active window. Without the wait, setFocus might not
        // set the work flag or direct the key press to the box.
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.entryBox("거래처명")->setFocus();
        QCOMPARE(st.ctx->state.work, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(screen.entryBox("거래처명")));
        screen.entryBox("거래처명")->setText("상");
        bool listed = false;
        // The pick list stands in for browse1: the search found one client, left current.
        st.ctx->screens.add(keys::pickList("browse1"), [&](AppContext& c) {
            tables::Cursor* found = c.data().area(QStringLiteral("im_ger"));
            listed = found && found->visibleCount() == 1;
            if (found) found->goTop();
        });
        QTest::keyClick(screen.entryBox("거래처명"), Qt::Key_Return);
        QVERIFY(listed);
        QCOMPARE(screen.entryBox("거래처코드")->text(), QString("1001"));
        QCOMPARE(screen.entryBox("거래처명")->text(), QString("상사"));

        // Enter on a client cell names the client in the message line.
        gridcells::setCurrent(screen.planGrid(), 0, StatusScreen::ColClient);
        screen.cellEnter(StatusScreen::ColClient);
        QCOMPARE(screen.Text27(), QString("1001상사(1001)"));
    }

    void deletingAndAFailedRead()
    {
        ScreenStation st;
        StatusScreen screen(*st.ctx, false);
        // Plan 1 has shipments: two questions, then the totals drawn again.
        gridcells::setCurrent(screen.planGrid(), 0, StatusScreen::ColNo);
        // A plan with shipments asks a second time, so two answers are queued. Plan 2 further down
        // has none and needs one.
        st.prompter.yes().yes();
        screen.deleteClicked();
        QCOMPARE(st.prompter.last().text, QString("삭제 완료!"));
        QCOMPARE(st.one("select count(*) from yejung where 법인코드 = '105'"), QString("1"));
        QCOMPARE(gridcells::rows(screen.planGrid()), 1);
        QCOMPARE(screen.box("Text3")->text(), QString("  20.00"));
        QCOMPARE(screen.box("Text4")->text(), QString("   0.00"));
        // Gone meanwhile at another station: the landed notice, nothing else changes.
        QCOMPARE(st.shipment("delete from yejung where 법인코드 = '105'"), 1);
        st.prompter.yes();
        screen.deleteClicked();
        QCOMPARE(st.prompter.last().text, QString("삭제할 예정이 없습니다."));
        // The one plan left is entity 179's number 2. Deleting plans of entity 105 must not reach
        // it although the numbers are the same.
        QCOMPARE(st.one("select count(*) from yejung"), QString("1"));

        // A failed re-read keeps what is shown and says so.
        screen.stepDay(0);
        // The same day was just read again, so this is the figure on the screen right before the
        // connection is cut.
        const QString planned = screen.box("Text3")->text();
        st.ctx->sql().disconnect(st.ctx->state.nhnd1);
        QVERIFY(screen.tick().readFailed);
        QCOMPARE(screen.Text27(), QString("출하 자료를 읽을 수 없습니다."));
        QCOMPARE(screen.box("Text3")->text(), planned);
        // Asking for the totals directly also needs the lost connection, and it too must leave the
        // shown figure alone.
        screen.tot_yejung();
        QCOMPARE(screen.box("Text3")->text(), planned);
    }

    void closing()
    {
        ScreenStation st;
        StatusScreen screen(*st.ctx, false);
        // A value that the exit clears. It shows that No leaves the state as it was and that Yes
        // tidies up.
        st.ctx->state.look_code = "X";
        st.prompter.no();
        screen.quit();
        QCOMPARE(st.prompter.last().title, QString("종료 확인"));
        QCOMPARE(st.prompter.last().text, QString("Pellan아스콘 현황 프로그램을 \r\n종료하시겠습니까?"));
        QCOMPARE(screen.result(), 0);
        QCOMPARE(st.ctx->state.look_code, QString("X"));
        st.prompter.yes();
        screen.quit();
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        QVERIFY(st.ctx->state.look_code.isEmpty());
    }

    void reviewRate()
    {
        QCOMPARE(status::reviewRate(Decimal(30, 0), Decimal(10, 0)), QString(" 33.3"));
        // Nothing shipped gives 0.0, and the next case, nothing planned, gives the same without
        // dividing by zero.
        QCOMPARE(status::reviewRate(Decimal(30, 0), Decimal()), QString("  0.0"));
        QCOMPARE(status::reviewRate(Decimal(), Decimal(5, 0)), QString("  0.0"));
        // 20 shipped of 1 planned is 2000 percent. The text grows beyond its usual five characters
        // and is not cut or capped.
        QCOMPARE(status::reviewRate(Decimal(1, 0), Decimal(20, 0)), QString("2000.0"));
        // The amount is 12345678 with two decimals. It needs nine characters where the totals
        // above take eight, and it too is shown whole.
        QCOMPARE(status::totalText(Decimal(12345678, 2)), QString("123456.78"));
        QCOMPARE(status::rowCountText(1234), QString("총 1,234 건"));
        QVERIFY(!status::formDate(2026, 2, 30));
    }
};

// Makes the main function with the application object the widgets need. The moc include after it
// is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(StatusScreenTest)
#include "tst_statusscreen.moc"

// The console's small panels: the queue-move panel b_change (hidden on the console as
// b_change1), the waybill grid panel _grid_ini and the delivery-order list 주문.
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "readymix/Console.h"
#include "readymix/PastDay.h"
#include "readymix/Queue.h"
#include "readymix/screens/ConsolePanels.h"
#include "readymix/screens/ReadymixConsole.h"
#include "shell/LocalTables.h"

#include "readymix/RecordingPort.h"
#include "support/ContextFixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using readymix::QueueMovePanel;

namespace {

using Port = RecordingPort;

// Plan numbers of a queue's 12 rows and their printed flags ("code*" when printed).
QStringList queueOf(AppContext& ctx, int unit)
{
    // The readymix:: prefix is required: without it the name would find this helper itself.
    // Reading moves the queue's cursor and leaves it on the last row, so a caller that needs a
    // certain row must go to it again.
    tables::Cursor& q = *readymix::queueOf(ctx, unit);
    QStringList out;
    for (int r = 1; r <= readymix::kQueueRows; ++r) {
        q.go(r);
        // The printed mark comes from the program state and not from the queue row, so the text
        // shows whether the two still match. A printed row with plan 11 gives "11*", and an empty
        // row gives "0".
        out << QString::number(q.integer(u"code")) + (readymix::printed(ctx.state, unit, r) ? QStringLiteral("*") : QString());
    }
    return out;
}

// Writes the codes into the rows from 1 on and leaves later rows and the printed flags alone. Rows
// count from 1 and the list from 0, hence codes[r - 1]; the list must not be longer than the
// queue.
void fill(AppContext& ctx, int unit, const QList<int>& codes)
{
    tables::Cursor& q = *readymix::queueOf(ctx, unit);
    for (int r = 1; r <= codes.size(); ++r) {
        q.go(r);
        q.replace(u"code", codes[r - 1]);
        q.replace(u"lube", QStringLiteral("1.00"));
    }
}

}  // namespace

class ConsolePanelsTest : public QObject {
    Q_OBJECT

private slots:
    void queueMovePanelPositionsAndArrows()
    {
        QWidget host;
        QStringList pressed;
        auto* panel = new QueueMovePanel([&](const QString& b) { pressed << b; }, &host);
        host.show();
        QComboBox* combo = panel->combo();
        // The twenty positions cover both units in one run: 1 to 10 are unit 1's slots and 11 to
        // 20 are unit 2's. Single digits are padded to two characters, so the first entry is " 1".
        QCOMPARE(combo->count(), 20);
        QCOMPARE(combo->itemText(0), QStringLiteral(" 1"));
        QCOMPARE(combo->itemText(19), QStringLiteral("20"));
        QCOMPARE(panel->text2()->text(), QStringLiteral("0번을"));
        QCOMPARE(panel->oldPosition(), 0);
        panel->setOldPosition(13);
        QCOMPARE(panel->oldPosition(), 13);
        // The position is the combo index plus one, so index 4 means position 5.
        combo->setCurrentIndex(4);
        QCOMPARE(panel->newPosition(), 5);

        QPushButton* move = panel->button(QStringLiteral("Command1"));
        QPushButton* del = panel->button(QStringLiteral("Command2"));
        // Focus is given only inside an active window and may arrive late, so the window is
        // activated first and the focus checks are retried.
        QApplication::setActiveWindow(&host);
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        QVERIFY(!panel->lastKey());  // entering Combo1 clears the flag
        // The arrow keys move the focus round a ring instead of working inside the control. Down
        // leads from the combo to Command1, Left from Command2 to Command1, Right from Command2 to
        // the combo, and Up from the combo back to Command2.
        QTest::keyClick(combo, Qt::Key_Down);
        QTRY_VERIFY(move->hasFocus());
        QVERIFY(panel->lastKey());
        del->setFocus();
        QTest::keyClick(del, Qt::Key_Left);
        QTRY_VERIFY(move->hasFocus());
        del->setFocus();
        QTest::keyClick(del, Qt::Key_Right);
        QTRY_VERIFY(combo->hasFocus());
        QTest::keyClick(combo, Qt::Key_Up);
        QTRY_VERIFY(del->hasFocus());

        // The panel only reports the name of the button pressed; the callback given to it decides
        // what happens. That lets it be tested here without any queue.
        for (const char* b : {"Command1", "Command2", "Command3"}) panel->button(QString::fromLatin1(b))->click();
        QCOMPARE(pressed, QStringList({"Command1", "Command2", "Command3"}));
    }

    void consoleMovesQueueRowsWithTheirFlags()
    {
        testsupport::ContextFixture st(Edition::ReadyMix);
        AppContext& ctx = *st.ctx;
        ctx.state.bpan = QStringLiteral("2");
        shell::ensureLocalTables(ctx.folder);
        for (const readymix::LoadStep& step : readymix::consoleLoadSteps(ctx, st.clock.today())) step.run();
        // The console is handed pointers to the two ports, so they are declared before it and
        // destroyed after it.
        Port p1, p2;
        readymix::ReadymixConsole c(ctx, {&p1, &p2}, false);
        QueueMovePanel* panel = c.queueMovePanel();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QStringLiteral("b_change1"));
        QVERIFY(panel->isHidden());
        QVERIFY(c.findChild<QPushButton*>(QStringLiteral("Command6"))->isHidden());

        fill(ctx, 1, {11, 12, 13, 14, 15});
        fill(ctx, 2, {21, 22});
        // The flag list counts from 0 while slots count from 1, so [0] belongs to slot 1 and [3]
        // to slot 4. The flags lie outside the queue rows, so a move has to carry them along
        // separately.
        readymix::printedFlags(ctx.state, 1)[0] = true;  // slot 1 issued
        readymix::printedFlags(ctx.state, 1)[3] = true;  // and slot 4

        // Within unit 1: slot 1 to slot 3, the rows between move up.
        panel->setOldPosition(1);
        // Index 2 is position 3. Order 11 goes there with its flag, 12 and 13 each move up one
        // without gaining it, and 14 beyond the range keeps its own.
        panel->combo()->setCurrentIndex(2);
        panel->button(QStringLiteral("Command1"))->click();
        QCOMPARE(queueOf(ctx, 1).mid(0, 6), QStringList({"12", "13", "11*", "14*", "15", "0"}));
        QVERIFY(panel->isHidden());

        // Unit 1's slot 4 to unit 2's slot 1 (position 11).
        panel->setOldPosition(4);
        // Index 10 is position 11. Unit 1 closes the gap, so 15 moves up to slot 4, while unit 2
        // opens its first slot and pushes 21 and 22 down. The flag crosses to the other unit with
        // order 14.
        panel->combo()->setCurrentIndex(10);
        panel->button(QStringLiteral("Command1"))->click();
        QCOMPARE(queueOf(ctx, 1).mid(0, 5), QStringList({"12", "13", "11*", "15", "0"}));
        QCOMPARE(queueOf(ctx, 2).mid(0, 4), QStringList({"14*", "21", "22", "0"}));

        // Delete asks first; No keeps the row, and 취소 changes nothing.
        panel->setOldPosition(12);
        st.prompter.no();
        panel->button(QStringLiteral("Command2"))->click();
        QCOMPARE(st.prompter.shown().last().text, QStringLiteral("2호기 2 번 생산 자료를 삭제합니까?"));
        panel->button(QStringLiteral("Command3"))->click();
        QCOMPARE(queueOf(ctx, 2).mid(0, 4), QStringList({"14*", "21", "22", "0"}));
        st.prompter.yes();
        // The position is not set again, so the panel must still hold 12 after the refusal and the
        // cancel. Order 21 goes, 22 moves up, and the printed mark stays on 14.
        panel->button(QStringLiteral("Command2"))->click();
        QCOMPARE(queueOf(ctx, 2).mid(0, 3), QStringList({"14*", "22", "0"}));
    }

    void orderListHandsTheOrderToThePlanPanel()
    {
        QWidget host;
        auto* planPanel = new QWidget(&host);
        // The list panel is given only the host and a callback, so it reaches the plan panel's
        // controls by their object names. Renaming yej_input1, Text43 or Command2 would break the
        // hand-over.
        planPanel->setObjectName(QStringLiteral("yej_input1"));
        auto* text43 = new QLineEdit(QStringLiteral("old pour"), planPanel);
        text43->setObjectName(QStringLiteral("Text43"));
        auto* command2 = new QPushButton(QStringLiteral("저장"), planPanel);
        command2->setObjectName(QStringLiteral("Command2"));
        QList<readymix::DeliveryOrder> chosen;
        auto* panel = new readymix::OrderListPanel([&](const readymix::DeliveryOrder& o) { chosen << o; }, &host);
        tables::MemoryCursor jumun({{"deli_ymd", tables::FieldType::Character, 10, 0},
                                    {"deli_seq", tables::FieldType::Numeric, 4, 0},
                                    {"gubun", tables::FieldType::Character, 1, 0},
                                    {"scode", tables::FieldType::Character, 6, 0},
                                    {"tasul_cd", tables::FieldType::Character, 4, 0},
                                    {"tasul_nm", tables::FieldType::Character, 20, 0},
                                    {"memo", tables::FieldType::Character, 20, 0}});
        // The two orders share date and client and differ in number and pour name. The second has
        // an empty pour name, which lets the test see the old text being cleared.
        jumun.appendRow({"2026.12.26", 3, "1", "100085", "T1", "기초 타설", ""});
        jumun.appendRow({"2026.12.26", 7, "1", "100085", "", "", ""});
        jumun.goTop();
        panel->setOrders(&jumun);
        QCOMPARE(panel->model()->columnCount(), 6);
        QCOMPARE(panel->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Header1"));
        host.show();
        QApplication::setActiveWindow(&host);

        panel->grid()->setCurrentIndex(panel->model()->index(1, 0));
        // Both panels have a button called Command2, so the search starts at the list panel and
        // not at the host. Row 1 is the second order, number 7.
        panel->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0].seq, 7);
        QCOMPARE(chosen[0].scode, QStringLiteral("100085"));
        QCOMPARE(chosen[0].date, QStringLiteral("2026.12.26"));
        QCOMPARE(text43->text(), QString());  // an empty pour name writes an empty text
        QVERIFY(panel->isHidden());
        // After the hand-over the focus lands on the plan panel's save button, so the user can go
        // straight on. The host has to be the active window for this.
        QTRY_VERIFY(command2->hasFocus());

        // 취소: nothing handed on, Text43 as it was.
        text43->setText(QStringLiteral("kept"));
        panel->show();
        panel->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(text43->text(), QStringLiteral("kept"));
        QVERIFY(panel->isHidden());
    }

    void waybillGridPanelLaysOutTheFullLayout()
    {
        testsupport::ContextFixture st(Edition::ReadyMix);
        AppContext& ctx = *st.ctx;
        shell::ensureLocalTables(ctx.folder);
        readymix::openPastDayTables(ctx);
        // This load comes before the copy's area is dereferenced below; the rows the test works
        // with are then appended by hand.
        readymix::loadPastWaybills(ctx, QDate(), 0, 9);
        tables::Cursor& w = *ctx.data().area(readymix::kWaybillCopyAlias);
        // The numbers are out of order on purpose. The last row appended is 2, which start() must
        // make current, and sorting must bring 1 to the top.
        for (int cono : {3, 1, 2}) {
            w.appendBlank();
            w.replace(u"cono", cono);
            w.replace(u"saho", QStringLiteral("한국건설"));
        }
        QWidget host;
        host.resize(1100, 400);
        readymix::WaybillGridPanel panel(ctx, &host);
        panel.start();
        const readymix::ResolvedGrid& g = panel.layout();
        QCOMPARE(g.columns.size(), 20);
        QCOMPARE(panel.model()->headerData(0, Qt::Horizontal).toString().trimmed(), QStringLiteral("송장No"));
        // Each caption shows its own field: 거래처 the client name, 시간 the time.
        for (int c = 0; c < g.columns.size(); ++c) {
            if (g.columns[c].caption.trimmed() == u"거래처") QCOMPARE(g.columns[c].field.toLower(), QStringLiteral("saho"));
            if (g.columns[c].caption.trimmed() == u"시간") QCOMPARE(g.columns[c].field.toLower(), QStringLiteral("time"));
        }
        QCOMPARE(g.columns[5].mask, QStringLiteral("99-xxxx-xxxx"));
        QCOMPARE(panel.x(), 2);
        // The six extra pixels are a margin of three on each side of the grid, which is why the
        // grid itself starts at x = 3.
        QCOMPARE(panel.width(), g.gridWidth + 6);
        QCOMPARE(panel.grid()->x(), 3);
        QCOMPARE(w.integer(u"cono"), 2);  // the last row is current

        // A click on the first header sorts by waybill number and notes the column as Column1,
        // counted from 1. The top row changes from 3 to 1, but the cursor has to stay on waybill 2
        // although its place in the view may change.
        panel.headerClicked(0);
        QCOMPARE(ctx.state.old_colm, QStringLiteral("Column1"));
        QCOMPARE(panel.model()->index(0, 0).data().toString().trimmed(), QStringLiteral("1"));
        QCOMPARE(w.integer(u"cono"), 2);  // still the same row
    }
};

QTEST_MAIN(ConsolePanelsTest)
#include "tst_console_panels.moc"

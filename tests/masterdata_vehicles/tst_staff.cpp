/*
 * Tests the sales staff register, the store functions under it and the look_sales pick list. A
 * test adds staff through the fixture, opens the register, fills its boxes or moves its list,
 * queues the answer to the coming question and clicks a button; it then compares the messages
 * shown with the rows left in tovr150. The list and the boxes are linked one way: moving in the
 * list loads the boxes, while text in the boxes reaches the table only through a button.
 */
#include "support/GridCells.h"
#include "VehicleFixture.h"

#include "masterdata/screens/PickListDialog.h"
#include "platform/ui/QtPrompter.h"

#include "support/NextModal.h"

#include <QDialog>
#include <QLineEdit>

#include "masterdata/screens/SalesStaffRegister.h"
#include "masterdata/screens/RegisterWidgets.h"
#include "masterdata/screens/TextBox.h"

#include <QPushButton>

using namespace masterdata;

class StaffTests : public QObject {
    Q_OBJECT
private slots:
    // The proposal is the highest code plus one, padded to three digits, whatever the order of
    // entry: 003, 009, 001 give 010. With no staff it is 002. After 999 no three-digit code is
    // left, so the typed "ab" stays.
    void nextCodeProposal_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("no staff") << QStringList{} << "002";
        QTest::newRow("001 to 009") << QStringList{"003", "009", "001"} << "010";
        QTest::newRow("highest by code") << QStringList{"120", "099"} << "121";
        QTest::newRow("no successor of 999") << QStringList{"999"} << "ab";
    }
    void nextCodeProposal()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, proposal);
        VehicleFixture f;
        for (const QString& c : codes) f.addStaff(c, "담당" + c);
        SalesStaffRegister s(*f.ctx);
        gridcells::test(s.grid());
        s.codeBox()->setText("ab");
        s.nameBox()->setText("이름");
        s.remarkBox()->setText("비고");
        // Enter in the code box replaces its text with the proposal; the name and remark already
        // typed must survive.
        QTest::keyClick(s.codeBox(), Qt::Key_Return);
        QCOMPARE(s.codeBox()->text(), proposal);
        QCOMPARE(s.nameBox()->text(), QString("이름"));
        QCOMPARE(s.remarkBox()->text(), QString("비고"));
        QCOMPARE(f.ctx->data().areaOf("sales"), 155);
    }

    // Codes are compared whole: "1" is new although "12" begins with it. A successful entry shows
    // the question and no further message, and the name is stored without its outer blanks.
    void registration()
    {
        VehicleFixture f;
        f.addStaff("12", "김영업");
        SalesStaffRegister s(*f.ctx);
        gridcells::test(s.grid());
        QCOMPARE(f.ctx->state.finame, QString("SALES"));
        QCOMPARE(f.ctx->state.now_recno, 1);
        s.codeBox()->setText("1");
        s.nameBox()->setText(" 박영업 ");
        f.prompter.yes();
        s.button("등록")->click();
        QCOMPARE(f.prompter.shown()[0].title, QString("삭제 확인"));
        QCOMPARE(f.prompter.shown()[0].text, QString("1[박영업] 를 입력 합니까?"));
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.staff("d15_code, d15_name"), (QStringList{"1|박영업", "12|김영업"}));
        QCOMPARE(gridcells::cell(s.grid(), gridcells::currentRow(s.grid()), 0), QString("1"));
        // The added row becomes the marked one: now_recno goes from 1 to 2, and the list's current
        // row holds code 1.
        QCOMPARE(f.ctx->state.now_recno, 2);

        f.prompter.clear();
        s.codeBox()->setText("12");
        // Yes does not help against a taken code: "12" is refused, and after the No for "5" there
        // are still two rows.
        f.prompter.yes();
        s.button("등록")->click();
        QCOMPARE(f.prompter.last().text, QString("기존 데이타가 있읍니다!"));
        f.prompter.clear();
        s.codeBox()->setText("5");
        f.prompter.no();
        s.button("등록")->click();
        QCOMPARE(f.staff().size(), 2);
    }

    // The box texts replace name and remark in the row whose code is in the code box. The employee
    // number S-77 must outlive the change.
    void modificationKeepsTheEmployeeNumber()
    {
        VehicleFixture f;
        f.addStaff("001", "김영업", "S-77", "전");
        f.addStaff("002", "이영업", "S-78", "");
        SalesStaffRegister s(*f.ctx);
        gridcells::test(s.grid());
        gridcells::setCurrent(s.grid(), 1, 0);
        // The highlight leaves row 0 and comes back, so the boxes have to follow the move and
        // cannot just keep what the opening put there.
        gridcells::setCurrent(s.grid(), 0, 0);
        QCOMPARE(s.nameBox()->text(), QString("김영업"));
        s.nameBox()->setText("김영수");
        f.prompter.yes();
        s.button("수정")->click();
        QCOMPARE(f.prompter.shown()[0].title, QString("삭제 확인"));
        QCOMPARE(f.prompter.shown()[0].text, QString("001를 수정 합니까?"));
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.staff(), (QStringList{"001|김영수|S-77|전", "002|이영업|S-78|"}));

        // A code that no row has adds a row; the marked row keeps its code.
        s.codeBox()->setText("007");
        f.prompter.yes();
        s.button("수정")->click();
        // 007 takes the name still standing in the box and gets an empty employee number; 001 is
        // untouched.
        QCOMPARE(f.staff("d15_code, d15_name, d15_swno"), (QStringList{"001|김영수|S-77", "002|이영업|S-78", "007|김영수|"}));

        f.prompter.clear();
        s.codeBox()->clear();
        s.button("수정")->click();
        QCOMPARE(f.prompter.last().text, QString("담당자코드를 입력 하세요!"));
    }

    void modificationFindsTheCodeAsRegistrationDoes()
    {
        VehicleFixture f;
        f.addStaff("12", "김영업", "S-1");
        // Registration calls " 12" taken; a modification must not add it beside "12".
        QCOMPARE(insertStaff(*f.ctx, " 12", "x", ""), StoreResult::Duplicate);
        // The row is found with blanks ignored and keeps its stored code "12"; name and remark
        // change, S-1 stays.
        QCOMPARE(updateStaff(*f.ctx, " 12", "박영업", "비고"), StoreResult::Done);
        QCOMPARE(f.staff(), QStringList{"12|박영업|S-1|비고"});
    }

    void failedStoreIsReported()
    {
        VehicleFixture f;
        SalesStaffRegister s(*f.ctx);
        gridcells::test(s.grid());
        // Dropped after the register has opened, so its first reading succeeds and the store is
        // what fails.
        QCOMPARE(f.sales("drop table tovr150"), 1);
        s.codeBox()->setText("001");
        f.prompter.yes();
        s.button("수정")->click();
        QCOMPARE(f.prompter.last().text, QString("입력 실패!"));
    }

    // This register deletes by the code in the box, compared whole after trimming, and not by the
    // highlighted row.
    void deletion()
    {
        VehicleFixture f;
        f.addStaff("001", "가");
        f.addStaff("002", "나");
        SalesStaffRegister s(*f.ctx);
        gridcells::test(s.grid());
        QCOMPARE(s.codeBox()->text(), QString("001"));  // the marked row, shown at opening
        // A code not in the list, or only the start of one, does nothing: no question,
        // nothing deleted, whatever row is highlighted.
        gridcells::setCurrent(s.grid(), 1, 0);
        QCOMPARE(s.codeBox()->text(), QString("002"));
        // "00" begins both codes, "009" belongs to nobody and the last is empty; each time row 002
        // is highlighted and must survive.
        for (const char* typed : {"00", "009", ""}) {
            s.codeBox()->setText(typed);
            s.button("삭제")->click();
            QVERIFY(f.prompter.shown().isEmpty());
            QCOMPARE(f.staff("d15_code"), (QStringList{"001", "002"}));
        }
        // The row of the typed code is deleted, not the highlighted one.
        gridcells::setCurrent(s.grid(), 0, 0);
        s.codeBox()->setText(" 002 ");
        f.prompter.yes();
        s.button("삭제")->click();
        QCOMPARE(f.prompter.shown()[0].text, QString("[002]을 삭제 합니까?"));
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.staff("d15_code"), QStringList{"001"});
        QCOMPARE(s.codeBox()->text(), QString("001"));

        // Deleted meanwhile by another station.
        f.prompter.clear();
        // The list still shows 001, so the question is asked; the delete then meets no row and the
        // message says so.
        QCOMPARE(f.sales("delete from tovr150"), 1);
        f.prompter.yes();
        s.codeBox()->setText("001");
        s.button("삭제")->click();
        QCOMPARE(f.prompter.last().text, QString("삭제된 자료가 없습니다!"));
    }

    // A value typed into a list cell reaches the boxes when the cell moves; the code cell takes none.
    void typedCellReachesTheBoxes()
    {
        VehicleFixture f;
        f.addStaff("001", "가");
        SalesStaffRegister s(*f.ctx);
        gridcells::test(s.grid());
        gridcells::setCurrent(s.grid(), 0, 1);
        QVERIFY(!gridcells::edit(s.grid(), 0, 0, "999"));
        QVERIFY(gridcells::edit(s.grid(), 0, 1, "나다"));
        // A move within the same row is enough to reload the boxes with the typed name.
        gridcells::setCurrent(s.grid(), 0, 3);
        QCOMPARE(s.nameBox()->text(), QString("나다"));
        QCOMPARE(s.codeBox()->text(), QString("001"));
    }

    // One column at a time is bold, header and cells alike; -1 means none. Clicking column 0 takes
    // the mark away from column 2. The code cell cannot be edited, the name cell can.
    void headerHighlightMoves()
    {
        VehicleFixture f;
        f.addStaff("001", "가");
        SalesStaffRegister s(*f.ctx);
        gridcells::test(s.grid());
        QCOMPARE(s.highlightedColumn(), -1);
        s.headerClicked(2);
        QVERIFY(gridcells::headerFont(s.grid(), 2).bold());
        s.headerClicked(0);
        QVERIFY(!gridcells::headerFont(s.grid(), 2).bold());
        QVERIFY(gridcells::font(s.grid(), 0, 0).bold());
        QVERIFY(!(gridcells::flags(s.grid(), 0, 0) & Qt::ItemIsEditable));
        QVERIFY(gridcells::flags(s.grid(), 0, 1) & Qt::ItemIsEditable);
    }

    void lookSalesOpensBesideTheControl()
    {
        // Pixels become whole cells 6 wide and 12 high, rounded down: 120 / 6 and 125 / 6 both
        // give 20, as do 240 / 12 and 251 / 12.
        QCOMPARE(lookSalesCell(120, 240), QPoint(20, 20));
        QCOMPARE(lookSalesCell(125, 251), QPoint(20, 20));
        // The real window: a control at 125, 251 of a screen inside a main window at 40, 30.
        VehicleFixture f;
        f.addStaff("010", "가");
        QWidget main;
        main.setGeometry(40, 30, 1200, 900);
        QDialog screen(&main);
        screen.setGeometry(300, 200, 600, 500);
        auto* control = new QLineEdit(&screen);
        control->setGeometry(125, 251, 80, 20);
        // The fixture's prompter opens no window, so the real one is put in to measure where the
        // list appears.
        QtPrompter real;
        f.ctx->setPrompter(real);
        QRect seen;
        // Set up before look_sales, which does not return until the list is closed.
        testsupport::acceptNextModal(seen);
        look_sales(*f.ctx, "", 0, controlPlace(control));
        // The place counts from the main window at 40, 30, not from the screen at 300, 200: 40 +
        // 120 = 160 across and 30 + 240 = 270 down.
        QCOMPARE(seen, QRect(40 + 20 * 6, 30 + 20 * 12, 300, 120));
    }

    void lookSalesLeavesTheChoiceCurrent_data()
    {
        QTest::addColumn<QString>("lookCode");
        QTest::addColumn<int>("answer");  // -1: closed without a choice
        QTest::addColumn<QString>("chosen");
        QTest::newRow("start on the code, pick the third") << "02" << 2 << "030";
        QTest::newRow("closing chooses the starting row") << "03" << -1 << "030";
        QTest::newRow("empty code starts on the first") << "" << -1 << "010";
    }
    // The choice is handed back through the cursor: afterwards the sales area is the current one
    // and stands on the chosen row. The answer is a row index, so 2 means 030, while -1 leaves the
    // row that the code prefix found, or the first for an empty code.
    void lookSalesLeavesTheChoiceCurrent()
    {
        QFETCH(QString, lookCode);
        QFETCH(int, answer);
        QFETCH(QString, chosen);
        VehicleFixture f;
        f.addStaff("010", "가");
        f.addStaff("020", "나");
        f.addStaff("030", "다");
        f.prompter.answer(answer);
        look_sales(*f.ctx, lookCode, 0, ControlPlace{});
        const auto& shown = f.prompter.last();
        QCOMPARE(shown.kind, QString("pick"));
        QCOMPARE(shown.title, QString(">  담 당 자 자료  <"));
        QCOMPARE(f.ctx->data().current()->trimmed(u"d15_code"), chosen);
        QCOMPARE(f.ctx->data().aliasOf(f.ctx->data().currentArea()).toLower(), QString("sales"));
    }
};

QTEST_MAIN(StaffTests)
#include "tst_staff.moc"

/*
 * Drives the driver list screen through its boxes, buttons and grid against an embedded car table,
 * and checks the outcome in the prompts shown, the screen's own contents and the stored rows. Car
 * rows go in before the screen is built, because the list is filled at opening; a later change
 * made straight in the table stands for another station's work. The answer to a question is queued
 * before the button click, since the click asks and finishes within the same call. Codes are
 * stored as text, often right-justified to four characters, so padding and leading zeros matter in
 * many of the cases.
 */
#include "support/GridCells.h"
#include "VehicleFixture.h"

#include "masterdata/screens/DriverRegisterScreen.h"
#include "masterdata/screens/TextBox.h"

#include <QHeaderView>
#include <QPushButton>

using namespace masterdata;

namespace {

// Reads the cells in the order the grid shows them, so a header sort is visible here; f.cars()
// sorts in its own query and would hide it.
QStringList column(QTableView* g, int c)
{
    QStringList out;
    for (int r = 0; r < gridcells::rows(g); ++r) out << gridcells::cell(g, r, c);
    return out;
}

// Replaces the code and name without pressing Enter, so no next code is proposed; tare and phone
// keep what they held.
void typeDriver(DriverRegister& s, const QString& code, const QString& name)
{
    s.codeBox()->setText(code);
    s.nameBox()->setText(name);
}

}  // namespace

// Qt Test runs a slot once per row that its _data slot adds, and each run builds its own fixture
// and folder.
class DriverTests : public QObject {
    Q_OBJECT
private slots:
    void emptyListProposes002AndNumbersTheFirstRow()
    {
        VehicleFixture f;
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        QCOMPARE(f.ctx->state.finame, QString("CARENG"));
        QCOMPARE(s.windowTitle(), QString("MT기사관리"));
        QTest::keyClick(s.codeBox(), Qt::Key_Return);
        QCOMPARE(s.codeBox()->text(), QString("002"));
        // Wipes the proposed 002, so the insert is tried with a blank code and name; the stored
        // row then gets just its carno, 1.
        typeDriver(s, "", "");
        f.prompter.yes();
        s.button("등록")->click();
        QCOMPARE(f.prompter.shown()[0].title, QString("삭제 확인"));
        QCOMPARE(f.prompter.shown()[0].text, QString("[] 를 입력 합니까?"));
        // One box in total means that neither a refusal nor a failure message followed the
        // question.
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.cars("cno, name, carno", true), QStringList{"||1"});
    }

    // The proposal is the last listed code plus one, written with three digits: 9 gives 010, and
    // 2045 gives 2046, of which 046 remains. After 999 nothing is proposed and the typed abc
    // stays. Sorted by name, code 30 comes first and code 5 last, hence 006.
    void nextCodeFollowsTheLastListedRow_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("sortColumn");  // -1: code order as opened
        QTest::addColumn<QString>("proposal");
        QTest::newRow("009 gives 010") << QStringList{"   1", "   9"} << -1 << "010";
        QTest::newRow("2045 gives 046") << QStringList{"  12", "2045"} << -1 << "046";
        QTest::newRow("right-justified 12 gives 013") << QStringList{"   1", "  12"} << -1 << "013";
        QTest::newRow("sorted by name starts from the last driver") << QStringList{"   5", "  30"} << 1 << "006";
        QTest::newRow("no successor of 999") << QStringList{" 999"} << -1 << "abc";
    }
    void nextCodeFollowsTheLastListedRow()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, sortColumn);
        QFETCH(QString, proposal);
        VehicleFixture f;
        // Driver names run against the code order: the first code has the last name.
        for (int i = 0; i < codes.size(); ++i) f.addCar(codes[i], QString(QChar(u'하' - i * 100)) + "기사");
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        // Emits the header's signal directly, which runs the connected sorting without a mouse
        // event; -1 leaves the opening order.
        if (sortColumn >= 0) s.grid()->horizontalHeader()->sectionClicked(sortColumn);
        s.tareBox()->setText("3.5");
        typeDriver(s, "abc", "이름");
        QTest::keyClick(s.codeBox(), Qt::Key_Return);
        QCOMPARE(s.codeBox()->text(), proposal);
        // A successful proposal empties the name for a new driver but leaves the tare; when there
        // is no successor, the name stays as well.
        QCOMPARE(s.nameBox()->text(), proposal == "abc" ? QString("이름") : QString());
        QCOMPARE(s.tareBox()->text(), QString("3.5"));
    }

    void registrationStoresTheOneFormAndNumbers()
    {
        VehicleFixture f;
        f.addCar("  12", "홍길동", "서울1가1", "9.5", 4);
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        typeDriver(s, " 7 ", " 김철수 ");
        s.tareBox()->setText("11.25");
        s.phoneBox()->clear();
        // The digits arrive as key events, so handling tied to typing takes part; the stored
        // number has its dashes.
        QTest::keyClicks(s.phoneBox(), "01012345678");
        f.prompter.yes();
        s.button("등록")->click();
        QCOMPARE(f.prompter.shown()[0].text, QString("7[김철수] 를 입력 합니까?"));
        // The typed " 7 " is trimmed and padded to four characters, the name loses its blanks, and
        // carno becomes 5, one above the stored 4.
        QCOMPARE(f.cars("cno, name, bincar, cellphone, carno"),
                 (QStringList{"   7|김철수|11.25|010-1234-5678|5", "  12|홍길동|10.50|010-1111-2222|4"}));
        // The new row is loaded.
        QCOMPARE(s.loadedName(), QString("김철수"));
        // "   7" sorts before "  12" because a blank is lower than a digit, so the new driver is
        // on the first row.
        QCOMPARE(gridcells::currentRow(s.grid()), 0);
    }

    // A registration is refused when the codes are equal as numbers and the stored name begins
    // with the typed one: 0012 equals 12, and 홍 matches 홍길동. Code 1 does not match 12, and a
    // different name may share code 12.
    void duplicateTestComparesWholeCodes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("code that only begins alike") << "  12" << "1" << "홍" << false;
        QTest::newRow("same code, name begins alike") << "  12" << "12" << "홍" << true;
        QTest::newRow("zeros before the code") << "  12" << "0012" << "홍길동" << true;
        QTest::newRow("code stored left-aligned") << "12" << "12" << "홍길동" << true;
        QTest::newRow("other driver") << "  12" << "12" << "김철수" << false;
    }
    void duplicateTestComparesWholeCodes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, refused);
        VehicleFixture f;
        f.addCar(stored, "홍길동");
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        typeDriver(s, code, name);
        f.prompter.yes();
        s.button("등록")->click();
        QCOMPARE(f.cars().size(), refused ? 1 : 2);
        // Compares both ways: the message must appear when refused and must be absent when the row
        // is stored.
        QCOMPARE(f.prompter.last().text == "기존 데이타가 있읍니다!", refused);
    }

    // Typing in the list changes what it shows and what a move loads, never the row
    // that a modification or deletion finds.
    void typingInTheListChangesTheListOnly()
    {
        VehicleFixture f;
        f.addCar("  12", "홍길동", "서울1가1", "9.5", 4);
        f.addCar("  30", "박기사", "", "0", 5);
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        QVERIFY(gridcells::edit(s.grid(), 0, 1, "딴이름"));
        // Leaving the row and coming back makes the screen load it again, this time with the typed
        // text in the grid.
        gridcells::setCurrent(s.grid(), 1, 0);
        gridcells::setCurrent(s.grid(), 0, 0);
        QCOMPARE(gridcells::cell(s.grid(), 0, 1), QString("딴이름"));
        QCOMPARE(s.nameBox()->text(), QString("딴이름"));
        QCOMPARE(s.loadedName().trimmed(), QString("홍길동"));
        // The name box follows the grid, while the record behind it keeps the stored name, by
        // which the row can still be found.
        QCOMPARE(f.ctx->data().area("careng_disp")->value(u"name").toString().trimmed(), QString("홍길동"));
    }

    void modifyingRenamesTheLoadedRowAndKeepsTheRest()
    {
        VehicleFixture f;
        f.addCar("  12", "홍길동", "서울1가1", "9.5", 4);
        f.addCar("  30", "박기사", "", "0", 5);
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        // The row marked at opening is shown in the boxes.
        QCOMPARE(s.hasLoadedRow(), true);
        QCOMPARE(s.nameBox()->text(), QString("홍길동"));
        QCOMPARE(s.tareBox()->text(), QString("10.50"));
        // A header click marks the first row of the new order, and the boxes show it.
        s.grid()->horizontalHeader()->sectionClicked(1);
        QCOMPARE(gridcells::currentRow(s.grid()), 0);
        QCOMPARE(column(s.grid(), 1), (QStringList{"박기사", "홍길동"}));
        QCOMPARE(s.loadedName(), QString("박기사"));
        QCOMPARE(s.nameBox()->text(), QString("박기사"));
        // In name order row 1 is 홍길동, code 12, so the rename below also proves that the sorted
        // position leads to the right record.
        s.moveToRow(1);
        s.nameBox()->setText("홍길순");
        f.prompter.yes();
        s.button("수정")->click();
        QCOMPARE(f.prompter.shown()[0].text, QString("12를 수정 합니까?"));
        QCOMPARE(f.cars("cno, name, rem, belong, carno", true),
                 (QStringList{"12|홍길순|서울1가1|9.50|4", "30|박기사||0.00|5"}));
        // The earlier comparison was trimmed; this one shows that the code kept its two leading
        // blanks through the update.
        QCOMPARE(f.cars("cno").first(), QString("  12"));
        QCOMPARE(f.ctx->state.order_key, QString("cno"));

        f.prompter.clear();
        s.codeBox()->clear();
        s.button("수정")->click();
        QCOMPARE(f.prompter.last().text, QString("기사코드를 입력 하세요!"));
    }

    void modifyingARowGoneFromTheServerIsAFailure()
    {
        VehicleFixture f;
        f.addCar("  12", "홍길동");
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        s.moveToRow(0);
        // Deleted by another station since the list was read.
        QCOMPARE(f.shipment("delete from car"), 1);
        s.tareBox()->setText("20");
        f.prompter.yes();
        s.button("수정")->click();
        QCOMPARE(f.prompter.last().text, QString("입력 실패!"));
        // A modification that finds no row must not insert one in its place.
        QVERIFY(f.cars().isEmpty());
    }

    // The same number stored in three spellings: the delete has to use the code as stored, since a
    // reformatted one would miss some of them. Two drivers share the code, so the name must take
    // part too.
    void deletionRemovesTheFoundRowByItsStoredKey_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("right-justified") << "  12";
        QTest::newRow("left-aligned") << "12";
        QTest::newRow("with zeros") << "0012";
    }
    void deletionRemovesTheFoundRowByItsStoredKey()
    {
        QFETCH(QString, stored);
        VehicleFixture f;
        f.addCar("   1", "가기사");
        f.addCar(stored, "홍길동");
        f.addCar(stored, "김철수");
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        // The row is looked up by name because the code alone fits two rows.
        int row = -1;
        for (int r = 0; r < gridcells::rows(s.grid()); ++r)
            if (gridcells::cell(s.grid(), r, 1).trimmed() == u"홍길동") row = r;
        gridcells::setCurrent(s.grid(), row, 0);
        // The row shown selected is deleted, whatever the boxes hold.
        typeDriver(s, "1", "가기사");
        f.prompter.yes();
        s.button("삭제")->click();
        QCOMPARE(f.prompter.shown()[0].text, "[" + stored.trimmed() + "]을 삭제 합니까?");
        QCOMPARE(f.prompter.shown().size(), 1);
        QVERIFY(!f.cars("name", true).contains("홍길동"));
        // 가기사, whose details are in the boxes, and 김철수, who has the same code, both remain.
        QCOMPARE(f.cars().size(), 2);
    }

    void deletionSaysSoWhenTheServerDeletedNothing()
    {
        VehicleFixture f;
        f.addCar("  12", "홍길동");
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        QCOMPARE(f.shipment("delete from car"), 1);
        typeDriver(s, "12", "홍길동");
        f.prompter.yes();
        s.button("삭제")->click();
        QCOMPARE(f.prompter.last().text, QString("삭제된 자료가 없습니다!"));
        // The list is read again even though nothing was deleted, so the vanished driver leaves
        // the grid.
        QCOMPARE(gridcells::rows(s.grid()), 0);
    }

    // Rows are listed as 1, 21, 32. The digit 2 occurs in both 21 and 32, and the first match, row
    // 1, wins. Typed numbers lose zeros and blanks first, so 0032 finds 32. Blank text must mark
    // nothing rather than match every name.
    void searchesFindTextAnywhere_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::newRow("digit inside a code") << true << "2" << 1;
        QTest::newRow("name part") << false << "철" << 2;
        QTest::newRow("no match marks nothing") << true << "9" << -1;
        QTest::newRow("number typed with zeros") << true << "0032" << 2;
        QTest::newRow("number typed with a blank") << true << " 21" << 1;
        QTest::newRow("empty text matches nothing") << false << "  " << -1;
    }
    void searchesFindTextAnywhere()
    {
        QFETCH(bool, byCode);
        QFETCH(QString, text);
        QFETCH(int, row);
        VehicleFixture f;
        f.addCar("   1", "가기사");
        f.addCar("  21", "나기사");
        f.addCar("  32", "김철수");
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        TextBox* box = byCode ? s.codeSearch() : s.nameSearch();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(gridcells::currentRow(s.grid()), row);
        if (row >= 0) QCOMPARE(s.codeBox()->text(), gridcells::cell(s.grid(), row, 0));
        // Enter in the code box still proposes from the last row.
        QTest::keyClick(s.codeBox(), Qt::Key_Return);
        // The last row is 32, so 033 is proposed whichever row the search marked, and also when it
        // marked none.
        QCOMPARE(s.codeBox()->text(), QString("033"));
    }

    void lockFileOnTheSharedDriveClosesTheScreen_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<bool>("closes");
        QTest::newRow("shared drive") << "G:" << true;
        QTest::newRow("local drive") << "C:" << false;
    }
    void lockFileOnTheSharedDriveClosesTheScreen()
    {
        QFETCH(QString, drive);
        QFETCH(bool, closes);
        VehicleFixture f;
        QTemporaryDir shared;
        // Points the shared folder at a temporary one, so the test needs no real G: drive.
        f.ctx->sharedProgramFolder = shared.path();
        // The lock file exists in both folders before the screen is built, so the drive letter
        // alone decides the outcome.
        testsupport::writeFile(shared.path() + "/기사.$$$", {});
        testsupport::writeFile(f.dir.path() + "/기사.$$$", {});
        f.ctx->state.sha_d = drive;
        DriverRegister s(*f.ctx);
        gridcells::test(s.grid());
        s.show();
        // Called directly so that the result does not depend on the window system giving the
        // screen focus.
        s.activated();
        QCOMPARE(s.isVisible(), !closes);
        if (closes) {
            QCOMPARE(f.prompter.last().title, QString("종료 확인"));
            QCOMPARE(f.prompter.last().text, QString("기사 코드를 다른 사람이 사용하고 있습니다!!"));
            QVERIFY(!QFile::exists(f.dir.path() + "/기사.$$$"));
        } else {
            QVERIFY(f.prompter.shown().isEmpty());
            s.close();
            QVERIFY(!QFile::exists(f.dir.path() + "/기사.$$$"));
        }
        // The file in the shared folder belongs to the other user and must survive in both cases;
        // the screen removes just the one in its working folder.
        QVERIFY(QFile::exists(shared.path() + "/기사.$$$"));
    }
};

// The screen is made of widgets and needs a QApplication, which QTEST_GUILESS_MAIN would not
// create.
QTEST_MAIN(DriverTests)
#include "tst_drivers.moc"

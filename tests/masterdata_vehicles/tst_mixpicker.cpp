/*
 * Drives the mix picker over a small product table and checks what it hands back, shows and
 * stores. Rows go into the sales table tovr140 and are read into work area 6 under the alias
 * im_baehap; the picker's list and that area's cursor then move together. Some tests build a
 * MixPicker directly to look at it while it is open, others go through pick(), where a modal
 * handler acts on the window and openMixPicker returns the chosen text. Context state such as
 * look_code and isediting has to be set before the picker is built, since it decides where and in
 * which mode the picker opens.
 */
#include "support/GridCells.h"
#include "VehicleFixture.h"

#include "common/Cp949.h"
#include "context/RegistryKeys.h"
#include "masterdata/screens/MixPicker.h"
#include "masterdata/StaffRegister.h"
#include "masterdata/screens/TextBox.h"
#include "platform/tables/Table.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace masterdata;

namespace {

// Order matters in the constructor: the rows are inserted first and the view read after them,
// because area 6 holds what the select found at that moment. A test that adds products later has
// to call openView() again.
struct MixFixture : VehicleFixture {
    // Products 0003, 0041 and 1000, stored out of code order.
    MixFixture(bool empty = false)
    {
        // An empty set still gets its view opened, so the picker has an area with the right fields
        // to append to.
        if (!empty) {
            addProduct("1000", "표층용 WC-1", "13mm", "AP-3", "석회석분");
            addProduct("0041", "아스콘 BB-2", "19mm-25", "AP-5", "AB");
            addProduct("0003", "기층용 BB-1", "25mm", "AP-3", "석분");
        }
        openView();
    }
    void addProduct(const QString& code, const QString& name, const QString& size, const QString& mate,
                    const QString& honhwa)
    {
        // The type field is left out of the insert, which lets later checks tell whether a pick
        // wrote it. A failing QVERIFY returns from this helper alone; the calling test runs on
        // with the failure recorded.
        QVERIFY(sales("insert into tovr140 (d14_code, d14_name, MISIZE, MIMATE, HONHWA, MINONDO1, MAXONDO1) "
                      "values (?a, ?b, ?c, ?d, ?e, 150, 180)",
                      {{"a", code}, {"b", name}, {"c", size}, {"d", mate}, {"e", honhwa}}) == 1);
    }
    void openView() { QCOMPARE(readInto(*ctx, ctx->state.nhnd, "select * from tovr140", 6, "im_baehap"), 1); }
    QString current() const
    {
        tables::Cursor* c = ctx->data().area(6);
        return c && !c->eof() ? c->trimmed(u"d14_code") : QString("<none>");
    }
    // What the open picker does before it closes (none: it closes at once, as by
    // its exit button).
    std::function<void(MixPicker&)> drive;
    // Runs one complete opening and closing. The handler is registered under the picker's key
    // before openMixPicker is called, gets the window as a QObject, lets drive act on it and
    // returns 0, which closes it. The cast relies on that key being used for a MixPicker and
    // nothing else.
    QString pick()
    {
        modals.on(keys::mixPicker, [this](QObject& w) {
            if (drive) drive(static_cast<MixPicker&>(w));
            return 0;
        });
        return openMixPicker(*ctx);
    }
    // Asks the sales table itself, not area 6, where a pick does write the type. A code with no
    // row and a row with an empty type both give an empty string. The code is pasted into the SQL
    // text, so pass plain literals.
    QString storedType(const QString& code)
    {
        return rows(ctx->state.nhnd, "select type from tovr140 where d14_code = '" + code + "'").value(0);
    }
};

}  // namespace

class MixPickerTests : public QObject {
    Q_OBJECT
private slots:
    // The code is trimmed and matched as a prefix: " 00 " fits both 0003 and 0041, and the first
    // in code order wins. Search text is looked for inside names, so "WC" finds 1000 by its name
    // "표층용 WC-1". When nothing matches, no product is current, with no falling back to the first.
    void openingFindsTheStartingProduct_data()
    {
        QTest::addColumn<QString>("lookCode");
        QTest::addColumn<QString>("sType");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("current");
        QTest::newRow("nothing asked: first in code order") << "" << "" << false << "0003";
        QTest::newRow("code prefix") << " 00 " << "" << false << "0003";
        QTest::newRow("longer code prefix") << "004" << "" << false << "0041";
        QTest::newRow("code that matches nothing") << "9" << "" << false << "<none>";
        QTest::newRow("name search") << "" << "WC" << false << "1000";
        QTest::newRow("name search wins over the code") << "0003" << "BB-2" << false << "0041";
        QTest::newRow("a code as search text looks in names") << "" << "0041" << false << "<none>";
        QTest::newRow("name search is case-sensitive") << "" << "wc" << false << "<none>";
        QTest::newRow("management mode") << "1" << "" << true << "1000";
    }
    void openingFindsTheStartingProduct()
    {
        QFETCH(QString, lookCode);
        QFETCH(QString, sType);
        QFETCH(bool, editing);
        QFETCH(QString, current);
        MixFixture f;
        // Both values are set before the constructor runs, because the picker positions itself and
        // picks its mode while opening.
        f.ctx->state.look_code = lookCode;
        f.ctx->state.isediting = editing;
        MixPicker p(*f.ctx, sType);
        gridcells::test(p.grid());
        QCOMPARE(f.current(), current);
        QCOMPARE(p.heading()->text(), editing ? QString("배합 관리") : QString("배합 선택"));
        // The button names the mode it leads to, not the one in force: in management mode it reads
        // 선택.
        QCOMPARE(p.modeButton()->text(), editing ? QString("선택") : QString("수정"));
        // The list is sorted by code, so 0003 is on top although it was inserted last.
        QCOMPARE(gridcells::cell(p.grid(), 0, 0), QString("0003"));
        // Grid and cursor have to agree: a row is highlighted exactly when the area has a current
        // product.
        QCOMPARE(gridcells::currentRow(p.grid()) >= 0, current != "<none>");
    }

    // No drive is set, so the picker closes at once, and closing counts as choosing the current
    // product. Besides the returned text, the choice fills ccode and hhonhwa, turns head 10 into
    // 0, ends management mode and enables the calling window again.
    void choosingHandsBackTheProduct()
    {
        MixFixture f;
        f.ctx->state.head = 10;
        QWidget caller;
        // Disabled beforehand so that the check at the end sees the picker enable it.
        caller.setEnabled(false);
        f.ctx->state.form_chk = &caller;
        f.ctx->state.look_code = "0041";
        f.ctx->state.isediting = true;
        const QString result = f.pick();
        // The text is built from fixed widths: name 20, size 5, material 35 and HONHWA 30,
        // together 90 positions. The size "19mm-25" is cut to "19mm-". The code in front takes 6,
        // which makes 96. Widths count code page positions, where a Hangul character takes two, so
        // the string has fewer characters than 96.
        const QString text = cp949::padRight(u"아스콘 BB-2", 20) + "19mm-" + cp949::padRight(u"AP-5", 35) +
                             cp949::padRight(u"AB", 30);
        QCOMPARE(result, "0041  " + text);
        QCOMPARE(cp949::width(result), 96);
        // mid() counts characters, not positions; that works here because the six leading ones are
        // digits and blanks.
        QCOMPARE(result.mid(6), text);
        QCOMPARE(f.ctx->state.ccode.trimmed(), QString("0041"));
        QCOMPARE(f.ctx->state.hhonhwa.trimmed(), QString("AB"));
        QCOMPARE(f.ctx->state.head, 0);
        QCOMPARE(f.ctx->state.isediting, false);
        QVERIFY(caller.isEnabled());
        QCOMPARE(f.current(), QString("0041"));
        // The chosen text is also written to the type field of the row in area 6.
        QCOMPARE(f.ctx->data().area(6)->text(u"type"), text);
        // The sales table's own type is not rewritten by a pick.
        QCOMPARE(f.storedType("0041"), QString());
        QCOMPARE(f.storedType("0003"), QString());
    }

    void otherModesKeepTheirHead_data()
    {
        QTest::addColumn<int>("head");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("5") << 5;
    }
    // Choosing resets head when it is 10, as the test above shows; the values here must come
    // through a pick unchanged.
    void otherModesKeepTheirHead()
    {
        QFETCH(int, head);
        MixFixture f;
        f.ctx->state.head = head;
        f.ctx->state.임의발행 = 1;
        // With no code asked for, the first product in code order is current and closing takes it.
        QCOMPARE(f.pick().left(5), QString("0003 "));
        QCOMPARE(f.ctx->state.head, head);
    }

    // A failed search drops the current row, and closing then returns 96 blanks. The width equals
    // that of a real choice, so a caller can cut it at the same positions. The old ccode is
    // cleared and not left standing.
    void aSearchThatFindsNothingGivesABlankResult()
    {
        MixFixture f;
        f.ctx->state.ccode = "old";
        f.drive = [](MixPicker& p) {
            p.searchBox()->setText("77");
            p.searchByCode();
            QCOMPARE(gridcells::currentRow(p.grid()), -1);
        };
        QCOMPARE(f.pick(), QString(96, u' '));
        QCOMPARE(f.ctx->state.ccode, QString());
        QCOMPARE(f.storedType("0003"), QString());
        QCOMPARE(f.current(), QString("<none>"));
    }

    // Differs from a failed search inside the picker: here the starting code "9" matched nothing,
    // yet closing still yields the first product, 0003, and not blanks.
    void nothingCurrentAtOpeningChoosesByTheSearchBox()
    {
        MixFixture f;
        f.ctx->state.look_code = "9";
        QCOMPARE(f.pick().left(5), QString("0003 "));
    }

    void enterInTheListChoosesItsRow()
    {
        MixFixture f;
        bool closed = false;
        f.drive = [&](MixPicker& p) {
            p.show();
            // The window has to be on screen before the list can take the focus and the keys.
            QVERIFY(QTest::qWaitForWindowExposed(&p));
            p.grid()->setFocus();
            QTest::keyClick(p.grid(), Qt::Key_Down);
            // Two steps down from 0003 pass 0041 and reach 1000; the search box follows the
            // highlighted row.
            QTest::keyClick(p.grid(), Qt::Key_Down);
            QCOMPARE(p.searchBox()->text(), QString("1000"));
            QTest::keyClick(p.grid(), Qt::Key_Return);
            // Noted inside the handler, while the picker still exists, to show that Return itself
            // closed it and not the handler's return.
            closed = p.released() && !p.isVisible();
        };
        QCOMPARE(f.pick().left(5), QString("1000 "));
        QVERIFY(closed);
    }

    void selectionModeKeepsTheCodeCellCurrent_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("column");
        QTest::newRow("selection") << false << 0;
        QTest::newRow("management") << true << 3;
    }
    // The search box takes a code of the code field's five positions.
    void searchBoxTakesAFiveCharacterCode()
    {
        MixFixture f;
        MixPicker p(*f.ctx);
        p.searchBox()->clear();
        f.prompter.clear();
        // Six digits for a five-position field: the last one is refused with a message and the
        // first five stay. A Hangul character takes two positions, hence the two that the message
        // allows.
        QTest::keyClicks(p.searchBox(), "004123");
        QCOMPARE(p.searchBox()->text(), QString("00412"));
        QCOMPARE(f.prompter.texts(), QStringList{"5바이트(한글 2자)까지만 입력할 수 있습니다."});
    }

    // Cell (1, 3) is asked for in both modes. Selection mode moves the highlight back to column 0,
    // management mode leaves it at 3 so the cell can be edited. The row, and with it the current
    // product, follows in both.
    void selectionModeKeepsTheCodeCellCurrent()
    {
        QFETCH(bool, editing);
        QFETCH(int, column);
        MixFixture f;
        f.ctx->state.isediting = editing;
        MixPicker p(*f.ctx);
        gridcells::test(p.grid());
        gridcells::setCurrent(p.grid(), 1, 3);
        QCOMPARE(gridcells::currentRow(p.grid()), 1);
        QCOMPARE(p.grid()->currentIndex().column(), column);
        QCOMPARE(f.current(), QString("0041"));
    }

    // Esc is no cancel here: it closes the picker with the current product chosen, as the exit
    // button does.
    void escChoosesTheCurrentProduct()
    {
        MixFixture f;
        f.ctx->state.look_code = "0041";
        f.ctx->state.isediting = true;
        f.drive = [](MixPicker& p) {
            p.show();
            QTest::keyClick(&p, Qt::Key_Escape);
        };
        QCOMPARE(f.pick().left(5), QString("0041 "));
    }

    void addingNumbersFromTheHighestCode_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty set") << true << "0001";
        QTest::newRow("after 1000") << false << "1001";
    }
    // The new code is the highest existing one plus one, padded to four digits; an empty set
    // starts at 0001.
    void addingNumbersFromTheHighestCode()
    {
        QFETCH(bool, empty);
        QFETCH(QString, code);
        MixFixture f(empty);
        // Starts on 0003 so that 1001 can come from the highest code and not from the current row.
        f.ctx->state.look_code = "0003";
        MixPicker p(*f.ctx);
        gridcells::test(p.grid());
        p.addButton()->click();
        QCOMPARE(f.current(), code);
        // Adding switches to management mode by itself, so the new row can be filled in.
        QCOMPARE(p.modeButton()->text(), QString("선택"));
        QCOMPARE(gridcells::cell(p.grid(), gridcells::rows(p.grid()) - 1, 0), code);
        QCOMPARE(gridcells::currentRow(p.grid()), gridcells::rows(p.grid()) - 1);
        // The appended row is the product set's; the sales table gets it with its first value.
        const QString stored = "select d14_code, d14_name from tovr140 where d14_code = '" + code + "'";
        QCOMPARE(f.rows(f.ctx->state.nhnd, stored), QStringList{});
        ProductSet set(*f.ctx);
        // Writing the type alone does not bring the row into the sales table either; type is not a
        // value that counts there.
        QVERIFY(set.write("type", "아무것"));
        QCOMPARE(f.rows(f.ctx->state.nhnd, stored), QStringList{});
    }

    // A product added and closed without a value leaves no blank row in the sales
    // table; one given a name is stored with it.
    void addedProductStoredOnlyWithAValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("closed blank") << "";
        QTest::newRow("named") << "새 배합";
    }
    void addedProductStoredOnlyWithAValue()
    {
        QFETCH(QString, name);
        MixFixture f;
        f.ctx->state.isediting = true;
        f.drive = [&](MixPicker& p) {
            p.addButton()->click();
            const int row = gridcells::rows(p.grid()) - 1;
            // Column 1 is the name. This edit is the first value of the new row, and it makes 1001
            // appear in tovr140.
            if (!name.isEmpty()) gridcells::edit(p.grid(), row, 1, name);
        };
        f.pick();
        const QStringList stored = f.rows(f.ctx->state.nhnd, "select d14_code, d14_name from tovr140 where d14_code = '1001'");
        QCOMPARE(stored, name.isEmpty() ? QStringList{} : QStringList{"1001|" + name});
    }

    // 0041 is stored before 0002, so taking the last stored row would propose 0003; the highest
    // code gives 0042.
    void addingAfter0041()
    {
        MixFixture f(true);
        f.addProduct("0041", "a", "", "", "");
        f.addProduct("0002", "b", "", "", "");
        // The constructor read an empty table, so the view is read again to bring in the two rows.
        f.openView();
        MixPicker p(*f.ctx);
        gridcells::test(p.grid());
        p.addButton()->click();
        QCOMPARE(f.current(), QString("0042"));
    }

    // In selection mode the delete button does nothing and does not even ask. In management mode
    // it asks first: No leaves all three rows, Yes removes the current one.
    void deletingOnlyInManagementMode()
    {
        MixFixture f;
        f.ctx->state.look_code = "1000";
        f.ctx->state.isediting = true;
        MixPicker p(*f.ctx);
        gridcells::test(p.grid());
        p.modeButton()->click();  // to selection mode: the button reads 수정
        QCOMPARE(f.ctx->state.isediting, false);
        QCOMPARE(p.modeButton()->text(), QString("수정"));
        p.deleteButton()->click();
        QVERIFY(f.prompter.shown().isEmpty());
        p.modeButton()->click();
        QCOMPARE(p.modeButton()->text(), QString("선택"));
        gridcells::setCurrent(p.grid(), 2, 0);
        QCOMPARE(f.current(), QString("1000"));
        // Answers are queued before the click, because the question is put while the click is
        // being handled.
        f.prompter.no();
        p.deleteButton()->click();
        QCOMPARE(f.prompter.last().title, QString("삭제"));
        QCOMPARE(f.prompter.last().text, QString("자료를 지움니까?"));
        QCOMPARE(f.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(f.rows(f.ctx->state.nhnd, "select count(*) from tovr140"), QStringList{"3"});
        f.prompter.yes();
        p.deleteButton()->click();
        QCOMPARE(f.rows(f.ctx->state.nhnd, "select d14_code from tovr140 order by d14_code"),
                 (QStringList{"0003", "0041"}));
        // The deleted 1000 was the last row, so the one above it becomes current.
        QCOMPARE(f.current(), QString("0041"));
        QCOMPARE(gridcells::rows(p.grid()), 2);
    }

    // An edited cell goes straight to tovr140, without a save step: column 1 is the name, column 5
    // is MINONDO1. After the switch to selection mode the same edit leaves the stored name as it
    // was.
    void editsInManagementModeReachTheTable()
    {
        MixFixture f;
        f.ctx->state.isediting = true;
        MixPicker p(*f.ctx);
        gridcells::test(p.grid());
        gridcells::edit(p.grid(), 1, 1, "개질 BB");
        QCOMPARE(f.rows(f.ctx->state.nhnd, "select d14_name from tovr140 where d14_code = '0041'"),
                 QStringList{"개질 BB"});
        gridcells::edit(p.grid(), 1, 5, "145");
        QCOMPARE(f.rows(f.ctx->state.nhnd, "select MINONDO1 from tovr140 where d14_code = '0041'"), QStringList{"145"});
        p.modeButton()->click();
        gridcells::edit(p.grid(), 1, 1, "무시");
        QCOMPARE(f.rows(f.ctx->state.nhnd, "select d14_name from tovr140 where d14_code = '0041'"),
                 QStringList{"개질 BB"});
    }

    // Here area 6 is a table file on disk and not a view read from the database. The picker works
    // on it directly, and the chosen text does stay in its type field, unlike with the sales
    // table.
    void aLocalProductTableIsUsedAsItIs()
    {
        VehicleFixture f;
        using tables::FieldType;
        const QString path = f.dir.path() + "/BAEHAP.DBF";
        // The type field is 90 wide, the sum of the four parts the picker joins: 20 + 5 + 35 + 30.
        tables::Table::create(path, {{"d14_code", FieldType::Character, 5}, {"d14_name", FieldType::Character, 20},
                                     {"MISIZE", FieldType::Character, 10}, {"MIMATE", FieldType::Character, 35},
                                     {"HONHWA", FieldType::Character, 30}, {"MINONDO1", FieldType::Numeric, 3},
                                     {"MAXONDO1", FieldType::Numeric, 3}, {"type", FieldType::Character, 90}});
        tables::Table& t = f.ctx->data().openTable(6, "im_baehap", path);
        t.appendRecord({{"d14_code", "0007"}, {"d14_name", "레미콘 25-21"}, {"HONHWA", "AE"}});
        t.appendRecord({{"d14_code", "0002"}, {"d14_name", "레미콘 25-18"}});
        f.ctx->state.look_code = "0007";
        f.modals.on(keys::mixPicker, [](QObject&) { return 0; });
        QCOMPARE(openMixPicker(*f.ctx).left(6), QString("0007  "));
        QCOMPARE(f.ctx->state.hhonhwa.trimmed(), QString("AE"));
        // Closed before the file is opened anew, so the check reads what was written to disk and
        // not the area's own state.
        f.ctx->data().close(6);
        auto reopened = tables::Table::open(path);
        QVERIFY(reopened->locate([](const tables::Cursor& r) { return r.trimmed(u"d14_code") == "0007"; }));
        QVERIFY(reopened->trimmed(u"type").startsWith("레미콘 25-21"));
        f.ctx->data().openTable(6, "im_baehap", path);
        MixPicker p(*f.ctx);
        gridcells::test(p.grid());
        p.addButton()->click();
        // The codes are 0007 and 0002; the next one is 0008, appended to the file's table as its
        // third record.
        QCOMPARE(f.ctx->data().area(6)->trimmed(u"d14_code"), QString("0008"));
        QCOMPARE(f.ctx->data().area(6)->recordCount(), 3);
    }

    void shippingStationKeepsTheFlagFileAndRunsDeferredWork_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("flag");
        QTest::newRow("shipping") << "CHUL" << true;
        QTest::newRow("status") << "NOLO" << false;
    }
    // Both stations run with prt_flag and 다음차2 set, so the station code alone makes the
    // difference. For CHUL the file stands while the picker is open and is gone afterwards, and
    // both print checks run, the first before the second. For NOLO neither happens.
    void shippingStationKeepsTheFlagFileAndRunsDeferredWork()
    {
        QFETCH(QString, station);
        QFETCH(bool, flag);
        MixFixture f;
        f.ctx->state.ch_nolo = station;
        f.ctx->state.prt_flag = 1;
        f.ctx->state.다음차2 = 1;
        QStringList ran;
        f.ctx->screens.add(keys::printCheck1, [&](AppContext&) { ran << "PRT_CHK"; });
        f.ctx->screens.add(keys::printCheck2, [&](AppContext&) { ran << "PRT_CHK2"; });
        const QString path = f.dir.path() + "/BAEHAP.$$$";
        // The file is looked at from inside the handler, the one moment when the picker is open.
        f.drive = [&](MixPicker&) {
            QCOMPARE(QFile::exists(path), flag);
            if (flag) QCOMPARE(testsupport::readFile(path), QByteArray("Ye_R"));
        };
        f.pick();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ran, (flag ? QStringList{"PRT_CHK", "PRT_CHK2"} : QStringList{}));
    }
};

QTEST_MAIN(MixPickerTests)
#include "tst_mixpicker.moc"

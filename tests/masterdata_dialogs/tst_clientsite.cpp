#include "support/GridCells.h"
#include "DialogFixture.h"

#include "masterdata/screens/ClientSiteDialogs.h"
#include "masterdata/screens/SearchBoxes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace masterdata;

namespace {

// A caller with the plan-entry panel's boxes.
struct Caller {
    QWidget form;
    // Owned by form through Qt's parent chain, as are the boxes inside it, so nothing here deletes
    // them.
    QWidget* panel;
    Caller()
    {
        panel = new QWidget(&form);
        panel->setObjectName(QStringLiteral("yej_input1"));
        for (const char* n : {"TEXT18", "TEXT19", "TEXT20", "TEXT21", "TEXT33", "TEXT34"}) {
            auto* e = new QLineEdit(panel);
            e->setObjectName(QString::fromLatin1(n));
        }
    }
    // n has to be one of the six names made in the constructor, because the findChild result is
    // used without a check.
    QString box(const char* n) { return panel->findChild<QLineEdit*>(QString::fromLatin1(n))->text(); }
};

// Seeds three clients whose name order (가건설 100085, 나상사 300002, 다산업 100001) differs from their
// code order, so a test can tell which one a list uses. Client 300002 has no site, which makes its
// first proposed site code 0001. The views are opened after the inserts, so they start out with
// these rows.
struct Masters : DialogFixture {
    Caller caller;
    Masters()
    {
        ctx->state.ch_nolo = QStringLiteral("CHUL");
        client(QStringLiteral("100001"), QStringLiteral("다산업"), QStringLiteral("111"), QStringLiteral("r1"));
        client(QStringLiteral("100085"), QStringLiteral("가건설"), QStringLiteral("222"), QStringLiteral("r2"));
        client(QStringLiteral("300002"), QStringLiteral("나상사"));
        site(QStringLiteral("100001"), QStringLiteral("0001"), QStringLiteral("현장A"), QStringLiteral("031"));
        site(QStringLiteral("100001"), QStringLiteral("0009"), QStringLiteral("현장B"));
        site(QStringLiteral("100085"), QStringLiteral("0001"), QStringLiteral("현장C"));
        sales(QStringLiteral("insert into tovr150 (d15_code, d15_name) values ('001', '김영업'), ('002', '이영업')"));
        open("im_ger");
        open("im_hyun");
        open("sales");
        // Points the dialogs at the caller's form. The caller is a member of the fixture, and
        // every test declares the fixture before its dialog, so the form outlives the dialog that
        // writes to it.
        ctx->state.form_chk = &caller.form;
    }
    QString gridText(PickEditDialog& d, int row, int col) { return gridcells::cell(d.grid1(), row, col); }
};

}  // namespace

// Each test function builds its own Masters and with it fresh databases, so deletions, renamed
// tables and state flags do not carry over and the functions can run singly.
class ClientSiteTest : public QObject {
    Q_OBJECT
private slots:
    void clientOpensOnCallerAndLookCode();
    void clientPickByModeAndEnter();
    void clientSearchBoxes();
    void clientEscAndMode10();
    void clientNewCodeAndAdd_data();
    void clientNewCodeAndAdd();
    void clientAddRechecksCode();
    void clientDelete();
    void modeSwitchRestyles();
    void keyHandlerCodes();
    void cellEditStoresClient();
    void siteListAndPick();
    void siteAdd();
    void siteClientNameAndClass();
    void siteCells();
};

void ClientSiteTest::clientOpensOnCallerAndLookCode()
{
    Masters f;
    // The caller stands on 100085 and LOOK_CODE is empty: highlighted, no current row.
    f.ctx->data().area(7)->go(2);
    {
        // The dialog's own cursor stands at the end, which is why the grid has no current row; the
        // highlight on row 1 comes from the caller's position in area 7 instead. The inner scope
        // destroys this dialog before look_code changes for the next one.
        ClientDialog d(*f.ctx);
        gridcells::test(d.grid1());
        QCOMPARE(d.label1()->text(), QStringLiteral("거래처 선택"));
        QCOMPARE(d.windowTitle(), QStringLiteral("거래처 관리"));
        QCOMPARE(gridcells::rows(d.grid1()), 3);
        QVERIFY(d.source()->eof());
        QCOMPARE(gridcells::currentRow(d.grid1()), -1);
        QCOMPARE(d.cellBackground(1, 1), modecolor::openHighlight());
        QCOMPARE(d.cellBackground(0, 1), QColor(Qt::white));
        QCOMPARE(d.cellBackground(0, 0), modecolor::code());
        QCOMPARE(d.label2(), QStringLiteral("수정"));
    }
    // A LOOK_CODE makes the first code containing it current, and the highlight follows it.
    f.ctx->state.look_code = QStringLiteral(" 0002");
    // The blank in " 0002" is trimmed, and ccode receives "0002". Neither 100001 nor 100085
    // contains that text, so the third client, 300002 in row 2, is the first match.
    ClientDialog d(*f.ctx);
    gridcells::test(d.grid1());
    QCOMPARE(d.source()->trimmed(u"D11_CODE"), QStringLiteral("300002"));
    QCOMPARE(f.ctx->state.ccode, QStringLiteral("0002"));
    QCOMPARE(gridcells::currentRow(d.grid1()), 2);
    QCOMPARE(d.cellBackground(2, 1), modecolor::openHighlight());
    // The mode is set after the dialog was built and still decides where the pick goes, so head is
    // read at the click. Picking then puts it back to 0, and a further pick needs it set again.
    f.ctx->state.head = 5;
    d.pickButton()->click();
    QCOMPARE(f.caller.box("TEXT18"), QStringLiteral("300002"));
    QCOMPARE(f.caller.box("TEXT19"), QStringLiteral("나상사"));
    QCOMPARE(f.ctx->state.head, 0);
    QVERIFY(d.isHidden());
}

void ClientSiteTest::clientPickByModeAndEnter()
{
    Masters f;
    f.ctx->state.head = 5;
    ClientDialog d(*f.ctx);
    gridcells::test(d.grid1());
    d.show();
    d.grid1()->setFocus();
    // Column 2 is asked for, but select mode moves the current cell to column 0. The move also
    // records the row in ger_recno and shifts the highlight, and Enter then picks that client,
    // with telephone and remark going to TEXT33 and TEXT34.
    gridcells::setCurrent(d.grid1(), 1, 2);  // moving puts the code cell current in select mode
    QCOMPARE(d.grid1()->currentIndex().column(), 0);
    QCOMPARE(f.ctx->dialogs.ger_recno, 2);
    QCOMPARE(d.cellBackground(1, 1), modecolor::openHighlight());
    QTest::keyClick(d.grid1(), Qt::Key_Return);
    QCOMPARE(f.caller.box("TEXT18"), QStringLiteral("100085"));
    QCOMPARE(f.caller.box("TEXT33"), QStringLiteral("222"));
    QCOMPARE(f.caller.box("TEXT34"), QStringLiteral("r2"));
    QVERIFY(!d.isVisible());
    // Besides filling the boxes, the pick leaves the client table in area 7 on the chosen record,
    // so code that reads the table afterwards sees the same client.
    QCOMPARE(f.ctx->data().area(7)->trimmed(u"D11_CODE"), QStringLiteral("100085"));
}

void ClientSiteTest::clientSearchBoxes()
{
    Masters f;
    f.ctx->state.head = 5;
    ClientDialog d(*f.ctx);
    gridcells::test(d.grid1());
    // 찾는번호: leaving it goes to the first code that begins with it.
    d.searchCodeBox()->setText(QStringLiteral(" 3"));
    // The leading blank is ignored and the match is made at the start of the code: "3" leads to
    // 300002 in row 2.
    d.leaveSearchCode();
    QCOMPARE(gridcells::currentRow(d.grid1()), 2);
    QCOMPARE(d.source()->trimmed(u"D11_CODE"), QStringLiteral("300002"));
    // 찾는업체: the client chosen in the list becomes current and highlighted.
    d.searchNameBox()->setText(QStringLiteral("산업"));
    f.prompter.answer(0);
    // The search matches inside the name: "산업" is found in 다산업 alone, so the list has one entry
    // and answer 0 takes it. The pick that follows shows that the search moved the row to be
    // picked and not just the highlight.
    QVERIFY(d.searchNameBox()->search());
    QCOMPARE(f.prompter.last().options, QStringList{QStringLiteral("100001|다산업")});
    QCOMPARE(gridcells::currentRow(d.grid1()), 0);
    QCOMPARE(f.ctx->dialogs.ger_recno, d.source()->recno());
    QCOMPARE(d.cellBackground(0, 1), modecolor::openHighlight());
    d.pickButton()->click();
    QCOMPARE(f.caller.box("TEXT19"), QStringLiteral("다산업"));
}

void ClientSiteTest::clientEscAndMode10()
{
    Masters f;
    f.ctx->state.head = 5;
    f.ctx->state.look_code = QStringLiteral("3");
    {
        ClientDialog d(*f.ctx);
        gridcells::test(d.grid1());
        d.show();
        // Edit mode is faked and the grid moved to the first row, so that the effects of Esc can
        // be seen: it clears isediting and returns to 300002, the client whose code begins with
        // the look_code "3".
        f.ctx->state.isediting = true;
        gridcells::setCurrent(d.grid1(), 0, 0);
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QVERIFY(!f.ctx->state.isediting);
        QCOMPARE(d.source()->trimmed(u"D11_CODE"), QStringLiteral("300002"));
        QCOMPARE(f.caller.box("TEXT18"), QString());  // Esc writes nothing
    }
    {
        // No code begins with the LOOK_CODE (it opened on 100085, which contains it): the
        // dialog stays open and its row stays where it was.
        f.ctx->state.look_code = QStringLiteral("0085");
        ClientDialog d(*f.ctx);
        gridcells::test(d.grid1());
        d.show();
        QCOMPARE(d.source()->trimmed(u"D11_CODE"), QStringLiteral("100085"));
        d.escape();
        QVERIFY(d.isVisible());
        QCOMPARE(d.source()->trimmed(u"D11_CODE"), QStringLiteral("100085"));
        QCOMPARE(gridcells::currentRow(d.grid1()), 1);
        d.close();  // the close box writes nothing
        QVERIFY(!d.isVisible());
        QCOMPARE(f.caller.box("TEXT18"), QString());
    }
    // Mode 10: the pick button only closes, even with a highlighted row.
    f.ctx->state.look_code = QStringLiteral("100001");
    // The look_code gives this dialog a current and highlighted client, so the empty TEXT18 below
    // is due to mode 10 and not to a lack of anything to pick. Closing this way still resets head
    // and isediting.
    f.ctx->state.head = 10;
    f.ctx->state.isediting = true;
    ClientDialog d(*f.ctx);
    gridcells::test(d.grid1());
    d.pickButton()->click();
    QCOMPARE(f.ctx->state.head, 0);
    QVERIFY(!f.ctx->state.isediting);
    QCOMPARE(f.caller.box("TEXT18"), QString());
}

void ClientSiteTest::clientNewCodeAndAdd_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("proposed");
    // The first digit typed is the class, and the proposal is the highest code in that class plus
    // one. With 100001 and 100085 stored, "1" gives 100086; class 2 has no client and starts at
    // 200001; "39" counts as 3 and follows 300002 with 300003.
    QTest::newRow("class 1 continues") << "1" << "100086";
    QTest::newRow("empty class 2") << "2" << "200001";
    QTest::newRow("class 3 rest of the text ignored") << "39" << "300003";
}

void ClientSiteTest::clientNewCodeAndAdd()
{
    QFETCH(QString, typed);
    QFETCH(QString, proposed);
    Masters f;
    ClientDialog d(*f.ctx);
    gridcells::test(d.grid1());
    d.newCodeBox()->setText(typed);
    // Leaving the box replaces the typed class digit with the full proposed code and sets
    // input_chk to 1, meaning the code is free. The add that follows uses the box's content and
    // trims the name.
    d.leaveNewCode();
    QCOMPARE(d.newCodeBox()->text(), proposed);
    QCOMPARE(f.ctx->state.input_chk, 1);
    d.newNameBox()->setText(QStringLiteral("  새거래처 "));
    d._exe(QStringLiteral("추가"));
    QCOMPARE(f.rows(QStringLiteral("select d11_cname from tovr110 where d11_code = ?c"), {{"c", proposed}}),
             QStringList{QStringLiteral("새거래처")});
    // After an add the box keeps just the class digit, which is what lets the next leave propose a
    // code again: "1" becomes 100087 once 100086 is stored.
    QCOMPARE(d.newCodeBox()->text(), proposed.left(1));
    QCOMPARE(d.newNameBox()->text(), QString());
    QCOMPARE(d.source()->trimmed(u"D11_CODE"), proposed);
    // label2 names the mode a switch would lead to: 수정 while selecting, 선택 while editing. After an
    // add it therefore reads as it does in edit mode.
    QCOMPARE(d.label2(), QStringLiteral("선택"));
    // Leaving the box again proposes the next code of the class.
    d.leaveNewCode();
    QCOMPARE(d.newCodeBox()->text().toLongLong(), proposed.toLongLong() + 1);
}

void ClientSiteTest::clientAddRechecksCode()
{
    Masters f;
    ClientDialog d(*f.ctx);
    gridcells::test(d.grid1());
    // An earlier check elsewhere found a free code; the typed code is taken all the same.
    f.ctx->state.input_chk = 1;
    d.newCodeBox()->setText(QStringLiteral("100001"));
    d.newNameBox()->setText(QStringLiteral("중복"));
    f.prompter.clear();
    d._exe(QStringLiteral("추가"));
    // The add checks the code itself and does not rely on input_chk, which it sets back to 0.
    // Clearing the prompter beforehand makes texts() hold the messages of this one step.
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("추가할 거래처 입력해주세요!!!")});
    QCOMPARE(f.ctx->state.input_chk, 0);
    QCOMPARE(f.rows(QStringLiteral("select count(*) from tovr110")), QStringList{QStringLiteral("3")});

    // 500001 is free, so the code check passes and the name check is the one that refuses; a name
    // made of blanks counts as empty.
    d.newCodeBox()->setText(QStringLiteral("500001"));
    d.newNameBox()->setText(QStringLiteral("   "));
    f.prompter.clear();
    d._exe(QStringLiteral("추가"));
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("거래처 명을 입력 하십시요!!")});

    d.newCodeBox()->clear();
    f.prompter.clear();
    d.leaveNewCode();
    QCOMPARE(f.prompter.texts(),
             QStringList{QStringLiteral("거래처 코드 첫자리를 입력 하십시요!!\n     1 : 민수,  2 : 관수, 3 : 수의 4~9 : 기타")});
}

void ClientSiteTest::clientDelete()
{
    Masters f;
    f.ctx->state.look_code = QStringLiteral("300002");
    ClientDialog d(*f.ctx);
    gridcells::test(d.grid1());
    f.prompter.no();
    d._exe(QStringLiteral("삭제"));
    QCOMPARE(f.prompter.shown().at(0).title, QStringLiteral("삭제"));
    QCOMPARE(f.prompter.shown().at(0).text, QStringLiteral("자료를 지움니까?"));
    QCOMPARE(f.prompter.shown().at(0).icon, prompt::Icon::Stop);
    QCOMPARE(f.prompter.shown().at(0).buttons, prompt::Buttons::YesNo);
    QCOMPARE(f.rows(QStringLiteral("select count(*) from tovr110")), QStringList{QStringLiteral("3")});
    // The cursor moves up one row even when the answer is No: from 300002 in the third row to
    // 100085 in the second. Nothing is deleted, as the count of 3 above shows.
    QCOMPARE(d.source()->trimmed(u"D11_CODE"), QStringLiteral("100085"));  // one row up

    // On Yes the row goes and the box shows the code above it.
    f.prompter.clear();
    // The refused delete left the cursor on 100085, so the client to be deleted has to be found
    // again first.
    d.source()->locate([](const tables::Cursor& c) { return c.trimmed(u"D11_CODE") == u"300002"; });
    f.prompter.yes();
    d._exe(QStringLiteral("삭제"));
    QCOMPARE(f.rows(QStringLiteral("select d11_code from tovr110 order by d11_code")),
             (QStringList{QStringLiteral("100001"), QStringLiteral("100085")}));
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("100085"));

    // Deleting the first client shows an empty box.
    f.prompter.clear();
    // The first row has none above it, so the message that follows the delete has no code to show.
    d.source()->goTop();
    f.prompter.yes();
    d._exe(QStringLiteral("삭제"));
    QCOMPARE(f.prompter.texts().last(), QString());
    QCOMPARE(f.rows(QStringLiteral("select d11_code from tovr110")), QStringList{QStringLiteral("100085")});
}

void ClientSiteTest::modeSwitchRestyles()
{
    Masters f;
    f.ctx->state.look_code = QStringLiteral("100085");
    ClientDialog d(*f.ctx);
    gridcells::test(d.grid1());
    f.ctx->state.isediting = true;
    // grid_color reads isediting, so the flag is set before the call. The 3 is the number of
    // leading columns it restyles: 0 to 2 become editable and column 3 keeps its setting.
    grid_color(3, &d);
    QCOMPARE(d.label1()->text(), QStringLiteral("거래처 관리"));
    QCOMPARE(d.label2(), QStringLiteral("선택"));
    QVERIFY(d.columnEditable(0));
    QVERIFY(d.columnEditable(2));
    QVERIFY(!d.columnEditable(3));  // beyond the columns given: as it was
    QCOMPARE(d.columnBackground(1), QColor(Qt::white));
    QCOMPARE(d.activeCellColour(), modecolor::editCell());
    QCOMPARE(d.cellBackground(1, 1), QColor(Qt::white));  // no row highlighted in edit mode
    // The call also notes the source's record at that moment: 2 for 100085 here, and 1 after the
    // source is moved to the first client below.
    QCOMPARE(f.ctx->state.now_recno, 2);

    d.source()->go(1);
    f.ctx->state.isediting = false;
    grid_color(3, &d);
    QCOMPARE(d.label1()->text(), QStringLiteral("거래처 선택"));
    QVERIFY(!d.columnEditable(0));
    // Switching back does not restore the look at opening: column 1 was white in a newly opened
    // dialog and now has the code colour, and the current row gets highlight() instead of
    // openHighlight().
    QCOMPARE(d.columnBackground(1), modecolor::code());
    QCOMPARE(d.activeCellColour(), modecolor::selectCell());
    QCOMPARE(f.ctx->state.now_recno, 1);
    // Back in select mode the row current at that moment is highlighted.
    QCOMPARE(d.cellBackground(0, 1), modecolor::highlight());
    QCOMPARE(d.cellBackground(1, 1), modecolor::code());

    // A title that already holds a mode word has it exchanged, so "골재 관리" becomes "골재 선택". One
    // without a mode word gets it appended directly, with no blank between.
    QCOMPARE(modeTitle(QStringLiteral("골재 관리"), false), QStringLiteral("골재 선택"));
    QCOMPARE(modeTitle(QStringLiteral("골재"), true), QStringLiteral("골재관리"));
}

void ClientSiteTest::keyHandlerCodes()
{
    Masters f;
    f.ctx->state.head = 5;
    f.ctx->state.look_code = QStringLiteral("100085");
    ClientDialog d(*f.ctx);
    gridcells::test(d.grid1());
    d.show();
    // In this handler -1 toggles between select and edit mode, 13 picks while selecting and does
    // nothing while editing, 22 moves to the code column, and 7 deletes the current client after a
    // question.
    gkey_chk(-1, 0, QStringLiteral("GER"), 1, &d);
    QVERIFY(f.ctx->state.isediting);
    QCOMPARE(d.label1()->text(), QStringLiteral("거래처 관리"));
    gkey_chk(13, 0, QStringLiteral("GER"), 1, &d);  // no pick in edit mode
    QVERIFY(d.isVisible());
    // In edit mode the cell may stand on column 2, unlike in select mode, which leaves something
    // for code 22 to move.
    gridcells::setCurrent(d.grid1(), 1, 2);
    gkey_chk(22, 0, QStringLiteral("GER"), 1, &d);
    QCOMPARE(d.grid1()->currentIndex().column(), 0);
    f.prompter.no();
    gkey_chk(7, 0, QStringLiteral("GER"), 1, &d);
    QCOMPARE(f.rows(QStringLiteral("select count(*) from tovr110")), QStringList{QStringLiteral("3")});
    f.prompter.yes();
    gkey_chk(7, 0, QStringLiteral("GER"), 1, &d);
    QCOMPARE(f.rows(QStringLiteral("select count(*) from tovr110 where d11_code = '100085'")), QStringList{QStringLiteral("0")});
    gkey_chk(-1, 0, QStringLiteral("GER"), 1, &d);
    QVERIFY(!f.ctx->state.isediting);
    // The delete removed the row that was current, so both the source and ger_recno are put on the
    // first client. The pick then has one definite row, 100001.
    d.source()->goTop();
    f.ctx->dialogs.ger_recno = d.source()->recno();
    gkey_chk(13, 0, QStringLiteral("GER"), 1, &d);
    QVERIFY(!d.isVisible());
    QCOMPARE(f.caller.box("TEXT18"), QStringLiteral("100001"));
}

void ClientSiteTest::cellEditStoresClient()
{
    Masters f;
    // Set before the dialog is built, so its columns are editable from the start without a call to
    // grid_color.
    f.ctx->state.isediting = true;
    ClientDialog d(*f.ctx);
    gridcells::test(d.grid1());
    QVERIFY(d.columnEditable(1));
    gridcells::edit(d.grid1(), 0, 2, QStringLiteral("999-1234"));
    QCOMPARE(f.rows(QStringLiteral("select d11_tel from tovr110 where d11_code = '100001'")),
             QStringList{QStringLiteral("999-1234")});
    // A new code reaches the client's sites and waybills; a code another client has is refused.
    f.site(QStringLiteral("300002"), QStringLiteral("0001"), QStringLiteral("현장D"));
    // The waybill lives in the shipment database and the client in the sales database, so the code
    // change checked below has to reach both.
    QCOMPARE(f.shipment(QStringLiteral("insert into songjang (scode, saho) values ('300002', '나상사')")), 1);
    gridcells::edit(d.grid1(), 2, 0, QStringLiteral("300009"));
    QCOMPARE(f.rows(QStringLiteral("select d11_cname from tovr110 where d11_code = '300009'")),
             QStringList{QStringLiteral("나상사")});
    QCOMPARE(f.rows(QStringLiteral("select d16_cname from tovr165 where d11_code = '300009'")), QStringList{QStringLiteral("현장D")});
    QCOMPARE(f.shipmentRows(QStringLiteral("select saho from songjang where scode = '300009'")), QStringList{QStringLiteral("나상사")});
    f.prompter.clear();
    gridcells::edit(d.grid1(), 2, 0, QStringLiteral("100001"));
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("기존 데이타가 있읍니다!")});
    // The refused code does not stay in the cell: it shows 300009 again, the value stored by the
    // edit before.
    QCOMPARE(f.gridText(d, 2, 0), QStringLiteral("300009"));
    QCOMPARE(f.rows(QStringLiteral("select count(*) from tovr110 where d11_code = '100001'")), QStringList{QStringLiteral("1")});

    // A store that fails says so, and the list goes back to what the table holds.
    QCOMPARE(f.sales(QStringLiteral("alter table tovr110 rename to tovr110_away")), 1);
    f.prompter.clear();
    // recnoOfRow turns a grid row into a record number. The source is placed again after the
    // failed edit too, so that before and after are read from the same record.
    d.source()->go(d.recnoOfRow(1));
    const QString before = d.source()->trimmed(u"D11_TEL");
    gridcells::edit(d.grid1(), 1, 2, QStringLiteral("555"));
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("수정 실패!")});
    QCOMPARE(f.gridText(d, 1, 2), QStringLiteral("222"));
    d.source()->go(d.recnoOfRow(1));
    QCOMPARE(d.source()->trimmed(u"D11_TEL"), before);
    QCOMPARE(f.sales(QStringLiteral("alter table tovr110_away rename to tovr110")), 1);
}

void ClientSiteTest::siteListAndPick()
{
    Masters f;
    f.ctx->state.head = 5;
    SiteDialog d(*f.ctx);
    gridcells::test(d.grid1());
    QCOMPARE(d.windowTitle(), QStringLiteral("현장명관리"));
    QCOMPARE(d.label1()->text(), QStringLiteral("현장 선택"));
    // Ordered by client name, then site code.
    QCOMPARE(gridcells::rows(d.grid1()), 3);
    // Row 0 is 현장C because its client 가건설 sorts first; then come 현장A and 현장B of 다사업's codes 0001
    // and 0009. Unlike the client list, this one opens with a current row although look_code is
    // empty.
    QCOMPARE(f.gridText(d, 0, 1), QStringLiteral("현장C"));
    QCOMPARE(f.gridText(d, 0, 3), QStringLiteral("가건설"));
    QCOMPARE(f.gridText(d, 2, 0), QStringLiteral("0009"));
    QCOMPARE(f.ctx->dialogs.hyu_recno, d.source()->recno());
    QCOMPARE(d.cellBackground(0, 1), modecolor::openHighlight());
    // The work file exists while the dialog is in use and is gone after the pick, as the last
    // check of this test confirms.
    QVERIFY(f.ctx->folder.exists(u"HYUN.$$$"));

    // 찾는현장명: the site chosen in its list becomes current.
    d.searchNameBox()->setText(QStringLiteral("현장"));
    // 현장C shares its code 0001 with 현장A of another client: the chosen one is found.
    f.prompter.answer(2);
    // The third entry of the search list is 현장C, yet it sits in grid row 0. The two lists are
    // ordered differently, so an entry's index cannot serve as a row number.
    QVERIFY(d.searchNameBox()->search());
    QCOMPARE(gridcells::currentRow(d.grid1()), 0);
    QCOMPARE(f.gridText(d, 0, 1), QStringLiteral("현장C"));
    d.searchCodeBox()->setText(QStringLiteral("0009"));
    d.leaveSearchCode();
    QCOMPARE(gridcells::currentRow(d.grid1()), 2);
    d.pickButton()->click();
    QCOMPARE(f.caller.box("TEXT20"), QStringLiteral("0009"));
    QCOMPARE(f.caller.box("TEXT21"), QStringLiteral("현장B"));
    QCOMPARE(f.ctx->data().area(8)->trimmed(u"d16_cname"), QStringLiteral("현장B"));
    QVERIFY(!f.ctx->folder.exists(u"HYUN.$$$"));
}

void ClientSiteTest::siteAdd()
{
    Masters f;
    SiteDialog d(*f.ctx);
    gridcells::test(d.grid1());
    f.prompter.clear();
    d.addSite();
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("현장명을 입력 하십시요!!")});

    // A known client by name: its next site code after 0009 is 0010.
    d.clientNameBox()->setText(QStringLiteral("다산업"));
    d.siteNameBox()->setText(QStringLiteral("새현장"));
    // The client code box was left empty: the add fills it from the name 다산업 before it works out
    // the site code.
    d.addSite();
    QCOMPARE(d.clientCodeBox()->text(), QStringLiteral("100001"));
    QCOMPARE(f.rows(QStringLiteral("select d16_code from tovr165 where d16_cname = '새현장'")), QStringList{QStringLiteral("0010")});
    QCOMPARE(d.source()->trimmed(u"d16_code"), QStringLiteral("0010"));

    // The same code again is refused.
    f.prompter.clear();
    d.addSite();
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("이미 등록된 코드입니다")});
    QCOMPARE(f.ctx->state.input_chk, 0);

    // A client known in neither code nor name is added with the site.
    d.clientCodeBox()->setText(QStringLiteral("400001"));
    d.clientNameBox()->setText(QStringLiteral("신규처"));
    // A typed code is stored with its own length, "12", whereas proposed site codes have four
    // digits.
    d.siteCodeBox()->setText(QStringLiteral("12"));
    d.siteNameBox()->setText(QStringLiteral("첫현장"));
    d.addSite();
    QCOMPARE(f.rows(QStringLiteral("select d11_cname from tovr110 where d11_code = '400001'")), QStringList{QStringLiteral("신규처")});
    QCOMPARE(f.rows(QStringLiteral("select d16_code, d16_cname from tovr165 where d11_code = '400001'")),
             QStringList{QStringLiteral("12|첫현장")});

    // A code that is stored rewritten is checked as stored: no second site 00.
    for (int i = 0; i < 2; ++i) {
        // "ab" is stored as "00". The first pass finds 00 free and adds the site; the second has
        // to compare 00, not "ab", with the stored codes to be refused. The boxes are filled anew
        // in each pass so that both make the same request.
        d.clientCodeBox()->setText(QStringLiteral("400001"));
        d.siteCodeBox()->setText(QStringLiteral("ab"));
        d.siteNameBox()->setText(QStringLiteral("둘째현장"));
        d.addSite();
    }
    QCOMPARE(f.rows(QStringLiteral("select d16_code from tovr165 where d11_code = '400001' and d16_cname = '둘째현장'")),
             QStringList{QStringLiteral("00")});
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("이미 등록된 코드입니다"));
}

void ClientSiteTest::siteClientNameAndClass()
{
    Masters f;
    SiteDialog d(*f.ctx);
    gridcells::test(d.grid1());
    QCOMPARE(d.classCombo()->itemText(0), QStringLiteral("민수:") + f.ctx->state.MG_민수);
    // The browse offers clients in name order without public-sector ones; the choice fills the boxes.
    QCOMPARE(f.sales(QStringLiteral("update tovr110 set d11_여신액 = 1234567 where d11_code = '100085'")), 1);
    // The amount was changed directly in the table, so the view is queried again before the browse
    // reads from it.
    shell::requery(*f.ctx, QStringLiteral("im_ger"));
    f.prompter.answer(1);
    d.clientNameBox()->setText(QStringLiteral("산업"));
    // All three clients are offered although just one name contains "산업", so the typed text does
    // not narrow this list. In name order entry 1 is 나상사, which has no site yet, hence the
    // proposed site code 0001.
    d.clientNameKey(-1);
    const auto& shown = f.prompter.shown().last();
    QCOMPARE(shown.title, QStringLiteral(">  거래처 자료  <"));
    // A column counts 6 pixels and a row 12, so the list starts at 240, 60 and measures 450 by
    // 480.
    QCOMPARE(shown.place, QRect(40 * 6, 5 * 12, 75 * 6, 40 * 12));  // rows 5 to 45, columns 40 to 115
    QCOMPARE(shown.options.size(), 3);
    QCOMPARE(shown.options.at(0), QStringLiteral("100085|가건설|  1,234,567"));  // "999,999,999"
    QCOMPARE(d.clientCodeBox()->text(), QStringLiteral("300002"));
    QCOMPARE(d.clientNameBox()->text(), QStringLiteral("나상사"));
    QCOMPARE(d.siteCodeBox()->text(), QStringLiteral("0001"));

    // A class chosen in the combo proposes that class's next client code.
    d.classCombo()->setCurrentIndex(0);
    d.classChosen();
    QCOMPARE(d.clientCodeBox()->text(), QStringLiteral("100086"));
    // A class name typed without its digit is completed to the full combo entry. The expected code
    // is built from the digit held in the state, followed by 00001, because no client has that
    // class yet.
    d.classCombo()->setEditText(QStringLiteral("관수"));
    d.classChosen();
    QCOMPARE(d.classCombo()->currentText(), QStringLiteral("관수:") + f.ctx->state.MG_관수);
    QCOMPARE(d.clientCodeBox()->text(), f.ctx->state.MG_관수 + QStringLiteral("00001"));
}

void ClientSiteTest::siteCells()
{
    Masters f;
    SiteDialog d(*f.ctx);
    gridcells::test(d.grid1());
    d.show();
    // F2 in a list cell switches to edit mode through the key handler.
    d.grid1()->setFocus();
    gridcells::setCurrent(d.grid1(), 0, 0);
    QTest::keyClick(d.grid1(), Qt::Key_F2);
    QVERIFY(f.ctx->state.isediting);
    QCOMPARE(d.label1()->text(), QStringLiteral("현장 관리"));
    QVERIFY(d.columnEditable(1));
    QVERIFY(!d.columnEditable(0));  // the site code stays read-only
    gridcells::setCurrent(d.grid1(), 0, 4);  // site 0001 of 100085
    // Staff code typed: the name is taken from the staff source.
    gridcells::edit(d.grid1(), 0, 4, QStringLiteral("002"));
    // Code and name are stored together, never the new name beside the old code.
    QCOMPARE(f.rows(QStringLiteral("select d15_code, d16_15name from tovr165 where d11_code = '100085'")),
             QStringList{QStringLiteral("002|이영업")});
    QCOMPARE(f.gridText(d, 0, 4), QStringLiteral("002"));
    QCOMPARE(f.gridText(d, 0, 5), QStringLiteral("이영업"));
    // F2 browses the staff and takes code and name.
    f.prompter.answer(0);
    // The key that switched the mode in column 0 opens the staff list when it comes with column 5,
    // the staff name. Entry 0 is 001, and its code is also left in look_code.
    d.gridKey(-1, 5);
    QCOMPARE(f.prompter.last().title, QStringLiteral(" > 담당자 목록  < "));
    QCOMPARE(f.rows(QStringLiteral("select d15_code, d16_15name from tovr165 where d11_code = '100085'")),
             QStringList{QStringLiteral("001|김영업")});
    QCOMPARE(f.ctx->state.look_code, QStringLiteral("001"));
    // Client-code cell: a 6-digit code searches by code and stores it.
    gridcells::edit(d.grid1(), 0, 2, QStringLiteral("300002"));
    QCOMPARE(f.rows(QStringLiteral("select d11_code from tovr165 where d16_cname = '현장C'")), QStringList{QStringLiteral("300002")});
    QCOMPARE(f.gridText(d, 0, 3), QStringLiteral("나상사"));
    // A name that matches nothing changes nothing.
    gridcells::edit(d.grid1(), 0, 2, QStringLiteral("없는이름"));
    QCOMPARE(f.rows(QStringLiteral("select d11_code from tovr165 where d16_cname = '현장C'")), QStringList{QStringLiteral("300002")});
    QCOMPARE(f.gridText(d, 0, 2), QStringLiteral("300002"));
}

QTEST_MAIN(ClientSiteTest)
#include "tst_clientsite.moc"

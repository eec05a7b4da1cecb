/*
 * Drives the aggregate, cement and admixture dialogs the way an operator would: open, locate a
 * row, pick it, add, edit, delete, leave with Esc. What a dialog does depends on the shared
 * context state, so the tests set look_code, head and the flags before they construct it. Results
 * are then read from three places: the database through rows(), the boxes of the calling form, and
 * the state the dialog leaves in the context. Expected messages are checked on the fixture's
 * prompter, which is cleared first where earlier messages could interfere.
 */
#include "support/GridCells.h"
#include "DialogFixture.h"

#include "masterdata/screens/MaterialDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace masterdata;

// Lets PickDialog travel as a QTest data column and come back through QFETCH. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(masterdata::PickDialog)

namespace {

// Adds the three material tables and a calling form to the fixture. The form owns two boxes for
// each dialog, one for the code and one for the name, and form_chk points the dialogs at it. The
// boxes are found by object name, so their spelling is part of the setup.
struct Materials : DialogFixture {
    QWidget caller;
    Materials()
    {
        ctx->state.ch_nolo = QStringLiteral("CHUL");
        // The codes are stored out of order and with a gap. Row 0 showing 01 therefore proves the
        // sorting, and the highest code, 09, makes the next proposal 10 and not 04.
        sales(QStringLiteral("insert into GOLJAE (GNO, GOL) values ('03', '쇄석25'), ('01', '자갈'), ('09', '모래')"));
        sales(QStringLiteral("insert into SIMENT (SNO, SIMENT, FLY, SLAG) values ('01', '보통', 10.5, 20), ('02', '조강', 0, 0)"));
        sales(QStringLiteral("insert into HONHWA (hNO, HONHWA, remk) values ('01', 'AE제', '비고1')"));
        for (const char* n : {"TEXT12", "TEXT13", "TEXT21", "TEXT22", "txtHCode", "txtHonhwa"}) {
            auto* e = new QLineEdit(&caller);
            e->setObjectName(QString::fromLatin1(n));
        }
        ctx->state.form_chk = &caller;
    }
    // The name must be one of the six created above with the same case, as the result of findChild
    // is used without a check.
    QString box(const char* n) { return caller.findChild<QLineEdit*>(QString::fromLatin1(n))->text(); }
};

}  // namespace

class MaterialsTest : public QObject {
    Q_OBJECT
private slots:
    void openingAndLook_data();
    void openingAndLook();
    void proposedCodes_data();
    void proposedCodes();
    void addPerDialog();
    void failedInsertKeepsBoxes();
    void addRefusals();
    void modeDeleteAndEdit();
    void escAndMode10();
};

// The boxes column packs NAME=value pairs with a blank between them, so the values can contain
// neither a blank nor an equals sign. The cement row looks for "1" to show that part of a code is
// enough to locate 01.
void MaterialsTest::openingAndLook_data()
{
    QTest::addColumn<PickDialog>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("look");
    QTest::addColumn<QString>("boxes");
    QTest::newRow("aggregate") << PickDialog::Aggregate << "골재관리" << "골재 선택" << "03" << "TEXT12=03 TEXT13=쇄석25";
    QTest::newRow("cement") << PickDialog::Cement << "시멘트관리" << "시멘트 선택" << "1" << "TEXT22=01 TEXT21=보통";
    QTest::newRow("admixture") << PickDialog::Admixture << "혼화제 관리" << "혼화제 선택" << "01"
                               << "txtHCode=01 txtHonhwa=AE제";
}

void MaterialsTest::openingAndLook()
{
    QFETCH(PickDialog, kind);
    QFETCH(QString, title);
    QFETCH(QString, label);
    QFETCH(QString, look);
    QFETCH(QString, boxes);
    Materials f;
    // Set before the dialog is built, because the row is already located when it opens. The flag
    // on the next line sends the pick to the form's boxes; without it, mode 0 would aim at the
    // plan row instead.
    f.ctx->state.look_code = look;
    f.ctx->state.임의발행 = 1;
    // Disabled beforehand so that the later check shows the pick enabling the caller again.
    f.caller.setEnabled(false);
    MaterialDialog d(*f.ctx, kind);
    gridcells::test(d.grid1());
    QCOMPARE(d.windowTitle(), title);
    QCOMPARE(d.label1()->text(), label);
    QCOMPARE(d.label2(), QStringLiteral("수정"));
    // Ordered by code; the located row is current and highlighted, so the pick takes it.
    QCOMPARE(gridcells::cell(d.grid1(), 0, 0), QStringLiteral("01"));
    const int row = gridcells::currentRow(d.grid1());
    QVERIFY(row >= 0);
    QCOMPARE(gridcells::cell(d.grid1(), row, 0).contains(look), true);
    QCOMPARE(d.cellBackground(row, 1), modecolor::highlight());
    d.pickButton()->click();
    for (const QString& pair : boxes.split(u' ')) {
        const QStringList kv = pair.split(u'=');
        QCOMPARE(f.box(kv[0].toLatin1().constData()), kv[1]);
    }
    QVERIFY(f.caller.isEnabled());
    QCOMPARE(f.ctx->state.ccode, gridcells::cell(d.grid1(), row, 0));
    if (kind == PickDialog::Cement) {
        QCOMPARE(f.ctx->state.ssno, QStringLiteral("01"));
        // 105 with one decimal place is 10.5, the FLY value seeded for code 01.
        QCOMPARE(f.ctx->state.ffly, Decimal(105, 1));
        QCOMPARE(f.ctx->state.sslag, Decimal(20, 0));
    }
    if (kind == PickDialog::Aggregate) QCOMPARE(f.ctx->state.ggno, QStringLiteral("03"));
}

// The proposal is the highest code plus one, padded to two digits, whatever the order of the list:
// 99 counts although 05 comes last. After 99 there is no two-digit code left, and the result is
// empty.
void MaterialsTest::proposedCodes_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty source") << QStringList{} << "01";
    QTest::newRow("09 gives 10") << QStringList{"01", "09"} << "10";
    QTest::newRow("99 is the last") << QStringList{"99", "05"} << "";
}

void MaterialsTest::proposedCodes()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, next);
    QCOMPARE(proposeMaterialCode(codes), next);
}

void MaterialsTest::addPerDialog()
{
    Materials f;
    {
        // The aggregate dialog proposes the next code on leaving an empty box, and again after an add.
        AggregateDialog d(*f.ctx);
        gridcells::test(d.grid1());
        d.codeBox()->clear();
        d.leaveCode();
        QCOMPARE(d.codeBox()->text(), QStringLiteral("10"));
        d.kindBox()->setText(QStringLiteral("  새골재 "));
        d._exe(QStringLiteral("추가"));
        QCOMPARE(f.rows(QStringLiteral("select GOL from GOLJAE where GNO = '10'")), QStringList{QStringLiteral("새골재")});
        QCOMPARE(d.source()->trimmed(u"GNO"), QStringLiteral("10"));
        QCOMPARE(d.codeBox()->text(), QStringLiteral("11"));
        // The name box is refilled with 25 blanks, not emptied, so a comparison with an empty
        // string would fail here.
        QCOMPARE(d.kindBox()->text(), QString(25, u' '));
        QCOMPARE(d.label2(), QStringLiteral("선택"));
    }
    {
        // A cement code typed as '7' is stored as '07' with zero shares.
        f.ctx->state.ffly = Decimal(5, 0);
        CementDialog d(*f.ctx);
        gridcells::test(d.grid1());
        d.codeBox()->setText(QStringLiteral("7"));
        d.kindBox()->setText(QStringLiteral("중용열"));
        d._exe(QStringLiteral("추가"));
        // Searched by name, because the code is stored in another form than it was typed. The ffly
        // value of 5 set beforehand shows that an add also resets it to zero.
        QCOMPARE(f.rows(QStringLiteral("select SNO, SIMENT, FLY, SLAG, sc, silc from SIMENT where SIMENT = '중용열'")),
                 QStringList{QStringLiteral("07|중용열|0.0|0.0|0.0|0.0")});
        QCOMPARE(f.ctx->state.ffly, Decimal());
        QCOMPARE(d.codeBox()->text(), QStringLiteral("08"));
    }
    {
        // The admixture dialog leaves its code box blank after an add.
        AdmixtureDialog d(*f.ctx);
        gridcells::test(d.grid1());
        d.codeBox()->setText(QStringLiteral("02"));
        d.kindBox()->setText(QStringLiteral("감수제"));
        d._exe(QStringLiteral("추가"));
        QCOMPARE(f.rows(QStringLiteral("select hNO from HONHWA order by hNO")), (QStringList{"01", "02"}));
        QCOMPARE(d.codeBox()->text(), QStringLiteral(" "));
    }
}

// The trigger makes SQLite reject inserts into GOLJAE. It is created after the fixture has filled
// the table, otherwise the seeding would fail too. What the operator typed has to survive the
// failure, so both boxes must be unchanged.
void MaterialsTest::failedInsertKeepsBoxes()
{
    Materials f;
    f.sales(QStringLiteral("create trigger no_gol before insert on GOLJAE begin select raise(abort, 'refused'); end"));
    AggregateDialog d(*f.ctx);
    gridcells::test(d.grid1());
    d.codeBox()->setText(QStringLiteral("20"));
    d.kindBox()->setText(QStringLiteral("특수골재"));
    f.prompter.clear();
    d._exe(QStringLiteral("추가"));
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("입력 실패!")});
    QCOMPARE(d.codeBox()->text(), QStringLiteral("20"));
    QCOMPARE(d.kindBox()->text(), QStringLiteral("특수골재"));
}

// An add checks the code itself and does not rely on input_chk, which can be out of date. A taken
// code and an empty one get the same message, while leaving the box with a taken code names the
// reason and sets input_chk to 0. The final count shows that no refused row was stored.
void MaterialsTest::addRefusals()
{
    Materials f;
    AggregateDialog d(*f.ctx);
    gridcells::test(d.grid1());
    // A taken code is refused even though the flag says free.
    f.ctx->state.input_chk = 1;
    d.codeBox()->setText(QStringLiteral("03"));
    d.kindBox()->setText(QStringLiteral("중복"));
    f.prompter.clear();
    d._exe(QStringLiteral("추가"));
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("추가할 골재 입력해주세요!!!")});
    // Leaving the box with a taken code says so.
    f.prompter.clear();
    d.leaveCode();
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("이미 등록된 코드입니다")});
    QCOMPARE(f.ctx->state.input_chk, 0);
    d.codeBox()->clear();
    f.prompter.clear();
    d._exe(QStringLiteral("추가"));
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("추가할 골재 입력해주세요!!!")});
    QCOMPARE(f.rows(QStringLiteral("select count(*) from GOLJAE")), QStringList{QStringLiteral("3")});
}

// No cement code contains 09, so that dialog opens without a match and F2 must work all the same.
// In the aggregate part goTop makes 01 the current row before each delete, which fixes the row a
// deletion would hit.
void MaterialsTest::modeDeleteAndEdit()
{
    Materials f;
    f.ctx->state.look_code = QStringLiteral("09");
    CementDialog cd(*f.ctx);
    cd.show();
    // F2 in the list switches to edit mode and restyles all six columns.
    cd.grid1()->setFocus();
    QTest::keyClick(cd.grid1(), Qt::Key_F2);
    QVERIFY(f.ctx->state.isediting);
    QCOMPARE(cd.label1()->text(), QStringLiteral("시멘트 관리"));
    QVERIFY(cd.columnEditable(5));
    QTest::keyClick(cd.grid1(), Qt::Key_F2);
    QVERIFY(!f.ctx->state.isediting);
    cd.close();

    AggregateDialog d(*f.ctx);

    gridcells::test(d.grid1());
    d.show();
    // Delete works only in edit mode.
    d.source()->goTop();
    d._exe(QStringLiteral("삭제"));
    // Outside edit mode the command does not even ask for confirmation.
    QCOMPARE(f.prompter.shown().size(), 0);
    d.modeButton()->click();
    QVERIFY(f.ctx->state.isediting);
    QCOMPARE(d.label2(), QStringLiteral("선택"));
    QCOMPARE(d.label1()->text(), QStringLiteral("골재 관리"));
    QVERIFY(d.columnEditable(1));
    // A cell edit goes to the table.
    gridcells::edit(d.grid1(), 1, 1, QStringLiteral("쇄석40"));
    // Row 1 is the second row in code order, 03, and its name must be in the database straight
    // after the cell edit.
    QCOMPARE(f.rows(QStringLiteral("select GOL from GOLJAE where GNO = '03'")), QStringList{QStringLiteral("쇄석40")});
    d.source()->goTop();
    f.prompter.no();
    d._exe(QStringLiteral("삭제"));
    QCOMPARE(f.prompter.last().title, QStringLiteral("삭제"));
    QCOMPARE(f.rows(QStringLiteral("select count(*) from GOLJAE")), QStringList{QStringLiteral("3")});
    d.source()->goTop();
    f.prompter.yes();
    d._exe(QStringLiteral("삭제"));
    QCOMPARE(f.rows(QStringLiteral("select GNO from GOLJAE order by GNO")), (QStringList{"03", "09"}));
    QCOMPARE(gridcells::rows(d.grid1()), 2);
    d.modeButton()->click();
    QVERIFY(!f.ctx->state.isediting);
    QCOMPARE(d.label2(), QStringLiteral("수정"));
    QCOMPARE(d.label1()->text(), QStringLiteral("골재 선택"));
}

// Mode 5 writes the aggregate's name to TEXT22 inside the panel yej_input1, so a host, a panel and
// a box are built here and form_chk is moved from the fixture's form to the host. The first row,
// 01, is highlighted, which makes 자갈 the expected text. The box is cleared before the mode 10 part
// so that an unwanted write would show.
void MaterialsTest::escAndMode10()
{
    Materials f;
    // Esc picks the highlighted row, in edit mode too.
    f.ctx->state.head = 5;
    f.ctx->state.isediting = true;
    QWidget panelHost;
    auto* panel = new QWidget(&panelHost);
    panel->setObjectName(QStringLiteral("yej_input1"));
    auto* t22 = new QLineEdit(panel);
    t22->setObjectName(QStringLiteral("TEXT22"));
    f.ctx->state.form_chk = &panelHost;
    {
        AggregateDialog d(*f.ctx);
        gridcells::test(d.grid1());
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(t22->text(), QStringLiteral("자갈"));
        QCOMPARE(f.ctx->state.head, 0);
        QVERIFY(!f.ctx->state.isediting);
    }
    // In mode 10 Esc only closes.
    t22->clear();
    f.ctx->state.head = 10;
    AggregateDialog d(*f.ctx);
    gridcells::test(d.grid1());
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(t22->text(), QString());
    QCOMPARE(f.ctx->state.head, 0);
}

QTEST_MAIN(MaterialsTest)
#include "tst_materials.moc"

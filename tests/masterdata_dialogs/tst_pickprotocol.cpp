/*
 * Tests the steps that follow a pick in a masterdata dialog. decidePick turns the dialog, mode,
 * two flags and station into a list of writes, and completePick carries such a list out on the
 * plan row, the reprint buffer and the caller's controls, then resets the mode. keepPlanRow has to
 * run before the plan cursor moves, so that the row can be found again by its key. openingSteps
 * and closingSteps surround a dialog and handle its side effects, and the vehicle dialog returns
 * its pick as a text instead.
 */
#include "support/GridCells.h"
#include "DialogFixture.h"
#include "context/RegistryKeys.h"

#include "masterdata/screens/DialogScreens.h"
#include "masterdata/PickProtocol.h"
#include "masterdata/screens/PickSteps.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

using namespace masterdata;

// Makes PickDialog usable as a data column of decisionTable.
Q_DECLARE_METATYPE(masterdata::PickDialog)

namespace {

// Turns a decision into one line of text that a table row can hold: P for the plan row, B for the
// buffer, F for a control on the form, then name and value, joined by semicolons in the order of
// the writes. A decision to close is reported before any writes are looked at.
QString encode(const PickDecision& d)
{
    if (d.closeOnly) return QStringLiteral("close");
    QStringList out;
    for (const PickWrite& w : d.writes) {
        const char* t = w.target == PickTarget::PlanRow ? "P" : w.target == PickTarget::Buffer ? "B" : "F";
        out << QStringLiteral("%1:%2=%3").arg(QString::fromLatin1(t), w.name, w.value.toString());
    }
    return out.join(u';');
}

// Short values that are easy to tell apart in the encoded text: code 07, name N, telephone T,
// representative R. The last two are 10.5 and 2, used by cement.
PickedRow sample() { return {QStringLiteral("07"), QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("R"), Decimal(105, 1), Decimal(2, 0)}; }

// The tests fill the first four fields, which identify a plan, and leave the rest blank, so any
// text found there was written by a pick. The cement and admixture columns are absent, so plan
// writes are tried with client and aggregate picks.
tables::Structure planStructure()
{
    using tables::FieldType;
    return {{"date", FieldType::Date, 8, 0},      {"code", FieldType::Numeric, 2, 0}, {"법인코드", FieldType::Character, 3, 0},
            {"공장코드", FieldType::Character, 3, 0}, {"SCODE", FieldType::Character, 6, 0}, {"SAHO", FieldType::Character, 30, 0},
            {"S_tel", FieldType::Character, 15, 0}, {"S_GER", FieldType::Character, 20, 0}, {"GNO", FieldType::Character, 2, 0},
            {"GOL", FieldType::Character, 25, 0}};
}

// The reprint buffer song3_prt's client columns.
std::unique_ptr<tables::MemoryCursor> reprintBuffer()
{
    using tables::FieldType;
    return std::make_unique<tables::MemoryCursor>(tables::Structure{
        {"SCODE", FieldType::Character, 6, 0}, {"SAHO", FieldType::Character, 30, 0}, {"S_tel", FieldType::Character, 15, 0},
        {"S_GER", FieldType::Character, 20, 0}});
}

}  // namespace

class PickProtocolTest : public QObject {
    Q_OBJECT
private slots:
    void decisionTable_data();
    void decisionTable();
    void planRowFoundByKey();
    void planRowMissingWritesNothing();
    void bufferAndCallerControls();
    void completeResetsModeAndLeavesValues();
    void selectOnlyWritesNothing();
    void siteMarkerFileAndConsole();
    void vehicleResultInEveryMode();
    void vehicleEditTouchesOneDriver();
};

// The rows show an order of precedence. Mode 10 closes and writes nothing, even with a flag set.
// Next, a flag that applies sends the pick to the buffer and the boxes, whatever the mode. After
// that the mode decides: 0 fills the plan row, 1 writes nothing and 5 fills the panel yej_input1.
// Station NOLO leaves some of these targets out, and which ones differs by dialog.
void PickProtocolTest::decisionTable_data()
{
    QTest::addColumn<PickDialog>("dialog");
    QTest::addColumn<int>("head");
    QTest::addColumn<int>("adhoc");
    QTest::addColumn<int>("corrected");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("writes");
    const QString C = QStringLiteral("CHUL"), N = QStringLiteral("NOLO");
    const QString clientBuffer = "B:SCODE=07;B:SAHO=N;B:S_tel=T;B:S_GER=R;F:TEXT2=07;F:TEXT3=N";
    const QString clientPanel = "F:yej_input1.TEXT18=07;F:yej_input1.TEXT19=N;F:yej_input1.TEXT33=T;F:yej_input1.TEXT34=R";
    using D = PickDialog;
    QTest::newRow("client mode 10 closes only") << D::Client << 10 << 1 << 0 << C << "close";
    QTest::newRow("client mode 0") << D::Client << 0 << 0 << 0 << C
                                   << "P:SCODE=07;P:SAHO=N;P:S_tel=T;P:S_GER=R;F:grid3.column2.text1=07;F:grid3.column3.text1=N";
    QTest::newRow("client mode 1") << D::Client << 1 << 0 << 0 << C << "";
    QTest::newRow("client mode 5") << D::Client << 5 << 0 << 0 << C << clientPanel;
    QTest::newRow("client ad-hoc beats mode 0") << D::Client << 0 << 1 << 0 << C << clientBuffer;
    QTest::newRow("client corrected in mode 5") << D::Client << 5 << 0 << 1 << C << clientBuffer;
    // At NOLO a client pick in mode 0 has no plan row to fill, but the corrected flag and mode 5
    // work there as they do at CHUL.
    QTest::newRow("client status mode 0") << D::Client << 0 << 0 << 0 << N << "";
    QTest::newRow("client status corrected") << D::Client << 0 << 0 << 1 << N << clientBuffer;
    QTest::newRow("client status mode 5") << D::Client << 5 << 0 << 0 << N << clientPanel;
    // A site pick has a single target, the panel in mode 5 at CHUL. Neither flag sends it to the
    // buffer.
    QTest::newRow("site mode 0") << D::Site << 0 << 0 << 0 << C << "";
    QTest::newRow("site ignores the flags") << D::Site << 5 << 1 << 0 << C
                                            << "F:yej_input1.TEXT20=07;F:yej_input1.TEXT21=N";
    QTest::newRow("site status mode 5") << D::Site << 5 << 0 << 0 << N << "";
    QTest::newRow("aggregate ad-hoc") << D::Aggregate << 0 << 1 << 0 << C << "B:GOL=N;F:TEXT12=07;F:TEXT13=N";
    QTest::newRow("aggregate mode 0") << D::Aggregate << 0 << 0 << 0 << C << "P:GNO=07;P:GOL=N";
    QTest::newRow("aggregate mode 5") << D::Aggregate << 5 << 0 << 0 << C << "F:yej_input1.TEXT22=N";
    // The ad-hoc flag still fills the boxes at NOLO but no longer the aggregate's buffer column.
    // The corrected flag has no effect there, which is why the next row, in mode 0, writes
    // nothing.
    QTest::newRow("aggregate status ad-hoc: boxes only") << D::Aggregate << 0 << 1 << 0 << N << "F:TEXT12=07;F:TEXT13=N";
    QTest::newRow("aggregate status corrected mode 0") << D::Aggregate << 0 << 0 << 1 << N << "";
    QTest::newRow("cement ad-hoc") << D::Cement << 0 << 1 << 0 << C
                                   << "B:SIMEN=N;B:FLY=10.5;B:SLAG=2;F:TEXT22=07;F:TEXT21=N";
    QTest::newRow("cement mode 0") << D::Cement << 0 << 0 << 0 << C << "P:SNO=07;P:SIMEN=N;P:FLY=10.5;P:SLAG=2";
    QTest::newRow("cement mode 5") << D::Cement << 5 << 0 << 0 << C << "F:yej_input1.TEXT23=N";
    QTest::newRow("cement status ad-hoc: no SIMEN") << D::Cement << 0 << 1 << 0 << N
                                                    << "B:FLY=10.5;B:SLAG=2;F:TEXT22=07;F:TEXT21=N";
    // With the corrected flag ignored at NOLO, mode 5 decides and the name goes to the panel, not
    // to the buffer.
    QTest::newRow("cement status corrected mode 5") << D::Cement << 5 << 0 << 1 << N << "F:yej_input1.TEXT23=N";
    QTest::newRow("admixture corrected") << D::Admixture << 0 << 0 << 1 << C << "B:HONHWA=N;F:txtHCode=07;F:txtHonhwa=N";
    QTest::newRow("admixture mode 0") << D::Admixture << 0 << 0 << 0 << C << "P:hNO=07;P:HONHWA=N";
    QTest::newRow("admixture mode 5") << D::Admixture << 5 << 0 << 0 << C << "F:yej_input1.txtHonhwa=N";
    QTest::newRow("admixture mode 10 with ad-hoc") << D::Admixture << 10 << 1 << 0 << C << "close";
}

// Needs no fixture, because decidePick works from the values passed to it.
void PickProtocolTest::decisionTable()
{
    QFETCH(PickDialog, dialog);
    QFETCH(int, head);
    QFETCH(int, adhoc);
    QFETCH(int, corrected);
    QFETCH(QString, station);
    QFETCH(QString, writes);
    QCOMPARE(encode(decidePick({dialog, head, adhoc, corrected, station}, sample())), writes);
}

// Stores three plans that differ in code alone and keeps the second. Afterwards the cursor is
// moved and re-sorted, as a caller might do while the dialog is open, and the aggregate code must
// still land on plan 2 and leave plan 1 blank.
void PickProtocolTest::planRowFoundByKey()
{
    DialogFixture f;
    auto plans = std::make_unique<tables::MemoryCursor>(planStructure());
    for (int code : {1, 2, 3})
        plans->appendRow({QDate(2026, 12, 26), code, QStringLiteral("105"), QStringLiteral("001")});
    tables::Cursor* p = plans.get();
    f.ctx->data().open(10, QStringLiteral("chul_yejung"), std::move(plans));
    p->go(2);
    keepPlanRow(*f.ctx);
    QCOMPARE(f.ctx->state.recpos, 2);
    // The caller moved elsewhere and the rows were re-ordered: the key still finds plan 2.
    p->setOrder([](const tables::Cursor& c) { return QString::number(10 - c.integer(u"code")); });
    // The order key is 10 minus the code, so the top row is now plan 3 with key 7. A write to the
    // current row would hit that plan. Record numbers do not follow the order, so plan 2 is still
    // record 2.
    p->goTop();
    f.ctx->state.ch_nolo = QStringLiteral("CHUL");
    f.ctx->state.head = 0;
    const PickOutcome out = completePick(*f.ctx, PickDialog::Aggregate, sample());
    QCOMPARE(out.planRecno, 2);
    p->go(2);
    QCOMPARE(p->trimmed(u"GNO"), QStringLiteral("07"));
    p->go(1);
    QCOMPARE(p->trimmed(u"GNO"), QString());
    QCOMPARE(f.ctx->data().currentArea(), 10);
}

// Covers two ways to lose the plan: a record number past the end, and a kept key that no longer
// matches. Both must report record 0 and write nothing, since falling back to a neighbouring row
// would change somebody else's plan.
void PickProtocolTest::planRowMissingWritesNothing()
{
    DialogFixture f;
    auto plans = std::make_unique<tables::MemoryCursor>(planStructure());
    plans->appendRow({QDate(2026, 12, 26), 1, QStringLiteral("105"), QStringLiteral("001")});
    tables::Cursor* p = plans.get();
    f.ctx->data().open(10, QStringLiteral("chul_yejung"), std::move(plans));
    f.ctx->state.ch_nolo = QStringLiteral("CHUL");

    // recpos beyond the last plan row: no plan row is written (not the last one).
    f.ctx->state.recpos = 5;
    QCOMPARE(completePick(*f.ctx, PickDialog::Client, sample()).planRecno, 0);
    p->go(1);
    QCOMPARE(p->trimmed(u"SCODE"), QString());

    // A kept key whose row is gone.
    p->go(1);
    keepPlanRow(*f.ctx);
    // Changing the code from 1 to 9 leaves the kept key without a row, while record 1 itself still
    // exists and could be hit by position.
    p->replace(u"code", 9);
    QCOMPARE(completePick(*f.ctx, PickDialog::Client, sample()).planRecno, 0);
    // The caller's plan stays where it stood.
    QVERIFY(!p->eof());
    QCOMPARE(p->recno(), 1);
    QCOMPARE(p->trimmed(u"SCODE"), QString());
}

// The names in the writes are upper or lower case (TEXT2, grid3) while the widgets are called
// Text2 and Grid3, so controls have to be matched without regard to case. Buffer and boxes are
// independent targets: an empty buffer is skipped and never gets a new row from the pick.
void PickProtocolTest::bufferAndCallerControls()
{
    DialogFixture f;
    auto buffer = reprintBuffer();
    tables::Cursor* b = buffer.get();
    f.ctx->data().open(18, QStringLiteral("song3_prt"), std::move(buffer));

    QWidget form;
    auto* t2 = new QLineEdit(&form);
    t2->setObjectName(QStringLiteral("Text2"));
    auto* grid = new QTableWidget(2, 3, &form);
    grid->setObjectName(QStringLiteral("Grid3"));
    // The grid writes go to the current row, here the second. column2 and column3 count from one,
    // so they are the cells with index 1 and 2.
    grid->setCurrentCell(1, 0);
    f.ctx->state.form_chk = &form;
    f.ctx->state.ch_nolo = QStringLiteral("CHUL");

    // An empty buffer takes nothing; the boxes still take the pick.
    f.ctx->state.임의발행 = 1;
    PickOutcome out = completePick(*f.ctx, PickDialog::Client, sample());
    QVERIFY(!out.bufferWritten);
    QCOMPARE(t2->text(), QStringLiteral("07"));
    // Controls that the form lacks are skipped without an error, and the outcome lists those that
    // were really filled.
    QCOMPARE(out.controls, QStringList{QStringLiteral("TEXT2")});  // no TEXT3 on this form

    b->appendBlank();
    out = completePick(*f.ctx, PickDialog::Client, sample());
    QVERIFY(out.bufferWritten);
    QCOMPARE(b->trimmed(u"SAHO"), QStringLiteral("N"));
    QCOMPARE(b->trimmed(u"S_GER"), QStringLiteral("R"));

    // Mode 0 fills the plan grid's cells of the current row.
    f.ctx->state.임의발행 = 0;
    f.ctx->state.head = 0;
    completePick(*f.ctx, PickDialog::Client, sample());
    QCOMPARE(gridcells::cell(grid, 1, 1), QStringLiteral("07"));
    QCOMPARE(gridcells::cell(grid, 1, 2), QStringLiteral("N"));
}

// Neither a plan nor a calling form is set up, so this looks at the context alone. Mode and edit
// flag are reset after every pick, including a plain close. ssno is cleared in each round so that
// a value from the previous round cannot hide a missing write.
void PickProtocolTest::completeResetsModeAndLeavesValues()
{
    DialogFixture f;
    f.ctx->state.ch_nolo = QStringLiteral("CHUL");
    for (int head : {0, 1, 5, 10}) {
        f.ctx->state.head = head;
        f.ctx->state.isediting = true;
        f.ctx->state.ssno.clear();
        completePick(*f.ctx, PickDialog::Cement, sample());
        QCOMPARE(f.ctx->state.head, 0);
        QVERIFY(!f.ctx->state.isediting);
        // A mode-10 close leaves no values.
        QCOMPARE(f.ctx->state.ssno, head == 10 ? QString() : QStringLiteral("07"));
    }
    // The last round was mode 10, so these values date from the round before it. Closing leaves
    // them as they were and does not clear them.
    QCOMPARE(f.ctx->state.ffly, Decimal(105, 1));
    QCOMPARE(f.ctx->state.sslag, Decimal(2, 0));
    QCOMPARE(f.ctx->state.ccode, QStringLiteral("07"));
}

// The station and flag are set so that a client pick would normally write the buffer and Text2,
// and the values "old" and "s0" would be replaced. With selectOnly on, all of that must stay
// untouched for each of the four dialogs.
void PickProtocolTest::selectOnlyWritesNothing()
{
    DialogFixture f;
    auto buffer = reprintBuffer();
    tables::Cursor* b = buffer.get();
    b->appendBlank();
    f.ctx->data().open(18, QStringLiteral("song3_prt"), std::move(buffer));
    QWidget form;
    auto* t2 = new QLineEdit(&form);
    t2->setObjectName(QStringLiteral("Text2"));
    f.ctx->state.form_chk = &form;
    f.ctx->state.ch_nolo = QStringLiteral("NOLO");
    f.ctx->state.수정발행 = 1;
    f.ctx->state.ccode = QStringLiteral("old");
    f.ctx->state.ssno = QStringLiteral("s0");
    f.ctx->dialogs.selectOnly = true;
    for (PickDialog d : {PickDialog::Client, PickDialog::Site, PickDialog::Cement, PickDialog::Vehicle}) {
        f.ctx->state.head = 5;
        f.ctx->state.isediting = true;
        QVERIFY(decidePick(pickCaseOf(*f.ctx, d), sample()).writes.isEmpty());
        const PickOutcome out = completePick(*f.ctx, d, sample());
        QVERIFY(!out.bufferWritten);
        QVERIFY(out.controls.isEmpty());
        // The mode is kept, unlike after a normal pick, but the edit flag is still reset.
        QCOMPARE(f.ctx->state.head, 5);
        QVERIFY(!f.ctx->state.isediting);
    }
    QCOMPARE(t2->text(), QString());
    QCOMPARE(b->trimmed(u"SCODE"), QString());
    QCOMPARE(f.ctx->state.ccode, QStringLiteral("old"));
    QCOMPARE(f.ctx->state.ssno, QStringLiteral("s0"));

    // Without the flag the same client pick writes the buffer and the box.
    f.ctx->dialogs.selectOnly = false;
    const PickOutcome out = completePick(*f.ctx, PickDialog::Client, sample());
    QVERIFY(out.bufferWritten);
    QCOMPARE(t2->text(), QStringLiteral("07"));
}

// Opening the site dialog creates a four-byte marker file and disables the console window; closing
// it removes the file and enables the console. The console is not passed in anywhere, so it has to
// be found through its object name. The caller is disabled first to tell the dialogs apart:
// closing the site dialog leaves it so, closing the cement dialog enables it.
void PickProtocolTest::siteMarkerFileAndConsole()
{
    DialogFixture f;
    QWidget console;
    console.setObjectName(QStringLiteral("rodod"));
    console.show();
    QWidget caller;
    f.ctx->state.form_chk = &caller;
    caller.setEnabled(false);
    f.ctx->state.ch_nolo = QStringLiteral("CHUL");

    openingSteps(*f.ctx, PickDialog::Site);
    QCOMPARE(QFile(f.ctx->folder.resolve(u"HYUN.$$$")).size(), 4);
    QVERIFY(!console.isEnabled());
    closingSteps(*f.ctx, PickDialog::Site);
    QVERIFY(!f.ctx->folder.exists(u"HYUN.$$$"));
    QVERIFY(console.isEnabled());
    QVERIFY(!caller.isEnabled());  // the site dialog leaves the caller alone

    // While a waybill operation runs the console keeps its state.
    f.ctx->state.재발행 = 1;
    openingSteps(*f.ctx, PickDialog::Site);
    QVERIFY(console.isEnabled());

    closingSteps(*f.ctx, PickDialog::Cement);
    QVERIFY(caller.isEnabled());

    // Deferred panel steps run only when a flag asks for them.
    int runs = 0;
    // Registered under the key of the deferred step, this counts how often closing runs it.
    // Without a flag the client dialog does not run it. With 다음차1 set, the aggregate dialog still
    // does not, and the admixture dialog does so once.
    f.ctx->screens.add(keys::printCheck1, [&](AppContext&) { ++runs; });
    closingSteps(*f.ctx, PickDialog::Client);
    QCOMPARE(runs, 0);
    f.ctx->state.다음차1 = 1;
    closingSteps(*f.ctx, PickDialog::Aggregate);
    QCOMPARE(runs, 0);
    closingSteps(*f.ctx, PickDialog::Admixture);
    QCOMPARE(runs, 1);
}

// A vehicle pick is delivered in dialogs.retval, and mode 10 does not suppress it as it suppresses
// the writes of the other dialogs. The row is chosen by positionVehicle before the dialog is
// built, and the dialog takes over the current row.
void PickProtocolTest::vehicleResultInEveryMode()
{
    DialogFixture f;
    ScreenRegistry screens;
    registerDialogScreens(screens);
    for (const char* name : {"FORM\\GER", "FORM\\HYUN", "FORM\\GOL", "FORM\\SIMENT", "FORM\\HONHWA", "FORM\\car"})
        QVERIFY2(screens.has(QString::fromUtf8(name)), name);

    // The 1 compared below means that the statement succeeded; it is not a row count, as two cars
    // are inserted. Numbers are stored right-aligned in four characters, so 12 has two leading
    // blanks.
    QCOMPARE(f.ctx->sql().execute(f.ctx->state.nhnd1,
                                  QStringLiteral("insert into car (cno, name) values ('  12', '김기사'), ('3456', '박기사')")),
             1);
    f.open("im_car");
    // Part of a number is enough: 56 finds 3456.
    positionVehicle(*f.ctx, QStringLiteral("56"));
    QCOMPARE(f.ctx->data().area(5)->trimmed(u"cno"), QStringLiteral("3456"));
    f.ctx->state.head = 10;
    VehicleDialog d(*f.ctx);
    gridcells::test(d.grid1());
    d.pickButton()->click();
    // Four characters for the number, one blank, then the name, so a caller can cut the name out
    // from position 5. The number keeps its leading blanks for that reason.
    QCOMPARE(f.ctx->dialogs.retval, QStringLiteral("3456 박기사"));
    QCOMPARE(f.ctx->dialogs.retval.mid(5), QStringLiteral("박기사"));
    QCOMPARE(f.ctx->state.head, 0);
    // No car number contains 99. The pick then returns the first row, car 12.
    positionVehicle(*f.ctx, QStringLiteral("99"));
    VehicleDialog d2(*f.ctx);
    d2.pickButton()->click();
    QCOMPARE(f.ctx->dialogs.retval.left(4), QStringLiteral("  12"));

    // After the mode button has switched to edit mode and back, the painted row and
    // the pick still follow the row the operator moves to.
    positionVehicle(*f.ctx, {});
    VehicleDialog d3(*f.ctx);
    d3.modeButton()->click();
    d3.modeButton()->click();
    QVERIFY(!f.ctx->state.isediting);
    gridcells::setCurrent(d3.grid1(), 1, 0);
    QCOMPARE(d3.cellBackground(1, 1), modecolor::highlight());
    QVERIFY(d3.cellBackground(0, 1) != modecolor::highlight());
    d3.pickButton()->click();
    QCOMPARE(f.ctx->dialogs.retval, QStringLiteral("3456 박기사"));
}

// The car number alone does not identify a row here, so each change has to reach the right driver
// even after the name, the bincar value or the number itself has been edited. The steps build on
// one another: every comparison expects the result of all the edits before it.
void PickProtocolTest::vehicleEditTouchesOneDriver()
{
    // Two drivers share a car number: an edit or a deletion of one leaves the other alone.
    DialogFixture f;
    const int h = f.ctx->state.nhnd1;
    QCOMPARE(f.ctx->sql().execute(h, QStringLiteral("insert into car (cno, name, bincar) values "
                                                    "('1234', '김기사', 10), ('1234', '박기사', 20)")),
             1);
    // Reads the table afresh with SQL, so it shows what was stored and not what the dialog's
    // cursor holds. Sorting by bincar keeps 김기사 first, since 10 stays below both 20 and 25. A
    // failed select gives an empty list, which no comparison here expects.
    auto cars = [&] {
        std::unique_ptr<tables::MemoryCursor> c;
        QStringList out;
        if (f.ctx->sql().select(h, QStringLiteral("select cno, name, bincar from car order by bincar"), QVariantMap{}, c) != 1) return out;
        c->scan([&](tables::Cursor& r) {
            out << QStringLiteral("%1|%2|%3").arg(r.trimmed(u"cno"), r.trimmed(u"name"), QString::number(r.integer(u"bincar")));
        });
        return out;
    };
    f.open("im_car");
    f.ctx->state.isediting = true;
    VehicleDialog d(*f.ctx);
    gridcells::test(d.grid1());
    QCOMPARE(gridcells::rows(d.grid1()), 2);
    // The order of two rows with the same car number is not assumed, so the row of 박기사 is looked
    // up first and used for all the edits.
    const int park = gridcells::cell(d.grid1(), 0, 1) == u"박기사" ? 0 : 1;
    gridcells::edit(d.grid1(), park, 1, QStringLiteral("최기사"));
    QCOMPARE(cars(), (QStringList{QStringLiteral("1234|김기사|10"), QStringLiteral("1234|최기사|20")}));
    gridcells::edit(d.grid1(), park, 2, QStringLiteral("25"));
    QCOMPARE(cars(), (QStringList{QStringLiteral("1234|김기사|10"), QStringLiteral("1234|최기사|25")}));
    gridcells::edit(d.grid1(), park, 0, QStringLiteral("5678"));
    QCOMPARE(cars(), (QStringList{QStringLiteral("1234|김기사|10"), QStringLiteral("5678|최기사|25")}));
    // The number is stored in its one form; one the column cannot hold is refused.
    gridcells::edit(d.grid1(), park, 0, QStringLiteral("7"));
    std::unique_ptr<tables::MemoryCursor> raw;
    QCOMPARE(f.ctx->sql().select(h, QStringLiteral("select cno from car where name = '최기사'"), QVariantMap{}, raw), 1);
    // Checked with text(), because cars() trims and would hide the three leading blanks that pad 7
    // to four characters.
    QCOMPARE(raw->text(u"cno"), QStringLiteral("   7"));
    f.prompter.clear();
    gridcells::edit(d.grid1(), park, 0, QStringLiteral("12345"));
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("차량코드는 4자리까지 입력 하세요!")});
    // Five characters are refused with the message above, and the table keeps the previous number.
    QCOMPARE(cars(), (QStringList{QStringLiteral("1234|김기사|10"), QStringLiteral("7|최기사|25")}));

    f.ctx->data().area(5)->locate([](const tables::Cursor& c) { return c.trimmed(u"name") == u"김기사"; });
    d.deleteCurrentRow();
    // Just the located driver is gone, although both rows began with the number 1234.
    QCOMPARE(cars(), QStringList{QStringLiteral("7|최기사|25")});
    QCOMPARE(gridcells::rows(d.grid1()), 1);
}

QTEST_MAIN(PickProtocolTest)
#include "tst_pickprotocol.moc"

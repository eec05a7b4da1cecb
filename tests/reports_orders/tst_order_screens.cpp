// The order-sheet screens offscreen, with the scripted prompter and modal runner, the
// real client and site pick dialogs, and a host form carrying a yej_input1 panel.
#include "reports/screens/OrderSheetScreen.h"

#include "context/RegistryKeys.h"
#include "masterdata/screens/ClientSiteDialogs.h"
#include "masterdata/screens/DialogScreens.h"
#include "platform/sql/BufferedCommit.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "shell/LocalData.h"
#include "support/ContextFixture.h"
#include "support/GridCells.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace reports;

namespace {

// The day of the test clock. New orders are expected under this date, while the seeded public ones
// lie on January 1 and so leave the day's series empty.
const QDate kToday(2024, 1, 5);

// A complete starting state for one slot: host form, registered programs and screens, master data,
// three public orders, opened views and a current client. Slots change the state fields they need
// and then call open().
struct Sheet : testsupport::ContextFixture {
    QWidget host;
    QStringList k18aColumns;

    Sheet() : ContextFixture(Edition::Status)
    {
        host.setObjectName(QStringLiteral("nolo"));
        auto* panel = new QWidget(&host);
        panel->setObjectName(QStringLiteral("yej_input1"));
        // Makes TEXT18 to TEXT39. The boxes are looked up by object name, and box() uses the
        // result unchecked, so its argument has to lie in this range.
        for (int n = 18; n <= 39; ++n) (new QLineEdit(panel))->setObjectName(QStringLiteral("TEXT%1").arg(n));
        ctx->state.form_chk = &host;
        // Clock and working date differ on purpose: an order numbered from yydate would carry
        // 240103, where the tests expect 240105.
        clock.set(QDateTime(kToday, QTime(10, 0)));
        ctx->state.yydate = QStringLiteral("2024.01.03");  // the working date is another day
        registerOrderPrograms(ctx->programs);
        registerOrderSheetScreens(ctx->screens);
        masterdata::registerDialogScreens(ctx->screens);

        sales("insert into tovr110 (d11_code, d11_cname, d11_mgcode) values ('A00001', '가나건설', '1'), ('B00002', '다라산업', '1')");
        sales("insert into tovr165 (d11_code, d16_code, d16_cname) values ('A00001', '001', '서울현장'), ('A00001', '002', '부산현장')");
        sales("insert into tovr140 (d14_code, d14_name) values ('0101', '25-21-12'), ('0102', '20-18-08')");
        // The stored client name differs from the one in tovr110, so a test can tell whether
        // picking the client renewed it. This order's site also sorts before that of the next
        // order, which fixes the row numbers used below.
        publicOrder("2240101001", "A00001", "가나건설(구)", "002", "부산현장", "0102", "20-18-08", "S1", "김담당");
        publicOrder("2240101002", "A00001", "가나건설", "001", "서울현장", "0101", "25-21-12", "S2", "이담당");
        publicOrder("2240101003", "B00002", "다라산업", "001", "대전현장", "0101", "25-21-12", "S1", "김담당");
        for (const char* alias : {"im_ger", "im_hyun", "im_baehap", "chul_yejung", "k18a"})
            shell::openView(*ctx, *shell::viewByAlias(QString::fromLatin1(alias)));
        // The list follows the current client: with A00001 current, two of the three seeded orders
        // are shown.
        clients()->locate([](const tables::Cursor& r) { return r.trimmed(u"d11_code") == u"A00001"; });
    }

    void publicOrder(const char* number, const char* client, const char* name, const char* site, const char* siteName,
                     const char* product, const char* productName, const char* staff, const char* staffName)
    {
        // The first day is fixed at January 1, whatever number is passed. Empty arguments are
        // stored as empty text, which is how a test makes an order without a client.
        QCOMPARE(sales("insert into K18A (D18_ORDER, 법인코드, 공장코드, D11_CODE, D11_CNAME, D16_CODE, D16_CNAME, D14_CODE, "
                       "D14_NAME, D15_CODE, D15_NAME, D18_FSTDAY) values (?n, '001', '001', ?c, ?cn, ?s, ?sn, ?p, ?pn, ?st, ?stn, ?d)",
                       {{"n", number}, {"c", client}, {"cn", QString::fromUtf8(name)}, {"s", site},
                        {"sn", QString::fromUtf8(siteName)}, {"p", product}, {"pn", QString::fromUtf8(productName)},
                        {"st", staff}, {"stn", QString::fromUtf8(staffName)}, {"d", QDate(2024, 1, 1)}}),
                 1);
    }
    void privateOrder(const char* number, const char* client, const QDate& date)
    {
        // Client name, site and product are the same for each call; only number, client code and
        // date vary. The date fills both DATE and YE_DATE.
        QCOMPARE(sales("insert into K17A (DATE, D17_ORDER, 법인코드, 공장코드, D11_CODE, D11_CNAME, D16_CODE, D16_CNAME, "
                       "D14_CODE, YE_DATE) values (?d, ?n, '001', '001', ?c, '가나건설', '001', '서울현장', '0101', ?d)",
                       {{"d", date}, {"n", number}, {"c", client}}),
                 1);
    }
    tables::Cursor* clients() { return ctx->data().area(7); }
    QString box(int n) { return host.findChild<QLineEdit*>(QStringLiteral("TEXT%1").arg(n))->text(); }

    // Opens the screen by its name; `script` runs while it is open.
    void open(OrderBook book, std::function<void(OrderSheetScreen&)> script)
    {
        // The script has to be registered before the screen opens, since opening runs the screen
        // modally and comes back after the script has ended. A widget of another type ends at once
        // without running the script.
        modals.on(orderSheet(book).screenKey, [script](QObject& w) {
            auto* s = qobject_cast<OrderSheetScreen*>(&w);
            if (!s) return 0;
            gridcells::test(s->grid());
            script(*s);
            return 0;
        });
        QVERIFY(ctx->screens.open(orderSheet(book).screenKey, *ctx));
        // A script still waiting would mean that its screen or dialog did not open, and the checks
        // inside it would have been skipped unnoticed.
        QCOMPARE(modals.pending(), 0);
    }
};

// Cells of a row with every number that is zero written 0.
QString zeros(const QStringList& rows)
{
    // Evens out number formats before a text comparison: "0.00||001" becomes "0||001". Empty cells
    // stay empty, so a blank is still told from a zero. Here value(0) gives an empty text when
    // there are no rows.
    QStringList cells = rows.value(0).split(u'|');
    for (QString& c : cells) {
        bool ok = false;
        const Decimal d = Decimal::parse(c, &ok);
        if (ok && !c.isEmpty() && d == Decimal()) c = QStringLiteral("0");
    }
    // With no row, or several, the result is a text such as "<2 rows>", so the failed comparison
    // shows the count.
    return rows.size() == 1 ? cells.join(u'|') : QStringLiteral("<%1 rows>").arg(rows.size());
}

// The cast gives null when the named control is missing or of another type, and callers use the
// result directly. The names passed must therefore be those of push buttons.
QPushButton* button(OrderSheetScreen& s, const char* name) { return qobject_cast<QPushButton*>(s.control(QString::fromLatin1(name))); }
QLineEdit* lineBox(OrderSheetScreen& s, const char* name) { return qobject_cast<QLineEdit*>(s.control(QString::fromLatin1(name))); }

}  // namespace

// Each slot builds its own Sheet, so stored rows, prompts and state fields do not carry over from
// one slot to the next.
class OrderScreensTest : public QObject {
    Q_OBJECT

private slots:
    void listAndHandOver();
    void privateHandOverByEnter();
    void noRowAndManagementCall();
    void searches();
    void newPublicOrder();
    void newPrivateOrders();
    void deletion();
    void changesStoredOnLeaving();
};

// Follows one order from the list to the host form under HEAD 5: find the row, renew its client
// through the pick dialog, leave by Command1, then check the boxes, the state and the stored row.
void OrderScreensTest::listAndHandOver()
{
    Sheet f;
    // Part of a code with blanks around it: trimmed to "A0000" it is found inside A00001, so
    // neither the blanks nor the missing last digit prevent the match.
    f.ctx->state.look_code = QStringLiteral(" A0000 ");
    f.ctx->state.head = 5;
    // Disabled here so that the check after leaving proves that the screen enables the host form
    // again.
    f.host.setEnabled(false);
    f.open(OrderBook::Public, [&](OrderSheetScreen& s) {
        QCOMPARE(s.windowTitle(), QStringLiteral("거래처관리"));
        QCOMPARE(s.objectName(), QStringLiteral("관수주문서"));
        QVERIFY(!(s.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(qobject_cast<QLabel*>(s.control("Label1"))->text(), QStringLiteral("관수주문서 현황"));
        QCOMPARE(button(s, "Command1")->toolTip(), QStringLiteral("거래처 관리 나가기"));
        QVERIFY(qobject_cast<QLabel*>(s.control("Label4"))->text().contains(QStringLiteral("경우에는     \"단가 사용기한\" 일자를")));
        QTableView* g = s.grid();
        QCOMPARE(gridcells::header(g, 1), QStringLiteral("거 래 처 명"));
        QCOMPARE(gridcells::header(g, 7), QStringLiteral("주문번호"));
        // One client's orders, by site name: 부산현장 before 서울현장.
        QCOMPARE(gridcells::rows(g), 2);
        QCOMPARE(gridcells::cell(g, 0, 3), QStringLiteral("부산현장"));
        QCOMPARE(gridcells::cell(g, 1, 7), QStringLiteral("2240101002"));
        QVERIFY(!(gridcells::flags(g, 0, 0) & Qt::ItemIsEditable));
        QVERIFY(gridcells::flags(g, 0, 1) & Qt::ItemIsEditable);
        QVERIFY(!(gridcells::flags(g, 0, 7) & Qt::ItemIsEditable));
        // The first row whose code holds LOOK_CODE is current, in gold; the others blue.
        QCOMPARE(gridcells::currentRow(g), 0);
        QCOMPARE(g->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 208, 48));
        QCOMPARE(g->model()->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(40, 148, 255));

        // A client picked into the row from the grid: the pick list writes nothing back
        // and leaves HEAD 5, the row takes the client's present name.
        bool selectOnly = false;
        QString look;
        // Registered before pickCell(2), which opens the dialog and returns after it closes. The
        // handler copies selectOnly and look_code while the dialog is open, because selectOnly is
        // reset by the time pickCell returns.
        f.modals.on(keys::clientDialog, [&](QObject& w) -> int {
            auto* d = qobject_cast<masterdata::ClientDialog*>(&w);
            if (!d) return 0;
            selectOnly = f.ctx->dialogs.selectOnly;
            look = f.ctx->state.look_code;
            d->source()->locate([](const tables::Cursor& r) { return r.trimmed(u"d11_code") == u"A00001"; });
            d->pickButton()->click();
            return 0;
        });
        s.pickCell(2);
        QVERIFY(selectOnly);
        QCOMPARE(look, QStringLiteral("가나건설(구)"));
        QVERIFY(!f.ctx->dialogs.selectOnly);
        QCOMPARE(f.ctx->state.head, 5);
        // Still empty: a pick made for the grid changes the row only. The host boxes are filled on
        // leaving the screen.
        QCOMPARE(f.box(18), QString());
        QCOMPARE(gridcells::cell(g, 0, 1), QStringLiteral("가나건설"));
        button(s, "Command1")->click();
        QVERIFY(s.left());
    });
    // Client code and name, site code and name, product code and name, then the order number. Box
    // 19 shows the renewed name, so the hand-over reads the edited row and not the one first
    // loaded.
    const QStringList boxes{f.box(18), f.box(19), f.box(20), f.box(21), f.box(24), f.box(25), f.box(39)};
    QCOMPARE(boxes, (QStringList{"A00001", "가나건설", "002", "부산현장", "0102", "20-18-08", "2240101001"}));
    // The staff code and name are not handed on.
    QCOMPARE(f.box(22) + f.box(23) + f.box(26) + f.box(38), QString());
    QCOMPARE(f.ctx->state.head, 0);
    QCOMPARE(f.ctx->data().currentArea(), 10);
    QVERIFY(f.host.isEnabled());
    // The picked name went to the server on leaving; the view's other readers see every row.
    QCOMPARE(f.salesValue("select D11_CNAME from K18A where D18_ORDER = '2240101001'"), QStringLiteral("가나건설"));
    QVERIFY(!f.ctx->data().area(20)->hasFilter());
    QCOMPARE(f.ctx->data().area(20)->visibleCount(), 3);
}

// The same hand-over from the private sheet, started by Enter in the grid, and with its effect on
// the cursor in area 10.
void OrderScreensTest::privateHandOverByEnter()
{
    Sheet f;
    for (int code : {1, 2, 3})
        QCOMPARE(f.shipment("insert into yejung (법인코드, 공장코드, code, hon, date) values ('105', '001', ?c, 0, ?d)",
                            {{"c", code}, {"d", QDate(2024, 1, 3)}}),
                 1);
    // The fixture opened this view before the three rows existed, so it is opened again. Moving to
    // the top first makes the final position on code 3 a result of the leaving.
    shell::openView(*f.ctx, *shell::viewByAlias(QStringLiteral("chul_yejung")));
    f.ctx->data().area(10)->goTop();
    f.privateOrder("A240101001", "A00001", QDate(2024, 1, 1));
    f.ctx->state.look_code = QStringLiteral("A00001");
    f.ctx->state.head = 5;
    f.open(OrderBook::Private, [&](OrderSheetScreen& s) {
        s.show();
        // Enter in the product column does nothing; in the site-name column it chooses.
        gridcells::setCurrent(s.grid(), 0, 5);
        QTest::keyClick(s.grid(), Qt::Key_Return);
        QVERIFY(!s.left());
        gridcells::setCurrent(s.grid(), 0, 3);
        QTest::keyClick(s.grid(), Qt::Key_Return);
        QVERIFY(s.left());
    });
    QCOMPARE(f.box(18) + u'|' + f.box(21) + u'|' + f.box(39), QStringLiteral("A00001|서울현장|A240101001"));
    QCOMPARE(f.ctx->data().currentArea(), 10);
    QCOMPARE(f.ctx->data().area(10)->trimmed(u"code"), QStringLiteral("3"));
    QCOMPARE(f.ctx->state.head, 0);
}

void OrderScreensTest::noRowAndManagementCall()
{
    Sheet f;
    // An empty look_code selects nothing: two orders are listed but none is current. Leaving under
    // HEAD 5 then shows the message and fills no box.
    f.ctx->state.look_code.clear();
    f.ctx->state.head = 5;
    f.open(OrderBook::Public, [&](OrderSheetScreen& s) {
        QCOMPARE(gridcells::rows(s.grid()), 2);
        QCOMPARE(gridcells::currentRow(s.grid()), -1);
        button(s, "Command1")->click();
    });
    QCOMPARE(f.prompter.last().text, QStringLiteral("데이타가 없습니다!!!"));
    QCOMPARE(f.prompter.last().title, QString());
    QCOMPARE(f.box(18) + f.box(39), QString());

    // HEAD 10 closes at once, with or without a row, and hands nothing on.
    const int shown = f.prompter.shown().size();
    f.ctx->state.head = 10;
    f.ctx->state.look_code = QStringLiteral("A00001");
    f.open(OrderBook::Public, [&](OrderSheetScreen& s) { QTest::keyClick(&s, Qt::Key_Escape); });
    QCOMPARE(f.prompter.shown().size(), shown);
    QCOMPARE(f.ctx->state.head, 0);
    QCOMPARE(f.box(18), QString());

    // With no client current the list holds the rows without a client code.
    f.clients()->go(f.clients()->recordCount() + 1);
    f.publicOrder("2240101004", "", "", "", "", "", "", "", "");
    // Set again because the previous leaving reset HEAD to 0.
    f.ctx->state.head = 10;
    f.open(OrderBook::Public, [&](OrderSheetScreen& s) {
        QCOMPARE(gridcells::rows(s.grid()), 1);
        QCOMPARE(gridcells::cell(s.grid(), 0, 7), QStringLiteral("2240101004"));
        button(s, "Command1")->click();
    });
}

// Runs both search boxes on both sheets. A search that finds nothing leaves no current row, which
// the tests see as -1.
void OrderScreensTest::searches()
{
    Sheet f;
    f.ctx->state.head = 10;
    f.open(OrderBook::Public, [&](OrderSheetScreen& s) {
        QLineEdit* number = lineBox(s, "Text1");
        QCOMPARE(number->maxLength(), 6);
        number->setText(QStringLiteral("A0"));  // not digits: refused, the box keeps its value
        s.searchNumber();
        QVERIFY(f.prompter.last().text.contains(QStringLiteral("숫자")));
        QCOMPARE(number->text(), QString());
        number->setText(QStringLiteral("1"));  // no client code begins with 1
        s.searchNumber();
        QCOMPARE(gridcells::currentRow(s.grid()), -1);
        // An empty number search finds the first row. An empty text search, further down, leaves
        // the grid without a current row.
        number->clear();
        s.searchNumber();
        QCOMPARE(gridcells::currentRow(s.grid()), 0);

        QLineEdit* text = lineBox(s, "Text2");
        // Blanks around the text are dropped, and the rest may stand anywhere in the name: "나건"
        // lies inside 가나건설.
        text->setText(QStringLiteral(" 나건 "));  // the public screen looks in client names
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(gridcells::currentRow(s.grid()), 0);
        // This text occurs in the site name of the second row but in no client name, so finding
        // nothing proves which column is searched.
        text->setText(QStringLiteral("서울"));
        s.searchText();
        QCOMPARE(gridcells::currentRow(s.grid()), -1);
        text->clear();
        s.searchText();
        QCOMPARE(gridcells::currentRow(s.grid()), -1);
        button(s, "Command1")->click();
    });
    // The private screen looks in site names.
    f.privateOrder("A240101001", "A00001", QDate(2024, 1, 1));
    f.open(OrderBook::Private, [&](OrderSheetScreen& s) {
        lineBox(s, "Text2")->setText(QStringLiteral("울현"));
        s.searchText();
        QCOMPARE(gridcells::currentRow(s.grid()), 0);
        button(s, "Command1")->click();
    });
}

// Adds two public orders and checks them in three places: the server table, the opened area 20 and
// the scratch DBF file.
void OrderScreensTest::newPublicOrder()
{
    Sheet f;
    f.ctx->state.head = 10;
    f.ctx->state.look_code = QStringLiteral("A00001");
    f.open(OrderBook::Public, [&](OrderSheetScreen& s) {
        button(s, "Command3")->click();
        // The new order has no client yet: not in the list, which starts at its top row.
        QCOMPARE(gridcells::rows(s.grid()), 2);
        QCOMPARE(gridcells::currentRow(s.grid()), 0);
        // The second click must give 002: the first order already counts in the day's series
        // although the list does not show it.
        button(s, "Command3")->click();
        button(s, "Command1")->click();
    });
    QCOMPARE(f.salesRows("select D18_ORDER from K18A where D18_FSTDAY = ?d order by 1", {{"d", kToday}}),
             (QStringList{"2240105001", "2240105002"}));
    const QStringList row = f.salesRows(
        "select D18_ORDER, 법인코드, 공장코드, D11_CODE, D11_CNAME, D16_CODE, D16_CNAME, D14_CODE, D14_NAME, D14_HONHWA, "
        "D18_GUBUN, D15_CODE, D15_NAME, D18_QTY, D18_PRI, D18_NAPDAY, D18_FSTDAY, D18_CGEDAY, D18_TOTOUT, D18_TOTGUM, "
        "D18_NOTGUM, ORDER_NO, 매입코드, 매출코드, 여신금액, 여신잔액, YE_DATE from K18A where D18_ORDER = '2240105001'");
    // An order just added has numbers at zero, the four dates on the clock's day, and client,
    // site, product and staff empty. The zeros() call removes differences in decimals before the
    // comparison.
    QCOMPARE(zeros(row), QStringLiteral("2240105001|001|001|||||||||||0|0|2024-01-05|2024-01-05|2024-01-05|0|0|0||||0|0|2024-01-05"));
    // Area 20 holds 관수주문서 as K18A for the rest of the run.
    QCOMPARE(f.ctx->data().aliasOf(20), QStringLiteral("K18A"));
    QVERIFY(f.ctx->state.k18aOrderView);
    // The three seeded orders and the two new ones; the list's limit to one client no longer
    // applies here.
    QCOMPARE(f.ctx->data().area(20)->visibleCount(), 5);

    // The scratch table as another reader sees it: one row, the last number, the day.
    QByteArray out, err;
    const QString file = f.ctx->folder.resolve(QStringLiteral("MADBF\\TMP_관수주문서.DBF"));
    // The file is read by a separate Python script, so the check does not depend on the program's
    // own table code.
    QCOMPARE(testsupport::run(testsupport::systemPython(), {QStringLiteral(DBF_SCRIPT), QStringLiteral("read"), file}, &out, &err), 0);
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    const QStringList records = lines.filter(QStringLiteral("D18_ORDER="));
    // Two orders were added, yet one record remains, holding 2240105002: the second order replaced
    // the first in the scratch table.
    QCOMPARE(records.size(), 1);
    QVERIFY2(records.first().contains(QStringLiteral("D18_ORDER=2240105002")), qPrintable(records.first()));
    QVERIFY2(records.first().contains(QStringLiteral("D18_FSTDAY=2024-01-05")), qPrintable(records.first()));
    QVERIFY2(records.first().contains(QStringLiteral("법인코드=001")), qPrintable(records.first()));
}

// Checks the class character and serial of new private orders. The class comes from the current
// client's code, the serial from the highest one of the day in K17A.
void OrderScreensTest::newPrivateOrders()
{
    Sheet f;
    f.ctx->state.head = 10;
    f.privateOrder("A240101001", "A00001", QDate(2024, 1, 1));
    // Its serial 4 is the highest in K17A for the day, whatever its class. Client A therefore gets
    // A240105005, and the next order, of class 1, gets 1240105006.
    f.privateOrder("2240105004", "200001", kToday);  // the day's public series, kept by K17A
    f.open(OrderBook::Private, [&](OrderSheetScreen& s) {
        QCOMPARE(s.objectName(), QStringLiteral("민수주문서"));
        QCOMPARE(qobject_cast<QLabel*>(s.control("Label1"))->text(), QStringLiteral("민수주문서 현황"));
        QCOMPARE(gridcells::rows(s.grid()), 1);
        button(s, "Command3")->click();  // the last client begins with 'A'
        button(s, "Command1")->click();
    });
    QCOMPARE(f.ctx->data().aliasOf(19), QStringLiteral("K17A"));
    // With no client current the list is of the rows without a code: class '1'.
    f.clients()->go(f.clients()->recordCount() + 1);
    f.open(OrderBook::Private, [&](OrderSheetScreen& s) {
        QCOMPARE(gridcells::rows(s.grid()), 1);  // the new row of the first step
        button(s, "Command3")->click();
        button(s, "Command1")->click();
    });
    QCOMPARE(f.salesRows("select D17_ORDER from K17A where DATE = ?d order by 1", {{"d", kToday}}),
             (QStringList{"1240105006", "2240105004", "A240105005"}));
    // Since the query is "select *", this line also fixes the number and order of the table's
    // columns: 31 cells, from DATE to the closing date.
    QCOMPARE(zeros(f.salesRows("select * from K17A where D17_ORDER = 'A240105005'")), QStringLiteral("2024-01-05|A240105005|001|001|||||||||||||0|0|0|0||0||0|||||0|0|2024-01-05"));
}

// Covers a refused and a confirmed deletion, then one that the program itself turns down because
// the row cannot be told from its twin.
void OrderScreensTest::deletion()
{
    Sheet f;
    f.ctx->state.head = 10;
    f.ctx->state.look_code = QStringLiteral("A00001");
    f.open(OrderBook::Public, [&](OrderSheetScreen& s) {
        gridcells::setCurrent(s.grid(), 1, 2);
        // Answers are set before the click, because the question is asked and answered while the
        // click is being handled.
        f.prompter.no();
        button(s, "Command2")->click();
        QCOMPARE(f.prompter.last().title, QStringLiteral("삭제"));
        QCOMPARE(f.prompter.last().text, QStringLiteral("자료를 지움니까?"));
        QCOMPARE(f.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(f.prompter.last().buttons, prompt::Buttons::YesNo);
        QCOMPARE(gridcells::rows(s.grid()), 2);
        f.prompter.yes();
        button(s, "Command2")->click();
        // The row before it is current.
        QCOMPARE(gridcells::rows(s.grid()), 1);
        QCOMPARE(gridcells::currentRow(s.grid()), 0);
        button(s, "Command1")->click();
    });
    // The query reads the whole table: only the chosen order, 2240101002, is gone, and the other
    // client's order is untouched.
    QCOMPARE(f.salesRows("select D18_ORDER from K18A order by 1"), (QStringList{"2240101001", "2240101003"}));

    // Two old private rows of equal key columns (a file that started without the
    // unique number): the deletion is refused and both stay.
    QCOMPARE(f.sales("drop index \"ux_K17A_D17_ORDER\""), 1);
    f.privateOrder("A240101001", "A00001", QDate(2024, 1, 1));
    f.privateOrder("A240101001", "A00001", QDate(2024, 1, 1));
    const int shown = f.prompter.shown().size();
    f.ctx->state.look_code = QStringLiteral("A00001");
    f.open(OrderBook::Private, [&](OrderSheetScreen& s) {
        QCOMPARE(gridcells::rows(s.grid()), 2);
        f.prompter.yes();
        button(s, "Command2")->click();
        QCOMPARE(gridcells::rows(s.grid()), 2);
        button(s, "Command1")->click();
    });
    // At least two new prompts: the one at index "shown" is the delete question and the next is
    // the refusal. Checking the size first keeps the index below within the list.
    QVERIFY(f.prompter.shown().size() > shown + 1);
    QVERIFY(f.prompter.shown()[shown + 1].text.contains(QStringLiteral("다른 곳에서 먼저 수정된 자료는 저장하지 않았습니다.")));
    QCOMPARE(f.salesValue("select count(*) from K17A where D17_ORDER = 'A240101001'"), QStringLiteral("2"));
}

// Edits two rows and lets another station change one of them before the screen is left. Rows are
// stored or refused one by one: the first is kept although the second is turned down.
void OrderScreensTest::changesStoredOnLeaving()
{
    Sheet f;
    f.ctx->state.head = 10;
    f.ctx->state.look_code = QStringLiteral("A00001");
    f.open(OrderBook::Public, [&](OrderSheetScreen& s) {
        QVERIFY(gridcells::edit(s.grid(), 0, 6, QStringLiteral("박담당")));
        // Quote, semicolon and percent sign must arrive unchanged, which shows that the text is
        // not taken as part of the SQL statement.
        QVERIFY(gridcells::edit(s.grid(), 0, 3, QStringLiteral("O'Brien; 100%")));
        QVERIFY(gridcells::edit(s.grid(), 1, 6, QStringLiteral("최담당")));
        // Another station changes the second row meanwhile.
        QCOMPARE(f.sales("update K18A set D16_CNAME = '인천현장' where D18_ORDER = '2240101002'"), 1);
        button(s, "Command1")->click();
    });
    QVERIFY(f.prompter.last().text.contains(QStringLiteral("다른 곳에서 먼저 수정된 자료는 저장하지 않았습니다.")));
    QCOMPARE(f.salesRows("select D15_NAME, D16_CNAME from K18A where D11_CODE = 'A00001' order by D18_ORDER"),
             (QStringList{"박담당|O'Brien; 100%", "이담당|인천현장"}));
}

QTEST_MAIN(OrderScreensTest)
#include "tst_order_screens.moc"

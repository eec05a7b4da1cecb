/*
 * Opens the pick lists as an operator would and checks where the highlight, the data cursor and
 * the window end up. A dialog test provides the data its list reads, registers a handler with
 * f.modals.every and then opens the list. The handler acts on the dialog while the opening call is
 * still running, so it must be registered first. What it sees comes back through locals captured
 * by reference, which are compared once the call has returned. The last test checks the focus
 * behaviour of TextBox without any list.
 */
#include "support/GridCells.h"
#include "RegisterFixture.h"

#include "context/RegistryKeys.h"
#include "masterdata/PickLists.h"
#include "masterdata/screens/PickListDialog.h"
#include "masterdata/screens/RegisterScreens.h"
#include "masterdata/screens/TextBox.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/Table.h"
#include "platform/ui/TitleBar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

using namespace masterdata;

namespace {

// Row i gets code A001, A002 and so on and becomes record i, so a test can name the expected row
// by its number. With n of 0 the caller gets an empty cursor that still has its three columns.
std::unique_ptr<tables::MemoryCursor> clients(int n)
{
    auto c = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {"d11_code", tables::FieldType::Character, 6}, {"d11_cname", tables::FieldType::Character, 30},
        {"d15_name", tables::FieldType::Character, 10}});
    for (int i = 1; i <= n; ++i)
        c->appendRow({QStringLiteral("A%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("거래처%1").arg(i), "담당"});
    c->goTop();
    return c;
}

void press(QWidget* w, int key) { QTest::keyClick(w, Qt::Key(key)); }

}  // namespace

class PickListTests : public QObject {
    Q_OBJECT
private slots:
    // In a filled list the highlight starts on record 1 and each Down moves it one on, so recno is
    // moves + 1: two moves end on record 3.
    void closingLeavesHighlightedRowCurrent_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("moves");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("recno");  // 0: after the last row
        QTest::newRow("enter on third row") << 5 << 2 << "enter" << true << 3;
        QTest::newRow("close button on third row") << 5 << 2 << "button" << true << 3;
        QTest::newRow("double-click on fourth row") << 5 << 3 << "double" << true << 4;
        QTest::newRow("close button right after opening") << 5 << 0 << "button" << true << 1;
        QTest::newRow("window closed by the system") << 5 << 1 << "close" << true << 2;
        QTest::newRow("one row waits for enter") << 1 << 0 << "enter" << true << 1;
        // Esc depends on the content: a filled list stays open on its row, while the empty one in
        // the last case closes.
        QTest::newRow("esc does nothing") << 5 << 2 << "esc" << false << 3;
        QTest::newRow("empty: enter has no cell") << 0 << 0 << "enter" << false << 0;
        QTest::newRow("empty: close button closes") << 0 << 0 << "button" << true << 0;
        QTest::newRow("empty: esc closes") << 0 << 0 << "esc" << true << 0;
    }
    void closingLeavesHighlightedRowCurrent()
    {
        QFETCH(int, rows);
        QFETCH(int, moves);
        QFETCH(QString, how);
        QFETCH(bool, closed);
        QFETCH(int, recno);
        RegisterFixture f;
        sql::placeCursor(f.ctx->data(), "im_ger", clients(rows));
        bool sawClose = false;
        // -1 is no possible count, so a handler that did not run fails the comparison below even
        // where 0 rows are expected.
        int shownRows = -1;
        f.modals.every<PickListDialog>([&](PickListDialog& d) {
            gridcells::test(d.grid());
            d.show();
            shownRows = gridcells::rows(d.grid());
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            for (int i = 0; i < moves; ++i) press(d.grid(), Qt::Key_Down);
            if (how == "enter") press(d.grid(), Qt::Key_Return);
            if (how == "esc") press(d.grid(), Qt::Key_Escape);
            if (how == "button") d.titleBar()->controlButton(TitleBar::Close)->click();
            if (how == "close") d.close();
            if (how == "double") {
                // Model rows count from 0, so moves is already the index of the highlighted row: 3
                // moves give index 3, which is record 4.
                const QRect r = d.grid()->visualRect(d.grid()->model()->index(moves, 1));
                QTest::mouseClick(d.grid()->viewport(), Qt::LeftButton, {}, r.center());
                QTest::mouseDClick(d.grid()->viewport(), Qt::LeftButton, {}, r.center());
            }
            // Taken inside the handler, right after the action, so that nothing done later to end
            // the dialog can pass for the operator's close.
            sawClose = d.chosen() && !d.isVisible();
        });
        // True is expected in every case, the refused Esc included: the result tells that the list
        // was shown, not that a row was chosen.
        QVERIFY(openPickList(*f.ctx, "browse1"));
        QCOMPARE(shownRows, rows);
        QCOMPARE(sawClose, closed);
        tables::Cursor* c = f.ctx->data().area("im_ger");
        if (recno == 0)
            QVERIFY(c->eof());
        else
            QCOMPARE(c->recno(), recno);
        QCOMPARE(f.ctx->data().current(), c);
    }

    void membersShowTheirColumnsAndCaption()
    {
        RegisterFixture f;
        auto products = std::make_unique<tables::MemoryCursor>(tables::Structure{
            {"d14_code", tables::FieldType::Character, 4}, {"d14_name", tables::FieldType::Character, 20},
            {"MISIZE", tables::FieldType::Character, 10}, {"MIMATE", tables::FieldType::Character, 50},
            {"HONHWA", tables::FieldType::Character, 30}});
        // The two blanks in front of the name have to vanish in the list but stay in the stored
        // field; separate checks below cover both.
        products->appendRow({"0001", "  밀입도 13", " 13 ", "AP-3", "석분"});
        products->goTop();
        sql::placeCursor(f.ctx->data(), "bhap_Search1", std::move(products));
        // REM is in the cursor but not in the expected text: the list shows the columns of its
        // spec, not whatever fields the cursor has.
        auto cars = std::make_unique<tables::MemoryCursor>(tables::Structure{
            {"CNO", tables::FieldType::Character, 4}, {"NAME", tables::FieldType::Character, 10}, {"REM", tables::FieldType::Character, 10}});
        cars->appendRow({"1234", "김기사", "12가3456"});
        cars->goTop();
        sql::placeCursor(f.ctx->data(), "c_차량", std::move(cars));

        QStringList seen;
        f.modals.every<PickListDialog>([&](PickListDialog& d) {
            QStringList headers;
            for (int i = 0; i < gridcells::columns(d.grid()); ++i) headers << gridcells::header(d.grid(), i);
            QStringList cells;
            for (int i = 0; i < gridcells::columns(d.grid()); ++i) cells << gridcells::cell(d.grid(), 0, i).trimmed();
            seen << d.titleBar()->caption() + "/" + headers.join(',') + "/" + cells.join(',');
            // The loop above trims its cells and would hide leading blanks, so this cell is
            // compared untrimmed.
            if (d.spec().name == "browse3") QCOMPARE(gridcells::cell(d.grid(), 0, 1), QStringLiteral("밀입도 13"));
            d.choose();
        });
        QVERIFY(openPickList(*f.ctx, "browse3"));
        QVERIFY(openPickList(*f.ctx, "browse8"));
        QCOMPARE(seen, (QStringList{"거래처/현장조회/코드,규격명 ,입도,역청재료,채움재/0001,밀입도 13,13,AP-3,석분",
                                    "차량조회/코드,기사명/1234,김기사"}));
        // The cursor keeps the field as stored.
        QCOMPARE(f.ctx->data().area("bhap_Search1")->text(u"d14_name").left(4), QStringLiteral("  밀입"));
        QCOMPARE(pickListSpec("browse2")->columns.size(), 6);
        QCOMPARE(pickListSpec("BROWSE6")->alias, QStringLiteral("hyun_Search"));
    }

    void opensAtFixedPlaceOfHostWindow()
    {
        RegisterFixture f;
        sql::placeCursor(f.ctx->data(), "im_ger", clients(2));
        QWidget host;
        host.setGeometry(300, 40, 1480, 950);
        QPoint at, afterFocus;
        f.modals.every<PickListDialog>([&](PickListDialog& d) {
            at = d.pos();
            // Gaining focus moves the list, so the opening position is read before this event is
            // sent. With the host at 300,40 the list opens at 1150,320 and then goes to 470,260.
            QFocusEvent in(QEvent::FocusIn);
            QCoreApplication::sendEvent(&d, &in);
            afterFocus = d.pos();
            d.choose();
        });
        openPickList(*f.ctx, "browse1", &host);
        QCOMPARE(at, host.geometry().topLeft() + QPoint(850, 280));
        QCOMPARE(afterFocus, host.geometry().topLeft() + QPoint(170, 220));
        // This host reaches only to x 809, yet the list opens at 10 + 850 = 860: the offset is not
        // limited to the host's own width.
        host.setGeometry(10, 10, 800, 600);
        openPickList(*f.ctx, "browse1", &host);
        QCOMPARE(at, QPoint(860, 290));
    }

    // The client search's list opens 850 right of its screen; where that would pass
    // the right edge of a smaller screen, it moves left just enough to stay on it.
    void listStaysOnTheScreen()
    {
        RegisterFixture f;
        sql::placeCursor(f.ctx->data(), "im_ger", clients(2));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget host;
        // Counted from the screen's left edge, the fixed place is 240 + 850 = 1090. On a screen
        // 1280 wide that leaves 190 pixels, so a wider list has to move left.
        host.setGeometry(screen.left() + 240, screen.top() + 155, 1100, 560);
        QRect at;
        f.modals.every<PickListDialog>([&](PickListDialog& d) {
            at = d.frameGeometry();
            d.choose();
        });
        openPickList(*f.ctx, "browse1", &host);
        QVERIFY2(screen.contains(at), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
        const QPoint fixed = host.geometry().topLeft() + QPoint(850, 280);
        // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1279 a list 400
        // wide may start at 880 at most; a fixed place further left is kept.
        QCOMPARE(at.left(), qMin(fixed.x(), screen.right() + 1 - at.width()));
        QCOMPARE(at.top(), qMin(fixed.y(), screen.bottom() + 1 - at.height()));
    }

    // Opened by name with no window given at start-up (the plan-entry pickers),
    // the list opens in the window of the screen that opens it.
    void openedByNameOpensInTheCallersWindow()
    {
        RegisterFixture f;
        registerRegisterScreens(f.ctx->screens);
        sql::placeCursor(f.ctx->data(), "im_ger", clients(2));
        QWidget caller;
        caller.setGeometry(120, 60, 1400, 900);
        caller.show();
        // The registry call below passes no window, so the caller has to be shown and active
        // before it. The expected place is then 120 + 850 = 970 and 60 + 280 = 340.
        QApplication::setActiveWindow(&caller);
        QVERIFY(QTest::qWaitForWindowActive(&caller));
        QPoint at;
        f.modals.every<PickListDialog>([&](PickListDialog& d) {
            at = d.pos();
            d.choose();
        });
        QVERIFY(f.ctx->screens.open(keys::pickList("browse1"), *f.ctx));
        QCOMPARE(at, caller.geometry().topLeft() + QPoint(850, 280));
    }

    void browse4ReadsTheMixSetNamedByMsx1()
    {
        RegisterFixture f;
        f.ctx->folder.makeFolder(u"MDBF");
        const tables::Structure s{{"CODE", tables::FieldType::Character, 4}, {"GUGYK", tables::FieldType::Character, 20},
                                  {"MNAME", tables::FieldType::Character, 20}};
        // The codes begin with the set's number, so the rows read tell which table was opened: set
        // 2 gives 2001 and 2002.
        for (const char* set : {"1", "2"}) {
            const QString path = f.ctx->folder.resolve(QStringLiteral("MDBF\\ascon%1.dbf").arg(set));
            tables::Table::create(path, s);
            auto t = tables::Table::open(path);
            t->appendRecord({{"CODE", QString::fromLatin1(set) + "001"}, {"GUGYK", "밀입도"}, {"MNAME", "표층"}});
            t->appendRecord({{"CODE", QString::fromLatin1(set) + "002"}, {"GUGYK", "개립도"}, {"MNAME", "기층"}});
        }
        sql::placeCursor(f.ctx->data(), "im_ger", clients(1));
        // Read when the list opens, as the later change to 7 shows, so it must be set before the
        // call.
        f.ctx->state.msx1 = "2";
        QStringList codes;
        f.modals.every<PickListDialog>([&](PickListDialog& d) {
            for (int r = 0; r < gridcells::rows(d.grid()); ++r) codes << gridcells::cell(d.grid(), r, 0).trimmed();
            press(d.grid(), Qt::Key_Down);
            d.choose();
        });
        QVERIFY(openPickList(*f.ctx, "browse4"));
        QCOMPARE(codes, (QStringList{"2001", "2002"}));
        QCOMPARE(f.ctx->data().current()->trimmed(u"CODE"), QStringLiteral("2002"));

        // A set whose table is missing shows a message and no list.
        f.ctx->state.msx1 = "7";
        // The handler is still registered and would fill codes again, so finding it empty
        // afterwards proves that no dialog came up.
        codes.clear();
        QVERIFY(!openPickList(*f.ctx, "browse4"));
        QVERIFY(codes.isEmpty());
        QCOMPARE(f.prompter.shown().size(), 1);
    }

    void listsOpenThroughTheScreenRegistry()
    {
        RegisterFixture f;
        registerRegisterScreens(f.ctx->screens);
        QVERIFY(f.ctx->screens.has("FORMS\\현장기초"));
        QVERIFY(f.ctx->screens.has("forms\\규격"));
        sql::placeCursor(f.ctx->data(), "ger_Search", clients(3));
        QString opened;
        f.modals.every<PickListDialog>([&](PickListDialog& d) {
            opened = d.spec().name;
            // Ctrl+End goes to the last row, so record 3 of the three has to be current after the
            // choice.
            QTest::keyClick(d.grid(), Qt::Key_End, Qt::ControlModifier);
            d.choose();
        });
        QVERIFY(f.ctx->screens.open("FORMS\\browse5", *f.ctx));
        QCOMPARE(opened, QStringLiteral("browse5"));
        QCOMPARE(f.ctx->data().area("ger_Search")->recno(), 3);
    }

    void textBoxColoursAndSelection()
    {
        QWidget w;
        auto* a = new TextBox("a", &w);
        auto* b = new TextBox("b", &w);
        b->setFocusColor(QColor(128, 255, 128));
        a->move(0, 0);
        b->move(0, 40);
        a->setText("가나다");
        w.show();
        // Focus events reach a child once its window is active, so the colours are checked only
        // after this wait.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        a->setFocus();
        QCOMPARE(a->background(), QColor(0, 255, 0));
        QCOMPARE(a->selectedText(), QStringLiteral("가나다"));
        b->setFocus();
        QCOMPARE(a->background(), QColor(Qt::white));
        QCOMPARE(b->background(), QColor(128, 255, 128));
    }
};

QTEST_MAIN(PickListTests)
#include "tst_picklists.moc"

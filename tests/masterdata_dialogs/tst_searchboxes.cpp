/*
 * Drives the client and site search boxes and the start and end date containers through a fixture
 * whose prompter takes queued answers and records what it was asked to show. The search tests seed
 * rows, open a table with f.open and then create the box under a plain host widget; the container
 * tests click the button and a calendar day directly. Results are read back from the prompter's
 * record, from the current row of data areas 7 and 8, and from shared state such as work, yydate
 * and o_date.
 */
#include "DialogFixture.h"

#include "masterdata/screens/PickListDialog.h"
#include "masterdata/screens/SearchBoxes.h"
#include "platform/ui/QtPrompter.h"

#include "support/NextModal.h"

#include <QDialog>
#include <QScreen>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

using namespace masterdata;

class SearchBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void windowPlace();
    void clientSearch();
    void siteSearch();
    void startContainer();
    void endContainer();
};

void SearchBoxesTest::windowPlace()
{
    // With cells of 10 x 20 pixels, x 200 is column 20 and y 100 is row 5. The place is in cells
    // too, relative to nothing but the screen: left 40 and right 110 span 70 columns, top -2 and
    // bottom 20 span 22 rows.
    const SerchPlace p = serchPlace(800, 500, 200, 100);
    QCOMPARE(p.column, 20);
    QCOMPARE(p.row, 5);
    QCOMPARE(QList<int>({p.top, p.left, p.bottom, p.right}), QList<int>({-2, 40, 20, 110}));

    // The real window beside a box at 200, 100 of an 800 x 500 screen: cells of
    // 10 x 20 pixels; the row above the desktop starts at its top.
    DialogFixture f;
    f.client(QStringLiteral("100001"), QStringLiteral("한빛산업"));
    f.open("im_ger");
    QWidget host;
    host.setGeometry(100, 80, 800, 500);
    ClientSearchBox box(*f.ctx, QStringLiteral("거래처명1"), &host);
    box.setGeometry(200, 100, 120, 20);
    // The scripted prompter opens no window, so the real one is put in for the geometry check. It
    // is a local object and has to stay alive until the search below has returned.
    QtPrompter real;
    f.ctx->setPrompter(real);
    QRect seen;
    // This has to be armed before search(), which does not return until the modal window is
    // closed. The window's rectangle is stored in seen on the way.
    testsupport::acceptNextModal(seen);
    box.setText(QStringLiteral("한빛"));
    QVERIFY(box.search());
    const QPoint desktop = box.screen()->geometry().topLeft();
    // Left is 40 x 10 = 400, width 70 x 10 = 700 and height 22 x 20 = 440. Row -2 would give y
    // -40, which is held at 0. The host's own offset of 100, 80 plays no part.
    QCOMPARE(seen, QRect(desktop + QPoint(400, 0), QSize(700, 440)));
}

void SearchBoxesTest::clientSearch()
{
    DialogFixture f;
    f.client(QStringLiteral("100001"), QStringLiteral("한빛산업"));
    f.client(QStringLiteral("100002"), QStringLiteral("가람건설"));
    f.client(QStringLiteral("100003"), QStringLiteral("나래산업"));
    f.open("im_ger");
    QWidget host;
    // After a choice the box moves the focus to the grid with this object name. Focus can only be
    // checked in an active window, hence the show, activate and wait below.
    auto* grid = new QTableWidget(&host);
    grid->setObjectName(QStringLiteral("Grid1"));
    ClientSearchBox box(*f.ctx, QStringLiteral("거래처명1"), &host);
    int found = 0;
    box.found = [&] { ++found; };
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    box.setText(QStringLiteral("   "));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(f.prompter.shown().size(), 0);  // a blank box opens no window

    box.setText(QStringLiteral(" 산업 "));
    // The answer is an index into the options and must be queued before the key press opens the
    // list. Two names contain 산업, listed by name as 나래산업, 한빛산업, so index 1 picks client 100001
    // although it was stored first.
    f.prompter.answer(1);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(f.prompter.last().title, QStringLiteral(" 검 색  결  과   "));
    QCOMPARE(f.prompter.last().place, serchWindow(controlPlace(&box)));
    QCOMPARE(f.prompter.last().options, (QStringList{"100003|나래산업", "100001|한빛산업"}));
    QCOMPARE(f.ctx->data().area(7)->trimmed(u"d11_code"), QStringLiteral("100001"));
    QCOMPARE(f.ctx->dialogs.ger_recno, f.ctx->data().area(7)->recno());
    QCOMPARE(found, 1);
    QVERIFY(grid->hasFocus());
    QCOMPARE(f.ctx->data().area(QStringLiteral("검색"))->visibleCount(), 2);

    // No match: a blank code, and the list has no current row.
    box.setText(QStringLiteral("없음"));
    f.prompter.answer(-1);  // the empty list is closed
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(f.ctx->data().area(7)->eof());
}

void SearchBoxesTest::siteSearch()
{
    DialogFixture f;
    // Both names contain 현장, and 도로현장 sorts before 아파트현장. Answer 0 therefore has to land on site
    // 0002, which shows that the index follows the sorted list and not the order of insertion.
    f.site(QStringLiteral("100001"), QStringLiteral("0001"), QStringLiteral("아파트현장"));
    f.site(QStringLiteral("100001"), QStringLiteral("0002"), QStringLiteral("도로현장"));
    f.open("im_hyun");
    QWidget host;
    SiteSearchBox box(*f.ctx, QStringLiteral("현장명1"), &host);
    box.setText(QStringLiteral("현장"));
    f.prompter.answer(0);
    QVERIFY(box.search());
    QCOMPARE(f.prompter.last().options.first(), QStringLiteral("0002|도로현장"));
    QCOMPARE(f.ctx->data().area(8)->trimmed(u"d16_code"), QStringLiteral("0002"));
}

void SearchBoxesTest::startContainer()
{
    DialogFixture f;
    // The calendar takes this date when it opens; the caption of the date field does not, and
    // shows the 26th until a day is picked.
    f.ctx->state.o_date = QDate(2026, 12, 20);
    QWidget host;
    StartDateContainer box(*f.ctx, &host);
    int totals = 0;
    // Called from within clickDay, before work is put back to 0. A failing QCOMPARE here leaves
    // only the lambda, so the test is marked failed but runs on.
    box.tot_yejung = [&] {
        ++totals;
        QCOMPARE(f.ctx->state.work, 1);  // still busy while the host recomputes
    };
    QVERIFY(box.isHidden());
    QCOMPARE(box.dateField()->text(), QStringLiteral("2026.12.26 자료 보기"));
    QVERIFY(!box.dateField()->isEnabled());
    QCOMPARE(box.calendarButton()->toolTip(), QStringLiteral("여기를 클릭하면 달력이 나옵니다"));

    box.clickButton();
    QVERIFY(box.calendarOpen());
    QCOMPARE(f.ctx->state.work, 1);
    QCOMPARE(box.calendar()->selectedDate(), QDate(2026, 12, 20));  // opens on the date last picked
    // Closed without a day: no longer busy.
    box.clickButton();
    QVERIFY(!box.calendarOpen());
    QCOMPARE(f.ctx->state.work, 0);
    // Closing with a second click resets the busy flag but must not trigger a recomputation, since
    // no date has changed.
    QCOMPARE(totals, 0);

    box.clickButton();
    box.clickDay(QDate(2026, 12, 1));
    QVERIFY(!box.calendarOpen());
    QCOMPARE(box.dateField()->text(), QStringLiteral("2026.12.01 자료 보기"));
    QCOMPARE(f.ctx->state.yydate, QStringLiteral("2026.12.01"));
    QCOMPARE(f.ctx->state.o_date, QDate(2026, 12, 1));
    QCOMPARE(f.ctx->state.v_date, QDate(2026, 12, 1));
    QCOMPARE(f.ctx->state.now_recno, 1);
    QCOMPARE(f.ctx->state.work, 0);
    QCOMPARE(totals, 1);
}

void SearchBoxesTest::endContainer()
{
    DialogFixture f;
    QWidget host;
    // The container looks for its focus target by object name, so the nesting pf1, page1, GRID3
    // has to be built before a day is clicked.
    auto* pf1 = new QWidget(&host);
    pf1->setObjectName(QStringLiteral("pf1"));
    auto* page1 = new QWidget(pf1);
    page1->setObjectName(QStringLiteral("page1"));
    auto* grid3 = new QTableWidget(page1);
    grid3->setObjectName(QStringLiteral("GRID3"));
    EndDateContainer box(*f.ctx, &host);
    int totals = 0;
    box.tot_yejung = [&] { ++totals; };
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QCOMPARE(box.height(), 30);
    box.clickButton();
    // The container grows from 30 to 500 pixels to make room for the calendar and shrinks back
    // once a day is chosen.
    QCOMPARE(box.height(), 500);
    QCOMPARE(box.calendar()->height(), 200);
    box.clickDay(QDate(2025, 3, 4));
    QCOMPARE(box.height(), 30);
    QCOMPARE(f.ctx->state.yydate, QStringLiteral("2025.03.04"));
    QCOMPARE(totals, 1);
    QVERIFY(grid3->hasFocus());
    QCOMPARE(f.ctx->state.work, 0);  // the end container leaves the busy flag alone
}

QTEST_MAIN(SearchBoxesTest)
#include "tst_searchboxes.moc"

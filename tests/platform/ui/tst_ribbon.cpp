// Ribbon bar, title bar, status bar, side bar and calendar, driven offscreen.
#include "common/Clock.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/RibbonStatusBar.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/SideBar.h"
#include "platform/ui/StyledGrid.h"
#include "platform/ui/TitleBar.h"
#include "support/TestSupport.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTextCharFormat>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A window holding a ribbon with two page tabs, a hidden one and an exit tab.
struct RibbonWindow {
    // The window owns the bar through Qt's parent link, so `bar` is never deleted here. Tests
    // declare their style before this struct, so the style is destroyed after the widgets that
    // were given it.
    QWidget window;
    RibbonBar* bar;
    // The tabs get indexes by order of adding: Designer 0, Ribbontab1 1, Other 2 and Exit 3.
    // Hiding Ribbontab1 doesn't shift the later ones, and the tests rely on these numbers, so a
    // new tab belongs at the end.
    explicit RibbonWindow(RibbonStyle* style)
    {
        auto* lay = new QVBoxLayout(&window);
        bar = new RibbonBar(style, &window);
        lay->addWidget(bar);
        auto* design = new RibbonPage(style, QStringLiteral("designertab"));
        RibbonGroup* g = design->addGroup(QStringLiteral("group1"), QStringLiteral("화면속성설정"), QStringLiteral("MFTAB1GROUP1"));
        // The button's caption and its help title share the id MFTAB1BUT3, so one language file
        // entry changes both; the help text has an id of its own.
        g->addButton(QStringLiteral("open"), QStringLiteral("배경선택"), QStringLiteral("MFTAB1BUT3"))
            ->setHelp(QStringLiteral("화면선택"), QStringLiteral("화면설정을 선택"), QStringLiteral("MFTAB1BUT3"),
                      QStringLiteral("MFTAB1BUT3H2"));
        g->addButton(QStringLiteral("save"), QStringLiteral("설정저장"), QStringLiteral("MFTAB1BUT4"));
        bar->addTab(QStringLiteral("Designer"), QStringLiteral("S:화면Type"), QStringLiteral("MFTAB1"), design, u'S');
        auto* basic = new RibbonPage(style, QStringLiteral("basic"));
        basic->addGroup(QStringLiteral("g"), QString())->addButton(QStringLiteral("site"), QStringLiteral("현장기초"));
        bar->addTab(QStringLiteral("Ribbontab1"), QStringLiteral("A:기초관리"), QStringLiteral("MFTAB1"), basic, u'A');
        bar->addTab(QStringLiteral("Other"), QStringLiteral("O:other"), QString(), new RibbonPage(style, QStringLiteral("other")), u'O');
        // An action tab takes no page, unlike the tabs above, so there is nothing to show when it
        // is pressed.
        bar->addActionTab(QStringLiteral("Exit"), QStringLiteral("X:종료"), QStringLiteral("OTH001"), u'X');
        bar->setTabShown(QStringLiteral("Ribbontab1"), false);
        window.resize(800, 300);
    }
    // The point is in the tab bar's own coordinates, which is what QTest expects when the tab bar
    // is the target. Take it only after the window is shown and laid out.
    QPoint tabCentre(int i) const { return bar->tabBar()->tabRect(i).center(); }
};

// Stands in for a main window that refuses to close: it counts each request and ignores the event,
// so the widget stays open and the test can go on using its title bar.
class CloseCounter : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        e->ignore();
    }
};
}  // namespace

// Every test builds its own style and widgets, so no setting or selection carries over from one to
// the next. Input goes in as simulated mouse and key events or direct calls, and results are read
// from signal spies and widget state. Tests that depend on the time use a FixedClock.
class TestRibbon : public QObject {
    Q_OBJECT
private slots:
    void tabsAndActionTab()
    {
        RibbonStyle style;
        RibbonWindow w(&style);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QCOMPARE(w.bar->currentTab(), QStringLiteral("Designer"));
        // The spies start after the window is up, so whatever the ribbon signals while it is being
        // built is not counted.
        QSignalSpy activated(w.bar, &RibbonBar::tabActivated);
        QSignalSpy changed(w.bar, &RibbonBar::currentTabChanged);

        QTest::mouseClick(w.bar->tabBar(), Qt::LeftButton, {}, w.tabCentre(2));
        QCOMPARE(w.bar->currentTab(), QStringLiteral("Other"));
        QCOMPARE(changed.count(), 1);
        // takeFirst() also removes the entry, so the next takeFirst() sees the signal of the exit
        // tab and not this one again.
        QCOMPARE(activated.takeFirst().at(0).toString(), QStringLiteral("Other"));

        // The exit tab signals but never becomes the selected tab.
        QTest::mouseClick(w.bar->tabBar(), Qt::LeftButton, {}, w.tabCentre(3));
        QCOMPARE(activated.takeFirst().at(0).toString(), QStringLiteral("Exit"));
        QCOMPARE(w.bar->currentTab(), QStringLiteral("Other"));
        // The QTabBar must agree with the ribbon: index 2 is Other, so the press on Exit at index
        // 3 has not moved the highlight.
        QCOMPARE(w.bar->tabBar()->currentIndex(), 2);
        QVERIFY(!w.bar->selectTab(QStringLiteral("Exit")));
        // Still 1, from the move to Other: neither the click on Exit nor the refused selectTab()
        // counts as a change.
        QCOMPARE(changed.count(), 1);
    }

    void hiddenTabCannotBeSelected()
    {
        RibbonStyle style;
        RibbonWindow w(&style);
        w.window.show();
        // Waits for activation and not just exposure, because Qt matches shortcuts only in the
        // active window and the Alt keys below would otherwise go unheard.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QSignalSpy activated(w.bar, &RibbonBar::tabActivated);
        QVERIFY(w.bar->page(QStringLiteral("Ribbontab1")));  // the page exists
        // Four ways in are tried on the hidden tab: by name, by access key, by a real Alt+A, and
        // by setting index 1 straight on the QTabBar, past the ribbon's own methods. All must
        // leave Designer current and emit no tabActivated.
        QVERIFY(!w.bar->selectTab(QStringLiteral("Ribbontab1")));
        QVERIFY(!w.bar->pressAccessKey(u'A'));
        QTest::keyClick(&w.window, Qt::Key_A, Qt::AltModifier);
        w.bar->tabBar()->setCurrentIndex(1);
        QCOMPARE(w.bar->currentTab(), QStringLiteral("Designer"));
        QCOMPARE(activated.count(), 0);
        QVERIFY(!w.bar->page(QStringLiteral("Ribbontab1"))->isVisible());

        // Shown access keys press their tab.
        QTest::keyClick(&w.window, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(w.bar->currentTab(), QStringLiteral("Other"));
        QTest::keyClick(&w.window, Qt::Key_X, Qt::AltModifier);
        // One activation for Alt+O and one for Alt+X; the earlier attempts on the hidden tab added
        // none.
        QCOMPARE(activated.count(), 2);
        QCOMPARE(activated.last().at(0).toString(), QStringLiteral("Exit"));
        QCOMPARE(w.bar->currentTab(), QStringLiteral("Other"));
    }

    void autoTabClickSelectsOnHover()
    {
        RibbonStyle style;
        RibbonWindow w(&style);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        // With the default settings, hovering over Other must change nothing; this is the control
        // for the moves below.
        QTest::mouseMove(w.bar->tabBar(), w.tabCentre(2));
        QCOMPARE(w.bar->currentTab(), QStringLiteral("Designer"));
        // `s` is a copy, so changing it has no effect until setSettings() hands it back. The
        // ribbon already exists and must pick up the new setting.
        StyleSettings s = style.settings();
        s.autoTabClick = true;
        style.setSettings(s);
        // The pointer already rests on tab 2, so it goes to tab 0 first to make the next move a
        // fresh entry.
        QTest::mouseMove(w.bar->tabBar(), w.tabCentre(0));
        QTest::mouseMove(w.bar->tabBar(), w.tabCentre(2));
        QCOMPARE(w.bar->currentTab(), QStringLiteral("Other"));
        QTest::mouseMove(w.bar->tabBar(), w.tabCentre(3));  // not onto the exit tab
        QCOMPARE(w.bar->currentTab(), QStringLiteral("Other"));
    }

    void buttonsSignalAndFollowEnabledState()
    {
        RibbonStyle style;
        RibbonWindow w(&style);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QSignalSpy clicked(w.bar, &RibbonBar::buttonClicked);
        RibbonButton* open = w.bar->button(QStringLiteral("open"));
        RibbonButton* save = w.bar->button(QStringLiteral("save"));
        QVERIFY(open && save);
        QTest::mouseClick(open, Qt::LeftButton);
        // A click on the disabled button must emit nothing, so the count stays at 1 from "open".
        // Enabling it again lets the same click through as the second signal.
        save->setEnabled(false);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("open"));
        save->setEnabled(true);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(1).at(0).toString(), QStringLiteral("save"));
    }

    void captionsTranslatedById()
    {
        QTemporaryDir dir;
        const QString lng = dir.filePath(QStringLiteral("Español.lng"));
        // The file covers three cases: ids with a text, an id with an empty text (OTH001), and ids
        // left out altogether, such as MFTAB1BUT4 and MFTAB1. The last two must fall back to the
        // Korean caption given in code.
        testsupport::writeFile(lng, QStringLiteral("[Text]\r\nMFTAB1BUT3=Background\r\nMFTAB1BUT3H2=Pick a style\r\nOTH001=\r\n").toUtf8());
        RibbonStyle style;
        QVERIFY(style.captions().load(lng));
        // The window is built after the file is loaded, so this covers captions looked up at
        // creation, not a change of language on a live ribbon.
        RibbonWindow w(&style);
        RibbonButton* open = w.bar->button(QStringLiteral("open"));
        QCOMPARE(open->text(), QStringLiteral("Background"));
        QCOMPARE(open->helpTitle(), QStringLiteral("Background"));  // the caption's id serves the title too
        QVERIFY(open->toolTip().contains(QStringLiteral("Pick a style")));
        QCOMPARE(w.bar->button(QStringLiteral("save"))->text(), QStringLiteral("설정저장"));
        QCOMPARE(w.bar->tabCaption(QStringLiteral("Exit")), QStringLiteral("X:종료"));  // empty entry
        QCOMPARE(w.bar->tabBar()->tabText(0), QStringLiteral("S:화면Type"));
    }

    void titleBarControls()
    {
        RibbonStyle style;
        CloseCounter window;
        auto* lay = new QVBoxLayout(&window);
        auto* title = new TitleBar(&style, &window);
        lay->addWidget(title);
        title->setCaption(QStringLiteral("아스콘 출하관리"));
        QToolButton* quick = title->addQuickButton(QStringLiteral("saveas"), {}, QStringLiteral("다른이름으로저장"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(title->height(), 30);

        QSignalSpy quickSpy(title, &TitleBar::quickButtonClicked);
        QTest::mouseClick(quick, Qt::LeftButton);
        QCOMPARE(quickSpy.count(), 1);
        QCOMPARE(quickSpy.at(0).at(0).toString(), QStringLiteral("saveas"));
        QCOMPARE(title->quickButton(QStringLiteral("saveas")), quick);

        // The close button makes the window's own close request.
        QTest::mouseClick(title->controlButton(TitleBar::Close), Qt::LeftButton);
        // The count shows that the button goes through the window's closeEvent, where a window can
        // refuse. As CloseCounter ignores the event, the title bar is still there for the blinking
        // checks.
        QCOMPARE(window.closes, 1);

        // Blinking starts with the caption hidden, so the first check needs no wait. The caption
        // must return within 2 seconds, and stopping must leave it shown.
        title->setBlinking(true);
        QVERIFY(!title->isCaptionShown());  // at once
        QTRY_VERIFY_WITH_TIMEOUT(title->isCaptionShown(), 2000);
        title->setBlinking(false);
        QVERIFY(title->isCaptionShown());
    }

    // A window that sizes itself takes the maximise request without the toggle.
    void titleBarMaximizeRequest()
    {
        RibbonStyle style;
        QWidget window;
        auto* lay = new QVBoxLayout(&window);
        // The flags choose which control buttons exist; Minimize is left out, so controlButton()
        // gives null for it.
        auto* title = new TitleBar(&style, &window, TitleBar::Maximize | TitleBar::Close);
        lay->addWidget(title);
        lay->addStretch();
        QVERIFY(!title->controlButton(TitleBar::Minimize));
        title->setMaximizeToggles(false);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy requested(title, &TitleBar::maximizeRequested);
        QTest::mouseClick(title->controlButton(TitleBar::Maximize), Qt::LeftButton);
        QTest::mouseDClick(title, Qt::LeftButton, {}, QPoint(100, 10));
        // The button and the double-click on the bar must each give exactly one request, and with
        // toggling off the window itself must stay unmaximised.
        QCOMPARE(requested.count(), 2);
        QVERIFY(!window.isMaximized());
    }

    void statusBarClock()
    {
        RibbonStyle style;
        FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)));
        RibbonStatusBar bar(&style, &clock);
        QCOMPARE(bar.message(), QStringLiteral("Ready"));
        bar.show();
        // The text is awaited, not read at once, so the bar may fill it in from its event loop
        // after being shown.
        QTRY_COMPARE_WITH_TIMEOUT(bar.timeText(), QStringLiteral("07:08:09"), 1000);
        // The expected text is built with the system locale, so the test passes whatever language
        // the machine is set to.
        QCOMPARE(bar.dateText(), QLocale::system().toString(QDate(2026, 3, 4), QLocale::LongFormat));
        // Thirteen hours after 07:08:09 is 20:08:09 on the same day. Nothing tells the bar about
        // the jump, so it must read the clock again by itself within the 2.5 seconds allowed.
        clock.advanceSecs(3600 * 13);
        QTRY_COMPARE_WITH_TIMEOUT(bar.timeText(), QStringLiteral("20:08:09"), 2500);
    }

    void sideBarCollapses()
    {
        RibbonStyle style;
        QSplitter splitter;
        auto* side = new SideBar(&style);
        side->setTitle(QStringLiteral("작업 메뉴"), QStringLiteral("SB0001"));
        SideBarGroup* g = side->addGroup(QStringLiteral("work"), QStringLiteral("출하관리 작업"));
        g->addButton(QStringLiteral("Command1"), QStringLiteral("출하관리 메인"));
        g->addButton(QStringLiteral("Command6"), QStringLiteral("생산데이타 공정작업"))->setVisible(false);
        // The splitter takes ownership of both widgets, so `side` and the label need no delete.
        splitter.addWidget(side);
        splitter.addWidget(new QLabel(QStringLiteral("work area")));
        splitter.resize(900, 600);
        splitter.setSizes({220, 680});
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        // The splitter shares its 900 pixels with the handle as well, so the width is not assumed
        // to be exactly 220. The real value is kept to check that reopening restores it.
        const int openWidth = side->width();
        QVERIFY(openWidth > 200);

        QSignalSpy clicked(side, &SideBar::buttonClicked);
        QTest::mouseClick(side->button(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("Command1"));

        QSignalSpy collapsed(side, &SideBar::collapsedChanged);
        QTest::mouseClick(side->titleButton(), Qt::LeftButton);
        QVERIFY(side->isCollapsed());
        // The flag changes at once, but the splitter may lay out later, so the width is awaited.
        QTRY_COMPARE(side->width(), 28);
        QVERIFY(side->strip()->isVisible());
        QVERIFY(!side->button(QStringLiteral("Command1"))->isVisible());

        QTest::mouseClick(side->strip(), Qt::LeftButton, {}, QPoint(10, 40));
        QVERIFY(!side->isCollapsed());
        QTRY_COMPARE(side->width(), openWidth);
        QVERIFY(side->button(QStringLiteral("Command1"))->isVisible());
        // Reopening must not simply show every button: Command6 was hidden by the caller before
        // the collapse and has to stay that way.
        QVERIFY(!side->button(QStringLiteral("Command6"))->isVisible());  // folding leaves hidden buttons hidden
        // One signal for collapsing and one for opening again.
        QCOMPARE(collapsed.count(), 2);

        // A group folds to its title and opens again.
        QTest::mouseClick(g->header(), Qt::LeftButton);
        QVERIFY(g->isFolded());
        QVERIFY(!g->button(QStringLiteral("Command1"))->isVisible());
        QTest::mouseClick(g->header(), Qt::LeftButton);
        QVERIFY(g->button(QStringLiteral("Command1"))->isVisible());
        // Still the single click on Command1; presses on the title button, strip and group header
        // are not reported as button clicks.
        QCOMPARE(clicked.count(), 1);
    }

    void calendar()
    {
        RibbonStyle style;
        FixedClock clock(QDateTime(QDate(2024, 1, 31), QTime(12, 0)));
        MonthCalendar cal(&style, &clock);
        QCOMPARE(cal.firstDayOfWeek(), Qt::Monday);
        QCOMPARE(cal.verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
        QCOMPARE(cal.weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(Qt::red));
        QCOMPARE(cal.weekdayTextFormat(Qt::Saturday).foreground().color(), QColor(Qt::red));
        QVERIFY(cal.weekdayTextFormat(Qt::Friday).foreground().color() != QColor(Qt::red));
        QCOMPARE(cal.selectedDate(), QDate(2024, 1, 31));
        // The clock's today is marked in bold through its date format.
        QCOMPARE(cal.dateTextFormat(QDate(2024, 1, 31)).fontWeight(), int(QFont::Bold));

        // The day is cut to the month's length and not carried into March: 31 January becomes 29
        // February in 2024, a leap year, then 28 February in 2023. Day 40 is likewise held at 28,
        // and the month stays 2.
        cal.setMonth(2);  // the 31st does not exist in February
        QCOMPARE(cal.selectedDate(), QDate(2024, 2, 29));
        cal.setYear(2023);
        QCOMPARE(cal.selectedDate(), QDate(2023, 2, 28));
        cal.setDay(40);
        QCOMPARE(cal.day(), 28);
        QCOMPARE(cal.monthShown(), 2);

        // Moving the clock alone does nothing visible here; showToday() reads it again, selects
        // the new date and takes the bold mark off 31 January 2024.
        clock.set(QDateTime(QDate(2025, 6, 1), QTime(8, 0)));
        cal.showToday();
        QCOMPARE((QList<int>{cal.year(), cal.month(), cal.day()}), (QList<int>{2025, 6, 1}));
        QCOMPARE(cal.dateTextFormat(QDate(2024, 1, 31)).fontWeight(), int(QFont::Normal));

        QSignalSpy clicked(&cal, &MonthCalendar::dayClicked);
        // Emits the QCalendarWidget signal directly, which avoids working out where a day's cell
        // lies; dayClicked must follow with the same date.
        emit cal.clicked(QDate(2025, 6, 3));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toDate(), QDate(2025, 6, 3));
    }

    // Screens follow the style: a grid marks its current row in the style's colours,
    // with or without the focus, and takes a change of style at once.
    void gridTakesStyle()
    {
        RibbonStyle style;
        QWidget screen;
        auto* lay = new QVBoxLayout(&screen);
        auto* grid = new QTableView(&screen);
        styleGrid(grid, &style);
        lay->addWidget(grid);
        // The screen has a rule of its own before the style is attached, so attaching must add to
        // the sheet, not replace it.
        screen.setStyleSheet(QStringLiteral("QLabel#own { color: red; }"));
        style.attach(&screen);
        QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 20);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        // The Inactive colour group is what Qt paints with when the window is not active, so the
        // row colour is checked there.
        QCOMPARE(grid->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(0, 64, 128));
        QCOMPARE(screen.palette().color(QPalette::Window), QColor(255, 255, 255));

        StyleSettings s = style.settings();
        s.rowBackColor = QColor(10, 20, 30);
        s.formBackColor = QColor(1, 2, 3);
        s.fontName = QStringLiteral("Courier");
        style.setSettings(s);
        QCOMPARE(grid->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(10, 20, 30));
        QCOMPARE(screen.palette().color(QPalette::Window), QColor(1, 2, 3));
        QCOMPARE(screen.font().family(), QStringLiteral("Courier"));
        // #0a141e is the new row colour 10, 20, 30 in hex, and #004080 the old 0, 64, 128. The old
        // one must be gone, so a style change replaces the generated rules and does not pile new
        // ones on top.
        QVERIFY(screen.styleSheet().contains(QStringLiteral("#0a141e")));
        QVERIFY(!screen.styleSheet().contains(QStringLiteral("#004080")));
        // Exactly one copy: restyling must neither drop the screen's own rule nor add it again
        // with each change.
        QCOMPARE(screen.styleSheet().count(QStringLiteral("QLabel#own { color: red; }")), 1);
    }
};

QTEST_MAIN(TestRibbon)
#include "tst_ribbon.moc"

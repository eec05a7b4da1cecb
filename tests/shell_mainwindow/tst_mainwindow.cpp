// The ribbon main window, its style designer and the side-bar work menu, offscreen.
#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "common/Cp949.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/RibbonStatusBar.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/SideBar.h"
#include "platform/ui/StyleFile.h"
#include "platform/ui/StyledMessageBox.h"
#include "platform/ui/TitleBar.h"
#include "shell/ErrorHandler.h"
#include "shell/Frame.h"
#include "shell/screens/DesignerTab.h"
#include "shell/screens/FrameWindow.h"
#include "shell/screens/MainProgram.h"
#include "shell/screens/MainWindow.h"
#include "shell/screens/SideBarMenu.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace shell;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A ribbon station on a temporary working folder with the shipped caption file,
// a scripted prompter, a fixed clock and the start-up's values.
struct Station {
    // Members are initialised in the order of declaration, so dir, prompter and clock must stay
    // above ctx, which is built from them.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 24), QTime(9, 30, 5))};
    AppContext ctx{dir.path(), prompter, clock};
    RibbonStyle style;
    // Screens opened through the registry, with (vleft, vtop) at the time.
    QStringList opened;
    // Filled together with opened, so the same index in both lists belongs to the same opening.
    QList<QPoint> openedAt;

    // With captions false the lng folder isn't created, and the style has to manage without a
    // language file. The file is copied before setUpRibbonStyle() gets the folder, since the
    // captions are expected to be there from the start.
    explicit Station(bool captions = true)
    {
        initialize(ctx.state, Edition::Ribbon, clock.today(), 1);
        if (captions) {
            QDir(dir.path()).mkpath(QStringLiteral("lng"));
            QFile::copy(QStringLiteral(UI_DATA_DIR "/lng/Español.lng"), dir.filePath(QStringLiteral("lng/Español.lng")));
        }
        setUpRibbonStyle(style, ctx.folder);
        // ctx gets a plain pointer to the member, so a Station must outlive the windows that use
        // its context.
        ctx.ribbonStyle = &style;
    }
    // Registers an opener that records the screen and its place, then runs also, which can act as
    // the body of the screen. A key that was not provided here is unknown to the registry, and
    // tests use that for the "not available" message. The opener captures this, so the Station
    // must stay where it is.
    void provide(const QString& screen, std::function<void()> also = {})
    {
        ctx.screens.add(screen, [this, screen, also](AppContext& c) {
            opened << screen;
            openedAt << QPoint(c.state.vleft, c.state.vtop);
            if (also) also();
        });
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

// The main window of a station, shown offscreen.
struct Shown {
    MainWindow window;
    explicit Shown(Station& st) : window(st.ctx)
    {
        // The wait lets the window system show the window before a test looks at it. A window that
        // isn't exposed in time gives only a warning, and the test goes on.
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("main window not exposed");
    }
    QPushButton* sideButton(const QString& name) const { return window.sideBar()->button(name); }
    RibbonButton* designerButton(const QString& name) const { return window.designerTab()->group()->button(name); }
    // The title bar and the designer group use the same names for save, saveas and default, but
    // they are separate buttons whose enabled state can differ, so tests look at both.
    QToolButton* quick(const QString& name) const { return window.titleBar()->quickButton(name); }
};

// Decodes the file as code page 949 and splits it at CR LF. The line end after the last line would
// give one extra empty entry, which is dropped: "a\r\n" becomes {"a"}. Empty lines inside the file
// are kept, so line positions can be compared.
QStringList linesOf(const QString& path)
{
    QStringList l = cp949::decode(readFile(path)).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// Takes the part before the first "=" of each line that starts with a dot, so ".nTheme=9" gives
// ".nTheme". Comments, empty lines and the section header are skipped; order and duplicates are
// kept.
QStringList keysOf(const QStringList& lines)
{
    QStringList keys;
    for (const QString& l : lines)
        if (l.startsWith(u'.')) keys << l.section(u'=', 0, 0);
    return keys;
}

// The names in the order of stylekeys::all(), which is also the order a saved style file must
// have.
QStringList allKeys()
{
    QStringList keys;
    for (const stylekeys::Key& k : stylekeys::all()) keys << QLatin1String(k.name);
    return keys;
}

// Loads a style file through the designer's open button.
void openStyle(Shown& s, const QString& path)
{
    // The replaced dialog returns the path at once, so the click doesn't wait for a user and the
    // file is loaded when click() returns. It stays installed until the next call.
    s.window.designerTab()->designer()->setOpenDialog([path](const QString&) { return path; });
    s.designerButton(QStringLiteral("open"))->click();
}

// Changes a colour of the style through the properties panel.
void changeColour(Shown& s, const QString& key, const QColor& to)
{
    StylePropertiesPanel* panel = s.window.designerTab()->properties();
    // The chooser ignores the current colour and returns the wanted one without opening a dialog.
    // Passing the colour the style already has is allowed and must not count as a change.
    panel->setColourChooser([to](const QColor&, QWidget*) { return to; });
    panel->colourButton(key)->click();
}

}  // namespace

// The class keeps no data between tests; each test builds its own objects on the stack. Where a
// test has a Station and a Shown, the Station is declared first, so the window is destroyed before
// the context it works on.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void opensInPlaceWithItsParts()
    {
        Station st;
        Shown s(st);
        MainWindow& w = s.window;
        // Ribbon profile 1 sets vthisform_left 300, vthisform_top 40, v_form_wt 1480 and v_form_ht
        // 950, and the window has to take exactly these.
        QCOMPARE(w.geometry(), QRect(300, 40, 1480, 950));
        // initialize() leaves both at 0; opening the window sets them to a point 240 to the right
        // of its corner and 155 below it. Work screens open at this point.
        QCOMPARE(QPoint(st.ctx.state.vleft, st.ctx.state.vtop), QPoint(540, 195));
        QVERIFY(w.titleBar()->caption().startsWith(QStringLiteral("아스콘 출하관리(Tarnel환경산업)")));
        QCOMPARE(w.windowTitle(), w.titleBar()->caption());

        // Tabs: the designer selected, two hidden tabs that no access key reaches.
        RibbonBar* r = w.ribbon();
        QCOMPARE(r->currentTab(), QStringLiteral("Designer"));
        QCOMPARE(r->tabCaption(QStringLiteral("Designer")), QStringLiteral("S:화면Type"));
        QCOMPARE(r->tabCaption(QStringLiteral("Exit")), QStringLiteral("X:종료"));
        QVERIFY(!r->isTabShown(QStringLiteral("Ribbontab1")));
        QVERIFY(!r->isTabShown(QStringLiteral("Ribbontab2")));
        // The hidden pages must still be built, because their buttons are used through page() even
        // though no tab leads to them.
        QVERIFY(r->page(QStringLiteral("Ribbontab1")) && r->page(QStringLiteral("Ribbontab2")));
        QVERIFY(!r->pressAccessKey(u'A'));
        QVERIFY(!r->pressAccessKey(u'M'));
        QVERIFY(!r->selectTab(QStringLiteral("Ribbontab2")));
        QCOMPARE(r->currentTab(), QStringLiteral("Designer"));

        QCOMPARE(w.sideBar()->title(), QStringLiteral("작업 메뉴"));
        QCOMPARE(w.workMenu()->group()->title(), QStringLiteral("출하관리 작업"));
        QCOMPARE(w.statusBar()->message(), QStringLiteral("준비"));  // from the language file
        QCOMPARE(w.workMenu()->calendar()->firstDayOfWeek(), Qt::Monday);
        // The selected day is that of the station's fixed clock, not the day of the run.
        QCOMPARE(w.workMenu()->calendar()->selectedDate(), QDate(2026, 12, 24));
        QVERIFY(w.languageList()->isHidden());
        // The list is filled although it is hidden. Its one entry is the name of the copied
        // language file without the .lng ending.
        QCOMPARE(w.languageList()->count(), 1);
        QCOMPARE(w.languageList()->itemText(0), QStringLiteral("Español"));

        // Designer buttons at opening: no style file, nothing changed.
        QVERIFY(!s.designerButton(QStringLiteral("save"))->isEnabled());
        QVERIFY(!s.quick(QStringLiteral("save"))->isEnabled());
        // The two default buttons differ here: the designer's is disabled while the style is the
        // unchanged default, but the title bar's can be pressed.
        QVERIFY(!s.designerButton(QStringLiteral("default"))->isEnabled());
        QVERIFY(s.designerButton(QStringLiteral("saveas"))->isEnabled());
        QVERIFY(s.quick(QStringLiteral("default"))->isEnabled());
        QCOMPARE(s.designerButton(QStringLiteral("open"))->text(), QStringLiteral("배경선택"));
        QCOMPARE(s.designerButton(QStringLiteral("open"))->helpTitle(), QStringLiteral("화면선택"));

        // No production-data entries on a station without markers.
        QVERIFY(s.sideButton(QStringLiteral("Command1"))->isVisibleTo(&w));
        QVERIFY(!s.sideButton(QStringLiteral("Command6"))->isVisibleTo(&w));

        // Moving the window later keeps the place of the work screens.
        w.move(10, 10);
        QCOMPARE(QPoint(st.ctx.state.vleft, st.ctx.state.vtop), QPoint(540, 195));
        w.move(300, 40);

        // A picture for the reviewer, with the production entries shown.
        writeFile(st.file(QStringLiteral("super.txt")), {});
        Shown full(st);
        full.window.statusBar()->refreshClock();
        QTest::qWait(50);
        const QString png = QStringLiteral(TEST_BUILD_DIR "/mainwindow.png");
        QVERIFY(full.window.grab().save(png, "PNG"));
        // The reader takes the size from the saved file, which also proves that the file can be
        // read. The numbers hold for a device pixel ratio of 1, as grab() scales with it.
        QCOMPARE(QImageReader(png).size(), QSize(1480, 950));
    }

    void noCaptionFile()
    {
        Station st(false);
        Shown s(st);
        QCOMPARE(s.window.languageList()->count(), 0);
        // Without a language file the message falls back to the built-in English text. The side
        // bar title is the same with and without the file.
        QCOMPARE(s.window.statusBar()->message(), QStringLiteral("Ready"));
        QCOMPARE(s.window.sideBar()->title(), QStringLiteral("작업 메뉴"));
        // The style keeps its language name even when no file for it was found.
        QCOMPARE(st.style.language(), QStringLiteral("Español"));
    }

    void exitTab_data()
    {
        QTest::addColumn<QString>("finame");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("closes");
        // A non-empty finame blocks the Exit tab, whether it is pressed directly or through its
        // access key; the rows cross both ways of pressing with both outcomes.
        QTest::newRow("no work screen") << QString() << false << true;
        QTest::newRow("no work screen, Alt+X") << QString() << true << true;
        QTest::newRow("tag left by a register") << QStringLiteral("현장기초") << false << false;
        QTest::newRow("tag left by the report screen, Alt+X") << QStringLiteral("ger_SONG") << true << false;
    }
    void exitTab()
    {
        QFETCH(QString, finame);
        QFETCH(bool, byKey);
        QFETCH(bool, closes);
        Station st;
        Shown s(st);
        QSignalSpy closed(&s.window, &MainWindow::closed);
        // Set once the window is open, so that this is the value the Exit tab finds.
        st.ctx.state.finame = finame;
        if (byKey) QVERIFY(s.window.ribbon()->pressAccessKey(u'X'));
        else QVERIFY(s.window.ribbon()->pressTab(QStringLiteral("Exit")));
        QCOMPARE(s.window.isVisible(), !closes);
        // closed must be emitted once for a real close and not at all for a refused one.
        QCOMPARE(closed.count(), closes ? 1 : 0);
        // Exit works as a command and never becomes the current tab, whether or not the window
        // closes.
        QCOMPARE(s.window.ribbon()->currentTab(), QStringLiteral("Designer"));
        if (closes) return;
        // The title bar's close button still closes.
        s.window.titleBar()->controlButton(TitleBar::Close)->click();
        QVERIFY(!s.window.isVisible());
        QCOMPARE(closed.count(), 1);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("fileLoaded");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        // Marks rows in which no question is expected and so no answer is queued. closeQuestion()
        // compares with the same number, so the two must be changed together, and it must not
        // equal a prompt::Answer.
        const int none = -99;
        QTest::newRow("default style unchanged") << false << false << none << false << true << false;
        // The question needs both a loaded file and a change. A changed default style has no file
        // to go to, so the window closes without asking and the change is gone.
        QTest::newRow("default style changed: lost") << false << true << none << false << true << false;
        QTest::newRow("style file unchanged") << true << false << none << false << true << false;
        QTest::newRow("changed, Yes saves") << true << true << int(prompt::Answer::Yes) << true << true << true;
        QTest::newRow("changed, No") << true << true << int(prompt::Answer::No) << true << true << false;
        QTest::newRow("changed, Cancel") << true << true << int(prompt::Answer::Cancel) << true << false << false;
        QTest::newRow("changed, box closed") << true << true << int(prompt::Answer::Closed) << true << false << false;
    }
    void closeQuestion()
    {
        QFETCH(bool, fileLoaded);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        Station st;
        const QString ini = st.file(QStringLiteral("Styles/Plant.INI"));
        {
            // Written from an untouched style, so the file is complete and loading it doesn't mark
            // anything as changed. changeColour() is then the only source of a change.
            RibbonStyle other;
            QVERIFY(stylefile::save(other, ini));
        }
        Shown s(st);
        if (fileLoaded) openStyle(s, ini);
        QCOMPARE(st.style.hasLoadedFile(), fileLoaded);
        if (changed) changeColour(s, QStringLiteral(".FontColor"), QColor(200, 10, 10));
        QCOMPARE(s.window.lchange(), changed);
        // The answer has to be queued before close(), which asks the question while it runs.
        if (answer != -99) st.prompter.answer(prompt::Answer(answer));

        // close() returns false when the window refuses the close event, as it must after Cancel
        // or after the box was closed without an answer.
        QCOMPARE(s.window.close(), closes);
        QCOMPARE(st.prompter.shown().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(st.prompter.last().text, QStringLiteral("화면 설정이 바뀌었습니다. 저장하시겠습니까?"));
            QCOMPARE(st.prompter.last().buttons, prompt::Buttons::YesNoCancel);
        }
        // The file is read into a separate style, because st.style holds the new colour whether or
        // not it was saved.
        RibbonStyle check;
        QVERIFY(stylefile::load(check, ini));
        QCOMPARE(check.settings().fontColor == QColor(200, 10, 10), saved);
        if (closes) return;
        // Still changed: the next close request asks again.
        QVERIFY(s.window.lchange());
        QVERIFY(s.window.titleBar()->isBlinking());
        // Answers the second question with No, which lets the window close. The count of 2 below
        // covers both questions.
        st.prompter.no();
        QVERIFY(s.window.close());
        QCOMPARE(st.prompter.shown().size(), 2);
    }

    void consoleGuard()
    {
        Station st;
        bool flagWhileOpen = false;
        bool closesNormally = true;
        // Plays the console: it notes whether the flag file is there while the console runs and,
        // for a normal end, erases it as the console's last step. The variables are captured by
        // reference, so the test can change the ending later.
        st.provide(keys::console, [&] {
            flagWhileOpen = st.ctx.folder.exists(workmenu::kConsoleFlag);
            if (closesNormally) st.ctx.folder.erase(workmenu::kConsoleFlag);
        });
        Shown s(st);
        const QString flag = st.file(QStringLiteral("rodod.$$$"));

        // A flag left behind: refused, and the flag stays.
        writeFile(flag, {});
        // The flag is an empty file; its existence alone makes the button refuse.
        s.sideButton(QStringLiteral("Command1"))->click();
        QVERIFY(st.opened.isEmpty());
        QCOMPARE(st.prompter.last().text, QStringLiteral("출하관리 메인화면 실행중입니다. 확인후 작업하세요!!"));
        QCOMPARE(st.prompter.last().buttons, prompt::Buttons::Ok);
        QVERIFY(QFileInfo::exists(flag));

        // Without the flag: created, then the console opens at (vleft, vtop); again after it closed.
        QFile::remove(flag);
        s.sideButton(QStringLiteral("Command1"))->click();
        // This second press only works because the first console erased the flag before it
        // returned.
        s.sideButton(QStringLiteral("Command1"))->click();
        QCOMPARE(st.opened, (QStringList{keys::console, keys::console}));
        QCOMPARE(st.openedAt.first(), QPoint(540, 195));
        QVERIFY(flagWhileOpen);
        // Still the one message from the refused press above; the two openings asked nothing.
        QCOMPARE(st.prompter.shown().size(), 1);

        // A console that did not reach its closing step blocks the next press.
        closesNormally = false;
        // The first press opens the console a third time and leaves the flag behind, so the second
        // is refused: three openings and two messages.
        s.sideButton(QStringLiteral("Command1"))->click();
        s.sideButton(QStringLiteral("Command1"))->click();
        QCOMPARE(st.opened.size(), 3);
        QCOMPARE(st.prompter.shown().size(), 2);
    }

    void consoleNotThereYet()
    {
        Station st;
        Shown s(st);
        s.sideButton(QStringLiteral("Command1"))->click();
        // A failed opening must not leave the flag behind. If it did, this second press would
        // report a running console instead of a menu that isn't available.
        s.sideButton(QStringLiteral("Command1"))->click();
        QCOMPARE(st.prompter.texts(), (QStringList{QStringLiteral("사용할 수 없는 메뉴입니다."),
                                                  QStringLiteral("사용할 수 없는 메뉴입니다.")}));
        QCOMPARE(st.prompter.last().title, QStringLiteral("작업중지"));
        QVERIFY(!st.ctx.folder.exists(workmenu::kConsoleFlag));
    }

    void productionEntries_data()
    {
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<bool>("shown");
        // One marker is enough to show both entries, and having both files makes no difference.
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("super.txt") << QStringList{QStringLiteral("super.txt")} << true;
        QTest::newRow("test.txt alone") << QStringList{QStringLiteral("test.txt")} << true;
        QTest::newRow("both") << QStringList{QStringLiteral("super.txt"), QStringLiteral("test.txt")} << true;
    }
    void productionEntries()
    {
        QFETCH(QStringList, markers);
        QFETCH(bool, shown);
        Station st;
        st.provide(keys::production1);
        st.provide(keys::production2);
        // The markers must exist before the window is built, since the side bar decides then which
        // entries to show.
        for (const QString& m : markers) writeFile(st.file(m), {});
        Shown s(st);
        for (const QString& b : {QStringLiteral("Command6"), QStringLiteral("Command7")})
            QCOMPARE(s.sideButton(b)->isVisibleTo(&s.window), shown);
        if (!shown) {
            // A marker created after the bar was built shows nothing until the next run.
            writeFile(st.file(QStringLiteral("super.txt")), {});
            QVERIFY(!s.sideButton(QStringLiteral("Command6"))->isVisibleTo(&s.window));
            return;
        }
        s.sideButton(QStringLiteral("Command6"))->click();
        s.sideButton(QStringLiteral("Command7"))->click();
        QCOMPARE(st.opened, (QStringList{keys::production1, keys::production2}));
        QCOMPARE(st.openedAt.last(), QPoint(540, 195));
        QCOMPARE(st.prompter.shown().size(), 0);

        // Markers removed while the window is open: the entries stay but refuse.
        for (const QString& m : markers) QVERIFY(QFile::remove(st.file(m)));
        // The marker is looked up again at each press, so the entry refuses although it is still
        // visible, and the number of openings stays at 2.
        s.sideButton(QStringLiteral("Command7"))->click();
        QVERIFY(s.sideButton(QStringLiteral("Command7"))->isVisibleTo(&s.window));
        QCOMPARE(st.opened.size(), 2);
        QCOMPARE(st.prompter.last().title, QStringLiteral("작업중지"));
        QCOMPARE(st.prompter.last().text, QStringLiteral("사용할 수 없는 메뉴입니다."));
    }

    void buttonsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("tab");  // empty: the side bar
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        // Says whether the button's picture changes once its screen was opened. In these rows only
        // the car and product buttons of the first hidden page do that.
        QTest::addColumn<bool>("newPicture");
        QTest::newRow("clients and sites") << QString() << "Command2" << keys::siteRegister << false;
        QTest::newRow("products") << QString() << "Command3" << keys::productRegister << false;
        QTest::newRow("vehicles and staff") << QString() << "Command4" << keys::carRegister << false;
        QTest::newRow("reports") << QString() << "Command5" << keys::reports << false;
        QTest::newRow("page 기초관리: 현장기초") << "Ribbontab1" << "site" << keys::siteRegister << false;
        QTest::newRow("page 기초관리: car") << "Ribbontab1" << "car" << keys::carRegister << true;
        QTest::newRow("page 기초관리: 규격") << "Ribbontab1" << "product" << keys::productRegister << true;
        QTest::newRow("page 일보") << "Ribbontab2" << "reports" << keys::reports << false;
    }
    void buttonsOpenTheirScreens()
    {
        QFETCH(QString, tab);
        QFETCH(QString, button);
        QFETCH(QString, screen);
        QFETCH(bool, newPicture);
        Station st;
        Shown s(st);
        // The two lookups return different button types, so the cast gives both branches of the ?:
        // a common one.
        QAbstractButton* b = tab.isEmpty() ? static_cast<QAbstractButton*>(s.sideButton(button))
                                           : s.window.ribbon()->page(tab)->button(button);
        QVERIFY(b);

        // Not there yet: the interim message.
        b->click();
        QVERIFY(st.opened.isEmpty());
        QCOMPARE(st.prompter.last().title, QStringLiteral("작업중지"));
        QCOMPARE(st.prompter.last().text, QStringLiteral("사용할 수 없는 메뉴입니다."));

        QImage bmp(16, 16, QImage::Format_RGB32);
        bmp.fill(Qt::darkGreen);
        QDir(st.dir.path()).mkpath(QStringLiteral("bmpico"));
        QVERIFY(bmp.save(st.file(QStringLiteral("bmpico/app.bmp")), "BMP"));
        // An icon's cache key changes when its contents are replaced. It is taken after the
        // refused press, so the comparison covers only the press that opens the screen.
        const qint64 icon = b->icon().cacheKey();
        st.provide(screen);
        b->click();
        QCOMPARE(st.opened, QStringList{screen});
        QCOMPARE(st.openedAt.first(), QPoint(540, 195));
        // The one message is from the first press; the successful opening adds none.
        QCOMPARE(st.prompter.shown().size(), 1);
        QCOMPARE(b->icon().cacheKey() != icon, newPicture);
    }

    void styleFileThroughDesigner()
    {
        Station st;
        // A style file from elsewhere: some entries missing, numbers out of range.
        const QString ini = st.file(QStringLiteral("Styles/Plant.INI"));
        // Holds 6 of the 28 entries, with a comment and an empty line above the section, to see
        // what loading keeps, corrects and adds.
        writeFile(ini, "; old style\r\n\r\n[RIBBON]\r\n.nTheme=9\r\n.nFactorBackColor=150\r\n"
                       ".Backcolor1=RGB(10,20,30)\r\n.cFontName='NanumGothic'\r\n.AnimationFaster=12\r\n"
                       ".SeeOutlineGroup=.F.\r\n");
        Shown s(st);
        openStyle(s, ini);
        const StyleSettings& now = st.style.settings();
        // Out-of-range numbers are corrected on loading: theme 9 becomes 1, factor 150 becomes 50
        // and animation 12 becomes 5. The quotes around the font name are removed, and .F. is read
        // as false.
        QCOMPARE(now.theme, 1);
        QCOMPARE(now.factorBackColor, 50);
        QCOMPARE(now.animationFaster, 5);
        QCOMPARE(now.backColor1, QColor(10, 20, 30));
        QCOMPARE(now.fontName, QStringLiteral("NanumGothic"));
        QVERIFY(!now.seeOutlineGroup);
        // The window keeps its own copy of the loaded values under old_ names, and loading a file
        // has to update it.
        QCOMPARE(s.window.remembered().old_cfontname, QStringLiteral("NanumGothic"));
        QVERIFY(!s.window.remembered().old_seeoutlinegroup);
        // The missing entries were added to the file; the entries it had keep their place.
        QStringList lines = linesOf(ini);
        QCOMPARE(lines.mid(0, 2), (QStringList{QStringLiteral("; old style"), QString()}));
        QStringList keys = keysOf(lines);
        // The 6 entries of the file plus 22 added ones. The first six must keep the order they had
        // in the file.
        QCOMPARE(keys.size(), 28);
        QCOMPARE(keys.mid(0, 6), (QStringList{QStringLiteral(".nTheme"), QStringLiteral(".nFactorBackColor"),
                                              QStringLiteral(".Backcolor1"), QStringLiteral(".cFontName"),
                                              QStringLiteral(".AnimationFaster"), QStringLiteral(".SeeOutlineGroup")}));
        QVERIFY(!s.window.lchange());
        QVERIFY(s.designerButton(QStringLiteral("default"))->isEnabled());

        // Changed: only save can store it, and the caption blinks.
        changeColour(s, QStringLiteral(".RowBackColor"), QColor(1, 2, 3));
        QVERIFY(s.window.lchange());
        QVERIFY(s.window.titleBar()->isBlinking());
        QVERIFY(s.designerButton(QStringLiteral("save"))->isEnabled() && s.quick(QStringLiteral("save"))->isEnabled());
        QVERIFY(!s.designerButton(QStringLiteral("saveas"))->isEnabled());
        QVERIFY(!s.quick(QStringLiteral("saveas"))->isEnabled());
        QVERIFY(!s.designerButton(QStringLiteral("selectstyle"))->isEnabled());
        // A title bar button does the save, so this also shows that it reaches the designer's
        // style and not only its own enabled state.
        s.quick(QStringLiteral("save"))->click();
        QVERIFY(!s.window.lchange());
        QVERIFY(!s.window.titleBar()->isBlinking());
        QVERIFY(s.designerButton(QStringLiteral("saveas"))->isEnabled());
        // Saving leaves the window at this size and writes a picture beside the style file at half
        // of it in each direction, 450 by 334. The place of the work screens must not move with
        // it.
        QCOMPARE(s.window.size(), QSize(900, 668));
        QCOMPARE(QPoint(st.ctx.state.vleft, st.ctx.state.vtop), QPoint(540, 195));
        QCOMPARE(QImageReader(st.file(QStringLiteral("Styles/Plant.jpg"))).size(), QSize(450, 334));

        // The saved file: the comment block, an empty line and the 28 entries in order.
        lines = linesOf(ini);
        const QStringList block = stylefile::commentBlock();
        QCOMPARE(lines.mid(0, block.size()), block);
        QCOMPARE(lines.at(block.size()), QString());
        QCOMPARE(lines.at(block.size() + 1), QStringLiteral("[RIBBON]"));
        QCOMPARE(keysOf(lines), allKeys());
        // The comment block, one empty line, the section header and 28 entries, so nothing else
        // may be in the file.
        QCOMPARE(lines.size(), block.size() + 2 + 28);

        // Loaded again, every value is there, and a second round trip writes the same bytes.
        RibbonStyle again;
        QVERIFY(stylefile::load(again, ini));
        QCOMPARE(again.settings(), st.style.settings());
        QCOMPARE(again.settings().rowBackColor, QColor(1, 2, 3));
        const QByteArray first = readFile(ini);
        openStyle(s, ini);
        changeColour(s, QStringLiteral(".RowBackColor"), QColor(1, 2, 3));  // the same colour: no change
        QVERIFY(!s.window.lchange());
        // The colour goes to another value and back, so the values end as they were stored, and
        // the saved file must equal first byte for byte.
        changeColour(s, QStringLiteral(".RowBackColor"), QColor(4, 5, 6));
        changeColour(s, QStringLiteral(".RowBackColor"), QColor(1, 2, 3));
        s.designerButton(QStringLiteral("save"))->click();
        QCOMPARE(readFile(ini), first);
    }

    void designerCornerAndDefault()
    {
        Station st;
        Shown s(st);
        // No developer's notice reaches the operator: the corner button is not offered.
        QVERIFY(s.window.designerTab()->group()->cornerButton()->isHidden());
        QVERIFY(st.prompter.shown().isEmpty());

        // A change of the default style enables default, which then asks nothing.
        changeColour(s, QStringLiteral(".FontColor"), QColor(9, 9, 9));
        QVERIFY(s.designerButton(QStringLiteral("default"))->isEnabled());
        QVERIFY(s.designerButton(QStringLiteral("saveas"))->isEnabled());
        s.quick(QStringLiteral("default"))->click();
        // A default-constructed StyleSettings is the default style, so this compares every setting
        // and not just the colour changed above.
        QCOMPARE(st.style.settings(), StyleSettings{});
        QVERIFY(!s.window.lchange());
        QVERIFY(!s.designerButton(QStringLiteral("default"))->isEnabled());
        QVERIFY(st.prompter.shown().isEmpty());

        // The title bar's properties button shows the panel at its fixed place, and hides it.
        StylePropertiesPanel* panel = s.window.designerTab()->properties();
        // The same button shows and hides the panel, so two presses leave it as it was.
        s.quick(QStringLiteral("properties"))->click();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->pos(), QPoint(74, 174));
        s.quick(QStringLiteral("properties"))->click();
        QVERIFY(!panel->isVisible());
    }

    void prgsMainRunsAndShutsDown()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        FixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(8, 0)));
        AppContext ctx(dir.path(), prompter, clock);
        initialize(ctx.state, Edition::Ribbon, clock.today(), 1);
        // A leftover tag and an open work area are prepared here so that the checks after
        // prgs_main() can show that both were cleared.
        ctx.state.finame = QStringLiteral("stale");
        ctx.data().open(5, QStringLiteral("left"), std::make_unique<tables::MemoryCursor>(tables::Structure{}));
        bool sawWindow = false;
        QString language;
        // prgs_main() blocks while its modal window is open, so the check must be queued before
        // the call and runs inside the window's event loop. It fires once: if the window weren't
        // visible by then, nothing would close it and the call would not return.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* main = qobject_cast<MainWindow*>(w); main && main->isVisible()) {
                    // Collected in a variable and verified after prgs_main() has returned, because
                    // the window exists only while this callback can run.
                    sawWindow = main->isModal() && ctx.ribbonStyle && ctx.state.vleft == 540;
                    language = ctx.ribbonStyle->language();
                    main->titleBar()->controlButton(TitleBar::Close)->click();
                }
        });
        QCOMPARE(prgs_main(ctx), 0);
        QVERIFY(sawWindow);
        QCOMPARE(language, QStringLiteral("Español"));
        // The context must not keep a pointer to the style once the program has ended.
        // vthisform_left, 300 at the start, has to be back at 0 as well.
        QVERIFY(!ctx.ribbonStyle);
        QVERIFY(!ctx.data().area(5));
        QCOMPARE(ctx.state.vthisform_left, 0);
        QVERIFY(ctx.state.finame.isEmpty());

        // FORMS\main without the style object: a warning, and no window.
        registerMainWindow(ctx.screens);
        // open() returns true here although no window appears: the screen is registered, and its
        // opener only shows the warning. openMainWindow() itself returns false.
        QVERIFY(ctx.screens.open(keys::mainWindow, ctx));
        QCOMPARE(prompter.last().title, QStringLiteral("아스콘 출하관리"));
        QCOMPARE(prompter.last().icon, prompt::Icon::Exclamation);
        QVERIFY(!openMainWindow(ctx));
    }

    // The window of the status and ready-mix editions takes the frame's icon and close box.
    void windowFollowsTheFrame()
    {
        QTemporaryDir dir;
        WorkFolder folder(dir.path());
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QDir(dir.path()).mkpath(QStringLiteral("bmpico"));
        // Writing ICO depends on the image plugins at hand. If it fails, PNG data is stored under
        // the same name, which Qt can still recognise by its contents.
        QVERIFY(picture.save(dir.filePath(QStringLiteral("bmpico/filer.ico")), "ICO") ||
                picture.save(dir.filePath(QStringLiteral("bmpico/filer.ico")), "PNG"));
        Frame frame;
        QMainWindow w;
        followFrame(w, frame, folder);
        w.show();
        QVERIFY(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        frame.setCloseBoxEnabled(false);
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Qt hides a window when its flags are changed, so the follower has to show it again after
        // switching the close box.
        QVERIFY(w.isVisible());
        // The path uses a backslash and must still be found in the folder's bmpico directory.
        frame.setIcon(QStringLiteral("bmpico\\filer.ico"));
        QVERIFY(!w.windowIcon().isNull());
        // Height comes first, then width, so 300 and 400 become a window of QSize(400, 300).
        frame.setSize(300, 400);
        frame.setCaption(QStringLiteral("레미콘 출하관리"));
        QCOMPARE(w.windowTitle(), QStringLiteral("레미콘 출하관리"));
        QCOMPARE(w.size(), QSize(400, 300));
        frame.setCloseBoxEnabled(true);
        QVERIFY(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        unfollowFrame(frame);
        // After unfollowFrame() a change of the frame must no longer reach the window, so its
        // close box stays.
        frame.setCloseBoxEnabled(false);
        QVERIFY(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }

    void messageBoxLineBreaks()
    {
        // The text mixes a lone CR, a CR LF pair and a CR at the end. Each must become a single
        // line feed; the pair must not give two, and the last one is kept.
        StyledMessageBox box({QStringLiteral("에러 발생"), QStringLiteral("첫째\r둘째\r\n셋째\r"), prompt::Buttons::Ok},
                             nullptr);
        auto* text = box.findChild<QLabel*>(QStringLiteral("messageText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("첫째\n둘째\n셋째\n"));
    }

    // Each edition's boxes, asked as the edition asks them: the ribbon through the
    // style of its main window with a foreign language file loaded, the status and
    // ready-mix editions through a prompter with no style. Every button is Korean.
    void everyEditionAsksInKorean_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("captions");
        const QStringList yesNo{"예", "아니오"};
        // A buttons value of -1 sends the row through an ErrorGuard; other values are
        // prompt::Buttons for a direct question. The guard's box has two buttons for rodod and
        // rchul, and one for anolo.
        QTest::newRow("rodod, error at start-up") << "rodod" << -1 << yesNo;
        QTest::newRow("rodod, save question") << "rodod" << int(prompt::Buttons::YesNoCancel) << QStringList{"예", "아니오", "취소"};
        QTest::newRow("anolo, error at start-up") << "anolo" << -1 << QStringList{"확인"};
        QTest::newRow("anolo, question") << "anolo" << int(prompt::Buttons::OkCancel) << QStringList{"확인", "취소"};
        QTest::newRow("rchul, error at start-up") << "rchul" << -1 << yesNo;
        QTest::newRow("rchul, question") << "rchul" << int(prompt::Buttons::YesNo) << yesNo;
    }
    void everyEditionAsksInKorean()
    {
        QFETCH(QString, program);
        QFETCH(int, buttons);
        QFETCH(QStringList, captions);
        Station st;  // the ribbon's style, with an English language file loaded over it
        const QString english = st.dir.filePath(QStringLiteral("lng/English.lng"));
        writeFile(english, "[Text]\r\nOTH005=Cancel\r\nOTH007=Yes\r\nOTH008=No\r\nOTH009=Ok\r\n");
        // The file is loaded so that a box which took its captions from the style's language would
        // show Yes or Cancel and fail the comparison.
        QVERIFY(st.style.captions().load(english));
        // Only rodod passes a style; the other two programs work with a null pointer here.
        QtPrompter prompter(nullptr, program == u"rodod" ? &st.style : nullptr);
        QStringList seen;
        auto* poll = new QTimer(this);
        poll->setInterval(10);
        // The box blocks the code that opens it, so a timer looks for it every 10 ms from inside
        // its event loop. Until a StyledMessageBox is the active modal window the callback just
        // returns. It then stops the timer, notes the captions and closes the box, which lets the
        // blocked call go on.
        connect(poll, &QTimer::timeout, this, [&seen, poll] {
            auto* box = qobject_cast<StyledMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            poll->stop();
            // The captions are compared as a list, so the order of the buttons counts too.
            for (QPushButton* b : box->findChildren<QPushButton*>()) seen << b->text();
            box->close();
        });
        poll->start();
        if (buttons < 0) {
            // A failed start-up step, through the edition's error guard.
            ErrorGuard asking(prompter, [] {});
            ErrorGuard plain(prompter);
            ErrorGuard& guard = program == u"anolo" ? plain : asking;
            // run() catches the tables::Error, shows it in a box and returns false for the failed
            // step.
            QVERIFY(!guard.run(program, QStringLiteral("madbf\\etc.dbf"),
                               [] { throw tables::Error(QStringLiteral("madbf\\etc.dbf 파일이 없습니다.")); }));
        } else {
            prompter.ask({QStringLiteral("확인"), QStringLiteral("계속 하시겠습니까?"), prompt::Buttons(buttons),
                          prompt::Icon::Question, 0});
        }
        // The timer belongs to the test object, which outlives this row, while its callback refers
        // to the local list seen. Deleting it here ends that link before the list is gone.
        delete poll;
        QCOMPARE(seen, captions);
    }
};

// Creates a QApplication, which the widgets in these tests need before the first of them is built.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

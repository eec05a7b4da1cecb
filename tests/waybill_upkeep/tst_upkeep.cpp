// Waybill layout upkeep: the right-click's warning and three passes with the editor
// opened through the scripted runner and the copies they leave in PRINT, and the
// two tool windows' rewrite of the field expressions for units 1 and 2.
#include "context/RegistryKeys.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutEditorDialog.h"
#include "support/ContextFixture.h"
#include "support/TestSupport.h"
#include "waybill/LayoutUpkeep.h"
#include "waybill/screens/LayoutUpkeepTools.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A station's own layout: its caption tells where a copy came from.
QByteArray stationLayout(const char* caption)
{
    // Returns a small but complete layout, since the editor has to open it. Only the caption
    // varies, so comparing whole files is enough to tell station30 from station11.
    return QByteArray("page size=A5 orientation=landscape margins=10,10,10,10\nband detail height=40\n"
                      "text x=0 y=0 w=100 h=10 caption=")
           + caption + "\nfield x=0 y=12 w=100 h=7 expr=\"saho\"\n";
}

// Reads a layout from the shipped set, which is what the tests expect wherever the station has no
// file of its own in PRINT.
QByteArray shipped(const QString& name) { return readFile(report::shippedLayouts() + QStringLiteral("/print/") + name + QStringLiteral(".layout")); }

QString editor(const char* layout) { return report::editorName(QStringLiteral("PRINT\\") + QLatin1String(layout)); }

// Any letter other than Y or N means Cancel; the data rows write it as C.
prompt::Answer answerOf(QChar c)
{
    return c == u'Y' ? prompt::Answer::Yes : c == u'N' ? prompt::Answer::No : prompt::Answer::Cancel;
}

// Bundles the context with its scripted prompter and modal runner. Answers and window scripts are
// queued first, then the upkeep code runs and uses them up.
struct Upkeep {
    testsupport::ContextFixture f;
    QString print(const QString& file) const { return f.ctx->folder.resolve(QStringLiteral("PRINT/") + file); }
    // File names in PRINT.
    QStringList files() const
    {
        // Sorted by name so the result can be compared with a fixed list; the expected lists must
        // be kept in that order too.
        return QDir(f.ctx->folder.resolve(u"PRINT")).entryList(QDir::Files, QDir::Name);
    }
    // Scripts the editor of `name` to close as it opened, noting the text it showed.
    void closeEditor(const QString& name, QStringList* seen)
    {
        // The handler runs later, when the window opens, so the list behind seen must outlive the
        // upkeep call. A null seen is allowed and just closes the window.
        f.modals.on(name, [seen](QObject& w) {
            auto* d = qobject_cast<report::LayoutEditorDialog*>(&w);
            if (d && seen) *seen << d->document().text();
            return 0;
        });
    }
};

// Field objects on lines 5 to 8; line 4 is a text object and line 9 a box.
const char* kTidyLayout = R"L(# tidy sample
page size=A5 orientation=landscape margins=10,10,10,10
band detail height=60
text x=0 y=0 w=50 h=6 caption="g3 G3"
field x=0 y=8 w=50 h=6 expr="'song3_prt' + cono"
field x=0 y=16 w=50 h=6 expr="'SONG3_PRT' + cono"
field x=0 y=24 w=50 h=6 expr="'g3 g3 G3 G3' + cono"
field x=0 y=32 w=50 h=6 expr="cono"
box x=0 y=40 w=50 h=6
)L";

}  // namespace

// Most slots are independent scenarios with a folder of their own; passes and tidyWindow take
// their rows from the _data slot of the same name.
class UpkeepTest : public QObject {
    Q_OBJECT

private slots:
    void passes_data();
    void passes();
    void previewOfEveryWaybillLayout();
    void boxTexts();
    void copyCarriesTheLatestEdit();
    void tidyWindow_data();
    void tidyWindow();
    void tidyRefusesARewriteThatDoesNotParse();
    void tidyWithoutLayout();
};

void UpkeepTest::passes_data()
{
    QTest::addColumn<QString>("answers");  // the warning's, then one per pass
    QTest::addColumn<QStringList>("editors");
    QTest::addColumn<QStringList>("files");  // what PRINT holds afterwards

    // These are the three files passes() puts into PRINT beforehand, so a row expecting this list
    // says that no file was added.
    const QStringList untouched{"SONG11.layout", "SONG30.FPT", "SONG30.layout"};
    QTest::newRow("warning No") << "N" << QStringList{} << untouched;
    // Each pass opens the reprint layout, asks, copies on Yes and then opens the target. SONG10
    // brings its companion along. SONG31 and SONG32 are copied from the shipped set, so they do
    // not appear in PRINT under their own names.
    QTest::newRow("all Yes") << "YYYY"
                             << QStringList{editor("SONG30"), editor("SONG10"), editor("SONG31"), editor("SONG11"),
                                            editor("SONG32"), editor("SONG12")}
                             << QStringList{"SONG10.FPT", "SONG10.layout", "SONG11.layout", "SONG12.layout", "SONG30.FPT",
                                            "SONG30.layout"};
    // No skips only the copy: the target's editor still opens, so all six windows are expected
    // while the files stay the same.
    QTest::newRow("all No") << "YNNN"
                            << QStringList{editor("SONG30"), editor("SONG10"), editor("SONG31"), editor("SONG11"),
                                           editor("SONG32"), editor("SONG12")}
                            << untouched;
    // Cancel skips the copy and the target's editor but not the later passes, so the three reprint
    // layouts still open.
    QTest::newRow("all Cancel") << "YCCC" << QStringList{editor("SONG30"), editor("SONG31"), editor("SONG32")} << untouched;
    // Mixes the three answers to show that passes do not affect each other: 10 is copied and
    // opened, 11 is neither, and 12 is opened without a copy, so no SONG12 file appears.
    QTest::newRow("Yes, Cancel, No") << "YYCN"
                                     << QStringList{editor("SONG30"), editor("SONG10"), editor("SONG31"), editor("SONG32"),
                                                    editor("SONG12")}
                                     << QStringList{"SONG10.FPT", "SONG10.layout", "SONG11.layout", "SONG30.FPT", "SONG30.layout"};
}

void UpkeepTest::passes()
{
    QFETCH(QString, answers);
    QFETCH(QStringList, editors);
    QFETCH(QStringList, files);
    Upkeep u;
    // The station keeps SONG30 with a companion file and its own SONG11; the rest are shipped.
    writeFile(u.print(QStringLiteral("SONG30.layout")), stationLayout("station30"));
    writeFile(u.print(QStringLiteral("SONG30.FPT")), "memo of 30");
    writeFile(u.print(QStringLiteral("SONG11.layout")), stationLayout("station11"));
    // The first letter answers the warning and each later one a pass. They must be queued before
    // the call, as the boxes take them in order.
    for (QChar c : answers) u.f.prompter.answer(answerOf(c));
    QStringList seen;
    for (const QString& e : editors) u.closeEditor(e, &seen);

    waybill::upkeepWaybillLayouts(*u.f.ctx);

    // Compares the order of the windows as well as their names. The two pending checks then make
    // sure that no scripted window or answer was left over.
    QCOMPARE(u.f.modals.ran(), editors);
    QCOMPARE(u.f.modals.pending(), 0);
    QCOMPARE(u.f.prompter.pending(), 0);
    QCOMPARE(u.f.prompter.shown().size(), answers.size());
    QCOMPARE(u.files(), files);
    // Every layout opens with the text it has at that moment.
    for (int i = 0; i < editors.size(); ++i) {
        // Takes the part after the last backslash, for example SONG10, to find the file the editor
        // should have shown.
        const QString name = editors[i].section(u'\\', -1);
        const QString path = u.print(name + QStringLiteral(".layout"));
        // Reading the files after the run is valid because the scripted editors close without
        // saving, and a target is opened only after its copy was made.
        const QByteArray expected = QFileInfo::exists(path) ? readFile(path) : shipped(name);
        QCOMPARE(seen[i].toUtf8(), expected);
    }
    // Copies come from the station's file, else from the shipped one, companion along;
    // what the station keeps otherwise is unchanged.
    QCOMPARE(readFile(u.print(QStringLiteral("SONG30.layout"))), stationLayout("station30"));
    if (files.contains(QStringLiteral("SONG10.layout"))) {
        QCOMPARE(readFile(u.print(QStringLiteral("SONG10.layout"))), stationLayout("station30"));
        QCOMPARE(readFile(u.print(QStringLiteral("SONG10.FPT"))), QByteArray("memo of 30"));
    }
    // answers[2] belongs to the second pass, after the warning and the first pass. The size check
    // covers the row with the single answer N.
    const bool copied11 = answers.size() > 2 && answers[2] == u'Y';
    // On Yes the station's own SONG11 is overwritten with the shipped SONG31, since PRINT has no
    // SONG31. With any other answer it keeps the caption station11.
    QCOMPARE(readFile(u.print(QStringLiteral("SONG11.layout"))), copied11 ? shipped(QStringLiteral("SONG31")) : stationLayout("station11"));
    if (files.contains(QStringLiteral("SONG12.layout")))
        QCOMPARE(readFile(u.print(QStringLiteral("SONG12.layout"))), shipped(QStringLiteral("SONG32")));
}

void UpkeepTest::boxTexts()
{
    Upkeep u;
    // One Yes for the warning and a Cancel for each pass gives four boxes and only the three
    // reprint editors, the shortest run that shows each question.
    u.f.prompter.yes().answer(prompt::Answer::Cancel).answer(prompt::Answer::Cancel).answer(prompt::Answer::Cancel);
    for (const char* l : {"SONG30", "SONG31", "SONG32"}) u.closeEditor(editor(l), nullptr);
    waybill::upkeepWaybillLayouts(*u.f.ctx);

    const auto& shown = u.f.prompter.shown();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0].title, QStringLiteral("송장 내용 수정"));
    QCOMPARE(shown[0].text, QStringLiteral("송장 인쇄 내용을 수정하는 화면입니다.\n임의로 하지읺으시길 바람니다."));
    QCOMPARE(shown[0].buttons, prompt::Buttons::YesNo);
    QCOMPARE(shown[0].icon, prompt::Icon::Stop);
    const QStringList questions{"아스콘 송장 인쇄 위치 수정", "순환 송장 인쇄 위치 수정", "재활용 상온 송장 인쇄 위치 수정"};
    const QStringList titles{"인쇄 위치 수정(30->10 COPY)", "인쇄 위치 수정(31->11 COPY)", "인쇄 위치 수정(32->12 COPY)"};
    // shown[0] is the warning, so the question of pass i is at i + 1. Each question ends in two
    // line feeds, which are part of the expected text.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(shown[i + 1].title, titles[i]);
        QCOMPARE(shown[i + 1].text, questions[i] + QStringLiteral("\n\n"));
        QCOMPARE(shown[i + 1].buttons, prompt::Buttons::YesNoCancel);
        QCOMPARE(shown[i + 1].icon, prompt::Icon::Stop);
    }
}

void UpkeepTest::copyCarriesTheLatestEdit()
{
    // The station has no layouts: the reprint layout is edited from the shipped one,
    // saved into PRINT, and the Yes copies that edit.
    Upkeep u;
    u.f.prompter.yes().yes().answer(prompt::Answer::Cancel).answer(prompt::Answer::Cancel);
    // The order matters: the selected line decides which object the text field belongs to, apply
    // takes the typed text into the layout, and save writes it to PRINT, where the copy will find
    // it.
    u.f.modals.on(editor("SONG30"), [](QObject& w) {
        auto& d = *qobject_cast<report::LayoutEditorDialog*>(&w);
        d.selectLine(9);  // the reprint mark
        d.editor(report::Property::Text)->setText(QStringLiteral("현장에서 고침"));
        d.applyButton()->click();
        d.saveButton()->click();
        return 0;
    });
    QString opened;
    // Keeps the text the target's editor opened with, which shows that the copy was made before
    // the window appeared and not after it closed.
    u.f.modals.on(editor("SONG10"), [&](QObject& w) {
        opened = qobject_cast<report::LayoutEditorDialog*>(&w)->document().text();
        return 0;
    });
    u.closeEditor(editor("SONG31"), nullptr);
    u.closeEditor(editor("SONG32"), nullptr);
    waybill::upkeepWaybillLayouts(*u.f.ctx);

    // Saving creates SONG30 in PRINT and Yes creates SONG10 from it. There is no .FPT because the
    // station had no companion file to take along.
    QCOMPARE(u.files(), (QStringList{"SONG10.layout", "SONG30.layout"}));
    const QByteArray edited = readFile(u.print(QStringLiteral("SONG30.layout")));
    QVERIFY(edited.contains("caption=\"현장에서 고침\""));
    QCOMPARE(readFile(u.print(QStringLiteral("SONG10.layout"))), edited);
    QCOMPARE(opened.toUtf8(), edited);
}

void UpkeepTest::tidyWindow_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("rebuilt");
    QTest::addColumn<QStringList>("listedAgain");
    QTest::addColumn<QStringList>("rebuiltAgain");

    QTest::newRow("unit 1") << 1
                            << QStringList{"'song3_prt' + cono    5    0", "'SONG3_PRT' + cono    6    5",
                                           "'g3 g3 G3 G3' + cono    7    8", "cono    8    0"}
                            << QStringList{"'song _prt' + cono    5", "'SONG _PRT' + cono    6", "'g  g3 G  G3' + cono    7"}
                            << QStringList{"'song _prt' + cono    5    0", "'SONG _PRT' + cono    6    0",
                                           "'g  g3 G  G3' + cono    7   11", "cono    8    0"}
                            << QStringList{"'g  g  G  G ' + cono    7"};
    // Unit 2 differs only in the capital form, where G3 becomes G2 instead of G and a blank. The
    // small g3 still gets a blank, and the places stay the same because both rewrites keep the
    // length.
    QTest::newRow("unit 2") << 2
                            << QStringList{"'song3_prt' + cono    5    0", "'SONG3_PRT' + cono    6    5",
                                           "'g3 g3 G3 G3' + cono    7    8", "cono    8    0"}
                            << QStringList{"'song _prt' + cono    5", "'SONG2_PRT' + cono    6", "'g  g3 G2 G3' + cono    7"}
                            << QStringList{"'song _prt' + cono    5    0", "'SONG2_PRT' + cono    6    0",
                                           "'g  g3 G2 G3' + cono    7   11", "cono    8    0"}
                            << QStringList{"'g  g  G2 G2' + cono    7"};
}

void UpkeepTest::tidyWindow()
{
    QFETCH(int, unit);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, rebuilt);
    QFETCH(QStringList, listedAgain);
    QFETCH(QStringList, rebuiltAgain);
    Upkeep u;
    const QString target = unit == 1 ? QStringLiteral("SONG10") : QStringLiteral("SONG20");
    writeFile(u.print(QStringLiteral("SONG30.layout")), kTidyLayout);
    writeFile(u.print(QStringLiteral("SONG30.FPT")), "memo of 30");
    // An older target has to be in place, so that copiedOnOpening proves an overwrite and not just
    // the creation of a missing file.
    writeFile(u.print(target + QStringLiteral(".layout")), stationLayout("old"));

    // First index is the press, second the box: 0 for the listed text and 1 for the rebuilt one.
    QStringList pressed[2][2];
    QString caption;
    bool onTop = false, emptyAtStart = false, copiedOnOpening = false;
    const QString name = unit == 1 ? keys::layoutTidy1 : keys::layoutTidy2;
    // The lambda fills the locals by reference and the checks are made after open() returns. If
    // the window is of another type it returns -1 and leaves them empty, so the later comparisons
    // fail.
    u.f.modals.on(name, [&](QObject& w) {
        auto* win = qobject_cast<waybill::LayoutTidyWindow*>(&w);
        if (!win) return -1;
        caption = win->windowTitle();
        onTop = win->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        emptyAtStart = win->listedText()->toPlainText().isEmpty() && win->rebuiltText()->toPlainText().isEmpty();
        // Opened, the window has copied the reprint layout over its own.
        copiedOnOpening = readFile(u.print(target + QStringLiteral(".layout"))) == QByteArray(kTidyLayout);
        // The second press works on the file the first one saved, which is why its listing shows
        // the expressions already rewritten once.
        for (auto& p : pressed) {
            win->tidyButton()->click();
            p[0] = win->listedText()->toPlainText().split(u'\n');
            p[1] = win->rebuiltText()->toPlainText().split(u'\n');
        }
        return 0;
    });
    // Registration must come before open(), which finds the window by its name.
    waybill::registerLayoutUpkeepScreens(u.f.ctx->screens);
    QVERIFY(u.f.ctx->screens.open(name, *u.f.ctx));
    QCOMPARE(u.f.modals.ran(), QStringList{name});
    QCOMPARE(caption, QStringLiteral("Form1"));
    QVERIFY(onTop);
    QVERIFY(emptyAtStart);
    QVERIFY(copiedOnOpening);
    QCOMPARE(pressed[0][0], listed);
    QCOMPARE(pressed[0][1], rebuilt);
    QCOMPARE(pressed[1][0], listedAgain);
    QCOMPARE(pressed[1][1], rebuiltAgain);
    QCOMPARE(u.f.prompter.shown().size(), 0);

    // The file holds the second rewrite; text and box objects, and the reprint layout, are as they were.
    const QString tidied = QString::fromUtf8(readFile(u.print(target + QStringLiteral(".layout"))));
    QStringList expected = QString::fromUtf8(kTidyLayout).split(u'\n');
    // Replaces everything from expr= to the end of the line, which works because expr is the last
    // property on the field lines of the sample. Lines are counted from 1, hence the minus one.
    auto setExpr = [&](int line, const QString& expression) {
        QString& l = expected[line - 1];
        l = l.left(l.indexOf(QStringLiteral("expr="))) + QStringLiteral("expr=\"") + expression + u'"';
    };
    // A listing ends in its line (and the place of "G3"), five places each.
    setExpr(5, listedAgain[0].chopped(10));
    setExpr(6, listedAgain[1].chopped(10));
    setExpr(7, rebuiltAgain[0].chopped(5));
    QCOMPARE(tidied.split(u'\n'), expected);
    QCOMPARE(readFile(u.print(QStringLiteral("SONG30.layout"))), QByteArray(kTidyLayout));
    QCOMPARE(readFile(u.print(target + QStringLiteral(".FPT"))), QByteArray("memo of 30"));
    report::LayoutError why;
    // Loading the file again shows that the rewritten expressions still parse, which comparing the
    // text alone would not tell.
    QVERIFY2(report::loadLayout(u.print(target + QStringLiteral(".layout")), &why), qPrintable(why.text()));
}

void UpkeepTest::tidyRefusesARewriteThatDoesNotParse()
{
    // In a name, unit 2's rewrite makes SONG2_PRT; unit 1's blank would split the name.
    const QByteArray layout("page size=A5\nband detail height=40\nfield x=0 y=0 w=50 h=6 expr=\"SONG3_PRT.cono\"\n");
    for (int unit : {1, 2}) {
        Upkeep u;
        writeFile(u.print(QStringLiteral("SONG30.layout")), layout);
        QVERIFY(waybill::prepareTidy(*u.f.ctx, unit, nullptr));
        const QString target = u.print(unit == 1 ? QStringLiteral("SONG10.layout") : QStringLiteral("SONG20.layout"));
        const waybill::TidyResult r = waybill::송장인쇄파일_20정리(*u.f.ctx, unit);
        QCOMPARE(r.listed, QStringList{"SONG3_PRT.cono    3    4"});
        if (unit == 2) {
            QVERIFY2(r.ok, qPrintable(r.error));
            // The rewritten expression is saved without quotes although the source had them; it
            // contains no blank.
            QVERIFY(readFile(target).contains("expr=SONG2_PRT.cono"));
        } else {
            // Unit 1 would write "SONG _PRT.cono", which is not a valid expression. The call
            // reports the line and the file, and the target keeps the bytes it was copied with.
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains(QStringLiteral("3행")) && r.error.contains(QStringLiteral("SONG10.layout")), qPrintable(r.error));
            QCOMPARE(readFile(target), layout);
        }
    }
}

void UpkeepTest::tidyWithoutLayout()
{
    Upkeep u;
    // prepareTidy() is left out on purpose here, so PRINT has no SONG20 and the call has to return
    // an error that names the file instead of an empty success.
    const waybill::TidyResult r = waybill::송장인쇄파일_20정리(*u.f.ctx, 2);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("SONG20.layout")) && r.error.contains(QStringLiteral("파일이 없습니다")), qPrintable(r.error));
}

// Every shipped waybill layout previews in the editor over the sample record of the
// buffers' structure: the sums of tare and load are numbers there, not names.
void UpkeepTest::previewOfEveryWaybillLayout()
{
    for (const char* name : {"print\\SONG10", "print\\SONG11", "print\\SONG20", "print\\SONG30", "print\\SONG32",
                             "print_골재\\SONG30", "print_골재\\SONG31"}) {
        // A new context for each layout keeps the scripted windows and the PRINT folder of one
        // round from reaching the next.
        Upkeep u;
        u.f.ctx->state.V_공장주소 = QStringLiteral("경기도 화성시");
        const QString layout = QString::fromUtf8(name);
        bool drawn = false;
        QString message;
        u.f.modals.on(report::editorName(layout), [&](QObject& w) {
            auto* d = qobject_cast<report::LayoutEditorDialog*>(&w);
            // drawn starts as false and turns true only if the editor opened and produced a page,
            // so a window that never appears fails the check as well.
            drawn = d && d->page().has_value();
            if (d) message = d->messageLabel()->text();
            return 0;
        });
        waybill::editWaybillLayout(*u.f.ctx, layout, QStringLiteral("송장 내용 수정"));
        QVERIFY2(drawn, qPrintable(layout + u' ' + message));
        // An unresolved sum would be named in the editor's message, so the word must not occur
        // there even when a page was drawn.
        QVERIFY2(!message.contains(QStringLiteral("sum")), qPrintable(message));
    }
}

// Supplies main() for this program; the moc include below it is required by the Q_OBJECT class
// defined in this .cpp file.
QTEST_MAIN(UpkeepTest)
#include "tst_upkeep.moc"

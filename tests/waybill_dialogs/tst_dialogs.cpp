// The weighing print dialogs, the designation forms and the approval boxes, offscreen
// on a ribbon station with the embedded databases.
#include "../waybill/IssueFixture.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "common/Cp949.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/Report.h"
#include "shell/LocalTables.h"
#include "waybill/ApprovalBoxes.h"
#include "waybill/PlainTextPrint.h"
#include "waybill/Weighing.h"
#include "waybill/screens/ApprovalBoxesDialog.h"
#include "waybill/screens/Designations.h"
#include "waybill/screens/WeighingPrint.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace waybill;

namespace {

// The console as the dialogs reach it.
struct TestConsole : MainScreen {
    // Text88 and Text99 hand these strings out as the scale and thermometer readings. A test that
    // changes scale between two reads plays a new weighing. text27 keeps the last line a dialog
    // wrote to the console.
    QString scale = QStringLiteral("25.5"), thermometer = QStringLiteral("163.4"), text27;
    bool enabled = true;
    // The timer starts at 120000, so a stop to 0 and a later restart both show. totals counts the
    // calls of tot_yejung.
    int timer = 120000, totals = 0;
    void tot_yejung() override { ++totals; }
    void 그리드_ini() override {}
    void setEnabled(bool e) override { enabled = e; }
    QString Text88() const override { return scale; }
    QString Text99() const override { return thermometer; }
    void setText27(const QString& t) override { text27 = t; }
    QString Text27() const override { return text27; }
    void setTimer1Interval(int ms) override { timer = ms; }
    int timer1Interval() const override { return timer; }
};

// A station with one load in its queue and a console whose readings the test sets. Declare a
// dialog after its Weighing, as the tests do: locals are destroyed in reverse order, so the
// console outlives the dialog that uses it.
struct Weighing : IssueStation {
    TestConsole console;
    Weighing()
    {
        // The context holds a plain pointer to this member, so the console must not be moved or
        // replaced while the station is in use.
        ctx->rodod = &console;
        // screens.open finds a dialog by its key only after these registrations. Tests that
        // construct a dialog directly do not go through them.
        registerWeighingPrintScreens(ctx->screens);
        registerDesignationScreens(ctx->screens);
        // 500 with two decimals is 5.00, the net weight a row shows before the scale is read. The
        // two limits below bound the drawn temperature.
        ctx->state.iniweight = Decimal(500, 2);
        ctx->state.minondo = Decimal::fromInt(150);
        ctx->state.maxondo = Decimal::fromInt(160);
        // The empty weight of 10.00 is the tare in the expected nets: 25.5 on the scale gives
        // 25.50 - 10.00 = 15.50.
        load({{"bincar", "10.00"}, {"type", "표층용"}});
        // The dialogs work on the current row, so the load has to be the current record before one
        // is opened.
        ctx->data().area(1)->go(1);
    }
    // Reads a field of record 1 as text. It moves the cursor of area 1 to that record, so after an
    // issue it shows whatever the queue then has there.
    QString row(const char* field)
    {
        tables::Cursor* q = ctx->data().area(1);
        q->go(1);
        const QVariant v = q->value(q->field(QString::fromUtf8(field)));
        // A Decimal keeps its decimals, so a net of 20 compares as "20.00". Character fields lose
        // their blank padding, and an empty one gives an empty string.
        return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString().trimmed();
    }
};

// The dialogs built directly are never shown, so setFocus would not bring them real focus events.
// sendEvent delivers the event at once, and the handler has finished when it returns.
void focus(QWidget* w, QEvent::Type type)
{
    QFocusEvent e(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The gross box: the scale reading, the net from the tare (never below 0), the
    // drawn temperature into the row, the console's timer stopped and back at 120,000 ms.
    void grossFromScale_data()
    {
        // kind picks one of the three print dialogs, and netField names the row field in which
        // that dialog keeps the net.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("netField");
        QTest::newRow("print1") << 1 << "25.5" << "15.50" << "s_lube";
        QTest::newRow("print2") << 2 << "25.5" << "15.50" << "s_lube";
        QTest::newRow("print3 keeps the net in lube") << 3 << "25.5" << "15.50" << "lube";
        // 8 on the scale less the tare of 10.00 would be -2.00; the net stops at 0.00.
        QTest::newRow("below the tare") << 1 << "8" << "0.00" << "s_lube";
    }
    void grossFromScale()
    {
        QFETCH(int, kind);
        QFETCH(QString, scale);
        QFETCH(QString, net);
        QFETCH(QString, netField);
        Weighing st;
        st.console.scale = scale;
        WeighingPrintDialog d(*st.ctx, kind);
        // The console is disabled as soon as the dialog is constructed, before any event reaches
        // it.
        QVERIFY(!st.console.enabled);
        QCOMPARE(st.row(netField.toUtf8()), QString("5.00"));  // the initial net weight

        QLineEdit* gross = d.box("gross");
        focus(gross, QEvent::FocusIn);
        // Text27 gets the reading right-aligned in nine characters: 25.5 becomes "25.50" with four
        // blanks in front. The box shows it without the blanks.
        QCOMPARE(st.console.text27, Decimal::parse(scale).toString(2).rightJustified(9));
        QCOMPARE(gross->text(), Decimal::parse(scale).toString(2));
        QCOMPARE(st.row(netField.toUtf8()), net);
        // The timer stays stopped while the gross box has the focus, and the focus-out further
        // down starts it again.
        QCOMPARE(st.console.timer, 0);
        // The draw is a whole number, and both limits from the station state may come up.
        const int temp = st.row("temp").toInt();
        QVERIFY(temp >= 150 && temp <= 160);

        // F12 and "다시읽기" read the scale again.
        st.console.scale = "40";
        // 40 less the tare of 10.00 is 30.00, so a new reading replaces both the gross and the net
        // taken from the first one.
        QTest::keyClick(gross, Qt::Key_F12);
        QCOMPARE(gross->text(), QString("40.00"));
        QCOMPARE(st.row(netField.toUtf8()), QString("30.00"));
        st.console.scale = "33.3";
        d.rereadButton()->click();
        QCOMPARE(st.row(netField.toUtf8()), QString("23.30"));

        // A typed weight counts as well as a scale reading: 12 - 10.00 = 2.00. setText alone
        // raises no focus event, so the net follows when the box is left.
        gross->setText("12");
        focus(gross, QEvent::FocusOut);
        QCOMPARE(st.row(netField.toUtf8()), QString("2.00"));
        QCOMPARE(st.console.timer, 120000);
        // isVisibleTo tells whether the box would show if the dialog did. isVisible would be false
        // for each kind here, as the dialog is not on screen.
        QCOMPARE(d.box("temp")->isVisibleTo(&d), kind != 2);
        // Only the first dialog has the button that keeps the thermometer reading; the others
        // return null, so check the kind before clicking it.
        QCOMPARE(d.keepButton() != nullptr, kind == 1);
    }

    // Over many seeded draws: within the limits, from the upper half in about four of ten.
    void drawnTemperatureHalves()
    {
        // The fixed seed makes the counts the same in each run, so the tolerances below cannot
        // fail by chance.
        RandomSource random(7);
        const int n = 20000;
        int above = 0, below = 0;
        for (int i = 0; i < n; ++i) {
            const int t = drawnTemperature(random, Decimal::fromInt(150), Decimal::fromInt(160));
            QVERIFY(t >= 150 && t <= 160);
            // A comparison adds 0 or 1. A draw of exactly 155 goes into neither count.
            above += t > 155;
            below += t < 155;
        }
        // 155 itself comes from either half when the fraction is below 0.1.
        QVERIFY2(qAbs(above / double(n) - 0.36) < 0.02, qPrintable(QString::number(above)));
        // The upper half is drawn in 0.4 of the cases and nine tenths of those lie above 155: 0.4
        // x 0.9 = 0.36. Below it is 0.6 x 0.9 = 0.54, and the remaining 0.10 is 155 itself. The
        // tolerance of 0.02 is 400 draws out of 20,000.
        QVERIFY2(qAbs(below / double(n) - 0.54) < 0.02, qPrintable(QString::number(below)));
        // Two sources with the same seed must give the same temperatures in step, so a draw may
        // depend on nothing but the source and the limits.
        RandomSource a(3), b(3);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(drawnTemperature(a, Decimal::fromInt(150), Decimal::fromInt(160)),
                     drawnTemperature(b, Decimal::fromInt(150), Decimal::fromInt(160)));
    }

    // The reading passes through two boxes: readThermometer puts the console's Text99 into "auto",
    // and the keep button carries it on to "temp" and into the row. Kind 1 is used because it has
    // that button.
    void keepsThermometerReading()
    {
        Weighing st;
        WeighingPrintDialog d(*st.ctx, 1);
        d.readThermometer();
        QCOMPARE(d.box("auto")->text(), QString("163.4"));
        d.keepButton()->click();
        QCOMPARE(d.box("temp")->text(), QString("163"));  // three digits
        QCOMPARE(st.row("temp"), QString("163"));
    }

    void cancelQuestion()
    {
        Weighing st;
        WeighingPrintDialog d(*st.ctx, 2);
        // A double click puts the clock's time; what is typed stays in the row.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // The event is built by hand and sent straight to the box, so the double click needs no
        // visible window.
        QApplication::sendEvent(d.box("time"), &click);
        QCOMPARE(st.row("time"), QString("0900"));
        d.box("time")->setText("1111");
        // setText does not emit editingFinished, which Qt sends for Return or a lost focus. The
        // test emits it so that the typed time reaches the row.
        emit d.box("time")->editingFinished();
        // The answer is queued before the click, because the question is asked and answered while
        // click() runs.
        st.prompter.no();
        d.cancelButton()->click();
        QCOMPARE(st.prompter.last().text, kCancelQuestion);
        QCOMPARE(st.prompter.last().title, kQuestionTitle);
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Question);
        // A dialog that is still open has result 0, and Rejected is 0 too. The console tells the
        // two apart: it stays disabled after No and is enabled again after Yes.
        QCOMPARE(d.result(), 0);
        QVERIFY(!st.console.enabled);
        st.prompter.yes();
        d.cancelButton()->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(st.console.enabled);
        QCOMPARE(st.row("time"), QString("1111"));
        // Closing by cancel keeps the typed time in the row but prints nothing.
        QVERIFY(st.prints.isEmpty());
    }

    // "송장 인쇄" issues the current row through SONG_PRT, says so in Text27 and pops the
    // queue with the panel link off; No closes without an issue.
    void issuesThroughUnitOne_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("fails");
        QTest::newRow("yes") << true << false;
        QTest::newRow("no") << false << false;
        QTest::newRow("the issue fails: the load stays queued") << true << true;
    }
    void issuesThroughUnitOne()
    {
        QFETCH(bool, yes);
        QFETCH(bool, fails);
        Weighing st;
        st.plan(1);
        // The trigger makes the database refuse the insert into songjang, so the issue fails after
        // the user has already said Yes.
        if (fails) st.must(st.shipment("create trigger f before insert on songjang begin select raise(abort, 'refused'); end"),
                           st.ctx->state.nhnd1);
        // Set beforehand so that its fate shows: a finished issue clears it, and a No leaves it
        // set.
        st.ctx->state.binsong1 = true;
        st.ctx->state.bp1_on = 0;
        // The script is registered before the screen opens, since open() comes back only when the
        // dialog is over. The cast relies on "print1" being the name of a WeighingPrintDialog.
        st.modals.on("print1", [&](QObject& w) {
            auto& d = static_cast<WeighingPrintDialog&>(w);
            st.console.scale = "30";
            // Entering the box reads 30 and gives 30 - 10.00 = 20.00. Leaving it settles the
            // weight before the print button is pressed.
            focus(d.box("gross"), QEvent::FocusIn);
            focus(d.box("gross"), QEvent::FocusOut);
            yes ? st.prompter.yes() : st.prompter.no();
            d.printButton()->click();
            return d.result();
        });
        st.ctx->screens.open(keys::weighingPrint1, *st.ctx);
        // Nothing pending means the script did run. Without this check a screen that never opened
        // could pass the "no" case unnoticed.
        QCOMPARE(st.modals.pending(), 0);
        QVERIFY(st.console.enabled);
        QCOMPARE(st.value("select count(*) from songjang"), QString(yes && !fails ? "1" : "0"));
        if (fails) {
            QCOMPARE(st.row("cno"), QString("1234"));  // not popped: it is issued again, not typed again
            QCOMPARE(st.row("s_lube"), QString("20.00"));
            QVERIFY(st.console.text27 != u"1 호기 송장인쇄");
            return;
        }
        // After No the weighed net stays in the queued row and the flag is untouched, so the load
        // can still be issued.
        if (!yes) {
            QCOMPARE(st.row("s_lube"), QString("20.00"));
            QVERIFY(st.ctx->state.binsong1);
            return;
        }
        // value() joins the columns with a bar: the net taken from the scale and the cno of the
        // load.
        QCOMPARE(st.value("select lube, cno from songjang"), QString("20.00|1234"));
        QCOMPARE(st.console.text27, QString("1 호기 송장인쇄"));
        // The console's totals are refreshed once for the one waybill issued.
        QCOMPARE(st.console.totals, 1);
        QVERIFY(!st.ctx->state.binsong1);
        QCOMPARE(st.prints.size(), 1);
        QCOMPARE(st.row("cno"), QString());  // the issued row was popped
    }

    // The designations reach the next plain-text waybill; smixold follows only when
    // FORM\Hoching closes, and the flags end 0. The text is typed and the form closed
    // at once (Esc, the close box): what was typed is saved and printed all the same.
    void designations()
    {
        Weighing st;
        // The odd starting values here and below (-1, false, "?") are ones the checks reject, so a
        // script that did not run fails the test.
        int escFinished = -1;
        bool callerDisabled = false;
        QString smixBefore = "?";
        st.modals.on("지정", [&](QObject& w) {
            auto& f = static_cast<DesignationForm&>(w);
            // No editingFinished is emitted, and click() on the close button does not move the
            // focus. The text is therefore still unfinished in its box when the form closes, and
            // closing has to save it.
            f.box("골재c")->setFocus();
            f.box("골재c")->setText("파주");
            // Counts the finished signals up to the Esc. The value is copied out before the close
            // button adds its own.
            int finished = 0;
            QObject::connect(&f, &QDialog::finished, [&finished] { ++finished; });
            QTest::keyClick(&f, Qt::Key_Escape);
            escFinished = finished;
            f.closeButton()->click();
            return f.result();
        });
        st.ctx->screens.open(keys::designations, *st.ctx);
        QCOMPARE(escFinished, 0);  // Esc does not close it
        tables::Cursor* h = st.ctx->data().area(9);
        h->go(1);
        QCOMPARE(h->trimmed(u"골재c"), QString("파주"));
        // The page is built from the buffer row in area 14 and the settings record in area 9, so
        // the new designation shows without reopening a table.
        tables::Cursor* b = st.ctx->data().area(14);
        b->go(1);
        QVERIFY(plainTextWaybill(*b, *h).contains(cp949::encode(u"굵은골재: 파주")));

        // Both flags start at 1, so finding them 0 at the end proves that the form reset them.
        st.ctx->state.임의발행 = st.ctx->state.수정발행 = 1;
        QWidget caller;
        // The form disables the widget in form_chk while it is open and enables it again on
        // closing.
        st.ctx->state.form_chk = &caller;
        st.modals.on("lsong_name", [&](QObject& w) {
            auto& f = static_cast<DesignationForm&>(w);
            callerDisabled = !caller.isEnabled();
            f.box("MixOld")->setFocus();
            f.box("MixOld")->setText("구재 20%");
            // Taken while the form is still open: smixold must not have changed yet. In this form
            // Esc does close, unlike in the first one.
            smixBefore = st.ctx->state.smixold;
            QTest::keyClick(f.box("MixOld"), Qt::Key_Escape);
            return f.result();
        });
        st.ctx->screens.open(keys::printItems, *st.ctx);
        QVERIFY(callerDisabled);
        QCOMPARE(smixBefore, QString());
        QVERIFY(caller.isEnabled());
        QCOMPARE(st.ctx->state.smixold, QString("구재 20%"));
        QCOMPARE(st.ctx->state.임의발행, 0);
        QCOMPARE(st.ctx->state.수정발행, 0);
        h->go(1);
        QCOMPARE(h->trimmed(u"MixOld"), QString("구재 20%"));
    }

    void gul_data()
    {
        QTest::addColumn<QStringList>("rows");    // "tag|count|man1..man7"
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("titles");  // 결재<count><count> down to 결재<count>1
        QTest::addColumn<int>("rowsAfter");
        const QStringList seven{"ger_SONG|7|가|나|다|라|마|바|사"};
        // With no row for the tag, gul adds one with three default titles, hence one row
        // afterwards.
        QTest::newRow("new tag gets three boxes") << QStringList{} << "ger_SONG" << 3
                                                  << QStringList{"담  당", "대  리", "실  장"} << 1;
        QTest::newRow("found with surrounding blanks") << QStringList{" ger_SONG |2|가|나"} << "ger_SONG  " << 2
                                                       << QStringList{"가", "나"} << 1;
        // Blanks around a tag are ignored but case is not. GER_SONG does not serve ger_SONG, so a
        // second row is added.
        QTest::newRow("letter case counts") << QStringList{"GER_SONG|1|가"} << "ger_SONG" << 3
                                            << QStringList{"담  당", "대  리", "실  장"} << 2;
        QTest::newRow("seven") << seven << "ger_SONG" << 7 << QStringList{"가", "나", "다", "라", "마", "바", "사"} << 1;
        // A stored zero is a valid count and is kept; the three default boxes are for a missing
        // row only.
        QTest::newRow("zero") << QStringList{"ger_SONG|0|가"} << "ger_SONG" << 0 << QStringList{} << 1;
        QTest::newRow("above seven reads as seven") << QStringList{"ger_SONG|9|가|나|다|라|마|바|사"} << "ger_SONG" << 7
                                                    << QStringList{"가", "나", "다", "라", "마", "바", "사"} << 1;
    }
    void gul()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, tag);
        QFETCH(int, count);
        QFETCH(QStringList, titles);
        QFETCH(int, rowsAfter);
        Weighing st;
        ProgramState& s = st.ctx->state;
        // Titles from an earlier report. gul may write only the boxes of its own count, so these
        // must survive unless the count is 1 or 2.
        s.결재11 = s.결재22 = "앞값";
        st.openLocal(kApprovalArea, "chul_seo", "TDBF\\SEO");
        tables::Cursor* seo = st.ctx->data().area(kApprovalArea);
        for (const QString& r : rows) {
            const QStringList f = r.split('|');
            seo->appendBlank();
            seo->replace(u"seo", f[0]);
            seo->replace(u"no1", f[1].toInt());
            // A row reads "tag|count|man1|...", so part 2 goes to man1, part 3 to man2 and so on.
            for (int i = 2; i < f.size(); ++i) seo->replace(QStringLiteral("man%1").arg(i - 1), f[i]);
        }
        s.finame = tag;
        // No row expects -1, so even the zero case shows that gul set the count.
        s.결재칸수 = -1;
        // The qualifier is needed: inside this class plain gul means the test slot, which hides
        // the function.
        waybill::gul(*st.ctx);
        QCOMPARE(s.결재칸수, count);
        // Titles run from the highest box down. With three boxes man1 is 결재33, man2 결재32 and man3
        // 결재31.
        for (int i = 0; i < titles.size(); ++i) QCOMPARE(*approvalTitle(s, count, count - i), titles[i]);
        if (count != 1) QCOMPARE(s.결재11, QString("앞값"));
        if (count != 2) QCOMPARE(s.결재22, QString("앞값"));
        QCOMPARE(seo->recordCount(), rowsAfter);
        // The cursor is left on the row of the tag, and the approval area stays the current one.
        // Callers can read the row straight away.
        QCOMPARE(seo->trimmed(u"seo"), tag.trimmed());
        QCOMPARE(st.ctx->data().currentArea(), kApprovalArea);
        // A second call finds the row that the first one found or added, and adds no other.
        waybill::gul(*st.ctx);
        QCOMPARE(seo->recordCount(), rowsAfter);
    }

    // The dialog: a count outside 0-7 is refused and the old one kept; "완 료" runs gul
    // with the edited row, "취  소" leaves the edits for the next gul; a right click
    // opens the report's layout.
    void approvalDialog()
    {
        Weighing st;
        st.ctx->state.finame = "car_son1";
        // Without the table the boxes are reported missing, and no table is made.
        const shell::LocalTableDef* seo = shell::localTable("TDBF\\SEO");
        QVERIFY(seo && !st.ctx->folder.exists(seo->name));
        QString missing;
        try {
            waybill::gul(*st.ctx);
        } catch (const tables::Error& e) {
            missing = e.message();
        }
        QCOMPARE(missing, QStringLiteral("TDBF\\SEO.DBF 파일이 없습니다. 결재칸을 읽을 수 없습니다."));
        QVERIFY(!st.ctx->folder.exists(seo->name));
        shell::ensureLocalTable(st.ctx->folder, *seo);  // as the installation lays it out
        const report::Reports reports(st.ctx->folder);
        QDir().mkpath(QFileInfo(reports.stationFile("PRINT\\car_son1")).absolutePath());
        // The station gets its own layout under the report's name, so the right click further down
        // has a layout to open.
        QVERIFY(QFile::copy(reports.find("print\\SONG30"), reports.stationFile("PRINT\\car_son1")));
        QStringList seen;
        st.modals.on("결재난대화상자", [&](QObject& w) {
            auto& d = static_cast<ApprovalBoxesDialog&>(w);
            seen << d.countBox()->text();
            for (const char* bad : {"8", "-1", "x"}) {
                // Cleared for each bad count, so an entry in seen holds just the message that
                // count caused and the count the box went back to.
                st.prompter.clear();
                d.countBox()->setText(QString::fromUtf8(bad));
                emit d.countBox()->editingFinished();
                seen << st.prompter.texts().join('/') + " " + d.countBox()->text();
            }
            d.countBox()->setText("2");
            emit d.countBox()->editingFinished();
            // man1 goes to the highest box, so with two boxes the second title lands in 결재21 and
            // the untouched first one in 결재22.
            d.titleBox(2)->setText("과  장");
            emit d.titleBox(2)->editingFinished();
            d.doneButton()->click();
            return d.result();
        });
        openApprovalBoxes(*st.ctx);
        const QString refused = kApprovalCountRange + " 3";
        QCOMPARE(seen, (QStringList{"3", refused, refused, refused}));
        QCOMPARE(st.ctx->state.결재칸수, 2);
        QCOMPARE(st.ctx->state.결재22, QString("담  당"));
        QCOMPARE(st.ctx->state.결재21, QString("과  장"));

        st.modals.on("결재난대화상자", [&](QObject& w) {
            auto& d = static_cast<ApprovalBoxesDialog&>(w);
            d.countBox()->setText("1");
            emit d.countBox()->editingFinished();
            // Registered inside the running script, because the layout editor opens from within
            // this dialog when the right click arrives.
            st.modals.on(report::editorName("PRINT\\car_son1"), [](QObject&) { return 0; });
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
            QApplication::sendEvent(&d, &e);
            d.cancelButton()->click();
            return d.result();
        });
        openApprovalBoxes(*st.ctx);
        // The row already says 1, but cancel does not run gul, so the state keeps 2 until the next
        // call reads the row.
        QCOMPARE(st.ctx->state.결재칸수, 2);
        QVERIFY(st.modals.ran().contains(report::editorName("PRINT\\car_son1")));
        waybill::gul(*st.ctx);
        QCOMPARE(st.ctx->state.결재칸수, 1);
        QCOMPARE(st.ctx->state.결재11, QString("담  당"));
    }
};

// QTEST_MAIN creates the application object with widget support, which the dialogs need.
QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"

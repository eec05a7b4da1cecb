// The issue panel and the display-texts page offscreen: the boxes over the panel's
// steps, the link switches, the print switch, and one load end to end from the scale
// and thermometer simulators to the stored waybill and its PDF.
#include "PanelFixture.h"
#include "SimulatorProcess.h"
#include "platform/report/PdfText.h"

#include "platform/report/Report.h"
#include "platform/tables/Table.h"
#include "shipment/PlanList.h"
#include "shipment/screens/DisplayTextsPage.h"
#include "shipment/screens/IssuePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace shipment;
using testsupport::SimulatorProcess;

namespace {

// Moves the focus into a box, as the operator's Tab or click does.
void enter(QLineEdit* box)
{
    // Qt selects a line edit's whole text when focus comes by Tab, so keys typed next replace the
    // old value instead of joining it.
    box->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // A box has the focus only in the active window, which is why Screen waits for activation
    // first. A failed check returns from this helper alone; the calling test runs on with the
    // failure recorded.
    QVERIFY2(box->hasFocus(), qPrintable(box->objectName()));
}

// The base is built before the member, so ctx already exists when panel takes it, and panel is
// destroyed before the context it refers to.
struct Screen : PanelStation {
    IssuePanel panel{*ctx};

    Screen()
    {
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
    }
    QLineEdit* box(const char* name) { return panel.box(QString::fromUtf8(name)); }
    // The plan must already be in the database. locate leaves the cursor on the wanted row and
    // selectPlan takes the plan from there, so the two calls belong together in this order.
    void choosePlan(int code)
    {
        QCOMPARE(readPlanList(*ctx), 1);
        tables::Cursor& plans = *planList(*ctx);
        QVERIFY(plans.locate([code](const tables::Cursor& c) { return c.integer(u"code") == code; }));
        panel.selectPlan(plans);
    }
};

}  // namespace

// Each test builds its own station, so no console, link or table row carries over from one test to
// the next. Tests that need a device start its simulator and bind it to a slot before the console
// opens.
class IssuePanelTest : public QObject {
    Q_OBJECT

private slots:
    // The switches start unticked at every opening and act only when their boxes are entered.
    void linkSwitches()
    {
        Screen s;
        SimulatorProcess scale{QStringLiteral(SCALE_SIM)};
        QVERIFY(scale.start());
        // The slot has to point at the simulator's port before openConsole, because opening the
        // console is what opens link 3.
        s.useSlot(3, scale.slave());
        s.panel.openConsole(&s.guard);
        QVERIFY(s.panel.links().link(3).isOpen());
        // Moves the focus out of the car box, since the links are held off while that box is in
        // use.
        enter(s.box("Text9"));
        // The simulator counts in thousandths: 25140 is read as 25.140 and shown as 25.14. The
        // frame arrives through the event loop, so the next check has to poll for it.
        QVERIFY(scale.command("weight 25140") && scale.command("send"));
        QTRY_COMPARE(s.panel.links().Text88(), Decimal(25140, 3));
        QCOMPARE(s.box("panelText88")->text(), QString("25.14"));

        enter(s.box("Text6"));
        QTest::keyClicks(s.box("Text6"), "18");
        // Leaves the gross box so that it can be entered again later; focusing a box that already
        // has the focus would bring no entry step. Ticking the switch in between must not touch
        // the typed 18.00.
        enter(s.box("Text9"));
        s.panel.Check1()->setChecked(true);
        QCOMPARE(s.box("Text6")->text(), QString("18.00"));
        enter(s.box("Text6"));
        QCOMPARE(s.box("Text6")->text(), QString("25.14"));

        // Both switches are ticked before the console closes, so finding them unticked after the
        // reopening shows a real reset and not just their starting state.
        s.panel.Check2()->setChecked(true);
        s.panel.closeConsole();
        s.panel.openConsole(&s.guard);
        QVERIFY(!s.panel.Check1()->isChecked());
        QVERIFY(!s.panel.Check2()->isChecked());
        QCOMPARE(s.box("Text6")->text(), QString("0.00"));
        QCOMPARE(s.box("panelText88")->text(), QString("0.00"));
    }

    void printSwitchAndButtons()
    {
        Screen s;
        s.panel.openConsole(&s.guard);
        // The caption has three texts: one at opening, and one for each position after a click.
        // The flag goes 1, 0, 1 along with the clicks, so the opening text and the later red one
        // both mean that printing is on.
        QRadioButton* sw = s.panel.Optiongroup3();
        QCOMPARE(sw->text(), QString("송장인쇄"));
        QCOMPARE(s.ctx->state.송장인쇄, 1);
        sw->click();
        QCOMPARE(sw->text(), QString("인쇄안함"));
        QVERIFY(sw->styleSheet().contains(u"blue"));
        QCOMPARE(s.ctx->state.송장인쇄, 0);
        sw->click();
        QCOMPARE(sw->text(), QString("인쇄  함"));
        QVERIFY(sw->styleSheet().contains(u"red"));
        QCOMPARE(s.ctx->state.송장인쇄, 1);
        // This third click leaves printing off, so the reopening has something to reset: the flag
        // must return to 1 and the caption to its opening text.
        sw->click();
        s.panel.openConsole(&s.guard);
        QCOMPARE(s.ctx->state.송장인쇄, 1);
        QCOMPARE(sw->text(), QString("송장인쇄"));

        QVERIFY(!s.panel.Command17()->isEnabled());
        QCOMPARE(s.panel.Command17()->text(), QString("알림"));
        QCOMPARE(s.panel.Command12()->toolTip(), QString("나가기"));
        // With no focus policy a click on this button does not take the focus from the box being
        // filled.
        QCOMPARE(s.panel.Command12()->focusPolicy(), Qt::NoFocus);
        QSignalSpy exit(&s.panel, &IssuePanel::exitRequested);
        s.panel.Command12()->click();
        QCOMPARE(exit.size(), 1);
    }

    // Typed weights that are not numbers do not get into the boxes.
    void weightBoxesRefuseText()
    {
        Screen s;
        s.panel.openConsole(&s.guard);
        enter(s.box("Text6"));
        s.box("Text6")->selectAll();
        // Refusal works key by key and does not drop the whole entry: x and % are swallowed, a
        // second point is not typed, and 1, 2, point, 5, 5 join to 12.55.
        QTest::keyClicks(s.box("Text6"), "1x2.5%5");
        QCOMPARE(s.box("Text6")->text(), QString("12.55"));
        enter(s.box("Text12"));
        s.box("Text12")->selectAll();
        // The temperature box refuses the minus sign as well as the letter, leaving 165.
        QTest::keyClicks(s.box("Text12"), "1a6-5");
        QCOMPARE(s.box("Text12")->text(), QString("165"));
    }

    // The busy flag follows the car box; a click into it clears the car and the tare.
    void carBoxBusyFlag()
    {
        Screen s;
        // The car number is stored with a leading space. Typing 123 still finds it by value, and
        // the box then shows the stored form.
        s.car(" 123", QStringLiteral("김기사"), "12.30", QString());
        s.panel.openConsole(&s.guard);
        enter(s.box("Text6"));
        QCOMPARE(s.ctx->state.work, 0);
        enter(s.box("Text22"));
        QCOMPARE(s.ctx->state.work, 1);
        QTest::keyClicks(s.box("Text22"), "123");
        QTest::keyClick(s.box("Text22"), Qt::Key_Return);
        QCOMPARE(s.box("Text22")->text(), QString(" 123"));
        QCOMPARE(s.box("Text10")->text(), QString("김기사"));
        QCOMPARE(s.box("Text9")->text(), QString("12.30"));
        // Goes to another box first, so the click that follows is a fresh entry into the car box
        // and the flag is seen to fall back to 0.
        enter(s.box("Text6"));
        QCOMPARE(s.ctx->state.work, 0);
        QTest::mouseClick(s.box("Text22"), Qt::LeftButton);
        QCOMPARE(s.box("Text22")->text(), QString());
        QCOMPARE(s.box("Text9")->text(), QString("0.00"));
    }

    // One load from the scale and the thermometer to the stored waybill and its PDF.
    void endToEnd()
    {
        Screen s;
        SimulatorProcess scale{QStringLiteral(SCALE_SIM)}, thermometer{QStringLiteral(THERMOMETER_SIM)};
        QVERIFY(scale.start() && thermometer.start());
        s.useSlot(3, scale.slave());
        s.useSlot(4, thermometer.slave());
        QTemporaryDir pdfs;
        s.setReportsFolder(pdfs.path());
        // Replaces the fixture's print hook with the real report code, so a PDF is written to the
        // temporary folder. Each value the layout asks for outside the buffer is answered with an
        // empty text, and a failed print is logged and returned to the issue as false.
        s.ctx->printReport = [](AppContext& c, const QString& layout, tables::Cursor& buffer, bool) {
            const report::Reports reports(c.folder);
            const report::Outcome o = reports.print(layout, buffer, [](const QString&) { return QVariant(QString()); });
            if (!o.ok) qWarning("%s", qPrintable(o.error));
            return o.ok;
        };
        // A drawn temperature for this plan would lie between 160 and 165, so the 171 expected
        // below can only come from the thermometer.
        s.plan(1, {{"sc", 160}});
        s.car(" 123", QStringLiteral("김기사"), "12.30", QStringLiteral("경기12가3456"));
        s.panel.openConsole(&s.guard);
        s.choosePlan(1);
        QCOMPARE(s.box("Text8")->text(), QString("1"));

        QVERIFY(scale.command("weight 25140") && scale.command("rate 100"));
        QTRY_COMPARE(s.panel.links().Text88(), Decimal(25140, 3));
        QVERIFY(thermometer.command("temp 171") && thermometer.command("send"));
        QTRY_COMPARE(s.panel.links().Text99(), Decimal::fromInt(171));
        // The switches are ticked once readings have arrived and before the boxes are entered,
        // because a reading is taken over at the moment of entry.
        s.panel.Check1()->setChecked(true);
        s.panel.Check2()->setChecked(true);

        enter(s.box("Text22"));
        QTest::keyClicks(s.box("Text22"), "123");
        QTest::keyClick(s.box("Text22"), Qt::Key_Return);
        enter(s.box("Text6"));
        QCOMPARE(s.box("Text6")->text(), QString("25.14"));
        // Moving on from the gross box derives the net: 25.14 less the car's tare of 12.30 gives
        // 12.84.
        enter(s.box("Text7"));
        QCOMPARE(s.box("Text7")->text(), QString("12.84"));
        enter(s.box("Text12"));
        QCOMPARE(s.box("Text12")->text(), QString("171"));
        enter(s.box("Text23"));
        QCOMPARE(s.box("Text23")->text(), QString("0900"));
        // The filled-in time is selected, so an operator can type over it at once.
        QCOMPARE(s.box("Text23")->selectedText(), QString("0900"));

        QSignalSpy done(&s.panel, &IssuePanel::issueDone);
        // The answer is queued before Return, because the issue asks its question while the key
        // press is still being handled; by the next line the whole issue has finished.
        s.prompter.yes();
        QTest::keyClick(s.box("Text23"), Qt::Key_Return);
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 1);
        QCOMPARE(s.prompter.shown().at(0).text, kPrintQuestion);
        // The net weight is stored in lube and the tare in bincar.
        QCOMPARE(s.value("select code, cno, name, lube, bincar, temp, time from songjang"),
                 QString("1|123|김기사|12.84|12.30|171|0900"));
        // Area 1 is the load buffer. Code 0 in its first row means that the row is free again
        // after the issue.
        tables::Cursor* q = s.ctx->data().area(1);
        q->go(1);
        QCOMPARE(q->integer(u"code"), 0);
        QCOMPARE(s.box("Text22")->text(), QString());
        QCOMPARE(s.box("Text7")->text(), QString("0.00"));

        const QStringList files = QDir(pdfs.path()).entryList({"*.pdf"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString text = testsupport::pdfText(pdfs.filePath(files.first()));
        QVERIFY2(testsupport::holds(text, " 123"), qPrintable(text));
        QVERIFY2(testsupport::holds(text, "12.84"), qPrintable(text));
    }

    // What the operator types in a box stays while the scale and the thermometer stream,
    // and the stored waybill carries it.
    void typingSurvivesStreaming_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // lube|temp|time
        // A typed net is kept as it is, although the scale's 25.14 less 12.30 would give 12.84.
        QTest::newRow("중량") << "Text7" << "10" << "10.00|165|0900";
        // Net follows the typed gross: 30.00 less 12.30 is 17.70.
        QTest::newRow("총량") << "Text6" << "30" << "17.70|165|0900";
        // The scale's gross less the typed tare: 25.14 less 5.00 is 20.14.
        QTest::newRow("공차") << "Text9" << "5" << "20.14|165|0900";
        QTest::newRow("온도") << "Text12" << "170" << "12.84|170|0900";
        QTest::newRow("시간") << "Text23" << "0301" << "12.84|165|0301";
    }
    void typingSurvivesStreaming()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Screen s;
        SimulatorProcess scale{QStringLiteral(SCALE_SIM)}, thermometer{QStringLiteral(THERMOMETER_SIM)};
        QVERIFY(scale.start() && thermometer.start());
        s.useSlot(3, scale.slave());
        s.useSlot(4, thermometer.slave());
        s.plan(1, {{"sc", 160}});
        s.car(" 123", QStringLiteral("김기사"), "12.30", QString());
        s.panel.openConsole(&s.guard);
        s.choosePlan(1);
        QVERIFY(scale.command("weight 25140") && scale.command("rate 100"));
        QVERIFY(thermometer.command("temp 165") && thermometer.command("rate 100"));
        QTRY_COMPARE(s.panel.links().Text88(), Decimal(25140, 3));
        QTRY_COMPARE(s.panel.links().Text99(), Decimal::fromInt(165));
        s.panel.Check1()->setChecked(true);
        s.panel.Check2()->setChecked(true);
        enter(s.box("Text22"));
        QTest::keyClicks(s.box("Text22"), "123");
        QTest::keyClick(s.box("Text22"), Qt::Key_Return);
        // The usual road: gross from the scale, net derived, temperature from the thermometer.
        for (const char* b : {"Text6", "Text7", "Text12"}) enter(s.box(b));

        QLineEdit* b = s.box(box.toUtf8().constData());
        enter(b);
        b->selectAll();
        QTest::keyClicks(b, typed);
        QTest::qWait(600);  // several frames of each device
        // While the focus stays in the box the text is exactly what was typed, 10 and not 10.00;
        // neither a frame nor formatting may rewrite it.
        QCOMPARE(b->text(), typed);
        if (box == u"Text6" || box == u"Text9") enter(s.box("Text7"));
        // A changed tare derives nothing by itself. Only leaving the gross box recomputes the net,
        // so the route has to pass through it once more.
        if (box == u"Text9") {
            enter(s.box("Text6"));  // the scale's gross again, less the typed tare
            enter(s.box("Text7"));
        }
        QTest::qWait(300);
        // Entering the time box fills in 0900. In the row that types 0301 the focus is already
        // there, so the typed time is left alone.
        if (box != u"Text23") {
            enter(s.box("Text23"));
            QCOMPARE(s.box("Text23")->text(), QString("0900"));
        }
        QTest::qWait(300);
        s.prompter.yes();
        QTest::keyClick(s.box("Text23"), Qt::Key_Return);
        QCOMPARE(s.value("select lube, temp, time from songjang"), stored);
        QCOMPARE(s.prints.size(), 1);
        // The printed buffer has to carry the same net as the stored waybill; section picks the
        // first field of the expected text, such as 17.70.
        QCOMPARE(s.prints[0].buffer.value("lube").toString(), stored.section(u'|', 0, 0));
    }

    // A scale that stops sending gives no reading: gross keeps what was typed and the
    // message line says so. A device that goes away is told once, with its port.
    void staleAndLostReadings()
    {
        Screen s;
        SimulatorProcess scale{QStringLiteral(SCALE_SIM)};
        QVERIFY(scale.start());
        s.useSlot(3, scale.slave());
        // A short limit lets the silence count as stale within the time that the polling check
        // below is willing to wait.
        s.panel.links().setStaleAfter(400);
        s.panel.openConsole(&s.guard);
        QVERIFY(scale.command("weight 25140") && scale.command("rate 100"));
        enter(s.box("Text9"));  // out of the car box, which holds the links off
        QTRY_COMPARE(s.panel.links().Text88(), Decimal(25140, 3));
        s.panel.Check1()->setChecked(true);
        enter(s.box("Text6"));
        QCOMPARE(s.box("Text6")->text(), QString("25.14"));
        enter(s.box("Text9"));

        // The simulator goes quiet but keeps running, so the reading falls to zero while the link
        // itself stays open.
        QVERIFY(scale.command("rate 0"));
        QTRY_COMPARE(s.panel.links().Text88(), Decimal());
        QCOMPARE(s.box("Text27")->text(), kNoScaleData);
        QCOMPARE(s.box(kPanelScaleBox.toUtf8().constData())->text(), QString("0.00"));
        enter(s.box("Text6"));
        s.box("Text6")->selectAll();
        QTest::keyClicks(s.box("Text6"), "18");
        // Leaves and re-enters the gross box with the switch still ticked. That entry is the one
        // under test: with no reading it must keep 18.00 and not write zero.
        enter(s.box("Text9"));
        enter(s.box("Text6"));
        QCOMPARE(s.box("Text6")->text(), QString("18.00"));
        QCOMPARE(s.box("Text27")->text(), kNoScaleData);

        // The simulator ends: the link closes, the operator is told which port and why.
        QVERIFY(scale.command("rate 100"));
        // Waits for a live reading again, so the zero seen after the stop comes from the lost
        // device and not from the earlier silence.
        QTRY_COMPARE(s.panel.links().Text88(), Decimal(25140, 3));
        scale.stop();
        QTRY_VERIFY(!s.panel.links().link(3).isOpen());
        QCOMPARE(s.panel.links().Text88(), Decimal());
        // Counts the prompts that name the port of slot 3. Exactly one is allowed, however often
        // the closed link is looked at afterwards.
        int told = 0;
        for (const auto& shown : s.prompter.shown()) told += shown.text.contains(u"COM3") ? 1 : 0;
        QCOMPARE(told, 1);
    }

    // Each page-5 box writes its field of hoching when it is left; a new page shows it.
    void displayTexts()
    {
        PanelStation st;
        {
            // This page lives in its own block and is gone before the second one is built, so the
            // second can only get its texts from the table.
            DisplayTextsPage page(*st.ctx);
            page.show();
            page.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&page));
            // The names serve both as box names and as column names of hoching.
            const QStringList fields{"출하자", "비고1", "MixOld", "MixNew", "RecycleQty", "MixRecycle"};
            for (int i = 0; i < fields.size(); ++i) {
                QLineEdit* b = page.box(fields[i]);
                enter(b);
                b->selectAll();
                // Each box gets a text with its own index, so a value written to the wrong column
                // would show.
                b->insert(QStringLiteral("값%1").arg(i));
                // Going to the next box is what makes the page write this one. The remainder wraps
                // the last index, 5, back to box 0, so the last box is left too.
                enter(page.box(fields[(i + 1) % fields.size()]));
                tables::Cursor* h = st.ctx->data().area(9);
                h->goTop();
                QCOMPARE(h->trimmed(fields[i]), QStringLiteral("값%1").arg(i));
            }
        }
        DisplayTextsPage again(*st.ctx);
        QCOMPARE(again.box("출하자")->text(), QString("값0"));
        QCOMPARE(again.box("MixRecycle")->text(), QString("값5"));
    }
};

// The panel is made of widgets and needs a full QApplication, which this macro creates.
QTEST_MAIN(IssuePanelTest)
#include "tst_issue_panel.moc"

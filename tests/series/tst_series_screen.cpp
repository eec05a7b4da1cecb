// The form gara_song driven offscreen: opened from the rnolo_s menu, boxes typed,
// the series generated, a grid cell edited and the series stored.
#include "SeriesFixture.h"

#include "context/RegistryKeys.h"
#include "shell/screens/SystemMenus.h"
#include "support/GridCells.h"
#include "support/TestSupport.h"
#include "waybill/screens/SeriesScreen.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace waybill;

namespace {

// Looks one level down, in the menus that hang from the bar's pads, not in submenus inside them.
// Pads without a menu are skipped and the text must match exactly. Null means no entry was found,
// so callers check before they trigger it.
QAction* seriesEntry(QMenuBar* bar)
{
    for (QAction* pad : bar->actions())
        if (pad->menu())
            for (QAction* a : pad->menu()->actions())
                if (a->text() == QStringLiteral("송장수동발행")) return a;
    return nullptr;
}

// Sends real key events, so the box's validator and editing signals take part, which setText would
// bypass. The clear comes first because keyClicks inserts at the cursor and would add to a value
// already filled in.
void type(QLineEdit* box, const QString& text)
{
    box->clear();
    QTest::keyClicks(box, text);
}

}  // namespace

class SeriesScreenTest : public QObject {
    Q_OBJECT

private slots:
    void generateEditAndStore()
    {
        SeriesStation s;
        registerWaybillSeriesScreen(s.ctx->screens);
        s.plan(1, {{"ye", "30"}, {"bhap", "밀입도13"}});
        // Car 2002 goes in first, yet the car grid must start with the driver of 1001, so a grid
        // in insertion order would fail.
        s.seriesCar("2002", "나기사", "10.50");
        s.seriesCar("1001", "가기사", "9.25");
        QWidget window;
        QMenuBar* bar = shell::buildSystemMenu(*s.ctx, &window, true, {});
        QAction* entry = seriesEntry(bar);
        QVERIFY(entry);

        bool ran = false;
        // Returns void because a failed QVERIFY or QCOMPARE leaves by a plain return, which would
        // not compile in a handler that returns int. Such a failure ends this lambda alone, though
        // the test is still marked failed. ran is set first, so it tells that the form was
        // reached, not that its checks passed.
        auto drive = [&](WaybillSeriesForm* form) {
            ran = true;
            form->show();
            gridcells::test(form->listGrid());
            QVERIFY2(!s.main.enabled, "main screen enabled while the form is open");
            QCOMPARE(form->windowTitle(), QString("수동송장발행"));
            QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(form->box("date")->text(), QString("2026.12.26"));
            QCOMPARE(form->fromBox()->text(), QString("1"));
            QCOMPARE(form->toBox()->text(), QString("1"));
            QCOMPARE(gridcells::rows(form->listGrid()), 0);
            QCOMPARE(gridcells::rows(form->carGrid()), 2);
            QCOMPARE(gridcells::cell(form->carGrid(), 0, 1), QString("가기사"));

            // Queued before the click, because mouseClick delivers the click at once and a later
            // answer would miss whatever it asks.
            s.prompter.answer(0);
            QTest::mouseClick(form->planButton(), Qt::LeftButton);
            QCOMPARE(form->box("code")->text(), QString("1"));
            QCOMPARE(form->box("saho")->text(), QString("한국건설"));
            QCOMPARE(form->box("bhap")->text(), QString("밀입도13"));
            QCOMPARE(form->box("ye")->text(), QString("30.00"));
            type(form->box("mollube"), "6");
            type(form->box("f_carnol"), "0800");
            type(form->box("prt"), "10");

            // Scripted random values make the generated rows repeatable, so exact cells can be
            // compared.
            s.ctx->random.script(QList<double>(15, 0.5));
            QTest::mouseClick(form->generateButton(), Qt::LeftButton);
            QCOMPARE(gridcells::rows(form->listGrid()), 5);
            QCOMPARE(gridcells::header(form->listGrid(), 3), QString("생산량"));
            QCOMPARE(gridcells::cell(form->listGrid(), 0, 0), QString("1001"));
            QCOMPARE(gridcells::cell(form->listGrid(), 1, 0), QString("2002"));
            // The last row takes what is left: the running total in column 4 stands at 26.00
            // before it, and 30.00 - 26.00 gives 4.00.
            QCOMPARE(gridcells::cell(form->listGrid(), 4, 3), QString("4.00"));
            QCOMPARE(gridcells::cell(form->listGrid(), 4, 4), QString("30.00"));
            QCOMPARE(form->sumBox()->text(), QString("30.00"));
            QCOMPARE(form->countBox()->text(), QString("5"));

            // An edit changes that row only; nothing is recomputed.
            QVERIFY(gridcells::edit(form->listGrid(), 0, 3, "7.25"));
            // The running total keeps the generated 6.50 although the row's own amount is now
            // 7.25.
            QCOMPARE(gridcells::cell(form->listGrid(), 0, 4), QString("6.50"));
            QCOMPARE(form->sumBox()->text(), QString("30.00"));

            QTest::mouseClick(form->storeButton(), Qt::LeftButton);
            QCOMPARE(s.prompter.last().text, kSeriesStored);
            QTest::mouseClick(form->quitButton(), Qt::LeftButton);
        };
        s.modals.on(QStringLiteral("gara_song"), [&](QObject& w) {
            if (auto* form = qobject_cast<WaybillSeriesForm*>(&w)) drive(form);
            return 0;
        });
        entry->trigger();
        QVERIFY(ran);
        QCOMPARE(s.main.enabledChanges.first(), false);
        QCOMPARE(s.main.enabledChanges.last(), true);
        QVERIFY(s.main.enabled);
        // The edited 7.25 is stored beside the old running total 6.50, just as the grid showed
        // them.
        QCOMPARE(s.shipmentRows("select cono, cno, time, lube, nuge2 from songjang order by cono").mid(0, 2),
                 (QStringList{"1|1001|0800|7.25|6.50", "2|2002|0811|6.50|13.00"}));
        // The stored total does follow the edit: 30.00 - 6.50 + 7.25 = 30.75, while the sum box
        // still read 30.00.
        QCOMPARE(s.value("select nuge, ch from yejung"), QString("5|30.75"));
        QVERIFY(!s.ctx->data().area(kSeriesListArea));
    }

    // Esc closes the form and gives the main screen back.
    void escapeCloses()
    {
        SeriesStation s;
        registerWaybillSeriesScreen(s.ctx->screens);
        // The handler returns int, so the checks cannot sit inside it; it records what it saw and
        // they follow after the open.
        bool disabled = false, closed = false;
        s.modals.on(QStringLiteral("gara_song"), [&](QObject& w) {
            auto* form = qobject_cast<WaybillSeriesForm*>(&w);
            if (!form) return 0;
            form->show();
            disabled = !s.main.enabled;
            QTest::keyClick(form, Qt::Key_Escape);
            // Read right after the key press, so closing the form must itself have enabled the
            // main screen, not the handler's return.
            closed = form->isHidden() && s.main.enabled;
            return form->result();
        });
        QVERIFY(s.ctx->screens.open(keys::waybillSeries, *s.ctx));
        QVERIFY(disabled);
        QVERIFY(closed);
    }

    // A table that cannot be used keeps the form shut and the main screen as it was.
    void unusableTableKeepsTheFormShut()
    {
        SeriesStation s;
        registerWaybillSeriesScreen(s.ctx->screens);
        testsupport::writeFile(s.ctx->folder.resolve(u"SODBF\\AUTOSONG1.DBF"), QByteArray("not a table"));
        // The open still reports true; the failure shows in the Stop box and in no modal having
        // run.
        QVERIFY(s.ctx->screens.open(keys::waybillSeries, *s.ctx));
        QVERIFY(s.modals.ran().isEmpty());
        QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
        // An empty list means the main screen was not even disabled for a moment, so the table is
        // tried before that step.
        QVERIFY(s.main.enabledChanges.isEmpty());
        QCOMPARE(testsupport::readFile(s.ctx->folder.resolve(u"SODBF\\AUTOSONG1.DBF")), QByteArray("not a table"));
    }
};

QTEST_MAIN(SeriesScreenTest)
#include "tst_series_screen.moc"

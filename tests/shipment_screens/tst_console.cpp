// The shipment console: opening and closing, pages, function keys, the plan list
// and one issue from a listed plan to its PDF.
#include "IssueFixture.h"
#include "PdfText.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/ui/CursorTableModel.h"
#include "shell/WorkMenu.h"
#include "shipment/PlanRecord.h"
#include "shipment/screens/ReportPrinting.h"
#include "shipment/screens/DisplayTextsPage.h"
#include "shipment/screens/IssuePanel.h"
#include "shipment/screens/PlanEntryPage.h"
#include "masterdata/screens/SearchBoxes.h"
#include "platform/ui/ScreenFit.h"
#include <QCalendarWidget>
#include <QLabel>
#include <QCheckBox>
#include <QScreen>
#include "shipment/screens/ShipmentConsole.h"
#include "shipment/Summaries.h"
#include "shipment/screens/SummaryLists.h"
#include "shipment/screens/VehiclePages.h"
#include "shipment/screens/ShipmentScreens.h"
#include "waybill/Programs.h"

#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using shipment::ShipmentConsole;

namespace {

// What a registered dialog saw of the pick mode when it opened.
struct Opened {
    // The key the dialog was registered under; the tests compare it with the dialog a key, cell or
    // header should have opened.
    QString name;
    // Starts at -1 because 0 and 10 are both real outcomes: 10 when a dialog opens in pick mode, 0
    // when Enter on the site cell opens the site dialog.
    int head = -1;
    bool isEditing = false;
    // Tells whether the code left from an earlier lookup was emptied before the dialog opened or
    // passed on to it.
    QString lookCode;
    int carRecno = 0;
    // True when form_chk pointed at a ShipmentConsole at that moment. The recorder in cellActions
    // fills it with a plain true, so it proves nothing there.
    bool fromConsole = false;
};

// An issue station whose lookup dialogs are replaced by recorders. A test seeds plans, cars and
// loads, passes its steps to withConsole, and afterwards reads `opened`, the shared state or the
// database.
struct ConsoleStation : IssueStation {
    QList<Opened> opened;

    ConsoleStation()
    {
        // The real screens go in first and the recorders after them. A later registration has to
        // win for a name already taken: cellActions relies on this when it adds its own recorder
        // over one of these and still counts a single opening.
        shipment::registerShipmentScreens(ctx->screens);
        for (const QString& name : {keys::clientDialog, keys::siteDialog, keys::mixPicker, keys::vehicleDialog, keys::planLoads})
            ctx->screens.add(name, [this, name](AppContext& c) {
                // The values are copied while the dialog is opening, since the console may change
                // the shared state again once the dialog returns.
                opened.append({name, c.state.head, c.state.isediting, c.state.look_code, c.state.car_recno,
                               qobject_cast<ShipmentConsole*>(c.state.form_chk.data()) != nullptr});
            });
    }
    // Opens the console from the side bar and runs `body` on it while it is open.
    void withConsole(const std::function<void(ShipmentConsole&)>& body)
    {
        // The handler must be in place before openConsole, because the console is modal: the body
        // runs from inside that call, and control comes back here only after the console has
        // closed. Checks on what closing leaves behind therefore belong after withConsole.
        modals.on(keys::console, [&](QObject& w) {
            auto* c = qobject_cast<ShipmentConsole*>(&w);
            // A window of another type ends the handler without running the body. A failed QVERIFY
            // or QCOMPARE inside the body likewise leaves only that lambda, so the statements
            // after withConsole still run.
            if (!c) return 0;
            body(*c);
            return 0;
        });
        QVERIFY(shell::workmenu::openConsole(*ctx));
        // A handler still pending would mean that no console came up and that the checks in the
        // body never ran.
        QCOMPARE(modals.pending(), 0);
    }
    // Reads the display text in row order, so expected values are written as shown, such as
    // "100.00", and the list's sorting is checked along with its contents.
    QStringList column(ShipmentConsole& c, int col)
    {
        QStringList out;
        for (int r = 0; r < c.planModel()->rowCount(); ++r) out << c.planModel()->index(r, col).data().toString();
        return out;
    }
    // Column 1 stands for the whole row. A cell without a background gives an invalid colour,
    // which equals none of the expected ones.
    QColor background(ShipmentConsole& c, int row)
    {
        return c.planModel()->index(row, 1).data(Qt::BackgroundRole).value<QColor>();
    }
    // Goes through the grid's current index, so the console reacts as it does to the operator's
    // cursor. Moving to the cell that is already current raises no change signal; a test that
    // wants a new selection must change the row or the column.
    void moveTo(ShipmentConsole& c, int row, int col)
    {
        c.planGrid()->setCurrentIndex(c.planModel()->index(row, col));
    }
};

}  // namespace

// Each test builds its own ConsoleStation, so plans, state and open screens don't carry over from
// one test or data row to the next.
class ConsoleTest : public QObject {
    Q_OBJECT

private slots:
    void opensFromSideBar()
    {
        ConsoleStation st;
        // Starts from a value other than the expected one, so that the later comparison with 0
        // proves that opening resets it. The next line does the same for bp1_on.
        st.ctx->state.work = 1;  // as the ribbon start-up leaves it
        st.ctx->state.bp1_on = 1;
        st.plan(1);
        st.withConsole([&](ShipmentConsole& c) {
            const ProgramState& s = st.ctx->state;
            QCOMPARE(c.currentPage(), 1);
            // The tab widget counts from 0 and the console from 1, so page 1 is tab 0. pageSwitch
            // makes the same conversion with n - 1.
            QCOMPARE(c.pageFrame()->tabText(0), QString("예정관리"));
            QCOMPARE(c.pageFrame()->count(), 5);
            QVERIFY(c.pageFlag(1));
            QCOMPARE(s.work, 0);
            QVERIFY(c.refreshTimer()->isActive());
            // In milliseconds: the list is refreshed every two minutes.
            QCOMPARE(c.refreshTimer()->interval(), 120000);
            QCOMPARE(s.bp1_on, 0);
            QCOMPARE(s.bp2_on, 0);
            QCOMPARE(s.송장인쇄, 1);
            // The digits are the station's working day as yymmdd: 26 December 2026 gives 261226.
            // The plan and waybill file names below carry the same day.
            QCOMPARE(s.lcsefname, QString("SEDBF\\SE261226.TXT"));
            QCOMPARE(s.lcyjfname, QString("YEDBF\\YE261226.DBF"));
            QCOMPARE(s.lcsjfname, QString("SODBF\\SO261226.DBF"));
            QCOMPARE(s.form_name, QString("RODOD"));
            // This marker file exists exactly as long as the console is open; it is looked for
            // again after closing, here and in closing().
            QVERIFY(st.ctx->folder.exists(u"rodod.$$$"));
            // The context holds the console as a MainScreen, which is how other screens reach it
            // to redraw or to read its boxes. The cast makes both sides the same pointer type.
            QCOMPARE(st.ctx->rodod, static_cast<MainScreen*>(&c));
            QCOMPARE(c.planModel()->rowCount(), 1);
            QVERIFY(c.issuePanelArea());
            for (int n = 1; n <= 5; ++n) QVERIFY(c.page(n));
            // The issue panel, the plan-entry page and the display texts are in place.
            QVERIFY(c.issuePanelArea()->findChild<shipment::IssuePanel*>());
            QVERIFY(c.page(ShipmentConsole::EntryPage)->findChild<shipment::PlanEntryPage*>());
            QVERIFY(c.page(ShipmentConsole::DisplayPage)->findChild<shipment::DisplayTextsPage*>());
            // The vehicle frame and the summary lists stand beside the pages, whichever is shown.
            QVERIFY(c.vehicleArea()->findChild<shipment::VehiclePages*>());
            QVERIFY(c.summaryArea()->findChild<shipment::SummaryLists*>());
        });
        // withConsole has returned, so the console is closed: the marker file must be gone, and
        // the context must not keep a pointer to a screen that is no longer there.
        QVERIFY(!st.ctx->folder.exists(u"rodod.$$$"));
        QCOMPARE(st.ctx->rodod, nullptr);
        QCOMPARE(st.ctx->state.work, 0);
    }

    void closing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("exit button") << false;
    }
    void closing()
    {
        QFETCH(bool, escape);
        ConsoleStation st;
        st.withConsole([&](ShipmentConsole& c) {
            // Set to 1 so that the 0 expected below has to come from closing.
            st.ctx->state.work = 1;
            // Both ways out must leave the same result. The exit button belongs to the issue panel
            // inside the console, so this row also covers the panel's link to the console.
            if (escape)
                QTest::keyClick(&c, Qt::Key_Escape);
            else
                c.issuePanelArea()->findChild<shipment::IssuePanel*>()->Command12()->click();
            // Still inside the modal handler, with the console object alive. The clean-up is thus
            // shown to happen in the closing itself and not later in the destructor, and the
            // stopped timer can still be asked for its state.
            QVERIFY(!st.ctx->folder.exists(u"rodod.$$$"));
            QCOMPARE(st.ctx->state.work, 0);
            QCOMPARE(st.ctx->rodod, nullptr);
            QVERIFY(!c.refreshTimer()->isActive());
        });
    }

    void pageSwitch_data()
    {
        // The pages are visited in this order, and the expectations describe the state after the
        // last one.
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<int>("work");
        QTest::addColumn<QString>("orderKey");
        // work starts at 7 so that "unchanged" shows.
        QTest::newRow("plan list") << QList<int>{2, 1} << true << 0 << "cno";
        QTest::newRow("plan entry") << QList<int>{2} << false << 1 << "cno";
        // The only row where the order key changes: it starts as "cno", and opening the waybills
        // page makes it "time".
        QTest::newRow("waybills") << QList<int>{3} << false << 1 << "time";
        QTest::newRow("manual issue") << QList<int>{4} << false << 7 << "cno";
        QTest::newRow("display texts") << QList<int>{5} << false << 7 << "cno";
        // Pages 4 and 5 leave work alone, so the 1 set by the entry page survives: 7 becomes 1 on
        // page 2 and stays 1. Reached directly, they leave the 7.
        QTest::newRow("entry then manual issue") << QList<int>{2, 4} << false << 1 << "cno";
        QTest::newRow("entry then display texts") << QList<int>{2, 5} << false << 1 << "cno";
    }
    void pageSwitch()
    {
        QFETCH(QList<int>, path);
        QFETCH(bool, timer);
        QFETCH(int, work);
        QFETCH(QString, orderKey);
        ConsoleStation st;
        st.plan(1);
        st.withConsole([&](ShipmentConsole& c) {
            st.ctx->state.work = 7;
            st.ctx->state.order_key = "cno";
            for (int n : path) {
                // Page 2 has just made work 1. Putting the 7 back shows that the final 0 is
                // written by page 1 itself.
                if (n == 1) st.ctx->state.work = 7;
                c.pageFrame()->setCurrentIndex(n - 1);
            }
            QCOMPARE(c.currentPage(), path.last());
            // Exactly one flag may be set, the one of the page shown; a flag left over from an
            // earlier page on the path fails here.
            for (int n = 1; n <= 5; ++n) QCOMPARE(c.pageFlag(n), n == path.last());
            QCOMPARE(c.refreshTimer()->isActive(), timer);
            QCOMPARE(st.ctx->state.work, work);
            QCOMPARE(st.ctx->state.order_key, orderKey);
        });
    }

    void refreshTurnRuns()
    {
        ConsoleStation st;
        st.withConsole([&](ShipmentConsole& c) {
            int turns = 0;
            // Replaces the real refresh by a counter, so the test sees only whether the timer
            // calls the hook.
            c.refreshTurn = [&] { ++turns; };
            // Restarting with 1 ms avoids waiting for the normal interval. QTRY_VERIFY runs the
            // event loop until the first turn has come.
            c.refreshTimer()->start(1);
            QTRY_VERIFY(turns > 0);
            // Stopped before the lambda ends: the hook refers to the local `turns`, which is gone
            // afterwards.
            c.refreshTimer()->stop();
        });
    }

    void functionKeys_data()
    {
        // An empty dialog name means that the key must open nothing. lookCodeCleared has a meaning
        // only for keys that do open a dialog.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("lookCodeCleared");
        QTest::newRow("F7 client") << int(Qt::Key_F7) << keys::clientDialog << true;
        QTest::newRow("F8 site") << int(Qt::Key_F8) << keys::siteDialog << true;
        QTest::newRow("F9 mix") << int(Qt::Key_F9) << keys::mixPicker << true;
        // The vehicle key differs from the three before it: look_code is passed on as it was, and
        // car_recno is set to 1 instead.
        QTest::newRow("F10 vehicle") << int(Qt::Key_F10) << keys::vehicleDialog << false;
        QTest::newRow("F5 nothing") << int(Qt::Key_F5) << QString() << false;
        QTest::newRow("F6 nothing") << int(Qt::Key_F6) << QString() << false;
        QTest::newRow("F11 sends nothing") << int(Qt::Key_F11) << QString() << false;
        QTest::newRow("F12 sends nothing") << int(Qt::Key_F12) << QString() << false;
    }
    void functionKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, dialog);
        QFETCH(bool, lookCodeCleared);
        ConsoleStation st;
        st.plan(1);
        st.plan(2);
        st.withConsole([&](ShipmentConsole& c) {
            // Keys are sent to the grid inside the console, so the window is shown first.
            c.show();
            st.moveTo(c, 1, ShipmentConsole::ColSite);
            // Kept to prove that opening a lookup doesn't move the plan selection.
            const int selected = st.ctx->state.yyecode;
            // Leftovers from an imagined earlier lookup. F7, F8 and F9 must empty the code, while
            // F10 must keep "A001" and turn the 9 into 1.
            st.ctx->state.look_code = "A001";
            st.ctx->state.car_recno = 9;
            QTest::keyClick(c.planGrid(), Qt::Key(key));
            if (dialog.isEmpty()) {
                QVERIFY(st.opened.isEmpty());
            } else {
                QCOMPARE(st.opened.size(), 1);
                const Opened& o = st.opened[0];
                QCOMPARE(o.name, dialog);
                // Pick mode as the dialogs see it: head is 10, isediting is set, and form_chk
                // names the console that asked.
                QCOMPARE(o.head, 10);
                QVERIFY(o.isEditing);
                QVERIFY(o.fromConsole);
                QCOMPARE(o.lookCode, lookCodeCleared ? QString() : QString("A001"));
                if (key == Qt::Key_F10) QCOMPARE(o.carRecno, 1);
            }
            // The plan list stays as it was.
            QCOMPARE(c.planGrid()->currentIndex().row(), 1);
            QCOMPARE(st.ctx->state.yyecode, selected);
            QCOMPARE(st.ctx->state.bp1_on, 0);
            // The trip-count cell passes F7 too.
            st.opened.clear();
            st.moveTo(c, 1, ShipmentConsole::ColTrips);
            QTest::keyClick(c.planGrid(), Qt::Key(key));
            // The condition reads as (no dialog, or a key beyond F10) ? 0 : 1. The function-key
            // codes are consecutive, so the second part covers F11 and F12. `opened` was cleared
            // above, so only this second key press is counted.
            QCOMPARE(st.opened.size(), dialog.isEmpty() || key > Qt::Key_F10 ? 0 : 1);
        });
    }

    // After each action on a plan the current and highlighted plan, and the panel's, is
    // the one worked on; two entities share the plan numbers 1 to 3.
    void currentPlanKept_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("code");       // the plan the list ends on
        QTest::addColumn<QString>("entity");
        QTest::newRow("issue") << "issue" << 3 << "180";
        QTest::newRow("대기") << "status1" << 3 << "180";
        QTest::newRow("시작") << "status2" << 3 << "180";
        QTest::newRow("완료") << "status0" << 3 << "180";
        QTest::newRow("이월") << "carry" << 3 << "180";
        QTest::newRow("modify") << "modify" << 3 << "180";
        // Registering the loaded plan again makes a new one. The numbers 1 to 3 are taken, so it
        // becomes 4, and it belongs to the station's entity 179 although it was loaded from a plan
        // of 180.
        QTest::newRow("register") << "register" << 4 << "179";
        // The plan worked on no longer exists, so the list falls back to its first row, plan 1 of
        // entity 179.
        QTest::newRow("삭제: the first plan") << "delete" << 1 << "179";
        QTest::newRow("day redraw") << "redraw" << 3 << "180";
    }
    void currentPlanKept()
    {
        QFETCH(QString, action);
        QFETCH(int, code);
        QFETCH(QString, entity);
        ConsoleStation st;
        // Every number exists twice, so code that finds a plan by number alone lands on the wrong
        // entity. The list is sorted by number, with 179 before 180 within a number: row 4 is plan
        // 3 of 179 and row 5 is plan 3 of 180.
        for (const char* e : {"179", "180"})
            for (int n = 1; n <= 3; ++n) st.plan(n, {{"법인코드", e}});
        st.ctx->state._법인코드 = "179";
        // The issue row runs a waybill program, which has to be registered before the panel can
        // start it.
        waybill::registerPrograms(*st.ctx);
        st.withConsole([&](ShipmentConsole& c) {
            c.show();
            auto* panel = c.issuePanelArea()->findChild<shipment::IssuePanel*>();
            auto* status = c.findChild<shipment::PlanStatusGroup*>();
            auto* entry = c.findChild<shipment::PlanEntryPage*>();
            QCOMPARE(st.column(c, ShipmentConsole::ColNo), (QStringList{"1", "1", "2", "2", "3", "3"}));
            st.moveTo(c, 5, ShipmentConsole::ColClient);  // plan 3 of entity 180
            QCOMPARE(panel->control().model().plan->법인코드, QString("180"));
            if (action == "issue") {
                panel->control().model().Text22 = "1234";
                // Answers are queued before the action that asks for them, because the question
                // comes up inside the key press or click and is answered there.
                st.prompter.yes();
                // Return in this box issues the load. The waybill is written under plan 4 of
                // entity 179, yet the list and the panel must stay on plan 3 of 180, as the checks
                // at the end require.
                QTest::keyClick(panel->box("Text23"), Qt::Key_Return);
                // Another entity's plan: the load goes to a plan of the station's entity.
                QCOMPARE(st.value("select code || '|' || 법인코드 from songjang"), QString("4|179"));
            } else if (action.startsWith("status")) {
                // A right-click on the No column brings up the status group for the current plan;
                // its buttons then act on that plan.
                c.cellRightClicked(ShipmentConsole::ColNo);
                // The last character of the action is the button's index, so "status2" presses
                // button 2. In the same group, button 4 deletes the plan and button 5 carries it
                // over.
                status->Commandgroup2[action.back().digitValue()]->click();
            } else if (action == "carry") {
                c.cellRightClicked(ShipmentConsole::ColNo);
                status->Commandgroup2[5]->click();
            } else if (action == "delete") {
                c.cellRightClicked(ShipmentConsole::ColNo);
                st.prompter.yes();
                status->Commandgroup2[4]->click();
                // The entity belongs in the condition because plan 3 of 179 must survive.
                QCOMPARE(st.value("select count(*) from yejung where code = 3 and 법인코드 = '180'"), QString("0"));
            } else if (action == "modify" || action == "register") {
                c.choosePage(ShipmentConsole::EntryPage);
                // Opening the entry page has set work to 1; it is put back to 0 before the page's
                // own buttons are used.
                st.ctx->state.work = 0;
                entry->예정수정->click();  // loads the current plan
                st.prompter.yes();
                (action == "modify" ? entry->modifyButton : entry->registerButton)->click();
                c.choosePage(ShipmentConsole::PlanPage);
            } else {
                // Redraws the day without changing any plan. The rebuild alone must not lose the
                // place in the list.
                c.tot_yejung();
            }
            // From here on, everything that names a plan must agree: the grid's row, the table
            // cursor, now_recno, the console's selection and the panel's model. If one of them
            // lagged, the next action would hit another plan than the one highlighted.
            const QModelIndex at = c.planGrid()->currentIndex();
            QVERIFY(at.isValid());
            tables::Cursor* plans = c.planModel()->cursor();
            // A row number isn't a record number: the rows are sorted and filtered, so the model
            // has to translate one into the other.
            QCOMPARE(plans->recno(), c.planModel()->recnoOfRow(at.row()));
            QCOMPARE(plans->integer(u"code"), code);
            QCOMPARE(plans->trimmed(u"법인코드"), entity);
            QCOMPARE(st.ctx->state.now_recno, plans->recno());
            QCOMPARE(c.selection().key.code, code);
            QCOMPARE(panel->control().model().Text8, code);
            QCOMPARE(panel->control().model().plan->법인코드, entity);
        });
    }

    void planList()
    {
        ConsoleStation st;
        // Stored out of order on purpose. The list must sort by number, not by storage order and
        // not as text, where 100 would come before 2.
        st.plan(3, {{"sta_time", "2"}});
        st.plan(1, {{"sta_time", "1"}});
        st.plan(100, {{"법인코드", "010"}});
        st.plan(2);
        st.plan(4, {{"hon", 1}});                       // the other kind
        st.plan(5, {{"date", QDate(2026, 12, 25)}});   // another day
        st.withConsole([&](ShipmentConsole& c) {
            // Watches the model during every change that follows and reports broken row or index
            // signals as test failures.
            QAbstractItemModelTester tester(c.planModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            QCOMPARE(st.column(c, ShipmentConsole::ColNo), (QStringList{"1", "2", "3", "100"}));
            // Plan 100 belongs to entity 010 and is still listed: the list is limited by day and
            // kind, not by entity.
            QCOMPARE(st.value("select code from yejung where 법인코드 = '010'"), QString("100"));
            QCOMPARE(c.planModel()->headerData(0, Qt::Horizontal).toString(), QString("No"));
            QCOMPARE(c.planModel()->headerData(10, Qt::Horizontal).toString(), QString("비고"));
            QCOMPARE(st.column(c, ShipmentConsole::ColPlanned).first(), QString("100.00"));
            QCOMPARE(st.ctx->state.yyecode, 1);
            // Four listed plans of 100.00 each. Plans 4 and 5 are left out by kind and by day;
            // counting them would give 600.00.
            QCOMPARE(c.totalBox(1)->text(), QString("400.00"));
            // Row colours: waiting, plain, finished; then the last selection.
            st.ctx->state.now_recno = 0;
            c.planModel()->repaint();
            QCOMPARE(st.background(c, 0), QColor(212, 208, 200));
            QCOMPARE(st.background(c, 1), QColor(255, 255, 255));
            QCOMPARE(st.background(c, 2), QColor(180, 180, 180));
            st.moveTo(c, 3, 1);
            // The selection colour takes precedence over the status colour, and it goes with
            // now_recno, which moveTo has just set.
            QCOMPARE(st.background(c, 3), QColor(0, 255, 255));
            QCOMPARE(st.background(c, 0), QColor(212, 208, 200));
            // A later plan appears at the next rebuild.
            st.plan(6);
            // Called through the context, as another screen would do it. The new plan 6 goes
            // between 3 and 100 because the numbers are compared as numbers.
            st.ctx->rodod->그리드_ini();
            QCOMPARE(st.column(c, ShipmentConsole::ColNo), (QStringList{"1", "2", "3", "6", "100"}));
        });
    }

    void otherKindRowsWhite()
    {
        ConsoleStation st;
        // Kind 2 lists the plans with hon 1, where kind 1 lists those with hon 0; planList shows
        // the other side with its plan 4.
        st.ctx->state.jepum_jong = 2;
        st.plan(1, {{"hon", 1}, {"sta_time", "1"}});
        st.plan(2, {{"hon", 1}, {"sta_time", "2"}});
        st.withConsole([&](ShipmentConsole& c) {
            st.ctx->state.now_recno = 0;
            c.planModel()->repaint();
            QCOMPARE(st.column(c, ShipmentConsole::ColNo), (QStringList{"1", "2"}));
            // The two plans carry the same status values that are coloured in planList, but for
            // this kind the status has no effect on the row colour.
            QCOMPARE(st.background(c, 0), QColor(255, 255, 255));
            QCOMPARE(st.background(c, 1), QColor(255, 255, 255));
        });
    }

    void selection()
    {
        ConsoleStation st;
        const QString full = shipment::productText("밀입도", "13mm 20mm", "AP-3", "석회석분", true);
        // Cut to 90 characters to show that a shortened product text can still be split: the
        // product, the grading and the binder are all read from it below.
        const QString ninety = shipment::productText("표층용", "19mm", "AP-5", "석분", false).left(90);
        st.plan(1, {{"bhap", full}});
        // The blanks around the client and site names are there to be removed: the selection must
        // hold them trimmed.
        st.plan(2, {{"bhap", ninety}, {"scode", "B002"}, {"saho", "  대한토건  "}, {"hyun", "외곽현장 "}, {"bcode", "0202"}});
        st.withConsole([&](ShipmentConsole& c) {
            QList<shipment::IssueSelection> seen;
            // Connected after the console has opened, so the selection made during opening isn't
            // counted and the first move gives exactly one entry.
            QObject::connect(&c, &ShipmentConsole::planSelected, &c,
                             [&](const shipment::IssueSelection& s) { seen.append(s); });
            st.moveTo(c, 1, 1);
            QCOMPARE(seen.size(), 1);
            const shipment::IssueSelection& s = c.selection();
            QCOMPARE(s.Text8, 2);
            QCOMPARE(s.Text14, QString("0202"));
            QCOMPARE(s.Text15.trimmed(), QString("표층용"));
            QCOMPARE(s.입도.trimmed(), QString("19mm"));
            QCOMPARE(s.역청재료.trimmed(), QString("AP-5"));
            QCOMPARE(s.Text19, QString("대한토건"));
            QCOMPARE(s.Text24, QString("외곽현장"));
            QCOMPARE(s.Text23, QString());
            QCOMPARE(s.key.code, 2);
            QCOMPARE(s.key.법인코드.trimmed(), QString("179"));
            QCOMPARE(st.ctx->state.yyecode, 2);
            QCOMPARE(st.ctx->state.now_recno, 2);
            // Another column of the same row selects again.
            st.moveTo(c, 1, 4);
            QCOMPARE(seen.size(), 2);
            st.moveTo(c, 0, 4);
            // The grading is stored padded inside the product text; simplified() reduces the runs
            // of blanks, so only the two sizes are compared.
            QCOMPARE(c.selection().입도.simplified(), QString("13mm 20mm"));
        });
    }

    void cellActions_data()
    {
        // "right" is a right-click on a cell, "click" a left click, "enter" the Return key,
        // "header2" a double-click on a header and "headerR" a right-click on one.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("hcode");
        QTest::addColumn<QString>("opened");  // dialog name, or empty
        QTest::newRow("No right-click") << "right" << 0 << "0" << "001" << "";
        // The loads list opens only if something has been shipped: with ch 12.5 it does, and in
        // the next row with ch 0 it doesn't. The temperature column follows the same rule.
        QTest::newRow("remainder right-click") << "right" << 7 << "12.5" << "001" << keys::planLoads;
        QTest::newRow("remainder without loads") << "right" << 7 << "0" << "001" << "";
        QTest::newRow("temperature right-click") << "right" << 9 << "12.5" << "001" << keys::planLoads;
        QTest::newRow("temperature without loads") << "right" << 9 << "0" << "001" << "";
        QTest::newRow("remarks right-click") << "right" << 10 << "0" << "001" << "";
        QTest::newRow("product click") << "click" << 4 << "0" << "001" << "";
        // An empty site code is what makes Enter open the site dialog; with "001" in the plan the
        // same key opens nothing.
        QTest::newRow("site Enter without site code") << "enter" << 2 << "0" << "" << keys::siteDialog;
        QTest::newRow("site Enter with site code") << "enter" << 2 << "0" << "001" << "";
        QTest::newRow("client header double-click") << "header2" << 1 << "0" << "001" << keys::clientDialog;
        QTest::newRow("product header double-click") << "header2" << 4 << "0" << "001" << keys::mixPicker;
        QTest::newRow("code header right-click") << "headerR" << 3 << "0" << "001" << keys::mixPicker;
        QTest::newRow("site header double-click") << "header2" << 2 << "0" << "001" << "";
    }
    void cellActions()
    {
        QFETCH(QString, action);
        QFETCH(int, column);
        QFETCH(QString, ch);
        QFETCH(QString, hcode);
        QFETCH(QString, opened);
        ConsoleStation st;
        st.plan(1);
        st.plan(2, {{"ch", ch}, {"hcode", hcode}, {"법인코드", "010"}, {"bhap", "상세한 규격 이름"}});
        st.withConsole([&](ShipmentConsole& c) {
            // The clicks below are aimed by pixel position. The window must be large enough for
            // all columns and really exposed, or visualRect and the header positions would not be
            // those of a laid-out grid.
            c.resize(1200, 700);
            c.show();
            QVERIFY(QTest::qWaitForWindowExposed(&c));
            st.moveTo(c, 1, ShipmentConsole::ColClient);
            int statusGroups = 0;
            // Counts the calls instead of showing the real status group.
            c.statusGroup = [&] { ++statusGroups; };
            // Stays -1 unless the dialog opens, which tells "not opened" apart from an opening
            // with the flag at 0.
            int 수정발행 = -1;
            if (!opened.isEmpty())
                st.ctx->screens.add(opened, [&, opened](AppContext& x) {
                    수정발행 = x.state.수정발행;
                    st.opened.append({opened, x.state.head, x.state.isediting, {}, 0, true});
                });
            st.ctx->state.work = 0;
            QHeaderView* header = c.planGrid()->horizontalHeader();
            if (action == "right") {
                // On another row's cell: the current row is the one acted on, and it stays.
                const QRect r = c.planGrid()->visualRect(c.planModel()->index(0, column));
                QTest::mouseClick(c.planGrid()->viewport(), Qt::RightButton, {}, r.center());
                // (the loads list's closing redraws the list, which makes its first plan current)
                if (opened != keys::planLoads || column != ShipmentConsole::ColRemainder)
                    QCOMPARE(c.planGrid()->currentIndex().row(), 1);
            } else if (action == "click") {
                const QRect r = c.planGrid()->visualRect(c.planModel()->index(1, column));
                QTest::mouseClick(c.planGrid()->viewport(), Qt::LeftButton, {}, r.center());
            } else if (action == "enter") {
                st.moveTo(c, 1, column);
                QTest::keyClick(c.planGrid(), Qt::Key_Return);
            } else if (action == "header2") {
                // The middle of the header section, in the viewport's coordinates: its left edge
                // plus half its width.
                const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
                QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
            } else {
                const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
                // Sends the header's own signal in place of a real right-click; the console has to
                // work out the column from the position.
                emit header->customContextMenuRequested(at);
            }
            QCOMPARE(st.opened.size(), opened.isEmpty() ? 0 : 1);
            if (!opened.isEmpty()) {
                QCOMPARE(st.opened[0].name, opened);
                // The client and mix dialogs open in pick mode with head 10, as they do from the
                // function keys. The site dialog opened by Enter is different: head 0 and not
                // editing. The loads list is not checked for either.
                const bool managed = opened != keys::siteDialog && opened != keys::planLoads;
                if (managed) QCOMPARE(st.opened[0].head, 10);
                if (opened == keys::siteDialog) {
                    QCOMPARE(st.opened[0].head, 0);
                    QVERIFY(!st.opened[0].isEditing);
                }
            }
            if (column == 0) {
                QCOMPARE(st.ctx->state.work, 1);
                QCOMPARE(statusGroups, 1);
            }
            // Only the temperature column marks what follows as a corrected issue; the remainder
            // column opens the same list, and no flag is checked for it.
            if (column == 9 && !opened.isEmpty()) {
                QCOMPARE(수정발행, 1);
                // Kept for the corrected issue typed on page 4 after the list closes.
                QCOMPARE(st.ctx->state.수정발행, 1);
                QCOMPARE(st.ctx->state.jepum_jong, 1);
            }
            // A right-click on the remarks shows the entity code of the current plan, 010 from row
            // 1.
            if (column == 10) QCOMPARE(c.text5()->text().trimmed(), QString("010"));
            // The click shows the complete product text in the message box, since the column may
            // be too narrow for it.
            if (action == "click") QCOMPARE(st.ctx->rodod->Text27().trimmed(), QString("상세한 규격 이름"));
        });
    }

    void leavingTripsRedraws()
    {
        ConsoleStation st;
        st.plan(1);
        st.withConsole([&](ShipmentConsole& c) {
            st.moveTo(c, 0, ShipmentConsole::ColTrips);
            // Stored while the cursor stands in the trip-count cell, so the list still has one row
            // until the cursor leaves that column.
            st.plan(2);
            st.moveTo(c, 0, ShipmentConsole::ColTemperature);
            // Waits through the event loop, so the redraw may come after the cell change has
            // finished. The total then covers both plans, 2 x 100.00.
            QTRY_COMPARE(c.planModel()->rowCount(), 2);
            QCOMPARE(c.totalBox(1)->text(), QString("200.00"));
        });
    }

    void panelByKind_data()
    {
        QTest::addColumn<int>("jepum_jong");
        QTest::addColumn<QString>("label30");
        QTest::addColumn<QString>("text9Mask");
        QTest::addColumn<QString>("label20");
        QTest::addColumn<QString>("text12Mask");
        QTest::addColumn<int>("text6");
        QTest::addColumn<bool>("readings");
        // Kind 1 weighs, so label, mask and reading boxes are for tare and temperature. Kind 2
        // uses the same boxes for a received amount and a volume, starts text 6 at 2 and hides the
        // readings.
        QTest::newRow("asphalt") << 1 << "공차" << "99.99" << "온도" << "999" << 0 << true;
        QTest::newRow("aggregate") << 2 << "수금액" << "999,999" << "루베" << "99.9" << 2 << false;
    }
    void panelByKind()
    {
        QFETCH(int, jepum_jong);
        QFETCH(QString, label30);
        QFETCH(QString, text9Mask);
        QFETCH(QString, label20);
        QFETCH(QString, text12Mask);
        QFETCH(int, text6);
        QFETCH(bool, readings);
        ConsoleStation st;
        st.ctx->state.jepum_jong = jepum_jong;
        st.withConsole([&](ShipmentConsole& c) {
            // isVisible() is true only if all the parents are shown too, so without this the scale
            // box would count as hidden for both kinds.
            c.show();
            QList<shipment::IssuePanelSettings> applied;
            QObject::connect(&c, &ShipmentConsole::panelSettingsApplied, &c,
                             [&](const shipment::IssuePanelSettings& p) { applied.append(p); });
            // Opening has already applied the settings once, before the signal was connected. The
            // rebuild applies them again, exactly once.
            st.ctx->rodod->그리드_ini();
            QCOMPARE(applied.size(), 1);
            QCOMPARE(applied[0].label30, label30);
            QCOMPARE(applied[0].text9Mask, text9Mask);
            QCOMPARE(applied[0].label20, label20);
            QCOMPARE(applied[0].text12Mask, text12Mask);
            QCOMPARE(applied[0].text6Value, text6);
            QCOMPARE(c.findChild<QLineEdit*>(shipment::kPanelScaleBox)->isVisible(), readings);
            QCOMPARE(st.ctx->rodod->Text88(), QString("0.00"));
        });
    }

    // The console opens at (vleft, vtop) fitted to its screen, small enough for
    // 1366×768, and the calendar opens over it without growing it.
    void placeAndFit()
    {
        ConsoleStation st;
        // The sums give 260 and 165, the corner used for the expected rectangle below.
        st.ctx->state.vleft = 240 + 20;
        st.ctx->state.vtop = 155 + 10;
        st.plan(1);
        st.withConsole([&](ShipmentConsole& c) {
            const QSize least = c.minimumSizeHint();
            // 738 is 30 less than the height of 768. The message prints the actual size, so a
            // failure shows how much the layout has grown.
            QVERIFY2(least.width() <= 1366 && least.height() <= 738,
                     qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
            c.show();
            const QRect avail = c.screen()->availableGeometry();
            // The expected corner is worked out with the same fitting function and the screen at
            // hand, so the test holds on a small screen where the window has to be moved.
            QCOMPARE(c.frameGeometry().topLeft(),
                     ui::fittedInto(QRect(QPoint(260, 165), c.frameGeometry().size()), avail).topLeft());
            QCOMPARE(c.font().family(), QString("새굴림"));
            QVERIFY(!c.findChild<QToolButton*>("exit"));
            const QSize before = c.size();
            c.findChild<masterdata::StartDateContainer*>()->clickButton();
            QVERIFY(c.calendar()->isVisible());
            // Lets pending layout work run first; a console that grew because of the calendar
            // would otherwise do so only after the comparison.
            QCoreApplication::processEvents();
            QCOMPARE(c.size(), before);
        });
    }

    // Another working date: the list and the panel follow it, and the console says so.
    void workingDateChange()
    {
        ConsoleStation st;
        st.plan(1, {{"saho", "오늘거래처"}});
        st.plan(7, {{"date", QDate(2026, 12, 25)}, {"saho", "어제거래처"}});
        st.withConsole([&](ShipmentConsole& c) {
            auto* panel = c.issuePanelArea()->findChild<shipment::IssuePanel*>();
            QCOMPARE(panel->control().model().Text8, 1);
            // Asked relative to the console because the console itself isn't shown in this test;
            // plain isVisible() would be false in any case.
            QVERIFY(!c.dateNotice()->isVisibleTo(&c));
            auto* date = c.findChild<masterdata::StartDateContainer*>();
            date->clickButton();
            // The day before the station's working day. One click must change the list, the
            // panel's plan and its client name together, so that a load can't be issued to a plan
            // of the day left behind.
            date->clickDay(QDate(2026, 12, 25));
            QCOMPARE(st.column(c, ShipmentConsole::ColNo), QStringList{"7"});
            QCOMPARE(panel->control().model().Text8, 7);
            QCOMPARE(panel->control().model().Text19, QString("어제거래처"));
            QCOMPARE(panel->control().model().plan->date, QDate(2026, 12, 25));
            QVERIFY(c.dateNotice()->isVisibleTo(&c));
            QVERIFY(c.dateNotice()->text().contains(u"2026.12.25"));
            QVERIFY(c.windowTitle().contains(u"2026.12.25"));
            date->clickButton();
            // Back on the original day, the notice disappears and plan 1 returns to the panel.
            date->clickDay(QDate(2026, 12, 26));
            QVERIFY(!c.dateNotice()->isVisibleTo(&c));
            QCOMPARE(panel->control().model().Text8, 1);
        });
    }

    // A planned quantity typed with a group separator is stored whole.
    void groupedQuantityStoredWhole()
    {
        ConsoleStation st;
        st.ctx->state._법인코드 = "179";
        st.withConsole([&](ShipmentConsole& c) {
            auto* entry = c.findChild<shipment::PlanEntryPage*>();
            c.choosePage(ShipmentConsole::EntryPage);
            entry->거래처코드->setText("A001");
            entry->거래처명->setText("한국건설");
            entry->현장코드->setText("001");
            entry->현장명->setText("시청현장");
            entry->예정량->setFocus();
            entry->예정량->clear();
            // Typed key by key, so the text passes through the box's own input rules; setText
            // would go round them.
            QTest::keyClicks(entry->예정량, "1,000");
            QCOMPARE(entry->예정량->text(), QString("1,000"));
            st.prompter.yes();
            entry->registerButton->click();
            // Reading only up to the separator would store 1. The remainder of a new plan equals
            // its planned quantity, so both columns show 1000.
            QCOMPARE(st.value("select ye || '|' || jan from yejung"), QString("1000|1000"));
        });
    }

    // The three lists after a selection, an issue and a deletion; 차번호 finds a car of the day.
    void summaryLists()
    {
        ConsoleStation st;
        waybill::registerPrograms(*st.ctx);
        st.ctx->state._법인코드 = "179";
        st.plan(1);
        st.plan(2);
        // Only car 1234 is registered. Car 5678 appears in loads without a master record, which
        // matters for the issue further down.
        st.car("1234", "김기사", "12.30", "경기12가3456");
        const QVariantMap place{{"saho", "한국건설"}, {"hyun", "시청현장"}};
        // Adds the same client and site to each load, so the calls list only what differs. The map
        // is taken by value and can be extended here.
        auto load = [&](QVariantMap v) {
            v.insert(place);
            st.waybill(v);
        };
        load({{"code", 1}, {"cono", 1}, {"cno", "1234"}, {"name", "김기사"}, {"lube", "10.00"}, {"time", "0800"}});
        load({{"code", 1}, {"cono", 2}, {"cno", "5678"}, {"name", "이기사"}, {"lube", "12.00"}, {"time", "0810"}});
        load({{"code", 2}, {"cono", 3}, {"cno", "1234"}, {"name", "김기사"}, {"lube", "11.00"}, {"time", "0820"}});
        st.withConsole([&](ShipmentConsole& c) {
            c.show();
            auto* lists = c.summaryArea()->findChild<shipment::SummaryLists*>();
            auto* vehicles = c.vehicleArea()->findChild<shipment::VehiclePages*>();
            // Turns each row into one string with its trimmed cells joined by bars, so a whole
            // list can be compared at once.
            auto rows = [](QTableView* v) {
                QStringList out;
                for (int r = 0; r < v->model()->rowCount(); ++r) {
                    QStringList cells;
                    for (int k = 0; k < v->model()->columnCount(); ++k) cells << v->model()->index(r, k).data().toString().trimmed();
                    out << cells.join(u'|');
                }
                return out;
            };
            // Opening selects plan 1: its loads with the running total; the vehicles of the day.
            QCOMPARE(rows(lists->Grid1), (QStringList{"한국건설|시청현장|1|1234|08:00|10.00|10.00",
                                                      "한국건설|시청현장|2|5678|08:10|12.00|22.00"}));
            // Grouped by car over all plans of the day: 1234 has 10.00 on plan 1 and 11.00 on plan
            // 2, together 21.00 in two trips, with the time of its first one.
            QCOMPARE(rows(lists->Grid2), (QStringList{"1234|김기사|08:00|21.00|2", "5678|이기사|08:10|12.00|1"}));
            st.moveTo(c, 1, 1);
            QCOMPARE(rows(lists->Grid1), QStringList{"한국건설|시청현장|1|1234|08:20|11.00|11.00"});

            // 차번호 1234 finds the car among the day's vehicles and lists its loads.
            // (The selection has put its first load's car there; the operator types over it.)
            QCOMPARE(vehicles->차번호->text(), QString("1234"));
            vehicles->차번호->clear();
            // Two digits are enough: 34 finds 1234, and the box is filled up to the full number.
            QTest::keyClicks(vehicles->차번호, "34");
            // Typing alone doesn't end the editing, so the signal that starts the search is sent
            // by hand.
            emit vehicles->차번호->editingFinished();
            QCOMPARE(vehicles->차번호->text(), QString("1234"));
            QCOMPARE(vehicles->기사이름->text(), QString("김기사"));
            // The list goes by car and not by plan: one load of 1234 is on each plan.
            QCOMPARE(lists->Grid3->model()->rowCount(), 2);

            // An issue on plan 2 shows in its list and in the vehicles of the day.
            auto* panel = c.issuePanelArea()->findChild<shipment::IssuePanel*>();
            panel->control().model().Text22 = "5678";
            // 900 with two decimal places, which is the 9.00 in the vehicle list below.
            panel->control().model().Text7 = Decimal(900, 2);
            st.prompter.yes();
            QTest::keyClick(panel->box("Text23"), Qt::Key_Return);
            QCOMPARE(lists->Grid1->model()->rowCount(), 2);
            // Car 5678 is not registered, so the new load has no driver: a row of its own.
            QCOMPARE(rows(lists->Grid2), (QStringList{"1234|김기사|08:00|21.00|2", "5678|이기사|08:10|12.00|1",
                                                      "5678||09:00|9.00|1"}));

            // Deleting plan 2: its list is empty, and so is 차번호.
            c.cellRightClicked(ShipmentConsole::ColNo);
            // Two answers for a plan that has loads by now; in currentPlanKept a plan without
            // loads is deleted with one.
            st.prompter.yes().yes();
            c.findChild<shipment::PlanStatusGroup*>()->Commandgroup2[4]->click();
            QCOMPARE(lists->Grid1->model()->rowCount(), 0);
            QCOMPARE(vehicles->차번호->text(), QString());
        });
    }

    // Choosing a vehicle in the list fills the panel; a driver name typed in the list is stored.
    void vehicleList()
    {
        ConsoleStation st;
        st.plan(1);
        // Car numbers are stored padded with blanks on the left to four positions, so the SQL
        // further down needs the blanks as well, while the panel's text is trimmed before
        // comparing.
        st.car("  12", "김기사", "12.30", "경기12가3456");
        st.car("  34", "이기사", "10.00", "");
        st.withConsole([&](ShipmentConsole& c) {
            c.show();
            auto* panel = c.issuePanelArea()->findChild<shipment::IssuePanel*>();
            auto* vehicles = c.vehicleArea()->findChild<shipment::VehiclePages*>();
            QAbstractItemModel* m = vehicles->list->model();
            vehicles->list->setCurrentIndex(m->index(1, 1));
            QCOMPARE(panel->box("Text22")->text().trimmed(), QString("34"));
            QCOMPARE(panel->box("Text10")->text(), QString("이기사"));
            QCOMPARE(panel->box("Text9")->text(), QString("10.00"));
            // A six-syllable name typed over the driver is stored cut to its ten positions.
            QVERIFY(m->setData(m->index(1, 1), QStringLiteral("가나다라마바")));
            // Moving to another column of the same row makes the form take over the edited name,
            // which the save button then stores.
            vehicles->list->setCurrentIndex(m->index(1, 2));
            QCOMPARE(vehicles->기사명->text(), QString("가나다라마바"));
            st.prompter.yes();
            vehicles->Command4->click();
            QCOMPARE(st.prompter.texts().last(), QString("수정 완료!"));
            QCOMPARE(st.value("select name from car where cno = '  34'"), QString("가나다라마"));
            // The other car is untouched: the update applies to the chosen number only.
            QCOMPARE(st.value("select name from car where cno = '  12'"), QString("김기사"));
        });
    }

    // The console's own readings follow the scale: the weighing dialogs read 25.14.
    void consoleReadings()
    {
        ConsoleStation st;
        st.withConsole([&](ShipmentConsole& c) {
            auto* panel = c.issuePanelArea()->findChild<shipment::IssuePanel*>();
            // The scale sends kilograms with leading zeros: 0025140 is 25140 kg, shown as 25.14
            // tonnes.
            panel->links().scaleReceived(QStringLiteral("ST,GS,+0025140Kg"));
            // The reading is framed by the control characters 2 and 3, and the 165 is cut out of
            // the middle. The x after \x02 isn't a hexadecimal digit, so the escape ends there.
            panel->links().thermometerReceived(QStringLiteral("\x02xx165xxxxxxx\x03"));
            QCOMPARE(st.ctx->rodod->Text88(), QString("25.14"));
            QCOMPARE(st.ctx->rodod->Text99(), QString("165"));
            QCOMPARE(panel->box(shipment::kPanelScaleBox)->text(), QString("25.14"));
            // The console and the panel each have a scale box. Both were checked above, and this
            // makes sure that they are two widgets and not one found twice.
            QVERIFY(c.findChild<QLineEdit*>("Text88") != panel->box(shipment::kPanelScaleBox));
        });
    }

    void dayTotalsShown()
    {
        ConsoleStation st;
        // With this setting the shipped total is worked out and kept in its box, but the box stays
        // hidden, as checked further down.
        st.ctx->state.bpan = "0";
        st.plan(1, {{"ye", "120.5"}});
        st.waybill({{"cono", 1}, {"code", 1}, {"lube", "20.25"}, {"cno", "1111"}, {"time", "0800"}});
        // A load with chek 1 doesn't count: the shipped total is 20.25 and not 29.25, the
        // remainder is 120.50 - 20.25 = 100.25, and the count stays at 1.
        st.waybill({{"cono", 2}, {"code", 1}, {"lube", "9"}, {"chek", 1}, {"cno", "1111"}, {"time", "0900"}});
        st.withConsole([&](ShipmentConsole& c) {
            c.show();
            QCOMPARE(c.totalBox(1)->text(), QString("120.50"));
            QCOMPARE(c.totalBox(2)->text(), QString("20.25"));
            QCOMPARE(c.totalBox(3)->text(), QString("100.25"));
            QCOMPARE(c.totalBox(4)->text(), QString("1"));
            QVERIFY(!c.totalBox(2)->isVisible());
            // Another screen's change shows at the next redraw through rodod.
            st.waybill({{"cono", 3}, {"code", 1}, {"lube", "10"}, {"cno", "2222"}, {"time", "1000"}});
            st.ctx->rodod->tot_yejung();
            QCOMPARE(c.totalBox(4)->text(), QString("2"));
            // A failed read keeps the figures and says so.
            st.ctx->sql().execute(st.ctx->state.nhnd1, "drop table songjang", QVariantMap{});
            st.ctx->rodod->tot_yejung();
            QCOMPARE(c.totalBox(4)->text(), QString("2"));
            QCOMPARE(st.ctx->rodod->Text27(), shipment::kDayReadFailed);
            QCOMPARE(c.planModel()->rowCount(), 1);
        });
    }

    // A plan listed in the console, a load issued against it, its waybill printed to PDF.
    void issueEndToEnd()
    {
        ConsoleStation st;
        QTemporaryDir pdfs;
        // The device settings are written and closed before the console opens, so they are
        // complete on disk when the report printer needs them. The report printer is given as a
        // folder, and the report arrives there as a PDF.
        QFile ini(st.ctx->folder.resolve(u"devices.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[printer]\nreports=%1\n").arg(pdfs.path()).toUtf8());
        ini.close();
        // Sets the real printing, so the test covers the way to the finished file.
        st.ctx->printReport = shipment::reportPrinter();
        waybill::registerPrograms(*st.ctx);
        st.product("0101", "밀입도", "13mm", "AP-3", "석회석분");
        st.plan(1, {{"saho", "한국건설"}, {"hyun", "시청현장"}});
        st.plan(2, {{"saho", "대한토건"}, {"hyun", "외곽현장"}});
        st.load({{"code", 2}, {"saho", "대한토건"}, {"hyun", "외곽현장"}, {"cno", "5678"}, {"s_lube", "14.20"}});
        st.withConsole([&](ShipmentConsole& c) {
            st.moveTo(c, 1, 1);
            const shipment::PlanKey k = c.selection().key;
            QCOMPARE(k.code, 2);
            // Runs the issue program directly with the plan's full key as text. All five parts are
            // needed because a number alone isn't unique across days, kinds and entities.
            const QVariant r = st.ctx->programs.run(
                keys::unitOneIssue, *st.ctx,
                {k.date.toString("yyyy.MM.dd"), QString::number(k.hon), QString::number(k.code), k.법인코드, k.공장코드});
            // An invalid result means that the program didn't run through.
            QVERIFY(r.isValid());
            st.ctx->rodod->tot_yejung();
            // Only plan 2 gains the 14.20; plan 1 must stay at 0.00.
            QCOMPARE(st.column(c, ShipmentConsole::ColShipped), (QStringList{"0.00", "14.20"}));
        });
        // Read after the console has closed. The database gives the number without its trailing
        // zero, hence 14.2 here and 14.20 in the list.
        QCOMPARE(st.value("select code || ' ' || cno || ' ' || lube from songjang"), QString("2 5678 14.2"));
        const QStringList files = QDir(pdfs.path()).entryList({"*.pdf"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString text = testsupport::squeezed(testsupport::pdfText(QDir(pdfs.path()).filePath(files[0])));
        QVERIFY2(text.contains("대한토건"), qPrintable(text));
        QVERIFY2(text.contains("14.20") || text.contains("14.2"), qPrintable(text));
    }

    void screenshot()
    {
        ConsoleStation st;
        const char* clients[] = {"한국건설", "대한토건", "서울도로", "동부산업", "남해개발", "중앙건설"};
        // The index i % 6 uses each client twice. Plans 5 and 10 are finished, 4, 8 and 12 are
        // waiting and the rest are plain, so all row colours appear. Shipped and remaining add up
        // to 100: plan 12 has 36 and 64.
        for (int i = 1; i <= 12; ++i)
            st.plan(i, {{"saho", clients[i % 6]}, {"hyun", QStringLiteral("현장 %1").arg(i)},
                        {"bhap", shipment::productText("밀입도", "13mm", "AP-3", "석회석분")},
                        {"sta_time", i % 5 == 0 ? "2" : (i % 4 == 0 ? "1" : "")},
                        {"ch", QString::number(i * 3)}, {"jan", QString::number(100 - i * 3)}, {"nuge", i % 4},
                        {"sc", 160}, {"h_tel", "010-1234-5678"}});
        st.withConsole([&](ShipmentConsole& c) {
            c.resize(1280, 760);
            c.show();
            QVERIFY(QTest::qWaitForWindowExposed(&c));
            // Row 2 is plan 3, a plain row, so the selection colour shows beside the status
            // colours.
            st.moveTo(c, 2, 1);
            const QString path = QStringLiteral(TEST_BUILD_DIR "/shipment_console.png");
            // The picture is for looking at and isn't compared with anything; the test fails only
            // if it can't be saved.
            QVERIFY(c.grab().save(path));
        });
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ConsoleTest)
#include "tst_console.moc"

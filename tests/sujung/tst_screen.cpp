// The waybill management list on screen, offscreen: what it shows, its keys in the
// first column, the header marking, the returned-load panel and the quit button.
#include "ListFixture.h"

#include "support/GridCells.h"
#include "waybill/screens/WaybillListScreen.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace waybill;

namespace {

// Opens the list through the registry and runs `script` on it while it is "modal".
void runList(ListStation& st, const std::function<void(WaybillListScreen&)>& script)
{
    // The registry can open the list by key only once its screens are registered on this station's
    // context.
    registerWaybillListScreens(st.ctx->screens);
    bool ran = false;
    // The handler has to be in place before open, because the script runs inside that call. A
    // failed check in a script returns from the script alone, so the lines after runList still
    // run.
    st.modals.on("Sujung_name", [&](QObject& w) {
        auto* screen = qobject_cast<WaybillListScreen*>(&w);
        // A widget of another type leaves ran false, so the check after open fails instead of the
        // test passing with its script never run.
        if (!screen) return 0;
        ran = true;
        screen->show();
        script(*screen);
        return 0;
    });
    QVERIFY(st.ctx->screens.open(keys::waybillList, *st.ctx));
    QVERIFY(ran);
}

// The event goes straight to the given widget, so each call decides whether the grid or the reason
// box handles the key.
void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

}  // namespace

// Each test builds its own ListStation, so edits, queued answers and state flags do not carry over
// from one test to the next.
class WaybillListScreenTest : public QObject {
    Q_OBJECT

private slots:
    void shows()
    {
        ListStation st;
        st.seed();
        runList(st, [&](WaybillListScreen& s) {
            QTableView* g = s.grid();
            gridcells::test(g);
            QCOMPARE(s.windowTitle(), QString("송장관리"));
            QVERIFY(!(s.windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(gridcells::columns(g), 17);
            QStringList headers;
            for (int c = 0; c < 17; ++c) headers << gridcells::header(g, c);
            QCOMPARE(headers, (QStringList{"송장No", "예정No", "거래처No", "거래처명", "현장No", "현장명", "배합No", "배합명",
                                           "출하량", "출하누계", "시간", "차번", "기사명", "대수", "온도", "구 분", "비 고"}));
            // The two code columns stay in the model at a width of one pixel, so they still count
            // towards the 17 and keep their column numbers.
            QCOMPARE(g->columnWidth(ColScode), 1);
            QCOMPARE(g->columnWidth(ColHcode), 1);
            QCOMPARE(g->toolTip(), QString("헤더를 클릭하면 그 순으로 정렬됩니다."));
            QCOMPARE(gridcells::rows(g), 4);
            // The last row is current, in the first column, on cyan.
            QCOMPARE(gridcells::currentRow(g), 3);
            QCOMPARE(g->currentIndex().column(), 0);
            QCOMPARE(gridcells::cell(g, 3, ColCono), QString("8"));
            QCOMPARE(gridcells::cell(g, 3, ColLube), QString("12.00"));
            QCOMPARE(gridcells::cell(g, 3, ColTime), QString("0930"));
            QCOMPARE(g->model()->index(3, ColSaho).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));
            QCOMPARE(g->model()->index(0, ColSaho).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
            bool label = false;
            for (QLabel* l : s.findChildren<QLabel*>()) label |= l->text() == "제목을 마우스로 찍으면 그 순서데로 정렬 됩니다!!!";
            QVERIFY(label);
            QVERIFY(s.button("회차(F2)")->isVisible());
            QCOMPARE(s.quitButton()->toolTip(), QString("출하관리 프로그램을 끝냄니다."));
            QCOMPARE(s.showDeletedSwitch()->text(), QString("삭제미표시"));

            // Esc does not close the list.
            key(g, Qt::Key_Escape);
            QVERIFY(s.isVisible());

            // Switching deleted waybills on takes the list from 4 rows to 6, so two of the seeded
            // ones are hidden at first.
            s.showDeletedSwitch()->click();
            QCOMPARE(s.showDeletedSwitch()->text(), QString("삭제표시"));
            QCOMPARE(gridcells::rows(g), 6);
            QCOMPARE(st.ctx->state.삭제표시, 1);
            s.quitButton()->click();
            QVERIFY(!s.isVisible());
        });
        // Read after the list has closed: the flag must not stay set once the screen is gone.
        QVERIFY(!st.ctx->state.binsong1);
    }

    // The other kind's last column is the collected amount; the status edition has no 회차.
    void otherKindOnStatusEdition()
    {
        ListStation st(2);
        st.ctx->state.ch_nolo = "NOLO";
        st.seed();
        runList(st, [&](WaybillListScreen& s) {
            QCOMPARE(gridcells::cell(s.grid(), 0, ColRemark), QString("123,456"));
            QVERIFY(!s.button("회차(F2)")->isVisible());
            // The key is tried separately from the button, since a hidden button alone does not
            // show that its shortcut is off too.
            key(s.grid(), Qt::Key_F2);
            QVERIFY(!s.reasonPanel()->isVisible());
            s.quitButton()->click();
        });
    }

    // Del acts in the first column only; the header click sorts and marks.
    void keysAndHeaders()
    {
        ListStation st;
        st.seed();
        runList(st, [&](WaybillListScreen& s) {
            QTableView* g = s.grid();
            // Same row as the real delete below but another column; an empty prompter shows that
            // the key did not even reach the question.
            g->setCurrentIndex(g->model()->index(1, ColSaho));
            key(g, Qt::Key_Delete);
            QVERIFY(st.prompter.shown().isEmpty());
            g->setCurrentIndex(g->model()->index(1, 0));  // 7/179
            // The answer is queued before the key press because the question is asked while the
            // key event is handled.
            st.prompter.yes();
            key(g, Qt::Key_Delete);
            // The status joins the mark, its word and the remark with bars, so a delete turns the
            // mark to 1 and leaves the remark empty.
            QCOMPARE(st.status(7), QString("1|삭제|"));
            QCOMPARE(gridcells::rows(g), 3);
            QCOMPARE(gridcells::cell(g, gridcells::currentRow(g), ColCono), QString("7"));  // 200's waybill 7 follows
            QCOMPARE(g->currentIndex().column(), 0);

            // Calling the header's signal directly runs the sort without working out mouse
            // positions. The earliest time, 0800, comes to the top and its row becomes current.
            g->horizontalHeader()->sectionClicked(ColTime);
            QCOMPARE(gridcells::cell(g, 0, ColTime), QString("0800"));
            QCOMPARE(gridcells::currentRow(g), 0);
            QCOMPARE(g->model()->headerData(ColTime, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            // Row 1 is read because row 0 is now current, and the current row has its own cyan
            // background.
            QCOMPARE(g->model()->index(1, ColTime).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
            g->horizontalHeader()->sectionClicked(ColCno);
            QCOMPARE(g->model()->headerData(ColTime, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

            // F3 reissues the current waybill.
            st.prompter.yes();
            key(g, Qt::Key_F3);
            QCOMPARE(st.prints.size(), 1);
            QCOMPARE(st.prints[0].layout, QString("print\\SONG30"));
            s.quitButton()->click();
        });
    }

    // F2 opens the reason panel with the waybill's remark; Esc cancels, Enter records.
    void reasonPanel()
    {
        ListStation st;
        st.seed();
        // The result is the number of rows changed; 1 confirms that the old remark is really there
        // before the panel is opened.
        QCOMPARE(st.shipment("update songjang set remk = '예전 사유' where cono = 8"), 1);
        runList(st, [&](WaybillListScreen& s) {
            QTableView* g = s.grid();
            // No row is selected first: the list opens on its last row, which is waybill 8.
            key(g, Qt::Key_F2);
            QVERIFY(s.reasonPanel()->isVisible());
            QCOMPARE(s.reasonBox()->text(), QString("예전 사유"));
            key(s.reasonBox(), Qt::Key_Escape);
            QVERIFY(!s.reasonPanel()->isVisible());
            QVERIFY(s.isVisible());
            QCOMPARE(st.status(8), QString("0||예전 사유"));

            s.button("회차(F2)")->click();
            // setText replaces the old remark, and the outer blanks check trimming: they are gone
            // from the stored reason while the inner one stays.
            s.reasonBox()->setText(" 타설 불가 ");
            key(s.reasonBox(), Qt::Key_Return);
            QVERIFY(!s.reasonPanel()->isVisible());
            QCOMPARE(st.status(8), QString("1|회차|타설 불가"));
            // A returned load takes mark 1 as a deleted one does, so it leaves the default view
            // and 4 rows become 3.
            QCOMPARE(gridcells::rows(g), 3);
            s.quitButton()->click();
        });
    }

    // The corrected-issue button opens the single-waybill form by name.
    void correctedIssueButton()
    {
        ListStation st;
        st.seed();
        runList(st, [&](WaybillListScreen& s) {
            st.prompter.yes();
            s.button("수정발행(F4)")->click();
            QCOMPARE(st.forms.size(), 1);
            QCOMPARE(st.forms[0].bufferCono, QString("8"));
            QCOMPARE(gridcells::cell(s.grid(), gridcells::currentRow(s.grid()), ColChekCont), QString("수정"));
            s.quitButton()->click();
        });
        // The flag must be back to 0 once the list has closed.
        QCOMPARE(st.ctx->state.수정발행, 0);
    }

    // A right click on the corrected-issue button starts the layout upkeep with its warning.
    void rightClickStartsUpkeep()
    {
        ListStation st;
        runList(st, [&](WaybillListScreen& s) {
            QPushButton* b = s.button("수정발행(F4)");
            QCOMPARE(b->contextMenuPolicy(), Qt::CustomContextMenu);
            st.prompter.no();
            // Qt sends this signal on a right click only under the custom policy, which is why the
            // policy is checked first and the signal then emitted by hand.
            emit b->customContextMenuRequested(QPoint(2, 2));
            QCOMPARE(st.prompter.last().title, QString("송장 내용 수정"));
            // After the answer no, the list is still the one modal screen that has run.
            QVERIFY(st.modals.ran() == QStringList{"Sujung_name"});
            s.quitButton()->click();
        });
    }
};

QTEST_MAIN(WaybillListScreenTest)
#include "tst_screen.moc"

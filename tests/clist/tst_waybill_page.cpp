// The console's waybill page on screen: the grid and its filters, highlight and
// header marks, the boxes, keys and buttons, the searches, and the page in the console.
#include "ListFixture.h"

#include "context/RegistryKeys.h"
#include "masterdata/screens/PickListDialog.h"
#include "masterdata/screens/RegisterScreens.h"
#include "platform/ui/CursorTableModel.h"
#include "shell/WorkMenu.h"
#include "shipment/screens/ShipmentConsole.h"
#include "shipment/screens/ShipmentScreens.h"
#include "waybill/Programs.h"
#include "waybill/screens/ConsoleWaybillPage.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace waybill;

namespace {

// Builds the page over the context that ListStation provides and gives the tests short ways to
// read and drive it. The page is a member of the derived struct, so it is destroyed before the
// base part, while the context it refers to still exists.
struct PageStation : ListStation {
    std::unique_ptr<ConsoleWaybillPage> page;

    // The base constructor runs first, so ctx is ready when the page takes a reference to it. The
    // explicit grid1_ini() fills the grid, and each test starts from that first fill.
    explicit PageStation(bool withWaybills = true) : ListStation(withWaybills)
    {
        page = std::make_unique<ConsoleWaybillPage>(*ctx);
        page->grid1_ini();
    }
    ui::CursorTableModel& model() { return *page->model(); }
    QStringList column(int c)
    {
        // Reads the texts in the order the rows are shown, so one comparison checks both which
        // rows are listed and how they are sorted.
        QStringList out;
        for (int r = 0; r < model().rowCount(); ++r) out << model().index(r, c).data().toString();
        return out;
    }
    // Column 1 stands for the whole row. If the model gave no background, the result would be an
    // invalid colour equal to neither constant below, so plain rows have to report white
    // explicitly.
    QColor background(int row) { return model().index(row, 1).data(Qt::BackgroundRole).value<QColor>(); }
    QColor header(int c) { return model().headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(); }
    QString box(const char* name) { return page->box(QString::fromUtf8(name))->text(); }
    void key(int k)
    {
        // sendEvent() delivers straight to the grid and returns once the key is handled. No focus
        // or visible window is needed, and results can be checked on the next line.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(page->grid(), &press);
    }
    // The row is a position in the current order, so the same number can mean another waybill
    // after a filter or a header click.
    void moveTo(int row, int col = 0) { page->grid()->setCurrentIndex(model().index(row, col)); }
    void enter(const char* name, const QString& text)
    {
        // setText() does not emit returnPressed(), so the search needs the signal sent by hand
        // once the text is in place.
        QLineEdit* e = page->box(QString::fromUtf8(name));
        e->setText(text);
        emit e->returnPressed();
    }
};

const QColor kCyan(0, 255, 255);
const QColor kWhite(255, 255, 255);

}  // namespace

// Each slot builds its own station, so no slot depends on rows, flags or scripted answers left by
// another.
class WaybillPageTest : public QObject {
    Q_OBJECT

private slots:
    void listAndFilters()
    {
        PageStation st;
        QCOMPARE(st.model().columnCount(), 17);
        QCOMPARE(st.model().headerData(0, Qt::Horizontal).toString(), QString("대수"));
        QCOMPARE(st.model().headerData(16, Qt::Horizontal).toString(), QString("비 고"));
        // The column stays in the model at one pixel wide, so the indexes of the columns after it
        // do not shift.
        QCOMPARE(st.page->grid()->columnWidth(2), 1);
        QCOMPARE(st.page->grid()->toolTip(), QString("헤더를 클릭하면 그 순으로 정렬됩니다."));
        // Column 13 holds the waybill number and identifies the rows throughout these tests.
        // Number 2 is absent because it is a deleted waybill, which the first filter step below
        // brings back.
        QCOMPARE(st.column(13), (QStringList{"1", "3", "5"}));
        // The last row is current, highlighted, and in the boxes.
        QCOMPARE(st.page->grid()->currentIndex().row(), 2);
        QCOMPARE(st.page->grid()->currentIndex().column(), 0);
        QCOMPARE(st.background(2), kCyan);
        QCOMPARE(st.background(0), kWhite);
        QCOMPARE(st.box("송장번호"), QString("5"));
        QCOMPARE(st.box("시간"), QString("1100"));
        // isHidden() reports the box's own hidden flag. isVisible() would also depend on the
        // parent, and the fixture does not show the page.
        QVERIFY(st.page->box("구분")->isHidden());
        QVERIFY(st.page->box("비고")->isHidden());

        QCheckBox* c3 = st.page->check3();
        QCheckBox* c4 = st.page->check4();
        QCOMPARE(c3->text(), QString("삭제미표시"));
        QVERIFY(!c3->isChecked());
        QCOMPARE(c4->text(), QString("예정별송장조회"));
        QVERIFY(c4->isChecked());
        // The steps build on each other, so their order matters. Showing deleted rows adds 2,
        // listing every plan gives seven rows in which number 1 occurs three times, and the last
        // two clicks undo these in turn, ending at the initial 1, 3, 5.
        const struct {
            QCheckBox* box;
            const char* caption;
            QStringList numbers;
        } steps[] = {
            {c3, "삭제표시", {"2", "1", "3", "5"}},
            {c4, "전체송장조회", {"1", "2", "1", "1", "4", "3", "5"}},
            {c4, "거래처별송장조회", {"2", "1", "3", "5"}},
            {c3, "삭제미표시", {"1", "3", "5"}},
        };
        for (const auto& step : steps) {
            step.box->click();
            QCOMPARE(step.box->text(), QString::fromUtf8(step.caption));
            QCOMPARE(st.column(13), step.numbers);
            // Each refill makes the last row current again: row 3 after the first step, row 6
            // after the second.
            QCOMPARE(st.background(int(step.numbers.size()) - 1), kCyan);
        }
        // Two clicks on each box leave both flags at 1, which means deleted rows hidden and only
        // the selected plan's waybills listed.
        QCOMPARE(st.ctx->state.del_chk, 1);
        QCOMPARE(st.ctx->state.code_chk, 1);
    }

    void remarksColumnOfOtherKinds()
    {
        PageStation st;
        // The constructor has already filled the grid under the fixture's own setting. The state
        // must change first, then the plan list is read again and the grid refilled, or column 16
        // would still show the earlier content.
        st.ctx->state.jepum_jong = 2;
        QCOMPARE(shipment::readPlanList(*st.ctx), 1);
        st.page->grid1_ini();
        QCOMPARE(st.column(16), QStringList{"1,200"});
    }

    void emptyDay()
    {
        PageStation st(false);
        QCOMPARE(st.model().rowCount(), 0);
        // With no row to show, the boxes take fixed starting values: 160 here, 0 for the number
        // and an empty client name.
        QCOMPARE(st.box("온도"), QString("160"));
        QCOMPARE(st.box("송장번호"), QString("0"));
        QCOMPARE(st.box("거래처명"), QString());
        // Keys and buttons on an empty list ask nothing.
        st.key(Qt::Key_Delete);
        st.page->button("Command3")->click();
        QVERIFY(st.prompter.shown().isEmpty());
    }

    void rowSelectionMovesHighlight()
    {
        PageStation st;
        // Column 3 shows that selection works by row, whichever cell is entered. Row 0 turns cyan
        // and fills the boxes, while row 2, highlighted by the fill, goes back to white.
        st.moveTo(0, 3);
        QCOMPARE(st.box("송장번호"), QString("1"));
        QCOMPARE(st.box("출하량"), QString("10.00"));
        QCOMPARE(st.background(0), kCyan);
        QCOMPARE(st.background(2), kWhite);
        // The selection also moves the list's own cursor, and the shared state must name that same
        // record.
        QCOMPARE(st.ctx->state.no_recno, st.list().recno());
    }

    void headerClicks()
    {
        PageStation st;
        st.page->check3()->click();  // B 08:00, A, C, D
        QHeaderView* h = st.page->grid()->horizontalHeader();
        QCOMPARE(st.header(0), QColor(255, 0, 0));
        st.moveTo(1);  // A
        // Sorting by this column puts A in row 0, so this step alone cannot tell a row that
        // follows its waybill from a jump to the top. The next click can: C goes from row 3 to row
        // 2 and stays current.
        emit h->sectionClicked(7);  // 차번
        QCOMPARE(st.column(13), (QStringList{"1", "5", "2", "3"}));
        QCOMPARE(st.page->grid()->currentIndex().row(), 0);
        QCOMPARE(st.header(7), QColor(255, 0, 0));
        QCOMPARE(st.header(0), QColor(0, 0, 0));
        st.moveTo(3);  // C
        emit h->sectionClicked(13);  // 송장No: the same waybill stays current
        QCOMPARE(st.column(13), (QStringList{"1", "2", "3", "5"}));
        QCOMPARE(st.page->grid()->currentIndex().row(), 2);
        QCOMPARE(st.box("송장번호"), QString("3"));
        QCOMPARE(st.background(2), kCyan);
        QCOMPARE(st.header(13), QColor(255, 0, 0));
        QCOMPARE(st.header(7), QColor(0, 0, 0));
        // This column is no sort key, so the red mark, the order and the current row all stay as
        // the previous click left them.
        emit h->sectionClicked(8);  // 출하량: nothing
        QCOMPARE(st.header(13), QColor(255, 0, 0));
        QCOMPARE(st.page->grid()->currentIndex().row(), 2);
        // A fill orders by time again and marks the first column.
        st.page->grid1_ini();
        QCOMPARE(st.column(13), (QStringList{"2", "1", "3", "5"}));
        QCOMPARE(st.header(0), QColor(255, 0, 0));
    }

    void keys()
    {
        PageStation st;
        st.car("1111", "김기사", "9.50", "");
        st.reread();
        st.moveTo(0, 5);
        st.key(Qt::Key_Delete);  // not in the first column: nothing
        for (int k : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6}) st.key(k);
        QVERIFY(st.prompter.shown().isEmpty());
        st.moveTo(0, 0);
        // The answer is queued before the key is sent, because the question is asked and answered
        // inside the key handling.
        st.prompter.yes();
        st.key(Qt::Key_F3);
        QCOMPARE(st.prints.size(), 1);
        QCOMPARE(st.prints[0].buffer.value("cono").toInt(), 1);
        QCOMPARE(st.box("송장번호"), QString("1"));
        st.prompter.yes();
        st.key(Qt::Key_Delete);
        // The flag before the bar is 1 for a deleted waybill and 0 for a live one. The row leaves
        // the grid at once because deleted rows are hidden.
        QCOMPARE(st.status(1), QString("1|삭제"));
        QCOMPARE(st.column(13), (QStringList{"3", "5"}));
        // Showing deleted rows gives the order 2, 1, 3, 5, which puts A in row 1.
        st.page->check3()->click();
        st.moveTo(1);  // A again, deleted now
        st.prompter.yes();
        st.key(Qt::Key_Insert);
        QCOMPARE(st.status(1), QString("0|복구"));
        QCOMPARE(st.box("송장번호"), QString("1"));
        // F3, Delete and Insert each had one yes queued, so nothing left over means that each of
        // them asked its question.
        QCOMPARE(st.prompter.pending(), 0);
    }

    void buttons()
    {
        PageStation st;
        st.moveTo(0);
        // Every question is refused, so the checks after the loop can require an unchanged status
        // and no print at all.
        const struct {
            const char* name;
            const char* caption;
            const char* question;
        } cases[] = {{"Command5", "삭제", "삭제 하시겠습니까?"}, {"Command6", "복구", "복구 하시겠습니까?"},
                     {"Command3", "재발행", "재발행 하시겠습니까?"}};
        for (const auto& c : cases) {
            QPushButton* b = st.page->button(c.name);
            QCOMPARE(b->text(), QString::fromUtf8(c.caption));
            st.prompter.no();
            b->click();
            QCOMPARE(st.prompter.last().text, QString::fromUtf8(c.question));
        }
        QCOMPARE(st.status(1), QString("0|"));
        QVERIFY(st.prints.isEmpty());
    }

    void runningTotalEdit()
    {
        PageStation st;
        // The total rises by the change in the load: 10 plus the difference of 5.5 gives 15.50.
        st.moveTo(0);  // A: load 10, total 10
        QLineEdit* load = st.page->box("출하량");
        load->setText("15.5");
        // setText() does not emit editingFinished(), so the signal is sent by hand, as leaving the
        // box would do.
        emit load->editingFinished();
        QCOMPARE(st.box("출하누계"), QString("15.50"));
    }

    void correction()
    {
        PageStation st;
        st.moveTo(0);
        // A full copy of the table lets the test prove that a refused correction writes nothing,
        // not even to another row.
        const QStringList before = st.dump("songjang");
        st.page->box("시간")->setText("99");
        st.page->button("Command2")->click();
        QCOMPARE(st.prompter.last().text, QString("시간 의 값이 올바르지 않습니다."));
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(st.dump("songjang"), before);
        // The refused text stays in the box, so the operator can correct it instead of typing it
        // again.
        QCOMPARE(st.box("시간"), QString("99"));

        st.page->box("시간")->setText("0915");
        st.page->box("기사명")->setText("최기사");
        st.prompter.yes();
        st.page->button("Command2")->click();
        QCOMPARE(st.prompter.last().text, QString("수정 완료!"));
        QCOMPARE(st.column(13), (QStringList{"1", "3", "5"}));
        // An ordinary fill selects the last row. After a correction the corrected waybill must
        // stay current, here in row 0, since 0915 still sorts it first.
        QCOMPARE(st.page->grid()->currentIndex().row(), 0);
        QCOMPARE(st.column(12).value(0), QString("최기사"));
        QCOMPARE(st.box("시간"), QString("0915"));
        QCOMPARE(st.background(0), kCyan);
    }

    void productAndVehicleSearch()
    {
        PageStation st;
        // The vehicle search opens a registered screen, so registration comes before the first
        // search.
        masterdata::registerRegisterScreens(st.ctx->screens);
        // Both names would match if the typed percent sign acted as an SQL wildcard, since 50%
        // would then cover 500재생 too. Exactly one option shows that the sign is taken literally.
        st.product("0102", "50%재생", "20", "AP", "석분");
        st.product("0103", "500재생", "20", "AP", "석분");
        st.prompter.answer(0);
        st.enter("규격명", "50%");
        QCOMPARE(st.prompter.last().options.size(), 1);
        QCOMPARE(st.box("규격코드"), QString("0102"));
        QCOMPARE(st.box("규격명"), shipment::productText("50%재생", "20", "AP", "석분"));

        // Both numbers contain 11. The handler takes row 1 and gets 2110, so the list is sorted by
        // number and not by the order of insertion.
        st.car("2110", "이기사", "9", "");
        st.car("1111", "김기사", "9", "");
        st.modals.on(keys::pickList("browse8"), [](QObject& w) {
            auto* list = qobject_cast<masterdata::PickListDialog*>(&w);
            if (!list) return 0;
            // choose() acts on the current row, so the row has to be set first.
            list->grid()->setCurrentIndex(list->grid()->model()->index(1, 0));
            list->choose();
            return 1;
        });
        st.enter("차번", "11");
        QCOMPARE(st.box("차번"), QString("2110"));
        QCOMPARE(st.box("기사명"), QString("이기사"));
        QCOMPARE(st.modals.pending(), 0);
    }

    void clientAndSitePickers()
    {
        PageStation st;
        masterdata::registerRegisterScreens(st.ctx->screens);
        // The site row carries the client code C9. The client search runs first, so 거래처코드 is
        // already filled when the site search starts.
        QCOMPARE(st.sales("insert into tovr110 (d11_code, d11_cname) values ('C9', '대한건설')"), 1);
        QCOMPARE(st.sales("insert into tovr165 (d11_code, d16_code, d16_cname, d16_tele) values ('C9', 'S1', '역전현장', '02')"), 1);
        for (const char* list : {"browse1", "browse2"})
            st.modals.on(keys::pickList(QString::fromLatin1(list)), [](QObject& w) {
                if (auto* l = qobject_cast<masterdata::PickListDialog*>(&w)) l->choose();
                return 1;
            });
        st.enter("거래처명", "대한");
        QCOMPARE(st.box("거래처코드"), QString("C9"));
        QCOMPARE(st.box("거래처명"), QString("대한건설"));
        st.enter("현장명", "역전");
        QCOMPARE(st.box("현장코드"), QString("S1"));
        QCOMPARE(st.box("현장명"), QString("역전현장"));
    }

    void hiddenTransferButton()
    {
        PageStation st;
        QPushButton* b = st.page->button("Command1");
        QCOMPARE(b->text(), QString("영업"));
        QVERIFY(b->isHidden());
        // click() works on a hidden button as long as it is enabled, so the action can be tested
        // without showing it.
        b->click();  // nothing registered: nothing happens
        QVERIFY(st.prompter.shown().isEmpty());
        int runs = 0;
        // The program is added after the page was built, yet the next click runs it, so the page
        // looks it up at the time of the click.
        st.ctx->programs.add(keys::dayTransfer, [&](AppContext&, const QStringList&) {
            ++runs;
            return QVariant(true);
        });
        b->click();
        QCOMPARE(runs, 1);
    }

    void inTheConsole()
    {
        ListStation st;
        shipment::registerShipmentScreens(st.ctx->screens);
        registerPrograms(*st.ctx);
        registerConsoleWaybillPage(*st.ctx);
        // Both flags start at 0, so the value 1 seen inside the console can only have been set
        // while it was opening.
        st.ctx->state.del_chk = st.ctx->state.code_chk = 0;
        st.modals.on(keys::console, [&](QObject& w) {
            auto* c = qobject_cast<shipment::ShipmentConsole*>(&w);
            if (!c) return 0;
            auto* page = c->page(shipment::ShipmentConsole::WaybillPage)->findChild<ConsoleWaybillPage*>();
            // On failure QVERIFY and QCOMPARE run a bare return, which a handler returning int
            // cannot contain. This inner void lambda takes the return, and the handler still ends
            // normally.
            [&] {
                QVERIFY(page);
                // A new console hides deleted waybills and lists the selected plan's.
                QCOMPARE(st.ctx->state.del_chk, 1);
                QCOMPARE(st.ctx->state.code_chk, 1);
                // A different sort key is planted first, so that finding "time" afterwards proves
                // that choosing the page resets it.
                st.ctx->state.order_key = "cno";
                c->choosePage(shipment::ShipmentConsole::WaybillPage);
                QCOMPARE(st.ctx->state.order_key, QString("time"));
                QCOMPARE(st.ctx->state.work, 1);
                QCOMPARE(page->model()->rowCount(), 3);
                QCOMPARE(page->box("송장번호")->text(), QString("5"));
                // The totals routine fills the page again while it is shown.
                st.waybill(ListStation::row(1, 6, "1200", "7.00", 5, "5555", 0, ""));
                c->tot_yejung();
                QCOMPARE(page->model()->rowCount(), 4);
                QCOMPARE(page->box("송장번호")->text(), QString("6"));
            }();
            return 0;
        });
        QVERIFY(shell::workmenu::openConsole(*st.ctx));
        // The checks above live in the modal handler and would be skipped silently if the console
        // never opened. An empty queue shows that the handler was used.
        QCOMPARE(st.modals.pending(), 0);
        // With the console gone the rebuild fills the list alone.
        QCOMPARE(st.ctx->programs.run(keys::waybillListRebuild, *st.ctx).toInt(), 4);
    }
};

// The tests create widgets, so they need the main function that sets up a full QApplication.
QTEST_MAIN(WaybillPageTest)
#include "tst_waybill_page.moc"

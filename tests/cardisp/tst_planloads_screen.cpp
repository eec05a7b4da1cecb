// The vehicle-load list on screen, offscreen: opened by its registry name, cells typed
// through the grid's editor, the recount after a load edit, the carrier pick, and the
// recompute on every close.
#include "waybill/screens/PlanLoadsScreen.h"

#include "../platform/report/PdfText.h"
#include "context/RegistryKeys.h"
#include "platform/report/Report.h"
#include "shell/StateLookup.h"
#include "support/TestSupport.h"
#include "platform/ui/CursorTableModel.h"
#include "support/GridCells.h"

#include "LoadsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace waybill;

namespace {

// Runs the list dialog as an operator meets it: the screen is registered, a plan with stale totals
// and three waybills is seeded, and open() starts the dialog through the registry. The modal
// runner then hands the dialog to the test's script, which types, clicks and ends by closing it.
// Checks inside a script see the state while the list is open, and checks after open() see what
// the close's recompute left. By time the rows are waybills 12, 11 and 13, so grid row 0 is number
// 12.
struct Screen : LoadsStation {
    Screen()
    {
        registerPlanLoadsScreen(ctx->screens);
        plan(1, {{"ch", "99"}, {"nuge", 9}, {"jan", "1"}});
        loads({"11 0900 1 10.00 0 1001", "12 0830 2 11.00 2 1002", "13 1000 3 12.00 5 1003"});
    }
    // Opens the list; `script` runs while it is open.
    void open(std::function<void(PlanLoadsDialog&)> script)
    {
        // The script has to be registered before the screen is opened, because opening runs the
        // dialog modally and returns after it has closed. The runner finds the script by the
        // instance name.
        modals.on(kLoadsInstance, [script](QObject& w) {
            auto& d = static_cast<PlanLoadsDialog&>(w);
            d.show();
            script(d);
            return 0;
        });
        QVERIFY(ctx->screens.open(keys::planLoads, *ctx));
        // Nothing pending means the script really ran. Without this check a dialog that did not
        // open would skip the assertions inside the script unnoticed.
        QCOMPARE(modals.pending(), 0);
    }
};

// Types into a cell through the view's editor and leaves it with Enter.
bool typeCell(PlanLoadsDialog& d, int row, int column, const QString& text)
{
    QTableView* g = d.grid();
    const QModelIndex index = g->model()->index(row, column);
    g->setCurrentIndex(index);
    g->edit(index);
    // The view creates its editor as a child of the viewport, and a cell that takes no typing
    // yields none, which gives false. True means that the text was entered, not that it was
    // accepted.
    const QList<QLineEdit*> editors = g->viewport()->findChildren<QLineEdit*>();
    if (editors.isEmpty()) return false;
    QLineEdit* editor = editors.last();
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view disposes of a closed editor with deleteLater. Flushing that here keeps the next
    // call from finding the old line edit in place of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return true;
}

QStringList column(QTableView* g, int c)
{
    QStringList out;
    for (int r = 0; r < gridcells::rows(g); ++r) out << gridcells::cell(g, r, c);
    return out;
}

}  // namespace

class PlanLoadsScreenTest : public QObject {
    Q_OBJECT

private slots:
    void opensAndCloses_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("exit button") << false;
        QTest::newRow("Esc") << true;
    }
    void opensAndCloses()
    {
        QFETCH(bool, escape);
        Screen st;
        st.open([&](PlanLoadsDialog& d) {
            QCOMPARE(d.windowTitle(), QString("차량관리"));
            QCOMPARE(st.ctx->state.cdis_name.data(), &d);
            QCOMPARE(st.ctx->state.work, 1);
            QCOMPARE(testsupport::readFile(st.dir.filePath(kLoadsFlagFile)), QByteArray("Ye_R"));
            QTableView* g = d.grid();
            gridcells::test(g);
            QStringList headers;
            // The order of these headers fixes the column numbers that the other tests use as
            // plain literals, such as 5 for the load, 9 for the carrier code and 12 for the
            // waybill number.
            for (int c = 0; c < gridcells::columns(g); ++c) headers << gridcells::header(g, c);
            QCOMPARE(headers, (QStringList{"No", "차번호", "이  름", "시간", "공차", "ton", "누  계", "온도", "대수",
                                           "운반코드", "운반회사", "구분", "송No", "호기", "비고", "기사명"}));
            QCOMPARE(column(g, 0), (QStringList{"1", "2", "3"}));
            QCOMPARE(column(g, 12), (QStringList{"12", "11", "13"}));
            QCOMPARE(column(g, 5), (QStringList{"11.00", "10.00", "12.00"}));
            QCOMPARE(column(g, 11), (QStringList{"재발", "", "회차"}));
            QCOMPARE(d.box("예정코드")->text(), QString("1"));
            QCOMPARE(d.box("거래처명")->text(), QString("한국건설"));
            QCOMPARE(d.box("현장명")->text(), QString("시청현장"));
            // The list adds up its three rows, 11.00 + 10.00 + 12.00, including the moved waybill
            // 13. The plan stored at the close leaves that one out and gets 21.00 from two loads.
            QCOMPARE(d.box("총합계:")->text(), QString("33.00"));
            QCOMPARE(d.box("총:")->text(), QString("3"));
            QVERIFY(d.recountButton()->isVisible());
            QCOMPARE(d.exitButton()->toolTip(), QString("출하관리 프로그램을 끝냄니다."));
            // Columns without entry are dark with white text and take no typing.
            QCOMPARE(g->model()->index(0, 12).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
            QVERIFY(!(gridcells::flags(g, 0, 12) & Qt::ItemIsEditable));
            QVERIFY(gridcells::flags(g, 0, 3) & Qt::ItemIsEditable);
            // The key goes to the grid, where the operator's focus is, so Esc has to close the
            // dialog even when the table receives it first.
            if (escape)
                QTest::keyClick(g, Qt::Key_Escape);
            else
                d.exitButton()->click();
            QVERIFY(!d.isVisible());
        });
        // The plan was recomputed from its live waybills whichever way it closed.
        QCOMPARE(st.planTotals(), QString("2|21.00|79.00|0900"));
        QVERIFY(!QFile::exists(st.dir.filePath(kLoadsFlagFile)));
        QCOMPARE(st.ctx->state.work, 0);
        QVERIFY(st.ctx->state.cdis_name.isNull());
    }

    void emptyPlanAndEdition()
    {
        Screen st;
        // These override the station's plan 1 and its CHUL edition and have to be set before the
        // list opens. Plan 2 has no waybills, so the dialog must also open on an empty grid.
        st.ctx->state.yyecode = 2;
        st.ctx->state.ch_nolo = QStringLiteral("NOLO");
        st.plan(2);
        st.open([&](PlanLoadsDialog& d) {
            QCOMPARE(gridcells::rows(d.grid()), 0);
            QCOMPARE(d.box("총합계:")->text(), QString("0.00"));
            QCOMPARE(d.box("총:")->text(), QString("0"));
            // Outside the shipment edition the recount button is hidden; the reissue stays.
            QVERIFY(!d.recountButton()->isVisible());
            QVERIFY(d.reissueButton()->isVisible());
            d.exitButton()->click();
        });
    }

    // The load column is absent because an edit there also raises the recount question, which has
    // its own test. 2560 is wrong in both hour and minute. A refused value has to leave cell and
    // row as they were.
    void cellEdits_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");  // empty: refused, with a stop box naming the column
        QTest::newRow("car") << 1 << "77" << "cno" << "77";
        QTest::newRow("time") << 3 << "0845" << "time" << "0845";
        QTest::newRow("time refused") << 3 << "2560" << "time" << "";
        QTest::newRow("tare") << 4 << "9.5" << "bincar" << "9.50";
        QTest::newRow("tare over mask") << 4 << "1000" << "bincar" << "";
        QTest::newRow("running total") << 6 << "12.5" << "nuge2" << "12.50";
        QTest::newRow("temperature") << 7 << "170" << "temp" << "170";
        QTest::newRow("temperature text") << 7 << "뜨거움" << "temp" << "";
        QTest::newRow("trip") << 8 << "7" << "nuge1" << "7";
    }
    // Row 0 is waybill 12; the other waybills are never touched.
    void cellEdits()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        Screen st;
        const QString query = QStringLiteral("select %1 from songjang where cono = ?c").arg(field);
        const QString before = st.value(query, {{"c", 12}});
        const QStringList others = st.shipmentRows("select * from songjang where cono <> 12 order by cono");
        st.open([&](PlanLoadsDialog& d) {
            const QString shown = gridcells::cell(d.grid(), 0, col);
            QVERIFY(typeCell(d, 0, col, typed));
            if (stored.isEmpty()) {
                QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
                QVERIFY2(st.prompter.last().text.startsWith(loadColumns()[col].header.simplified()),
                         qPrintable(st.prompter.last().text));
                QCOMPARE(gridcells::cell(d.grid(), 0, col), shown);
            } else {
                QCOMPARE(gridcells::cell(d.grid(), 0, col), stored);
            }
            d.exitButton()->click();
        });
        // Read after the close, so this also shows that the recompute writes the plan and not the
        // waybills: a typed trip of 7 or running total of 12.50 survives it.
        QCOMPARE(st.value(query, {{"c", 12}}), stored.isEmpty() ? before : stored);
        QCOMPARE(st.shipmentRows("select * from songjang where cono <> 12 order by cono"), others);
    }

    // Typing into the remark and the driver column changes nothing stored.
    void typedColumnsStoreNothing()
    {
        Screen st;
        const QStringList before = st.dump("songjang");
        st.open([&](PlanLoadsDialog& d) {
            QVERIFY(typeCell(d, 0, 14, "메모"));
            QVERIFY(typeCell(d, 0, 15, "박기사"));
            QCOMPARE(gridcells::cell(d.grid(), 0, 14), QString("메모"));
            QCOMPARE(st.dump("songjang"), before);
            d.exitButton()->click();
        });
    }

    // With yes, 12 comes first by time with 20.00 and 11 follows with 20.00 + 10.00 = 30.00, while
    // the moved 13 keeps trip 3. With no, the trips and running totals stay as seeded although the
    // new load is stored.
    void loadEditRecounts_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("yes") << true << QStringList{"11|2|30.00|0", "12|1|20.00|2", "13|3|0.00|5"};
        QTest::newRow("no") << false << QStringList{"11|1|0.00|0", "12|2|0.00|2", "13|3|0.00|5"};
    }
    // A new load of waybill 12 is stored; the recount question follows.
    void loadEditRecounts()
    {
        QFETCH(bool, yes);
        QFETCH(QStringList, numbers);
        Screen st;
        st.open([&](PlanLoadsDialog& d) {
            st.prompter.answer(yes ? prompt::Answer::Yes : prompt::Answer::No);
            QVERIFY(typeCell(d, 0, 5, "20"));
            // The question may appear after the key press has returned, so the event loop is run
            // until a box is there. The answer was queued before typing for the same reason.
            QTRY_VERIFY(!st.prompter.shown().isEmpty());
            QCOMPARE(st.prompter.last().text, kRecountQuestion);
            QCOMPARE(st.value("select lube from songjang where cono = 12"), QString("20.00"));
            QCOMPARE(st.numbers(), numbers);
            QCOMPARE(st.planTotals(), yes ? QString("2|30.00|70.00|") : QString("9|99.00|1.00|"));
            // Back on the edited waybill's row.
            QCOMPARE(gridcells::cell(d.grid(), gridcells::currentRow(d.grid()), 12), QString("12"));
            // 20.00 + 10.00 + 12.00, up from 33.00. This holds for both answers, so the list is
            // redrawn after a load edit even when the recount is declined.
            QCOMPARE(d.box("총합계:")->text(), QString("42.00"));
            d.exitButton()->click();
        });
        // The close recomputes the plan without asking, so the declined run also ends at 30.00
        // from two live loads.
        QCOMPARE(st.planTotals(), QString("2|30.00|70.00|0900"));
    }

    // Enter on the carrier column opens the transport-firm list; its choice is stored.
    void carrierPick()
    {
        Screen st;
        QCOMPARE(st.sales("insert into tovr110 (d11_code, d11_cname) values ('600003', '서해운송'), "
                          "('100001', '일반거래처')"),
                 1);
        // The firm list opens as a second modal on top of the loads list. It has to show one of
        // the two firms just inserted; if the grid differs, nothing is selected and the comparison
        // of stored carriers fails.
        st.modals.on(keys::transportFirms, [](QObject& list) {
            auto* grid = list.findChild<QTableView*>();
            if (!grid || gridcells::rows(grid) != 1) return 0;
            gridcells::setCurrent(grid, 0, 1);
            return 0;
        });
        st.open([&](PlanLoadsDialog& d) {
            QTableView* g = d.grid();
            gridcells::setCurrent(g, 1, 9);
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Return);
            QCOMPARE(gridcells::cell(g, 1, 10), QString("서해운송"));
            QCOMPARE(gridcells::cell(g, 1, 12), QString("11"));
            d.exitButton()->click();
        });
        QCOMPARE(st.modals.ran(), (QStringList{kLoadsInstance, keys::transportFirms}));
        QCOMPARE(st.shipmentRows("select cono, m_bcode, m_bhap from songjang order by cono"),
                 (QStringList{"11|600003|서해운송", "12||", "13||"}));
    }

    // Through the real renderer to a PDF: the reissued waybill with the previous car.
    void reissueToPdf()
    {
        LoadsStation st;
        testsupport::writeFile(st.dir.filePath("devices.ini"), "[printer]\r\nreports=pdf\r\n");
        // Replaces the station's recording print hook with the real renderer, so st.prints is no
        // use here and the PDF is examined instead. Names that the layout asks for are looked up
        // in the console state, and a failed print becomes a box.
        st.ctx->printReport = [](AppContext& c, const QString& layout, tables::Cursor& buffer, bool) {
            const report::Lookup values = [&c](const QString& n) { return shell::stateValue(c.state, n); };
            const report::Outcome o = report::Reports(c.folder).print(layout, buffer, values);
            if (!o.ok) c.prompter().tell(QString(), o.error);
            return o.ok;
        };
        st.plan(1);
        st.product("0101", "순환가열", "13", "AP-5", "석분", "순환골재 가열");
        st.car("1002", "차기사", "9.50", "경기12가3456");
        st.loads({"21 0800 1 10.00 0 1001", "22 0930 2 11.00 0 1002"});
        st.reread();
        PlanLoads l;
        QVERIFY(rebuildPlanLoads(*st.ctx, l));
        st.prompter.yes();
        QCOMPARE(reissueRange(*st.ctx, l, 2, 2).printed, QList<int>{22});
        const QStringList pdfs = QDir(st.dir.filePath("pdf")).entryList({"*.pdf"});
        QCOMPARE(pdfs.size(), 1);
        // Both sides are squeezed before comparing, since PDF text need not keep the spacing of
        // the source. The looked-for values include formatted ones: number 22 as 0022 and time
        // 0930 as 09:30.
        const QString text = testsupport::squeezed(testsupport::pdfText(st.dir.filePath("pdf/" + pdfs[0])));
        for (const char* s : {"0022", "한국건설", "시청현장", "1002", "1001", "9.50", "09:30", "순환골재가열", "재발행"})
            QVERIFY2(text.contains(testsupport::squeezed(QString::fromUtf8(s))), s);
    }

    // The sort box redraws in number order; the buttons run the recount and the reissue.
    void sortAndButtons()
    {
        Screen st;
        st.open([&](PlanLoadsDialog& d) {
            d.sortBox()->setChecked(true);
            QCOMPARE(column(d.grid(), 12), (QStringList{"11", "12", "13"}));
            st.prompter.yes();
            d.recountButton()->click();
            // The recount follows the order on screen: by number 11 gets trip 1 and 12 trip 2 with
            // 21.00. In time order 12 would have come first.
            QCOMPARE(st.numbers(), (QStringList{"11|1|10.00|0", "12|2|21.00|2", "13|3|0.00|5"}));
            d.fromBox()->setText("3");
            d.toBox()->setText("1");
            d.reissueButton()->click();
            QCOMPARE(st.prompter.last().text, kRangeRefused);
            d.fromBox()->setText("1");
            d.toBox()->setText("2");
            st.prompter.yes();
            d.reissueButton()->click();
            QCOMPARE(st.prints.size(), 2);
            // Status words are refreshed in the open grid after the reissue: 11 had none before,
            // 12 was already reissued, and 13 lay outside the range.
            QCOMPARE(column(d.grid(), 11), (QStringList{"재발", "재발", "회차"}));
            d.exitButton()->click();
        });
    }
};

// Real widgets are created here, so a QApplication is needed, unlike in the test of the functions
// alone.
QTEST_MAIN(PlanLoadsScreenTest)
#include "tst_planloads_screen.moc"

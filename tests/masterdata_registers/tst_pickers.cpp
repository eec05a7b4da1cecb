/*
 * Checks the pickers that search clients or sites by part of a name and write the chosen row into
 * line edits found by object name. Page builds such a set of boxes and seed fills the client and
 * site tables. The first two tests drive a real PickListDialog through a handler that must be set
 * before the picker is called, while the last one answers the list through the prompter. Boxes,
 * data areas, timer and focus are then compared with what the pick should leave behind.
 */
#include "support/GridCells.h"
#include "RegisterFixture.h"

#include "masterdata/screens/RegisterScreens.h"
#include "masterdata/screens/PickListDialog.h"
#include "masterdata/screens/PlanEntryBoxes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

using namespace masterdata;

namespace {

// A plan-entry page: the boxes the picker reads and writes.
struct Page {
    // Owns the page, the timer, the boxes and the check box through Qt parentage, so the raw
    // pointers below are valid for as long as the Page lives.
    QWidget form;
    QWidget* page;
    QTimer* timer;
    // Stays null on a page built with full set to false, so test that flag before using it.
    QCheckBox* modifying = nullptr;

    explicit Page(bool full = true)
    {
        page = new QWidget(&form);
        timer = new QTimer(&form);
        timer->setObjectName("Timer3");
        // Two minutes is long enough for the timer not to fire during a test, while it still
        // counts as active, so a stop and a restart can be seen.
        timer->start(120000);
        QStringList names{"거래처코드", "거래처명", "현장코드", "현장명"};
        if (full) names << "예정량" << "비고";
        for (const QString& n : names) {
            auto* e = new QLineEdit(page);
            e->setObjectName(n);
        }
        if (full) {
            modifying = new QCheckBox("예정수정", page);
            modifying->setObjectName("예정수정");
        }
    }
    QLineEdit* box(const QString& n) const { return page->findChild<QLineEdit*>(n); }
    // Joins the six boxes in a fixed order. A box the page does not have shows as "-", which keeps
    // it apart from one that is there but empty.
    QString values() const
    {
        QStringList v;
        for (const char* n : {"거래처코드", "거래처명", "현장코드", "현장명", "예정량", "비고"})
            v << (box(QString::fromUtf8(n)) ? box(QString::fromUtf8(n))->text() : QStringLiteral("-"));
        return v.join(u'|');
    }
};

// The rows are picked for their edge cases: A002 has no site, A001 has three, one site name starts
// with NULL, and 2001 is a code without a letter. The clients are inserted out of code order so
// that sorting shows.
void seed(RegisterFixture& f)
{
    f.sales("insert into tovr110 (d11_code, d11_cname, d15_name) values ('A002', '가나건설', '김'), ('A001', '나다건설', '이'), "
            "('A003', '라마상사', '박'), ('2001', '시청건설', '최')");
    f.sales("insert into tovr165 (d11_code, d16_code, d16_cname, d16_tele) values ('A001', '000', '현장통합', '02-000'), "
            "('A001', '001', '본사현장', '02-111'), ('A001', '002', '지사현장', '02-222'), ('A003', '001', 'NULL현장', ''), "
            "('2001', '001', '관급현장', '')");
}

}  // namespace

class PickerTests : public QObject {
    Q_OBJECT
private slots:
    void clientPick()
    {
        RegisterFixture f;
        seed(f);
        registerRegisterScreens(f.ctx->screens);  // the pickers open their lists by name
        Page p;
        p.form.show();
        // Qt reports a focus widget only for an active window, so the focus check at the end
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&p.form));
        p.box("거래처명")->setText(" 건설 ");
        QStringList listed;
        bool timerOff = false;
        // The dialog is modal, so this handler runs while the picker call below is still waiting.
        // It only records what it sees, because a failing QCOMPARE in here would leave the lambda
        // and not the test.
        f.modals.every<PickListDialog>([&](PickListDialog& d) {
            timerOff = !p.timer->isActive();
            for (int r = 0; r < gridcells::rows(d.grid()); ++r) listed << gridcells::cell(d.grid(), r, 0).trimmed();
            // The list opens on its first row, 2001, so one step down and Return choose A001.
            QTest::keyClick(d.grid(), Qt::Key_Down);
            QTest::keyClick(d.grid(), Qt::Key_Return);
        });
        출하예정입력(*f.ctx, &p.form, p.page, p.box("거래처명"), "ger", "chul", "    ");
        QCOMPARE(listed, (QStringList{"2001", "A001", "A002"}));
        // The form's timer has to be off while the list is open and running again once the picker
        // returns.
        QVERIFY(timerOff);
        QVERIFY(p.timer->isActive());
        QCOMPARE(p.values(), QStringLiteral("A001|나다건설||||"));
        QCOMPARE(QApplication::focusWidget(), p.box("현장코드"));
        QCOMPARE(f.ctx->data().current(), f.ctx->data().area("im_ger"));
    }

    // Sites are listed by descending code and the first one is chosen. Its phone number goes to
    // the remark box, and the quantity becomes 0 for a new plan but keeps its 35 when the plan is
    // being modified.
    void sitePick_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("after");
        QTest::newRow("new plan") << true << false << "현장" << "A001" << QStringList{"002", "001", "000"}
                                  << "A001|나다건설|002|지사현장|0|02-222";
        QTest::newRow("plan being modified keeps the quantity") << true << true << "" << "A001" << QStringList{"002", "001", "000"}
                                                                << "A001|나다건설|002|지사현장|35|02-222";
        // The code box holds A001 while the argument says A002. The empty list shows that the
        // argument decides whose sites are read.
        QTest::newRow("client without sites: nothing written") << true << false << "본사" << "A002" << QStringList{}
                                                               << "A001|나다건설|99|본사|35|메모";
        QTest::newRow("waybill page holds four boxes") << false << false << "사현" << "A001" << QStringList{"002", "001"}
                                                       << "A001|나다건설|002|지사현장|-|-";
    }
    void sitePick()
    {
        QFETCH(bool, full);
        QFETCH(bool, ticked);
        QFETCH(QString, text);
        QFETCH(QString, client);
        QFETCH(QStringList, listed);
        QFETCH(QString, after);
        RegisterFixture f;
        seed(f);
        registerRegisterScreens(f.ctx->screens);  // the pickers open their lists by name
        Page p(full);
        p.box("거래처코드")->setText("A001");
        p.box("거래처명")->setText("나다건설");
        p.box("현장코드")->setText("99");
        p.box("현장명")->setText(text.isEmpty() ? "본사" : text);
        if (full) {
            p.box("예정량")->setText("35");
            p.box("비고")->setText("메모");
            p.modifying->setChecked(ticked);
        }
        // For an empty search text the name box is filled first and then cleared, so the picker
        // starts from a blank box.
        if (text.isEmpty()) p.box("현장명")->clear();
        QStringList seen;
        bool opened = false;
        f.modals.every<PickListDialog>([&](PickListDialog& d) {
            opened = true;
            for (int r = 0; r < gridcells::rows(d.grid()); ++r) seen << gridcells::cell(d.grid(), r, 0).trimmed();
            d.choose();
        });
        출하예정입력(*f.ctx, &p.form, p.page, p.box("현장명"), "hyun", "chul", client);
        // An empty list would look the same as no dialog at all, so the opening is checked on its
        // own.
        QVERIFY(opened);
        QCOMPARE(seen, listed);
        QCOMPARE(p.values(), after);
    }

    // This picker returns whether a row was picked and fills whichever boxes the given panel has,
    // under either set of names. A search without a match shows a message and returns false.
    void readyMixPicker()
    {
        RegisterFixture f;
        seed(f);
        QWidget panel;
        for (const char* n : {"Text18", "Text19", "Text20", "Text21"}) (new QLineEdit(&panel))->setObjectName(QString::fromUtf8(n));
        f.prompter.answer(0);
        QVERIFY(출하예정입력1(*f.ctx, "현장", &panel, "hyun") == true);
        const auto& shown = f.prompter.last();
        QCOMPARE(shown.title, QStringLiteral(" > 거래처 자료  < "));
        // With 6 pixels to a column and 12 to a row this is x 270, y 252, width 810 and height
        // 408.
        QCOMPARE(shown.place, QRect(45 * 6, 21 * 12, 135 * 6, 34 * 12));  // rows 21 to 55, columns 45 to 180
        // Public-sector clients and "NULL" sites are left out; ordered by client then site name.
        QCOMPARE(shown.options, (QStringList{"A001|나다건설", "A001|나다건설", "A001|나다건설"}));
        // A site pick gives the row's site, and leaves the client boxes alone.
        QCOMPARE(panel.findChild<QLineEdit*>("Text20")->text(), QStringLiteral("001"));
        // The three options read alike because only the client is displayed. Row 0 is 본사현장, the
        // first of the site names in order.
        QCOMPARE(panel.findChild<QLineEdit*>("Text21")->text(), QStringLiteral("본사현장"));
        QVERIFY(panel.findChild<QLineEdit*>("Text18")->text().isEmpty());
        QCOMPARE(f.ctx->data().area("imhyun_disp")->trimmed(u"현장명"), QStringLiteral("본사현장"));

        f.prompter.clear();
        QVERIFY(!출하예정입력1(*f.ctx, "없는이름", &panel, "ger"));
        QCOMPARE(f.prompter.last().text, QStringLiteral("찾는거래처가 없습니다!"));
        QCOMPARE(f.prompter.last().title, QStringLiteral("확인"));
        QCOMPARE(int(f.prompter.last().icon), int(prompt::Icon::Question));

        // Clearing removes the earlier prompts, so the checks below see only the next pick.
        f.prompter.clear();
        f.prompter.answer(1);
        QWidget status;
        for (const char* n : {"거래처코드", "거래처명"}) (new QLineEdit(&status))->setObjectName(QString::fromUtf8(n));
        QVERIFY(출하예정입력1(*f.ctx, "건설", &status, "ger"));
        // A001 gives three rows and A002 one even without a site, while 시청건설 matches the text but
        // is left out. Answer 1 is therefore the second row of A001.
        QCOMPARE(f.prompter.last().options.size(), 4);  // 나다건설 per site, 가나건설 once
        QCOMPARE(status.findChild<QLineEdit*>("거래처명")->text(), QStringLiteral("나다건설"));
    }
};

// Line edits, dialogs and focus need a full QApplication, which this main creates.
QTEST_MAIN(PickerTests)
#include "tst_pickers.moc"

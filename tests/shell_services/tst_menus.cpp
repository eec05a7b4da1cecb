/*
 * Triggers menu entries and clicks form buttons, then checks which screens opened and what program
 * state was left. Real screens are replaced by stubs that append their key to opened_, so a test
 * compares names in the order of opening. The settings form works on cursors that a test opens in
 * fixed areas of the context's data session, and those have to be in place before the form is
 * built or clicked. Messages go to a scripted prompter and modal dialogs to a scripted runner, so
 * nothing waits for a user.
 */
#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "shell/screens/SideBarMenu.h"
#include "shell/screens/SystemMenuBar.h"
#include "support/ContextFixture.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using tables::FieldType;

namespace {

QStringList entries(QMenu* menu)
{
    QStringList out;
    // Separators become "--", so one list comparison covers the texts, their order and the places
    // of the separators.
    for (QAction* a : menu->actions()) out.append(a->isSeparator() ? QStringLiteral("--") : a->text());
    return out;
}

// Finds the first entry with exactly this text, inner and trailing blanks included, under the menu
// with this title; null if there is none.
QAction* action(QMenuBar* bar, const QString& menu, const QString& text)
{
    for (QAction* m : bar->actions())
        if (m->text() == menu)
            for (QAction* a : m->menu()->actions())
                if (a->text() == text) return a;
    return nullptr;
}

std::unique_ptr<tables::MemoryCursor> plans(const QList<QVariantList>& rows)
{
    auto c = std::make_unique<tables::MemoryCursor>(
        tables::Structure{{QStringLiteral("법인코드"), FieldType::Character, 3, 0},
                          {QStringLiteral("code"), FieldType::Numeric, 2, 0},
                          {QStringLiteral("hon"), FieldType::Numeric, 1, 0}});
    for (const QVariantList& r : rows) c->appendRow(r);
    // Rewinds to the first row, so that callers start from a known position however appending left
    // the cursor.
    c->goTop();
    return c;
}

}  // namespace

class MenusTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { ctx_.reset(); }
    void menuBars_data();
    void menuBars();
    void entriesOpenTheirScreens();
    void pageSetupOpensTheDialog();
    void adHocButtonFollowsTheSetting();
    void allWaybillsOfTheSelectedPlan();
    void settingsAreEditedAndClosingRestores();

private:
    QStringList opened_;
    QTemporaryDir dir_;
    ScriptedPrompter prompter_;
    FixedClock clock_{QDateTime(QDate(2024, 2, 1), QTime(9, 0))};
    // Declared last, so it is destroyed before the prompter, clock and directory it was built
    // with. The stubs it holds write to opened_, which therefore has to outlive it as well.
    std::unique_ptr<AppContext> ctx_;
};

void MenusTest::init()
{
    // The prompter and the list belong to the test object, which lives through all the tests, so
    // they are emptied here; the context is built anew.
    prompter_.clear();
    opened_.clear();
    ctx_ = std::make_unique<AppContext>(dir_.path(), prompter_, clock_);
    for (const QString& name : {keys::siteRegister, keys::singleWaybill, keys::programEditor,
                                keys::printItems})
        ctx_->screens.add(name, [this, name](AppContext&) { opened_.append(name); });
}

void MenusTest::menuBars_data()
{
    QTest::addColumn<bool>("series");
    QTest::addColumn<QStringList>("reports");
    QTest::newRow("rnolo") << false << QStringList{QStringLiteral("일 보 작 업"), QStringLiteral(" "), QStringLiteral("공 정 관 리")};
    QTest::newRow("rnolo_s") << true << QStringList{QStringLiteral("일 보 작 업"), QStringLiteral("송장수동발행")};
}

void MenusTest::menuBars()
{
    QFETCH(bool, series);
    QFETCH(QStringList, reports);
    QMainWindow window;
    window.setMenuBar(new QMenuBar);  // replaced as a whole
    if (series) shell::rnolo_s(*ctx_, &window);
    else shell::rnolo(*ctx_, &window);
    // Fetched after the call, since QMainWindow::setMenuBar() deletes the bar it replaces and an
    // earlier pointer would dangle.
    QMenuBar* bar = window.menuBar();
    QCOMPARE(bar->actions().size(), 3);
    QCOMPARE(bar->actions()[0]->text(), QStringLiteral("&File"));
    QCOMPARE(entries(bar->actions()[0]->menu()), QStringList{QStringLiteral("Page Set&up...")});
    QCOMPARE(bar->actions()[1]->text(), QStringLiteral("기초자료관리"));
    QCOMPARE(entries(bar->actions()[1]->menu()),
             (QStringList{QStringLiteral("거래처현장관리"), QStringLiteral("--"), QStringLiteral("규격명정보관리"),
                          QStringLiteral("--"), QStringLiteral("차량/기사   관리"), QStringLiteral("--"),
                          QStringLiteral("담  당 자   관리")}));
    QCOMPARE(bar->actions()[2]->text(), QStringLiteral("각종일보출력"));
    QCOMPARE(entries(bar->actions()[2]->menu()), reports);
}

void MenusTest::entriesOpenTheirScreens()
{
    QMainWindow window;
    shell::rnolo(*ctx_, &window);
    // The entry's text is a single blank, not an empty string.
    action(window.menuBar(), QStringLiteral("각종일보출력"), QStringLiteral(" "))->trigger();
    QVERIFY(opened_.isEmpty());
    QVERIFY(prompter_.shown().isEmpty());  // the blank entry does nothing

    action(window.menuBar(), QStringLiteral("기초자료관리"), QStringLiteral("거래처현장관리"))->trigger();
    QCOMPARE(opened_, QStringList{keys::siteRegister});

    // This entry answers with a message box instead of opening a screen.
    action(window.menuBar(), QStringLiteral("각종일보출력"), QStringLiteral("공 정 관 리"))->trigger();
    QCOMPARE(prompter_.last().title, QStringLiteral("작업중지"));
    QCOMPARE(prompter_.last().text, QStringLiteral("사용할 수 없는 메뉴입니다."));
}

void MenusTest::pageSetupOpensTheDialog()
{
    testsupport::ScriptedModalRunner modals;
    ctx_->setModalRunner(modals);
    QMainWindow window;
    shell::rnolo(*ctx_, &window);
    QString seen;
    QWidget* over = nullptr;
    // The name and parent are noted while the dialog is running, as it may be gone once the
    // trigger returns. Returning Rejected ends it as a cancel would.
    modals.on(QStringLiteral("pageSetup"), [&](QObject& w) {
        if (auto* d = qobject_cast<QPageSetupDialog*>(&w)) {
            seen = d->objectName();
            over = d->parentWidget();
        }
        return int(QDialog::Rejected);
    });
    action(window.menuBar(), QStringLiteral("&File"), QStringLiteral("Page Set&up..."))->trigger();
    QCOMPARE(modals.ran(), QStringList{QStringLiteral("pageSetup")});
    QCOMPARE(seen, QStringLiteral("pageSetup"));
    QVERIFY(over == &window);
}

void MenusTest::adHocButtonFollowsTheSetting()
{
    for (const QString& setting : {QStringLiteral("N"), QStringLiteral("Y")}) {
        opened_.clear();
        ctx_->state.eedit1 = setting;
        // Built after eedit1 is set, and once per setting, so the button is judged on a form that
        // started with that value.
        shell::SettingsSubMenu form(*ctx_, nullptr);
        form.show();
        QPushButton* adHoc = form.button(QStringLiteral("임의발행"));
        QCOMPARE(adHoc->isEnabled(), setting == u"Y");
        // A left click opens the single waybill and a right click the program editor, in that
        // order in opened_. With the setting "N" the disabled button must let neither through.
        QTest::mouseClick(adHoc, Qt::LeftButton);
        QTest::mouseClick(adHoc, Qt::RightButton);
        if (setting == u"Y") {
            QCOMPARE(opened_, (QStringList{keys::singleWaybill, keys::programEditor}));
            QCOMPARE(ctx_->state.임의발행, 1);
            QCOMPARE(ctx_->state.수정발행, 0);
        } else {
            QVERIFY(opened_.isEmpty());
        }
    }
}

void MenusTest::allWaybillsOfTheSelectedPlan()
{
    ctx_->state.V_법인코드 = QStringLiteral("179");
    ctx_->state.company_jong = 1;
    // The console's cursor lists plans 3 and 5; the view holds plan 5 of both entities.
    ctx_->data().open(12, shell::kPlanCursor, plans({{QStringLiteral("179"), 3, 1}, {QStringLiteral("179"), 5, 2}}));
    // The partner's plan 5 stands first with hon 4. A search by code alone would stop there and
    // give 4; matching the entity code "179" too reaches the third row and gives 2.
    ctx_->data().open(shell::kPlanViewArea, QStringLiteral("chul_yejung"),
                      plans({{QStringLiteral("002"), 5, 4}, {QStringLiteral("179"), 3, 1}, {QStringLiteral("179"), 5, 2}}));
    // Record 2 of the console's cursor is plan 5, the selected plan.
    ctx_->data().area(shell::kPlanCursor)->go(2);

    shell::SettingsSubMenu form(*ctx_, nullptr);
    int hon = -1, during = -1;
    form.openWaybillList = [&](AppContext& c, int h) {
        hon = h;
        // 수정발행 is 1 just while the list is open and 0 again afterwards, so it has to be read
        // inside the callback.
        during = c.state.수정발행;
        c.data().area(shell::kPlanCursor)->goTop();  // the list moves the console's cursor
    };
    QTest::mouseClick(form.button(QStringLiteral("전체송장")), Qt::LeftButton);
    QCOMPARE(hon, 2);  // plan 5 of the own entity, not the partner's
    QCOMPARE(during, 1);
    QCOMPARE(ctx_->state.ccode, QStringLiteral("5"));
    // The record number is that of the console's cursor, 2, not the plan's place in the view, 3.
    QCOMPARE(ctx_->state.now_recno, 2);
    QCOMPARE(ctx_->state.수정발행, 0);
    // The callback moved this cursor to record 1, so finding it on 2 shows that the form put it
    // back.
    QCOMPARE(ctx_->data().area(shell::kPlanCursor)->recno(), 2);

    // A waybill list that fails to open leaves no edit mode behind.
    form.openWaybillList = [](AppContext&, int) { throw tables::Error(QStringLiteral("no list")); };
    bool thrown = false;
    try {
        // Called directly instead of by a click, because an exception must not travel through Qt's
        // event handling.
        form.전체송장();
    } catch (const tables::Error&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(ctx_->state.수정발행, 0);
}

void MenusTest::settingsAreEditedAndClosingRestores()
{
    auto hoching = std::make_unique<tables::MemoryCursor>(
        tables::Structure{{QStringLiteral("출하자"), FieldType::Character, 20, 0}, {QStringLiteral("비고1"), FieldType::Character, 40, 0}});
    hoching->appendRow({QStringLiteral("김출하"), QStringLiteral("")});
    hoching->goTop();
    ctx_->data().open(shell::kPlantSettingsArea, QStringLiteral("hoching"), std::move(hoching));
    // Closing the form makes this area the current one, so it is opened even though it holds no
    // rows.
    ctx_->data().open(shell::kPlanViewArea, QStringLiteral("chul_yejung"), plans({}));
    ctx_->data().select(shell::kPlantSettingsArea);

    QWidget console;
    auto* grid3 = new QTableWidget(&console);
    grid3->setObjectName(QStringLiteral("grid3"));
    // Disabled beforehand, so that the check at the end can tell that closing the form enables the
    // console again.
    console.setEnabled(false);
    console.show();

    auto* form = new shell::SettingsSubMenu(*ctx_, &console);
    // The form deletes itself once closed, so the pointer must not be used after close() below.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    QCOMPARE(ctx_->state.work, 1);
    QCOMPARE(form->shipperBox()->text(), QStringLiteral("김출하"));
    form->remarkBox()->setText(QStringLiteral("야간 출하"));
    // setText() does not emit editingFinished, the signal a user's edit would end with, so it is
    // emitted by hand.
    emit form->remarkBox()->editingFinished();
    QCOMPARE(ctx_->data().area(shell::kPlantSettingsArea)->trimmed(u"비고1"), QStringLiteral("야간 출하"));

    QTest::mouseClick(form->button(QStringLiteral("표시사항")), Qt::LeftButton);
    QCOMPARE(opened_, QStringList{keys::printItems});
    QCOMPARE(ctx_->state.form_chk.data(), form);

    // Text still being typed when the form closes is stored too.
    form->shipperBox()->setFocus();
    // The keys are added at the end of the existing name, and the box keeps the focus until the
    // form closes; no other widget is entered first.
    QTest::keyClicks(form->shipperBox(), QStringLiteral(" 2"));
    form->close();
    QCOMPARE(ctx_->data().area(shell::kPlantSettingsArea)->trimmed(u"출하자"), QStringLiteral("김출하 2"));
    QCOMPARE(ctx_->state.work, 0);
    QCOMPARE(ctx_->data().currentArea(), shell::kPlanViewArea);
    QVERIFY(console.isEnabled());

    // A console closed before the form leaves nothing for the form to touch.
    auto* gone = new QWidget;
    auto* later = new shell::SettingsSubMenu(*ctx_, gone);
    delete gone;
    // Deleting the console first and the form second relies on the form not being a child of the
    // console; a parent would already have deleted it.
    delete later;
    QCOMPARE(ctx_->state.work, 0);
}

QTEST_MAIN(MenusTest)
#include "tst_menus.moc"

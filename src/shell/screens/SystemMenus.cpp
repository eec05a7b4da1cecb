/*
 * Builds the system menu bar in its two variants and runs the settings form opened over the
 * console. The menu entries and the form's buttons open screens by registry key, and the form
 * passes the issuing mode and the chosen plan through the shared program state. While the form is
 * open, work is 1; finish() sets it back, saves pending text and hands control back to the
 * console, whether the form is closed or just destroyed.
 */
#include "shell/screens/SystemMenus.h"
#include "context/RegistryKeys.h"

#include "platform/ui/FormKeys.h"
#include "platform/tables/DataSession.h"
#include "shell/EntityFilter.h"
#include "shell/WorkMenu.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

namespace shell {

namespace {

void open(AppContext& ctx, const QString& screen) { workmenu::openScreen(ctx, screen); }

QString planNumber(const tables::Cursor& c) { return c.trimmed(u"code"); }

}  // namespace

// Returns the bar without installing it in a window. The entries keep a pointer to the context, so
// the context must outlive the bar. An empty pageSetup is allowed: the Page Setup entry then does
// nothing.
QMenuBar* buildSystemMenu(AppContext& ctx, QWidget* parent, bool withSeries, PageSetupOpener pageSetup)
{
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(withSeries ? QStringLiteral("rnolo_s") : QStringLiteral("rnolo"));
    AppContext* c = &ctx;

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QAction* setup = file->addAction(QStringLiteral("Page Set&up..."));
    QObject::connect(setup, &QAction::triggered, bar, [pageSetup, parent, c] {
        if (pageSetup) pageSetup(*c, parent);
    });

    // An empty screen key gives an entry that is shown but connected to nothing; the blank spacer
    // entry below relies on this.
    auto entry = [c](QMenu* menu, const QString& caption, const QString& screen) {
        QAction* a = menu->addAction(caption);
        if (!screen.isEmpty()) QObject::connect(a, &QAction::triggered, menu, [c, screen] { open(*c, screen); });
        return a;
    };
    QMenu* basics = bar->addMenu(QStringLiteral("기초자료관리"));
    entry(basics, QStringLiteral("거래처현장관리"), keys::siteRegister);
    basics->addSeparator();
    entry(basics, QStringLiteral("규격명정보관리"), keys::productRegister);
    basics->addSeparator();
    entry(basics, QStringLiteral("차량/기사   관리"), keys::carRegister);
    basics->addSeparator();
    // The sales-staff register is part of the vehicle register's screen.
    entry(basics, QStringLiteral("담  당 자   관리"), keys::carRegister);

    QMenu* reports = bar->addMenu(QStringLiteral("각종일보출력"));
    // The ribbon edition's report screen does the old report screen's job.
    entry(reports, QStringLiteral("일 보 작 업"), keys::reports);
    // The series variant has one entry here; the plain one has the spacer and the process screen
    // instead.
    if (withSeries) {
        entry(reports, QStringLiteral("송장수동발행"), keys::waybillSeries);
    } else {
        entry(reports, QStringLiteral(" "), QString());
        entry(reports, QStringLiteral("공 정 관 리"), keys::productionUnit1);
    }
    return bar;
}


SettingsSubMenu::SettingsSubMenu(AppContext& ctx, QWidget* console, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), console_(console)
{
    ui::enterMovesNext(this);
    setObjectName(QStringLiteral("설정메뉴"));
    setWindowTitle(QStringLiteral("설정"));
    // Set in the constructor so that a caller can replace it afterwards. The default ignores the
    // product kind it is given.
    openWaybillList = [](AppContext& c, int) { open(c, keys::waybillList); };

    auto* grid = new QGridLayout(this);
    auto* all = new QPushButton(QStringLiteral("전체송장"), this);
    adHoc_ = new QPushButton(QStringLiteral("임의발행"), this);
    auto* items = new QPushButton(QStringLiteral("표시사항"), this);
    grid->addWidget(all, 0, 0);
    grid->addWidget(adHoc_, 0, 1);
    grid->addWidget(items, 0, 2);
    auto* shipperLabel = new QLabel(QStringLiteral("출 하 자"), this);
    auto* remarkLabel = new QLabel(QStringLiteral("비    고"), this);
    shipperLabel->setEnabled(false);
    remarkLabel->setEnabled(false);
    shipper_ = new QLineEdit(this);
    shipper_->setObjectName(QStringLiteral("출하자"));
    remark_ = new QLineEdit(this);
    remark_->setObjectName(QStringLiteral("비고1"));
    grid->addWidget(shipperLabel, 1, 0);
    grid->addWidget(shipper_, 1, 1, 1, 2);
    grid->addWidget(remarkLabel, 2, 0);
    grid->addWidget(remark_, 2, 1, 1, 2);

    // Evaluated once, at opening: later changes of eedit1 do not reach the button. Its enabled
    // state is also the permission that 임의발행() and editProgram() test.
    adHoc_->setEnabled(ctx_.state.eedit1.trimmed() == u"Y");
    // clicked() reports only the left button, so the right click has to be caught by the event
    // filter.
    adHoc_->installEventFilter(this);
    connect(all, &QPushButton::clicked, this, &SettingsSubMenu::전체송장);
    connect(adHoc_, &QPushButton::clicked, this, &SettingsSubMenu::임의발행);
    connect(items, &QPushButton::clicked, this, &SettingsSubMenu::표시사항);

    // The plant settings record, edited in place.
    if (tables::Cursor* hoching = ctx_.data().area(kPlantSettingsArea); hoching && !hoching->eof()) {
        shipper_->setText(hoching->trimmed(u"출하자"));
        remark_->setText(hoching->trimmed(u"비고1"));
    } else {
        // With no open area or no current record there is nothing to edit, and writeSetting()
        // would drop the text anyway.
        shipper_->setEnabled(false);
        remark_->setEnabled(false);
    }
    connect(shipper_, &QLineEdit::editingFinished, this, [this] {
        writeSetting(QStringLiteral("출하자"), shipper_->text());
        // Clearing the mark tells finish() that this text is already stored. If the write throws,
        // this line is not reached, the box stays modified and finish() tries again.
        shipper_->setModified(false);
    });
    connect(remark_, &QLineEdit::editingFinished, this, [this] {
        writeSetting(QStringLiteral("비고1"), remark_->text());
        remark_->setModified(false);
    });

    // Only the family is replaced, so each widget keeps its own size and weight.
    for (QWidget* w : findChildren<QWidget*>()) {
        QFont f = w->font();
        f.setFamily(QStringLiteral("새굴림"));
        w->setFont(f);
    }
    ctx_.state.work = 1;
}

// Covers a form deleted without a close event. The edit boxes can still be read here, because
// QWidget's destructor deletes the children after this body.
SettingsSubMenu::~SettingsSubMenu() { finish(); }

// Compares the exact caption, inner spaces included; null when no button has it.
QPushButton* SettingsSubMenu::button(const QString& caption) const
{
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// Looks the area up on each call instead of keeping a cursor, and writes to whichever record is
// current there. Without a record the value is dropped silently.
void SettingsSubMenu::writeSetting(const QString& field, const QString& value)
{
    tables::Cursor* hoching = ctx_.data().area(kPlantSettingsArea);
    if (!hoching || hoching->eof()) return;
    hoching->replace(field, value);
}

// Opens the waybill list for the plan on the current row of chul_yejung1. The plan's code is
// looked up again in area 10 to get its product kind, and 수정발행 is 1 while the list is open. Throws
// when either cursor is missing.
void SettingsSubMenu::전체송장()
{
    ProgramState& s = ctx_.state;
    tables::DataSession& data = ctx_.data();
    tables::Cursor* plans = data.area(kPlanCursor);
    if (!plans) throw tables::Error(QStringLiteral("%1 이(가) 열려 있지 않습니다.").arg(kPlanCursor));
    s.수정발행 = 1;
    s.ccode = planNumber(*plans);
    s.now_recno = plans->recno();

    // current() returns the selected area, so the selection has to come first; it is still area 10
    // when the list opens.
    data.select(kPlanViewArea);
    tables::Cursor* view = data.current();
    if (!view) throw tables::Error(QStringLiteral("작업 영역 %1 이(가) 비어 있습니다.").arg(kPlanViewArea));
    법인_filter(ctx_);
    const QString wanted = s.ccode;
    view->goTop();
    view->locate([&](const tables::Cursor& c) { return planNumber(c) == wanted; });
    // Kept in a local because the list works on the same shared state: the search afterwards then
    // depends neither on s.ccode nor on the view's position.
    const QString ccode2 = planNumber(*view);
    try {
        openWaybillList(ctx_, view->integer(u"hon"));
    } catch (...) {
        s.수정발행 = 0;  // no edit mode left behind for later screens
        throw;
    }

    // Returns the plan cursor to the same plan by code, since its record number may differ after
    // the list. If the code is no longer found, now_recno keeps the number stored at the start.
    if (plans->locate([&](const tables::Cursor& c) { return planNumber(c) == ccode2; })) s.now_recno = plans->recno();
    update();
    s.수정발행 = 0;
}

void SettingsSubMenu::임의발행()
{
    if (!adHoc_->isEnabled()) return;
    // Both flags are set before the screen opens, so it starts in ad hoc mode with edit mode off.
    ctx_.state.임의발행 = 1;
    ctx_.state.수정발행 = 0;
    open(ctx_, keys::singleWaybill);
    update();
}

void SettingsSubMenu::표시사항()
{
    ctx_.state.form_chk = this;
    open(ctx_, keys::printItems);
}

void SettingsSubMenu::editProgram()
{
    // The event filter does not look at the button's state, so the permission is tested here.
    if (!adHoc_->isEnabled()) return;
    open(ctx_, keys::programEditor);
}

bool SettingsSubMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since only then is the event known to be a QMouseEvent.
    // Returning true stops the release from reaching the button.
    if (watched == adHoc_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        editProgram();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsSubMenu::closeEvent(QCloseEvent* event)
{
    finish();
    QWidget::closeEvent(event);
}

void SettingsSubMenu::finish()
{
    // Closing and later destroying the form both come here; the second call must not touch the
    // console or the work flag again.
    if (finished_) return;
    finished_ = true;
    // A box still being edited has not reported its text yet. This also runs from
    // the destructor, so a failed write is shown here rather than thrown.
    try {
        if (shipper_->isModified()) writeSetting(QStringLiteral("출하자"), shipper_->text());
        if (remark_->isModified()) writeSetting(QStringLiteral("비고1"), remark_->text());
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Exclamation);
    }
    ctx_.state.work = 0;
    if (ctx_.data().area(kPlanViewArea)) ctx_.data().select(kPlanViewArea);
    // The pointer is null once the console has been deleted. Enabling comes before the focus,
    // because a disabled widget cannot take it.
    if (console_) {
        console_->setEnabled(true);
        if (QWidget* grid = console_->findChild<QWidget*>(QStringLiteral("grid3"))) grid->setFocus();
    }
}

}  // namespace shell

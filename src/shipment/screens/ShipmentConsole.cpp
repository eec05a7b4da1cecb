/*
 * Runs the main screen of a shipping day: a date and totals bar, a tab frame whose first page is
 * the plan grid, and empty areas that are filled from outside. A rebuild takes the cursor off the
 * table model, reads the plans, attaches the cursor again and returns to the plan that was
 * current. A change of row runs selectPlan() and goes out as planSelected(). Grid clicks and keys
 * pass through eventFilter() to handlers chosen by column. The screens they open share
 * `ctx_.state`, so its fields are set before the call.
 */
#include "shipment/screens/ShipmentConsole.h"
#include "shipment/screens/ConsoleAssembly.h"

#include "context/RegistryKeys.h"
#include "masterdata/screens/SearchBoxes.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/StyledGrid.h"
#include "shipment/ConsoleState.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shipment {

namespace {

// Turns a column's format text into a grid mask: "9999.99" gives two decimals, "99" and "999" give
// none, and everything else is shown as text.
ui::Mask maskOf(const QString& format)
{
    if (format == u"9999.99") return ui::Mask::number(2, false);
    if (format == u"99" || format == u"999") return ui::Mask::number(0, false);
    return ui::Mask::text();
}

// Pixel widths by field name; a field not named here gets 70, so a new list column needs an entry
// only if that does not fit.
int widthOf(const QString& field)
{
    if (field == u"saho" || field == u"hyun") return 130;
    if (field == u"bhap") return 200;
    if (field == u"code" || field == u"nuge" || field == u"sc") return 40;
    if (field == u"bcode") return 50;
    return 70;
}

// Without a focus policy, neither Tab nor a click can take the keyboard away from the grid, whose
// keys run the console.
QLineEdit* readOnlyBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace

ShipmentConsole::ShipmentConsole(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("RODOD"));
    setWindowTitle(QStringLiteral("출하관리메인화면"));
    setWindowFlag(Qt::FramelessWindowHint);
    ctx_.rodod = this;
    openConsoleState(ctx_);

    setFont(QFont(QStringLiteral("새굴림")));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(3);

    // Top: working date, clock, day totals.
    auto* top = new QHBoxLayout;
    date_ = new masterdata::StartDateContainer(ctx_, this);
    // A new date goes through dateChanged(), so the day is redrawn first and the notice about
    // another day follows.
    date_->tot_yejung = [this] { dateChanged(); };
    date_->dateField()->setText(masterdata::DateContainer::fieldText(ctx_.clock().today()));
    top->addWidget(date_, 0, Qt::AlignTop);
    date_->show();
    // The calendar opens over the console instead of growing it.
    calendar_ = date_->calendar();
    if (QLayout* own = date_->layout()) own->removeWidget(calendar_);
    calendar_->setParent(this);
    calendar_->hide();
    // Out of its layout the calendar has no place of its own, so eventFilter() waits for its Show
    // event and puts it under the date box.
    calendar_->installEventFilter(this);
    clock_ = new QLabel(this);
    clock_->setObjectName(QStringLiteral("clock"));
    top->addWidget(clock_);
    dateNotice_ = new QLabel(this);
    dateNotice_->setObjectName(QStringLiteral("dateNotice"));
    dateNotice_->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    dateNotice_->hide();
    top->addWidget(dateNotice_);
    const char* captions[4] = {"예정", "출하", "잔량", "차"};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
        // Kept because showTotals() hides this caption together with its box.
        if (i == 1) shippedLabel_ = label;
        top->addWidget(label);
        totals_boxes_[i] = readOnlyBox(QStringLiteral("Text%1").arg(i + 1), this);
        totals_boxes_[i]->setAlignment(Qt::AlignRight);
        totals_boxes_[i]->setMaximumWidth(90);
        top->addWidget(totals_boxes_[i]);
    }
    top->addWidget(new QLabel(QStringLiteral("회"), this));
    top->addStretch(1);
    root->addLayout(top);

    // Middle: the page frame and, beside it, the issue panel and the vehicle frame.
    // Below them the three summary lists.
    auto* middle = new QHBoxLayout;
    pf1_ = new QTabWidget(this);
    pf1_->setObjectName(QStringLiteral("pf1"));
    const char* pageNames[5] = {"예정관리", "예정등록", "송장관리", "송장수동발행", "표시사항"};
    for (int i = 0; i < 5; ++i) {
        pages_[i] = new QWidget(pf1_);
        // Pages count from 1 in the keys and in choosePage(), while tabs and arrays count from 0.
        pages_[i]->setObjectName(keys::consolePageContainer(i + 1));
        pf1_->addTab(pages_[i], QString::fromUtf8(pageNames[i]));
    }
    buildPlanPage(pages_[0]);
    middle->addWidget(pf1_, 1);
    issueArea_ = new QWidget(this);
    issueArea_->setObjectName(QStringLiteral("issuePanelArea"));
    middle->addWidget(issueArea_, 0);
    vehicleArea_ = new QWidget(this);
    vehicleArea_->setObjectName(QStringLiteral("vehicleArea"));
    middle->addWidget(vehicleArea_, 0);
    root->addLayout(middle, 3);
    summaryArea_ = new QWidget(this);
    summaryArea_->setObjectName(QStringLiteral("summaryArea"));
    root->addWidget(summaryArea_, 2);

    // The console's own readings, which the weighing dialogs read; the panel shows them.
    readings_ = new QWidget(this);
    auto* readings = new QHBoxLayout(readings_);
    readings->setContentsMargins(0, 0, 0, 0);
    text88_ = readOnlyBox(QStringLiteral("Text88"), readings_);
    text88_->setText(QStringLiteral("0"));
    readings->addWidget(text88_);
    text99_ = readOnlyBox(QStringLiteral("Text99"), readings_);
    text99_->setText(QStringLiteral("0"));
    readings->addWidget(text99_);
    // Hidden, but the boxes still hold their text, which Text88() and Text99() return.
    readings_->hide();

    auto* lines = new QHBoxLayout;
    text5_ = readOnlyBox(QStringLiteral("Text5"), this);
    text5_->setMaximumWidth(160);
    text27_ = readOnlyBox(QStringLiteral("Text27"), this);
    lines->addWidget(text27_, 1);
    lines->addWidget(text5_);
    root->addLayout(lines);

    // Connected after the tabs are added: the first addTab() already changes the current index,
    // and choosePage() would then reach `timer_` before it exists.
    connect(pf1_, &QTabWidget::currentChanged, this, [this](int index) { choosePage(index + 1); });

    // Pages that later subsystems own fill their containers now.
    for (int n = WaybillPage; n <= ManualPage; ++n)
        if (ctx_.screens.has(keys::consolePage(n))) ctx_.screens.open(keys::consolePage(n), ctx_);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(kRefreshMs);
    // The callback is tested at each timeout, so it can be set after construction; until then a
    // turn does nothing.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (refreshTurn) refreshTurn();
    });
    timer_->start();
    clockTimer_ = new QTimer(this);
    auto tick = [this] {
        const QDateTime now = ctx_.clock().now();
        clock_->setText(now.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")));
    };
    connect(clockTimer_, &QTimer::timeout, this, tick);
    clockTimer_->start(1000);
    // Fills the clock at once; the timer's first tick comes a second later.
    tick();

    // Init: the totals, which rebuild the plan list and leave `work` at 0.
    tot_yejung();
    showWorkingDate();
}

// Covers a console destroyed without done(); after done() the call returns at once.
ShipmentConsole::~ShipmentConsole() { closing(); }

void ShipmentConsole::buildPlanPage(QWidget* host)
{
    auto* lay = new QVBoxLayout(host);
    grid_ = new QTableView(host);
    grid_->setObjectName(QStringLiteral("GRID3"));
    QList<ui::GridColumn> columns;
    // Header, field, width and mask come from one list entry, so column order is decided in
    // planListColumns() alone. The Col constants used by the handlers must match it.
    for (const PlanListColumn& c : planListColumns()) columns << ui::GridColumn(c.header, c.field, widthOf(c.field), maskOf(c.format));
    model_ = new ui::CursorTableModel(nullptr, columns, grid_);
    model_->setColourRule([this](const tables::Cursor& r, int recno, int) {
        // The colour depends on `now_recno`, which lies outside the model, so selectCurrent() has
        // to repaint after each selection.
        const Rgb c = planRowColour(ctx_.state.jepum_jong, r.text(u"sta_time"), recno == ctx_.state.now_recno);
        return ui::CellColours{QColor(c.r, c.g, c.b), {}};
    });
    styleGrid(grid_, ctx_.ribbonStyle);
    ui::bindGrid(grid_, model_);
    // A right-click is handled as a button press in eventFilter(), so the grid needs no menu
    // request of its own. The header asks for one below.
    grid_->setContextMenuPolicy(Qt::NoContextMenu);
    grid_->installEventFilter(this);
    // Both are watched because keys arrive at the table and mouse presses at its viewport.
    grid_->viewport()->installEventFilter(this);
    grid_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& at) { headerRightClicked(grid_->horizontalHeader()->logicalIndexAt(at)); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &ShipmentConsole::headerDoubleClicked);
    connect(grid_, &QTableView::doubleClicked, this, [this] { 생산대기차량설정(); });
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) { cellClicked(i.column()); });
    // The redraw after leaving the trip-count column is queued: it swaps the cursor and resets the
    // model, which must not happen while the view is still inside this index change.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Resetting the model also moves the current index. Without this test a rebuild
                // would select plans from a list that is only half set up.
                if (rebuilding_ || !current.isValid()) return;
                selectCurrent();
                // Leaving the trip-count cell redraws the day.
                if (previous.isValid() && previous.column() == ColTrips && current.column() != ColTrips)
                    QMetaObject::invokeMethod(this, [this] { tot_yejung(); }, Qt::QueuedConnection);
            });
    lay->addWidget(grid_);
}

QWidget* ShipmentConsole::page(int n) const { return n >= 1 && n <= 5 ? pages_[n - 1] : nullptr; }

int ShipmentConsole::currentPage() const { return pf1_->currentIndex() + 1; }

QLineEdit* ShipmentConsole::totalBox(int n) const { return n >= 1 && n <= 4 ? totals_boxes_[n - 1] : nullptr; }

// Works in two passes when the tab differs. With page 1 showing, choosePage(3) only sets tab index
// 2; the tab signal calls choosePage(3) again, and that call does the work. So a click on a tab
// and a call from code take the same path, once.
void ShipmentConsole::choosePage(int n)
{
    if (n < 1 || n > 5) return;
    if (pf1_->currentIndex() != n - 1) {
        pf1_->setCurrentIndex(n - 1);  // comes back here through the tab signal
        return;
    }
    // Leaves exactly one flag set; tot_yejung() reads the waybill one to decide whether that list
    // is rebuilt too.
    for (int i = 0; i < 5; ++i) flags_[i] = i == n - 1;
    ProgramState& s = ctx_.state;
    if (n == PlanPage) {
        if (!timer_->isActive()) timer_->start();
        tot_yejung();
        // Set after the redraw, so the plan page starts at 0 whatever the redraw did to it.
        s.work = 0;
        return;
    }
    // The refresh turns run only on the plan page. Pages other than the entry and waybill pages
    // leave `work` as they found it.
    timer_->stop();
    if (n == EntryPage) s.work = 1;
    if (n == WaybillPage) {
        s.work = 1;
        s.order_key = QStringLiteral("time");
        if (ctx_.programs.has(keys::waybillListRebuild)) ctx_.programs.run(keys::waybillListRebuild, ctx_);
        pages_[WaybillPage - 1]->setFocus();
    }
}

// F11 and F12 set one of the two selectors and clear the other before data_send(), so both are
// never 1 here.
void ShipmentConsole::key_chk(int key, const QString& mode)
{
    Q_UNUSED(mode);  // F5, the only key that reads it, does nothing here
    ProgramState& s = ctx_.state;
    switch (key) {
    case Qt::Key_F7: openManaged(keys::clientDialog, true); break;
    case Qt::Key_F8: openManaged(keys::siteDialog, true); break;
    case Qt::Key_F9: openManaged(keys::mixPicker, true); break;
    case Qt::Key_F10:
        s.car_recno = 1;
        openManaged(keys::vehicleDialog, false);
        break;
    case Qt::Key_F11:
        s.bp1_sele = 1;
        s.bp2_sele = 0;
        data_send();
        break;
    case Qt::Key_F12:
        s.bp1_sele = 0;
        s.bp2_sele = 1;
        data_send();
        break;
    default: break;  // F5, F6: nothing in this console
    }
}

// The opened screen works from the shared state, so every field is set before open(). The vehicle
// dialog is called with `lookCode` false and finds the old `look_code`.
void ShipmentConsole::openManaged(const QString& screen, bool lookCode)
{
    ProgramState& s = ctx_.state;
    s.head = 10;
    s.form_chk = this;
    s.isediting = true;
    if (lookCode) s.look_code.clear();
    ctx_.screens.open(screen, ctx_);
}

void ShipmentConsole::data_send()
{
    ProgramState& s = ctx_.state;
    // Puts work area 1 on its first row. Without a cursor there this is skipped, but `panno` is
    // still set.
    tables::Cursor* queue = ctx_.data().area(1);
    if (queue) {
        ctx_.data().select(1);
        queue->goTop();
    }
    s.panno = QStringLiteral("1");
    // The frame goes out only with the unit-1 link on; the console keeps both links
    // off, and sending belongs to the panel link.
    if (s.bp1_sele != 1 || s.com1_use.trimmed() == u"0" || s.bp1_on != 1) return;
}

// Moves the cursor to the grid's row before selectPlan() reads it. Grid rows and record numbers
// are not the same, so the model translates. Without a current row the cursor stays, and the plan
// it stands on is selected.
void ShipmentConsole::selectCurrent()
{
    tables::Cursor* plans = model_->cursor();
    if (!plans) return;
    const int row = grid_->currentIndex().row();
    if (row >= 0 && model_->recnoOfRow(row) > 0) plans->go(model_->recnoOfRow(row));
    selection_ = selectPlan(ctx_, *plans);
    model_->repaint();
    emit planSelected(selection_);
}

// Only the column comes from the click. The plan is the one under the cursor, even when another
// row was clicked.
void ShipmentConsole::cellRightClicked(int column)
{
    tables::Cursor* plans = model_->cursor();
    if (!plans || plans->eof()) return;
    ProgramState& s = ctx_.state;
    switch (column) {
    case ColNo:
        s.work = 1;
        if (statusGroup) statusGroup();
        break;
    case ColRemainder:
        // A plan with `ch` at zero ignores the click. Otherwise the day is redrawn once
        // openLoads() returns, so changed loads show in the totals.
        if (plans->number(u"ch") > Decimal()) {
            openLoads();
            tot_yejung();
        }
        break;
    case ColTemperature:
        if (plans->number(u"ch") > Decimal()) {
            // The list counts this value from 0 and the state from 1: `hon` 0 gives 1, `hon` 1
            // gives 2.
            s.jepum_jong = plans->integer(u"hon") + 1;
            // Kept until the corrected store or the page's own reset.
            s.수정발행 = 1;
            openLoads();
        }
        break;
    case ColRemarks: text5_->setText(plans->text(u"법인코드")); break;
    default: break;
    }
}

void ShipmentConsole::openLoads()
{
    ProgramState& s = ctx_.state;
    // The loads list lists the chosen row's plan, of its own entity and plant.
    ctx_.dialogs.loadsPlan.reset();
    // With the cursor outside the list, `loadsPlan` stays empty rather than naming the plan of an
    // earlier call.
    if (tables::Cursor* plans = model_->cursor(); plans && !plans->eof() && !plans->bof()) {
        const shipment::PlanKey k = shipment::planKeyOf(*plans);
        ctx_.dialogs.loadsPlan = PlanRowKey{k.date, k.code, k.hon, k.법인코드.trimmed(), k.공장코드.trimmed()};
    }
    s.work = 1;
    ctx_.screens.open(keys::planLoads, ctx_);
    // Always 0 afterwards, not the value from before the call.
    s.work = 0;
}

void ShipmentConsole::cellClicked(int column)
{
    tables::Cursor* plans = model_->cursor();
    if (!plans || plans->eof()) return;
    // Text27 shows the whole product text, which the column may cut off.
    if (column == ColProduct) setText27(plans->text(u"bhap"));
}

// What a key does depends on the column; eventFilter() has already taken it from the table, so a
// key ignored here has no effect at all.
void ShipmentConsole::cellKey(int column, int key)
{
    tables::Cursor* plans = model_->cursor();
    if (!plans || plans->eof()) return;
    const bool fKey = key >= Qt::Key_F5 && key <= Qt::Key_F12;
    if (column == ColSite) {
        // Return opens the site dialog only while the plan has no site code. It is opened with
        // `head` 0 and `isediting` false, unlike the 10 and true of openManaged(), so that helper
        // cannot replace these lines.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plans->trimmed(u"hcode").isEmpty()) {
            ProgramState& s = ctx_.state;
            s.head = 0;
            s.isediting = false;
            s.look_code.clear();
            s.form_chk = this;
            ctx_.screens.open(keys::siteDialog, ctx_);
        } else if (key == Qt::Key_F5) {
            key_chk(key, QStringLiteral("예정"));
        } else if (fKey) {
            key_chk(key);
        }
        return;
    }
    // The range ends at F10, so from the grid F11 and F12 reach key_chk() only in the site column.
    if ((column == ColTrips || column == ColTemperature) && key >= Qt::Key_F5 && key <= Qt::Key_F10)
        key_chk(key, QStringLiteral("예정"));
}

void ShipmentConsole::headerDoubleClicked(int column)
{
    if (column == ColClient) openManaged(keys::clientDialog, true);
    if (column == ColProduct) openManaged(keys::mixPicker, true);
}

void ShipmentConsole::headerRightClicked(int column)
{
    if (column == ColCode) openManaged(keys::mixPicker, true);
}

bool ShipmentConsole::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == calendar_ && event->type() == QEvent::Show) {
        // Mapped to the console because the calendar is now its child. raise() is needed to lift
        // it over the widgets created later.
        const QPoint at = date_->mapTo(this, QPoint(0, date_->height()));
        calendar_->adjustSize();
        calendar_->move(at);
        calendar_->raise();
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            // A right-click acts on the current row and does not move it.
            const QModelIndex at = grid_->indexAt(e->position().toPoint());
            if (at.isValid()) cellRightClicked(at.column());
            // Taken so that the table does not move its current row to the clicked one.
            return true;
        }
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        const int key = e->key();
        const int column = grid_->currentIndex().column();
        // Other keys go on to the table, which keeps its arrow and page movement.
        const bool handled = (key >= Qt::Key_F5 && key <= Qt::Key_F12) ||
                             (column == ColSite && (key == Qt::Key_Return || key == Qt::Key_Enter));
        if (handled) {
            cellKey(column, key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShipmentConsole::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept() and reject(), and with them Escape, end here, so the timers and the console state are
// shut down before the dialog reports its result.
void ShipmentConsole::done(int r)
{
    closing();
    QDialog::done(r);
}

// Runs once, by the flag. The timers stop first so that no turn works on a closing day, and the
// model lets go of its cursor before closeConsoleState(). The flag also turns a redraw still in
// the event queue into nothing, since both rebuild methods test it.
void ShipmentConsole::closing()
{
    if (closed_) return;
    closed_ = true;
    timer_->stop();
    clockTimer_->stop();
    if (model_) model_->setCursor(nullptr);
    closeConsoleState(ctx_);
    // Cleared only if it still points here, so a console registered later keeps its entry.
    if (ctx_.rodod == this) ctx_.rodod = nullptr;
}

// Attaches the list just read and sends the panel the settings of the current `jepum_jong`, so
// each rebuild applies them again. It also brings the focus back to the grid.
void ShipmentConsole::showList()
{
    model_->setCursor(planList(ctx_));
    panel_ = issuePanelSettings(ctx_.state.jepum_jong);
    emit panelSettingsApplied(panel_);
    grid_->setFocus();
}

void ShipmentConsole::showTotals()
{
    totals_boxes_[0]->setText(totals_.ye.toString(2));
    totals_boxes_[1]->setText(totals_.ch.toString(2));
    totals_boxes_[2]->setText(totals_.jan.toString(2));
    totals_boxes_[3]->setText(QString::number(totals_.loads));
    // The shipped total and its caption are shown or hidden together; the text is set either way.
    totals_boxes_[1]->setVisible(totals_.shippedShown);
    shippedLabel_->setVisible(totals_.shippedShown);
}

// Returns a key by value, because the rebuild replaces the cursor and a record number could then
// mean another plan.
std::optional<PlanKey> ShipmentConsole::currentKey() const
{
    // The list's cursor as it stands now: a store may have read it again and put it on
    // the plan it stored.
    tables::Cursor* plans = planList(ctx_);
    if (!plans || plans->eof()) return std::nullopt;
    return planKeyOf(*plans);
}

// Goes to the first plan when there was none before or it is no longer in the list.
// selectCurrent() is called directly because the rebuilds hold `rebuilding_` true, which silences
// the grid's own signal.
void ShipmentConsole::restoreCurrent(const std::optional<PlanKey>& key)
{
    tables::Cursor* plans = model_->cursor();
    if (!plans) return;
    if (!key || !plans->locate([&](const tables::Cursor& c) { return planKeyOf(c) == *key; })) plans->goTop();
    model_->followCursor();
    selectCurrent();
}

// Reads the list without the totals. A result other than 1 puts a message in Text27, and the list
// is shown all the same.
void ShipmentConsole::그리드_ini()
{
    if (closed_) return;
    const std::optional<PlanKey> was = currentKey();
    rebuilding_ = true;
    model_->setCursor(nullptr);  // the read replaces the cursor
    if (readPlanList(ctx_) != 1) setText27(kDayReadFailed);
    showList();
    restoreCurrent(was);
    rebuilding_ = false;
}

void ShipmentConsole::tot_yejung()
{
    if (closed_) return;
    const std::optional<PlanKey> was = currentKey();
    rebuilding_ = true;
    model_->setCursor(nullptr);
    // The qualified name is needed: inside the class the plain one means this method and would
    // call it again. After a failed read the total boxes keep their old numbers.
    const bool read = shipment::tot_yejung(ctx_, totals_);
    showList();
    if (read) showTotals();
    restoreCurrent(was);
    rebuilding_ = false;
    // Called after `rebuilding_` is off and the selection stands, so the callback can use the
    // current plan.
    if (dayRedrawn) dayRedrawn();
    if (flags_[WaybillPage - 1] && ctx_.programs.has(keys::waybillListRebuild))
        ctx_.programs.run(keys::waybillListRebuild, ctx_);
}

// Brings the grid to a cursor that was moved elsewhere. The flag silences the index signal so that
// selectCurrent() runs exactly once, even if the grid was already on that row.
void ShipmentConsole::moveToCurrentPlan()
{
    if (!model_->cursor()) return;
    rebuilding_ = true;
    model_->followCursor();
    rebuilding_ = false;
    selectCurrent();
}

void ShipmentConsole::dateChanged()
{
    tot_yejung();
    showWorkingDate();
}

void ShipmentConsole::showWorkingDate()
{
    const QDate day = QDate::fromString(ctx_.state.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    // A working date that cannot be read counts as no other day, so no notice is shown for it.
    const bool other = day.isValid() && day != ctx_.clock().today();
    const QString title = QStringLiteral("출하관리메인화면");
    if (other) {
        const QString notice = QStringLiteral("작업일자 %1 (오늘이 아닙니다)").arg(day.toString(QStringLiteral("yyyy.MM.dd")));
        dateNotice_->setText(notice);
        setWindowTitle(title + QStringLiteral(" - ") + notice);
    } else {
        setWindowTitle(title);
    }
    dateNotice_->setVisible(other);
}

// Tonnes get two decimals and degrees none: 12.5 and 165 are shown as 12.50 and 165.
void ShipmentConsole::setReadings(const Decimal& tonnes, const Decimal& degrees)
{
    text88_->setText(tonnes.toString(2));
    text99_->setText(degrees.toString(0));
}

// Sized before it is moved; the fit to the screen comes last because it needs the final size and
// place.
void placeConsole(ShipmentConsole& console)
{
    const ProgramState& s = console.context().state;
    console.adjustSize();
    console.move(s.vleft, s.vtop);
    ui::fitToScreen(&console);
}

QString ShipmentConsole::Text88() const { return text88_->text(); }
QString ShipmentConsole::Text99() const { return text99_->text(); }
void ShipmentConsole::setText27(const QString& text) { text27_->setText(text); }
QString ShipmentConsole::Text27() const { return text27_->text(); }

// The areas are filled before the placing, so adjustSize() measures the complete console. The
// console is a local object and is destroyed when the modal run returns.
void openShipmentConsole(AppContext& ctx)
{
    ShipmentConsole console(ctx);
    assembleConsole(console);
    placeConsole(console);
    ctx.runModal(console, keys::console);
}

}  // namespace shipment

/*
 * Runs the day's screen: the plan list, the waybills beside it, the vehicle panel, the totals and
 * the boxes for entering plans. A plan redraw remembers the current plan's key, detaches the
 * model, reads, returns to the key and binds again. Binding changes the current cell, which would
 * count as an operator's move, so selecting_ mutes that handler meanwhile. The program state
 * carries the working date, current plan and work mode between handlers, the timer tick and other
 * screens. Entry handlers copy the boxes into entry_, act on it and copy the result back.
 */
#include "status/screens/StatusScreen.h"

#include "context/RegistryKeys.h"
#include "masterdata/PlanEntryPickers.h"
#include "masterdata/screens/TextBox.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/StyledGrid.h"
#include "readymix/screens/TripScreens.h"
#include "shell/Connect.h"
#include "shell/LocalData.h"
#include "shell/RowUpload.h"
#include "shipment/DayTotals.h"
#include "shipment/PlanRecompute.h"
#include "shipment/PlanStatus.h"
#include "status/screens/ReviewScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace status {

// The plan list's model: the column 비고 shows h_tel and remk together, and what is
// typed there is not stored but handed to the screen when the cell is left.
class PlanListModel : public ui::CursorTableModel {
public:
    PlanListModel(const QList<ui::GridColumn>& columns, QObject* parent) : ui::CursorTableModel(nullptr, columns, parent) {}
    // Set by buildLists. It is called with the typed text as soon as the editor commits, before
    // the current cell changes.
    std::function<void(const QString&)> remarkTyped;

    // The edit role gives the same joined text as the display role, so an editor opens with the
    // telephone number and the remark both in it. A row without a record gives an empty value.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (index.isValid() && index.column() == StatusScreen::ColRemark && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            tables::Cursor* plans = cursor();
            const int recno = recnoOfRow(index.row());
            if (!plans || recno <= 0) return {};
            QString text;
            plans->readRecord(recno, [&](const tables::Cursor& p) { text = remarkText(p.text(u"h_tel"), p.text(u"remk")); });
            return text;
        }
        return ui::CursorTableModel::data(index, role);
    }
    // Answers true for the remark column although nothing is written, so the view takes the edit
    // as accepted. The other columns go through the base model.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        if (index.isValid() && index.column() == StatusScreen::ColRemark) {
            if (role == Qt::EditRole && remarkTyped) remarkTyped(value.toString());
            return true;
        }
        return ui::CursorTableModel::setData(index, value, role);
    }
};

namespace {

// With codes on, the client and site code columns appear and their name columns shrink from 110 to
// 80. That adds 100 and saves 60, so the list grows by only 40.
QList<ui::GridColumn> planColumns(bool codes)
{
    using ui::GridColumn;
    using ui::Mask;
    QList<GridColumn> c{
        GridColumn(QStringLiteral("No"), QStringLiteral("code"), 30, Mask::number(0, false)),
        GridColumn(QStringLiteral("CODE"), QStringLiteral("scode"), 50),
        GridColumn(QStringLiteral("거 래 처"), QStringLiteral("saho"), codes ? 80 : 110),
        GridColumn(QStringLiteral("CODE"), QStringLiteral("hcode"), 50),
        GridColumn(QStringLiteral("현 장 명"), QStringLiteral("hyun"), codes ? 80 : 110),
        GridColumn(QStringLiteral("CODE"), QStringLiteral("bcode"), 45),
        GridColumn(QStringLiteral("규격명"), QStringLiteral("bhap"), 80),
        GridColumn(QStringLiteral("예정량"), QStringLiteral("ye"), 52, Mask::number(2, false)),
        GridColumn(QStringLiteral("출하량"), QStringLiteral("ch"), 52, Mask::number(2, false)),
        GridColumn(QStringLiteral("잔량"), QStringLiteral("jan"), 52, Mask::number(2, false)),
        GridColumn(QStringLiteral("차수"), QStringLiteral("nuge"), 36, Mask::number(0, false)),
        GridColumn(QStringLiteral("첫차"), QStringLiteral("jagup"), 50, {}, true),
        GridColumn(QStringLiteral("막차"), QStringLiteral("f_time"), 40),
        GridColumn(QStringLiteral("비고"), QStringLiteral("remk"), 120, {}, true),
    };
    c[StatusScreen::ColClientCode].hidden = c[StatusScreen::ColSiteCode].hidden = !codes;
    c[StatusScreen::ColProduct].toolTip = QStringLiteral("오른쪽 마우스: 규격 확인");
    return c;
}

// These are the fields of the list that buildWaybillList prepares under kWaybillList, the area
// bound to this grid, and not those of the waybill view the totals are taken from.
QList<ui::GridColumn> waybillColumns()
{
    using ui::GridColumn;
    using ui::Mask;
    return {GridColumn(QStringLiteral("예정"), QStringLiteral("예정"), 34, Mask::number(0, false)),
            GridColumn(QStringLiteral("거래처명"), QStringLiteral("거래처"), 120),
            GridColumn(QStringLiteral("현장명"), QStringLiteral("현장명"), 120),
            GridColumn(QStringLiteral("규격"), QStringLiteral("규격명"), 110),
            GridColumn(QStringLiteral("출하량"), QStringLiteral("출하량"), 56, Mask::number(2, false)),
            GridColumn(QStringLiteral("시간"), QStringLiteral("시간"), 40),
            GridColumn(QStringLiteral("차번호"), QStringLiteral("차번호"), 100),
            GridColumn(QStringLiteral("대수"), QStringLiteral("대수"), 34, Mask::number(0, false)),
            GridColumn(QStringLiteral("누적(Ton)"), QStringLiteral("누적량"), 64, Mask::number(2, false)),
            GridColumn(QStringLiteral("연락처"), QStringLiteral("수정"), 50),
            GridColumn(QStringLiteral("호기"), QStringLiteral("호기"), 34)};
}

// Rounds to two places and pads to seven characters: 12.5 becomes "12.50" with two blanks before
// it. Longer figures are not cut.
QString tonnes(const Decimal& d) { return d.rounded(2).toString(2).rightJustified(7); }

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// The shared state is set first, then the widgets are built, and only then are the lists read,
// because reading writes into models, boxes and the message line. With runTimer false neither
// timer starts, and a refresh happens only when tick() is called.
StatusScreen::StatusScreen(AppContext& ctx, bool runTimer, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("NOLO"));
    setWindowTitle(QStringLiteral("아스콘 현황"));
    setWindowFlag(Qt::FramelessWindowHint);
    ProgramState& s = ctx_.state;
    // Load: the values the edition's other screens share.
    s.main_form = kMainForm;
    s.v_mg = QStringLiteral("1");
    s.v_mg_scode.clear();
    s.v_order_no.clear();
    s.v_order_scode.clear();
    s.hogi = QStringLiteral("1");
    s.mmsx_org = QStringLiteral("1");
    s.hhon = QStringLiteral("0");
    s.prt_chk = 1;
    s.car_recno = 1;
    s.form_name = QStringLiteral("rodod");
    // Lets other screens reach this one; the review screen refreshes the vehicle panel through it
    // on exit.
    ctx_.rodod = this;

    // Each of the build functions fetches this layout back through layout() and casts it to
    // QVBoxLayout, so it must be installed before they run and must keep that type.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    setLayout(root);
    buildTop();
    buildLists();
    buildEntry();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("TmrYejung"));
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, [this] { tick(); });
    clockTimer_ = new QTimer(this);
    auto clockTick = [this] { clock_->setText(ctx_.clock().now().toString(QStringLiteral("HH:mm:ss"))); };
    connect(clockTimer_, &QTimer::timeout, this, clockTick);
    // Called once by hand so that the clock shows a time before the first second has passed, and
    // also when the timers do not run.
    clockTick();

    // Start: the vehicle list, then the lists and totals.
    box(QStringLiteral("txtWorkDate"))->setText(workDateText(shipment::workingDate(s)));
    panel_->init();
    s.work = workAfter(WorkEvent::ScreenStart, s.work);
    거래처별출하현황();
    tot_yejung();
    // Comes last because the waybill list takes the focus when it is drawn; this puts it into the
    // plan list.
    그리드_ini();
    if (runTimer) {
        timer_->start();
        clockTimer_->start(1000);
    }
    resize(1110, 760);
}

StatusScreen::~StatusScreen()
{
    // Set first, so that focus changes while the widgets are taken down do not start a reload or a
    // quantity check.
    closing_ = true;
    planModel_->setCursor(nullptr);
    waybillModel_->setCursor(nullptr);
    // Cleared only if it still points here, so another screen that has registered itself meanwhile
    // is not dropped.
    if (ctx_.rodod == this) ctx_.rodod = nullptr;
}

// Makes an output box and registers it by name, so that box() finds it. Without focus it is
// skipped by Tab; code can still set its text.
QLineEdit* StatusScreen::readOnly(const QString& name, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    boxes_.insert(name, b);
    return b;
}

QLineEdit* StatusScreen::box(const QString& name) const { return boxes_.value(name); }
masterdata::TextBox* StatusScreen::entryBox(const QString& name) const { return entryBoxes_.value(name); }
QPushButton* StatusScreen::button(const QString& name) const { return buttons_.value(name); }

// ---------------------------------------------------------------- building

void StatusScreen::buildTop()
{
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(kHeading, this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont f = heading->font();
    f.setPointSize(16);
    f.setBold(true);
    heading->setFont(f);
    top->addWidget(heading);
    top->addStretch(1);
    clock_ = new QLabel(this);
    clock_->setObjectName(QStringLiteral("Clock"));
    top->addWidget(clock_);
    auto* before = new QPushButton(QStringLiteral("◀"), this);
    before->setObjectName(QStringLiteral("Command8"));
    before->setToolTip(QStringLiteral("전일"));
    auto* date = new QLineEdit(this);
    date->setObjectName(QStringLiteral("txtWorkDate"));
    date->setFixedWidth(150);
    // Leaving the date box is noticed through the filter, which calls workDateLeft.
    date->installEventFilter(this);
    boxes_.insert(date->objectName(), date);
    auto* after = new QPushButton(QStringLiteral("▶"), this);
    after->setObjectName(QStringLiteral("Command7"));
    after->setToolTip(QStringLiteral("익일"));
    auto* quitButton = new QPushButton(QStringLiteral("나가기"), this);
    quitButton->setObjectName(QStringLiteral("Command12"));
    quitButton->setToolTip(QStringLiteral("나가기"));
    for (QPushButton* b : {before, after, quitButton}) {
        // Keeps Enter from pressing a button of this dialog by default.
        b->setAutoDefault(false);
        buttons_.insert(b->objectName(), b);
    }
    connect(before, &QPushButton::clicked, this, [this] { stepDay(-1); });
    connect(after, &QPushButton::clicked, this, [this] { stepDay(1); });
    connect(quitButton, &QPushButton::clicked, this, &StatusScreen::quit);
    top->addWidget(before);
    top->addWidget(date);
    top->addWidget(after);
    top->addSpacing(12);
    top->addWidget(quitButton);
    static_cast<QVBoxLayout*>(layout())->addLayout(top);
}

void StatusScreen::buildLists()
{
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    grid3_ = new QTableView(this);
    grid3_->setObjectName(QStringLiteral("Grid3"));
    planModel_ = new PlanListModel(planColumns(false), this);
    // Compares with recpos each time a row is coloured, so the current plan's colour moves along
    // when recpos changes and the rule need not be set again.
    planModel_->setColourRule([this](const tables::Cursor& p, int recno, int) {
        const shipment::Rgb c = planColour(p.text(u"sta_time"), recno == ctx_.state.recpos);
        return ui::CellColours{QColor(c.r, c.g, c.b), {}};
    });
    // The flag is raised before the remark is handled. The change of cell that usually follows an
    // edit then sees it and does not handle the same remark a second time.
    planModel_->remarkTyped = [this](const QString& text) {
        remarkTyped_ = true;
        remarkLeft(text);
    };
    styleGrid(grid3_, ctx_.ribbonStyle);
    ui::bindGrid(grid3_, planModel_);
    grid3_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Keys arrive at the view itself, mouse clicks at its viewport and header double clicks at the
    // header's viewport, so each needs the filter.
    grid3_->installEventFilter(this);
    grid3_->viewport()->installEventFilter(this);
    grid3_->horizontalHeader()->installEventFilter(this);
    grid3_->horizontalHeader()->viewport()->installEventFilter(this);
    connect(grid3_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Ignores moves made by code and the loss of the current cell when the cursor is
                // detached.
                if (selecting_ || !current.isValid()) return;
                // A 비고 cell passed through without typing is read as it stands.
                if (previous.isValid() && previous.column() == ColRemark && !remarkTyped_ &&
                    (current.row() != previous.row() || current.column() != previous.column()))
                    remarkLeft(planModel_->data(previous).toString());
                // The flag covers a single departure; the next remark cell starts afresh.
                remarkTyped_ = false;
                const bool moved = !previous.isValid() || current.row() != previous.row() ||
                                   current.column() != previous.column();
                lastColumn_ = current.column();
                // The view tells its current cell before the model moves the cursor.
                if (tables::Cursor* plans = planModel_->cursor(); plans && planModel_->recnoOfRow(current.row()) > 0)
                    plans->go(planModel_->recnoOfRow(current.row()));
                // planMoved reads the plan under the cursor, so the cursor must already stand on
                // the new row here.
                if (moved) planMoved();
            });
    left->addWidget(grid3_, 3);

    grid1_ = new QTableView(this);
    grid1_->setObjectName(QStringLiteral("Grid1"));
    waybillModel_ = new ui::CursorTableModel(nullptr, waybillColumns(), this);
    styleGrid(grid1_, ctx_.ribbonStyle);
    ui::bindGrid(grid1_, waybillModel_);
    grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(grid1_, 2);
    middle->addLayout(left, 1);

    // The vehicle panel and the totals; the panel moves the 합 계 row when it grows.
    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("side"));
    side->setFixedWidth(430);
    panel_ = new readymix::CarReviewPanel(ctx_, side);
    panel_->setGeometry(4, 0, 422, 300);
    auto* sum = readOnly(QStringLiteral("Text19"), side);
    sum->setText(QStringLiteral("합 계"));
    sum->setAlignment(Qt::AlignCenter);
    sum->setGeometry(4, 304, 120, 24);
    readOnly(QStringLiteral("Text21"), side)->setGeometry(128, 304, 140, 24);
    readOnly(QStringLiteral("Text22"), side)->setGeometry(272, 304, 150, 24);
    auto caption = [side](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, side);
        l->setGeometry(x, y, w, 24);
        return l;
    };
    const struct {
        const char* caption;
        const char* name;
    } rows[] = {{"총 예 정 량", "Text3"}, {"총 출 하 량", "Text4"}, {"잔 량", "Text6"}, {"출하율 (%)", "Text7"},
                {"회 전 수", "Text1"}};
    // The rows are 28 apart: the five boxes start at 340, 368, 396, 424 and 452, the 1호 row lies
    // at 480 and the message line at 508 + 6 = 514. A further row in the table above pushes the
    // rest down by itself.
    int y = 340;
    for (const auto& r : rows) {
        caption(QString::fromUtf8(r.caption), 8, y, 110);
        auto* b = readOnly(QString::fromLatin1(r.name), side);
        b->setAlignment(Qt::AlignRight);
        b->setGeometry(128, y, 140, 24);
        y += 28;
    }
    caption(QStringLiteral("1호"), 8, y, 110);
    readOnly(QStringLiteral("Text13"), side)->setGeometry(128, y, 140, 24);
    readOnly(QStringLiteral("Text15"), side)->setGeometry(272, y, 150, 24);
    for (const char* n : {"Text21", "Text22", "Text13", "Text15"}) box(QString::fromLatin1(n))->setAlignment(Qt::AlignRight);
    y += 28;
    // Text5 is the message line that setText27 writes. It also holds the number of the next plan,
    // which shownNumber reads back when a plan is registered.
    auto* message = readOnly(QStringLiteral("Text5"), side);
    message->setGeometry(8, y + 6, 414, 26);
    middle->addWidget(side);
    static_cast<QVBoxLayout*>(layout())->addLayout(middle, 1);
}

void StatusScreen::buildEntry()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("entryPanel"));
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    // Builds one caption and box pair, the box in the grid column after its caption. The name is
    // the key for entryBox() and also what eventFilter compares, so a renamed box loses its
    // special handling.
    auto add = [&](const QString& name, const QString& caption, int row, int col, int width, bool korean = false) {
        auto* l = new QLabel(caption, panel);
        auto* b = new masterdata::TextBox(name, panel);
        b->setKoreanInput(korean);
        if (width > 0) b->setFixedWidth(width);
        b->installEventFilter(this);
        // A right click empties the box instead, so no context menu may open over it.
        b->setContextMenuPolicy(Qt::NoContextMenu);
        entryBoxes_.insert(name, b);
        g->addWidget(l, row, col);
        g->addWidget(b, row, col + 1);
        return b;
    };
    add(QStringLiteral("거래처코드"), QStringLiteral("코드"), 0, 0, 70);
    add(QStringLiteral("거래처명"), QStringLiteral("거래처명"), 0, 2, 180, true);
    add(QStringLiteral("현장코드"), QStringLiteral("코드"), 0, 4, 70);
    add(QStringLiteral("현장명"), QStringLiteral("현장명"), 0, 6, 180, true);
    add(QStringLiteral("규격코드"), QStringLiteral("코드"), 1, 0, 70);
    add(QStringLiteral("규격명"), QStringLiteral("규격명"), 1, 2, 180, true);
    add(QStringLiteral("예정량"), QStringLiteral("예정량"), 1, 4, 70)->setNumber(4, 2);
    add(QStringLiteral("비고"), QStringLiteral("비고(전화번호)"), 1, 6, 180, true);
    add(QStringLiteral("첫차"), QStringLiteral("첫차시간"), 0, 8, 110, true)->setByteWidth(20);
    masterdata::tellRefusals(this, ctx_.prompter());
    modify_ = new QCheckBox(QStringLiteral("예정수정"), panel);
    modify_->setObjectName(QStringLiteral("예정수정"));
    // clicked fires only for the operator; a change of the tick by code would not switch the mode
    // or empty the boxes.
    connect(modify_, &QCheckBox::clicked, this, [this] { modeBoxClicked(); });
    g->addWidget(modify_, 1, 8);
    const struct {
        const char* name;
        const char* caption;
        void (StatusScreen::*slot)();
    } buttons[] = {{"Command3", "예정등록", &StatusScreen::registerClicked},
                   {"Command4", "예정수정", &StatusScreen::modifyClicked},
                   {"Command2", "예정삭제", &StatusScreen::deleteClicked},
                   {"Command1", "읽기", &StatusScreen::readClicked}};
    int col = 9;
    for (const auto& b : buttons) {
        auto* p = new QPushButton(QString::fromUtf8(b.caption), panel);
        p->setObjectName(QString::fromLatin1(b.name));
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, b.slot);
        buttons_.insert(p->objectName(), p);
        // Places the four buttons two by two: col 9 and 10 go to the first row, 11 and 12 to the
        // second, and (col - 9) % 2 brings 11 back to grid column 9.
        g->addWidget(p, col < 11 ? 0 : 1, 9 + (col - 9) % 2);
        ++col;
    }
    // The read button stays hidden and disabled.
    button(QStringLiteral("Command1"))->setVisible(false);
    button(QStringLiteral("Command1"))->setEnabled(false);
    static_cast<QVBoxLayout*>(layout())->addWidget(panel);
    boxesToScreen();
}

// ---------------------------------------------------------------- lists and totals

void StatusScreen::letGoPlans() { planModel_->setCursor(nullptr); }

void StatusScreen::bindPlans()
{
    // Binding and following the cursor change the current cell. Without the flag that would call
    // planMoved, which redraws and binds again.
    selecting_ = true;
    const bool codes = ctx_.state.work == 1;
    // The columns are replaced only when the mode has really changed, so an ordinary redraw keeps
    // them as they are.
    if (codes != codesShown_) {
        planModel_->setColumns(planColumns(codes));
        codesShown_ = codes;
    }
    planModel_->setCursor(ctx_.data().area(kPlanView));
    planModel_->followCursor();
    selecting_ = false;
}

void StatusScreen::commitOpenEdit()
{
    // An editor open in the plan list hands its text to the cell when it loses the focus.
    QWidget* f = QApplication::focusWidget();
    if (f && grid3_->viewport()->isAncestorOf(f)) f->clearFocus();
}

// The plan list's redraw with the focus moved into it; nameBoxEntered uses the other form so that
// the focus stays in its box.
void StatusScreen::그리드_ini() { redrawPlans(true); }

void StatusScreen::redrawPlans(bool focus)
{
    // Must precede letting go of the cursor: the text of an open editor still needs the row and
    // the plan it belongs to.
    commitOpenEdit();
    ProgramState& s = ctx_.state;
    // The key is taken before the read because record positions can differ afterwards. recpos is
    // passed along with it to goBackTo, which returns the position to keep.
    const auto key = currentPlan(ctx_);
    letGoPlans();
    // A failed read is told in the message line, but the list is still bound again, so the grid
    // does not stay detached.
    if (readPlans(ctx_) != sql::Done) setText27(shipment::kDayReadFailed);
    s.recpos = goBackTo(ctx_, key, s.recpos);
    bindPlans();
    if (focus && !closing_) grid3_->setFocus();
}

// With reread false the list is built from waybills already in memory, which suits callers that
// have just read them. The focus ends in the waybill list, so a caller that wants it elsewhere
// must set it afterwards.
void StatusScreen::거래처별출하현황(bool reread)
{
    waybillModel_->setCursor(nullptr);
    if (reread && readWaybills(ctx_) != sql::Done) setText27(shipment::kDayReadFailed);
    buildWaybillList(ctx_, currentPlan(ctx_));
    waybillModel_->setCursor(ctx_.data().area(kWaybillList));
    waybillModel_->followCursor();
    if (!closing_) grid1_->setFocus();
}

// Reads the waybills first, through the waybill list, and then the plans, since the figures are
// taken from both views. If the plan read fails or a view is absent, the figures shown before
// remain.
void StatusScreen::tot_yejung()
{
    ProgramState& s = ctx_.state;
    거래처별출하현황();
    const auto key = currentPlan(ctx_);
    letGoPlans();
    const int r = readPlans(ctx_);
    s.recpos = goBackTo(ctx_, key, s.recpos);
    bindPlans();
    tables::Cursor* plans = ctx_.data().area(kPlanView);
    tables::Cursor* waybills = ctx_.data().area(kWaybillView);
    if (r != sql::Done || !plans || !waybills) {
        setText27(shipment::kDayReadFailed);
        return;
    }
    figures_ = dayFigures(*plans, *waybills, s.V_법인코드);
    showFigures();
}

// Shipped and trips each appear in three boxes and must be written together. With 12.5 shipped and
// 7 trips, Text13 and Text21 show 12.50T after two blanks, and Text15 and Text22 show 7회 after
// three.
void StatusScreen::showFigures()
{
    const DayFigures& f = figures_;
    box(QStringLiteral("Text3"))->setText(tonnes(f.planned));
    box(QStringLiteral("Text4"))->setText(tonnes(f.shipped));
    box(QStringLiteral("Text6"))->setText(tonnes(f.remaining));
    box(QStringLiteral("Text7"))->setText(f.rate.rounded(2).toString(2).rightJustified(6));
    box(QStringLiteral("Text1"))->setText(QString::number(f.trips).rightJustified(4));
    box(QStringLiteral("Text13"))->setText(tonnes(f.shipped) + QStringLiteral("T"));
    box(QStringLiteral("Text21"))->setText(tonnes(f.shipped) + QStringLiteral("T"));
    box(QStringLiteral("Text15"))->setText(QString::number(f.trips).rightJustified(4) + QStringLiteral("회"));
    box(QStringLiteral("Text22"))->setText(QString::number(f.trips).rightJustified(4) + QStringLiteral("회"));
}

// The method's number differs from the box's name: the text goes into the box registered as Text5.
void StatusScreen::setText27(const QString& text) { box(QStringLiteral("Text5"))->setText(text); }
QString StatusScreen::Text27() const { return box(QStringLiteral("Text5"))->text(); }

void StatusScreen::refreshVehiclePanel() { panel_->init(); }

TickOutcome StatusScreen::tick()
{
    // Saves the text of an open plan cell before the refresh redraws the list. While work is 1 the
    // editor is left alone.
    if (ctx_.state.work != 1) commitOpenEdit();
    // The screen only supplies the actions; refreshTick decides which of them run and in what
    // order. The waybill step is given without a new read.
    TickSteps steps;
    steps.letGo = [this] { waybillModel_->setCursor(nullptr); };
    steps.vehiclePanel = [this] { refreshVehiclePanel(); };
    steps.totals = [this] { tot_yejung(); };
    steps.planList = [this] { 그리드_ini(); };
    steps.waybillList = [this] { 거래처별출하현황(false); };
    steps.message = [this](const QString& m) { setText27(m); };
    return refreshTick(ctx_, steps);
}

// ---------------------------------------------------------------- the working date

void StatusScreen::loadDay(const QDate& day, bool fromBox)
{
    ProgramState& s = ctx_.state;
    box(QStringLiteral("txtWorkDate"))->setText(workDateText(day));
    // Set before the redraws below, since the functions that read the lists get no date argument
    // and only the context to take it from.
    s.yydate = dateText(day);
    if (fromBox) {
        그리드_ini();
        거래처별출하현황();
        refreshVehiclePanel();
        tot_yejung();
    } else {
        그리드_ini();
        refreshVehiclePanel();
        tot_yejung();
        // tot_yejung has just read the waybills, so the list is only built again from them.
        거래처별출하현황(false);
    }
    // The waybill list has taken the focus on the way; the operator should end up in the plan
    // list.
    grid3_->setFocus();
}

// Counts from the working date in the state, not from the text in the date box, and addDays
// crosses month and year ends.
void StatusScreen::stepDay(int days) { loadDay(shipment::workingDate(ctx_.state).addDays(days), false); }

void StatusScreen::workDateLeft()
{
    QLineEdit* b = box(QStringLiteral("txtWorkDate"));
    const auto day = readWorkDate(b->text());
    // Unreadable text is told and replaced by the working date still in force; nothing is loaded.
    if (!day) {
        ctx_.prompter().tell(QString(), kBadDate, prompt::Icon::Stop);
        b->setText(workDateText(shipment::workingDate(ctx_.state)));
        return;
    }
    loadDay(*day, true);
}

// ---------------------------------------------------------------- the plan list

void StatusScreen::planMoved()
{
    // Runs when the operator has moved to another cell, with the plan cursor already there. It
    // publishes the plan in the shared state and redraws both lists around it.
    if (selecting_) return;
    ProgramState& s = ctx_.state;
    tables::Cursor* plans = ctx_.data().area(kPlanView);
    if (!plans || plans->eof()) return;
    selecting_ = true;
    s.ccode = QString::number(plans->integer(u"code"));
    // Must be set before the redraw, which passes it to goBackTo and colours the current row by
    // it.
    s.recpos = plans->recno();
    setText27(QString::number(plans->integer(u"code")).rightJustified(10));
    s.v_order_no = plans->text(u"order_no");
    s.v_order_scode = plans->trimmed(u"scode");
    s.v_mg = plans->text(u"mg");
    s.v_mg_scode = plans->trimmed(u"scode");
    // In modify mode each plan moved to becomes the held one and fills the boxes. This uses the
    // cursor, so it has to happen before the redraws let go of it and read again.
    if (modify_->isChecked()) {
        fillFromPlan(ctx_, entry_, *plans);
        boxesToScreen();
    }
    // The column is remembered because the redraw binds the model anew; with no current cell the
    // index is -1 and column 0 is used.
    const int column = qMax(0, grid3_->currentIndex().column());
    selecting_ = false;
    거래처별출하현황();
    그리드_ini();
    // bindPlans has switched the flag off at its end. Setting the cell without raising it again
    // would start this method over.
    selecting_ = true;
    grid3_->setCurrentIndex(planModel_->index(planModel_->cursorRow(), column));
    selecting_ = false;
    grid3_->setFocus();
}

// Enter on a client or site cell writes the name with its code in brackets to the message line. On
// other columns the line stays as it is.
void StatusScreen::cellEnter(int column)
{
    tables::Cursor* plans = ctx_.data().area(kPlanView);
    if (!plans || plans->eof()) return;
    if (column == ColClient)
        setText27(plans->trimmed(u"saho") + QStringLiteral("(") + plans->trimmed(u"scode") + QStringLiteral(")"));
    else if (column == ColSite)
        setText27(plans->trimmed(u"hyun") + QStringLiteral("(") + plans->trimmed(u"hcode") + QStringLiteral(")"));
}

// Shows the mix name of the plan under the cursor, so the clicked cell must have been made current
// first.
void StatusScreen::productCellRightClicked()
{
    tables::Cursor* plans = ctx_.data().area(kPlanView);
    if (!plans || plans->eof()) return;
    ctx_.prompter().tell(QStringLiteral("규격확인"), plans->text(u"bhap"), prompt::Icon::Question);
}

// Called with the text of a remark cell that has been edited or passed through; runsCompletion
// decides whether that text starts anything at all.
void StatusScreen::remarkLeft(const QString& text)
{
    tables::Cursor* plans = ctx_.data().area(kPlanView);
    if (!runsCompletion(text) || !plans || plans->eof()) return;
    ctx_.state.ccode = QString::number(plans->integer(u"code"));
    const int area = ctx_.data().currentArea();
    // u_yejung is given no area, so the plan view is made the current one for the call. The
    // previous area is selected again afterwards, also when a tables::Error was caught and told.
    ctx_.data().select(kPlanView);
    try {
        shell::u_yejung(ctx_);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
    ctx_.data().select(area);
}

// Opens the lookup that belongs to the header: clients, sites, or mixes for both product columns.
// Other headers do nothing.
void StatusScreen::headerDoubleClicked(int column)
{
    QString screen;
    if (column == ColClient) screen = keys::clientDialog;
    else if (column == ColSite) screen = keys::siteDialog;
    else if (column == ColProductCode || column == ColProduct) screen = keys::mixPicker;
    if (screen.isEmpty()) return;
    ProgramState& s = ctx_.state;
    // The request is put into the shared state before the screen opens, because open() receives
    // nothing but the context.
    s.look_code.clear();
    s.form_chk = this;
    s.isediting = true;
    s.head = 10;
    ctx_.screens.open(screen, ctx_);
}

void StatusScreen::quit()
{
    if (!ctx_.prompter().confirm(QStringLiteral("종료 확인"),
                                 kHeading + QStringLiteral(" 프로그램을 \r\n종료하시겠습니까?")))
        return;
    ctx_.state.look_code.clear();
    // Raised before the dialog ends, so that a box losing its focus on the way out neither reloads
    // the day nor asks about the quantity. The timers stop for the same reason: no refresh should
    // run on a screen that is going.
    closing_ = true;
    timer_->stop();
    clockTimer_->stop();
    accept();
}

// ---------------------------------------------------------------- the plan-entry panel

void StatusScreen::boxesToScreen()
{
    // Overwrites every box from entry_, so a handler that keeps what was typed must call
    // screenToBoxes before it changes entry_ and comes here.
    const EntryBoxes& b = entry_.boxes;
    entryBox(QStringLiteral("거래처코드"))->setText(b.거래처코드);
    entryBox(QStringLiteral("거래처명"))->setText(b.거래처명);
    entryBox(QStringLiteral("현장코드"))->setText(b.현장코드);
    entryBox(QStringLiteral("현장명"))->setText(b.현장명);
    entryBox(QStringLiteral("규격코드"))->setText(b.규격코드);
    entryBox(QStringLiteral("규격명"))->setText(b.규격명);
    entryBox(QStringLiteral("예정량"))->setText(b.예정량.rounded(2).toString(2));
    entryBox(QStringLiteral("비고"))->setText(b.비고);
    entryBox(QStringLiteral("첫차"))->setText(b.첫차);
}

void StatusScreen::screenToBoxes()
{
    EntryBoxes& b = entry_.boxes;
    b.거래처코드 = entryBox(QStringLiteral("거래처코드"))->text();
    b.거래처명 = entryBox(QStringLiteral("거래처명"))->text();
    b.현장코드 = entryBox(QStringLiteral("현장코드"))->text();
    b.현장명 = entryBox(QStringLiteral("현장명"))->text();
    b.규격코드 = entryBox(QStringLiteral("규격코드"))->text();
    b.규격명 = entryBox(QStringLiteral("규격명"))->text();
    // The quantity is held at two places, the same precision the box shows, so 7.5 is kept and
    // displayed as 7.50.
    b.예정량 = Decimal::parse(entryBox(QStringLiteral("예정량"))->text()).rounded(2);
    b.비고 = entryBox(QStringLiteral("비고"))->text();
    b.첫차 = entryBox(QStringLiteral("첫차"))->text();
}

// The message line holds either a padded number or a sentence: "12" with blanks before it gives
// 12, a notice such as a failed read gives 0.
int StatusScreen::shownNumber() const
{
    bool ok = false;
    const int n = Text27().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void StatusScreen::nameBoxEntered()
{
    ProgramState& s = ctx_.state;
    // Changed before the redraw, because bindPlans chooses the columns by work.
    s.work = workAfter(WorkEvent::NameBoxEntered, s.work);
    // Modify mode keeps the held plan's number in the message line.
    if (modify_->isChecked() && entry_.held) return;
    redrawPlans(false);  // the focus stays in the box
    // Shows the number a new plan would get, padded to ten characters. registerPlan later receives
    // it and tells the operator if another number was stored.
    if (tables::Cursor* plans = ctx_.data().area(kPlanView))
        setText27(QString::number(nextPlanNumber(*plans, s.V_법인코드)).rightJustified(10));
}

// Changes the mode only; the code columns follow at the next bindPlans.
void StatusScreen::nameBoxLeft() { ctx_.state.work = workAfter(WorkEvent::NameBoxLeft, ctx_.state.work); }

// Searches by the typed name and fills code and name together. A cancelled search empties both, so
// a name never stays beside another client's code.
void StatusScreen::clientSearch()
{
    screenToBoxes();
    const auto pick = masterdata::출하예정입력(ctx_, QStringLiteral("ger"), entry_.boxes.거래처명.trimmed());
    entry_.boxes.거래처코드 = pick ? pick->code.trimmed() : QString();
    entry_.boxes.거래처명 = pick ? pick->name.trimmed() : QString();
    boxesToScreen();
    entryBox(QStringLiteral("현장코드"))->setFocus();
}

void StatusScreen::siteSearch()
{
    screenToBoxes();
    EntryBoxes& b = entry_.boxes;
    // The client code is passed along with the typed name, so the client box should be filled
    // before this search.
    const auto pick = masterdata::출하예정입력(ctx_, QStringLiteral("hyun"), b.현장명.trimmed(), b.거래처코드);
    b.현장코드 = pick ? pick->code.trimmed() : QString();
    b.현장명 = pick ? pick->name.trimmed() : QString();
    // The site's telephone number replaces whatever stood in 비고. A cancelled search empties it
    // together with the site.
    b.비고 = pick ? pick->tel.trimmed() : QString();
    // A new plan starts again from quantity 0 once a site is searched; when modifying, the plan's
    // own quantity is kept.
    if (!modify_->isChecked()) b.예정량 = Decimal();
    boxesToScreen();
}

// A search by name has im_baehap queried again first, while one by code uses what is already
// loaded. The typed text may stand anywhere in the field, upper and lower case counting as
// different; with nothing typed every visible mix is listed.
void StatusScreen::productPick(bool byName)
{
    screenToBoxes();
    EntryBoxes& b = entry_.boxes;
    if (byName) shell::requery(ctx_, QStringLiteral("im_baehap"));
    const QString typed = (byName ? b.규격명 : b.규격코드).trimmed();
    prompt::PickList list{QStringLiteral(" > 배합 자료  < "), {QStringLiteral(" 배합코드"), QStringLiteral(" 배합명 ")}, {}};
    // Filled in step with list.rows, so the index that pick() returns is valid for both.
    QList<QPair<QString, QString>> rows;
    if (tables::Cursor* products = ctx_.data().area(QStringLiteral("im_baehap"))) {
        for (int recno : products->visibleRecords())
            products->readRecord(recno, [&](const tables::Cursor& p) {
                const QString field = byName ? p.text(u"d14_name") : p.text(u"d14_code");
                if (!typed.isEmpty() && !field.contains(typed)) return;
                rows.append({p.trimmed(u"d14_code"), p.trimmed(u"d14_name")});
                list.rows.append({p.trimmed(u"d14_code"), p.trimmed(u"d14_name")});
            });
    }
    const int chosen = ctx_.prompter().pick(list);
    // A cancelled pick leaves code and name as typed, unlike the client and site searches.
    if (chosen >= 0 && chosen < rows.size()) {
        b.규격코드 = rows[chosen].first;
        b.규격명 = rows[chosen].second;
    }
    // Reported whether or not a mix was chosen.
    ctx_.state.work = workAfter(WorkEvent::ProductPickClosed, ctx_.state.work);
    boxesToScreen();
    entryBox(QStringLiteral("규격명"))->setFocus();
}

void StatusScreen::quantityLeft()
{
    screenToBoxes();
    entry_.modifyTicked = modify_->isChecked();
    // The qualifier is needed because the member of the same name hides the free function. It may
    // lower the quantity to the cap, so that box alone is written back.
    status::quantityLeft(ctx_, entry_);
    entryBox(QStringLiteral("예정량"))->setText(entry_.boxes.예정량.rounded(2).toString(2));
}

void StatusScreen::modeBoxClicked()
{
    ProgramState& s = ctx_.state;
    const int before = s.work;
    s.work = workAfter(WorkEvent::ModeBoxClicked, s.work);
    entry_.modifyTicked = modify_->isChecked();
    // Only the step from work 1 to 0 empties the boxes and gives up the held plan; after any other
    // click they keep their contents.
    if (before == 1 && s.work == 0) {
        clearBoxes(entry_.boxes);
        entry_.held.reset();
        boxesToScreen();
    }
}

void StatusScreen::registerClicked()
{
    screenToBoxes();
    const Registered r = registerPlan(ctx_, entry_, shownNumber());
    // Done for every outcome: after a store it shows the emptied boxes, after a refusal or a
    // failure the text that was kept.
    boxesToScreen();
    if (r.outcome != EntryOutcome::Stored) return;
    // The stored number replaces the one shown before, which may differ from it.
    setText27(QString::number(r.number).rightJustified(10));
    그리드_ini();
}

void StatusScreen::modifyClicked()
{
    screenToBoxes();
    // Copied now because held is reset after a store, while the key is still needed to find the
    // plan again.
    const auto key = entry_.held;
    const EntryOutcome r = modifyPlan(ctx_, entry_);
    boxesToScreen();
    if (r != EntryOutcome::Stored) return;
    entry_.held.reset();
    그리드_ini();
    // The redraw returned to the plan that was current, which need not be the one modified. This
    // second binding moves the list to the modified plan.
    if (key) {
        letGoPlans();
        ctx_.state.recpos = goBackTo(ctx_, key, ctx_.state.recpos);
        bindPlans();
    }
}

void StatusScreen::deleteClicked()
{
    tables::Cursor* plans = ctx_.data().area(kPlanView);
    if (!plans || plans->eof()) return;
    // Key and shipped quantity are taken out before the call, since tot_yejung lets go of the
    // plans and reads them again.
    const shipment::PlanKey key = shipment::planKeyOf(*plans);
    const Decimal ch = plans->number(u"ch");
    shipment::deletePlan(ctx_, key, ch, [this] { tot_yejung(); });
}

void StatusScreen::readClicked()
{
    shell::sql_연결2(ctx_);
    if (ctx_.state.connck == 0) return;
    // The screen takes no input while the copy screen is open.
    setEnabled(false);
    ctx_.screens.open(keys::copyFromPlant, ctx_);
    setEnabled(true);
}

// ---------------------------------------------------------------- events

bool StatusScreen::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto* textBox = qobject_cast<masterdata::TextBox*>(watched);
    // Focus that goes to a message box or pick list and comes back is no leaving or entering.
    const bool byOperator = (type == QEvent::FocusIn || type == QEvent::FocusOut) &&
                            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
                            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason;
    if (textBox) {
        const QString name = textBox->objectName();
        // Only the two name boxes change the work mode on entering and leaving.
        const bool nameBox = name == u"거래처명" || name == u"현장명";
        if (type == QEvent::FocusIn && nameBox && byOperator) nameBoxEntered();
        if (type == QEvent::FocusOut && nameBox && byOperator) nameBoxLeft();
        // Not while closing, as the notice about the cap would then appear over a screen that is
        // going away.
        if (type == QEvent::FocusOut && name == u"예정량" && !closing_ && byOperator) quantityLeft();
        if (type == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)->key())) {
            if (name == u"거래처명") clientSearch();
            else if (name == u"현장명") siteSearch();
            else if (name == u"규격명") productPick(true);
            else if (name == u"규격코드") productPick(false);
            else {
                // Boxes without a search pass Enter on as Tab. It is delivered at once, so the
                // focus moves, and in the quantity box the cap is checked, before this returns.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(textBox, &tab);
            }
            // Consumed here, so the box and the dialog never see the Enter.
            return true;
        }
        if (type == QEvent::MouseButtonDblClick && (name == u"규격명" || name == u"규격코드")) {
            productPick(name == u"규격명");
            return true;
        }
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
            name != u"첫차") {
            // Emptying means 0.00 for the quantity, so the box goes on showing a number, and no
            // text for the others. 첫차 is left out and keeps its text.
            textBox->setText(name == u"예정량" ? QStringLiteral("0.00") : QString());
            screenToBoxes();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == box(QStringLiteral("txtWorkDate")) && type == QEvent::FocusOut && !closing_ && byOperator) {
        workDateLeft();
        // The box must still receive the event to finish losing its focus.
        return false;
    }
    // While a cell is edited its editor takes the keys; Enter here is on the cell itself.
    if (watched == grid3_ && type == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)->key())) {
        cellEnter(grid3_->currentIndex().column());
        return true;
    }
    if (watched == grid3_->viewport() && type == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QModelIndex at = grid3_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (at.isValid() && at.column() == ColProduct) {
            // Making the cell current moves the cursor and redraws the lists first, so the notice
            // shows the clicked plan and not the previous one.
            grid3_->setCurrentIndex(at);
            productCellRightClicked();
            return true;
        }
    }
    if (watched == grid3_->horizontalHeader()->viewport() && type == QEvent::MouseButtonDblClick) {
        const int column = grid3_->horizontalHeader()->logicalIndexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        headerDoubleClicked(column);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void StatusScreen::keyPressEvent(QKeyEvent* event)
{
    // No default button and no Esc: the exit button is the way out.
    if (event->key() == Qt::Key_Escape || isEnter(event->key())) return;
    QDialog::keyPressEvent(event);
}

void StatusScreen::closeEvent(QCloseEvent* event)
{
    // The window system's close (a key of the desktop) is refused: the exit button is the
    // way out. A close by the program itself goes through.
    if (event->spontaneous() && !closing_) {
        event->ignore();
        return;
    }
    // A close that does not come through quit() arrives here without these steps, so the flag and
    // the timers are dealt with again; repeating them is harmless.
    closing_ = true;
    timer_->stop();
    clockTimer_->stop();
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------- registration

namespace {
// Keeps the screen at the frame's left edge under its menu bar, also once the window
// manager has framed and moved the frame.
class UnderFrameMenu : public QObject {
public:
    // A child of the screen, so it is deleted with it, and Qt then drops the filter from the frame
    // by itself. Both references must outlive it, which holds for the screen as its parent.
    UnderFrameMenu(QMainWindow& frame, QWidget& screen) : QObject(&screen), frame_(frame), screen_(screen)
    {
        frame.installEventFilter(this);
        place();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only watches; false lets the frame handle its own event as usual.
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) place();
        return false;
    }
    void place()
    {
        const QWidget* bar = frame_.menuWidget();
        // With the frame's inner corner at (0, 30) and a menu bar whose hint is 24 high, the
        // screen goes to (0, 54). A hidden or absent bar adds nothing.
        const QPoint at = frame_.geometry().topLeft() + QPoint(0, bar && !bar->isHidden() ? bar->sizeHint().height() : 0);
        screen_.move(at);
        // The room below that point is what the screen may use, so the fit has to follow each
        // move.
        ui::fitToScreenBelow(&screen_, at.y());
    }

private:
    QMainWindow& frame_;
    QWidget& screen_;
};
}  // namespace

void openStatusScreen(AppContext& ctx)
{
    // The edition's frame window, under whose menu bar the screen opens.
    QMainWindow* frame = qobject_cast<QMainWindow*>(QApplication::activeWindow());
    // If the active window is no main window, the first visible one among the top-level windows
    // serves as frame. With none at all, the screen opens without parent and is not positioned
    // here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!frame && w->isVisible()) frame = qobject_cast<QMainWindow*>(w);
    // Lives on the stack for the length of the modal run; its destructor then detaches the models
    // and withdraws it from the context.
    StatusScreen screen(ctx, true, frame);
    if (frame) new UnderFrameMenu(*frame, screen);
    ctx.runModal(screen, keys::statusScreen);
}

// Opening the status screen returns only after it has closed, while the review screen is shown and
// returns at once.
void registerStatusScreens(ScreenRegistry& screens)
{
    screens.add(keys::statusScreen, [](AppContext& ctx) { openStatusScreen(ctx); });
    screens.add(keys::reviewScreen, [](AppContext& ctx) { openReviewScreen(ctx); });
}

}  // namespace status

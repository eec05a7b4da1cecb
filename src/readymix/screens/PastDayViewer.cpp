/*
 * Shows the plans, waybills and vehicle totals of one past day. Reading a date fills the plan copy
 * and the vehicle panel and empties the waybills; entering a plan row or choosing a truck then
 * reloads the waybill copy, lays its grid anew and sums it. The plan and waybill models point at
 * cursors that belong to the data session, so they must let go of them before the tables are
 * closed, which closed_ limits to one time. The vehicle panel owns its rows and follows the same
 * rule when it replaces them.
 */
#include "readymix/screens/PastDayViewer.h"

#include "readymix/screens/HeaderMark.h"

#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/KeyExpression.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace readymix {
namespace {

const QColor kBlue(40, 148, 255);
const QColor kAmber(240, 208, 48);
const QString kSortTip = QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다.");

// A packed mask as the grid writes it: digits with places, other masks as text.
ui::Mask maskOf(const QString& mask)
{
    // Letters and dashes make a mask text, whatever else it holds, so this test comes before the
    // digits are counted.
    if (mask.isEmpty()) return {};
    if (mask.contains(u'-') || mask.contains(u'X')) return ui::Mask::text();
    const int dot = int(mask.indexOf(u'.'));
    // The places are the characters after the dot: "999.99" has size 6 and its dot at 3, giving 2,
    // while "9999" has no dot and gives 0.
    return ui::Mask::number(dot < 0 ? 0 : int(mask.size()) - dot - 1, false);
}

// Alignment 1 is right and 2 is centred; every other value falls back to left.
QList<ui::GridColumn> columnsOf(const ResolvedGrid& g)
{
    QList<ui::GridColumn> out;
    for (const PackedColumn& c : g.columns) {
        ui::GridColumn col(c.caption, c.field, c.width, maskOf(c.mask));
        col.alignment = c.alignment == 1 ? Qt::AlignRight | Qt::AlignVCenter
                        : c.alignment == 2 ? Qt::AlignCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter;
        col.toolTip = kSortTip;
        out << col;
    }
    return out;
}

QLineEdit* totalBox(const QString& name, QWidget* parent)
{
    auto* b = new QLineEdit(QStringLiteral("0"), parent);
    b->setObjectName(name);
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
    b->setFixedWidth(72);
    return b;
}

// Grouping is asked for only by the vehicle panel's sums; the viewer's own boxes go without.
QString m3Text(const Decimal& d, bool grouping = false)
{
    return ui::formatValue(QVariant::fromValue(d), ui::Mask::number(2, grouping));
}

}  // namespace

// Gives code outside this namespace the same column conversion the two grids use.
QList<ui::GridColumn> packedColumns(const ResolvedGrid& grid) { return columnsOf(grid); }

// ---- _grid_car

VehicleTotalsPanel::VehicleTotalsPanel(AppContext& ctx, PastDayViewer& viewer, QWidget* parent)
    : QWidget(parent), ctx_(ctx), viewer_(viewer)
{
    setObjectName(QStringLiteral("_grid_car1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid2"));
    grid_->setToolTip(kSortTip);
    // Columns with decimals are 62 wide, plain counts 46.
    const auto n = [](const char* h, const char* f, int decimals) {
        return ui::GridColumn(QString::fromUtf8(h), QString::fromUtf8(f), decimals ? 62 : 46, ui::Mask::number(decimals, false));
    };
    QList<ui::GridColumn> cols{ui::GridColumn(QStringLiteral("코드"), QStringLiteral("CNO"), 44),
                               ui::GridColumn(QStringLiteral("기사명"), QStringLiteral("NAME"), 60),
                               n("출 하 량", "출하량", 2), n("회전수", "회전수", 0), n("회차량", "회차량", 2),
                               n("회차수", "회차수", 0), n("총 출하량", "총출하량", 2), n("총회전수", "총회전수", 0),
                               n("삭제량", "삭제량", 2), n("삭제수", "삭제수", 0), n("월 출하량", "월출하량", 2),
                               n("월회전수", "월회전수", 0), n("Km이상", "Km이상", 0), n("월Km이상", "월Km이상", 0),
                               n("일물차", "일물차", 0), n("월물차", "월물차", 0)};
    cols[0].toolTip = QStringLiteral("추가 하려면 오른쪽 마우스를 클릭하세요");
    // The model's default markable range is columns 0 and 1, the same two that the header click
    // below accepts; widening one means widening the other.
    auto* marks = new HeaderMarkModel(nullptr, cols, this);
    model_ = marks;
    // The current row is found by record number, which stays right whatever row the record is
    // shown in.
    model_->setColourRule([this](const tables::Cursor&, int recno, int) {
        const bool current = model_->cursor() && recno == model_->cursor()->recno();
        return ui::CellColours{current ? kAmber : kBlue, {}};
    });
    // 코드 or 기사명 marks its header and orders the vehicles table, keeping its record; the
    // rows stay in truck order.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, marks](int c) {
        if (c > 1) return;
        marks->setMarked(c);
        // Without an open vehicles table the header is still marked, but nothing is ordered.
        if (tables::Cursor* cars = ctx_.data().area(QStringLiteral("im_car"))) {
            const int at = cars->recno();
            tables::setOrder(*cars, c == 0 ? QStringLiteral("cno") : QStringLiteral("name"));
            cars->go(at);
        }
    });
    // The panel can be dragged over the other grids, so working in it brings it to the front. The
    // repaint moves the amber colour off the old row as well as onto the new one.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this] {
        raise();
        model_->repaint();
    });
    styleGrid(grid_, ctx_.ribbonStyle, 25);
    ui::bindGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Mouse events in a table view arrive at its viewport, not at the view itself.
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this] { reload(viewer_.dayRead()); });
    outer->addWidget(grid_, 1);

    auto* sums = new QHBoxLayout;
    sums->addWidget(new QLabel(QStringLiteral("합   계"), this));
    // These numbers are keys into this panel's own boxes_ and must match the list in recompute().
    // 16 is left out here; the viewer has a Text16 in a map of its own.
    for (int i : {10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24}) {
        const QString name = QStringLiteral("Text%1").arg(i);
        QLineEdit* b = totalBox(name, this);
        b->setFixedWidth(58);
        boxes_.insert(name, b);
        sums->addWidget(b);
    }
    outer->addLayout(sums);
    // With no period read yet this gives the model a cursor and the boxes their first sums.
    recompute();
}

// The model is a child object and outlives the member rows_, so it must drop its pointer before
// the rows are freed.
VehicleTotalsPanel::~VehicleTotalsPanel() { model_->setCursor(nullptr); }

// Rereads the period around the day and rebuilds the figures. If either read fails the period is
// dropped, so the panel shows totals without waybills and not those of the day before.
void VehicleTotalsPanel::reload(const QDate& day)
{
    day_ = day;
    try {
        period_ = periodWaybills(ctx_, day);
        // The water-truck runs of the period stand in area 31; no figure reads them.
        ctx_.data().open(kWaterCopyArea, kWaterCopyAlias, periodWaterRuns(ctx_, day));
    } catch (const tables::Error& e) {
        period_.reset();
        ctx_.prompter().tell(QStringLiteral("확인"), e.message(), prompt::Icon::Stop);
    }
    recompute();
}

// Rebuilds the rows from period_ and day_ and sums them into the boxes.
void VehicleTotalsPanel::recompute()
{
    // Assigning rows_ frees the old table, which the model still points at, so it is detached
    // first.
    model_->setCursor(nullptr);
    // Gives vehicleTotals() an empty cursor to read when there is no period, as it takes a
    // reference and not a pointer.
    tables::MemoryCursor none{tables::Structure{}};
    rows_ = vehicleTotals(period_ ? static_cast<const tables::Cursor&>(*period_) : none, day_);
    model_->setCursor(rows_.get());
    rows_->goTop();
    model_->followCursor();
    // Each box is the sum of its column.
    const QStringList fields{"출하량", "회전수", "회차량", "회차수", "총출하량", "총회전수", "삭제량",
                             "삭제수", "월출하량", "월회전수", "Km이상", "월Km이상", "일물차", "월물차"};
    // Paired with `fields` by position: entry 0, 출하량, goes to Text10, and entry 6, 삭제량, to Text17.
    // A column added to one list needs its place in the other.
    const int boxNumbers[] = {10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24};
    for (int i = 0; i < fields.size(); ++i) {
        Decimal sum;
        for (int recno : rows_->visibleRecords())
            rows_->readRecord(recno, [&](const tables::Cursor& r) { sum += r.number(fields[i]); });
        // Names ending in 량 are volumes and get two places with grouping; the rest, such as 회전수 or
        // Km이상, are counts shown as whole numbers.
        const bool m3 = fields[i].endsWith(u"량");
        boxes_.value(QStringLiteral("Text%1").arg(boxNumbers[i]))
            ->setText(m3 ? m3Text(sum, true) : QString::number(sum.toInt()));
    }
}

// Replaces the viewer's waybills with those of one truck on the day read. The grid has to be laid
// again after the load, since it changes to the vehicle layout, and the unit totals then sum this
// truck only.
void VehicleTotalsPanel::showTruckDay(int row)
{
    if (row < 0 || !rows_) return;
    // A view row isn't a record number, so the model translates it before the truck code is read.
    rows_->go(model_->recnoOfRow(row));
    const QString cno = rows_->text(u"CNO");
    try {
        loadTruckWaybills(ctx_, viewer_.dayRead(), cno);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QStringLiteral("확인"), e.message(), prompt::Icon::Stop);
        return;
    }
    viewer_.layWaybills(vehicleDayLayout(), 9, true);
    viewer_.showUnitTotals();
}

bool VehicleTotalsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport()) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            // Kept in global coordinates: the panel moves under the pointer while dragged, so
            // local positions would shift with it.
            dragFrom_ = m->globalPosition().toPoint();
            const QModelIndex at = grid_->indexAt(m->position().toPoint());
            // Only the truck code column reacts to the right button. The press is consumed here,
            // hence the row is made current by hand.
            if (m->button() == Qt::RightButton && at.isValid() && at.column() == 0) {
                grid_->setCurrentIndex(at);
                showTruckDay(at.row());
                return true;
            }
        } else if (event->type() == QEvent::MouseMove) {
            const QPoint now = m->globalPosition().toPoint();
            // Each move adds only the step since the last one: from x 500 to 512 and on to 520
            // shifts the panel by 12, then 8. The event still goes on to the grid.
            if (m->buttons() & Qt::LeftButton) move(pos() + (now - dragFrom_));
            dragFrom_ = now;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- o_chul1

PastDayViewer::PastDayViewer(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    // Must come first, because the layouts at the end of the constructor look up the plan and
    // waybill copies by alias.
    openPastDayTables(ctx_);
    setObjectName(QStringLiteral("o_chul1"));
    setWindowTitle(QStringLiteral("지난 출하"));
    // The window is left through the hide button or Esc in the date box, and both go through
    // close() and so closeEvent().
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // The main screen stays disabled while the viewer is open; closeEvent() or the destructor
    // enables it again.
    if (ctx_.rodod) ctx_.rodod->setEnabled(false);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("읽어올 날자"), this));
    // Starts on yesterday, since readDay() refuses today.
    date_ = new QLineEdit(ctx_.clock().today().addDays(-1).toString(QStringLiteral("yyyy.MM.dd")), this);
    date_->setObjectName(QStringLiteral("Text6"));
    date_->setInputMask(QStringLiteral("9999.99.99"));
    date_->setFixedWidth(100);
    date_->installEventFilter(this);
    connect(date_, &QLineEdit::returnPressed, this, [this] {
        // The mask keeps the dots in text(), so it fits the format. A full entry with month 13
        // still gives an invalid date, which readDay() turns away without a message.
        readDay(QDate::fromString(date_->text(), QStringLiteral("yyyy.MM.dd")));
    });
    top->addWidget(date_);
    const auto addBox = [&](QBoxLayout* l, const QString& caption, const QString& name, bool m3) {
        l->addWidget(new QLabel(caption, this));
        QLineEdit* b = totalBox(name, this);
        boxes_.insert(name, b);
        l->addWidget(b);
        if (m3) l->addWidget(new QLabel(QStringLiteral("m3"), this));
    };
    addBox(top, QStringLiteral("예정"), QStringLiteral("Text1"), true);
    addBox(top, QStringLiteral("출하"), QStringLiteral("Text2"), true);
    addBox(top, QStringLiteral("잔량"), QStringLiteral("Text3"), true);
    addBox(top, QStringLiteral("차"), QStringLiteral("Text4"), false);
    top->addStretch();
    auto* hide = new QPushButton(QStringLiteral("감 추 기"), this);
    hide->setObjectName(QStringLiteral("Command1"));
    hide->setAutoDefault(false);
    connect(hide, &QPushButton::clicked, this, &QWidget::close);
    top->addWidget(hide);
    outer->addLayout(top);

    auto* planRow = new QHBoxLayout;
    plans_ = new QTableView(this);
    plans_->setObjectName(QStringLiteral("grid3"));
    planModel_ = new ui::CursorTableModel(this);
    planModel_->setColourRule([this](const tables::Cursor& r, int recno, int) {
        // Compared with the stored record and not the model's cursor, so grid3_rec has to be set
        // before the grid is repainted.
        const bool current = recno == ctx_.state.grid3_rec;
        // A plan with nothing left, or less than nothing, counts as done. With the spec code's
        // first digit that gives four text colours: green or yellow for a leading 2, cyan or white
        // for the others.
        const bool done = r.number(u"jan") <= Decimal();
        const bool second = r.text(u"scode").trimmed().startsWith(u'2');
        const QColor text = second ? (done ? QColor(0, 255, 0) : QColor(255, 255, 0))
                                   : (done ? QColor(0, 255, 255) : QColor(Qt::white));
        return ui::CellColours{current ? QColor(128, 0, 0) : QColor(128, 128, 128), text};
    });
    connect(planModel_, &ui::CursorTableModel::currentRecordChanged, this, [this] {
        enterPlan(planModel_->cursorRow());
    });
    styleGrid(plans_, ctx_.ribbonStyle, 21);
    ui::bindGrid(plans_, planModel_);
    plans_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    plans_->setMinimumHeight(237);
    planRow->addWidget(plans_, 1);
    auto* modeCol = new QVBoxLayout;
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("CBOCLIENT"));
    mode_->addItems({QStringLiteral("전체보기"), QStringLiteral("거래처별"), QStringLiteral("차량현황")});
    mode_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list counts from 0 and the stored mode from 1. activated() fires only when the user
    // chooses, so the setCurrentIndex() in enterPlan() doesn't come back here.
    connect(mode_, &QComboBox::activated, this, [this](int index) { chooseMode(index + 1); });
    connect(mode_, &QWidget::customContextMenuRequested, this, [this] {
        // The plan's own waybills in the full layout, the mode unchanged.
        tables::Cursor* p = planModel_->cursor();
        if (!p || p->eof() || !day_.isValid()) return;
        loadPastWaybills(ctx_, day_, int(p->integer(u"code")), 2);
        layWaybills(fullWaybillLayout(), 20, false);
        showUnitTotals();
    });
    modeCol->addWidget(new QLabel(QStringLiteral("송"), this));
    modeCol->addWidget(mode_);
    modeCol->addStretch();
    planRow->addLayout(modeCol);
    outer->addLayout(planRow);

    waybills_ = new QTableView(this);
    waybills_->setObjectName(QStringLiteral("Grid1"));
    waybills_->setToolTip(kSortTip);
    waybillModel_ = new ui::CursorTableModel(this);
    waybillModel_->setColourRule([this](const tables::Cursor&, int recno, int) {
        const bool current = waybillModel_->cursor() && recno == waybillModel_->cursor()->recno();
        // amber_ is set by layWaybills(), so a short or single-truck list has the colours of the
        // vehicle panel and the full list its own.
        if (amber_) return ui::CellColours{current ? kAmber : kBlue, {}};
        return ui::CellColours{current ? QColor(0, 255, 255) : QColor(255, 255, 196), {}};
    });
    connect(waybillModel_, &ui::CursorTableModel::currentRecordChanged, this, [this] {
        waybills_->raise();
        waybillModel_->repaint();
    });
    connect(waybills_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The first column's header orders the waybills by their number, keeping the row.
        tables::Cursor* w = waybillModel_->cursor();
        if (c != 0 || !w) return;
        // The row changes with the order but the record number doesn't, so the place is kept by
        // record. The model is then reset because its rows no longer stand for the same records.
        const int at = w->recno();
        tables::setOrder(*w, QStringLiteral("cono"));
        w->go(at);
        waybillModel_->reset();
    });
    styleGrid(waybills_, ctx_.ribbonStyle);
    ui::bindGrid(waybills_, waybillModel_);
    waybills_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outer->addWidget(waybills_, 1);

    auto* units = new QHBoxLayout;
    units->addWidget(new QLabel(QStringLiteral("생산"), this));
    addBox(units, QStringLiteral("출하1"), QStringLiteral("Text5"), true);
    addBox(units, QStringLiteral("차1"), QStringLiteral("Text16"), false);
    addBox(units, QStringLiteral("출하2"), QStringLiteral("Text30"), true);
    addBox(units, QStringLiteral("차2"), QStringLiteral("Text31"), false);
    addBox(units, QStringLiteral("합계"), QStringLiteral("Text7"), true);
    addBox(units, QStringLiteral("차"), QStringLiteral("Text8"), false);
    units->addStretch();
    outer->addLayout(units);

    // The panel gets the viewer while it is still being built. It only stores the reference and
    // uses it later, on a double or right click.
    panel_ = new VehicleTotalsPanel(ctx_, *this, this);
    outer->addWidget(panel_, 1);

    // Nothing is loaded until a date is read; the empty layouts stand.
    readPastPlans(ctx_, QDate());
    layPlans();
    loadPastWaybills(ctx_, QDate(), 0, 9);
    layWaybills(fullWaybillLayout(), 20, false);
    for (QLineEdit* b : boxes_) b->setText(QStringLiteral("0"));
    resize(1030, 760);
}

// Handles a viewer destroyed without being closed. After closeEvent() the tables are left alone,
// as a newer viewer may have opened them again by the time a deferred delete runs.
PastDayViewer::~PastDayViewer()
{
    planModel_->setCursor(nullptr);
    waybillModel_->setCursor(nullptr);
    if (!closed_) {
        closePastDayTables(ctx_);
        if (ctx_.rodod) ctx_.rodod->setEnabled(true);
    }
}

// Lays the plan grid over the current copy. The model has no cursor while its columns change, so
// it can't read a record through the wrong set.
void PastDayViewer::layPlans()
{
    tables::Cursor* p = ctx_.data().area(kPlanCopyAlias);
    planGrid_ = resolveGrid(p->structure(), 15, planLayout(ctx_.state.company), {false, false, true}, 2);
    planModel_->setCursor(nullptr);
    planModel_->setColumns(columnsOf(planGrid_));
    // The last plan becomes the current one. Its record is stored before the model gets the
    // cursor, so the colour rule marks it from the first paint.
    p->goBottom();
    ctx_.state.grid3_rec = p->recno();
    planModel_->setCursor(p);
    // Wide layouts stop at 1020: a grid of 700 gets 720, one of 1100 gets 1020.
    plans_->setFixedWidth(std::min(planGrid_.gridWidth + 20, 1020));
    planModel_->followCursor();
}

// Must follow each load of waybills. It looks the copy up again by alias, sets the colours and
// columns while the model is detached, and only then attaches the cursor.
void PastDayViewer::layWaybills(const PackedLayout& layout, int count, bool amber)
{
    tables::Cursor* w = ctx_.data().area(kWaybillCopyAlias);
    waybillGrid_ = resolveGrid(w->structure(), count, layout, {true, false, true}, 2);
    amber_ = amber;
    waybillModel_->setCursor(nullptr);
    waybillModel_->setColumns(columnsOf(waybillGrid_));
    waybillModel_->setCursor(w);
    waybillModel_->followCursor();
}

// Loads a day into all three grids. False means an invalid date, today, or a failed read of the
// plans or waybills.
bool PastDayViewer::readDay(const QDate& day)
{
    if (!day.isValid()) return false;
    if (day == ctx_.clock().today()) {
        ctx_.prompter().tell(QStringLiteral("날짜 확인"), QStringLiteral("금일작업은 안됩니다"), prompt::Icon::Stop);
        return false;
    }
    day_ = day;
    try {
        readPastPlans(ctx_, day_);
        layPlans();
        loadPastWaybills(ctx_, day_, 0, 9);  // no waybills until a plan row is entered
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QStringLiteral("확인"), e.message(), prompt::Icon::Stop);
        return false;
    }
    // Outside the try block because reload() reports its own errors; a failure there leaves the
    // vehicle figures without waybills, but the day still counts as read.
    panel_->reload(day_);
    layWaybills(fullWaybillLayout(), 20, false);
    tot_yejung();
    panel_->grid()->raise();
    return true;
}

// Makes a plan current and loads its waybills in the mode stored with that plan, so each plan
// keeps its own view.
void PastDayViewer::enterPlan(int row)
{
    tables::Cursor* p = planModel_->cursor();
    if (!p || row < 0 || p->eof()) return;
    // The copy's remainder; the day file stays as it is.
    p->replace(u"jan", QVariant::fromValue(p->number(u"ye") - p->number(u"ch")));
    ctx_.state.grid3_rec = p->recno();
    const int prt = int(p->integer(u"prt"));
    // Modes 1 to 3 select entries 0 to 2; another value clears the selection.
    mode_->setCurrentIndex(prt >= 1 && prt <= 3 ? prt - 1 : -1);
    planModel_->repaint();
    // Before a day is read the row is still marked, but there are no waybills to load.
    if (!day_.isValid()) return;
    const WaybillLayout l = loadPastWaybills(ctx_, day_, int(p->integer(u"code")), prt);
    // The loader decides the layout from the mode: the short one has 6 columns in amber, the full
    // one 20.
    if (l == WaybillLayout::Short) layWaybills(shortWaybillLayout(), 6, true);
    else layWaybills(fullWaybillLayout(), 20, false);
    showUnitTotals();
}

void PastDayViewer::chooseMode(int position)
{
    tables::Cursor* p = planModel_->cursor();
    if (!p || p->eof()) return;
    // A position of 0 or below keeps the plan's stored mode. The result is written to the plan
    // copy, so coming back to the row through enterPlan() opens the same view.
    const int prt = position > 0 ? position : int(p->integer(u"prt"));
    p->replace(u"prt", prt);
    if (!day_.isValid()) return;
    const WaybillLayout l = loadPastWaybills(ctx_, day_, int(p->integer(u"code")), prt);
    if (l == WaybillLayout::Short) layWaybills(shortWaybillLayout(), 6, true);
    else layWaybills(fullWaybillLayout(), 20, false);
    showUnitTotals();
}

// Sums whatever the waybill copy holds now, one plan's or one truck's, so it has to be called
// after each load. Index 0 fills the boxes of unit 1 and index 1 those of unit 2.
void PastDayViewer::showUnitTotals()
{
    const UnitTotals t = unitTotals(*ctx_.data().area(kWaybillCopyAlias));
    boxes_.value("Text5")->setText(m3Text(t.m3[0]));
    boxes_.value("Text16")->setText(QString::number(t.trips[0]));
    boxes_.value("Text30")->setText(m3Text(t.m3[1]));
    boxes_.value("Text31")->setText(QString::number(t.trips[1]));
    boxes_.value("Text7")->setText(m3Text(t.m3Sum()));
    boxes_.value("Text8")->setText(QString::number(t.tripSum()));
}

// Fills the top row with the totals of all the day's plans; entering a plan changes only the unit
// totals below.
void PastDayViewer::tot_yejung()
{
    const PlanTotals t = pastPlanTotals(ctx_);
    boxes_.value("Text1")->setText(m3Text(t.ye));
    boxes_.value("Text2")->setText(m3Text(t.ch));
    boxes_.value("Text3")->setText(m3Text(t.rest));
    boxes_.value("Text4")->setText(QString::number(t.nuge));
    showUnitTotals();
}

bool PastDayViewer::eventFilter(QObject* watched, QEvent* event)
{
    // Esc works only while the date box has the focus, since that is the one widget watched here.
    if (watched == date_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PastDayViewer::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        // Set before the clean-up so that neither a second close nor the destructor repeats it.
        // The models let go of their cursors before the tables behind them are closed.
        closed_ = true;
        planModel_->setCursor(nullptr);
        waybillModel_->setCursor(nullptr);
        closePastDayTables(ctx_);
        if (ctx_.rodod) ctx_.rodod->setEnabled(true);
    }
    QWidget::closeEvent(event);
}

void openPastDayViewer(AppContext& ctx)
{
    // Only one viewer is shown at a time, because each works on copies under the same aliases. One
    // already closed but not yet deleted isn't visible and doesn't count.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"o_chul1" && w->isVisible()) {
            w->raise();
            w->activateWindow();
            return;
        }
    }
    try {
        auto* viewer = new PastDayViewer(ctx);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->show();
    } catch (const tables::Error& e) {
        // A constructor that throws runs no destructor, so the tables it had opened are closed
        // here.
        closePastDayTables(ctx);
        ctx.prompter().tell(QStringLiteral("확인"), e.message(), prompt::Icon::Stop);
    }
}

void registerPastDayViewer(ScreenRegistry& registry)
{
    registry.add(keys::pastDayViewer, [](AppContext& ctx) { openPastDayViewer(ctx); });
}

}  // namespace readymix

/*
 * Shows the day's vehicles in three views: a trip-count dialog, a dialog with the loads of one
 * vehicle, and a panel that a host window embeds. Each view puts a cursor of rows behind a table
 * model, and a change of row writes its record number into ctx.state, which the colour rule reads
 * back to paint that row cyan. The trip dialog and the panel share no_recno for this, while the
 * loads dialog uses now_recno. The panel leads on to the loads dialog for its current row, and the
 * trip dialog and the panel both lead to the vehicle form. The two dialogs are also registered as
 * screens, so they can be opened by key.
 */
#include "readymix/screens/TripScreens.h"

#include "readymix/screens/HeaderMark.h"

#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/tables/KeyExpression.h"
#include "platform/ui/StyledGrid.h"
#include "shell/screens/FormLook.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace readymix {
namespace {

const QString kQuitTip = QStringLiteral("출하관리 프로그램을 끝냄니다.");
const QColor kCyan(0, 255, 255);

QPushButton* quitButton(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QStringLiteral("Command1"));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DialogCloseButton));
    b->setToolTip(kQuitTip);
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press quit
    // while the focus is elsewhere in the window.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* readOnlyBox(const QString& name, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(true);
    return b;
}

// The vehicle form as a management screen (HEAD 10) of the vehicles.
void openVehicleManagement(AppContext& ctx, QObject* opener, bool editing)
{
    // The screen is opened with nothing but its key and the context, so the mode, the opener and
    // the edit flag travel in ctx.state and must be set before open() is called.
    ctx.state.head = 10;
    ctx.state.form_chk = opener;
    ctx.state.isediting = editing;
    ctx.screens.open(keys::vehicleDialog, ctx);
}

// 9,999,999.99
QString totalText(const Decimal& d) { return ui::formatValue(QVariant::fromValue(d), ui::Mask::number(2, true)); }

}  // namespace

// ---- 차량회전현황

VehicleTripsDialog::VehicleTripsDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("차량회전현황"));
    setWindowTitle(QStringLiteral("차량별운행현황"));
    auto* outer = new QVBoxLayout(this);
    caption_ = new QLabel(QStringLiteral("차량별  현황"), this);
    caption_->setObjectName(QStringLiteral("Label1"));
    QFont big = caption_->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    caption_->setFont(big);
    caption_->setAlignment(Qt::AlignCenter);
    // A QLabel has no double-click signal, so the caption's double click is caught in
    // eventFilter().
    caption_->installEventFilter(this);
    outer->addWidget(caption_);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    // The model starts without a cursor; recount() at the end of the constructor supplies the
    // first one, once the count box it also fills exists.
    model_ = new HeaderMarkModel(nullptr,
                                      {ui::GridColumn(QStringLiteral("코드"), QStringLiteral("CNO"), 50),
                                       ui::GridColumn(QStringLiteral("기사명"), QStringLiteral("NAME"), 80),
                                       ui::GridColumn(QStringLiteral("회전수"), QStringLiteral("회전수"), 55, ui::Mask::number(0, false)),
                                       ui::GridColumn(QStringLiteral("m3"), QStringLiteral("출하량"), 70, ui::Mask::number(2, false))},
                                      this);
    // The rule looks up no_recno at paint time instead of capturing a value, so storing a new
    // number and repainting is enough to move the cyan row.
    model_->setColourRule([this](const tables::Cursor&, int recno, int) {
        return ui::CellColours{recno == ctx_.state.no_recno ? kCyan : QColor(Qt::white), {}};
    });
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        ctx_.state.no_recno = recno;
        model_->repaint();
    });
    styleGrid(grid_, ctx_.ribbonStyle);
    ui::bindGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grid_, &QTableView::doubleClicked, this, [this] { recount(); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // Only the code and name columns have a matching order in the vehicles table, so clicks on
        // the two figure columns are ignored.
        if (c <= 1) markHeader(c);
    });
    outer->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("운행 대수"), this));
    count_ = readOnlyBox(QStringLiteral("Text1"), this);
    bottom->addWidget(count_);
    bottom->addStretch();
    QPushButton* quit = quitButton(this);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(quit);
    outer->addLayout(bottom);
    resize(340, 520);
    recount();
}

// The model is a child object and is destroyed only after the members, rows_ among them, are gone.
// Detaching the cursor here keeps the model from pointing at a freed list in between.
VehicleTripsDialog::~VehicleTripsDialog() { model_->setCursor(nullptr); }

void VehicleTripsDialog::recount()
{
    auto rows = dayTrips(ctx_);
    // The model is switched to the new list before rows_ is replaced, because that assignment
    // frees the old list the model was still using. Swapping the two steps would leave the model
    // with a dangling cursor for a moment.
    model_->setCursor(rows.get());
    rows_ = std::move(rows);
    rows_->goTop();
    model_->followCursor();
    // The count is padded to four characters, so 7 vehicles give three blanks, the 7 and then the
    // unit.
    count_->setText(QStringLiteral("%1 대").arg(rows_->visibleCount(), 4));
}

void VehicleTripsDialog::markHeader(int column)
{
    marked_ = column;
    // The cast holds because the constructor creates model_ as a HeaderMarkModel; a change of the
    // model's class there has to be followed here.
    static_cast<HeaderMarkModel*>(model_)->setMarked(column);
    // The vehicles table follows the marked order, keeping its record; the list stays.
    if (tables::Cursor* cars = ctx_.data().area(QStringLiteral("im_car"))) {
        const int at = cars->recno();
        tables::setOrder(*cars, column == 0 ? QStringLiteral("cno") : QStringLiteral("name"));
        cars->go(at);
    }
}

void VehicleTripsDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Reached by double clicks on the dialog's free area, which open the form without editing.
    // Those on grid rows go to recount(), and those on the caption are taken by eventFilter().
    openVehicleForm(false);
    QDialog::mouseDoubleClickEvent(event);
}

bool VehicleTripsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == caption_ && event->type() == QEvent::MouseButtonDblClick) {
        openVehicleForm(true);
        // Consuming the event matters: a label passes an unhandled double click to its parent, and
        // mouseDoubleClickEvent() would then open the form a second time with editing off.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The opener recorded for the form is the dialog's parent where it has one, and the dialog itself
// otherwise.
void VehicleTripsDialog::openVehicleForm(bool editing) { openVehicleManagement(ctx_, parent() ? parent() : this, editing); }

// ---- car_disp1

VehicleLoadsDialog::VehicleLoadsDialog(AppContext& ctx, const QString& cno, QWidget* returnFocus, QWidget* parent)
    : QDialog(parent), ctx_(ctx), returnFocus_(returnFocus)
{
    setObjectName(QStringLiteral("car_disp1"));
    setWindowTitle(QStringLiteral("차량관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // With the close button gone, the window is left through the quit button, Enter in the first
    // column or Escape, and these all end in done().
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("차량별 현장 현황"), this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);
    outer->addWidget(heading);
    auto* top = new QHBoxLayout;
    title_ = readOnlyBox(QStringLiteral("Text2"), this);
    trips_ = readOnlyBox(QStringLiteral("Text1"), this);
    top->addWidget(title_);
    top->addStretch();
    top->addWidget(trips_);
    outer->addLayout(top);

    // The loads are fetched before the model is built because the model takes a bare pointer to
    // their list; loads_ keeps that list alive for as long as the dialog is open.
    loads_ = vehicleLoads(ctx_, cno);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    const auto col = [](const char* h, const char* f, int w, ui::Mask m = ui::Mask::text()) {
        return ui::GridColumn(QString::fromUtf8(h), QString::fromUtf8(f), w, m);
    };
    model_ = new ui::CursorTableModel(loads_.list.get(),
                                      {col("거래처", "SAHO", 139), col("현장명", "HYUN", 172), col("배합", "BHAP", 86),
                                       col("시간", "TIME", 36), col("톤", "LUBE", 52, ui::Mask::number(2, false)),
                                       col("호기", "BNO", 37), col("구분", "chek_cont", 33)},
                                      this);
    model_->setColourRule([this](const tables::Cursor&, int recno, int column) {
        // The current row is tested first, so cyan also covers its first cell; in the other rows
        // the first column is green and the rest white.
        if (recno == ctx_.state.now_recno) return ui::CellColours{kCyan, {}};
        return ui::CellColours{column == 0 ? QColor(192, 220, 192) : QColor(Qt::white), {}};
    });
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        ctx_.state.now_recno = recno;
        model_->repaint();
    });
    styleGrid(grid_, ctx_.ribbonStyle);
    ui::bindGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont bold = grid_->font();
    bold.setBold(true);
    grid_->setFont(bold);
    grid_->horizontalHeader()->setFont(bold);
    grid_->setFixedWidth(594 + 40);
    grid_->installEventFilter(this);
    outer->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("총합계:"), this));
    total_ = readOnlyBox(QStringLiteral("Text3"), this);
    total_->setAlignment(Qt::AlignRight);
    bottom->addWidget(total_);
    bottom->addWidget(new QLabel(QStringLiteral("Ton"), this));
    bottom->addStretch();
    QPushButton* quit = quitButton(this);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(quit);
    outer->addLayout(bottom);

    title_->setText(loads_.titleText());
    trips_->setText(loads_.tripText());
    total_->setText(totalText(loads_.total));
    // now_recno is set before the view follows the cursor, so the first row is already highlighted
    // when it is shown. With no loads, now_recno keeps its earlier value and no row is followed.
    if (loads_.list->visibleCount() > 0) {
        loads_.list->goTop();
        ctx_.state.now_recno = loads_.list->recno();
        model_->followCursor();
    }
    // With the focus in the grid, the keys handled in eventFilter() work as soon as the window
    // opens.
    grid_->setFocus();
}

// As in the trip dialog, the model outlives the members, so it must let go of the list in loads_
// before that list is freed.
VehicleLoadsDialog::~VehicleLoadsDialog() { model_->setCursor(nullptr); }

bool VehicleLoadsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The current column is -1 when no cell is current, so an empty list counts as the first
        // column and Enter still closes the window. In the later columns Enter and Ctrl+P are left
        // to the grid.
        const bool first = grid_->currentIndex().column() <= 0;
        if (first && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            accept();
            return true;
        }
        // The modifiers are compared for equality, so Ctrl+Shift+P does not match and goes on to
        // the grid.
        if (first && key->key() == Qt::Key_P && key->modifiers() == Qt::ControlModifier) {
            // A table error is reported here and goes no further, since an exception must not
            // travel through Qt's event dispatch; the dialog stays open.
            try {
                shell::grid_width(ctx_, 7, QStringLiteral("1"), this);
            } catch (const tables::Error& e) {
                ctx_.prompter().tell(QStringLiteral("확인"), e.message(), prompt::Icon::Stop);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void VehicleLoadsDialog::done(int result)
{
    // Accepting and rejecting both pass through done(), so this runs however the dialog ends. The
    // flag is cleared even when there is no widget to give the focus back to; with any value but 1
    // neither the focus nor the flag is touched.
    if (ctx_.state.binsong == 1) {
        if (returnFocus_) returnFocus_->setFocus();
        ctx_.state.binsong = 0;
    }
    // The main screen is enabled again before the base class closes the dialog, so it can take
    // over input once the dialog has gone.
    if (ctx_.rodod) ctx_.rodod->setEnabled(true);
    QDialog::done(result);
}

void openVehicleLoads(AppContext& ctx, const QString& cno, QWidget* returnFocus)
{
    // The widget that gets the focus back also decides the parent: its window if one is given,
    // otherwise the active window, as when the panel passes null.
    VehicleLoadsDialog dialog(ctx, cno, returnFocus, returnFocus ? returnFocus->window() : QApplication::activeWindow());
    ctx.runModal(dialog, keys::vehicleDayLoads);
}

// ---- car_review

CarReviewPanel::CarReviewPanel(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("CAR_REVIEW1"));
    title_ = new QLabel(QStringLiteral("차량별 현황"), this);
    title_->setObjectName(QStringLiteral("Label10"));
    title_->installEventFilter(this);
    count_ = readOnlyBox(QStringLiteral("Text1"), this);
    count_->setText(QStringLiteral("0 대"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid2"));
    const bool asphalt = ctx_.state.jepum_jong == 1;
    QList<ui::GridColumn> cols{ui::GridColumn(QStringLiteral("차번"), QStringLiteral("CNO"), 45),
                               ui::GridColumn(QStringLiteral("기사명"), QStringLiteral("NAME"), 60),
                               ui::GridColumn(QStringLiteral("회전"), QStringLiteral("일회전수"), 35, ui::Mask::number(0, false)),
                               ui::GridColumn(QStringLiteral("출하량"), QStringLiteral("출하량"), 60, ui::Mask::number(2, false)),
                               ui::GridColumn(QStringLiteral("공차"), QStringLiteral("공차중량"), 50, ui::Mask::number(2, false)),
                               ui::GridColumn(QStringLiteral("차종"), QStringLiteral("rem"), 60),
                               ui::GridColumn(QStringLiteral("연락처"), QStringLiteral("CELLPHONE"), 90)};
    // The vehicle kind and phone columns are hidden, not left out, so the column numbers stay the
    // same for both values of the flag.
    cols[5].hidden = cols[6].hidden = asphalt;
    cols[0].toolTip = QStringLiteral("오른쪽 마우스: 차량별 현장 현황");
    model_ = new ui::CursorTableModel(nullptr, cols, this);
    model_->setColourRule([this](const tables::Cursor&, int recno, int) {
        return ui::CellColours{recno == ctx_.state.no_recno ? kCyan : QColor(Qt::white), {}};
    });
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this] { rowChanged(); });
    styleGrid(grid_, ctx_.ribbonStyle);
    ui::bindGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse events of an item view arrive at its viewport, so a filter on the grid itself would
    // not see the clicks.
    grid_->viewport()->installEventFilter(this);
    carLabel_ = new QLabel(QStringLiteral("내역-차번:"), this);
    carLabel_->setObjectName(QStringLiteral("Label1"));
    carLabel_->installEventFilter(this);
    car_ = readOnlyBox(QStringLiteral("Text18"), this);
    car_->installEventFilter(this);
    size_ = new QPushButton(QStringLiteral("확대"), this);
    size_->setObjectName(QStringLiteral("Command9"));
    size_->setToolTip(QStringLiteral("자료를 많이 보이게함"));
    size_->setAutoDefault(false);
    connect(size_, &QPushButton::clicked, this, &CarReviewPanel::toggleSize);
    // placeChildren() computes from the current size, so the resize has to come first.
    resize(420, 300);
    placeChildren();
}

CarReviewPanel::~CarReviewPanel() { model_->setCursor(nullptr); }

// The panel has no layout, so this must be called after each size change made here. At 420 by 300
// the grid takes 412 by 244 from y 26 and ends at 270, which leaves a gap of 4 above the bottom
// row at 274.
void CarReviewPanel::placeChildren()
{
    const int w = width(), h = height();
    title_->setGeometry(4, 2, 120, 22);
    count_->setGeometry(w - 110, 2, 106, 22);
    grid_->setGeometry(4, 26, w - 8, h - 56);
    carLabel_->setGeometry(4, h - 26, 70, 22);
    car_->setGeometry(76, h - 26, 80, 22);
    size_->setGeometry(w - 70, h - 26, 66, 22);
}

void CarReviewPanel::init()
{
    // The model is detached first, so it holds no cursor while the day list is rebuilt; the list
    // is then looked up afresh by its alias. The rows appear only after init() has run, as the
    // constructor gives the model no cursor.
    model_->setCursor(nullptr);
    const int n = buildDayList(ctx_);
    tables::Cursor* list = ctx_.data().area(kDayListAlias);
    // The list's fields as the grid names them.
    model_->setCursor(list);
    count_->setText(QStringLiteral("운행:%1대").arg(n, 3));
    if (list) {
        list->goTop();
        model_->followCursor();
    }
}

QString CarReviewPanel::currentCar() const
{
    tables::Cursor* list = model_->cursor();
    // Without a list, or at its end, the result is an empty string, which openLoads() passes on as
    // it is.
    return list && !list->eof() ? list->text(u"cno").trimmed() : QString();
}

void CarReviewPanel::rowChanged()
{
    tables::Cursor* list = model_->cursor();
    if (!list || list->eof()) return;
    raise();
    ctx_.state.no_recno = list->recno();
    car_->setText(list->text(u"cno"));
    // The vehicles table is put on the row's vehicle; a host of this kind takes nothing more.
    if (tables::Cursor* cars = ctx_.data().area(QStringLiteral("im_car"))) {
        // Only the first four characters are compared, so blanks or other text after them make no
        // difference: "0123" and "0123A" count as the same vehicle.
        const QString key = list->text(u"cno").left(4);
        cars->locate([&](const tables::Cursor& c) { return c.text(u"cno").left(4) == key; });
    }
    model_->repaint();
}

void CarReviewPanel::openLoads(bool named)
{
    // Coming from the number box, the box and the shared record number are first brought in line
    // with the current row, and the box is emptied once the loads window has been run. A right
    // click in the grid leaves out both steps.
    if (named) rowChanged();
    openVehicleLoads(ctx_, currentCar(), nullptr);
    if (named) car_->clear();
}

void CarReviewPanel::openVehicleForm()
{
    ctx_.state.car_recno = 1;
    // The opener handed over is the window that holds the panel, not the panel itself.
    openVehicleManagement(ctx_, window(), true);
}

void CarReviewPanel::toggleSize()
{
    raise();
    // The step is taken from the old state before the flag flips: a height of 300 grows to 650,
    // and the next click brings it back to 300.
    const int d = enlarged_ ? -350 : 350;
    enlarged_ = !enlarged_;
    resize(width(), height() + d);
    placeChildren();
    // The host's boxes with these names are shifted by the same step, so they keep their distance
    // from the panel's lower edge. A name the window does not have is skipped.
    for (const char* name : {"Text19", "Text21", "Text22"}) {
        if (QWidget* w = window()->findChild<QWidget*>(QString::fromLatin1(name))) {
            if (w->parentWidget() && isAncestorOf(w)) continue;  // only the host's own boxes
            w->move(w->x(), w->y() + d);
            w->raise();
        }
    }
    size_->setText(enlarged_ ? QStringLiteral("축소") : QStringLiteral("확대"));
    // The count is read anew from statsVehicleCount(), not kept from the last init().
    count_->setText(QStringLiteral("운행: %1대").arg(statsVehicleCount(ctx_)));
}

bool CarReviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == title_ || watched == carLabel_) && event->type() == QEvent::MouseButtonDblClick) {
        openVehicleForm();
        return true;
    }
    if (watched == car_ && event->type() == QEvent::MouseButtonRelease) {
        openLoads(true);
        return true;
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        // The position is relative to the viewport, which is what indexAt() expects.
        const QModelIndex at = grid_->indexAt(m->position().toPoint());
        if (m->button() == Qt::RightButton && at.isValid() && at.column() == 0) {
            // The clicked row is made current before the loads are opened, because openLoads()
            // takes the vehicle from the list's current record, not from the click.
            grid_->setCurrentIndex(at);
            openLoads(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void registerTripScreens(ScreenRegistry& registry)
{
    registry.add(keys::vehicleTrips, [](AppContext& ctx) {
        VehicleTripsDialog dialog(ctx, QApplication::activeWindow());
        ctx.runModal(dialog, keys::vehicleTrips);
    });
    registry.add(keys::vehicleDayLoads, [](AppContext& ctx) {
        // The vehicle of the day list's current row.
        QString cno;
        // A missing list or one at its end gives an empty vehicle number, and the dialog is opened
        // all the same.
        if (tables::Cursor* list = ctx.data().area(kDayListAlias)) cno = list->eof() ? QString() : list->text(u"cno");
        // The focused widget is read before the dialog exists, so it is the one the user came
        // from; done() can give the focus back to it.
        openVehicleLoads(ctx, cno, QApplication::focusWidget());
    });
}

}  // namespace readymix

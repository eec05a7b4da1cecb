/*
 * Shows the waybill list in a grid and turns clicks and keys into calls on the WaybillList it
 * owns. Most commands go through act, which hands a numeric code to del_input and then redraws; a
 * returned load first goes through the reason panel, whose text travels with code -1. The list
 * holds the rows and the marked column, and redraw copies both into the model, so it has to follow
 * a change to the list. The record number under the cursor is kept in the context's no_recno. The
 * window stays open until quit has closed the list and set closing_.
 */
#include "waybill/screens/WaybillListScreen.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace waybill {
namespace {

// The current row's colour wins over the marked column's, so the cell where they cross is cyan.
const QColor kCurrentRow(0, 255, 255);
const QColor kMarkedColumn(255, 255, 0);

// The grid's model: the marked header's caption in red.
class ListModel : public ui::CursorTableModel {
public:
    using ui::CursorTableModel::CursorTableModel;
    // Section number of the marked header; -1 matches no section. It is a copy of the list's
    // markedColumn, refreshed by redraw before the header is told to repaint.
    int marked = -1;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Unmarked sections get an explicit black and white, so those two roles do not reach the
        // base model for a horizontal header.
        if (orientation == Qt::Horizontal && role == Qt::ForegroundRole)
            return section == marked ? QColor(Qt::red) : QColor(Qt::black);
        if (orientation == Qt::Horizontal && role == Qt::BackgroundRole)
            return section == marked ? kMarkedColumn : QColor(Qt::white);
        return ui::CursorTableModel::headerData(section, orientation, role);
    }
};

// The order of the columns is part of the contract with WaybillList: a header click passes the
// position to sortBy, and markedColumn is compared with the same position. Counting from 0, a
// click on 거래처명 arrives as 3, so inserting or moving a column here shifts what the list is asked
// to sort by. The argument changes just the last column, which shows remk or gol under the same
// caption.
QList<ui::GridColumn> listColumns(bool kindOne)
{
    using ui::GridColumn;
    using ui::Mask;
    const Mask whole = Mask::number(0, false);
    QList<GridColumn> c{
        {QStringLiteral("송장No"), QStringLiteral("cono"), 50, whole},
        {QStringLiteral("예정No"), QStringLiteral("code"), 45, whole},
        {QStringLiteral("거래처No"), QStringLiteral("scode"), 1},
        {QStringLiteral("거래처명"), QStringLiteral("saho"), 150},
        {QStringLiteral("현장No"), QStringLiteral("hcode"), 1},
        {QStringLiteral("현장명"), QStringLiteral("hyun"), 150},
        {QStringLiteral("배합No"), QStringLiteral("bcode"), 50},
        {QStringLiteral("배합명"), QStringLiteral("bhap"), 150},
        {QStringLiteral("출하량"), QStringLiteral("lube"), 55, Mask::number(2, false)},
        {QStringLiteral("출하누계"), QStringLiteral("nuge2"), 65, Mask::number(2, false)},
        {QStringLiteral("시간"), QStringLiteral("time"), 45, Mask::text()},
        {QStringLiteral("차번"), QStringLiteral("cno"), 45, Mask::text()},
        {QStringLiteral("기사명"), QStringLiteral("name"), 70},
        {QStringLiteral("대수"), QStringLiteral("nuge1"), 40, whole},
        {QStringLiteral("온도"), QStringLiteral("temp"), 40},
        {QStringLiteral("구 분"), QStringLiteral("chek_cont"), 50},
        kindOne ? GridColumn{QStringLiteral("비 고"), QStringLiteral("remk"), 120}
                : GridColumn{QStringLiteral("비 고"), QStringLiteral("gol"), 70, Mask::number(0, true)},
    };
    return c;
}

}  // namespace

// Builds the widgets first, then opens the list and draws it. The first redraw has to come last,
// because it reads the rows and the marked column from the opened list.
WaybillListScreen::WaybillListScreen(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx), list_(ctx)
{
    setObjectName(QStringLiteral("sujung"));
    setWindowTitle(QStringLiteral("송장관리"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("제목을 마우스로 찍으면 그 순서데로 정렬 됩니다!!!"), this));
    top->addStretch();
    showDeleted_ = new QPushButton(QStringLiteral("삭제미표시"), this);
    showDeleted_->setObjectName(QStringLiteral("삭제보기"));
    showDeleted_->setCheckable(true);
    top->addWidget(showDeleted_);
    root->addLayout(top);

    grid_ = new QTableView(this);
    styleGrid(grid_, ctx.ribbonStyle);
    grid_->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setMinimumSectionSize(1);  // the code columns are one pixel wide
    auto* model = new ListModel(this);
    // The kind is read once, here; a later change of jepum_jong does not alter the columns of an
    // open screen.
    model->setColumns(listColumns(ctx.state.jepum_jong == 1));
    // Compares each drawn record number with the cursor's present one, so the colour follows the
    // cursor without being stored per row.
    model->setColourRule([this](const tables::Cursor& record, int recno, int column) {
        ui::CellColours c;
        c.background = recno == record.recno() ? kCurrentRow : column == list_.markedColumn() ? kMarkedColumn : QColor(Qt::white);
        return c;
    });
    model_ = model;
    ui::bindGrid(grid_, model_);
    // The filter sees key presses before the grid does, which lets Delete, Insert and the function
    // keys act as commands.
    grid_->installEventFilter(this);
    // Moving to another record changes the colour of two rows, the one left and the one entered,
    // so the view is repainted as a whole.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int) {
        ctx_.state.no_recno = list_.rows() ? list_.rows()->recno() : 0;
        model_->repaint();
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &WaybillListScreen::headerClicked);
    root->addWidget(grid_, 1);

    reasonPanel_ = new QFrame(this);
    reasonPanel_->setObjectName(QStringLiteral("con회차사유"));
    reasonPanel_->setFrameShape(QFrame::Box);
    auto* panel = new QVBoxLayout(reasonPanel_);
    panel->addWidget(new QLabel(QStringLiteral("회차 사유를 입력한 후,  Enter 또는 \"확인\" 버턴을 누르세요."), reasonPanel_));
    reason_ = new QLineEdit(reasonPanel_);
    reason_->setObjectName(QStringLiteral("txt회차사유"));
    reason_->installEventFilter(this);
    panel->addWidget(reason_);
    auto* panelButtons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("확인"), reasonPanel_);
    auto* cancel = new QPushButton(QStringLiteral("취소"), reasonPanel_);
    // Push buttons in a dialog are auto-default, which would let Enter click one of them; Enter in
    // the reason box is handled by eventFilter instead.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    panelButtons->addWidget(ok);
    panelButtons->addWidget(cancel);
    panel->addLayout(panelButtons);
    reasonPanel_->hide();
    root->addWidget(reasonPanel_);
    connect(ok, &QPushButton::clicked, this, &WaybillListScreen::confirmReason);
    connect(cancel, &QPushButton::clicked, this, &WaybillListScreen::cancelReason);

    auto* buttons = new QHBoxLayout;
    // A key of 0 leaves the button unconnected, for a caller that wires it to something other than
    // act. The click handler copies the key, since this helper's locals are gone by the time a
    // button is pressed.
    auto addButton = [&](const QString& caption, int key) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        if (key != 0) connect(b, &QPushButton::clicked, this, [this, key] { act(key); });
        return b;
    };
    // Opens the panel instead of calling act, because code -1 needs the reason text that
    // confirmReason supplies.
    returnButton_ = addButton(QStringLiteral("회차(F2)"), 0);
    connect(returnButton_, &QPushButton::clicked, this, &WaybillListScreen::openReasonPanel);
    addButton(QStringLiteral("재발행(F3)"), -2);
    correctButton_ = addButton(QStringLiteral("수정발행(F4)"), -3);
    // Without this policy a right-click would not emit customContextMenuRequested, and the layout
    // upkeep could not be reached from here.
    correctButton_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(correctButton_, &QWidget::customContextMenuRequested, this, [this] { list_.upkeepLayouts(); });
    addButton(QStringLiteral("삭제(Del)"), 7);
    addButton(QStringLiteral("복구(Ins)"), 22);
    addButton(QStringLiteral("호기수정(F5)"), -4);
    buttons->addStretch();
    quit_ = new QToolButton(this);
    quit_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit_->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    buttons->addWidget(quit_);
    root->addLayout(buttons);
    connect(quit_, &QToolButton::clicked, this, &WaybillListScreen::quit);

    // Case and surrounding blanks are ignored, so " nolo " hides the button too. F2 checks this
    // visibility, which keeps the key and the button in step.
    returnButton_->setVisible(ctx.state.ch_nolo.trimmed().compare(QStringLiteral("NOLO"), Qt::CaseInsensitive) != 0);
    resize(1000, 600);

    list_.open();
    // The caption names the present state, not what a click will do: pressed in reads 삭제표시,
    // released reads 삭제미표시.
    connect(showDeleted_, &QPushButton::toggled, this, [this](bool on) {
        showDeleted_->setText(on ? QStringLiteral("삭제표시") : QStringLiteral("삭제미표시"));
        list_.setShowDeleted(on);
        redraw();
    });
    redraw();
}

// Matches the full caption, key hint included: "회차(F2)" is found, "회차" is not. The search also
// covers the buttons inside the reason panel. The deleted-rows switch changes its caption when
// toggled, so it is found under its current text. Returns null when nothing matches.
QPushButton* WaybillListScreen::button(const QString& caption) const
{
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

void WaybillListScreen::redraw()
{
    // The marked section is set before headerDataChanged below, so the header repaints with the
    // new mark.
    static_cast<ListModel*>(model_)->marked = list_.markedColumn();
    model_->setCursor(list_.rows());
    model_->followCursor();
    const int row = model_->cursorRow();
    // Column 0 matters: eventFilter accepts the command keys just while the current cell is in
    // that column. With no cursor row the selection is left alone.
    if (row >= 0) grid_->setCurrentIndex(model_->index(row, 0));
    // 0 stands for no current record, both when there are no rows and when the cursor is at the
    // end.
    ctx_.state.no_recno = list_.rows() && !list_.rows()->eof() ? list_.rows()->recno() : 0;
    model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
    // A clicked button takes the focus; giving it back to the grid lets the keys work again at
    // once.
    grid_->setFocus();
}

void WaybillListScreen::act(int key, const QString& reason)
{
    list_.del_input(key, reason);
    redraw();
}

void WaybillListScreen::headerClicked(int column)
{
    // When sortBy returns false the grid is left as it was, with its current cell unchanged.
    if (list_.sortBy(column)) redraw();
}

// Starts from the record's present remark, so an earlier reason can be edited. Without a current
// record the box starts empty, which also clears text left over from a cancelled entry.
void WaybillListScreen::openReasonPanel()
{
    tables::Cursor* rows = list_.rows();
    reason_->setText(rows && !rows->eof() ? rows->trimmed(u"remk") : QString());
    reasonPanel_->show();
    reason_->setFocus();
}

// Reached from both the button and Enter. The reason is trimmed but not checked here, so an empty
// one is passed on as it is.
void WaybillListScreen::confirmReason()
{
    reasonPanel_->hide();
    act(-1, reason_->text().trimmed());
}

void WaybillListScreen::cancelReason()
{
    reasonPanel_->hide();
    grid_->setFocus();
}

bool WaybillListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int k = static_cast<QKeyEvent*>(event)->key();
    // Enter and Escape are consumed here so that they act on the panel alone; other keys return
    // false and reach the box as normal typing.
    if (watched == reason_) {
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            confirmReason();
            return true;
        }
        if (k == Qt::Key_Escape) {
            cancelReason();
            return true;
        }
        return false;
    }
    // The codes must match those given to the buttons in the constructor. F6, with code -5, has no
    // button. In any other column the keys keep their usual grid meaning.
    if (watched == grid_ && grid_->currentIndex().column() == 0) {
        switch (k) {
        case Qt::Key_Delete: act(7); return true;
        case Qt::Key_Insert: act(22); return true;
        case Qt::Key_F2:
            // F2 is swallowed even when the button is hidden, so it does nothing at all in that
            // case.
            if (returnButton_->isVisible()) openReasonPanel();
            return true;
        case Qt::Key_F3: act(-2); return true;
        case Qt::Key_F4: act(-3); return true;
        case Qt::Key_F5: act(-4); return true;
        case Qt::Key_F6: act(-5); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WaybillListScreen::keyPressEvent(QKeyEvent* event)
{
    // Only the quit button closes the list.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

// Refuses close requests from the window system until quit has set closing_.
void WaybillListScreen::closeEvent(QCloseEvent* event)
{
    if (!closing_) event->ignore();
}

// accept and reject both end up here, so this one test stops either from closing the dialog early.
void WaybillListScreen::done(int result)
{
    if (!closing_) return;
    QDialog::done(result);
}

// The order counts: the list is closed while the screen is still up, and closing_ must be set
// before accept, or done would return without closing.
void WaybillListScreen::quit()
{
    list_.close();
    closing_ = true;
    accept();
}

void openWaybillList(AppContext& ctx)
{
    WaybillListScreen screen(ctx);
    ctx.state.sujung_name = &screen;
    ctx.runModal(screen, QStringLiteral("Sujung_name"));
    // A window closed other than by its quit button still leaves the list's state behind it.
    if (ctx.state.binsong1 || ctx.state.binsong2) screen.list().close();
}

void registerWaybillListScreens(ScreenRegistry& registry) { registry.add(keys::waybillList, openWaybillList); }

}  // namespace waybill

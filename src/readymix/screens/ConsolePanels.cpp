/*
 * Builds three panels that leave the real work to their host: one picks a queue position and
 * reports which button was pressed, one shows waybills in a packed grid layout, and one lets the
 * user choose a delivery order. The two grid panels show cursors they do not own through a table
 * model, and detach the model before its columns change and when the panel is destroyed. Choices
 * go out through the callbacks given to the constructors, and also through controls found by
 * object name in the same window, so object names are part of the interface.
 */
#include "readymix/screens/ConsolePanels.h"

#include "context/AppContext.h"
#include "masterdata/PickProtocol.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/KeyExpression.h"
#include "platform/ui/CursorTableModel.h"
#include "readymix/PastDay.h"
#include "readymix/screens/PastDayViewer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace readymix {
namespace {

const QColor kBlue(40, 148, 255);
const QColor kAmber(240, 208, 48);

bool isArrow(int key) { return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right; }
bool forward(int key) { return key == Qt::Key_Right || key == Qt::Key_Down; }

}  // namespace

// ---- b_change

QueueMovePanel::QueueMovePanel(Exe exe, QWidget* parent) : QWidget(parent), exe_(std::move(exe))
{
    setObjectName(QStringLiteral("b_change"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    text2_ = new QLineEdit(QStringLiteral("0번을"), this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setReadOnly(true);
    text2_->setFocusPolicy(Qt::NoFocus);
    text2_->setFixedWidth(60);
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setEditable(true);
    // Entries are padded to two characters, " 1" to "20", to suit newPosition, which reads the
    // first two. The validator also accepts typed numbers beyond the list, so newPosition can
    // return 0 (blank) to 99.
    for (int p = 1; p <= 20; ++p) combo_->addItem(QString::number(p).rightJustified(2, u' '));
    combo_->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ 0-9]{0,2}")), combo_));
    combo_->setFixedWidth(56);
    // Focus and key events may arrive at the combo or at its inner line edit, so both are watched.
    combo_->installEventFilter(this);
    combo_->lineEdit()->installEventFilter(this);
    auto* text3 = new QLineEdit(QStringLiteral("으로"), this);
    text3->setObjectName(QStringLiteral("Text3"));
    text3->setReadOnly(true);
    text3->setFocusPolicy(Qt::NoFocus);
    text3->setFixedWidth(44);
    row->addWidget(text2_);
    row->addWidget(combo_);
    row->addWidget(text3);
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, b] {
            // The host tells the buttons apart by object name alone, so renaming one changes what
            // exe_ receives.
            if (exe_) exe_(b->objectName());
        });
        row->addWidget(b);
        return b;
    };
    move_ = button("Command1", "옮기기");
    delete_ = button("Command2", "삭제");
    cancel_ = button("Command3", "취  소");
    // Of the three buttons only this one has its arrow keys handled here; the others keep Qt's own
    // handling.
    delete_->installEventFilter(this);
}

void QueueMovePanel::setOldPosition(int position) { text2_->setText(QString::number(position) + QStringLiteral("번을")); }

int QueueMovePanel::oldPosition() const
{
    // Reads the position back from the displayed text: "12번을" has two leading digits and gives 12.
    // Text without a leading digit gives 0, since toInt fails on an empty string.
    const QString t = text2_->text().trimmed();
    int n = 0;
    while (n < t.size() && t[n].isDigit()) ++n;
    return t.left(n).toInt();
}

int QueueMovePanel::newPosition() const { return combo_->currentText().left(2).trimmed().toInt(); }

QPushButton* QueueMovePanel::button(const QString& name) const
{
    for (QPushButton* b : {move_, delete_, cancel_})
        if (b->objectName() == name) return b;
    return nullptr;
}

bool QueueMovePanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool inCombo = watched == combo_ || watched == combo_->lineEdit();
    // Giving the combo focus is enough to bring the panel up. Clearing the flag here means a later
    // arrow on the delete button counts only if an arrow also led away from the combo.
    if (inCombo && event->type() == QEvent::FocusIn) {
        show();
        lastKey_ = false;  // the flag is the panel's own from here on
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With the popup open, arrows must go on moving through its list. With it closed they
        // leave the combo, Right and Down to the move button, Left and Up to delete, and returning
        // true keeps the combo from changing its value as well.
        if (inCombo && isArrow(key) && !combo_->view()->isVisible()) {
            lastKey_ = true;
            (forward(key) ? move_ : delete_)->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Continues the arrow walk: Left in the combo lands here, then Right returns to the combo
        // and Left goes on to the move button. If delete was reached by Tab or mouse straight from
        // the combo, the flag is false and Qt handles the key.
        if (watched == delete_ && isArrow(key) && lastKey_) {
            if (forward(key)) combo_->setFocus(Qt::OtherFocusReason);
            else move_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- _grid_ini

PackedLayout waybillPanelLayout()
{
    PackedLayout l = fullWaybillLayout();
    // Column 6 (규격명) in the panel's own mask; the first caption 송장No.
    l.masks = l.masks.left(5 * 12) + QStringLiteral("99-xxxx-xxxx") + l.masks.mid(6 * 12);
    // Captions are packed 9 characters to a column, hence the padding of the new one to 9.
    l.captions = QStringLiteral("송장No").leftJustified(9) + l.captions.mid(9);
    return l;
}

WaybillGridPanel::WaybillGridPanel(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("_grid_ini"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    grid_->horizontalHeader()->setFixedHeight(38);
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new ui::CursorTableModel(this);
    // The colour depends on the cursor's current record, not on the view's selection, so a move of
    // the record needs the repaint made in the currentRecordChanged handler.
    model_->setColourRule([this](const tables::Cursor&, int recno, int) {
        const bool current = model_->cursor() && recno == model_->cursor()->recno();
        return ui::CellColours{current ? kAmber : kBlue, {}};
    });
    // The mark is read from the shared program state, so it outlives this panel. Only the first
    // column can show it, red on yellow.
    model_->setHeaderRule([this](int column, int role) -> QVariant {
        if (ctx_.state.old_colm != u"Column1" || column != 0) return {};
        if (role == Qt::BackgroundRole) return QColor(255, 255, 0);
        if (role == Qt::ForegroundRole) return QColor(255, 0, 0);
        return {};
    });
    ui::bindGrid(grid_, model_);
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this] {
        const QModelIndex at = grid_->currentIndex();
        // Keeps the current cell in the first column. The column test also ends the chain, because
        // setting the index may bring this handler round again.
        if (at.isValid() && at.column() != 0) grid_->setCurrentIndex(model_->index(at.row(), 0));
        grid_->raise();
        model_->repaint();
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &WaybillGridPanel::headerClicked);
}

// The cursor belongs to the data session and may outlive the panel, so the model lets go of it
// first.
WaybillGridPanel::~WaybillGridPanel() { model_->setCursor(nullptr); }

void WaybillGridPanel::grid_ini(int gridNo, tables::Cursor* source, int count, const PackedLayout& layout, int xPoint)
{
    if (gridNo != 1 || !source) return;  // the panel holds Grid1 only
    resolved_ = resolveGrid(source->structure(), count, layout, {true, false, true}, xPoint);
    // The cursor is taken off while the columns are swapped, so that the model never pairs the old
    // columns with the new source.
    model_->setCursor(nullptr);
    QList<ui::GridColumn> columns = packedColumns(resolved_);
    if (!columns.isEmpty()) columns[0].toolTip = QStringLiteral("추가 하려면 오른쪽 마우스를 클릭하세요");
    model_->setColumns(columns);
    model_->setCursor(source);
    for (int c = 0; c < columns.size(); ++c) grid_->setColumnWidth(c, columns[c].width);
    // The frame is at least 200 high and keeps its vertical place. The grid is sized after it from
    // the new height: 200 leaves 194, which is 3 above and 3 below.
    setGeometry(resolved_.frameLeft, y(), resolved_.frameWidth, std::max(height(), 200));
    grid_->setGeometry(resolved_.gridLeft - resolved_.frameLeft, 3, resolved_.gridWidth, height() - 6);
    model_->followCursor();
}

void WaybillGridPanel::start()
{
    // Found by alias, so nothing happens when the day's waybills are not open.
    tables::Cursor* w = ctx_.data().area(kWaybillCopyAlias);
    if (!w) return;
    grid_ini(1, w, 20, waybillPanelLayout(), 2);
    w->goBottom();
    // grid_ini followed the row that was current before goBottom, so the view has to follow again.
    model_->followCursor();
}

void WaybillGridPanel::headerClicked(int column)
{
    tables::Cursor* w = model_->cursor();
    // Only the first column sorts; clicks on other headers change nothing.
    if (column != 0 || !w) return;
    ctx_.state.old_colm = QStringLiteral("Column1");
    // Sorting may move the current row, so its record number is kept and selected again under the
    // new order.
    const int at = w->recno();
    tables::setOrder(*w, QStringLiteral("cono"));
    w->go(at);
    model_->reset();
    // The header rule reads old_colm only when asked, so the header is told to repaint for the
    // mark to appear.
    emit model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
}

// ---- 주문

OrderListPanel::OrderListPanel(Chosen chosen, QWidget* parent) : QWidget(parent), chosen_(std::move(chosen))
{
    setObjectName(QStringLiteral("주문"));
    auto* outer = new QVBoxLayout(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->verticalHeader()->setDefaultSectionSize(23);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new ui::CursorTableModel(this);
    ui::bindGrid(grid_, model_);
    outer->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* reg = new QPushButton(QStringLiteral("등   록"), this);
    reg->setObjectName(QStringLiteral("Command2"));
    auto* cancel = new QPushButton(QStringLiteral("취   소"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    connect(reg, &QPushButton::clicked, this, &OrderListPanel::registerOrder);
    connect(cancel, &QPushButton::clicked, this, &OrderListPanel::cancel);
    buttons->addStretch();
    buttons->addWidget(reg);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
}

// The host owns the order cursor, so the model drops it before the panel goes.
OrderListPanel::~OrderListPanel() { model_->setCursor(nullptr); }

void OrderListPanel::setOrders(tables::Cursor* jumun)
{
    // Detached first, as in grid_ini. A null cursor leaves an empty grid without columns;
    // otherwise the first six fields at most are shown, captioned with their field names.
    model_->setCursor(nullptr);
    QList<ui::GridColumn> columns;
    if (jumun)
        for (int f = 0; f < std::min(6, jumun->fieldCount()); ++f)
            columns << ui::GridColumn(QStringLiteral("Header1"), jumun->structure()[f].name, 90);
    model_->setColumns(columns);
    model_->setCursor(jumun);
    model_->followCursor();
}

void OrderListPanel::focusPlanPanel()
{
    // Does nothing when the window has no such control or it is not a widget.
    if (auto* w = qobject_cast<QWidget*>(masterdata::findControl(window(), QStringLiteral("yej_input1.Command2"))))
        w->setFocus(Qt::OtherFocusReason);
}

void OrderListPanel::registerOrder()
{
    tables::Cursor* j = model_->cursor();
    if (!j || j->eof()) return;
    // The order is copied out of the row before the callback runs, since the host may move or
    // replace the cursor there.
    DeliveryOrder o;
    o.scode = j->trimmed(u"scode");
    o.date = j->trimmed(u"deli_ymd");
    o.seq = j->integer(u"deli_seq");
    o.tasulCode = j->trimmed(u"tasul_cd");
    o.tasulName = j->trimmed(u"tasul_nm");
    hide();
    if (chosen_) chosen_(o);
    // Written after the callback, so the pour name of the chosen order stands even if the host
    // filled the field itself. Focus moves last.
    masterdata::writeControl(window(), QStringLiteral("yej_input1.Text43"), o.tasulName);
    focusPlanPanel();
}

void OrderListPanel::cancel()
{
    // The host is not told; the panel just closes and hands focus back.
    hide();
    focusPlanPanel();
}

}  // namespace readymix

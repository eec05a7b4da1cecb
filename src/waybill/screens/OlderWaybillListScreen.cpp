/*
 * Shows stored waybills in an editable, sortable grid and passes edits, sorting, deletion and
 * reissue to an OlderWaybillList, which must open before the grid is built. An edit goes from the
 * cell editor through OlderListModel::setData() to the store callback; Enter then reaches
 * pressEnter() in a later queued call, which refused_ can hold back. Moving between cells runs
 * currentCellChanged(), which leaves the old cell before it enters the new one. guarded() turns a
 * table error into a message box. finish() stores what is still open and closes the list.
 */
#include "waybill/screens/OlderWaybillListScreen.h"

#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"

#include <QBrush>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace waybill {

namespace {

const QString kTitle = QStringLiteral("송장관리");
const QColor kCurrentRow(0, 255, 255);
const QColor kSortColumn(255, 255, 0);
const QColor kSortHeading(255, 0, 0);

// The cell editors' delegate: Enter in an editor is reported once its text is stored.
class EnterDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::function<void()> onEnter;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        const bool enter = event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        const bool r = QStyledItemDelegate::eventFilter(editor, event);
        // The delegate stores the text in a queued call; this follows it.
        if (enter && onEnter) QMetaObject::invokeMethod(this, [this] { if (onEnter) onEnter(); }, Qt::QueuedConnection);
        return r;
    }
};

}  // namespace

// The grid's model: bold cells and headings, the sorted column's heading in red, and
// the text last typed into the car cell.
class OlderListModel : public ui::CursorTableModel {
public:
    using CursorTableModel::CursorTableModel;
    // sortBy() keeps this equal to the form's sortColumn_: this one colours the heading, the other
    // the cells.
    int sortColumn = 0;
    // Null means nothing was typed since the cell was entered; pressEnter() then takes the stored
    // car number.
    QString typedCar;
    std::function<void()> beforeEdit;

    void cellChanged(const QModelIndex& index) { emit dataChanged(index, index); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return CursorTableModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::ForegroundRole)
            return QBrush(section == sortColumn ? kSortHeading : QColor(Qt::black));
        if (orientation == Qt::Horizontal && role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return CursorTableModel::headerData(section, orientation, role);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole) return CursorTableModel::setData(index, value, role);
        // Runs even for an unchanged text, so the refusal of an earlier edit does not swallow the
        // Enter of this one.
        if (beforeEdit) beforeEdit();
        // Noted before the comparison below, so pressEnter() gets the typed text even when nothing
        // is written.
        if (index.column() == olderlist::Cno) typedCar = value.toString();
        // A cell left as it was writes nothing.
        const QString typed = value.toString().trimmed();
        const QString stored = data(index, Qt::EditRole).toString().trimmed();
        if (typed == stored) return true;
        // Texts that differ but give the same number also count as unchanged: 12.5 typed over
        // 12.50 parses to equal values and returns without a write. Both texts must be non-empty,
        // so clearing a cell that holds zero is not taken for the same value.
        bool a = false, b = false;
        const Decimal x = Decimal::parse(typed, &a), y = Decimal::parse(stored, &b);
        if (a && b && !typed.isEmpty() && !stored.isEmpty() && x == y) return true;
        return CursorTableModel::setData(index, value, role);
    }
};

OlderWaybillListForm::OlderWaybillListForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), list_(std::make_unique<OlderWaybillList>(ctx))
{
    setObjectName(QStringLiteral("sujung1"));
    setWindowTitle(kTitle);
    // No close box and no maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // When the list does not open, the constructor ends here without a grid or a model, which is
    // why later methods test grid_.
    if (!list_->open()) return;

    auto* outer = new QVBoxLayout(this);
    hint_ = new QLabel(QStringLiteral("제목을 마우스로 찍으면 그 순서데로 정렬 됩니다!!!"));
    outer->addWidget(hint_);

    QList<ui::GridColumn> columns;
    const QList<OlderListColumn>& cols = olderListColumns();
    const ui::Mask whole = ui::Mask::number(0, false), places = ui::Mask::number(2, false);
    for (int i = 0; i < cols.size(); ++i) {
        ui::GridColumn c(cols[i].heading, cols[i].field, 80, ui::Mask::text(), true);
        // The case numbers are positions in olderListColumns(), so a change of order there has to
        // be followed here. Columns 0, 1 and 10 take the whole-number mask, and 8, 9 and 21 the
        // one with two places. Columns from 16 on are hidden, so 21 has a mask but is not seen.
        switch (i) {
        case 0: case 1: case 10: c.mask = whole; c.width = 55; break;
        case 8: case 9: case 21: c.mask = places; c.width = 70; break;
        case 2: case 4: c.width = 1; break;  // kept, one pixel wide
        case 3: case 5: c.width = 150; break;
        case 7: c.width = 120; break;
        case 14: c.width = 40; break;
        default: break;
        }
        if (i >= 16) c.hidden = true;
        columns.append(c);
    }
    model_ = new OlderListModel(list_->waybills(), columns, this);
    model_->setColourRule([this](const tables::Cursor&, int recno, int column) {
        ui::CellColours c;
        // The current row wins over the sorted column: where they cross, the cell is cyan and not
        // yellow.
        c.background = recno == ctx_.state.now_recno ? kCurrentRow : column == sortColumn_ ? kSortColumn : QColor(Qt::white);
        return c;
    });
    model_->beforeEdit = [this] { refused_ = false; };
    model_->setStore([this](tables::Cursor& record, int field, const QVariant& old) {
        const QString name = record.structure()[field].name;
        // Returning false rejects the time before cellStored() runs, so the list does not act on
        // it.
        if (name.compare(u"time", Qt::CaseInsensitive) == 0 && !isListTime(record.text(u"time"))) return false;
        const int recno = record.recno();
        guarded([&] { list_->cellStored(recno, name, old); });
        return true;
    });
    connect(model_, &ui::CursorTableModel::editRefused, this,
            [this](const QModelIndex& index, const QString& message) { refused(index.column(), message); });

    grid_ = new QTableView;
    grid_->setObjectName(QStringLiteral("grid1"));
    grid_->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    // An editor opens as soon as a cell becomes current, so typing and Enter normally reach the
    // delegate and not the grid.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    auto* delegate = new EnterDelegate(grid_);
    delegate->onEnter = [this] { pressEnter(); };
    grid_->setItemDelegate(delegate);
    ui::bindGrid(grid_, model_);
    grid_->installEventFilter(this);
    grid_->horizontalHeader()->setSectionsClickable(true);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortBy(c); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        currentCellChanged(current.isValid() ? model_->recnoOfRow(current.row()) : 0, current.column());
    });
    outer->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    delete_ = new QPushButton(QStringLiteral("삭  제"));
    return_ = new QPushButton(QStringLiteral("회차발행"));
    reissue_ = new QPushButton(QStringLiteral("재 발 행"));
    quit_ = new QToolButton;
    quit_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit_->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    for (QPushButton* b : {delete_, return_, reissue_}) {
        // Otherwise Enter in the dialog could press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(quit_);
    outer->addLayout(buttons);
    connect(delete_, &QPushButton::clicked, this, [this] {
        const int recno = currentRecno();
        if (!recno) return;
        guarded([&] {
            if (list_->deleteWaybill(recno)) model_->reset();
        });
    });
    connect(return_, &QPushButton::clicked, this, [this] { guarded([&] { list_->keyProgram(-1); }); });
    connect(reissue_, &QPushButton::clicked, this, [this] { guarded([&] { list_->keyProgram(-2); }); });
    connect(quit_, &QToolButton::clicked, this, [this] { finish(); });

    resize(1000, 600);
    // Set last, when currentChanged is already connected, so the first cell is entered like any
    // later one. A negative cursor row makes the grid start at row 0.
    grid_->setCurrentIndex(model_->index(model_->cursorRow() < 0 ? 0 : model_->cursorRow(), 0));
}

OlderWaybillListForm::~OlderWaybillListForm() = default;

// Sorting changes which row a waybill stands on, so the form works with record numbers; 0 stands
// for no current cell.
int OlderWaybillListForm::currentRecno() const
{
    const QModelIndex i = grid_ ? grid_->currentIndex() : QModelIndex();
    return i.isValid() ? model_->recnoOfRow(i.row()) : 0;
}

void OlderWaybillListForm::guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(kTitle, e.message(), prompt::Icon::Stop);
    }
}

void OlderWaybillListForm::currentCellChanged(int recno, int column)
{
    // The same cell again (the grid redrawn under it) is neither left nor entered.
    if (recno == cellRecno_ && column == cellColumn_) return;
    refused_ = false;
    model_->typedCar = QString();
    guarded([&] {
        // Leaving needs the old cellRecno_ and cellColumn_, so it comes before they are
        // overwritten.
        if (cellColumn_ == olderlist::Nuge2 && cellRecno_) list_->leaveTotalCell(cellRecno_);
        cellRecno_ = recno;
        cellColumn_ = column;
        if (!recno) return;
        // The colour rule compares with now_recno, so it has to be set before the repaint below.
        ctx_.state.now_recno = recno;
        list_->follow(recno);
        if (column == olderlist::Lube) list_->enterLoadCell(recno);
        if (column == olderlist::Nuge2) {
            list_->enterTotalCell(recno);
            // The open editor takes the total as it now is.
            model_->cellChanged(model_->index(model_->rowOfRecno(recno), column));
        }
        if (column == olderlist::Cno) list_->enterCarCell(recno);
    });
    model_->repaint();
}

void OlderWaybillListForm::refused(int column, const QString& message)
{
    // The queued Enter that follows a refused edit finds this flag and does nothing, so the cell's
    // follow-up does not run on a refused value.
    refused_ = true;
    QString text = message;
    if (column == olderlist::Time) text = QStringLiteral("시간은 4자리 숫자(HHMM)로 입력하세요!");
    else if (column == olderlist::Lube) text = QStringLiteral("출하량은 숫자로 입력하세요!");
    if (!text.isEmpty()) ctx_.prompter().tell(kTitle, text, prompt::Icon::Stop);
}

void OlderWaybillListForm::pressEnter()
{
    // A queued Enter can still arrive after finish() has closed the list.
    if (finished_ || !grid_) return;
    if (refused_) {
        refused_ = false;
        return;
    }
    const int recno = currentRecno();
    const int column = grid_->currentIndex().column();
    if (!recno) return;
    guarded([&] {
        if (column == olderlist::Time) list_->timeEntered(recno);
        if (column == olderlist::Cno) {
            tables::Cursor* w = list_->waybills();
            w->go(recno);
            // The test is for null and not for empty, so a car cell emptied by hand counts as
            // typed and is not replaced by the stored number.
            const QString typed = model_->typedCar.isNull() ? w->text(u"cno") : model_->typedCar;
            model_->typedCar = QString();
            list_->carEntered(recno, typed, this);
        }
    });
    model_->reset();
    if (grid_->currentIndex().isValid()) model_->cellChanged(grid_->currentIndex());
}

bool OlderWaybillListForm::eventFilter(QObject* watched, QEvent* event)
{
    // With an editor open the delegate reports Enter itself; handling it here too could run
    // pressEnter() twice.
    if (watched == grid_ && event->type() == QEvent::KeyPress && !grid_->indexWidget(grid_->currentIndex())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Nothing was typed in this case, so carEntered() is given the stored number.
            model_->typedCar = QString();
            pressEnter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OlderWaybillListForm::sortBy(int column)
{
    if (!grid_) return;
    // Taken as a record number before sorting, because the row it stands on can change.
    const int keep = currentRecno();
    bool sorted = false;
    guarded([&] { sorted = list_->sortBy(column); });
    if (!sorted) return;
    sortColumn_ = column;
    model_->sortColumn = column;
    ctx_.state.old_colm = olderListColumns().value(column).field;
    tables::Cursor* w = list_->waybills();
    // The list shows from the top; 송장No keeps the current row.
    if (column == olderlist::Cono && keep) w->go(keep);
    else w->goTop();
    model_->reset();
    emit model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
}

QColor OlderWaybillListForm::cellBackground(int row, int column) const
{
    return model_->index(row, column).data(Qt::BackgroundRole).value<QColor>();
}

QColor OlderWaybillListForm::headingColour(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color();
}

void OlderWaybillListForm::finish()
{
    // The button, Esc and closing the window each lead here, and this guard lets the list be
    // closed once.
    if (finished_) return;
    // An open editor's text is stored, and the cell is left, before the list closes.
    if (grid_)
        if (QWidget* editor = grid_->indexWidget(grid_->currentIndex())) emit grid_->itemDelegate()->commitData(editor);
    // Set after the commit, which still needs the open list, and before the close, so that a late
    // Enter is ignored.
    finished_ = true;
    guarded([&] {
        if (cellColumn_ == olderlist::Nuge2 && cellRecno_) list_->leaveTotalCell(cellRecno_);
        cellColumn_ = -1;
        list_->close();
    });
    if (ctx_.state.sujung_name == this) ctx_.state.sujung_name = nullptr;
    done(QDialog::Accepted);
}

void OlderWaybillListForm::reject() { finish(); }

void OlderWaybillListForm::closeEvent(QCloseEvent* event)
{
    finish();
    event->accept();
}

void openOlderWaybillList(AppContext& ctx)
{
    OlderWaybillListForm form(ctx);
    if (!form.isReady()) return;
    ctx.state.sujung_name = &form;
    ctx.runModal(form, keys::olderWaybillList);
    // form lives on the stack, so the shared pointer must not outlast this function; the test
    // spares a pointer that was set to something else meanwhile.
    if (ctx.state.sujung_name == &form) ctx.state.sujung_name = nullptr;
}

void registerOlderWaybillListScreen(ScreenRegistry& registry)
{
    registry.add(keys::olderWaybillList, [](AppContext& ctx) { openOlderWaybillList(ctx); });
}

}  // namespace waybill

/*
 * Drives a list dialog that either picks a row or edits its cells, with isediting in the shared
 * program state choosing between the two. A change of the current cell lands in rowChanged, which
 * moves the source's record pointer, writes the highlight variable and repaints; the colour rule
 * then reads that variable for each cell. Keys travel from eventFilter through gridKey to
 * gkey_chk, which picks, deletes or switches the mode. Two flags, filling_ and moving_, keep
 * changes made by the code itself from being taken for the user's moves. Closing ends in done,
 * which runs the closing steps once.
 */
#include "masterdata/screens/EditMode.h"
#include "masterdata/screens/PickSteps.h"
#include "masterdata/screens/RegisterWidgets.h"

#include <QVBoxLayout>

#include <QHBoxLayout>

#include "platform/tables/Cursor.h"
#include "platform/ui/CursorTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableView>

namespace masterdata {

// The list's model: keeps what was typed for storeCell and shows a row again on demand.
class PickEditDialog::Model : public TypedModel {
public:
    using TypedModel::TypedModel;
    // Announces the row as changed so that the view asks for its texts again. A row out of range,
    // or a list without columns, is ignored, since it would give invalid indexes.
    void showRow(int row)
    {
        if (row >= 0 && row < rowCount() && columnCount() > 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
};

PickEditDialog::PickEditDialog(AppContext& ctx, PickDialog kind, QWidget* parent)
    : QDialog(parent), ctx_(ctx), kind_(kind)
{
    setModal(true);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("label1"));
    modeButton_ = new QPushButton(this);
    modeButton_->setObjectName(QStringLiteral("modebutton"));
    modeButton_->setAutoDefault(false);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid1"));
    model_ = new Model(this);
    ui::bindGrid(grid_, model_);
    model_->setStore([this](tables::Cursor& record, int, const QVariant& old) { return storeTyped(record, old); });
    // Evaluated per cell while painting, so a new highlight needs only a repaint. The highlighted
    // row wins over the colour for other rows, and that wins over the column's own colour. With
    // the variable at 3, row 3 is lit across all columns; in row 4, column 0 keeps its column
    // colour and column 1 takes the "others" colour if one is set.
    model_->setColourRule([this](const tables::Cursor&, int recno, int column) {
        const int hl = rule_.var ? *rule_.var : highlightVar();
        const bool lit = rule_.active && recno == hl;
        QColor bg = background_.value(column);
        if (lit) bg = rule_.colour;
        else if (rule_.active && rule_.others && column != 0) bg = *rule_.others;
        return ui::CellColours{bg, QColor(Qt::black)};
    });
    connect(model_, &ui::CursorTableModel::editRefused, this, [this](const QModelIndex&, const QString& message) {
        if (!message.isEmpty()) ctx_.prompter().tell(QString(), message, prompt::Icon::Stop);
    });
    grid_->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    QFont f = grid_->font();
    f.setPointSize(11);
    grid_->setFont(f);
    grid_->verticalHeader()->hide();
    grid_->installEventFilter(this);
    // A view gets a new selection model whenever a model is set on it, so this connection has to
    // come after the grid is bound.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { rowChanged(current.row(), current.column()); });
}

PickEditDialog::~PickEditDialog() = default;

QString PickEditDialog::label2() const { return modeButton_->text(); }
void PickEditDialog::setLabel2(const QString& caption) { modeButton_->setText(caption); }

// Returns a reference because rowChanged also assigns through it. Clients and sites have their own
// variables; the remaining kinds share now_recno.
int& PickEditDialog::highlightVar()
{
    switch (kind_) {
    case PickDialog::Client: return ctx_.dialogs.ger_recno;
    case PickDialog::Site: return ctx_.dialogs.hyu_recno;
    default: return ctx_.state.now_recno;
    }
}

// Starts every column as not editable and white, except the first, so earlier styling is lost.
// Call it before setColumnStyle, which ignores columns it does not find in columns_.
void PickEditDialog::setColumns(const QList<GridColumn>& columns)
{
    columns_ = columns;
    editable_ = QList<bool>(columns.size(), false);
    background_ = QList<QColor>(columns.size(), QColor(Qt::white));
    if (!columns.isEmpty()) background_[0] = modecolor::code();
    QList<ui::GridColumn> shown;
    for (const GridColumn& c : columns) {
        ui::GridColumn col(c.header, c.field, c.width, ui::Mask::text());
        col.alignment = Qt::AlignLeft;
        col.hidden = c.hidden;
        shown.append(col);
    }
    // The view may move its current cell while the columns change; the flag makes rowChanged
    // ignore that, so the record pointer stays put.
    filling_ = true;
    model_->setColumns(shown);
    filling_ = false;
}

void PickEditDialog::setColumnToolTip(int column, const QString& tip)
{
    QList<ui::GridColumn> shown = model_->columns();
    if (column < 0 || column >= shown.size() || shown[column].toolTip == tip) return;
    shown[column].toolTip = tip;
    filling_ = true;
    model_->setColumns(shown);
    filling_ = false;
    followSource();
}

// The styles kept here are pushed to the model again after the cursor is set, and the current row
// is taken from the source last, once there are rows to select.
void PickEditDialog::fillGrid()
{
    filling_ = true;
    model_->setCursor(source());
    filling_ = false;
    for (int c = 0; c < columns_.size(); ++c) setColumnStyle(c, editable_.value(c), background_.value(c));
    paintRows();
    followSource();
}

void PickEditDialog::releaseSource()
{
    filling_ = true;
    model_->setCursor(nullptr);
    filling_ = false;
}

int PickEditDialog::recnoOfRow(int row) const { return model_->recnoOfRow(row); }

int PickEditDialog::rowOfRecno(int recno) const { return model_->rowOfRecno(recno); }

// With moving_ set, rowChanged does nothing, so following the pointer leaves the highlight
// variable alone. A caller that wants the highlight on that row must set the variable itself.
void PickEditDialog::followSource()
{
    moving_ = true;
    model_->followCursor();
    moving_ = false;
}

void PickEditDialog::refreshRow(int row) { model_->showRow(row); }

void PickEditDialog::focusCodeCell()
{
    const int row = grid_->currentIndex().row();
    if (row >= 0) grid_->setCurrentIndex(model_->index(row, 0));
    grid_->setFocus();
}

// A column marked read-only stays uneditable whatever the caller asks. The colour is only stored
// here and shows at the next repaint.
void PickEditDialog::setColumnStyle(int column, bool editable, const QColor& background)
{
    if (column < 0 || column >= columns_.size()) return;
    editable_[column] = editable && !columns_[column].readOnly;
    background_[column] = background;
    model_->setColumnEditable(column, editable_[column]);
}

bool PickEditDialog::columnEditable(int column) const { return editable_.value(column); }
QColor PickEditDialog::columnBackground(int column) const { return background_.value(column); }

void PickEditDialog::setActiveCellColour(const QColor& c)
{
    activeCell_ = c;
    QPalette p = grid_->palette();
    p.setColor(QPalette::Highlight, c);
    p.setColor(QPalette::HighlightedText, Qt::black);
    grid_->setPalette(p);
}

void PickEditDialog::setRowRule(const RowRule& rule)
{
    rule_ = rule;
    paintRows();
}

QColor PickEditDialog::cellBackground(int row, int column) const
{
    return model_->index(row, column).data(Qt::BackgroundRole).value<QColor>();
}

void PickEditDialog::paintRows() { model_->repaint(); }

// The row rule names no variable, so the highlight comes from highlightVar. The button's caption
// names the mode it leads to: "선택" while editing, "수정" while selecting.
void PickEditDialog::applyOpeningStyle(const QColor& highlightColour)
{
    const bool editing = ctx_.state.isediting;
    for (int c = 0; c < columns_.size(); ++c)
        setColumnStyle(c, editing, c == 0 ? modecolor::code() : QColor(Qt::white));
    setActiveCellColour(editing ? modecolor::editCell() : modecolor::selectCell());
    if (editing) setRowRule({});
    else setRowRule({true, highlightColour, QColor(Qt::white)});
    setLabel2(editing ? QStringLiteral("선택") : QStringLiteral("수정"));
}

// True means the key is used up. F5 arrives as -4 and gets false here, so eventFilter passes it on
// to QDialog.
bool PickEditDialog::gridKey(int keyCode, int column)
{
    if (keyCode == 13 || keyCode == -1) {
        gkey_chk(keyCode, 0, tableWord(), column, this);
        return true;
    }
    return false;
}

void PickEditDialog::pickHighlighted()
{
    ProgramState& s = ctx_.state;
    if (s.head == 10) {
        s.isediting = false;
        s.head = 0;
        closeDialog();
        return;
    }
    tables::Cursor* src = source();
    if (src) {
        // The highlight variable decides the picked row, not the pointer. A number past the end,
        // such as 12 with 10 records, goes to the last record; 0 leaves the pointer where it is.
        const int hl = highlightVar();
        if (hl > src->recordCount()) src->goBottom();
        else if (hl > 0) src->go(hl);
    }
    // Nothing to pick: the dialog closes without writing.
    if (!src || src->eof()) {
        s.isediting = false;
        s.head = 0;
        closeDialog();
        return;
    }
    // The row is read and handed over before closing, because closeDialog leads to done and its
    // closing steps.
    completePick(ctx_, kind_, readPicked());
    closeDialog();
}

void PickEditDialog::escape() { pickHighlighted(); }

void PickEditDialog::closeDialog()
{
    if (closed_) return;
    accept();
}

void PickEditDialog::done(int r)
{
    if (!closed_) {
        // Set before the closing steps run, so that a step which asks to close again is turned
        // away by closeDialog.
        closed_ = true;
        closingSteps(ctx_, kind_);
    }
    QDialog::done(r);
}

bool PickEditDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Columns count from 1 for the key handler; without a current cell, -1 becomes 0.
        const int column = grid_->currentIndex().column() + 1;
        int code = 0;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) code = 13;
        else if (k->key() == Qt::Key_F2) code = -1;
        else if (k->key() == Qt::Key_F5) code = -4;
        else if (k->key() == Qt::Key_Escape) {
            escape();
            return true;
        }
        if (code != 0 && gridKey(code, column)) return true;
        if (code == 13) return true;  // never the dialog's default button
    }
    return QDialog::eventFilter(watched, event);
}

bool PickEditDialog::storeCell(int, const QString&, const QVariant&, const QVariant&) { return true; }

void PickEditDialog::rowChanged(int row, int column)
{
    // Besides the code's own moves, this drops the signal sent when no row is current, which
    // carries row -1.
    if (moving_ || filling_ || row < 0) return;
    tables::Cursor* src = source();
    const int rec = recnoOfRow(row);
    if (src && rec > 0) src->go(rec);
    highlightVar() = rec;
    // The mode switch may paint from another variable; it follows the same row.
    if (rule_.var) *rule_.var = rec;
    const bool editing = ctx_.state.isediting;
    setColumnStyle(0, editing, background_.value(0));
    paintRows();
    // In select mode the current cell is sent back to the code column. The move signals at once
    // and would call this method again, hence moving_.
    if (!editing && column != 0) {
        moving_ = true;
        grid_->setCurrentIndex(model_->index(row, 0));
        moving_ = false;
    }
}

// Takes the typed text and column from the model rather than from the record. A table error is
// told here and becomes a refusal, because exceptions must not escape into Qt's event handling.
bool PickEditDialog::storeTyped(tables::Cursor& record, const QVariant& old)
{
    // Only edit mode writes; the list shows what the table holds otherwise.
    if (!ctx_.state.isediting) return false;
    const QString field = columns_.value(model_->typedColumn()).field;
    try {
        return storeCell(record.recno(), field, model_->typed(), old);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        return false;
    }
}

// ---- the mode switch and the key handler

QString modeTitle(const QString& title, bool editing)
{
    // Cutting at blank + 1 keeps the blank itself: in "AB 선택" it is at 2, so "AB " stays and edit
    // mode gives "AB 관리".
    const int blank = title.indexOf(u' ');
    const QString head = blank < 0 ? title : title.left(blank + 1);
    return head + (editing ? QStringLiteral("관리") : QStringLiteral("선택"));
}

void grid_color(int columns, PickEditDialog* dlg, const QString& word)
{
    if (!dlg) return;
    AppContext& ctx = dlg->context();
    const bool editing = ctx.state.isediting;
    dlg->setLabel2(editing ? QStringLiteral("선택") : QStringLiteral("수정"));
    dlg->label1()->setText(modeTitle(dlg->label1()->text(), editing));
    for (int c = 0; c < columns && c < dlg->columns().size(); ++c)
        dlg->setColumnStyle(c, editing, (c == 0 || !editing) ? modecolor::code() : QColor(Qt::white));
    dlg->setActiveCellColour(editing ? modecolor::editCell() : modecolor::selectCell());
    // The row rule keeps this pointer after the function ends, so it must point to something that
    // outlives the dialog's painting, as these context fields do.
    int* var = &ctx.state.now_recno;
    const QString w = word.trimmed().toUpper();
    if (w == u"GER") var = &ctx.dialogs.ger_recno;
    else if (w == u"HYUN") var = &ctx.dialogs.hyu_recno;
    // Puts the highlight on the source's current record before the rule is set. At the end of the
    // source it becomes 0, which lights no record.
    if (tables::Cursor* src = dlg->source()) *var = src->eof() ? 0 : src->recno();
    dlg->setRowRule({!editing, modecolor::highlight(), std::nullopt, var});
}

void gkey_chk(int keyCode, int /*shift*/, const QString& word, int /*column*/, PickEditDialog* dlg)
{
    if (!dlg) return;
    AppContext& ctx = dlg->context();
    switch (keyCode) {
    case 7:
        if (ctx.prompter().ask({QStringLiteral("삭제"), QStringLiteral("자료를 지움니까?"), prompt::Buttons::YesNo,
                                prompt::Icon::Stop, 0}) == prompt::Answer::Yes)
            dlg->deleteCurrentRow();
        dlg->grid1()->setFocus();
        break;
    case -1: {
        // Must change before grid_color is called, since that restyles the dialog from this flag.
        ctx.state.isediting = !ctx.state.isediting;
        const QString w = word.trimmed().toUpper();
        grid_color(dlg->modeColumns(), dlg, (w == u"GER" || w == u"HYUN") ? w : QString());
        break;
    }
    case 13:
        // In edit mode Enter does nothing here, yet eventFilter still swallows it, so no default
        // button is pressed.
        if (!ctx.state.isediting) dlg->pickHighlighted();
        break;
    case 22: dlg->focusCodeCell(); break;
    default: break;
    }
}

// Installs the layout on the dialog, so call it once; the caller adds its own rows below the list
// through the returned pointer.
QVBoxLayout* PickEditDialog::titleAndListLayout(QPushButton* pick)
{
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(title_, 1);
    top->addWidget(pick);
    lay->addLayout(top);
    lay->addWidget(grid_, 1);
    return lay;
}

}  // namespace masterdata

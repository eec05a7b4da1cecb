/*
 * Shows the loads of one plan in an editable grid and carries corrections through to the stored
 * waybills. redraw() has rebuildPlanLoads refill loads_, points the model at its cursor and fills
 * the header and total boxes from it. A typed value in a stored column travels from LoadsDelegate
 * to commitCell for checking, then through the model to storeEdited, which writes the waybill. The
 * recount, reissue and carrier actions work outside the model, so they end in a redraw that finds
 * the selected waybill again by its number (cono), because row positions can shift. While the
 * dialog is open, ctx.state.cdis_name points to it for the refresh program; finish() closes the
 * loads and clears that pointer.
 */
#include "waybill/screens/PlanLoadsScreen.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "masterdata/screens/TransportFirms.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"
#include "waybill/WaybillKey.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace waybill {
namespace {

// Zero-based position in loadColumns(), so 9 is the tenth column; reordering those columns means
// changing this too.
constexpr int kCarrierColumn = 9;  // "운반코드"
const QString kStopTitle = QStringLiteral("확인");

// Each caption is the label, the object name and the key in boxes_. redraw() looks the boxes up by
// the same text, and a caption missing there would give it a null box to write to.
const QStringList kHeaderBoxes{QStringLiteral("예정코드"), QStringLiteral("거래처코드"), QStringLiteral("거래처명"),
                               QStringLiteral("현장코드"), QStringLiteral("현장명"),   QStringLiteral("규격코드"),
                               QStringLiteral("규격명")};

// Fields not named here, including those added later, fall back to the text mask.
ui::Mask maskOf(const QString& field)
{
    if (field == u"bincar" || field == u"lube" || field == u"nuge2") return ui::Mask::number(2, false);
    if (field == u"no" || field == u"temp" || field == u"nuge1" || field == u"cono" || field == u"bno")
        return ui::Mask::number(0, false);
    return ui::Mask::text();
}

int widthOf(const QString& field, int column)
{
    // Tested before the field names, so column 2 stays this narrow whatever field it holds.
    if (column == 2) return 1;  // the name column collapsed to a hairline
    if (field == u"no" || field == u"bno" || field == u"nuge1" || field == u"temp") return 40;
    if (field == u"m_bhap" || field == u"remk") return 120;
    return 70;
}

// Stored columns hand the typed text to the list, which checks it first.
class LoadsDelegate : public QStyledItemDelegate {
public:
    // The dialog is also the Qt parent, so it owns the delegate and dialog_ stays valid for the
    // delegate's lifetime.
    LoadsDelegate(PlanLoadsDialog* dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QList<LoadColumn>& cols = loadColumns();
        auto* line = qobject_cast<QLineEdit*>(editor);
        // The size test must precede the indexing. Columns that are not Stored skip commitCell and
        // go to the model through the base class.
        if (line && index.column() < cols.size() && cols[index.column()].entry == Entry::Stored) {
            dialog_->commitCell(index.row(), index.column(), line->text());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    PlanLoadsDialog* dialog_;
};

}  // namespace

// The widgets are built first because the closing redraw() writes to the boxes and moves the grid
// selection.
PlanLoadsDialog::PlanLoadsDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("차량관리"));
    // Leaves the exit button and Esc as the ways out within the dialog; both pass through done().
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("현장별 차량 현황"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);
    outer->addWidget(heading);

    auto* top = new QGridLayout;
    for (int i = 0; i < kHeaderBoxes.size(); ++i) {
        auto* b = new QLineEdit;
        b->setObjectName(kHeaderBoxes[i]);
        b->setReadOnly(true);
        b->setEnabled(false);
        // Four caption and box pairs fill a row, each taking two grid columns: i = 5 puts the
        // label in row 1, column 2 and the box in column 3.
        top->addWidget(new QLabel(kHeaderBoxes[i]), i / 4, (i % 4) * 2);
        top->addWidget(b, i / 4, (i % 4) * 2 + 1);
        boxes_.insert(kHeaderBoxes[i], b);
    }
    outer->addLayout(top);

    grid_ = new QTableView(this);
    QList<ui::GridColumn> columns;
    const QList<LoadColumn>& cols = loadColumns();
    for (int i = 0; i < cols.size(); ++i) {
        ui::GridColumn g(cols[i].header, cols[i].field, widthOf(cols[i].field, i), maskOf(cols[i].field),
                         cols[i].entry != Entry::None);
        if (cols[i].field == u"chek_cont") g.alignment = Qt::AlignHCenter;
        if (cols[i].field == u"bincar") g.alignment = Qt::AlignRight;
        columns << g;
    }
    // Starts without a cursor; redraw() supplies one once the list has been built.
    model_ = new ui::CursorTableModel(nullptr, columns, this);
    model_->setColourRule([this](const tables::Cursor&, int recno, int column) {
        // The highlight follows the cursor's own record position, not the view's selection.
        const bool current = loads_.list && recno == loads_.list->recno();
        if (loadColumns()[column].entry == Entry::None)
            return ui::CellColours{current ? QColor(0, 64, 128) : QColor(96, 96, 96), QColor(Qt::white)};
        return ui::CellColours{current ? QColor(255, 255, 160) : QColor(Qt::white), {}};
    });
    model_->setStore([this](tables::Cursor& record, int field, const QVariant& old) {
        return storeEdited(record, field, old);
    });
    connect(model_, &ui::CursorTableModel::editRefused, this, [this](const QModelIndex& index, const QString& message) {
        // A refusal with an empty message shows nothing here; storeEdited shows its own message
        // before it returns false.
        if (!message.isEmpty())
            ctx_.prompter().tell(kStopTitle, QStringLiteral("%1: %2").arg(loadColumns()[index.column()].header, message),
                                 prompt::Icon::Stop);
    });
    // The row highlight depends on the current record, so the row just left has to be painted
    // again as well as the new one.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, model_, [this] { model_->repaint(); });
    styleGrid(grid_, ctx_.ribbonStyle);
    ui::bindGrid(grid_, model_);
    grid_->setItemDelegate(new LoadsDelegate(this));
    QFont bold = grid_->font();
    bold.setBold(true);
    grid_->setFont(bold);
    grid_->horizontalHeader()->setFont(bold);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->installEventFilter(this);
    // Key presses reach the view but mouse events reach its viewport, so eventFilter has to be
    // installed on both.
    grid_->viewport()->installEventFilter(this);
    outer->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    auto addTotal = [&](const QString& caption, const QString& unit) {
        bottom->addWidget(new QLabel(caption));
        auto* b = new QLineEdit;
        b->setObjectName(caption);
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignRight);
        bottom->addWidget(b);
        bottom->addWidget(new QLabel(unit));
        // The key includes the colon, just as redraw() spells it.
        boxes_.insert(caption, b);
    };
    addTotal(QStringLiteral("총합계:"), QStringLiteral("Ton"));
    addTotal(QStringLiteral("총:"), QStringLiteral("회"));
    bottom->addStretch();
    outer->addLayout(bottom);

    auto* buttons = new QHBoxLayout;
    recount_ = new QPushButton(QStringLiteral("누계 및 차대수 수정"));
    buttons->addWidget(recount_);
    from_ = new QLineEdit(QStringLiteral("1"));
    to_ = new QLineEdit(QStringLiteral("1"));
    for (QLineEdit* b : {from_, to_}) {
        b->setMaxLength(3);
        b->setValidator(new QIntValidator(0, 999, b));
        b->setFixedWidth(50);
    }
    from_->setObjectName(QStringLiteral("부터"));
    to_->setObjectName(QStringLiteral("까지"));
    buttons->addWidget(from_);
    buttons->addWidget(new QLabel(QStringLiteral("부터")));
    buttons->addWidget(to_);
    buttons->addWidget(new QLabel(QStringLiteral("까지")));
    reissue_ = new QPushButton(QStringLiteral("송장재발행"));
    buttons->addWidget(reissue_);
    sort_ = new QCheckBox(QStringLiteral("송장번호로 정렬"));
    buttons->addWidget(sort_);
    buttons->addStretch();
    exit_ = new QPushButton;
    exit_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit_->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    buttons->addWidget(exit_);
    outer->addLayout(buttons);

    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the grid or a
    // number box could then press one of them.
    for (QPushButton* b : {recount_, reissue_, exit_}) b->setAutoDefault(false);
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
    connect(recount_, &QPushButton::clicked, this, &PlanLoadsDialog::runRecount);
    connect(reissue_, &QPushButton::clicked, this, &PlanLoadsDialog::runReissue);
    connect(sort_, &QCheckBox::toggled, this, [this](bool on) {
        // Read before the order changes, while the current row still belongs to the old list.
        const int cono = currentCono();
        loads_.byNumber = on;
        redraw(cono);
    });

    resize(1000, 600);
    // Hides the button alone: afterLoadEdit still recounts after a load correction, whatever
    // ch_nolo holds.
    if (ctx_.state.ch_nolo.trimmed() != u"CHUL") {
        recount_->setVisible(false);
        resize(1000, 520);
    }
    // Must come before the first redraw(); closePlanLoads in finish() is its counterpart.
    openPlanLoads(ctx_);
    redraw();
}

PlanLoadsDialog::~PlanLoadsDialog()
{
    // The model is a child object and is destroyed after loads_, so it has to let go of the cursor
    // before loads_ takes the list away.
    model_->setCursor(nullptr);
}

// Pass the waybill number to select afterwards, or 0 for the first row. When the rebuild fails,
// the reason is shown and the boxes are still filled from whatever loads_ then holds.
void PlanLoadsDialog::redraw(int cono)
{
    QString why;
    if (!rebuildPlanLoads(ctx_, loads_, &why)) ctx_.prompter().tell(kStopTitle, why, prompt::Icon::Stop);
    // Set again after each rebuild, since the list may be a different cursor from the one the
    // model held.
    model_->setCursor(loads_.list.get());
    box(QStringLiteral("예정코드"))->setText(QString::number(loads_.code));
    box(QStringLiteral("거래처코드"))->setText(loads_.scode);
    box(QStringLiteral("거래처명"))->setText(loads_.saho);
    box(QStringLiteral("현장코드"))->setText(loads_.hcode);
    box(QStringLiteral("현장명"))->setText(loads_.hyun);
    box(QStringLiteral("규격코드"))->setText(loads_.bcode);
    box(QStringLiteral("규격명"))->setText(loads_.bhap);
    box(QStringLiteral("총합계:"))->setText(loads_.total.toString(2));
    box(QStringLiteral("총:"))->setText(QString::number(loads_.count));
    grid_->setFocus();
    showRow(cono > 0 ? rowOfWaybill(loads_, cono) : 1);
}

// Takes a one-based record number. Anything out of range selects the first record, so row 7 of a
// five-row list becomes 1; an empty list leaves the selection alone.
void PlanLoadsDialog::showRow(int row)
{
    if (row < 1 || !loads_.list || row > loads_.list->recordCount()) row = 1;
    if (!loads_.list || loads_.list->recordCount() == 0) return;
    // With no current cell the column is -1, which becomes 1; column 0 is moved to 1 as well.
    const int column = std::max(grid_->currentIndex().column(), 1);
    grid_->setCurrentIndex(model_->index(model_->rowOfRecno(row), column));
    model_->repaint();
}

// Returns 0 when no row is current, which redraw() takes as a request for the first row.
int PlanLoadsDialog::currentCono() const
{
    const int row = grid_->currentIndex().row();
    if (row < 0 || !loads_.list) return 0;
    return keyOfRow(loads_, model_->recnoOfRow(row)).cono;
}

bool PlanLoadsDialog::commitCell(int row, int column, const QString& typed)
{
    const QList<LoadColumn>& cols = loadColumns();
    if (column < 0 || column >= cols.size() || row < 0 || row >= model_->rowCount()) return false;
    const QModelIndex index = model_->index(row, column);
    // Columns that are not Stored skip checkCell; storeEdited later accepts them without touching
    // a waybill.
    if (cols[column].entry != Entry::Stored) return model_->setData(index, typed);
    // Leaving a cell unchanged stores nothing.
    if (typed.trimmed() == index.data(Qt::EditRole).toString().trimmed()) return true;
    QVariant value;
    // An empty result means the text passed, and value then holds the converted entry.
    const QString problem = checkCell(cols[column].field, typed, value);
    if (!problem.isEmpty()) {
        ctx_.prompter().tell(kStopTitle, problem, prompt::Icon::Stop);
        return false;
    }
    // The checked value goes back to the model as text. Decimal is turned into text by its own
    // toString because QVariant has no built-in conversion for it.
    return model_->setData(index, value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().toString()
                                                                                     : value.toString());
}

// The model's store step: the record already holds the new value and old is the previous one.
// Returning false refuses the edit.
bool PlanLoadsDialog::storeEdited(tables::Cursor& record, int field, const QVariant& old)
{
    const QString name = record.structure()[field].name;
    const QVariant now = record.value(field);
    // Only the stored columns reach the waybill; the typed ones stay in the list.
    const bool stored = std::any_of(loadColumns().begin(), loadColumns().end(), [&](const LoadColumn& c) {
        // Compared without regard to case, so the table's spelling of a field name need not match
        // the column list.
        return c.entry == Entry::Stored && c.field.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!stored || now == old) return true;
    const WaybillRowKey key = waybillKeyOf(record);
    QString why;
    // 1 means stored and 0 means no such waybill; for other results the reason is in why.
    const int r = storeCell(ctx_, key, name, now, &why);
    if (r != 1) {
        ctx_.prompter().tell(kStopTitle,
                             r == 0 ? QStringLiteral("송장 번호(%1) 찾지못함").arg(key.cono)
                                    : QStringLiteral("저장할 수 없습니다.\n%1").arg(why),
                             prompt::Icon::Stop);
        return false;
    }
    if (name == u"lube") {
        // After the editor has closed: the list is rebuilt and recounted.
        const int cono = key.cono;
        // Rebuilding at once would replace the list while the model is still working on this
        // record. The number is captured by value, and using the dialog as context drops the call
        // if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this, cono] { afterLoadEdit(cono); });
    }
    return true;
}

// The rebuild comes first so that the recount works on a list containing the new load. recount
// reports the row to select; if it leaves row at 0, showRow picks the first.
void PlanLoadsDialog::afterLoadEdit(int cono)
{
    redraw(cono);
    recount_->setFocus();
    int row = 0;
    recount(ctx_, loads_, cono, &row);
    // Makes the grid read the rows again after the recount.
    model_->reset();
    showRow(row);
}

// Unlike afterLoadEdit, this recounts the list as it stands and rebuilds afterwards. The waybill
// number is read first so the selection survives the rebuild.
void PlanLoadsDialog::runRecount()
{
    const int cono = currentCono();
    recount(ctx_, loads_, cono);
    redraw(cono);
}

void PlanLoadsDialog::runReissue()
{
    const int cono = currentCono();
    // An empty box converts to 0, so the range can start or end at 0; "3" and "5" pass 3 and 5.
    reissueRange(ctx_, loads_, from_->text().trimmed().toInt(), to_->text().trimmed().toInt());
    redraw(cono);
}

void PlanLoadsDialog::pickCarrier()
{
    const int row = grid_->currentIndex().row();
    if (row < 0 || !loads_.list) return;
    // Taken before the carrier list opens, so the choice is stored on the waybill that was current
    // at that moment.
    const WaybillRowKey key = keyOfRow(loads_, model_->recnoOfRow(row));
    // The list writes its choice into the caller's Text10 and Text9.
    QWidget holder;
    // The holder lives on the stack and deletes both boxes on return, so their text has to be used
    // before then.
    auto* code = new QLineEdit(&holder);
    code->setObjectName(QStringLiteral("Text10"));
    auto* name = new QLineEdit(&holder);
    name->setObjectName(QStringLiteral("Text9"));
    masterdata::운반회사(ctx_, &holder);
    // An empty code counts as no choice and leaves the waybill as it was.
    if (code->text().trimmed().isEmpty()) return;
    QString why;
    // Writes to the waybill directly, without passing through the model or storeEdited; the redraw
    // below makes the new carrier visible.
    const int r = storeCarrier(ctx_, key, code->text().trimmed(), name->text().trimmed(), &why);
    if (r != 1)
        ctx_.prompter().tell(kStopTitle,
                             r == 0 ? QStringLiteral("송장 번호(%1) 찾지못함").arg(key.cono)
                                    : QStringLiteral("저장할 수 없습니다.\n%1").arg(why),
                             prompt::Icon::Stop);
    redraw(key.cono);
}

bool PlanLoadsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            grid_->currentIndex().column() == kCarrierColumn) {
            pickCarrier();
            // Swallows the key so the grid does not act on Enter as well.
            return true;
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex at = grid_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (at.isValid() && at.column() == kCarrierColumn) {
            // pickCarrier works on the current cell, so the double-clicked one has to become
            // current first.
            grid_->setCurrentIndex(at);
            pickCarrier();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Both done() and openPlanLoadsScreen call this, so the flag keeps the loads from being closed
// twice.
void PlanLoadsDialog::finish()
{
    if (finished_) return;
    finished_ = true;
    closePlanLoads(ctx_, loads_);
    // Cleared only while it still points here, so a pointer to another dialog is left alone.
    if (ctx_.state.cdis_name == this) ctx_.state.cdis_name = nullptr;
}

void PlanLoadsDialog::done(int result)
{
    // The exit button, Esc and any other close all recompute the plan.
    finish();
    QDialog::done(result);
}

void openPlanLoadsScreen(AppContext& ctx)
{
    PlanLoadsDialog dialog(ctx);
    // Set before the modal loop starts so that the refresh program can find the dialog while it is
    // open.
    ctx.state.cdis_name = &dialog;
    ctx.runModal(dialog, kLoadsInstance);
    // Covers a modal run that ends without done(); otherwise it does nothing.
    dialog.finish();
}

void registerPlanLoadsScreen(ScreenRegistry& registry)
{
    registry.add(keys::planLoads, [](AppContext& c) { openPlanLoadsScreen(c); });
}

void registerPlanLoadsRefresh(ProgramRegistry& registry)
{
    registry.add(keys::planLoadsRefresh, [](AppContext& c, const QStringList&) {
        auto* open = qobject_cast<PlanLoadsDialog*>(c.state.cdis_name.data());
        if (open) open->refresh();
        // Tells the caller whether a list was open to refresh.
        return QVariant(open != nullptr);
    });
}

}  // namespace waybill

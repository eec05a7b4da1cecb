/*
 * Lists the product set in a grid where products are found, added, edited and deleted, and ends
 * with one of them chosen. The cursor, the grid's current row and the search box are kept in step:
 * fill() attaches the cursor to the model, followCursor() moves the grid to its record, and
 * rowChanged() carries a grid move back to the cursor and the box. Adding, deleting and choosing
 * detach the cursor from the model first, because the set may be read again. Choosing finds the
 * row by the search box text, publishes it in the shared state and calls release().
 */
#include "masterdata/screens/MixPicker.h"
#include "platform/ui/CursorTableModel.h"
#include "context/RegistryKeys.h"

#include "masterdata/CarNumber.h"
#include "masterdata/StaffRegister.h"
#include "masterdata/screens/TextBox.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"

#include <QFile>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// Exists in the context's folder while a picker is open at a CHUL station: the constructor writes
// it, and release() or the destructor removes it.
const char* const kFlagFile = "BAEHAP.$$$";

QString codeOf(const tables::Cursor& c) { return c.text(u"d14_code"); }

bool shippingStation(const AppContext& ctx) { return ctx.state.ch_nolo.trimmed().toUpper() == u"CHUL"; }

}  // namespace

// ---------------------------------------------------------------- the picker

// The list: a typed value goes to the product set, which writes the row and its tovr140
// row and may read the set again, rather than into the cursor shown.
class MixPicker::ListModel : public ui::CursorTableModel {
public:
    ListModel(const QList<ui::GridColumn>& columns, MixPicker* picker) : ui::CursorTableModel(nullptr, columns, picker), picker_(picker) {}
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
        return picker_->cellEdited(index.row(), index.column(), value.toString());
    }

private:
    MixPicker* picker_;
};

MixPicker::MixPicker(AppContext& ctx, const QString& sType, QWidget* parent)
    : QDialog(parent), ctx_(ctx), products_(ctx)
{
    setObjectName(QStringLiteral("bhap"));
    setWindowTitle(QStringLiteral("배합관리"));
    setModal(true);
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("heading"));
    root->addWidget(heading_);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("찾는번호?"), this));
    text1_ = new TextBox(QStringLiteral("Text1"), this);
    text1_->setToolTip(QStringLiteral("찾는번호의 일부 또는 전부를 입력 하고 엔터를 치십시오!!!"));
    text1_->installEventFilter(this);
    text1_->setByteWidth(5);  // the code field
    connect(text1_, &TextBox::refused, this, [this](const QString& why) { ctx_.prompter().tell(QString(), why, prompt::Icon::Exclamation); });
    searchRow->addWidget(text1_);
    root->addLayout(searchRow);

    const QList<MixListColumn>& columns = mixListColumns();
    grid1_ = new QTableView(this);
    grid1_->setObjectName(QStringLiteral("Grid1"));
    QList<ui::GridColumn> shown;
    for (const MixListColumn& c : columns) {
        ui::GridColumn col(QString::fromUtf8(c.header), QString::fromUtf8(c.field), 100, ui::Mask::text(ui::Mask::Trim::Right), true);
        col.alignment = Qt::AlignLeft;
        shown.append(col);
    }
    model_ = new ListModel(shown, this);
    ui::bindGrid(grid1_, model_);
    grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid1_->installEventFilter(this);
    // Moves made by fill() and followCursor() run under filling_ and are ignored here;
    // followCursor() calls rowChanged() itself once the row is set.
    connect(grid1_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!filling_ && current.isValid()) rowChanged(current.row());
    });
    root->addWidget(grid1_);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("추가"), this);
    add_->setObjectName(QStringLiteral("추가"));
    delete_ = new QPushButton(QStringLiteral("삭제"), this);
    delete_->setObjectName(QStringLiteral("삭제"));
    mode_ = new QPushButton(this);
    mode_->setObjectName(QStringLiteral("mode"));
    for (QPushButton* b : {add_, delete_, mode_}) {
        // Otherwise Enter in the search box could press one of these buttons, since a dialog
        // treats an auto-default button as its default.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { _exe(b->objectName()); });
        buttons->addWidget(b);
    }
    command1_ = new QToolButton(this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(command1_, &QToolButton::clicked, this, &MixPicker::chooseAndClose);
    buttons->addWidget(command1_);
    root->addLayout(buttons);

    // Load: the product current in area 6 now.
    if (tables::Cursor* c = products_.cursor(); c && !c->eof()) F_CODE = codeOf(*c);
    setUpList();

    // Init.
    if (shippingStation(ctx_)) {
        QFile flag(ctx_.folder.root() + u'/' + QString::fromLatin1(kFlagFile));
        // A marker left from an earlier run is removed first. flagFile_ is set only when the new
        // one could be opened, so the destructor does not erase a file this picker failed to
        // write.
        if (ctx_.folder.exists(QString::fromLatin1(kFlagFile))) ctx_.folder.erase(QString::fromLatin1(kFlagFile));
        if (flag.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            flag.write("Ye_R");
            flagFile_ = true;
        }
    }
    if (tables::Cursor* c = products_.cursor()) {
        if (!sType.isEmpty()) {
            // This search replaces the position setUpList() left. The text may stand anywhere in
            // the name and must match in case, while look_code below has to begin the code.
            c->locate([&](const tables::Cursor& r) { return r.text(u"d14_name").contains(sType, Qt::CaseSensitive); });
        } else {
            const QString look = ctx_.state.look_code.trimmed();
            c->locate([&](const tables::Cursor& r) { return codeOf(r).trimmed().startsWith(look); });
        }
    }
    fill();
}

MixPicker::~MixPicker()
{
    if (flagFile_ && !released_) ctx_.folder.erase(QString::fromLatin1(kFlagFile));
}

// Reads the set again and returns to the product named in F_CODE, or to the top if it is gone.
// b_recno_ keeps that record even though selection mode then moves the cursor to the top.
void MixPicker::setUpList()
{
    model_->setCursor(nullptr);  // the set is read again
    products_.requery();
    tables::Cursor* c = products_.cursor();
    if (c && !F_CODE.isEmpty()) {
        const QString key = F_CODE.trimmed();
        if (!c->locate([&](const tables::Cursor& r) { return codeOf(r).trimmed() == key; })) c->goTop();
    }
    if (c) b_recno_ = c->recno();
    if (!ctx_.state.isediting && c) c->goTop();
    heading_->setText(ctx_.state.isediting ? QStringLiteral("배합 관리") : QStringLiteral("배합 선택"));
    mode_->setText(ctx_.state.isediting ? QStringLiteral("선택") : QStringLiteral("수정"));
}

void MixPicker::fill()
{
    // Attaching a cursor may disturb the grid's current cell, so rowChanged() is held off until
    // followCursor() has read where the cursor really stands.
    filling_ = true;
    model_->setCursor(products_.cursor());
    applyMode();
    filling_ = false;
    followCursor();
}

void MixPicker::followCursor()
{
    const int row = model_->cursorRow();
    if (row < 0) {
        filling_ = true;
        grid1_->setCurrentIndex(QModelIndex());
        grid1_->clearSelection();
        filling_ = false;
        return;
    }
    filling_ = true;
    grid1_->setCurrentIndex(model_->index(row, 0));
    filling_ = false;
    rowChanged(row);
}

void MixPicker::applyMode()
{
    grid1_->setEditTriggers(ctx_.state.isediting ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void MixPicker::rowChanged(int row)
{
    tables::Cursor* c = products_.cursor();
    const int recno = model_->recnoOfRow(row);
    if (!c || recno <= 0) return;
    c->go(recno);
    b_recno_ = recno;
    applyMode();
    if (!ctx_.state.isediting && grid1_->currentIndex().row() == row && grid1_->currentIndex().column() != 0) {
        // Selection mode keeps the code cell current.
        filling_ = true;
        grid1_->setCurrentIndex(model_->index(row, 0));
        filling_ = false;
    }
    // chooseAndClose() finds the product by this text, not by the grid row, so the box has to
    // follow each move.
    text1_->setText(codeOf(*c).trimmed());
}

bool MixPicker::cellEdited(int row, int column, const QString& text)
{
    tables::Cursor* c = products_.cursor();
    const int recno = model_->recnoOfRow(row);
    if (!c || recno <= 0 || !ctx_.state.isediting) return false;
    c->go(recno);
    const bool stored = products_.write(QString::fromUtf8(mixListColumns().value(column).field), text);
    // A view is read again by the write: the list shows the new rows.
    fill();
    return stored;
}

void MixPicker::searchByCode()
{
    products_.orderByCode();
    if (tables::Cursor* c = products_.cursor()) {
        const QString key = text1_->text().trimmed();
        // The beginning of a code is enough: 12 can find 1201, and a blank box fits every code.
        c->locate([&](const tables::Cursor& r) { return codeOf(r).trimmed().startsWith(key); });
    }
    fill();
    grid1_->setFocus();
}

void MixPicker::_exe(const QString& button)
{
    if (button == u"추가") addProduct();
    else if (button == u"삭제") deleteProduct();
    else if (button == mode_->objectName()) switchMode();
}

void MixPicker::addProduct()
{
    mode_->setText(QStringLiteral("선택"));
    tables::Cursor* c = products_.cursor();
    if (!c) return;
    const QString code = nextMixCode(*c);
    if (code.isEmpty()) return;
    model_->setCursor(nullptr);  // the set may be read again
    if (!products_.append(code)) {
        fill();
        return;
    }
    products_.orderByCode();
    // Code order puts the highest code last. The cursor is fetched again because append() may have
    // replaced it.
    if ((c = products_.cursor())) c->goBottom();
    fill();
    grid1_->setFocus();
}

void MixPicker::deleteProduct()
{
    // Deletion depends on the mode button's caption rather than on isediting, so code that sets
    // the caption also decides whether a product can be deleted.
    if (mode_->text() != u"선택") return;
    if (ctx_.prompter().ask({QStringLiteral("삭제"), QStringLiteral("자료를 지움니까?"), prompt::Buttons::YesNo,
                             prompt::Icon::Stop, 0}) != prompt::Answer::Yes)
        return;
    tables::Cursor* c = products_.cursor();
    if (!c || c->eof()) return;
    // The row and its neighbour are read while the model still has its cursor. Deleting 0102 from
    // 0101, 0102, 0103 makes "before" 0101, where the list then lands; deleting the first row
    // leaves it empty and the list goes to the top.
    const int row = model_->rowOfRecno(c->recno());
    QString before;
    if (row > 0) before = model_->index(row - 1, 0).data().toString();
    model_->setCursor(nullptr);  // the set may be read again
    products_.removeCurrent();
    products_.orderByCode();
    if ((c = products_.cursor())) {
        c->goTop();
        // The grid's mask trims the text on the right, so the stored code is trimmed the same way
        // for the comparison.
        if (!before.isEmpty()) c->locate([&](const tables::Cursor& r) { return rightTrimmed(codeOf(r)) == before; });
    }
    fill();
}

void MixPicker::switchMode()
{
    ctx_.state.isediting = !ctx_.state.isediting;
    // The caption names the mode a click leads to, not the current one: 선택 while editing, 수정 while
    // selecting.
    mode_->setText(ctx_.state.isediting ? QStringLiteral("선택") : QStringLiteral("수정"));
    applyMode();
}

void MixPicker::chooseAndClose()
{
    if (released_) return;
    model_->setCursor(nullptr);  // the set is read again
    products_.requery();
    tables::Cursor* c = products_.cursor();
    if (c) {
        const QString key = text1_->text().trimmed();
        // Part of a code can choose a product, as in searchByCode(). If the cursor ends at eof, or
        // there is none, ccode and hhonhwa are cleared below so that no earlier choice remains in
        // them.
        c->locate([&](const tables::Cursor& r) { return codeOf(r).trimmed().startsWith(key); });
    }
    retval_ = mixResult(c);
    if (c && !c->eof()) {
        products_.write(QStringLiteral("type"), productText(*c));
        c = products_.cursor();  // a view is read again by the write
        ctx_.state.ccode = codeOf(*c);
        ctx_.state.hhonhwa = c->text(u"HONHWA");
    } else {
        ctx_.state.ccode.clear();
        ctx_.state.hhonhwa.clear();
    }
    ctx_.state.isediting = false;
    // Comes before accept() so that released_ is already set when closing takes the focus from the
    // search box; otherwise the event filter would start another search.
    release();
    if (ctx_.state.head == 10) ctx_.state.head = 0;
    if (auto* caller = qobject_cast<QWidget*>(ctx_.state.form_chk.data())) caller->setEnabled(true);
    QDialog::accept();
}

void MixPicker::release()
{
    // Set at every station, since the guard against a second close and the focus filter rely on
    // it; the steps after the next line are for CHUL stations.
    released_ = true;
    if (!shippingStation(ctx_)) return;
    if (ctx_.data().area(kMixPickerArea)) ctx_.data().select(kMixPickerArea);
    ctx_.folder.erase(QString::fromLatin1(kFlagFile));
    flagFile_ = false;
    if (ctx_.state.prt_flag == 1 || ctx_.state.다음차1 == 1) ctx_.screens.open(keys::printCheck1, ctx_);
    if (ctx_.state.prt_flag2 == 1 || ctx_.state.다음차2 == 1) ctx_.screens.open(keys::printCheck2, ctx_);
}

bool MixPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text1_ && event->type() == QEvent::FocusOut && !released_) searchByCode();
    // In selection mode Enter takes the current row: its code goes into the box first, because
    // chooseAndClose() searches by that text. The key is consumed so that neither grid nor dialog
    // acts on it again. In editing mode it passes through.
    if (watched == grid1_ && event->type() == QEvent::KeyPress && !ctx_.state.isediting) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid1_->currentIndex().isValid()) {
            text1_->setText(model_->index(grid1_->currentIndex().row(), 0).data().toString().trimmed());
            command1_->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- opening

QString openMixPicker(AppContext& ctx, const QString& sType, QWidget* parent)
{
    MixPicker picker(ctx, sType, parent);
    ctx.state.ed_name = &picker;
    ctx.runModal(picker, keys::mixPicker);
    // If the runner returns without the picker having gone through chooseAndClose(), the choice is
    // made now, so the result text and the shared state are set either way.
    if (!picker.released()) picker.chooseAndClose();
    return picker.retval();
}

}  // namespace masterdata

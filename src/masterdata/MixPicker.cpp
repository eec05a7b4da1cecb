/*
 * Lists the products of one work area in a modal dialog, lets the operator search, add, edit or
 * delete them, and hands one back as fixed-width text and shared state. The product set hides
 * whether the area holds a local table or a view of tovr140, and the dialog works through it.
 * Adding, deleting and searching first move the cursor and then rebuild the grid, whose rows are
 * tied to the cursor by a list of record numbers. The search box holds the code of the current
 * row, and closing finds the product again by that text. Closing happens once, guarded by a flag.
 */
#include "masterdata/MixPicker.h"

#include "common/Cp949.h"
#include "masterdata/CarNumber.h"
#include "masterdata/StaffRegister.h"
#include "masterdata/screens/TextBox.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/DataRouting.h"

#include <QFile>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// Both texts are UTF-8 literals and need QString::fromUtf8. The position in the array is the grid
// column number, so the order here decides which field an edited cell writes.
struct ListColumn {
    const char* header;
    const char* field;
};
// The list's columns; also the only fields an edit in the list may write.
const ListColumn kColumns[] = {
    {"코드", "d14_code"},           {"종류및규격", "d14_name"},   {"입도", "MISIZE"},
    {"아스팔트종류", "MIMATE"},      {"채움재의종류", "HONHWA"},   {"최저온도값", "MINONDO1"},
    {"최고온도값", "MAXONDO1"},
};
// Derived from the array, so a column added above widens the grid and becomes writable without a
// further change.
constexpr int kColumnCount = int(sizeof kColumns / sizeof kColumns[0]);
const char* const kFlagFile = "BAEHAP.$$$";

// ProductSet::write puts the field name into the SQL text itself, where no parameter can be bound,
// so a name outside the list is refused. `type` is allowed although it has no column, because
// closing the picker writes it.
bool writableField(const QString& field)
{
    if (field.compare(u"type", Qt::CaseInsensitive) == 0) return true;
    for (const ListColumn& c : kColumns)
        if (field.compare(QString::fromUtf8(c.field), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString codeOf(const tables::Cursor& c) { return c.text(u"d14_code"); }

// Blanks and case are ignored: " chul" counts as the station too.
bool shippingStation(const AppContext& ctx) { return ctx.state.ch_nolo.trimmed().toUpper() == u"CHUL"; }

}  // namespace

// The widths 20 + 5 + 35 + 30 give the 90 positions, so a reader can cut the text by position.
QString productText(const tables::Cursor& p)
{
    return cp949::padRight(p.text(u"d14_name"), 20) + cp949::padRight(p.text(u"MISIZE"), 5) +
           cp949::padRight(p.text(u"MIMATE"), 35) + cp949::padRight(p.text(u"HONHWA"), 30);
}

QString mixResult(const tables::Cursor* p)
{
    // 96 is 5 for the code, 1 blank and 90 for the product text, so an empty result is as long as
    // a real one.
    if (!p || p->eof()) return QString(96, u' ');
    return cp949::padRight(codeOf(*p), 5) + u' ' + productText(*p);
}

// Scans every row, so gaps are not reused: codes 0001 and 0007 give 0008. The const_cast is needed
// because scanning moves the cursor; the caller's record is made current again afterwards.
QString nextMixCode(const tables::Cursor& products)
{
    auto& c = const_cast<tables::Cursor&>(products);
    const int keep = c.recno();
    int highest = 0;
    c.scan([&](tables::Cursor& r) { highest = std::max(highest, int(Decimal::leading(r.text(u"d14_code").trimmed()).toInt())); });
    c.go(keep);
    // A fifth digit would break the four-digit form, so 9999 ends the numbering with an empty
    // text.
    if (highest >= 9999) return {};
    return QStringLiteral("%1").arg(highest + 1, 4, 10, QChar(u'0'));
}

// ---------------------------------------------------------------- product set

tables::Cursor* ProductSet::cursor() const { return ctx_.data().area(kMixPickerArea); }

// An area with nothing open counts as a view as well, which lets requery fill it.
bool ProductSet::isView() const { return !ctx_.data().table(kMixPickerArea); }

void ProductSet::orderByCode()
{
    // The key is text, not a number. Codes padded to four digits sort the same either way, 0009
    // before 0010, whereas an unpadded 10 would come before 9.
    if (tables::Cursor* c = cursor()) c->setOrder([](const tables::Cursor& r) { return r.text(u"d14_code"); });
}

// Leaves the cursor on the first row, so callers must find their product again afterwards. A local
// table is not read again, only ordered.
bool ProductSet::requery()
{
    if (isView()) {
        QString alias = ctx_.data().aliasOf(kMixPickerArea);
        // The alias already in use is kept, so code that addresses the set by name still finds it;
        // the default applies only to an area without one.
        if (alias.isEmpty()) alias = QStringLiteral("im_baehap");
        if (readInto(ctx_, ctx_.state.nhnd, QStringLiteral("select * from tovr140"), kMixPickerArea, alias) != sql::Done)
            return false;
    }
    orderByCode();
    if (tables::Cursor* c = cursor()) c->goTop();
    return cursor() != nullptr;
}

// Changes the cursor first and, for a view, then the tovr140 row, and finally returns to the same
// product. Nothing is written at end of file or for a field outside the list.
bool ProductSet::write(const QString& field, const QVariant& value)
{
    tables::Cursor* c = cursor();
    if (!c || c->eof() || !writableField(field)) return false;
    // Taken before the replace, because the field being changed may be the code itself and the
    // update must still find the row under its old code.
    const QString key = codeOf(*c);
    try {
        c->replace(field, value);
    } catch (const tables::Error&) {
        return false;
    }
    if (!isView()) return true;
    const QString stmt = QStringLiteral("update tovr140 set %1 = ?v_value where d14_code = ?v_key").arg(field);
    // Plain text goes to the table as typed, since the view's field may be too narrow to hold it
    // whole. The code and values that are not text are sent as the cursor holds them.
    const QVariant stored = field.compare(u"d14_code", Qt::CaseInsensitive) == 0 || value.typeId() != QMetaType::QString
                                ? c->value(field)
                                : value;
    if (shell::데이타처리(ctx_, stmt, QStringLiteral("tovr140"), {}, {}, QStringLiteral("U"),
                       sql::lookupFrom({{QStringLiteral("v_value"), stored}, {QStringLiteral("v_key"), key}})) != sql::Done)
        return false;
    // The view's fields are as wide as the values read; read it again so that the row holds the whole text.
    const QString now = field.compare(u"d14_code", Qt::CaseInsensitive) == 0 ? value.toString() : key;
    if (!requery()) return false;
    // Fetched again after the read rather than reusing the earlier pointer, then placed on the row
    // by its new code if the code was edited.
    c = cursor();
    return c->locate([&](const tables::Cursor& r) { return r.text(u"d14_code").trimmed() == now.trimmed(); });
}

// Stores a row with nothing but its code. For a view the cursor then stands on the first row, not
// on the new one, so the caller has to move to it.
bool ProductSet::append(const QString& code)
{
    if (!isView()) {
        tables::Cursor* c = cursor();
        if (!c) return false;
        c->appendBlank();
        c->replace(u"d14_code", code);
        return true;
    }
    const int r = shell::데이타처리(ctx_, QStringLiteral("insert into tovr140 (d14_code) values (?v_code)"),
                                 QStringLiteral("tovr140"), {}, {}, QStringLiteral("W"),
                                 sql::lookupFrom({{QStringLiteral("v_code"), code}}));
    return r == sql::Done && requery();
}

// Deletes by the current row's code in a view, or the current record in a local table. The
// position afterwards differs between the two, so the caller sets it.
bool ProductSet::removeCurrent()
{
    tables::Cursor* c = cursor();
    if (!c || c->eof()) return false;
    if (!isView()) {
        c->deleteRecord();
        return true;
    }
    const int r = shell::데이타처리(ctx_, {}, QStringLiteral("tovr140"), QStringLiteral("d14_code = ?v_code"), {},
                                 QStringLiteral("D"), sql::lookupFrom({{QStringLiteral("v_code"), codeOf(*c)}}));
    return r == sql::Done && requery();
}

// ---------------------------------------------------------------- the picker

MixPicker::MixPicker(AppContext& ctx, const QString& sType, QWidget* parent)
    : QDialog(parent), ctx_(ctx), products_(ctx)
{
    setObjectName(QStringLiteral("bhap"));
    setWindowTitle(QStringLiteral("배합관리"));
    setModal(true);
    // Without a close button the ways out are the exit button, Enter and Esc, and each ends in
    // chooseAndClose; Esc gets there through reject.
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("heading"));
    root->addWidget(heading_);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("찾는번호?"), this));
    text1_ = new TextBox(QStringLiteral("Text1"), this);
    text1_->setToolTip(QStringLiteral("찾는번호의 일부 또는 전부를 입력 하고 엔터를 치십시오!!!"));
    // The filter sees the box lose focus, which starts the search.
    text1_->installEventFilter(this);
    searchRow->addWidget(text1_);
    root->addLayout(searchRow);

    grid1_ = new QTableWidget(0, kColumnCount, this);
    grid1_->setObjectName(QStringLiteral("Grid1"));
    QStringList headers;
    for (const ListColumn& c : kColumns) headers << QString::fromUtf8(c.header);
    grid1_->setHorizontalHeaderLabels(headers);
    grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid1_->installEventFilter(this);
    // Filling the grid and setting its current cell raise these two signals as well. Without the
    // filling_ test a rebuild would move the cursor while it is being scanned and treat each new
    // cell as an operator's edit.
    connect(grid1_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!filling_ && row >= 0) rowChanged(row);
    });
    connect(grid1_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!filling_) cellEdited(row, column);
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
        // Push buttons in a dialog are auto-default, so Enter in the search box could otherwise
        // press one of them.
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
    // Must come after F_CODE is taken, because the requery inside moves the cursor to the first
    // row.
    setUpList();

    // Init.
    if (shippingStation(ctx_)) {
        QFile flag(ctx_.folder.root() + u'/' + QString::fromLatin1(kFlagFile));
        // An older flag file is removed before a new one is written. flagFile_ is set only once
        // the file is open, so the destructor erases only a flag this dialog made.
        if (ctx_.folder.exists(QString::fromLatin1(kFlagFile))) ctx_.folder.erase(QString::fromLatin1(kFlagFile));
        if (flag.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            flag.write("Ye_R");
            flagFile_ = true;
        }
    }
    if (tables::Cursor* c = products_.cursor()) {
        if (!sType.isEmpty()) {
            c->locate([&](const tables::Cursor& r) { return r.text(u"d14_name").contains(sType, Qt::CaseSensitive); });
        } else {
            // An empty look_code is a prefix of any code, so the search then stops at the first
            // product it tries.
            const QString look = ctx_.state.look_code.trimmed();
            c->locate([&](const tables::Cursor& r) { return codeOf(r).trimmed().startsWith(look); });
        }
    }
    // Comes last because it selects the grid row of whatever product the search above made
    // current.
    fill();
}

MixPicker::~MixPicker()
{
    // Covers a dialog destroyed without having been closed through release, which otherwise erases
    // the flag.
    if (flagFile_ && !released_) ctx_.folder.erase(QString::fromLatin1(kFlagFile));
}

void MixPicker::setUpList()
{
    products_.requery();
    tables::Cursor* c = products_.cursor();
    if (c && !F_CODE.isEmpty()) {
        const QString key = F_CODE.trimmed();
        if (!c->locate([&](const tables::Cursor& r) { return codeOf(r).trimmed() == key; })) c->goTop();
    }
    // Records the product that was current on entry, before selection mode moves to the top.
    if (c) b_recno_ = c->recno();
    if (!ctx_.state.isediting && c) c->goTop();
    heading_->setText(ctx_.state.isediting ? QStringLiteral("배합 관리") : QStringLiteral("배합 선택"));
    // The button names the mode it leads to, not the present one: 선택 while editing. deleteProduct
    // tests this text.
    mode_->setText(ctx_.state.isediting ? QStringLiteral("선택") : QStringLiteral("수정"));
}

// Rebuilds the grid from the cursor and keeps the cursor's row. Since recnos_ grows with the grid,
// entry n is the record shown in row n.
void MixPicker::fill()
{
    filling_ = true;
    grid1_->setRowCount(0);
    recnos_.clear();
    tables::Cursor* c = products_.cursor();
    if (c) {
        const int keep = c->eof() ? 0 : c->recno();
        c->scan([&](tables::Cursor& r) {
            const int row = grid1_->rowCount();
            grid1_->insertRow(row);
            for (int i = 0; i < kColumnCount; ++i)
                grid1_->setItem(row, i, new QTableWidgetItem(rightTrimmed(r.text(QString::fromUtf8(kColumns[i].field)))));
            recnos_ << r.recno();
        });
        if (keep > 0) c->go(keep);  // scan leaves EOF; a set without a current product stays so
    }
    applyMode();
    // Cleared only after the last cell is set; followCursor raises the guard again for its own
    // moves.
    filling_ = false;
    followCursor();
}

// Selects the grid row of the cursor's record, or none when there is no such row. The signal is
// held back and rowChanged called directly, so it runs even when the cell was already current and
// Qt would send nothing.
void MixPicker::followCursor()
{
    tables::Cursor* c = products_.cursor();
    const int row = c && !c->eof() ? recnos_.indexOf(c->recno()) : -1;
    if (row < 0) {
        filling_ = true;
        grid1_->setCurrentCell(-1, -1);
        grid1_->clearSelection();
        filling_ = false;
        return;
    }
    filling_ = true;
    grid1_->setCurrentCell(row, 0);
    filling_ = false;
    rowChanged(row);
}

void MixPicker::applyMode()
{
    grid1_->setEditTriggers(ctx_.state.isediting ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

// Moves the cursor to the record behind the row and puts its code in the search box. That text
// matters later: chooseAndClose looks the product up by it.
void MixPicker::rowChanged(int row)
{
    tables::Cursor* c = products_.cursor();
    if (!c || row < 0 || row >= recnos_.size()) return;
    c->go(recnos_[row]);
    b_recno_ = recnos_[row];
    applyMode();
    if (!ctx_.state.isediting && grid1_->currentRow() == row && grid1_->currentColumn() != 0) {
        // Selection mode keeps the code cell current.
        filling_ = true;
        grid1_->setCurrentCell(row, 0);
        filling_ = false;
    }
    text1_->setText(codeOf(*c).trimmed());
}

void MixPicker::cellEdited(int row, int column)
{
    tables::Cursor* c = products_.cursor();
    if (!c || row < 0 || row >= recnos_.size() || !ctx_.state.isediting) return;
    // The cursor is placed on the edited row first, because write works on the current record. The
    // column picks the field: column 2 writes MISIZE.
    c->go(recnos_[row]);
    products_.write(QString::fromUtf8(kColumns[column].field), grid1_->item(row, column)->text());
}

// Finds a code by its beginning and rebuilds the list around it. If "004" finds 0042, the fill
// ends in rowChanged, which completes the box to "0042".
void MixPicker::searchByCode()
{
    products_.orderByCode();
    if (tables::Cursor* c = products_.cursor()) {
        const QString key = text1_->text().trimmed();
        c->locate([&](const tables::Cursor& r) { return codeOf(r).trimmed().startsWith(key); });
    }
    fill();
    grid1_->setFocus();
}

// Goes by object name, since the mode button's caption changes while its name stays "mode".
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
    // With the numbers used up nothing is added.
    if (code.isEmpty()) return;
    if (!products_.append(code)) return;
    products_.orderByCode();
    // The new code is the highest plus one, so in code order it is the last row. The cursor is
    // fetched again because append may have read the view anew.
    if ((c = products_.cursor())) c->goBottom();
    fill();
    grid1_->setFocus();
}

void MixPicker::deleteProduct()
{
    if (mode_->text() != u"선택") return;
    if (ctx_.prompter().ask({QStringLiteral("삭제"), QStringLiteral("자료를 지움니까?"), prompt::Buttons::YesNo,
                             prompt::Icon::Stop, 0}) != prompt::Answer::Yes)
        return;
    tables::Cursor* c = products_.cursor();
    if (!c || c->eof()) return;
    const int row = recnos_.indexOf(c->recno());
    QString before;
    // Remembers the code in the row above, so that the list stays near the deleted place; deleting
    // the first row leads to the top.
    if (row > 0) before = grid1_->item(row - 1, 0)->text();
    products_.removeCurrent();
    products_.orderByCode();
    if ((c = products_.cursor())) {
        c->goTop();
        // The grid text was right-trimmed when filled, so the code is trimmed the same way to
        // compare equal.
        if (!before.isEmpty()) c->locate([&](const tables::Cursor& r) { return rightTrimmed(codeOf(r)) == before; });
    }
    fill();
}

// isediting is shared program state, so the mode outlasts this click for other users of the
// context until the picker closes and clears it.
void MixPicker::switchMode()
{
    ctx_.state.isediting = !ctx_.state.isediting;
    mode_->setText(ctx_.state.isediting ? QStringLiteral("선택") : QStringLiteral("수정"));
    applyMode();
}

void MixPicker::chooseAndClose()
{
    if (released_) return;
    // Reads the set again, which loses the position; the search box text then brings back the
    // chosen row.
    products_.requery();
    tables::Cursor* c = products_.cursor();
    if (c) {
        const QString key = text1_->text().trimmed();
        c->locate([&](const tables::Cursor& r) { return codeOf(r).trimmed().startsWith(key); });
    }
    // Built before the write below, which rereads a view and could change the row under the
    // cursor.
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
    // Runs before the dialog is accepted, so a focus change during closing no longer starts a
    // search.
    release();
    if (ctx_.state.head == 10) ctx_.state.head = 0;
    if (auto* caller = qobject_cast<QWidget*>(ctx_.state.form_chk.data())) caller->setEnabled(true);
    QDialog::accept();
}

// Sets the flag first, since opening a screen below can take the focus from the search box. Apart
// from that flag, the steps apply to a CHUL station only. The two print checks are independent,
// and both screens may open.
void MixPicker::release()
{
    released_ = true;
    if (!shippingStation(ctx_)) return;
    if (ctx_.data().area(kMixPickerArea)) ctx_.data().select(kMixPickerArea);
    ctx_.folder.erase(QString::fromLatin1(kFlagFile));
    flagFile_ = false;
    if (ctx_.state.prt_flag == 1 || ctx_.state.다음차1 == 1) ctx_.screens.open(QStringLiteral("PRT_CHK"), ctx_);
    if (ctx_.state.prt_flag2 == 1 || ctx_.state.다음차2 == 1) ctx_.screens.open(QStringLiteral("PRT_CHK2"), ctx_);
}

bool MixPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text1_ && event->type() == QEvent::FocusOut && !released_) searchByCode();
    if (watched == grid1_ && event->type() == QEvent::KeyPress && !ctx_.state.isediting) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid1_->currentRow() >= 0) {
            // chooseAndClose searches by this box, so the row's code is copied there before the
            // click. Returning true keeps the key from the grid; in management mode Enter is left
            // to it.
            text1_->setText(grid1_->item(grid1_->currentRow(), 0)->text().trimmed());
            command1_->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- opening

namespace {
// An empty function stands for the modal default, which is what resetting restores.
MixPickerRunner& runner()
{
    static MixPickerRunner r;
    return r;
}
}  // namespace

void setMixPickerRunner(MixPickerRunner r) { runner() = std::move(r); }
void resetMixPickerRunner() { runner() = {}; }

QString openMixPicker(AppContext& ctx, const QString& sType, QWidget* parent)
{
    MixPicker picker(ctx, sType, parent);
    ctx.state.ed_name = &picker;
    if (runner()) runner()(picker);
    else picker.exec();
    // A runner may return without choosing. The pick is then completed here, so the result text
    // and the shared state are set either way.
    if (!picker.released()) picker.chooseAndClose();
    return picker.retval();
}

}  // namespace masterdata

/*
 * Shows the vehicles with their drivers in a list and lets the user search, add, change and delete
 * them. The rows are read into a named work area, copied for the grid, and the selected row is
 * loaded into the edit boxes together with its stored key. A successful add or change reads the
 * list again and selects the affected row, while a deletion does so whatever its result. The flag
 * filling_ keeps selection changes made by the code from being taken for the user's. A lock file
 * in the shared folder makes the window close when it is activated.
 */
#include "masterdata/screens/DriverRegisterScreen.h"

#include "masterdata/screens/RegisterWidgets.h"

#include "masterdata/CarNumber.h"
#include "masterdata/StaffRegister.h"
#include "masterdata/VehicleRegister.h"
#include "masterdata/screens/TextBox.h"
#include "platform/ui/FormKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// Name of the work area that readCars fills; the key lookups and the search for the highest carno
// read it, while the grid shows a copy.
const char* const kList = "careng_disp";
// Its presence in the shared program folder makes activated close the window; closing erases it.
// The name is not Latin, so it is converted with fromUtf8.
const char* const kLockFile = "기사.$$$";
// The list's columns, also the sort columns a header click may choose.
const char* const kFields[] = {"cno", "name", "bincar", "cellphone"};

}  // namespace

DriverRegister::DriverRegister(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    ui::enterMovesNext(this);
    setObjectName(QStringLiteral("CARENG"));
    setWindowTitle(QStringLiteral("MT기사관리"));
    const QFont font(QStringLiteral("새굴림"));
    setFont(font);

    auto* root = new QVBoxLayout(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("list"));
    {
        auto column = [](const char* header, const char* field, ui::Mask::Trim trim) {
            ui::GridColumn c(QString::fromUtf8(header), QString::fromUtf8(field), 100, ui::Mask::text(trim), true);
            c.alignment = Qt::AlignLeft;
            return c;
        };
        model_ = new ui::CursorTableModel(nullptr,
                                          {column("차번호", "cno", ui::Mask::Trim::Right), column("기사명", "name", ui::Mask::Trim::Right),
                                           column("공차중량", "bincar", ui::Mask::Trim::None),
                                           column("연락처", "cellphone", ui::Mask::Trim::Right)},
                                          this);
    }
    ui::bindGrid(grid_, model_);
    grid_->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->installEventFilter(this);
    // moveToRow changes the grid's current row itself, through mark. The flag stops a signal
    // raised by that change from starting the same work again.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        if (!filling_) moveToRow(model_->rowOfRecno(recno));
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &DriverRegister::headerClicked);
    root->addWidget(grid_);

    auto* boxes = new QGridLayout;
    code_ = new TextBox(QStringLiteral("차번호"), this);
    code_->setByteWidth(4);
    code_->installEventFilter(this);
    name_ = new TextBox(QStringLiteral("기사명"), this);
    name_->setKoreanInput(true);
    name_->setByteWidth(10);
    tare_ = new TextBox(QStringLiteral("공차중량"), this);
    tare_->setNumber(3, 2);
    tare_->setText(QStringLiteral("0"));
    phone_ = new TextBox(QStringLiteral("연락처"), this);
    phone_->setDigitForm(DigitForm::Phone);
    const QList<QPair<QString, TextBox*>> rows{{QStringLiteral("차번호"), code_},
                                               {QStringLiteral("기사명"), name_},
                                               {QStringLiteral("공차중량"), tare_},
                                               {QStringLiteral("연락처"), phone_}};
    for (int i = 0; i < rows.size(); ++i) {
        boxes->addWidget(new QLabel(rows[i].first, this), i, 0);
        boxes->addWidget(rows[i].second, i, 1);
    }
    root->addLayout(boxes);

    auto* searchGroup = new QGroupBox(QStringLiteral("검색"), this);
    auto* searchLayout = new QGridLayout(searchGroup);
    const QString hint = QStringLiteral("입력후 엔터를 치세요!!!");
    codeSearch_ = new TextBox(QStringLiteral("code_search"), searchGroup);
    codeSearch_->setToolTip(hint + hint);
    codeSearch_->installEventFilter(this);
    nameSearch_ = new TextBox(QStringLiteral("name_search"), searchGroup);
    nameSearch_->setToolTip(hint);
    nameSearch_->setKoreanInput(true);
    nameSearch_->installEventFilter(this);
    searchLayout->addWidget(new QLabel(QStringLiteral("기사코드?"), searchGroup), 0, 0);
    searchLayout->addWidget(codeSearch_, 0, 1);
    searchLayout->addWidget(new QLabel(QStringLiteral("기사명?"), searchGroup), 1, 0);
    searchLayout->addWidget(nameSearch_, 1, 1);
    root->addWidget(searchGroup);

    root->addLayout(registerButtonRow(
        this, [this] { registerDriver(); }, [this] { modifyDriver(); }, [this] { deleteDriver(); }, buttons_));
    // Has to follow the creation of the widgets, because findChildren sees only those that exist
    // by now.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(font);
    tellRefusals(this, ctx_.prompter());

    // Load and open.
    ctx_.state.finame = QStringLiteral("CARENG");
    // reload sorts by order_key, so it is set first; the window opens sorted by car number.
    ctx_.state.order_key = QStringLiteral("cno");
    reload();
}

// Covers a window destroyed without a close event. After a normal close the file is already gone,
// and a second erase could remove one created since.
DriverRegister::~DriverRegister()
{
    if (!closing_) ctx_.folder.erase(QString::fromUtf8(kLockFile));
}

// Gives null when no button has this caption.
QPushButton* DriverRegister::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

// Returns the text as displayed, after the column's mask has trimmed it. Database keys are
// therefore taken from the cursor instead.
QString DriverRegister::cell(int row, int column) const
{
    return model_->index(row, column).data().toString();
}

// Ends on the first row and overwrites the boxes with it, so callers save what they need from the
// boxes beforehand and select another row afterwards. Row numbers from before the call no longer
// hold.
void DriverRegister::reload()
{
    // readCars orders by a column of its own fixed list.
    readCars(ctx_, QString::fromLatin1(kList), ctx_.state.order_key);
    fill();
    // The boxes show the row the list highlights.
    if (model_->rowCount() > 0) moveToRow(0);
    else mark(-1);
}

void DriverRegister::fill()
{
    filling_ = true;
    // The model holds a plain pointer to the copy, so it is detached before the copy is freed.
    // Swapping these two steps would leave it pointing at freed memory.
    model_->setCursor(nullptr);
    listed_.reset();
    if (tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kList))) {
        // Typing in a cell changes the copy only.
        listed_ = listedCopy(*c);
        c->goTop();
    }
    // Without a work area the copy is null and the model has no cursor to show.
    model_->setCursor(listed_.get());
    filling_ = false;
}

// Moves only the highlight and now_recno, not the boxes. A negative row clears the selection and
// sets now_recno to 0.
void DriverRegister::mark(int row)
{
    filling_ = true;
    if (row < 0) {
        grid_->setCurrentIndex(QModelIndex());
        grid_->clearSelection();
        ctx_.state.now_recno = 0;
    } else {
        // Keeps the user's column. With no current cell the column is -1, and qMax turns it into
        // 0.
        grid_->setCurrentIndex(model_->index(row, qMax(0, grid_->currentIndex().column())));
        ctx_.state.now_recno = model_->recnoOfRow(row);
    }
    filling_ = false;
}

// The clicked position indexes kFields directly, so that array must stay in the order of the
// model's columns: a click on column 2 sorts by bincar.
void DriverRegister::headerClicked(int column)
{
    if (column < 0 || column >= int(std::size(kFields))) return;
    ctx_.state.order_key = QString::fromLatin1(kFields[column]);
    reload();
}

void DriverRegister::moveToRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) return;
    mark(row);
    tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kList));
    if (c) {
        // The row comes from the copy but the record number is used on the work area, so this
        // relies on both numbering their records alike.
        c->go(model_->recnoOfRow(row));
        // The key is kept exactly as stored, because the user may then overtype both number and
        // name in the boxes, and modifyDriver still has to find the old row.
        loadedCno_ = c->text(u"cno");
        loadedName_ = c->text(u"name");
        loaded_ = true;
    }
    // The values as the list shows them.
    code_->setText(cell(row, 0));
    name_->setText(cell(row, 1));
    tare_->setText(cell(row, 2));
    phone_->setText(cell(row, 3));
}

// A row of -1, the "not found" of the searches, clears the highlight and loads nothing into the
// boxes.
void DriverRegister::focusRow(int row)
{
    if (row >= 0) moveToRow(row);
    else mark(-1);
    grid_->setFocus();
}

// Takes the first row from the top whose cell contains the text anywhere, so "12" stops at "0123"
// if that comes before "0012". Numbers also match through sameCarNumber, which covers different
// spellings of one number. Empty text finds nothing and clears the selection.
void DriverRegister::search(bool byCode)
{
    const QString text = (byCode ? codeSearch_ : nameSearch_)->text().trimmed();
    int found = -1;
    if (!text.isEmpty())
        for (int row = 0; row < model_->rowCount() && found < 0; ++row)
            if (cell(row, byCode ? 0 : 1).contains(text) || (byCode && sameCarNumber(cell(row, 0), text))) found = row;
    focusRow(found);
}

// Continues from the number in the last listed row, or from 001 when the list is empty. If no next
// code comes back, the boxes stay as they are; otherwise the name is emptied for the new driver.
void DriverRegister::proposeCode()
{
    const QString start = model_->rowCount() == 0 ? QStringLiteral("001") : cell(model_->rowCount() - 1, 0);
    const QString next = nextThreeDigitCode(start);
    if (next.isEmpty()) return;
    code_->setText(next);
    name_->clear();
}

// The stored name only has to begin with the given one, so an empty name matches the first row
// with that number. The loop moves the work area's cursor, and moveToRow sets it again when a row
// is selected.
int DriverRegister::findRow(const QString& code, const QString& name) const
{
    tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kList));
    if (!c) return -1;
    for (int row = 0; row < model_->rowCount(); ++row) {
        c->go(model_->recnoOfRow(row));
        if (sameCarNumber(c->text(u"cno"), code) && c->text(u"name").trimmed().startsWith(name)) return row;
    }
    return -1;
}

// The number and name are copied out first, since reload later fills the boxes with the first row
// and findRow still needs the typed values.
void DriverRegister::registerDriver()
{
    const QString code = code_->text().trimmed();
    const QString name = name_->text().trimmed();
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"), code + u'[' + name + QStringLiteral("] 를 입력 합니까?")))
        return;
    if (findRow(code, name) >= 0) {
        ctx_.prompter().tell(QString(), QStringLiteral("기존 데이타가 있읍니다!"), prompt::Icon::Stop);
        return;
    }
    // The new carno is one above the highest in the list: 3, 8 and 5 give 9, and gaps are not
    // reused.
    Decimal highest;
    if (tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kList))) {
        c->scan([&](tables::Cursor& r) {
            if (r.number(u"carno") > highest) highest = r.number(u"carno");
        });
        c->goTop();
    }
    const QVariantMap row{{QStringLiteral("cno"), carNumber(code)},
                          {QStringLiteral("name"), name},
                          {QStringLiteral("bincar"), QVariant::fromValue(Decimal::leading(tare_->text().trimmed()).rounded(2))},
                          {QStringLiteral("cellphone"), phone_->value()},
                          {QStringLiteral("carno"), QVariant::fromValue(highest + Decimal::fromInt(1))}};
    const StoreResult r = insertCar(ctx_, row);
    if (r == StoreResult::Refused) return;
    // Possible even though findRow found nothing, because the list only reflects the last reload
    // and another user may have added the row since.
    if (r == StoreResult::Duplicate) {
        ctx_.prompter().tell(QString(), QStringLiteral("기존 데이타가 있읍니다!"), prompt::Icon::Stop);
        return;
    }
    if (r != StoreResult::Done) {
        ctx_.prompter().tell(QString(), QStringLiteral("입력 실패!"), prompt::Icon::Stop);
        return;
    }
    // A list sorted by another column returns to number order after a new entry.
    ctx_.state.order_key = QStringLiteral("cno");
    reload();
    focusRow(findRow(code, name));
}

void DriverRegister::modifyDriver()
{
    if (code_->text().trimmed().isEmpty()) {
        ctx_.prompter().tell(QString(), QStringLiteral("기사코드를 입력 하세요!"), prompt::Icon::Stop);
        return;
    }
    const QString code = code_->text().trimmed();
    const QString name = name_->text().trimmed();
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"), code + QStringLiteral("를 수정 합니까?"))) return;
    if (!loaded_) return;  // nothing loaded since the screen opened: nothing to rewrite
    const QVariantMap values{{QStringLiteral("cno"), carNumber(code)},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("bincar"), QVariant::fromValue(Decimal::leading(tare_->text().trimmed()).rounded(2))},
                             {QStringLiteral("cellphone"), phone_->value()}};
    // The row is addressed by the key remembered at loading, while the boxes supply the new
    // values. With 12 loaded and 15 typed, the row of 12 becomes 15 instead of a second row
    // appearing.
    const StoreResult stored = updateCar(ctx_, loadedCno_, loadedName_, values);
    if (stored == StoreResult::Refused) return;
    // NothingFound ends here too, for instance when the loaded row has been deleted elsewhere. The
    // list is not read again, so the typed values stay in the boxes.
    if (stored != StoreResult::Done) {
        ctx_.prompter().tell(QString(), QStringLiteral("입력 실패!"), prompt::Icon::Stop);
        return;
    }
    ctx_.state.order_key = QStringLiteral("cno");
    reload();
    focusRow(findRow(code, name));
}

void DriverRegister::deleteDriver()
{
    // The row the list shows selected is the one deleted.
    const int row = grid_->currentIndex().row();
    if (row < 0 || row >= model_->rowCount()) return;
    const QString code = cell(row, 0).trimmed();
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"), u'[' + code + QStringLiteral("]을 삭제 합니까?"))) return;
    // Remembers the number of the row above so the selection stays near the deleted place:
    // deleting row 3 returns to the number of row 2. For row 0 it is that row's own number, and if
    // no remaining row has it, the highlight is cleared.
    const QString remembered = cell(row > 0 ? row - 1 : 0, 0);
    tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kList));
    // Number and name are read from the cursor because the displayed cells have lost their
    // padding.
    c->go(model_->recnoOfRow(row));
    const StoreResult r = deleteCar(ctx_, c->text(u"cno"), c->text(u"name"));
    if (r == StoreResult::NothingFound)
        ctx_.prompter().tell(QString(), QStringLiteral("삭제된 자료가 없습니다!"), prompt::Icon::Stop);
    else if (r == StoreResult::Failed)
        ctx_.prompter().tell(QString(), QStringLiteral("삭제 실패!"), prompt::Icon::Stop);
    // Runs after a failed deletion as well, so the list shows what is really stored.
    reload();
    int again = -1;
    for (int i = 0; i < model_->rowCount() && again < 0; ++i)
        if (sameCarNumber(cell(i, 0), remembered)) again = i;
    focusRow(again);
}

// Does nothing while closing or when sha_d is drive C:. Otherwise, if the lock file exists, the
// user is told, the file is erased and the window closes.
void DriverRegister::activated()
{
    if (closing_ || ctx_.state.sha_d.trimmed().compare(u"C:", Qt::CaseInsensitive) == 0) return;
    QString folder = sharedProgramFolder(ctx_);
    // The folder may come with backslashes, while QDir works with forward slashes.
    folder.replace(u'\\', u'/');
    if (!QFile::exists(QDir(folder).filePath(QString::fromUtf8(kLockFile)))) return;
    ctx_.prompter().tell(QStringLiteral("종료 확인"), QStringLiteral("기사 코드를 다른 사람이 사용하고 있습니다!!"));
    ctx_.folder.erase(QString::fromUtf8(kLockFile));
    close();
}

// Enter in the number box proposes the next code, and in a search box it starts the search.
// Returning true keeps the key from reaching the box itself.
bool DriverRegister::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == code_) {
                proposeCode();
                return true;
            }
            if (watched == codeSearch_ || watched == nameSearch_) {
                search(watched == codeSearch_);
                return true;
            }
        }
    }
    // When the grid gets the focus, its current row is loaded into the boxes again, replacing
    // anything typed there but not yet stored.
    if (watched == grid_ && event->type() == QEvent::FocusIn && grid_->currentIndex().isValid() && !filling_)
        moveToRow(grid_->currentIndex().row());
    return QWidget::eventFilter(watched, event);
}

void DriverRegister::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event on losing activation as well as on gaining it, so the window state is
    // checked.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) activated();
}

void DriverRegister::closeEvent(QCloseEvent* event)
{
    // Set first so that activated no longer runs its check and the destructor does not erase the
    // file again.
    closing_ = true;
    ctx_.folder.erase(QString::fromUtf8(kLockFile));
    QWidget::closeEvent(event);
}

void DriverRegister::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget window, unlike a QDialog, does not close on Escape by itself.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace masterdata

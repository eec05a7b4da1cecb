/*
 * Keeps the sales staff in a dialog with a list above three boxes for code, name and remark.
 * Choosing a list row loads it into the boxes, and the register, modify and delete actions work
 * from what the boxes then hold. A successful action stores first, then reads the list again and
 * finds its row by code. The current row's record number lives in the shared program state, so
 * refilling the list can return to it. A flag keeps the list's own signals from loading the boxes
 * while the list is being filled.
 */
#include "masterdata/screens/SalesStaffRegister.h"

#include "masterdata/screens/RegisterWidgets.h"

#include "masterdata/CarNumber.h"
#include "masterdata/screens/TextBox.h"
#include "platform/ui/FormKeys.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {
// The area that backs the visible list. Proposing a code reads into the separate area "sales", so
// the listed rows and their cursor are not disturbed.
const char* const kSalesList = "sales_disp";
}

SalesStaffRegister::SalesStaffRegister(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    ui::enterMovesNext(this);
    setObjectName(QStringLiteral("SALES"));
    setWindowTitle(QStringLiteral("영업담당자관리"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    QFont font(QStringLiteral("새굴림"));
    setFont(font);

    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("영업담당자등록"), this);
    heading->setObjectName(QStringLiteral("heading"));
    root->addWidget(heading);
    grid_ = new StaffList(this);
    grid_->setObjectName(QStringLiteral("list"));
    // Moves by keyboard and by mouse both arrive here. The connection belongs to the present
    // selection model; a later setModel on the list would create another one and leave this
    // handler on the old.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!filling_ && current.isValid()) chooseRow(current.row());
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &SalesStaffRegister::headerClicked);
    grid_->installEventFilter(this);
    root->addWidget(grid_);

    auto* boxes = new QGridLayout;
    code_ = new TextBox(QStringLiteral("담당자코드"), this);
    // Widths are bytes in code page 949, where a Hangul syllable takes two: the 20 bytes of the
    // name hold 10 syllables, the 60 of the remark 30.
    code_->setByteWidth(3);
    code_->installEventFilter(this);
    name_ = new TextBox(QStringLiteral("담당자명"), this);
    name_->setKoreanInput(true);
    remark_ = new TextBox(QStringLiteral("비고"), this);
    remark_->setKoreanInput(true);
    name_->setByteWidth(20);
    remark_->setByteWidth(60);
    const QList<QPair<QString, TextBox*>> rows{
        {QStringLiteral("담당자코드"), code_}, {QStringLiteral("담당자명"), name_}, {QStringLiteral("비고"), remark_}};
    for (int i = 0; i < rows.size(); ++i) {
        boxes->addWidget(new QLabel(rows[i].first, this), i, 0);
        boxes->addWidget(rows[i].second, i, 1);
    }
    root->addLayout(boxes);
    root->addLayout(registerButtonRow(
        this, [this] { registerStaff(); }, [this] { modifyStaff(); }, [this] { deleteStaff(); }, buttons_));
    // Both this loop and tellRefusals walk the children that exist now, so a widget or box created
    // further down would get neither the font nor the refusal messages.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(font);
    tellRefusals(this, ctx_.prompter());

    ctx_.state.finame = QStringLiteral("SALES");
    // Set before reload, because fill asks the list for this record number as the row to make
    // current.
    ctx_.state.now_recno = 1;
    reload();
}

// Finds a button by its exact caption; null when none has it.
QPushButton* SalesStaffRegister::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

void SalesStaffRegister::reload()
{
    // The grid must let go of the cursor before readStaff replaces the rows beneath it; fill then
    // attaches the new one.
    grid_->release();
    readStaff(ctx_, QString::fromLatin1(kSalesList));
    fill();
}

void SalesStaffRegister::fill()
{
    // showStaff can change the current row, and each such change would run chooseRow and overwrite
    // now_recno midway. The flag holds that back, and the row finally marked is loaded once
    // afterwards.
    filling_ = true;
    // The marked row stays where it was.
    grid_->showStaff(ctx_.data().area(QString::fromLatin1(kSalesList)), ctx_.state.now_recno);
    filling_ = false;
    // The boxes show the row the list marks.
    if (grid_->currentIndex().isValid()) chooseRow(grid_->currentIndex().row());
}

// Loads a row into the boxes and remembers its record number. When loadRow finds no record it
// returns 0 and the remembered number stays as it was.
void SalesStaffRegister::chooseRow(int row)
{
    if (const int recno = grid_->loadRow(ctx_.data().area(QString::fromLatin1(kSalesList)), row, code_, name_, remark_))
        ctx_.state.now_recno = recno;
}

int SalesStaffRegister::rowOfCode(const QString& code) const { return grid_->rowOfCode(code); }

// Makes a row current and gives the list the focus; a negative row, as rowOfCode returns for an
// unknown code, only moves the focus.
void SalesStaffRegister::focusRow(int row)
{
    if (row >= 0) {
        grid_->setCurrentIndex(grid_->model()->index(row, 0));
        // Setting an index that is already current emits no change signal, so the row is loaded
        // explicitly as well.
        chooseRow(row);
    }
    grid_->setFocus();
}

void SalesStaffRegister::proposeCode()
{
    // An area already open under this alias is used again; otherwise the number given here is
    // taken. If the read does not succeed the code box keeps its text.
    const int area = ctx_.data().areaOf(QStringLiteral("sales"));
    if (readStaff(ctx_, QStringLiteral("sales"), area > 0 ? area : 155) != sql::Done) return;
    QString start = QStringLiteral("001");
    if (tables::Cursor* c = ctx_.data().area(QStringLiteral("sales"))) {
        QStringList codes;
        c->scan([&](tables::Cursor& r) { codes << rightTrimmed(r.text(u"d15_code")); });
        c->goTop();
        // Codes are compared as text, so the last one is the highest as long as they have equal
        // length: from 003, 010 and 007 the next code is worked out from 010. With no staff at all
        // it is worked out from 001.
        std::sort(codes.begin(), codes.end());
        if (!codes.isEmpty()) start = codes.last();
    }
    const QString next = nextThreeDigitCode(start);
    // An empty result means there is no code to propose, and the box is left alone.
    if (!next.isEmpty()) code_->setText(next);
}

void SalesStaffRegister::registerStaff()
{
    const QString code = code_->text();
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"),
                                 code + u'[' + name_->text().trimmed() + QStringLiteral("] 를 입력 합니까?")))
        return;
    // Looks only at the rows listed now. The store can still answer Duplicate for a code this list
    // does not show, which is why the same message appears again below.
    if (rowOfCode(code) >= 0) {
        ctx_.prompter().tell(QString(), QStringLiteral("기존 데이타가 있읍니다!"), prompt::Icon::Stop);
        return;
    }
    const StoreResult r = insertStaff(ctx_, code, name_->text(), remark_->text());
    // Refused ends the action with no message from here. On this and the other early returns
    // nothing is reloaded, so the typed text stays in the boxes.
    if (r == StoreResult::Refused) return;
    if (r == StoreResult::Duplicate) {
        ctx_.prompter().tell(QString(), QStringLiteral("기존 데이타가 있읍니다!"), prompt::Icon::Stop);
        return;
    }
    if (r != StoreResult::Done) {
        ctx_.prompter().tell(QString(), QStringLiteral("입력 실패!"), prompt::Icon::Stop);
        return;
    }
    reload();
    // Reloading went back to the earlier record number; this moves on to the row just stored.
    focusRow(rowOfCode(code));
}

// Stores name and remark under the code in the box. The code is the key, so changing it addresses
// another record and does not rename the present one.
void SalesStaffRegister::modifyStaff()
{
    const QString code = code_->text();
    if (code.trimmed().isEmpty()) {
        ctx_.prompter().tell(QString(), QStringLiteral("담당자코드를 입력 하세요!"), prompt::Icon::Stop);
        return;
    }
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"), code + QStringLiteral("를 수정 합니까?"))) return;
    const StoreResult stored = updateStaff(ctx_, code, name_->text(), remark_->text());
    if (stored == StoreResult::Refused) return;
    if (stored != StoreResult::Done) {
        ctx_.prompter().tell(QString(), QStringLiteral("입력 실패!"), prompt::Icon::Stop);
        return;
    }
    reload();
    focusRow(rowOfCode(code));
}

void SalesStaffRegister::deleteStaff()
{
    // The row of the typed code is the one deleted; a code not in the list does nothing.
    const QString typed = code_->text().trimmed();
    const int row = typed.isEmpty() ? -1 : rowOfCode(typed);
    if (row < 0) return;
    const QString code = grid_->cell(row, 0).trimmed();
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"), u'[' + code + QStringLiteral("]을 삭제 합니까?"))) return;
    // Notes where to land afterwards: the row above, so deleting row 3 returns to the code of row
    // 2. For row 0 it is the deleted code itself, which is normally no longer found, and then only
    // the focus moves.
    const QString noted = grid_->cell(row > 0 ? row - 1 : 0, 0);
    QString stored = grid_->cell(row, 0);
    if (tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kSalesList))) {
        // The key is taken from the record behind the row, untrimmed, when the area is open; the
        // cell's text serves otherwise.
        c->go(grid_->listModel()->recnoOfRow(row));
        stored = c->text(u"d15_code");
    }
    // The qualification is needed because this member function hides the store function of the
    // same name.
    const StoreResult r = ::masterdata::deleteStaff(ctx_, stored);
    if (r == StoreResult::Failed) {
        ctx_.prompter().tell(QString(), QStringLiteral("삭제 실패!"), prompt::Icon::Stop);
        return;
    }
    if (r == StoreResult::NothingFound)
        ctx_.prompter().tell(QString(), QStringLiteral("삭제된 자료가 없습니다!"), prompt::Icon::Stop);
    // Runs after NothingFound too, so a row that no longer exists in the store leaves the list.
    reload();
    focusRow(rowOfCode(noted));
}

void SalesStaffRegister::headerClicked(int column)
{
    // Kept in step with the model's own mark, so highlightedColumn() tells what the list shows.
    marked_ = column;
    grid_->listModel()->markColumn(column);
}

bool SalesStaffRegister::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == code_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the code box asks for the next free code, and returning true keeps the key
            // from the box itself.
            proposeCode();
            return true;
        }
    }
    // Coming back to the list loads its current row again, replacing whatever was typed in the
    // boxes. The event still goes on to the list.
    if (watched == grid_ && event->type() == QEvent::FocusIn && grid_->currentIndex().isValid())
        chooseRow(grid_->currentIndex().row());
    return QDialog::eventFilter(watched, event);
}

void SalesStaffRegister::changeEvent(QEvent* event)
{
    // The event comes on losing activation as well as on gaining it; only the active window may
    // put its name into the shared state.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ctx_.state.finame = QStringLiteral("SALES");
    QDialog::changeEvent(event);
}

}  // namespace masterdata

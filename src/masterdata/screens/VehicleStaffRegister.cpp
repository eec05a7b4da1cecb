/*
 * Runs a two-sided register: each side has a grid over a named data area, text boxes that show the
 * chosen row, and buttons that store, change or delete. A command takes its values from the boxes
 * or the current row, calls the store function, tells the result, rereads the list and looks up
 * its row again by code, because a reread can move it. The program state shared through the
 * context carries the sort key, the chosen record numbers and the name of the open screen. A
 * filling flag keeps the selection handlers quiet while a list is being replaced.
 */
#include "masterdata/screens/VehicleStaffRegister.h"

#include "masterdata/screens/RegisterWidgets.h"

#include "common/Cp949.h"
#include "context/RegistryKeys.h"
#include "masterdata/CarNumber.h"
#include "masterdata/screens/EditMode.h"
#include "masterdata/screens/TextBox.h"
#include "platform/ui/AppLogo.h"
#include "platform/ui/FormKeys.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/TitleBar.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/ScreenFit.h"
#include "shell/DataRouting.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// These area names are used both to read a list and to fetch its cursor again, so the two uses
// must agree.
const char* const kCarList = "im_car1";
const char* const kStaffList = "sales_disp";

void say(AppContext& ctx, const QString& text, prompt::Icon icon = prompt::Icon::Information)
{
    ctx.prompter().tell(QString(), text, icon);
}

}  // namespace

VehicleStaffRegister::VehicleStaffRegister(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    ui::enterMovesNext(this);
    setObjectName(QStringLiteral("car"));
    setWindowTitle(QStringLiteral("차량 및 담당자관리"));
    setModal(true);

    // The house look of the registers: a title bar of its own over the logo panel.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    RibbonStyle* style = ctx.ribbonStyle;
    auto* root = new QVBoxLayout(this);
    auto* bar = new TitleBar(style, this, TitleBar::Close);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setCaption(windowTitle());
    // The frameless window has no system close button, so the bar's own request goes through
    // finish() like the two close buttons.
    connect(bar, &TitleBar::closeRequested, this, &VehicleStaffRegister::finish);
    root->addWidget(bar);
    auto* logo = new AppLogo(QStringLiteral("차량및 영업담당자관리"), this, style);
    logo->setObjectName(QStringLiteral("myapplogo"));
    root->addWidget(logo);
    auto* firm = new QLabel(ctx.state.tform7, this);
    firm->setObjectName(QStringLiteral("tform7"));
    root->addWidget(firm);

    auto* sides = new QHBoxLayout;
    root->addLayout(sides);

    auto makeButton = [this](const QString& name, const QString& caption, void (VehicleStaffRegister::*fn)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // In a dialog, Enter would otherwise press an auto-default button while the user is only
        // moving from box to box.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, fn);
        commands_ << b;
        return b;
    };

    // Vehicle side.
    auto* carGroup = new QGroupBox(QStringLiteral("차량 관리"), this);
    auto* carLayout = new QGridLayout(carGroup);
    combo1_ = new QComboBox(carGroup);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->addItems({QStringLiteral("차 량 번호로 정렬"), QStringLiteral("기사이름으로정렬")});
    connect(combo1_, &QComboBox::activated, this, &VehicleStaffRegister::sortChanged);
    carLayout->addWidget(combo1_, 0, 0, 1, 4);
    grid1_ = new QTableView(carGroup);
    grid1_->setObjectName(QStringLiteral("Grid1"));
    {
        auto column = [](const char* header, const char* field, ui::Mask mask) {
            ui::GridColumn c(QString::fromUtf8(header), QString::fromUtf8(field), 100, std::move(mask));
            c.alignment = Qt::AlignLeft;
            return c;
        };
        const ui::Mask listed = ui::Mask::text(ui::Mask::Trim::Right);
        carModel_ = new ui::CursorTableModel(nullptr,
                                             {column("코드", "cno", listed), column("기사명", "name", listed),
                                              column("공차", "bincar", ui::Mask::number(2, false)), column("차량번호", "rem", listed),
                                              column("연락처", "cellphone", listed), column("적재량", "belong", listed)},
                                             this);
    }
    ui::bindGrid(grid1_, carModel_);
    // The grid itself is read-only; changes to a vehicle go through the boxes and the buttons.
    grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection model belongs to the model set on the view, so this connection must come after
    // the grid has been bound; setting another model later would leave it behind.
    connect(grid1_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (filling_ || !current.isValid()) return;
        chooseCarRow(current.row());
        // The current cell is always brought back to the code column. A click on row 3, column 2
        // loads row 3 and moves to column 0; that move runs this handler a second time, which
        // loads the same row and stops because the column is now 0.
        if (current.column() != 0) grid1_->setCurrentIndex(carModel_->index(current.row(), 0));
    });
    grid1_->installEventFilter(this);
    carLayout->addWidget(grid1_, 1, 0, 1, 4);
    const QStringList carLabels{QStringLiteral("코드"),     QStringLiteral("기사명"), QStringLiteral("공차중량"),
                                QStringLiteral("차량번호"), QStringLiteral("연락처"), QStringLiteral("적재량")};
    // Boxes are named Text3 to Text8 and laid out two to a line. For i = 3 the box is Text6, on
    // layout row 2 + 3 / 2 = 3, with its label in column 2 and the box in column 3.
    for (int i = 0; i < 6; ++i) {
        auto* box = new TextBox(QStringLiteral("Text%1").arg(i + 3), carGroup);
        carBoxes_ << box;
        carLayout->addWidget(new QLabel(carLabels[i], carGroup), 2 + i / 2, (i % 2) * 2);
        carLayout->addWidget(box, 2 + i / 2, (i % 2) * 2 + 1);
    }
    // The code takes up to four digits; the other boxes their column's width and kind.
    carBoxes_[0]->setNumber(4, 0);
    carBoxes_[0]->setByteWidth(4);
    carBoxes_[0]->setAlignment(Qt::AlignLeft);
    carBoxes_[1]->setByteWidth(8);
    carBoxes_[1]->setKoreanInput(true);
    carBoxes_[2]->setNumber(3, 2);
    carBoxes_[3]->setByteWidth(20);
    carBoxes_[4]->setDigitForm(DigitForm::Phone);
    carBoxes_[5]->setNumber(2, 2);
    auto* carButtons = new QHBoxLayout;
    carButtons->addWidget(makeButton(QStringLiteral("Command2"), QStringLiteral("등록"), &VehicleStaffRegister::registerCar));
    carButtons->addWidget(makeButton(QStringLiteral("Command3"), QStringLiteral("삭제"), &VehicleStaffRegister::deleteCar));
    carButtons->addWidget(makeButton(QStringLiteral("Command4"), QStringLiteral("수정"), &VehicleStaffRegister::editCar));
    carButtons->addWidget(makeButton(QStringLiteral("Command1"), QStringLiteral("닫기"), &VehicleStaffRegister::finish));
    carLayout->addLayout(carButtons, 5, 0, 1, 4);
    sides->addWidget(carGroup, 3);

    // Staff side.
    auto* staffGroup = new QGroupBox(QStringLiteral("영업담당자등록"), this);
    auto* staffLayout = new QGridLayout(staffGroup);
    grid2_ = new StaffList(staffGroup);
    grid2_->setObjectName(QStringLiteral("Grid2"));
    // Unlike the vehicle grid, the current cell stays in the column that was clicked.
    connect(grid2_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!filling_ && current.isValid()) chooseStaffRow(current.row());
    });
    connect(grid2_->horizontalHeader(), &QHeaderView::sectionClicked, this, &VehicleStaffRegister::staffHeaderClicked);
    staffLayout->addWidget(grid2_, 0, 0, 1, 2);
    staffCode_ = new TextBox(QStringLiteral("담당자코드"), staffGroup);
    staffCode_->setByteWidth(3);
    staffName_ = new TextBox(QStringLiteral("담당자명"), staffGroup);
    staffName_->setKoreanInput(true);
    staffRemark_ = new TextBox(QStringLiteral("비고"), staffGroup);
    staffRemark_->setKoreanInput(true);
    staffLayout->addWidget(new QLabel(QStringLiteral("담당자코드"), staffGroup), 1, 0);
    staffLayout->addWidget(staffCode_, 1, 1);
    staffLayout->addWidget(new QLabel(QStringLiteral("담당자명"), staffGroup), 2, 0);
    staffLayout->addWidget(staffName_, 2, 1);
    staffLayout->addWidget(new QLabel(QStringLiteral("비고"), staffGroup), 3, 0);
    staffLayout->addWidget(staffRemark_, 3, 1);
    auto* staffButtons = new QHBoxLayout;
    staffButtons->addWidget(makeButton(QStringLiteral("Command6"), QStringLiteral("등록"), &VehicleStaffRegister::registerStaff));
    staffButtons->addWidget(makeButton(QStringLiteral("Command7"), QStringLiteral("삭제"), &VehicleStaffRegister::deleteStaffMember));
    staffButtons->addWidget(makeButton(QStringLiteral("Command10"), QStringLiteral("수정"), &VehicleStaffRegister::editStaff));
    staffButtons->addWidget(makeButton(QStringLiteral("Command8"), QStringLiteral("닫기"), &VehicleStaffRegister::finish));
    staffLayout->addLayout(staffButtons, 4, 0, 1, 2);
    sides->addWidget(staffGroup, 2);
    staffName_->setByteWidth(20);
    staffRemark_->setByteWidth(60);
    tellRefusals(this, ctx_.prompter());
    // The style is optional, and it is applied last so that the widgets created above already
    // exist.
    if (style) style->apply(this);

    // Opening: code order, both lists read.
    ctx_.state.finame = objectName();
    // Setting the index from code does not emit activated, so sortChanged() does not run here and
    // the sort key has to be set by hand before the first read.
    combo1_->setCurrentIndex(0);
    ctx_.state.order_key = QStringLiteral("cno");
    // The blank values stay in view when the vehicle list turns out empty; otherwise reloadCars()
    // replaces them with the highlighted row.
    emptyCarBoxes();
    reloadCars();
    reloadStaff();
}

VehicleStaffRegister::~VehicleStaffRegister()
{
    // Covers a dialog that is destroyed without having received a close event; after closeEvent()
    // the shared state is left alone, since another screen may have set it by then.
    if (!finished_) {
        ctx_.state.work = 0;
        ctx_.state.finame.clear();
    }
}

// The boxes are numbered from 3, so n = 3 gives index 0 and n = 8 index 5. A number outside that
// range gives a null pointer, because QList::value() returns a default value there.
TextBox* VehicleStaffRegister::carBox(int n) const { return carBoxes_.value(n - 3); }

QPushButton* VehicleStaffRegister::command(const QString& name) const
{
    for (QPushButton* b : commands_)
        if (b->objectName() == name) return b;
    return nullptr;
}

// Reads the vehicles again in the order held in the shared sort key, so a caller that wants
// another order sets the key first.
void VehicleStaffRegister::reloadCars()
{
    // The model lets go of its cursor before the area is read again; fillCars() then fetches the
    // area's cursor anew instead of relying on the earlier one.
    carModel_->setCursor(nullptr);
    readCars(ctx_, QString::fromLatin1(kCarList), ctx_.state.order_key);
    fillCars();
}

void VehicleStaffRegister::reloadStaff()
{
    // As with the vehicles, the grid gives up its data before the area behind it is read again.
    grid2_->release();
    readStaff(ctx_, QString::fromLatin1(kStaffList));
    fillStaff();
}

// Attaches the freshly read area to the grid. The flag spans the change of cursor, so rows that
// become current on the way do not load the boxes; the row that is current at the end is loaded
// once, by the direct call. A missing area gives the model a null cursor.
void VehicleStaffRegister::fillCars()
{
    filling_ = true;
    tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kCarList));
    if (c) c->goTop();
    carModel_->setCursor(c);
    filling_ = false;
    // The boxes show the row the list highlights.
    if (grid1_->currentIndex().isValid()) chooseCarRow(grid1_->currentIndex().row());
}

// Selects the first row while the handler is still silenced, then loads it once by a direct call.
// With an empty list nothing is selected, and the staff boxes keep what they held.
void VehicleStaffRegister::fillStaff()
{
    filling_ = true;
    grid2_->showStaff(ctx_.data().area(QString::fromLatin1(kStaffList)));
    // The boxes show the row the list highlights.
    if (grid2_->model()->rowCount() > 0) grid2_->setCurrentIndex(grid2_->model()->index(0, 0));
    filling_ = false;
    if (grid2_->currentIndex().isValid()) chooseStaffRow(grid2_->currentIndex().row());
}

// Turns a grid row into a record number, moves the area's cursor there and copies the record into
// the boxes. Without an area or a valid record number it returns before touching the cursor, the
// shared record number or the boxes.
void VehicleStaffRegister::chooseCarRow(int row)
{
    tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kCarList));
    const int recno = carModel_->recnoOfRow(row);
    if (!c || recno <= 0) return;
    c->go(recno);
    ctx_.state.car_recno = recno;
    // The code loses only its trailing blanks, while the text fields below are trimmed at both
    // ends.
    carBoxes_[0]->setText(rightTrimmed(c->text(u"cno")));
    carBoxes_[1]->setText(c->text(u"name").trimmed());
    // The tare is written out with two decimals, the same form as the "0.00" of an emptied box.
    carBoxes_[2]->setText(c->number(u"bincar").toString(2));
    carBoxes_[3]->setText(c->text(u"rem").trimmed());
    carBoxes_[4]->setText(c->text(u"cellphone").trimmed());
    carBoxes_[5]->setText(c->text(u"belong").trimmed());
}

void VehicleStaffRegister::chooseStaffRow(int row)
{
    // loadRow() fills the three boxes and gives the record number; on zero the previously chosen
    // number stays in the shared state.
    if (const int recno =
            grid2_->loadRow(ctx_.data().area(QString::fromLatin1(kStaffList)), row, staffCode_, staffName_, staffRemark_))
        ctx_.state.now_recno = recno;
}

void VehicleStaffRegister::sortChanged(int index)
{
    // Index 1 sorts by name and any other index by code. The key stays in the shared state, so the
    // later rereads after a store or a delete keep the chosen order.
    ctx_.state.order_key = index == 1 ? QStringLiteral("name") : QStringLiteral("cno");
    reloadCars();
}

void VehicleStaffRegister::emptyCarBoxes()
{
    carBoxes_[0]->clear();
    carBoxes_[1]->clear();
    carBoxes_[2]->setText(QStringLiteral("0.00"));
    carBoxes_[3]->clear();
    carBoxes_[4]->clear();
    carBoxes_[5]->setText(QStringLiteral("0"));
}

// Searches the displayed text of the code column from the top and compares with sameCarNumber()
// rather than by plain equality. When several rows carry the number, the first in the present sort
// order is returned.
int VehicleStaffRegister::firstCarRow(const QString& cno) const
{
    for (int row = 0; row < carModel_->rowCount(); ++row)
        if (sameCarNumber(carModel_->index(row, 0).data().toString(), cno)) return row;
    return -1;
}

int VehicleStaffRegister::staffRowOfCode(const QString& code) const { return grid2_->rowOfCode(code); }

// A negative row, as the searches return when they find nothing, only moves the keyboard focus to
// the grid.
void VehicleStaffRegister::focusCarRow(int row)
{
    if (row >= 0) {
        grid1_->setCurrentIndex(carModel_->index(row, 0));
        // Called directly because setCurrentIndex() emits no change when the row is already
        // current, and the boxes would then keep their old contents.
        chooseCarRow(row);
    }
    grid1_->setFocus();
}

void VehicleStaffRegister::focusStaffRow(int row)
{
    if (row >= 0) {
        grid2_->setCurrentIndex(grid2_->model()->index(row, 0));
        // Needed for the same reason as on the vehicle side: an unchanged current cell sends no
        // signal.
        chooseStaffRow(row);
    }
    grid2_->setFocus();
}

// Stores the boxes as a new vehicle. A blank code and an already taken vehicle share one message,
// and the list is reread only after a successful insert, so a failed attempt leaves the typed
// values in the boxes.
void VehicleStaffRegister::registerCar()
{
    const CarEntry e = carEntry(carBoxes_[0]->text(), carBoxes_[1]->text(), carBoxes_[2]->text(), carBoxes_[3]->text(),
                                carBoxes_[4]->value(), carBoxes_[5]->text());
    bool taken = carBoxes_[0]->text().trimmed().isEmpty();
    if (!taken) {
        // The check reads the vehicles into an area of its own, im_car, so the cursor behind the
        // visible list is not moved. If that area is absent, only the result of the insert can
        // still report a duplicate.
        shell::데이타처리(ctx_, QStringLiteral("*"), QStringLiteral("car"), {}, QStringLiteral("im_car"), QStringLiteral("R"));
        if (tables::Cursor* view = ctx_.data().area(QStringLiteral("im_car"))) {
            const QString name = e.name.trimmed();
            taken = view->locate([&](const tables::Cursor& r) {
                // The number must match and the stored name must begin with the typed one: typing
                // "Kim" also meets a stored "Kimura". An empty name is a prefix of every name, so
                // then the number alone decides.
                return sameCarNumber(r.text(u"cno"), e.cno) && r.text(u"name").trimmed().startsWith(name);
            });
        }
    }
    if (taken) {
        say(ctx_, QStringLiteral("이미 등록된 코드이거나 차량번호가 공란 입니다!"), prompt::Icon::Stop);
        return;
    }
    const StoreResult r = insertCar(ctx_, e);
    // A refusal ends the command here without a message; the other unsuccessful results are told
    // below.
    if (r == StoreResult::Refused) return;
    if (r == StoreResult::Duplicate) {
        say(ctx_, QStringLiteral("이미 등록된 코드이거나 차량번호가 공란 입니다!"), prompt::Icon::Stop);
        return;
    }
    if (r != StoreResult::Done) {
        say(ctx_, QStringLiteral("입력 실패!"), prompt::Icon::Stop);
        return;
    }
    say(ctx_, QStringLiteral("입력 완료!"));
    reloadCars();
    focusCarRow(firstCarRow(e.cno));
    // Comes last, because focusing the new row has just loaded it into the boxes; they are blanked
    // again for the next entry while the row stays highlighted.
    emptyCarBoxes();
}

// The entry is built before the question is asked, so what is stored is what the boxes held when
// the button was pressed. Nothing changed and a failed store are told apart, and in both cases the
// boxes keep their contents.
void VehicleStaffRegister::editCar()
{
    const CarEntry e = carEntry(carBoxes_[0]->text(), carBoxes_[1]->text(), carBoxes_[2]->text(), carBoxes_[3]->text(),
                                carBoxes_[4]->value(), carBoxes_[5]->text());
    if (!ctx_.prompter().confirm(QStringLiteral("수정 확인"), e.cno + QStringLiteral("를 수정 합니까?"))) return;
    const StoreResult r = editCarPair(ctx_, e);
    if (r == StoreResult::Refused) return;
    if (r == StoreResult::NothingFound) {
        say(ctx_, QStringLiteral("수정된 자료가 없습니다!"), prompt::Icon::Stop);
        return;
    }
    if (r != StoreResult::Done) {
        say(ctx_, QStringLiteral("수정 실패!"), prompt::Icon::Stop);
        return;
    }
    say(ctx_, QStringLiteral("수정 완료!"));
    reloadCars();
    // The row is found by the number from the entry, since the reread has already loaded the boxes
    // with another row's values.
    focusCarRow(firstCarRow(e.cno));
    emptyCarBoxes();
}

// Deletes the records that share both number and name with the current row, which may be more than
// one. The listed rows are matched first and deleted afterwards, so the scan is finished before
// the first delete.
void VehicleStaffRegister::deleteCar()
{
    // The row the list shows selected is the one deleted.
    const int current = grid1_->currentIndex().row();
    tables::Cursor* shown = ctx_.data().area(QString::fromLatin1(kCarList));
    // With no current row the grid gives -1, which becomes record number 0 and ends the command.
    const int recno = current >= 0 ? carModel_->recnoOfRow(current) : 0;
    if (!shown || recno <= 0) return;
    shown->go(recno);
    const QString code = shown->text(u"cno").trimmed();
    const QString name = shown->text(u"name").trimmed();
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"), code + QStringLiteral(" 를 삭제 합니까?"))) return;
    // Remembers the code of the row above, to return there after the reread: deleting row 4 notes
    // row 3. For the first row its own code is noted, and if no listed row carries it any more,
    // only the focus goes to the grid.
    const QString noted = carModel_->index(current > 0 ? current - 1 : 0, 0).data().toString();
    QList<QPair<QString, QString>> keys;
    if (tables::Cursor* list = ctx_.data().area(QString::fromLatin1(kCarList)))
        list->scan([&](tables::Cursor& r) {
            if (sameCarNumber(r.text(u"cno"), code) && r.text(u"name").trimmed() == name)
                keys.append({r.text(u"cno"), r.text(u"name")});
        });
    bool deleted = false;
    for (const auto& k : keys) {
        // The qualified name is needed because the member function of the same name hides the free
        // one.
        const StoreResult r = ::masterdata::deleteCar(ctx_, k.first, k.second);
        if (r == StoreResult::Failed) {
            say(ctx_, QStringLiteral("삭제 실패!"), prompt::Icon::Stop);
            return;
        }
        // One successful delete is enough for the success message, even if another key found
        // nothing.
        deleted = deleted || r == StoreResult::Done;
    }
    if (!deleted) {
        say(ctx_, QStringLiteral("삭제된 자료가 없습니다!"), prompt::Icon::Stop);
        return;
    }
    say(ctx_, QStringLiteral("삭제 완료!"));
    reloadCars();
    focusCarRow(noted.isEmpty() ? -1 : firstCarRow(noted));
}

// Takes copies of the three boxes at the start, because rereading the list loads its first row
// into them and the code is still needed afterwards to find the new row. A code is checked twice,
// against the listed rows and then by the insert itself, with the same message for both.
void VehicleStaffRegister::registerStaff()
{
    const QString code = staffCode_->text();
    const QString name = staffName_->text();
    const QString remark = staffRemark_->text();
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"),
                                 code + u'[' + name.trimmed() + QStringLiteral("] 를 입력 합니까?")))
        return;
    if (staffRowOfCode(code) >= 0) {
        say(ctx_, QStringLiteral("기존 데이타가 있읍니다!"), prompt::Icon::Stop);
        return;
    }
    const StoreResult r = insertStaff(ctx_, code, name, remark);
    if (r == StoreResult::Refused) return;
    if (r == StoreResult::Duplicate) {
        say(ctx_, QStringLiteral("기존 데이타가 있읍니다!"), prompt::Icon::Stop);
        return;
    }
    if (r != StoreResult::Done) {
        say(ctx_, QStringLiteral("입력 실패!"), prompt::Icon::Stop);
        return;
    }
    say(ctx_, QStringLiteral("입력 완료!"));
    reloadStaff();
    focusStaffRow(staffRowOfCode(code));
}

void VehicleStaffRegister::deleteStaffMember()
{
    // The row the list shows selected is the one deleted.
    const int row = grid2_->currentIndex().row();
    // Also rejects a row number beyond the end of the list, before any cell is read.
    if (row < 0 || row >= grid2_->model()->rowCount()) return;
    const QString code = grid2_->cell(row, 0).trimmed();
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"), u'[' + code + QStringLiteral("]을 삭제 합니까?"))) return;
    // Row 5 notes the code of row 4; row 0 can only note itself, and its search then normally
    // finds nothing.
    const QString noted = grid2_->cell(row > 0 ? row - 1 : 0, 0);
    // The cell text is the fallback key. When the area is there, the code is taken from the record
    // itself, so the delete gets the stored value and not the displayed one.
    QString stored = grid2_->cell(row, 0);
    if (tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kStaffList))) {
        c->go(grid2_->listModel()->recnoOfRow(row));
        stored = c->text(u"d15_code");
    }
    const StoreResult r = ::masterdata::deleteStaff(ctx_, stored);
    if (r == StoreResult::Failed) {
        say(ctx_, QStringLiteral("삭제 실패!"), prompt::Icon::Stop);
        return;
    }
    // Finding nothing does not end the command as it does for vehicles: the list is reread either
    // way, so a row that is already gone disappears from view.
    if (r == StoreResult::NothingFound) {
        say(ctx_, QStringLiteral("삭제된 자료가 없습니다!"), prompt::Icon::Stop);
    } else {
        say(ctx_, QStringLiteral("삭제 완료!"));
    }
    reloadStaff();
    focusStaffRow(staffRowOfCode(noted));
}

// The code in the box selects the record, so a blank one is turned away before the question is
// asked. Any result other than done or refused, finding nothing included, is told as a failed
// change.
void VehicleStaffRegister::editStaff()
{
    const QString code = staffCode_->text();
    if (code.trimmed().isEmpty()) {
        say(ctx_, QStringLiteral("담당자코드를 입력 하세요!"), prompt::Icon::Stop);
        return;
    }
    if (!ctx_.prompter().confirm(QStringLiteral("수정 확인"), code + QStringLiteral("를 수정 합니까?"))) return;
    const StoreResult stored = updateStaff(ctx_, code, staffName_->text(), staffRemark_->text());
    if (stored == StoreResult::Refused) return;
    if (stored != StoreResult::Done) {
        say(ctx_, QStringLiteral("수정 실패!"), prompt::Icon::Stop);
        return;
    }
    say(ctx_, QStringLiteral("수정 완료!"));
    reloadStaff();
    focusStaffRow(staffRowOfCode(code));
}

void VehicleStaffRegister::staffHeaderClicked(int column)
{
    // Kept beside the model's own mark so that highlightedStaffColumn() can report it; the list is
    // not read again.
    marked_ = column;
    grid2_->listModel()->markColumn(column);
}

// Goes through close() so that closeEvent() resets the shared state on this path too.
void VehicleStaffRegister::finish() { close(); }

bool VehicleStaffRegister::eventFilter(QObject* watched, QEvent* event)
{
    // F2 in the vehicle list: the mode switch of the dialog open under ED_name.
    if (watched == grid1_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        // The cast gives null when nothing, or another kind of object, is registered there. F2 is
        // consumed in that case as well and does not reach the grid.
        if (auto* dlg = qobject_cast<PickEditDialog*>(ctx_.state.ed_name.data())) grid_color(4, dlg);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void VehicleStaffRegister::closeEvent(QCloseEvent* event)
{
    ctx_.state.work = 0;
    ctx_.state.finame.clear();
    // Set after the state has been cleared, so the destructor does not clear it a second time.
    finished_ = true;
    QDialog::closeEvent(event);
}

// The screen lives on the stack, so it is destroyed when the modal run returns and its destructor
// can still tidy the shared state.
void openVehicleStaffRegister(AppContext& ctx)
{
    VehicleStaffRegister screen(ctx);
    screen.move(ctx.state.vleft, ctx.state.vtop);
    ui::fitToScreenBelow(&screen, ctx.state.vtop);
    ctx.runModal(screen, keys::carRegister);
}

}  // namespace masterdata

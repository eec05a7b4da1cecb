/*
 * Lists the vehicles and copies the current one into the registration boxes, from which it is
 * registered, edited or deleted. readList() fills the shared work area in the wanted order;
 * showList() notes the stored driver names and attaches the area to the model; a move in the list
 * then runs choose(), which fills the boxes and tells the owner through onChosen. A driver's name
 * can be typed over in the list, so the stored name is kept apart and handed to the edit beside
 * the new values.
 */
#include "shipment/screens/VehiclePages.h"

#include "masterdata/screens/TextBox.h"
#include "platform/tables/DataSession.h"
#include "masterdata/CarNumber.h"
#include "platform/ui/CursorTableModel.h"
#include "shipment/Summaries.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace shipment {

VehiclePages::VehiclePages(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Combo1 = new QComboBox(this);
    // Filled before its change signal is connected: the first item added becomes current, and that
    // would start a read before the model exists.
    Combo1->addItems({kSortByCode, kSortByName});
    차번호 = new QLineEdit(this);
    차번호->setObjectName(QStringLiteral("차번호"));
    기사이름 = new QLineEdit(this);
    기사이름->setObjectName(QStringLiteral("기사이름"));
    top->addWidget(Combo1);
    top->addWidget(new QLabel(QStringLiteral("차량번호"), this));
    top->addWidget(차번호);
    top->addWidget(기사이름);
    outer->addLayout(top);

    pf3 = new QTabWidget(this);
    outer->addWidget(pf3);
    list = new QTableView(pf3);
    model_ = new ui::CursorTableModel(this);
    model_->setColumns({{QStringLiteral("코드"), QStringLiteral("cno"), 50},
                        {QStringLiteral("기사명"), QStringLiteral("name"), 80, {}, true},
                        {QStringLiteral("공차"), QStringLiteral("bincar"), 60, ui::Mask::number(2, false), true},
                        {QStringLiteral("차량번호"), QStringLiteral("rem"), 100, {}, true},
                        {QStringLiteral("연락처"), QStringLiteral("cellphone"), 100, {}, true},
                        {QStringLiteral("적재량"), QStringLiteral("belong"), 60, {}, true}});
    // A view gets its selection model along with its model, so the grid is bound before the
    // connection to selectionModel() below.
    ui::bindGrid(list, model_);
    pf3->addTab(list, QStringLiteral("차량현황"));

    auto* page = new QWidget(pf3);
    auto* group = new QGroupBox(QStringLiteral("차량기사등록"), page);
    auto* form = new QFormLayout(group);
    auto edit = [&](QLineEdit*& e, const QString& label, const QString& mask, const QString& start = {}) {
        e = new QLineEdit(group);
        e->setObjectName(label);
        // The mask goes in before the start text, so that the text is fitted to it; an empty mask
        // leaves the box free.
        if (!mask.isEmpty()) e->setInputMask(mask);
        e->setText(start);
        form->addRow(label, e);
    };
    // Up to four characters: the first two are optional and may be a digit or a sign, the last two
    // must be digits.
    edit(코드, QStringLiteral("코드"), QStringLiteral("##99"));
    edit(기사명, QStringLiteral("기사명"), {});
    기사명->setMaxLength(10);
    edit(공차중량, QStringLiteral("공차중량"), QStringLiteral("999.99"), QStringLiteral("0.00"));
    edit(차량번호, QStringLiteral("차량번호"), {});
    차량번호->setMaxLength(20);
    {
        // The telephone as the registers take it: digits, hyphens put in or passed
        // over, a loaded number kept as stored.
        auto* phone = new masterdata::TextBox(QStringLiteral("연락처"), group);
        phone->setDigitForm(masterdata::DigitForm::Phone);
        form->addRow(QStringLiteral("연락처"), phone);
        연락처 = phone;
    }
    edit(적재량, QStringLiteral("적재량"), QStringLiteral("99.99"), QStringLiteral("0"));
    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("등록"), group);
    Command3 = new QPushButton(QStringLiteral("삭제"), group);
    Command4 = new QPushButton(QStringLiteral("수정"), group);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    form->addRow(buttons);
    (new QVBoxLayout(page))->addWidget(group);
    pf3->addTab(page, QStringLiteral("차량기사등록"));

    // The record number is not needed here, as choose() reads the row from the area's own cursor.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int) { choose(); });
    // Another cell of the same row chooses it again, so that what was typed in the row
    // reaches the registration boxes.
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // Going from row 3 to row 4 is left to the model's signal above, so that a row is
                // not chosen twice; only a move within row 3 counts here.
                if (now.isValid() && before.isValid() && now.row() == before.row()) choose();
            });
    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& choice) { readList(sortColumn(choice)); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        registerCar(ctx_, boxes());
        showList();
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        // The name box may already hold the new driver, so the stored name goes along to find the
        // row.
        editCar(ctx_, boxes(), loadedName_);
        showList();
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        const CarResult r = deleteCarRow(ctx_, boxes());
        showList();
        // After a deletion the row the cursor now stands on, if there is one, replaces the removed
        // vehicle in the boxes.
        if (r == CarResult::Done) {
            model_->followCursor();
            list->setFocus();
            choose();
        }
    });
    connect(차번호, &QLineEdit::editingFinished, this, [this] {
        // The signal also comes when the box loses focus, so passing through an empty box must not
        // start a search. Writing the number back below does not raise it again.
        if (차번호->text().trimmed().isEmpty()) return;
        QString car, driver;
        searchCar(ctx_, 차번호->text(), car, driver);
        차번호->setText(car);
        기사이름->setText(driver);
        emit carLoadsFilled();
    });
    // The first read comes last, when the boxes and handlers it may reach exist. onChosen is still
    // unset then, which choose() allows for.
    readList(QStringLiteral("cno"));
}

void VehiclePages::readList(const QString& orderKey)
{
    차량데이타(ctx_, orderKey);
    showList();
}

void VehiclePages::showList()
{
    // Record numbers may stand for other vehicles after a new read, so the names are collected
    // afresh. The scan moves the cursor, hence its position is put back before the model gets it.
    storedNames_.clear();
    if (tables::Cursor* cars = ctx_.data().area(kCarList)) {
        const int at = cars->recno();
        cars->scan([this](tables::Cursor& c) { storedNames_.insert(c.recno(), c.text(u"name")); });
        cars->go(at);
    }
    model_->setCursor(ctx_.data().area(kCarList));
}

CarBoxes VehiclePages::boxes() const
{
    // The cast holds because the constructor puts a TextBox into this pointer; another kind of box
    // there would break it.
    return {코드->text(), 기사명->text(), 공차중량->text(), 차량번호->text(), static_cast<masterdata::TextBox*>(연락처)->value(),
            적재량->text()};
}

void VehiclePages::choose()
{
    tables::Cursor* cars = ctx_.data().area(kCarList);
    if (!cars || cars->eof()) return;
    ctx_.state.car_recno = cars->recno();
    const CarBoxes b = boxesOf(ctx_);
    // A name typed over in the list is the new name; the row is still found by the stored one.
    loadedName_ = masterdata::rightTrimmed(storedNames_.value(cars->recno(), b.name));
    코드->setText(b.code);
    기사명->setText(b.name);
    공차중량->setText(b.tare);
    차량번호->setText(b.rem);
    연락처->setText(b.phone);
    적재량->setText(b.belong);
    // Called after car_recno and the boxes are set, so the owner finds the new vehicle in both.
    if (onChosen) onChosen();
    model_->repaint();
}

}  // namespace shipment

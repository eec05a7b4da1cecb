/*
 * A modal search that lists postcode rows by road name or postcode and writes the chosen address
 * into another screen. Both searches end in show, which keeps the rows twice in the same order: as
 * ZipRow values for composing addresses and as a cursor for the grid. Picking a row fills three
 * boxes that the operator can complete, and a confirm button sends them through writeBack to the
 * target's boxes. The target is disabled from construction until done or the destructor enables
 * it.
 */
#include "masterdata/screens/AddressSearchScreen.h"

#include "masterdata/screens/TextBox.h"
#include "platform/tables/Cursor.h"
#include "platform/ui/CursorTableModel.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace masterdata {

AddressSearchScreen::AddressSearchScreen(AppContext& ctx, QWidget* target, QWidget* parent)
    : QDialog(parent), ctx_(ctx), target_(target)
{
    setObjectName(QStringLiteral("zipcode"));
    setWindowTitle(QStringLiteral("우편번호부"));
    setModal(true);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("도로명으로"), this), 0, 0);
    road_ = new QLineEdit(this);
    road_->setObjectName(QStringLiteral("도로명"));
    g->addWidget(road_, 0, 1);
    auto* roadSearch = new QPushButton(QStringLiteral("검색"), this);
    roadSearch->setObjectName(QStringLiteral("도로명검색"));
    g->addWidget(roadSearch, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("우편번호로"), this), 0, 3);
    auto* postcode = new TextBox(QStringLiteral("우편번호찾기"), this);
    postcode->setDigitForm(DigitForm::Postcode);
    // Kept as a QLineEdit pointer, but searchPostcode casts it back to TextBox, so it must stay
    // one.
    postcode_ = postcode;
    g->addWidget(postcode_, 0, 4);
    auto* postSearch = new QPushButton(QStringLiteral("검색"), this);
    postSearch->setObjectName(QStringLiteral("우편번호검색"));
    g->addWidget(postSearch, 0, 5);

    grid_ = new QTableView(this);
    model_ = new ui::CursorTableModel(this);
    ui::bindGrid(grid_, model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    g->addWidget(grid_, 1, 0, 1, 6);

    g->addWidget(new QLabel(QStringLiteral("우편번호"), this), 2, 0);
    chosen_ = new QLineEdit(this);
    chosen_->setObjectName(QStringLiteral("선택우편번호"));
    g->addWidget(chosen_, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("주소"), this), 3, 0);
    lot_ = new QLineEdit(this);
    lot_->setObjectName(QStringLiteral("지번주소"));
    g->addWidget(lot_, 3, 1, 1, 5);
    roadAddress_ = new QLineEdit(this);
    roadAddress_->setObjectName(QStringLiteral("도로명주소"));
    g->addWidget(roadAddress_, 4, 1, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("※ 주소란에 나머지부분을 입력하고 확인을 누르세요."), this), 5, 0, 1, 6);
    auto addButton = [&](const char* name, int col) {
        auto* b = new QPushButton(QString::fromUtf8(name), this);
        b->setObjectName(QString::fromUtf8(name));
        // Push buttons in a dialog are auto-default from the start; without this, Enter in a box
        // could press one of them.
        b->setAutoDefault(false);
        g->addWidget(b, 6, col);
        return b;
    };
    connect(addButton("지번주소입력", 1), &QPushButton::clicked, this, &AddressSearchScreen::confirmLot);
    connect(addButton("도로명주소입력", 2), &QPushButton::clicked, this, &AddressSearchScreen::confirmRoad);
    connect(addButton("취 소", 4), &QPushButton::clicked, this, &QDialog::reject);
    connect(roadSearch, &QPushButton::clicked, this, &AddressSearchScreen::searchRoad);
    connect(postSearch, &QPushButton::clicked, this, &AddressSearchScreen::searchPostcode);
    // The signal carries a record number, while rows_ is indexed by row, hence the conversion.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) { selectRow(model_->rowOfRecno(recno)); });

    if (target_) target_->setEnabled(false);
    // The first search runs with the road box still empty; the grid gets its columns from show,
    // not from the constructor.
    searchRoad();
}

AddressSearchScreen::~AddressSearchScreen()
{
    // Covers a dialog destroyed without passing through done. The QPointer is null when the target
    // went first.
    if (target_) target_->setEnabled(true);
}

QPushButton* AddressSearchScreen::button(const QString& name) const { return findChild<QPushButton*>(name); }

void AddressSearchScreen::show(const QList<ZipRow>& rows, bool byRoad)
{
    rows_ = rows;
    tables::Structure fields;
    for (const char* f : {"우편번호", "시도", "시군구", "읍면동", "리", "길명", "건물명"})
        fields.append({QString::fromUtf8(f), tables::FieldType::Character, 60});
    auto shown = std::make_unique<tables::MemoryCursor>(fields);
    // The values must follow the order of the field names above, since appendRow takes them by
    // position.
    for (const ZipRow& r : rows) shown->appendRow({r.우편번호, r.시도, r.시군구, r.읍면동, r.리, r.길명, r.건물명});
    // No row is chosen until the operator picks one.
    shown->go(shown->recordCount() + 1);
    auto column = [](const char* header, const char* field) {
        return ui::GridColumn(QString::fromUtf8(header), QString::fromUtf8(field), 100);
    };
    // Both searches show the same seven fields. The road search puts 읍면동 before the road name, the
    // postcode search puts it after the building name.
    const QList<ui::GridColumn> columns =
        byRoad ? QList<ui::GridColumn>{column("우편번호", "우편번호"), column("광역시도", "시도"), column("시구군", "시군구"),
                                       column("읍면동", "읍면동"), column("도로명", "길명"), column("건물명", "건물명"),
                                       column("리", "리")}
               : QList<ui::GridColumn>{column("우편번호", "우편번호"), column("광역시도", "시도"), column("시구군", "시군구"),
                                       column("도로명", "길명"), column("건물명", "건물명"), column("읍면동", "읍면동"),
                                       column("리", "리")};
    // The model holds a plain pointer to the cursor, so it lets go of the old one before the move
    // below destroys it, and takes the new one when the columns are in place.
    model_->setCursor(nullptr);
    shown_ = std::move(shown);
    model_->setColumns(columns);
    model_->setCursor(shown_.get());
}

// When the search throws, show is not reached, so the earlier list stays behind the message.
void AddressSearchScreen::searchRoad()
{
    try {
        show(searchByRoad(ctx_, road_->text()), true);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
}

void AddressSearchScreen::searchPostcode()
{
    try {
        // An empty box searches for the form's hyphen alone, as the old masked box did.
        const QString typed = static_cast<TextBox*>(postcode_)->value();
        show(searchByPostcode(ctx_, typed.isEmpty() ? QStringLiteral("-") : typed), false);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
}

void AddressSearchScreen::selectRow(int row)
{
    // A record number without a row, as when nothing is picked yet, leaves the boxes as they are.
    if (row < 0 || row >= rows_.size()) return;
    const ZipRow& r = rows_[row];
    chosen_->setText(r.우편번호);
    lot_->setText(lotAddress(r));
    roadAddress_->setText(roadAddress(r));
}

// The target's boxes are found by object name, and a missing one is skipped. Both confirm buttons
// write the same postcode and differ in the address alone.
void AddressSearchScreen::writeBack(const QString& address)
{
    if (target_) {
        if (auto* a = target_->findChild<QLineEdit*>(QStringLiteral("주소"))) a->setText(address.trimmed());
        if (auto* p = target_->findChild<QLineEdit*>(QStringLiteral("우편번호"))) p->setText(chosen_->text().trimmed());
    }
    accept();
}

void AddressSearchScreen::confirmLot() { writeBack(lot_->text()); }
void AddressSearchScreen::confirmRoad() { writeBack(roadAddress_->text()); }

void AddressSearchScreen::done(int r)
{
    // accept and reject both arrive here, so confirming and cancelling enable the target alike. It
    // happens before the dialog closes, so the target can take the focus back.
    if (target_) target_->setEnabled(true);
    QDialog::done(r);
}

}  // namespace masterdata

#include "masterdata/screens/AddressSearchScreen.h"

#include "platform/tables/Cursor.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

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
    postcode_ = new QLineEdit(this);
    postcode_->setObjectName(QStringLiteral("우편번호찾기"));
    postcode_->setInputMask(QStringLiteral("xxx-xxx"));
    g->addWidget(postcode_, 0, 4);
    auto* postSearch = new QPushButton(QStringLiteral("검색"), this);
    postSearch->setObjectName(QStringLiteral("우편번호검색"));
    g->addWidget(postSearch, 0, 5);

    grid_ = new QTableWidget(this);
    grid_->setColumnCount(7);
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
        b->setAutoDefault(false);
        g->addWidget(b, 6, col);
        return b;
    };
    connect(addButton("지번주소입력", 1), &QPushButton::clicked, this, &AddressSearchScreen::confirmLot);
    connect(addButton("도로명주소입력", 2), &QPushButton::clicked, this, &AddressSearchScreen::confirmRoad);
    connect(addButton("취 소", 4), &QPushButton::clicked, this, &QDialog::reject);
    connect(roadSearch, &QPushButton::clicked, this, &AddressSearchScreen::searchRoad);
    connect(postSearch, &QPushButton::clicked, this, &AddressSearchScreen::searchPostcode);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { selectRow(row); });

    if (target_) target_->setEnabled(false);
    searchRoad();
}

AddressSearchScreen::~AddressSearchScreen()
{
    if (target_) target_->setEnabled(true);
}

QPushButton* AddressSearchScreen::button(const QString& name) const { return findChild<QPushButton*>(name); }

void AddressSearchScreen::show(const QList<ZipRow>& rows, bool byRoad)
{
    rows_ = rows;
    const QStringList headers = byRoad ? QStringList{"우편번호", "광역시도", "시구군", "읍면동", "도로명", "건물명", "리"}
                                       : QStringList{"우편번호", "광역시도", "시구군", "도로명", "건물명", "읍면동", "리"};
    grid_->clear();
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const ZipRow& r = rows[i];
        const QStringList cells = byRoad ? QStringList{r.우편번호, r.시도, r.시군구, r.읍면동, r.길명, r.건물명, r.리}
                                         : QStringList{r.우편번호, r.시도, r.시군구, r.길명, r.건물명, r.읍면동, r.리};
        for (int c = 0; c < cells.size(); ++c) grid_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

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
        show(searchByPostcode(ctx_, postcode_->text()), false);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
}

void AddressSearchScreen::selectRow(int row)
{
    if (row < 0 || row >= rows_.size()) return;
    const ZipRow& r = rows_[row];
    chosen_->setText(r.우편번호);
    lot_->setText(lotAddress(r));
    roadAddress_->setText(roadAddress(r));
}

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
    if (target_) target_->setEnabled(true);
    QDialog::done(r);
}

}  // namespace masterdata

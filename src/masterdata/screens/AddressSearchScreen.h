#pragma once
// The address search zipcode: writes a lot-number or road-name address and the
// postcode into the 주소 and 우편번호 boxes of the screen that opened it.
#include "masterdata/AddressSearch.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace tables { class MemoryCursor; }
namespace ui { class CursorTableModel; }

namespace masterdata {

class AddressSearchScreen : public QDialog {
    Q_OBJECT
public:
    // `target` holds the boxes 주소 and 우편번호 that a confirmation fills; it is
    // disabled while the search is open.
    AddressSearchScreen(AppContext& ctx, QWidget* target, QWidget* parent = nullptr);
    ~AddressSearchScreen() override;

    QLineEdit* roadBox() const { return road_; }
    QLineEdit* postcodeBox() const { return postcode_; }
    QLineEdit* lotBox() const { return lot_; }
    QLineEdit* roadAddressBox() const { return roadAddress_; }
    QLineEdit* chosenPostcode() const { return chosen_; }
    QTableView* grid() const { return grid_; }
    QPushButton* button(const QString& name) const;

    void searchRoad();
    void searchPostcode();
    void selectRow(int row);
    void confirmLot();
    void confirmRoad();

protected:
    void done(int r) override;

private:
    void show(const QList<ZipRow>& rows, bool byRoad);
    void writeBack(const QString& address);

    AppContext& ctx_;
    QPointer<QWidget> target_;
    QLineEdit* road_ = nullptr;
    QLineEdit* postcode_ = nullptr;
    QLineEdit* lot_ = nullptr;
    QLineEdit* roadAddress_ = nullptr;
    QLineEdit* chosen_ = nullptr;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    std::unique_ptr<tables::MemoryCursor> shown_;  // the rows listed
    QList<ZipRow> rows_;
};

using zipcode = AddressSearchScreen;

// The program of that name: takes a screen and does nothing.
inline void 우편번호검색(QWidget*) {}

}  // namespace masterdata

#pragma once
// The console's vehicle frame pf3: the list of every vehicle ("차량현황") and the
// registration page ("차량기사등록"), with the sort box Combo1 and the car-number
// search box 차번호 and the driver box 기사이름 beside it.
#include "context/AppContext.h"
#include "shipment/VehicleData.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace ui { class CursorTableModel; }

namespace shipment {

class VehiclePages : public QWidget {
    Q_OBJECT
public:
    explicit VehiclePages(AppContext& ctx, QWidget* parent = nullptr);

    // Re-reads the list in the given order ('cno' or 'name').
    void readList(const QString& orderKey);

    QTabWidget* pf3 = nullptr;
    QTableView* list = nullptr;
    QLineEdit* 코드 = nullptr;
    QLineEdit* 기사명 = nullptr;
    QLineEdit* 공차중량 = nullptr;
    QLineEdit* 차량번호 = nullptr;
    QLineEdit* 연락처 = nullptr;
    QLineEdit* 적재량 = nullptr;
    QPushButton* Command2 = nullptr;  // 등록
    QPushButton* Command3 = nullptr;  // 삭제
    QPushButton* Command4 = nullptr;  // 수정
    QComboBox* Combo1 = nullptr;
    QLineEdit* 차번호 = nullptr;
    QLineEdit* 기사이름 = nullptr;

    // Choosing a vehicle also puts it into the issue panel (car number, driver, tare).
    // The chosen row is the current row of disp_car.
    std::function<void()> onChosen;

signals:
    // The 차번호 search filled the per-vehicle list.
    void carLoadsFilled();

private:
    void choose();
    void showList();
    CarBoxes boxes() const;
    AppContext& ctx_;
    ui::CursorTableModel* model_ = nullptr;
    QString loadedName_;  // the driver of the chosen row, as stored
    QHash<int, QString> storedNames_;  // the stored driver of each listed row, whatever is typed over it
};

}  // namespace shipment

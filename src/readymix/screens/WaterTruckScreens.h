#pragma once
// The water-truck lists: the day list o_chul ("물차 확인 및 입력") over the day file, and
// wator ("물차 현황") over the shipment database's water records.
#include <QDialog>
#include <QWidget>

class AppContext;
class QLineEdit;
class QTableView;
class ScreenRegistry;

namespace ui { class CursorTableModel; }

namespace readymix {

class HeaderMarkModel;

// o_chul: modeless, on top, without a close box; 감추기 closes it.
class WaterDayList : public QWidget {
    Q_OBJECT
public:
    explicit WaterDayList(AppContext& ctx, QWidget* parent = nullptr);
    ~WaterDayList() override;

    void insertBlank();         // Ins or a right-click in the car-number cell
    void addRow();              // 추가
    void deleteRow(bool asButton);  // Del (자료를 지움니까?) or 삭제
    void registerVehicle();     // 차 등록
    void hideList();            // 감추기
    void searchNumber();        // the number search box left
    void searchName();          // Enter in the name search box
    void headerClicked(int column);

    QTableView* grid() const { return grid_; }
    HeaderMarkModel* model() const { return model_; }
    QLineEdit* numberBox() const { return number_; }
    QLineEdit* nameBox() const { return name_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showRows();
    AppContext& ctx_;
    QTableView* grid_ = nullptr;
    HeaderMarkModel* model_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* name_ = nullptr;
    bool closing_ = false;
};
using o_chul = WaterDayList;

// wator: modal, without a close box; its close button ends it.
class WaterRecordList : public QDialog {
    Q_OBJECT
public:
    explicit WaterRecordList(AppContext& ctx, QWidget* parent = nullptr);
    ~WaterRecordList() override;
    void headerClicked(int column);
    void deleteRecord();  // 삭제
    void closeList();     // the close button
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }

protected:
    void reject() override {}  // Esc does not close it

private:
    void showRows();
    AppContext& ctx_;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QString orderField_;
};
using wator = WaterRecordList;

// Registers o_chul (keys::waterDayList; a second open brings the open list forward) and
// wator (keys::waterRecords, through the modal runner).
void registerWaterTruckScreens(ScreenRegistry& registry);

}  // namespace readymix

#pragma once
// The register FORMS\car ("차량 및 담당자관리"), which keeps the vehicles and the
// sales staff side by side.
#include "masterdata/VehicleRegister.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
namespace ui { class CursorTableModel; }

namespace masterdata {

class StaffList;
class TextBox;

class VehicleStaffRegister : public QDialog {
    Q_OBJECT
public:
    explicit VehicleStaffRegister(AppContext& ctx, QWidget* parent = nullptr);
    ~VehicleStaffRegister() override;

    // Vehicle side.
    QComboBox* sortChoice() const { return combo1_; }
    QTableView* carGrid() const { return grid1_; }
    TextBox* carBox(int n) const;  // 3 code, 4 name, 5 tare, 6 registration, 7 phone, 8 capacity
    // Staff side.
    StaffList* staffGrid() const { return grid2_; }
    TextBox* staffCodeBox() const { return staffCode_; }
    TextBox* staffNameBox() const { return staffName_; }
    TextBox* staffRemarkBox() const { return staffRemark_; }
    // Buttons by object name (Command1 .. Command10).
    QPushButton* command(const QString& name) const;
    int highlightedStaffColumn() const { return marked_; }

    void reloadCars();
    void reloadStaff();
    void chooseCarRow(int row);
    void chooseStaffRow(int row);
    void sortChanged(int index);
    void registerCar();
    void editCar();
    void deleteCar();
    void registerStaff();
    void editStaff();
    void deleteStaffMember();
    void staffHeaderClicked(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillCars();
    void fillStaff();
    void emptyCarBoxes();
    int firstCarRow(const QString& cno) const;  // first listed row of the car number; -1
    int staffRowOfCode(const QString& code) const;
    void focusCarRow(int row);
    void focusStaffRow(int row);
    void finish();

    AppContext& ctx_;
    QComboBox* combo1_ = nullptr;
    QTableView* grid1_ = nullptr;
    ui::CursorTableModel* carModel_ = nullptr;
    StaffList* grid2_ = nullptr;
    QList<TextBox*> carBoxes_;
    TextBox* staffCode_ = nullptr;
    TextBox* staffName_ = nullptr;
    TextBox* staffRemark_ = nullptr;
    QList<QPushButton*> commands_;
    int marked_ = -1;
    bool filling_ = false;
    bool finished_ = false;
};
using car = VehicleStaffRegister;

// Opens FORMS\car modally at the work-form position.
void openVehicleStaffRegister(AppContext& ctx);

}  // namespace masterdata

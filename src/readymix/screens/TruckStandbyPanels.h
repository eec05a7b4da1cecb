#pragma once
// The truck standby panels: the waiting list car_standby and the edit panels car_status
// and car_edit. A host window provides the car-number box text100 and the timer
// tmrStandby (both found by name); the ready-mix console's list is car_standby1.
#include <QDateTime>
#include <QWidget>

#include <array>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class ScreenRegistry;
class ProgramRegistry;

namespace ui { class CursorTableModel; }

namespace readymix {

// car_standby ("대기 차량").
class CarStandbyPanel : public QWidget {
    Q_OBJECT
public:
    explicit CarStandbyPanel(AppContext& ctx, QWidget* parent = nullptr);
    ~CarStandbyPanel() override;

    // Opening: the start truck read (tried again without blocking for up to 3 s, then
    // "SQL ERROR "), and the list built.
    void open();
    // The grid's initialisation: today's waiting trucks.
    void buildList();
    // The grid shows area 81 as it stands now.
    void showView();
    // The list's row change: NO1_RECNO and the start-truck box follow the current row.
    void rowChanged();
    // Command9: 350 larger or back.
    void toggleSize();
    // A double-click on Label10 or the count box: the change marked, the host's timer run.
    void markChanged();
    // cmd시작차량정렬.
    void resequence();
    // The right-click: every row of the view in a browse window, then the list again.
    void maintenance();

    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }
    QLineEdit* countBox() const { return count_; }
    QLineEdit* startBox() const { return start_; }
    QPushButton* sizeButton() const { return size_; }
    // True while the start-truck read is still being tried.
    bool reading() const { return reading_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tryStartTruck();
    void showCount();
    void runHostTimer();
    AppContext& ctx_;
    QLabel* title_ = nullptr;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* start_ = nullptr;
    QPushButton* sort_ = nullptr;
    QPushButton* size_ = nullptr;
    QDateTime readUntil_;
    bool reading_ = false;
    bool enlarged_ = false;
};
using car_standby = CarStandbyPanel;

// car_status (queue number and status) and car_edit (also car, driver and trips).
class TruckEditPanel : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Status, Edit };
    TruckEditPanel(AppContext& ctx, Mode mode, QWidget* parent = nullptr);
    // Opening: the row of the host's text100 loaded.
    void load();
    void save();    // "수정저장"
    void cancel();  // "취 소"
    QLineEdit* box(int n) const { return boxes_[size_t(n - 1)]; }  // Text1 .. Text6
    QRadioButton* option(int n) const { return options_[size_t(n - 1)]; }
    int chosenOption() const;

private:
    QString hostCar() const;
    AppContext& ctx_;
    Mode mode_;
    std::array<QLineEdit*, 6> boxes_{};  // car, driver, order, day total, real, added
    std::array<QRadioButton*, 5> options_{};
};
using car_status = TruckEditPanel;
using car_edit = TruckEditPanel;

// Registers standbyupdate (keys::standbyUpdate): the list panel found as car_standby1 on
// the main screen, Text27 of the main screen for an unknown truck.
void registerStandbyUpdate(ProgramRegistry& programs);

}  // namespace readymix

#pragma once
// The vehicle trip screens: the day's trips per vehicle (차량회전현황), one vehicle's
// loads of the day (car_disp1) and the vehicle day list panel car_review that a main
// screen places.
#include "readymix/VehicleStats.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ScreenRegistry;

namespace ui { class CursorTableModel; }

namespace readymix {

// 차량회전현황 ("차량별운행현황"): modal.
class VehicleTripsDialog : public QDialog {
    Q_OBJECT
public:
    explicit VehicleTripsDialog(AppContext& ctx, QWidget* parent = nullptr);
    ~VehicleTripsDialog() override;
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }
    QLineEdit* countBox() const { return count_; }
    // Counts again and rewrites the vehicle count (the grid's double-click).
    void recount();
    // A click on the header 코드 (0) or 기사명 (1): marks it, clears the other.
    void markHeader(int column);
    int markedHeader() const { return marked_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openVehicleForm(bool editing);
    AppContext& ctx_;
    std::unique_ptr<tables::MemoryCursor> rows_;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLabel* caption_ = nullptr;
    int marked_ = -1;
};

// car_disp1 ("차량관리"): one vehicle's loads of the day; modal, on top.
class VehicleLoadsDialog : public QDialog {
    Q_OBJECT
public:
    VehicleLoadsDialog(AppContext& ctx, const QString& cno, QWidget* returnFocus = nullptr, QWidget* parent = nullptr);
    ~VehicleLoadsDialog() override;
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }
    QLineEdit* titleBox() const { return title_; }
    QLineEdit* tripBox() const { return trips_; }
    QLineEdit* totalBox() const { return total_; }
    const VehicleLoads& loads() const { return loads_; }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& ctx_;
    VehicleLoads loads_;
    QPointer<QWidget> returnFocus_;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* trips_ = nullptr;
    QLineEdit* total_ = nullptr;
};

// The vehicle day list panel (car_review). Its host's totals row (Text19, Text21,
// Text22, looked up by name on the panel's window) moves with the panel's size.
class CarReviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit CarReviewPanel(AppContext& ctx, QWidget* parent = nullptr);
    ~CarReviewPanel() override;
    // Grid2.init(): rebuilds the list.
    void init();
    // Command9: enlarges or shrinks the panel by 350.
    void toggleSize();
    // Opens car_disp1 for the current row's vehicle (named: from Text18).
    void openLoads(bool named);
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }
    QLineEdit* countBox() const { return count_; }
    QLineEdit* carBox() const { return car_; }
    QPushButton* sizeButton() const { return size_; }
    // The car number of the grid's current row.
    QString currentCar() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rowChanged();
    void openVehicleForm();
    void placeChildren();
    AppContext& ctx_;
    QLabel* title_ = nullptr;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLabel* carLabel_ = nullptr;
    QLineEdit* car_ = nullptr;
    QPushButton* size_ = nullptr;
    bool enlarged_ = false;
};
using car_review = CarReviewPanel;

// Opens car_disp1 for `cno` through the modal runner; the focus goes back to
// `returnFocus` when binsong is 1.
void openVehicleLoads(AppContext& ctx, const QString& cno, QWidget* returnFocus = nullptr);
// Registers FORM\차량회전현황 and form\car_disp1 (its vehicle: the day list's current row).
void registerTripScreens(ScreenRegistry& registry);

}  // namespace readymix

#pragma once
// The past-day viewer o_chul1 ("지난 출하") with its per-vehicle totals panel _grid_car1.
#include "readymix/PackedGrid.h"
#include "readymix/PastDay.h"

#include <QDate>
#include <QHash>
#include <QWidget>

#include <memory>

class AppContext;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class ScreenRegistry;

namespace ui { class CursorTableModel; struct GridColumn; }

namespace readymix {

class PastDayViewer;

// The grid columns of a resolved packed layout: captions, fields, widths, masks and
// alignments, with the sort tip.
QList<ui::GridColumn> packedColumns(const ResolvedGrid& grid);

// _grid_car: one row per truck and driver of the chosen day with the column totals.
class VehicleTotalsPanel : public QWidget {
    Q_OBJECT
public:
    VehicleTotalsPanel(AppContext& ctx, PastDayViewer& viewer, QWidget* parent);
    ~VehicleTotalsPanel() override;
    // The grid's double-click: reads the period of `day` again and recomputes.
    void reload(const QDate& day);
    // A right-click on a truck number: that truck's day in the viewer's waybill grid.
    void showTruckDay(int row);
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }
    QLineEdit* box(const QString& name) const { return boxes_.value(name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recompute();
    AppContext& ctx_;
    PastDayViewer& viewer_;
    QDate day_;
    std::unique_ptr<tables::MemoryCursor> period_;
    std::unique_ptr<tables::MemoryCursor> rows_;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QHash<QString, QLineEdit*> boxes_;
    QPoint dragFrom_;
};

class PastDayViewer : public QWidget {
    Q_OBJECT
public:
    // Throws tables::Error when the work tables cannot be had (another viewer holds them).
    explicit PastDayViewer(AppContext& ctx, QWidget* parent = nullptr);
    ~PastDayViewer() override;

    // The date box's Valid: reads `day`, unless it is today (refused).
    bool readDay(const QDate& day);
    // The plan row entered: jan recomputed, its waybills loaded by its mode.
    void enterPlan(int row);
    // The view-mode box: 1 전체보기, 2 거래처별, 3 차량현황 (0: the plan's own mode).
    void chooseMode(int position);
    // Lays the waybill grid out (grid_ini of grid '1').
    void layWaybills(const PackedLayout& layout, int count, bool amber);
    void showUnitTotals();
    void tot_yejung();

    QLineEdit* dateBox() const { return date_; }
    QLineEdit* box(const QString& name) const { return boxes_.value(name); }
    QTableView* planGrid() const { return plans_; }
    QTableView* waybillGrid() const { return waybills_; }
    ui::CursorTableModel* planModel() const { return planModel_; }
    ui::CursorTableModel* waybillModel() const { return waybillModel_; }
    QComboBox* modeBox() const { return mode_; }
    VehicleTotalsPanel* vehiclePanel() const { return panel_; }
    const ResolvedGrid& waybillLayout() const { return waybillGrid_; }
    const ResolvedGrid& planLayoutShown() const { return planGrid_; }
    QDate dayRead() const { return day_; }
    // The row colours of the waybill grid: blue rows, amber current (short layouts).
    bool amberRows() const { return amber_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layPlans();
    AppContext& ctx_;
    QDate day_;
    QLineEdit* date_ = nullptr;
    QHash<QString, QLineEdit*> boxes_;
    QTableView* plans_ = nullptr;
    QTableView* waybills_ = nullptr;
    ui::CursorTableModel* planModel_ = nullptr;
    ui::CursorTableModel* waybillModel_ = nullptr;
    QComboBox* mode_ = nullptr;
    VehicleTotalsPanel* panel_ = nullptr;
    ResolvedGrid waybillGrid_;
    ResolvedGrid planGrid_;
    bool amber_ = false;
    bool closed_ = false;
};
using o_chul1 = PastDayViewer;


// Opens o_chul1 (modeless, under Ochul1_name); a second viewer gets the clear error.
void openPastDayViewer(AppContext& ctx);
// Registers o_chul1.
void registerPastDayViewer(ScreenRegistry& registry);

}  // namespace readymix

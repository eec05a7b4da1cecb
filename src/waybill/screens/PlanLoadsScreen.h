#pragma once
// The vehicle-load list car_disp: the loads of plan `yyecode` in a grid whose
// cells correct the stored waybills, with the recount and the range reissue.
#include "waybill/PlanLoads.h"

#include <QDialog>
#include <QHash>

class AppContext;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class ScreenRegistry;

namespace ui { class CursorTableModel; }

namespace waybill {

// The instance name the list is opened under.
inline const QString kLoadsInstance = QStringLiteral("CDIS_name");

class PlanLoadsDialog : public QDialog {
    Q_OBJECT

public:
    explicit PlanLoadsDialog(AppContext& ctx, QWidget* parent = nullptr);
    ~PlanLoadsDialog() override;

    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }
    // Header and footer boxes by caption: 예정코드, 거래처코드, ..., 총합계:, 총:
    QLineEdit* box(const QString& caption) const { return boxes_.value(caption); }
    QLineEdit* fromBox() const { return from_; }
    QLineEdit* toBox() const { return to_; }
    QPushButton* exitButton() const { return exit_; }
    QPushButton* recountButton() const { return recount_; }
    QPushButton* reissueButton() const { return reissue_; }
    QCheckBox* sortBox() const { return sort_; }
    const PlanLoads& loads() const { return loads_; }

    // A value typed into a cell, as the cell editor hands it over: checked, then
    // stored. False when it was refused and the cell kept its value.
    bool commitCell(int row, int column, const QString& typed);
    // The carrier pick of column 10 for the current row.
    void pickCarrier();
    // The close steps, once, whichever way the window closes.
    void finish();

    // Re-reads the list and keeps the current waybill (after another screen moved a load).
    void refresh() { redraw(currentCono()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void redraw(int cono = 0);
    void showRow(int row);
    int currentCono() const;
    bool storeEdited(tables::Cursor& record, int field, const QVariant& old);
    void afterLoadEdit(int cono);
    void runRecount();
    void runReissue();

    AppContext& ctx_;
    PlanLoads loads_;
    bool finished_ = false;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QHash<QString, QLineEdit*> boxes_;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* recount_ = nullptr;
    QPushButton* reissue_ = nullptr;
    QCheckBox* sort_ = nullptr;
};
using car_disp = PlanLoadsDialog;

// Opens the list through the modal runner under CDIS_name and returns when it closes.
void openPlanLoadsScreen(AppContext& ctx);
// Registers FORM\car_disp.
void registerPlanLoadsScreen(ScreenRegistry& registry);
// keys::planLoadsRefresh: re-reads the open list (CDIS_name), if any.
void registerPlanLoadsRefresh(ProgramRegistry& registry);

}  // namespace waybill

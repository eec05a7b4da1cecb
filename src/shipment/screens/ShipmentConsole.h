#pragma once
// The shipment console, form RODOD "출하관리메인화면": the working date, the day
// totals, the page frame pf1 with its five pages (the plan list on page 1), the
// area of the issue panel, the message line Text27 and the refresh timer. While
// open it is the context's main screen (ctx.rodod).
#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "shipment/DayTotals.h"
#include "shipment/PlanList.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace ui { class CursorTableModel; }
namespace masterdata { class StartDateContainer; }

namespace shipment {

class ShipmentConsole : public QDialog, public MainScreen {
    Q_OBJECT
public:
    // Pages of pf1, numbered as the tabs.
    enum Page { PlanPage = 1, EntryPage, WaybillPage, ManualPage, DisplayPage };
    // The plan list's columns, as planListColumns() orders them.
    enum Column { ColNo, ColClient, ColSite, ColCode, ColProduct, ColPlanned, ColShipped, ColRemainder, ColTrips,
                  ColTemperature, ColRemarks };
    static constexpr int kRefreshMs = 120000;

    explicit ShipmentConsole(AppContext& ctx, QWidget* parent = nullptr);
    ~ShipmentConsole() override;
    AppContext& context() const { return ctx_; }

    // The page containers (1-5) and the area the issue panel goes into.
    QWidget* page(int n) const;
    QWidget* issuePanelArea() const { return issueArea_; }
    // Beside the page frame: the three summary lists, and the vehicle frame with its boxes.
    QWidget* summaryArea() const { return summaryArea_; }
    QWidget* vehicleArea() const { return vehicleArea_; }
    QTabWidget* pageFrame() const { return pf1_; }

    // Chooses a page as a tab click does.
    void choosePage(int n);
    int currentPage() const;
    // The page flags 예정관리, 예정등록, 송장관리, 송장수동발행, 지정사항 (index 1-5).
    bool pageFlag(int n) const { return n >= 1 && n <= 5 && flags_[n - 1]; }

    QTimer* refreshTimer() const { return timer_; }
    // A turn of the refresh timer; does nothing until the refresh is set.
    std::function<void()> refreshTurn;
    // The status, deletion and carry-over group of a plan (right-click on "No").
    std::function<void()> statusGroup;

    // The function-key dispatcher key_chk; a key alone takes the mode "입력".
    void key_chk(int key, const QString& mode = QStringLiteral("입력"));
    // Sends the first three rows of the unit-1 queue to its panel while that link is on.
    void data_send();

    QTableView* planGrid() const { return grid_; }
    ui::CursorTableModel* planModel() const { return model_; }
    // The last selection's values, which the issue panel shows.
    const IssueSelection& selection() const { return selection_; }
    const IssuePanelSettings& panelSettings() const { return panel_; }
    const DayTotals& totals() const { return totals_; }
    QLineEdit* totalBox(int n) const;  // Text1 - Text4
    QLineEdit* text5() const { return text5_; }
    QLabel* dateNotice() const { return dateNotice_; }
    QCalendarWidget* calendar() const { return calendar_; }
    // The console's readings Text88 and Text99, as the links give them.
    void setReadings(const Decimal& tonnes, const Decimal& degrees);
    // The plan list's cursor was moved by a page: the list shows it and selects it.
    void moveToCurrentPlan();
    // After every day redraw (the vehicle day list follows it).
    std::function<void()> dayRedrawn;

    // Cell and header actions of the plan list, on its current row.
    void cellRightClicked(int column);
    void cellClicked(int column);
    void cellKey(int column, int key);
    void headerDoubleClicked(int column);
    void headerRightClicked(int column);
    // The selection on the current row (runs on every move of the current cell).
    void selectCurrent();

    // Methods of the batch-panel console that this console carries and that do
    // nothing here: the standby-vehicle setting (the plan list's double-clicks call
    // it), and the manual print and deletion of a production-order row of a unit.
    void 생산대기차량설정() {}
    void 수동발행(int /*unit*/, int /*position*/) {}
    void 입력삭제(int /*unit*/, int /*position*/) {}

    // MainScreen
    void tot_yejung() override;
    void 그리드_ini() override;
    void setEnabled(bool enabled) override { QDialog::setEnabled(enabled); }
    QString Text88() const override;
    QString Text99() const override;
    void setText27(const QString& text) override;
    QString Text27() const override;

signals:
    // A plan was chosen: the issue panel shows its values.
    void planSelected(const shipment::IssueSelection& selection);
    // The kind-dependent captions and masks of the issue panel were applied.
    void panelSettingsApplied(const shipment::IssuePanelSettings& settings);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPlanPage(QWidget* host);
    void showList();
    void showTotals();
    void openManaged(const QString& screen, bool lookCode);
    void openLoads();
    void closing();
    std::optional<PlanKey> currentKey() const;
    // Makes the plan of `key` current again (the first plan when it is gone) and selects it.
    void restoreCurrent(const std::optional<PlanKey>& key);
    void dateChanged();
    void showWorkingDate();

    AppContext& ctx_;
    QTabWidget* pf1_ = nullptr;
    QWidget* pages_[5] = {};
    QWidget* issueArea_ = nullptr;
    masterdata::StartDateContainer* date_ = nullptr;
    QLabel* clock_ = nullptr;
    QLineEdit* totals_boxes_[4] = {};
    QLabel* shippedLabel_ = nullptr;
    QLineEdit* text27_ = nullptr;
    QLineEdit* text88_ = nullptr;
    QLineEdit* text99_ = nullptr;
    QWidget* readings_ = nullptr;
    QLineEdit* text5_ = nullptr;
    QLabel* dateNotice_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QWidget* summaryArea_ = nullptr;
    QWidget* vehicleArea_ = nullptr;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QTimer* timer_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    bool flags_[5] = {true, false, false, false, false};
    IssueSelection selection_;
    IssuePanelSettings panel_;
    DayTotals totals_;
    int lastColumn_ = -1;
    bool rebuilding_ = false;
    bool closed_ = false;
};

}  // namespace shipment

// The form's own name.
using RODOD = shipment::ShipmentConsole;

namespace shipment {
// Opens the console as a modal window (FORMS\rodod) through the context's runner.
void openShipmentConsole(AppContext& ctx);
// Places the console at (vleft, vtop), fitted to the screen it opens on.
void placeConsole(ShipmentConsole& console);
}  // namespace shipment

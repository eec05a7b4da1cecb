#pragma once
// The status screen NOLO ("아스콘 현황"): the day's plan list Grid3 with its plan-entry
// panel, the waybill list Grid1 of the selected plan, the day's totals, the vehicle
// panel CAR_REVIEW1 and the two-minute refresh TmrYejung. While open it is the
// context's main screen (ctx.rodod).
#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "status/StatusDay.h"
#include "status/StatusEntry.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;
class QTimer;

namespace masterdata { class TextBox; }
namespace readymix { class CarReviewPanel; }
namespace ui { class CursorTableModel; }

namespace status {

class PlanListModel;

class StatusScreen : public QDialog, public MainScreen {
    Q_OBJECT
public:
    // Grid3's columns in the order shown.
    enum Column { ColNo, ColClientCode, ColClient, ColSiteCode, ColSite, ColProductCode, ColProduct, ColYe, ColCh, ColJan,
                  ColNuge, ColFirst, ColLast, ColRemark, ColumnCount };

    // `runTimer` false leaves TmrYejung stopped (tests call tick()).
    explicit StatusScreen(AppContext& ctx, bool runTimer = true, QWidget* parent = nullptr);
    ~StatusScreen() override;

    QTableView* planGrid() const { return grid3_; }
    QTableView* waybillGrid() const { return grid1_; }
    readymix::CarReviewPanel* vehiclePanel() const { return panel_; }
    QLineEdit* box(const QString& name) const;   // Text1 ... Text22, txtWorkDate
    masterdata::TextBox* entryBox(const QString& name) const;
    QCheckBox* modifyBox() const { return modify_; }
    QPushButton* button(const QString& name) const;
    QTimer* timer() const { return timer_; }
    const DayFigures& figures() const { return figures_; }
    StatusEntry& entry() { return entry_; }

    // ---- MainScreen
    void tot_yejung() override;
    void 그리드_ini() override;
    void setEnabled(bool enabled) override { QDialog::setEnabled(enabled); }
    QString Text88() const override { return {}; }
    QString Text99() const override { return {}; }
    void setText27(const QString& text) override;
    QString Text27() const override;
    void refreshVehiclePanel() override;

    // ---- the screen's operations, as its controls run them
    void 거래처별출하현황(bool reread = true);
    TickOutcome tick();
    void stepDay(int days);          // Command8 (-1), Command7 (+1)
    void workDateLeft();             // txtWorkDate left
    void planMoved();                // Grid3 to another row or column
    void cellEnter(int column);      // Enter in a 거 래 처 / 현 장 명 cell
    void productCellRightClicked();  // 규격명 cell
    void remarkLeft(const QString& text);
    void headerDoubleClicked(int column);
    void quit();                     // Command12

    // ---- the plan-entry panel
    void nameBoxEntered();
    void nameBoxLeft();
    void clientSearch();             // Enter in 거래처명
    void siteSearch();               // Enter in 현장명
    void productPick(bool byName);
    void quantityLeft();
    void modeBoxClicked();
    void registerClicked();          // Command3
    void modifyClicked();            // Command4
    void deleteClicked();            // Command2
    void readClicked();              // Command1

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTop();
    void buildLists();
    void buildTotals();
    void buildEntry();
    void letGoPlans();
    void redrawPlans(bool focus);
    void commitOpenEdit();
    void bindPlans();
    void showFigures();
    void boxesToScreen();
    void screenToBoxes();
    void loadDay(const QDate& day, bool fromBox);
    int shownNumber() const;
    QLineEdit* readOnly(const QString& name, QWidget* parent);

    AppContext& ctx_;
    QTableView* grid3_ = nullptr;
    QTableView* grid1_ = nullptr;
    PlanListModel* planModel_ = nullptr;
    ui::CursorTableModel* waybillModel_ = nullptr;
    readymix::CarReviewPanel* panel_ = nullptr;
    QMap<QString, QLineEdit*> boxes_;
    QMap<QString, masterdata::TextBox*> entryBoxes_;
    QMap<QString, QPushButton*> buttons_;
    QCheckBox* modify_ = nullptr;
    QLabel* clock_ = nullptr;
    QTimer* timer_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    DayFigures figures_;
    StatusEntry entry_;
    bool selecting_ = false;
    bool closing_ = false;
    int lastColumn_ = 0;
    bool codesShown_ = false;
    bool remarkTyped_ = false;  // the 비고 cell being left was typed into
};

// Opens the status screen as the frame's modal main screen (FORM\nolo).
void openStatusScreen(AppContext& ctx);
// Registers FORM\nolo and the review screen o_nolo.
void registerStatusScreens(ScreenRegistry& screens);

}  // namespace status

using NOLO = status::StatusScreen;

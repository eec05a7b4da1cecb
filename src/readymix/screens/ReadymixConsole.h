#pragma once
// The ready-mix console, form RCHUL "레미콘 출하관리": the day's plan grid Grid3, the
// production-order input rows and lists of mixer units 1 and 2, the buttons and switches,
// the plant settings boxes and the totals strip. While open it is the context's main
// screen (ctx.rodod) and the host of the batch-panel link.
#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "readymix/Console.h"
#include "readymix/DayPlanEntry.h"
#include "readymix/OrderEntry.h"
#include "readymix/PanelLink.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QModelIndex;
class QHBoxLayout;
class QVBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace tables { class MemoryCursor; }
namespace ui { class CursorTableModel; }

namespace readymix {

class OrderEntryPanel;
class PlanEntryPanel;
class QueueMovePanel;

class ReadymixConsole : public QDialog, public MainScreen, public PanelHost, public PlanPanelHost,
                        public OrderPanelHost {
    Q_OBJECT
public:
    // Grid3's columns in the order shown.
    enum Column { ColNo, ColClientCode, ColClient, ColSiteCode, ColSite, ColMixCode, ColSpec, ColYe, ColCh, ColJan,
                  ColNuge, ColLast, ColInterval, ColKm, ColCement, ColAggregate, ColRemarks, ColumnCount };

    // One unit's input row.
    struct Row {
        int unit = 1;
        QLineEdit *plan = nullptr, *sno = nullptr, *spec = nullptr, *print = nullptr, *prod = nullptr,
                  *car = nullptr, *driver = nullptr, *time = nullptr, *site = nullptr, *mark = nullptr,
                  *mnum = nullptr, *mname = nullptr, *mm3 = nullptr, *msg = nullptr;
        QComboBox* ratio = nullptr;
        Decimal base;       // production m3 before the mortar is taken off
        int editSlot = 0;   // the slot a list modify loaded
    };

    // Ports given here are used instead of opening the settings' ports (tests).
    explicit ReadymixConsole(AppContext& ctx, std::array<PanelPort*, 2> ports = {}, bool runTimers = true,
                             QWidget* parent = nullptr);
    ~ReadymixConsole() override;

    PanelLink& link() { return *link_; }
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* planModel() const { return model_; }
    Row& row(int unit) { return rows_[unit == 2 ? 1 : 0]; }
    QTableView* list(int unit) const { return lists_[unit == 2 ? 1 : 0]; }
    const ConsoleTotals& totals() const { return totals_; }

    // ---- plan grid
    void selectCurrent();
    void cellDoubleClicked(int column);
    void cellKey(int column, int key);
    void headerClicked(int column);
    void cellRightClicked(int column);
    // The layout of `work` (0 plan entry, 1 view).
    void applyLayout();
    void key_chk(int key);

    // ---- input rows
    void fillRow(Row& r, const PlanRow& plan, bool withNumber);
    void clearRow(int unit);  // bp1생산입력초기화 / bp2생산입력초기화
    void planLeft(int unit);
    void carEntered(int unit);
    void carLeft(int unit);
    void timeEntered(int unit);
    void handOver(int unit);
    void ratioChosen(int unit, const QString& digit);
    void mortarLeft(int unit);

    // ---- lists
    void modify(int unit, int line);
    void deleteKey(int unit);
    void listDoubleClicked(int unit);

    // ---- buttons
    void waybillList(bool older);
    void adHocIssue();
    void deleteSelectedPlan();
    void setStatus(int status);
    void togglePrinting();
    void toggleLink(int unit);
    void planEntrySwitch();
    void showRenumber();
    void renumberLeft();
    void openByName(const QString& name);
    void quit(bool withIcon);

    // MainScreen
    void tot_yejung() override;
    void 그리드_ini() override;
    void setEnabled(bool enabled) override { QDialog::setEnabled(enabled); }
    QString Text88() const override { return QStringLiteral("0"); }
    QString Text99() const override { return QStringLiteral("0"); }
    void setText27(const QString& text) override;
    QString Text27() const override;

    // PanelHost
    void setText33(const QString& text) override;
    void setText34(const QString& text) override;
    void list1_disp() override { showList(1); }
    void list2_disp() override { showList(2); }
    int chosenLine(int unit) const override;
    void focusSiteBox(int unit) override;

    // ---- the hidden queue-move panel b_change1 and the hidden 물차 현황 (Command6)
    QueueMovePanel* queueMovePanel() const { return bChange1_; }
    // The panel's _exe: Command1 moves, Command2 deletes, Command3 cancels; each then
    // hides the panel and returns the focus to the plan grid.
    void _exe(const QString& button);
    // The plan-entry panel Yej_input1 and what it asks of the console.
    PlanEntryPanel* planPanel() const { return planPanel_; }
    void refreshPlanGrid() override;
    void endPlanWork() override;
    // The order-entry panel chul_input1 (hidden; the queue edits address it) and its host members.
    OrderEntryPanel* orderPanel() const { return orderPanel_; }
    void setOrderMessage(const QString& text) override { setText27(text); }
    void refreshQueues() override;
    void focusPlanGrid(int column) override;
    void setStatusCaption(int unit, const QString& text) override;
    void sendOrders(int unit) override;
    tables::Cursor* c_result() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    void buildTop(QVBoxLayout* root);
    void buildGrid(QHBoxLayout* middle);
    void buildSide(QHBoxLayout* middle);
    void buildRows(QVBoxLayout* root);
    QLineEdit* box(const QString& name, QWidget* parent, int width = 0);
    void showList(int unit);
    void showTotals();
    void openPorts(std::array<PanelPort*, 2> given);
    void showLinkControls();
    bool issueMode() const;
    void skipCodeCell(const QModelIndex& current, const QModelIndex& previous);
    void openPick(const QString& screen, int head, const QString& search, bool editing = false);
    void writeSetting(QLineEdit* box);
    void boxFocus(QLineEdit* box, bool in);
    void focusClient();
    Row* rowOf(QObject* watched, QLineEdit* Row::*member);
    void storeCell(int column, const QVariant& old);

    AppContext& ctx_;
    std::unique_ptr<PanelLink> link_;
    std::array<std::unique_ptr<PanelPort>, 2> ownPorts_;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    std::array<Row, 2> rows_;
    std::array<QTableView*, 2> lists_{};
    std::array<ui::CursorTableModel*, 2> listModels_{};
    std::array<std::unique_ptr<tables::MemoryCursor>, 2> listRows_;
    std::array<QLineEdit*, 5> totalBoxes_{};
    QLineEdit* text27_ = nullptr;
    QLineEdit* text18_ = nullptr;
    QLabel* clock_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QPushButton* printSwitch_ = nullptr;
    std::array<QPushButton*, 2> linkSwitches_{};
    std::array<QLabel*, 2> linkLabels_{};
    QLabel* label30_ = nullptr;
    QLabel* batch2Label_ = nullptr;
    QLineEdit* batch2_ = nullptr;
    QCheckBox* check4_ = nullptr;
    QList<QLineEdit*> settings_;
    ConsoleTotals totals_;
    bool selecting_ = false;
    bool closed_ = false;
    void buildHiddenPanels();
    QueueMovePanel* bChange1_ = nullptr;
    PlanEntryPanel* planPanel_ = nullptr;
    OrderEntryPanel* orderPanel_ = nullptr;
    std::unique_ptr<tables::MemoryCursor> dayVehicles_;
};

// Opens the console as a modal window (FORM\RCHUL) through the context's runner.
void openReadymixConsole(AppContext& ctx);
void registerReadymixScreens(ScreenRegistry& screens);

}  // namespace readymix

using RCHUL = readymix::ReadymixConsole;

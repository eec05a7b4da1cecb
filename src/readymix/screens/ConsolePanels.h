#pragma once
// Three small panels of the ready-mix screens: the queue-move panel b_change, the
// waybill grid panel _grid_ini and the delivery-order list 주문.
#include "readymix/PackedGrid.h"

#include <QString>
#include <QWidget>

#include <functional>

class AppContext;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tables { class Cursor; }
namespace ui { class CursorTableModel; }

namespace readymix {

// b_change: "<old>번을" [new] "으로" 옮기기 / 삭제 / 취  소. Each button hands its own
// name (Command1, Command2, Command3) to the host's _exe.
class QueueMovePanel : public QWidget {
    Q_OBJECT
public:
    using Exe = std::function<void(const QString& button)>;
    QueueMovePanel(Exe exe, QWidget* parent = nullptr);

    // The host's Text2: the old position followed by 번을.
    void setOldPosition(int position);
    // The leading number of Text2 (0 for "0번을").
    int oldPosition() const;
    // The first two characters of Combo1 as a number.
    int newPosition() const;
    QLineEdit* text2() const { return text2_; }
    QComboBox* combo() const { return combo_; }
    QPushButton* button(const QString& name) const;
    bool lastKey() const { return lastKey_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Exe exe_;
    QLineEdit* text2_ = nullptr;
    QComboBox* combo_ = nullptr;
    QPushButton* move_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool lastKey_ = false;  // _lastkey_chk: an arrow key was pressed
};
using b_change = QueueMovePanel;

// _grid_ini: a grid laid out from packed layout strings over a day's waybills (area 30
// IM_SONG1), in the past-day viewer's full waybill layout.
class WaybillGridPanel : public QWidget {
    Q_OBJECT
public:
    WaybillGridPanel(AppContext& ctx, QWidget* parent = nullptr);
    ~WaybillGridPanel() override;
    // grid_ini: Grid<gridNo> laid out over `source`; the panel 6 wider than the grid, at
    // xPoint or centred in 1014 (never below 0), the grid 3 inside it.
    void grid_ini(int gridNo, tables::Cursor* source, int count, const PackedLayout& layout, int xPoint);
    // The start of Grid1: area 30 in the full layout, the last row current.
    void start();
    // A click on the 송장No header: that column marked, rows by waybill number.
    void headerClicked(int column);
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }
    const ResolvedGrid& layout() const { return resolved_; }

private:
    AppContext& ctx_;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    ResolvedGrid resolved_;
};
using _grid_ini = WaybillGridPanel;
// The full layout as the panel lays it: captions show their fields, the first reads 송장No.
PackedLayout waybillPanelLayout();

// The delivery order handed to the plan-entry panel (ii_scode, ii_date, ii_seq,
// ttasul_cd, ttasul_nm).
struct DeliveryOrder {
    QString scode;
    QString date;
    int seq = 0;
    QString tasulCode;
    QString tasulName;
};

// 주문: the delivery orders of a cursor the host prepares (jumun); 등록 hands the current
// one on, writes its pour name into yej_input1.Text43 and focuses yej_input1.Command2.
class OrderListPanel : public QWidget {
    Q_OBJECT
public:
    using Chosen = std::function<void(const DeliveryOrder&)>;
    OrderListPanel(Chosen chosen, QWidget* parent = nullptr);
    ~OrderListPanel() override;
    void setOrders(tables::Cursor* jumun);
    void registerOrder();  // "등   록"
    void cancel();         // "취   소"
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }

private:
    void focusPlanPanel();
    Chosen chosen_;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
};
using 주문 = OrderListPanel;

}  // namespace readymix

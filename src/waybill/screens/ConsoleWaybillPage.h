#pragma once
// Page 3 of the shipment console, "송장관리": the day's waybills in Grid1, the
// edit boxes of the selected waybill, the filter boxes, the correction and the
// delete, restore and reissue buttons and keys.
#include "context/AppContext.h"
#include "waybill/ConsoleWaybillList.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ui { class CursorTableModel; }

namespace waybill {

class WaybillListModel;

class ConsoleWaybillPage : public QWidget {
    Q_OBJECT
public:
    explicit ConsoleWaybillPage(AppContext& ctx, QWidget* parent = nullptr);

    // grid1_ini: fills the list, shows its last row and puts the focus into it.
    void grid1_ini();
    // del_input of the page: 7 delete, 22 restore, -2 reissue.
    void del_input(int nKey);
    // The correction (button "수정").
    void correct();

    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const;
    QLineEdit* box(const QString& name) const;
    QCheckBox* check3() const { return check3_; }
    QCheckBox* check4() const { return check4_; }
    QPushButton* button(const QString& name) const;
    // The header marked red, as a column index (-1 none).
    int markedColumn() const;
    WaybillBoxes boxes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList();
    void showRow();
    void setBoxes(const WaybillBoxes& b);
    void headerClicked(int section);
    void boxEntered(const QString& name);

    AppContext& ctx_;
    QTableView* grid_ = nullptr;
    WaybillListModel* model_ = nullptr;
    QCheckBox* check3_ = nullptr;
    QCheckBox* check4_ = nullptr;
};

// Registers the page's opener under the console's page 3 (it runs while the
// console is built and puts the page into its container).
void registerConsoleWaybillPage(AppContext& ctx);

}  // namespace waybill

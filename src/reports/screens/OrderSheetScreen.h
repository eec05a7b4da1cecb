#pragma once
// The twin order-sheet screens 관수주문서 and 민수주문서 ("거래처관리"): one client's
// orders in Grid1, picks into a row, new order, deletion, the searches by number and
// by text, and the exit that hands the chosen order to the plan-entry panel. The work
// is in reports/OrderSheet.h.
#include "reports/OrderSheet.h"

#include <QDialog>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ScreenRegistry;

namespace ui { class CursorTableModel; }

namespace reports {

class OrderSheetScreen : public QDialog {
    Q_OBJECT

public:
    OrderSheetScreen(AppContext& ctx, OrderBook book, QWidget* parent = nullptr);

    // The opening steps: the view read afresh, the list of im_ger's client, the row of
    // LOOK_CODE current. False (the operator told) when the view could not be read.
    bool load();

    // The control of a system name (Grid1, Text1, Text2, Command1-3, Label4, ...), or null.
    QWidget* control(const QString& name) const;
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }
    bool left() const { return left_; }

    // The exit step (Command1, Esc, Enter in columns 2 and 4).
    void leave();
    void newOrder();     // Command3
    void deleteOrder();  // Command2
    // A double-click on a cell of column `column` (1-8) of the current row.
    void pickCell(int column);
    // Leaving Text1; Enter in Text2.
    void searchNumber();
    void searchText();
    // Takes the list narrowing off the view when the screen did not leave by its exit.
    void finish();

protected:
    void reject() override;  // Esc
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void tell(const QString& text, const QString& title = {});

    AppContext& ctx_;
    OrderBook book_;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QString lastNumber_;  // Text1's value as last accepted
    bool searching_ = false;
    bool left_ = false;
};

// Opens the screen modally through the context's runner; on closing the form in
// form_chk is enabled again.
void openOrderSheet(AppContext& ctx, OrderBook book);

// FORM\관수주문서, FORM\민수주문서.
void registerOrderSheetScreens(ScreenRegistry& registry);

}  // namespace reports

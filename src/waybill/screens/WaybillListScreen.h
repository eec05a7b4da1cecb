#pragma once
// The waybill management list "송장관리": the working date's waybills of the screen's
// kind, with delete, restore, reissue, corrected issue and the returned-load reason.
#include "waybill/WaybillList.h"

#include <QDialog>

class AppContext;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class ScreenRegistry;

namespace ui { class CursorTableModel; }

namespace waybill {

class WaybillListScreen : public QDialog {
    Q_OBJECT

public:
    explicit WaybillListScreen(AppContext& ctx, QWidget* parent = nullptr);

    WaybillList& list() { return list_; }
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }
    QToolButton* quitButton() const { return quit_; }
    QPushButton* button(const QString& caption) const;
    QPushButton* showDeletedSwitch() const { return showDeleted_; }
    QFrame* reasonPanel() const { return reasonPanel_; }
    QLineEdit* reasonBox() const { return reason_; }

    // Redraws the grid on the list's rows with the cursor in the first column.
    void redraw();
    // Runs del_input with the key code and redraws.
    void act(int key, const QString& reason = {});
    void openReasonPanel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void headerClicked(int column);
    void confirmReason();
    void cancelReason();
    void quit();

    AppContext& ctx_;
    WaybillList list_;
    bool closing_ = false;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QToolButton* quit_ = nullptr;
    QPushButton* returnButton_ = nullptr;
    QPushButton* correctButton_ = nullptr;
    QPushButton* showDeleted_ = nullptr;
    QFrame* reasonPanel_ = nullptr;
    QLineEdit* reason_ = nullptr;
};
using 송장관리 = WaybillListScreen;
using sujung = WaybillListScreen;

// Opens the list modally under Sujung_name.
void openWaybillList(AppContext& ctx);
void registerWaybillListScreens(ScreenRegistry& registry);

}  // namespace waybill

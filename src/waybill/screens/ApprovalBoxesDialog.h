#pragma once
// 결재난대화상자: edits the current report's approval boxes (count and titles); a
// right click opens the report's layout PRINT\<finame> in the layout editor.
#include <QDialog>
#include <QList>

class AppContext;
class QLineEdit;
class QPushButton;

namespace waybill {

class ApprovalBoxesDialog : public QDialog {
    Q_OBJECT

public:
    // Runs gul, so that the report has its row and that row is current.
    explicit ApprovalBoxesDialog(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* titleBox(int i) const { return titles_.value(i - 1); }  // 1-7
    QLineEdit* countBox() const { return count_; }
    QPushButton* doneButton() const { return done_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void countLeft();

    AppContext& ctx_;
    bool closing_ = false;
    QList<QLineEdit*> titles_;
    QLineEdit* count_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
using 결재난대화상자 = ApprovalBoxesDialog;

// Runs the dialog through the modal runner under its name.
void openApprovalBoxes(AppContext& ctx);

}  // namespace waybill

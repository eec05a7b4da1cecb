#pragma once
// Page 2 of the console, "예정등록": the boxes of a plan and the buttons that
// register a new plan or store the change of a loaded one.
#include "context/AppContext.h"
#include "shipment/PlanEntry.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace shipment {

class PlanEntryPage : public QWidget {
    Q_OBJECT
public:
    explicit PlanEntryPage(AppContext& ctx, QWidget* parent = nullptr);

    PlanEntry& entry() { return page_; }
    // Boxes to the page's data and back.
    void showForm();
    void takeForm();
    // The plan list's selection while the check box is ticked.
    void planListSelected();

    QLineEdit* number = nullptr;  // 예정번호
    QLineEdit* 거래처코드 = nullptr;
    QLineEdit* 거래처명 = nullptr;
    QLineEdit* 현장코드 = nullptr;
    QLineEdit* 현장명 = nullptr;
    QLineEdit* 규격코드 = nullptr;
    QLineEdit* 규격명 = nullptr;
    QLineEdit* 예정량 = nullptr;
    QLineEdit* 비고 = nullptr;
    QLineEdit* 출하량 = nullptr;
    QLineEdit* 잔량 = nullptr;
    QLineEdit* 대수 = nullptr;
    QLineEdit* 온도 = nullptr;
    QCheckBox* 예정수정 = nullptr;
    QPushButton* registerButton = nullptr;
    QPushButton* modifyButton = nullptr;

signals:
    // A registration or modification was stored (the console may redraw its list).
    void stored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const std::function<void()>& step);
    AppContext& ctx_;
    PlanEntry page_;
};

}  // namespace shipment

#pragma once
// Page 2 of the console, "예정등록": the boxes of a plan and the buttons that
// register a new plan or store the change of a loaded one.
#include "context/AppContext.h"
#include "shipment/PlanEntry.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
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
    // Enter in the plan-number box moved the plan list's current row.
    void planMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const std::function<void()>& step);
    AppContext& ctx_;
    PlanEntry page_;
};

// The status group beside the plan list: the carry-over date box Text11 and the
// six buttons of Commandgroup2. Each acts on the plan list's current plan.
class PlanStatusGroup : public QWidget {
    Q_OBJECT
public:
    explicit PlanStatusGroup(AppContext& ctx, QWidget* parent = nullptr);

    // The plan list's right-click on a plan number: `work` 1, the group shown.
    void open();

    QLabel* Label54 = nullptr;
    QLineEdit* Text11 = nullptr;
    QList<QPushButton*> Commandgroup2;  // 완료, 대기, 시작, 취소, 예정삭제, 예정이월

    // The day totals' redraw (after a deletion).
    std::function<void()> redraw;
    // After a button: the plan number whose list is to be selected and shown again.
    std::function<void(int number)> done;
    // After a deletion: the deleted plan, whose (now empty) loads list is shown.
    std::function<void(const PlanKey& plan)> deleted;

private:
    void finish(int number);
    AppContext& ctx_;
};

}  // namespace shipment

#pragma once
// The plan-entry panel yej_input, placed as Yej_input1 on the ready-mix console: boxes
// Text1 … Text45 and txtHonhwa by those names (the pick forms and the order sheets write
// into them by name), the buttons Command2 "등록", Command3 "예정삭제", Command4 "취소"
// and the cover Shape1. What the boxes and buttons do is readymix/DayPlanEntry.
#include "context/AppContext.h"
#include "readymix/DayPlanEntry.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace readymix {

class PlanEntryPanel : public QWidget {
    Q_OBJECT
public:
    // `hostForm` is the form the picks write back to (form_chk).
    PlanEntryPanel(AppContext& ctx, PlanPanelHost& host, QWidget* hostForm, QWidget* parent = nullptr);

    QLineEdit* box(const QString& name) const;
    QPushButton* button(const QString& name) const;
    bool covered() const { return covered_; }

    // The boxes as values, and written back.
    PlanBoxes boxes() const;
    void show(const PlanBoxes& b);

    // The host shows the panel with the focus in the number box.
    void open();

    // Handlers (the boxes' and buttons' events call them).
    void numberEntered();
    void numberLeft();
    void pickClientOrSite(QLineEdit* box);
    void specLeft();
    void quantityLeft();
    // The hidden material boxes' picks: Text22 aggregate, Text23 cement, txtHonhwa admixture.
    void pickMaterial(QLineEdit* box);
    void registerClicked();
    void deleteClicked();
    void cancelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addBox(const QString& name, int maxLength = 0);
    void setCover(bool front);

    AppContext& ctx_;
    PlanPanelHost& host_;
    QWidget* hostForm_;
    QWidget* shape1_ = nullptr;
    bool covered_ = false;
    bool busy_ = false;  // a handler with a question open
};

}  // namespace readymix

using yej_input = readymix::PlanEntryPanel;

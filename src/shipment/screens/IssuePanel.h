#pragma once
// The issue panel beside the console's page frame: the plan fields, the car, the
// weights, the temperature and the time of the next load, the readings of the scale
// and the thermometer, the message line, the print switch and the link switches.
// Its boxes run the steps of shipment::IssuePanelControl; the panel also owns the
// console's four serial links.
#include "shipment/DeviceLinks.h"
#include "shipment/IssuePanelModel.h"
#include "shipment/PlanList.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace shell { class ErrorGuard; }

namespace shipment {

// The panel's own reading boxes; the console's are Text88 and Text99.
inline const QString kPanelScaleBox = QStringLiteral("panelText88");
inline const QString kPanelThermometerBox = QStringLiteral("panelText99");

class IssuePanel : public QWidget {
    Q_OBJECT

public:
    explicit IssuePanel(AppContext& ctx, QWidget* parent = nullptr);
    ~IssuePanel() override;

    // The console opens: the panel's starting values, 송장인쇄 1, both link switches
    // unticked, the ports opened (failures go to `guard`, else to the run's guard).
    void openConsole(shell::ErrorGuard* guard = nullptr);
    // The console closes: the ports close.
    void closeConsole();

    // The plan list's selection and its kind-dependent settings.
    void selectPlan(tables::Cursor& plans);
    void applySettings(const IssuePanelSettings& settings);
    // A vehicle chosen in the console's vehicle list.
    void takeVehicle(const tables::Cursor& car);

    IssuePanelControl& control() { return control_; }
    DeviceLinks& links() { return *links_; }
    // Shows the model again in the boxes, except in a box the operator is in or has
    // typed in (unless it is `own`, the box whose step changed the model).
    void refresh(QLineEdit* own = nullptr, bool all = false);
    // Shows the readings, the message line and the thermometer text only.
    void showReadings();

    QLineEdit* box(const QString& name) const;
    QCheckBox* Check1() const { return check1_; }
    QCheckBox* Check2() const { return check2_; }
    QRadioButton* Optiongroup3() const { return print_; }
    QPushButton* Command17() const { return command17_; }
    QPushButton* Command12() const { return command12_; }

signals:
    // An issue ran to its question (whatever the answer): the plan noted before it.
    void issueDone(int planNumber, shipment::IssueOutcome outcome);
    // The exit button.
    void exitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addBox(const QString& name, bool readOnly);
    void readBoxes();
    void runIssue();
    void showPrintSwitch(bool opening);

    AppContext& ctx_;
    IssuePanelControl control_;
    DeviceLinks* links_;
    std::unique_ptr<shell::ErrorGuard> ownGuard_;
    QHash<QString, QLineEdit*> boxes_;
    QSet<QLineEdit*> typed_;  // typed in since the panel last took the box in
    QLineEdit* entered_ = nullptr;  // the box the operator is in
    QHash<QString, QLabel*> labels_;
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QRadioButton* print_ = nullptr;
    QPushButton* command17_ = nullptr;
    QPushButton* command12_ = nullptr;
};

}  // namespace shipment

#pragma once
// The production-order and waybill entry panel chul_input, held hidden by the ready-mix
// console as chul_input1: truck Text60, plan Combo1, production spec Text1, mortar Combo2,
// Text10, Text8, Text6, quantities Text67 and Text68, time Text69, confirm digit Text70,
// the support ticks Check1 and Check2, Command2 "등록" and Command1 "취소". What they do is
// readymix/OrderEntry.
#include "context/AppContext.h"
#include "readymix/OrderEntry.h"

#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace readymix {

class OrderEntryPanel : public QWidget {
    Q_OBJECT
public:
    OrderEntryPanel(AppContext& ctx, OrderPanelHost& host, QWidget* hostForm, QWidget* parent = nullptr);

    QLineEdit* box(const QString& name) const;
    QComboBox* combo(const QString& name) const;
    QCheckBox* tick(const QString& name) const;
    bool paused() const { return pausedUntil_.isValid(); }

    OrderBoxes boxes() const;
    void show(const OrderBoxes& b);

    // The host opens the panel for a unit: the title, visible, the focus in the truck box.
    void open(const QString& title);

    // Handlers of the boxes' events.
    void entered(const QString& box);
    void left(const QString& box);
    void registerClicked();
    // 취소, or Del in the confirm box (`byDel`).
    void cancel(bool byDel = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addBox(const QString& name, int maxLength = 0);
    void pause(int seconds);
    void pickVehicle(const VehicleMatch& m);
    QString pickProduct(const QString& search);

    AppContext& ctx_;
    OrderPanelHost& host_;
    QWidget* hostForm_;
    QTimer* pauseTimer_ = nullptr;
    QDateTime pausedUntil_;
    bool busy_ = false;
};

}  // namespace readymix

using chul_input = readymix::OrderEntryPanel;

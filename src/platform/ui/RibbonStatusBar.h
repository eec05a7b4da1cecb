#pragma once
// Status bar of the ribbon window: a message ("Ready", caption id OTH006) and the
// date and time, refreshed every second from the given clock.
#include <QTimer>
#include <QWidget>

class Clock;
class QLabel;
class RibbonStyle;

class RibbonStatusBar : public QWidget {
    Q_OBJECT
public:
    RibbonStatusBar(RibbonStyle* style, const Clock* clock, QWidget* parent = nullptr);

    QString message() const;
    QString dateText() const;
    QString timeText() const;
    // Shows the clock's time now.
    void refreshClock();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void restyle();

    RibbonStyle* style_;
    const Clock* clock_;
    QLabel* message_;
    QLabel* date_;
    QLabel* time_;
    QTimer timer_;
};

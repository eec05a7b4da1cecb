#pragma once
// The main screen as other screens reach it through the form variable `rodod`:
// the shipment console in the ribbon edition, the status screen in the status
// edition. Whichever is open fills the context's pointer and clears it on closing.
#include <QString>

class MainScreen {
public:
    virtual ~MainScreen() = default;
    // The day totals and general redraw.
    virtual void tot_yejung() = 0;
    // The plan-list rebuild.
    virtual void 그리드_ini() = 0;
    // Switches the screen's input on and off.
    virtual void setEnabled(bool enabled) = 0;
    // The scale reading in tonnes (Text88) and the thermometer reading in degrees (Text99).
    virtual QString Text88() const = 0;
    virtual QString Text99() const = 0;
    // The one-line message box.
    virtual void setText27(const QString& text) = 0;
    virtual QString Text27() const = 0;
    // The refresh timer Timer1: an interval of 0 stops it, any other (ms) restarts it.
    virtual void setTimer1Interval(int ms) { (void)ms; }
    virtual int timer1Interval() const { return 0; }
    // The vehicle panel's list rebuilt (the status screen's CAR_REVIEW1); nothing elsewhere.
    virtual void refreshVehiclePanel() {}
};

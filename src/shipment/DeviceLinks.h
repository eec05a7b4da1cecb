#pragma once
// The console's four serial links: the truck scale (slot 3), the thermometer (slot 4)
// and the two batch panels (slots 1 and 2). Their receive handlers keep the scale
// and thermometer readings, the message line and the raw thermometer text, write the
// day log and hand panel replies on to bp_comm1 and bp_comm2 by name.
#include "common/Decimal.h"
#include "context/AppContext.h"
#include "platform/devices/SerialLink.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QObject>
#include <QString>

#include <array>

namespace shell { class ErrorGuard; }

namespace shipment {

// Slots of the links.
inline constexpr int kPanel1Slot = 1;
inline constexpr int kPanel2Slot = 2;
inline constexpr int kScaleSlot = 3;
inline constexpr int kThermometerSlot = 4;
// The panel ports' wait before a reply is handled, in milliseconds.
inline constexpr int kPanelWaitMs = 200;
// A scale or thermometer reading older than this is no reading: the devices send a
// frame every half second or so, so this is a few frames missed in a row.
inline constexpr int kReadingStaleMs = 3000;

class DeviceLinks : public QObject {
    Q_OBJECT

public:
    explicit DeviceLinks(AppContext& ctx, QObject* parent = nullptr);
    ~DeviceLinks() override;

    // Opens the ports in use as the console opens, with empty buffers and readings
    // of 0. test.txt or product kind 2 keep
    // every port closed, test1.txt the scale's, test2.txt the thermometer's. A port
    // that does not open goes to `guard`; the console goes on without it.
    void open(shell::ErrorGuard& guard);
    void close();

    devices::SerialLink& link(int slot) { return *links_.at(slot - 1); }

    // What a receive event of each link brought; also called by the links' signals.
    void scaleReceived(const QString& text);
    void thermometerReceived(const QString& text);
    void panelReceived(int unit, const QString& text);

    // Whether the last reading came within the stale limit; a stale reading reads 0.
    bool scaleFresh() const;
    bool thermometerFresh() const;
    void setStaleAfter(int ms) { staleMs_ = ms; }

    const Decimal& Text88() const { return text88_; }  // scale, tonnes
    const Decimal& Text99() const { return text99_; }  // thermometer, degrees
    const QString& Text27() const { return text27_; }  // message line
    const QString& Text5() const { return text5_; }    // thermometer text collected
    void setText27(const QString& t) { text27_ = t; emit changed(); }
    const QString& COM3_DATA() const { return com3_; }
    const QString& COM4_DATA() const { return com4_; }

signals:
    // A reading, the message line or the thermometer text changed.
    void changed();
    // A panel reply was handed on (after the wait).
    void panelHandled(int unit, const QString& text);

private:
    void log(const QString& text);
    void checkStale();
    void linkLost(int slot);

    AppContext& ctx_;
    std::array<devices::SerialLink*, 4> links_{};
    Decimal text88_, text99_;
    QString text27_, text5_;
    QString com3_, com4_;
    QElapsedTimer scaleAt_, thermometerAt_;
    int staleMs_ = kReadingStaleMs;
    QTimer* staleTimer_ = nullptr;
};

}  // namespace shipment

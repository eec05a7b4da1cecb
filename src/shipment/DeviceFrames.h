#pragma once
// Frames of the truck scale and the thermometer, and the day-log texts of the four
// console links. Pure functions: the console's receive handlers hand over what arrived
// and the collected text, and show what comes back.
//
// Scale frame: "ST,GS," or "US,GS,", a sign, 7 characters of kilograms, "Kg"
// ("ST,GS,+0002820Kg" is 2.820 t). Thermometer frame: STX ... ETX, the degrees in the
// 3 characters that begin 10 positions before the ETX.
#include "common/Decimal.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace shipment {

inline constexpr QChar kStx = QChar(0x02);
inline constexpr QChar kEtx = QChar(0x03);
// The collected texts never grow beyond this many characters.
inline constexpr qsizetype kCollectedCap = 256;

struct ScaleFeed {
    QString text;        // the collected text with the arrival, as logged
    bool complete = false;  // it held at least one whole frame
    QString frame;       // the last whole frame, for the message line
    // Tonnes from the last valid frame: 0 for a frame with a minus sign. None when no
    // frame was whole, or none had 7 digits (leading blanks allowed).
    std::optional<Decimal> tonnes;
    QStringList log;     // day-log texts of the event, in order
};

// One scale receive event. `collected` is the text kept from earlier events (COM3_DATA);
// on return it holds the head of a frame still to come (text before a header is dropped).
// An empty arrival is a receive event that found nothing to read.
ScaleFeed feedScale(QString& collected, QStringView arrived);

struct ThermometerFeed {
    QString text;        // the collected text with the arrival: logged, and shown in Text5
    bool complete = false;  // it held both STX and ETX
    // Degrees, when the text was complete, its first ETX stands at position 11 or later
    // and the 3 characters there are digits (leading blanks allowed).
    std::optional<Decimal> degrees;
    QStringList log;
};

// One thermometer receive event (COM4_DATA in `collected`); a complete text is used up.
ThermometerFeed feedThermometer(QString& collected, QStringView arrived);

// Keeps at most kCollectedCap characters: from the first of `marks` found in the last
// kCollectedCap characters, else the last kCollectedCap characters.
QString capCollected(QStringView text, const QList<QStringView>& marks);

// Day-log texts of the links (the time is added by the day log).
enum class LinkEvent {
    ScaleReceived,         // event 30
    ScaleFrame,            // event 31
    ScaleNothing,          // event 3-0
    ThermometerReceived,   // event 40
    ThermometerFrame,      // event 41
    ThermometerNothing,    // event 4-0
    Panel1Received,        // event 1
    Panel1Nothing,         // event1-0
    Panel2Received,        // event 2
    Panel2Nothing,         // event 2-0
};
QString linkLogText(LinkEvent event, const QString& text = QString());

}  // namespace shipment

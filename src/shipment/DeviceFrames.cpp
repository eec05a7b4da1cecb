/*
 * Cuts scale and thermometer readings out of serial text that arrives in arbitrary pieces. Each
 * feed function joins the arrival to the text its caller keeps, caps the length, looks for whole
 * frames and hands back the reading with its log lines. What may still become a frame goes back
 * into the caller's text, so each device needs its own buffer, passed again at each event.
 */
#include "shipment/DeviceFrames.h"

#include <algorithm>
#include <cstdint>

namespace shipment {
namespace {

// Both headers must be kHeaderLength characters long, since the sign and weight are found by fixed
// offsets from the header's start.
const QList<QStringView> kScaleHeaders = {u"ST,GS,", u"US,GS,"};
constexpr qsizetype kHeaderLength = 6;
constexpr qsizetype kWeightLength = 7;
constexpr QStringView kUnitMark = u"Kg";
// Header 6, sign 1, weight 7 and unit 2 make a frame of 16 characters.
constexpr qsizetype kScaleFrameLength = kHeaderLength + 1 + kWeightLength + 2;
constexpr qsizetype kDegreesBeforeEtx = 10;
constexpr qsizetype kDegreesLength = 3;

// First of `marks` at or after `from`; -1 when there is none.
qsizetype findFirst(QStringView text, const QList<QStringView>& marks, qsizetype from)
{
    qsizetype best = -1;
    for (QStringView m : marks) {
        const qsizetype i = text.indexOf(m, from);
        if (i >= 0 && (best < 0 || i < best)) best = i;
    }
    return best;
}

// Length of the longest tail of `text` that could be the start of a header.
qsizetype headerStartAtEnd(QStringView text)
{
    // Starts at 5 characters because a complete header would already have been found by findFirst.
    // Text ending in "ST," gives 3, so a header split between two arrivals is still recognised.
    for (qsizetype n = std::min(kHeaderLength - 1, text.size()); n > 0; --n)
        for (QStringView h : kScaleHeaders)
            if (h.startsWith(text.right(n))) return n;
    return 0;
}

// Digits with blanks allowed in front only; the value, or none.
std::optional<std::int64_t> digitsValue(QStringView field)
{
    qsizetype i = 0;
    while (i < field.size() && field[i] == u' ') ++i;
    // A field of blanks alone is no reading, which differs from a reading of 0.
    if (i == field.size()) return std::nullopt;
    std::int64_t v = 0;
    for (; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return v;
}

QString joined(const QString& collected, QStringView arrived)
{
    QString t = collected;
    t.append(arrived);
    return t;
}

}  // namespace

QString capCollected(QStringView text, const QList<QStringView>& marks)
{
    if (text.size() <= kCollectedCap) return text.toString();
    // Starting at a mark keeps the cut from falling inside a frame when a later whole one is
    // there.
    const qsizetype start = findFirst(text, marks, text.size() - kCollectedCap);
    return (start >= 0 ? text.mid(start) : text.right(kCollectedCap)).toString();
}

ScaleFeed feedScale(QString& collected, QStringView arrived)
{
    ScaleFeed r;
    if (arrived.isEmpty()) {
        r.text = collected;
        r.log << linkLogText(LinkEvent::ScaleNothing, collected);
        return r;
    }
    r.text = capCollected(joined(collected, arrived), kScaleHeaders);
    r.log << linkLogText(LinkEvent::ScaleReceived, r.text);

    // A view into r.text, which therefore must not be changed until the loop has ended.
    const QStringView t = r.text;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype h = findFirst(t, kScaleHeaders, pos);
        if (h < 0) {
            // Only the text after the last handled position is examined, so no part of a used
            // frame is kept for the next event.
            collected = t.right(headerStartAtEnd(t.mid(pos))).toString();
            break;
        }
        // A header inside the frame means the frame broke off: start again there.
        const qsizetype next = findFirst(t, kScaleHeaders, h + 1);
        // In "ST,GS,+00ST,GS,+0002820Kg" the second header stands at 9, inside the 16 characters
        // of the first frame, so reading restarts at 9 and finds the whole frame.
        if (next >= 0 && next < h + kScaleFrameLength) {
            pos = next;
            continue;
        }
        if (t.size() - h < kScaleFrameLength) {
            collected = t.mid(h).toString();
            break;
        }
        const QStringView frame = t.mid(h, kScaleFrameLength);
        pos = h + kScaleFrameLength;
        // Without the unit at its end the piece is skipped whole, and the search goes on behind
        // it.
        if (!frame.endsWith(kUnitMark)) continue;
        r.complete = true;
        r.frame = frame.toString();
        // The characters "0002820" give 2820, which with 3 decimals is 2.820 t. A later frame with
        // an unreadable weight leaves the tonnes of an earlier one in place, though r.frame
        // already shows the later frame.
        if (const auto kg = digitsValue(frame.mid(kHeaderLength + 1, kWeightLength)))
            r.tonnes = Decimal(frame[kHeaderLength] == u'-' ? 0 : *kg, 3);
    }
    if (r.complete) r.log << linkLogText(LinkEvent::ScaleFrame, r.text);
    return r;
}

ThermometerFeed feedThermometer(QString& collected, QStringView arrived)
{
    ThermometerFeed r;
    if (arrived.isEmpty()) {
        r.text = collected;
        r.log << linkLogText(LinkEvent::ThermometerNothing, collected);
        return r;
    }
    // The mark list holds views, so the one-character string behind the view has to outlive the
    // call.
    static const QString stx(kStx);
    r.text = capCollected(joined(collected, arrived), {stx});
    r.log << linkLogText(LinkEvent::ThermometerReceived, r.text);
    const qsizetype etx = r.text.indexOf(kEtx);
    r.complete = etx >= 0 && r.text.contains(kStx);
    if (!r.complete) {
        collected = r.text;
        return r;
    }
    r.log << linkLogText(LinkEvent::ThermometerFrame, r.text);
    // The ETX at position 11 or later (from 1): the degrees begin 10 positions before it.
    if (etx >= kDegreesBeforeEtx)
        if (const auto v = digitsValue(QStringView(r.text).mid(etx - kDegreesBeforeEtx, kDegreesLength)))
            r.degrees = Decimal::fromInt(*v);
    // Everything goes, including characters behind the ETX, so the next frame is collected from an
    // empty text.
    collected.clear();
    return r;
}

QString linkLogText(LinkEvent event, const QString& text)
{
    const auto line = [&](QStringView head) { return head.toString() + text + QStringLiteral("->"); };
    switch (event) {
    case LinkEvent::ScaleReceived: return line(u"event 30 rcv:");
    case LinkEvent::ScaleFrame: return line(u"event 31 rcv:");
    case LinkEvent::ScaleNothing: return line(u"event 3-0 rcv:");
    case LinkEvent::ThermometerReceived: return line(u"event 40 rcv:");
    case LinkEvent::ThermometerFrame: return line(u"event 41 rcv:");
    case LinkEvent::ThermometerNothing: return line(u"event 4-0 rcv:");
    case LinkEvent::Panel1Received: return line(u"event 1 rcv:");
    case LinkEvent::Panel1Nothing: return QStringLiteral("event1-0 rcv:->");
    case LinkEvent::Panel2Received: return line(u"event 2 rcv:");
    case LinkEvent::Panel2Nothing: return QStringLiteral("event 2-0 rcv:->");
    }
    return {};
}

}  // namespace shipment

// Fuzz entry for the scale and thermometer frame parsers. The first byte sets how the
// rest is cut into receive events; every byte is one character, as the link hands it over.
#include "shipment/DeviceFrames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

// Logged texts hold the collected text and a short head and tail.
constexpr qsizetype kLogLimit = shipment::kCollectedCap + 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const qsizetype step = 1 + data[0] % 64;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QString scale, thermometer;
    for (qsizetype at = 0; at < text.size(); at += step) {
        const QStringView piece = QStringView(text).mid(at, step);

        const shipment::ScaleFeed s = shipment::feedScale(scale, piece);
        check(scale.size() <= shipment::kCollectedCap && s.text.size() <= shipment::kCollectedCap);
        check(!s.log.isEmpty() && s.log.size() <= 2);
        for (const QString& line : s.log) check(line.size() <= kLogLimit);
        check(s.complete || !s.tonnes);
        if (s.tonnes) check(s.tonnes->units() >= 0 && s.tonnes->units() <= 9999999 && s.tonnes->scale() == 3);
        if (s.complete) check(s.frame.size() == 16 && s.frame.endsWith(QStringLiteral("Kg")));

        const shipment::ThermometerFeed t = shipment::feedThermometer(thermometer, piece);
        check(thermometer.size() <= shipment::kCollectedCap && t.text.size() <= shipment::kCollectedCap);
        for (const QString& line : t.log) check(line.size() <= kLogLimit);
        check(t.complete || !t.degrees);
        if (t.complete) check(thermometer.isEmpty());
        if (t.degrees) check(t.degrees->units() >= 0 && t.degrees->units() <= 999);
    }
    return 0;
}

#pragma once
// The one stored form of a car number: the typed text without surrounding
// blanks, leading zeros of an all-digit number dropped, right-justified in 4
// positions ("12", " 12" and "0012" are all "  12"). Every write of `cno` and
// every comparison of car numbers goes through it.
#include <QString>
#include <QStringView>

namespace masterdata {

inline constexpr int kCarNumberWidth = 4;
inline constexpr int kDriverNameWidth = 10;

QString carNumber(QStringView typed);
// Both texts name the same car.
bool sameCarNumber(QStringView a, QStringView b);
// A driver name as `car` stores it: trimmed, cut or blank-filled to 10 code-page positions.
QString driverName(QStringView typed);

// A listed text without the blanks that pad it on the right.
QString rightTrimmed(const QString& text);

}  // namespace masterdata

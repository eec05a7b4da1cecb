#pragma once
// The one stored form of a car number: the typed text without surrounding
// blanks, right-justified in 4 positions ("12" and " 12" are both "  12"). Leading
// zeros the operator typed stay ("0012"), so that code order puts 0012 after 999.
// Every write of `cno` goes through it; a longer text is kept whole here and
// refused by the stores (carNumberProblem).
#include <QString>
#include <QStringList>
#include <QStringView>

namespace masterdata {

inline constexpr int kCarNumberWidth = 4;
inline constexpr int kDriverNameWidth = 10;

QString carNumber(QStringView typed);
// Both texts name the same car by the numeric value of all-digit codes (12, " 12"
// and 0012 are one), as registration and the issue panel compare; other codes by
// their stored form.
bool sameCarNumber(QStringView a, QStringView b);
// Empty when the car column holds the typed code; else the message. `digitsOnly`
// for the registers whose code box takes digits only.
QString carNumberProblem(QStringView typed, bool digitsOnly = false);
// A driver name as `car` stores it: trimmed, blank-filled to 10 code-page positions.
// A longer name is kept whole here and refused by the stores.
QString driverName(QStringView typed);

// A listed text without the blanks that pad it on the right.
QString rightTrimmed(const QString& text);
// The stored forms a car number matches under sameCarNumber, trimmed: itself and,
// for digits, the same value with leading zeros up to the code's width ("123", "0123").
QStringList sameCarForms(QStringView typed);

}  // namespace masterdata

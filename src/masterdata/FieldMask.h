#pragma once
// Boxes whose value is digits in groups with hyphens between them: business and
// resident registration numbers, postcodes and telephone numbers. The operator types
// the digits, with or without the hyphens; a hyphen typed where the form has one is
// passed over, anywhere else it is refused. What was loaded from a table is shown and
// written back as it is stored: only a box the operator typed into is formed.
#include <QList>
#include <QString>

namespace masterdata {

enum class DigitForm {
    BusinessNumber,  // 123-45-67890
    ResidentNumber,  // 800101-1234567
    Postcode,        // 123-456, or the five digits 04524
    Phone,           // 02-123-4567, 031-123-4567, 010-1234-5678, 1588-1234
};

// The group lengths a form takes, the longest first.
QList<QList<int>> digitLayouts(DigitForm form);

struct DigitTyping {
    QString text;     // what the box shows now
    int cursor = 0;   // where the caret goes
    QString refusal;  // not empty: the edit is refused and the box keeps its text
};

// The box's text after an edit of the operator's that left `typed` with the caret at
// `cursor`. A form of one layout puts its hyphens in as the digits pass them.
DigitTyping typeDigits(DigitForm form, const QString& typed, int cursor);

// The value of a box the operator typed `typed` into: the digits laid into the form
// their count fits, hyphens as typed where the operator gave them. Empty when no digit
// was typed. Text no layout takes comes back as it is.
QString finishDigits(DigitForm form, const QString& typed);

}  // namespace masterdata

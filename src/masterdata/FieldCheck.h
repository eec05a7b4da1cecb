#pragma once
// What a stored column can hold: text of a byte width in code page 949, or a
// number with so many digits and decimals, signed or not. The stores refuse a
// value that does not fit before writing; the screens may ask the same question
// of a box while it is typed into.
#include "common/Decimal.h"

#include <QString>

namespace masterdata {

struct ColumnRule {
    enum Kind { Text, Number } kind = Text;
    int width = 0;         // text: bytes (0: any); number: digits in all, decimals included
    int decimals = 0;      // number: places after the point
    bool negative = false; // number: a minus sign is allowed

    static ColumnRule text(int bytes) { return {Text, bytes, 0, false}; }
    static ColumnRule number(int digits, int decimals = 0, bool negative = false) { return {Number, digits, decimals, negative}; }
};

// Empty when `typed` fits the column; else the message for the operator, naming
// the box by `label`. Blanks around the text do not count; a number may carry
// thousands commas, and an empty number is 0. Text holding a control character or
// a lone surrogate is refused.
QString columnProblem(const ColumnRule& rule, const QString& typed, const QString& label);
// The number a box holds once columnProblem() has accepted it.
Decimal columnNumber(const QString& typed);

}  // namespace masterdata

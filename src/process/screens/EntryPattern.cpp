/*
 * Decides whether a cell's stored value fits its column's pattern, reading it as trimmed text or
 * as a decimal number by the pattern's kind.
 */
#include "process/screens/EntryPattern.h"

namespace process {

bool fitsPattern(const tables::Cursor& record, int field, const EntryPattern& p)
{
    switch (p.kind) {
    case EntryPattern::Kind::Free: return true;
    case EntryPattern::Kind::Digits: {
        const QString t = record.value(field).toString().trimmed();
        if (t.size() > p.digits) return false;
        for (QChar c : t)
            if (!c.isDigit()) return false;
        return true;
    }
    case EntryPattern::Kind::Number: {
        if (p.decimals < 0) return true;
        const Decimal v = record.number(field);
        if (v.rounded(p.decimals) != v) return false;
        std::int64_t whole = v.toInt();
        if (whole < 0) whole = -whole;
        // With 3 digits the limit becomes 1000: 999 and -999 pass, 1000 is refused.
        std::int64_t limit = 1;
        for (int i = 0; i < p.digits; ++i) limit *= 10;
        return whole < limit;
    }
    }
    return true;
}

}  // namespace process

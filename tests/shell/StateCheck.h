#pragma once
// Table-driven checks of the state: expected values by system name, read through
// shell::stateValue. Dates and texts compare by type, so a DateOrText member is
// expected as a QDate where it holds a date and as a QString where it holds text.
#include "shell/StateLookup.h"

#include <QDebug>
#include <QVariantMap>

namespace statecheck {

// A list of `count` flags, as stateValue gives sj1_prt and sj2_prt.
inline QVariantList flags(int count, bool value = false) { return QVariantList(count, value); }

// The first expected value that the state does not hold, or empty.
inline QString mismatch(const ProgramState& s, const QVariantMap& expected)
{
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QVariant actual = shell::stateValue(s, it.key());
        if (!actual.isValid()) return QStringLiteral("no state value named ") + it.key();
        if (actual == it.value()) continue;
        QString got, want;
        QDebug(&got).nospace() << actual;
        QDebug(&want).nospace() << it.value();
        return QStringLiteral("%1: got %2, expected %3").arg(it.key(), got, want);
    }
    return {};
}

}  // namespace statecheck

#pragma once
// Program-wide values by their system names, for `?name` references that a
// statement takes from the program-wide state rather than from the caller.
#include "common/ProgramState.h"
#include "platform/sql/NamedStatement.h"

#include <QStringList>
#include <QVariant>

#include <functional>

namespace shell {

using StateGetter = std::function<QVariant(const ProgramState&)>;

// The value of a program-wide name (case-insensitive), or an invalid QVariant for
// a name the state does not hold. Texts, numbers, flags and dates come as they are
// (a `DateOrText` as its date or its text, exact decimals as Decimal); the lists
// as a QStringList or a list of booleans.
QVariant stateValue(const ProgramState& state, const QString& name);
// Every name that stateValue knows, as the system writes it.
QStringList stateNames();
// Caller's values first, then the program-wide state.
sql::Lookup withState(const ProgramState& state, const sql::Lookup& values = {});

}  // namespace shell

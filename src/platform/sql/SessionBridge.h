#pragma once
// Hands a query's result to a data session: the cursor goes under its alias into
// the area that holds that alias (replacing whatever is open there, a view
// included) or else into the first free area, and that area becomes current.
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"

#include <memory>

namespace sql {

// Returns the area the cursor went into.
int placeCursor(tables::DataSession& session, const QString& alias, std::unique_ptr<tables::MemoryCursor> cursor);

// Runs a SELECT on the handle and places its rows under `alias`. 1 on success;
// on failure nothing is placed and the session is left as it was.
int selectInto(Connections& registry, int handle, const QString& statement, const Lookup& values,
               tables::DataSession& session, const QString& alias);

}  // namespace sql

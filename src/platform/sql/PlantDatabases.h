#pragma once
// One plant database for a connection routine: SQL Server through ODBC when the
// routine's settings name a server, else the embedded file of the working folder.
#include "platform/sql/ConnectionSettings.h"
#include "platform/sql/Connections.h"

#include "common/WorkFolder.h"

namespace sql {

// The connection the routine's settings call for (nullptr or no server: embedded).
ConnectionSpec plantSpec(const WorkFolder& folder, const ServerSettings* routine, Database db, bool alternate);

// Opens it. On the embedded files the other two databases are attached under the
// names the settings give them, so that statements naming another database work
// on both engines. Returns the handle, or -1 with registry.lastError() saying why and
// `failed` naming the database that could not be opened (an attached file can be it).
int connectPlantDatabase(Connections& registry, const WorkFolder& folder, const ServerSettings* routine, Database db,
                         bool alternate,
                         Database* failed = nullptr);

}  // namespace sql

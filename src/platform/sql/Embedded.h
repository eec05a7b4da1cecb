#pragma once
// The embedded default: one SQLite file per plant database in the working folder
// (sales.db 영업, shipment.db 출하, quality.db 품질), made from the schema on
// first start.
#include "platform/sql/Connections.h"
#include "platform/sql/Dialect.h"

#include "common/WorkFolder.h"

namespace sql {

QString embeddedFileName(Database db);
QString embeddedPath(const WorkFolder& folder, Database db);

// Opens the database's file and brings it to the last schema step (creating it
// when new). Returns the handle, or -1 with registry.lastError() saying why;
// messages of the steps for the operator are left in registry.takeNotices().
int connectEmbedded(Connections& registry, const WorkFolder& folder, Database db);

// Makes another SQLite file reachable in statements of this connection under
// `schema` (cross-database names, the other plant's server). 1 or negative.
int attachFile(Connection& c, const QString& file, const QString& schema);
// Undoes attachFile. 1 or negative.
int detachFile(Connection& c, const QString& schema);
// The file a schema of the connection is on ("main": its own), empty where the
// connection has no such file (SQL Server, an unknown schema, a memory database).
QString databaseFile(Connection& c, const QString& schema = QStringLiteral("main"));
// The schema under which `file` is reachable on the connection ("main" for its own
// file), or empty.
QString schemaOfFile(Connection& c, const QString& file);

}  // namespace sql

#pragma once
// System data-source registration through the ODBC installer (request 4, add a
// system data source). The system ignores the result; this returns it.
#include <QString>
#include <QStringList>

namespace sql {

// True when the installer library is built in.
bool dataSourceRegistrationAvailable();
// Registers a system data source for `driver` with "key=value" attributes.
// Returns the installer's result (true on success). Where the driver has no setup
// routine (usual under unixODBC) the entry is written to the system data sources
// directly. False where no installer library is built in.
bool registerSystemDataSource(const QString& driver, const QStringList& attributes);
// The installer's last error text (no attribute values are repeated in it).
QString dataSourceError();

}  // namespace sql

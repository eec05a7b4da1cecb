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
// The connection string of a data source by name, with a login and a password.
// Under unixODBC the driver manager's wide connect finds no data source for a driver
// without wide entry points, so there the string also names the data source's
// driver, read from its entry; the driver then reads the rest of the entry itself.
QString dataSourceConnectionString(const QString& dsn, const QString& login, const QString& password);
// The installer's last error text (no attribute values are repeated in it).
QString dataSourceError();

}  // namespace sql

#pragma once
// The SQL Server settings of a working folder (connection.ini): per connection
// routine the ODBC driver, main and alternate server, the three database names,
// login and password. Nothing of it lives in the code. With no server given the
// embedded SQLite files are used.
//
//   [sql_연결]
//   driver=SQL Server
//   server=host,port\instance
//   alternate_server=host,port
//   sales=vext영업a_Tarnel
//   shipment=vext출하a_Tarnel
//   quality=vext품질a_Tarnel
//   login=...
//   password=...
//   embedded_folder=...   (sql_연결2: the other plant's embedded files)
//
//   [nhndTruck]            (the truck dispatch database: one database)
//   driver=SQL Server
//   server=host,port
//   database=...
//   login=...
//   password=...
//   [nhnd3]               (the inventory database: driver, servers, login, password)
//   inventory=...
//
//   [sql_conn]
//   dsn=pelmor
//   login=qtrsys
//   password=...
#include "platform/sql/Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sql {

inline constexpr const char* kConnectionSettingsFile = "connection.ini";
// The section of the truck dispatch database.
inline constexpr const char* kTruckRoutine = "nhndTruck";

struct ServerSettings {
    QString routine;  // the section, e.g. sql_연결
    QString driver = QStringLiteral("SQL Server");
    QString server;
    QString alternateServer;
    QString sales, shipment, quality;
    QString inventory;  // [nhnd3]: the inventory database
    QString login;
    QString password;
    // The other plant's copy tool and import.
    QString embeddedFolder;  // sql_연결2: folder of the other plant's embedded files
    QString dsn;             // sql_conn: the ODBC data source
    QString truck;           // nhndTruck: its one database (the key `database`)

    // A SQL Server is configured for this routine.
    bool configured() const { return !server.isEmpty() || !alternateServer.isEmpty(); }
    const QString& databaseName(Database db) const;
    QString serverFor(bool alternate) const { return alternate && !alternateServer.isEmpty() ? alternateServer : server; }
    // "Driver={<driver>};Server=<server>;Database=<database>;Uid=<login>;Pwd=<password>;"
    QString connectionString(Database db, bool alternate) const;
    // The attribute list of a system data source named like the database.
    QStringList dataSourceAttributes(Database db, bool alternate) const;
};

class ConnectionSettings {
public:
    // Reads the file (UTF-8). A missing file gives no routines and no error; a
    // line that cannot be read is reported in *error with its number, and the
    // rest of the file is still read.
    static ConnectionSettings load(const QString& path, QString* error = nullptr);
    static ConnectionSettings parse(const QString& text, QString* error = nullptr);

    // nullptr when the routine has no section.
    const ServerSettings* routine(const QString& name) const;
    const QList<ServerSettings>& routines() const { return routines_; }

private:
    QList<ServerSettings> routines_;
};

// A value for an ODBC connection string, in braces where it holds ; { } or blanks at an end.
QString odbcValue(const QString& value);

}  // namespace sql

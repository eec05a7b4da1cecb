#pragma once
// The project's schema of the three plant databases, as the embedded SQLite files
// hold it. Each table is written in one place (Schema.cpp); adding a column there
// adds it to new files and to existing ones at the next start.
#include "platform/sql/Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sql {

class Connection;

struct ColumnDef {
    QString name;
    QString type;  // the SQLite declaration, e.g. TEXT COLLATE RTRIM DEFAULT ''
};

struct TableDef {
    Database database;
    QString name;
    QList<ColumnDef> columns;
    QList<QStringList> uniqueKeys;  // column lists that no two rows may share
    QList<QStringList> indexes;     // plain indexes for the usual lookups
};

// Every table of one database.
const QList<TableDef>& schemaTables(Database db);
// The table of that name in any database (case-insensitive), or nullptr.
const TableDef* findTable(const QString& name);

// Creates what is missing: tables, then columns added since, then keys and
// indexes. Existing rows are left as they are. 1 on success, negative on failure
// (the connection's lastError() says why).
int applySchema(Connection& c, Database db);

}  // namespace sql

#pragma once
// The project's schema of the three plant databases, as the embedded SQLite files
// hold it, in numbered steps. The tables below are step 1; every later change is
// a step of its own in Schema.cpp (a database records the step it is at, and each
// start applies the steps it lacks, in order).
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

// Every table of one database (the truck and inventory databases' tables are made by their own steps).
const QList<TableDef>& schemaTables(Database db);
// The table of that name in any database (case-insensitive), or nullptr.
const TableDef* findTable(const QString& name);

// Applies the steps the database lacks, each in a write transaction. Existing
// rows are left as they are. A register key that rows already break is left out
// with a message for the operator in `notices` (and the log), and tried again at
// the next start. 1 on success, negative on failure (lastError() says why).
int applySchema(Connection& c, Database db, QStringList* notices = nullptr);

// The step the database is at (0 for none recorded) and the last step there is.
int schemaStep(Connection& c);
int lastSchemaStep();
// The truck and inventory databases count steps of their own.
int lastSchemaStep(Database db);

}  // namespace sql

#pragma once
// The structures of the station's local tables, kept in one place. The start-ups
// open them and report a missing one; the demo maker and the tests make them.
#include "common/WorkFolder.h"
#include "platform/tables/Cursor.h"

#include <QList>
#include <QString>

namespace shell {

struct LocalTableDef {
    QString name;               // as the system writes it, e.g. MADBF\HOCHING.DBF
    tables::Structure structure;
    int blankRows = 0;          // rows a new table starts with (queues, one-row buffers)
};

// Every local table that the start-ups open or read.
const QList<LocalTableDef>& localTables();
// The definition of that name (case-insensitive, with or without .DBF), or nullptr.
const LocalTableDef* localTable(const QString& name);

// Creates the table file when it is missing, with its folder. True when it was created.
bool ensureLocalTable(const WorkFolder& folder, const LocalTableDef& def);
// Adds the fields of the definition that the existing table lacks, by a structure
// change that keeps the values. True when it changed the table.
bool addMissingFields(const WorkFolder& folder, const LocalTableDef& def);
// Creates every missing table. Returns the names of the tables created.
QStringList ensureLocalTables(const WorkFolder& folder);

}  // namespace shell

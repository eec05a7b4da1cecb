#pragma once
// The insert-script generators make_sql, make_sql1 and make2_sql, the script runner, and
// report2. A script assigns one INSERT statement to `sqlinser`, its values `?field`
// references to the current record, then runs it on a handle and commits there:
//
//   sqlinser = INSERT INTO SONG (DATE, CODE, CONO, ;
//   NAME) VALUES (?DATE, ?CODE, ?CONO, ;
//   ?NAME)
//
//   execute nhnd sqlinser
//   commit nhnd
//
// A line ending in " ;" goes on in the next line.
#include <QString>
#include <QStringList>

class AppContext;
class ProgramRegistry;
namespace tables { class Cursor; }

namespace tools {

// The script text for a table and its fields in field order: `perLine` names (and then
// values) to a line, the run and commit lines on `handle`.
QString insertScript(const QString& table, const QStringList& fields, const QString& handle, int perLine);

// A script taken apart: the statement, the handle name, the table it inserts into.
struct ParsedScript {
    QString statement;
    QString handle;
    QString table;
    QString error;  // empty when the script is one this runner runs
    bool ok() const { return error.isEmpty(); }
};
// Only the three forms above are taken; anything else is refused with a reason.
ParsedScript parseScript(const QString& text);

// Runs a script on the current record of `row`: each ?field bound from the record with the
// field's type, the statement run on the named handle, committed after success only. A
// refusal or a failed statement is told to the operator with its reason. 1 on success,
// negative otherwise.
int runScript(AppContext& ctx, const QString& text, tables::Cursor* row);

// The name checks of the generators; empty when good, else the message.
QString tableNameError(const QString& table);

// make_sql / make_sql1: the script for the current area's table stored in TEST\MAKE_SQL
// (the record of that file_name, else an appended one). True when it was written.
bool make_sql(AppContext& ctx, const QString& table);
bool make_sql1(AppContext& ctx, const QString& table, const QString& handle);
// make2_sql: REPORT2 of the working folder written anew (four to a line) and run.
int make2_sql(AppContext& ctx, const QString& table);
// report2: REPORT2 run on the current area's current record.
int report2(AppContext& ctx);

// The shipped REPORT2: the 55 columns of SONGJANG, four to a line, on nhnd.
QString shippedReport2();
QStringList report2Columns();

inline const QString kScriptFile = QStringLiteral("REPORT2");
inline const QString kScriptTable = QStringLiteral("TEST\\MAKE_SQL.DBF");

// Registers make_sql, make_sql1, make2_sql and report2 (the names of RegistryKeys.h).
void registerScriptPrograms(ProgramRegistry& registry);

}  // namespace tools

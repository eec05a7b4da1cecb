#pragma once
// Programs that no screen starts; the developer runner starts them by hand:
// achk (vehicle-table repair), sql_conn (twelve tables imported through an ODBC
// data source) and inp_chogi (nothing).
#include "tools/Browse.h"

#include <QString>
#include <QStringList>

class AppContext;
namespace tables { class Cursor; }

namespace tools {

// achk: each vehicle of mdb\car0 takes the phone number and remark of the first
// vehicle of mdb\car1 whose `carno` equals the numeric value of its `cno`, with a
// box giving its record number; then car0 in the editable browse window, and both
// tables closed. A table that cannot be opened for exclusive use gets the engine's
// message and nothing changes. Returns the number of records written.
int achk(AppContext& ctx, const BrowseWindow& browse);

// The numeric value of a text as the vehicle repair reads it: leading blanks
// skipped, then a sign and digits with an optional fraction; 0 when none.
double leadingNumber(const QString& text);

// sql_conn's tables, in order: server table, cursor alias, local table.
struct ImportTable {
    QString server;
    QString cursor;
    QString local;
};
QList<ImportTable> importTables();

inline constexpr const char* kImportConnectFailed = "Ostrel 서버에 연결할 수 없습니다.";
inline constexpr const char* kImportErrorTitle = "Error def.";

// sql_conn: the data source, login and password of [sql_conn] (pelmor, qtrsys and no
// password by default). Stops at the first table that fails; the tables written
// before it stay replaced. Returns the number of tables written.
int sql_conn(AppContext& ctx, const BrowseWindow& browse);

// The cursor's rows written whole to a new table file that then replaces `path`
// (a name without extension gets .DBF); field names longer than 10 bytes are cut and
// made unique. Throws tables::Error; the old table stays then.
void replaceLocalTable(tables::Cursor& rows, const QString& path);

// Field names as a table file keeps them: at most 10 bytes and unique whatever the case.
QStringList tableFieldNames(const QStringList& names);

// inp_chogi: takes one argument and does nothing.
void inp_chogi(AppContext& ctx, const QString& argument);

}  // namespace tools

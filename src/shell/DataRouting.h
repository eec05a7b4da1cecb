#pragma once
// The table-routing SQL routine: picks the connection that holds a table from
// words in its name and runs one read, delete or caller-written statement there.
#include "context/AppContext.h"
#include "platform/sql/NamedStatement.h"

#include <QString>

namespace shell {

// The refusal of a table name that is not a plain name (letters, digits, '_', parts
// joined by '.'), or empty when it is one.
QString badTableName(const QString& table);
// Name of the handle variable a table name routes to ("nhnd", "nhnd1", "nhnd2"),
// or empty when no routing word stands in it.
QString routeOf(const QString& table);
// The handle number held in the named handle variable of the state (0 when unknown).
int handleByName(const ProgramState& state, const QString& handleName);

// vqdata: select list ("R") or the whole statement ("W", "U"); vrdata: the table;
// vwhere: condition without WHERE; vcurname: result cursor ("R") or, for "P", the
// alias of the local row to store in songjang; vwork: the work code. `values` binds
// the `?name` references. Returns 1 when the statement completed, negative otherwise.
//
// For the system's own fixed statements only: vqdata, vrdata and vwhere are constants of
// the code (column names chosen from a fixed list at most), and every value goes in as a
// `?name` parameter. Text that cannot be such a statement is refused without being sent:
// a table that is not a plain name, or a text literal ('...'), a ';' or a comment in the
// statement or condition.
int 데이타처리(AppContext& ctx, const QString& vqdata, const QString& vrdata, const QString& vwhere,
               const QString& vcurname, const QString& vwork, const sql::Lookup& values = {},
               const QString& v_handle = {});

// Empty commit step; returns at once.
inline void begin(AppContext&, const QString& /*v_name*/) {}

}  // namespace shell

#pragma once
// Sales staff (tovr150 of the sales database): the store steps that both staff
// registers use and the pick list look_sales. The stand-alone register SALES is
// screens/SalesStaffRegister.h.
#include "context/AppContext.h"
#include "masterdata/PickLists.h"
#include "platform/sql/NamedStatement.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

namespace masterdata {

// Outcome of a register's store step.
enum class StoreResult {
    Done,
    Duplicate,     // the key is already on the server
    NothingFound,  // no row of that key on the server
    Failed,        // the statement failed
    Refused,       // the values do not fit; the store has told the operator why
};

// Rows of `table` that satisfy `where` (values bound by name) on the handle; -1 when the read fails.
int serverCount(AppContext& ctx, int handle, const QString& table, const QString& where, const sql::Lookup& values);
// Runs `body` in one write transaction on the handle: committed when it returns Done,
// else rolled back; run again while another station holds the database. A statement
// that breaks a unique key (another station stored the key meanwhile) gives Duplicate.
StoreResult storeInTransaction(AppContext& ctx, int handle, const std::function<StoreResult()>& body);
// Reads every row of a table on a handle into a cursor that is put into `area`
// under `alias` (0: where the alias is open, else the first free area). 1 or negative.
int readInto(AppContext& ctx, int handle, const QString& statement, int area, const QString& alias);

// All rows of tovr150 into the cursor `alias`, in the server's order.
int readStaff(AppContext& ctx, const QString& alias, int area = 0);
// A new staff row, unless a row of that code (compared whole, without surrounding blanks) is stored.
// An empty code or a value wider than its column is Refused, after the message.
StoreResult insertStaff(AppContext& ctx, const QString& code, const QString& name, const QString& remark);
// The row of the code (compared without surrounding blanks) takes the name and remark
// and keeps its other columns; without such a row one is added. One transaction.
StoreResult updateStaff(AppContext& ctx, const QString& code, const QString& name, const QString& remark);
// Deletes the rows whose stored code is exactly `storedCode`: the key of the row the
// list shows chosen, not the text of a box.
StoreResult deleteStaff(AppContext& ctx, const QString& storedCode);

// Next code of a register: the last three characters of `start` plus one, in three
// digits ("009" gives "010", "2045" gives "046"); empty when `start` is blank or
// has no three-digit successor.
QString nextThreeDigitCode(const QString& start);

// Where look_sales opens beside a control: the character cell (column, row) of its
// left and top positions, in cells of 6 x 12 pixels.
QPoint lookSalesCell(int left, int top);
// Its window in desktop pixels: from that cell to 10 rows down and 50 columns
// right, in the 6 x 12 cells of the program's main window.
QRect lookSalesWindow(const ControlPlace& s_oname);
// The staff pick list: reads tovr150 into `sales`, starts on the first row whose
// code begins with `look_code` and leaves the chosen row current there. It opens
// beside the control `s_oname` of the calling screen.
void look_sales(AppContext& ctx, const QString& look_code, int nkeycode, const ControlPlace& s_oname);

}  // namespace masterdata

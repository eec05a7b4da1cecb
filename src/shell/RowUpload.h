#pragma once
// Programs that write single records to the SQL databases outside the routing
// routine: seven uploads of the current record (one INSERT each) and four calls of
// the shipment database's server procedures for waybills and plans. Each reaches
// its table on the connection that holds it; a failed statement throws
// tables::Error with the reason, for the error handler to report.
#include "context/AppContext.h"
#include "platform/tables/Cursor.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sql { class Connection; }

namespace shell {

// The unique keys of the plan and waybill tables.
QStringList planKey();
QStringList waybillKey();

// Column lists of the uploads, in order: "NAME", "NAME:n" (number, n decimals),
// "NAME:d" (date), "NAME:t2" (number sent as text with two decimals).
const QStringList& uploadColumns(const QString& table);

// Uploads of the current record of the current work area.
void 거래처(AppContext& ctx);
void 현장(AppContext& ctx);
void 송장입력(AppContext& ctx);   // DATE is the working date yydate
void 송장입력2(AppContext& ctx);  // DATE is the record's own date
void 예정입력(AppContext& ctx);
void 배합입력(AppContext& ctx);
// Shows the pass-through result (1 on success, negative on failure).
void 차량입력(AppContext& ctx);

// Procedure calls on the shipment database.
void i_songjang(AppContext& ctx);
void i_yejung(AppContext& ctx);
void u_songjang(AppContext& ctx, const QString& j_cno);
void u_yejung(AppContext& ctx);

// Stores the changed rows of the view open under `alias_name` (the plan and waybill
// views keep their edits; rows changed meanwhile elsewhere are reported and kept) and
// reads the view again. Throws when the alias is no view or a statement fails.
void buf_mode(AppContext& ctx, const QString& alias_name);

// On the embedded SQLite files the server procedures are C++; they are added to a
// connection's dialect here (on first use by the calls above). What they do on the
// plant's server is outside the system, so here they accept the call. A procedure
// the connection already has is kept.
void registerServerProcedures(sql::Connection& connection);

}  // namespace shell

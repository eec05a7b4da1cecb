#pragma once
// After a client or site modification the names copied into the sales, order,
// plan and waybill rows are brought into line, and a client's sites take the
// client's staff member. Each database's statements run in one transaction; a
// failed statement rolls its database back, and the tables of a database that was
// rolled back or not reached are returned.
#include "context/AppContext.h"

#include <QStringList>

namespace masterdata {

// Sales tables that carry client and site names under d11_/d16_ columns, in order.
const QStringList& renameSalesTables();

// Name is cut to 30 characters, staff values trimmed. Returns the tables whose names
// were not rewritten.
QStringList clientRenameCascade(AppContext& ctx, const QString& clientCode, const QString& clientName,
                                const QString& staffCode, const QString& staffName);
// Site name cut to 60 characters.
QStringList siteRenameCascade(AppContext& ctx, const QString& clientCode, const QString& siteCode,
                              const QString& siteName);

// Tables that hold a client's code, by database: (table, code column).
const QList<QPair<QString, QString>>& clientCodeSalesTables();
const QList<QPair<QString, QString>>& clientCodeShipmentTables();
// The quality database's batch records, which hold the client code in scode.
const QList<QPair<QString, QString>>& clientCodeQualityTables();

// The client code `from` becomes `to` in the client row and in every table that
// holds it, one transaction per database (sales, then shipment, then quality).
// Exists, and nothing changed, when a client already has `to`; Failed when the
// sales database was rolled back. *failed receives the shipment and quality tables
// left on the old code.
enum class CodeChange { Done, Exists, NotFound, Failed };
CodeChange changeClientCode(AppContext& ctx, const QString& from, const QString& to, QStringList* failed);

// Shows the failed tables of a cascade, when there are any.
void reportCascadeFailures(AppContext& ctx, const QStringList& failed);

}  // namespace masterdata

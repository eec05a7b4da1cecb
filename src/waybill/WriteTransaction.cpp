#include "waybill/WriteTransaction.h"

#include "platform/sql/Connections.h"

namespace waybill {

TxOutcome inWriteTransaction(sql::Connection& connection, const std::function<bool()>& body)
{
    if (!connection.begin()) return TxOutcome::Failed;
    bool keep = false;
    try {
        keep = body();
    } catch (...) {
        connection.rollback();
        throw;
    }
    if (!keep) {
        connection.rollback();
        return TxOutcome::RolledBack;
    }
    if (connection.commit()) return TxOutcome::Committed;
    connection.rollback();
    return TxOutcome::Failed;
}

bool isKeyConflict(const QString& error)
{
    // SQLite names the constraint; SQL Server gives error 2627 or 2601.
    return error.contains(QStringLiteral("UNIQUE constraint failed"), Qt::CaseInsensitive) ||
           error.contains(QStringLiteral("duplicate key"), Qt::CaseInsensitive) ||
           error.contains(QStringLiteral("2627")) || error.contains(QStringLiteral("2601"));
}

}  // namespace waybill

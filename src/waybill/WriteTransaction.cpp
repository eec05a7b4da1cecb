#include "waybill/WriteTransaction.h"

#include "platform/sql/Connections.h"

namespace waybill {
namespace {

// Another station holds the database longer than the connection's busy wait: the
// begin and the commit are tried again this often (each waits that long).
constexpr int kBusyRetries = 5;

bool isBusy(const QString& error)
{
    return error.contains(QStringLiteral("locked"), Qt::CaseInsensitive) ||
           error.contains(QStringLiteral("busy"), Qt::CaseInsensitive);
}

bool retried(sql::Connection& connection, bool (sql::Connection::*step)())
{
    for (int attempt = 1;; ++attempt) {
        if ((connection.*step)()) return true;
        if (attempt >= kBusyRetries || !isBusy(connection.lastError())) return false;
    }
}

}  // namespace

TxOutcome inWriteTransaction(sql::Connection& connection, const std::function<bool()>& body)
{
    if (!retried(connection, &sql::Connection::begin)) return TxOutcome::Failed;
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
    if (retried(connection, &sql::Connection::commit)) return TxOutcome::Committed;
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

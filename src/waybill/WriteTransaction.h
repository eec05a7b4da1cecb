#pragma once
// The one place where the waybill programs open, end and undo their write
// transaction on the shipment connection, and tell a unique-key violation apart.
#include <QString>

#include <functional>

namespace sql { class Connection; }

namespace waybill {

enum class TxOutcome { Committed, RolledBack, Failed };

// Begins a write transaction (the write lock taken at once), runs `body`, and
// commits when it returns true; rolls back when it returns false or throws
// (the exception is passed on), and when the commit fails. A begin or commit that
// finds the database busy beyond the connection's wait is tried again a few times.
// `Failed`: the
// transaction could not begin or end (the connection's lastError() says why).
TxOutcome inWriteTransaction(sql::Connection& connection, const std::function<bool()>& body);

// The statement's error was a unique-key violation.
bool isKeyConflict(const QString& error);

}  // namespace waybill

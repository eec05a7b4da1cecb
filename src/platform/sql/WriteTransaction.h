#pragma once
// Write transactions that wait out a busy database, and numbering (highest + 1)
// inside one. Every numbering of the system (waybills, plans, orders) goes through
// takeNextNumber, so that all share the same waiting policy.
#include "platform/sql/Connections.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace sql {

// How long a write waits for another station's write. Each attempt also waits
// the connection's own busy time-out; between attempts a random pause that grows
// up to the longest pause. No new attempt starts after `totalMs`.
struct RetryPolicy {
    int totalMs = 20000;
    int shortestPauseMs = 2;
    int longestPauseMs = 50;
};

// Runs `work` (statements on `c`, 1 on success) between the dialect's write
// transaction start and a commit. When the database is busy at any point, the
// transaction is rolled back and the whole of it runs again after a pause, so
// `work` must do nothing outside the connection that cannot be done twice. Any
// other failure rolls back and returns at once. 1 or negative; lastError() says why.
int withWriteTransaction(Connection& c, const std::function<int()>& work, const RetryPolicy& policy = {});

// What is numbered: `column` of `table`, counted separately for each value of
// the scope columns (date, product kind, entity, ...).
struct NumberScope {
    QString table;
    QString column;
    QStringList scopeColumns;
    QVariantList scopeValues;  // one per scope column
};

// In one write transaction: reads the highest number of the scope plus one and
// hands it to `store`, which writes the row under that number (1 on success).
// `taken` receives the number stored. 1 or negative.
int takeNextNumber(Connection& c, const NumberScope& scope, const std::function<int(qint64 number)>& store,
                   qint64* taken = nullptr, const RetryPolicy& policy = {});

}  // namespace sql

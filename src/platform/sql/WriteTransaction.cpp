/*
 * Repeats a unit of database work until it commits, fails for good or runs out of time. attempt
 * goes through begin, work and commit once and reports busy as 0; withWriteTransaction turns that
 * 0 into a pause and another attempt. takeNextNumber builds on it with a work function that reads
 * a number and stores a row under it.
 */
#include "platform/sql/WriteTransaction.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace sql {

namespace {

// One attempt: 1 done, 0 busy (rolled back, worth another try), negative failed.
int attempt(Connection& c, const std::function<int()>& work)
{
    auto busy = [&c] { return c.lastFailure() == Connection::Failure::Busy; };
    if (!c.begin()) return busy() ? 0 : Failed;
    const int r = work();
    if (r == Done && c.commit()) return Done;
    // Asked before the rollback, so that the answer is about the work or the commit.
    const bool again = busy();
    c.rollback();
    if (again) return 0;
    return r == Done ? Failed : r;
}

}  // namespace

int withWriteTransaction(Connection& c, const std::function<int()>& work, const RetryPolicy& policy)
{
    QElapsedTimer clock;
    clock.start();
    for (int tries = 0;; ++tries) {
        const int r = attempt(c, work);
        if (r != 0) return r;
        // Checked only after an attempt, so at least one runs whatever the policy, and a running
        // one is not cut short.
        if (clock.elapsed() >= policy.totalMs) {
            // The message first, the driver's words after it.
            const QString label = c.label().isEmpty() ? QString() : QStringLiteral("[%1] ").arg(c.label());
            const QString why = c.lastError().startsWith(label) ? c.lastError().mid(label.size()) : c.lastError();
            c.fail(QStringLiteral("데이터베이스를 다른 작업이 쓰고 있어 %1초 동안 %2번 시도했으나 저장하지 못했습니다. "
                                  "잠시 후 다시 하십시오.\n%3")
                       .arg((clock.elapsed() + 500) / 1000)
                       .arg(tries + 1)
                       .arg(why));
            return Failed;
        }
        // With the default policy the cap goes 2, 4, 8, 16, 32 and then stays at 50. The shift
        // stops at 10, so that many tries cannot shift past the width of an int.
        const int cap = std::max(policy.shortestPauseMs, std::min(policy.longestPauseMs, policy.shortestPauseMs << std::min(tries, 10)));
        QThread::msleep(ulong(QRandomGenerator::global()->bounded(policy.shortestPauseMs, cap + 1)));
    }
}

int takeNextNumber(Connection& c, const NumberScope& scope, const std::function<int(qint64 number)>& store, qint64* taken,
                   const RetryPolicy& policy)
{
    if (scope.scopeColumns.size() != scope.scopeValues.size())
        return c.fail(QStringLiteral("번호 범위의 열과 값의 수가 다릅니다."));
    const QString read = c.dialect().nextNumberStatement(scope.table, scope.column, scope.scopeColumns);
    QVariantMap values;
    for (int i = 0; i < scope.scopeValues.size(); ++i) values.insert(QStringLiteral("s%1").arg(i + 1), scope.scopeValues[i]);
    qint64 number = 0;
    const int r = withWriteTransaction(
        c,
        [&] {
            std::unique_ptr<tables::MemoryCursor> next;
            if (c.select(read, values, next) != Done) return int(Failed);
            // Read anew in each attempt, since another station may have taken the number during
            // the pause.
            number = next->eof() ? 1 : next->number(u"next").toInt();
            return store(number);
        },
        policy);
    if (r == Done && taken) *taken = number;
    return r;
}

}  // namespace sql

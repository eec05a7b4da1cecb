// One status station registering plans on a shared shipment file.
// register_worker <shared folder> <worker number> <plans>
#include "support/StationWorker.h"
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "status/StatusEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using worker::fail;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program itself, so three parameters make a size of four.
    if (args.size() < 4) return fail(QStringLiteral("usage: register_worker <shared folder> <worker> <plans>"));
    const QString shared = args[1];
    const int worker = args[2].toInt();
    const int plans = args[3].toInt();

    // The worker's own folder is temporary and private; only the shipment file opened below is
    // shared, so the workers meet nowhere else.
    QTemporaryDir station;
    ScriptedPrompter prompter;
    SystemClock clock;
    AppContext ctx(station.path(), prompter, clock);
    initialize(ctx.state, Edition::Status, QDate(2026, 12, 26), 1);
    ctx.state.nhnd1 = ctx.sql().connect(
        worker::sharedFile(shared, sql::Database::Shipment));
    if (ctx.state.nhnd1 <= 0) return fail(ctx.sql().lastError());

    for (int i = 0; i < plans; ++i) {
        status::StatusEntry e;
        // The client code is '1' and the worker number padded to three digits: worker 3 registers
        // for client 1003. RegistrationTest counts by the same code. The quantity 10 + i differs
        // from plan to plan.
        e.boxes = {QStringLiteral("1%1").arg(worker, 3, 10, QChar(u'0')), QStringLiteral("상사%1").arg(worker),
                   QStringLiteral("H1"), QStringLiteral("현장"), QStringLiteral("0100"), QStringLiteral("밀입도"),
                   Decimal(10 + i, 0), QString(), QString()};
        // The answer is queued before the call because registerPlan asks its question while it
        // runs.
        prompter.yes();
        // Each call passes 0, yet the stored numbers must come out distinct across the workers, so
        // they cannot rest on this argument alone.
        const status::Registered r = status::registerPlan(ctx, e, 0);
        if (r.outcome != status::EntryOutcome::Stored)
            return fail(QStringLiteral("worker %1 plan %2: %3").arg(worker).arg(i).arg(prompter.texts().join(u'\n')));
    }
    return 0;
}

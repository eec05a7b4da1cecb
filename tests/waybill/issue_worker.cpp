// One station issuing loads through SONG_PRT on a shared shipment file.
// issue_worker <shared folder> <worker number> <loads> [hold]
// With "hold" it stops inside its first issue, once the plan carries the load,
// writes <shared folder>/held-<worker> and waits to be killed.
#include "support/StationWorker.h"
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"
#include "shell/LocalTables.h"
#include "waybill/UnitOneIssue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>

using worker::fail;

namespace {

QString heldMarker;

// Runs inside the trigger, so the update that fired it is unfinished and uncommitted while this
// sleeps. The marker file tells the waiting process that this point is reached; the loop ends only
// when the process is killed.
void holdHere(sqlite3_context* c, int, sqlite3_value**)
{
    QFile f(heldMarker);
    if (f.open(QIODevice::WriteOnly)) f.close();
    for (;;) QThread::sleep(1);
    sqlite3_result_null(c);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return fail(QStringLiteral("usage: issue_worker <shared folder> <worker> <loads> [hold]"));
    const QString shared = args[1];
    const int worker = args[2].toInt();
    const int loads = args[3].toInt();
    const bool hold = args.size() > 4 && args[4] == u"hold";

    // Each worker has its own folder for local tables, so workers meet only in the shared
    // databases. Declared before ctx, it is removed after ctx has been destroyed.
    QTemporaryDir station;
    ScriptedPrompter prompter;
    SystemClock clock;
    AppContext ctx(station.path(), prompter, clock);
    initialize(ctx.state, Edition::Ribbon, QDate(2026, 12, 26), 1);
    ctx.state.송장인쇄 = 1;
    ctx.printReport = [](AppContext&, const QString&, tables::Cursor&, bool) { return true; };
    ctx.state.nhnd = ctx.sql().connect(worker::sharedFile(shared, sql::Database::Sales));
    ctx.state.nhnd1 = ctx.sql().connect(worker::sharedFile(shared, sql::Database::Shipment));
    // A handle of zero or below means the connection failed; the views below need both databases.
    if (ctx.state.nhnd <= 0 || ctx.state.nhnd1 <= 0) return fail(ctx.sql().lastError());

    for (const char* alias : {"chul_yejung", "chul_song", "im_car"}) shell::openView(ctx, *shell::viewByAlias(QString::fromUtf8(alias)));
    auto local = [&](int area, const QString& alias, const QString& name) {
        shell::ensureLocalTable(ctx.folder, *shell::localTable(name));
        ctx.data().openTable(area, alias, ctx.folder.resolve(name + QStringLiteral(".DBF")), tables::OpenMode::Shared);
    };
    local(1, QStringLiteral("ch_ip1"), QStringLiteral("madbf\\ch_ip1"));
    local(9, QStringLiteral("hoching"), QStringLiteral("MADBF\\HOCHING"));
    local(14, QStringLiteral("song_prt"), QStringLiteral("SODBF\\SONG_PRT"));

    if (hold) {
        heldMarker = QDir(shared).filePath(QStringLiteral("held-%1").arg(worker));
        QSqlDatabase db = ctx.sql().connection(ctx.state.nhnd1)->database();
        // Qt's SQLite driver returns its sqlite3 pointer inside a QVariant, hence the cast to a
        // pointer to that pointer. It is usable only if Qt and this program share the same SQLite
        // library.
        auto* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
        sqlite3_create_function(handle, "hold_here", 0, SQLITE_UTF8, nullptr, holdHere, nullptr, nullptr);
        QSqlQuery q(db);
        // A temp trigger belongs to this connection, so other workers on the same file are not
        // held. hold_here is registered per connection too and has to exist before the trigger
        // fires.
        if (!q.exec(QStringLiteral("create temp trigger hold after update on main.yejung begin select hold_here(); end")))
            return fail(QStringLiteral("trigger"));
    }

    tables::Cursor* queue = ctx.data().area(1);
    for (int i = 0; i < loads; ++i) {
        queue->go(1);
        // Cycles through plans 1 to 3 from a start that depends on the worker: worker 2 takes 3,
        // 1, 2. Different workers therefore keep updating the same plans.
        queue->replace(u"code", 1 + (i + worker) % 3);
        queue->replace(u"scode", QStringLiteral("A001"));
        queue->replace(u"bcode", QStringLiteral("0101"));
        // Worker number plus a three-digit load number, so worker 2's load 7 is 2007 and can be
        // told apart in the waybills.
        queue->replace(u"cno", QStringLiteral("%1%2").arg(worker).arg(i, 3, 10, QChar(u'0')));
        queue->replace(u"name", QStringLiteral("기사%1").arg(worker));
        queue->replace(u"s_lube", QStringLiteral("%1.25").arg(i % 7 + 1));
        queue->replace(u"time", QStringLiteral("1000"));
        // The same queue row is reused, so the marks of the previous issue are cleared before the
        // next one.
        queue->replace(u"cono", 0);
        queue->replace(u"s_prt", 0);
        ctx.state.ip_pos = 1;
        const waybill::IssueResult r = waybill::SONG_PRT(ctx);
        if (r.status != waybill::IssueStatus::Issued)
            return fail(QStringLiteral("worker %1 load %2: %3").arg(worker).arg(i).arg(r.error));
    }
    // Any prompt counts as a failure, even when all loads were issued, and its text becomes the
    // error.
    return prompter.shown().isEmpty() ? 0 : fail(prompter.texts().join(u'\n'));
}

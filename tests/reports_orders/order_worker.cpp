// One station adding new orders through the order sheet's new-order step on a shared
// sales file, with a working folder of its own (its scratch table) and a fixed day.
// order_worker <shared folder> <orders> <public|private> <client code>
// The client code is the current row of im_ger: the private sheet's class character
// is the first character of the last listed order's client.
#include "support/StationWorker.h"
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"
#include "platform/sql/BufferedCommit.h"
#include "reports/OrderSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using worker::fail;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) return fail(QStringLiteral("usage: order_worker <shared folder> <orders> <public|private> <client>"));
    const QString shared = args[1];
    const int orders = args[2].toInt();
    const reports::OrderBook book = args[3] == u"public" ? reports::OrderBook::Public : reports::OrderBook::Private;

    QTemporaryDir station;
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
    AppContext ctx(station.path(), prompter, clock);
    initialize(ctx.state, Edition::Status, clock.today(), 1);
    ctx.state.nhnd = ctx.sql().connect(worker::sharedFile(shared, sql::Database::Sales));
    if (ctx.state.nhnd <= 0) return fail(ctx.sql().lastError());

    auto clients = std::make_unique<tables::MemoryCursor>(
        tables::Structure{{"d11_code", tables::FieldType::Character, 6, 0}, {"d11_cname", tables::FieldType::Character, 20, 0}});
    clients->appendRow({args[4], QStringLiteral("거래처")});
    clients->goTop();
    ctx.data().open(7, QStringLiteral("im_ger"), std::move(clients));

    try {
        sql::BufferedCursor& view = reports::readOrderView(ctx, book);
        reports::buildOrderList(view, reports::currentClientCode(ctx));
    } catch (const tables::Error& e) {
        return fail(e.message());
    }
    for (int i = 0; i < orders; ++i) {
        const reports::NewOrder made = reports::addOrder(ctx, book);
        if (made.number.isEmpty() || !made.error.isEmpty() || !made.before.ok())
            return fail(QStringLiteral("order %1: %2 %3").arg(i).arg(made.error, made.before.message()));
        std::printf("%s\n", made.number.toLatin1().constData());
    }
    return 0;
}

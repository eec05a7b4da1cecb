#include "shell/Connect.h"

#include "platform/sql/DataSource.h"
#include "platform/sql/PlantDatabases.h"
#include "shell/Frame.h"

namespace shell {
namespace {

using sql::Database;

constexpr Database kOrder[] = {Database::Sales, Database::Shipment, Database::Quality};

struct Defaults {
    const char* sales;
    const char* shipment;
    const char* quality;
};

Defaults defaultsOf(Routine r)
{
    switch (r) {
    case Routine::Connect: return {"vext영업a_Tarnel", "vext출하a_Tarnel", "vext품질a_Tarnel"};
    case Routine::Connect1: return {"vext영업_Mirvol아스콘", "vext출하_Mirvol아스콘", "vext품질_Mirvol아스콘"};
    case Routine::Connect2: break;
    }
    return {"vext영업_Ostrel아스콘", "vext출하_Ostrel아스콘", "vext품질_Ostrel아스콘"};
}

QString stepCaption(Database db)
{
    switch (db) {
    case Database::Sales: return QStringLiteral("영업 D/B Server 연결중...");
    case Database::Shipment: return QStringLiteral("출하 D/B Server 연결중...");
    case Database::Quality: break;
    }
    return QStringLiteral("품질 D/B Server 연결중...");
}

void close(AppContext& ctx, int& handle)
{
    if (handle > 0) ctx.sql().disconnect(handle);
    handle = 0;
}

// `failed` names the database that did not open: an attached file can fail another's connection.
int connectOne(AppContext& ctx, const sql::ServerSettings& s, Database db, bool alternate, Database* failed = nullptr)
{
    const int h = sql::connectPlantDatabase(ctx.sql(), ctx.folder, &s, db, alternate, failed);
    // Keys that the file's rows break: it opens without them, and the operator is told.
    for (const QString& notice : ctx.sql().takeNotices())
        ctx.prompter().tell(QStringLiteral("데이터베이스 점검"), notice, prompt::Icon::Exclamation);
    return h;
}

void reportSettingsError(AppContext& ctx, const QString& error)
{
    if (!error.isEmpty()) ctx.prompter().tell(QString::fromLatin1(kConnectErrorTitle), error, prompt::Icon::Stop);
}

// sql_연결 and sql_연결1. Qt's ODBC driver connects without the driver's login
// dialog and keeps warnings out of the results, so no option is set for that.
bool connectMain(AppContext& ctx, Frame& frame, Routine routine)
{
    QString error;
    const sql::ServerSettings s = routineSettings(ctx.folder, routine, &error);
    reportSettingsError(ctx, error);
    const bool alternate = useAlternateServer(ctx.folder, routine);
    disconnectMain(ctx);
    int* handles[] = {&ctx.state.nhnd, &ctx.state.nhnd1, &ctx.state.nhnd2};
    for (int i = 0; i < 3; ++i) {
        const Database db = kOrder[i];
        frame.setCaption(stepCaption(db));
        // The connection itself does not use the data source, so its result is not looked at.
        if (s.configured()) sql::registerSystemDataSource(s.driver, s.dataSourceAttributes(db, alternate));
        Database failed = db;
        *handles[i] = connectOne(ctx, s, db, alternate, &failed);
        if (*handles[i] <= 0) {
            ctx.prompter().tell(QString::fromLatin1(kConnectErrorTitle), connectFailedText(failed), prompt::Icon::Stop);
            if (db == Database::Sales) return false;
        }
    }
    return true;
}

}  // namespace

QString routineName(Routine r)
{
    switch (r) {
    case Routine::Connect: return QStringLiteral("sql_연결");
    case Routine::Connect1: return QStringLiteral("sql_연결1");
    case Routine::Connect2: break;
    }
    return QStringLiteral("sql_연결2");
}

sql::ServerSettings routineSettings(const WorkFolder& folder, Routine routine, QString* error)
{
    const sql::ConnectionSettings all =
        sql::ConnectionSettings::load(folder.resolve(QString::fromLatin1(sql::kConnectionSettingsFile)), error);
    if (const sql::ServerSettings* s = all.routine(routineName(routine))) {
        sql::ServerSettings out = *s;
        const Defaults d = defaultsOf(routine);
        if (out.sales.isEmpty()) out.sales = QString::fromUtf8(d.sales);
        if (out.shipment.isEmpty()) out.shipment = QString::fromUtf8(d.shipment);
        if (out.quality.isEmpty()) out.quality = QString::fromUtf8(d.quality);
        return out;
    }
    sql::ServerSettings out;
    out.routine = routineName(routine);
    const Defaults d = defaultsOf(routine);
    out.sales = QString::fromUtf8(d.sales);
    out.shipment = QString::fromUtf8(d.shipment);
    out.quality = QString::fromUtf8(d.quality);
    return out;
}

bool useAlternateServer(const WorkFolder& folder, Routine routine)
{
    const bool test = folder.exists(u"test.txt");
    switch (routine) {
    case Routine::Connect: return test || folder.exists(u"emergency.txt");
    case Routine::Connect1:
    case Routine::Connect2: return !test && folder.exists(u"chul.txt");
    }
    return false;
}

QString connectFailedText(Database db)
{
    return sql::databaseWord(db) + QStringLiteral(" 서버에 연결할 수 없습니다.");
}

bool sql_연결(AppContext& ctx, Frame& frame) { return connectMain(ctx, frame, Routine::Connect); }
bool sql_연결1(AppContext& ctx, Frame& frame) { return connectMain(ctx, frame, Routine::Connect1); }

void sql_연결2(AppContext& ctx)
{
    QString error;
    const sql::ServerSettings s = routineSettings(ctx.folder, Routine::Connect2, &error);
    reportSettingsError(ctx, error);
    const bool alternate = useAlternateServer(ctx.folder, Routine::Connect2);
    disconnectSecond(ctx);
    int* handles[] = {&ctx.state.nhnd4, &ctx.state.nhnd5, &ctx.state.nhnd6};
    for (int i = 0; i < 3; ++i) {
        *handles[i] = connectOne(ctx, s, kOrder[i], alternate);
        if (*handles[i] <= 0) {
            ctx.prompter().tell(QString::fromLatin1(kConnectErrorTitle), connectFailedText(kOrder[i]),
                                prompt::Icon::Stop);
            ctx.state.connck = 0;
            return;
        }
    }
    ctx.state.connck = 1;
}

void disconnectMain(AppContext& ctx)
{
    close(ctx, ctx.state.nhnd);
    close(ctx, ctx.state.nhnd1);
    close(ctx, ctx.state.nhnd2);
}

void disconnectSecond(AppContext& ctx)
{
    close(ctx, ctx.state.nhnd4);
    close(ctx, ctx.state.nhnd5);
    close(ctx, ctx.state.nhnd6);
}

}  // namespace shell

/*
 * Opens and closes the plant's databases and keeps their handle numbers in ctx.state, where a
 * value above 0 means connected. A connection routine reads its settings section, picks the main
 * or alternate server from marker files, closes its old handles and then connects in the order of
 * kOrder, telling the operator of a failure. The first two routines share connectMain(), the third
 * fills a second set of handles, and the inventory database is connected on demand.
 */
#include "shell/Connect.h"

#include "platform/sql/DataSource.h"
#include "platform/sql/Embedded.h"
#include "platform/sql/PlantDatabases.h"
#include "shell/DayLog.h"
#include "shell/Frame.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace shell {
namespace {

using sql::Database;

// The position here pairs with the handle arrays in connectMain() and sql_연결2, so the order must
// change in all three together. Sales comes first, which lets connectMain() give up before it
// tries the others.
constexpr Database kOrder[] = {Database::Sales, Database::Shipment, Database::Quality};

// UTF-8 text, which is why routineSettings() reads it back with fromUtf8.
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

// The text shown in the frame while a database is being connected; the quality text is also the
// fallback after the switch.
QString stepCaption(Database db)
{
    switch (db) {
    case Database::Sales: return QStringLiteral("영업 D/B Server 연결중...");
    case Database::Shipment: return QStringLiteral("출하 D/B Server 연결중...");
    case Database::Quality:
    case Database::Truck: break;
    case Database::Inventory: return QStringLiteral("재고 D/B Server 연결중...");
    }
    return QStringLiteral("품질 D/B Server 연결중...");
}

void close(AppContext& ctx, int& handle)
{
    if (handle > 0) ctx.sql().disconnect(handle);
    // Cleared also when it held a negative failure value, so a second close finds nothing to
    // disconnect.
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

// Shows a box and lets the caller go on with whatever settings it got; an empty text means there
// was no error.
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
    // All three handles are 0 from here on, so a return after a failed sales connection leaves
    // nhnd1 and nhnd2 at 0 and not at stale numbers.
    disconnectMain(ctx);
    int* handles[] = {&ctx.state.nhnd, &ctx.state.nhnd1, &ctx.state.nhnd2};
    for (int i = 0; i < 3; ++i) {
        const Database db = kOrder[i];
        frame.setCaption(stepCaption(db));
        // The connection itself does not use the data source, so its result is not looked at.
        if (s.configured()) sql::registerSystemDataSource(s.driver, s.dataSourceAttributes(db, alternate));
        // Starts as the database being opened, so the box names that one unless the connection
        // reports another as the cause.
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
        // A copy, because the found section belongs to the loaded settings. Names are filled in
        // one by one: a section that gives just the sales name keeps it and takes the default
        // shipment and quality names.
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
    // test.txt works in opposite directions: it sends sql_연결 to the alternate server but holds the
    // other two routines on the main one, even when chul.txt is there too.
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
    // Also closes what an earlier, partly failed call left open.
    disconnectSecond(ctx);
    int* handles[] = {&ctx.state.nhnd4, &ctx.state.nhnd5, &ctx.state.nhnd6};
    // Empty unless the settings name a folder; when they do, the server settings and the alternate
    // choice are not used for these three handles.
    const QString other = otherPlantFolder(ctx.folder, s);
    for (int i = 0; i < 3; ++i) {
        if (other.isEmpty()) {
            *handles[i] = connectOne(ctx, s, kOrder[i], alternate);
        } else {
            // The other plant's own files, opened as they are: no schema step writes to them,
            // and a missing one is not made anew.
            const QString file = QDir(other).filePath(sql::embeddedFileName(kOrder[i]));
            *handles[i] = QFileInfo(file).isFile()
                              ? ctx.sql().connect(sql::ConnectionSpec::sqliteFile(file, sql::databaseWord(kOrder[i])))
                              : -1;
        }
        // A missing file (-1) and a failed connection both end here. If the second database fails,
        // nhnd4 stays open, nhnd6 is still 0 and connck tells callers that the set is incomplete.
        if (*handles[i] <= 0) {
            ctx.prompter().tell(QString::fromLatin1(kConnectErrorTitle), connectFailedText(kOrder[i]),
                                prompt::Icon::Stop);
            ctx.state.connck = 0;
            return;
        }
    }
    ctx.state.connck = 1;
}

bool connectInventory(AppContext& ctx)
{
    int& handle = ctx.state.nhnd3;
    // A positive number is not enough: the connection must still be found under it. Otherwise the
    // number is dropped and a new connection is made.
    if (handle > 0 && ctx.sql().connection(handle)) return true;
    handle = 0;
    QString error;
    const sql::ConnectionSettings all =
        sql::ConnectionSettings::load(ctx.folder.resolve(QString::fromLatin1(sql::kConnectionSettingsFile)), &error);
    reportSettingsError(ctx, error);
    sql::ServerSettings s;
    // Without the section, s keeps its default values; the routine name is set below in both
    // cases.
    if (const sql::ServerSettings* r = all.routine(QString::fromLatin1(kInventoryRoutine))) s = *r;
    s.routine = QString::fromLatin1(kInventoryRoutine);
    // Its own database only: nothing else is attached to it.
    s.sales.clear();
    s.shipment.clear();
    s.quality.clear();
    // The last argument asks for the alternate server just when the section names no main one.
    const int h = connectOne(ctx, s, Database::Inventory, s.server.isEmpty());
    if (h <= 0) {
        ctx.prompter().tell(QString::fromLatin1(kConnectErrorTitle), connectFailedText(Database::Inventory),
                            prompt::Icon::Stop);
        return false;
    }
    // Written only after success, so a failure leaves 0 here, unlike connectMain(), which stores
    // the failing value itself.
    handle = h;
    return true;
}

QString otherPlantFolder(const WorkFolder& folder, const sql::ServerSettings& settings)
{
    const QString named = settings.embeddedFolder.trimmed();
    if (named.isEmpty()) return {};
    // Done before the absolute-path test, so that the test and the resolving below see the same
    // form of the path.
    const QString path = normalizeSeparators(named);
    return QDir::cleanPath(QFileInfo(path).isAbsolute() ? path : folder.resolve(path));
}

bool noteReadableConnectionSettings(AppContext& ctx)
{
#ifdef Q_OS_WIN
    Q_UNUSED(ctx);
    return false;  // no owner, group and others bits to look at
#else
    const QString path = ctx.folder.resolve(QString::fromLatin1(sql::kConnectionSettingsFile));
    const QFileInfo file(path);
    if (!file.exists()) return false;
    // One of the two bits is enough: modes 640 and 604 go on to the password check, 600 stops
    // here.
    if (!(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))) return false;
    // Loaded without an error argument, so a file that cannot be read is not reported from here.
    const sql::ConnectionSettings all = sql::ConnectionSettings::load(path);
    const bool secret = std::any_of(all.routines().begin(), all.routines().end(),
                                    [](const sql::ServerSettings& r) { return !r.password.isEmpty(); });
    if (!secret) return false;
    // The day log of the day, also before the console has named it.
    const QString log = ctx.state.lcsefname.isEmpty() ? QStringLiteral("SEDBF\\SE%1.TXT").arg(ctx.state.lcymd)
                                                      : ctx.state.lcsefname;
    // The log's folder may not exist yet this early, so it is made before the line is written.
    QDir().mkpath(QFileInfo(ctx.folder.resolve(log)).absolutePath());
    // The text holds %1 twice and the single arg() fills both places with the file name.
    editlogIn(ctx, log,
              QStringLiteral("%1 파일을 다른 사용자도 읽을 수 있습니다. 데이터베이스 암호가 들어 있으니 "
                             "소유자만 읽도록 권한을 바꾸세요 (chmod 600 %1).")
                  .arg(QString::fromLatin1(sql::kConnectionSettingsFile)));
    return true;
#endif
}

// The inventory handle nhnd3 and the second set stay open.
void disconnectMain(AppContext& ctx)
{
    close(ctx, ctx.state.nhnd);
    close(ctx, ctx.state.nhnd1);
    close(ctx, ctx.state.nhnd2);
}

// connck is left as it is; sql_연결2 sets it on both of its ways out.
void disconnectSecond(AppContext& ctx)
{
    close(ctx, ctx.state.nhnd4);
    close(ctx, ctx.state.nhnd5);
    close(ctx, ctx.state.nhnd6);
}

}  // namespace shell

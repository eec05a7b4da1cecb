/*
 * Rewrites the copies of client names, site names and client codes that other tables hold. The two
 * name cascades first build their update statements, split by database, and hand each list to
 * runSteps, which commits or rolls back that database alone and collects the tables left
 * unchanged. changeClientCode works differently: the sales database decides the outcome, and the
 * shipment and quality databases follow only once it has committed. Values are bound by name,
 * while table and column names go into the statement text from fixed lists here.
 */
#include "masterdata/RenameCascade.h"

#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"

namespace masterdata {

namespace {

// The table name travels with its statement so that a failure can be reported by table.
struct Step {
    QString table;
    QString statement;
};

// Runs the steps on one handle inside a transaction; all or nothing. When the
// database is rolled back every one of its tables keeps the old names, so every
// one is reported.
void runSteps(AppContext& ctx, int handle, const QList<Step>& steps, const QVariantMap& values, QStringList& failed)
{
    sql::Connection* c = ctx.sql().connection(handle);
    // Without a connection or a started transaction no statement runs, yet the tables are still
    // reported below. The rollback is reached only after begin has succeeded, and it also covers a
    // failed commit.
    bool ok = c && c->begin();
    if (ok) {
        for (const Step& s : steps)
            if (c->execute(s.statement, values) != sql::Done) {
                ok = false;
                break;
            }
        if (ok && !c->commit()) ok = false;
        if (!ok) c->rollback();
    }
    if (!ok)
        for (const Step& s : steps) failed << s.table;
}

}  // namespace

// Both name cascades walk this list, so a table added here needs d11_code, d11_cname, d16_code and
// d16_cname.
const QStringList& renameSalesTables()
{
    static const QStringList t{"tovr310", "tovr320", "tovr18a", "tovr17a", "tovr560", "tovr561"};
    return t;
}

QStringList clientRenameCascade(AppContext& ctx, const QString& clientCode, const QString& clientName,
                                const QString& staffCode, const QString& staffName)
{
    // Blanks are removed before the cut, so leading ones use up none of the 30 positions. The same
    // map goes to every statement, although the name updates use only code and name.
    const QVariantMap v{{"code", clientCode.trimmed()},
                        {"name", clientName.trimmed().left(30)},
                        {"staff", staffCode.trimmed()},
                        {"staffname", staffName.trimmed()}};
    QList<Step> sales;
    for (const QString& t : renameSalesTables())
        sales.append(Step{t, QStringLiteral("update %1 set d11_cname = ?name where d11_code = ?code").arg(t)});
    // Shares the transaction of the name updates: if this statement fails, the names in the six
    // sales tables go back too and all seven tables are reported.
    sales.append(Step{"tovr165", "update tovr165 set d15_code = ?staff, d16_15name = ?staffname where d11_code = ?code"});
    QList<Step> shipment;
    for (const char* t : {"songjang", "yejung"})
        shipment.append(Step{QString::fromLatin1(t), QStringLiteral("update %1 set saho = ?name where scode = ?code").arg(QLatin1String(t))});
    QStringList failed;
    // A failure in the sales database does not keep the shipment database from being tried; failed
    // gathers the tables of both.
    runSteps(ctx, ctx.state.nhnd, sales, v, failed);
    runSteps(ctx, ctx.state.nhnd1, shipment, v, failed);
    return failed;
}

QStringList siteRenameCascade(AppContext& ctx, const QString& clientCode, const QString& siteCode,
                              const QString& siteName)
{
    const QVariantMap v{{"code", clientCode.trimmed()}, {"site", siteCode.trimmed()}, {"name", siteName.trimmed().left(60)}};
    QList<Step> sales;
    // The site code is matched together with the client code, so an equal site code under another
    // client keeps its name.
    for (const QString& t : renameSalesTables())
        sales.append(Step{t, QStringLiteral("update %1 set d16_cname = ?name where d11_code = ?code and d16_code = ?site").arg(t)});
    QList<Step> shipment;
    for (const char* t : {"songjang", "yejung"})
        shipment.append(Step{QString::fromLatin1(t),
                         QStringLiteral("update %1 set hyun = ?name where scode = ?code and hcode = ?site").arg(QLatin1String(t))});
    QStringList failed;
    runSteps(ctx, ctx.state.nhnd, sales, v, failed);
    runSteps(ctx, ctx.state.nhnd1, shipment, v, failed);
    return failed;
}

// tovr110 is absent because changeClientCode updates the client row itself before it walks this
// list.
const QList<QPair<QString, QString>>& clientCodeSalesTables()
{
    static const QList<QPair<QString, QString>> t{
        {"tovr165", "d11_code"}, {"tovr310", "d11_code"}, {"tovr320", "d11_code"}, {"tovr18a", "d11_code"},
        {"tovr17a", "d11_code"}, {"tovr560", "d11_code"}, {"tovr561", "d11_code"}, {"K18A", "D11_CODE"},
        {"K17A", "D11_CODE"},
    };
    return t;
}

const QList<QPair<QString, QString>>& clientCodeShipmentTables()
{
    static const QList<QPair<QString, QString>> t{{"songjang", "scode"}, {"yejung", "scode"}};
    return t;
}

const QList<QPair<QString, QString>>& clientCodeQualityTables()
{
    static const QList<QPair<QString, QString>> t{{"ds1000000", "scode"}, {"ds2000000", "scode"}};
    return t;
}

CodeChange changeClientCode(AppContext& ctx, const QString& from, const QString& to, QStringList* failed)
{
    const QVariantMap v{{"from", from.trimmed()}, {"to", to.trimmed()}};
    const auto update = [](const QPair<QString, QString>& t) {
        const QString col = sql::Dialect::quoteIdentifier(t.second);
        return QStringLiteral("update %1 set %2 = ?to where %2 = ?from").arg(sql::Dialect::quoteIdentifier(t.first), col);
    };
    sql::Connection* sales = ctx.sql().connection(ctx.state.nhnd);
    if (!sales) return CodeChange::Failed;
    CodeChange result = CodeChange::Failed;
    const int r = sql::withWriteTransaction(*sales, [&] {
        // Reset at each start because the body can be run again; the outcome of an earlier run
        // must not survive into the next.
        result = CodeChange::Failed;
        std::unique_ptr<tables::MemoryCursor> have;
        // The new code is looked up before the old one, so changing a stored code to itself also
        // ends as Exists.
        if (sales->select("select d11_code from tovr110 where d11_code = ?to", v, have) != sql::Done) return int(sql::Failed);
        if (have->visibleCount() > 0) {
            result = CodeChange::Exists;
            return int(sql::Failed);
        }
        if (sales->select("select d11_code from tovr110 where d11_code = ?from", v, have) != sql::Done) return int(sql::Failed);
        if (have->visibleCount() == 0) {
            result = CodeChange::NotFound;
            return int(sql::Failed);
        }
        if (sales->execute("update tovr110 set d11_code = ?to where d11_code = ?from", v) != sql::Done) {
            // Another station may have stored the new code since the lookup; the broken unique key
            // then gives the same answer as the lookup would have.
            if (sales->lastFailure() == sql::Connection::Failure::UniqueKey) result = CodeChange::Exists;
            return int(sql::Failed);
        }
        for (const auto& t : clientCodeSalesTables())
            if (sales->execute(update(t), v) != sql::Done) {
                if (sales->lastFailure() == sql::Connection::Failure::UniqueKey) result = CodeChange::Exists;
                return int(sql::Failed);
            }
        // Set before the commit, which follows the return of the body. If the commit fails, Done
        // is still here, and the check after the transaction turns it into Failed.
        result = CodeChange::Done;
        return int(sql::Done);
    });
    if (r != sql::Done) return result == CodeChange::Done ? CodeChange::Failed : result;
    // Then the shipment and the quality database, each in one transaction of its own.
    const std::pair<int, const QList<QPair<QString, QString>>*> others[] = {
        {ctx.state.nhnd1, &clientCodeShipmentTables()}, {ctx.state.nhnd2, &clientCodeQualityTables()}};
    // The sales change is committed by now and stays. A missing connection or a failed update only
    // adds that database's tables to failed; the next database is still tried and the result
    // remains Done.
    for (const auto& [handle, tables] : others) {
        sql::Connection* db = ctx.sql().connection(handle);
        // The explicit copy of tables is needed because a C++17 lambda cannot capture a structured
        // binding by name.
        const bool moved = db && sql::withWriteTransaction(*db, [&, tables = tables] {
            for (const auto& t : *tables)
                if (db->execute(update(t), v) != sql::Done) return int(sql::Failed);
            return int(sql::Done);
        }) == sql::Done;
        if (!moved && failed)
            for (const auto& t : *tables) *failed << t.first;
    }
    return CodeChange::Done;
}

void reportCascadeFailures(AppContext& ctx, const QStringList& failed)
{
    if (failed.isEmpty()) return;
    ctx.prompter().tell(QString(), QStringLiteral("이름을 바꾸지 못한 테이블: %1").arg(failed.join(QStringLiteral(", "))),
                        prompt::Icon::Stop);
}

}  // namespace masterdata

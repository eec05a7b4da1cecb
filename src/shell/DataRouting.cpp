/*
 * Chooses a connection from words in a table name and runs one operation on it, selected by a
 * one-letter work code. 데이타처리 finds the route and handle, refuses pieces that fail the text
 * checks, and then reads into a cursor, executes, deletes or stores a waybill row. Refusals are
 * recorded on the connection through fail(); when the handle has no connection, an empty execute()
 * supplies the negative result instead.
 */
#include "shell/DataRouting.h"

#include "platform/sql/Connections.h"
#include "platform/sql/Schema.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "shell/StateLookup.h"

#include <QRegularExpression>
#include <QStringList>

namespace shell {
namespace {

// Holds the handle's name and not its number, since numbers change with each reconnect;
// handleByName() reads the current one at call time.
struct Route {
    const char* handle;
    QStringList words;
};

// Searched in order; within a row any word counts, case-sensitively, anywhere in the name.
const QList<Route>& routes()
{
    // The first matching row wins, so the order decides names with words of two rows: "TOVR_CAR"
    // goes to nhnd, not nhnd1. "cargo" matches "car", while "Car" matches nothing.
    static const QList<Route> table = {
        {"nhnd", {"tovr", "TOVR", "K18A", "K17A", "K13_1", "이동", "급여", "회전", "AMT0", "TPRAXOTAX"}},
        {"nhnd1", {"songjang", "SONGJANG", "yejung", "YEJUNG", "car", "CAR"}},
        {"nhnd2", {"jego", "JEGO"}},
        // Tables that callers name without a routing word.
        {"nhnd1", {"wator", "WATOR"}},
        {"nhnd1", {"water"}},
        {"nhnd", {"goljae", "GOLJAE", "siment", "SIMENT", "거래처정보"}},
        {"nhnd2", {"mdesign", "Mdesign", "MDESIGN"}},
    };
    return table;
}

// Stores the current row of a local cursor as a new waybill row.
int storeWaybillRow(AppContext& ctx, int handle, const QString& alias)
{
    tables::Cursor* row = ctx.data().area(alias);
    sql::Connection* c = ctx.sql().connection(handle);
    if (!c) return ctx.sql().execute(handle, QString());  // not open: the negative result
    // A buffer that is not positioned on a row gives its first row.
    if (row && row->eof()) row->goTop();
    if (!row || row->eof()) return c->fail(QStringLiteral("저장할 송장 자료가 없습니다: %1").arg(alias));
    const sql::TableDef* def = sql::findTable(QStringLiteral("songjang"));
    if (!def) return c->fail(QStringLiteral("songjang 테이블 정의가 없습니다."));
    QStringList columns, params;
    QVariantMap values;
    int n = 0;
    for (const sql::ColumnDef& col : def->columns) {
        int f = row->fieldIndex(col.name);
        // A column the cursor lacks is left out of the insert, so the database decides its value.
        if (f < 0) continue;
        // Numbered only for columns that are used. If the definition has a, b and c and the cursor
        // has a and c, the values part becomes (?p1,?p2).
        const QString p = QStringLiteral("p%1").arg(++n);
        columns << sql::Dialect::quoteIdentifier(col.name);
        params << u'?' + p;
        QVariant v = row->value(f);
        // Spaces at both ends of text are dropped; other types go in unchanged.
        if (v.typeId() == QMetaType::QString) v = v.toString().trimmed();
        values.insert(p, v);
    }
    if (columns.isEmpty()) return c->fail(QStringLiteral("송장 자료에 songjang 필드가 없습니다."));
    const QString stmt = QStringLiteral("insert into songjang (%1) values (%2)").arg(columns.join(u','), params.join(u','));
    return c->execute(stmt, values);
}

// Why the pieces cannot be one of the system's fixed statements, or empty when they can.
QString notFixedStatement(const QString& statement, const QString& table, const QString& condition)
{
    if (QString bad = badTableName(table); !bad.isEmpty()) return bad;
    for (const QString& text : {statement, condition})
        if (text.contains(u'\'') || text.contains(u';') || text.contains(QStringLiteral("--")) ||
            text.contains(QStringLiteral("/*")))
            return QStringLiteral("문장에 값이나 구분 기호가 글자로 들어 있습니다 (값은 ?이름 매개변수로 넘깁니다).");
    return {};
}

}  // namespace

QString badTableName(const QString& table)
{
    // Letters of any script pass, so Korean names do too. "dbo.car" is accepted; "a b", "a..b" and
    // an empty name are not. Spaces around the name are ignored.
    static const QRegularExpression plainName(QStringLiteral(R"(^[\p{L}\p{N}_]+(\.[\p{L}\p{N}_]+)*$)"));
    if (!plainName.match(table.trimmed()).hasMatch()) return QStringLiteral("테이블 이름이 잘못되었습니다: %1").arg(table);
    return {};
}

QString routeOf(const QString& table)
{
    for (const Route& r : routes())
        for (const QString& w : r.words)
            if (table.contains(w, Qt::CaseSensitive)) return QString::fromLatin1(r.handle);
    return {};
}

// Ignores case and outer spaces. The routing table yields only nhnd, nhnd1 and nhnd2; the other
// names can come in through v_handle.
int handleByName(const ProgramState& s, const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == u"nhnd") return s.nhnd;
    if (n == u"nhnd1") return s.nhnd1;
    if (n == u"nhnd2") return s.nhnd2;
    if (n == u"nhnd3") return s.nhnd3;
    if (n == u"nhnd4") return s.nhnd4;
    if (n == u"nhnd5") return s.nhnd5;
    if (n == u"nhnd6") return s.nhnd6;
    if (n == u"nhndtruck") return s.nhndtruck;
    return 0;
}

int 데이타처리(AppContext& ctx, const QString& vqdata, const QString& vrdata, const QString& vwhere,
               const QString& vcurname, const QString& vwork, const sql::Lookup& values, const QString& v_handle)
{
    QString route = routeOf(vrdata);
    // v_handle is only a fallback: a routing word in the table name wins over it, so "car" with
    // "nhnd5" still goes to nhnd1.
    if (route.isEmpty()) route = v_handle;
    const int handle = handleByName(ctx.state, route);
    const sql::Lookup bind = withState(ctx.state, values);
    const QString table = vrdata.trimmed();
    const QString work = vwork.trimmed().toUpper();
    // Checks the pieces that the work code will send: vqdata for R, W and U, vwhere for R and D.
    // The table name is checked for every code.
    const QString refused = notFixedStatement(work == u"R" || work == u"W" || work == u"U" ? vqdata : QString(), vrdata,
                                              work == u"R" || work == u"D" ? vwhere : QString());
    if (!refused.isEmpty()) {
        sql::Connection* c = ctx.sql().connection(handle);
        return c ? c->fail(refused) : ctx.sql().execute(handle, QString());
    }

    if (work == u"R") {
        // Both pieces are filled in by one arg() call, so a %2 inside the select list is not taken
        // for a placeholder.
        QString stmt = QStringLiteral("select %1 from %2").arg(vqdata, table);
        if (!vwhere.trimmed().isEmpty()) stmt += QStringLiteral(" where ") + vwhere;
        return sql::selectInto(ctx.sql(), handle, stmt, bind, ctx.data(), vcurname.trimmed());
    }
    // Both codes run vqdata as it stands; the table name serves only for the routing and the
    // check, and vwhere and the cursor name are ignored.
    if (work == u"W" || work == u"U") return ctx.sql().execute(handle, vqdata, bind);
    if (work == u"D") {
        // A delete without a condition is refused here instead of being sent.
        if (vwhere.trimmed().isEmpty()) {
            sql::Connection* c = ctx.sql().connection(handle);
            return c ? c->fail(QStringLiteral("삭제 조건이 없습니다: %1").arg(table)) : ctx.sql().execute(handle, QString());
        }
        return ctx.sql().execute(handle, QStringLiteral("delete from %1 where %2").arg(table, vwhere), bind);
    }
    // The target is always songjang; vrdata only decides which connection receives the row.
    if (work == u"P") return storeWaybillRow(ctx, handle, vcurname.trimmed());
    // Any other code, an empty one included, is a failure reported with the code as the caller
    // wrote it.
    sql::Connection* c = ctx.sql().connection(handle);
    return c ? c->fail(QStringLiteral("알 수 없는 작업 코드: %1").arg(vwork)) : ctx.sql().execute(handle, QString());
}

}  // namespace shell

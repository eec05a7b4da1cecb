/*
 * Writes records to SQL tables in three ways: as one INSERT built from a column list, by storing a
 * buffered cursor's changes, and by calling a named procedure. A table name leads to its
 * connection through routeOf and handleByName, whereas procedures use the handle nhnd. An upload
 * or a procedure call runs in its own transaction, and a failed step in it goes to failed(), which
 * rolls back and throws. The two u_ functions store buffered edits before they call their
 * procedure.
 */
#include "shell/RowUpload.h"

#include "platform/sql/BufferedCommit.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "shell/DataRouting.h"
#include "shell/LocalData.h"

namespace shell {

namespace {

// Drops empty parts and trims the rest, so "date, code" gives "date" and "code". The text is read
// as UTF-8 because some column names are Korean.
QStringList list(const char* text)
{
    QStringList out;
    for (const QString& s : QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts)) out.append(s.trimmed());
    return out;
}

// Both ends are included: prefix G from 1 to 4 with suffix ":3" gives G1:3, G2:3, G3:3 and G4:3.
QStringList series(const QString& prefix, int from, int to, const QString& suffix)
{
    QStringList out;
    for (int i = from; i <= to; ++i) out.append(prefix + QString::number(i) + suffix);
    return out;
}

sql::Connection& connectionFor(AppContext& ctx, const QString& table)
{
    const QString route = routeOf(table);
    const int handle = handleByName(ctx.state, route);
    sql::Connection* c = ctx.sql().connection(handle);
    if (!c) throw tables::Error(QStringLiteral("%1 을(를) 담은 데이터베이스에 연결되어 있지 않습니다.").arg(table));
    return *c;
}

[[noreturn]] void failed(sql::Connection& c, const QString& what)
{
    // Read before the rollback, so that the rollback cannot replace the message of the statement
    // that failed.
    const QString why = c.lastError();
    c.rollback();
    throw tables::Error(QStringLiteral("%1 실패: %2").arg(what, why), tables::errors::Database);
}

tables::Cursor& currentRecord(AppContext& ctx)
{
    tables::Cursor* c = ctx.data().current();
    if (!c) throw tables::Error(QStringLiteral("현재 작업 영역이 비어 있습니다."));
    return *c;
}

// Expects text such as 2024.03.05; text in another form gives an invalid QDate, not an error.
QDate workingDate(const ProgramState& s) { return QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd")); }

// The value a column of an upload takes from the record.
QVariant columnValue(const tables::Cursor& rec, const QString& spec, const QVariant& override)
{
    const int colon = spec.indexOf(u':');
    // "LUBE:2" splits into the name LUBE and the kind 2; "SCODE" has no colon, so its kind is
    // empty and the field is sent as text.
    const QString name = colon < 0 ? spec : spec.left(colon);
    const QString kind = colon < 0 ? QString() : spec.mid(colon + 1);
    // An override wins whatever the column's kind. An invalid variant, which is what
    // QVariantMap::value returns for an absent key, means there is none.
    if (override.isValid()) return override;
    if (kind.isEmpty()) return rec.text(name);
    if (kind == u"d") {
        const QDate d = rec.date(name);
        // A blank date is sent as a null variant that still carries the date type, not as an
        // invalid QDate.
        return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
    }
    // "BINCAR:t2" uses the 2 after the t both for rounding and for the decimals of the text. This
    // test must come before the plain numeric kind, whose toInt would read "t2" as 0.
    if (kind.startsWith(u't')) return rec.number(name).rounded(kind.mid(1).toInt()).toString(kind.mid(1).toInt());
    return QVariant::fromValue(rec.number(name).rounded(kind.toInt()));
}

QString columnName(const QString& spec) { return spec.section(u':', 0, 0); }

// One INSERT of the current record with the table's column list, then a commit.
int upload(AppContext& ctx, const QString& table, const QVariantMap& overrides = {})
{
    tables::Cursor& rec = currentRecord(ctx);
    if (rec.eof()) throw tables::Error(QStringLiteral("올릴 레코드가 없습니다."));
    const QStringList& cols = uploadColumns(table);
    QStringList names, params;
    QVariantMap values;
    for (int i = 0; i < cols.size(); ++i) {
        const QString name = columnName(cols[i]);
        names.append(sql::Dialect::quoteIdentifier(name));
        // Parameters are named by position: the first column is bound as ?p1, the second as ?p2.
        // Column names, some of them Korean, therefore never become parameter names.
        const QString p = QStringLiteral("p%1").arg(i + 1);
        params.append(u'?' + p);
        // Overrides are looked up by the upper-case column name, so a caller must write its keys
        // in upper case, as 송장입력 does with DATE.
        values.insert(p, columnValue(rec, cols[i], overrides.value(name.toUpper())));
    }
    sql::Connection& c = connectionFor(ctx, table);
    const QString stmt = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(sql::Dialect::quoteIdentifier(table), names.join(QStringLiteral(", ")),
                                  params.join(QStringLiteral(", ")));
    if (!c.begin()) failed(c, table + QStringLiteral(" 저장"));
    const int rc = c.execute(stmt, values);
    if (rc != sql::Done) failed(c, table + QStringLiteral(" 저장"));
    if (!c.commit()) failed(c, table + QStringLiteral(" 저장"));
    // Can only be sql::Done here, since the failures above throw.
    return rc;
}

// The server procedures run on nhnd.
void callProcedure(AppContext& ctx, const QString& procedure, const QVariantList& args)
{
    sql::Connection* cp = ctx.sql().connection(ctx.state.nhnd);
    if (!cp) throw tables::Error(QStringLiteral("%1: 데이터베이스에 연결되어 있지 않습니다.").arg(procedure));
    sql::Connection& c = *cp;
    // The C++ procedures are added before the transaction begins, and only where the dialect
    // reports this one as lacking.
    if (c.dialect().lacksProcedure(procedure)) registerServerProcedures(c);
    if (!c.begin()) failed(c, procedure);
    if (c.call(procedure, args) != sql::Done) failed(c, procedure);
    if (!c.commit()) failed(c, procedure);
}

// Stores the buffered changes of `rows` in `table`; rows another station changed
// meanwhile are kept as they are there and reported.
void commitBufferedRows(AppContext& ctx, sql::BufferedCursor& rows, const QString& table, const QStringList& key,
                        bool currentOnly, const QString& what)
{
    const int handle = handleByName(ctx.state, routeOf(table));
    const sql::BufferCommit done = sql::commitBuffered(ctx.sql(), handle, table, key, rows, currentOnly);
    // Conflicts are told, not thrown, so the caller goes on: u_songjang and u_yejung still call
    // their procedure, and buf_mode still reads its view again.
    if (!done.conflicts.isEmpty())
        ctx.prompter().tell(QStringLiteral("저장 확인"),
                            QStringLiteral("%1: 다른 곳에서 먼저 수정된 자료는 저장하지 않았습니다.\r%2")
                                .arg(what, done.conflicts.join(u'\r')),
                            prompt::Icon::Exclamation);
}

void commitChanges(AppContext& ctx, const QString& table, const QStringList& key, bool currentOnly, const QString& what)
{
    // The rows come from the current work area, so the caller must have selected the right view.
    // An empty area ends in the same error as a plain cursor, because a dynamic_cast of a null
    // pointer gives null.
    auto* rows = dynamic_cast<sql::BufferedCursor*>(ctx.data().current());
    // A plain cursor keeps no changes of its own: what was typed there cannot be stored.
    if (!rows)
        throw tables::Error(QStringLiteral("%1: 현재 작업 영역(%2)은 변경 내용을 저장할 수 없습니다.")
                                .arg(what, ctx.data().aliasOf(ctx.data().currentArea())));
    commitBufferedRows(ctx, *rows, table, key, currentOnly, what);
}

}  // namespace

// This key and the waybill key differ only in their second column, code here and cono there.
QStringList planKey() { return list("date, code, hon, 법인코드, 공장코드"); }
QStringList waybillKey() { return list("date, cono, hon, 법인코드, 공장코드"); }

// The lookup ignores case, while upload() puts the table name into the statement as it was passed.
// The lists are static, built on the first call, so the returned reference stays valid. Names and
// kinds must keep the form that columnName and columnValue split at the colon.
const QStringList& uploadColumns(const QString& table)
{
    static const QStringList songjang = list(
        "법인코드, 공장코드, CODE:0, SCODE, SAHO, HCODE, HYUN, 매입코드, 매출코드, BCODE, BHAP, HON:0, TIME, DATE:d,"
        "CNO, NAME, CONO:0, LUBE:2, YE:2, NUGE2:2, CHEK:0, NUGE1:0, DANGA, MG, MOLTAL, MOLLUBE:2, BNO, HONHWA, GOL,"
        "SIMEN, PRT:0, M_BCODE, M_BHAP, CHEK_CONT, F_CARNOL, S_GER, S_HYUN, S_TEL, H_TEL, FLY, SLAG, CHKMAN, ORDER_NO");
    static const QStringList yejung = list(
        "법인코드, 공장코드, CODE:0, SCODE, SAHO, HCODE, HYUN, 매출코드, 매입코드, 여신금액:0, 여신잔액:0, BCODE, BHAP,"
        "HON:0, YE:2, CH:2, JAN:2, NUGE:0, DANGA, MG, HONHWA, SLMP:0, GNO, GOL, SNO, SIMEN, SC:0, SILC:0, B_CH:2,"
        "B_NUGE:0, F_TIME, F_CH:2, F_NUGE:0, PRT:0, STA_TIME, SPC_TIME, JAGUP, REMK, DATE:d, F_CARNO, S_GER, S_HYUN,"
        "S_TEL, H_TEL, FLY, SLAG, CHK:0, CHKMAN, ORDER_NO");
    // The numbered columns are generated: 3 text columns, 5 groups of 4 numbered 0 to 3, then 4 +
    // 2 + 3 + 2 + 4 from the series, and D14_BUNNO, which makes 39.
    static const QStringList tovr140 = [] {
        QStringList c = list("D14_CODE, D14_NAME, HONHWA");
        for (const char* g : {"D14_MINSU", "D14_SANG", "D14_IMGA", "D14_IMSAN", "D14_GOAN"})
            c += series(QString::fromLatin1(g), 0, 3, QStringLiteral(":0"));
        c += series(QStringLiteral("G"), 1, 4, QStringLiteral(":3"));
        c += series(QStringLiteral("S"), 1, 2, QStringLiteral(":3"));
        c += series(QStringLiteral("C"), 1, 3, QStringLiteral(":3"));
        c += series(QStringLiteral("WATER"), 1, 2, QStringLiteral(":0"));
        c += series(QStringLiteral("AD"), 1, 4, QStringLiteral(":2"));
        c.append(QStringLiteral("D14_BUNNO:0"));
        return c;
    }();
    static const QStringList car = list("CNO, NAME, BINCAR:t2, CELLPHONE, REM");
    static const QStringList tovr110 = list(
        "D11_CODE, D11_CNAME, D11_TEL, D11_NAME, D11_CNO, D11_JMNO, D11_UPTAE, D11_JONG, D11_ADDR, D11_POST,"
        "D11_CGUBUN, D11_SDATE:d, D11_REMK, OLD:0, REMK, D11_FAX, D11_HP, Y11_CNAME, Y11_NAME, Y11_JMNO, Y11_CNO,"
        "Y11_POST, Y11_ADDR, Y11_TEL, Y11_UPTAE, Y11_JONG, Y11_SURYU, Y11_FAX, Y11_HP, D11_여신액:0");
    static const QStringList tovr165 = list(
        "D16_CODE, D16_CNAME, D15_CODE, D16_15NAME, D16_TIME:0, D16_KIRO:2, D16_ADDR, D16_POST, D16_TELE, D16_POSI,"
        "D16_REMK, D16_G, D16_여신액:0");
    static const QStringList none;
    const QString t = table.toLower();
    if (t == u"songjang") return songjang;
    if (t == u"yejung") return yejung;
    if (t == u"tovr140") return tovr140;
    if (t == u"car") return car;
    if (t == u"tovr110") return tovr110;
    if (t == u"tovr165") return tovr165;
    // A table without a list gives an empty list, not an error; the names that the uploads below
    // pass all have one.
    return none;
}

void 거래처(AppContext& ctx) { upload(ctx, QStringLiteral("TOVR110")); }
void 현장(AppContext& ctx) { upload(ctx, QStringLiteral("TOVR165")); }
void 송장입력(AppContext& ctx)
{
    upload(ctx, QStringLiteral("songjang"), {{QStringLiteral("DATE"), workingDate(ctx.state)}});
}
void 송장입력2(AppContext& ctx) { upload(ctx, QStringLiteral("songjang")); }
void 예정입력(AppContext& ctx) { upload(ctx, QStringLiteral("yejung")); }
void 배합입력(AppContext& ctx) { upload(ctx, QStringLiteral("TOVR140")); }

void 차량입력(AppContext& ctx)
{
    // Keeps this value when upload() throws, so the box then shows the failure number with the
    // reason caught below.
    int rc = sql::Failed;
    QString why;
    // The other uploads let tables::Error pass to their caller; this one catches it and shows it
    // itself.
    try {
        rc = upload(ctx, QStringLiteral("car"));
    } catch (const tables::Error& e) {
        why = e.message();
    }
    // One box: the result number, and on a failure the reason under it.
    if (rc == sql::Done) ctx.prompter().tell(QString(), QString::number(rc));
    else ctx.prompter().tell(QString(), QString::number(rc) + u'\r' + why, prompt::Icon::Stop);
}

void i_songjang(AppContext& ctx)
{
    const ProgramState& s = ctx.state;
    // The waybill number sent is one past ccono: with ccono 7 the procedure gets 8. The state is
    // not changed here, and update_songjang gets ccono itself.
    callProcedure(ctx, QStringLiteral("insert_songjang"), {s.yydate, s.ccode, s.ccono + 1});
}

void i_yejung(AppContext& ctx)
{
    callProcedure(ctx, QStringLiteral("insert_yejung"), {ctx.state.yydate, ctx.state.ccode});
}

void u_songjang(AppContext& ctx, const QString& j_cno)
{
    // Stored first, so the procedure is called after the edits have been written. An error thrown
    // here keeps it from being called, while a reported conflict does not.
    commitChanges(ctx, QStringLiteral("songjang"), waybillKey(), true, QStringLiteral("송장"));
    const ProgramState& s = ctx.state;
    callProcedure(ctx, QStringLiteral("update_songjang"), {s.yydate, s.ccode, s.ccono, j_cno});
}

void u_yejung(AppContext& ctx)
{
    commitChanges(ctx, QStringLiteral("yejung"), planKey(), false, QStringLiteral("출하예정"));
    callProcedure(ctx, QStringLiteral("update_yejung"), {ctx.state.yydate, ctx.state.ccode});
}

void buf_mode(AppContext& ctx, const QString& alias_name)
{
    const ViewDef* v = viewByAlias(alias_name);
    if (!v) throw tables::Error(QStringLiteral("%1: 뷰가 아닙니다.").arg(alias_name.trimmed()));
    const int area = ctx.data().areaOf(v->alias);
    // A view that is not open, or one on a plain cursor, leaves `rows` null: nothing is stored
    // then, but the view is still read again below.
    auto* rows = area > 0 ? dynamic_cast<sql::BufferedCursor*>(ctx.data().area(area)) : nullptr;
    // Only the plan and waybill views keep changes; the others have none to store.
    if (rows && v->area == 10) commitBufferedRows(ctx, *rows, QStringLiteral("yejung"), planKey(), false, v->view);
    if (rows && v->area == 4) commitBufferedRows(ctx, *rows, QStringLiteral("songjang"), waybillKey(), false, v->view);
    // Comes after the store, so that the rows read back can include the edits just written.
    if (requery(ctx, v->alias) != sql::Done)
        throw tables::Error(QStringLiteral("%1 자료를 다시 읽을 수 없습니다.").arg(v->view), tables::errors::Database);
}

void registerServerProcedures(sql::Connection& connection)
{
    // Arguments: insert_songjang (date, plan, waybill), insert_yejung (date, plan),
    // update_songjang (date, plan, waybill, vehicle), update_yejung (date, plan).
    const std::pair<const char*, int> procedures[] = {
        {"insert_songjang", 3}, {"insert_yejung", 2}, {"update_songjang", 4}, {"update_yejung", 2}};
    for (const auto& [name, count] : procedures) {
        const QString n = QString::fromLatin1(name);
        if (connection.dialect().hasProcedure(n)) continue;  // keep one the connection has
        // A plain copy, because a C++17 lambda cannot capture a structured binding.
        const int want = count;
        // The lambda outlives this loop, so it holds its own copies of the name and the count. A
        // wrong number of arguments fails the call; the right number returns Done and changes
        // nothing.
        connection.dialect().addProcedure(n, [n, want](sql::Connection& c, const QVariantList& args) {
            if (args.size() != want)
                return c.fail(QStringLiteral("%1: 인수 %2개가 필요합니다 (%3개).").arg(n).arg(want).arg(args.size()));
            return int(sql::Done);
        });
    }
}

}  // namespace shell

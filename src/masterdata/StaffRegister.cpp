/*
 * Stores, deletes and lists sales staff in tovr150. Each store step runs inside
 * storeInTransaction, where serverCount first looks for the key and the answer decides between
 * inserting, updating, deleting and giving up without a change. Count and change share one
 * transaction, so they must use the same handle. The pick list takes another path: it reads the
 * whole table into a work area and leaves the chosen row current there.
 */
#include "masterdata/StaffRegister.h"

#include "masterdata/CarNumber.h"
#include "masterdata/FieldCheck.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/DataSession.h"
#include "shell/DataRouting.h"

namespace masterdata {


// Only the values are bound; table and where go into the statement as they are. Callers must test
// for a negative result before they compare with 0, or a failed read would pass for a missing key.
int serverCount(AppContext& ctx, int handle, const QString& table, const QString& where, const sql::Lookup& values)
{
    std::unique_ptr<tables::MemoryCursor> c;
    const QString stmt = QStringLiteral("select count(*) as n from %1 where %2").arg(table, where);
    if (ctx.sql().select(handle, stmt, values, c) != sql::Done || !c || c->eof()) return -1;
    return c->integer(u"n");
}

// The body's result decides the transaction: anything but Done rolls back, including Duplicate and
// NothingFound. The body must run its statements on this same handle, because the unique key test
// asks this connection for its last failure.
StoreResult storeInTransaction(AppContext& ctx, int handle, const std::function<StoreResult()>& body)
{
    sql::Connection* c = ctx.sql().connection(handle);
    if (!c) return StoreResult::Failed;
    StoreResult r = StoreResult::Failed;
    const int done = sql::withWriteTransaction(*c, [&] {
        r = body();
        // Only Failed is reinterpreted, so an outcome the body chose itself is passed on
        // unchanged.
        if (r == StoreResult::Failed && c->lastFailure() == sql::Connection::Failure::UniqueKey) r = StoreResult::Duplicate;
        return r == StoreResult::Done ? int(sql::Done) : int(sql::Failed);
    });
    if (done != sql::Done && r == StoreResult::Done) return StoreResult::Failed;  // the commit failed
    return r;
}

int readInto(AppContext& ctx, int handle, const QString& statement, int area, const QString& alias)
{
    if (area <= 0) return sql::selectInto(ctx.sql(), handle, statement, {}, ctx.data(), alias);
    // The rows are read completely before the area is opened, so a failed read leaves the area's
    // present contents alone.
    std::unique_ptr<tables::MemoryCursor> rows;
    const int r = ctx.sql().select(handle, statement, sql::Lookup{}, rows);
    if (r != sql::Done) return r;
    ctx.data().open(area, alias, std::move(rows));
    ctx.data().select(area);
    return sql::Done;
}

int readStaff(AppContext& ctx, const QString& alias, int area)
{
    return readInto(ctx, ctx.state.nhnd, QStringLiteral("select * from tovr150"), area, alias);
}

namespace {

sql::Lookup staffValues(const QString& code, const QString& name, const QString& remark)
{
    return sql::lookupFrom({{QStringLiteral("v_code"), code}, {QStringLiteral("v_name"), name},
                            {QStringLiteral("v_remk"), remark}});
}

// Used by registration and by updateStaff when the code is not stored yet; the map may hold
// further values, such as v_key.
int insertStaffRow(AppContext& ctx, const sql::Lookup& v)
{
    return shell::데이타처리(ctx,
                        QStringLiteral("insert into tovr150 (d15_code, d15_name, d15_remk) values (?v_code, ?v_name, ?v_remk)"),
                        QStringLiteral("TOVR150 "), {}, {}, QStringLiteral("W"), v);
}

// The refusal of an empty staff code or one wider than its 3 positions; false after the message.
bool staffFits(AppContext& ctx, const QString& code)
{
    // The empty code is tested first and has its own message; only a code with content is measured
    // against the 3 positions.
    QString problem = code.trimmed().isEmpty() ? QStringLiteral("담당자코드를 입력 하세요!")
                                               : columnProblem(ColumnRule::text(3), code, QStringLiteral("담당자코드"));
    if (problem.isEmpty()) return true;
    ctx.prompter().tell(QString(), problem, prompt::Icon::Stop);
    return false;
}

}  // namespace

StoreResult insertStaff(AppContext& ctx, const QString& code, const QString& name, const QString& remark)
{
    if (!staffFits(ctx, code)) return StoreResult::Refused;
    const sql::Lookup v = staffValues(code, name, remark);
    // The comparison uses the trimmed code, while the row is stored with the code as passed. A
    // stored " 7" therefore counts as a duplicate of "7".
    const sql::Lookup key = sql::lookupFrom({{QStringLiteral("v_code"), code.trimmed()}});
    return storeInTransaction(ctx, ctx.state.nhnd, [&] {
        const int n = serverCount(ctx, ctx.state.nhnd, QStringLiteral("tovr150"),
                                  QStringLiteral("ltrim(rtrim(d15_code)) = ?v_code"), key);
        if (n < 0) return StoreResult::Failed;
        if (n > 0) return StoreResult::Duplicate;
        return insertStaffRow(ctx, v) == sql::Done ? StoreResult::Done : StoreResult::Failed;
    });
}

StoreResult updateStaff(AppContext& ctx, const QString& code, const QString& name, const QString& remark)
{
    if (!staffFits(ctx, code)) return StoreResult::Refused;
    // The code is compared whole without surrounding blanks, as registration compares it.
    const sql::Lookup v = sql::lookupFrom({{QStringLiteral("v_code"), code}, {QStringLiteral("v_name"), name},
                                           {QStringLiteral("v_remk"), remark}, {QStringLiteral("v_key"), code.trimmed()}});
    // The count and the update share this condition, so the rows updated are the rows counted.
    // v_code is used only if the row has to be inserted.
    const QString where = QStringLiteral("ltrim(rtrim(d15_code)) = ?v_key");
    return storeInTransaction(ctx, ctx.state.nhnd, [&] {
        const int n = serverCount(ctx, ctx.state.nhnd, QStringLiteral("tovr150"), where, v);
        if (n < 0) return StoreResult::Failed;
        const int r = n == 0 ? insertStaffRow(ctx, v)
                             : shell::데이타처리(ctx,
                                             QStringLiteral("update tovr150 set d15_name = ?v_name, d15_remk = ?v_remk "
                                                            "where ") + where,
                                             QStringLiteral("TOVR150 "), {}, {}, QStringLiteral("U"), v);
        return r == sql::Done ? StoreResult::Done : StoreResult::Failed;
    });
}

StoreResult deleteStaff(AppContext& ctx, const QString& storedCode)
{
    const sql::Lookup v = sql::lookupFrom({{QStringLiteral("v_code"), storedCode}});
    return storeInTransaction(ctx, ctx.state.nhnd, [&] {
        // The code is not trimmed here, unlike in the other two store steps: rows whose codes
        // differ only in leading blanks are separate keys, and only the one passed is deleted.
        const int n = serverCount(ctx, ctx.state.nhnd, QStringLiteral("tovr150"), QStringLiteral("d15_code = ?v_code"), v);
        if (n < 0) return StoreResult::Failed;
        if (n == 0) return StoreResult::NothingFound;
        const int r = shell::데이타처리(ctx, {}, QStringLiteral("tovr150"), QStringLiteral("d15_code = ?v_code"), {},
                                     QStringLiteral("D"), v);
        return r == sql::Done ? StoreResult::Done : StoreResult::Failed;
    });
}

// "12A" gives "013", since the digits before the letter count, "ABC" gives "001", and "999" gives
// an empty string because 1000 no longer fits.
QString nextThreeDigitCode(const QString& start)
{
    if (start.trimmed().isEmpty()) return {};
    // The last three characters read as a number: their leading digits, 0 without any.
    const int next = int(Decimal::leading(start.right(3).trimmed()).toInt()) + 1;
    if (next > 999) return {};
    return QStringLiteral("%1").arg(next, 3, 10, QChar(u'0'));
}

// ---------------------------------------------------------------- look_sales

QPoint lookSalesCell(int left, int top) { return {left / 6, top / 12}; }

// Whole-number division moves the window to the cell's corner: a control at 100, 50 is in cell 16,
// 4, so the window starts at 96, 48 from the main window and measures 300 x 120 pixels.
QRect lookSalesWindow(const ControlPlace& at)
{
    const QPoint cell = lookSalesCell(at.control.x(), at.control.y());
    return {at.mainWindow + QPoint(cell.x() * 6, cell.y() * 12), QSize(50 * 6, 10 * 12)};
}

void look_sales(AppContext& ctx, const QString& look_code, int /*nkeycode*/, const ControlPlace& s_oname)
{
    // An open sales cursor is refilled in its own area, so the alias stays where the caller has
    // it.
    const int area = ctx.data().areaOf(QStringLiteral("sales"));
    readStaff(ctx, QStringLiteral("sales"), area);
    tables::Cursor* c = ctx.data().area(QStringLiteral("sales"));
    if (!c) return;
    const QString start = look_code;
    prompt::PickList list;
    list.title = QStringLiteral(">  담 당 자 자료  <");
    list.headers = {QStringLiteral(" 담당자코드 "), QStringLiteral(" 담당자명 ")};
    // Runs parallel to list.rows: the index the pick returns leads to the record number at the
    // same position.
    QList<int> recnos;
    c->scan([&](tables::Cursor& r) {
        list.rows << QStringList{rightTrimmed(r.text(u"d15_code")), rightTrimmed(r.text(u"d15_name"))};
        recnos << r.recno();
    });
    int current = 0;
    // An empty look_code matches the first row at once; without a match the list also starts on
    // the first row.
    for (int i = 0; i < list.rows.size(); ++i)
        if (list.rows[i][0].startsWith(start)) {
            current = i;
            break;
        }
    list.current = current;
    list.place = lookSalesWindow(s_oname);
    const int chosen = recnos.isEmpty() ? -1 : ctx.prompter().pick(list);
    // Closing always chooses: without an answer the starting row stays the choice.
    const int row = chosen >= 0 && chosen < recnos.size() ? chosen : current;
    // With no rows there is no record number to index, so the cursor is only set to its top.
    if (recnos.isEmpty()) c->goTop();
    else c->go(recnos[row]);
}

}  // namespace masterdata

/*
 * Keeps two water-truck lists on cursors held in numbered work areas: a day table changed in
 * place, and an editable copy of the database's water records for the working date. The functions
 * for the day table fetch its area on each call and do nothing when no cursor is there. The view
 * works as a cycle: readWaterView fills the area, changes stay buffered in the cursor,
 * storeWaterView writes them, and the next read puts a new cursor in the area. A pointer from
 * waterView must therefore not be kept across a read.
 */
#include "readymix/WaterTrucks.h"

#include "context/RegistryKeys.h"
#include "platform/sql/BufferedCommit.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"

namespace readymix {
namespace {

const QString kViewAlias = QStringLiteral("chul_Wator");

// Blanks are trimmed first; text not in the dotted form gives an invalid QDate, which goes into
// the query as it is.
QDate workingDate(const ProgramState& s) { return QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd")); }

// A key that orders numbers by value and text as stored.
QString sortText(const tables::Cursor& r, int field)
{
    const QVariant v = r.value(field);
    // Adding 1e9 before padding makes text order match number order, also for negatives above
    // -1e9: 9 becomes 0000001000000009.000 and 10 becomes 0000001000000010.000, while as bare text
    // 10 would come before 9.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return QString::number(v.value<Decimal>().toDouble() + 1e9, 'f', 3).rightJustified(20, u'0');
    // Year first, so text order is date order; an invalid date gives empty text and sorts first.
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

}  // namespace

// ---- o_chul

tables::Cursor* waterDay(AppContext& ctx) { return ctx.data().area(kWaterDayArea); }

void appendWaterRow(AppContext& ctx, bool stamped)
{
    tables::Cursor* w = waterDay(ctx);
    if (!w) return;
    w->appendBlank();
    // replace writes to the current row, so this relies on appendBlank having made the new row
    // current.
    if (stamped) w->replace(u"DATE", ctx.clock().today());
}

bool registerWaterTruck(AppContext& ctx, const QString& car, const QString& driver)
{
    tables::Cursor* w = waterDay(ctx);
    if (!w) return false;
    const QString c = car.trimmed(), d = driver.trimmed();
    // Car and driver must both match after trimming, so one car may be listed twice with different
    // drivers.
    bool there = false;
    for (int r : w->visibleRecords())
        w->readRecord(r, [&](const tables::Cursor& row) { there = there || (row.trimmed(u"CNO") == c && row.trimmed(u"NAME") == d); });
    if (there) return false;
    w->appendRecord({{QStringLiteral("DATE"), ctx.clock().today()}, {QStringLiteral("CNO"), c}, {QStringLiteral("NAME"), d}});
    return true;
}

void stampWaterRows(AppContext& ctx)
{
    tables::Cursor* w = waterDay(ctx);
    if (!w) return;
    // The loop moves the current row because replace works on it, so the user's row is noted here
    // and restored at the end.
    const int keep = w->recno();
    const QDate today = ctx.clock().today();
    for (int r : w->visibleRecords()) {
        w->go(r);
        w->replace(u"DATE", today);
    }
    w->go(keep);
}

void orderWaterDay(AppContext& ctx, int column)
{
    tables::Cursor* w = waterDay(ctx);
    if (!w) return;
    // At the end of the table there is no row to return to; 0 marks that and skips the closing go.
    const int keep = w->eof() ? 0 : w->recno();
    const int field = w->field(column == 1 ? u"NAME" : u"CNO");
    // The key is the stored text, so an unpadded 10 sorts before 9.
    w->setOrder([field](const tables::Cursor& r) { return r.value(field).toString(); });
    if (keep > 0) w->go(keep);
}

bool findWaterByNumber(AppContext& ctx, const QString& digits)
{
    tables::Cursor* w = waterDay(ctx);
    if (!w) return false;
    // The order decides which of several matches wins and stays in force afterwards: with 1234 and
    // 5634 in the table, 34 stops on 1234.
    orderWaterDay(ctx, 0);
    const QString wanted = digits.trimmed();
    return w->locate([&](const tables::Cursor& r) { return r.trimmed(u"CNO").endsWith(wanted); });
}

bool findWaterByName(AppContext& ctx, const QString& text)
{
    tables::Cursor* w = waterDay(ctx);
    if (!w) return false;
    orderWaterDay(ctx, 1);
    const QString wanted = text.trimmed();
    return w->locate([&](const tables::Cursor& r) { return r.trimmed(u"NAME").startsWith(wanted); });
}

// ---- wator

sql::BufferedCursor* waterView(AppContext& ctx) { return dynamic_cast<sql::BufferedCursor*>(ctx.data().area(kWaterViewArea)); }

bool readWaterView(AppContext& ctx, const QString& field)
{
    // Opening the view may change the selected area, so the caller's area is noted and selected
    // again on both paths.
    const int keep = ctx.data().currentArea();
    std::unique_ptr<tables::MemoryCursor> rows;
    const int rc = ctx.sql().select(ctx.state.nhnd1,
                                    QStringLiteral("SELECT cono, wtime, cno, name, saho, hyun, wdate, chek FROM water"
                                                   " WHERE wdate = ?day ORDER BY cno, wtime"),
                                    QVariantMap{{QStringLiteral("day"), workingDate(ctx.state)}}, rows);
    if (rc != sql::Done) {
        ctx.prompter().tell(QStringLiteral("물차 현황"), sql::driverLines(ctx.sql().lastError(ctx.state.nhnd1)), prompt::Icon::Stop);
        // A failed read still opens an empty cursor with the same column names, so rows of an
        // earlier read do not linger and lookups by field name keep working.
        tables::Structure st;
        for (const char* f : {"cono", "wtime", "cno", "name", "saho", "hyun", "wdate", "chek"})
            st.append({QString::fromLatin1(f), tables::FieldType::Character, 10, 0});
        ctx.data().open(kWaterViewArea, kViewAlias, std::make_unique<sql::BufferedCursor>(st));
        if (keep > 0) ctx.data().select(keep);
        return false;
    }
    std::unique_ptr<sql::BufferedCursor> view = sql::BufferedCursor::copyOf(*rows);
    view->setTextGrows(true);
    ctx.data().open(kWaterViewArea, kViewAlias, std::move(view));
    if (keep > 0) ctx.data().select(keep);
    if (!field.isEmpty()) orderWaterView(ctx, field);
    else if (sql::BufferedCursor* v = waterView(ctx)) {
        const int cno = v->field(u"cno"), wtime = v->field(u"wtime");
        // The low separator keeps the two parts apart: car 12 at 0900 sorts before car 120 at
        // 0800, whereas the plain joins 120900 and 1200800 would sort the other way round.
        v->setOrder([cno, wtime](const tables::Cursor& r) { return r.value(cno).toString() + u'\x01' + r.value(wtime).toString(); });
        v->goTop();
    }
    return true;
}

void orderWaterView(AppContext& ctx, const QString& field)
{
    sql::BufferedCursor* v = waterView(ctx);
    if (!v) return;
    // An unknown field leaves both the order and the current row as they were.
    const int f = v->fieldIndex(field);
    if (f < 0) return;
    const QString cono = v->eof() ? QString() : v->trimmed(u"cono");
    v->setOrder([f](const tables::Cursor& r) { return sortText(r, f); });
    v->goTop();
    if (!cono.isEmpty()) v->locate([&](const tables::Cursor& r) { return r.trimmed(u"cono") == cono; });
}

bool storeWaterView(AppContext& ctx)
{
    sql::BufferedCursor* v = waterView(ctx);
    if (!v) return false;
    try {
        const sql::BufferCommit done = sql::commitBuffered(ctx.sql(), ctx.state.nhnd1, QStringLiteral("water"),
                                                           {QStringLiteral("wdate"), QStringLiteral("cono")}, *v, false);
        if (!done.conflicts.isEmpty())
            ctx.prompter().tell(QStringLiteral("저장 확인"),
                                QStringLiteral("물차: 다른 곳에서 먼저 수정된 자료는 저장하지 않았습니다.\r%1")
                                    .arg(done.conflicts.join(u'\r')),
                                prompt::Icon::Exclamation);
        // A conflict counts as failure although nothing was thrown, which makes deleteWaterRecord
        // read the view again and skip the standby update.
        return done.conflicts.isEmpty();
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QStringLiteral("물차 현황"), e.message(), prompt::Icon::Stop);
        return false;
    }
}

bool deleteWaterRecord(AppContext& ctx, const QString& waybillDate, const QString& field)
{
    sql::BufferedCursor* v = waterView(ctx);
    if (!v || v->eof() || v->fieldIndex(u"wdate") < 0) return false;
    // Taken before the deletion, because the standby update needs the car after the row is gone
    // and the view has been replaced.
    const QString car = v->trimmed(u"cno");
    v->deleteRecord();
    if (!storeWaterView(ctx)) {
        // Reading again drops the deletion still buffered in the cursor, so the list shows what
        // the database holds.
        readWaterView(ctx, field);
        return false;
    }
    readWaterView(ctx, field);
    ctx.programs.run(keys::standbyUpdate, ctx, {waybillDate, car});
    return true;
}

}  // namespace readymix

/*
 * Reads and rearranges the two units' order queues while keeping a parallel list of printed flags
 * in the program state in step with the rows. Row numbers start at 1 and flag indexes at 0, so row
 * r belongs to flag r - 1 throughout. loadPrintedFlags fills the flags from the tables; after
 * that, whatever moves a row must move its flag too, as openGap does. setRow and blankRow move the
 * cursor to the row they write, while the reading helpers go through readRecord.
 */
#include "readymix/Queue.h"

#include "masterdata/CarNumber.h"
#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"
#include "waybill/QueuePop.h"

namespace readymix {

tables::Cursor* queueOf(AppContext& ctx, int unit) { return ctx.data().area(unit == 2 ? 2 : 1); }

QList<bool>& printedFlags(ProgramState& s, int unit)
{
    // Grown to 13 entries on demand, so callers may index rows 1 to 12 without a size check. The
    // reference points into the state, so writing through it changes the flags themselves.
    QList<bool>& f = unit == 2 ? s.sj2_prt : s.sj1_prt;
    if (f.size() < kQueueRows + 1) f.resize(kQueueRows + 1, false);
    return f;
}

bool printed(const ProgramState& s, int unit, int row)
{
    const QList<bool>& f = unit == 2 ? s.sj2_prt : s.sj1_prt;
    // The state is const here and the list cannot be grown, so a row outside the list, 0 included,
    // counts as not printed.
    return row >= 1 && row <= f.size() && f[row - 1];
}

void selectUnit(ProgramState& s, int unit)
{
    s.bp1_sele = unit == 1 ? 1 : 0;
    s.bp2_sele = unit == 2 ? 1 : 0;
    s.panno = unit == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

QVariantList rowValues(tables::Cursor& q, int r)
{
    QVariantList v;
    q.readRecord(r, [&](const tables::Cursor& c) {
        for (int f = 0; f < c.fieldCount(); ++f) v.append(c.value(f));
    });
    return v;
}

void setRow(tables::Cursor& q, int r, const QVariantList& values)
{
    q.go(r);
    // Stops at the shorter of the two, so a value list from a narrower row leaves the remaining
    // fields as they were.
    for (int f = 0; f < q.fieldCount() && f < values.size(); ++f) q.replace(f, values[f]);
}

void blankRow(tables::Cursor& q, int r)
{
    QVariantList blank;
    for (const tables::Field& f : q.structure()) blank.append(tables::blankValue(f));
    setRow(q, r, blank);
}

void dropRow(AppContext& ctx, int unit, int pos)
{
    if (unit == 2) {
        // The drop routine takes no position argument; it is handed over in the state, so it must
        // be set before the call.
        ctx.state.ip_pos2 = pos;
        waybill::up2_data(ctx);
    } else {
        ctx.state.ip_pos = pos;
        waybill::up_data(ctx);
    }
}

void openGap(AppContext& ctx, int unit, int pos, int last)
{
    tables::Cursor* q = queueOf(ctx, unit);
    if (!q || pos < 1 || last > q->recordCount() || pos > last) return;
    QList<bool>& flags = printedFlags(ctx.state, unit);
    // Runs from the bottom up so that a row is read before it is overwritten. With pos 3 and last
    // 5, row 4 goes to 5, row 3 to 4, then row 3 is blanked and the old row 5 is gone. With pos
    // equal to last the loop is skipped and the row is just blanked.
    for (int r = last; r > pos; --r) {
        setRow(*q, r, rowValues(*q, r - 1));
        flags[r - 1] = flags[r - 2];
    }
    blankRow(*q, pos);
    flags[pos - 1] = false;
}

int firstFreeRow(tables::Cursor& q, int within)
{
    for (int r = 1; r <= within && r <= q.recordCount(); ++r) {
        // Starts at -1 so that only a code really read as 0 marks the row as free.
        int code = -1;
        q.readRecord(r, [&](const tables::Cursor& c) { code = c.integer(u"code"); });
        if (code == 0) return r;
    }
    return 0;
}

Decimal slotOneLoad(AppContext& ctx, int unit)
{
    tables::Cursor* q = queueOf(ctx, unit);
    Decimal load;
    if (!q || q->recordCount() < 1) return load;
    q->readRecord(1, [&](const tables::Cursor& c) { load = c.number(u"lube"); });
    return load;
}

std::unique_ptr<tables::MemoryCursor> queueList(AppContext& ctx, int unit)
{
    using tables::Field;
    using tables::FieldType;
    auto list = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {QStringLiteral("code"), FieldType::Numeric, 4, 0},  {QStringLiteral("bcode"), FieldType::Character, 5, 0},
        {QStringLiteral("type"), FieldType::Character, 10, 0}, {QStringLiteral("s_lube"), FieldType::Numeric, 6, 2},
        {QStringLiteral("lube"), FieldType::Numeric, 6, 2},  {QStringLiteral("cno"), FieldType::Character, 4, 0},
        {QStringLiteral("time"), FieldType::Character, 8, 0}, {QStringLiteral("saho"), FieldType::Character, 80, 0}});
    tables::Cursor* q = queueOf(ctx, unit);
    // Without an open queue the caller still gets a list with its columns, only without rows.
    if (!q) return list;
    for (int r = 1; r <= q->recordCount() && r <= kQueueRows; ++r)
        q->readRecord(r, [&](const tables::Cursor& c) {
            const QString type = c.trimmed(u"type");
            list->appendRow({c.integer(u"code"), c.text(u"bcode"), type.right(10), QVariant::fromValue(c.number(u"s_lube")),
                             QVariant::fromValue(c.number(u"lube")), c.text(u"cno"), c.text(u"time"),
                             c.trimmed(u"saho") + c.trimmed(u"hyun")});
        });
    list->goTop();
    return list;
}

void loadPrintedFlags(AppContext& ctx)
{
    for (int unit : {1, 2}) {
        QList<bool>& flags = printedFlags(ctx.state, unit);
        tables::Cursor* q = queueOf(ctx, unit);
        // A queue that is not open leaves its flags at their present values.
        if (!q) continue;
        for (int r = 1; r <= kQueueRows && r <= q->recordCount(); ++r)
            q->readRecord(r, [&](const tables::Cursor& c) { flags[r - 1] = c.integer(u"s_prt") != 0; });
    }
}

}  // namespace readymix

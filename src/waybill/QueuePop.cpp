/*
 * Removes one row from a unit's print queue by copying each following row over the one before it.
 * Both public functions call pop with their own area, position, printed flags and communication
 * flag; position 0 leaves all of these untouched.
 */
#include "waybill/QueuePop.h"

#include "platform/tables/DataSession.h"

namespace waybill {
namespace {

void pop(AppContext& ctx, int area, int position, QList<bool>& printed, bool& flag)
{
    if (position == 0) return;
    flag = position == 1;
    tables::Cursor* queue = ctx.data().area(area);
    if (!queue) return;
    const int fields = queue->fieldCount();
    for (int r = position; r >= 1 && r < kQueueRows && r + 1 <= queue->recordCount(); ++r) {
        queue->go(r + 1);
        QVariantList next;
        next.reserve(fields);
        // The whole row is read before the cursor goes back, because value() and replace() work on
        // the current record.
        for (int f = 0; f < fields; ++f) next.append(queue->value(f));
        queue->go(r);
        for (int f = 0; f < fields; ++f) queue->replace(f, next[f]);
        // Records count from 1 and the flags from 0, so record r has its flag at r - 1.
        if (r < printed.size()) printed[r - 1] = printed[r];
    }
    ctx.data().select(area);
    queue->goTop();
}

}  // namespace

void up_data(AppContext& ctx) { pop(ctx, 1, ctx.state.ip_pos, ctx.state.sj1_prt, ctx.state.통신_FLAG1); }

void up2_data(AppContext& ctx) { pop(ctx, 2, ctx.state.ip_pos2, ctx.state.sj2_prt, ctx.state.통신_FLAG2); }

}  // namespace waybill

/*
 * Finds, judges and changes a single stored waybill by its full six-part key. A change reads the
 * stored status inside a write transaction, lets statusRule decide from it, writes, and then
 * recounts the affected plans, so the decision and its effects succeed or fail together. Stations
 * that keep day files are sent to the day-file counterpart instead. A plain status write and a
 * number check stand beside this path and do not consult the rule.
 */
#include "waybill/WaybillKey.h"

#include "context/MainScreen.h"
#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/Cursor.h"
#include "waybill/DayFileIssue.h"

namespace waybill {

namespace {
// A negative index means the cursor lacks the field, which lets one reader serve rows of different
// layouts.
bool has(const tables::Cursor& c, QStringView field) { return c.fieldIndex(field) >= 0; }
}  // namespace

WaybillRowKey waybillKeyOf(const tables::Cursor& row)
{
    WaybillRowKey k;
    // Without a current record there is nothing to read, so the key keeps its default values.
    if (row.eof() || row.bof()) return k;
    if (has(row, u"date")) k.date = row.value(row.fieldIndex(u"date")).toDate();
    if (has(row, u"code")) k.code = row.integer(u"code");
    if (has(row, u"cono")) k.cono = row.integer(u"cono");
    if (has(row, u"hon")) k.hon = row.integer(u"hon");
    // Both codes are trimmed so that padding from a fixed-width field does not become part of the
    // key.
    if (has(row, u"법인코드")) k.법인코드 = row.text(u"법인코드").trimmed();
    if (has(row, u"공장코드")) k.공장코드 = row.text(u"공장코드").trimmed();
    return k;
}

QVariantMap waybillKeyValues(const WaybillRowKey& key)
{
    // The names must match the parameters in kWaybillKeyCondition: the two Korean columns are
    // bound as entity and plant.
    return {{QStringLiteral("date"), key.date},       {QStringLiteral("code"), key.code},
            {QStringLiteral("cono"), key.cono},       {QStringLiteral("hon"), key.hon},
            {QStringLiteral("entity"), key.법인코드}, {QStringLiteral("plant"), key.공장코드}};
}

shipment::PlanOwner ownerOf(const WaybillRowKey& key) { return {key.법인코드, key.공장코드, key.hon}; }

// Writes whatever it is given, without asking statusRule and without recounting a plan; a caller
// that needs either must see to it. A key that matches no row still returns Done, so only
// `changed` shows that nothing was written.
int setWaybillStatus(AppContext& ctx, const WaybillRowKey& key, int chek, const QString& word, int* changed)
{
    // Cleared first, so it is 0 on every failure too.
    if (changed) *changed = 0;
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd1);
    if (!c) return sql::Failed;
    QVariantMap v = waybillKeyValues(key);
    v.insert(QStringLiteral("chek"), chek);
    v.insert(QStringLiteral("word"), word);
    const int r =
        c->execute(QStringLiteral("update songjang set chek = ?chek, chek_cont = ?word") + kWaybillKeyCondition, v);
    if (r == sql::Done && changed) *changed = c->rowsAffected();
    return r;
}

// Both parts are needed, because a returned load carries the same word with chek 1. That one is
// not moved but merely dead, and can be restored.
bool isMoved(int chek, const QString& word) { return chek == 5 && word.trimmed() == kWordMoved; }

StatusRule statusRule(WaybillAction action, int chek, const QString& word)
{
    // moved and dead exclude each other, and every other status counts as live. Chek 5 with "회차"
    // is moved; chek 5 with another word, or chek 1 with any word, is dead.
    const bool moved = isMoved(chek, word), dead = !moved && (chek == 1 || chek == 5);
    auto write = [](int to, const QString& w, bool recompute) { return StatusRule{StatusRule::Write, to, w, {}, recompute}; };
    auto refuse = [](const QString& why) { return StatusRule{StatusRule::Refuse, -1, {}, why, false}; };
    switch (action) {
    case WaybillAction::Delete:
        if (moved) return refuse(QStringLiteral("회차된 송장은 삭제할 수 없습니다."));
        // A dead one stays as it is; its plan is counted afresh all the same.
        if (dead) return {StatusRule::Keep, -1, {}, {}, true};
        return write(1, kWordDeleted, true);
    case WaybillAction::Return:
        if (moved) return refuse(QStringLiteral("회차된 송장은 삭제할 수 없습니다."));
        if (dead) return refuse(QStringLiteral("삭제된 송장입니다."));
        return write(1, kWordMoved, true);
    case WaybillAction::Restore:
        // Only a moved waybill is refused. A live one is accepted as well and gets chek 0 with the
        // restored word.
        if (moved) return refuse(QStringLiteral("회차된 송장은 복구할 수 없습니다."));
        return write(0, kWordRestored, true);
    // The default rule is Keep without a recount: a moved or dead waybill ends as Unchanged.
    // Reprinting alters no load, so a live one needs no recount either.
    case WaybillAction::Reissue: return moved || dead ? StatusRule{} : write(2, kWordReissued, false);
    case WaybillAction::MarkCorrected:
        if (moved) return refuse(QStringLiteral("회차된 송장은 수정발행할 수 없습니다."));
        if (dead) return refuse(QStringLiteral("삭제된 송장은 수정발행할 수 없습니다."));
        return write(3, kWordCorrected, false);
    case WaybillAction::Correct:
        if (moved) return refuse(QStringLiteral("회차된 송장은 수정할 수 없습니다."));
        if (dead) return refuse(QStringLiteral("삭제된 송장은 수정할 수 없습니다."));
        // The -1 skips the status update, but the kind is still Write, so the correction's own
        // statements run and the plans are recounted.
        return write(-1, {}, true);
    case WaybillAction::Move:
        if (moved) return refuse(QStringLiteral("이미 회차된 송장입니다."));
        if (dead) return refuse(QStringLiteral("삭제된 송장은 회차할 수 없습니다."));
        return write(5, kWordMoved, true);
    }
    return {};
}

WaybillChange changeWaybill(AppContext& ctx, const WaybillRowKey& key, WaybillAction action, const WaybillWork& work,
                            const QString* remark, const QList<int>& otherPlans)
{
    if (!keepsDayFiles(ctx)) return changeShipmentWaybill(ctx, key, action, work, remark, otherPlans);
    // Work consists of SQL statements, which have no counterpart in the day files. The outcome
    // stays at its default, Failed.
    if (work) {
        WaybillChange out;
        out.message = QStringLiteral("금일 송장 파일에서는 할 수 없는 수정입니다.");
        return out;
    }
    return changeDayWaybill(ctx, key, action, {}, remark, otherPlans);
}

WaybillChange changeShipmentWaybill(AppContext& ctx, const WaybillRowKey& key, WaybillAction action,
                                    const WaybillWork& work, const QString* remark, const QList<int>& otherPlans)
{
    WaybillChange out;
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd1);
    if (!c) {
        out.message = ctx.sql().lastError(ctx.state.nhnd1);
        return out;
    }
    const QVariantMap keyValues = waybillKeyValues(key);
    // Applies the station's defaults through ownerOrDefault; the waybill itself is still looked up
    // by the key as given.
    const shipment::PlanOwner owner = shipment::ownerOrDefault(ctx.state, ownerOf(key));
    // The waybill's own plan comes first and repeats are dropped, so code 12 with other plans 12
    // and 15 gives 12, 15 and each is recounted once.
    QList<int> plans{key.code};
    for (int p : otherPlans)
        if (!plans.contains(p)) plans.append(p);

    bool recomputed = false;
    const int r = sql::withWriteTransaction(*c, [&]() -> int {
        // Results are reset at the start so that a repeated run would not keep those of an earlier
        // one.
        out = {};
        recomputed = false;
        std::unique_ptr<tables::MemoryCursor> stored;
        if (c->select(QStringLiteral("select * from songjang") + kWaybillKeyCondition, keyValues, stored) != sql::Done)
            return sql::Failed;
        if (stored->eof()) {
            // The outcome is set before returning Failed: the return value undoes the transaction,
            // the outcome tells the caller why.
            out.outcome = WaybillChange::NotFound;
            out.message = kWaybillGone;
            return sql::Failed;
        }
        stored->goTop();
        out.storedChek = stored->integer(u"chek");
        const StatusRule rule = statusRule(action, out.storedChek, stored->text(u"chek_cont"));
        if (rule.kind == StatusRule::Refuse) {
            out.outcome = WaybillChange::Refused;
            out.message = rule.refusal;
            return sql::Failed;
        }
        // Keep does not leave early. Deleting an already dead waybill still reaches the recount
        // below and commits it.
        if (rule.kind == StatusRule::Keep) out.outcome = WaybillChange::Unchanged;
        // Work runs before the status update, which uses the original key. Work that changes a key
        // column therefore fits only an action that writes no status, such as Correct; otherwise
        // the update finds no row and everything is undone.
        if (rule.kind == StatusRule::Write && work && work(*c, *stored) != sql::Done) return sql::Failed;
        if (rule.kind == StatusRule::Write && rule.chek >= 0) {
            QVariantMap v = keyValues;
            v.insert(QStringLiteral("chek"), rule.chek);
            v.insert(QStringLiteral("word"), rule.word);
            QString set = QStringLiteral("update songjang set chek = ?chek, chek_cont = ?word");
            if (remark) {
                set += QStringLiteral(", remk = ?remk");
                v.insert(QStringLiteral("remk"), *remark);
            }
            if (c->execute(set + kWaybillKeyCondition, v) != sql::Done) return sql::Failed;
            if (c->rowsAffected() < 1) {
                out.outcome = WaybillChange::NotFound;
                out.message = kWaybillGone;
                return sql::Failed;
            }
        }
        // The recount comes after all writes and on the same connection, so it sees the new values
        // and status.
        if (rule.recompute)
            for (int plan : plans)
                if (shipment::Yejung_Apply(*c, key.date, plan, key.hon, owner) != sql::Done) return sql::Failed;
        recomputed = rule.recompute;
        if (rule.kind == StatusRule::Write) out.outcome = WaybillChange::Done;
        return sql::Done;
    });
    if (r != sql::Done) {
        // The body may have reported success and the commit still failed, so that outcome is
        // turned into Failed. Refused and NotFound keep their own message.
        if (out.outcome == WaybillChange::Done || out.outcome == WaybillChange::Unchanged) out.outcome = WaybillChange::Failed;
        if (out.outcome == WaybillChange::Failed) out.message = c->lastError();
        return out;
    }
    // The screen totals are redrawn only after the commit, and only if plans were recounted.
    if (recomputed && ctx.rodod) ctx.rodod->tot_yejung();
    return out;
}

bool waybillNumberTaken(AppContext& ctx, const QDate& date, int hon, int cono)
{
    std::unique_ptr<tables::MemoryCursor> found;
    const QVariantMap v{{QStringLiteral("date"), date}, {QStringLiteral("hon"), hon}, {QStringLiteral("cono"), cono}};
    if (ctx.sql().select(ctx.state.nhnd1,
                         QStringLiteral("select count(*) as n from songjang where date = ?date and hon = ?hon and cono = ?cono"),
                         v, found) != sql::Done)
        return true;
    // A count query should return one row, so an empty result is treated as taken, like a failed
    // read.
    return found->eof() || found->integer(u"n") > 0;
}

}  // namespace waybill

/*
 * Moves one stored load to another plan in three stages: checks on the request, one database
 * transaction, then screen refresh and printing. The transaction body may run several times, so it
 * reports through the captured variables refusal, error, row and res, which are reset before each
 * attempt. Once the transaction is done the move stands, and a printing problem is shown without
 * changing the Moved status.
 */
#include "waybill/Reroute.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"
#include "shipment/PlanRecompute.h"
#include "shipment/PlanRecord.h"
#include "waybill/PlainTextPrint.h"
#include "waybill/PrintRoute.h"
#include "waybill/WaybillKey.h"
#include "waybill/WaybillRow.h"

namespace waybill {
namespace {

// A number stored as the table's key holds retries this often with the next one.
constexpr int kKeyRetries = 5;

// Appended to selects and updates on both songjang and yejung, hence the leading space. The value
// map passed with it has to supply all five names; targetKey and oldPlanKey do.
const QString kPlanCondition =
    QStringLiteral(" where date = ?date and code = ?code and hon = ?hon and 법인코드 = ?entity and 공장코드 = ?plant");

}  // namespace

RerouteResult hoycarMove(AppContext& ctx, const RerouteRequest& request)
{
    ProgramState& s = ctx.state;
    RerouteResult res;
    // Ends the move with one text both in the result and in the box, so the caller does not need
    // to show it again.
    auto stop = [&](RerouteStatus status, const QString& message) {
        res.status = status;
        res.error = message;
        ctx.prompter().tell(QString(), message, prompt::Icon::Stop);
        return res;
    };

    const WaybillRowKey& old = request.waybill;
    // Tested first, so choosing the load's own plan ends quietly, with no message and no database
    // access.
    if (request.target == old.code) {
        res.status = RerouteStatus::Unchanged;
        return res;
    }
    // Only a load of the working date and the console's kind: the recompute works on those plans.
    if (old.date != shipment::workingDate(s) || old.hon != shipment::kindOf(s.jepum_jong))
        return stop(RerouteStatus::NoWaybill, kNoWaybillToMove);
    const QString typed = request.time.trimmed();
    res.time = typed.isEmpty() || typed.contains(u'-') ? ctx.clock().now().toString(QStringLiteral("HHmm")) : typed;

    sql::Connection* db = ctx.sql().connection(s.nhnd1);
    if (!db) return stop(RerouteStatus::Failed, ctx.sql().lastError(s.nhnd1));

    // One key gives three maps: oldKey finds the single waybill, while targetKey and oldPlanKey
    // drop cono and find whole plans. They differ only in code, which keeps the move within one
    // date, kind, entity and plant.
    const QVariantMap oldKey = waybillKeyValues(old);
    QVariantMap targetKey = oldKey;
    targetKey.remove(QStringLiteral("cono"));
    targetKey[QStringLiteral("code")] = request.target;
    QVariantMap oldPlanKey = targetKey;
    oldPlanKey[QStringLiteral("code")] = old.code;

    // Moved stands here for "no refusal". The body returns false for refusals and database errors
    // alike, and this variable tells them apart afterwards.
    RerouteStatus refusal = RerouteStatus::Moved;
    QString error;
    QVariantMap row;
    int prt = 0;
    // Like run below, copies the error text at the moment of failure, so the body can simply
    // return false.
    auto read = [&](const QString& statement, const QVariantMap& vals, std::unique_ptr<tables::MemoryCursor>& out) {
        if (db->select(statement, vals, out) == sql::Done) return true;
        error = db->lastError();
        return false;
    };
    auto run = [&](const QString& statement, const QVariantMap& vals) {
        if (db->execute(statement, vals) == sql::Done) return true;
        error = db->lastError();
        return false;
    };

    // Reads and checks come before the first write. Returning false gives up the attempt, so no
    // part of the move may be stored outside this body.
    auto body = [&]() -> bool {
        std::unique_ptr<tables::MemoryCursor> stored, target, live, top;
        if (!read(QStringLiteral("select * from songjang") + kWaybillKeyCondition, oldKey, stored)) return false;
        if (stored->eof()) {
            refusal = RerouteStatus::NoWaybill;
            return false;
        }
        if (!read(QStringLiteral("select * from yejung") + kPlanCondition, targetKey, target)) return false;
        if (target->eof()) {
            refusal = RerouteStatus::NoTarget;
            return false;
        }
        stored->goTop();
        target->goTop();
        // The stored status decides: a deleted or already moved load stays where it is.
        const StatusRule rule = statusRule(WaybillAction::Move, stored->integer(u"chek"), stored->text(u"chek_cont"));
        if (rule.kind != StatusRule::Write) {
            refusal = RerouteStatus::Refused;
            error = rule.refusal;
            return false;
        }
        // The load, its trip number and its layout variant are taken from the stored row, not from
        // the request, which carries only the key and the new time.
        const Decimal load = stored->number(u"lube");
        const int trip = stored->integer(u"nuge1");
        prt = stored->integer(u"prt");

        // The target's trips and total with this load, counted as the recompute counts them.
        if (!read(QStringLiteral("select count(*) as n, coalesce(sum(lube), 0) as total from songjang") + kPlanCondition +
                      QStringLiteral(" and chek <> 1 and chek <> 5"),
                  targetKey, live))
            return false;
        // The moving load still belongs to the old plan, so it is not in the count and is added
        // here. With 3 live loads of 60.00 in the target and a load of 20.50, the new waybill gets
        // trip 4 and total 80.50.
        const int nuge = live->integer(u"n") + 1;
        const Decimal ch = (live->number(u"total") + load).rounded(2);

        int changed = 0;
        // The old row is marked before the recompute at the end of the body, because statuses 1
        // and 5 are left out of a plan's trips and total.
        QVariantMap moved = oldKey;
        moved.insert(QStringLiteral("chek"), 5);
        moved.insert(QStringLiteral("word"), kWordMoved);
        if (!run(QStringLiteral("update songjang set chek = ?chek, chek_cont = ?word") + kWaybillKeyCondition, moved))
            return false;
        changed = db->rowsAffected();
        // Exactly one row has to change. Anything else is treated as a missing waybill and ends
        // the attempt before a new one is written.
        if (changed != 1) {
            refusal = RerouteStatus::NoWaybill;
            return false;
        }

        // Every column of the old waybill, then the target plan's.
        for (int i = 0; i < stored->fieldCount(); ++i) row.insert(stored->structure()[i].name, sql::copiedValue(*stored, i));
        row[QStringLiteral("chek")] = 0;
        row[QStringLiteral("chek_cont")] = QStringLiteral("    ");
        row[QStringLiteral("code")] = request.target;
        for (const char* f : {"scode", "saho", "hcode", "hyun", "bcode", "bhap", "s_tel", "h_tel", "s_ger", "s_hyun"})
            row[QString::fromLatin1(f)] = sql::copiedValue(*target, target->fieldIndex(QString::fromLatin1(f)));
        row[QStringLiteral("nuge1")] = nuge;
        row[QStringLiteral("nuge2")] = QVariant::fromValue(ch);
        row[QStringLiteral("time")] = res.time;

        // The number: one more than the highest of the date and kind, every status and entity.
        if (!read(QStringLiteral("select max(cono) as top from songjang where date = ?date and hon = ?hon"), oldKey, top))
            return false;
        const int highest = top->integer(u"top");
        bool inserted = false;
        // With 17 as the highest number, 18 is tried first and 22 last. Only a duplicate key leads
        // to another try; a different failure ends the attempt at once.
        for (int attempt = 1; attempt <= kKeyRetries && !inserted; ++attempt) {
            res.cono = highest + attempt;
            row[QStringLiteral("cono")] = res.cono;
            QVariantMap vals;
            const QString stmt = insertStatement(QStringLiteral("songjang"), row, vals);
            inserted = run(stmt, vals);
            if (!inserted && db->lastFailure() != sql::Connection::Failure::UniqueKey) return false;
        }
        if (!inserted) return false;

        // The target plan's f_carno takes the car number of the moved load.
        QVariantMap car = targetKey;
        car.insert(QStringLiteral("car"), stored->text(u"cno"));
        if (!run(QStringLiteral("update yejung set f_carno = ?car") + kPlanCondition, car)) return false;

        // The later loads of the old plan: one trip and this load less each.
        QVariantMap later = oldPlanKey;
        // The gap left by the load is closed. If trip 2 with 20.50 leaves, a row with trip 3 and
        // total 61.50 becomes trip 2 and 41.00. The new waybill is not touched, because oldPlanKey
        // names the old plan.
        later.insert(QStringLiteral("trip"), trip);
        later.insert(QStringLiteral("load"), QVariant::fromValue(load));
        if (!run(QStringLiteral("update songjang set nuge1 = nuge1 - 1, nuge2 = round(nuge2 - ?load, 2)") +
                     kPlanCondition + QStringLiteral(" and nuge1 > ?trip"),
                 later))
            return false;
        // Both plans from their waybills, in the same transaction.
        const shipment::PlanOwner owner = shipment::ownerOrDefault(s, ownerOf(old));
        // The recompute runs after all waybill changes so that it sees them, and a failure for
        // either plan fails the whole move.
        for (int plan : {old.code, request.target})
            if (shipment::Yejung_Apply(*db, old.date, plan, old.hon, owner) != sql::Done) {
                error = db->lastError();
                return false;
            }
        return true;
    };

    // A busy database runs the whole transaction again: each attempt starts afresh.
    const int outcome = sql::withWriteTransaction(*db, [&]() -> int {
        error.clear();
        refusal = RerouteStatus::Moved;
        row.clear();
        res.cono = 0;
        // A table error is turned into a failed result here, so it reaches the transaction helper
        // as a return value and not as an exception.
        try {
            return body() ? sql::Done : sql::Failed;
        } catch (const tables::Error& e) {
            error = e.message();
            return sql::Failed;
        }
    });
    // Refusals are looked at before the outcome, since a refused move also comes back as failed
    // and would otherwise get the general error message.
    if (refusal == RerouteStatus::NoTarget) return stop(refusal, kNoTargetPlan);
    if (refusal == RerouteStatus::NoWaybill) return stop(refusal, kNoWaybillToMove);
    if (refusal == RerouteStatus::Refused) return stop(refusal, error);
    if (outcome != sql::Done) {
        // An attempt may have set a number before it failed; that number belongs to no stored
        // waybill.
        res.cono = 0;
        return stop(RerouteStatus::Failed, error.isEmpty() ? db->lastError() : error);
    }
    res.status = RerouteStatus::Moved;

    shell::requery(ctx, QStringLiteral("chul_song"));
    shell::requery(ctx, QStringLiteral("chul_yejung"));
    if (ctx.rodod) ctx.rodod->tot_yejung();

    // The move is already stored here, so an error in this block is only shown and printed stays
    // false.
    try {
        tables::Cursor* buffer = ctx.data().area(kReprintArea);
        if (!buffer) throw tables::Error(kReprintBufferMissing);
        // The new waybill has the old key apart from plan and number, and is read back under that
        // key to fill the reprint row.
        WaybillRowKey moved = old;
        moved.code = request.target;
        moved.cono = res.cono;
        QString why;
        if (!fillReprint(ctx, *buffer, moved, {}, &why)) throw tables::Error(why);

        // The variant is left at its default because the Hoycar layout is built from prt: 2 gives
        // print\SONG32.
        RouteInput in;
        in.jepum_jong = s.jepum_jong;
        in.송장인쇄 = s.송장인쇄;
        in.prt_use = s.prt_use;
        in.prt = prt;
        const Route route = printRoute(Printer::Hoycar, in);
        if (route.output == Output::PlainText) {
            print_data(ctx, QStringLiteral("3"));
            res.printed = true;
        } else if (route.output == Output::Print) {
            if (ctx.printReport)
                res.printed = ctx.printReport(ctx, route.layout, *buffer, false);
            else
                ctx.prompter().tell(QString(), QStringLiteral("송장을 출력할 수 없습니다: %1").arg(route.layout),
                                    prompt::Icon::Stop);
        }
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
    return res;
}

void refreshPlanLoads(AppContext& ctx)
{
    if (!ctx.folder.exists(u"CARDISP.$$$") || !ctx.programs.has(keys::planLoadsRefresh)) return;
    ctx.programs.run(keys::planLoadsRefresh, ctx);
}

}  // namespace waybill

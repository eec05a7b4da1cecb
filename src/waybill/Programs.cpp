/*
 * Connects registry keys to the waybill routines, so that a caller needs only a key and a list of
 * texts. Each lambda turns its texts into typed arguments, calls one routine and packs the outcome
 * into a single QVariant. A plan key crosses this border as five texts, written by planKeyTexts
 * and read back by planKeyFromTexts in the same order, so the two must change together. The
 * lambdas capture nothing and work on the context passed at the call.
 */
#include "waybill/Programs.h"

#include "context/RegistryKeys.h"
#include "waybill/ConsoleWaybillList.h"
#include "waybill/DayTransfer.h"
#include "waybill/QueuePop.h"
#include "waybill/PlainTextPrint.h"
#include "waybill/UnitOneIssue.h"
#include "waybill/UnitTwoIssue.h"
#include "waybill/WaybillList.h"

namespace waybill {

QStringList planKeyTexts(const shipment::PlanKey& k)
{
    return {k.date.toString(QStringLiteral("yyyy.MM.dd")), QString::number(k.hon), QString::number(k.code), k.법인코드,
            k.공장코드};
}

std::optional<shipment::PlanKey> planKeyFromTexts(const QStringList& t)
{
    // All or nothing: a wrong count, an unreadable date or a number that does not parse gives
    // nullopt. Empty entity or plant texts are accepted.
    if (t.size() != 5) return std::nullopt;
    shipment::PlanKey k;
    k.date = QDate::fromString(t[0].trimmed(), QStringLiteral("yyyy.MM.dd"));
    bool okHon = false, okCode = false;
    k.hon = t[1].trimmed().toInt(&okHon);
    k.code = t[2].trimmed().toInt(&okCode);
    k.법인코드 = t[3].trimmed();
    k.공장코드 = t[4].trimmed();
    if (!k.date.isValid() || !okHon || !okCode) return std::nullopt;
    return k;
}

void registerPrograms(AppContext& ctx)
{
    ctx.programs.add(keys::unitOneIssue, [](AppContext& c, const QStringList& args) {
        IssueRequest request;
        // Arguments that do not form a plan key leave the plan unset, and the issue is still
        // called.
        request.plan = planKeyFromTexts(args);
        // The number issued; 0 for the duplicate refusal, -1 when the issue failed.
        const IssueResult r = SONG_PRT(c, request);
        return QVariant(r.status == IssueStatus::Issued ? r.cono : r.status == IssueStatus::Duplicate ? 0 : -1);
    });
    ctx.programs.add(keys::queuePop1, [](AppContext& c, const QStringList&) {
        up_data(c);
        return QVariant(true);
    });
    ctx.programs.add(keys::queuePop2, [](AppContext& c, const QStringList&) {
        up2_data(c);
        return QVariant(true);
    });
    ctx.programs.add(keys::unitTwoIssue, [](AppContext& c, const QStringList&) {
        // The number issued, 0 when nothing was issued.
        const UnitTwoResult r = song2_prt(c);
        // Unlike the unit 1 program, a status other than Issued comes back as 0, with no -1 for
        // failure.
        return QVariant(r.status == UnitTwoStatus::Issued ? r.cono : 0);
    });
    ctx.programs.add(keys::printData, [](AppContext& c, const QStringList& args) {
        print_data(c, args.value(0));
        return QVariant(true);
    });
    ctx.programs.add(keys::dayTransfer, [](AppContext& c, const QStringList&) {
        // True when the day was sent.
        return QVariant(dayTransfer(c) == TransferOutcome::Sent);
    });
    // The console's waybill list without its page (the page puts its own in place).
    ctx.programs.add(keys::waybillListRebuild, [](AppContext& c, const QStringList&) { return QVariant(fillWaybillList(c)); });
    ctx.programs.add(keys::carCounter, [](AppContext& c, const QStringList& args) {
        carupdw(c, args.value(0), args.value(1));
        return QVariant(true);
    });
    ctx.programs.add(keys::deleteInput, [](AppContext& c, const QStringList& args) {
        // True when a row was deleted.
        return QVariant(olderListDelInput(c, args.value(0).trimmed().toInt()));
    });
}

}  // namespace waybill

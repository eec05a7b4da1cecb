/*
 * Enters, changes and deletes the day's plans in area 10 from the boxes of a plan panel. Leaving
 * the number box decides whether the panel holds a new plan or a loaded one, and the title in the
 * boxes carries that decision to registration, which either rewrites the found row or appends one
 * under a freshly worked number. The order numbers travel beside the boxes in the program state,
 * so both must be filled before a plan is stored. Area 10's filter and current record are shared
 * by these steps, which is why they select, filter and position again before they read or write.
 * After a store or a deletion the host redraws totals and grid.
 */
#include "readymix/DayPlanEntry.h"

#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "readymix/Console.h"
#include "shell/EntityFilter.h"
#include "shipment/OrderCap.h"
#include "shipment/PlanRecompute.h"
#include "waybill/DayFileIssue.h"

namespace readymix {
namespace {

constexpr int kPlanArea = 10;

tables::Table* planFile(AppContext& ctx) { return ctx.data().table(kPlanArea); }

// The entity whose plans the entity filter leaves (empty: every entity).
QString entityInForce(const ProgramState& s)
{
    // Only the values 1 and 2 narrow the plans to one entity; with any other value the empty
    // result makes appendNumberedPlan number across all entities.
    if (s.company_jong != 1 && s.company_jong != 2) return {};
    return shell::entityParameters(s).value(QStringLiteral("entity_code")).toString().trimmed();
}

// The first plan of that number among the rows the area's filter leaves, in its order; 0 when none.
int findVisible(const tables::Cursor& plans, int code)
{
    for (int r : plans.visibleRecords()) {
        // readRecord hands the row to a callback, so the match is carried out through hit.
        bool hit = false;
        plans.readRecord(r, [&](const tables::Cursor& c) { hit = c.integer(u"code") == code; });
        if (hit) return r;
    }
    return 0;
}

// Looks only at rows the current filter leaves, so the caller's filter decides whether the result
// is per entity or for the whole file. An empty set gives 0.
int highestOf(const tables::Cursor& plans)
{
    int m = 0;
    for (int r : plans.visibleRecords())
        plans.readRecord(r, [&](const tables::Cursor& c) { m = std::max(m, c.integer(u"code")); });
    return m;
}

// Area 10 current, its filter cleared and the entity filter applied.
void entityFiltered(AppContext& ctx, tables::Cursor& plans)
{
    // The area is selected first because the entity filter is given only ctx, not the cursor.
    ctx.data().select(kPlanArea);
    plans.clearFilter();
    shell::법인_filter(ctx);
}

// Takes the number at the start of the text, so a box holding "1 " is stored as 1.
int digitOf(const QString& t) { return int(Decimal::leading(t.trimmed()).toInt()); }

// The boxes emptied; title and number stay.
void emptyBoxes(PlanBoxes& b)
{
    // Title and number are saved across the reset because registerPlan still needs the number to
    // find the stored row after emptying the boxes.
    const QString title = b.title;
    const int number = b.number;
    b = PlanBoxes{};
    b.title = title;
    b.number = number;
    // These boxes start as blanks of a fixed width, not as empty strings; boxValues trims them
    // again before they reach the file.
    b.clientCode = b.siteCode = QString(6, u' ');
    b.firstTruck = QString(20, u' ');
    b.remark = QString(50, u' ');
    b.waybillKind = b.kind = QStringLiteral("0");
}

// What both a new plan and a modification write from the boxes.
QVariantMap boxValues(const ProgramState& s, const PlanBoxes& b)
{
    // ye is rounded to two places here, and the two digit boxes become integers. Values that
    // differ between a new plan and a change, such as jan, fly and slag, are added by
    // registerPlan.
    return {{QStringLiteral("scode"), b.clientCode.trimmed()},  {QStringLiteral("saho"), b.clientName.trimmed()},
            {QStringLiteral("hcode"), b.siteCode.trimmed()},    {QStringLiteral("hyun"), b.siteName.trimmed()},
            {QStringLiteral("gno"), s.ggno.trimmed()},          {QStringLiteral("sno"), s.ssno.trimmed()},
            {QStringLiteral("gol"), b.aggregate.trimmed()},     {QStringLiteral("simen"), b.cement.trimmed()},
            {QStringLiteral("bcode"), b.specCode.trimmed()},    {QStringLiteral("bhap"), b.specName.trimmed()},
            {QStringLiteral("ye"), QVariant::fromValue(b.ye.rounded(2))},
            {QStringLiteral("jagup"), b.firstTruck.trimmed()},  {QStringLiteral("spc_time"), b.interval.trimmed()},
            {QStringLiteral("prt"), digitOf(b.waybillKind)},    {QStringLiteral("remk"), b.remark.trimmed()},
            {QStringLiteral("order_no"), b.orderNo.trimmed()},  {QStringLiteral("s_ger"), b.storedSGer.trimmed()},
            {QStringLiteral("h_tel"), b.siteContact.trimmed()}, {QStringLiteral("s_hyun"), b.waybillText.trimmed()},
            {QStringLiteral("honhwa"), b.admixture.trimmed()},  {QStringLiteral("hon"), digitOf(b.kind)},
            {QStringLiteral("danga"), b.support}};
}

// The stamp of 법인_replace on the row at `recno` of area 10.
void stampRow(AppContext& ctx, tables::Cursor& plans, int recno)
{
    // The stamp is given no record number, so area 10 must be selected and standing on the row
    // before it runs.
    ctx.data().select(kPlanArea);
    plans.go(recno);
    shell::법인_replace(ctx);
}

void resetOrderListValues(ProgramState& s, const QDate& date)
{
    s.ii_scode = QStringLiteral(" ");
    s.ii_date = date;
    s.ii_seq = 0;
    s.ttasul_cd = s.ttasul_nm = QString(10, u' ');
}

}  // namespace

bool PlanBoxes::modifying() const { return title == kModifyPlanTitle; }

// Gives the new plan the highest live number plus one and returns it. With live plans 1 and 2 and
// a deleted plan 5 the result is 3, so a deleted top number is used again; with no live plan it is
// 1. An empty entity counts the plans of every entity.
int appendNumberedPlan(tables::Table& plans, const QString& entity, QVariantMap values,
                       const std::function<void(int)>& stamp)
{
    // Held until the function returns, covering scan, append and stamp. Without it two stations
    // could read the same highest number and both append it.
    waybill::FileLockScope lock(plans);
    int highest = 0;
    const int code = plans.field(u"code"), owner = plans.field(u"법인코드");
    const tables::FieldText ours(entity);
    // Every plan as the file holds it now: another station may have added, deleted or
    // renumbered one.
    plans.scanBytes([&](const tables::RecordBytes& r) {
        // The entity is read only for a number that would be the highest.
        const int n = r.integer(code);
        // The cheap number test comes first: after 7 has been seen, a row numbered 5 is dropped
        // without looking at its deletion mark or entity.
        if (n <= highest || r.isDeleted()) return;
        if (!entity.isEmpty() && !r.trimmedIs(owner, ours)) return;
        highest = n;
    });
    values.insert(QStringLiteral("code"), highest + 1);
    plans.appendRecord(values);
    // The appended row is the last one, and the lock is still held, so the record count is its
    // record number.
    if (stamp) stamp(plans.recordCount());
    return highest + 1;
}

// Follows whatever filter area 10 has at the moment. Without a plan file it gives 0, which makes
// continuePlanWork propose number 1.
int highestPlanNumber(AppContext& ctx)
{
    tables::Cursor* plans = ctx.data().area(kPlanArea);
    return plans ? highestOf(*plans) : 0;
}

void enterNumberBox(AppContext& ctx, PlanBoxes& b)
{
    // Set before emptyBoxes, which carries the title over along with the typed number.
    b.title = kNewPlanTitle;
    emptyBoxes(b);
    ProgramState& s = ctx.state;
    s.ggno = s.ssno = QStringLiteral(" ");
    s.ffly = s.sslag = Decimal();
    resetOrderListValues(s, ctx.clock().today());
}

// Looks up the typed number and fills the boxes from its plan. A shipped plan is loaded as well,
// after a warning, and only the return value tells it apart. Without a file, or when the number is
// not among the entity's plans, the boxes are left as they are.
PlanLoad leaveNumberBox(AppContext& ctx, PlanBoxes& b)
{
    tables::Cursor* plans = ctx.data().area(kPlanArea);
    if (!plans) return PlanLoad::New;
    ctx.data().select(kPlanArea);
    // The highest number is taken over all entities, so the filter must be off here and is put
    // back before the search. If the file's highest is 12, typing 13 gives AboveHighest, while 8
    // belonging to another entity gives New.
    plans->clearFilter();
    const int highest = highestOf(*plans);
    shell::법인_filter(ctx);
    if (b.number > highest) {
        b.title = kNewPlanTitle;
        return PlanLoad::AboveHighest;
    }
    const int recno = findVisible(*plans, b.number);
    if (recno == 0) return PlanLoad::New;
    plans->go(recno);
    const tables::Cursor& p = *plans;
    const bool shipped = hasShipments(p);
    if (shipped) ctx.prompter().tell(QStringLiteral("확인"), kShippedLoaded, prompt::Icon::Stop);
    b.clientCode = p.trimmed(u"scode");
    b.clientName = p.trimmed(u"saho");
    b.siteCode = p.trimmed(u"hcode");
    b.siteName = p.trimmed(u"hyun");
    b.aggregate = p.trimmed(u"gol");
    b.cement = p.trimmed(u"simen");
    b.specCode = p.trimmed(u"bcode");
    b.specName = p.trimmed(u"bhap");
    b.ye = p.number(u"ye");
    b.firstTruck = p.text(u"jagup");
    b.interval = p.trimmed(u"spc_time");
    b.waybillKind = QString::number(p.integer(u"prt"));
    b.kind = QString::number(p.integer(u"hon"));
    // A blank remark is shown as 50 blanks, the same state emptyBoxes leaves.
    b.remark = p.trimmed(u"remk").isEmpty() ? QString(50, u' ') : p.trimmed(u"remk");
    b.orderNo = p.trimmed(u"order_no");
    b.storedSGer = p.trimmed(u"s_ger");
    b.siteContact = p.trimmed(u"h_tel");
    b.waybillText = p.trimmed(u"s_hyun");
    b.admixture = p.trimmed(u"honhwa");
    b.support = p.trimmed(u"danga");
    b.phone = p.trimmed(u"s_tel");
    b.clientRemark = p.text(u"s_ger");
    ProgramState& s = ctx.state;
    // These values have no box; they go into the program state, from which boxValues takes gno and
    // sno when the plan is stored.
    s.ggno = p.trimmed(u"gno");
    s.ssno = p.trimmed(u"sno");
    s.ffly = Decimal::leading(p.trimmed(u"fly"));
    s.sslag = Decimal::leading(p.trimmed(u"slag"));
    // From here modifying() is true, so registerPlan changes this row instead of appending one.
    b.title = kModifyPlanTitle;
    return shipped ? PlanLoad::LoadedShipped : PlanLoad::Loaded;
}

// Offers the mixes that contain the typed text and puts the chosen code and name into the boxes.
// Empty text lists every visible mix; no match clears both boxes.
void pickSpec(AppContext& ctx, PlanBoxes& b)
{
    const QString typed = b.specCode.trimmed();
    auto list = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {QStringLiteral("d14_code"), tables::FieldType::Character, 5, 0},
        {QStringLiteral("d14_name"), tables::FieldType::Character, 85, 0}});
    prompt::PickList pick;
    pick.title = QStringLiteral(" > 배합 자료  < ");
    pick.headers = QStringList{QStringLiteral(" 배합코드"), QStringLiteral(" 배합명 ")};
    if (tables::Cursor* products = ctx.data().area(6)) {
        // A hyphen marks the text as part of a mix name, so "25-24" is searched in the names and
        // "25" in the codes.
        const bool byName = typed.contains(u'-');
        for (int r : products->visibleRecords())
            products->readRecord(r, [&](const tables::Cursor& p) {
                const QString code = p.trimmed(u"d14_code"), name = p.trimmed(u"d14_name");
                if (!typed.isEmpty() && !(byName ? name : code).contains(typed)) return;
                list->appendRow({code, name});
                pick.rows.append({code, name});
            });
    }
    list->goTop();
    // The list is handed over by move, so it must be filled and set to its top before this call
    // and not touched after it.
    sql::placeCursor(ctx.data(), kSpecSearch, std::move(list));
    if (pick.rows.isEmpty()) {
        b.specCode.clear();
        b.specName.clear();
        return;
    }
    int chosen = ctx.prompter().pick(pick);
    // Closing the window takes the row it stood on.
    if (chosen < 0 || chosen >= pick.rows.size()) chosen = 0;
    b.specCode = pick.rows[chosen].value(0);
    b.specName = pick.rows[chosen].value(1).left(85);
}

QString capExceededText(const Decimal& cap)
{
    return QStringLiteral("주문량이 잔량을 초과 합니다.\n\n예정량을 [ ") + cap.rounded(2).toString(2) +
           QStringLiteral(" ㎥ ] 이하로 하여야 합니다.");
}

// Lowers the planned quantity to what the order still allows. It returns false only when the cap
// could not be worked out; a lowered quantity still returns true. With a cap of 80.5, an entered
// 120 becomes 80.5 and an entered 60 stays, though the cap notice is shown in both cases.
bool capQuantity(AppContext& ctx, PlanBoxes& b)
{
    if (!shipment::capApplies(b.clientCode)) return true;
    QString error;
    const auto cap = shipment::orderCap(
        ctx, {b.orderNo.trimmed(), b.clientCode, b.siteCode, b.specCode, shipment::workingDate(ctx.state)}, &error);
    if (!cap) {
        ctx.prompter().tell(QStringLiteral("확인"), error, prompt::Icon::Stop);
        return false;
    }
    ctx.prompter().tell(QStringLiteral("확인"), shipment::capNoticeLines(*cap).join(u'\n'), prompt::Icon::Question);
    if (b.ye > cap->cap()) {
        ctx.prompter().tell(QString(), capExceededText(cap->cap()));
        b.ye = cap->cap();
    }
    return true;
}

// Stores the boxes as a new plan or as a change of the loaded one. Refusal, cancellation and
// failure leave the boxes filled, so the user can correct and try again.
PlanSave registerPlan(AppContext& ctx, PlanBoxes& b, PlanPanelHost& host)
{
    ProgramState& s = ctx.state;
    // A client code beginning with 2 requires an order number; this is checked before the question
    // and before anything is written.
    if (b.clientCode.trimmed().startsWith(u'2') && b.orderNo.trimmed().isEmpty()) {
        ctx.prompter().tell(QString(), kOrderNumberMissing);
        return PlanSave::Refused;
    }
    const bool modify = b.modifying();
    if (!ctx.prompter().confirm(kYesNoTitle, modify ? QStringLiteral("수정 등록 합니까?") : QStringLiteral("예정 등록 합니까?")))
        return PlanSave::Cancelled;
    tables::Table* file = planFile(ctx);
    if (!file) return PlanSave::Failed;
    tables::Cursor& plans = *file;
    QVariantMap values = boxValues(s, b);
    try {
        if (modify) {
            // A plan no longer there gets nothing written; the rest still runs.
            if (const int recno = findVisible(plans, b.number)) {
                // The lock is taken before ch is read and kept through the stamp, since the new
                // jan depends on ch: a plan raised to 50 with 18 in ch gets 32.
                file->lockRecord(recno);
                plans.go(recno);
                const Decimal ch = plans.number(u"ch");
                // The row's own fly and slag are written back unchanged, whereas a new plan starts
                // with both blank.
                values.insert(QStringLiteral("fly"), plans.text(u"fly"));
                values.insert(QStringLiteral("slag"), plans.text(u"slag"));
                values.insert(QStringLiteral("jan"), QVariant::fromValue((b.ye - ch).rounded(2)));
                for (auto it = values.cbegin(); it != values.cend(); ++it) plans.replace(it.key(), it.value());
                stampRow(ctx, plans, recno);
                file->unlockRecord(recno);
            }
        } else {
            entityFiltered(ctx, plans);
            values.insert({{QStringLiteral("fly"), QString()},
                           {QStringLiteral("slag"), QString()},
                           {QStringLiteral("sc"), 0},
                           {QStringLiteral("silc"), 0},
                           {QStringLiteral("jan"), QVariant::fromValue(b.ye.rounded(2))},
                           {QStringLiteral("date"), shipment::workingDate(s)},
                           {QStringLiteral("법인코드"), entityInForce(s)}});
            // The number actually given replaces the one in the box, as another station may have
            // taken the proposed one meanwhile.
            b.number = appendNumberedPlan(*file, entityInForce(s), values,
                                          [&](int recno) { stampRow(ctx, plans, recno); });
        }
    } catch (const tables::Error& e) {
        // An error can leave the record lock behind, because the unlock after the stamp is then
        // skipped.
        file->unlockAll();
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        return PlanSave::Failed;
    }
    emptyBoxes(b);
    resetOrderListValues(s, QDate());
    // emptyBoxes kept the number, so the stored plan can be made current here. If the filter hides
    // it or it is gone, the remembered grid positions stay as they were.
    if (const int recno = findVisible(plans, b.number)) {
        plans.go(recno);
        s.grid3_rec = s.recpos = recno;
    }
    host.tot_yejung();
    host.refreshPlanGrid();
    return PlanSave::Stored;
}

// The returned number is only a proposal; appendNumberedPlan works out the final one when the plan
// is stored. Answering no ends the plan work through the host and returns nothing.
std::optional<int> continuePlanWork(AppContext& ctx, PlanPanelHost& host)
{
    if (ctx.prompter().confirm(kYesNoTitle, kContinueQuestion)) return highestPlanNumber(ctx) + 1;
    host.endPlanWork();
    return std::nullopt;
}

PlanDelete deleteTypedPlan(AppContext& ctx, const PlanBoxes& b, PlanPanelHost& host)
{
    tables::Cursor* plans = ctx.data().area(kPlanArea);
    if (!plans) return PlanDelete::NotFound;
    const int recno = findVisible(*plans, b.number);
    // An unknown number puts recpos one past the last record, a position where no row exists.
    ctx.state.recpos = recno > 0 ? recno : plans->recordCount() + 1;
    if (recno == 0) return PlanDelete::NotFound;
    plans->go(recno);
    if (hasShipments(*plans)) {
        ctx.prompter().tell(QStringLiteral("확인"), kShippedNoDelete, prompt::Icon::Question);
        return PlanDelete::Refused;
    }
    if (!ctx.prompter().confirm(kDeleteTitle, deleteQuestion(b.number), prompt::Icon::Stop)) return PlanDelete::Cancelled;
    try {
        // Positioned again because the question was open since the first go, and deleteRecord acts
        // on the current record.
        plans->go(recno);
        plans->deleteRecord();
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        // A failed deletion returns the same result as a declined question, after showing the
        // error; totals and grid are not refreshed.
        return PlanDelete::Cancelled;
    }
    host.tot_yejung();
    plans->goTop();
    // The deleted row must not remain the remembered one, so recpos moves to the first plan, or to
    // 0 when none is left.
    ctx.state.recpos = plans->eof() ? 0 : plans->recno();
    host.refreshPlanGrid();
    return PlanDelete::Deleted;
}

}  // namespace readymix

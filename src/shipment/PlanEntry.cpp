/*
 * Moves a shipment plan between the entry page's boxes and the yejung table. Loading copies a
 * plan-list row into the boxes and remembers its key and totals; modifying later compares those
 * with the stored row to see what was typed and what changed meanwhile. Registering has no such
 * row: it takes a fresh number, and a class and order number from the last pick or selection if
 * the client still matches. Both stores end in afterStore, which rereads the list and empties the
 * page. The state's work flag is 1 while a plan is being edited and goes back to 0 after a store.
 */
#include "shipment/PlanEntry.h"

#include "context/RegistryKeys.h"
#include "masterdata/PlanEntryPickers.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"
#include "shipment/PlanList.h"
#include "shipment/PlanRecompute.h"

namespace shipment {

namespace {

void notice(AppContext& ctx, const QString& text) { ctx.prompter().tell(QString(), text); }

bool empty(const QString& t) { return t.trimmed().isEmpty(); }

// Gives 0 for a missing or empty list, so that the number proposed from it is 1. The list's
// current row is put back after the scan.
int highestListed(AppContext& ctx)
{
    int m = 0;
    if (tables::Cursor* plans = planList(ctx)) {
        const int at = plans->recno();
        plans->scan([&](tables::Cursor& p) { m = std::max(m, p.integer(u"code")); });
        plans->go(at);
    }
    return m;
}

// The plan list read again, standing on the plan stored: by its whole key, since two
// entities share plan numbers.
void afterStore(AppContext& ctx, PlanEntry& page, const PlanKey& stored)
{
    // The reading has to come first: a newly registered row is not in the old list, and
    // goToPlanKey would miss it.
    readPlanList(ctx);
    goToPlanKey(ctx, stored);
    clearPage(page);
    // clearPage leaves the loaded key alone. If it stayed, a later modification of the same number
    // would compare against outdated totals.
    page.loaded.reset();
    ctx.state.work = 0;
}

// What both buttons write from the page's boxes.
QVariantMap pageValues(const PlanForm& f)
{
    // The keys are the parameter names in the SQL of both stores. Of the texts only bhap goes in
    // untrimmed, as the product text is built to a fixed width.
    return {{QStringLiteral("scode"), f.clientCode.trimmed()}, {QStringLiteral("saho"), f.clientName.trimmed()},
            {QStringLiteral("hcode"), f.siteCode.trimmed()},   {QStringLiteral("hyun"), f.siteName.trimmed()},
            {QStringLiteral("bcode"), f.productCode.trimmed()}, {QStringLiteral("bhap"), f.productText},
            {QStringLiteral("ye"), QVariant::fromValue(f.ye)}, {QStringLiteral("sc"), f.temperature}};
}

// The checks of both buttons: the names (`refusal`, empty when they pass), the
// quantity, then the question. None when the store goes on.
std::optional<EntryResult> askToStore(AppContext& ctx, const PlanForm& f, QString refusal, const QString& question)
{
    // A missing name is reported before a missing quantity, and the question is asked only when
    // both checks pass.
    if (refusal.isEmpty() && f.ye.isZero()) refusal = QStringLiteral("예정량을 입력 하세요!");
    if (!refusal.isEmpty()) {
        notice(ctx, refusal);
        return EntryResult::Refused;
    }
    if (!ctx.prompter().confirm(kEntryTitle, question)) return EntryResult::Cancelled;
    return std::nullopt;
}

// Result codes of the modification's transaction beyond sql's.
constexpr int kNoPlan = -100;
// Both codes are returned before the first update runs, so nothing has been written by then. This
// one gets its own notice after the transaction; kNoPlan falls under the general failure.
constexpr int kChangedElsewhere = -101;

}  // namespace

// The class is taken from the client pick first, then from the plan last loaded in the list, else
// it is "1". Either source counts only while its client code equals the one in the box: after
// picking client 205 and retyping the code as 310, the class picked for 205 is not used.
QString newPlanMg(const AppContext& ctx, const PlanEntry& page)
{
    const QString client = page.form.clientCode.trimmed();
    if (!page.pickedClient.isEmpty() && page.pickedClient == client) return page.pickedMg;
    const ProgramState& s = ctx.state;
    if (!s.v_mg.isEmpty() && s.v_mg_scode.trimmed() == client) return s.v_mg;
    return QStringLiteral("1");
}

// The order number comes from the plan last selected through selectPlan and passes to the new plan
// only for the same client; another client gets an empty one.
QString newPlanOrderNo(const AppContext& ctx, const QString& client)
{
    const ProgramState& s = ctx.state;
    return s.v_order_scode.trimmed() == client.trimmed() ? s.v_order_no : QString();
}

// The code is kept twice on purpose: the box can be edited afterwards, while pickedClient still
// says whose class pickedMg is. A blank class becomes "1".
void clientPicked(PlanEntry& page, const QString& code, const QString& name, const QString& mgcode)
{
    page.form.clientCode = code;
    page.form.clientName = name;
    page.pickedClient = code.trimmed();
    page.pickedMg = mgcode.trimmed().isEmpty() ? QStringLiteral("1") : mgcode.trimmed();
}

EntryResult registerPlan(AppContext& ctx, PlanEntry& page)
{
    ProgramState& s = ctx.state;
    PlanForm& f = page.form;
    // The site is required only when jepum_jong is 1; for other values it may stay empty.
    const QString refusal = empty(f.clientName) || empty(f.clientCode) ? QStringLiteral("거래처명 또는 거래처코드를 입력 하세요!")
                            : s.jepum_jong == 1 && (empty(f.siteName) || empty(f.siteCode))
                                ? QStringLiteral("현장명 또는 현장코드를 입력 하세요!")
                                : QString();
    if (const auto r = askToStore(ctx, f, refusal, QStringLiteral("예정 등록을 하시겠습니까?"))) return *r;
    // A 0 in the box is refused, but the box is filled for the next try: with 7 as the highest
    // listed number it shows 8. That is only a proposal, since the number stored is the one taken
    // below.
    if (f.number == 0) {
        notice(ctx, QStringLiteral("예정번호를 입력 하세요!"));
        f.number = highestListed(ctx) + 1;
        return EntryResult::Refused;
    }
    sql::Connection* c = ctx.sql().connection(s.nhnd1);
    if (!c) {
        notice(ctx, kRegisterFailed);
        return EntryResult::Failed;
    }
    const QDate day = workingDate(ctx.state);
    const int kind = kindOf(s.jepum_jong);
    QVariantMap v = pageValues(f);
    v.insert({{QStringLiteral("date"), day},
              {QStringLiteral("h_tel"), f.remark},
              {QStringLiteral("hon"), kind},
              {QStringLiteral("mg"), newPlanMg(ctx, page)},
              {QStringLiteral("entity"), s._법인코드},
              {QStringLiteral("order_no"), newPlanOrderNo(ctx, f.clientCode)}});
    // Numbers run per date and kind. The entity is left out of the scope, so the new number
    // follows the highest of all entities.
    const sql::NumberScope scope{QStringLiteral("yejung"), QStringLiteral("code"),
                                 {QStringLiteral("date"), QStringLiteral("hon")}, {day, kind}};
    qint64 taken = 0;
    bool full = false;
    // The row is inserted inside the callback because its number is known only there. Past
    // kHighestPlanNumber nothing is inserted, and full makes the notice below name that cause
    // instead of the general failure.
    const int r = sql::takeNextNumber(*c, scope, [&](qint64 n) {
        if (n > kHighestPlanNumber) {
            full = true;
            return int(sql::Failed);
        }
        v.insert(QStringLiteral("code"), n);
        // A new plan has shipped nothing: ch is 0 and the remainder jan equals ye.
        return c->execute(QStringLiteral("insert into yejung (code, date, scode, saho, hcode, hyun, bcode, bhap, ye, ch, jan, "
                                         "h_tel, hon, mg, 법인코드, 공장코드, order_no, sc) values (?code, ?date, ?scode, "
                                         "?saho, ?hcode, ?hyun, ?bcode, ?bhap, ?ye, 0, ?ye, ?h_tel, ?hon, ?mg, ?entity, "
                                         "'001', ?order_no, ?sc)"),
                          v);
    }, &taken);
    if (r != sql::Done) {
        notice(ctx, full ? kPlanNumbersFull : kRegisterFailed);
        return EntryResult::Failed;
    }
    // The number taken can differ from the one typed. clearPage does not touch the number box, so
    // it goes on showing the stored number.
    f.number = int(taken);
    // The key has to name the row just inserted, so date, kind, entity and the plant '001' repeat
    // the values of the insert.
    afterStore(ctx, page, {day, kind, f.number, s._법인코드.trimmed(), QStringLiteral("001")});
    return EntryResult::Stored;
}

// Within one write transaction it reads the stored row, settles whether the shipped totals come
// from the boxes or from the table, then updates the plan and the waybills issued on it. Any
// failure keeps the page as typed.
EntryResult modifyPlan(AppContext& ctx, PlanEntry& page)
{
    ProgramState& s = ctx.state;
    PlanForm& f = page.form;
    const QString refusal = empty(f.clientName)                      ? QStringLiteral("거래처명을 입력 하세요!")
                            : s.jepum_jong == 1 && empty(f.siteName) ? QStringLiteral("현장명을 입력 하세요!")
                                                                     : QString();
    if (const auto r = askToStore(ctx, f, refusal, QStringLiteral("예정 수정을 하시겠습니까?"))) return *r;

    sql::Connection* c = ctx.sql().connection(s.nhnd1);
    const QDate day = workingDate(ctx.state);
    const int kind = kindOf(s.jepum_jong);
    // The loaded key and totals count only while the box, the working date and the kind still
    // point to that plan. Once another number is typed, they belong to a different row.
    const bool fromLoad = page.loaded && page.loaded->code == f.number && page.loaded->date == day && page.loaded->hon == kind;
    QString storedEntity, storedPlant;
    const int r = !c ? sql::Failed : sql::withWriteTransaction(*c, [&]() -> int {
        QVariantMap key{{QStringLiteral("date"), day}, {QStringLiteral("hon"), kind}, {QStringLiteral("code"), f.number}};
        std::unique_ptr<tables::MemoryCursor> found;
        QString where = QStringLiteral("date = ?date and hon = ?hon and code = ?code");
        if (fromLoad) {
            where += QStringLiteral(" and 법인코드 = ?entity and 공장코드 = ?plant");
            // Entities can share a plan number, so the loaded entity and plant pick the right row.
            // Without them the first row by entity and plant is taken.
            key.insert(QStringLiteral("entity"), page.loaded->법인코드);
            key.insert(QStringLiteral("plant"), page.loaded->공장코드);
        }
        if (c->select(QStringLiteral("select 법인코드, 공장코드, ch, nuge, mg from yejung where ") + where +
                          QStringLiteral(" order by 법인코드, 공장코드"),
                      key, found) != sql::Done)
            return sql::Failed;
        if (found->eof()) return kNoPlan;
        const Decimal storedCh = found->number(u"ch");
        const int storedNuge = found->integer(u"nuge");
        storedEntity = found->text(u"법인코드");
        storedPlant = found->text(u"공장코드");
        // The base is what the user started from: the totals as loaded, or the stored ones when
        // the plan was not loaded here.
        const Decimal baseCh = fromLoad ? page.loadedCh : storedCh;
        const int baseNuge = fromLoad ? page.loadedNuge : storedNuge;
        // Shipments may have been stored since the load. If ch was loaded as 30, left alone, and
        // is now 36, the 36 is kept; with ye 100 jan becomes 64. If 28 was typed over the 30, the
        // edit and the new shipment conflict and the modification is refused.
        const bool totalsTyped = f.ch != baseCh || f.nuge != baseNuge;
        if (totalsTyped && (storedCh != baseCh || storedNuge != baseNuge)) return kChangedElsewhere;
        const Decimal ch = totalsTyped ? f.ch : storedCh;
        QVariantMap v = pageValues(f);
        // Entity, plant and class come from the row read, not from the page, so the updates hit
        // exactly that row and the waybills get the plan's own class. jan is computed anew; the
        // page's box for it is not used.
        v.insert({{QStringLiteral("date"), day},
                  {QStringLiteral("hon"), kind},
                  {QStringLiteral("code"), f.number},
                  {QStringLiteral("entity"), found->text(u"법인코드")},
                  {QStringLiteral("plant"), found->text(u"공장코드")},
                  {QStringLiteral("ch"), QVariant::fromValue(ch)},
                  {QStringLiteral("nuge"), totalsTyped ? f.nuge : storedNuge},
                  {QStringLiteral("jan"), QVariant::fromValue(f.ye - ch)},
                  {QStringLiteral("h_tel"), f.remark.trimmed()},
                  {QStringLiteral("mg"), found->text(u"mg")}});
        const QString full = QStringLiteral(" where date = ?date and hon = ?hon and code = ?code and 법인코드 = ?entity "
                                            "and 공장코드 = ?plant");
        if (c->execute(QStringLiteral("update yejung set scode = ?scode, saho = ?saho, hcode = ?hcode, hyun = ?hyun, "
                                      "bcode = ?bcode, bhap = ?bhap, ye = ?ye, ch = ?ch, nuge = ?nuge, jan = ?jan, "
                                      "h_tel = ?h_tel, sc = ?sc") + full,
                       v) != sql::Done)
            return sql::Failed;
        // Waybills carry copies of the client, site and product, so they are updated in the same
        // transaction, by the same five-part key, to agree with the plan.
        return c->execute(QStringLiteral("update songjang set scode = ?scode, saho = ?saho, hcode = ?hcode, hyun = ?hyun, "
                                         "bcode = ?bcode, bhap = ?bhap, mg = ?mg") + full,
                          v);
    });
    if (r == kChangedElsewhere) {
        notice(ctx, kModifiedElsewhere);
        return EntryResult::Failed;
    }
    if (r != sql::Done) {
        notice(ctx, kModifyFailed);
        return EntryResult::Failed;
    }
    notice(ctx, QStringLiteral("예정수정완료"));
    // clearPage leaves the check box as it is, so it is unticked here.
    f.modify = false;
    afterStore(ctx, page, {day, kind, f.number, storedEntity.trimmed(), storedPlant.trimmed()});
    return EntryResult::Stored;
}

// Past the last row the page is emptied and no plan counts as loaded, though the number box stays.
// Otherwise the totals are noted beside the key, as the base modifyPlan compares with.
void loadPlan(PlanEntry& page, const tables::Cursor& plans, bool withNumber)
{
    PlanForm& f = page.form;
    if (plans.eof()) {
        clearPage(page);
        page.loaded.reset();
        return;
    }
    if (withNumber) f.number = plans.integer(u"code");
    f.clientCode = plans.trimmed(u"scode");
    f.clientName = plans.trimmed(u"saho");
    f.siteCode = plans.trimmed(u"hcode");
    f.siteName = plans.trimmed(u"hyun");
    f.productCode = plans.trimmed(u"bcode");
    f.productText = plans.text(u"bhap");
    f.ye = plans.number(u"ye");
    f.ch = plans.number(u"ch");
    f.jan = plans.number(u"jan");
    f.nuge = plans.integer(u"nuge");
    f.remark = plans.text(u"h_tel");
    f.temperature = plans.integer(u"sc");
    page.loaded = planKeyOf(plans);
    page.loadedCh = f.ch;
    page.loadedNuge = f.nuge;
}

// The loaded key is not reset here: each caller does that too, and a new caller must. The picked
// client also stays, which does no harm to newPlanMg because it compares the client code.
void clearPage(PlanEntry& page)
{
    PlanForm& f = page.form;
    f.clientCode.clear();
    f.clientName.clear();
    f.siteCode.clear();
    f.siteName.clear();
    f.productCode.clear();
    f.productText.clear();
    f.ye = f.ch = f.jan = Decimal();
    f.nuge = 0;
    f.remark.clear();
    f.temperature = 160;
}

void pickClient(AppContext& ctx, PlanEntry& page)
{
    const auto pick = masterdata::출하예정입력(ctx, QStringLiteral("ger"), page.form.clientName.trimmed());
    if (!pick) {
        // Without a pick the client is emptied. Clearing pickedClient is enough to retire the old
        // class, as newPlanMg tests it first.
        page.form.clientCode.clear();
        page.form.clientName.clear();
        page.pickedClient.clear();
        return;
    }
    std::unique_ptr<tables::MemoryCursor> client;
    QString mg;
    // The pick gives no class, so it is looked up by code. If the lookup fails or finds no row, mg
    // stays empty and clientPicked turns it into "1".
    if (ctx.sql().select(ctx.state.nhnd, QStringLiteral("select d11_mgcode from tovr110 where d11_code = ?code"),
                         QVariantMap{{QStringLiteral("code"), pick->code.trimmed()}}, client) == sql::Done &&
        !client->eof())
        mg = client->trimmed(u"d11_mgcode");
    clientPicked(page, pick->code.trimmed(), pick->name.trimmed(), mg);
}

void pickSite(AppContext& ctx, PlanEntry& page)
{
    PlanForm& f = page.form;
    // The client's code goes into the pick, so the client has to be chosen before the site.
    // Leaving without a pick empties the site and the remark.
    const auto pick = masterdata::출하예정입력(ctx, QStringLiteral("hyun"), f.siteName.trimmed(), f.clientCode);
    f.siteCode = pick ? pick->code.trimmed() : QString();
    f.siteName = pick ? pick->name.trimmed() : QString();
    f.remark = pick ? pick->tel.trimmed() : QString();
    if (!f.modify) f.ye = Decimal();
}

void pickProduct(AppContext& ctx, PlanEntry& page, bool byName)
{
    PlanForm& f = page.form;
    const QString typed = (byName ? f.productText : f.productCode).trimmed();
    // The matches are copied into a cursor of their own, so the pick list can move and close
    // without disturbing the product set.
    auto list = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {QStringLiteral("d14_code"), tables::FieldType::Character, 10, 0},
        {QStringLiteral("d14_Name"), tables::FieldType::Character, 40, 0},
        {QStringLiteral("MISIZE"), tables::FieldType::Character, 10, 0},
        {QStringLiteral("MIMATE"), tables::FieldType::Character, 40, 0},
        {QStringLiteral("HONHWA"), tables::FieldType::Character, 40, 0},
        {QStringLiteral("d14_MinSu0"), tables::FieldType::Numeric, 1, 0},
    });
    if (tables::Cursor* products = ctx.data().area(QStringLiteral("im_baehap"))) {
        const int at = products->recno();
        products->scan([&](tables::Cursor& p) {
            // An empty box lists every product. Otherwise the text may stand anywhere in the
            // field: "13" finds "0130".
            const QString field = byName ? p.text(u"d14_name") : p.text(u"d14_code");
            if (!typed.isEmpty() && !field.contains(typed)) return;
            list->appendRow({p.text(u"d14_code"), p.text(u"d14_name"), p.text(u"MISIZE"), p.text(u"MIMATE"),
                             p.text(u"HONHWA"), 0});
        });
        products->go(at);
    }
    list->goTop();
    // Ownership passes to the session under this name, so the list must be placed before the
    // screen opens. The screen's choice is read back as the current row of that area.
    sql::placeCursor(ctx.data(), kProductPick, std::move(list));
    ctx.screens.open(keys::pickList(QStringLiteral("browse3")), ctx);
    tables::Cursor* chosen = ctx.data().area(kProductPick);
    if (!chosen || chosen->eof()) {
        f.productCode.clear();
        // No choice leaves blanks of the full width rather than an empty text, so the product text
        // keeps its length.
        f.productText = QString(kProductTextWidth, u' ');
        return;
    }
    const QString text = productText(chosen->trimmed(u"d14_Name"), chosen->trimmed(u"MISIZE"), chosen->trimmed(u"MIMATE"),
                                     chosen->trimmed(u"HONHWA"));
    f.productCode = chosen->trimmed(u"d14_code");
    f.productText = byName ? text : positions(text, 1, 90);
}

void checkBoxClicked(AppContext& ctx, PlanEntry& page)
{
    // The work flag, not form.modify, decides between loading and clearing. It is set to 1 even
    // when there is no plan list to load from.
    if (ctx.state.work == 0) {
        if (tables::Cursor* plans = planList(ctx)) loadPlan(page, *plans);
        ctx.state.work = 1;
        return;
    }
    clearPage(page);
    page.loaded.reset();
    ctx.state.work = 0;
}

bool goToPlanKey(AppContext& ctx, const PlanKey& key)
{
    tables::Cursor* plans = planList(ctx);
    if (!plans) return false;
    plans->goTop();
    if (plans->locate([&](const tables::Cursor& p) { return planKeyOf(p) == key; })) return true;
    // Falls back to the number alone, which may land on another entity's plan with the same
    // number.
    return goToPlan(ctx, key.code);
}

// Stops at the first plan of that number in list order. With none it steps past the last row, so
// that a caller testing eof sees no current plan; an empty list is there already.
bool goToPlan(AppContext& ctx, int number)
{
    tables::Cursor* plans = planList(ctx);
    if (!plans) return false;
    plans->goTop();
    const bool found = plans->locate([&](const tables::Cursor& p) { return p.integer(u"code") == number; });
    if (!found) {
        plans->goBottom();
        if (!plans->eof()) plans->skip();
    }
    return found;
}

namespace {
// The class is stored together with its client, because newPlanMg uses it only for that client.
void takeClassOf(AppContext& ctx, const tables::Cursor& plans)
{
    ctx.state.v_mg = plans.text(u"mg");
    ctx.state.v_mg_scode = plans.trimmed(u"scode");
}
}  // namespace

void numberEntered(AppContext& ctx, PlanEntry& page)
{
    if (!page.form.modify) return;
    ctx.state.work = 1;
    if (!goToPlan(ctx, page.form.number)) {
        clearPage(page);
        page.loaded.reset();
        return;
    }
    tables::Cursor& plans = *planList(ctx);
    // False keeps loadPlan from writing the number box, whose number led to this row.
    loadPlan(page, plans, false);
    takeClassOf(ctx, plans);
}

void planSelected(AppContext& ctx, PlanEntry& page)
{
    tables::Cursor* plans = planList(ctx);
    // With no current row the boxes stay as they are; loadPlan would clear them.
    if (!page.form.modify || !plans || plans->eof()) return;
    loadPlan(page, *plans);
    takeClassOf(ctx, *plans);
}

}  // namespace shipment

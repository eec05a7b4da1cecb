/*
 * Gathers the waybills of one plan into an in-memory list, writes corrections back to the stored
 * waybills, and renumbers or reissues the listed ones. rebuildPlanLoads fills the PlanLoads that
 * the other functions share, and a row number in its list doubles as the record number from which
 * keyOfRow makes the key of the stored waybill. A typed value goes through checkCell before
 * storeCell writes it, to the day files or to songjang. recount and reissueRange work from the
 * listed rows and rebuild the list after their changes. openPlanLoads and closePlanLoads bracket
 * the work, and closing recomputes the plan's totals.
 */
#include "waybill/PlanLoads.h"

#include "masterdata/CarNumber.h"
#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/LocalData.h"
#include "shipment/DayTotals.h"
#include "shipment/PlanRecord.h"
#include "waybill/DayFileIssue.h"
#include "waybill/OlderWaybillList.h"
#include "waybill/PrintRoute.h"
#include "waybill/WaybillKey.h"
#include "waybill/WaybillRow.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace waybill {
namespace {

using tables::FieldType;

const QString kConfirmTitle = QStringLiteral("확인");

// The list's fields: the row number, the waybill's columns as listed, then the
// rest of the waybill's key.
tables::Structure listStructure()
{
    // The order matters in one place: "no" must stay first, because rebuildPlanLoads writes the
    // row number into value 0. The other names are looked up in chul_song, and a name the view
    // lacks gives an empty value instead of an error.
    return {{QStringLiteral("no"), FieldType::Numeric, 4, 0},
            {QStringLiteral("code"), FieldType::Numeric, 3, 0},
            {QStringLiteral("scode"), FieldType::Character, 10, 0},
            {QStringLiteral("saho"), FieldType::Character, 40, 0},
            {QStringLiteral("hcode"), FieldType::Character, 10, 0},
            {QStringLiteral("hyun"), FieldType::Character, 40, 0},
            {QStringLiteral("bcode"), FieldType::Character, 20, 0},
            {QStringLiteral("bhap"), FieldType::Character, 95, 0},
            {QStringLiteral("bincar"), FieldType::Numeric, 6, 2},
            {QStringLiteral("lube"), FieldType::Numeric, 6, 2},
            {QStringLiteral("time"), FieldType::Character, 8, 0},
            {QStringLiteral("temp"), FieldType::Numeric, 3, 0},
            {QStringLiteral("cno"), FieldType::Character, 4, 0},
            {QStringLiteral("name"), FieldType::Character, 10, 0},
            {QStringLiteral("nuge1"), FieldType::Numeric, 3, 0},
            {QStringLiteral("nuge2"), FieldType::Numeric, 7, 2},
            {QStringLiteral("m_bcode"), FieldType::Character, 5, 0},
            {QStringLiteral("m_bhap"), FieldType::Character, 30, 0},
            {QStringLiteral("bno"), FieldType::Numeric, 1, 0},
            {QStringLiteral("chek_cont"), FieldType::Character, 40, 0},
            {QStringLiteral("cono"), FieldType::Numeric, 4, 0},
            {QStringLiteral("chek"), FieldType::Numeric, 1, 0},
            {QStringLiteral("remk"), FieldType::Character, 40, 0},
            {QStringLiteral("chulman"), FieldType::Character, 20, 0},
            {QStringLiteral("법인코드"), FieldType::Character, 3, 0},
            {QStringLiteral("date"), FieldType::Date, 8, 0},
            {QStringLiteral("hon"), FieldType::Numeric, 1, 0},
            {QStringLiteral("공장코드"), FieldType::Character, 3, 0}};
}

// A stored column's rule: its digits before and after the point, or a text rule.
struct Rule {
    QString field;
    // Digits allowed before the point. A text rule leaves it 0 and is checked by its own branch in
    // checkCell.
    int whole = 0;   // 0: not a number
    // Digits allowed after the point; with 0 the value is stored as an int, otherwise as a
    // Decimal.
    int places = 0;
};
const QList<Rule>& rules()
{
    // This list decides which columns can be corrected singly: checkCell and storeCell both refuse
    // a field without a rule. A new numeric column needs only an entry here, while a new text
    // column also needs a branch in checkCell.
    static const QList<Rule> r{{QStringLiteral("cno")},          {QStringLiteral("time")},
                               {QStringLiteral("bincar"), 3, 2}, {QStringLiteral("lube"), 3, 2},
                               {QStringLiteral("nuge2"), 4, 2},  {QStringLiteral("temp"), 3, 0},
                               {QStringLiteral("nuge1"), 3, 0}};
    return r;
}
const Rule* ruleOf(const QString& field)
{
    // The match ignores case, so callers go on with the rule's own spelling of the field. The
    // pointer refers into the static list and stays valid.
    for (const Rule& r : rules())
        if (r.field.compare(field, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

QString headerOf(const QString& field)
{
    // Only stored columns are searched, because a field such as "name" stands under two headers. A
    // field that is not stored comes back as its own name.
    for (const LoadColumn& c : loadColumns())
        if (c.entry == Entry::Stored && c.field.compare(field, Qt::CaseInsensitive) == 0) return c.header;
    return field;
}

// The mask a number must fit, e.g. 999.99.
QString maskText(const Rule& r)
{
    // bincar with 3 and 2 digits gives 999.99; temp with 3 and 0 gives 999, without a point.
    QString m(r.whole, u'9');
    if (r.places > 0) m += u'.' + QString(r.places, u'9');
    return m;
}

QVariantMap planValues(const PlanLoads& l, int code)
{
    // The keys of this map are the parameter names in kPlanCondition, so the two must change
    // together. The code is passed separately because recount may take it from the first listed
    // row instead of from the PlanLoads.
    const shipment::PlanOwner o = l.owner;
    return {{QStringLiteral("date"), l.date},
            {QStringLiteral("code"), code},
            {QStringLiteral("hon"), l.hon},
            {QStringLiteral("entity"), o.법인코드},
            {QStringLiteral("plant"), o.공장코드}};
}
// It is appended straight to a statement, hence the leading blank. Entity and plant belong to the
// condition because several plans of one day may share a number.
const QString kPlanCondition =
    QStringLiteral(" where date = ?date and code = ?code and hon = ?hon and 법인코드 = ?entity and 공장코드 = ?plant");

// Yejung_Apply reads the kind from the state; an unset kind counts as 1 meanwhile.
struct KindScope {
    // The old kind is saved before the body overwrites it. The destructor puts it back on every
    // way out of the scope, an exception included.
    explicit KindScope(ProgramState& s) : state(s), kept(s.jepum_jong) { s.jepum_jong = loadsJepumJong(s); }
    ~KindScope() { state.jepum_jong = kept; }
    ProgramState& state;
    int kept;
};

tables::Cursor* openedReprintBuffer(AppContext& ctx)
{
    // A buffer that is already open is used again, so the later waybills of a range do not open
    // the file anew.
    if (tables::Cursor* b = ctx.data().area(QStringLiteral("song3_prt"))) return b;
    return &ctx.data().openTable(18, QStringLiteral("song3_prt"), ctx.folder.resolve(u"SODBF\\SONG3_PRT.DBF"),
                                 tables::OpenMode::Shared);
}

}  // namespace

const QList<LoadColumn>& loadColumns()
{
    // Typed columns have no rule, so checkCell turns them away; the carrier code among them is
    // written through storeCarrier. "name" appears twice on purpose of input: the first column
    // only shows it, the last one takes typing.
    static const QList<LoadColumn> c{
        {QStringLiteral("No"), QStringLiteral("no"), Entry::None},
        {QStringLiteral("차번호"), QStringLiteral("cno"), Entry::Stored},
        {QStringLiteral("이  름"), QStringLiteral("name"), Entry::None},
        {QStringLiteral("시간"), QStringLiteral("time"), Entry::Stored},
        {QStringLiteral("공차"), QStringLiteral("bincar"), Entry::Stored},
        {QStringLiteral("ton"), QStringLiteral("lube"), Entry::Stored},
        {QStringLiteral("누  계"), QStringLiteral("nuge2"), Entry::Stored},
        {QStringLiteral("온도"), QStringLiteral("temp"), Entry::Stored},
        {QStringLiteral("대수"), QStringLiteral("nuge1"), Entry::Stored},
        {QStringLiteral("운반코드"), QStringLiteral("m_bcode"), Entry::Typed},
        {QStringLiteral("운반회사"), QStringLiteral("m_bhap"), Entry::None},
        {QStringLiteral("구분"), QStringLiteral("chek_cont"), Entry::None},
        {QStringLiteral("송No"), QStringLiteral("cono"), Entry::None},
        {QStringLiteral("호기"), QStringLiteral("bno"), Entry::None},
        {QStringLiteral("비고"), QStringLiteral("remk"), Entry::Typed},
        {QStringLiteral("기사명"), QStringLiteral("name"), Entry::Typed},
    };
    return c;
}

int loadsJepumJong(const ProgramState& state) { return state.jepum_jong == 0 ? 1 : state.jepum_jong; }

bool rebuildPlanLoads(AppContext& ctx, PlanLoads& loads, QString* error)
{
    // The work runs in a fixed order: find the plan's owner, refresh the view, collect and sort
    // the rows, then refill the list. The list is emptied only after the reads have succeeded,
    // which is why a failure leaves the old rows standing, although code, hon, date and owner may
    // already have been set anew.
    const ProgramState& s = ctx.state;
    auto failed = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    loads.code = s.yyecode;
    loads.hon = shipment::kindOf(loadsJepumJong(s));
    loads.date = shipment::workingDate(s);

    // The plan's owner: the build's own entity first where several have the number.
    std::unique_ptr<tables::MemoryCursor> plans;
    // The ordering makes the choice of owner repeatable when several entities or plants have a
    // plan of this number.
    if (ctx.sql().select(s.nhnd1,
                         QStringLiteral("select 법인코드, 공장코드 from yejung where date = ?date and hon = ?hon and code = ?code "
                                        "order by 법인코드, 공장코드"),
                         QVariantMap{{QStringLiteral("date"), loads.date},
                                     {QStringLiteral("hon"), loads.hon},
                                     {QStringLiteral("code"), loads.code}},
                         plans) != sql::Done)
        return failed(QStringLiteral("예정 자료를 읽을 수 없습니다.\n%1").arg(ctx.sql().lastError(s.nhnd1)));
    loads.planFound = !plans->eof();
    loads.owner = {};
    // The plan row the list was opened on names its entity and plant; without one, the
    // build's own entity first where several have the number.
    const std::optional<PlanRowKey>& chosen = ctx.dialogs.loadsPlan;
    // A handed-over row counts only while its code, kind and date all match the present ones; a
    // choice left from another plan or day is ignored.
    const bool handed = chosen && chosen->code == loads.code && chosen->hon == loads.hon && chosen->date == loads.date;
    if (handed) {
        // The handed owner is kept even when its plan is no longer found. planFound then turns
        // false, but the rows below are still limited to that owner.
        loads.owner = {chosen->법인코드, chosen->공장코드, loads.hon};
        plans->goTop();
        loads.planFound = plans->locate([&](const tables::Cursor& p) {
            return p.trimmed(u"법인코드") == chosen->법인코드 && p.trimmed(u"공장코드") == chosen->공장코드;
        });
    } else if (loads.planFound) {
        plans->goTop();
        loads.owner = {plans->trimmed(u"법인코드"), plans->trimmed(u"공장코드"), loads.hon};
        // The first plan is taken beforehand, so it stands when the build's own entity has none.
        // With plans of entities 001 and 002 and 002 as the own entity, the second replaces the
        // first.
        if (plans->locate([&](const tables::Cursor& p) { return p.trimmed(u"법인코드") == s._법인코드.trimmed(); }))
            loads.owner = {plans->trimmed(u"법인코드"), plans->trimmed(u"공장코드"), loads.hon};
    }

    if (shell::requery(ctx, QStringLiteral("chul_song")) != sql::Done)
        return failed(QStringLiteral("송장 자료(chul_song)를 읽을 수 없습니다.\n%1").arg(ctx.sql().lastError(s.nhnd1)));
    // Looked up after the requery, so that the scan reads the refreshed rows.
    tables::Cursor* view = ctx.data().area(QStringLiteral("chul_song"));
    if (!view) return failed(QStringLiteral("송장 자료(chul_song)가 열려 있지 않습니다."));

    // The sort keys are held beside the row's values so that sorting needs no further reads from
    // the view.
    struct Row {
        QVariantList values;
        QString time;
        int nuge1 = 0, cono = 0;
        Decimal lube;
    };
    const tables::Structure st = listStructure();
    std::vector<Row> rows;
    try {
        std::vector<int> from;
        // Field positions are found once, before the scan; a negative one marks a field the view
        // does not have.
        for (const tables::Field& f : st) from.push_back(view->fieldIndex(f.name));
        view->scan([&](tables::Cursor& w) {
            // Deleted waybills (chek 1) are dropped here, but those of status 5 stay in the list;
            // recount passes over them later.
            if (w.integer(u"code") != loads.code || w.integer(u"hon") != loads.hon || w.integer(u"chek") == 1) return;
            // Without a known owner nothing is filtered by entity or plant, so waybills of several
            // owners can appear together.
            if ((loads.planFound || handed) &&
                (w.trimmed(u"법인코드") != loads.owner.법인코드 || w.trimmed(u"공장코드") != loads.owner.공장코드))
                return;
            Row r;
            for (int i = 0; i < st.size(); ++i) r.values << (from[i] >= 0 ? w.value(from[i]) : QVariant());
            r.time = w.trimmed(u"time");
            r.nuge1 = w.integer(u"nuge1");
            r.cono = w.integer(u"cono");
            r.lube = w.number(u"lube");
            rows.push_back(std::move(r));
        });
    } catch (const tables::Error& e) {
        return failed(e.message());
    }
    const bool byNumber = loads.byNumber;
    // Times compare as text, which is right for four-digit values: 0930 comes before 1005. Rows
    // equal in all three keys keep the order of the view.
    std::stable_sort(rows.begin(), rows.end(), [byNumber](const Row& a, const Row& b) {
        if (byNumber) return std::tie(a.cono, a.time, a.nuge1) < std::tie(b.cono, b.time, b.nuge1);
        return std::tie(a.time, a.nuge1, a.cono) < std::tie(b.time, b.nuge1, b.cono);
    });

    // The same cursor is refilled, so that a grid showing it keeps a valid cursor.
    if (!loads.list) {
        loads.list = std::make_unique<tables::MemoryCursor>(st);
        loads.list->setTextGrows(true);
    }
    tables::MemoryCursor* list = loads.list.get();
    list->clearFilter();
    list->zap();
    loads.total = Decimal();
    int no = 0;
    for (Row& r : rows) {
        // Records are appended in sorted order to an emptied list, so this number equals the
        // record number. rowOfWaybill and keyOfRow depend on that.
        r.values[0] = ++no;
        list->appendRow(r.values);
        loads.total += r.lube;
    }
    loads.count = no;
    // Rounded once after the whole sum, so that rounding of single loads cannot add up.
    loads.total = loads.total.rounded(2);
    list->goTop();
    // With neither a plan nor a handed row, the first listed waybill supplies the owner that later
    // conditions use. If the list is empty too, entity and plant stay empty.
    if (!loads.planFound && !handed && !list->eof())
        loads.owner = {list->trimmed(u"법인코드"), list->trimmed(u"공장코드"), loads.hon};
    // The header values follow the first row, so a change of sorting can change them where the
    // waybills differ. An empty list clears them, leaving nothing from the previous plan.
    loads.scode = list->eof() ? QString() : list->trimmed(u"scode");
    loads.saho = list->eof() ? QString() : list->trimmed(u"saho");
    loads.hcode = list->eof() ? QString() : list->trimmed(u"hcode");
    loads.hyun = list->eof() ? QString() : list->trimmed(u"hyun");
    loads.bcode = list->eof() ? QString() : list->trimmed(u"bcode");
    loads.bhap = list->eof() ? QString() : list->trimmed(u"bhap");
    return true;
}

int rowOfWaybill(const PlanLoads& loads, int cono)
{
    if (!loads.list) return 0;
    for (int r = 1; r <= loads.list->recordCount(); ++r) {
        // Reset for each record, so a number read from an earlier row cannot match. The first row
        // with the number wins if it occurs more than once.
        int found = 0;
        loads.list->readRecord(r, [&](const tables::Cursor& c) { found = c.integer(u"cono"); });
        if (found == cono) return r;
    }
    return 0;
}

WaybillRowKey keyOfRow(const PlanLoads& loads, int row)
{
    WaybillRowKey k;
    // A row outside the list, or a list not yet built, gives a default key instead of an error;
    // callers that take row numbers from outside must keep them in range.
    if (!loads.list || row < 1 || row > loads.list->recordCount()) return k;
    loads.list->readRecord(row, [&](const tables::Cursor& c) {
        k.date = c.value(c.field(u"date")).toDate();
        k.code = c.integer(u"code");
        k.cono = c.integer(u"cono");
        k.hon = c.integer(u"hon");
        k.법인코드 = c.trimmed(u"법인코드");
        k.공장코드 = c.trimmed(u"공장코드");
    });
    return k;
}

QString checkCell(const QString& field, const QString& typed, QVariant& value)
{
    // `value` is set only on the paths that accept the text. On a refusal it keeps what the caller
    // had in it.
    const Rule* r = ruleOf(field);
    const QString header = headerOf(field);
    const QString t = typed.trimmed();
    auto bad = [&](const QString& rule) {
        // simplified() closes the padding inside headers, so "누  계" appears in the message as "누
        // 계".
        return QStringLiteral("%1 값이 잘못되었습니다: %2\n%3").arg(header.simplified(), t, rule);
    };
    if (!r) return bad(QStringLiteral("고칠 수 없는 칸입니다."));
    if (r->field == u"cno") {
        if (t.isEmpty()) return bad(QStringLiteral("차번호를 입력 하세요!"));
        const QString problem = masterdata::carNumberProblem(t);
        if (!problem.isEmpty()) return bad(problem);
        // The stored value is what carNumber makes of the text, not the text as typed.
        value = masterdata::carNumber(t);
        return {};
    }
    if (r->field == u"time") {
        // Accepts 0000 to 2359 with the leading zero required: 0930 passes, while 930, 09:30, 2400
        // and an empty entry are refused.
        static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3])[0-5][0-9]$"));
        if (!hhmm.match(t).hasMatch()) return bad(QStringLiteral("시간은 시분 네 자리(HHMM)로 입력 하세요."));
        value = t;
        return {};
    }
    QString digits = t;
    // Thousands commas are dropped before the digits are counted, so 1,234.5 fits the 4 and 2
    // digits of nuge2.
    digits.remove(u',');
    // At least one digit must stand before the point and no sign is allowed. For bincar 12, 12.
    // and 12.34 pass; .5, 1234 and 12.345 do not, so surplus decimals are refused and not rounded
    // away.
    const QRegularExpression shape(r->places > 0 ? QStringLiteral("^[0-9]{1,%1}(\\.[0-9]{0,%2})?$").arg(r->whole).arg(r->places)
                                                 : QStringLiteral("^[0-9]{1,%1}$").arg(r->whole));
    if (!shape.match(digits).hasMatch())
        return bad(QStringLiteral("%1 안의 숫자로 입력 하세요.").arg(maskText(*r)));
    // The pattern has already limited the length, at most three digits for the present
    // whole-number rules, so toInt cannot overflow.
    if (r->places == 0)
        value = digits.toInt();
    else
        value = QVariant::fromValue(Decimal::parse(digits).rounded(r->places));
    return {};
}

int storeCell(AppContext& ctx, const WaybillRowKey& key, const QString& field, const QVariant& value, QString* error)
{
    // Only the field is checked here, not the value, so checkCell must have accepted the value
    // first.
    const Rule* r = ruleOf(field);
    if (!r) {
        if (error) *error = QStringLiteral("%1 칸은 저장하지 않습니다.").arg(field);
        return sql::Failed;
    }
    // Where day files are kept the change goes there and songjang is not touched. The count that
    // comes back is reduced to 1, 0 or Failed, so callers see the same results on both paths.
    if (keepsDayFiles(ctx)) {
        const int n = storeDayWaybill(ctx, key, {{r->field, value}}, error);
        return n < 0 ? sql::Failed : n > 0 ? 1 : 0;
    }
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd1);
    if (!c) {
        if (error) *error = ctx.sql().lastError(ctx.state.nhnd1);
        return sql::Failed;
    }
    // The new value travels as a parameter beside those of the key; its name "v" must not clash
    // with one of the key's names.
    QVariantMap v = waybillKeyValues(key);
    v.insert(QStringLiteral("v"), value);
    // The column comes from the fixed list of rules, never from the caller's text.
    const int res = c->execute(QStringLiteral("update songjang set %1 = ?v").arg(r->field) + kWaybillKeyCondition, v);
    if (res != sql::Done) {
        if (error) *error = c->lastError();
        return res;
    }
    return c->rowsAffected() > 0 ? 1 : 0;
}

int storeCarrier(AppContext& ctx, const WaybillRowKey& key, const QString& code, const QString& name, QString* error)
{
    // Same split and same results as in storeCell, but with code and name handed over together.
    if (keepsDayFiles(ctx)) {
        const int n = storeDayWaybill(ctx, key, {{QStringLiteral("m_bcode"), code}, {QStringLiteral("m_bhap"), name}}, error);
        return n < 0 ? sql::Failed : n > 0 ? 1 : 0;
    }
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd1);
    if (!c) {
        if (error) *error = ctx.sql().lastError(ctx.state.nhnd1);
        return sql::Failed;
    }
    QVariantMap v = waybillKeyValues(key);
    v.insert(QStringLiteral("mb"), code);
    v.insert(QStringLiteral("mh"), name);
    const int res =
        c->execute(QStringLiteral("update songjang set m_bcode = ?mb, m_bhap = ?mh") + kWaybillKeyCondition, v);
    if (res != sql::Done) {
        if (error) *error = c->lastError();
        return res;
    }
    return c->rowsAffected() > 0 ? 1 : 0;
}

Recount recount(AppContext& ctx, PlanLoads& loads, int currentCono, int* currentRow)
{
    Recount out;
    Prompter& p = ctx.prompter();
    // Used once the plan has been looked up, whether it was missing, the write failed or it
    // succeeded. The earlier returns skip it and leave *currentRow as the caller set it.
    auto redraw = [&] {
        QString why;
        if (!rebuildPlanLoads(ctx, loads, &why)) p.tell(kConfirmTitle, why, prompt::Icon::Stop);
        if (currentRow) *currentRow = rowOfWaybill(loads, currentCono);
    };
    // A refusal returns the default outcome, Declined, before anything is read or written.
    if (!p.confirm(kLoadsTitle, kRecountQuestion)) return out;
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd1);
    if (!c) {
        p.tell(kConfirmTitle, ctx.sql().lastError(ctx.state.nhnd1), prompt::Icon::Stop);
        out.outcome = RecountOutcome::Failed;
        return out;
    }

    // The plan shown: the first row's number.
    int planCode = loads.code;
    // The waybills on screen decide which plan is renumbered; loads.code serves only when the list
    // is empty.
    if (loads.list && loads.list->recordCount() > 0) planCode = keyOfRow(loads, 1).code;
    shell::requery(ctx, QStringLiteral("chul_yejung"));
    const QVariantMap planKey = planValues(loads, planCode);
    std::unique_ptr<tables::MemoryCursor> plan, stored;
    // The second select runs only if the first succeeded, so lastError belongs to the one that
    // failed. `stored` holds the plan's waybills in their present state, which may have changed
    // since the list was built.
    if (c->select(QStringLiteral("select ye from yejung") + kPlanCondition, planKey, plan) != sql::Done ||
        c->select(QStringLiteral("select cono, lube, chek from songjang") + kPlanCondition, planKey, stored) != sql::Done) {
        p.tell(kConfirmTitle, c->lastError(), prompt::Icon::Stop);
        out.outcome = RecountOutcome::Failed;
        return out;
    }
    // Without a plan there is nowhere to put the totals, so the waybills are not renumbered
    // either.
    if (plan->eof()) {
        out.outcome = RecountOutcome::PlanMissing;
        redraw();
        return out;
    }
    plan->goTop();
    const Decimal ye = plan->number(u"ye");

    struct Numbered {
        int cono, nuge1;
        Decimal nuge2;
    };
    std::vector<Numbered> numbered;
    // When the marker file exists, a box shows row and waybill number for each row before it is
    // handled, which helps to find the waybill that causes trouble.
    const bool showEach = ctx.folder.exists(kProblemMarker);
    const int rows = loads.list ? loads.list->recordCount() : 0;
    for (int row = 1; row <= rows; ++row) {
        const int cono = keyOfRow(loads, row).cono;
        if (showEach)
            p.tell(QString(), QStringLiteral("문제송장 알아보기:=") + QString::number(row).rightJustified(10) +
                                  QString::number(cono).rightJustified(10));
        // A listed waybill that is gone from the store is reported and passed over; it uses up no
        // number and the count goes on with the next row.
        if (!stored->locate([cono](const tables::Cursor& w) { return w.integer(u"cono") == cono; })) {
            p.tell(kConfirmTitle, QStringLiteral("송장 번호(%1) 찾지못함").arg(cono), prompt::Icon::Stop);
            continue;
        }
        // Status 5 (and one deleted meanwhile) stays out, as in the plan's recompute.
        if (!shipment::isLive(stored->integer(u"chek"))) continue;
        ++out.nuge;
        out.ch += stored->number(u"lube");
        // Each waybill gets the count and tonnage up to and including itself. Loads of 6.00, 5.50
        // and 6.00 give 1 with 6.00, 2 with 11.50 and 3 with 17.50; a status 5 row between them
        // would leave these figures unchanged. The running sum itself stays unrounded until the
        // loop ends.
        numbered.push_back({cono, out.nuge, out.ch.rounded(2)});
    }
    out.ch = out.ch.rounded(2);

    // Nothing has been written up to here. The first statement that fails ends the function, so
    // the plan's totals are not updated after an incomplete renumbering.
    const int r = sql::withWriteTransaction(*c, [&]() -> int {
        for (const Numbered& n : numbered) {
            // A fresh copy of the plan's key for each waybill, with the waybill number added to
            // narrow the condition to it.
            QVariantMap v = planKey;
            v.insert(QStringLiteral("cono"), n.cono);
            v.insert(QStringLiteral("n1"), n.nuge1);
            v.insert(QStringLiteral("n2"), QVariant::fromValue(n.nuge2));
            const int e = c->execute(QStringLiteral("update songjang set nuge1 = ?n1, nuge2 = ?n2") + kPlanCondition +
                                         QStringLiteral(" and cono = ?cono"),
                                     v);
            if (e != sql::Done) return e;
        }
        QVariantMap v = planKey;
        v.insert(QStringLiteral("ch"), QVariant::fromValue(out.ch));
        // The remainder is the planned quantity less the live tonnage: 100 planned and 17.50
        // loaded leave 82.50. It turns negative when more was loaded than planned.
        v.insert(QStringLiteral("jan"), QVariant::fromValue((ye - out.ch).rounded(2)));
        v.insert(QStringLiteral("nuge"), out.nuge);
        return c->execute(QStringLiteral("update yejung set ch = ?ch, jan = ?jan, nuge = ?nuge") + kPlanCondition, v);
    });
    if (r != sql::Done) {
        p.tell(kConfirmTitle, QStringLiteral("누계 및 차대수를 저장할 수 없습니다.\n%1").arg(c->lastError()),
               prompt::Icon::Stop);
        // nuge and ch still hold the computed figures after a failed write, so callers must look
        // at the outcome first.
        out.outcome = RecountOutcome::Failed;
        redraw();
        return out;
    }
    out.outcome = RecountOutcome::Done;
    shell::requery(ctx, QStringLiteral("chul_yejung"));
    redraw();
    return out;
}

QString rangeQuestion(int from, int to)
{
    // Both numbers are padded to three places: rows 2 and 15 read "  2 번 부터 15 번 까지".
    return QString::number(from).rightJustified(3) + QStringLiteral(" 번 부터") + QString::number(to).rightJustified(3) +
           QStringLiteral(" 번 까지") + u'\n' + QStringLiteral("재발행 하시겠습니까?");
}

RangeReissue reissueRange(AppContext& ctx, PlanLoads& loads, int from, int to)
{
    RangeReissue out;
    ProgramState& s = ctx.state;
    Prompter& p = ctx.prompter();
    // Checked before the question, so a reversed range is never put to the user for confirmation.
    if (from > to) {
        p.tell(kConfirmTitle, kRangeRefused, prompt::Icon::Stop);
        out.refused = true;
        return out;
    }
    if (!p.confirm(kLoadsTitle, rangeQuestion(from, to))) {
        out.declined = true;
        return out;
    }
    sql::Connection* c = ctx.sql().connection(s.nhnd1);
    // This return sets neither refused nor declined; the caller sees just an empty list of printed
    // numbers.
    if (!c) {
        p.tell(kConfirmTitle, ctx.sql().lastError(s.nhnd1), prompt::Icon::Stop);
        return out;
    }
    // The range is cut to the rows that exist: 0 to 99 in a list of 10 becomes 1 to 10. A range
    // wholly past the end visits nothing.
    const int last = std::min(to, loads.list ? loads.list->recordCount() : 0);
    // The rows to visit are taken before any change, in list order.
    QList<WaybillRowKey> keys;
    for (int row = std::max(from, 1); row <= last; ++row) keys << keyOfRow(loads, row);

    for (const WaybillRowKey& key : keys) {
        // A live load becomes 재발 (its status read in the store's own transaction); a
        // moved one is reprinted as it stands; a deleted or vanished one is left out. The
        // reprint reads the shipment database, so the mark goes there too.
        const WaybillChange change = changeShipmentWaybill(ctx, key, WaybillAction::Reissue);
        if (change.outcome == WaybillChange::NotFound) continue;
        // Other failures end the whole range, not just this waybill. Those already reissued stay
        // so.
        if (change.outcome != WaybillChange::Done && change.outcome != WaybillChange::Unchanged) {
            p.tell(kConfirmTitle, change.message, prompt::Icon::Stop);
            break;
        }
        if (change.storedChek == 1) continue;

        try {
            tables::Cursor* b = openedReprintBuffer(ctx);
            QString why;
            if (!fillReprint(ctx, *b, key, {}, &why)) {
                p.tell(kConfirmTitle, why, prompt::Icon::Stop);
                break;
            }
            // A default Vehicle stands in when area 5 is not open, so tare and registration are
            // overwritten in either case and nothing from the waybill before remains in the
            // buffer.
            Vehicle car;
            if (tables::Cursor* cars = ctx.data().area(5)) car = findVehicle(*cars, b->text(u"cno"), QString(), true);
            b->replace(u"bincar", QVariant::fromValue(car.bincar));
            b->replace(u"chkman", car.rem);
            s.pbsangsan = false;

            RouteInput in;
            // The route is worked out anew for each waybill, with an unset product kind counting
            // as 1.
            in.jepum_jong = loadsJepumJong(s);
            in.송장인쇄 = s.송장인쇄;
            in.variant = layoutVariant(s.V_혼합물종류);
            const Route route = printRoute(Printer::CarDispRange, in);
            if (route.output == Output::Print || route.output == Output::Preview) {
                if (ctx.printReport)
                    ctx.printReport(ctx, route.layout, *b, route.output == Output::Preview);
                else
                    p.tell(QString(), QStringLiteral("송장을 출력할 수 없습니다: %1").arg(route.layout), prompt::Icon::Stop);
            }
            out.printed << key.cono;
        } catch (const tables::Error& e) {
            p.tell(kConfirmTitle, e.message(), prompt::Icon::Stop);
            break;
        }
    }
    // The breaks above lead here and do not return, so the list also shows the marks set before a
    // range stopped early.
    QString why;
    if (!rebuildPlanLoads(ctx, loads, &why)) p.tell(kConfirmTitle, why, prompt::Icon::Stop);
    return out;
}

void openPlanLoads(AppContext& ctx)
{
    ctx.state.work = 1;
    ctx.state.isediting = false;
    // The flag file is only a sign that the loads are open. If it cannot be written, opening goes
    // on without a message.
    QFile flag(ctx.folder.resolve(kLoadsFlagFile));
    if (flag.open(QIODevice::WriteOnly | QIODevice::Truncate)) flag.write(kLoadsFlagText.toLatin1());
}

int closePlanLoads(AppContext& ctx, const PlanLoads& loads)
{
    // A failed recompute is reported and returned but does not stop the closing: the view is
    // refreshed, the flag file removed and work reset regardless.
    int r = sql::Done;
    if (keepsDayFiles(ctx)) {
        // Ready-mix edition: the day plan file from the day file's live waybills.
        if (!recomputeDayPlan(*ctx.data().table(4), *ctx.data().table(10), loads.code)) r = sql::Failed;
    } else {
        // The scope ends with this branch, so the console has its own kind back before the message
        // and the requery below.
        KindScope kind(ctx.state);
        r = shipment::Yejung_Apply(ctx, loads.code, loads.owner);
    }
    if (r != sql::Done)
        ctx.prompter().tell(kConfirmTitle,
                            QStringLiteral("예정 합계를 다시 계산할 수 없습니다.\n%1").arg(ctx.sql().lastError(ctx.state.nhnd1)),
                            prompt::Icon::Stop);
    // Refreshed after the recompute, so that the plan view shows the new totals.
    shell::requery(ctx, QStringLiteral("chul_yejung"));
    QFile::remove(ctx.folder.resolve(kLoadsFlagFile));
    ctx.state.work = 0;
    return r;
}

}  // namespace waybill

/*
 * Runs a page over one day's waybills: a query on songjang fills a list cursor, and the edit
 * boxes, header sorts, correction and status actions work from that cursor's current row. A change
 * takes the waybill's full key from the row and goes through changeWaybill; when the list is
 * filled again afterwards, the waybill is looked up by key, because record numbers belong to the
 * old fill. no_recno and old_colm in the program state follow the pointer and the marked column.
 * fillWaybillList has to run first; without a list cursor nothing is written.
 */
#include "waybill/ConsoleWaybillList.h"

#include "context/RegistryKeys.h"
#include "masterdata/CarNumber.h"
#include "masterdata/Lookups.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "shell/DataRouting.h"
#include "shipment/PlanList.h"
#include "shipment/PlanRecompute.h"
#include "shipment/PlanRecord.h"
#include "waybill/PrintRoute.h"
#include "waybill/WaybillKey.h"
#include "waybill/WaybillRow.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace waybill {

namespace {

const QString kQuestionTitle = QStringLiteral("아니오 예");

// A number as a fixed-width key, so that text order is number order.
QString numberKey(int n) { return QStringLiteral("%1").arg(n, 10, 10, QChar(u'0')); }

bool has(const tables::Cursor& c, QStringView field) { return c.fieldIndex(field) >= 0; }
// A column the cursor lacks reads as blank, so callers can ask for columns that not every table
// carries.
QString textOf(const tables::Cursor& c, QStringView field) { return has(c, field) ? c.trimmed(field) : QString(); }

void emptyList(AppContext& ctx)
{
    // Only a memory cursor is emptied; with no list yet, or another kind of cursor, nothing
    // happens.
    if (auto* m = dynamic_cast<tables::MemoryCursor*>(waybillList(ctx))) m->zap();
}

// Fills the list again and puts the pointer on the waybill; when it is no longer
// listed (a deleted one while deleted rows are hidden), on `instead`.
void refill(AppContext& ctx, const WaybillRowKey& key, const std::function<void()>& letGo,
            const std::optional<WaybillRowKey>& instead = std::nullopt)
{
    if (letGo) letGo();
    fillWaybillList(ctx);
    tables::Cursor* list = waybillList(ctx);
    if (!list) return;
    // The fill has already put no_recno on the last row, and it keeps that value when neither key
    // is listed.
    if (selectWaybill(*list, key) || (instead && selectWaybill(*list, *instead))) ctx.state.no_recno = list->recno();
}

// The listed waybill after the current one, else the one before it.
std::optional<WaybillRowKey> neighbourOf(tables::Cursor& list)
{
    const std::vector<int> shown = list.visibleRecords();
    const auto at = std::find(shown.begin(), shown.end(), list.recno());
    if (at == shown.end()) return std::nullopt;
    // With records 4, 7 and 9 shown, 7 gives 9 and 9 gives 7. A lone row gives the end iterator,
    // and so no neighbour.
    const auto other = at + 1 != shown.end() ? at + 1 : (at != shown.begin() ? at - 1 : shown.end());
    if (other == shown.end()) return std::nullopt;
    WaybillRowKey k;
    list.readRecord(*other, [&k](const tables::Cursor& r) { k = waybillKeyOf(r); });
    return k;
}

// A question whose default answer is 아니오.
bool askDefaultNo(AppContext& ctx, const QString& title, const QString& text)
{
    prompt::Box box{title, text, prompt::Buttons::YesNo, prompt::Icon::Question, 0};
    box.defaultNo = true;
    return ctx.prompter().ask(box) == prompt::Answer::Yes;
}

bool validTime(const QString& t)
{
    // Four digits without a colon, from 0000 to 2359: 0930 passes, while 930 and 2400 do not.
    static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3])[0-5][0-9]$"));
    return hhmm.match(t.trimmed()).hasMatch();
}

bool validCount(const QString& t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 999;
}

bool validNumber(const QString& t)
{
    bool ok = false;
    Decimal::parse(t.trimmed(), &ok);
    // Blank text is refused by its own test, whatever the parse reports for it.
    return ok && !t.trimmed().isEmpty();
}

// Does not look at the parse result, so it is for texts that badBox has already accepted.
Decimal numberOf(const QString& t) { return Decimal::parse(t.trimmed()).rounded(2); }

}  // namespace

// The result is put into the SQL text itself, since a column name cannot be bound as a parameter.
// That is why only the listed names pass, compared in lower case, and anything else becomes time.
QString listOrderColumn(const QString& order_key)
{
    static const QStringList allowed{QStringLiteral("time"), QStringLiteral("cno"),  QStringLiteral("name"),
                                     QStringLiteral("cono"), QStringLiteral("code"), QStringLiteral("saho"),
                                     QStringLiteral("hyun"), QStringLiteral("bcode")};
    const QString k = order_key.trimmed().toLower();
    return allowed.contains(k) ? k : QStringLiteral("time");
}

tables::Cursor* waybillList(AppContext& ctx) { return ctx.data().area(kWaybillListCursor); }

int fillWaybillList(AppContext& ctx)
{
    ProgramState& s = ctx.state;
    s.old_colm = QStringLiteral("Column1");
    // Reset before the read, so a failed read or a day without rows leaves no_recno at 0 and not
    // at a record of the previous fill.
    s.no_recno = 0;
    QString where = QStringLiteral("date = ?date");
    QVariantMap v{{QStringLiteral("date"), shipment::workingDate(s)}};
    // A null chek counts as not deleted. Without coalesce the comparison with null would not be
    // true and such rows would drop out of the list.
    if (s.del_chk == 1) where += QStringLiteral(" and coalesce(chek, 0) <> 1");
    if (s.code_chk == 1) {
        // The selected plan's own waybills; none before the plans were read.
        shipment::PlanKey plan;
        // Kind -1 stands for no plan: unless a current plan row replaces this key, the conditions
        // below are meant to match nothing.
        plan.hon = -1;
        tables::Cursor* plans = shipment::planList(ctx);
        if (plans && !plans->eof() && !plans->bof()) plan = shipment::planKeyOf(*plans);
        where += QStringLiteral(" and code = ?code and hon = ?hon and 법인코드 = ?entity and 공장코드 = ?plant");
        v.insert(QStringLiteral("code"), plan.code);
        v.insert(QStringLiteral("hon"), plan.hon);
        v.insert(QStringLiteral("entity"), plan.법인코드.trimmed());
        v.insert(QStringLiteral("plant"), plan.공장코드.trimmed());
    }
    // The columns after the chosen one settle ties, for example two loads with the same time,
    // which come out by waybill number.
    const QString stmt = QStringLiteral("select * from songjang where %1 order by %2, cono, hon, 법인코드, 공장코드")
                             .arg(where, listOrderColumn(s.order_key));
    if (sql::selectInto(ctx.sql(), s.nhnd1, stmt, sql::lookupFrom(v), ctx.data(), kWaybillListCursor) != sql::Done) {
        // Without this the rows of the previous fill would stay on view as if they belonged to the
        // new date.
        emptyList(ctx);
        return -1;
    }
    tables::Cursor* list = waybillList(ctx);
    if (!list || list->visibleCount() == 0) return 0;
    list->goBottom();
    s.no_recno = list->recno();
    return list->visibleCount();
}

WaybillBoxes clearedBoxes()
{
    WaybillBoxes b;
    const QString zero = QStringLiteral("0");
    b.송장번호 = b.예정번호 = b.출하량 = b.출하누계 = b.대수 = zero;
    b.온도 = QStringLiteral("160");
    return b;
}

// Text columns go through textOf and may be absent; the numeric ones are read straight from the
// row. Amounts come out with two decimals, the form in which the correction also stores them.
WaybillBoxes boxesOf(const tables::Cursor& r)
{
    if (r.eof() || r.bof() || r.recordCount() == 0) return clearedBoxes();
    WaybillBoxes b;
    b.송장번호 = QString::number(r.integer(u"cono"));
    b.예정번호 = QString::number(r.integer(u"code"));
    b.거래처코드 = textOf(r, u"scode");
    b.거래처명 = textOf(r, u"saho");
    b.현장코드 = textOf(r, u"hcode");
    b.현장명 = textOf(r, u"hyun");
    b.규격코드 = textOf(r, u"bcode");
    // The product text keeps its positions; only the blanks after it go.
    b.규격명 = has(r, u"bhap") ? r.text(u"bhap").remove(QRegularExpression(QStringLiteral("\\s+$"))) : QString();
    b.출하량 = r.number(u"lube").toString(2);
    b.출하누계 = r.number(u"nuge2").toString(2);
    b.시간 = textOf(r, u"time");
    b.차번 = textOf(r, u"cno");
    b.기사명 = textOf(r, u"name");
    b.대수 = QString::number(r.integer(u"nuge1"));
    b.온도 = QString::number(r.integer(u"temp"));
    b.구분 = textOf(r, u"chek_cont");
    b.비고 = textOf(r, u"remk");
    return b;
}

// The order is a contract with sortByHeader, whose case numbers are the 1-based positions here:
// 송장No is the 14th entry and is handled by case 14. Moving a column means moving its case as well.
// Only the source of the last column depends on jepum_jong.
QList<ListColumn> listColumns(int jepum_jong)
{
    return {{QStringLiteral("대수"), QStringLiteral("nuge1")},     {QStringLiteral("예정No"), QStringLiteral("code")},
            {QStringLiteral("거래처No"), QStringLiteral("scode")}, {QStringLiteral("거래처명"), QStringLiteral("saho")},
            {QStringLiteral("현장No"), QStringLiteral("hcode")},   {QStringLiteral("현장명"), QStringLiteral("hyun")},
            {QStringLiteral("시간"), QStringLiteral("time")},      {QStringLiteral("차번"), QStringLiteral("cno")},
            {QStringLiteral("출하량"), QStringLiteral("lube")},    {QStringLiteral("출하누계"), QStringLiteral("nuge2")},
            {QStringLiteral("배합No"), QStringLiteral("bcode")},   {QStringLiteral("배합명"), QStringLiteral("bhap")},
            {QStringLiteral("기사명"), QStringLiteral("name")},    {QStringLiteral("송장No"), QStringLiteral("cono")},
            {QStringLiteral("온도"), QStringLiteral("temp")},      {QStringLiteral("구 분"), QStringLiteral("chek_cont")},
            {QStringLiteral("비 고"), jepum_jong == 1 ? QStringLiteral("remk") : QStringLiteral("gol")}};
}

// Columns fall into three groups. 2 to 8 and 14 take a new order, 11 to 13 and 15 are only marked
// and send the pointer to the first row of the present order, and the others return before any
// state is touched.
HeaderClick sortByHeader(AppContext& ctx, int column)
{
    HeaderClick click;
    tables::Cursor* list = waybillList(ctx);
    if (!list) return click;
    auto textKey = [](const char* field) {
        const QString f = QString::fromLatin1(field);
        return [f](const tables::Cursor& c) { return c.text(f); };
    };
    // Taken before the order changes, because sorting by waybill number keeps the same waybill
    // current, while every other handled column goes to the top.
    const int recno = list->recno();
    switch (column) {
    case 14:
        list->setOrder([](const tables::Cursor& c) { return numberKey(c.integer(u"cono")); });
        list->go(recno);
        click.ordered = true;
        break;
    case 2:
        // Two ten-digit keys joined sort by plan and then by waybill within the plan: plan 12 with
        // waybill 5 gives 00000000120000000005.
        list->setOrder([](const tables::Cursor& c) { return numberKey(c.integer(u"code")) + numberKey(c.integer(u"cono")); });
        click.ordered = true;
        break;
    case 3: list->setOrder(textKey("scode")); click.ordered = true; break;
    case 4: list->setOrder(textKey("saho")); click.ordered = true; break;
    case 5: list->setOrder(textKey("hcode")); click.ordered = true; break;
    case 6: list->setOrder(textKey("hyun")); click.ordered = true; break;
    case 7: list->setOrder(textKey("time")); click.ordered = true; break;
    case 8: list->setOrder(textKey("cno")); click.ordered = true; break;
    case 11:
    case 12:
    case 13:
    case 15: break;
    default: return click;  // no action
    }
    click.marked = true;
    ctx.state.old_colm = QStringLiteral("Column%1").arg(column);
    if (column != 14) list->goTop();
    // An order over an empty list leaves the pointer at the end, which is recorded as 0.
    ctx.state.no_recno = list->eof() ? 0 : list->recno();
    return click;
}

QString runningTotal(const tables::Cursor& row, const QString& load, const QString& shownTotal)
{
    bool ok = false;
    const Decimal typed = Decimal::parse(load.trimmed(), &ok);
    if (!ok || row.eof() || row.bof()) return shownTotal;
    // The row's own load is taken out of its total before the new one goes in: a total of 45.00
    // with a load of 10.00 becomes 47.50 when 12.5 is typed.
    return (row.number(u"nuge2") - row.number(u"lube") + typed).rounded(2).toString(2);
}

// Stops at the first bad box, so the operator is told of one at a time. Only the numbers and the
// time are checked; the text boxes are accepted as they are.
std::optional<QString> badBox(const WaybillBoxes& b)
{
    if (!validNumber(b.출하량)) return QStringLiteral("출하량");
    if (!validNumber(b.출하누계)) return QStringLiteral("누계");
    if (!validTime(b.시간)) return QStringLiteral("시간");
    if (!validCount(b.대수)) return QStringLiteral("대수");
    if (!validCount(b.온도)) return QStringLiteral("온도");
    return std::nullopt;
}

// Checks come first, then the question, then the write, so the operator is never asked to confirm
// something that would be refused for its input. The list is filled again only after a successful
// change; on the other outcomes it stays as it was.
CorrectionOutcome correctWaybill(AppContext& ctx, const WaybillBoxes& b, const std::function<void()>& letGo)
{
    if (const std::optional<QString> bad = badBox(b)) {
        ctx.prompter().tell(QString(), QStringLiteral("%1 의 값이 올바르지 않습니다.").arg(*bad), prompt::Icon::Stop);
        return CorrectionOutcome::Invalid;
    }
    tables::Cursor* list = waybillList(ctx);
    // With no current row the number check is skipped, and the test after the question answers
    // NotFound.
    if (list && !list->eof() && !list->bof()) {
        // The waybill is the chosen row's; its numbers are not inputs (a load changes
        // plan through the re-routing, which renumbers its trips).
        const WaybillRowKey row = waybillKeyOf(*list);
        // Text that is not a number converts to 0, so it is refused like a changed number unless
        // the row's number is itself 0.
        const QString refused = b.송장번호.trimmed().toInt() != row.cono   ? kConoNotEditable
                                : b.예정번호.trimmed().toInt() != row.code ? kPlanNotEditable
                                                                           : QString();
        if (!refused.isEmpty()) {
            ctx.prompter().tell(QString(), refused, prompt::Icon::Stop);
            return CorrectionOutcome::Invalid;
        }
    }
    if (!ctx.prompter().confirm(QStringLiteral("종료 확인"), QStringLiteral("수정 합니까?"))) return CorrectionOutcome::Cancelled;
    if (!list || list->eof() || list->bof()) {
        ctx.prompter().tell(QString(), QStringLiteral("수정 실패!"));
        return CorrectionOutcome::NotFound;
    }
    const WaybillRowKey key = waybillKeyOf(*list);
    // The key's parameters and the new values share one map, since the statement below uses both.
    // A value inserted under the name of a key parameter would change which row the update hits.
    QVariantMap v = waybillKeyValues(key);
    v.insert(QStringLiteral("scode"), b.거래처코드.trimmed());
    v.insert(QStringLiteral("saho"), b.거래처명.trimmed());
    v.insert(QStringLiteral("hcode"), b.현장코드.trimmed());
    v.insert(QStringLiteral("hyun"), b.현장명.trimmed());
    v.insert(QStringLiteral("bcode"), b.규격코드.trimmed());
    // The product text goes in untrimmed because its positions carry meaning; leading blanks must
    // survive.
    v.insert(QStringLiteral("bhap"), b.규격명);
    v.insert(QStringLiteral("lube"), QVariant::fromValue(numberOf(b.출하량)));
    v.insert(QStringLiteral("nuge2"), QVariant::fromValue(numberOf(b.출하누계)));
    v.insert(QStringLiteral("time"), b.시간.trimmed());
    v.insert(QStringLiteral("cno"), masterdata::carNumber(b.차번));
    v.insert(QStringLiteral("name"), b.기사명.trimmed());
    v.insert(QStringLiteral("nuge1"), b.대수.trimmed().toInt());
    v.insert(QStringLiteral("temp"), b.온도.trimmed().toInt());
    // The update is passed in as a callback so that it runs on the connection changeWaybill works
    // with, and the recount of the plan can share its transaction.
    const WaybillChange change = changeWaybill(
        ctx, key, WaybillAction::Correct,
        [&v](sql::Connection& c, const tables::Cursor&) {
            const int r = c.execute(
                QStringLiteral("update songjang set scode = ?scode, saho = ?saho, hcode = ?hcode, "
                               "hyun = ?hyun, bcode = ?bcode, bhap = ?bhap, lube = ?lube, nuge2 = ?nuge2, time = ?time, "
                               "cno = ?cno, name = ?name, nuge1 = ?nuge1, temp = ?temp") +
                    kWaybillKeyCondition,
                v);
            // An update that matches no row is still a success to the database. It is turned into
            // a failure here so that a vanished waybill is not reported as corrected.
            if (r == sql::Done && c.rowsAffected() < 1) return c.fail(kWaybillGone);
            return r;
        },
        nullptr);
    // Only Done is a success here, unlike in changed(), which also lets Unchanged pass. Any
    // outcome not named below is returned as Failed.
    if (change.outcome != WaybillChange::Done) {
        ctx.prompter().tell(QString(), QStringLiteral("수정 실패!\n%1").arg(change.message), prompt::Icon::Stop);
        return change.outcome == WaybillChange::Refused    ? CorrectionOutcome::Refused
               : change.outcome == WaybillChange::NotFound ? CorrectionOutcome::NotFound
                                                           : CorrectionOutcome::Failed;
    }
    ctx.prompter().tell(QString(), QStringLiteral("수정 완료!"));
    refill(ctx, key, letGo);
    return CorrectionOutcome::Updated;
}

std::optional<ProductPick> productSearch(AppContext& ctx, const QString& typed)
{
    std::unique_ptr<tables::MemoryCursor> found;
    // The pattern comes from containsPattern, and the query reads ! in it as the escape character.
    // Code as the second sort column orders products of the same name.
    if (ctx.sql().select(ctx.state.nhnd,
                         QStringLiteral("select * from tovr140 where d14_name like ?pat escape '!' order by d14_name, d14_code"),
                         QVariantMap{{QStringLiteral("pat"), masterdata::containsPattern(typed.trimmed())}},
                         found) != sql::Done) {
        ctx.prompter().tell(QString(), ctx.sql().lastError(ctx.state.nhnd), prompt::Icon::Stop);
        return std::nullopt;
    }
    // These run parallel to the headers below, nine of each, so a field added or moved here needs
    // its header changed too. A field missing from the table shows as a blank cell.
    static const char* fields[] = {"d14_code", "d14_name", "비고2", "시멘트종류", "honhwa", "비고1", "공기량1", "공기량2", "염화물"};
    prompt::PickList list;
    list.title = QStringLiteral(" > 배합 자료  < ");
    list.headers = {QStringLiteral(" 배합코드"), QStringLiteral(" 배합명 "),   QStringLiteral(" 골재종류"),
                    QStringLiteral(" 시멘트종류"), QStringLiteral(" 혼화제종류"), QStringLiteral(" FLY-ASH"),
                    QStringLiteral(" 공기량1 "),  QStringLiteral(" 공기량2 "),  QStringLiteral(" 염화물 ")};
    // Translates the position chosen in the pick list back into a record number, so the list rows
    // have to be added in this same order.
    std::vector<int> recnos = found->visibleRecords();
    for (int recno : recnos)
        found->readRecord(recno, [&](const tables::Cursor& r) {
            QStringList row;
            for (const char* f : fields) row << textOf(r, QString::fromUtf8(f));
            list.rows << row;
        });
    const int chosen = ctx.prompter().pick(list);
    // A search without hits gives a blank pick, which the caller can tell from nullopt, the result
    // of a failed read or of no row being chosen.
    if (recnos.empty()) return ProductPick{};
    if (chosen < 0 || chosen >= int(recnos.size())) return std::nullopt;
    found->go(recnos[std::size_t(chosen)]);
    return ProductPick{found->trimmed(u"d14_code"), productTextOf(*found)};
}

// Loads the cars into their own area, narrows and sorts them there, and lets the browse screen
// move the pointer. The row that is current when the screen returns is taken as the choice.
VehiclePick vehicleSearch(AppContext& ctx, const QString& typed)
{
    const QString alias = QStringLiteral("c_차량");
    if (shell::데이타처리(ctx, QStringLiteral("CNO, NAME, Belong"), QStringLiteral("car"), QString(), alias,
                          QStringLiteral("R")) != sql::Done) {
        ctx.prompter().tell(QString(), ctx.sql().lastError(ctx.state.nhnd1), prompt::Icon::Stop);
        return {};
    }
    tables::Cursor* cars = ctx.data().area(alias);
    if (!cars) return {};
    const QString text = typed.trimmed();
    // The text is captured by value because the cursor keeps the filter after this function has
    // returned.
    cars->setFilter([text](const tables::Cursor& c) { return c.text(u"CNO").contains(text); });
    // The \x01 sorts below any printable character, so a number comes before a longer one that
    // begins with it: 12 with driver B precedes 123 with driver A, where plain joining would
    // compare B with 3.
    cars->setOrder([](const tables::Cursor& c) { return c.text(u"CNO") + u'\x01' + c.text(u"NAME"); });
    cars->goTop();
    ctx.screens.open(keys::pickList(QStringLiteral("browse8")), ctx);
    // The area is looked up again because the screen ran in between and the earlier pointer may no
    // longer be the cursor of that area.
    if (!(cars = ctx.data().area(alias)) || cars->eof() || cars->bof()) return {};
    return {cars->trimmed(u"CNO"), cars->trimmed(u"NAME")};
}

int sameBcodeOf(tables::Cursor& list)
{
    if (list.eof() || list.bof()) return 0;
    // The current row's values are read before the loop, as the comparison must stay with that row
    // while others are read.
    const QString scode = list.trimmed(u"scode"), hcode = list.trimmed(u"hcode"), bcode = list.trimmed(u"bcode");
    const int trip = list.integer(u"nuge1");
    int n = 0;
    for (int recno : list.visibleRecords())
        list.readRecord(recno, [&](const tables::Cursor& r) {
            // The current row counts itself: with trips 1, 2 and 3 of one client, site and product
            // listed, standing on trip 2 gives 2. Hidden rows do not count.
            if (r.trimmed(u"scode") == scode && r.trimmed(u"hcode") == hcode && r.trimmed(u"bcode") == bcode &&
                r.integer(u"nuge1") <= trip)
                ++n;
        });
    return n;
}

void carupdw(AppContext&, const QString&, const QString&) {}

bool selectWaybill(tables::Cursor& list, const WaybillRowKey& key)
{
    // From a row, not from EOF: the key of a row read at EOF is blank.
    list.goTop();
    return list.locate([&](const tables::Cursor& c) { return waybillKeyOf(c) == key; });
}

namespace {

// Tells a change that did not go through; true when it did.
bool changed(AppContext& ctx, const WaybillChange& change)
{
    // Unchanged passes without a message, since nothing had to be written and nothing went wrong.
    // A refusal and a failure are told with different icons.
    if (change.outcome == WaybillChange::Done || change.outcome == WaybillChange::Unchanged) return true;
    ctx.prompter().tell(QString(), change.message,
                        change.outcome == WaybillChange::Refused ? prompt::Icon::Exclamation : prompt::Icon::Stop);
    return false;
}

void deleteWaybill(AppContext& ctx, tables::Cursor& row, const std::function<void()>& letGo)
{
    if (!askDefaultNo(ctx, kQuestionTitle, QStringLiteral("삭제 하시겠습니까?"))) return;
    const WaybillRowKey key = waybillKeyOf(row);
    const QString cno = row.trimmed(u"cno");
    // The neighbour and the vehicle number are read while the row is still listed; the refill
    // replaces the list, and the deleted waybill may then be hidden.
    const std::optional<WaybillRowKey> next = neighbourOf(row);
    if (changed(ctx, changeWaybill(ctx, key, WaybillAction::Delete))) carupdw(ctx, cno, QStringLiteral("DW"));
    // Runs after a failed delete too, so that the list shows what is stored now, for example when
    // the waybill was changed elsewhere.
    refill(ctx, key, letGo, next);
}

void restoreWaybill(AppContext& ctx, tables::Cursor& row, const std::function<void()>& letGo)
{
    if (!ctx.prompter().confirm(kQuestionTitle, QStringLiteral("복구 하시겠습니까?"))) return;
    const WaybillRowKey key = waybillKeyOf(row);
    const QString cno = row.trimmed(u"cno");
    // A waybill listed live needs nothing; the stored status decides the rest.
    const int listed = row.integer(u"chek");
    if (listed != 1 && listed != 5) return;
    const WaybillChange change = changeWaybill(ctx, key, WaybillAction::Restore);
    if (!changed(ctx, change)) return;
    if (change.outcome == WaybillChange::Done) carupdw(ctx, cno, QStringLiteral("UP"));
    // Also reached for Unchanged, when the list was behind the stored status; only a real change
    // passes the vehicle step above.
    refill(ctx, key, letGo);
}

void reissueWaybill(AppContext& ctx, tables::Cursor& row)
{
    ProgramState& s = ctx.state;
    if (!ctx.prompter().confirm(kQuestionTitle, QStringLiteral("재발행 하시겠습니까?"))) return;
    const WaybillRowKey key = waybillKeyOf(row);
    // Fetched before the status is touched: without a buffer to print from, the waybill stays as
    // it is.
    tables::Cursor* buffer = reprintBuffer(ctx);
    if (!buffer) return;
    s.same_bcode = sameBcodeOf(row);

    // The vehicle's present tare and registration text.
    Vehicle car;
    const QString cno = row.trimmed(u"cno");
    if (tables::Cursor* cars = ctx.data().area(5))
        for (int recno : cars->visibleRecords()) {
            cars->readRecord(recno, [&](const tables::Cursor& c) {
                // The first car with the number wins. With area 5 closed or no match, the values
                // of an empty Vehicle go to the reprint.
                if (!car.found && c.trimmed(u"cno") == cno) car = {true, c.trimmed(u"name"), c.trimmed(u"rem"), c.number(u"bincar")};
            });
            if (car.found) break;
        }

    // A live waybill becomes 재발; a deleted or moved one is reprinted as it stands.
    if (!changed(ctx, changeWaybill(ctx, key, WaybillAction::Reissue))) return;
    QString why;
    if (!fillReprint(ctx, *buffer, key,
                     {{QStringLiteral("bincar"), QVariant::fromValue(car.bincar)}, {QStringLiteral("chkman"), car.rem}},
                     &why)) {
        ctx.prompter().tell(QString(), why, prompt::Icon::Stop);
        return;
    }
    s.pbsangsan = false;

    RouteInput in;
    in.jepum_jong = s.jepum_jong;
    in.송장인쇄 = s.송장인쇄;
    in.variant = layoutVariant(s.V_혼합물종류);
    // The layout is chosen from the product kind, the print setting and the mixture variant. A
    // route that neither prints nor previews ends here without a message.
    const Route route = printRoute(Printer::ConsoleReissue, in);
    if (route.output != Output::Print && route.output != Output::Preview) return;
    // The report printer is an optional hook of the context; when it is not set, the operator is
    // told which layout could not be printed.
    if (ctx.printReport)
        ctx.printReport(ctx, route.layout, *buffer, route.output == Output::Preview);
    else
        ctx.prompter().tell(QString(), QStringLiteral("송장을 출력할 수 없습니다: %1").arg(route.layout), prompt::Icon::Stop);
}

}  // namespace

void del_input(AppContext& ctx, int nKey, const std::function<void()>& letGo)
{
    ctx.state.work = 1;
    // Other codes leave before the list is looked at, so they are harmless on an empty page.
    if (nKey != 7 && nKey != 22 && nKey != -2) return;
    tables::Cursor* list = waybillList(ctx);
    if (!list || list->eof() || list->bof()) return;
    switch (nKey) {
    case 7: deleteWaybill(ctx, *list, letGo); break;
    case 22: restoreWaybill(ctx, *list, letGo); break;
    // Reissue takes no letGo because it does not fill the list again.
    default: reissueWaybill(ctx, *list); break;
    }
}

}  // namespace waybill

/*
 * Backs the manual-issue page for waybills: it looks up clients, sites, vehicles and products,
 * copies the picks into the reprint buffer, keeps that buffer's running total, and renumbers,
 * corrects and prints the waybill. The lookups read shared table areas by number and, the product
 * picker apart, put the record position back. A print reads the first row of the reprint buffer
 * and, when the program state marks a correction, must store it before anything is output.
 * Renumbering and correcting have two paths, the day files or the songjang table. Both change the
 * caller's waybill key only once the store has succeeded, so the key keeps pointing at the stored
 * row.
 */
#include "waybill/ManualIssue.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "masterdata/CarNumber.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"
#include "shipment/PlanRecompute.h"
#include "shipment/PlanRecord.h"
#include "platform/tables/Table.h"
#include "waybill/DayFileIssue.h"
#include "waybill/OlderWaybillList.h"
#include "waybill/PlainTextPrint.h"
#include "waybill/WaybillKey.h"
#include "waybill/WaybillRow.h"
#include "waybill/Weighing.h"

#include <algorithm>

namespace waybill {

namespace {

// Told whenever the key is empty or the store finds no row for it, so one message covers both a
// waybill that was not picked and one that has gone meanwhile.
const QString kNoWaybill = QStringLiteral("수정할 송장이 없습니다.");
const QString kNumberTaken = QStringLiteral("기존 송장번호가 있읍니다!");

// Status 1 and 5 rows stay out of the running total. storeCorrection repeats the same two
// exclusions in its own counts, so a change here has to be made there as well.
bool live(int chek) { return chek != 1 && chek != 5; }

// Makes in-memory columns for the pick lists. The names must be the ones the callers read back
// from the chosen row, such as d11_code in listClients.
tables::Structure textFields(std::initializer_list<const char*> names, int width = 40)
{
    tables::Structure s;
    for (const char* n : names) s.append({QString::fromUtf8(n), tables::FieldType::Character, width, 0});
    return s;
}

// Puts `rows` under `alias`, opens the pick list and gives the cursor on its choice
// (null when the list left nothing current).
tables::Cursor* runList(AppContext& ctx, const QString& alias, const QString& list,
                        std::unique_ptr<tables::MemoryCursor> rows)
{
    // Rewinding first makes the list open on its first row. After the move below, the data session
    // has the rows under the alias and `rows` must not be used again.
    rows->goTop();
    sql::placeCursor(ctx.data(), alias, std::move(rows));
    ctx.screens.open(keys::pickList(list), ctx);
    // The area is looked up again by alias after the screen returns. The choice is simply the row
    // the cursor was left on; there is no separate result from the list.
    tables::Cursor* chosen = ctx.data().area(alias);
    // An empty list also ends here, so callers may search with no hits and still get a plain
    // "nothing chosen".
    if (!chosen || chosen->eof() || chosen->bof() || chosen->visibleCount() == 0) return nullptr;
    return chosen;
}

// A site code or name holding "NULL" is taken as ten blanks.
QString notNull(const QString& v) { return v.contains(QStringLiteral("NULL")) ? QString(10, u' ') : v; }

struct Client {
    QString code, name;
};
// The clients of im_ger whose code or name holds the text, one per name, by name.
QList<Client> clientsHolding(AppContext& ctx, const QString& text, bool byName)
{
    QList<Client> out;
    tables::Cursor* clients = ctx.data().area(7);
    // Blank text has to stop here: contains() is true for an empty string, so the scan would
    // otherwise offer the whole client table.
    if (text.isEmpty() || !clients) return out;
    // Area 7 is shared with other users of the session, so its record position is saved before the
    // scan and restored after it.
    const int at = clients->recno();
    clients->scan([&](tables::Cursor& c) {
        const Client cl{c.text(u"d11_code"), c.text(u"d11_cname")};
        if (!(byName ? cl.name : cl.code).contains(text)) return;
        // Clients are merged on the trimmed name and the first one scanned wins. With codes 012
        // and 034 both named "A", only 012 is offered, and 034 can be reached only by a search on
        // the code that does not also match 012.
        if (std::any_of(out.cbegin(), out.cend(), [&](const Client& o) { return o.name.trimmed() == cl.name.trimmed(); }))
            return;
        out.append(cl);
    });
    clients->go(at);
    std::stable_sort(out.begin(), out.end(), [](const Client& a, const Client& b) { return a.name < b.name; });
    return out;
}

struct Site {
    QString code, name;
};
// Gives the sites of one client, ordered by code. Unlike the client search, blank text is no
// obstacle here: it lists each site of the client. Sites with equal names are kept apart, since no
// merging is done.
QList<Site> sitesOf(AppContext& ctx, const QString& clientCode, const QString& text)
{
    QList<Site> out;
    tables::Cursor* sites = ctx.data().area(8);
    if (!sites) return out;
    const QString client = clientCode.trimmed();
    const int at = sites->recno();
    sites->scan([&](tables::Cursor& c) {
        // The client code must match exactly after trimming; only the site name is matched by
        // contained text.
        if (c.trimmed(u"d11_code") != client) return;
        if (!text.isEmpty() && !c.text(u"d16_cname").contains(text)) return;
        out.append({c.text(u"d16_code"), c.text(u"d16_cname")});
    });
    sites->go(at);
    std::stable_sort(out.begin(), out.end(), [](const Site& a, const Site& b) { return a.code < b.code; });
    return out;
}

// Turns the current vehicle row into a pick. The texts stay untrimmed, and `rem` is tested first
// because a structure without that column must still work; the other columns are required.
PickedVehicle vehicleAt(const tables::Cursor& c)
{
    PickedVehicle v;
    v.chosen = true;
    v.cno = c.text(u"cno");
    v.name = c.text(u"name");
    v.rem = c.fieldIndex(u"rem") >= 0 ? c.text(u"rem") : QString();
    v.bincar = c.number(u"bincar");
    return v;
}

// Turns the current product row into a pick, with the temperature limits that takeProduct later
// draws from. `byName` is left at its default, so a caller that needs it must set it after this
// call.
PickedProduct productAt(const tables::Cursor& c)
{
    PickedProduct p;
    p.chosen = true;
    p.code = c.text(u"d14_code");
    p.name = c.text(u"d14_name");
    p.type = c.fieldIndex(u"type") >= 0 ? c.text(u"type") : QString();
    p.honhwa = c.text(u"honhwa");
    p.minondo = c.number(u"minondo1");
    p.maxondo = c.number(u"maxondo1");
    return p;
}

QString rtrim(const QString& s) { return masterdata::rightTrimmed(s); }

}  // namespace

// Gives the reprint buffer standing on its first row, or null after telling the user. A missing
// area and an empty buffer are treated alike, so a caller that gets a pointer can read fields at
// once.
tables::Cursor* reprintRow(AppContext& ctx)
{
    tables::Cursor* buffer = ctx.data().area(kReprintArea);
    if (buffer) {
        buffer->goTop();
        if (!buffer->eof()) return buffer;
    }
    ctx.prompter().tell(QString(), kReprintBufferMissing, prompt::Icon::Stop);
    return nullptr;
}

// ---------------------------------------------------------------- words

QString kindWord(int hon)
{
    // An unknown kind gives an empty word, which checkedKindWord takes as its sign of a bad kind.
    // A kind added here therefore needs a word that is not empty.
    switch (hon) {
    case 0: return QStringLiteral("아스콘");
    case 1: return QStringLiteral("재생");
    case 2: return QStringLiteral("폐기물");
    case 3: return QStringLiteral("자재");
    default: return {};
    }
}

QString checkedKindWord(AppContext& ctx, int hon)
{
    const QString word = kindWord(hon);
    if (word.isEmpty()) ctx.prompter().tell(QStringLiteral("확인"), kBadKind, prompt::Icon::Question);
    return word;
}

// Folds any number into the two values its edition knows: 0 or 1 for kind 1, and 1 or 2 for the
// others. A prt of 0 stays 0 for kind 1 but becomes 2 otherwise, and a prt of 2 becomes 1 for kind
// 1.
int normalizedPrt(int jepum_jong, int prt)
{
    if (jepum_jong == 1) return prt == 0 ? 0 : 1;
    return prt == 1 ? 1 : 2;
}

QString prtWord(int jepum_jong, int prt)
{
    // Going through normalizedPrt means an out-of-range number still gets one of the two words,
    // the one for the value it folds to.
    const int p = normalizedPrt(jepum_jong, prt);
    if (jepum_jong == 1) return p == 0 ? QStringLiteral("자사송장") : QStringLiteral("타사송장");
    return p == 1 ? QStringLiteral("도착도") : QStringLiteral("상차도");
}

QString prtTip(int jepum_jong)
{
    // The numbers in these texts are the ones normalizedPrt keeps unchanged, so the two must be
    // altered together.
    return jepum_jong == 1 ? QStringLiteral("(자사 송장 : 0      타사송장 : 1)") : QStringLiteral("(도착도 :1      상차도 : 2)");
}

QString prtLabel(int jepum_jong) { return jepum_jong == 1 ? QStringLiteral("회사선택") : QStringLiteral("운반비구분"); }

// ---------------------------------------------------------------- weights

Decimal totalWeight(const Decimal& tare, const Decimal& load) { return (tare + load).rounded(2); }

Decimal runningTotalAfter(const Decimal& nuge2, const Decimal& before, const Decimal& after)
{
    // The total already contains the old load, so that is taken out before the new one goes in.
    // With a total of 120.50, an old load of 12.00 and a new one of 15.25, the result is 123.75.
    return (nuge2 - before + after).rounded(2);
}

std::optional<Decimal> aggregateRunningTotal(AppContext& ctx, const QString& scode, const QString& hcode,
                                             const QString& bcode, const Decimal& load)
{
    std::unique_ptr<tables::MemoryCursor> rows;
    // The query narrows by working date and by hon = 1 only. Status, client, site and product are
    // tested row by row below, because the codes need a looser comparison than SQL equality.
    const QVariantMap v{{QStringLiteral("d"), shipment::workingDate(ctx.state)}};
    if (ctx.sql().select(ctx.state.nhnd1,
                         QStringLiteral("select lube, chek, scode, hcode, bcode from songjang where date = ?d and hon = 1"), v,
                         rows) != sql::Done) {
        ctx.prompter().tell(QString(), ctx.sql().lastError(ctx.state.nhnd1), prompt::Icon::Stop);
        // No value means the query failed, which differs from a sum of zero; loadTyped then leaves
        // the buffer's total as it is.
        return std::nullopt;
    }
    // The sum starts from the load just typed, and the loads of the matching stored rows are added
    // to it.
    Decimal sum = load;
    rows->scan([&](tables::Cursor& c) {
        if (!live(c.integer(u"chek")) || c.trimmed(u"scode") != scode.trimmed()) return;
        // Site and product codes are compared by the number Decimal::leading gives, so codes
        // written differently but giving the same number count as one. The client code above is
        // compared as text.
        if (Decimal::leading(c.trimmed(u"hcode")) != Decimal::leading(hcode.trimmed())) return;
        if (Decimal::leading(c.trimmed(u"bcode")) != Decimal::leading(bcode.trimmed())) return;
        sum += c.number(u"lube");
    });
    return sum.rounded(2);
}

// ---------------------------------------------------------------- page lookups

PickedParty listClients(AppContext& ctx, const QString& text, bool byName)
{
    auto rows = std::make_unique<tables::MemoryCursor>(textFields({"d11_code", "d11_cname"}));
    // The search may give no rows at all. The list screen is opened even so, unlike in pickClient,
    // which returns without asking.
    for (const Client& c : clientsHolding(ctx, text.trimmed(), byName)) rows->appendRow({c.code, c.name});
    PickedParty out;
    if (tables::Cursor* c = runList(ctx, QStringLiteral("ger_Search"), QStringLiteral("browse5"), std::move(rows)))
        out = {true, c->text(u"d11_code"), c->text(u"d11_cname")};
    return out;
}

PickedParty listSites(AppContext& ctx, const QString& clientCode, const QString& text)
{
    auto rows = std::make_unique<tables::MemoryCursor>(textFields({"d16_code", "d16_cname"}));
    for (const Site& s : sitesOf(ctx, clientCode, text.trimmed())) rows->appendRow({s.code, s.name});
    PickedParty out;
    if (tables::Cursor* c = runList(ctx, QStringLiteral("hyun_Search"), QStringLiteral("browse6"), std::move(rows)))
        out = {true, notNull(c->text(u"d16_code")), notNull(c->text(u"d16_cname"))};
    return out;
}

PickedProduct listProducts(AppContext& ctx)
{
    std::unique_ptr<tables::MemoryCursor> rows;
    // This list comes from tovr140 by SQL and not from area 6, which findProduct uses. The columns
    // selected are those productAt reads, plus misize and mimate.
    if (ctx.sql().select(ctx.state.nhnd,
                         QStringLiteral("select d14_code, d14_name, misize, mimate, honhwa, minondo1, maxondo1, type "
                                        "from tovr140 order by d14_code"),
                         QVariantMap{}, rows) != sql::Done) {
        ctx.prompter().tell(QString(), ctx.sql().lastError(ctx.state.nhnd), prompt::Icon::Stop);
        return {};
    }
    PickedProduct out;
    if (tables::Cursor* c = runList(ctx, QStringLiteral("bhap_Search1"), QStringLiteral("browse3"), std::move(rows)))
        out = productAt(*c);
    return out;
}

PickedVehicle listVehicles(AppContext& ctx, const QString& text, bool byName)
{
    tables::Cursor* cars = ctx.data().area(5);
    const QString typed = text.trimmed();
    // Taking area 5's own structure lets whole records be copied below and read back by vehicleAt.
    // The three-column fallback lacks bincar, but no row is appended in that case, so it serves
    // only to give the list its columns.
    tables::Structure s = cars ? cars->structure() : textFields({"cno", "name", "rem"});
    auto rows = std::make_unique<tables::MemoryCursor>(s);
    // With blank text no vehicle is copied, so the list opens empty instead of showing the whole
    // table.
    if (cars && !typed.isEmpty()) {
        const int at = cars->recno();
        cars->scan([&](tables::Cursor& c) {
            if (!c.text(byName ? u"name" : u"cno").contains(typed)) return;
            QVariantList row;
            // Values are copied by position, which works only because the target rows were built
            // with the same structure as the source.
            for (int i = 0; i < c.fieldCount(); ++i) row << c.value(i);
            rows->appendRow(row);
        });
        cars->go(at);
    }
    PickedVehicle out;
    if (tables::Cursor* c = runList(ctx, QStringLiteral("im_car2"), QStringLiteral("browse7"), std::move(rows)))
        out = vehicleAt(*c);
    return out;
}

// ---------------------------------------------------------------- form lookups

PickedParty pickClient(AppContext& ctx, const QString& text)
{
    // Searches by name, whatever was typed. The pick list shows trimmed text, while the returned
    // code and name keep the table's padding.
    const QList<Client> found = clientsHolding(ctx, text.trimmed(), true);
    if (found.isEmpty()) return {};
    prompt::PickList list{QStringLiteral(" > 거래/현장 자료  < "), {QStringLiteral(" 거래처코드 "), QStringLiteral(" 거래처 명 ")}, {}};
    for (const Client& c : found) list.rows.append({c.code.trimmed(), c.name.trimmed()});
    const int i = ctx.prompter().pick(list);
    // The rows were added in the order of `found`, so the picked index applies to it directly. An
    // index outside the list counts as no choice.
    if (i < 0 || i >= found.size()) return {};
    return {true, found[i].code, found[i].name};
}

PickedParty pickSite(AppContext& ctx, const QString& clientCode, const QString& text)
{
    // Blank text offers each of the client's sites, since sitesOf filters by name only when there
    // is text.
    const QList<Site> found = sitesOf(ctx, clientCode, text.trimmed());
    if (found.isEmpty()) return {};
    prompt::PickList list{QStringLiteral(" > 현장 자료  < "), {QStringLiteral(" 현장코드 "), QStringLiteral(" 현장명 ")}, {}};
    for (const Site& s : found) list.rows.append({s.code.trimmed(), s.name.trimmed()});
    const int i = ctx.prompter().pick(list);
    if (i < 0 || i >= found.size()) return {};
    return {true, notNull(found[i].code), notNull(found[i].name)};
}

// Finds a vehicle in two stages: a record whose car number equals the typed one is returned
// without asking, otherwise a pick list is shown. Area 5 is put back on its record on both ways
// out.
PickedVehicle findVehicle(AppContext& ctx, const QString& text, bool aggregate)
{
    tables::Cursor* cars = ctx.data().area(5);
    if (!cars) return {};
    const QString typed = text.trimmed();
    const int at = cars->recno();
    std::vector<int> listed;
    PickedVehicle same;
    cars->scan([&](tables::Cursor& c) {
        const QString cno = c.text(u"cno");
        // The first matching record wins. The scan runs on and still fills `listed`, which is
        // simply dropped when there was a match.
        if (!same.chosen && !typed.isEmpty() && masterdata::sameCarNumber(cno, typed)) same = vehicleAt(c);
        // Only the aggregate edition narrows the list by the typed text, and blank text lets each
        // vehicle through there. The other edition lists the whole table after a failed match.
        if (!aggregate || cno.contains(typed)) listed.push_back(c.recno());
    });
    if (same.chosen) {
        cars->go(at);
        return same;
    }
    auto cell = [](const tables::Cursor& c, QStringView f) {
        // A column the vehicle table does not have shows as a blank cell, so the list keeps its
        // column count.
        if (c.fieldIndex(f) < 0) return QString();
        const QVariant v = c.value(f);
        return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString().trimmed();
    };
    // Only record numbers are sorted, by reading both car numbers for each comparison. The other
    // edition keeps the order of the table.
    if (aggregate)
        std::stable_sort(listed.begin(), listed.end(), [&](int a, int b) {
            QString ca, cb;
            cars->readRecord(a, [&](const tables::Cursor& c) { ca = c.text(u"cno"); });
            cars->readRecord(b, [&](const tables::Cursor& c) { cb = c.text(u"cno"); });
            return ca < cb;
        });
    prompt::PickList list;
    QList<QStringView> fields;
    if (aggregate) {
        list.title = QStringLiteral("> 차 량 선 택  <");
        list.headers = {QStringLiteral("차No"), QStringLiteral(" 이  름 "), QStringLiteral(" 적재중량 "), QStringLiteral("순번"),
                        QStringLiteral("순번")};
        fields = {u"cno", u"name", u"bincar", u"carno", u"belong"};
    } else {
        list.title = QStringLiteral(" > 거래/현장 자료  < ");
        list.headers = {QStringLiteral(" 코드 "),       QStringLiteral(" 기 사 명 "), QStringLiteral(" 공차 "),
                        QStringLiteral(" 휴대폰번호 "), QStringLiteral(" 차량소속"),  QStringLiteral(" 차량순번")};
        fields = {u"cno", u"name", u"bincar", u"cellphone", u"belong", u"carno"};
    }
    // One row goes in per entry of `listed`, in the same order. The picked index is used on
    // `listed` below, so no record may be skipped here.
    for (int recno : listed)
        cars->readRecord(recno, [&](const tables::Cursor& c) {
            QStringList row;
            for (QStringView f : fields) row << cell(c, f);
            list.rows.append(row);
        });
    PickedVehicle out;
    if (!list.rows.isEmpty()) {
        const int i = ctx.prompter().pick(list);
        if (i >= 0 && i < int(listed.size())) cars->readRecord(listed[size_t(i)], [&](const tables::Cursor& c) { out = vehicleAt(c); });
    }
    cars->go(at);
    return out;
}

// Works in two ways. For kind 2 the text may stand anywhere in the code and the user picks from
// the hits; otherwise the first code beginning with the text is taken, and the picker screen opens
// only when there is none.
PickedProduct findProduct(AppContext& ctx, const QString& text)
{
    tables::Cursor* products = ctx.data().area(6);
    const QString typed = text.trimmed();
    if (ctx.state.jepum_jong == 2) {
        if (typed.isEmpty() || !products) return {};
        std::vector<int> listed;
        prompt::PickList list{QStringLiteral(" > 배합 자료  < "), {QStringLiteral(" 배합코드"), QStringLiteral(" 배합명 ")}, {}};
        const int at = products->recno();
        products->scan([&](tables::Cursor& c) {
            if (!c.text(u"d14_code").contains(typed)) return;
            listed.push_back(c.recno());
            list.rows.append({c.trimmed(u"d14_code"), c.trimmed(u"d14_name")});
        });
        PickedProduct out;
        if (!listed.empty()) {
            const int i = ctx.prompter().pick(list);
            if (i >= 0 && i < int(listed.size()))
                products->readRecord(listed[size_t(i)], [&](const tables::Cursor& c) { out = productAt(c); });
        }
        products->go(at);
        // Set after the pick because productAt overwrites the whole value. It makes takeProduct
        // store the product's name and draw no temperature.
        out.byName = true;
        return out;
    }
    if (products && !typed.isEmpty()) {
        products->goTop();
        // The first hit in table order is taken without asking: typing "13" accepts whichever code
        // starting with 13 comes first. Area 6 is left standing on that record and is not put
        // back.
        if (products->locate([&](const tables::Cursor& c) { return c.trimmed(u"d14_code").startsWith(typed); }))
            return productAt(*products);
    }
    // The picker screen gets its input through the program state: the text as typed, untrimmed,
    // and the head flag.
    ctx.state.look_code = text;
    ctx.state.head = 1;
    ctx.screens.open(keys::mixPicker, ctx);
    // The area is fetched again after the screen instead of reusing the earlier pointer, and the
    // choice is the record it stands on.
    products = ctx.data().area(6);
    if (!products || products->eof() || products->bof()) return {};
    return productAt(*products);
}

void takeVehicle(tables::Cursor& buffer, const PickedVehicle& v, bool aggregate)
{
    buffer.replace(u"cno", masterdata::carNumber(v.cno));
    buffer.replace(u"bincar", QVariant::fromValue(v.bincar));
    // For aggregates the buffer's name comes from the vehicle's `rem` and the vehicle's own name
    // goes to chulman. storeCorrection makes the same distinction when it looks the driver up
    // again.
    if (aggregate) {
        buffer.replace(u"name", v.rem);
        buffer.replace(u"chulman", v.name);
    } else {
        buffer.replace(u"name", v.name);
    }
}

// Writes the product into the buffer and returns the drawn temperature, or -1 when the product was
// taken by name and none was drawn. In that case the temperature limits in the program state stay
// as they were.
int takeProduct(AppContext& ctx, tables::Cursor& buffer, const PickedProduct& p)
{
    buffer.replace(u"bcode", rtrim(p.code));
    if (p.byName) {
        buffer.replace(u"bhap", p.name);
        return -1;
    }
    ctx.state.minondo = p.minondo;
    ctx.state.maxondo = p.maxondo;
    const int temp = drawnTemperature(ctx.random, p.minondo, p.maxondo);
    buffer.replace(u"temp", temp);
    // bhap takes the product's type here but its name in the branch above, so the field's meaning
    // depends on how the product was picked.
    buffer.replace(u"bhap", p.type);
    buffer.replace(u"honhwa", p.honhwa);
    return temp;
}

// ---------------------------------------------------------------- renumbering

Renumbered renumberWaybill(AppContext& ctx, std::optional<WaybillRowKey>& key, int cono)
{
    // Checked before either store is touched, so the code below can read the key freely.
    if (!key) {
        ctx.prompter().tell(QString(), kNoWaybill);
        return Renumbered::NoWaybill;
    }
    if (keepsDayFiles(ctx)) {
        // The day waybill file: a number that a row of the date and kind has is taken.
        tables::Cursor& w = *ctx.data().table(4);
        w.goTop();
        bool taken = false;
        for (int r = 1; r <= w.recordCount() && !taken; ++r)
            w.readRecord(r, [&](const tables::Cursor& c) {
                // Deleted rows free their number, but the status is not looked at, so a row with
                // status 1 or 5 still holds its number. The waybill's own row counts too: asking
                // for the number it already has is answered as taken.
                taken = !c.isDeleted() && c.integer(u"cono") == cono && c.integer(u"hon") == key->hon &&
                        c.value(c.field(u"date")).toDate() == key->date;
            });
        if (taken) {
            ctx.prompter().tell(QString(), kNumberTaken);
            return Renumbered::Taken;
        }
        QString error;
        // The result has three meanings: negative is a failure with its text in `error`, zero
        // means no row had the key, and a positive count is success.
        const int n = storeDayWaybill(ctx, *key, {{QStringLiteral("cono"), cono}}, &error);
        if (n < 0) {
            ctx.prompter().tell(QString(), error, prompt::Icon::Stop);
            return Renumbered::Failed;
        }
        if (n == 0) {
            ctx.prompter().tell(QString(), kNoWaybill);
            return Renumbered::NoWaybill;
        }
        // The number is part of the key, so it must follow the stored row; with the old number the
        // next correction would look for a row that is no longer there.
        key->cono = cono;
        return Renumbered::Done;
    }
    if (waybillNumberTaken(ctx, key->date, key->hon, cono)) {
        ctx.prompter().tell(QString(), kNumberTaken);
        return Renumbered::Taken;
    }
    sql::Connection* db = ctx.sql().connection(ctx.state.nhnd1);
    // The values for the condition come from the old key, and the new number travels under its own
    // name `to`, so the statement can hold both.
    QVariantMap v = waybillKeyValues(*key);
    v.insert(QStringLiteral("to"), cono);
    if (!db || db->execute(QStringLiteral("update songjang set cono = ?to") + kWaybillKeyCondition, v) != sql::Done) {
        ctx.prompter().tell(QString(), ctx.sql().lastError(ctx.state.nhnd1), prompt::Icon::Stop);
        return Renumbered::Failed;
    }
    // An update that matches no row still reports Done, so the row count is what shows that the
    // waybill has gone.
    if (db->rowsAffected() == 0) {
        ctx.prompter().tell(QString(), kNoWaybill);
        return Renumbered::NoWaybill;
    }
    key->cono = cono;
    shell::requery(ctx, QStringLiteral("chul_song"));
    return Renumbered::Done;
}

// ---------------------------------------------------------------- corrected store

Correction storeCorrection(AppContext& ctx, tables::Cursor& buffer, std::optional<WaybillRowKey>& key, int bracket)
{
    // The steps run in order: driver, plan, presence of a waybill, plan code, then the update.
    // Early steps change the buffer and the state, so a later refusal does not undo the driver
    // name or same_bcode.
    ProgramState& s = ctx.state;
    const bool kindOne = s.jepum_jong == 1;
    Correction out;
    // Shows the reason and returns the result marked Failed, so an error exit can be a single
    // return statement.
    auto failed = [&](const QString& why) {
        ctx.prompter().tell(QString(), why, prompt::Icon::Stop);
        out.status = Corrected::Failed;
        return out;
    };
    try {
        // The driver from the vehicle of the buffer's car (blank when none has it).
        QString name;
        if (tables::Cursor* cars = ctx.data().area(5)) {
            const QString cno = buffer.text(u"cno");
            const int at = cars->recno();
            cars->goTop();
            // A blank car number is not searched for, and the driver then ends up blank. Otherwise
            // the first vehicle with the same number supplies the name, or `rem` when the kind is
            // not 1.
            if (!cno.trimmed().isEmpty() &&
                cars->locate([&](const tables::Cursor& c) { return masterdata::sameCarNumber(c.text(u"cno"), cno); }))
                name = kindOne ? cars->text(u"name") : cars->text(u"rem");
            cars->go(at);
        }
        buffer.replace(u"name", rtrim(name));

        // The plan of the buffer's client, site and product, among the waybill's own plans.
        const QDate day = key ? key->date : shipment::workingDate(s);
        // Without a key the program's own kind, date and owner are used. The plan is therefore
        // looked up even then, and a missing plan is reported before a missing waybill.
        const int hon = key ? key->hon : shipment::kindOf(s.jepum_jong);
        const shipment::PlanOwner owner =
            shipment::ownerOrDefault(s, key ? ownerOf(*key) : shipment::PlanOwner{});
        // Ready-mix edition: the day's plans and waybills are the day files (areas 10 and 4).
        const bool dayFiles = keepsDayFiles(ctx);
        std::unique_ptr<tables::MemoryCursor> plans;
        const QVariantMap pv{{QStringLiteral("d"), day},
                             {QStringLiteral("k"), hon},
                             {QStringLiteral("e"), owner.법인코드},
                             {QStringLiteral("f"), owner.공장코드}};
        const QString scode = buffer.trimmed(u"scode"), hcode = buffer.trimmed(u"hcode"), bcode = buffer.trimmed(u"bcode");
        auto sameParts = [&](const tables::Cursor& p) {
            return p.trimmed(u"scode") == scode && p.trimmed(u"hcode") == hcode && p.trimmed(u"bcode") == bcode;
        };
        // Zero stands for "no plan found", so a plan with code 0 would count as missing.
        int target = 0;
        if (dayFiles) {
            tables::Cursor& dayPlans = *ctx.data().table(10);
            dayPlans.goTop();  // takes in plans another handle added
            // A blank client or product matches no plan, while a blank site code is allowed and
            // matches plans whose site is blank too.
            if (!scode.isEmpty() && !bcode.isEmpty())
                for (int r = 1; r <= dayPlans.recordCount(); ++r)
                    dayPlans.readRecord(r, [&](const tables::Cursor& p) {
                        const int c = p.integer(u"code");
                        // Keeps the lowest plan code among the matches. The SQL path gets the same
                        // result by ordering on code and taking the first match.
                        if (!p.isDeleted() && sameParts(p) && (target == 0 || c < target)) target = c;
                    });
        } else {
            if (ctx.sql().select(s.nhnd1,
                                 QStringLiteral("select code, scode, hcode, bcode from yejung where date = ?d and hon = ?k "
                                                "and 법인코드 = ?e and 공장코드 = ?f order by code"),
                                 pv, plans) != sql::Done)
                return failed(ctx.sql().lastError(s.nhnd1));
            plans->goTop();
            if (!scode.isEmpty() && !bcode.isEmpty() && plans->locate(sameParts)) target = plans->integer(u"code");
        }
        if (target == 0) {
            ctx.prompter().tell(QString(), buffer.trimmed(u"saho") + u'(' + buffer.trimmed(u"hyun") + QStringLiteral("),") +
                                               bcode + u'(' + buffer.trimmed(u"bhap") +
                                               QStringLiteral(")에 대한 예정이 안잡혀 있읍니다. 확인하세요!"));
            out.status = Corrected::NoPlan;
            return out;
        }
        if (!key) {
            ctx.prompter().tell(QString(), kNoWaybill);
            out.status = Corrected::NoWaybill;
            return out;
        }

        // For kind 1 the waybill keeps its plan code even though a matching plan had to exist. The
        // other kinds move to the plan found above.
        int code = key->code;
        if (!kindOne && dayFiles) {
            tables::Cursor& w = *ctx.data().table(4);
            w.goTop();  // takes in rows another handle appended
            int n = 0;
            for (int r = 1; r <= w.recordCount(); ++r)
                w.readRecord(r, [&](const tables::Cursor& c) {
                    const int chek = c.integer(u"chek");
                    if (!c.isDeleted() && c.integer(u"hon") == buffer.integer(u"hon") && sameParts(c) && chek != 1 &&
                        chek != 5)
                        ++n;
                });
            // A positive bracket number given by the caller wins over the count. With bracket 3
            // the value is 3 however many rows match; with bracket 0 and five matching rows it is
            // 5.
            s.same_bcode = bracket > 0 ? bracket : n;
            code = target;
        } else if (!kindOne) {
            std::unique_ptr<tables::MemoryCursor> n;
            if (ctx.sql().select(s.nhnd1,
                                 QStringLiteral("select count(*) as n from songjang where date = ?d and hon = ?k and "
                                                "scode = ?s and hcode = ?h and bcode = ?b and chek <> 1 and chek <> 5"),
                                 QVariantMap{{QStringLiteral("d"), day},
                                             {QStringLiteral("k"), buffer.integer(u"hon")},
                                             {QStringLiteral("s"), scode},
                                             {QStringLiteral("h"), hcode},
                                             {QStringLiteral("b"), bcode}},
                                 n) != sql::Done)
                return failed(ctx.sql().lastError(s.nhnd1));
            s.same_bcode = bracket > 0 ? bracket : n->integer(u"n");
            code = target;
        }

        // One map carries both the old key for the condition and the new values. The w_ prefix
        // keeps them apart, which matters for `code`, where old and new may differ in the same
        // statement.
        QVariantMap v = waybillKeyValues(*key);
        QStringList set;
        QList<std::pair<QString, QVariant>> fields;
        // Records each value twice, as part of the SET clause for the songjang update and as a
        // name and value pair for the day file. A column added through it reaches both stores.
        auto put = [&](const char* column, const QVariant& value) {
            const QString c = QString::fromUtf8(column);
            set << QStringLiteral("%1 = ?w_%1").arg(c);
            v.insert(QStringLiteral("w_") + c, value);
            fields.append({c, value});
        };
        // The driver as the vehicle has it (the buffer's field may be narrower).
        put("name", rtrim(name));
        for (const char* f : {"scode", "saho", "hcode", "hyun", "time", "gol"})
            put(f, rtrim(buffer.text(QString::fromUtf8(f))));
        put("bcode", bcode);
        put("bhap", buffer.text(u"bhap"));
        put("prt", buffer.integer(u"prt"));
        put("cno", masterdata::carNumber(buffer.text(u"cno")));
        put("lube", QVariant::fromValue(buffer.number(u"lube")));
        put("nuge2", QVariant::fromValue(buffer.number(u"nuge2")));
        put("bincar", QVariant::fromValue(buffer.number(u"bincar")));
        if (kindOne) put("temp", buffer.integer(u"temp"));
        // The plan code is written only when it really changes, so a waybill staying on its plan
        // does not have that column touched.
        if (code != key->code) put("code", code);

        // The stored status decides (a waybill deleted or moved meanwhile is refused);
        // the values and the recompute of its plans are one transaction (on the day
        // files: one locked step, nothing written on a refusal).
        const QString statement = QStringLiteral("update songjang set ") + set.join(QStringLiteral(", ")) + kWaybillKeyCondition;
        const WaybillChange change =
            dayFiles ? changeDayWaybill(ctx, *key, WaybillAction::Correct, fields, nullptr, {code})
                     : changeWaybill(
                           ctx, *key, WaybillAction::Correct,
                           [&](sql::Connection& c, const tables::Cursor&) {
                               const int r = c.execute(statement, v);
                               // An update that hits no row is turned into a failure with the
                               // no-waybill text; otherwise it would pass as a successful
                               // correction.
                               return r == sql::Done && c.rowsAffected() == 0 ? c.fail(kNoWaybill) : r;
                           },
                           nullptr, {code});
        if (change.outcome == WaybillChange::NotFound) {
            ctx.prompter().tell(QString(), kNoWaybill);
            out.status = Corrected::NoWaybill;
            return out;
        }
        if (change.outcome == WaybillChange::Refused) {
            ctx.prompter().tell(QString(), change.message, prompt::Icon::Exclamation);
            out.status = Corrected::Refused;
            return out;
        }
        if (change.outcome != WaybillChange::Done) return failed(QStringLiteral("송장을 수정할 수 없습니다.\n") + change.message);

        const int from = key->code;
        // The key changes only after the store is done. The old code is kept just long enough to
        // report whether the waybill moved to another plan.
        key->code = code;
        out.status = Corrected::Stored;
        out.plan = code;
        out.moved = code != from;
        shell::requery(ctx, QStringLiteral("chul_song"));
        shell::requery(ctx, QStringLiteral("chul_yejung"));
        // The flags are cleared only on this path. After a refusal 수정발행 stays 1, so the next print
        // attempt goes through the correction again.
        s.수정발행 = 0;
        s.임의발행 = 0;
        return out;
    } catch (const tables::Error& e) {
        // Field access and replacement on the cursors can throw tables::Error from many places
        // above; catching it here turns it into the same Failed result.
        return failed(e.message());
    }
}

// ---------------------------------------------------------------- print

Printed printReprint(AppContext& ctx, PrintRequest& request)
{
    // Asks first, then fetches the buffer, stores a pending correction and finally sends the
    // output. Nothing in the state or the buffer changes when the user declines.
    ProgramState& s = ctx.state;
    if (ctx.prompter().ask({QStringLiteral("종료 확인"), QStringLiteral("송장 인쇄 하시겠습니까?"), prompt::Buttons::YesNo,
                            prompt::Icon::Question, 0}) != prompt::Answer::Yes)
        return Printed::Declined;
    s.pbsangsan = false;
    tables::Cursor* buffer = reprintRow(ctx);
    if (!buffer) return Printed::NotPrinted;

    if (request.printer == Printer::NoloSong) {
        // The product values the layouts read, from the buffer's product.
        std::unique_ptr<tables::MemoryCursor> product;
        // When this query fails, the print goes on without a message and with the layout values
        // the state already holds.
        if (ctx.sql().select(s.nhnd, QStringLiteral("select * from tovr140 where d14_code = ?b"),
                             QVariantMap{{QStringLiteral("b"), buffer->trimmed(u"bcode")}}, product) == sql::Done) {
            product->goTop();
            setLayoutValues(s, *product);
        }
    }

    if (s.수정발행 == 1) {
        std::optional<WaybillRowKey> none;
        // Bound by reference so that a plan code changed by the correction reaches the caller's
        // key. A request without a key gets the empty local one, which storeCorrection cannot
        // store.
        std::optional<WaybillRowKey>& key = request.key ? *request.key : none;
        // Any result but Stored stops the print, so paper cannot show values that were not saved.
        // storeCorrection has already told the user why.
        if (storeCorrection(ctx, *buffer, key, request.bracket).status != Corrected::Stored) return Printed::Refused;
        // Set before the output is attempted, so the caller can tell that the waybill was changed
        // even if printing then fails.
        request.corrected = true;
        // Back to the first row, since that is the one the layout is to be printed from.
        buffer->goTop();
    }

    // The route depends on the chosen printer and these three state values only; the waybill's
    // contents play no part in it.
    RouteInput in;
    in.jepum_jong = s.jepum_jong;
    in.송장인쇄 = s.송장인쇄;
    in.prt_use = s.prt_use;
    const Route route = printRoute(request.printer, in);
    switch (route.output) {
    case Output::PlainText: print_data(ctx, QStringLiteral("3")); return Printed::Printed;
    case Output::Print:
    case Output::Preview:
        // The report printer is a hook on the context that may be unset. The user then gets a
        // message naming the layout, and the result is NotPrinted.
        if (!ctx.printReport) {
            ctx.prompter().tell(QString(), QStringLiteral("송장을 출력할 수 없습니다: %1").arg(route.layout), prompt::Icon::Stop);
            return Printed::NotPrinted;
        }
        // A preview that succeeds also counts as Printed, so the caller cannot tell the two apart
        // from the result.
        return ctx.printReport(ctx, route.layout, *buffer, route.output == Output::Preview) ? Printed::Printed
                                                                                            : Printed::NotPrinted;
    case Output::Nothing: break;
    }
    return Printed::NotPrinted;
}

void loadTyped(AppContext& ctx, tables::Cursor& buffer, Decimal& rememberedLoad)
{
    try {
        // Kind 1 adjusts the total already in the buffer by the change in load, while kind 2 works
        // it out again from the day's stored waybills. Other kinds leave it alone.
        if (ctx.state.jepum_jong == 1) {
            const Decimal load = buffer.number(u"lube");
            buffer.replace(u"nuge2", QVariant::fromValue(runningTotalAfter(buffer.number(u"nuge2"), rememberedLoad, load)));
            // The load must be remembered after each change. From a total of 100 with load 10,
            // typing 12 gives 102 and then 11 gives 101; with 10 still remembered, the second step
            // would give 103.
            rememberedLoad = load;
        } else if (ctx.state.jepum_jong == 2) {
            const std::optional<Decimal> sum = aggregateRunningTotal(ctx, buffer.text(u"scode"), buffer.text(u"hcode"),
                                                                     buffer.text(u"bcode"), buffer.number(u"lube"));
            // Without a sum the query has failed and been reported, so the old total stays in
            // place.
            if (sum) buffer.replace(u"nuge2", QVariant::fromValue(*sum));
        }
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
}

}  // namespace waybill

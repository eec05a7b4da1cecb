/*
 * Runs the operator's waybill list: it reads the view, filters and orders it, and deletes,
 * restores, reissues, corrects or returns the waybill under the pointer. An action takes the row's
 * key with current(), sends it to changeWaybill() through apply(), re-reads the view and finds its
 * place again by key, not by record number. Filter and order sit on the cursor, so applyOrder()
 * must follow a reload. ProgramState holds the shared switches: jepum_jong picks the kind shown,
 * 삭제표시 whether dead rows appear. open() comes first, and close() gives the view and the console
 * back.
 */
#include "waybill/WaybillList.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "masterdata/CarNumber.h"
#include "platform/report/LayoutEditor.h"
#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"
#include "shipment/PlanRecord.h"
#include "waybill/LayoutUpkeep.h"
#include "waybill/PlainTextPrint.h"
#include "waybill/PrintRoute.h"
#include "waybill/DayFileIssue.h"
#include "waybill/WaybillKey.h"
#include "waybill/WaybillRow.h"

#include <optional>
#include <vector>

namespace waybill {

namespace {

constexpr int kViewArea = 4;
// Work area of the vehicle register. It may be closed; reissueCurrent() then prints without the
// register's values.
constexpr int kCarArea = 5;

// Status 1 is a deleted waybill; status 5 is hidden along with it while 삭제표시 is 0.
bool live(int chek) { return chek != 1 && chek != 5; }

// Padding makes text order agree with number order: 9 becomes nine blanks and "9", 10 becomes
// eight blanks and "10", so 9 sorts first, where the bare texts would sort the other way round.
QString number10(int n) { return QString::number(n).rightJustified(10, u' '); }

void edit(AppContext& ctx, const QString& name, const QString& title) { editWaybillLayout(ctx, name, title); }

}  // namespace

int listKind(const ProgramState& state) { return shipment::kindOf(state.jepum_jong); }

QString defaultListKey(const tables::Cursor& row)
{
    // Fixed widths keep each part in its own place: client from 0, site from 10, product from 20,
    // waybill number from 25, car from 35. Without the padding a short client code would run into
    // the site code and upset the order. leftJustified() pads but does not cut, so a longer code
    // would shift the parts behind it.
    return row.trimmed(u"scode").leftJustified(10, u' ') + row.trimmed(u"hcode").leftJustified(10, u' ')
           + row.trimmed(u"bcode").leftJustified(5, u' ') + number10(row.integer(u"cono"))
           + masterdata::carNumber(row.text(u"cno"));
}

WaybillList::WaybillList(AppContext& ctx) : ctx_(ctx) {}

tables::Cursor* WaybillList::rows() const { return ctx_.data().area(kViewArea); }

void WaybillList::open()
{
    ProgramState& s = ctx_.state;
    s.binsong1 = true;
    s.binsong2 = true;
    // Set before load(), because applyOrder() builds the filter from it.
    s.삭제표시 = 0;
    if (ctx_.rodod) ctx_.rodod->setEnabled(false);
    load();
}

bool WaybillList::load()
{
    // The column chosen in sortBy() and its mark are dropped before reread(), which applies
    // whatever order_ says.
    order_ = -1;
    marked_ = -1;
    const bool ok = reread(nullptr);
    // Must follow reread(): the filter and the order decide which row is the last one.
    if (tables::Cursor* c = rows()) c->goBottom();
    return ok;
}

bool WaybillList::reread(const WaybillRowKey* key)
{
    const int r = shell::requery(ctx_, QStringLiteral("chul_song"));
    if (r != sql::Done)
        ctx_.prompter().tell(QString(),
                             QStringLiteral("송장 자료를 읽을 수 없습니다.\n%1").arg(ctx_.sql().lastError(ctx_.state.nhnd1)),
                             prompt::Icon::Stop);
    // Runs after a failed read too, so the rows still held keep their filter and order; only the
    // return value tells the caller about the failure.
    applyOrder();
    if (key) goTo(*key);
    return r == sql::Done && rows();
}

void WaybillList::applyOrder()
{
    tables::Cursor* c = rows();
    if (!c) return;
    const int hon = listKind(ctx_.state);
    const bool all = ctx_.state.삭제표시 == 1;
    // The cursor keeps this function after the call ends, so it captures copies. A later change of
    // jepum_jong or 삭제표시 shows only once applyOrder() has run again.
    c->setFilter([hon, all](const tables::Cursor& r) {
        return r.integer(u"hon") == hon && (all || live(r.integer(u"chek")));
    });
    // The order function outlives this call, hence f is captured by value. It compares the field's
    // text as it stands; the number columns go through number10() instead.
    auto byField = [c](const char* field) {
        const QString f = QString::fromLatin1(field);
        c->setOrder([f](const tables::Cursor& r) { return r.text(f); });
    };
    switch (order_) {
    case ColCono: c->setOrder([](const tables::Cursor& r) { return number10(r.integer(u"cono")); }); break;
    case ColCode:
        // Waybills with the same code stay together and run by waybill number: code 3 with cono 12
        // comes before code 3 with cono 20, and both come before code 10.
        c->setOrder([](const tables::Cursor& r) { return number10(r.integer(u"code")) + number10(r.integer(u"cono")); });
        break;
    case ColScode: byField("scode"); break;
    case ColSaho: byField("saho"); break;
    case ColHcode: byField("hcode"); break;
    case ColHyun: byField("hyun"); break;
    case ColTime: byField("time"); break;
    case ColCno: c->setOrder([](const tables::Cursor& r) { return masterdata::carNumber(r.text(u"cno")); }); break;
    default: c->setOrder(defaultListKey); break;
    }
}

bool WaybillList::sortBy(int column)
{
    // The first group sets a new order, the second takes the mark but keeps the order already set,
    // and a column outside both returns before the mark, order or pointer is touched.
    switch (column) {
    case ColCono:
    case ColCode:
    case ColScode:
    case ColSaho:
    case ColHcode:
    case ColHyun:
    case ColTime:
    case ColCno: order_ = column; break;
    case ColBcode:
    case ColBhap:
    case ColName:
    case ColTemp: break;  // the header is only marked
    default: return false;
    }
    marked_ = column;
    WaybillRowKey key;
    // The key is taken before the rows are put in their new order. Only ColCono goes back to the
    // same waybill; the other accepted headers go to the first row, and so does ColCono when no
    // row was current.
    const bool had = current(key);
    applyOrder();
    if (column == ColCono && had)
        goTo(key);
    else if (tables::Cursor* c = rows())
        c->goTop();
    return true;
}

void WaybillList::setShowDeleted(bool on)
{
    ctx_.state.삭제표시 = on ? 1 : 0;
    // A full load() also drops the chosen column, so the switch returns the list to its default
    // order and last row.
    load();
}

bool WaybillList::current(WaybillRowKey& key) const
{
    tables::Cursor* c = rows();
    // The actions rely on this test: after a true result rows() is not null and stands on a real
    // row, so they dereference it without asking again.
    if (!c || c->eof() || c->bof()) return false;
    key = waybillKeyOf(*c);
    return true;
}

bool WaybillList::goTo(const WaybillRowKey& key)
{
    tables::Cursor* c = rows();
    if (!c) return false;
    c->goTop();  // the key of a row read at EOF is blank
    return c->locate([&key](const tables::Cursor& r) { return waybillKeyOf(r) == key; });
}

ListOutcome WaybillList::del_input(int key, const QString& reason)
{
    ctx_.state.work = 1;
    switch (key) {
    case 7: return deleteCurrent();
    case 22: return restoreCurrent();
    case -2: return reissueCurrent();
    case -3: return correctCurrent();
    case -1: return returnLoad(reason);
    default: return ListOutcome::Unchanged;
    }
}

namespace {

// The waybill the pointer goes to when the current one leaves the list: the next
// row, else the previous one.
std::optional<WaybillRowKey> neighbour(tables::Cursor& c)
{
    // Works on the rows that pass the filter. With records 4, 9 and 7 listed, 9 leads to 7; 7 has
    // no next row and leads back to 9; a list holding one record leaves j equal to i and gives
    // nothing.
    const std::vector<int> shown = c.visibleRecords();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != c.recno()) continue;
        const size_t j = i + 1 < shown.size() ? i + 1 : (i > 0 ? i - 1 : i);
        if (j == i) return std::nullopt;
        WaybillRowKey k;
        c.readRecord(shown[j], [&k](const tables::Cursor& r) { k = waybillKeyOf(r); });
        return k;
    }
    return std::nullopt;
}

}  // namespace

ListOutcome WaybillList::deleteCurrent()
{
    WaybillRowKey key;
    if (!current(key)) return ListOutcome::NoRow;
    prompt::Box ask{kAskTitle, QStringLiteral("삭제 하시겠습니까?"), prompt::Buttons::YesNo, prompt::Icon::Question, 0};
    // No is the preset answer here, so a deletion takes a deliberate Yes.
    ask.defaultNo = true;
    if (ctx_.prompter().ask(ask) != prompt::Answer::Yes) return ListOutcome::Cancelled;
    tables::Cursor& c = *rows();
    ctx_.state.so_pos = c.recno();
    // Listed as deleted: nothing to do. Otherwise the stored status decides.
    if (c.integer(u"chek") == 1) return ListOutcome::Unchanged;
    return markDead(key, c, WaybillAction::Delete, nullptr, kDeleteFailed);
}

ListOutcome WaybillList::restoreCurrent()
{
    WaybillRowKey key;
    if (!current(key)) return ListOutcome::NoRow;
    tables::Cursor& c = *rows();
    // Tested on the listed row, before the question, so the operator is not asked about a restore
    // that is already ruled out. A restore that gets past this still goes through apply(), which
    // can refuse it on the stored status.
    if (isMoved(c.integer(u"chek"), c.text(u"chek_cont"))) {
        ctx_.prompter().tell(QString(), kMovedNotRestored, prompt::Icon::Stop);
        return ListOutcome::Refused;
    }
    if (!ctx_.prompter().confirm(kAskTitle, QStringLiteral("복구 하시겠습니까?"))) return ListOutcome::Cancelled;
    ctx_.state.so_pos = c.recno();
    const ListOutcome r = apply(key, WaybillAction::Restore, nullptr, kRestoreFailed);
    // Re-reads whatever apply() returned, so after a refusal or failure the list is brought up to
    // date as well. markDead() re-reads only after Done.
    reread(&key);
    return r;
}

ListOutcome WaybillList::reissueCurrent()
{
    ProgramState& s = ctx_.state;
    WaybillRowKey key;
    if (!current(key)) return ListOutcome::NoRow;
    if (!ctx_.prompter().confirm(kAskTitle, QStringLiteral("재발행 하시겠습니까?"))) return ListOutcome::Cancelled;
    // Fetched before the waybill is marked, so a missing buffer ends the action with nothing
    // stored.
    tables::Cursor* buffer = reprintBuffer(ctx_);
    if (!buffer) return ListOutcome::Failed;
    tables::Cursor* c = rows();
    s.so_pos = c->recno();
    // A deleted or moved waybill is reprinted as it stands.
    const ListOutcome marked = apply(key, WaybillAction::Reissue, nullptr, QStringLiteral("재발행 표시를 저장할 수 없습니다."));
    if (marked != ListOutcome::Done && marked != ListOutcome::Unchanged) return marked;
    reread(&key);
    // The cursor is asked for again after the re-read, and the row must be found by key; the
    // values below would otherwise come from some other waybill.
    c = rows();
    if (!c || !goTo(key)) return ListOutcome::Failed;

    QVariantMap take;
    // Copied out first, because the loop below compares other records with this waybill and must
    // not depend on where the cursor stands.
    const QString scode = c->trimmed(u"scode"), hcode = c->trimmed(u"hcode"), bcode = c->trimmed(u"bcode");
    const int nuge1 = c->integer(u"nuge1");
    const QString cno = c->text(u"cno"), driver = c->trimmed(u"name");
    const QVariant shipper = c->value(u"chulman");

    int same = 0;
    // Gives the waybill's place among the listed loads of the same client, site and product. With
    // nuge1 values 10, 20 and 30 and the current one at 20, the rows with 10 and 20 count and
    // same_bcode becomes 2. The filter applies, so deleted waybills count only while they are
    // shown.
    for (int recno : c->visibleRecords())
        c->readRecord(recno, [&](const tables::Cursor& r) {
            if (r.trimmed(u"scode") == scode && r.trimmed(u"hcode") == hcode && r.trimmed(u"bcode") == bcode
                && r.integer(u"nuge1") <= nuge1)
                ++same;
        });
    s.same_bcode = same;

    if (s.jepum_jong == 2) {
        // The register's registration number stands for the driver, with its tare.
        if (tables::Cursor* cars = ctx_.data().area(kCarArea)) {
            auto sameCar = [&cno](const tables::Cursor& r) { return masterdata::sameCarNumber(r.text(u"cno"), cno); };
            // Tries car number and driver together first, then the car number alone. The || stops
            // at the first hit, which leaves the register's pointer on the row read below.
            const bool found = cars->locate([&](const tables::Cursor& r) { return sameCar(r) && r.trimmed(u"name") == driver; })
                               || cars->locate(sameCar);
            if (found) {
                take.insert(QStringLiteral("name"), cars->trimmed(u"rem"));
                take.insert(QStringLiteral("bincar"), cars->value(u"bincar"));
            }
        }
        // Outside the register lookup, so the waybill's own chulman is passed on even when the car
        // is not found.
        take.insert(QStringLiteral("chulman"), shipper);
    }

    QString why;
    if (!fillReprint(ctx_, *buffer, key, take, &why)) {
        ctx_.prompter().tell(QString(), why, prompt::Icon::Stop);
        return ListOutcome::Failed;
    }
    s.pbsangsan = false;
    print();
    // Filling and printing come in between, so the pointer is set on the waybill once more.
    goTo(key);
    return ListOutcome::Done;
}

// printRoute() picks the output from the product kind, the print switches and the presence of
// test.txt. Plain text goes through print_data() and needs no buffer; the other outputs need both
// the report function and the filled reprint buffer, so reissueCurrent() calls this only after
// fillReprint() has succeeded.
bool WaybillList::print()
{
    const ProgramState& s = ctx_.state;
    RouteInput in;
    in.jepum_jong = s.jepum_jong;
    in.송장인쇄 = s.송장인쇄;
    in.testTxt = ctx_.folder.exists(u"test.txt");
    in.prt_use = s.prt_use;
    const Route route = printRoute(Printer::Sujung, in);
    if (route.output == Output::PlainText) {
        print_data(ctx_, QStringLiteral("3"));
        return true;
    }
    // Having no output for this setup is not an error: the result is false, but no box appears.
    if (route.output == Output::Nothing) return false;
    tables::Cursor* buffer = ctx_.data().area(kReprintArea);
    if (!ctx_.printReport || !buffer) {
        ctx_.prompter().tell(QString(), QStringLiteral("송장을 출력할 수 없습니다: %1").arg(route.layout), prompt::Icon::Stop);
        return false;
    }
    return ctx_.printReport(ctx_, route.layout, *buffer, route.output == Output::Preview);
}

ListOutcome WaybillList::correctCurrent()
{
    ProgramState& s = ctx_.state;
    WaybillRowKey key;
    if (!current(key)) return ListOutcome::NoRow;
    if (!ctx_.prompter().confirm(kAskTitle, QStringLiteral("수정발행 하시겠습니까?"))) return ListOutcome::Cancelled;
    tables::Cursor* buffer = reprintBuffer(ctx_);
    if (!buffer) return ListOutcome::Failed;
    s.so_pos = rows()->recno();
    const ListOutcome marked =
        apply(key, WaybillAction::MarkCorrected, nullptr, QStringLiteral("수정발행 표시를 저장할 수 없습니다."));
    // Comes before the outcome test, so the list is refreshed after a refusal too. Unlike in
    // reissueCurrent(), Unchanged ends the action here.
    reread(&key);
    if (marked != ListOutcome::Done) return marked;
    tables::Cursor* c = rows();
    if (!c || !goTo(key)) return ListOutcome::Failed;
    QString why;
    // No overrides are passed: the form starts from the stored waybill and its plan, without the
    // register lookup a reissue makes.
    if (!fillReprint(ctx_, *buffer, key, {}, &why)) {
        ctx_.prompter().tell(QString(), why, prompt::Icon::Stop);
        return ListOutcome::Failed;
    }
    // Both modes are set before the form opens, so that it finds them in place. They stay set
    // after it returns, until close() clears them.
    s.수정발행 = 1;
    s.임의발행 = 0;
    ctx_.screens.open(keys::singleWaybill, ctx_);
    // The form may have re-read the view: the list's filter and order go back on.
    applyOrder();
    goTo(key);
    return ListOutcome::Done;
}

ListOutcome WaybillList::returnLoad(const QString& reason)
{
    WaybillRowKey key;
    if (!current(key)) return ListOutcome::NoRow;
    tables::Cursor& c = *rows();
    ctx_.state.so_pos = c.recno();
    // Lives until markDead() returns, so passing its address is sound. A blank reason still goes
    // on as an empty remark, whereas a delete passes null.
    const QString remark = reason.trimmed();
    return markDead(key, c, WaybillAction::Return, &remark, QStringLiteral("회차 실패!"));
}

// The row to go to is worked out before the store, while the current waybill is still listed;
// after the re-read it may be filtered out and have no neighbours to look up. Any outcome but Done
// leaves the list as it was.
ListOutcome WaybillList::markDead(const WaybillRowKey& key, tables::Cursor& c, WaybillAction action,
                                  const QString* remark, const QString& failure)
{
    // While dead rows are hidden the pointer moves on to the next listed waybill.
    const std::optional<WaybillRowKey> next = ctx_.state.삭제표시 == 1 ? std::optional(key) : neighbour(c);
    const ListOutcome r = apply(key, action, remark, failure);
    if (r != ListOutcome::Done) return r;
    reread(next ? &*next : nullptr);
    // There was no neighbour, so reread() had no key to look for and the pointer is placed here.
    if (!next)
        if (tables::Cursor* rs = rows()) rs->goBottom();
    return ListOutcome::Done;
}

// Turns the result of changeWaybill() into a ListOutcome and shows the box that belongs to it, so
// callers need no message of their own. Done and Unchanged are silent.
ListOutcome WaybillList::apply(const WaybillRowKey& key, WaybillAction action, const QString* remark,
                               const QString& failure)
{
    const WaybillChange change = changeWaybill(ctx_, key, action, {}, remark);
    switch (change.outcome) {
    case WaybillChange::Done: return ListOutcome::Done;
    case WaybillChange::Unchanged: return ListOutcome::Unchanged;
    case WaybillChange::Refused:
        ctx_.prompter().tell(QString(), change.message, prompt::Icon::Stop);
        return ListOutcome::Refused;
    case WaybillChange::NotFound: ctx_.prompter().tell(QString(), failure, prompt::Icon::Stop); return ListOutcome::Failed;
    // Leaves the switch for the shared ending below, which puts the reason from changeWaybill()
    // under the caller's text. NotFound shows the caller's text alone.
    case WaybillChange::Failed: break;
    }
    ctx_.prompter().tell(QString(), failure + u'\n' + change.message, prompt::Icon::Stop);
    return ListOutcome::Failed;
}

void WaybillList::upkeepLayouts()
{
    const QString title = QStringLiteral("송장 내용 수정");
    const prompt::Box warning{title, QStringLiteral("송장 인쇄 내용을 수정하는 화면입니다.\n임의로 하지읺으시길 바람니다."),
                              prompt::Buttons::YesNo, prompt::Icon::Stop, 0};
    if (ctx_.prompter().ask(warning) != prompt::Answer::Yes) return;
    if (ctx_.state.prt_use.trimmed().compare(QStringLiteral("DOS"), Qt::CaseInsensitive) == 0) {
        ctx_.screens.open(keys::programEditor, ctx_);
        return;
    }
    // Each product kind has its own layout folder; the two layout names are the same in both.
    const QString folder = ctx_.state.jepum_jong == 1 ? QStringLiteral("print\\") : QStringLiteral("print_골재\\");
    const QString reprint = folder + QStringLiteral("song30"), first = folder + QStringLiteral("song10");
    edit(ctx_, reprint, title);
    const QString copyTitle = QStringLiteral("인쇄 위치 수정(300->100 COPY)");
    const prompt::Answer a = ctx_.prompter().ask(
        {copyTitle, QStringLiteral("1호기 송장 인쇄 위치 수정\n\n"), prompt::Buttons::YesNoCancel, prompt::Icon::Stop, 0});
    // Yes overwrites the song10 layout with song30 and then opens it, No opens it as it is, and
    // Cancel ends here. A failed copy also ends here, so the editor does not open on a layout that
    // was not copied.
    if (a == prompt::Answer::Yes) {
        QString error;
        if (!copyLayout(ctx_, reprint, first, &error)) {
            ctx_.prompter().tell(copyTitle, error, prompt::Icon::Stop);
            return;
        }
    } else if (a != prompt::Answer::No) {
        return;
    }
    edit(ctx_, first, copyTitle);
}

void WaybillList::close()
{
    ProgramState& s = ctx_.state;
    // The modes go to 0 before 그리드_ini() runs, so the console redraws outside any issue mode.
    s.수정발행 = 0;
    s.임의발행 = 0;
    if (ctx_.rodod) ctx_.rodod->그리드_ini();
    s.binsong1 = false;
    s.binsong2 = false;
    if (ctx_.rodod) ctx_.rodod->setEnabled(true);
    // The shared view goes back to all its rows in its own order.
    if (tables::Cursor* c = rows()) {
        // Without this the next user of the area would see only the waybills of this kind, in this
        // list's order.
        c->clearFilter();
        c->setOrder({});
    }
}

bool olderListDelInput(AppContext& ctx, int key)
{
    if (key == 22) {
        ctx.prompter().confirm(kAskTitle, QStringLiteral("복구 하시겠습니까?"));
        return false;
    }
    if (key != 7) return false;
    if (!ctx.prompter().confirm(kAskTitle, QStringLiteral("삭제 하시겠습니까?"))) return false;
    tables::Cursor* c = ctx.data().current();
    // The question comes first, so the operator is asked even when no row can be deleted; the
    // result is then false.
    if (!c || c->eof() || c->bof()) return false;
    try {
        c->deleteRecord();
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        return false;
    }
    return true;
}

}  // namespace waybill

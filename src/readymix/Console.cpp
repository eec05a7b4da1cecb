/*
 * Holds the table work behind a dispatch console: opening the day's plan, waybill and water files
 * and the master tables, then selecting, renumbering and deleting plans, looking up codes and
 * summing the day. The functions share the numbered areas of ctx.data() and the positions kept in
 * ctx.state, above all recpos for the selected plan. consoleLoadSteps has to be carried out first
 * and in its order, since later steps use files and areas that earlier ones prepared. Plans and
 * waybills are fetched through plans() and dayWaybills(), which refresh the cursor and may return
 * null when the area is not open.
 */
#include "readymix/Console.h"

#include "common/Cp949.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "readymix/Queue.h"
#include "shell/LocalTables.h"
#include "shell/ReadymixDayFiles.h"
#include "shipment/DayTotals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace readymix {
namespace {

// Area numbers shared by the load steps and the functions below; changing one moves the opening
// and the uses together.
constexpr int kPlanArea = 10;
constexpr int kWaybillArea = 4;

QString yymmdd(const QDate& day) { return day.toString(QStringLiteral("yyMMdd")); }

// Positioning a table takes in the rows that another handle (an issue) appended meanwhile.
void takeIn(tables::Cursor* c)
{
    // The position is noted, goTop refreshes the table, and the cursor returns to its record. A
    // cursor that stood at the end, or on a record out of range, stays at the top.
    if (!c) return;
    const bool end = c->eof();
    const int at = c->recno();
    c->goTop();
    if (!end && at >= 1 && at <= c->recordCount()) c->go(at);
}

// May return null, and a cursor that was at the end comes back at the top, so callers cannot use
// eof() to learn where it stood before.
tables::Cursor* plans(AppContext& ctx)
{
    tables::Cursor* p = ctx.data().area(kPlanArea);
    takeIn(p);
    return p;
}

tables::Cursor* dayWaybills(AppContext& ctx)
{
    tables::Cursor* w = ctx.data().area(kWaybillArea);
    takeIn(w);
    return w;
}

// The visible records of a cursor in its order, with `fn` reading each.
template <class Fn>
void eachRecord(const tables::Cursor& c, Fn&& fn)
{
    // The walk cannot be stopped from fn, so callers that want the first hit keep a flag or a
    // count. fn has to read from the row it is given, not from the area's cursor.
    for (int r : c.visibleRecords()) c.readRecord(r, [&](const tables::Cursor& row) { fn(r, row); });
}

// A day file opened shared into its area.
void openDayFile(AppContext& ctx, int area, const QString& alias, const QString& name)
{
    // The area is closed first, so loading a second time replaces the table. The file must exist
    // already; the load steps make it beforehand.
    ctx.data().close(area);
    ctx.data().openTable(area, alias, ctx.folder.resolve(name), tables::OpenMode::Shared).goTop();
}

// Finds the first visible record whose trimmed code equals the trimmed search text. A blank code,
// a closed area or a missing code column gives a hit with found false; a missing name column still
// gives a hit, with an empty name.
MasterHit lookup(AppContext& ctx, int area, const char* codeField, const char* nameField, const QString& code)
{
    MasterHit hit;
    tables::Cursor* c = ctx.data().area(area);
    const QString wanted = code.trimmed();
    if (!c || wanted.isEmpty() || c->fieldIndex(QString::fromLatin1(codeField)) < 0) return hit;
    const QString cf = QString::fromLatin1(codeField), nf = QString::fromLatin1(nameField);
    eachRecord(*c, [&](int, const tables::Cursor& r) {
        if (hit.found || r.trimmed(cf) != wanted) return;
        hit.found = true;
        hit.code = r.trimmed(cf);
        hit.name = r.fieldIndex(nf) >= 0 ? r.trimmed(nf) : QString();
    });
    return hit;
}

}  // namespace

// ---- day files

QString waterDayFile(const QDate& day) { return QStringLiteral("WADBF\\WA") + yymmdd(day) + QStringLiteral(".DBF"); }
// The index shares the day's file stem: 5 March 2024 gives WADBF\WA240305.CDX beside
// WADBF\WA240305.DBF.
QString waterDayIndex(const QDate& day) { return QStringLiteral("WADBF\\WA") + yymmdd(day) + QStringLiteral(".CDX"); }

// Creates the day's water file as an empty copy of the template's structure and returns true if it
// did so. An existing file is left alone and gives false, so repeating the load on the same day
// keeps its records. The template itself is made first if a local definition for it is known.
bool makeWaterDayFile(const WorkFolder& folder, const QDate& day)
{
    const QString name = waterDayFile(day);
    if (folder.exists(name)) return false;
    const QString templ = QString::fromLatin1(kWaterTemplate);
    if (const shell::LocalTableDef* def = shell::localTable(templ)) shell::ensureLocalTable(folder, *def);
    auto source = tables::Table::open(folder.resolve(templ), tables::OpenMode::Shared);
    const QString path = folder.resolve(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    tables::copyStructure(*source, path);
    const QString index = QString::fromLatin1(kWaterTemplateIndex);
    if (folder.exists(index)) {
        const QString to = folder.resolve(waterDayIndex(day));
        // QFile::copy refuses to overwrite, so an index left from before has to go first.
        QFile::remove(to);
        if (!QFile::copy(folder.resolve(index), to))
            throw tables::Error(QStringLiteral("%1 을 만들 수 없습니다.").arg(waterDayIndex(day)), tables::errors::File);
    }
    return true;
}

// Opens a master table shared and at its top. A missing file raises an error instead of being
// created. The area is closed before fields are added, because the file's structure may be changed
// at that point, and the table is opened after that.
void openMaster(AppContext& ctx, int area, const QString& alias, const QString& name)
{
    ctx.data().close(area);
    if (!ctx.folder.exists(name))
        throw tables::Error(QStringLiteral("%1 파일이 없습니다.").arg(name), tables::errors::File);
    // Fields that came later join a table of an older installation, keeping its values.
    if (const shell::LocalTableDef* def = shell::localTable(name)) shell::addMissingFields(ctx.folder, *def);
    ctx.data().openTable(area, alias, ctx.folder.resolve(name), tables::OpenMode::Shared).goTop();
}

// Returns captions with actions and runs none of them; the caller carries them out in order. Each
// action holds ctx by reference, so the context must outlive the list, while the day is copied.
QList<LoadStep> consoleLoadSteps(AppContext& ctx, const QDate& day)
{
    auto master = [&ctx](int area, const char* alias, const char* name) {
        return [&ctx, area, alias, name] { openMaster(ctx, area, QString::fromUtf8(alias), QString::fromUtf8(name)); };
    };
    QList<LoadStep> steps;
    steps.append({QStringLiteral("1호기입력 초기화 작업중"), master(1, "ch_ip1", "MADBF\\CH_IP1.DBF")});
    steps.append({QStringLiteral("2호기입력 초기화 작업중"), master(2, "ch_ip2", "MADBF\\CH_IP2.DBF")});
    // Makes the plan and waybill files and records their names in the state; the next steps open
    // those files.
    steps.append({QStringLiteral("예정 자료 초기화 작업중"), [&ctx, day] {
                      ProgramState& s = ctx.state;
                      s.lcymd = yymmdd(day);
                      s.lcyjfname = shell::planDayFile(day);
                      s.lcsjfname = shell::waybillDayFile(day);
                      shell::makeReadymixDayFiles(ctx.folder, day);
                  }});
    // setStatusOrder keeps the current record, so the extra goTop is needed to reach the first
    // plan in the new order.
    steps.append({QStringLiteral("금일 예정 자료 초기화 작업중"), [&ctx, day] {
                      openDayFile(ctx, kPlanArea, QStringLiteral("chul_yejung"), shell::planDayFile(day));
                      setStatusOrder(ctx);
                      plans(ctx)->goTop();
                  }});
    steps.append({QStringLiteral("금일 송장 자료 초기화 작업중"), [&ctx, day] {
                      openDayFile(ctx, kWaybillArea, QStringLiteral("chul_song"), shell::waybillDayFile(day));
                  }});
    // The return value is ignored: a file that already exists is as good as a new one here.
    steps.append({QStringLiteral("물차 자료 초기화 작업중"), [&ctx, day] { makeWaterDayFile(ctx.folder, day); }});
    steps.append({QStringLiteral("금일 물차 자료 초기화 작업중"), [&ctx, day] {
                      openDayFile(ctx, 19, QStringLiteral("chul_wator"), waterDayFile(day));
                  }});
    steps.append({QStringLiteral("차량 자료 초기화 작업중"), master(5, "im_car", "MADBF\\CARNO.DBF")});
    steps.append({QStringLiteral("규격 자료 초기화 작업중"), master(6, "im_baehap", "MADBF\\BAEHAP.DBF")});
    steps.append({QStringLiteral("거래처 자료 초기화 작업중"), master(7, "im_ger", "MADBF\\GER.DBF")});
    steps.append({QStringLiteral("현장 자료 초기화 작업중"), master(8, "im_hyun", "MADBF\\HYUN.DBF")});
    steps.append({QStringLiteral("기초 자료 초기화 작업중"), master(9, "hoching", "MADBF\\HOCHING.DBF")});
    steps.append({QStringLiteral("골재 자료 초기화 작업중"), master(11, "gol", "MADBF\\GOLJAE.DBF")});
    steps.append({QStringLiteral("시멘트 자료 초기화 작업중"), master(12, "siment", "MADBF\\SIMENT.DBF")});
    steps.append({QStringLiteral("1호기 송장인쇄 자료 초기화 작업중"), master(14, "song_prt", "SODBF\\SONG_PRT.DBF")});
    steps.append({QStringLiteral("2호기 송장인쇄 자료 초기화 작업중"), master(17, "song2_prt", "SODBF\\SONG2_PRT.DBF")});
    steps.append({QStringLiteral("임의 송장인쇄 자료 초기화 작업중"), master(18, "song3_prt", "SODBF\\SONG3_PRT.DBF")});
    // Runs last because it reads area 5, opened by an earlier step. car_recno stays 1 if the car
    // table is empty, and the plan area ends up selected.
    steps.append({QStringLiteral("레미콘 출하관리 시스템"), [&ctx] {
                      shell::renewWorkingCopy(ctx.folder);
                      ProgramState& s = ctx.state;
                      s.car_recno = 1;
                      ctx.dialogs.ger_recno = ctx.dialogs.hyu_recno = 1;
                      if (tables::Cursor* cars = ctx.data().area(5)) {
                          cars->goTop();
                          if (!cars->eof()) s.car_recno = cars->recno();
                      }
                      ctx.data().select(kPlanArea);
                  }});
    return steps;
}

// ---- plan grid

void setStatusOrder(AppContext& ctx)
{
    // Sets the CHK order without losing the current record. At the end of the table there is no
    // record to return to, which the 0 stands for.
    if (auto* t = ctx.data().table(kPlanArea)) {
        const int at = t->eof() ? 0 : t->recno();
        t->setOrder(QStringLiteral("CHK"));
        if (at > 0) t->go(at);
    }
}

// Caps a load at 6.00, written as 600 with two decimals: 7.25 left gives 6.00, while 4.5 gives
// 4.50.
Decimal proposedLoad(const Decimal& jan)
{
    const Decimal six(600, 2);
    return jan >= six ? six : jan.rounded(2);
}

bool hasShipments(const tables::Cursor& plan) { return plan.number(u"ch") > Decimal(); }

// Gathers the display values of the record the cursor stands on. The load comes from ye less ch,
// not from the stored jan: 20 less 15.5 proposes 4.50.
PlanRow planRowOf(const tables::Cursor& plan)
{
    PlanRow row;
    row.code = plan.integer(u"code");
    row.bcode = plan.trimmed(u"bcode");
    row.bhap = plan.trimmed(u"bhap");
    row.site = plan.trimmed(u"saho") + plan.trimmed(u"hyun");
    row.load = proposedLoad(plan.number(u"ye") - plan.number(u"ch"));
    return row;
}

// Makes the plan under the cursor the selected one and returns its display row. The record number
// goes into recpos first, so that the cursor can return to it after the order is set. Selecting
// also writes to the table, because jan is renewed. With no plan under the cursor an empty row
// comes back and recpos keeps its value.
PlanRow selectPlan(AppContext& ctx)
{
    ProgramState& s = ctx.state;
    s.입력수정 = 0;
    tables::Cursor* p = plans(ctx);
    if (!p || p->eof()) return {};
    ctx.data().select(kPlanArea);
    s.recpos = p->recno();
    setStatusOrder(ctx);
    p->go(s.recpos);
    s.yyecode = p->integer(u"code");
    // jan holds the whole remainder, without the cap that proposedLoad puts on the returned load.
    p->replace(u"jan", QVariant::fromValue((p->number(u"ye") - p->number(u"ch")).rounded(2)));
    s.grid3_rec = p->recno();
    return planRowOf(*p);
}

// Moves the plan cursor to the first undeleted record with this code. Code 0 counts as no plan. On
// failure the cursor is left where plans() put it.
bool findPlan(AppContext& ctx, int code)
{
    tables::Cursor* p = plans(ctx);
    if (!p || code == 0) return false;
    int found = 0;
    // From the top of the file, in record order.
    for (int r = 1; r <= p->recordCount() && found == 0; ++r)
        p->readRecord(r, [&](const tables::Cursor& c) {
            if (!c.isDeleted() && c.integer(u"code") == code) found = r;
        });
    if (found == 0) return false;
    p->go(found);
    return true;
}

// Right-aligns the number in three places: "5" becomes two blanks and 5. Blank input stays empty
// instead of turning into 0, and a longer number is not cut.
QString intervalText(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    return QString::number(Decimal::leading(t).toInt()).rightJustified(3, u' ');
}

QString clientSummary(const tables::Cursor& plan)
{
    return plan.trimmed(u"saho") + QStringLiteral("-") + plan.trimmed(u"s_ger") + QStringLiteral("(") +
           plan.trimmed(u"scode") + QStringLiteral("  Tel :") + plan.trimmed(u"s_tel") + QStringLiteral(")");
}

MasterHit findClient(AppContext& ctx, const QString& code) { return lookup(ctx, 7, "d11_code", "d11_cname", code); }
MasterHit findSite(AppContext& ctx, const QString& code) { return lookup(ctx, 8, "d16_code", "d16_cname", code); }

// Looks up a mix and rebuilds its type name from three fields, so 25, 240 and 120 give 25-240-120.
// The new name is also written back to the table.
MasterHit findMix(AppContext& ctx, const QString& code)
{
    MasterHit hit = lookup(ctx, 6, "d14_code", "type", code);
    if (!hit.found) return hit;
    tables::Cursor* mixes = ctx.data().area(6);
    // lookup does not position the area for the caller, and replace writes to the current record,
    // so the row has to be located first. If that fails, the stored type is returned.
    if (!mixes->locate([&](const tables::Cursor& r) { return r.trimmed(u"d14_code") == hit.code; })) return hit;
    hit.name = mixes->trimmed(u"bgmax") + QStringLiteral("-") + mixes->trimmed(u"bhcgd") + QStringLiteral("-") +
               mixes->trimmed(u"bslmp");
    mixes->replace(u"type", hit.name);
    return hit;
}

// ---- totals

bool tot_yejung(AppContext& ctx, ConsoleTotals& shown)
{
    // The sums are gathered in a local t and copied to shown at the very end, so a failed query
    // leaves the totals on display untouched.
    ProgramState& s = ctx.state;
    ConsoleTotals t;
    if (tables::Cursor* w = dayWaybills(ctx)) {
        const int chek = w->field(u"chek"), bno = w->field(u"bno"), lube = w->field(u"lube");
        eachRecord(*w, [&](int, const tables::Cursor& r) {
            if (!shipment::isLive(r.integer(chek))) return;
            // An odd bno counts for unit 1 and the rest for unit 2: 3 goes to unit1, 2 to unit2.
            const int unit = int(Decimal::leading(r.value(bno).toString().trimmed()).toInt());
            (unit % 2 == 1 ? t.unit1 : t.unit2) += r.number(lube);
        });
    }
    // Unit 2's loads stand in the shipment database.
    const QDate day = QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    std::unique_ptr<tables::MemoryCursor> stored;
    const int read = ctx.sql().select(
        s.nhnd1,
        QStringLiteral("select bno, chek, lube from songjang where date = ?d and 법인코드 = ?e and 공장코드 = ?f"),
        {{QStringLiteral("d"), day}, {QStringLiteral("e"), s.V_법인코드.trimmed()}, {QStringLiteral("f"), s.V_공장코드.trimmed()}},
        stored);
    // The local waybills are summed by now, but a partial result would mislead, so nothing is
    // handed over.
    if (read != sql::Done) return false;
    // Takes live rows with an even, positive bno; odd ones are passed over because unit 1 is
    // summed from the day file alone.
    stored->scan([&](tables::Cursor& r) {
        if (shipment::isLive(r.integer(u"chek")) && r.integer(u"bno") % 2 == 0 && r.integer(u"bno") > 0)
            t.unit2 += r.number(u"lube");
    });
    if (tables::Cursor* p = plans(ctx)) {
        // recpos may point past the table, for instance before a plan has been selected. The
        // bottom record then takes its place and becomes the new recpos.
        if (s.recpos > p->recordCount() || s.recpos < 1) {
            p->goBottom();
        } else {
            p->go(s.recpos);
        }
        if (!p->eof()) s.recpos = p->recno();
        const int at = p->eof() ? 0 : p->recno();
        eachRecord(*p, [&](int, const tables::Cursor& r) {
            t.ye += r.number(u"ye");
            // rest first collects the shipped quantity and is turned into the remainder after the
            // walk: ye 50 and ch 32.5 leave 17.5.
            t.rest += r.number(u"ch");
            t.nuge += r.integer(u"nuge");
        });
        t.rest = t.ye - t.rest;
        if (at > 0) p->go(at);
    }
    // Rounding is done once on the finished sums, so errors from single rows do not add up.
    t.ye = t.ye.rounded(2);
    t.rest = t.rest.rounded(2);
    t.unit1 = t.unit1.rounded(2);
    t.unit2 = t.unit2.rounded(2);
    shown = t;
    return true;
}

// ---- input rows

CarLookup carLookup(AppContext& ctx, const QString& typed)
{
    // Matches the typed text against the end of each car number. Exactly four characters with one
    // match fill the row, and four with no match are kept as typed. Anything else goes to the pick
    // form, so "12" does so even if a single car ends in it.
    const QString t = typed.trimmed();
    CarLookup out;
    out.cno = t;
    tables::Cursor* cars = ctx.data().area(5);
    int count = 0;
    QString cno, name;
    // Blank input is kept out because every number ends with an empty string.
    if (cars && !t.isEmpty())
        eachRecord(*cars, [&](int, const tables::Cursor& r) {
            if (!r.trimmed(u"cno").endsWith(t)) return;
            if (++count == 1) {
                cno = r.text(u"cno");
                name = r.trimmed(u"name");
            }
        });
    if (t.isEmpty() || count >= 2 || t.size() != 4) return out;  // the pick form
    if (count == 0) {
        out.kind = CarLookup::Typed;
        return out;
    }
    out.kind = CarLookup::Fill;
    out.cno = cno;
    out.name = name;
    return out;
}

// Searches the products for a bhcgd of "1:" plus the digit, so 3 looks for "1:3". One match with a
// digit from 1 to 5 is taken without the pick form.
MortarLookup mortarLookup(AppContext& ctx, const QString& digit)
{
    MortarLookup out;
    out.search = digit;
    tables::Cursor* products = ctx.data().area(6);
    const QString wanted = QStringLiteral("1:") + digit.trimmed();
    int count = 0;
    if (products && products->fieldIndex(u"bhcgd") >= 0)
        eachRecord(*products, [&](int, const tables::Cursor& r) {
            if (r.trimmed(u"bhcgd") != wanted) return;
            if (++count == 1) {
                out.bcode = r.trimmed(u"d14_code");
                out.type = r.trimmed(u"type");
            }
        });
    const int d = int(Decimal::leading(digit).toInt());
    if (count == 1 && d >= 1 && d <= 5) {
        out.pick = false;
        return out;
    }
    // With several matches the search text becomes the first one's code, which must be copied
    // before bcode is cleared. With no match, or a digit outside 1 to 5 and one match, it stays
    // the typed digit.
    if (count >= 2) out.search = out.bcode;
    out.bcode.clear();
    out.type.clear();
    return out;
}

// ---- buttons

QString deleteQuestion(int code)
{
    // The number is padded to two places, so 5 appears with a leading blank.
    return QStringLiteral("예정(") + QString::number(code).rightJustified(2, u' ') +
           QStringLiteral(")을 삭제합니까?\n\n예정 번호를 필히 확인하세요.");
}

// Deletes a plan together with the day's waybills that carry its code. The code is read first,
// since it is the link between the two tables. Afterwards the waybill cursor returns to its old
// record and the plan cursor goes to the top. A record number out of range does nothing.
void deletePlan(AppContext& ctx, int recno)
{
    tables::Cursor* p = plans(ctx);
    if (!p || recno < 1 || recno > p->recordCount()) return;
    p->go(recno);
    const int code = p->integer(u"code");
    if (tables::Cursor* w = dayWaybills(ctx)) {
        const int at = w->eof() ? 0 : w->recno();
        for (int r = 1; r <= w->recordCount(); ++r) {
            bool mine = false;
            w->readRecord(r, [&](const tables::Cursor& c) { mine = !c.isDeleted() && c.integer(u"code") == code; });
            if (!mine) continue;
            // deleteRecord works on the current record, and readRecord above does not count as
            // moving there.
            w->go(r);
            w->deleteRecord();
        }
        if (at > 0 && at <= w->recordCount()) w->go(at);
        else w->goTop();
    }
    p->go(recno);
    p->deleteRecord();
    p->goTop();
}

bool setPlanStatus(AppContext& ctx, int code, int status)
{
    // Finds the first visible plan with the code, then moves onto it, because replace writes to
    // the current record. Returns false and writes nothing if the code is absent.
    tables::Cursor* p = plans(ctx);
    if (!p) return false;
    setStatusOrder(ctx);
    int found = 0;
    eachRecord(*p, [&](int r, const tables::Cursor& c) {
        if (found == 0 && c.integer(u"code") == code) found = r;
    });
    if (found == 0) return false;
    p->go(found);
    p->replace(u"chk", status);
    return true;
}

// Returns an empty string if the plan may take the new code, otherwise the text of the refusal.
// The order of the tests decides which text appears: a shipped plan asked to take a number in use
// gets kBadPlanNumber, not kHasShipments.
QString renumberRefusal(AppContext& ctx, int recno, int code)
{
    tables::Cursor* p = plans(ctx);
    if (!p || recno < 1 || recno > p->recordCount()) return kBadPlanNumber;
    int old = 0;
    bool shipped = false;
    p->readRecord(recno, [&](const tables::Cursor& c) {
        old = c.integer(u"code");
        shipped = hasShipments(c);
    });
    // Keeping the same number is allowed even for a plan that has shipments or queued orders, so
    // this test comes before those.
    if (code == old) return {};
    if (code <= 0) return kBadPlanNumber;
    bool taken = false;
    eachRecord(*p, [&](int r, const tables::Cursor& c) { taken = taken || (r != recno && c.integer(u"code") == code); });
    if (taken) return kBadPlanNumber;
    if (shipped) return kHasShipments;
    // Queue entries refer to a plan by its code, so renumbering would cut them off from it. A
    // queue that is not open is passed over.
    for (int unit : {1, 2}) {
        tables::Cursor* q = queueOf(ctx, unit);
        if (!q) continue;
        for (int r = 1; r <= q->recordCount(); ++r) {
            bool carries = false;
            q->readRecord(r, [&](const tables::Cursor& c) { carries = c.integer(u"code") == old; });
            if (carries) return kPlanHasOrders;
        }
    }
    return {};
}

QString renumberPlan(AppContext& ctx, int recno, int code)
{
    const QString refusal = renumberRefusal(ctx, recno, code);
    if (!refusal.isEmpty()) return refusal;
    // No null test is needed: without a plan table the refusal above has already returned. yyecode
    // follows the new number so that the selection still fits.
    tables::Cursor* p = plans(ctx);
    p->go(recno);
    p->replace(u"code", code);
    ctx.state.yyecode = code;
    return {};
}

void adHocCopy(AppContext& ctx, int code)
{
    // Fills record 1 of area 18 from the plan's waybill with the highest cono. The two flags are
    // set before anything else, so they change even if no waybill is found.
    ProgramState& s = ctx.state;
    s.임의발행 = 1;
    s.수정발행 = 0;
    tables::Cursor* buffer = ctx.data().area(18);
    if (!buffer) return;
    if (buffer->recordCount() == 0) buffer->appendBlank();
    buffer->go(1);
    // Clearing first keeps values of an earlier copy out of fields the waybill lacks, and leaves a
    // blank record if the plan has no waybill.
    for (int f = 0; f < buffer->fieldCount(); ++f) buffer->replace(f, tables::blankValue(buffer->structure()[f]));
    tables::Cursor* w = dayWaybills(ctx);
    if (!w) return;
    // Starting at -1 lets a cono of 0 qualify. On equal numbers the earlier record stays, since a
    // later one must be greater.
    int best = 0, top = -1;
    for (int r = 1; r <= w->recordCount(); ++r)
        w->readRecord(r, [&](const tables::Cursor& c) {
            if (c.isDeleted() || c.integer(u"code") != code) return;
            if (c.integer(u"cono") > top) {
                top = c.integer(u"cono");
                best = r;
            }
        });
    if (best == 0) return;
    w->readRecord(best, [&](const tables::Cursor& c) {
        for (int f = 0; f < c.fieldCount(); ++f) {
            // Fields are matched by name, so the two tables may differ in order or extent; a field
            // the buffer lacks is skipped.
            const int to = buffer->fieldIndex(c.structure()[f].name);
            if (to >= 0) buffer->replace(to, c.value(f));
        }
    });
}

}  // namespace readymix

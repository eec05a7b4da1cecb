/*
 * Keeps the day's waybills and plans in two local tables, areas 4 and 10, beside the songjang
 * table in the database. Issuing picks or creates a plan, numbers and appends the waybill, then
 * writes the plan's new totals; reversals and status changes find the waybill by its key, change
 * it and have the plan recounted. The operations that write both files lock both for their whole
 * length. Table errors are caught and come back to the caller as an outcome with a message.
 */
#include "waybill/DayFileIssue.h"

#include "context/MainScreen.h"
#include "masterdata/CarNumber.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "shipment/PlanRecompute.h"
#include "shipment/PlanRecord.h"
#include "waybill/OlderWaybillList.h"
#include "waybill/WaybillKey.h"

namespace waybill {
namespace {

// Status 1 is what the reversals below write; a waybill with it or with 5 does not count as a
// duplicate of a new load.
bool live(int chek) { return chek != 1 && chek != 5; }

QVariantMap recordValues(const tables::Cursor& c)
{
    QVariantMap m;
    const tables::Structure& st = c.structure();
    // Names are lowered because the map is case-sensitive and the callers look fields up in lower
    // case, such as bcode and nuge.
    for (int i = 0; i < st.size(); ++i) m.insert(st[i].name.toLower(), c.value(i));
    return m;
}

}  // namespace

// Whether the file was already locked is noted before locking. Only the scope that took the lock
// gives it up, so a nested scope does not end the lock of its caller, which unlockAll would
// otherwise do.
FileLockScope::FileLockScope(tables::Table& t) : t_(t), own_(!t.isFileLocked()) { t_.lockFile(); }

FileLockScope::~FileLockScope()
{
    if (own_) t_.unlockAll();
}

bool keepsDayFiles(const AppContext& ctx)
{
    return ctx.data().table(4) != nullptr && ctx.data().table(10) != nullptr;
}

// Reads everything it needs and builds the complete row before the first write, so a duplicate, a
// missing product or a read error leaves both files as they were.
DayFileOutcome storeInDayFiles(AppContext& ctx, tables::Table& waybills, tables::Table& plans, const QueueLoad& q,
                               const Vehicle& car, const tables::Cursor* hoching, const DayFileInput& in,
                               const ProductReader& product)
{
    DayFileOutcome out;
    const ProgramState& s = ctx.state;
    try {
        // The locks come before any reading because new numbers are the highest on file plus one;
        // two stations reading at once would pick the same. Waybills are locked before plans
        // throughout, so that two holders cannot wait for each other.
        FileLockScope waybillLock(waybills);
        FileLockScope planLock(plans);

        // The day's waybills, every status and every row on file.
        struct Stored {
            QString cno, time;
            int chek = 0, nuge1 = 0;
            Decimal lube;
        };
        std::vector<Stored> ofPlan;
        int highestCono = 0, sameBcode = 0;
        const int count = waybills.recordCount();
        const int wanted = in.code;
        QString bcode;
        // The plan: the one with the number, or a new one numbered after the highest.
        int planRecno = 0, highestCode = 0;
        // The entity's plans; a plan with no entity (the day file's blank plan) is the station's.
        for (int r = 1; r <= plans.recordCount(); ++r)
            plans.readRecord(r, [&](const tables::Cursor& p) {
                if (p.isDeleted()) return;
                const QString owner = p.trimmed(u"법인코드");
                if (!owner.isEmpty() && owner != in.법인코드) return;
                const int c = p.integer(u"code");
                highestCode = std::max(highestCode, c);
                // When several plans carry the wanted number, the first one on file is used.
                if (wanted > 0 && c == wanted && planRecno == 0) planRecno = r;
            });
        tables::MemoryCursor counted(plans.structure());
        QVariantMap planValues;
        if (planRecno > 0) {
            plans.readRecord(planRecno, [&](const tables::Cursor& p) { planValues = recordValues(p); });
            out.code = wanted;
        } else {
            // Also reached when the wanted number is not on file; the new plan then takes the next
            // number and not the wanted one. With plans 1, 2 and 5 it becomes 6, and with none it
            // is 1. Its planned amount is this first load.
            out.planCreated = true;
            out.code = highestCode + 1;
            planValues = QVariantMap{{QStringLiteral("code"), out.code},        {QStringLiteral("법인코드"), in.법인코드},
                                     {QStringLiteral("공장코드"), in.공장코드}, {QStringLiteral("scode"), q.scode},
                                     {QStringLiteral("saho"), q.saho},          {QStringLiteral("hcode"), q.hcode},
                                     {QStringLiteral("hyun"), q.hyun},          {QStringLiteral("bcode"), q.bcode},
                                     {QStringLiteral("bhap"), q.type},          {QStringLiteral("hon"), in.hon},
                                     {QStringLiteral("date"), in.date},         {QStringLiteral("ye"), QVariant::fromValue(in.load)},
                                     {QStringLiteral("ch"), QVariant::fromValue(Decimal(0, 2))},
                                     {QStringLiteral("nuge"), 0}};
        }
        // The product comes from the plan, not from the queue entry, when the plan already exists.
        // It has to be known before the scan below, which counts waybills of the same product.
        bcode = planValues.value(QStringLiteral("bcode")).toString().trimmed();

        for (int r = 1; r <= count; ++r)
            waybills.readRecord(r, [&](const tables::Cursor& w) {
                // Deleted rows are included here, so the number of a deleted waybill that is still
                // on file is not given out again. They also count for the product; only the plan's
                // own list leaves them out.
                highestCono = std::max(highestCono, w.integer(u"cono"));
                if (w.trimmed(u"bcode") == bcode) ++sameBcode;
                // A plan about to be created has no earlier waybills, even if rows on file carry
                // its number.
                if (w.isDeleted() || planRecno == 0 || w.integer(u"code") != out.code) return;
                ofPlan.push_back({w.text(u"cno"), w.trimmed(u"time"), w.integer(u"chek"), w.integer(u"nuge1"),
                                  w.number(u"lube")});
            });
        for (const Stored& w : ofPlan)
            if (live(w.chek) && masterdata::sameCarNumber(w.cno, in.cno) && w.time == in.time) {
                out.duplicate = true;
                return out;
            }

        // The plan as it stands once this load is counted.
        int trips = 1;
        Decimal shipped = in.load, planned = in.load;
        if (planRecno > 0)
            plans.readRecord(planRecno, [&](const tables::Cursor& p) {
                trips = p.integer(u"nuge") + 1;
                shipped = (p.number(u"ch") + in.load).rounded(2);
                planned = p.number(u"ye");
            });
        // For a plan with 2 trips, 20.00 shipped and 60.00 planned, a load of 10.00 gives 3 trips,
        // 30.00 shipped and 30.00 left. A new plan starts at 1 trip with nothing left.
        planValues[QStringLiteral("nuge")] = trips;
        planValues[QStringLiteral("ch")] = QVariant::fromValue(shipped);
        planValues[QStringLiteral("jan")] = QVariant::fromValue((planned - shipped).rounded(2));
        planValues[QStringLiteral("f_time")] = in.time;
        planValues[QStringLiteral("f_carno")] = in.cno;
        // A one-row copy of the plan with this load counted in, so the waybill is built from the
        // new totals while the plan file still holds the old ones.
        counted.appendRecord(planValues);

        if (!product(bcode, out.product, out.error)) return out;

        UnitOneValues& v = out.values;
        fillUnitOneValues(v, s, in.date, in.time, in.load, trips, in.법인코드, ofPlan);
        v.cono = highestCono + 1;
        counted.goTop();
        out.row = unitOneWaybill(v, q, counted, car, *out.product, hoching);
        out.row[QStringLiteral("공장코드")] = in.공장코드;
        out.sameBcode = sameBcode + 1;

        // The append first; the plan follows only when it went through.
        waybills.appendRecord(out.row);
        const int appended = waybills.recno();
        try {
            if (planRecno > 0) {
                plans.go(planRecno);
                // Only the running figures are written to an existing plan; its other fields stay,
                // and a figure the table has no column for is skipped.
                for (const char* f : {"nuge", "ch", "jan", "f_time", "f_carno"})
                    if (plans.fieldIndex(QString::fromLatin1(f)) >= 0)
                        plans.replace(QString::fromLatin1(f), planValues.value(QString::fromLatin1(f)));
            } else {
                plans.appendRecord(planValues);
            }
        } catch (const tables::Error&) {
            // The two files share no transaction, so the appended waybill is taken back by hand
            // when the plan cannot be written. The error then goes on to the outer handler, which
            // reports the load as not stored.
            waybills.go(appended);
            if (!waybills.eof()) waybills.deleteRecord();
            throw;
        }
        out.stored = true;
    } catch (const tables::Error& e) {
        out.stored = false;
        out.error = e.message();
    }
    return out;
}

// Builds the key from the program state, so it has to be called while the state still holds the
// issue's date and product kind. Unit 2 takes its entity and plant from its own fields; other
// units use plant 001.
WaybillRowKey issuedWaybillKey(const ProgramState& s, int unit, int code, int cono)
{
    WaybillRowKey k;
    // Text in another form gives an invalid date, and the key then matches no properly dated
    // waybill.
    k.date = QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    k.code = code;
    k.cono = cono;
    k.hon = shipment::kindOf(s.jepum_jong);
    k.법인코드 = (unit == 2 ? s.V_법인코드 : s._법인코드).trimmed();
    k.공장코드 = unit == 2 ? s.V_공장코드.trimmed() : QStringLiteral("001");
    return k;
}

DayReversalResult reverseStoredWaybill(AppContext& ctx, const WaybillRowKey& key)
{
    DayReversalResult res;
    sql::Connection* db = ctx.sql().connection(ctx.state.nhnd1);
    if (!db) {
        res.error = ctx.sql().lastError(ctx.state.nhnd1);
        return res;
    }
    bool found = false;
    // The status and the plan's recount belong to one transaction, so the totals cannot go on
    // counting a waybill that is marked deleted.
    const int outcome = sql::withWriteTransaction(*db, [&]() -> int {
        QVariantMap v = waybillKeyValues(key);
        v.insert(QStringLiteral("word"), kWordDeleted);
        if (db->execute(QStringLiteral("update songjang set chek = 1, chek_cont = ?word") + kWaybillKeyCondition, v) !=
            sql::Done)
            return sql::Failed;
        found = db->rowsAffected() > 0;
        // No matching row is not a database error: the transaction ends normally and found, kept
        // outside the lambda, turns the result into NotFound.
        if (!found) return sql::Done;
        return shipment::Yejung_Apply(*db, key.date, key.code, key.hon, ownerOf(key));
    });
    if (outcome != sql::Done) {
        res.error = db->lastError();
        return res;
    }
    res.status = found ? DayReversal::Reversed : DayReversal::NotFound;
    return res;
}

DayReversalResult reverseDayFileWaybill(AppContext& ctx, const WaybillRowKey& key)
{
    DayReversalResult res;
    tables::Table* waybills = ctx.data().table(4);
    tables::Table* plans = ctx.data().table(10);
    if (!waybills || !plans) {
        res.error = QStringLiteral("작업 영역 4, 10 (일일 송장, 예정 파일) 이 열려 있지 않습니다.");
        return res;
    }
    try {
        FileLockScope waybillLock(*waybills);
        FileLockScope planLock(*plans);
        std::vector<int> matches;
        for (int r = 1; r <= waybills->recordCount(); ++r)
            waybills->readRecord(r, [&](const tables::Cursor& w) {
                if (w.isDeleted()) return;
                // Row texts are trimmed but the key's are not, so the key must arrive trimmed, as
                // issuedWaybillKey delivers it. All key parts are compared because the number
                // alone can repeat between plans or owners.
                if (w.integer(u"code") == key.code && w.integer(u"cono") == key.cono &&
                    w.integer(u"hon") == key.hon && w.date(u"date") == key.date &&
                    w.trimmed(u"법인코드") == key.법인코드 && w.trimmed(u"공장코드") == key.공장코드)
                    matches.push_back(r);
            });
        if (matches.empty()) {
            res.status = DayReversal::NotFound;
            return res;
        }
        // The load is handed back to the caller; with several matches it is that of the first.
        waybills->readRecord(matches.front(), [&](const tables::Cursor& w) { res.lube = w.number(u"lube"); });
        for (int r : matches) {
            waybills->go(r);
            // The status is set as well as the deletion mark, so the row also reads as deleted
            // where marked rows are still shown.
            waybills->replace(u"chek", 1);
            waybills->replace(u"chek_cont", kWordDeleted);
            waybills->deleteRecord();
        }
        // Comes after the rows are marked, because the recount works from the waybill file as it
        // stands. When it returns false the waybill is reversed all the same and the result says
        // the plan is missing.
        res.status = recomputeDayPlan(*waybills, *plans, key.code) ? DayReversal::Reversed : DayReversal::PlanMissing;
    } catch (const tables::Error& e) {
        res.status = DayReversal::Failed;
        res.error = e.message();
    }
    return res;
}

// Returns the number of rows written, 0 when the key is not on file, and -1 when the file is
// closed or an error occurs. It writes the given fields as they are, without a status check or a
// recount of the plan.
int storeDayWaybill(AppContext& ctx, const WaybillRowKey& key, const QList<std::pair<QString, QVariant>>& values,
                    QString* error)
{
    tables::Table* w = ctx.data().table(4);
    if (!w) {
        if (error) *error = QStringLiteral("금일 송장 자료가 열려 있지 않습니다.");
        return -1;
    }
    int changed = 0;
    try {
        // 0 means the pointer stood at the end and is not put back. Otherwise it returns to its
        // row, since other code shares area 4.
        const int at = w->eof() ? 0 : w->recno();
        w->goTop();  // positioning takes in rows another handle appended
        for (int r = 1; r <= w->recordCount(); ++r) {
            bool mine = false;
            w->readRecord(r, [&](const tables::Cursor& c) { mine = !c.isDeleted() && waybillKeyOf(c) == key; });
            if (!mine) continue;
            w->go(r);
            for (const auto& [field, value] : values) w->replace(field, value);
            ++changed;
        }
        if (at > 0) w->go(at);
    } catch (const tables::Error& e) {
        if (error) *error = e.message();
        return -1;
    }
    return changed;
}

// Works in the order find, judge, check the plans, write, recount. Each refusal leaves before the
// first write and puts the waybill pointer back.
WaybillChange changeDayWaybill(AppContext& ctx, const WaybillRowKey& key, WaybillAction action,
                               const WaybillValues& values, const QString* remark, const QList<int>& otherPlans)
{
    WaybillChange out;
    tables::Table* w = ctx.data().table(4);
    tables::Table* p = ctx.data().table(10);
    if (!w || !p) {
        out.message = QStringLiteral("금일 송장 자료가 열려 있지 않습니다.");
        return out;
    }
    QList<int> plans{key.code};
    // A plan named twice is recounted once, and the waybill's own plan always comes first.
    for (int c : otherPlans)
        if (!plans.contains(c)) plans.append(c);
    bool recomputed = false;
    try {
        FileLockScope waybillLock(*w);
        FileLockScope planLock(*p);
        const int at = w->eof() ? 0 : w->recno();
        w->goTop();  // positioning takes in rows another handle appended
        std::vector<int> rows;
        QString word;
        for (int r = 1; r <= w->recordCount(); ++r)
            w->readRecord(r, [&](const tables::Cursor& c) {
                if (c.isDeleted() || !(waybillKeyOf(c) == key)) return;
                // The first matching row supplies the status that is judged; the change is then
                // written to every match.
                if (rows.empty()) {
                    out.storedChek = c.integer(u"chek");
                    word = c.text(u"chek_cont");
                }
                rows.push_back(r);
            });
        auto back = [&] {
            if (at > 0) w->go(at);
        };
        if (rows.empty()) {
            back();
            out.outcome = WaybillChange::NotFound;
            out.message = kWaybillGone;
            return out;
        }
        const StatusRule rule = statusRule(action, out.storedChek, word);
        if (rule.kind == StatusRule::Refuse) {
            back();
            out.outcome = WaybillChange::Refused;
            out.message = rule.refusal;
            return out;
        }
        // Every plan counted afresh must be there before anything is written.
        if (rule.recompute)
            for (int plan : plans) {
                bool found = false;
                for (int r = 1; r <= p->recordCount() && !found; ++r)
                    p->readRecord(r, [&](const tables::Cursor& c) { found = !c.isDeleted() && c.integer(u"code") == plan; });
                if (!found) {
                    back();
                    out.outcome = WaybillChange::Failed;
                    out.message = QStringLiteral("예정 %1 번이 금일 예정 자료에 없습니다.").arg(plan);
                    return out;
                }
            }
        if (rule.kind == StatusRule::Write) {
            WaybillValues put = values;
            // A negative chek in the rule means the status stays. Status and remark are appended
            // after the caller's values and so win if those name the same field.
            if (rule.chek >= 0) put.append({{QStringLiteral("chek"), rule.chek}, {QStringLiteral("chek_cont"), rule.word}});
            if (remark) put.append({QStringLiteral("remk"), *remark});
            for (int r : rows) {
                w->go(r);
                for (const auto& [field, value] : put) w->replace(field, value);
            }
        }
        // Depends on the rule alone, so plans can be recounted even when no waybill field was
        // written.
        if (rule.recompute)
            for (int plan : plans) recomputeDayPlan(*w, *p, plan);
        recomputed = rule.recompute;
        out.outcome = rule.kind == StatusRule::Write ? WaybillChange::Done : WaybillChange::Unchanged;
        back();
    } catch (const tables::Error& e) {
        out.outcome = WaybillChange::Failed;
        out.message = e.message();
        return out;
    }
    // Runs after the try block, when the file locks taken there have been released, and only if
    // plans were recounted.
    if (recomputed && ctx.rodod) ctx.rodod->tot_yejung();
    return out;
}

}  // namespace waybill

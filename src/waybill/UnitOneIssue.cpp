/*
 * Issues one waybill for the queue row that ip_pos points at and counts its load on a plan,
 * creating the plan when none is found. Either the day files take both writes, or the body lambda
 * makes them over SQL inside one write transaction that may run more than once. Both ways leave
 * their outcome in the same local variables, so the state, the queue row, the print buffer and the
 * report are handled by common code afterwards. A failure before the store returns Failed or
 * Duplicate; one after it leaves the waybill issued and at most marks the print as failed.
 */
#include "waybill/UnitOneIssue.h"

#include "masterdata/CarNumber.h"
#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"
#include "platform/tables/Table.h"
#include "waybill/DayFileIssue.h"
#include "waybill/PrintRoute.h"
#include "waybill/WaybillRow.h"

#include <QDateTime>

namespace waybill {
namespace {

// A number stored as the table's key holds retries this often with the next one.
constexpr int kKeyRetries = 5;

}  // namespace

// Needs area 1 open and ip_pos and yydate set in the program state; the other areas are fetched as
// they are needed. The order matters: everything is read and checked first, then stored, and only
// then are the state, the queue and the paper touched, so a refused issue leaves the queue row as
// it was.
IssueResult SONG_PRT(AppContext& ctx, const IssueRequest& request)
{
    ProgramState& s = ctx.state;
    IssueResult res;
    // Shows the stop box and hands back a copy of res, so an early exit is a single return
    // statement. It serves only exits where no waybill was stored; later trouble goes through
    // printFailed instead.
    auto fail = [&](const QString& message) {
        res.status = IssueStatus::Failed;
        res.error = message;
        ctx.prompter().tell(QString(), message, prompt::Icon::Stop);
        return res;
    };

    s.panno = QStringLiteral("1");
    // A position below 1 becomes the first row, and the correction stays in the state. The
    // constant pos then keeps every later step on the same queue row, even if ip_pos changes
    // meanwhile.
    if (s.ip_pos < 1) s.ip_pos = 1;
    const int pos = s.ip_pos;
    tables::Cursor* queue = ctx.data().area(1);
    if (!queue) return fail(QStringLiteral("작업 영역 1 (ch_ip1) 이 열려 있지 않습니다."));
    QueueLoad q;
    try {
        queue->go(pos);
        if (queue->eof()) return fail(QStringLiteral("ch_ip1 에 %1 번 자료가 없습니다.").arg(pos));
        q = readQueueRow(*queue);
    } catch (const tables::Error& e) {
        return fail(e.message());
    }

    const bool kindOne = s.jepum_jong == 1;
    const int hon = shipment::kindOf(s.jepum_jong);
    // Kind 1 uses a single space as its site. The same value goes into the collected sum and into
    // hcode of a new plan, so the two must stay alike for later loads to be matched.
    const QString site = kindOne ? QStringLiteral(" ") : s.현장_CODE;
    // Kind 1 takes its load from the queue row, the other kinds from the state. Rounding to two
    // places here keeps the plan totals, the waybill and the print on one figure.
    const Decimal load = (kindOne ? q.s_lube : s.적재루베).rounded(2);
    const QDate day = QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    // A queue time that is empty or still holds a dash is replaced by the current time as HHmm.
    // The value is fixed once, so the duplicate check, the plan and the waybill agree on the
    // minute.
    const QString time =
        q.time.isEmpty() || q.time.contains(u'-') ? ctx.clock().now().toString(QStringLiteral("HHmm")) : q.time;
    const QString cno = masterdata::carNumber(q.cno);
    const QString entity = s._법인코드.trimmed();
    const QString plant = QStringLiteral("001");
    Vehicle car;
    if (tables::Cursor* cars = ctx.data().area(5)) car = findVehicle(*cars, q.cno, q.name, kindOne);
    const tables::Cursor* hoching = ctx.data().area(9);

    const bool dayFiles = keepsDayFiles(ctx);
    // The day files need no connection, so db stays null there. The run, read and keyConflict
    // lambdas dereference it and may therefore be called only from body, which the day file way
    // never enters.
    sql::Connection* db = dayFiles ? nullptr : ctx.sql().connection(s.nhnd1);
    if (!db && !dayFiles) return fail(ctx.sql().lastError(s.nhnd1));

    // The plan meant: the chosen one when it is the station's own, else the queue row's number.
    shipment::PlanKey key{day, hon, q.code, entity, plant};
    // A chosen plan counts as own only when date, kind, entity and plant all match; otherwise the
    // code becomes 0, which means no plan yet. With no chosen plan the queue row's number stands.
    // For example, plan 7 of another entity gives code 0, and its 7 survives only in the mark
    // built further down.
    if (request.plan) {
        const shipment::PlanKey& c = *request.plan;
        const bool own = c.date == day && c.hon == hon && c.법인코드.trimmed() == entity && c.공장코드.trimmed() == plant;
        key.code = own ? c.code : 0;
    }

    QString error;
    bool duplicate = false;
    // The print buffer the issue fills: a row it cannot hold is not stored.
    const tables::Cursor* printBuffer = ctx.data().area(14);
    const tables::Structure printFields = printBuffer ? printBuffer->structure() : tables::Structure{};
    std::unique_ptr<tables::MemoryCursor> plan, product;
    UnitOneValues v;
    QVariantMap row;
    QVariantMap planChange;
    int sameBcode = 0;
    // Adds the date, kind, entity and plant that nearly every statement here names, so callers
    // pass only what is special to theirs.
    auto values = [&](QVariantMap more) {
        more.insert(QStringLiteral("d"), day);
        more.insert(QStringLiteral("k"), hon);
        more.insert(QStringLiteral("e"), entity);
        more.insert(QStringLiteral("f"), plant);
        return more;
    };
    // Copies the error text at once, because a later call on the same connection could replace it.
    // On false, body can simply return.
    auto run = [&](const QString& statement, const QVariantMap& vals) {
        if (db->execute(statement, vals) == sql::Done) return true;
        error = db->lastError();
        return false;
    };
    auto read = [&](const QString& statement, const QVariantMap& vals, std::unique_ptr<tables::MemoryCursor>& out) {
        if (db->select(statement, vals, out) == sql::Done) return true;
        error = db->lastError();
        return false;
    };
    const QString planWhere =
        QStringLiteral("date = ?d and hon = ?k and code = ?code and 법인코드 = ?e and 공장코드 = ?f");
    // The plan with what the issue needs of the day's waybills, in one read that does not
    // grow with the day: each part is answered from an index.
    const QString ofPlan = QStringLiteral("w.date = ?d and w.hon = ?k and w.code = ?code and w.법인코드 = ?e and w.공장코드 = ?f");
    const QString liveW = QStringLiteral("coalesce(w.chek, 0) not in (1, 5)");
    // The parts count different sets of waybills. The car check, live_lube and collected leave out
    // chek 1 and 5, previous_car leaves out only 1, while top_cono and same_bcode take every
    // status and entity. A null chek counts as 0. The previous car is the one on the highest nuge1
    // not above the plan's nuge, so a gap in the numbering does not lose it.
    const QString planRead =
        QStringLiteral("select y.*, "
                       "(select count(*) from songjang w where %1 and w.time = ?t and %2 and ltrim(rtrim(w.cno)) in "
                       "(?c1, ?c2, ?c3, ?c4)) as same_car_time, "
                       "(select coalesce(sum(w.lube), 0) from songjang w where %1 and %2) as live_lube, "
                       "(select max(w.cno) from songjang w where %1 and coalesce(w.chek, 0) <> 1 and w.nuge1 = "
                       "(select max(x.nuge1) from songjang x where x.date = ?d and x.hon = ?k and x.code = ?code and "
                       "x.법인코드 = ?e and x.공장코드 = ?f and coalesce(x.chek, 0) <> 1 and x.nuge1 <= "
                       "(select p.nuge from yejung p where p.date = ?d and p.hon = ?k and p.code = ?code and "
                       "p.법인코드 = ?e and p.공장코드 = ?f))) as previous_car, "
                       "(select max(w.cono) from songjang w where w.date = ?d and w.hon = ?k) as top_cono, "
                       "(select count(*) from songjang w where w.date = ?d and w.hon = ?k and w.bcode = y.bcode) as same_bcode, "
                       "(select coalesce(sum(cast(coalesce(nullif(ltrim(rtrim(w.gol)), ''), '0') as decimal(14, 2))), 0) "
                       "from songjang w where w.date = ?d and w.hon = ?k and w.scode = ?scode and w.hcode = ?site and "
                       "w.bcode = ?bcode and %2) as collected "
                       "from yejung y where %3")
            .arg(ofPlan, liveW, planWhere);
    // The forms a stored car number of the same value may take ("123", "0123").
    QVariantMap readValues{{QStringLiteral("t"), time}, {QStringLiteral("scode"), q.scode},
                           {QStringLiteral("site"), site}, {QStringLiteral("bcode"), q.bcode}};
    {
        // The statement has four placeholders and each must be bound, so a shorter list is filled
        // up with its first form. With "123" and "0123", c1 and c2 take these two and c3 and c4
        // take "123" again, which leaves the result unchanged.
        const QStringList forms = masterdata::sameCarForms(cno);
        for (int i = 0; i < 4; ++i) readValues.insert(QStringLiteral("c%1").arg(i + 1), forms.value(i, forms.value(0)));
    }

    // Looks at the connection's last failure, so it must be asked directly after the failed
    // insert, before another statement runs.
    auto keyConflict = [&] { return db->lastFailure() == sql::Connection::Failure::UniqueKey; };
    // A load on another entity's plan goes to the plan made for it on this day.
    QString foreignMark;
    // Applies only when the chosen plan is not the station's own and has a real number. Entity 20,
    // plant 001 and plan 7 give a mark ending in 20-001-7. The mark is both searched for and
    // written to remk, so its form must not differ between the two.
    if (request.plan && key.code == 0 && request.plan->code > 0) {
        const shipment::PlanKey& c = *request.plan;
        foreignMark = QStringLiteral("타법인예정 %1-%2-%3").arg(c.법인코드.trimmed(), c.공장코드.trimmed()).arg(c.code);
    }
    const int chosenCode = key.code;
    // Does the whole store once: find or create the plan, read the product, insert the waybill.
    // False means either that duplicate is set or that something failed, with the reason in error
    // where there is one. It changes variables outside itself, which the caller resets before each
    // run.
    auto body = [&]() -> bool {
        if (!foreignMark.isEmpty()) {
            std::unique_ptr<tables::MemoryCursor> made;
            if (!read(QStringLiteral("select min(code) as code from yejung where date = ?d and hon = ?k and 법인코드 = ?e "
                                     "and 공장코드 = ?f and remk = ?mark"),
                      values({{QStringLiteral("mark"), foreignMark}}), made))
                return false;
            // Code 0 here skips the update and leads to the creation below. The plan made then
            // carries the mark, so the next load on the same foreign plan finds it instead of
            // making another.
            key.code = made->eof() ? 0 : made->integer(u"code");
        }
        // Count the load on the plan; a plan that is not there is created.
        Decimal collected;
        if (key.code > 0) {
            QVariantMap vals = values(readValues);
            vals.insert(QStringLiteral("code"), key.code);
            if (!read(planRead, vals, plan)) return false;
            if (!plan->eof()) {
                // Tested before the update, so nothing has been written when the same car at the
                // same time is found. No error text is set; the caller tells this case by the
                // flag.
                if (plan->integer(u"same_car_time") > 0) {
                    duplicate = true;
                    return false;
                }
                collected = plan->number(u"collected").rounded(2);
                // SQL evaluates the right-hand sides with the old column values, so jan must
                // repeat ch + load rather than use ch. With ye 30, ch 12 and a load of 6, ch
                // becomes 18 and jan 12.
                QString set = QStringLiteral("nuge = nuge + 1, ch = round(ch + ?load, 2), jan = round(ye - (ch + ?load), 2), "
                                             "f_time = ?t, f_carno = ?c");
                if (request.writePlanGol) set += QStringLiteral(", gol = ?gol");
                // Collected is summed over the waybills already stored, so this load's own amount
                // is added here. The text is bound in any case but is written only when
                // writePlanGol asks for it.
                const QString gol = rightNumber(collected + s.수금금액);
                vals.insert(QStringLiteral("load"), QVariant::fromValue(load));
                vals.insert(QStringLiteral("c"), cno);
                vals.insert(QStringLiteral("gol"), gol);
                if (!run(QStringLiteral("update yejung set %1 where %2").arg(set, planWhere), vals)) return false;
                // The plan as the update left it, without reading it again.
                const Decimal ch = (plan->number(u"ch") + load).rounded(2);
                // Must mirror the update statement field by field. The values go into the plan
                // cursor, from which the waybill is built, and later into the day view, so a
                // column changed in one place has to be changed in the other.
                planChange = {{QStringLiteral("nuge"), plan->integer(u"nuge") + 1},
                              {QStringLiteral("ch"), QVariant::fromValue(ch)},
                              {QStringLiteral("jan"), QVariant::fromValue((plan->number(u"ye") - ch).rounded(2))},
                              {QStringLiteral("f_time"), time},
                              {QStringLiteral("f_carno"), cno}};
                if (request.writePlanGol) planChange.insert(QStringLiteral("gol"), gol);
                for (auto it = planChange.begin(); it != planChange.end(); ++it) plan->replace(it.key(), it.value());
            }
        }
        // Reached when there was no code to look for, leaving plan null, or when the code matched
        // no row.
        if (!plan || plan->eof()) {
            res.planCreated = true;
            std::unique_ptr<tables::MemoryCursor> top;
            if (!read(QStringLiteral("select max(code) as top from yejung where date = ?d and hon = ?k"), values({}), top))
                return false;
            // The highest number is taken over all entities of the date and kind, not just this
            // one, so plan numbers are shared among them.
            const int highest = top->integer(u"top");
            // Both ye and ch start at this load and nuge at 1, so the load is already counted and
            // the update above is not needed for a new plan.
            QVariantMap newPlan{{QStringLiteral("법인코드"), entity},
                                {QStringLiteral("공장코드"), plant},
                                {QStringLiteral("scode"), q.scode},
                                {QStringLiteral("saho"), q.saho},
                                {QStringLiteral("hcode"), site},
                                {QStringLiteral("hyun"), q.hyun},
                                {QStringLiteral("bcode"), q.bcode},
                                {QStringLiteral("bhap"), q.type},
                                {QStringLiteral("hon"), hon},
                                {QStringLiteral("ye"), QVariant::fromValue(load)},
                                {QStringLiteral("ch"), QVariant::fromValue(load)},
                                {QStringLiteral("date"), day},
                                {QStringLiteral("f_time"), time},
                                {QStringLiteral("f_carno"), cno},
                                {QStringLiteral("nuge"), 1}};
            if (!foreignMark.isEmpty()) newPlan.insert(QStringLiteral("remk"), foreignMark);
            bool stored_ = false;
            // Only a number already taken leads to another try; any other failure ends at once.
            // With 7 as the highest, the tries are 8 to 12, and passing the top plan number stops
            // them with its own message.
            for (int attempt = 1; attempt <= kKeyRetries && !stored_; ++attempt) {
                key.code = highest + attempt;
                if (key.code > shipment::kHighestPlanNumber) {
                    error = shipment::kPlanNumbersFull;
                    return false;
                }
                newPlan[QStringLiteral("code")] = key.code;
                QVariantMap vals;
                const QString stmt = insertStatement(QStringLiteral("yejung"), newPlan, vals);
                stored_ = run(stmt, vals);
                if (!stored_ && !keyConflict()) return false;
            }
            if (!stored_) return false;
            QVariantMap vals = values(readValues);
            vals.insert(QStringLiteral("code"), key.code);
            // The new plan is read with the same statement as an existing one, because the steps
            // below need its computed columns, such as top_cono and same_bcode, and not just the
            // values inserted.
            if (!read(planRead, vals, plan)) return false;
            if (plan->eof()) {
                error = QStringLiteral("예정 %1 번을 다시 읽을 수 없습니다.").arg(key.code);
                return false;
            }
            planChange.clear();
        }

        // The product row, from the sales database.
        if (ctx.sql().select(s.nhnd, QStringLiteral("select * from tovr140 where d14_code = ?b"),
                             QVariantMap{{QStringLiteral("b"), plan->trimmed(u"bcode")}}, product) != sql::Done) {
            // The product is read through the handle nhnd, so its error text must come from there
            // too; db would report on a different call.
            error = ctx.sql().lastError(s.nhnd);
            return false;
        }

        v.jepum_jong = s.jepum_jong;
        v.date = day;
        v.time = time;
        v.load = load;
        // For an existing plan the cursor already holds the raised count, so this load gets its
        // own number. live_lube was read before the insert and needs the load added: 12 on the
        // road and 6 now give 18.
        v.nuge1 = plan->integer(u"nuge");
        // A plan made now has no loads before this one.
        v.nuge2 = (res.planCreated ? load : plan->number(u"live_lube") + load).rounded(2);
        v.f_carno = res.planCreated ? QString() : plan->text(u"previous_car");
        v.법인코드 = entity;
        v.수금금액 = s.수금금액;
        v.운반비 = s.운반비;
        v.구분 = s.구분;

        // The number: one more than the highest of the date and kind, every status and entity.
        const int highest = plan->integer(u"top_cono");
        // Counted before this waybill exists, hence the one added for it.
        sameBcode = plan->integer(u"same_bcode") + 1;
        // Each try builds the row again because the number is part of it. With a highest number of
        // 41 the tries are 42 to 46. The row is checked against the print buffer before the
        // insert, and a misfit ends body with false, which makes the whole transaction report
        // failure.
        for (int attempt = 1; attempt <= kKeyRetries; ++attempt) {
            v.cono = highest + attempt;
            row = unitOneWaybill(v, q, *plan, car, *product, hoching);
            if (const QString unfit = unfitForPrint(printFields, row); !unfit.isEmpty()) {
                error = unfit;
                return false;
            }
            QVariantMap vals;
            const QString stmt = insertStatement(QStringLiteral("songjang"), row, vals);
            if (run(stmt, vals)) return true;
            if (!keyConflict()) return false;
        }
        return false;
    };

    if (dayFiles) {
        // The ready-mix edition: the day files of areas 4 and 10.
        DayFileInput in{key.code, day, time, cno, load, entity, plant, hon};
        // The day files hold the plan and the waybill, but the product still comes from the sales
        // database, hence the callback. It reports its failure through why, not through the error
        // variable of the SQL way.
        DayFileOutcome stored = storeInDayFiles(
            ctx, *ctx.data().table(4), *ctx.data().table(10), q, car, hoching, in,
            [&](const QString& bcode, std::unique_ptr<tables::MemoryCursor>& out, QString& why) {
                if (ctx.sql().select(s.nhnd, QStringLiteral("select * from tovr140 where d14_code = ?b"),
                                     QVariantMap{{QStringLiteral("b"), bcode}}, out) == sql::Done)
                    return true;
                why = ctx.sql().lastError(s.nhnd);
                return false;
            });
        if (stored.duplicate) {
            ctx.prompter().tell(QString(), kSameCarAndTime);
            res.status = IssueStatus::Duplicate;
            return res;
        }
        if (!stored.stored) return fail(stored.error);
        // The results are copied into the variables the SQL way fills, so the code below does not
        // need to know where the waybill went. The plan cursor stays null here and must not be
        // used after this point.
        key.code = stored.code;
        res.planCreated = stored.planCreated;
        v = stored.values;
        row = stored.row;
        product = std::move(stored.product);
        sameBcode = stored.sameBcode;
    }

    // A busy database runs the whole transaction again: each attempt starts afresh.
    const int outcome = dayFiles ? int(sql::Done) : sql::withWriteTransaction(*db, [&]() -> int {
        error.clear();
        duplicate = false;
        res.planCreated = false;
        // Body overwrites the code with a found or newly made number. If a first run made plan 8
        // and had to be repeated, keeping 8 would make the second run look for a plan as if it had
        // been chosen.
        key.code = chosenCode;
        plan.reset();
        product.reset();
        row.clear();
        planChange.clear();
        try {
            return body() ? sql::Done : sql::Failed;
        } catch (const tables::Error& e) {
            // Turned into a plain failure so that a table error reaches the transaction as a
            // result and its text reaches the stop box.
            error = e.message();
            return sql::Failed;
        }
    });
    // Asked before the outcome, since a duplicate also ends the transaction as failed and would
    // otherwise show up as an error without a fitting text.
    if (duplicate) {
        ctx.prompter().tell(QString(), kSameCarAndTime);
        res.status = IssueStatus::Duplicate;
        res.planCreated = false;
        return res;
    }
    // An empty error means the failure did not come from body but from the transaction itself, so
    // the connection's text is used. The day files have set the outcome to Done, so the null db is
    // not reached.
    if (outcome != sql::Done) return fail(error.isEmpty() ? db->lastError() : error);

    res.status = IssueStatus::Issued;
    res.cono = v.cono;
    res.plan = key;
    s.same_bcode = sameBcode;
    if (s.company_jong == 0) s.company_jong = 1;
    if (!dayFiles) {
        // The day views take the rows that changed: the new waybill and its plan.
        const QStringList waybillKey{QStringLiteral("date"), QStringLiteral("hon"), QStringLiteral("cono"),
                                     QStringLiteral("법인코드"), QStringLiteral("공장코드")};
        const QStringList planKey{QStringLiteral("date"), QStringLiteral("hon"), QStringLiteral("code"),
                                  QStringLiteral("법인코드"), QStringLiteral("공장코드")};
        // Another station's writes since the last look: the views are read whole instead.
        if (db->changedElsewhere()) {
            shell::requery(ctx, QStringLiteral("chul_song"));
            shell::requery(ctx, QStringLiteral("chul_yejung"));
        } else {
            shell::putViewRow(ctx, QStringLiteral("chul_song"), waybillKey, row, day, true);
            // A created plan has no entry in planChange, so its view is read whole.
            if (res.planCreated) {
                shell::requery(ctx, QStringLiteral("chul_yejung"));
            } else {
                // The changes hold only the altered columns; the key fields are added so that the
                // view row can be matched by planKey.
                planChange.insert({{QStringLiteral("date"), day}, {QStringLiteral("hon"), hon}, {QStringLiteral("code"), key.code},
                                   {QStringLiteral("법인코드"), entity}, {QStringLiteral("공장코드"), plant}});
                shell::putViewRow(ctx, QStringLiteral("chul_yejung"), planKey, planChange, day);
            }
        }
    }
    setLayoutValues(s, *product);

    // From here on the waybill is stored, so an error is kept for the message and the result
    // remains Issued. The queue is positioned again by number instead of trusting where the cursor
    // stands.
    try {
        queue->go(pos);
        queue->replace(u"cono", v.cono);
        tables::Cursor* buffer = ctx.data().area(14);
        if (!buffer) throw tables::Error(QStringLiteral("작업 영역 14 (song_prt) 가 열려 있지 않습니다."));
        fillSongPrt(*buffer, v, row, q, car);
        // The flags count from 0 and positions from 1, so position 1 sets entry 0; a position past
        // the end is passed over. The flag is set before printing and stays set if the print
        // fails.
        if (pos >= 1 && pos <= s.sj1_prt.size()) s.sj1_prt[pos - 1] = true;

        RouteInput in;
        in.jepum_jong = s.jepum_jong;
        in.송장인쇄 = s.송장인쇄;
        in.testTxt = ctx.folder.exists(u"test.txt");
        in.prt_use = s.prt_use;
        in.variant = layoutVariant(s.V_혼합물종류);
        const Route route = printRoute(Printer::UnitOneIssue, in);
        // Any other output of the route prints nothing and is not a failure: both printed and
        // printFailed are left untouched.
        if (route.output == Output::Print || route.output == Output::Preview) {
            if (!ctx.printReport) throw tables::Error(QStringLiteral("송장을 출력할 수 없습니다: %1").arg(route.layout));
            res.printed = ctx.printReport(ctx, route.layout, *buffer, route.output == Output::Preview);
            // A report that returns false gives no reason, so the message then has only its first
            // line.
            if (!res.printed) res.printFailed = true;
        }
    } catch (const tables::Error& e) {
        res.printFailed = true;
        res.error = e.message();
    }
    // The load is counted and its waybill stored; only the paper is missing.
    if (res.printFailed)
        ctx.prompter().tell(QString(),
                            kStoredNotPrinted.arg(v.cono) + (res.error.isEmpty() ? QString() : u'\n' + res.error),
                            prompt::Icon::Stop);

    // Area 9 is opened again to take the batch counts afresh. The hoching pointer fetched at the
    // start belongs to that area, so it must not be used beyond this point.
    try {
        tables::Table& h = ctx.data().openTable(9, QStringLiteral("hoching"), ctx.folder.resolve(u"MADBF\\HOCHING.DBF"),
                                                tables::OpenMode::Shared);
        h.goTop();
        s.bp_cnt = h.number(u"배치수1");
        s.bp_cnt2 = h.number(u"배치수2");
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
    // Has its own try so that trouble with the batch counts does not keep the queue row from being
    // marked. The mark is set even when the print failed, because the waybill exists.
    try {
        queue->go(pos);
        queue->replace(u"s_prt", 1);
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
    // Leaves the queue's area selected for the caller; the early returns above do not get this
    // far.
    ctx.data().select(1);
    return res;
}

}  // namespace waybill

/*
 * Sends the working date's live waybills to a second database as worksheet and invoice rows.
 * dayTransfer checks the date, asks the user, makes sure the nhnd4 connection is there and lets
 * transferPlans fold the waybills from nhnd1 into one TransferPlan per plan number. Only then does
 * a write transaction on nhnd4 delete the date's rows and insert one worksheet row and one invoice
 * row per plan, with customer and product codes looked up there by codeFor. The order matters: a
 * refusal or a failed read ends the transfer before the other database is written to.
 */
#include "waybill/DayTransfer.h"

#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "shell/Connect.h"
#include "shipment/PlanRecompute.h"

namespace waybill {

namespace {

// The live waybills of the day, in the order that makes a plan's last row its last
// waybill (kind and entity only settle equal numbers).
const QString kReadWaybills = QStringLiteral(
    "select code, cono, scode, hcode, bcode, lube, remk, time, bincar, temp from songjang "
    "where date = ?date and coalesce(chek, 0) not in (1, 5) "
    "order by code, cono, hon, 법인코드, 공장코드");

// The key as a LIKE pattern that matches only itself.
QString literalPattern(const QString& key)
{
    // `!` is the escape character named in codeFor's query, so it is escaped itself too: `A_1!`
    // becomes `A!_1!!`. Changing it here means changing the query's escape clause as well.
    QString out;
    for (QChar c : key) {
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[') out += u'!';
        out += c;
    }
    return out;
}

// `code` of the first row whose `reg` column is the key, or blank.
QString codeFor(sql::Connection& c, const QString& table, const QString& code, const QString& reg, const QString& key)
{
    // Table and column names cannot be bound as parameters, so they go into the text, and the
    // callers here pass fixed names. The key is bound. With several matches the lowest `code` wins
    // through the order by. A failed select gives blank just like no match, so the inserts go on
    // with a blank code.
    std::unique_ptr<tables::MemoryCursor> found;
    const QString q = QStringLiteral("select %2 from %1 where rtrim(%3) like ?key escape '!' order by %2").arg(table, code, reg);
    if (c.select(q, QVariantMap{{QStringLiteral("key"), literalPattern(key)}}, found) != sql::Done || found->eof())
        return QString();
    return found->trimmed(code);
}

// The plan rows as the browse window shows them.
prompt::PickList planBrowse(const QList<TransferPlan>& plans)
{
    prompt::PickList list;
    list.title = QStringLiteral("전송자료");
    list.headers = QStringList{QStringLiteral("code"), QStringLiteral("scode"), QStringLiteral("hcode"),
                               QStringLiteral("bcode"), QStringLiteral("lube"), QStringLiteral("remk"),
                               QStringLiteral("time")};
    for (const TransferPlan& p : plans)
        list.rows.append({QString::number(p.code), p.clientKey, p.siteCode, p.productKey, p.quantity.toString(2), p.note,
                          p.time});
    return list;
}

// Tells the code after the transaction which insert stopped it; None means that neither insert
// reported a failure.
enum class Stage { None, Worksheet, Invoice };

}  // namespace

// 7 gives `07` and 123 gives `123`, as the width is a minimum and cuts nothing.
QString workCount(int code) { return QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')); }

// `plans` must be a real list, while `error` may be null. The list is cleared only after the
// select has succeeded, so a failed read leaves its old contents. A day without live waybills
// gives true and an empty list.
bool transferPlans(AppContext& ctx, const QDate& day, QList<TransferPlan>* plans, QString* error)
{
    std::unique_ptr<tables::MemoryCursor> rows;
    if (ctx.sql().select(ctx.state.nhnd1, kReadWaybills, QVariantMap{{QStringLiteral("date"), day}}, rows) != sql::Done) {
        if (error) *error = ctx.sql().lastError(ctx.state.nhnd1);
        return false;
    }
    plans->clear();
    const Decimal thousand = Decimal::fromInt(1000);
    rows->scan([&](tables::Cursor& r) {
        const int code = r.integer(u"code");
        // Comparing with the last plan alone is enough because the query orders by code, so a
        // plan's rows come together. Without that order one plan number could appear twice in the
        // list.
        if (plans->isEmpty() || plans->back().code != code) {
            plans->append(TransferPlan{});
            plans->back().code = code;
        }
        TransferPlan& p = plans->back();
        // Only the load adds up; the fields below are overwritten by each row, so the last one
        // stays. Two waybills of plan 3 with 10.5 and 12 give one plan with 22.5 and the second
        // waybill's time and note.
        p.quantity += r.number(u"lube");
        p.clientKey = r.trimmed(u"scode").left(4);
        p.siteCode = r.trimmed(u"hcode").left(4);
        p.productKey = r.trimmed(u"bcode").left(4);
        // The cursor pads text to its field's width; that padding is not sent.
        p.note = r.text(u"remk").left(20);
        while (p.note.endsWith(u' ')) p.note.chop(1);
        p.time = r.trimmed(u"time") + QStringLiteral(":00");
        p.truckQty = r.number(u"bincar") * thousand;
        p.temp = r.integer(u"temp");
    });
    return true;
}

TransferOutcome dayTransfer(AppContext& ctx)
{
    const QDate day = shipment::workingDate(ctx.state);
    // An invalid date gets the same box as one that is too old. The cut-off day itself passes.
    if (!day.isValid() || day < kTransferCutOff) {
        ctx.prompter().tell(QString(), kTransferCutOffText);
        return TransferOutcome::CutOff;
    }
    if (!ctx.prompter().confirm(kTransferTitle, ctx.state.yydate.trimmed() + kTransferQuestion))
        return TransferOutcome::Declined;

    // The connection is made only when there is none yet, and it is asked for again below because
    // that lookup decides whether the transfer goes on.
    if (!ctx.sql().connection(ctx.state.nhnd4)) shell::sql_연결2(ctx);  // it shows its own box on failure
    sql::Connection* other = ctx.sql().connection(ctx.state.nhnd4);
    if (!other) return TransferOutcome::NotConnected;

    QList<TransferPlan> plans;
    QString error;
    if (!transferPlans(ctx, day, &plans, &error)) {
        ctx.prompter().tell(kTransferTitle, error, prompt::Icon::Stop);
        return TransferOutcome::Failed;
    }

    sql::Connection& c = *other;
    const Decimal thousand = Decimal::fromInt(1000);
    // `failed` and `lines` live outside the transaction body, so they are still there for the
    // boxes once it has ended.
    Stage failed = Stage::None;
    QString lines;
    const int r = sql::withWriteTransaction(c, [&] {
        failed = Stage::None;
        const QVariantMap date{{QStringLiteral("date"), day}};
        // A failed delete is not looked at; the inserts then fail or replace the day.
        c.execute(QStringLiteral("delete from worksheet where work_date = ?date"), date);
        c.execute(QStringLiteral("delete from invoice where work_date = ?date"), date);
        int place = 0;
        // With no plans the loop does nothing and the transaction still ends as Done, so the
        // date's old rows are removed and nothing takes their place.
        for (const TransferPlan& p : plans) {
            // One set of values serves both inserts. The worksheet takes `qty` as it stands for
            // both of its quantities, the invoice takes `kg`: 12.5 becomes 12500. `icnt` counts
            // through the whole day, so plans 3 and 7 get work_cnt `03` and `07` but invoice_cnt
            // `001` and `002`.
            const QVariantMap v{
                {QStringLiteral("date"), day},
                {QStringLiteral("cnt"), workCount(p.code)},
                {QStringLiteral("icnt"), QStringLiteral("%1").arg(++place, 3, 10, QLatin1Char('0'))},
                {QStringLiteral("cust"), codeFor(c, QStringLiteral("customer"), QStringLiteral("cust_cd"),
                                                 QStringLiteral("cust_reg"), p.clientKey)},
                {QStringLiteral("site"), p.siteCode},
                {QStringLiteral("prod"), codeFor(c, QStringLiteral("products"), QStringLiteral("prod_cd"),
                                                 QStringLiteral("prod_reg"), p.productKey)},
                {QStringLiteral("qty"), QVariant::fromValue(p.quantity)},
                {QStringLiteral("kg"), QVariant::fromValue(p.quantity * thousand)},
                {QStringLiteral("note"), p.note},
                {QStringLiteral("time"), p.time},
                {QStringLiteral("truck"), QStringLiteral("0001")},
                {QStringLiteral("panel"), QStringLiteral("1")},
                {QStringLiteral("resolve"), QStringLiteral("1")},
                {QStringLiteral("manager"), QStringLiteral("출하실")},
                {QStringLiteral("truck_qty"), QVariant::fromValue(p.truckQty)},
                {QStringLiteral("temp"), p.temp},
            };
            if (c.execute(QStringLiteral("insert into worksheet (work_date, work_cnt, cust_cd, site_cd, prod_cd, work_qty, "
                                         "bnote, invoice_qty) values (?date, ?cnt, ?cust, ?site, ?prod, ?qty, ?note, ?qty)"),
                          v) != sql::Done) {
                failed = Stage::Worksheet;
                // The driver's lines are copied here, while this insert is the last statement run
                // on the connection.
                lines = c.driverLines();
                return int(sql::Failed);
            }
            if (c.execute(QStringLiteral("insert into invoice (work_date, work_cnt, invoice_cnt, cust_cd, site_cd, prod_cd, "
                                         "invoice_qty, invoice_time, truck_cd, pannel_no, resolve_no, manager_cd, "
                                         "truck_qty, temp) values (?date, ?cnt, ?icnt, ?cust, ?site, ?prod, ?kg, ?time, "
                                         "?truck, ?panel, ?resolve, ?manager, ?truck_qty, ?temp)"),
                          v) != sql::Done) {
                failed = Stage::Invoice;
                lines = c.driverLines();
                return int(sql::Failed);
            }
        }
        return int(sql::Done);
    });
    if (r == sql::Done) {
        ctx.prompter().tell(QString(), kTransferDone);
        return TransferOutcome::Sent;
    }
    switch (failed) {
    case Stage::Worksheet:
        ctx.prompter().tell(QString(), kWorksheetFailed);
        ctx.prompter().tell(kWorksheetFailedTitle, lines);
        // The browse shows the plans that were to be sent; what is picked in it is not used.
        ctx.prompter().pick(planBrowse(plans));
        break;
    case Stage::Invoice: ctx.prompter().tell(kInvoiceFailedTitle, lines); break;
    case Stage::None:
        // The transaction itself could not start or be committed.
        ctx.prompter().tell(kTransferTitle, c.lastError(), prompt::Icon::Stop);
        break;
    }
    return TransferOutcome::Failed;
}

}  // namespace waybill

/*
 * Turns the current unit-2 queue load into a numbered waybill, then prints it and hands it on. The
 * queue row and vehicle are read first. One write transaction then counts the load on its plan,
 * derives trip and waybill numbers and inserts the waybill row. Up to that commit a failure ends
 * the issue; after it, trouble with paper or files is only reported, since the load is already
 * counted. The plan cursor and the row map filled inside the transaction outlive it and feed the
 * print buffer and the handover table.
 */
#include "waybill/UnitTwoIssue.h"

#include "context/MainScreen.h"
#include "masterdata/CarNumber.h"
#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/DayLog.h"
#include "waybill/PlainTextPrint.h"
#include "waybill/PrintRoute.h"
#include "waybill/UnitOneIssue.h"
#include "waybill/WaybillRow.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace waybill {
namespace {

using tables::Field;
using tables::FieldType;

Field text(const char* name, int width) { return {QString::fromUtf8(name), FieldType::Character, width, 0}; }
Field number(const char* name, int width, int decimals = 0)
{
    // The name goes through UTF-8 because some columns have Korean names.
    return {QString::fromUtf8(name), FieldType::Numeric, width, decimals};
}

// The 27 columns of the handover table, in their order.
tables::Structure handoverStructure()
{
    // Each of the 27 keys put into the issue's row map needs its column here, because the final
    // copy into this table looks up no field beforehand. A key added there must be added here too.
    return {number("code", 3),     text("scode", 10),   text("saho", 40),    text("hcode", 10),
            text("hyun", 40),      text("bcode", 5),    text("bhap", 95),    {QStringLiteral("date"), FieldType::Date, 8, 0},
            text("time", 8),       number("cono", 4),   text("cno", 4),      text("name", 10),
            number("nuge1", 3),    number("nuge2", 7, 2), text("moltal", 1), text("m_bcode", 5),
            text("m_bhap", 30),    text("법인코드", 3), text("공장코드", 3), number("lube", 6, 2),
            number("mollube", 6, 2), number("bno", 1),  text("honhwa", 20),  text("gol", 20),
            text("simen", 20),     text("fly", 10),     number("prt", 1)};
}

}  // namespace

QString unitTwoTime(const QTime& now, const QString& spc_time)
{
    // The sum is taken in minutes since midnight, so the carry into hours comes from the division.
    // At 23:50 with a spc_time of "25" it is 1430 + 25 = 1455, which splits into 24 and 15 and
    // gives "2415".
    const qint64 minutes = now.hour() * 60 + now.minute() + Decimal::leading(spc_time.trimmed()).toInt();
    const qint64 hour = minutes / 60, minute = minutes % 60;
    return QStringLiteral("%1%2").arg(hour, 2, 10, QChar(u'0')).arg(minute, 2, 10, QChar(u'0'));
}

UnitTwoResult song2_prt(AppContext& ctx)
{
    ProgramState& s = ctx.state;
    UnitTwoResult res;
    // Every early failure goes through here, so the operator is told once and the caller gets the
    // same text in the result.
    auto fail = [&](const QString& message) {
        res.status = UnitTwoStatus::Failed;
        res.error = message;
        ctx.prompter().tell(QString(), message, prompt::Icon::Stop);
        return res;
    };

    s.panno = QStringLiteral("2");
    // The position counts from 1, and the corrected value is kept in the shared state for later
    // users of it.
    if (s.ip_pos2 < 1) s.ip_pos2 = 1;
    const int pos = s.ip_pos2;
    tables::Cursor* queue = ctx.data().area(2);
    if (!queue) return fail(QStringLiteral("작업 영역 2 (ch_ip2) 가 열려 있지 않습니다."));
    // The flag list counts from 0, hence pos - 1. A position past its end is taken as not yet
    // issued.
    const bool flagged = pos <= s.sj2_prt.size() && s.sj2_prt[pos - 1];
    if (flagged) {
        ctx.prompter().tell(QString(), kUnitTwoIssued);
        shell::delay_time(ctx, 2);
        res.status = UnitTwoStatus::AlreadyIssued;
        return res;
    }
    QueueLoad q;
    try {
        // Moving to a row past the end raises no error by itself here, so the end is tested before
        // the row is read.
        queue->go(pos);
        if (queue->eof()) return fail(QStringLiteral("ch_ip2 에 %1 번 자료가 없습니다.").arg(pos));
        q = readQueueRow(*queue);
    } catch (const tables::Error& e) {
        return fail(e.message());
    }
    // An empty load is not an error: it returns without a message, before anything is written to
    // the database.
    if (q.s_lube.isZero()) {
        res.status = UnitTwoStatus::NoLoad;
        return res;
    }

    const Decimal load = q.s_lube.rounded(2);
    const QString cno = masterdata::carNumber(q.cno);
    const QDate day = QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    const QString entity = s.V_법인코드.trimmed();
    const QString plant = s.V_공장코드.trimmed();

    sql::Connection* db = ctx.sql().connection(s.nhnd1);
    if (!db) return fail(ctx.sql().lastError(s.nhnd1));

    // The vehicle, by car number alone, in a cursor of its own (the vehicle area stays as it is).
    QString driver, registration;
    {
        // The match needs sameCarNumber, so the whole car list is fetched and searched in memory.
        // A failed read or an unknown car does not stop the issue; driver and registration just
        // stay empty.
        std::unique_ptr<tables::MemoryCursor> cars;
        if (db->select(QStringLiteral("select cno, name, rem from car"), QVariantMap{}, cars) == sql::Done &&
            cars->locate([&](const tables::Cursor& c) { return masterdata::sameCarNumber(c.text(u"cno"), cno); })) {
            driver = cars->trimmed(u"name");
            registration = cars->trimmed(u"rem");
        }
    }

    // These names are the parameters of planWhere. The map is also the base of the later
    // statements, which add their own values to a copy.
    const QVariantMap where{{QStringLiteral("d"), day},
                            {QStringLiteral("code"), q.code},
                            {QStringLiteral("e"), entity},
                            {QStringLiteral("f"), plant}};
    const QString planWhere = QStringLiteral("date = ?d and code = ?code and 법인코드 = ?e and 공장코드 = ?f");
    // Declared outside the transaction body because the print step still reads the plan's hon, prt
    // and s_* fields after the commit. It holds the plan as it was before the update.
    std::unique_ptr<tables::MemoryCursor> plan;
    QString time, previous;
    int nuge1 = 0;
    Decimal nuge2;
    QVariantMap row;
    QString error;
    // Keeps only the first database error, so a later one cannot hide the cause.
    auto step = [&](int r) {
        if (r != sql::Done && error.isEmpty()) error = db->lastError();
        return r == sql::Done;
    };

    // The print buffer the issue fills: a row it cannot hold is not stored.
    const tables::Cursor* printBuffer = ctx.data().area(17);
    const tables::Structure printFields = printBuffer ? printBuffer->structure() : tables::Structure{};
    // Returning anything but Done makes the transaction fail as a whole, including a plan update
    // already executed. The error text is cleared first so that a repeated run would not report an
    // old one.
    auto body = [&]() -> int {
        error.clear();
        if (!step(db->select(QStringLiteral("select * from yejung where %1 order by hon").arg(planWhere), where, plan)))
            return sql::Failed;
        const bool found = !plan->eof();
        // The conditional covers the whole "or": an empty queue time or one with a '-' is
        // computed, any other is taken unchanged.
        time = q.time.isEmpty() || q.time.contains(u'-') ? unitTwoTime(ctx.clock().now().time(), plan->text(u"spc_time"))
                                                         : q.time;
        // Provisional values, final only when no plan row was found. With nuge 4, ch 24.00 and a
        // load of 6.00 they are trip 5 and total 30.00.
        nuge1 = plan->integer(u"nuge") + 1;
        nuge2 = (plan->number(u"ch") + load).rounded(2);
        if (found) {
            // Only the plan row read (the first of its kinds) takes the load, added in
            // the statement itself; its totals are read back from the row as written.
            QVariantMap vals = where;
            // The condition without hon can match several kinds of the same plan, so hon picks out
            // the one row that was read.
            vals.insert(QStringLiteral("k"), plan->integer(u"hon"));
            vals.insert(QStringLiteral("load"), QVariant::fromValue(load));
            vals.insert(QStringLiteral("t"), time);
            vals.insert(QStringLiteral("c"), cno);
            // jan repeats ch + ?load because in standard SQL the right-hand sides see the row as
            // it was before the update. With ye 60, ch 24 and load 6, ch becomes 30 and jan 60 -
            // 30 = 30.
            if (!step(db->execute(QStringLiteral("update yejung set nuge = nuge + 1, ch = round(ch + ?load, 2), "
                                                 "jan = round(ye - (ch + ?load), 2), f_time = ?t, f_carno = ?c "
                                                 "where %1 and hon = ?k")
                                      .arg(planWhere),
                                  vals)))
                return sql::Failed;
            std::unique_ptr<tables::MemoryCursor> written;
            if (!step(db->select(QStringLiteral("select nuge, ch from yejung where %1 and hon = ?k").arg(planWhere), vals,
                                 written)))
                return sql::Failed;
            // The trip number and total on the waybill then agree with the plan row even if it had
            // changed since the first read.
            if (!written->eof()) {
                written->goTop();
                nuge1 = written->integer(u"nuge");
                nuge2 = written->number(u"ch").rounded(2);
            }
        }

        // The truck ahead: the plan's live load of the highest trip number below this one.
        std::unique_ptr<tables::MemoryCursor> ahead;
        // Trips with chek 1 or 5 are passed over. If this is trip 4 and trip 3 was deleted, the
        // truck ahead is that of trip 2; equal trip numbers are decided by the higher cono.
        QVariantMap aheadVals = where;
        aheadVals.insert(QStringLiteral("n"), nuge1);
        if (!step(db->select(QStringLiteral("select cno from songjang where %1 and chek <> 1 and chek <> 5 and nuge1 < ?n "
                                            "order by nuge1 desc, cono desc")
                                 .arg(planWhere),
                             aheadVals, ahead)))
            return sql::Failed;
        previous = ahead->eof() ? QString() : ahead->text(u"cno");

        // The number: the highest of the date, entity and plant, every kind and status, plus one.
        std::unique_ptr<tables::MemoryCursor> top;
        // Deleted waybills count as well, so their numbers are not handed out again: if the
        // highest is 57 and deleted, the next is 58. Read and insert share the transaction, so a
        // failed issue uses up no number.
        if (!step(db->select(QStringLiteral("select max(cono) as top from songjang where date = ?d and 법인코드 = ?e "
                                            "and 공장코드 = ?f"),
                             where, top)))
            return sql::Failed;
        res.cono = top->integer(u"top") + 1;

        row = QVariantMap{};
        row[QStringLiteral("code")] = q.code;
        for (const char* f : {"scode", "saho", "hcode", "hyun", "gol", "simen", "fly"})
            row[QString::fromLatin1(f)] = plan->trimmed(QString::fromLatin1(f));
        row[QStringLiteral("bcode")] = plan->trimmed(u"bcode");
        // Unlike its neighbours, bhap is not trimmed in front, which keeps leading blanks.
        row[QStringLiteral("bhap")] = masterdata::rightTrimmed(plan->text(u"bhap"));
        row[QStringLiteral("date")] = day;
        row[QStringLiteral("time")] = time;
        row[QStringLiteral("cono")] = res.cono;
        row[QStringLiteral("cno")] = cno;
        row[QStringLiteral("name")] = driver;
        row[QStringLiteral("nuge1")] = nuge1;
        // Decimal is no built-in QVariant type, so it is wrapped explicitly.
        row[QStringLiteral("nuge2")] = QVariant::fromValue(nuge2);
        row[QStringLiteral("moltal")] = q.moltal;
        row[QStringLiteral("m_bcode")] = q.m_bcode;
        row[QStringLiteral("m_bhap")] = q.m_bhap;
        row[QStringLiteral("법인코드")] = entity;
        row[QStringLiteral("공장코드")] = plant;
        row[QStringLiteral("lube")] = QVariant::fromValue(load);
        row[QStringLiteral("mollube")] = QVariant::fromValue(q.mollube);
        row[QStringLiteral("bno")] = q.bno;
        row[QStringLiteral("honhwa")] = QString();
        row[QStringLiteral("prt")] = plan->integer(u"prt");
        // This test comes after the plan update because it needs the finished row. Returning
        // Failed takes the count back, so a load that cannot be printed is neither counted nor
        // stored.
        if (const QString unfit = unfitForPrint(printFields, row); !unfit.isEmpty()) {
            error = unfit;
            return sql::Failed;
        }
        QVariantMap vals;
        const QString insert = insertStatement(QStringLiteral("songjang"), row, vals);
        if (!step(db->execute(insert, vals))) return sql::Failed;
        res.planFound = found;
        return sql::Done;
    };
    int outcome = sql::Failed;
    try {
        // Cursor reads in the body can throw tables::Error, which is reported like any other
        // failure.
        outcome = sql::withWriteTransaction(*db, body);
    } catch (const tables::Error& e) {
        return fail(e.message());
    }
    if (outcome != sql::Done) {
        // The body may have set a number before failing. No waybill carries it, so it must not
        // reach the caller.
        res.cono = 0;
        // An empty error means that no step of the body failed, as when the commit itself does;
        // the connection then has the reason.
        return fail(error.isEmpty() ? db->lastError() : error);
    }
    // From here on the status stays Issued, because the waybill exists whatever happens to the
    // paper.
    res.status = UnitTwoStatus::Issued;

    tables::Cursor* buffer = nullptr;
    QString fillError;
    try {
        queue->go(pos);
        queue->replace(u"cono", res.cono);
        buffer = ctx.data().area(17);
        if (!buffer) throw tables::Error(QStringLiteral("작업 영역 17 (SONG2_PRT) 이 열려 있지 않습니다."));
        // The buffer is used as a single row: it is overwritten at each issue and appended only
        // when the table is empty.
        buffer->goTop();
        if (buffer->eof()) buffer->appendBlank();
        // Only the fields this issue prints change; the others keep the previous print's.
        auto put = [&](const QString& field, const QVariant& value) {
            // Buffer layouts may lack some of these fields, and those are skipped.
            if (buffer->fieldIndex(field) >= 0) buffer->replace(field, value);
        };
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key() != u"법인코드" && it.key() != u"공장코드") put(it.key(), it.value());
        for (const char* f : {"slag", "s_tel", "h_tel", "s_ger", "s_hyun"})
            put(QString::fromLatin1(f), plan->trimmed(QString::fromLatin1(f)));
        put(QStringLiteral("hon"), plan->integer(u"hon"));
        // The same field name has two meanings: the plan's f_carno received this truck's number,
        // while the printed f_carno is the truck ahead.
        put(QStringLiteral("f_carno"), previous);
        put(QStringLiteral("carnum"), registration);
        // The check at the start of the next call reads this flag and refuses a second issue of
        // the position.
        if (pos <= s.sj2_prt.size()) s.sj2_prt[pos - 1] = true;
    } catch (const tables::Error& e) {
        fillError = e.message();
        // A null buffer is the sign that the fill failed; it skips printing and leads to the
        // stored-but-not-printed message.
        buffer = nullptr;
    }

    bool printFailed = buffer == nullptr;
    if (buffer) {
        RouteInput in;
        in.송장인쇄 = s.송장인쇄;
        in.configEtc = ctx.folder.exists(u"config.etc");
        in.prt_use = s.prt_use;
        in.prt = plan->integer(u"prt");
        // The route depends on the station's settings and the plan's prt. A route that is neither
        // plain text, print nor preview produces no paper and does not count as a failure.
        const Route route = printRoute(Printer::UnitTwoIssue, in);
        if (route.output == Output::PlainText) {
            print_data(ctx, QStringLiteral("2"));
            res.printed = true;
        } else if (route.output == Output::Print || route.output == Output::Preview) {
            // The report hook may be unset; that is reported as a print failure naming the layout.
            if (ctx.printReport)
                res.printed = ctx.printReport(ctx, route.layout, *buffer, route.output == Output::Preview);
            else
                fillError = QStringLiteral("송장을 출력할 수 없습니다: %1").arg(route.layout);
            printFailed = !res.printed;
            // A preview leaves the batch counts alone; a print route reloads them from the table,
            // even when the print itself failed.
            if (route.output == Output::Print) {
                try {
                    tables::Table& h = ctx.data().openTable(9, QStringLiteral("hoching"),
                                                            ctx.folder.resolve(u"MADBF\\HOCHING.DBF"),
                                                            tables::OpenMode::Shared);
                    h.goTop();
                    s.bp_cnt = h.number(u"배치수1");
                    s.bp_cnt2 = h.number(u"배치수2");
                } catch (const tables::Error& e) {
                    ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
                }
            }
        }
    }

    // The load is counted and its waybill stored; only the paper is missing.
    if (printFailed)
        ctx.prompter().tell(QString(), kStoredNotPrinted.arg(res.cono) + (fillError.isEmpty() ? QString() : u'\n' + fillError),
                            prompt::Icon::Stop);

    // The handover table, afresh.
    try {
        const QString path = ctx.folder.resolve(kHandoverTable);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Creating the table and filling it are separate steps, with exclusive use for the second.
        // This also runs when printing failed, so the receiver of the handover still gets the
        // load.
        tables::Table::create(path, handoverStructure());
        auto handover = tables::Table::open(path, tables::OpenMode::Exclusive);
        handover->appendBlank();
        for (auto it = row.begin(); it != row.end(); ++it) handover->replace(it.key(), it.value());
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }

    if (ctx.rodod) ctx.rodod->tot_yejung();
    try {
        // The queue is positioned again before the write, because the work in between may have
        // moved it.
        queue->go(pos);
        queue->replace(u"s_prt", 2);
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
    // Opening other tables may have changed the current area; the caller gets the queue area back.
    ctx.data().select(2);
    return res;
}

}  // namespace waybill

/*
 * Generates a run of waybills for one plan, splitting a total amount into truck loads, and can
 * print a range of them or store them as the plan's waybills. openSeries comes first: it puts a
 * one-record parameter table and a list table into fixed areas, where the other functions find
 * them. The pick and find functions fill the parameter record, generateSeries turns it into list
 * rows, and printSeriesRange and storeSeries work from those rows. Loads, temperatures and time
 * steps are drawn at random, so the printed and stored rows carry kGeneratedLine as their remark.
 */
#include "waybill/Series.h"

#include "context/MainScreen.h"
#include "masterdata/CarNumber.h"
#include "masterdata/Lookups.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/LocalData.h"
#include "shell/LocalTables.h"
#include "shipment/PlanRecompute.h"
#include "shipment/PlanRecord.h"
#include "waybill/PlainTextPrint.h"
#include "waybill/PrintRoute.h"
#include "waybill/WaybillRow.h"

#include <cmath>

namespace waybill {
namespace {


void stop(AppContext& ctx, const QString& text) { ctx.prompter().tell(QString(), text, prompt::Icon::Stop); }

// Opens one of the two tables into its area; the message when it cannot be used.
QString openOne(AppContext& ctx, int area, const QString& alias, const QString& name, tables::OpenMode mode)
{
    // A name without a definition is opened as it stands. With one, the table is first ensured and
    // its fields are checked, so a file lacking a field gives a message here and not an error in
    // the middle of a later step. An empty result means success.
    const shell::LocalTableDef* def = shell::localTable(name);
    try {
        if (def) shell::ensureLocalTable(ctx.folder, *def);
        tables::Table& t = ctx.data().openTable(area, alias, ctx.folder.resolve(name + QStringLiteral(".DBF")), mode);
        if (def)
            for (const tables::Field& f : def->structure)
                if (t.fieldIndex(f.name) < 0)
                    return QStringLiteral("%1 에 필드 %2 가 없습니다.").arg(name, f.name);
    } catch (const tables::Error& e) {
        return QStringLiteral("%1 을(를) 열 수 없습니다.\n%2").arg(name, e.message());
    }
    return {};
}

QString text(const tables::Cursor& c, const char* field) { return c.trimmed(QString::fromUtf8(field)); }

// The leading digits of a text as a number (VAL).
int leadingInt(QStringView t) { return int(Decimal::leading(t.trimmed()).toInt()); }

// The chosen row of a list window, or -1 for a window closed on no row.
int chooseRow(AppContext& ctx, const QString& title, const QStringList& headers, const QList<QStringList>& rows)
{
    const int chosen = ctx.prompter().pick({title, headers, rows, 0});
    // Callers use the result as an index into rows, so a value outside the list is also turned
    // into -1.
    return chosen >= 0 && chosen < rows.size() ? chosen : -1;
}

// Writes `values` into the parameter record; a value of a row not chosen is blank.
void fillParams(AppContext& ctx, const QVariantMap& values)
{
    // Changes only the fields named in the map and leaves the rest of the record alone, so callers
    // can fill it in several steps. A missing record is added first; when the table is not open
    // nothing happens.
    tables::Cursor* p = seriesParams(ctx);
    if (!p) return;
    try {
        p->goTop();
        if (p->eof()) p->appendBlank();
        for (auto it = values.begin(); it != values.end(); ++it) p->replace(it.key(), it.value());
    } catch (const tables::Error& e) {
        stop(ctx, e.message());
    }
}

// A null result means the error has already been shown, so callers just return or use a
// substitute.
std::unique_ptr<tables::MemoryCursor> select(AppContext& ctx, int handle, const QString& statement,
                                             const QVariantMap& values)
{
    std::unique_ptr<tables::MemoryCursor> out;
    if (ctx.sql().select(handle, statement, values, out) != sql::Done) {
        stop(ctx, ctx.sql().lastError(handle));
        return nullptr;
    }
    return out;
}

QString cell(const tables::Cursor& c, const QString& field)
{
    // Tolerates a missing column and a cursor past its end. The product search needs both: it
    // selects all columns, and it moves past the end when nothing was chosen.
    return c.fieldIndex(field) >= 0 && !c.eof() ? c.text(field).trimmed() : QString();
}

}  // namespace

tables::Cursor* seriesParams(AppContext& ctx) { return ctx.data().area(kSeriesParamsArea); }
tables::Cursor* seriesList(AppContext& ctx) { return ctx.data().area(kSeriesListArea); }

bool openSeries(AppContext& ctx)
{
    // The parameter table is opened shared, but the list exclusively, because it is emptied with
    // zap here and at each generation.
    QString error = openOne(ctx, kSeriesParamsArea, kSeriesParamsAlias, kSeriesParamsTable, tables::OpenMode::Shared);
    if (error.isEmpty())
        error = openOne(ctx, kSeriesListArea, kSeriesListAlias, kSeriesListTable, tables::OpenMode::Exclusive);
    if (error.isEmpty()) {
        try {
            // The list starts empty at each opening, while the parameter record keeps its last
            // entries apart from the date, which is set to the working date.
            ctx.data().table(kSeriesListArea)->zap();
            tables::Cursor* p = seriesParams(ctx);
            p->goTop();
            if (p->eof()) p->appendBlank();
            p->replace(u"date", shipment::workingDate(ctx.state));
            // A record never given a plan starts with the station's kind and entity.
            if (p->trimmed(u"법인코드").isEmpty()) resetSeriesOwner(ctx);
        } catch (const tables::Error& e) {
            error = e.message();
        }
    }
    if (!error.isEmpty()) {
        // Closes both areas even when only the second table failed, so a failed opening leaves
        // neither of them in use.
        closeSeries(ctx);
        stop(ctx, error);
        return false;
    }
    ctx.state.cnow_recno = 1;
    ctx.state.isediting = false;
    return true;
}

void closeSeries(AppContext& ctx)
{
    ctx.data().close(kSeriesListArea);
    ctx.data().close(kSeriesParamsArea);
}

std::unique_ptr<tables::MemoryCursor> seriesVehicles(AppContext& ctx)
{
    auto cars = select(ctx, ctx.state.nhnd1,
                       QStringLiteral("select cno, name, bincar from car where carno = 1 order by cno"), {});
    // A failed query gives an empty list with the same three columns. Callers therefore never get
    // null, and generateSeries then writes rows without a truck.
    if (!cars)
        cars = std::make_unique<tables::MemoryCursor>(
            tables::Structure{{QStringLiteral("cno"), tables::FieldType::Character, 4, 0},
                              {QStringLiteral("name"), tables::FieldType::Character, 10, 0},
                              {QStringLiteral("bincar"), tables::FieldType::Numeric, 6, 2}});
    cars->goTop();
    return cars;
}

QString seriesTimeAfter(const QString& hhmm, int minutes)
{
    // Only the first two and last two characters count, so 0950 and 09:50 read the same. With 15
    // minutes more, 590 becomes 605 and the result is 1005.
    const QString t = hhmm.trimmed();
    const int start = leadingInt(t.left(2)) * 60 + leadingInt(t.right(2));
    const int next = start + minutes;
    return QStringLiteral("%1%2").arg(next / 60, 2, 10, QChar(u'0')).arg(next % 60, 2, 10, QChar(u'0'));
}

// Rebuilds the list from the parameter record and assigns the trucks in turn. False means a table
// was not open, the load was not above zero or a table error was shown.
bool generateSeries(AppContext& ctx, tables::Cursor& vehicles)
{
    tables::Cursor* p = seriesParams(ctx);
    tables::Table* list = ctx.data().table(kSeriesListArea);
    if (!p || !list) return false;
    try {
        p->goTop();
        const Decimal total = p->number(u"ye");
        const Decimal load = p->number(u"mollube");
        // The load divides the total below and drives the loop towards it, so zero or less is
        // refused before the old list is cleared.
        if (load <= Decimal()) {
            ctx.prompter().tell(QString(), kSeriesNoLoad, prompt::Icon::Exclamation);
            return false;
        }
        // In the parameter record prt holds the minutes between two trucks and f_carnol the time
        // of the first one.
        const int interval = p->integer(u"prt");
        QString time = p->text(u"f_carnol").trimmed();
        // An upper bound on the rows: a total of 100 with a load of 20 allows 6. Draws only add to
        // the load, so the total is normally reached by then and the loop ends early.
        const int limit = int(total.dividedBy(load, 6).toInt()) + 1;

        // These columns are the same on each row. storeSeries relies on that when it takes the
        // plan key from the first row alone.
        QVariantMap common;
        for (const char* f : {"date", "code", "scode", "saho", "hcode", "hyun", "bcode", "bhap", "mg", "hon",
                              "법인코드", "공장코드"}) {
            const QString name = QString::fromUtf8(f);
            common.insert(name, p->value(name));
        }

        list->zap();
        vehicles.goTop();
        Decimal running;
        for (int i = 1; i <= limit; ++i) {
            QVariantMap row = common;
            if (!vehicles.eof()) {
                row.insert(QStringLiteral("cno"), vehicles.value(u"cno"));
                row.insert(QStringLiteral("name"), vehicles.value(u"name"));
                row.insert(QStringLiteral("bincar"), vehicles.value(u"bincar"));
            }
            row.insert(QStringLiteral("nuge1"), i);
            // Draws in the order load, temperature, time step.
            Decimal lube = load + Decimal::fromDouble(ctx.random.next01(), 2);
            // Adding 0.5 before floor rounds to the nearest whole number. Draws from 0 to 1 give
            // 150 to 159 here. The step below is 0, 1 or 2 minutes, with 1 about twice as likely
            // as either of the others.
            const int temp = int(std::floor(150.0 + 9.0 * ctx.random.next01() + 0.5));
            const int step = int(std::floor(2.0 * ctx.random.next01() + 0.5));
            running += lube;
            Decimal nuge2 = running;
            // The last load is cut so that the sum meets the total exactly. With a total of 50.00,
            // 40.90 already loaded and a draw of 20.30, the sum of 61.20 is 11.20 too high, so the
            // load becomes 9.10 and the running total 50.00.
            if (running > total) {
                lube -= running - total;
                nuge2 = total;
            }
            // Takes over the cut value, which lets the equality test at the end of the loop stop
            // it.
            running = nuge2;
            row.insert(QStringLiteral("lube"), QVariant::fromValue(lube));
            row.insert(QStringLiteral("nuge2"), QVariant::fromValue(nuge2));
            row.insert(QStringLiteral("temp"), temp);
            row.insert(QStringLiteral("time"), time);
            list->appendRecord(row);
            // Advanced after the row is written, so the first truck keeps the start time
            // unchanged. An interval of 10 and a step of 2 put the next truck 12 minutes later.
            time = seriesTimeAfter(time, interval + step);
            if (!vehicles.eof()) {
                // After the last truck the list starts again: three trucks and five rows give
                // trucks 1, 2, 3, 1, 2.
                vehicles.skip();
                if (vehicles.eof()) vehicles.goTop();
            }
            if (running == total) break;
        }
        vehicles.goTop();
        list->goTop();
    } catch (const tables::Error& e) {
        stop(ctx, e.message());
        return false;
    }
    // Matches the list, which was just put back on its first record.
    ctx.state.cnow_recno = 1;
    return true;
}

SeriesSums seriesSums(tables::Cursor& list)
{
    SeriesSums s;
    // The scan moves the cursor, so the current record is remembered and restored. A position
    // outside the list, as with an empty list, goes to the top instead.
    const int at = list.recno();
    list.scan([&](tables::Cursor& r) {
        s.total += r.number(u"lube");
        ++s.count;
    });
    if (at >= 1 && at <= list.recordCount()) list.go(at);
    else list.goTop();
    return s;
}

// Prints the rows from one number to another after a yes/no question and returns how many were
// handled. It returns 0 when the range is reversed, the answer is not yes, or the list or the
// buffer is unavailable.
int printSeriesRange(AppContext& ctx, int from, int to)
{
    if (from > to) {
        ctx.prompter().tell(QStringLiteral("확인"), kSeriesBadRange, prompt::Icon::Stop);
        return 0;
    }
    const QString question = QString::number(from).rightJustified(3) + QStringLiteral(" 번 부터") +
                             QString::number(to).rightJustified(3) + QStringLiteral(" 번 까지") + u'\n' +
                             QStringLiteral("발행 하시겠습니까?");
    if (ctx.prompter().ask({kSeriesRangeTitle, question, prompt::Buttons::YesNo, prompt::Icon::Question, 0}) !=
        prompt::Answer::Yes)
        return 0;
    tables::Cursor* list = seriesList(ctx);
    if (!list) return 0;
    tables::Cursor* buffer = reprintBuffer(ctx);
    if (!buffer) return 0;
    int printed = 0;
    try {
        list->goTop();
        list->locate([from](const tables::Cursor& r) { return r.integer(u"nuge1") == from; });
        // The start is found by nuge1, but the loop compares record numbers. The two agree because
        // generateSeries numbers its rows from 1 into an emptied list; adding, removing or sorting
        // rows would break this. An end number past the last row simply stops at the end of the
        // list.
        while (!list->eof() && list->recno() >= from && list->recno() <= to) {
            // The previous truck is the series' own row before this one.
            QString previous;
            // The first row has no row before it, so its previous truck stays empty.
            if (list->recno() > 1)
                list->readRecord(list->recno() - 1, [&previous](const tables::Cursor& r) { previous = r.text(u"cno"); });
            QString why;
            if (!fillReprintFrom(ctx, *buffer, *list,
                                 {{QStringLiteral("f_carno"), previous}, {QStringLiteral("remk"), kGeneratedLine}},
                                 &why)) {
                stop(ctx, why);
                // One row that cannot be filled ends the run; the rows already handled remain
                // counted.
                break;
            }
            ctx.state.pbsangsan = false;
            // Kind and mixture variant keep their defaults, since the Series route looks at
            // neither.
            RouteInput in;
            in.송장인쇄 = ctx.state.송장인쇄;
            in.prt_use = ctx.state.prt_use;
            // The layout variant of the series' own plan.
            in.prt = buffer->integer(u"prt") % 10;
            const Route route = printRoute(Printer::Series, in);
            if (route.output == Output::PlainText) {
                print_data(ctx, QStringLiteral("3"));
            } else if (route.output == Output::Print || route.output == Output::Preview) {
                if (ctx.printReport)
                    ctx.printReport(ctx, route.layout, *buffer, route.output == Output::Preview);
                else
                    stop(ctx, QStringLiteral("송장을 출력할 수 없습니다: %1").arg(route.layout));
            }
            ++printed;
            list->skip();
        }
    } catch (const tables::Error& e) {
        stop(ctx, e.message());
    }
    list->goTop();
    ctx.state.cnow_recno = 1;
    return printed;
}

// Replaces the waybills of the list's plan with the generated rows. The list is first copied into
// memory, then the user is asked if stored waybills would be lost, and only then does one
// transaction delete, insert and recompute.
SeriesStore storeSeries(AppContext& ctx)
{
    tables::Cursor* list = seriesList(ctx);
    if (!list) return SeriesStore::Failed;
    QList<QVariantMap> rows;
    QDate day;
    int plan = 0, hon = 0;
    shipment::PlanOwner owner;
    try {
        // The plan key comes from the list and not from the parameter record, which may have been
        // filled with another plan since the list was generated.
        list->goTop();
        if (!list->eof()) {
            day = list->date(u"date");
            plan = list->integer(u"code");
            hon = list->integer(u"hon");
            owner.법인코드 = list->trimmed(u"법인코드");
            owner.공장코드 = list->trimmed(u"공장코드");
        }
        // Copied into memory so that a repeated transaction can write the rows again without
        // reading the table.
        list->scan([&](tables::Cursor& r) {
            QVariantMap v;
            v[QStringLiteral("code")] = r.integer(u"code");
            for (const char* f : {"scode", "saho", "hcode", "hyun", "bcode", "bhap", "time", "name", "mg"})
                v[QString::fromUtf8(f)] = text(r, f);
            v[QStringLiteral("date")] = r.date(u"date");
            v[QStringLiteral("cno")] = masterdata::carNumber(r.text(u"cno"));
            v[QStringLiteral("nuge1")] = r.integer(u"nuge1");
            v[QStringLiteral("nuge2")] = QVariant::fromValue(r.number(u"nuge2"));
            v[QStringLiteral("lube")] = QVariant::fromValue(r.number(u"lube"));
            v[QStringLiteral("bincar")] = QVariant::fromValue(r.number(u"bincar"));
            v[QStringLiteral("temp")] = r.integer(u"temp");
            // No scale or thermometer gave these values: every later print says so.
            v[QStringLiteral("remk")] = kGeneratedLine;
            rows << v;
        });
        list->goTop();
    } catch (const tables::Error& e) {
        stop(ctx, e.message());
        return SeriesStore::Failed;
    }
    // An empty list is reported as stored without touching the database, so the plan's existing
    // waybills are not deleted.
    if (rows.isEmpty()) {
        ctx.prompter().tell(QString(), kSeriesStored);
        return SeriesStore::Stored;
    }
    // A row without an entity takes the first filled one of the two state fields, and a missing
    // plant becomes 001. This must happen before the key is built, because the same owner selects
    // the rows to delete, goes into the new rows and names the plan to recompute.
    if (owner.법인코드.isEmpty()) owner.법인코드 = ctx.state._법인코드.trimmed();
    if (owner.법인코드.isEmpty()) owner.법인코드 = ctx.state.V_법인코드.trimmed();
    if (owner.공장코드.isEmpty()) owner.공장코드 = QStringLiteral("001");

    sql::Connection* db = ctx.sql().connection(ctx.state.nhnd1);
    if (!db) {
        stop(ctx, ctx.sql().lastError(ctx.state.nhnd1));
        return SeriesStore::Failed;
    }
    // Shared by the count and the delete, so the number shown in the question is taken under the
    // same condition as the rows removed.
    const QString planWhere =
        QStringLiteral(" where date = ?d and code = ?c and hon = ?k and 법인코드 = ?e and 공장코드 = ?f");
    const QVariantMap key{{QStringLiteral("d"), day},
                          {QStringLiteral("c"), plan},
                          {QStringLiteral("k"), hon},
                          {QStringLiteral("e"), owner.법인코드},
                          {QStringLiteral("f"), owner.공장코드}};

    std::unique_ptr<tables::MemoryCursor> found;
    if (db->select(QStringLiteral("select count(*) as n from songjang") + planWhere, key, found) != sql::Done) {
        stop(ctx, db->lastError());
        return SeriesStore::Failed;
    }
    // Waybills of every status are counted, since the delete has no status condition either.
    const int replaced = found->integer(u"n");
    // Asked only when something would be replaced, and before the transaction starts, so no write
    // lock waits for the user's answer.
    if (replaced > 0) {
        const QString question = QStringLiteral("생성한 송장 %1건으로 %2 예정 %3의 송장 %4건을 바꿉니다. 저장하시겠습니까?")
                                     .arg(rows.size())
                                     .arg(day.toString(QStringLiteral("yyyy.MM.dd")))
                                     .arg(plan)
                                     .arg(replaced);
        if (!ctx.prompter().confirm(kSeriesStoreTitle, question, prompt::Icon::Question)) return SeriesStore::Declined;
    }

    QString error;
    const int outcome = sql::withWriteTransaction(*db, [&]() -> int {
        error.clear();
        std::unique_ptr<tables::MemoryCursor> top;
        if (db->select(QStringLiteral("select max(cono) as top from songjang where date = ?d and hon = ?k"), key, top) !=
            sql::Done)
            return sql::Failed;
        // Read before the delete, so the plan's own old numbers still count. If the highest number
        // of that date and kind is 12, the new rows start at 13 even when 12 itself is about to be
        // deleted.
        const int highest = top->integer(u"top");
        // Delete and inserts share one transaction: if an insert fails, the old waybills must
        // still be there.
        if (db->execute(QStringLiteral("delete from songjang") + planWhere, key) != sql::Done) return sql::Failed;
        int n = 0;
        // Each row is taken as a copy, which leaves the list unchanged for a repeated attempt; the
        // counter also restarts with each attempt.
        for (QVariantMap v : rows) {
            v[QStringLiteral("cono")] = highest + ++n;
            v[QStringLiteral("hon")] = hon;
            v[QStringLiteral("법인코드")] = owner.법인코드;
            v[QStringLiteral("공장코드")] = owner.공장코드;
            QVariantMap values;
            const QString statement = insertStatement(QStringLiteral("songjang"), v, values);
            if (db->execute(statement, values) != sql::Done) return sql::Failed;
        }
        // The plan whose waybills were replaced, on the list's date.
        return shipment::Yejung_Apply(*db, day, plan, hon, owner);
    });
    if (outcome != sql::Done) {
        stop(ctx, error.isEmpty() ? db->lastError() : error);
        return SeriesStore::Failed;
    }
    // The views and totals are refreshed only after the transaction has succeeded, so they show
    // the stored rows.
    shell::requery(ctx, QStringLiteral("chul_song"));
    if (ctx.rodod) {
        ctx.rodod->tot_yejung();
        ctx.rodod->refreshVehiclePanel();
    }
    ctx.prompter().tell(QString(), kSeriesStored);
    return SeriesStore::Stored;
}

// Lets the user choose a plan of the working date and copies it into the parameter record,
// including the kind, entity and plant that the window does not show.
void pickSeriesPlan(AppContext& ctx)
{
    auto plans = select(ctx, ctx.state.nhnd1,
                        QStringLiteral("select code, scode, saho, hcode, hyun, bcode, bhap, ye, mg, hon, 법인코드, 공장코드 "
                                       "from yejung where date = ?d order by hon, code, 법인코드, 공장코드"),
                        {{QStringLiteral("d"), shipment::workingDate(ctx.state)}});
    if (!plans) return;
    QList<QStringList> rows;
    // Rows are added in cursor order, so window row 0 is record 1 and the chosen index plus 1
    // leads back to the record.
    plans->scan([&](tables::Cursor& r) {
        rows << QStringList{QString::number(r.integer(u"code")), text(r, "scode"), text(r, "saho"), text(r, "hcode"),
                            text(r, "hyun"), text(r, "bcode"), text(r, "bhap"), r.number(u"ye").toString(2)};
    });
    const int chosen = chooseRow(ctx, QStringLiteral(" > 예정 자료  < "),
                                 {QStringLiteral("예정코드"), QStringLiteral("거래코드"), QStringLiteral("거래처명"),
                                  QStringLiteral("현장코드"), QStringLiteral("현장명"), QStringLiteral("규격코드"),
                                  QStringLiteral("규격명"), QStringLiteral("예정량")},
                                 rows);
    // A window closed on no row empties the boxes it fills.
    if (chosen >= 0) plans->go(chosen + 1);
    else {
        // Moving past the last record makes eof() true, which below stands for "nothing chosen".
        plans->goBottom();
        plans->skip();
    }
    const bool none = plans->eof();
    QVariantMap v;
    // Without a choice the boxes get a zero number, empty texts and a zero amount, each fitting
    // its field.
    v[QStringLiteral("code")] = none ? 0 : plans->integer(u"code");
    for (const char* f : {"scode", "saho", "hcode", "hyun", "bcode", "bhap", "mg"})
        v[QString::fromUtf8(f)] = none ? QString() : plans->text(QString::fromUtf8(f));
    v[QStringLiteral("ye")] = QVariant::fromValue(none ? Decimal() : plans->number(u"ye"));
    fillParams(ctx, v);
    // The owner has to follow the chosen plan, because generateSeries copies it into the rows and
    // storeSeries replaces waybills under it. Without a plan it returns to the station's own
    // values.
    if (none) resetSeriesOwner(ctx);
    else
        fillParams(ctx, {{QStringLiteral("hon"), plans->integer(u"hon")},
                         {QStringLiteral("법인코드"), plans->trimmed(u"법인코드")},
                         {QStringLiteral("공장코드"), plans->trimmed(u"공장코드")}});
}

void resetSeriesOwner(AppContext& ctx)
{
    // The entity is the first filled one of the two state fields, in the same order as in
    // storeSeries, and the plant is fixed at 001.
    QString entity = ctx.state._법인코드.trimmed();
    if (entity.isEmpty()) entity = ctx.state.V_법인코드.trimmed();
    fillParams(ctx, {{QStringLiteral("hon"), shipment::kindOf(ctx.state.jepum_jong)},
                     {QStringLiteral("법인코드"), entity},
                     {QStringLiteral("공장코드"), QStringLiteral("001")}});
}

// Uses the text in the saho box as a search for part of a client name, then overwrites that box
// and the code with the chosen client. Closing the window without a choice empties both.
void findSeriesClient(AppContext& ctx)
{
    tables::Cursor* p = seriesParams(ctx);
    if (!p) return;
    p->goTop();
    auto found = select(ctx, ctx.state.nhnd,
                        QStringLiteral("select d11_code, d11_cname, d15_name from tovr110 "
                                       "where d11_cname like ?t escape '!' order by d11_code"),
                        {{QStringLiteral("t"), masterdata::containsPattern(p->trimmed(u"saho"))}});
    if (!found) return;
    QList<QStringList> rows;
    found->scan([&](tables::Cursor& r) {
        rows << QStringList{text(r, "d11_code"), text(r, "d11_cname"), text(r, "d15_name")};
    });
    const int chosen = chooseRow(ctx, QStringLiteral(" > 거래처 자료  < "),
                                 {QStringLiteral("거래처코드"), QStringLiteral("거래처명"), QStringLiteral("담 당 자")},
                                 rows);
    fillParams(ctx, {{QStringLiteral("scode"), chosen < 0 ? QString() : rows[chosen][0]},
                     {QStringLiteral("saho"), chosen < 0 ? QString() : rows[chosen][1]}});
}

// Works like the client search, but only within the client whose code is in scode, so a client has
// to be chosen first. The sites come in descending order of code.
void findSeriesSite(AppContext& ctx)
{
    tables::Cursor* p = seriesParams(ctx);
    if (!p) return;
    p->goTop();
    auto found = select(ctx, ctx.state.nhnd,
                        QStringLiteral("select d16_code, d16_cname, d16_tele, d16_addr, d16_15name from tovr165 "
                                       "where d11_code = ?c and d16_cname like ?t escape '!' order by d16_code desc"),
                        {{QStringLiteral("c"), p->trimmed(u"scode")},
                         {QStringLiteral("t"), masterdata::containsPattern(p->trimmed(u"hyun"))}});
    if (!found) return;
    QList<QStringList> rows;
    found->scan([&](tables::Cursor& r) {
        rows << QStringList{text(r, "d16_code"), text(r, "d16_cname"), text(r, "d16_tele"), text(r, "d16_addr"),
                            text(r, "d16_15name")};
    });
    const int chosen = chooseRow(ctx, QStringLiteral(" > 현장 자료  < "),
                                 {QStringLiteral("현장코드"), QStringLiteral("현장명"), QStringLiteral("전화번호"),
                                  QStringLiteral("특기사항"), QStringLiteral("담 당 자")},
                                 rows);
    fillParams(ctx, {{QStringLiteral("hcode"), chosen < 0 ? QString() : rows[chosen][0]},
                     {QStringLiteral("hyun"), chosen < 0 ? QString() : rows[chosen][1]}});
}

void findSeriesProduct(AppContext& ctx, bool byCode)
{
    tables::Cursor* p = seriesParams(ctx);
    if (!p) return;
    p->goTop();
    // The column name is put into the statement as text, which works because it is one of two
    // fixed names; the typed text is passed as a value.
    const QString column = byCode ? QStringLiteral("d14_code") : QStringLiteral("d14_name");
    const QString typed = p->trimmed(byCode ? u"bcode" : u"bhap");
    auto found = select(ctx, ctx.state.nhnd,
                        QStringLiteral("select * from tovr140 where %1 like ?t escape '!' order by %1").arg(column),
                        {{QStringLiteral("t"), masterdata::containsPattern(typed)}});
    if (!found) return;
    // A single match is taken without opening the window. No match leaves -1, which empties both
    // boxes in the same way as a cancelled window.
    int chosen = found->recordCount() == 1 ? 0 : -1;
    if (found->recordCount() > 1) {
        QList<QStringList> rows;
        const QStringList fields{QStringLiteral("d14_code"), QStringLiteral("d14_name"), QStringLiteral("비고2"),
                                 QStringLiteral("시멘트종류"), QStringLiteral("honhwa"), QStringLiteral("비고1"),
                                 QStringLiteral("공기량1"), QStringLiteral("공기량2"), QStringLiteral("염화물")};
        found->scan([&](tables::Cursor& r) {
            QStringList row;
            for (const QString& f : fields) row << cell(r, f);
            rows << row;
        });
        chosen = chooseRow(ctx, QStringLiteral(" > 배합 자료  < "),
                           {QStringLiteral("배합코드"), QStringLiteral("배합명"), QStringLiteral("골재종류"),
                            QStringLiteral("시멘트종류"), QStringLiteral("혼화제종류"), QStringLiteral("FLY-ASH"),
                            QStringLiteral("공기량1"), QStringLiteral("공기량2"), QStringLiteral("염화물")},
                           rows);
    }
    if (chosen >= 0) found->go(chosen + 1);
    else {
        // Puts the cursor past its end, where cell returns empty texts for the code and name.
        found->goBottom();
        found->skip();
    }
    // Both texts have to be read now: goTop moves the cursor off the chosen row, and placeCursor
    // then takes the cursor away.
    const QString code = cell(*found, QStringLiteral("d14_code"));
    const QString name = cell(*found, QStringLiteral("d14_name"));
    // The product cursor takes the place of the product list of area 6.
    found->goTop();
    // Ownership passes to the data session, so found must not be used after this call.
    sql::placeCursor(ctx.data(), QStringLiteral("im_baehap"), std::move(found));
    fillParams(ctx, {{QStringLiteral("bcode"), code}, {QStringLiteral("bhap"), name}});
}

}  // namespace waybill

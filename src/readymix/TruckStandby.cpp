/*
 * Keeps the standby trucks of the truck database in a buffered view and writes dispatches, status
 * changes and re-sequencing back to it. Work starts at truckHandle, which finds or opens the
 * connection; requeryStandby fills the view, the editing functions change rows in it, and
 * storeStandby commits them. The view, its area and the connection handle are shared through the
 * context, so record numbers found by findTodaysTruck hold only until the next requery. resequence
 * bypasses the view and updates the database directly, so the view shows the new order only after
 * another requeryStandby.
 */
#include "readymix/TruckStandby.h"

#include "context/MainScreen.h"
#include "platform/sql/BufferedCommit.h"
#include "platform/sql/Embedded.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/DataSession.h"

#include <algorithm>

namespace readymix {
namespace {

using sql::Database;

const QString kStandbyAlias = QStringLiteral("c_TCarWork");
const QStringList kStandbyKey{QStringLiteral("PlanDate"), QStringLiteral("CarNo")};

void tellStop(AppContext& ctx, const QString& title, const QString& text)
{
    ctx.prompter().tell(title, text, prompt::Icon::Stop);
}

// The records of area 81 read one by one without moving its pointer.
template <class Fn>
void eachRow(const tables::Cursor& c, Fn&& fn)
{
    for (int r = 1; r <= c.recordCount(); ++r) c.readRecord(r, [&](const tables::Cursor& row) { fn(r, row); });
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

}  // namespace

sql::ConnectionSpec truckSpec(const WorkFolder& folder, const sql::ServerSettings* routine)
{
    // A configured server wins; without one the database is the SQLite file in the work folder.
    if (routine && routine->configured())
        return sql::ConnectionSpec::odbc(routine->connectionString(Database::Truck, false), sql::databaseWord(Database::Truck),
                                         routine->password);
    return sql::ConnectionSpec::sqliteFile(sql::embeddedPath(folder, Database::Truck), sql::databaseWord(Database::Truck));
}

int truckHandle(AppContext& ctx)
{
    ProgramState& s = ctx.state;
    // The stored number alone is not enough: it must still belong to a connection, otherwise a new
    // one is made below.
    if (s.nhndtruck > 0 && ctx.sql().connection(s.nhndtruck)) return s.nhndtruck;
    QString settingsError;
    const sql::ConnectionSettings settings = sql::ConnectionSettings::load(
        ctx.folder.resolve(QString::fromLatin1(sql::kConnectionSettingsFile)), &settingsError);
    const sql::ServerSettings* routine = settings.routine(QString::fromLatin1(sql::kTruckRoutine));
    const int h = routine && routine->configured() ? ctx.sql().connect(truckSpec(ctx.folder, routine))
                                                   : sql::connectEmbedded(ctx.sql(), ctx.folder, Database::Truck);
    ctx.sql().takeNotices();
    if (h <= 0) {
        // Clearing the handle makes the next call try to connect again, so a server that comes
        // back is picked up without a restart.
        s.nhndtruck = 0;
        tellStop(ctx, kTruckServerTitle, kTruckServerMissing + u'\r' + sql::driverLines(ctx.sql().lastError()));
        return 0;
    }
    s.nhndtruck = h;
    return h;
}

sql::Connection* truckConnection(AppContext& ctx)
{
    const int h = truckHandle(ctx);
    return h > 0 ? ctx.sql().connection(h) : nullptr;
}

// Dots in the program date become dashes, the form in which PlanDate is compared and its first
// seven characters are taken as the month.
QString truckPlanDate(const ProgramState& s) { return QString(s.yydate).replace(u'.', u'-').trimmed(); }

// Options 1 to 5 give 00, 10, 20, 30 and 40; anything outside is clamped first, so 9 gives 40.
// Option 2 is thus the code 10 that filterWaiting selects.
QString statusCode(int option) { return twoDigits(std::clamp(option, 1, 5) * 10 - 10); }

// The inverse of statusCode: 10 / 10 + 1 gives 2. Text that is not a number reads as 0 and so
// gives option 1, and codes of 50 and above give 5.
int statusOption(const QString& code) { return std::clamp(code.trimmed().toInt() / 10 + 1, 1, 5); }

// ---- t대기차량

namespace {
// The view's fields, fixed so that a re-read refills the same cursor: grids bound to it
// stay valid, and its filter and order stay as the last step set them.
const tables::Structure& standbyStructure()
{
    // Built once. The field order matters, since requeryStandby makes its column list from it and
    // appends the values by position.
    static const tables::Structure st = [] {
        using tables::FieldType;
        tables::Structure f;
        const auto text = [&](const char* n, int w) { f.append({QString::fromLatin1(n), FieldType::Character, w, 0}); };
        const auto number = [&](const char* n, int w) { f.append({QString::fromLatin1(n), FieldType::Numeric, w, 0}); };
        text("PlanDate", 10);
        text("CarNo", 10);
        text("DriverName", 20);
        number("StandbyOrder", 4);
        text("CarStatus", 2);
        text("TagTime", 12);
        number("DayReal", 4);
        number("DayAdjust", 4);
        number("DayTotal", 4);
        number("MonthTotal", 6);
        number("YearTotal", 7);
        text("InvoiceNo", 12);
        text("InvoiceTime", 8);
        text("PlanNo", 12);
        return f;
    }();
    return st;
}
}  // namespace

bool requeryStandby(AppContext& ctx)
{
    sql::BufferedCursor* view = standbyRows(ctx);
    // A new cursor is made only when the area has none of the right kind and shape; otherwise the
    // existing one is refilled in place.
    if (!view || view->structure() != standbyStructure()) {
        // Remembered so that opening the view does not leave the caller in a different work area.
        const int keep = ctx.data().currentArea();
        auto made = std::make_unique<sql::BufferedCursor>(standbyStructure());
        made->setTextGrows(true);  // a value wider than the field is kept whole
        view = made.get();
        ctx.data().open(kStandbyArea, kStandbyAlias, std::move(made));
        if (keep > 0) ctx.data().select(keep);
    }
    // The place is kept as a record number, not as a truck: if rows were added or removed
    // meanwhile, the same number may show another truck.
    const int at = view->eof() ? 0 : view->recno();
    // Emptied before the connection is tried, so after a failed read the view is empty, not stale,
    // and the result is false.
    view->zap();
    bool ok = false;
    if (sql::Connection* c = truckConnection(ctx)) {
        std::unique_ptr<tables::MemoryCursor> rows;
        QStringList names;
        for (const tables::Field& f : standbyStructure()) names.append(f.name);
        // Names come from the structure in its own order, so column f of the result belongs to
        // field f of the view.
        if (c->select(QStringLiteral("SELECT %1 FROM CarWork ORDER BY PlanDate, CarNo").arg(names.join(QStringLiteral(", "))),
                      QVariantMap{}, rows) != sql::Done) {
            tellStop(ctx, kTruckServerTitle, c->driverLines());
        } else {
            ok = true;
            for (int r = 1; r <= rows->recordCount(); ++r) {
                rows->go(r);
                QVariantList values;
                for (int f = 0; f < rows->fieldCount(); ++f) values.append(sql::copiedValue(*rows, f));
                view->appendRow(values);
            }
        }
    }
    // Has to follow the refill; taken earlier, it would record the view without the rows just
    // read.
    view->snapshot();
    if (at > 0 && at <= view->recordCount()) view->go(at);
    else view->goTop();
    return ok;
}

// Gives null both when the area is empty and when it holds another kind of cursor, so callers test
// one condition.
sql::BufferedCursor* standbyRows(AppContext& ctx) { return dynamic_cast<sql::BufferedCursor*>(ctx.data().area(kStandbyArea)); }

void filterWaiting(AppContext& ctx)
{
    sql::BufferedCursor* v = standbyRows(ctx);
    if (!v) return;
    const QString day = truckPlanDate(ctx.state);
    // The day is captured by value: when the program date changes, the filter keeps the old day
    // until this function is called again.
    v->setFilter([day](const tables::Cursor& r) { return r.trimmed(u"PlanDate") == day && r.trimmed(u"CarStatus") == u"10"; });
    v->setOrder([](const tables::Cursor& r) {
        // Numbers are compared as text, so they are brought to equal width: 5 becomes 00100005 and
        // 12 becomes 00100012, which sorts after it, whereas plain 12 would sort before 5. TagTime
        // decides between trucks with the same order.
        return QString::number(r.integer(u"StandbyOrder") + 100000).rightJustified(8, u'0') + r.text(u"TagTime");
    });
    v->goTop();
}

void showAllStandby(AppContext& ctx)
{
    sql::BufferedCursor* v = standbyRows(ctx);
    if (!v) return;
    v->clearFilter();
    // The date is padded to a fixed width so that the truck number always starts at the same place
    // in the key.
    v->setOrder([](const tables::Cursor& r) { return r.text(u"PlanDate").leftJustified(12) + r.text(u"CarNo"); });
    v->goTop();
}

bool storeStandby(AppContext& ctx, bool currentOnly)
{
    sql::BufferedCursor* v = standbyRows(ctx);
    if (!v) return false;
    const int h = truckHandle(ctx);
    if (h <= 0) return false;
    try {
        // Rows are matched by plan date and truck number. Conflicting rows are named to the
        // operator and make the result false; a table error is shown and also turned into false,
        // so it does not reach the caller.
        const sql::BufferCommit done = sql::commitBuffered(ctx.sql(), h, QStringLiteral("CarWork"), kStandbyKey, *v, currentOnly);
        if (!done.conflicts.isEmpty())
            ctx.prompter().tell(QStringLiteral("저장 확인"),
                                QStringLiteral("대기차량: 다른 곳에서 먼저 수정된 자료는 저장하지 않았습니다.\r%1")
                                    .arg(done.conflicts.join(u'\r')),
                                prompt::Icon::Exclamation);
        return done.conflicts.isEmpty();
    } catch (const tables::Error& e) {
        tellStop(ctx, QStringLiteral("확인"), e.message());
        return false;
    }
}

// ---- re-sequencing

bool readStartTruck(sql::Connection& c, QString* car)
{
    std::unique_ptr<tables::MemoryCursor> r;
    // A failed query returns false and leaves *car untouched, while a missing setting counts as
    // success with an empty name, which resequence answers with Nothing.
    if (c.select(QStringLiteral("SELECT ItemValue FROM Conf_Config WHERE SectionKey = ?s AND ItemKey = ?k"),
                 QVariantMap{{QStringLiteral("s"), QStringLiteral("CarStandby")}, {QStringLiteral("k"), QStringLiteral("StartCarNo")}},
                 r) != sql::Done)
        return false;
    *car = r->eof() ? QString() : r->trimmed(u"ItemValue");
    return true;
}

// Rotates the truck order so that startCar comes first and the trucks before it follow after the
// last one. With indexes 1 to 10 and the start truck at 4, b is 4 and m is 10: index 4 becomes 1,
// 10 becomes 7, 1 becomes 8 and 3 becomes 10.
Resequence resequence(sql::Connection& c, const QString& startCar, const QString& planDate, const QString& clock)
{
    const QString start = startCar.trimmed();
    if (start.isEmpty()) return Resequence::Nothing;
    // Lives outside the transaction body because the return code cannot tell a refused start truck
    // from a finished run; both end as Done.
    bool known = false;
    const int rc = sql::withWriteTransaction(c, [&]() -> int {
        std::unique_ptr<tables::MemoryCursor> cars;
        if (c.select(QStringLiteral("SELECT CarNo, GroupID, CarIndex FROM Car"), QVariantMap{}, cars) != sql::Done)
            return sql::Failed;
        int b = 0, m = 0;
        // Set again at the start of the body, so that a repeated run would judge only by the rows
        // it has just read.
        known = false;
        const int carNo = cars->field(u"CarNo"), index = cars->field(u"CarIndex");
        for (int r = 1; r <= cars->recordCount(); ++r) {
            cars->go(r);
            const int i = cars->integer(index);
            // Taken before the name test, since m must be the highest index of all trucks and not
            // just of the start truck.
            m = std::max(m, i);
            if (cars->value(carNo).toString().trimmed() != start) continue;
            // When several rows carry the start number, the highest index counts; the first match
            // is taken as it is.
            b = known ? std::max(b, i) : i;
            known = true;
        }
        if (!known) return sql::Done;  // refused: nothing written
        // One map serves all the statements; each names only the values it needs.
        const QVariantMap v{{QStringLiteral("car"), start}, {QStringLiteral("b"), b}, {QStringLiteral("m"), m},
                            {QStringLiteral("day"), planDate}, {QStringLiteral("kept"), kKeptOrder},
                            {QStringLiteral("clock"), clock}};
        // The order counts: both PriorOrder updates must be done before CarWork copies from that
        // column. They split the trucks by CarIndex, which neither changes, so no truck is shifted
        // twice. The CarNo IN test keeps a truck missing from Car from getting an empty order, and
        // MAX settles duplicate numbers.
        const QString statements[] = {
            QStringLiteral("UPDATE Conf_Config SET ItemValue = ?car, EditDate = %1"
                           " WHERE SectionKey = 'CarStandby' AND ItemKey = 'StartCarNo'")
                .arg(c.dialect().currentTimeExpression()),
            QStringLiteral("UPDATE Car SET PriorOrder = CarIndex - (?b - 1) WHERE CarIndex >= ?b"),
            QStringLiteral("UPDATE Car SET PriorOrder = CarIndex + (?m - ?b + 1) WHERE CarIndex < ?b"),
            // Dispatched trucks (900 and above) keep their place.
            QStringLiteral("UPDATE CarWork SET StandbyOrder = (SELECT MAX(k.PriorOrder) FROM Car k WHERE k.CarNo = CarWork.CarNo)"
                           " WHERE PlanDate = ?day AND StandbyOrder < ?kept AND CarNo IN (SELECT CarNo FROM Car)"),
            QStringLiteral("UPDATE DataUpdated SET UpdateTime = ?clock WHERE TableName = 'CarWork'"),
        };
        for (const QString& s : statements)
            if (c.execute(s, v) != sql::Done) return sql::Failed;
        return sql::Done;
    });
    if (rc != sql::Done) return Resequence::Failed;
    return known ? Resequence::Done : Resequence::Unknown;
}

Resequence resequence(AppContext& ctx, const QString& startCar)
{
    // Tested before the connection is asked for, so a blank start truck causes neither a
    // connection attempt nor a message.
    if (startCar.trimmed().isEmpty()) return Resequence::Nothing;
    sql::Connection* c = truckConnection(ctx);
    if (!c) return Resequence::Failed;
    const Resequence r = resequence(*c, startCar, truckPlanDate(ctx.state), ctx.clock().now().toString(QStringLiteral("HH:mm:ss")));
    if (r == Resequence::Unknown) ctx.prompter().tell(QString(), kUnknownStartTruck);
    if (r == Resequence::Failed) tellStop(ctx, QStringLiteral("시작차량정렬"), c->driverLines());
    return r;
}

bool markStandbyChanged(AppContext& ctx)
{
    sql::Connection* c = truckConnection(ctx);
    if (!c) return false;
    // The same stamp that resequence writes inside its own transaction, for changes made by other
    // routes.
    if (c->execute(QStringLiteral("UPDATE DataUpdated SET UpdateTime = ?t WHERE TableName = 'CarWork'"),
                   QVariantMap{{QStringLiteral("t"), ctx.clock().now().toString(QStringLiteral("HH:mm:ss"))}}) != sql::Done) {
        tellStop(ctx, QStringLiteral("확인"), c->driverLines());
        return false;
    }
    return true;
}

// ---- car_status, car_edit

TruckEntry findTodaysTruck(AppContext& ctx, const QString& car)
{
    TruckEntry e;
    const sql::BufferedCursor* v = standbyRows(ctx);
    const QString wanted = car.trimmed();
    if (!v || wanted.isEmpty()) return e;
    const QString day = truckPlanDate(ctx.state);
    eachRow(*v, [&](int r, const tables::Cursor& row) {
        // The first live row for today's date and this truck wins; the found test makes the
        // remaining rows pass by.
        if (e.found || row.isDeleted() || row.trimmed(u"PlanDate") != day || row.trimmed(u"CarNo") != wanted) return;
        e.found = true;
        e.recno = r;
        e.car = row.trimmed(u"CarNo");
        e.driver = row.trimmed(u"DriverName");
        e.order = row.integer(u"StandbyOrder");
        e.option = statusOption(row.text(u"CarStatus"));
        e.dayTotal = row.integer(u"DayTotal");
        e.real = row.integer(u"DayReal");
        e.added = row.integer(u"DayAdjust");
    });
    return e;
}

EditResult saveTruckStatus(AppContext& ctx, const QString& car, int order, int option)
{
    const TruckEntry e = findTodaysTruck(ctx, car);
    if (!e.found) return EditResult::NotFound;
    sql::BufferedCursor* v = standbyRows(ctx);
    // The pointer must stand on the truck's row before the replaces, and stay there, because the
    // store below is asked for the current row only.
    v->go(e.recno);
    v->replace(u"StandbyOrder", order);
    v->replace(u"CarStatus", statusCode(option));
    return storeStandby(ctx, true) ? EditResult::Saved : EditResult::Failed;
}

EditResult saveTruckEdit(AppContext& ctx, const QString& hostCar, const TruckEdit& edit)
{
    const TruckEntry e = findTodaysTruck(ctx, hostCar);
    if (!e.found) return EditResult::NotFound;
    sql::BufferedCursor* v = standbyRows(ctx);
    const int total = edit.real + edit.added;
    // The difference from the stored day total is what later running totals are off by: 3 real and
    // 1 added make 4, and against a stored 2 the change is 2.
    const int change = total - e.dayTotal;
    const QString day = truckPlanDate(ctx.state);
    const QString month = day.left(7);
    // The edit may give the row a new truck number, but the later days still carry the old one, so
    // they are searched by it.
    const QString oldCar = hostCar.trimmed();
    v->go(e.recno);
    v->replace(u"CarNo", edit.car.trimmed());
    v->replace(u"DriverName", edit.driver.trimmed());
    v->replace(u"StandbyOrder", edit.order);
    v->replace(u"CarStatus", statusCode(edit.option));
    v->replace(u"DayReal", edit.real);
    v->replace(u"DayAdjust", edit.added);
    v->replace(u"DayTotal", total);
    if (change != 0) {
        // Record numbers are gathered first and the rows changed afterwards, so the pointer does
        // not move and no row changes during the read.
        std::vector<int> later;
        eachRow(*v, [&](int r, const tables::Cursor& row) {
            const QString d = row.trimmed(u"PlanDate");
            // Dates with the year first compare correctly as text, and the first seven characters
            // keep the search within the same month.
            if (r != e.recno && !row.isDeleted() && row.trimmed(u"CarNo") == oldCar && d > day && d.left(7) == month)
                later.push_back(r);
        });
        for (int r : later) {
            v->go(r);
            v->replace(u"MonthTotal", v->integer(u"MonthTotal") + change);
            v->replace(u"YearTotal", v->integer(u"YearTotal") + change);
        }
    }
    v->go(e.recno);
    // Commits the whole view, not just the current row, since later days may have changed as well.
    return storeStandby(ctx, false) ? EditResult::Saved : EditResult::Failed;
}

// ---- standbyupdate

bool standbyupdate(AppContext& ctx, const Dispatch& d, const std::function<void()>& rowChanged)
{
    const QString status = d.status.trimmed().isEmpty() ? QStringLiteral("20") : d.status.trimmed();
    const QString hhmm = d.time.trimmed();
    // Four digits become a clock time with zero seconds: 0935 gives 09:35:00. An empty time stays
    // empty.
    const QString time = hhmm.isEmpty() ? QString() : hhmm.left(2) + u':' + hhmm.mid(2, 2) + QStringLiteral(":00");
    const int keep = ctx.data().currentArea();
    bool found = false;
    // Read afresh first, so the truck is looked up in current rows and its record number is valid
    // for the changes below.
    if (requeryStandby(ctx)) {
        const TruckEntry e = findTodaysTruck(ctx, d.car);
        if (e.found) {
            found = true;
            sql::BufferedCursor* v = standbyRows(ctx);
            v->go(e.recno);
            v->replace(u"CarStatus", status);
            v->replace(u"StandbyOrder", kDispatchedOrder);
            // With keepInvoice set, the invoice and plan numbers already in the row stay, while
            // status, order and invoice time are still written.
            if (!d.keepInvoice) v->replace(u"InvoiceNo", d.invoice.trimmed());
            v->replace(u"InvoiceTime", time);
            if (!d.keepInvoice) v->replace(u"PlanNo", d.plan.trimmed());
            storeStandby(ctx, true);
            // Must come after the store: it moves the pointer to the top, and the store works on
            // the current row. With a status other than 10 the truck drops out of the waiting list
            // here.
            filterWaiting(ctx);
            if (rowChanged) rowChanged();
        } else if (ctx.rodod) {
            ctx.rodod->setText27(kNotTodaysTruck);
        }
    }
    if (keep > 0) ctx.data().select(keep);
    // Tells whether the truck had a row today; trouble while storing is reported by storeStandby's
    // own messages.
    return found;
}

}  // namespace readymix

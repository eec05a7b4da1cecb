/*
 * Builds and runs the statements that read, insert, change and delete rows of car. Inserts and
 * updates first check that the values fit, then turn a column map into SQL text and named
 * parameters: c_ marks a new value, k_ a key. The look at the existing rows and the write that
 * depends on it run in one lambda under storeInTransaction. Box values arrive as a CarEntry that
 * carries its own problem text to the store step, while a single typed cell goes through
 * storeCarCell and ends in updateCar.
 */
#include "masterdata/VehicleRegister.h"

#include "masterdata/CarNumber.h"
#include "masterdata/FieldCheck.h"
#include "platform/sql/Connections.h"
#include "shell/DataRouting.h"

namespace masterdata {

namespace {

// The key is matched without regard to case and its text is not used in the statement; "BINCAR"
// gives "bincar, cno", and an unknown or empty key gives "cno, name". The second column settles
// the order of equal values.
QString orderColumn(const QString& key)
{
    // The sort column comes from this list only.
    if (key.compare(u"name", Qt::CaseInsensitive) == 0) return QStringLiteral("name, cno");
    if (key.compare(u"bincar", Qt::CaseInsensitive) == 0) return QStringLiteral("bincar, cno");
    if (key.compare(u"cellphone", Qt::CaseInsensitive) == 0) return QStringLiteral("cellphone, cno");
    return QStringLiteral("cno, name");
}

// The refusal of a car number or driver name the columns cannot hold; false after the message.
bool carFits(AppContext& ctx, const QVariantMap& columns)
{
    // The first problem found stays, and the later checks step aside for it, so the operator gets
    // one message. A column missing from the map is not checked, which lets a one-cell update pass
    // with its own column alone.
    QString problem;
    if (columns.contains(QStringLiteral("cno"))) problem = carNumberProblem(columns.value(QStringLiteral("cno")).toString());
    if (problem.isEmpty() && columns.contains(QStringLiteral("name")))
        problem = columnProblem(ColumnRule::text(kDriverNameWidth), columns.value(QStringLiteral("name")).toString(),
                                QStringLiteral("기사명"));
    for (const char* col : {"bincar", "belong"})
        if (problem.isEmpty() && columns.contains(QString::fromUtf8(col))) {
            const QVariant v = columns.value(QString::fromUtf8(col));
            // bincar comes from CarEntry and storeCarCell as a Decimal inside the QVariant and
            // needs that type's own toString; belong comes as plain text.
            const QString text = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString();
            // The string_view makes this a comparison of the characters; two const char* would be
            // compared by address.
            problem = columnProblem(ColumnRule::number(6, 2), text,
                                    col == std::string_view("bincar") ? QStringLiteral("공차") : QStringLiteral("적재량"));
        }
    if (problem.isEmpty()) return true;
    ctx.prompter().tell(QString(), problem, prompt::Icon::Stop);
    return false;
}

}  // namespace

int readCars(AppContext& ctx, const QString& alias, const QString& orderKey)
{
    return readInto(ctx, ctx.state.nhnd1, QStringLiteral("select * from car order by ") + orderColumn(orderKey), 0, alias);
}

StoreResult insertCar(AppContext& ctx, const QVariantMap& columns)
{
    if (!carFits(ctx, columns)) return StoreResult::Refused;
    QStringList names, params;
    QVariantMap values;
    // Names and parameters grow in the same pass, so their positions match: a map of cno and name
    // gives "(cno, name) values (?c_cno, ?c_name)". The keys become SQL text, so they must be
    // fixed column names.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        params << QStringLiteral("?c_") + it.key();
        values.insert(QStringLiteral("c_") + it.key(), it.value());
    }
    // The name goes in a second time as the key of the duplicate query below; the insert itself
    // uses ?c_name.
    values.insert(QStringLiteral("k_name"), columns.value(QStringLiteral("name")));
    const sql::Lookup v = sql::lookupFrom(values);
    const QString stmt = QStringLiteral("insert into car (%1) values (%2)").arg(names.join(u", "), params.join(u", "));
    const QString cno = columns.value(QStringLiteral("cno")).toString();
    return storeInTransaction(ctx, ctx.state.nhnd1, [&] {
        // The driver's rows whose code has the same numeric value (12, " 12", 0012).
        std::unique_ptr<tables::MemoryCursor> same;
        // The server narrows the rows by name and the numeric comparison of the codes follows
        // here. A failed query ends as Failed, so it is not mistaken for "no duplicate".
        if (ctx.sql().select(ctx.state.nhnd1, QStringLiteral("select cno from car where name = ?k_name"), v, same) != sql::Done)
            return StoreResult::Failed;
        if (same->locate([&](const tables::Cursor& r) { return sameCarNumber(r.text(u"cno"), cno); }))
            return StoreResult::Duplicate;
        return shell::데이타처리(ctx, stmt, QStringLiteral("CAR"), {}, {}, QStringLiteral("W"), v) == sql::Done
                   ? StoreResult::Done
                   : StoreResult::Failed;
    });
}

StoreResult updateCar(AppContext& ctx, const QString& storedCno, const QString& storedName, const QVariantMap& columns)
{
    if (!carFits(ctx, columns)) return StoreResult::Refused;
    QStringList sets;
    // Old and new values have separate prefixes, so a key column can be changed: for 12 to 15,
    // ?k_cno still finds the row stored as 12 while ?c_cno writes 15. The map must hold at least
    // one column, or nothing follows "set".
    QVariantMap values{{QStringLiteral("k_cno"), storedCno}, {QStringLiteral("k_name"), storedName}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        sets << QStringLiteral("%1 = ?c_%1").arg(it.key());
        values.insert(QStringLiteral("c_") + it.key(), it.value());
    }
    const QString stmt =
        QStringLiteral("update car set %1 where cno = ?k_cno and name = ?k_name").arg(sets.join(u", "));
    const sql::Lookup v = sql::lookupFrom(values);
    return storeInTransaction(ctx, ctx.state.nhnd1, [&] {
        // Counting first tells a missing row from a failed write: a negative count is a failed
        // query, 0 is a pair the server does not hold.
        const int n = serverCount(ctx, ctx.state.nhnd1, QStringLiteral("car"),
                                  QStringLiteral("cno = ?k_cno and name = ?k_name"), v);
        if (n < 0) return StoreResult::Failed;
        if (n == 0) return StoreResult::NothingFound;
        return shell::데이타처리(ctx, stmt, QStringLiteral("car"), {}, {}, QStringLiteral("U"), v) == sql::Done
                   ? StoreResult::Done
                   : StoreResult::Failed;
    });
}

StoreResult deleteCar(AppContext& ctx, const QString& storedCno, const QString& storedName)
{
    const sql::Lookup v =
        sql::lookupFrom({{QStringLiteral("k_cno"), storedCno}, {QStringLiteral("k_name"), storedName}});
    const QString where = QStringLiteral("cno = ?k_cno and name = ?k_name");
    return storeInTransaction(ctx, ctx.state.nhnd1, [&] {
        const int n = serverCount(ctx, ctx.state.nhnd1, QStringLiteral("car"), where, v);
        if (n < 0) return StoreResult::Failed;
        if (n == 0) return StoreResult::NothingFound;
        // A delete hands over the condition and an empty statement; the "W" and "U" calls hand
        // over a whole statement and leave the condition empty.
        return shell::데이타처리(ctx, {}, QStringLiteral("car"), where, {}, QStringLiteral("D"), v) == sql::Done
                   ? StoreResult::Done
                   : StoreResult::Failed;
    });
}

namespace {

// carEntry records a problem without showing it, so the message appears here, when the entry is
// about to be stored.
bool entryFits(AppContext& ctx, const CarEntry& e)
{
    if (e.problem.isEmpty()) return true;
    ctx.prompter().tell(QString(), e.problem, prompt::Icon::Stop);
    return false;
}

}  // namespace

StoreResult insertCar(AppContext& ctx, const CarEntry& e)
{
    return entryFits(ctx, e) ? insertCar(ctx, e.columns()) : StoreResult::Refused;
}

// Key and new values come from the same entry, so this edit cannot move a row to another code or
// driver. It does rewrite cno in its carNumber form, which brings a differently aligned code into
// line.
StoreResult editCarPair(AppContext& ctx, const CarEntry& e)
{
    if (!entryFits(ctx, e)) return StoreResult::Refused;
    const QVariantMap columns = e.columns();
    if (!carFits(ctx, columns)) return StoreResult::Refused;
    QStringList sets;
    // The key is trimmed because the condition trims the stored side too; with its blanks left on,
    // a padded code would match nothing.
    QVariantMap values{{QStringLiteral("k_cno"), e.cno.trimmed()}, {QStringLiteral("k_name"), e.name}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        sets << QStringLiteral("%1 = ?c_%1").arg(it.key());
        values.insert(QStringLiteral("c_") + it.key(), it.value());
    }
    // Also a number stored left-aligned (as the driver register once did) is the same code.
    const QString where = QStringLiteral("ltrim(rtrim(cno)) = ?k_cno and name = ?k_name");
    const QString stmt = QStringLiteral("update car set %1 where %2").arg(sets.join(u", "), where);
    const sql::Lookup v = sql::lookupFrom(values);
    return storeInTransaction(ctx, ctx.state.nhnd1, [&] {
        // The count uses the same condition text as the update, so both speak of the same rows.
        const int n = serverCount(ctx, ctx.state.nhnd1, QStringLiteral("car"), where, v);
        if (n < 0) return StoreResult::Failed;
        if (n == 0) return StoreResult::NothingFound;
        return shell::데이타처리(ctx, stmt, QStringLiteral("car"), {}, {}, QStringLiteral("U"), v) == sql::Done
                   ? StoreResult::Done
                   : StoreResult::Failed;
    });
}

StoreResult storeCarCell(AppContext& ctx, const QString& keyCno, const QString& keyName, const QString& column,
                         const QString& typed, QVariant* stored)
{
    // The column name ends up in the SQL text of updateCar, so just the four names tested below
    // get through; another name is refused without a message.
    const QString col = column.toLower();
    QVariant value;
    if (col == u"cno") value = carNumber(typed);
    else if (col == u"name") value = driverName(typed);
    else if (col == u"bincar") {
        const QString problem = columnProblem(ColumnRule::number(6, 2), typed, QStringLiteral("공차중량"));
        if (!problem.isEmpty()) {
            ctx.prompter().tell(QString(), problem, prompt::Icon::Stop);
            return StoreResult::Refused;
        }
        value = QVariant::fromValue(columnNumber(typed).rounded(2));
    } else if (col == u"cellphone") value = typed.trimmed();
    else return StoreResult::Refused;
    // Filled before the update runs, so the result of updateCar, not this value, tells whether the
    // row has it.
    if (stored) *stored = value;
    return updateCar(ctx, keyCno, keyName, {{col, value}});
}

// The keys are the column names of car. The map sorts them, so statements list belong, bincar,
// cellphone, cno, name, rem.
QVariantMap CarEntry::columns() const
{
    return {{QStringLiteral("cno"), cno},         {QStringLiteral("name"), name},
            {QStringLiteral("cellphone"), cellphone}, {QStringLiteral("bincar"), QVariant::fromValue(bincar)},
            {QStringLiteral("rem"), rem},         {QStringLiteral("belong"), belong}};
}

CarEntry carEntry(const QString& code, const QString& name, const QString& tare, const QString& rem,
                  const QString& phone, const QString& belong)
{
    CarEntry e;
    e.cno = carNumber(code);
    e.name = driverName(name);
    e.problem = columnProblem(ColumnRule::number(6, 2), tare, QStringLiteral("공차"));
    if (e.problem.isEmpty()) e.problem = columnProblem(ColumnRule::number(6, 2), belong, QStringLiteral("적재량"));
    // columnNumber reads the tare only when both texts passed their checks. Otherwise bincar takes
    // what Decimal::leading makes of the text, and entryFits keeps such an entry from being
    // stored.
    e.bincar = (e.problem.isEmpty() ? columnNumber(tare) : Decimal::leading(tare.trimmed())).rounded(2);
    e.rem = rem.trimmed();
    e.cellphone = phone.trimmed();
    e.belong = belong;
    return e;
}

}  // namespace masterdata

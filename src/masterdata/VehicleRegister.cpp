#include "masterdata/VehicleRegister.h"

#include "masterdata/CarNumber.h"
#include "platform/sql/Connections.h"
#include "shell/DataRouting.h"

namespace masterdata {

namespace {

QString orderColumn(const QString& key)
{
    // The sort column comes from this list only.
    if (key.compare(u"name", Qt::CaseInsensitive) == 0) return QStringLiteral("name, cno");
    if (key.compare(u"bincar", Qt::CaseInsensitive) == 0) return QStringLiteral("bincar, cno");
    if (key.compare(u"cellphone", Qt::CaseInsensitive) == 0) return QStringLiteral("cellphone, cno");
    return QStringLiteral("cno, name");
}

}  // namespace

int readCars(AppContext& ctx, const QString& alias, const QString& orderKey)
{
    return readInto(ctx, ctx.state.nhnd1, QStringLiteral("select * from car order by ") + orderColumn(orderKey), 0, alias);
}

StoreResult insertCar(AppContext& ctx, const QVariantMap& columns)
{
    QStringList names, params;
    QVariantMap values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        params << QStringLiteral("?c_") + it.key();
        values.insert(QStringLiteral("c_") + it.key(), it.value());
    }
    // Also a number stored left-aligned (as the driver register once did) counts as taken.
    values.insert(QStringLiteral("k_cno"), columns.value(QStringLiteral("cno")).toString().trimmed());
    values.insert(QStringLiteral("k_name"), columns.value(QStringLiteral("name")));
    const sql::Lookup v = sql::lookupFrom(values);
    const QString stmt = QStringLiteral("insert into car (%1) values (%2)").arg(names.join(u", "), params.join(u", "));
    return storeInTransaction(ctx, ctx.state.nhnd1, [&] {
        const int n = serverCount(ctx, ctx.state.nhnd1, QStringLiteral("car"),
                                  QStringLiteral("ltrim(rtrim(cno)) = ?k_cno and name = ?k_name"), v);
        if (n < 0) return StoreResult::Failed;
        if (n > 0) return StoreResult::Duplicate;
        return shell::데이타처리(ctx, stmt, QStringLiteral("CAR"), {}, {}, QStringLiteral("W"), v) == sql::Done
                   ? StoreResult::Done
                   : StoreResult::Failed;
    });
}

StoreResult updateCar(AppContext& ctx, const QString& storedCno, const QString& storedName, const QVariantMap& columns)
{
    QStringList sets;
    QVariantMap values{{QStringLiteral("k_cno"), storedCno}, {QStringLiteral("k_name"), storedName}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        sets << QStringLiteral("%1 = ?c_%1").arg(it.key());
        values.insert(QStringLiteral("c_") + it.key(), it.value());
    }
    const QString stmt =
        QStringLiteral("update car set %1 where cno = ?k_cno and name = ?k_name").arg(sets.join(u", "));
    const sql::Lookup v = sql::lookupFrom(values);
    return storeInTransaction(ctx, ctx.state.nhnd1, [&] {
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
        return shell::데이타처리(ctx, {}, QStringLiteral("car"), where, {}, QStringLiteral("D"), v) == sql::Done
                   ? StoreResult::Done
                   : StoreResult::Failed;
    });
}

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
    e.bincar = Decimal::leading(tare.trimmed()).rounded(2);
    e.rem = rem.trimmed();
    e.cellphone = phone.trimmed();
    e.belong = belong;
    return e;
}

}  // namespace masterdata

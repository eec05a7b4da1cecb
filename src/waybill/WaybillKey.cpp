#include "waybill/WaybillKey.h"

#include "platform/sql/Connections.h"
#include "platform/tables/Cursor.h"

namespace waybill {

namespace {
bool has(const tables::Cursor& c, QStringView field) { return c.fieldIndex(field) >= 0; }
}  // namespace

WaybillRowKey waybillKeyOf(const tables::Cursor& row)
{
    WaybillRowKey k;
    if (row.eof() || row.bof()) return k;
    if (has(row, u"date")) k.date = row.value(row.fieldIndex(u"date")).toDate();
    if (has(row, u"code")) k.code = row.integer(u"code");
    if (has(row, u"cono")) k.cono = row.integer(u"cono");
    if (has(row, u"hon")) k.hon = row.integer(u"hon");
    if (has(row, u"법인코드")) k.법인코드 = row.text(u"법인코드").trimmed();
    if (has(row, u"공장코드")) k.공장코드 = row.text(u"공장코드").trimmed();
    return k;
}

QVariantMap waybillKeyValues(const WaybillRowKey& key)
{
    return {{QStringLiteral("date"), key.date},       {QStringLiteral("code"), key.code},
            {QStringLiteral("cono"), key.cono},       {QStringLiteral("hon"), key.hon},
            {QStringLiteral("entity"), key.법인코드}, {QStringLiteral("plant"), key.공장코드}};
}

shipment::PlanOwner ownerOf(const WaybillRowKey& key) { return {key.법인코드, key.공장코드, key.hon}; }

int setWaybillStatus(AppContext& ctx, const WaybillRowKey& key, int chek, const QString& word, int* changed)
{
    if (changed) *changed = 0;
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd1);
    if (!c) return sql::Failed;
    QVariantMap v = waybillKeyValues(key);
    v.insert(QStringLiteral("chek"), chek);
    v.insert(QStringLiteral("word"), word);
    const int r =
        c->execute(QStringLiteral("update songjang set chek = ?chek, chek_cont = ?word") + kWaybillKeyCondition, v);
    if (r == sql::Done && changed) *changed = c->rowsAffected();
    return r;
}

bool waybillNumberTaken(AppContext& ctx, const QDate& date, int hon, int cono)
{
    std::unique_ptr<tables::MemoryCursor> found;
    const QVariantMap v{{QStringLiteral("date"), date}, {QStringLiteral("hon"), hon}, {QStringLiteral("cono"), cono}};
    if (ctx.sql().select(ctx.state.nhnd1,
                         QStringLiteral("select count(*) as n from songjang where date = ?date and hon = ?hon and cono = ?cono"),
                         v, found) != sql::Done)
        return true;
    return found->eof() || found->integer(u"n") > 0;
}

}  // namespace waybill

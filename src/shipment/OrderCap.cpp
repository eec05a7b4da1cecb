/*
 * Adds up what plans have shipped against an order and sets it beside the order's quantity, to
 * show how much is left. orderCap reads the plans first and returns nothing if that fails; only
 * then does it look for the order row. Both steps match the same way: by order number if there is
 * one, else by the three codes together. capApplies is a separate test that orderCap does not make
 * itself.
 */
#include "shipment/OrderCap.h"

#include "platform/sql/Connections.h"
#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"

namespace shipment {
namespace {

constexpr int kOrderArea = 20;

// VAL() of a code: its leading number, blanks around ignored.
Decimal codeValue(const QString& text) { return Decimal::leading(text.trimmed()); }

QString figure(const Decimal& d) { return d.rounded(2).toString(2).rightJustified(10); }

}  // namespace

Decimal OrderCap::cap() const
{
    // With 100 ordered and 120 shipped on other dates, left() is -20 and the cap 0. Today's
    // shipments are not deducted in either.
    const Decimal l = left();
    return l < Decimal() ? Decimal() : l;
}

bool capApplies(const QString& clientCode)
{
    const QString c = clientCode.trimmed();
    return c.startsWith(u'2') || c.startsWith(u'3');
}

std::optional<OrderCap> orderCap(AppContext& ctx, const CapQuery& q, QString* error)
{
    const QString orderNo = q.orderNo.trimmed();
    const Decimal client = codeValue(q.client), site = codeValue(q.site), spec = codeValue(q.spec);
    std::unique_ptr<tables::MemoryCursor> plans;
    int r = 0;
    // Only the order number is filtered in the SELECT. Codes are compared in the scan through
    // codeValue, so that "012" meets "12", which is why the plans are then read whole.
    if (!orderNo.isEmpty())
        r = ctx.sql().select(ctx.state.nhnd1,
                             QStringLiteral("select date, ch from yejung where ltrim(rtrim(order_no)) = ?order_no"),
                             QVariantMap{{QStringLiteral("order_no"), orderNo}}, plans);
    else
        r = ctx.sql().select(ctx.state.nhnd1, QStringLiteral("select date, ch, scode, hcode, bcode from yejung"), QVariantMap{},
                             plans);
    if (r != sql::Done) {
        if (error) *error = ctx.sql().lastError(ctx.state.nhnd1);
        return std::nullopt;
    }

    OrderCap out;
    const int date = plans->field(u"date"), ch = plans->field(u"ch");
    const bool byCodes = orderNo.isEmpty();
    const int scode = byCodes ? plans->field(u"scode") : -1, hcode = byCodes ? plans->field(u"hcode") : -1,
              bcode = byCodes ? plans->field(u"bcode") : -1;
    auto code = [](const tables::Cursor& c, int f) { return codeValue(c.value(f).toString()); };
    // A plan of any date but q.day counts as elsewhere, later dates too.
    plans->scan([&](tables::Cursor& p) {
        if (byCodes && (code(p, scode) != client || code(p, hcode) != site || code(p, bcode) != spec)) return;
        (p.value(date).toDate() == q.day ? out.today : out.elsewhere) += p.number(ch);
    });

    if (tables::Cursor* orders = ctx.data().area(kOrderArea)) {
        // The area belongs to the session, so its current row is noted here and put back after the
        // search.
        const int keep = orders->recno();
        const int order = orders->field(u"D18_ORDER"), qty = orders->field(u"D18_Qty");
        const int d11 = orders->field(u"D11_code"), d16 = orders->field(u"D16_code"), d14 = orders->field(u"D14_code");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            const bool match = !byCodes ? orders->value(order).toString().trimmed() == orderNo
                                        : code(*orders, d11) == client && code(*orders, d16) == site
                                              && code(*orders, d14) == spec;
            if (!match) continue;
            // The first matching row decides; quantities of further rows are not added. With no
            // match ordered stays 0, and orderFound tells that from a real quantity of 0.
            out.ordered = orders->number(qty);
            out.orderFound = true;
            break;
        }
        orders->go(keep);
    }
    out.today = out.today.rounded(2);
    out.elsewhere = out.elsewhere.rounded(2);
    return out;
}

QStringList capNoticeLines(const OrderCap& c)
{
    return {QStringLiteral("배 정 량 :=") + figure(c.ordered), QStringLiteral("출 하 량 :=") + figure(c.elsewhere),
            QStringLiteral("최대잔량 :=") + figure(c.left()), QString(), QStringLiteral("금일 출하량 :=") + figure(c.today)};
}

}  // namespace shipment

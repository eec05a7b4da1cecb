#include "waybill/WaybillRow.h"

#include "common/Cp949.h"
#include "context/AppContext.h"
#include "platform/tables/DataSession.h"
#include "masterdata/CarNumber.h"
#include "platform/tables/Cursor.h"
#include "shipment/PlanRecord.h"

namespace waybill {

QString insertStatement(const QString& table, const QVariantMap& row, QVariantMap& values)
{
    QStringList cols, params;
    int i = 0;
    for (auto it = row.begin(); it != row.end(); ++it, ++i) {
        cols << it.key();
        params << QStringLiteral("?v%1").arg(i);
        values.insert(QStringLiteral("v%1").arg(i), it.value());
    }
    return QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(QStringLiteral(", ")),
                                                                  params.join(QStringLiteral(", ")));
}

namespace {

QString numberText(const tables::Cursor& c, QStringView field)
{
    return c.eof() ? QString() : c.number(field).toString();
}

}  // namespace

QueueLoad readQueueRow(const tables::Cursor& c)
{
    QueueLoad q;
    q.code = c.integer(u"code");
    q.scode = c.trimmed(u"scode");
    q.saho = c.trimmed(u"saho");
    q.hcode = c.trimmed(u"hcode");
    q.hyun = c.trimmed(u"hyun");
    q.bcode = c.trimmed(u"bcode");
    q.type = masterdata::rightTrimmed(c.text(u"type"));
    q.cno = c.text(u"cno");
    q.name = c.trimmed(u"name");
    q.time = c.trimmed(u"time");
    q.s_lube = c.number(u"s_lube");
    q.temp = c.number(u"temp");
    q.mollube = c.number(u"mollube");
    q.bno = c.integer(u"bno");
    q.moltal = c.trimmed(u"moltal");
    q.m_bcode = c.trimmed(u"m_bcode");
    q.m_bhap = c.trimmed(u"m_bhap");
    q.u_code = c.trimmed(u"u_code");
    q.u_name = c.trimmed(u"u_name");
    return q;
}

Vehicle findVehicle(tables::Cursor& cars, const QString& cno, const QString& driver, bool prefix)
{
    Vehicle v;
    const QString wanted = driver.trimmed();
    const bool found = cars.locate([&](const tables::Cursor& c) {
        if (!masterdata::sameCarNumber(c.text(u"cno"), cno)) return false;
        const QString name = c.trimmed(u"name");
        return prefix ? name.startsWith(wanted) : name == wanted;
    });
    if (!found) return v;
    v.found = true;
    v.name = cars.trimmed(u"name");
    v.rem = cars.trimmed(u"rem");
    v.bincar = cars.number(u"bincar");
    return v;
}

QString rightNumber(const Decimal& value)
{
    const Decimal whole = value.rounded(0);
    const QString t = whole == value ? whole.toString(0) : value.toString();
    return t.rightJustified(10, u' ');
}

QString productTextOf(const tables::Cursor& p)
{
    if (p.eof()) return QString(shipment::kProductTextWidth, u' ');
    return shipment::productText(p.trimmed(u"d14_name"), p.trimmed(u"misize"), p.trimmed(u"mimate"),
                                 p.trimmed(u"honhwa"));
}

QVariantMap unitOneWaybill(const UnitOneValues& v, const QueueLoad& q, const tables::Cursor& plan,
                           const Vehicle& car, const tables::Cursor& product, const tables::Cursor* hoching)
{
    const bool kindOne = v.jepum_jong == 1;
    QVariantMap r;
    r[QStringLiteral("date")] = v.date;
    r[QStringLiteral("code")] = plan.integer(u"code");
    r[QStringLiteral("cono")] = v.cono;
    for (const char* f : {"scode", "saho", "hcode", "hyun", "simen", "s_tel", "h_tel", "s_ger", "s_hyun", "order_no", "mg"})
        r[QString::fromLatin1(f)] = plan.trimmed(QString::fromLatin1(f));
    r[QStringLiteral("bcode")] = plan.trimmed(u"bcode");
    r[QStringLiteral("hon")] = plan.integer(u"hon");
    r[QStringLiteral("bhap")] = productTextOf(product);
    r[QStringLiteral("time")] = v.time;
    r[QStringLiteral("cno")] = masterdata::carNumber(q.cno);
    r[QStringLiteral("name")] = car.name;
    r[QStringLiteral("nuge1")] = v.nuge1;
    r[QStringLiteral("nuge2")] = QVariant::fromValue(v.nuge2);
    r[QStringLiteral("lube")] = QVariant::fromValue(v.load);
    r[QStringLiteral("moltal")] = q.moltal;
    r[QStringLiteral("chulman")] = q.name;
    r[QStringLiteral("chkman")] = car.rem;
    r[QStringLiteral("bno")] = q.bno;
    r[QStringLiteral("honhwa")] = product.trimmed(u"honhwa");
    r[QStringLiteral("법인코드")] = v.법인코드;
    r[QStringLiteral("공장코드")] = QStringLiteral("001");
    if (kindOne) {
        r[QStringLiteral("mollube")] = QVariant::fromValue(q.mollube);
        r[QStringLiteral("m_bcode")] = q.u_code;
        r[QStringLiteral("m_bhap")] = q.u_name;
        r[QStringLiteral("bincar")] = QVariant::fromValue(car.bincar);
        r[QStringLiteral("temp")] = QVariant::fromValue(q.temp);
        const bool recycled = plan.integer(u"hon") == 1 && hoching;
        r[QStringLiteral("mixold")] = recycled ? hoching->trimmed(u"mixold") : QStringLiteral(" ");
        r[QStringLiteral("mixnew")] = recycled ? hoching->trimmed(u"mixnew") : QStringLiteral(" ");
        r[QStringLiteral("mixrecycle")] = recycled ? hoching->trimmed(u"mixrecycle") : QStringLiteral(" ");
        r[QStringLiteral("recycleqty")] = product.trimmed(u"비고1");
        r[QStringLiteral("gol")] = plan.text(u"gol");
        r[QStringLiteral("prt")] = plan.integer(u"prt");
    } else {
        r[QStringLiteral("m_bcode")] = q.m_bcode;
        r[QStringLiteral("m_bhap")] = rightNumber(v.운반비);
        r[QStringLiteral("gol")] = rightNumber(v.수금금액);
        r[QStringLiteral("prt")] = v.구분;
    }
    return r;
}

void fillSongPrt(tables::Cursor& buffer, const UnitOneValues& v, const QVariantMap& row, const QueueLoad& q,
                 const Vehicle& car)
{
    buffer.goTop();
    if (buffer.eof()) buffer.appendBlank();
    for (int i = 0; i < buffer.fieldCount(); ++i) buffer.replace(i, tables::blankValue(buffer.structure()[i]));

    auto put = [&](const QString& field, const QVariant& value) {
        if (buffer.fieldIndex(field) >= 0) buffer.replace(field, value);
    };
    for (const char* f : {"code", "scode", "saho", "hcode", "hyun", "bcode", "bhap", "date", "time", "cono", "lube",
                          "cno", "nuge1", "nuge2", "moltal", "gol", "simen", "s_tel", "h_tel", "s_ger", "s_hyun", "hon"})
        put(QString::fromLatin1(f), row.value(QString::fromLatin1(f)));
    put(QStringLiteral("bincar"), QVariant::fromValue(car.bincar));
    put(QStringLiteral("temp"), QVariant::fromValue(q.temp));
    put(QStringLiteral("m_bcode"), q.m_bcode);
    put(QStringLiteral("m_bhap"), v.jepum_jong == 1 ? QVariant(q.m_bhap) : row.value(QStringLiteral("m_bhap")));
    put(QStringLiteral("f_carno"), v.f_carno);
    if (v.jepum_jong == 1) {
        for (const char* f : {"mollube", "bno", "honhwa", "mixold", "mixnew", "mixrecycle", "name", "chkman"})
            put(QString::fromLatin1(f), row.value(QString::fromLatin1(f)));
    } else {
        put(QStringLiteral("name"), car.rem);
        put(QStringLiteral("prt"), v.구분);
        put(QStringLiteral("chulman"), q.name);
    }
}

void setLayoutValues(ProgramState& s, const tables::Cursor& p)
{
    s.v_d14name = p.trimmed(u"d14_name");
    s.v_msize = p.trimmed(u"misize");
    s.v_mimate = p.trimmed(u"mimate");
    s.hhonhwa = p.trimmed(u"honhwa");
    s.V_순환골재 = p.trimmed(u"비고1");
    s.V_혼합물종류 = p.trimmed(u"혼합물종류");
    s.V_박리방지제 = p.trimmed(u"박리방지제");
    s.V_구제ASP = p.trimmed(u"구제asp");
    s.V_신제ASP = p.trimmed(u"신제asp");
    s.V_재생첨가제 = p.trimmed(u"재생첨가제");
    s.V_순환사용1 = p.trimmed(u"순환사용1");
    s.V_순환사용2 = p.trimmed(u"순환사용2");
    s.v_g1 = numberText(p, u"g1");
    s.v_g2 = numberText(p, u"g2");
    s.v_g3 = numberText(p, u"g3");
    s.v_g4 = numberText(p, u"g4");
    s.v_g5 = numberText(p, u"g5");
    s.v_s1 = numberText(p, u"s1");
    s.v_s2 = numberText(p, u"s2");
    s.v_c1 = numberText(p, u"c1");
    s.v_c2 = numberText(p, u"c2");
    s.V_채움 = numberText(p, u"채움");
    s.v_asp = numberText(p, u"asp");
    s.V_박리 = numberText(p, u"박리");
    s.V_재생 = numberText(p, u"재생");
    s.V_KS구분 = p.eof() ? 0 : p.integer(u"ks구분");
}

tables::Cursor* reprintBuffer(AppContext& ctx)
{
    tables::Cursor* buffer = ctx.data().area(kReprintArea);
    if (!buffer) ctx.prompter().tell(QString(), kReprintBufferMissing, prompt::Icon::Stop);
    return buffer;
}

}  // namespace waybill

/*
 * Builds waybill rows and fills the buffer they are printed from. A new waybill starts from a
 * queue row, its plan, the vehicle and the product: unitOneWaybill() makes the column map,
 * unfitForPrint() checks it against the buffer's fields and fillSongPrt() writes the buffer. A
 * reprint goes through fillReprint() or fillReprintFrom(), which blank the buffer, fill it from a
 * stored waybill with its plan as fallback, and put the caller's overrides on top. Product values
 * for the layouts travel apart from the buffer, in ProgramState, through setLayoutValues().
 */
#include "waybill/WaybillRow.h"

#include "common/Cp949.h"
#include "context/AppContext.h"
#include "platform/tables/DataSession.h"
#include "masterdata/CarNumber.h"
#include "platform/sql/Connections.h"
#include "platform/tables/Cursor.h"
#include "waybill/WaybillKey.h"
#include "shipment/PlanRecord.h"

namespace waybill {

// Columns and parameters are built in one pass, so they stay in step. For table t and a row with
// code 3 and cono 7 the text is "insert into t (code, cono) values (?v0, ?v1)", and values
// receives v0 = 3 and v1 = 7. The keys go into the statement as they are and must be column names.
// Entries already in values stay unless they have the same name.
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
    // A missing row gives an empty text, not "0", so a layout can leave the place blank.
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
    // Loses only its trailing blanks; leading ones are kept, unlike in the trimmed fields around
    // it.
    q.type = masterdata::rightTrimmed(c.text(u"type"));
    // Taken over with its blanks; unitOneWaybill() passes it through carNumber() before it is
    // stored.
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

// Looks for the car number and the driver together. With prefix, the driver "Kim" also accepts a
// register name "Kim 2"; without it the trimmed names must be equal. The first match wins and the
// register's pointer stays there, since the fields are read from that row. When nothing matches,
// found is not set and the caller gets an unfilled Vehicle.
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
    // A whole value drops its decimals and any other keeps them: 15000.00 becomes five blanks and
    // "15000", while 12.5 keeps its fraction. A text longer than ten places is not cut.
    const QString t = whole == value ? whole.toString(0) : value.toString();
    return t.rightJustified(10, u' ');
}

QString productTextOf(const tables::Cursor& p)
{
    // A missing product gives blanks of the full width, so the text takes the same room as a real
    // one.
    if (p.eof()) return QString(shipment::kProductTextWidth, u' ');
    return shipment::productText(p.trimmed(u"d14_name"), p.trimmed(u"misize"), p.trimmed(u"mimate"),
                                 p.trimmed(u"honhwa"));
}

// Collects the columns of a new waybill, keyed by column name. Client, site and product come from
// the plan, the load data from the queue row, the driver and tare from the register. Several
// columns change meaning with jepum_jong, so a reader of the row must know its kind first. Columns
// set for one kind only are absent from the map for the other, not blank.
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
    // The queue row's name goes to chulman; the driver's name in the column name comes from the
    // register.
    r[QStringLiteral("chulman")] = q.name;
    r[QStringLiteral("chkman")] = car.rem;
    r[QStringLiteral("bno")] = q.bno;
    r[QStringLiteral("honhwa")] = product.trimmed(u"honhwa");
    r[QStringLiteral("법인코드")] = v.법인코드;
    r[QStringLiteral("공장코드")] = QStringLiteral("001");
    if (kindOne) {
        r[QStringLiteral("mollube")] = QVariant::fromValue(q.mollube);
        // For kind 1 these two columns take u_code and u_name from the queue row, not its own
        // m_bcode and m_bhap. fillSongPrt() prints the latter, so the stored and the printed
        // values can differ.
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
        // For the other kind m_bhap and gol carry amounts as right-aligned text, and prt carries
        // 구분 in place of the plan's layout number.
        r[QStringLiteral("m_bhap")] = rightNumber(v.운반비);
        r[QStringLiteral("gol")] = rightNumber(v.수금금액);
        r[QStringLiteral("prt")] = v.구분;
    }
    return r;
}

// Writes the print buffer for a new waybill, reusing its first record. All fields are blanked
// first, so that nothing from the previous waybill is printed where this one has no value. The row
// must come from unitOneWaybill() for the same v, because the fields chosen below depend on
// jepum_jong.
void fillSongPrt(tables::Cursor& buffer, const UnitOneValues& v, const QVariantMap& row, const QueueLoad& q,
                 const Vehicle& car)
{
    buffer.goTop();
    if (buffer.eof()) buffer.appendBlank();
    for (int i = 0; i < buffer.fieldCount(); ++i) buffer.replace(i, tables::blankValue(buffer.structure()[i]));

    // Buffers may lack some of these fields; a name the structure does not have is passed over.
    auto put = [&](const QString& field, const QVariant& value) {
        if (buffer.fieldIndex(field) >= 0) buffer.replace(field, value);
    };
    for (const char* f : {"code", "scode", "saho", "hcode", "hyun", "bcode", "bhap", "date", "time", "cono", "lube",
                          "cno", "nuge1", "nuge2", "moltal", "gol", "simen", "s_tel", "h_tel", "s_ger", "s_hyun", "hon"})
        put(QString::fromLatin1(f), row.value(QString::fromLatin1(f)));
    put(QStringLiteral("bincar"), QVariant::fromValue(car.bincar));
    put(QStringLiteral("temp"), QVariant::fromValue(q.temp));
    // Taken from the queue row for both kinds, since the stored row holds u_code here when
    // jepum_jong is 1.
    put(QStringLiteral("m_bcode"), q.m_bcode);
    put(QStringLiteral("m_bhap"), v.jepum_jong == 1 ? QVariant(q.m_bhap) : row.value(QStringLiteral("m_bhap")));
    put(QStringLiteral("f_carno"), v.f_carno);
    if (v.jepum_jong == 1) {
        for (const char* f : {"mollube", "bno", "honhwa", "mixold", "mixnew", "mixrecycle", "name", "chkman"})
            put(QString::fromLatin1(f), row.value(QString::fromLatin1(f)));
    } else {
        // For this kind the register's rem is printed in the place of the driver's name.
        put(QStringLiteral("name"), car.rem);
        put(QStringLiteral("prt"), v.구분);
        put(QStringLiteral("chulman"), q.name);
    }
}

// Returns an empty text when all numbers fit, else the message for the first one that does not.
// That message says the waybill was not saved, so the check has to run before the store.
QString unfitForPrint(const tables::Structure& buffer, const QVariantMap& row)
{
    for (const tables::Field& f : buffer) {
        if (f.type != tables::FieldType::Numeric && f.type != tables::FieldType::Float) continue;
        for (auto it = row.begin(); it != row.end(); ++it) {
            if (it.key().compare(f.name, Qt::CaseInsensitive) != 0) continue;
            // The number as the field holds it: its places, the point and the sign.
            QString shown;
            bool fits = true;
            try {
                const QVariant v = tables::coerce(f, it.value());
                const Decimal d = v.value<Decimal>();
                shown = d.toString(f.decimals);
                // The width counts the point and the sign. In a field of width 5 with 2 decimals,
                // 12.34 takes 5 places and fits, while 123.45 and -12.34 take 6 and do not.
                fits = shown.size() <= f.width;
            } catch (const tables::Error&) {
                // A value that cannot be converted to the field's type counts as unfit and is
                // shown as it was given.
                shown = it.value().toString();
                fits = false;
            }
            if (!fits)
                return QStringLiteral("%1 값 %2 은(는) 송장에 인쇄할 수 없습니다 (%3자리). 송장을 저장하지 않았습니다.")
                    .arg(it.key(), shown)
                    .arg(f.width);
        }
    }
    return {};
}

bool isGenerated(const tables::Cursor& w)
{
    // The field is looked up first, since a waybill cursor may come without remk; such a row
    // counts as not generated.
    return w.fieldIndex(u"remk") >= 0 && !w.eof() && w.trimmed(u"remk") == kGeneratedLine;
}

namespace {

// Always returns false, so a caller can store the reason and leave in one statement. A null error
// pointer drops the reason.
bool failWith(QString* error, const QString& why)
{
    if (error) *error = why;
    return false;
}

// Nothing of the last print stays, whatever goes wrong after it.
void blankReprint(ProgramState& s, tables::Cursor& buffer)
{
    buffer.goTop();
    if (buffer.eof()) buffer.appendBlank();
    buffer.go(1);
    for (int i = 0; i < buffer.fieldCount(); ++i) buffer.replace(i, tables::blankValue(buffer.structure()[i]));
    // A cursor with no fields makes setLayoutValues() clear each layout value, so the product of
    // the last print goes too.
    const tables::MemoryCursor none{tables::Structure{}};
    setLayoutValues(s, none);
}

// Fills an already blanked buffer from the waybill at w. Later steps overrule earlier ones: the
// waybill's fields or the plan's, then blank contact fields from the plan, then f_carno and remk,
// and last the overrides. All three reads are done before the first field is written, so a failed
// select leaves the buffer blank.
bool fillFromRow(AppContext& ctx, tables::Cursor& buffer, const tables::Cursor* w, const QVariantMap& overrides,
                 QString* error)
{
    ProgramState& s = ctx.state;
    auto fail = [&](const QString& why) { return failWith(error, why); };
    sql::Connection* c = ctx.sql().connection(s.nhnd1);
    if (!c) return fail(ctx.sql().lastError(s.nhnd1));
    const QVariantMap kv = waybillKeyValues(waybillKeyOf(*w));
    std::unique_ptr<tables::MemoryCursor> before, plan, product;
    const QString planCondition =
        QStringLiteral(" where date = ?date and code = ?code and hon = ?hon and 법인코드 = ?entity and 공장코드 = ?plant");
    // A copy, because only the first select has the parameter ?n1; the plan is read with the plain
    // key values.
    QVariantMap pv = kv;
    pv.insert(QStringLiteral("n1"), w->integer(u"nuge1"));
    // Finds the load before this one in the same plan: the highest nuge1 below its own, skipping
    // status 1 and 5. For a waybill at 30 with live loads at 10 and 20 the first row is the one at
    // 20; on a tie the higher cono comes first.
    if (c->select(QStringLiteral("select cno, nuge1 from songjang") + planCondition +
                      QStringLiteral(" and chek <> 1 and chek <> 5 and nuge1 < ?n1 order by nuge1 desc, cono desc"),
                  pv, before) != sql::Done)
        return fail(c->lastError());
    if (c->select(QStringLiteral("select * from yejung") + planCondition, kv, plan) != sql::Done)
        return fail(c->lastError());
    // The product is read over nhnd, the waybills and plans over nhnd1, so the error text must be
    // taken from the matching connection.
    if (ctx.sql().select(s.nhnd, QStringLiteral("select * from tovr140 where d14_code = ?b"),
                         QVariantMap{{QStringLiteral("b"), w->trimmed(u"bcode")}}, product) != sql::Done)
        return fail(ctx.sql().lastError(s.nhnd));
    before->goTop();
    plan->goTop();
    product->goTop();

    // The waybill's own fields; those it lacks (a generated row's layout variant) from its plan.
    for (int i = 0; i < buffer.fieldCount(); ++i) {
        const QString name = buffer.structure()[i].name;
        // Left to the line further down, which writes either the generated mark or nothing.
        if (name.compare(u"remk", Qt::CaseInsensitive) == 0) continue;
        QVariant v;
        // The choice goes by whether the field exists, not by its value: a null in the waybill is
        // not replaced from the plan here. A null from either source leaves the buffer's blank in
        // place.
        if (const int from = w->fieldIndex(name); from >= 0)
            v = w->value(from);
        else if (const int fromPlan = plan->fieldIndex(name); fromPlan >= 0 && !plan->eof())
            v = plan->value(fromPlan);
        if (!v.isNull()) buffer.replace(i, v);
    }
    for (const char* f : {"s_tel", "h_tel", "s_ger", "s_hyun"}) {
        const QString name = QString::fromLatin1(f);
        // These four may exist in the waybill and yet be empty, a case the loop above does not
        // cover. A text the waybill already has is kept.
        if (buffer.fieldIndex(name) < 0 || !buffer.trimmed(name).isEmpty() || plan->eof()) continue;
        buffer.replace(name, plan->trimmed(name));
    }
    // The car of the previous load, or an empty text when this is the first one.
    if (buffer.fieldIndex(u"f_carno") >= 0) buffer.replace(u"f_carno", before->eof() ? QString() : before->text(u"cno"));
    if (buffer.fieldIndex(u"remk") >= 0) buffer.replace(u"remk", isGenerated(*w) ? kGeneratedLine : QString());
    // Last, so the caller's values win over the stored ones. Names the buffer lacks are skipped.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        if (buffer.fieldIndex(it.key()) >= 0) buffer.replace(it.key(), it.value());
    setLayoutValues(s, *product);
    return true;
}

}  // namespace

// Reads the waybill afresh by its key and fills the buffer from it. The buffer is blanked before
// the connection is even asked for, so after a failure the last waybill cannot be printed by
// mistake. Cursor errors are caught and returned through error like the others.
bool fillReprint(AppContext& ctx, tables::Cursor& buffer, const WaybillRowKey& key, const QVariantMap& overrides,
                 QString* error)
{
    try {
        blankReprint(ctx.state, buffer);
        sql::Connection* c = ctx.sql().connection(ctx.state.nhnd1);
        if (!c) return failWith(error, ctx.sql().lastError(ctx.state.nhnd1));
        std::unique_ptr<tables::MemoryCursor> w;
        if (c->select(QStringLiteral("select * from songjang") + kWaybillKeyCondition, waybillKeyValues(key), w) !=
            sql::Done)
            return failWith(error, c->lastError());
        // The waybill may have been removed since the list was read; that gets its own message.
        if (w->eof()) return failWith(error, kWaybillGone);
        w->goTop();
        if (!fillFromRow(ctx, buffer, w.get(), overrides, error)) return false;
        // Set only after the buffer is filled, so the key names the waybill whose data is in it.
        ctx.dialogs.reprintKey = key;
        return true;
    } catch (const tables::Error& e) {
        return failWith(error, e.message());
    }
}

// Does the same from a row the caller already holds, which need not be stored in songjang. That
// row must be current and must not be the buffer itself, which is blanked first. reprintKey is
// left as it was.
bool fillReprintFrom(AppContext& ctx, tables::Cursor& buffer, const tables::Cursor& waybill,
                     const QVariantMap& overrides, QString* error)
{
    try {
        blankReprint(ctx.state, buffer);
        return fillFromRow(ctx, buffer, &waybill, overrides, error);
    } catch (const tables::Error& e) {
        return failWith(error, e.message());
    }
}

void setLayoutValues(ProgramState& s, const tables::Cursor& p)
{
    // A missing product (EOF, or a cursor without the fields) blanks them all.
    const bool none = p.eof() || p.fieldIndex(u"d14_name") < 0;
    // A field the product table lacks blanks only its own value; the others are still read.
    auto t = [&](QStringView f) { return none || p.fieldIndex(f) < 0 ? QString() : p.trimmed(f); };
    auto n = [&](QStringView f) { return none || p.fieldIndex(f) < 0 ? QString() : numberText(p, f); };
    s.v_d14name = t(u"d14_name");
    s.v_msize = t(u"misize");
    s.v_mimate = t(u"mimate");
    s.hhonhwa = t(u"honhwa");
    s.V_순환골재 = t(u"비고1");
    s.V_혼합물종류 = t(u"혼합물종류");
    s.V_박리방지제 = t(u"박리방지제");
    s.V_구제ASP = t(u"구제asp");
    s.V_신제ASP = t(u"신제asp");
    s.V_재생첨가제 = t(u"재생첨가제");
    s.V_순환사용1 = t(u"순환사용1");
    s.V_순환사용2 = t(u"순환사용2");
    s.v_g1 = n(u"g1");
    s.v_g2 = n(u"g2");
    s.v_g3 = n(u"g3");
    s.v_g4 = n(u"g4");
    s.v_g5 = n(u"g5");
    s.v_s1 = n(u"s1");
    s.v_s2 = n(u"s2");
    s.v_c1 = n(u"c1");
    s.v_c2 = n(u"c2");
    s.V_채움 = n(u"채움");
    s.v_asp = n(u"asp");
    s.V_박리 = n(u"박리");
    s.V_재생 = n(u"재생");
    // The one value kept as a number, so its blank is 0.
    s.V_KS구분 = none || p.fieldIndex(u"ks구분") < 0 ? 0 : p.integer(u"ks구분");
}

tables::Cursor* reprintBuffer(AppContext& ctx)
{
    // The missing buffer is reported here, so callers only test for null and stop.
    tables::Cursor* buffer = ctx.data().area(kReprintArea);
    if (!buffer) ctx.prompter().tell(QString(), kReprintBufferMissing, prompt::Icon::Stop);
    return buffer;
}

}  // namespace waybill

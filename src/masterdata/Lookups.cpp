/*
 * Runs the master data searches and leaves their results in named work areas, positioned for use,
 * so most callers read the answer from there and not from a return value. look_ger, look_hyun and
 * look_bhap build a statement, pass the typed text apart from it as named values, and put an empty
 * cursor under the result's name when the read fails. look_gername and look_ger_jaje filter rows
 * in memory, show them through browse and move the cursor to the chosen row. transportFirms
 * instead hands its list to the caller, and addTransportFirm extends such a list.
 */
#include "masterdata/Lookups.h"
#include "masterdata/PickLists.h"

#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"

#include <QLocale>

#include <algorithm>

namespace masterdata {

namespace {

// Two of the column names are Korean, so the text has to go through QString::fromUtf8 before it
// enters a statement.
const char* kGerColumns =
    "d11_code as d11_Code, d11_cname as d11_cName, d15_code as d15_Code, d15_name as d15_Name, d11_여신액, "
    "d11_부가세구분, d11_tel, d11_fax, d11_name, d11_cno, d11_remk, d11_addr, d11_uptae, d11_jong, d11_email, d11_mgcode";

// Hands back selectInto's status. Callers that test it take only 1 as success and otherwise put an
// emptyCursor where the result belongs.
int selectTo(AppContext& ctx, const QString& stmt, const QVariantMap& values, const QString& alias)
{
    return sql::selectInto(ctx.sql(), ctx.state.nhnd, stmt, sql::lookupFrom(values), ctx.data(), alias);
}

// The copy has its own record position, so moving through Ger_Search does not disturb the raw rows
// in ger1.
std::unique_ptr<tables::MemoryCursor> copyOf(tables::Cursor& c)
{
    auto out = std::make_unique<tables::MemoryCursor>(c.structure());
    out->appendFrom(c);
    out->goTop();
    return out;
}

// An empty cursor of the given text columns, for a read that failed.
std::unique_ptr<tables::MemoryCursor> emptyCursor(const QStringList& names)
{
    // One character per column is enough because the cursor is placed without rows; it is there so
    // that the listed fields can be found by name.
    tables::Structure s;
    for (const QString& n : names) s.append({n, tables::FieldType::Character, 1, 0});
    return std::make_unique<tables::MemoryCursor>(s);
}

// A pick list that always chooses: no answer keeps the highlighted row.
int browse(AppContext& ctx, const QString& title, const QStringList& headers, const QList<QStringList>& rows, int current,
           const QRect& place)
{
    const int chosen = ctx.prompter().pick({title, headers, rows, current, place});
    // An answer outside the list falls back to `current`, clamped into range: with 3 rows and
    // current 5 the result is 2. Only an empty list gives -1, so callers can read -1 as nothing to
    // choose from.
    if (chosen < 0 || chosen >= rows.size()) return rows.isEmpty() ? -1 : qBound(0, current, int(rows.size()) - 1);
    return chosen;
}

// Pads on the left to 11 characters so that amounts line up in the list: 1234567 becomes "
// 1,234,567". A longer amount is not cut, since the width is only a minimum.
QString creditText(const Decimal& d)
{
    // "999,999,999": the C locale leaves out group separators unless told otherwise.
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("%1").arg(c.toString(qlonglong(d.toInt())), 11);
}

}  // namespace

QString containsPattern(const QString& text)
{
    // The '!' has to be doubled first; done later, it would also double the marks just set before
    // the wildcards. "50%!" turns into "50%!!", then "50!%!!", and comes back as "%50!%!!%". The
    // '[' is escaped too because some SQL dialects read it as the start of a character set.
    QString t = text;
    t.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"))
        .replace(u'[', QStringLiteral("![")) ;
    return u'%' + t + u'%';
}

// Each box that is not blank adds its condition and its named value together, so the statement
// names no value that was not passed. With both boxes blank there is no restriction on the
// clients, apart from the one the calling form may add below.
void look_ger(AppContext& ctx, const QString& /*cls*/, const QString& code, const QString& name, int /*keyCode*/)
{
    const QString c = code.trimmed(), n = name.trimmed();
    QStringList where;
    QVariantMap v;
    if (!c.isEmpty()) {
        where << QStringLiteral("d11_code like ?code escape '!'");
        v.insert(QStringLiteral("code"), containsPattern(c));
    }
    if (!n.isEmpty()) {
        where << QStringLiteral("d11_cname like ?name escape '!'");
        v.insert(QStringLiteral("name"), containsPattern(n));
    }
    // From this form the search is narrowed further to clients marked '2', the same mark look_hyun
    // tests for the public sector.
    if (ctx.state.finame.trimmed() == u"관수주문서") where << QStringLiteral("d11_mgcode = '2'");
    QString stmt = QStringLiteral("select %1 from tovr110").arg(QString::fromUtf8(kGerColumns));
    if (!where.isEmpty()) stmt += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    // A typed name decides the order even when a code was typed as well; the code then only
    // settles equal names.
    const bool byName = !n.isEmpty();
    stmt += byName ? QStringLiteral(" order by d11_cname, d11_code") : QStringLiteral(" order by d11_code");
    std::unique_ptr<tables::MemoryCursor> rows;
    // Ger_Search is replaced on either path, so after a failed read the caller finds no rows
    // instead of those of an earlier search.
    if (selectTo(ctx, stmt, v, QStringLiteral("ger1")) == 1) rows = copyOf(*ctx.data().area(QStringLiteral("ger1")));
    else rows = emptyCursor({QStringLiteral("d11_Code"), QStringLiteral("d11_cName")});
    sql::placeCursor(ctx.data(), QStringLiteral("Ger_Search"), std::move(rows));
    // Relies on placeCursor having made Ger_Search the current area.
    ctx.data().current()->goTop();
}

// The client code must match exactly, while the site code and name match anywhere in the value.
// V18A is read before the joined rows are worked through, because the order numbers added to them
// come from it.
void look_hyun(AppContext& ctx, const QString& /*cls*/, const QString& clientCode, const QString& siteCode,
               const QString& siteName, int /*keyCode*/)
{
    const QString c = clientCode.trimmed();
    const QVariantMap key{{QStringLiteral("c"), c}};
    selectTo(ctx, QStringLiteral("select * from tovr110 where d11_code = ?c"), key, QStringLiteral("ger1"));
    // One condition text serves both the plain read into hyun1 and the joined read, so the two
    // select the same sites.
    QString siteWhere = QStringLiteral("d11_code = ?c");
    QVariantMap sv = key;
    if (!siteName.trimmed().isEmpty()) {
        siteWhere += QStringLiteral(" and d16_cname like ?n escape '!'");
        sv.insert(QStringLiteral("n"), containsPattern(siteName.trimmed()));
    }
    if (!siteCode.trimmed().isEmpty()) {
        siteWhere += QStringLiteral(" and d16_code like ?s escape '!'");
        sv.insert(QStringLiteral("s"), containsPattern(siteCode.trimmed()));
    }
    selectTo(ctx, QStringLiteral("select * from tovr165 where %1 order by d11_code, d16_code").arg(siteWhere), sv,
             QStringLiteral("hyun1"));
    selectTo(ctx, QStringLiteral("select * from K18A where D11_CODE = ?c order by D11_CODE, D16_CODE"), key,
             QStringLiteral("V18A"));
    QString joined = QStringLiteral(
        "select s.d11_code, c.d11_cname, s.d16_code, s.d16_cname, s.d15_code, s.d16_15name as d15_name, "
        "s.d16_여신액 as D16_여신액, c.d11_부가세구분 as D11_부가세구분, s.d31_code, s.d17_jogun, s.d31_priper, s.d16_g, "
        "s.d16_billremk, c.d11_tel, c.d11_fax, c.d11_name, c.d11_cno, c.d11_remk, c.d11_addr, c.d11_uptae, c.d11_jong, "
        "c.d11_email, s.d16_tele, s.d16_remk, c.d11_mgcode from tovr165 s join tovr110 c on c.d11_code = s.d11_code "
        "where s.%1 order by s.d16_code, c.d11_cname");
    // Both joined tables have a d11_code, so the conditions need the alias. "s.%1" covers the
    // first one and this replacement the others: "d11_code = ?c and d16_code like ?s" ends up as
    // "s.d11_code = ?c and s.d16_code like ?s". A condition added to siteWhere must begin with
    // d16_ to be caught here.
    QString w = siteWhere;
    w.replace(QStringLiteral(" and d16_"), QStringLiteral(" and s.d16_"));
    if (selectTo(ctx, joined.arg(w), sv, QStringLiteral("Hyun_Search1")) != 1) {
        sql::placeCursor(ctx.data(), QStringLiteral("Hyun_Search"),
                         emptyCursor({QStringLiteral("d11_code"), QStringLiteral("d16_code"), QStringLiteral("order_no")}));
        return;
    }
    tables::Cursor& sites = *ctx.data().area(QStringLiteral("Hyun_Search1"));
    // order_no goes last, so a row is the site's fields in their order followed by the order
    // number. The values built below must keep to that sequence, as appendRow gets them without
    // names.
    tables::Structure st = sites.structure();
    st.append({QStringLiteral("order_no"), tables::FieldType::Character, 20, 0});
    auto out = std::make_unique<tables::MemoryCursor>(st);

    sites.goTop();
    // The rows all belong to one client, so the first row's mark answers for the whole list. With
    // no sites it is false.
    const bool publicSector = !sites.eof() && sites.trimmed(u"d11_mgcode") == u"2";
    struct Row {
        QVariantList values;
        QString order, site;
    };
    QList<Row> rows;
    tables::Cursor* orders = ctx.data().area(QStringLiteral("V18A"));
    sites.scan([&](tables::Cursor& s) {
        QVariantList base;
        for (int i = 0; i < s.fieldCount(); ++i) base << s.value(i);
        const QString site = s.trimmed(u"d16_code");
        bool any = false;
        if (publicSector && orders) {
            // A site is repeated for each V18A record that carries its code: three orders make
            // three rows with the same site fields and different order numbers.
            orders->scan([&](tables::Cursor& o) {
                if (o.trimmed(u"D16_CODE") != site) return;
                any = true;
                Row r{base, o.text(u"ORDER_NO").leftJustified(20, u' '), site};
                r.values << r.order;
                rows << r;
            });
        }
        // A site without orders, or of a client outside the public sector, still gets one row,
        // with 20 blanks as its order number; otherwise it would vanish from the list.
        if (!any) {
            Row r{base, QString(20, u' '), site};
            r.values << r.order;
            rows << r;
        }
    });
    // Order numbers are compared as text, so blank ones come first and "10" stands before "9". The
    // site code decides within one order number, and rows equal in both keep the order of the
    // query.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.site < b.site;
    });
    for (const Row& r : rows) out->appendRow(r.values);
    out->goTop();
    sql::placeCursor(ctx.data(), QStringLiteral("Hyun_Search"), std::move(out));
}

// The name counts only when the code box is blank; the two are not combined as they are in
// look_ger. Both conditions share the placeholder ?p, since at most one of them is used.
void look_bhap(AppContext& ctx, const QString& code, const QString& name, int keyCode)
{
    selectTo(ctx, QStringLiteral("select * from tovr140 order by d14_code"), {}, QStringLiteral("baehap"));
    const QString c = code.trimmed(), n = name.trimmed();
    QString stmt = QStringLiteral(
        "select d14_code as d14_Code, d14_name as d14_Name, honhwa, d14_minsu0 as d14_Minsu0, d14_minsu1 as d14_Minsu1, "
        "d14_sang1, d14_sang0, d14_imsan0 as d14_ImSan0, d14_goan1 as d14_Goan1, d14_goan0 as d14_Goan0, d14_imga1, "
        "d14_imga0, s_date from tovr140");
    QVariantMap v;
    if (!c.isEmpty()) {
        stmt += QStringLiteral(" where d14_code like ?p escape '!'");
        v.insert(QStringLiteral("p"), containsPattern(c));
    } else if (!n.isEmpty()) {
        stmt += QStringLiteral(" where d14_name like ?p escape '!'");
        v.insert(QStringLiteral("p"), containsPattern(n));
    }
    stmt += QStringLiteral(" order by d14_name, d14_code");
    if (selectTo(ctx, stmt, v, QStringLiteral("Baehap_Search")) != 1) {
        sql::placeCursor(ctx.data(), QStringLiteral("Baehap_Search"),
                         emptyCursor({QStringLiteral("d14_Code"), QStringLiteral("d14_Name")}));
        return;
    }
    tables::Cursor& found = *ctx.data().area(QStringLiteral("Baehap_Search"));
    found.goTop();
    // The pattern also brings codes that merely contain the typed one: 12 can find 112 and 120. On
    // Enter (key 13) the exact code is therefore looked for, and if it is among the hits, baehap
    // is moved to the same product so that the two cursors agree.
    if (keyCode == 13 && !c.isEmpty()) {
        if (found.locate([&](const tables::Cursor& r) { return r.trimmed(u"d14_Code") == c; })) {
            if (tables::Cursor* all = ctx.data().area(QStringLiteral("baehap")))
                all->locate([&](const tables::Cursor& r) { return r.trimmed(u"d14_code") == c; });
        }
    }
    // Selected last, because two areas were filled and callers expect the search result to be the
    // current one.
    ctx.data().select(QStringLiteral("Baehap_Search"));
}

void look_gername(AppContext& ctx, const QString& name, const QString& cls)
{
    QString alias = ctx.dialogs.GER_DBF.trimmed();
    // A blank name, or one with no open area, falls back to im_ger. If that is not open either,
    // the call returns without changing anything.
    if (alias.isEmpty() || !ctx.data().area(alias)) alias = QStringLiteral("im_ger");
    tables::Cursor* t = ctx.data().area(alias);
    if (!t) return;
    ctx.data().select(alias);
    // The order stays set on the table after the call.
    t->setOrder([](const tables::Cursor& c) { return c.text(u"d11_cname"); });
    const QString n = name.trimmed();
    QList<QStringList> rows;
    // Skipped rows make list positions differ from record numbers, so this keeps the record number
    // of each shown row at the same index. If records 4 and 9 are listed, choosing the second goes
    // to record 9.
    QList<int> recnos;
    // A table without the credit column is still listed, with that column blank.
    const bool hasCredit = t->fieldIndex(u"D11_여신액") >= 0;
    t->scan([&](tables::Cursor& c) {
        const QString code = c.text(u"d11_code");
        if (QStringView(code).trimmed().startsWith(u'2')) return;
        if (!n.isEmpty() && !c.text(u"d11_cname").contains(n)) return;
        rows << QStringList{code.trimmed(), c.trimmed(u"d11_cname"),
                            hasCredit ? creditText(c.number(u"D11_여신액")) : QString()};
        recnos << c.recno();
    });
    // A class '2' start row would be a public-sector client, which the list never offers.
    Q_UNUSED(cls);
    const int current = 0;
    const int chosen = browse(ctx, QStringLiteral(">  거래처 자료  <"),
                              {QStringLiteral(" 거래처코드 "), QStringLiteral(" 거 래 처 명 "), QStringLiteral(" 여신금액 ")},
                              rows, current, screenCells(5, 40, 45, 115));
    // Nothing matched, so the cursor is moved past the last row: the caller meets the end of the
    // table and not an unrelated client.
    if (chosen < 0) {
        t->goBottom();
        t->skip();
        return;
    }
    t->go(recnos[chosen]);
}

void look_ger_jaje(AppContext& ctx, const QString& name, int /*keyCode*/)
{
    if (selectTo(ctx, QStringLiteral("select k2_code, k2_company from ger_jaje order by k2_code"), {},
                 QStringLiteral("Ger_jaje")) != 1)
        sql::placeCursor(ctx.data(), QStringLiteral("Ger_jaje"),
                         emptyCursor({QStringLiteral("k2_code"), QStringLiteral("k2_company")}));
    // The area exists even after a failed read, as the empty cursor was placed under the same
    // name; the list is then simply empty.
    tables::Cursor& src = *ctx.data().area(QStringLiteral("Ger_jaje"));
    const QString n = name.trimmed();
    auto out = std::make_unique<tables::MemoryCursor>(
        tables::Structure{{QStringLiteral("k2_Code"), tables::FieldType::Character, 10, 0},
                          {QStringLiteral("k2_company"), tables::FieldType::Character, 60, 0}});
    struct R { QString code, company; };
    QList<R> rows;
    src.scan([&](tables::Cursor& c) {
        if (n.isEmpty() || c.text(u"k2_company").contains(n)) rows << R{c.trimmed(u"k2_code"), c.trimmed(u"k2_company")};
    });
    // Without a name the rows keep the code order of the query. With one they go by company, and
    // the stable sort leaves equal names in code order.
    if (!n.isEmpty())
        std::stable_sort(rows.begin(), rows.end(), [](const R& a, const R& b) { return a.company < b.company; });
    QList<QStringList> shown;
    for (const R& r : rows) {
        out->appendRow({r.code, r.company});
        shown << QStringList{r.code, r.company};
    }
    // The pointer is taken before the move, which leaves `out` null, so that the row can still be
    // set after the choice.
    tables::MemoryCursor* result = out.get();
    sql::placeCursor(ctx.data(), QStringLiteral("jGer_Search"), std::move(out));
    const int chosen = browse(ctx, QStringLiteral(" > 거래처 자료  < "),
                              {QStringLiteral(" 거래처코드 "), QStringLiteral(" 거래처명 ")}, shown, 0,
                              screenCells(5, 20, 50, 140));
    // List positions start at 0 and record numbers at 1, and rows were appended in list order, so
    // position 0 is record 1.
    if (chosen >= 0) result->go(chosen + 1);
    else result->goTop();
}

// Takes the highest code beginning with 6 in the list it is given and adds one: 600003 and 600010
// lead to 600011. Without such a code the count starts from 600000, so the first firm becomes
// 600001.
void addTransportFirm(tables::Cursor& firms)
{
    qint64 highest = 600000 - 1;
    bool any = false;
    firms.scan([&](tables::Cursor& c) {
        const QString code = c.trimmed(u"d11_code");
        // Codes of other classes must not count, or a 700123 in the list would carry the new code
        // out of class 6.
        if (!code.startsWith(u'6')) return;
        const qint64 n = code.toLongLong();
        if (!any || n > highest) highest = n;
        any = true;
    });
    if (!any) highest = 600000;
    firms.appendRecord({{QStringLiteral("d11_code"), QString::number(highest + 1).right(6)},
                        {QStringLiteral("d11_cname"), QString()}});
}

// The caller owns the returned list. When im_Ger is not open it comes back empty, not null, so it
// can be used without a check.
std::unique_ptr<tables::MemoryCursor> transportFirms(AppContext& ctx)
{
    shell::requery(ctx, QStringLiteral("im_Ger"));
    auto firms = std::make_unique<tables::MemoryCursor>(
        tables::Structure{{QStringLiteral("d11_code"), tables::FieldType::Character, 6, 0},
                          {QStringLiteral("d11_cname"), tables::FieldType::Character, 30, 0}});
    if (tables::Cursor* clients = ctx.data().area(QStringLiteral("im_Ger"))) {
        QList<QStringList> rows;
        clients->scan([&](tables::Cursor& c) {
            if (c.trimmed(u"d11_code").startsWith(u'6')) rows << QStringList{c.trimmed(u"d11_code"), c.trimmed(u"d11_cname")};
        });
        // Codes are compared as text, which agrees with number order as long as they have the same
        // length.
        std::sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
        for (const QStringList& r : rows) firms->appendRow({r[0], r[1]});
    }
    firms->goTop();
    return firms;
}

}  // namespace masterdata

/*
 * Describes the three material lists as data and reads any of them into a work area by that
 * description. materialSpec finds the entry, readMaterialSource turns it into a cursor ordered by
 * trimmed code, and proposeMaterialCode works out the next code from the codes it is given. A
 * table already open under the list's alias is used as it stands; the database is asked only when
 * there is none.
 */
#include "masterdata/Materials.h"

#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"

namespace masterdata {

namespace {

// The members are filled by position, so each entry must follow the order of MaterialSpec. Most
// are strings, and two of them swapped would still compile.
QList<MaterialSpec> buildSpecs()
{
    const auto S = [](const char* t) { return QString::fromUtf8(t); };
    return {
        {PickDialog::Aggregate, 11, S("GOL"), S("GOLJAE"), S("GNO"), S("GOL"), S("골재관리"), S("골재"), S("골재코드"),
         {{S("코드"), S("GNO"), 40}, {S("골 재 종 류"), S("GOL"), 270}, {QString(), QString(), 80, true, true},
          {QString(), QString(), 80, true, true}},
         2, S("추가할 골재 입력해주세요!!!"), S("GOL"), true},
        {PickDialog::Cement, 12, S("SIMENT"), S("SIMENT"), S("SNO"), S("SIMENT"), S("시멘트관리"), S("시멘트"), S("시멘트코드"),
         {{S("코드"), S("SNO"), 40}, {S("시멘트종류"), S("SIMENT"), 210}, {S("fly(%)"), S("FLY"), 55},
          {S("slag(%)"), S("SLAG"), 55}, {S("S/C(%)"), S("sc"), 55}, {S("실리카흄(%)"), S("silc"), 90}},
         6, S("추가할 시멘트 입력해주세요!!!"), S("SIMENT"), true},
        {PickDialog::Admixture, 0, S("HONHWA"), S("HONHWA"), S("hNO"), S("HONHWA"), S("혼화제 관리"), S("혼화제"), S("혼화제코드"),
         {{S("코드"), S("hNO"), 100}, {S("혼화제종류"), S("HONHWA"), 100}, {S("비고"), S("remk"), 100},
          {QString(), QString(), 100, true, true}, {QString(), QString(), 100, true, true}, {QString(), QString(), 100, true, true}},
         6, S("추가할 혼화제를 입력해주세요!!!"), S("HONHWA"), false},
    };
}

}  // namespace

const MaterialSpec& materialSpec(PickDialog kind)
{
    // Built on the first call and kept until the program ends, so a caller may hold on to the
    // returned reference, as MaterialDialog does.
    static const QList<MaterialSpec> specs = buildSpecs();
    for (const MaterialSpec& s : specs)
        if (s.kind == kind) return s;
    // A kind without an entry gets the aggregate list, since a reference cannot be null.
    return specs.front();
}

tables::Cursor* readMaterialSource(AppContext& ctx, const MaterialSpec& spec)
{
    // The ready-mix console keeps its local master in the area: that file is the source.
    if (const int held = ctx.data().areaOf(spec.alias); held > 0 && ctx.data().table(held)) {
        tables::Cursor* c = ctx.data().area(held);
        // Copied so that the ordering function owns the name; the cursor keeps using it after this
        // call has returned.
        const QString field = spec.codeField;
        c->setOrder([field](const tables::Cursor& r) { return r.text(field).trimmed(); });
        c->goTop();
        return c;
    }
    std::unique_ptr<tables::MemoryCursor> rows;
    // The table name comes from the fixed list above, never from input.
    if (ctx.sql().select(ctx.state.nhnd, QStringLiteral("select * from %1 order by %2").arg(spec.table, spec.codeField),
                         QVariantMap{}, rows) != 1)
        return ctx.data().area(spec.alias);
    // An area already holding the alias comes first, then the fixed number (11 or 12). Admixture
    // has 0 there and takes the first free area.
    int area = ctx.data().areaOf(spec.alias);
    if (area <= 0) area = spec.area > 0 ? spec.area : ctx.data().firstFreeArea();
    // Remembered so that reading a list does not change the area the caller works in. It is
    // selected again only if it holds a table.
    const int current = ctx.data().currentArea();
    ctx.data().open(area, spec.alias, std::move(rows));
    if (ctx.data().area(current)) ctx.data().select(current);
    tables::Cursor* c = ctx.data().area(area);
    const QString field = spec.codeField;
    c->setOrder([field](const tables::Cursor& r) { return r.text(field).trimmed(); });
    c->goTop();
    return c;
}

// The highest code is found by comparing text, which is right only while all codes have the same
// width, as "07" and "12" do.
QString proposeMaterialCode(const QStringList& codes)
{
    if (codes.isEmpty()) return QStringLiteral("01");
    QString highest;
    for (const QString& c : codes)
        if (c.trimmed() > highest) highest = c.trimmed();
    // The new code keeps the width of the highest one: "09" gives "10" and "007" gives "008". If
    // all codes are blank the width is 1 and the proposal "1".
    const int width = qMax(1, int(highest.size()));
    const QString next = QString::number(highest.toLongLong() + 1).rightJustified(width, u'0');
    // '99' is the last code: no wrap to '00'.
    if (next.size() > width) return {};
    return next;
}

}  // namespace masterdata

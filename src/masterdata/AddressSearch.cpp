/*
 * Searches the postcode table by reading it row by row and keeping the rows whose road name or
 * postcode contains the typed text. Both searches then sort the hits, leave a copy of them in the
 * session as the cursor zip_disp and return the same list. The two address builders work on a
 * single row and touch neither the table nor the session.
 */
#include "masterdata/AddressSearch.h"

#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"

#include <algorithm>
#include <functional>

namespace masterdata {

namespace {

QList<ZipRow> readTable(AppContext& ctx, const std::function<bool(const ZipRow&)>& keep)
{
    auto table = tables::Table::open(ctx.folder.resolve(u"MADBF\\zipcode"));
    QList<ZipRow> out;
    table->scan([&](tables::Cursor& c) {
        // Filled by position, so the order must stay that of ZipRow's members; all seven are
        // strings, and a swapped pair would still compile.
        ZipRow r{c.trimmed(u"우편번호"), c.trimmed(u"시도"), c.trimmed(u"시군구"), c.trimmed(u"읍면동"),
                 c.trimmed(u"리"),       c.trimmed(u"길명"), c.trimmed(u"건물명")};
        if (keep(r)) out.append(r);
    });
    return out;
}

void leaveCursor(AppContext& ctx, const QList<ZipRow>& rows)
{
    tables::Structure s;
    for (const char* f : {"우편번호", "시도", "시군구", "읍면동", "리", "길명", "건물명"})
        s.append({QString::fromUtf8(f), tables::FieldType::Character, 60});
    auto c = std::make_unique<tables::MemoryCursor>(s);
    // Values go in by position, in the field order of the structure above.
    for (const ZipRow& r : rows) c->appendRow({r.우편번호, r.시도, r.시군구, r.읍면동, r.리, r.길명, r.건물명});
    c->goTop();
    sql::placeCursor(ctx.data(), QStringLiteral("zip_disp"), std::move(c));
}

// The parts without surrounding blanks, joined by single blanks; an empty part
// leaves its blank (two blanks in a row, or one at the end).
QString joined(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts) kept << p.trimmed();
    return kept.join(u' ');
}

}  // namespace

QList<ZipRow> searchByRoad(AppContext& ctx, const QString& text)
{
    const QString t = text.trimmed();
    // An empty text is contained in every road name, so without this test it would list the whole
    // table.
    QList<ZipRow> rows = t.isEmpty() ? QList<ZipRow>() : readTable(ctx, [&](const ZipRow& r) { return r.길명.contains(t); });
    // The postcode is not part of this order; rows that differ only in it keep their table order.
    std::stable_sort(rows.begin(), rows.end(), [](const ZipRow& a, const ZipRow& b) {
        return std::tie(a.시도, a.시군구, a.읍면동, a.길명, a.건물명, a.리) < std::tie(b.시도, b.시군구, b.읍면동, b.길명, b.건물명, b.리);
    });
    leaveCursor(ctx, rows);
    return rows;
}

QList<ZipRow> searchByPostcode(AppContext& ctx, const QString& text)
{
    const QString t = text.trimmed();
    QList<ZipRow> rows = t.isEmpty() ? QList<ZipRow>() : readTable(ctx, [&](const ZipRow& r) { return r.우편번호.contains(t); });
    std::stable_sort(rows.begin(), rows.end(), [](const ZipRow& a, const ZipRow& b) {
        return std::tie(a.우편번호, a.시도, a.시군구, a.길명, a.건물명, a.읍면동, a.리)
               < std::tie(b.우편번호, b.시도, b.시군구, b.길명, b.건물명, b.읍면동, b.리);
    });
    leaveCursor(ctx, rows);
    return rows;
}

QString lotAddress(const ZipRow& r) { return joined({r.시도, r.시군구, r.읍면동, r.리}); }

QString roadAddress(const ZipRow& r)
{
    QString a = joined({r.시도, r.시군구, r.읍면동, r.길명, r.건물명});
    // The town then stands twice: 역삼동 with road 테헤란로 gives "… 역삼동 테헤란로 … (역삼동)".
    if (r.읍면동.contains(u'동')) a += QStringLiteral(" (%1)").arg(r.읍면동.trimmed());
    return a;
}

}  // namespace masterdata

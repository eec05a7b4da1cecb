/*
 * Prepares the designs of one mix number for a browse window. selectMixDesigns filters area 53 to
 * that number, learns from area 52 which fields hold the four aggregates, copies their values into
 * gol1 to gol4 and returns the cursor with its columns and title. The filter and the copied values
 * stay in area 53 after the call. nextMixCode stands apart and numbers the codes within a
 * category.
 */
#include "masterdata/MixBrowse.h"

#include "platform/tables/DataSession.h"

namespace masterdata {

namespace {

// Used for the first check and for the filter, so both agree on which rows belong to the number.
bool sameNumber(const tables::Cursor& c, const Decimal& want) { return c.number(u"msx") == want; }

}  // namespace

QString nextMixCode(const QString& category, const QString& last)
{
    if (last.isEmpty()) return category + QStringLiteral("001");
    // Only the last three characters are the serial: category "A" with last code "A009" gives 10
    // and so "A010".
    const int serial = last.right(3).toInt() + 1;
    // A fourth digit would break the three-digit serial, so after 999 the empty result says that
    // the category is full.
    if (serial > 999) return {};
    return category + QString::number(serial).rightJustified(3, u'0');
}

// The list g names the fields shown as G1 to G4, in that order. value() gives an empty name where
// the list is too short, so the other columns keep their places.
QList<MixColumn> mixBrowseColumns(const QStringList& g)
{
    const auto S = [](const char* t) { return QString::fromUtf8(t); };
    return {{S("CODE"), S("코드")},      {S("GMAX"), S("골재")},     {S("HCGD"), S("강도")},      {S("SLMP"), S("슬럼")},
            {S("WC"), S(" W/C% ")},      {S("SA"), S(" S/A% ")},     {g.value(0), S(" G1 ")},     {g.value(1), S(" G2 ")},
            {g.value(2), S(" G3 ")},     {g.value(3), S(" G4 ")},    {S("SAND"), S(" S1 ")},      {S("SAND2"), S(" S2 ")},
            {S("CEMENT"), S(" C1 ")},    {S("CEMENT2"), S(" C2 ")},  {S("CEMENT3"), S(" C3 ")},   {S("WATER"), S(" W1 ")},
            {S("WATER2"), S(" W2 ")},    {S("ADM"), S(" A1 ")},      {S("ADM1"), S(" A2 ")},      {S("ADM2"), S(" A3 ")},
            {S("ADM3"), S(" A4 ")},      {S("MBSA"), S(" 고형분율 ")}, {S("UTW"), S(" 중량 ")}};
}

std::optional<MixDesignBrowse> selectMixDesigns(AppContext& ctx, const QString& mixNumber)
{
    tables::DataSession& data = ctx.data();
    tables::Cursor* designs = data.area(53);
    const Decimal want = Decimal::leading(mixNumber.trimmed());
    // Tested before the filter is set, so an unknown number does not leave area 53 filtered down
    // to nothing.
    bool any = false;
    if (designs && designs->fieldIndex(u"msx") >= 0)
        designs->scan([&](tables::Cursor& c) { any = any || sameNumber(c, want); });
    if (!any) {
        ctx.prompter().tell(QString(), mixNumber + QStringLiteral("번 데이타가 없습니다!"));
        return std::nullopt;
    }
    // The number is captured by value because the filter outlives this function.
    designs->setFilter([want](const tables::Cursor& c) { return sameNumber(c, want); });
    QStringList aggregates;
    if (tables::Cursor* pp = data.area(52)) {
        pp->goTop();
        for (const char* g : {"g1", "g2", "g3", "g4"}) {
            // The settings hold field positions counted from 1: a 7 picks structure()[6]. A
            // missing field, a 0 or a position past the last field gives an empty name, and that
            // aggregate is then not copied.
            const int pos = pp->eof() || pp->fieldIndex(QString::fromLatin1(g)) < 0 ? 0 : pp->integer(QString::fromLatin1(g));
            aggregates << ((pos >= 1 && pos <= designs->fieldCount()) ? designs->structure()[pos - 1].name : QString());
        }
    }
    designs->scan([&](tables::Cursor& c) {
        for (int i = 0; i < 4; ++i) {
            const QString gol = QStringLiteral("gol%1").arg(i + 1);
            if (c.fieldIndex(gol) >= 0 && !aggregates.value(i).isEmpty()) c.replace(gol, c.value(aggregates[i]));
        }
    });
    designs->goTop();
    const QString title = QStringLiteral(" > ") + mixNumber + QStringLiteral("번 배합재료량 직접입력   [종료=ESC키 ]  < ");
    return MixDesignBrowse{designs, mixBrowseColumns(aggregates), title};
}

}  // namespace masterdata

/*
 * Translates between column tables and packed grid layouts, where each property is one string of
 * fixed-width slots. The layout functions list their columns as Spec rows and pack joins them;
 * resolveGrid cuts the strings up again, ties each column to a field of the source and works out
 * the grid's size and place. A slot is found by its byte offset alone, so both sides must agree on
 * every width. Widths count CP949 bytes, in which a Hangul syllable takes two. An unreadable
 * number or colour throws instead of giving a wrong column.
 */
#include "readymix/PackedGrid.h"

#include "common/Cp949.h"

#include <algorithm>
#include <initializer_list>

namespace readymix {
namespace {

// The name serves only the error text; the width is in bytes.
struct SlotString {
    const char* name;
    int width;
};

// The slot of a packed string, trimmed; empty beyond the string's end.
QString slot(const QString& packed, int width, int k)
{
    const QByteArray bytes = cp949::encode(packed);
    // Slots count from 1: with width 6, slot 3 starts at byte 13.
    return cp949::slice(bytes, (k - 1) * width + 1, width).trimmed();
}

// Never returns, so the readers below can go on as if their value were valid.
[[noreturn]] void refuse(const char* name, int k, const QString& why)
{
    throw tables::Error(QStringLiteral("그리드 양식 %1의 %2번째 칸: %3").arg(QString::fromLatin1(name)).arg(k).arg(why),
                        tables::errors::Field);
}

// A blank slot, or one past the end of a string that is too short, is refused like any other text
// that is no number.
int number(const QString& packed, const SlotString& s, int k)
{
    const QString t = slot(packed, s.width, k);
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < 0) refuse(s.name, k, QStringLiteral("숫자가 아닙니다 (\"%1\")").arg(t));
    return v;
}

QColor colour(const QString& packed, const SlotString& s, int k)
{
    const QString t = slot(packed, s.width, k);
    const QStringList parts = t.split(u',');
    // Once a part fails, ok ends the loop, so a later good part cannot hide a bad one.
    bool ok = parts.size() == 3;
    int rgb[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i) {
        rgb[i] = parts[i].trimmed().toInt(&ok);
        ok = ok && rgb[i] >= 0 && rgb[i] <= 255;
    }
    if (!ok) refuse(s.name, k, QStringLiteral("색이 아닙니다 (\"%1\")").arg(t));
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// One column of a layout as the Parts list it.
struct Spec {
    // Counts the source's fields from 1; 0 would mark a slot that resolveGrid skips.
    int position;
    const char* caption;
    int width;
    int align;
    const char* mask;
    int headerFont;
};

QString rgb(int r, int g, int b)
{
    // Three digits each, two commas and the closing blank make exactly the 12 bytes of a colour
    // slot: "000,000,255 ".
    return QStringLiteral("%1,%2,%3 ").arg(r, 3, 10, QChar(u'0')).arg(g, 3, 10, QChar(u'0')).arg(b, 3, 10, QChar(u'0'));
}

// Adds one slot to every string per column, so slot k means the same column in all of them. The
// pad widths repeat those in resolveGrid and must change together with them. `back` has to be a
// full 12-byte slot from rgb, as it is added without padding.
PackedLayout pack(std::initializer_list<Spec> specs, int cellFont, const QString& back)
{
    PackedLayout l;
    const auto pad = [](const QString& t, int w) { return cp949::padRight(t, w); };
    for (const Spec& s : specs) {
        l.fields += QStringLiteral("%1").arg(s.position, 2, 10, QChar(u'0'));
        l.alignments += pad(QString::number(s.align), 6);
        l.masks += pad(QString::fromUtf8(s.mask), 12);
        l.widths += pad(QString::number(s.width), 6);
        l.headerFonts += pad(QString::number(s.headerFont), 6);
        l.cellFonts += pad(QString::number(cellFont), 6);
        l.headerColours += rgb(0, 0, 255);
        l.backColours += back;
        l.captions += pad(QString::fromUtf8(s.caption), 9);
    }
    return l;
}

}  // namespace

// Finds `count` columns, passing over slots whose field number is 0. With fields "010003" and
// count 2, the first column reads slot 1; the second meets 00 in slot 2 and moves on to slot 3,
// field 3. `skipped` carries that shift to all later columns, and the other strings are read at
// the same k.
ResolvedGrid resolveGrid(const tables::Structure& source, int count, const PackedLayout& layout,
                         const GridGeometry& geometry, int xPoint)
{
    const SlotString chg{"CHG_NO", 2}, alig{"ALIG_NO", 6}, width{"C_WIDTH", 6}, hf{"H_FONTS", 6}, cf{"C_FONTS", 6},
        hc{"HF_COLOR", 12}, cb{"CB_COLOR", 12};
    const int slotCount = cp949::width(layout.fields) / chg.width;
    ResolvedGrid g;
    int skipped = 0;
    for (int c = 1; c <= count; ++c) {
        int k = c + skipped;
        while (k <= slotCount && number(layout.fields, chg, k) == 0) {
            ++k;
            ++skipped;
        }
        if (k > slotCount)
            refuse(chg.name, k, QStringLiteral("열 %1개에 칸이 모자랍니다 (\"%2\")").arg(count).arg(layout.fields));
        PackedColumn col;
        col.position = number(layout.fields, chg, k);
        // Checked before the lookup below, which would otherwise reach past the end of the
        // structure.
        if (col.position > source.size())
            refuse(chg.name, k, QStringLiteral("필드 위치 %1이(가) 레코드(%2개 필드)를 넘습니다").arg(col.position).arg(source.size()));
        col.field = source[col.position - 1].name;
        col.alignment = number(layout.alignments, alig, k);
        col.width = number(layout.widths, width, k);
        col.headerFont = number(layout.headerFonts, hf, k);
        col.cellFont = number(layout.cellFonts, cf, k);
        col.headerColour = colour(layout.headerColours, hc, k);
        col.backColour = colour(layout.backColours, cb, k);
        col.mask = slot(layout.masks, 12, k);
        col.caption = slot(layout.captions, 9, k);
        g.columns << col;
        g.gridWidth += col.width + 1;
    }
    if (geometry.recordMarks) g.gridWidth += 10;
    if (geometry.deletionMarks) g.gridWidth += 8;
    if (geometry.verticalScroll) g.gridWidth += 17;
    g.gridWidth += 2;
    g.frameWidth = g.gridWidth + 6;
    // An xPoint of 0 means centred in 1014, never left of 0. The six columns of shortWaybillLayout
    // give 289 + 6; with both marks and the scroll bar the grid is 332, the frame 338 and its left
    // edge (1014 - 338) / 2 = 338.
    g.frameLeft = xPoint != 0 ? xPoint : std::max(0, (1014 - g.frameWidth) / 2);
    g.gridLeft = g.frameLeft + 3;
    return g;
}

// Rows stand in display order and positions point into the waybill record, so a change in its
// field order needs new numbers here. A count below 20 shows just the leftmost columns.
PackedLayout fullWaybillLayout()
{
    return pack({{13, "No", 38, 1, "999", 10},        {1, "예정", 25, 1, "99", 9},
                 {3, "거래처", 73, 0, "", 10},         {5, "현장명", 110, 0, "", 10},
                 {6, "SNo", 41, 0, "9-999", 10},       {7, "규격명", 91, 0, "99-9X9-99", 10},
                 {14, "출하량", 48, 1, "9999.99", 10}, {16, "출하누계", 56, 1, "9999.99", 9},
                 {9, "시간", 34, 0, "9999", 10},       {11, "차번", 34, 0, "", 10},
                 {12, "기사명", 51, 0, "", 10},        {18, "대수", 34, 1, "999", 10},
                 {23, "호", 17, 1, "9", 10},           {25, "골", 17, 0, "", 10},
                 {26, "시", 17, 0, "", 10},            {21, "몰", 17, 0, "", 10},
                 {28, "몰탈No", 42, 1, "9-999", 9},    {29, "몰탈배합", 67, 0, "99-9X9-99", 10},
                 {22, "몰탈량", 40, 1, "9999.99", 9},  {30, "구분", 34, 0, "", 10}},
                10, rgb(255, 255, 196));
}

// Six columns of the full layout with the same field positions, in larger fonts.
PackedLayout shortWaybillLayout()
{
    return pack({{13, "No", 40, 1, "999", 12},
                 {11, "차번", 40, 0, "", 12},
                 {12, "기사명", 78, 0, "", 12},
                 {14, "출하량", 51, 1, "9999.99", 12},
                 {9, "시간", 40, 0, "9999", 12},
                 {30, "구분", 40, 0, "", 12}},
                12, rgb(255, 255, 196));
}

PackedLayout planLayout(int company)
{
    // Only the width of the 차량현황 column depends on the company: 128 for 0, otherwise 110.
    const int remk = company == 0 ? 128 : 110;
    return pack({{1, "No", 27, 1, "99", 12},          {3, "거래처", 100, 0, "", 12},
                 {5, "현장명", 180, 0, "", 12},        {18, "골", 20, 0, "", 12},
                 {20, "시", 20, 0, "", 12},            {6, "SNo", 50, 1, "9-999", 12},
                 {7, "규격명", 103, 0, "99-9X9-99", 12}, {9, "예정량", 70, 1, "9999.99", 12},
                 {10, "출하량", 70, 1, "9999.99", 12}, {11, "잔량", 70, 1, "9999.99", 12},
                 {12, "차수", 33, 1, "9999", 12},      {23, "막차", 42, 1, "9999", 12},
                 {28, "간격", 33, 1, "999", 12},       {30, "차량현황", remk, 0, "", 12},
                 {26, "송", 20, 1, "9", 12}},
                12, rgb(0, 0, 255));
}

// Uses the same waybill field positions as the full layout but leaves out the truck number and
// driver.
PackedLayout vehicleDayLayout()
{
    return pack({{1, "예정", 30, 1, "99", 10},
                 {3, "거래처", 139, 0, "", 9},
                 {5, "현장명", 172, 0, "", 10},
                 {6, "SNo", 43, 0, "9-999", 10},
                 {7, "규격명", 86, 0, "99-9X9-99", 10},
                 {14, "출하량", 52, 1, "9999.99", 10},
                 {9, "시간", 37, 0, "9999", 10},
                 {23, "호", 25, 1, "9", 9},
                 {30, "구분", 34, 0, "", 10}},
                10, rgb(255, 255, 196));
}

}  // namespace readymix

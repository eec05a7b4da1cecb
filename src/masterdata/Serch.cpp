/*
 * Builds a search list from an open work area, lets the operator choose a row and returns its
 * code. serch copies the matching rows, sorts them and fills two lists in the same order, the
 * result set and the rows shown, so the picked index addresses both. The window's place is worked
 * out in character cells first and then turned into pixels.
 */
#include "masterdata/Serch.h"

#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"

#include <algorithm>

namespace masterdata {

// The screen counts as 80 columns by 25 rows. At 800 x 600 a cell is 10 x 24 pixels, so a control
// at 205, 250 lies in column 20, row 10, and the window spans rows 3 to 25 and columns 40 to 110.
// A zero screen size gives cell 0 instead of a division by zero.
SerchPlace serchPlace(int screenWidth, int screenHeight, int controlLeft, int controlTop)
{
    SerchPlace p;
    const double cellW = screenWidth / 80.0, cellH = screenHeight / 25.0;
    p.column = cellW > 0 ? int(controlLeft / cellW) : 0;
    p.row = cellH > 0 ? int(controlTop / cellH) : 0;
    p.top = p.row - 7;
    p.left = p.column + 20;
    p.bottom = p.row + 15;
    p.right = p.column + 90;
    return p;
}

QRect serchWindow(const ControlPlace& at)
{
    const SerchPlace p = serchPlace(at.screen.width(), at.screen.height(), at.control.x(), at.control.y());
    const double cellW = at.screen.width() / 80.0, cellH = at.screen.height() / 25.0;
    const int top = qMax(0, p.top);
    // The height uses the top before it was limited to 0, so a window pushed down keeps its full
    // 22 rows.
    return {at.desktop + QPoint(int(p.left * cellW), int(top * cellH)),
            QSize(int((p.right - p.left) * cellW), int((p.bottom - p.top) * cellH))};
}

QString serch(AppContext& ctx, const QString& l_value, const QString& f_item, const QString& file_name,
              const ControlPlace& obj_name)
{
    const bool sites = f_item.contains(u"d16", Qt::CaseInsensitive);
    const QString codeField = sites ? QStringLiteral("d16_code") : QStringLiteral("d11_code");
    const QString nameField = sites ? QStringLiteral("d16_cname") : QStringLiteral("d11_cname");
    auto result = std::make_unique<tables::MemoryCursor>(
        tables::Structure{{QStringLiteral("코드"), tables::FieldType::Character, 10, 0},
                          {QStringLiteral("명칭"), tables::FieldType::Character, 60, 0},
                          {QStringLiteral("recno"), tables::FieldType::Numeric, 9, 0}});
    QList<QStringList> rows;
    if (tables::Cursor* src = ctx.data().area(file_name)) {
        // The scan moves the source's current row; it is put back afterwards unless the source
        // stood at its end.
        const int keep = src->eof() ? 0 : src->recno();
        src->scan([&](tables::Cursor& c) {
            const QString name = c.text(nameField);
            if (l_value.isEmpty() || name.contains(l_value))
                rows << QStringList{c.trimmed(codeField), name.trimmed(), QString::number(c.recno())};
        });
        if (keep > 0) src->go(keep);
    }
    // Rows with equal names keep the order in which the scan found them.
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) { return a[1] < b[1]; });
    QList<QStringList> shown;
    for (const QStringList& r : rows) {
        result->appendRow({r[0], r[1], r[2].toInt()});
        shown << QStringList{r[0], r[1]};
    }
    // Taken before the move below hands the cursor over; the chosen row is read through it later.
    tables::MemoryCursor* set = result.get();
    const int current = ctx.data().currentArea();
    sql::placeCursor(ctx.data(), QStringLiteral("검색"), std::move(result));
    if (ctx.data().area(current)) ctx.data().select(current);
    const int chosen = ctx.prompter().pick({QStringLiteral(" 검 색  결  과   "),
                                            {QStringLiteral("코 드"), QStringLiteral(" 검색명칭 ")}, shown, 0,
                                            serchWindow(obj_name)});
    if (rows.isEmpty()) return QStringLiteral(" ");
    // A negative answer becomes the first row. One is added because the list counts from 0 and the
    // records from 1: index 2 goes to record 3.
    set->go(qBound(0, chosen, int(rows.size()) - 1) + 1);
    return set->trimmed(u"코드");
}

}  // namespace masterdata

#pragma once
// A layout worked out for one record: every object placed on the page in mm with
// its text, ready to draw on any paint device.
#include "platform/report/Layout.h"

#include <QPageLayout>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace report {

struct PageItem {
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;  // mm from the paper's top left
    FontSpec font;
    Qt::Alignment align;
    bool wrap = false;
    double pen = 0.2;
    QColor fill;
    QString text;
};

struct Page {
    QString title;
    QPageLayout pageLayout;  // paper and orientation; margins are already in the item positions
    QList<PageItem> items;
};

// Record 1 of `records` through the layout; the cursor's position is kept. An empty
// cursor or a field that cannot be worked out gives the error text (naming the file).
std::optional<Page> compose(const Layout& layout, tables::Cursor& records, const Lookup& values, QString* error);
// Draws the page with `painter` on a device of `dotsPerMm` resolution, origin at the paper's corner.
void paint(QPainter& painter, const Page& page, double dotsPerMm);

// A list through a layout: the header at the top of every page, the detail band once
// for every visible record (in the cursor's order), the summary band after the last
// record (on a page of its own when it does not fit), the footer at the bottom of
// every page. Header and footer read the page's first record, the summary the last.
// Pages are laid out when asked for; totals are worked out once, when it is made.
// The cursor must stay open and unchanged while the list is used.
class ListPages {
public:
    // nullopt and the error (naming the file) when the layout has no detail band or
    // cannot hold one record on a page, the cursor shows no record, a name is unknown
    // or a total cannot be worked out.
    static std::optional<ListPages> make(const Layout& layout, tables::Cursor& records, const Lookup& values,
                                         QString* error);

    int pageCount() const { return pages_; }
    // Page `number` (from 1).
    std::optional<Page> page(int number, QString* error) const;
    // Every page, or nullopt and the first error.
    std::optional<QList<Page>> all(QString* error) const;
    const Layout& layout() const { return layout_; }

private:
    ListPages() = default;
    Layout layout_;  // totals already written in as texts
    const tables::Cursor* records_ = nullptr;
    Lookup values_;
    std::vector<int> recnos_;
    std::vector<int> starts_;  // index of the first record of each page of records
    int pages_ = 1;
    bool summaryAlone_ = false;  // the summary takes a page of its own
};

}  // namespace report

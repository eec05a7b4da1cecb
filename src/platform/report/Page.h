#pragma once
// A layout worked out for one record: every object placed on the page in mm with
// its text, ready to draw on any paint device.
#include "platform/report/Layout.h"

#include <QPageLayout>
#include <QRectF>

#include <optional>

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

}  // namespace report

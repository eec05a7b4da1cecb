#pragma once
// The past-day viewer's grid layouts (grid_ini): columns packed into fixed-width slots
// of code-page-949 text, resolved against the record source's fields.
#include "platform/tables/Cursor.h"

#include <QColor>
#include <QList>
#include <QString>

namespace readymix {

struct PackedLayout {
    QString alignments;   // ALIG_NO, slots of 6
    QString fields;       // CHG_NO, slots of 2 (record positions, 0 skips the slot)
    QString masks;        // INP_MASK, slots of 12
    QString widths;       // C_WIDTH, slots of 6
    QString headerFonts;  // H_FONTS, slots of 6
    QString cellFonts;    // C_FONTS, slots of 6
    QString headerColours;  // HF_COLOR, slots of 12 ("000,000,255 ")
    QString backColours;    // CB_COLOR, slots of 12
    QString captions;       // H_CAPT, slots of 9
};

struct PackedColumn {
    QString field;        // the record source's field at the slot's position
    int position = 0;
    int width = 0;
    int alignment = 0;    // 0 left, 1 right, 2 centred
    QString mask;
    int headerFont = 0;
    int cellFont = 0;
    QColor headerColour;
    QColor backColour;
    QString caption;
};

struct GridGeometry {
    bool recordMarks = false;
    bool deletionMarks = false;
    bool verticalScroll = false;
};

struct ResolvedGrid {
    QList<PackedColumn> columns;
    int gridWidth = 0;
    int frameWidth = 0;
    int frameLeft = 0;
    int gridLeft = 0;
};

// Lays out `count` columns. Throws tables::Error naming the string and the slot when a
// slot is not a number or a colour, a position lies beyond the record, or there are
// fewer non-zero slots than columns.
ResolvedGrid resolveGrid(const tables::Structure& source, int count, const PackedLayout& layout,
                         const GridGeometry& geometry, int xPoint);

// The three layouts of the viewer: the full and short waybill layouts and the plan
// layout (its 차량현황 column 128 wide with `company` 0, else 110).
PackedLayout fullWaybillLayout();
PackedLayout shortWaybillLayout();
PackedLayout planLayout(int company);
// The one-vehicle layout of the per-vehicle totals panel.
PackedLayout vehicleDayLayout();

}  // namespace readymix

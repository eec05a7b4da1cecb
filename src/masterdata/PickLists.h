#pragma once
// The pick lists browse1 to browse8: which cursor each shows, under which caption
// and with which columns. The list window is screens/PickListDialog.h.
#include "context/AppContext.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace masterdata {

struct PickColumn {
    QString header;
    QString field;
    int width = 80;
    bool trimmed = false;  // shown without leading and trailing blanks
};

struct PickListSpec {
    QString name;     // browse1 .. browse8
    QString alias;    // the cursor it shows
    QString caption;
    QList<PickColumn> columns;
};

// Where a control stands, for a list window that opens beside it, all in pixels:
// the control's left and top on its screen, that screen's size, and the top-left
// corners of the program's main window and of the desktop.
struct ControlPlace {
    QPoint control;
    QSize screen;
    QPoint mainWindow;
    QPoint desktop;
};

// A browse window given in character rows and columns of the screen, from (top,
// left) to (bottom, right), in desktop pixels: a character cell is 6 x 12 pixels.
QRect screenCells(int top, int left, int bottom, int right);

// The spec of a member (case-insensitive), or nullptr.
const PickListSpec* pickListSpec(const QString& name);

// Fills t_mdesign from MDBF\ascon<set> and selects it. Throws tables::Error.
void fillMixDesigns(AppContext& ctx, const QString& set);

}  // namespace masterdata

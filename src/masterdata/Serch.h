#pragma once
// The list window serch behind the client and site search boxes.
#include "context/AppContext.h"
#include "masterdata/PickLists.h"

#include <QRect>
#include <QString>

namespace masterdata {

// Where serch opens its window, in character cells of the desktop.
struct SerchPlace {
    int row = 0, column = 0;           // of the control
    int top = 0, left = 0, bottom = 0, right = 0;
};
SerchPlace serchPlace(int screenWidth, int screenHeight, int controlLeft, int controlTop);
// Its window in desktop pixels, the desktop's cells taken as large as the calling
// screen's; a window that would start above the desktop starts at its top.
QRect serchWindow(const ControlPlace& obj_name);

// Lists the rows of `file_name` whose name column holds `l_value` in name order and
// returns the code of the row chosen (blank when nothing matched). f_item holding
// "d11" selects the client columns, "d16" the site columns. The list is the
// prompter's pick list; the result set stays under the alias 검색.
// The window opens beside the control `obj_name` of the calling screen.
QString serch(AppContext& ctx, const QString& l_value, const QString& f_item, const QString& file_name,
              const ControlPlace& obj_name);

}  // namespace masterdata

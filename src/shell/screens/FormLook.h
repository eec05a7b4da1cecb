#pragma once
// What laying out a form needs: the grid-width dump, and the house fonts and
// colours of a form.
#include "context/AppContext.h"

#include <QString>

class QWidget;

namespace shell {

// Writes REPORT1.DOC with one set-up line per column of grid<gr_no> of `k_name`
// and shows the widths in an untitled box. A grid or column that is not there
// throws tables::Error.
void grid_width(AppContext& ctx, int col_no, const QString& gr_no, QWidget* k_name);

// Dynamic property by which the lookup library's condition classes (거래처현장,
// 배합) make themselves known to text_backcol: the class name as its value.
inline constexpr const char* kConditionClassProperty = "conditionClass";
// Dynamic property by which an embossed label makes itself known.
inline constexpr const char* kEmbossedLabelProperty = "embossedLabel";

// House fonts and text-box colours for a form; sets `finame` to its name.
void text_backcol(AppContext& ctx, QWidget* f_name3);

// Fonts of the house style.
QString houseFont();      // 맑은 고딕
QString baseFont();       // 새굴림
inline constexpr int kHouseFontSize = 10;

}  // namespace shell

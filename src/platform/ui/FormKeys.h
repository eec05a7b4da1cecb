#pragma once
// What an operator expects of every entry form here: Enter moves to the next field as
// Tab does. Installed by each form on itself.
class QWidget;

namespace ui {

// Enter (either key) in an entry box of `form` moves to the next field. A box whose
// own handler takes Enter (a search that runs, a pick that is made) keeps it; so does
// a box given the property kKeepsEnter, and any list, grid or button, where Enter
// keeps its usual meaning (activate, press).
void enterMovesNext(QWidget* form);

// Property name: set it true on a box whose Enter has a meaning of its own.
inline constexpr const char* kKeepsEnter = "keepsEnter";

}  // namespace ui

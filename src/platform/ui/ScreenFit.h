#pragma once
// Windows open where they are placed, moved and sized to fit the screen they are on.
#include <QRect>

class QWidget;

namespace ui {

// The rectangle `wanted` moved (and, where it is larger, shrunk) to lie inside `available`.
QRect fittedInto(const QRect& wanted, const QRect& available);

// Fits the window's frame into the available geometry of the screen it is on (the
// screen under its top-left corner, else its own, else the primary one).
void fitToScreen(QWidget* window);
// As fitToScreen, kept below `top` (a menu bar's bottom edge) and shrunk to do so,
// as long as the window keeps nine tenths of its height and can be that small;
// otherwise as fitToScreen.
void fitToScreenBelow(QWidget* window, int top);

}  // namespace ui

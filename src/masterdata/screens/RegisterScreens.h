#pragma once
// Openers of this share's screens under their system names: FORMS\현장기초,
// FORMS\규격 and the pick lists FORMS\browse1 .. FORMS\browse8.
#include "context/AppContext.h"

class QWidget;
class RibbonStyle;

namespace masterdata {

// `style` is the shared style object (none in the other editions); `host` the main
// window the screens and lists open over.
// Without a style the screens take the shared one of the context when they open.
void registerRegisterScreens(ScreenRegistry& screens, RibbonStyle* style = nullptr, QWidget* host = nullptr);

}  // namespace masterdata

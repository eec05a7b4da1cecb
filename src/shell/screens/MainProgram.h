#pragma once
// prgs\main: the ribbon edition's last start-up step. It creates the shared style
// object, opens the main window FORMS\main, waits until it closes and shuts the run
// down (style released, local data closed, program-wide state cleared).
#include "context/AppContext.h"
#include "context/RegistryKeys.h"

#include <QString>

namespace shell {

inline const QString kStyleFolder = QStringLiteral("Styles");  // pcfolderstyle

// Gives a style object the edition's settings: captions in "Español" from
// lng\Español.lng, progress bars on timed boxes, weeks from Monday, Saturday and
// Sunday as non-working days. No style file is loaded.
void setUpRibbonStyle(RibbonStyle& style, const WorkFolder& folder);

// FORMS\main, modal: returns once the window has closed. Without the style object
// (the ribbon not set up) it warns and does not open; false then.
bool openMainWindow(AppContext& ctx);

// prgs\main; returns 0.
int prgs_main(AppContext& ctx);

// Registers FORMS\main (openMainWindow).
void registerMainWindow(ScreenRegistry& registry);

}  // namespace shell

#pragma once
// Korean throughout: Qt's own Korean texts for its standard dialogs and buttons, and
// the Korean locale for dates, calendars and numbers.
class QCoreApplication;

namespace ui {

// Loads qtbase_ko from Qt's translations folder into `app` and makes Korean the
// default locale. False when the translations are not installed (the locale is set
// all the same).
bool useKorean(QCoreApplication& app);

}  // namespace ui

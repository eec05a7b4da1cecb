#pragma once
// The rules behind the work menu's buttons: opening a screen by its registry name,
// the console's single-run flag rodod.$$$ and the marker files that show the
// production-data entries.
#include "context/RegistryKeys.h"

#include <QString>

class AppContext;
class WorkFolder;

namespace shell {

namespace workmenu {

// System names of the screens the menu opens.

// The console's flag file; present while the console is open.
inline const QString kConsoleFlag = QStringLiteral("rodod.$$$");

// True when super.txt or test.txt is in the working folder.
bool productionShown(const WorkFolder& folder);

// Opens a screen through the registry and waits for it; a screen that is not
// there yet shows "사용할 수 없는 메뉴입니다." titled "작업중지". False then.
bool openScreen(AppContext& ctx, const QString& screen);

// "출하관리 메인": refused while rodod.$$$ exists; otherwise the flag is created and
// the console opens (the console erases the flag when it closes). No flag is left
// when there is no console to open.
bool openConsole(AppContext& ctx);

// "생산데이타 공정작업" and "생산데이타 공정2": the markers are tested again at the press.
bool openProduction(AppContext& ctx, const QString& screen);

}  // namespace workmenu

}  // namespace shell

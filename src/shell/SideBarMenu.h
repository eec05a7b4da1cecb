#pragma once
// The ribbon edition's work menu: the side bar's content (scrollcontainer1) with the
// group "출하관리 작업" and the calendar, the pages of the two hidden tabs
// (기초관리, 일보), and the rules behind their buttons: the console's single-run
// flag rodod.$$$ and the marker files that show the production-data entries.
#include "platform/ui/Ribbon.h"
#include "context/RegistryKeys.h"

#include <QObject>
#include <QString>

class AppContext;
class MonthCalendar;
class SideBar;
class SideBarGroup;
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

// scrollcontainer1: fills the side bar with the group "출하관리 작업" (Command1 to
// Command7) and the month calendar, and runs the buttons' actions.
class SideBarMenu : public QObject {
    Q_OBJECT

public:
    SideBarMenu(AppContext& ctx, SideBar* bar, QObject* parent = nullptr);

    SideBarGroup* group() const { return group_; }
    MonthCalendar* calendar() const { return calendar_; }
    // The screen a button opens (empty for an unknown name).
    static QString screenOf(const QString& button);
    // Runs the button's action, as a click does.
    void press(const QString& button);

private:
    AppContext& ctx_;
    SideBarGroup* group_;
    MonthCalendar* calendar_;
};
using scrollcontainer1 = SideBarMenu;

// Page of the hidden tab "A:기초관리": one group without a caption.
class BasicPage : public RibbonPage {
    Q_OBJECT

public:
    BasicPage(AppContext& ctx, RibbonStyle* style, QWidget* parent = nullptr);
    void press(const QString& button);

private:
    AppContext& ctx_;
};
using 기초관리 = BasicPage;

// Page of the hidden tab "M:일보출력": the button "일보 조회 및 인쇄".
class ReportPage : public RibbonPage {
    Q_OBJECT

public:
    ReportPage(AppContext& ctx, RibbonStyle* style, QWidget* parent = nullptr);
    void press(const QString& button);

private:
    AppContext& ctx_;
};
using 일보 = ReportPage;

}  // namespace shell

#pragma once
// The ribbon edition's work menu: the side bar's content (scrollcontainer1) with the
// group "출하관리 작업" and the calendar, and the pages of the two hidden tabs
// (기초관리, 일보). The rules behind their buttons are in WorkMenu.h.
#include "platform/ui/Ribbon.h"
#include "context/RegistryKeys.h"
#include "shell/WorkMenu.h"

#include <QObject>
#include <QString>

class AppContext;
class MonthCalendar;
class SideBar;
class SideBarGroup;

namespace shell {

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

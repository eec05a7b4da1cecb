/*
 * Builds the work buttons of the side bar and of the two hidden ribbon pages, and turns a click
 * into an opened screen. A button is known by its object name: the group or page emits that name,
 * press() turns it into a registry key, and workmenu does the opening. The side bar and the pages
 * use the same keys, so a register opens as the same screen from either place. A name without a
 * key is ignored.
 */
#include "shell/screens/SideBarMenu.h"
#include "context/RegistryKeys.h"

#include "context/AppContext.h"
#include "platform/ui/SideBar.h"
#include "shell/screens/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QPushButton>
#include <QStyle>

namespace shell {

namespace {
QIcon standard(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

// One row per side-bar button. The name must match an entry in screenOf(), or the click does
// nothing; the icon must be a name buttonIcon() knows, or the button has no picture.
struct MenuButton {
    const char* name;
    const char* caption;
    const char* icon;
};

const MenuButton kButtons[] = {
    {"Command1", "출하관리 메인", "truck"},
    {"Command2", "거래처/현장등록", "building"},
    {"Command3", "제품/규격 등록", "sheet"},
    {"Command4", "차량/담당자 등록", "person"},
    {"Command5", "각종일보 출력작업", "report"},
    {"Command6", "생산데이타 공정작업", "factory"},
    {"Command7", "생산데이타 공정2", "factory"},
};
}  // namespace

SideBarMenu::SideBarMenu(AppContext& ctx, SideBar* bar, QObject* parent) : QObject(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("scrollcontainer1"));
    group_ = bar->addGroup(QStringLiteral("group1"), QStringLiteral("출하관리 작업"), standard(QStyle::SP_DirOpenIcon));
    for (const MenuButton& b : kButtons) {
        QPushButton* button =
            group_->addButton(QLatin1String(b.name), QString::fromUtf8(b.caption), buttonIcon(QLatin1String(b.icon)));
        button->setIconSize(QSize(20, 20));
        button->setMinimumHeight(30);
    }
    // Decided once, as the bar is built.
    const bool production = workmenu::productionShown(ctx_.folder);
    // Both buttons are created in any case and only hidden here, so press() called directly with
    // their names works whether or not they are shown.
    group_->button(QStringLiteral("Command6"))->setVisible(production);
    group_->button(QStringLiteral("Command7"))->setVisible(production);
    calendar_ = bar->addCalendar(&ctx_.clock());
    connect(group_, &SideBarGroup::buttonClicked, this, &SideBarMenu::press);
}

QString SideBarMenu::screenOf(const QString& button)
{
    // Built on the first call and kept for the run. value() gives an empty string for a name that
    // is not listed, which press() uses as its test.
    static const QHash<QString, QString> screens{
        {QStringLiteral("Command1"), keys::console},        {QStringLiteral("Command2"), keys::siteRegister},
        {QStringLiteral("Command3"), keys::productRegister}, {QStringLiteral("Command4"), keys::carRegister},
        {QStringLiteral("Command5"), keys::reports},        {QStringLiteral("Command6"), keys::production1},
        {QStringLiteral("Command7"), keys::production2},
    };
    return screens.value(button);
}

void SideBarMenu::press(const QString& button)
{
    const QString screen = screenOf(button);
    if (screen.isEmpty()) return;
    // The console and the production screens have openers of their own. Command1 needs its key
    // only to pass the test above; Command6 goes to openProduction() with keys::production1, while
    // Command3 goes to openScreen() with keys::productRegister.
    if (button == QLatin1String("Command1")) workmenu::openConsole(ctx_);
    else if (button == QLatin1String("Command6") || button == QLatin1String("Command7")) workmenu::openProduction(ctx_, screen);
    else workmenu::openScreen(ctx_, screen);
}

// ---- pages of the hidden tabs

BasicPage::BasicPage(AppContext& ctx, RibbonStyle* style, QWidget* parent)
    : RibbonPage(style, QStringLiteral("기초관리"), parent), ctx_(ctx)
{
    RibbonGroup* g = addGroup(QStringLiteral("group1"), QString());
    g->addButton(QStringLiteral("site"), QStringLiteral("현장기초"), {}, buttonIcon(QStringLiteral("building")));
    g->addButton(QStringLiteral("car"), QStringLiteral("차량 / 담당자 관리"), {}, buttonIcon(QStringLiteral("person")));
    g->addButton(QStringLiteral("product"), QStringLiteral("규 격 관 리"), {}, buttonIcon(QStringLiteral("sheet")));
    connect(this, &RibbonPage::buttonClicked, this, &BasicPage::press);
}

void BasicPage::press(const QString& button)
{
    const QString screen = button == QLatin1String("site")  ? keys::siteRegister
                           : button == QLatin1String("car") ? keys::carRegister
                           : button == QLatin1String("product") ? keys::productRegister
                                                                : QString();
    if (screen.isEmpty()) return;
    workmenu::openScreen(ctx_, screen);
    if (button == QLatin1String("site")) return;
    // The picture changes after the screen has closed.
    const QString picture = ctx_.folder.resolve(u"bmpico\\app.bmp");
    // Without the bitmap the button keeps its drawn icon. The this-> is needed because the
    // parameter hides the page's button() method.
    if (QFileInfo::exists(picture))
        if (RibbonButton* b = this->button(button)) b->setIcon(QIcon(picture));
}

ReportPage::ReportPage(AppContext& ctx, RibbonStyle* style, QWidget* parent)
    : RibbonPage(style, QStringLiteral("일보"), parent), ctx_(ctx)
{
    addGroup(QStringLiteral("group1"), QString())
        ->addButton(QStringLiteral("reports"), QStringLiteral("일보 조회 및 인쇄"), {},
                    buttonIcon(QStringLiteral("report")));
    connect(this, &RibbonPage::buttonClicked, this, &ReportPage::press);
}

void ReportPage::press(const QString& button)
{
    if (button == QLatin1String("reports")) workmenu::openScreen(ctx_, keys::reports);
}

}  // namespace shell

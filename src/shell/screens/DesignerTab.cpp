/*
 * Builds a ribbon page from a button table and passes its clicks on to the style designer and the
 * properties panel. Each click arrives at press with the button's name, which selects the action.
 * The designer reports back by signals: a state change runs syncButtons, which enables or disables
 * four of the buttons, and a failure is shown to the operator in a box.
 */
#include "shell/screens/DesignerTab.h"

#include "context/AppContext.h"
#include "platform/ui/RibbonStyle.h"
#include "shell/screens/MainProgram.h"
#include "shell/screens/MainWindow.h"

namespace shell {

namespace {
// Captions and help texts are read as UTF-8, but the name and the ids as Latin-1, so those must
// stay plain ASCII.
struct DesignerButton {
    const char* name;
    const char* caption;
    const char* captionId;
    const char* helpTitle;
    const char* helpTitleId;
    const char* helpText;
    const char* helpTextId;
};

// The name is the key that press and syncButtons use, spelled exactly, including the capital P of
// Properties; a renamed entry must be changed there too.
const DesignerButton kButtons[] = {
    {"open", "배경선택", "MFTAB1BUT3", "화면선택", "MFTAB1BUT3", "화면설정을 선택", "MFTAB1BUT3H2"},
    {"save", "설정저장", "MFTAB1BUT4", "저장", "MFTAB1BUT4", "화면설정값을 저장합니다", "MFTAB1BUT4H2"},
    {"saveas", "다른이름으로저장", "MFTAB1BUT5", "다른이름으로저장", "MFTAB1BUT5", "화면설정값을 다른이름으로 저장합니다",
     "MFTAB1BUT5H2"},
    {"default", "기본설정", "MFTAB1BUT1", "Default style", "MFTAB1BUT1", "기본화면을 설정 합니다", "MFTAB1BUT1H2"},
    {"Properties", "화면선택", "MFTAB1BUT2", "화면속성설정", "MFTAB1BUT2", "화면속성을 설정 합니다", "MFTAB1BUT2H2"},
    // Its caption comes from the caption file only.
    {"selectstyle", "", "MFTAB1BUT3", "", "", "", ""},
};
}  // namespace

DesignerTab::DesignerTab(AppContext& ctx, RibbonStyle* style, QWidget* window)
    : RibbonPage(style, QStringLiteral("designertab"), nullptr), ctx_(ctx)
{
    designer_ = new StyleDesigner(style, ctx.folder, &ctx.prompter(), this);
    designer_->setFolderName(kStyleFolder);
    designer_->setWindow(window);
    // Made after the designer, whose remembered() object it takes by address.
    panel_ = new StylePropertiesPanel(style, window, &designer_->remembered());

    group_ = addGroup(QStringLiteral("group1"), QStringLiteral("화면속성설정"), QStringLiteral("MFTAB1GROUP1"));
    for (const DesignerButton& b : kButtons) {
        // Only the icon key is lower-cased: Properties keeps its name but asks for the icon
        // "properties".
        RibbonButton* button = group_->addButton(QLatin1String(b.name), QString::fromUtf8(b.caption),
                                                 QLatin1String(b.captionId), buttonIcon(QLatin1String(b.name).toString().toLower()));
        // An empty help title, as for selectstyle, leaves the button without help.
        if (*b.helpTitle)
            button->setHelp(QString::fromUtf8(b.helpTitle), QString::fromUtf8(b.helpText), QLatin1String(b.helpTitleId),
                            QLatin1String(b.helpTextId));
    }
    connect(group_, &RibbonGroup::buttonClicked, this, &DesignerTab::press);
    // The corner button only ever showed a developer's notice: it is not offered.
    group_->cornerButton()->hide();
    connect(designer_, &StyleDesigner::stateChanged, this, &DesignerTab::syncButtons);
    connect(designer_, &StyleDesigner::failed, this, [this](const QString& message) {
        ctx_.prompter().tell(QStringLiteral("아스콘 출하관리"), message, prompt::Icon::Exclamation);
    });
    // Sets the first state, since the signal connected above reports only later changes.
    syncButtons();
}

void DesignerTab::press(const QString& button)
{
    if (button == QLatin1String("open")) designer_->open();
    else if (button == QLatin1String("save")) designer_->save();
    else if (button == QLatin1String("saveas")) designer_->saveas();
    else if (button == QLatin1String("default")) designer_->resetToDefault();
    else if (button == QLatin1String("Properties")) panel_->toggleBelow(group_->button(button));
    else if (button == QLatin1String("selectstyle")) {
        // The drop-down style list belongs to another package; until it registers, the
        // registry says the menu is not available.
        ctx_.screens.open(QStringLiteral("forms\\selectstyle"), ctx_);
    }
}

void DesignerTab::syncButtons()
{
    // open and Properties are left out, so a change of the designer's state does not alter them
    // here.
    group_->button(QStringLiteral("save"))->setEnabled(designer_->saveEnabled());
    group_->button(QStringLiteral("saveas"))->setEnabled(designer_->saveAsEnabled());
    group_->button(QStringLiteral("default"))->setEnabled(designer_->defaultEnabled());
    group_->button(QStringLiteral("selectstyle"))->setEnabled(designer_->selectStyleEnabled());
}

}  // namespace shell

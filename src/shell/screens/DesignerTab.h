#pragma once
// designertab: the page of the tab "S:화면Type". One group "화면속성설정" with the
// buttons open, save, saveas, default, Properties and selectstyle, over the style
// designer's work (StyleDesigner) and the style-properties panel.
#include "platform/ui/Ribbon.h"
#include "platform/ui/StyleDesigner.h"
#include "platform/ui/StylePropertiesPanel.h"

class AppContext;

namespace shell {

class DesignerTab : public RibbonPage {
    Q_OBJECT

public:
    // `window` is the main window: the panel opens on it, a save resizes it and its
    // picture becomes the style's preview.
    DesignerTab(AppContext& ctx, RibbonStyle* style, QWidget* window);

    StyleDesigner* designer() const { return designer_; }
    StylePropertiesPanel* properties() const { return panel_; }
    RibbonGroup* group() const { return group_; }

    bool savechanges() { return designer_->savechanges(); }
    QString putfilex(const QString& folder) { return designer_->putfilex(folder); }

    // Runs a button of the group as its click does.
    void press(const QString& button);
    // The group's corner button: a notice that closes itself after 10 seconds.
    // Enables the buttons by the designer's state.
    void syncButtons();

private:
    AppContext& ctx_;
    StyleDesigner* designer_;
    StylePropertiesPanel* panel_;
    RibbonGroup* group_;
};
using designertab = DesignerTab;

}  // namespace shell

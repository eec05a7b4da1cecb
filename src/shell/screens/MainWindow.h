#pragma once
// FORMS\main: the ribbon edition's main window. Title bar with the designer's quick
// buttons, the ribbon (designer tab, two hidden tabs, exit tab), the side-bar work
// menu beside an empty work area, and the status bar with its clock. Opening it
// fixes (vleft, vtop), where every work screen of the edition opens.
#include "platform/ui/StylePropertiesPanel.h"

#include <QIcon>
#include <QStringList>
#include <QWidget>

class AppContext;
class QComboBox;
class RibbonBar;
class RibbonStatusBar;
class RibbonStyle;
class SideBar;
class TitleBar;

namespace shell {

class DesignerTab;
class SideBarMenu;

// The caption: the system's title, then the build's version, telephone and web address.
QString mainWindowCaption();

// Pictures of the window's buttons, drawn in code: "open", "save", "saveas",
// "default", "properties", "selectstyle", "truck", "building", "sheet", "person",
// "report", "factory". An unknown name gives an empty icon.
QIcon buttonIcon(const QString& name);

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // Needs the shared style object of the context (ctx.ribbonStyle).
    explicit MainWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~MainWindow() override;

    TitleBar* titleBar() const { return title_; }
    RibbonBar* ribbon() const { return ribbon_; }
    DesignerTab* designerTab() const { return designer_; }
    SideBar* sideBar() const { return sideBar_; }
    SideBarMenu* workMenu() const { return menu_; }
    RibbonStatusBar* statusBar() const { return status_; }
    // The languages with a caption file; hidden, so the language stays for the run.
    QComboBox* languageList() const { return languages_; }

    // The style has been changed since it was last loaded, saved or reset.
    bool lchange() const;
    // Marks the style changed or unchanged and sets the buttons and the blinking caption.
    void change(bool changed);
    // Enables the designer's buttons by whether a style file is loaded.
    void refreshDesigner();
    // old_cfontname, old_seeoutlinegroup, old_autotabclick, old_showanimationpage.
    const StylePropertiesPanel::Remembered& remembered() const;

    // The exit tab: closes the window only while no work screen has left its tag in finame.
    void pressExit();

signals:
    // The window has closed (after the close request was granted).
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void syncDesignerState();
    void quickButton(const QString& name);

    AppContext& ctx_;
    RibbonStyle* style_;
    TitleBar* title_;
    RibbonBar* ribbon_;
    DesignerTab* designer_;
    SideBar* sideBar_;
    SideBarMenu* menu_;
    RibbonStatusBar* status_;
    QComboBox* languages_;
};

}  // namespace shell

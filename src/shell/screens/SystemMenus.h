#pragma once
// The menu bar of the status and ready-mix editions (`rnolo`), its twin with the
// generated waybill series (`rnolo_s`), and the settings sub-menu `sub_menu1`.
#include "context/AppContext.h"
#include "context/RegistryKeys.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QMainWindow;
class QMenuBar;
class QPushButton;

namespace shell {

// System names of the screens the menus open beside those of the work menu.
namespace menus {
}  // namespace menus

// Opens the printer and page set-up dialog over `parent` ("Page Setup...").
using PageSetupOpener = std::function<void(AppContext& ctx, QWidget* parent)>;

// The menu bar, built for `parent`. `withSeries` gives rnolo_s. rnolo and rnolo_s,
// which install it with Qt's page set-up dialog, are in SystemMenuBar.h.
QMenuBar* buildSystemMenu(AppContext& ctx, QWidget* parent, bool withSeries, PageSetupOpener pageSetup);

// `sub_menu1`, form object 설정메뉴. `console` is the console (with its plan grid
// grid3) that the form enables again and gives the focus back to when it closes.
class SettingsSubMenu : public QWidget {
    Q_OBJECT

public:
    SettingsSubMenu(AppContext& ctx, QWidget* console, QWidget* parent = nullptr);
    ~SettingsSubMenu() override;

    // Opens the waybill list of a plan modally, with the plan's product kind; by
    // default the registered screen FORM\SUJUNG.
    std::function<void(AppContext&, int hon)> openWaybillList;

    void 전체송장();
    void 임의발행();
    void 표시사항();
    void editProgram();  // right-click on 임의발행

    QPushButton* button(const QString& caption) const;
    QLineEdit* shipperBox() const { return shipper_; }
    QLineEdit* remarkBox() const { return remark_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeSetting(const QString& field, const QString& value);
    void finish();

    AppContext& ctx_;
    QPointer<QWidget> console_;  // may close before this form
    QPushButton* adHoc_ = nullptr;
    QLineEdit* shipper_ = nullptr;
    QLineEdit* remark_ = nullptr;
    bool finished_ = false;
};
using 설정메뉴 = SettingsSubMenu;

// Work areas the sub-menu relies on.
inline constexpr int kPlanViewArea = 10;   // chul_yejung
inline constexpr int kPlantSettingsArea = 9;  // hoching
inline const QString kPlanCursor = QStringLiteral("chul_yejung1");

}  // namespace shell

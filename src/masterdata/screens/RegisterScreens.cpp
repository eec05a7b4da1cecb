/*
 * Registers openers for two register screens and eight pick lists, so that other code can start
 * them by key. Each opener builds its screen when called, fits it below the shared top position
 * and runs it modally; the lists go through openPickList instead.
 */
#include "masterdata/screens/RegisterScreens.h"
#include "context/RegistryKeys.h"

#include "masterdata/ClientRegister.h"
#include "masterdata/PickLists.h"
#include "masterdata/ProductRegister.h"
#include "masterdata/screens/ClientRegisterScreen.h"
#include "masterdata/screens/PickListDialog.h"
#include "masterdata/screens/ProductRegisterScreen.h"
#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace masterdata {

void registerRegisterScreens(ScreenRegistry& screens, RibbonStyle* style, QWidget* host)
{
    // The openers outlive this call, so they hold the host through a QPointer, which turns null if
    // the window is destroyed. The style is a plain pointer and must stay valid as long as the
    // registry can call them.
    QPointer<QWidget> window(host);
    screens.add(keys::siteRegister, [style, window](AppContext& ctx) {
        ClientRegisterScreen screen(ctx, style ? style : ctx.ribbonStyle, window);
        ui::fitToScreenBelow(&screen, ctx.state.vtop);
        ctx.runModal(screen, keys::siteRegister);
    });
    screens.add(keys::productRegister, [style, window](AppContext& ctx) {
        ProductRegisterScreen screen(ctx, style ? style : ctx.ribbonStyle, window);
        ui::fitToScreenBelow(&screen, ctx.state.vtop);
        ctx.runModal(screen, keys::productRegister);
    });
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("browse%1").arg(n);
        // The name is captured by value because it changes with each turn of the loop.
        screens.add(keys::pickList(name), [name, style, window](AppContext& ctx) {
            // Without a window given at start-up, the list opens in the window of the screen that opens it.
            QWidget* caller = window ? window.data() : QApplication::activeModalWidget();
            if (!caller) caller = QApplication::activeWindow();
            openPickList(ctx, name, caller, style ? style : ctx.ribbonStyle);
        });
    }
}

}  // namespace masterdata

#pragma once
// Installing the system menu with Qt's page set-up dialog. Kept in a header of its
// own: a target that includes it links Qt6::PrintSupport.
#include "shell/screens/SystemMenus.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrinter>

namespace shell {

// The page set-up of the run, kept with the window it was opened over.
class PageSetupPrinter : public QObject {
public:
    explicit PageSetupPrinter(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("pageSetupPrinter")); }
    QPrinter printer;
};

// The dialog runs through the context's modal runner as "pageSetup".
inline void openPageSetup(AppContext& ctx, QWidget* parent)
{
    PageSetupPrinter* holder = parent ? parent->findChild<PageSetupPrinter*>(QStringLiteral("pageSetupPrinter")) : nullptr;
    static PageSetupPrinter* spare = nullptr;
    if (!holder) holder = parent ? new PageSetupPrinter(parent) : (spare ? spare : (spare = new PageSetupPrinter(nullptr)));
    QPageSetupDialog dialog(&holder->printer, parent);
    dialog.setObjectName(QStringLiteral("pageSetup"));
    ctx.runModal(dialog, QStringLiteral("pageSetup"));
}

// Replace the window's whole menu bar.
inline void rnolo(AppContext& ctx, QMainWindow* window)
{
    window->setMenuBar(buildSystemMenu(ctx, window, false, &openPageSetup));
}
inline void rnolo_s(AppContext& ctx, QMainWindow* window)
{
    window->setMenuBar(buildSystemMenu(ctx, window, true, &openPageSetup));
}

}  // namespace shell

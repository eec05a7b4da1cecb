/*
 * Runs the ribbon edition's main window from style set-up to shutdown. prgs_main owns the style
 * and lends it to the context and the prompter, openMainWindow blocks in a local event loop until
 * the window reports that it has closed, and then the loans are withdrawn before the style is
 * destroyed.
 */
#include "shell/screens/MainProgram.h"
#include "context/RegistryKeys.h"

#include "platform/tables/DataSession.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/RibbonStyle.h"
#include "shell/screens/MainWindow.h"

#include <QEventLoop>

#include <memory>

namespace shell {

void setUpRibbonStyle(RibbonStyle& style, const WorkFolder& folder)
{
    // Comes first, as a later reset would wipe the settings below.
    style.resetToDefaults();
    style.setLanguage(QStringLiteral("Español"));
    style.setProgressOnTimedBoxes(true);
    style.setFirstDayOfWeek(Qt::Monday);
    style.setNonWorkingDays({Qt::Sunday, Qt::Saturday});
    style.loadCaptions(folder);  // no file: the designed captions
}

bool openMainWindow(AppContext& ctx)
{
    if (!ctx.ribbonStyle) {
        ctx.prompter().tell(QStringLiteral("아스콘 출하관리"),
                            QStringLiteral("리본 화면이 준비되지 않았습니다.\r시작 프로그램으로 실행하세요."),
                            prompt::Icon::Exclamation);
        return false;
    }
    MainWindow window(ctx);
    window.setWindowModality(Qt::ApplicationModal);
    auto* boxes = dynamic_cast<QtPrompter*>(&ctx.prompter());
    // Message boxes belong to this window while it is open. The parent must be cleared again below
    // because the window is a local that dies on return.
    if (boxes) boxes->setParent(&window);
    QEventLoop loop;
    // The signal comes only from an accepted close, so a refused one leaves the loop running.
    QObject::connect(&window, &MainWindow::closed, &loop, &QEventLoop::quit);
    window.show();
    loop.exec();
    if (boxes) boxes->setParent(nullptr);
    return true;
}

int prgs_main(AppContext& ctx)
{
    // A style object left from an earlier start is not used again.
    auto style = std::make_unique<RibbonStyle>();
    setUpRibbonStyle(*style, ctx.folder);
    ctx.ribbonStyle = style.get();
    auto* boxes = dynamic_cast<QtPrompter*>(&ctx.prompter());
    if (boxes) boxes->setStyle(style.get());

    openMainWindow(ctx);

    // Both borrowed pointers are cleared before the style is freed, so neither is left dangling.
    if (boxes) boxes->setStyle(nullptr);
    ctx.ribbonStyle = nullptr;
    style.reset();
    ctx.data().closeAll();
    ctx.state = ProgramState{};
    return 0;
}

void registerMainWindow(ScreenRegistry& registry)
{
    // The registry's callback has no use for the result, so the lambda drops it.
    registry.add(keys::mainWindow, [](AppContext& ctx) { openMainWindow(ctx); });
}

}  // namespace shell

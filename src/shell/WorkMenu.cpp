#include "shell/WorkMenu.h"

#include "context/AppContext.h"

namespace shell {

namespace workmenu {

bool productionShown(const WorkFolder& folder)
{
    return folder.exists(u"super.txt") || folder.exists(u"test.txt");
}

bool openScreen(AppContext& ctx, const QString& screen) { return ctx.screens.open(screen, ctx); }

bool openConsole(AppContext& ctx)
{
    if (ctx.folder.exists(kConsoleFlag)) {
        ctx.prompter().tell(QString(), QStringLiteral("출하관리 메인화면 실행중입니다. 확인후 작업하세요!!"));
        return false;
    }
    // Without a console nobody would erase the flag, and the next press would refuse.
    if (!ctx.screens.has(keys::console)) return openScreen(ctx, keys::console);
    ctx.folder.touch(kConsoleFlag);  // the console opens even when this fails
    return openScreen(ctx, keys::console);
}

bool openProduction(AppContext& ctx, const QString& screen)
{
    if (!productionShown(ctx.folder)) {
        ctx.prompter().tell(QStringLiteral("작업중지"), QStringLiteral("사용할 수 없는 메뉴입니다."));
        return false;
    }
    return openScreen(ctx, screen);
}

}  // namespace workmenu

}  // namespace shell

#include "shell/screens/Editions.h"
#include "context/RegistryKeys.h"

#include "context/AppContext.h"
#include "platform/ui/ExecModalRunner.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/Korean.h"
#include "platform/ui/QtPrompter.h"
#include "shell/screens/GuardedApplication.h"
#include "shell/screens/MainProgram.h"
#include "shell/Frame.h"
#include "shell/Startup.h"
#include "shell/screens/FrameWindow.h"
#include "shell/screens/SystemMenuBar.h"
#include "shell/UpdateCheck.h"

#include <QDir>
#include <QMainWindow>
#include <QTextStream>
#include <QTimer>

namespace shell {
namespace {

// For tests only: with this variable set, the visible windows are listed on
// standard output ("window: <width>x<height> <title>") and closed as soon as the
// event loop has started, so the edition runs its start-up and shut-down and ends.
constexpr const char* kQuitAfterStart = "SHIPPING_QUIT_AFTER_START";

void quitAfterStartIfAsked()
{
    if (!qEnvironmentVariableIsSet(kQuitAfterStart)) return;
    QTimer::singleShot(0, [] {
        QTextStream out(stdout);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            out << "window: " << w->width() << 'x' << w->height() << ' ' << w->windowTitle() << '\n';
            w->close();
        }
        out.flush();
        QCoreApplication::quit();
    });
}

bool anyWindowVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

enum class Which { Ribbon, Status, ReadyMix };

int runEdition(int argc, char** argv, Which which, ScreenSetup setup)
{
    GuardedApplication app(argc, argv);
    ui::useKorean(app);
    QtPrompter prompter;
    SystemClock clock;
    AppContext ctx(QDir::currentPath(), prompter, clock);
    ui::ExecModalRunner modals;
    ctx.setModalRunner(modals);
    if (setup) setup(ctx);
    Frame frame;
    ctx.frame = &frame;
    bool quit = false;
    ErrorGuard guard(prompter, [&] {
        ctx.data().closeAll();
        quit = true;
        QCoreApplication::exit(0);
    });
    // The status edition installs no error handler of its own: its failures show a
    // plain box, and the run goes on.
    ErrorGuard plainGuard(prompter);
    const bool guarded = which != Which::Status;
    app.installGuard(guarded ? &guard : &plainGuard);
    const QString program = which == Which::Ribbon ? QStringLiteral("rodod")
                            : which == Which::Status ? QStringLiteral("anolo")
                                                     : QStringLiteral("rchul");
    Startup startup(ctx, frame, guarded ? guardedRunner(guard, program) : plainRunner(prompter));
    startup.hooks.updateCheck = [](AppContext& c) { return !sampleappmain(c); };

    QMainWindow outer;  // the frame of the status and ready-mix editions
    if (which != Which::Ribbon) {
        followFrame(outer, frame, ctx.folder);
        startup.hooks.systemMenu = [&outer](AppContext& c) { rnolo(c, &outer); };
    }

    Started started = Started::End;
    switch (which) {
    case Which::Ribbon: started = startup.rodod(FIRM_PROFILE); break;
    case Which::Status: started = startup.anolo(); break;
    case Which::ReadyMix: started = startup.rchul(); break;
    }

    int rc = 0;
    if (started == Started::MainScreen && !quit) {
        quitAfterStartIfAsked();
        if (which == Which::Ribbon) {
            // prgs\main: the main window FORMS\main runs modally; the run is shut down after it.
            registerMainWindow(ctx.screens);
            prgs_main(ctx);
        } else {
            // The main screen runs modally inside the frame; closing it ends the run.
            // Until the status screen and the ready-mix console exist, the frame itself
            // is the window and closing it ends the run.
            const QString screen = which == Which::Status ? keys::statusScreen : keys::readymixConsole;
            fitFrameWindow(outer, frame.size());
            // The frame standing in for a main screen not built yet must stay closable.
            if (!ctx.screens.has(screen)) outer.setWindowFlag(Qt::WindowCloseButtonHint, true);
            outer.show();
            placeWorkScreens(outer, ctx.state);
            if (ctx.screens.has(screen) && ctx.screens.open(screen, ctx)) outer.close();
        }
        if (anyWindowVisible() && !quit) rc = app.exec();
    }
    unfollowFrame(frame);

    switch (which) {
    case Which::Ribbon: startup.endRibbon(); break;
    case Which::Status: startup.endStatus(); break;
    case Which::ReadyMix:
        // Ended by the error handler or a failed sales connection: CHUL.$$$ stays.
        if (started == Started::MainScreen && !quit) startup.endReadyMix();
        break;
    }
    app.installGuard(nullptr);
    ctx.frame = nullptr;
    return rc;
}

}  // namespace

int runRibbonEdition(int argc, char** argv, ScreenSetup setup) { return runEdition(argc, argv, Which::Ribbon, setup); }
int runStatusEdition(int argc, char** argv, ScreenSetup setup) { return runEdition(argc, argv, Which::Status, setup); }
int runReadyMixEdition(int argc, char** argv, ScreenSetup setup)
{
    return runEdition(argc, argv, Which::ReadyMix, setup);
}

}  // namespace shell

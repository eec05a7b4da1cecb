/*
 * Starts an edition: each entry point hands its own title to one shared routine, which shows a
 * main window and returns the event loop's exit code.
 */
#include "shell/Editions.h"

#include <QApplication>
#include <QMainWindow>

namespace shell {
namespace {
int runWindow(int argc, char** argv, const QString& caption)
{
    // Qt needs the application object before any widget exists.
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(caption);
    w.resize(1480, 950);
    w.show();
    return app.exec();
}
}  // namespace

int runRibbonEdition(int argc, char** argv) { return runWindow(argc, argv, QStringLiteral("출하관리 시스템")); }
int runStatusEdition(int argc, char** argv) { return runWindow(argc, argv, QStringLiteral("아스콘 현황")); }
int runReadyMixEdition(int argc, char** argv) { return runWindow(argc, argv, QStringLiteral("레미콘 출하관리")); }
}  // namespace shell

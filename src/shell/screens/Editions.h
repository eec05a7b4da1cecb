#pragma once
// The three editions' start-ups; each runs in the current directory as its working folder.
class AppContext;

namespace shell {
// Registers the screens of the later subsystems in the run's context before the start-up.
using ScreenSetup = void (*)(AppContext&);

int runRibbonEdition(int argc, char** argv, ScreenSetup setup = nullptr);   // rodod
int runStatusEdition(int argc, char** argv, ScreenSetup setup = nullptr);   // anolo
int runReadyMixEdition(int argc, char** argv, ScreenSetup setup = nullptr); // rchul
}

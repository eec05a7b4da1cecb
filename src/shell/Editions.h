#pragma once
// The three editions' start-ups; each runs in the current directory as its working folder.
namespace shell {
int runRibbonEdition(int argc, char** argv);   // rodod
int runStatusEdition(int argc, char** argv);   // anolo
int runReadyMixEdition(int argc, char** argv); // rchul
}

/*
 * Starts the ready-mix edition, handing it registerScreens as the function that fills its context.
 */
#include "Screens.h"
#include "shell/screens/Editions.h"

int main(int argc, char** argv) { return shell::runReadyMixEdition(argc, argv, &registerScreens); }

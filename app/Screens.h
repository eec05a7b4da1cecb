#pragma once
class AppContext;

// Fills the run's screen registry with the screens of the later subsystems.
void registerScreens(AppContext& ctx);

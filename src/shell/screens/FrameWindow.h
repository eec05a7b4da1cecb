#pragma once
// The window of the status and ready-mix editions follows the frame: its caption and
// size, its icon (a file of the working folder) and its close box.
class QMainWindow;
class QSize;
class WorkFolder;
struct ProgramState;

namespace shell {
class Frame;

void followFrame(QMainWindow& w, Frame& frame, const WorkFolder& folder);
// Stops following.
void unfollowFrame(Frame& frame);

// Sizes the window to the frame's size, moved and shrunk to fit its screen as the
// ribbon's main window is.
void fitFrameWindow(QMainWindow& w, const QSize& size);
// Work screens open at the window's left edge, under its menu bar: (vleft, vtop)
// follow the window wherever it moves, for as long as it lives.
void placeWorkScreens(QMainWindow& w, ProgramState& state);

}  // namespace shell

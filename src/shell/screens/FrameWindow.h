#pragma once
// The window of the status and ready-mix editions follows the frame: its caption and
// size, its icon (a file of the working folder) and its close box.
class QMainWindow;
class WorkFolder;

namespace shell {
class Frame;

void followFrame(QMainWindow& w, Frame& frame, const WorkFolder& folder);
// Stops following.
void unfollowFrame(Frame& frame);

}  // namespace shell

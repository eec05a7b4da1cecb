#include "shell/screens/FrameWindow.h"

#include "common/WorkFolder.h"
#include "common/ProgramState.h"
#include "platform/ui/ScreenFit.h"
#include "shell/Frame.h"

#include <QIcon>
#include <QMainWindow>

namespace shell {

void followFrame(QMainWindow& w, Frame& frame, const WorkFolder& folder)
{
    w.setWindowTitle(frame.caption());
    frame.onCaption = [win = &w, &frame](const QString& c) {
        win->setWindowTitle(c);
        if (frame.size().isValid()) fitFrameWindow(*win, frame.size());
    };
    frame.onLook = [win = &w, &frame, &folder] {
        if (!frame.icon().isEmpty() && folder.exists(frame.icon())) win->setWindowIcon(QIcon(folder.resolve(frame.icon())));
        const bool visible = win->isVisible();
        win->setWindowFlag(Qt::CustomizeWindowHint, true);
        win->setWindowFlag(Qt::WindowTitleHint, true);
        win->setWindowFlag(Qt::WindowSystemMenuHint, true);
        win->setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
        win->setWindowFlag(Qt::WindowCloseButtonHint, frame.closeBoxEnabled());
        if (visible) win->show();  // changing the flags hides a shown window
    };
    frame.onLook();
}

void fitFrameWindow(QMainWindow& w, const QSize& size)
{
    if (size.isValid()) w.resize(size);
    ui::fitToScreen(&w);
}

void placeWorkScreens(const QMainWindow& w, ProgramState& state)
{
    const QWidget* bar = w.menuWidget();
    state.vleft = w.geometry().x();
    state.vtop = w.geometry().y() + (bar && bar->isVisible() ? bar->height() : 0);
}

void unfollowFrame(Frame& frame)
{
    frame.onCaption = nullptr;
    frame.onLook = nullptr;
}

}  // namespace shell

/*
 * Ties a main window to a Frame through three callbacks, for caption, look and placement, and
 * keeps the window and the work-screen origin in step with the screen. Two event filters owned by
 * the window do the rest: one refits the window shortly after it is first shown, the other records
 * where work screens open. The callbacks hold the window, frame and folder by address, so these
 * must stay alive until unfollowFrame is called.
 */
#include "shell/screens/FrameWindow.h"

#include "common/WorkFolder.h"
#include "common/ProgramState.h"
#include "platform/ui/ScreenFit.h"
#include "shell/Frame.h"

#include <QEvent>
#include <QIcon>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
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
        // An empty name or a file not found in the folder leaves the present icon in place.
        if (!frame.icon().isEmpty() && folder.exists(frame.icon())) win->setWindowIcon(QIcon(folder.resolve(frame.icon())));
        const bool visible = win->isVisible();
        // With this hint set, the title bar's buttons follow the individual flags below, which
        // lets the close box be switched on and off by itself.
        win->setWindowFlag(Qt::CustomizeWindowHint, true);
        win->setWindowFlag(Qt::WindowTitleHint, true);
        win->setWindowFlag(Qt::WindowSystemMenuHint, true);
        win->setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
        win->setWindowFlag(Qt::WindowCloseButtonHint, frame.closeBoxEnabled());
        if (visible) win->show();  // changing the flags hides a shown window
    };
    // Run once now so the window takes the frame's present look; the placement callback waits for
    // the frame to call it.
    frame.onLook();
    frame.onPlace = [win = &w, &frame] {
        win->move(frame.position());
        if (frame.size().isValid()) win->resize(frame.size());
        // QMainWindow takes ownership of the new bar and discards the one it replaces.
        if (frame.defaultMenu()) win->setMenuBar(new QMenuBar(win));
    };
}

namespace {
// The window manager adds its title bar and borders only once the window is shown;
// for a moment after that the window is fitted again with them counted.
class FitOnceFramed : public QObject {
public:
    explicit FitOnceFramed(QWidget* w) : QObject(w), window_(w)
    {
        setObjectName(QStringLiteral("fitOnceFramed"));
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The first show starts a 1.5 second period, at the end of which the object deletes itself
        // and its filter goes with it. Later shows in that period do not extend it.
        if (e->type() == QEvent::Show && !timing_) {
            timing_ = true;
            QTimer::singleShot(1500, this, [this] { deleteLater(); });
        }
        if (timing_ && (e->type() == QEvent::Move || e->type() == QEvent::Expose)) {
            const QMargins m = window_->windowHandle() ? window_->windowHandle()->frameMargins() : QMargins();
            // Refits only when the margins differ from the last ones seen; otherwise the move made
            // by the fit itself would ask for another fit.
            if (m != fitted_) {
                fitted_ = m;
                // Deferred until the current event is done. The window is the timer's context, so
                // the call is dropped if the window is destroyed first.
                QTimer::singleShot(0, window_, [w = window_] { ui::fitToScreen(w); });
            }
        }
        return false;
    }

private:
    QWidget* window_;
    QMargins fitted_;
    bool timing_ = false;
};
}  // namespace

void fitFrameWindow(QMainWindow& w, const QSize& size)
{
    if (size.isValid()) w.resize(size);
    ui::fitToScreen(&w);
    // Looking the helper up by name keeps repeated caption changes before the first show from
    // stacking several filters.
    if (!w.isVisible() && !w.findChild<QObject*>(QStringLiteral("fitOnceFramed"), Qt::FindDirectChildrenOnly))
        new FitOnceFramed(&w);
}

namespace {
// Keeps (vleft, vtop) at the window's left edge under its menu bar while it moves.
class WorkScreenPlace : public QObject {
public:
    WorkScreenPlace(QMainWindow& w, ProgramState& state) : QObject(&w), window_(w), state_(state)
    {
        w.installEventFilter(this);
        place();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) place();
        return false;
    }
    void place()
    {
        const QWidget* bar = window_.menuWidget();
        state_.vleft = window_.geometry().x();
        // geometry() excludes the window frame: at (100, 80) with a 22 pixel menu bar the result
        // is (100, 102). Testing isHidden rather than isVisible counts the bar even before the
        // window is shown.
        state_.vtop = window_.geometry().y() + (bar && !bar->isHidden() ? bar->sizeHint().height() : 0);
    }

private:
    QMainWindow& window_;
    ProgramState& state_;
};
}  // namespace

void placeWorkScreens(QMainWindow& w, ProgramState& state) { new WorkScreenPlace(w, state); }

// Call this before the window is destroyed if the frame lives on, because the callbacks keep a
// pointer to the window.
void unfollowFrame(Frame& frame)
{
    frame.onCaption = nullptr;
    frame.onLook = nullptr;
    frame.onPlace = nullptr;
}

}  // namespace shell

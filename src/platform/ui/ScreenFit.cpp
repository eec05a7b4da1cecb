#include "platform/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

QRect fittedInto(const QRect& wanted, const QRect& available)
{
    if (!available.isValid()) return wanted;
    QRect r = wanted;
    r.setWidth(std::min(r.width(), available.width()));
    r.setHeight(std::min(r.height(), available.height()));
    if (r.right() > available.right()) r.moveRight(available.right());
    if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
    if (r.left() < available.left()) r.moveLeft(available.left());
    if (r.top() < available.top()) r.moveTop(available.top());
    return r;
}

namespace {
QScreen* screenOf(QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(window->pos());
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen;
}

void fitInto(QWidget* window, const QRect& available)
{
    // The frame (title bar, borders) counts toward what has to fit.
    const QRect frame = window->frameGeometry();
    const QSize extra(frame.width() - window->width(), frame.height() - window->height());
    const QRect fitted = fittedInto(QRect(window->pos(), window->size() + extra), available);
    window->resize(fitted.size() - extra);
    window->move(fitted.topLeft());
}
}  // namespace

void fitToScreenBelow(QWidget* window, int top)
{
    if (!window) return;
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    QScreen* screen = screenOf(window);
    if (!screen) return;
    QRect below = screen->availableGeometry();
    if (top > below.top() && top < below.bottom()) below.setTop(top);
    // Below the bar while the window keeps nine tenths of its height (and at least
    // its least height); a window that would lose more covers the bar instead.
    const int frame = window->frameGeometry().height() - window->height();
    const int least = std::max({window->minimumSizeHint().height(), window->minimumHeight(), window->height() * 9 / 10});
    if (below.height() >= least + frame) fitInto(window, below);
    else fitToScreen(window);
}

void fitToScreen(QWidget* window)
{
    if (!window) return;
    // The size the window would take when shown.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    QScreen* screen = QGuiApplication::screenAt(window->pos());
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame (title bar, borders) counts toward what has to fit.
    const QRect frame = window->frameGeometry();
    const QSize extra(frame.width() - window->width(), frame.height() - window->height());
    const QRect fitted = fittedInto(QRect(window->pos(), window->size() + extra), available);
    window->resize(fitted.size() - extra);
    window->move(fitted.topLeft());
}

}  // namespace ui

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

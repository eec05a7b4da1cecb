/*
 * Keeps the outer window's state and notifies whoever follows it. Setters store first and call
 * back afterwards, so a callback reads the new values.
 */
#include "shell/Frame.h"

namespace shell {

void Frame::setCaption(const QString& caption)
{
    caption_ = caption;
    captions_.append(caption);
    if (onCaption) onCaption(caption);
}

void Frame::setIcon(const QString& icon)
{
    icon_ = icon;
    if (onLook) onLook();
}

void Frame::setCloseBoxEnabled(bool on)
{
    closeBox_ = on;
    if (onLook) onLook();
}

// Calls no callback, unlike place(); QSize takes the width first.
void Frame::setSize(int height, int width) { size_ = QSize(width, height); }

void Frame::place(int left, int top, int height, int width)
{
    position_ = QPoint(left, top);
    size_ = QSize(width, height);
    if (onPlace) onPlace();
}

void Frame::useDefaultMenu()
{
    defaultMenu_ = true;
    if (onPlace) onPlace();
}

}  // namespace shell

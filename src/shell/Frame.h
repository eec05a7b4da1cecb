#pragma once
// The frame: the application's outer window. The start-ups size it and show the
// step in progress in its caption; a window, once there, follows it.
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace shell {

class Frame {
public:
    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }
    // Every caption set so far, in order.
    const QStringList& captions() const { return captions_; }

    // Height first, as the system writes it.
    void setSize(int height, int width);
    QSize size() const { return size_; }

    // Left and top on the desktop; place() also sizes it (height first).
    void place(int left, int top, int height, int width);
    QPoint position() const { return position_; }
    // A plain default menu bar in place of the edition's menu.
    void useDefaultMenu();
    bool defaultMenu() const { return defaultMenu_; }

    // The icon file, a name in the working folder.
    void setIcon(const QString& icon);
    const QString& icon() const { return icon_; }
    void setCloseBoxEnabled(bool on);
    bool closeBoxEnabled() const { return closeBox_; }

    // Called on every caption change (a window's title).
    std::function<void(const QString&)> onCaption;
    // Called when the icon or the close box changes.
    std::function<void()> onLook;
    // Called when place() or useDefaultMenu() changed the frame.
    std::function<void()> onPlace;

private:
    QString caption_;
    QStringList captions_;
    QSize size_;
    QString icon_;
    bool closeBox_ = true;
    QPoint position_;
    bool defaultMenu_ = false;
};

}  // namespace shell

#pragma once
// The geometry of the next real modal dialog that opens, which is then accepted:
// for tests that check where a window really opens. Header only; needs Qt Widgets.
#include <QApplication>
#include <QDialog>
#include <QRect>
#include <QTimer>

namespace testsupport {

inline void acceptNextModal(QRect& geometry)
{
    QTimer::singleShot(0, [&geometry] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            geometry = dialog->geometry();
            dialog->accept();
        }
    });
}

}  // namespace testsupport

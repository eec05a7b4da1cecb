/*
 * Runs the object as a dialog when it is a QDialog; anything else yields Rejected at once.
 */
#include "platform/ui/ExecModalRunner.h"

#include <QDialog>

namespace ui {

int ExecModalRunner::run(QObject& window, const QString& /*name*/)
{
    auto* dialog = qobject_cast<QDialog*>(&window);
    return dialog ? dialog->exec() : QDialog::Rejected;
}

}  // namespace ui

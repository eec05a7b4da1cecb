/*
 * Delivers each event inside a try block and turns an exception that escapes a handler into a
 * report to the installed guard, so the event loop goes on. As nested deliveries also pass through
 * notify, a failure is caught at the innermost one and the outer handlers continue.
 */
#include "shell/screens/GuardedApplication.h"

#include "platform/tables/Cursor.h"

#include <QEvent>
#include <QMetaEnum>
#include <QPointer>

#include <exception>

namespace shell {

// QApplication keeps the reference to argc, so argc and argv must outlive the application object.
GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

namespace {
// Names the receiver and the event only when a failure is reported.
void reportEvent(ErrorGuard& guard, int number, const QString& message, QObject* receiver, QEvent::Type type,
                 const tables::Error* raised = nullptr)
{
    QString program;
    if (receiver) {
        // The object name is preferred, then the class name; a receiver that is already gone
        // leaves the program name empty.
        program = receiver->objectName();
        if (program.isEmpty()) program = QString::fromLatin1(receiver->metaObject()->className());
    }
    const char* key = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    // Types without an enum name, such as registered user events, are shown by number, for example
    // "event 1001".
    const QString name = key ? QString::fromLatin1(key) : QString::number(int(type));
    const QString source = QStringLiteral("event ") + name;
    if (raised) guard.report(number, message, program, raisedAt(source, *raised), int(raised->where().line()));
    else guard.report(number, message, program, source);
}
}  // namespace

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // Without a guard, exceptions pass on to the caller unchanged.
    if (!guard_) return QApplication::notify(receiver, event);
    // Copied before delivery so that the catch clauses need not touch the event.
    const QEvent::Type type = event->type();
    const QPointer<QObject> target(receiver);  // the handler may delete it before it throws
    try {
        return QApplication::notify(receiver, event);
    } catch (const tables::Error& e) {
        reportEvent(*guard_, e.number(), e.message(), target, type, &e);
    } catch (const std::exception& e) {
        reportEvent(*guard_, kExceptionErrorNumber, QString::fromUtf8(e.what()), target, type);
    } catch (...) {
        reportEvent(*guard_, kUnknownErrorNumber, QStringLiteral("unknown error"), target, type);
    }
    // A failed delivery counts as an event not handled.
    return false;
}

}  // namespace shell

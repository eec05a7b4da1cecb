/*
 * Runs steps under a catch-all and turns whatever they throw into a message box. ErrorGuard::run
 * sorts the exception into a number, text and place, and passes them to report, which either shows
 * a plain notice or asks through err_chk. A No answer latches `shuttingDown_` and calls the
 * shutdown once; after that report returns at once.
 */
#include "shell/ErrorHandler.h"

#include "common/Prompter.h"
#include "platform/tables/Cursor.h"

#include <QFileInfo>

#include <exception>
#include <utility>

namespace shell {

QString errorBoxText(int number, const QString& message, const QString& sourceLine, const QString& program,
                     int lineNumber)
{
    const QStringList lines{
        QStringLiteral("이 상  번 호: ") + QString::number(number),
        QStringLiteral("이 상  내 용: ") + message,
        QStringLiteral("발 생  라 인: ") + sourceLine.trimmed(),
        QStringLiteral("행   번   호: ") + QString::number(lineNumber),
        QStringLiteral("프로그램이름: ") + program,
        QString(),
        QStringLiteral("계속 하시겠습니까?"),
    };
    return lines.join(u'\r');
}

QString raisedAt(const QString& source, const tables::Error& e)
{
    // The path is cut down to the bare file name: step "open" raised in a/b/Table.cpp reads "open
    // (Table.cpp)".
    const QString file = QFileInfo(QString::fromUtf8(e.where().file_name())).fileName();
    if (file.isEmpty()) return source;
    return source.isEmpty() ? file : source + QStringLiteral(" (") + file + u')';
}

bool err_chk(Prompter& prompter, int number, const QString& message, const QString& sourceLine,
             const QString& program, int lineNumber)
{
    const prompt::Box box{QStringLiteral("에러 발생"), errorBoxText(number, message, sourceLine, program, lineNumber),
                          prompt::Buttons::YesNo, prompt::Icon::Exclamation, 0};
    return prompter.ask(box) == prompt::Answer::Yes;
}

ErrorGuard::ErrorGuard(Prompter& prompter, std::function<void()> shutdown)
    : prompter_(prompter), shutdown_(std::move(shutdown))
{
}

// No shutdown is stored, since report returns before reaching it when `asks_` is false.
ErrorGuard::ErrorGuard(Prompter& prompter) : prompter_(prompter), asks_(false) {}

bool ErrorGuard::run(const QString& program, const QString& source, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const tables::Error& e) {
        // A table error brings its own number and the place it was raised; the two branches below
        // leave the line at its default 0.
        report(e.number(), e.message(), program, raisedAt(source, e), int(e.where().line()));
    } catch (const std::exception& e) {
        report(kExceptionErrorNumber, QString::fromUtf8(e.what()), program, source);
    } catch (...) {
        report(kUnknownErrorNumber, QStringLiteral("unknown error"), program, source);
    }
    return false;
}

void ErrorGuard::report(int number, const QString& message, const QString& program, const QString& source, int line)
{
    // run still returns false for a step that fails after this point, but the operator sees no
    // further box.
    if (shuttingDown_) return;
    if (!asks_) {
        const QString where = program.isEmpty() ? source : program + QStringLiteral(" ") + source;
        prompter_.tell(QStringLiteral("오류"), where + QStringLiteral(": ") + message, prompt::Icon::Stop);
        return;
    }
    if (err_chk(prompter_, number, message, source, program, line)) return;
    // Set before the call, so a failure reported while the shutdown itself runs cannot open
    // another box or start the shutdown again.
    shuttingDown_ = true;
    if (shutdown_) shutdown_();
}

}  // namespace shell

/*
 * Opens a workbook in a spreadsheet program and can later tell whether that program still runs, or
 * end it. Without a program name the desktop picks one and the object gets process id 0; otherwise
 * the program starts detached and its id is kept. isRunning() and quit() work from that id, and id
 * 0 never counts as running.
 */
#include "platform/office/Spreadsheet.h"

#include "platform/office/Error.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <cerrno>
#include <sys/types.h>
#include <sys/wait.h>
#endif

namespace office {

std::unique_ptr<SpreadsheetProgram> SpreadsheetProgram::open(const QString& workbook, const QString& program)
{
    const QFileInfo fi(workbook);
    if (!fi.isFile()) throw Error(QStringLiteral("엑셀 파일이 없습니다: %1").arg(workbook));
    const QString path = fi.absoluteFilePath();
    if (program.trimmed().isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            throw Error(QStringLiteral("엑셀 파일을 열 수 없습니다: %1").arg(path));
        return std::unique_ptr<SpreadsheetProgram>(new SpreadsheetProgram(0));
    }
    QProcess p;
    // The name is taken as one executable, not split into arguments, and the path needs no quoting
    // for blanks.
    p.setProgram(program.trimmed());
    p.setArguments({path});
    qint64 pid = 0;
    if (!p.startDetached(&pid) || pid <= 0)
        throw Error(QStringLiteral("스프레드시트 프로그램을 시작할 수 없습니다: %1").arg(program));
    return std::unique_ptr<SpreadsheetProgram>(new SpreadsheetProgram(pid));
}

bool SpreadsheetProgram::isRunning() const
{
    if (pid_ <= 0) return false;
#ifdef _WIN32
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid_));
    if (!h) return false;
    // A process handle becomes signalled when the process ends, so a wait of zero that times out
    // means it is still running.
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    // A detached program belongs to init, which reaps it; a zombie still counts as gone.
    if (::kill(pid_t(pid_), 0) != 0) return errno == EPERM;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray s = stat.readAll();
        // The state letter follows the program name in parentheses, which may itself contain ")",
        // so the last one counts: in "42 (a) b) Z 1" it leads to Z. Where this file cannot be
        // read, the answer from kill() stands.
        const qsizetype close = s.lastIndexOf(')');
        if (close > 0 && close + 2 < s.size() && s[close + 2] == 'Z') return false;
    }
    return true;
#endif
}

bool SpreadsheetProgram::quit(int waitMs)
{
    if (!held()) return false;
    if (!isRunning()) return true;
#ifdef _WIN32
    HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, DWORD(pid_));
    // The process may have ended since the check above; a refused handle is a success only in that
    // case.
    if (!h) return !isRunning();
    TerminateProcess(h, 0);
    WaitForSingleObject(h, DWORD(waitMs));
    CloseHandle(h);
#else
    ::kill(pid_t(pid_), SIGTERM);
    // The program gets waitMs to end by itself before the signal it cannot catch, then up to one
    // second more. With 3000 the call can block for about four seconds.
    QDeadlineTimer deadline(waitMs);
    while (isRunning() && !deadline.hasExpired()) QThread::msleep(20);
    if (isRunning()) {
        ::kill(pid_t(pid_), SIGKILL);
        QDeadlineTimer forced(1000);
        while (isRunning() && !forced.hasExpired()) QThread::msleep(20);
    }
#endif
    return !isRunning();
}

}  // namespace office

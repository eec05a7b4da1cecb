/*
 * Appends time-stamped lines to a day log and holds up the caller for a given time. Each log call
 * opens the file, writes one encoded line and closes it again, so no handle stays open between
 * entries.
 */
#include "shell/DayLog.h"

#include "common/Cp949.h"

#include <QElapsedTimer>
#include <QFile>

namespace shell {

QString dayLogLine(const QTime& time, const QString& text)
{
    return time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + text;
}

void editlog(AppContext& ctx, const QString& zii_prt)
{
    if (ctx.state.lcsefname.isEmpty()) return;
    editlogIn(ctx, ctx.state.lcsefname, zii_prt);
}

void editlogIn(AppContext& ctx, const QString& name, const QString& zii_prt)
{
    QFile file(ctx.folder.resolve(name));
    // The pointer refers to a local object, so it is reset to null before the function returns.
    ctx.state.noutfile = &file;
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(cp949::encode(dayLogLine(ctx.clock().now().time(), zii_prt) + QStringLiteral("\r\n")));
        file.close();
    }
    ctx.state.noutfile = nullptr;
}

void delay_time(double de_time)
{
    // Written as a negated test so that NaN returns here too, along with zero and negative times.
    if (!(de_time > 0)) return;
    // A monotonic clock, so a wait across midnight ends on time as well.
    QElapsedTimer t;
    t.start();
    const qint64 wait = qint64(de_time * 1e9);
    while (t.nsecsElapsed() < wait) {
    }
}

void delay_time(AppContext& ctx, double de_time)
{
    if (de_time > 0) ctx.clock().wait(qint64(de_time * 1000));
}

}  // namespace shell

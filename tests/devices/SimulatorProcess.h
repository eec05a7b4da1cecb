#pragma once
// Runs a device simulator for a test: its slave path, commands answered "ok", and the
// bytes the link sent to it.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace testsupport {

class SimulatorProcess {
public:
    explicit SimulatorProcess(QString program, QStringList args = {})
        : program_(std::move(program)), args_(std::move(args))
    {
    }
    ~SimulatorProcess() { stop(); }

    // Starts the simulator and reads the slave path it prints.
    bool start(int timeoutMs = 5000)
    {
        process_.setProgram(program_);
        process_.setArguments(args_);
        process_.start();
        if (!process_.waitForStarted(timeoutMs)) return failed(process_.errorString());
        QByteArray line;
        if (!readLine(line, timeoutMs)) return false;
        if (!line.startsWith("slave ")) return failed(QString::fromLatin1("unexpected: " + line));
        slave_ = QString::fromLocal8Bit(line.mid(6));
        return true;
    }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.write("quit\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    const QString& slave() const { return slave_; }
    const QString& error() const { return error_; }

    // Sends one command and waits for its "ok".
    bool command(const QString& line, int timeoutMs = 5000)
    {
        process_.write(line.toLatin1() + '\n');
        QByteArray answer;
        while (readLine(answer, timeoutMs)) {
            if (answer == "ok") return true;
            if (answer.startsWith("error")) return failed(QString::fromLatin1(line.toLatin1() + ": " + answer));
        }
        return false;
    }

    // Waits until the link has sent at least `count` bytes; gives all it sent so far.
    QByteArray sentByLink(int count, int timeoutMs = 5000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (sent_.size() < count && !deadline.hasExpired()) pump(remaining(deadline));
        return sent_;
    }

private:
    bool failed(const QString& why)
    {
        error_ = why;
        return false;
    }

    static int remaining(const QDeadlineTimer& deadline) { return int(std::max<qint64>(1, deadline.remainingTime())); }

    // Reads the lines that arrive within the time; "recv" reports are gathered apart.
    bool pump(int timeoutMs)
    {
        if (!process_.canReadLine() && !process_.waitForReadyRead(timeoutMs)) return false;
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("recv ")) sent_ += QByteArray::fromHex(line.mid(5));
            else lines_.append(line);
        }
        return true;
    }

    bool readLine(QByteArray& line, int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (lines_.isEmpty())
            if (deadline.hasExpired() || !pump(remaining(deadline)))
                return failed(QStringLiteral("no answer from %1: %2")
                                  .arg(program_, QString::fromLocal8Bit(process_.readAllStandardError())));
        line = lines_.takeFirst();
        return true;
    }

    QString program_;
    QStringList args_;
    QProcess process_;
    QString slave_;
    QString error_;
    QByteArray sent_;
    QList<QByteArray> lines_;
};

}  // namespace testsupport

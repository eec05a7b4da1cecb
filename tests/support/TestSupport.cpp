/*
 * Makes unscripted prompts fail the running test, and gives tests helpers for files, child
 * processes, waybill lines and a private ODBC setup. The driver lookup asks a child process
 * started through run(); the path it finds can go to useOwnOdbcConfiguration(), which writes its
 * files through writeFile() and then changes the environment of the whole process.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include "common/Cp949.h"
#include "common/Prompter.h"

namespace {

// In every test program a question, pick or choice that the test did not script
// fails the test function that raised it.
[[maybe_unused]] const bool strictPrompts = [] {
    // Runs as a static initializer, before main, so the handler is set before any test function
    // starts.
    ScriptedPrompter::setDefaultFailure([](const QString& what) { QTest::qFail(qPrintable(what), __FILE__, __LINE__); });
    return true;
}();

}  // namespace

namespace testsupport {

QString fixture(const QString& name) { return QStringLiteral(TEST_FIXTURES) + u'/' + name; }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString systemPython()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3"))) return QStringLiteral("/usr/bin/python3");
    return QStringLiteral("python3");
}

// Negative results come from here, not the program: -1 not started within 10 seconds, -2 timed
// out, -3 crashed. On -1 and -2 `out` and `err` stay untouched.
int run(const QString& program, const QStringList& args, QByteArray* out, QByteArray* err, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) return -1;
    // Gives the child end of input, so a program that reads stdin ends instead of waiting for the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return -2;
    }
    if (out) *out = p.readAllStandardOutput();
    if (err) *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

QByteArray plainLine(const QByteArray& page, int n)
{
    const QList<QByteArray> lines = page.split('\n');
    const QByteArray off = QByteArrayLiteral("\x1bW0");
    // 47 lines that each end in a newline split into 48 pieces, the last one empty. Only line n
    // itself is checked for the opening command.
    if (lines.size() != 48 || !lines.last().isEmpty() || n < 1 || n > 47 || !lines[n - 1].startsWith(off))
        return QByteArrayLiteral("<no line ") + QByteArray::number(n) + '>';
    return lines[n - 1].mid(off.size());
}

QByteArray plainWide(const QByteArray& text) { return QByteArrayLiteral("\x1bW1") + text + QByteArrayLiteral("\x1bW0"); }

QByteArray plainField(const QString& text, int width)
{
    QByteArray b = cp949::encode(text);
    // Width counts encoded bytes: one Hangul syllable takes two, so at width 4 it gets two blanks.
    // Longer text comes back uncut.
    if (b.size() < width) b += QByteArray(width - b.size(), ' ');
    return b;
}

QString sqliteOdbcDriver()
{
    QByteArray out;
    if (run(QStringLiteral("odbcinst"), {"-q", "-d", "-n", "SQLite3"}, &out) == 0) {
        for (const QByteArray& line : out.split('\n')) {
            if (!line.startsWith("Driver=")) continue;
            QString lib = QString::fromUtf8(line.mid(7)).trimmed();
            if (QFileInfo(lib).isAbsolute() && QFileInfo::exists(lib)) return lib;
            // A bare library name is looked for in the odbc folder of each multiarch directory,
            // such as /usr/lib/x86_64-linux-gnu/odbc.
            for (const QString& d : QDir(QStringLiteral("/usr/lib")).entryList({"*-linux-gnu"}, QDir::Dirs))
                if (QFileInfo::exists(QStringLiteral("/usr/lib/%1/odbc/%2").arg(d, lib)))
                    return QStringLiteral("/usr/lib/%1/odbc/%2").arg(d, lib);
        }
    }
    // Reached when odbcinst fails or names no library that exists.
    for (const QString& d : QDir(QStringLiteral("/usr/lib")).entryList({"*-linux-gnu"}, QDir::Dirs)) {
        QString p = QStringLiteral("/usr/lib/%1/odbc/libsqlite3odbc.so").arg(d);
        if (QFileInfo::exists(p)) return p;
    }
    return {};
}

void useOwnOdbcConfiguration(const QString& folder, const QString& driver)
{
    writeFile(QDir(folder).filePath(QStringLiteral("odbcinst.ini")),
              QStringLiteral("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%1\nSetup=%1\n").arg(driver).toUtf8());
    writeFile(QDir(folder).filePath(QStringLiteral("odbc.ini")), QByteArray());
    // Seen by this process and by children started later, so call this before the first ODBC
    // connection.
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
}

}  // namespace testsupport

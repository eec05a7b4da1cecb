#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Path of a file under tests/fixtures.
QString fixture(const QString& name);
// Writes raw bytes to a file, creating its folder.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// The Debian python3 (with python3-dbf and python3-xlrd), not whatever is first on PATH.
QString systemPython();
// Runs a program; returns its exit code and fills stdout/stderr.
int run(const QString& program, const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr,
        int timeoutMs = 60000);

// Line n (1-based) of a plain-text waybill page as the line printer got it, without
// the wide-off command ESC W 0 that opens every line; "<no line n>" when the page
// does not have 47 lines so opened.
QByteArray plainLine(const QByteArray& page, int n);
// ESC W 1, text, ESC W 0.
QByteArray plainWide(const QByteArray& text);
// `text` in code page 949, blank-padded to `width` bytes.
QByteArray plainField(const QString& text, int width);
// The SQLite ODBC driver's library as the package registered it, or empty.
QString sqliteOdbcDriver();
// Registers that driver as "SQLite3" in an ODBC configuration of its own in `folder`
// and points the driver manager at it, so that no test touches the machine's files.
void useOwnOdbcConfiguration(const QString& folder, const QString& driver);

}  // namespace testsupport

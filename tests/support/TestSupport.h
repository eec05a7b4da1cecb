#pragma once
#include <QByteArray>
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

}  // namespace testsupport

/*
 * Looks up the installed SQLite ODBC driver library, then writes an odbcinst.ini that names it and
 * an empty odbc.ini into a folder the caller owns. ODBCSYSINI is then set to that folder, so it
 * must be set up before the first ODBC connection and exist as long as such connections are made.
 * A missing driver is returned as a text the test can fail with.
 */
#pragma once
// Registers the SQLite ODBC driver in a configuration of the test's own, so that
// nothing touches the machine's ODBC files. Returns an empty text on success.
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QString>

namespace startuptest {

inline QString sqliteOdbcDriver()
{
    QByteArray out;
    if (testsupport::run(QStringLiteral("odbcinst"), {"-q", "-d", "-n", "SQLite3"}, &out) == 0) {
        for (const QByteArray& line : out.split('\n')) {
            if (!line.startsWith("Driver=")) continue;
            // "Driver=" is seven bytes long, so mid(7) leaves the path alone.
            const QString lib = QString::fromUtf8(line.mid(7)).trimmed();
            // A bare library name cannot be checked for existence here, so it is passed over and
            // the search goes on below.
            if (QFileInfo(lib).isAbsolute() && QFileInfo::exists(lib)) return lib;
        }
    }
    for (const QString& d : QDir(QStringLiteral("/usr/lib")).entryList({"*-linux-gnu"}, QDir::Dirs)) {
        const QString p = QStringLiteral("/usr/lib/%1/odbc/libsqlite3odbc.so").arg(d);
        if (QFileInfo::exists(p)) return p;
    }
    return {};
}

inline QString setUpOdbc(const QString& configDir)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return QStringLiteral("Qt's ODBC driver is missing: install libqt6sql6-odbc");
    // The lookup comes before ODBCSYSINI is set: odbcinst would otherwise be asked about the new,
    // still empty folder.
    const QString driver = sqliteOdbcDriver();
    if (driver.isEmpty()) return QStringLiteral("The SQLite ODBC driver is missing: install libsqliteodbc");
    testsupport::writeFile(configDir + QStringLiteral("/odbcinst.ini"),
                           QStringLiteral("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%1\nSetup=%1\n")
                               .arg(driver)
                               .toUtf8());
    testsupport::writeFile(configDir + QStringLiteral("/odbc.ini"), QByteArray());
    qputenv("ODBCSYSINI", QFile::encodeName(configDir));
    return {};
}

}  // namespace startuptest

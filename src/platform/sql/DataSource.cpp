/*
 * Registers system ODBC data sources and builds connection strings from their names. Registration
 * first asks the installer's setup call and, outside Windows, falls back to writing the entry key
 * by key. The connection string reads such an entry back to find its driver. SQL_HAVE_ODBCINST
 * selects this code or short versions that report failure and find no driver.
 */
#include "platform/sql/DataSource.h"

#include "platform/sql/ConnectionSettings.h"

#ifdef SQL_HAVE_ODBCINST
#include <odbcinst.h>
#include <sql.h>
#endif

namespace sql {

#ifdef SQL_HAVE_ODBCINST
bool dataSourceRegistrationAvailable() { return true; }

bool registerSystemDataSource(const QString& driver, const QStringList& attributes)
{
    // Each entry ends with a zero byte, and the list with a further one.
    QByteArray list;
    for (const QString& a : attributes) {
        list += a.toUtf8();
        list += '\0';
    }
    list += '\0';
    const QByteArray d = driver.toUtf8();
    if (SQLConfigDataSource(nullptr, ODBC_ADD_SYS_DSN, d.constData(), list.constData())) return true;
#ifndef _WIN32
    // Most unixODBC drivers have no setup routine; write the entry the way one would.
    QByteArray dsn;
    QList<QPair<QByteArray, QByteArray>> entries;
    for (const QString& a : attributes) {
        // The first equals sign splits, so a value may hold more of them: "Opt=a=b" gives key Opt
        // and value a=b. An entry with no sign or no key is skipped.
        const qsizetype eq = a.indexOf(u'=');
        if (eq <= 0) continue;
        const QByteArray key = a.left(eq).trimmed().toUtf8();
        const QByteArray value = a.mid(eq + 1).toUtf8();
        if (key.compare("DSN", Qt::CaseInsensitive) == 0) dsn = value;
        else entries.append({key, value});
    }
    if (dsn.isEmpty()) return false;
    SQLSetConfigMode(ODBC_SYSTEM_DSN);
    // This replaces an existing section of the same name, so it has to come before the keys. After
    // one failed write the && skips the rest.
    bool ok = SQLWriteDSNToIni(dsn.constData(), d.constData());
    for (const auto& [key, value] : entries)
        ok = ok && SQLWritePrivateProfileString(dsn.constData(), key.constData(), value.constData(), "ODBC.INI");
    // Reached after failed writes too, so the mode does not stay on system sources.
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return ok;
#else
    return false;
#endif
}

QString dataSourceError()
{
    DWORD code = 0;
    char message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
    WORD len = 0;
    if (SQLInstallerError(1, &code, message, sizeof(message) - 1, &len) == SQL_NO_DATA) return {};
    return QString::fromUtf8(message, len);
}
namespace {
QString driverOfDataSource([[maybe_unused]] const QString& dsn)
{
#ifndef _WIN32
    char driver[1024] = {};
    const QByteArray name = dsn.toUtf8();
    // With the empty default, a missing entry or key gives length 0 and so an empty driver name.
    const int n = SQLGetPrivateProfileString(name.constData(), "Driver", "", driver, int(sizeof(driver)) - 1, "ODBC.INI");
    return n > 0 ? QString::fromUtf8(driver, n).trimmed() : QString();
#else
    return {};
#endif
}
}  // namespace
#else
namespace {
QString driverOfDataSource(const QString&) { return {}; }
}  // namespace
bool dataSourceRegistrationAvailable() { return false; }
bool registerSystemDataSource(const QString&, const QStringList&) { return false; }
QString dataSourceError() { return QStringLiteral("ODBC installer library not available"); }
#endif

QString dataSourceConnectionString(const QString& dsn, const QString& login, const QString& password)
{
    QString s = QStringLiteral("DSN=%1;Uid=%2;Pwd=%3;").arg(odbcValue(dsn), odbcValue(login), odbcValue(password));
    const QString driver = driverOfDataSource(dsn);
    if (driver.isEmpty()) return s;
    // A closing brace would end the braced value, so one inside the name is doubled: a}b gives
    // Driver={a}}b};.
    return QStringLiteral("Driver={%1};").arg(QString(driver).replace(u'}', QStringLiteral("}}"))) + s;
}

}  // namespace sql

/*
 * Builds the relative names of a unit's tables and print files, and creates a missing table from
 * its built-in definition. The name functions only join text and never touch the disk; callers
 * turn the result into a path with ctx.folder.resolve. ensureFromDefinition takes such an
 * unresolved name, because it also looks the definition up by it.
 */
#include "process/ProductionUnit.h"

#include "context/AppContext.h"
#include "platform/tables/Table.h"
#include "shell/LocalTables.h"

#include <QDir>
#include <QFileInfo>

namespace process {
namespace {

// An invalid date gives empty text, so callers must pass a real day or the name loses its six
// digits.
QString day6(const QDate& day) { return day.toString(QStringLiteral("yyMMdd")); }

}  // namespace

QString settingsTable(const QString& hogi, const QString& name)
{
    return QStringLiteral("dat%1\\SDBF\\%2.DBF").arg(hogi, name);
}

QString templateTable(const QString& hogi, const QString& name)
{
    return QStringLiteral("dat%1\\SDBF\\imsi\\%2.DBF").arg(hogi, name);
}

// The set is trimmed because it may come straight from a padded table field.
QString mixSetTable(const QString& set) { return QStringLiteral("MDBF\\ascon%1.DBF").arg(set.trimmed()); }

QString dataFolder(const QString& hogi) { return QStringLiteral("dat%1\\DATA\\").arg(hogi); }

QString dayTableName(const QString& hogi, const QDate& day)
{
    return dataFolder(hogi) + QStringLiteral("DA") + day6(day) + QStringLiteral(".DBF");
}

QString batchTableName(const QString& hogi, const QDate& day)
{
    return dataFolder(hogi) + QStringLiteral("DS") + day6(day) + QStringLiteral(".DBF");
}

QString printFileName(const QString& hogi, const QDate& day)
{
    return dataFolder(hogi) + QStringLiteral("RE") + day6(day) + QStringLiteral(".TXT");
}

QString dayTableTemplate(const QString& hogi) { return dataFolder(hogi) + QStringLiteral("SUP_SONG.DBF"); }

QString batchTableTemplate(const QString& hogi) { return dataFolder(hogi) + QStringLiteral("DS000000.DBF"); }

QString readCopyTable(const QString& hogi)
{
    return hogi == u"2" ? QStringLiteral("SODBF\\슈퍼.DBF") : QStringLiteral("sodbf슈퍼.DBF");
}

// Zero means "no set"; setOfFirstRow turns it into set 1.
int setNumber(const QString& sx)
{
    const Decimal n = Decimal::leading(sx.trimmed());
    return n > Decimal() ? int(n.toInt()) : 0;
}

bool ensureFromDefinition(AppContext& ctx, const QString& name)
{
    if (ctx.folder.exists(name)) return false;
    const shell::LocalTableDef* def = shell::localTable(name);
    // Mix sets share one structure, so ascon7 is made from the definition of ASCON1.
    if (!def && name.startsWith(QStringLiteral("MDBF\\"), Qt::CaseInsensitive))
        def = shell::localTable(QStringLiteral("MDBF\\ASCON1.DBF"));
    if (!def) throw tables::Error(QStringLiteral("%1: 정의가 없는 테이블입니다.").arg(name), tables::errors::File);
    const QString path = ctx.folder.resolve(name);
    // The folder may be missing too, and the table cannot be created without it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    tables::Table::create(path, def->structure);
    return true;
}

}  // namespace process

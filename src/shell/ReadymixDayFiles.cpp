/*
 * Makes dated table files from the structure of template tables, first having a template's own
 * file ensured from its definition. Both kinds of day file pass through the same existence test,
 * so a second call for a date adds nothing, while the working copy is written anew on each call.
 */
#include "shell/ReadymixDayFiles.h"

#include "platform/tables/Table.h"
#include "shell/LocalTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {
namespace {

// The template's file, made from its definition when missing.
QString templatePath(const WorkFolder& folder, const char* name)
{
    const LocalTableDef* def = localTable(QString::fromLatin1(name));
    // `name` must have a local-table definition, since `def` is dereferenced on the next line.
    Q_ASSERT(def);
    ensureLocalTable(folder, *def);
    return folder.resolve(QString::fromLatin1(name));
}

// A new empty table at `name` with the template's structure; false when it was there.
bool makeFrom(const WorkFolder& folder, const char* templ, const QString& name)
{
    if (folder.exists(name)) return false;
    auto source = tables::Table::open(templatePath(folder, templ), tables::OpenMode::Shared);
    const QString path = folder.resolve(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    tables::copyStructure(*source, path);
    return true;
}

}  // namespace

QString waybillDayFile(const QDate& day)
{
    // 5 March 2024 gives SODBF\SO240305.DBF.
    return QStringLiteral("SODBF\\SO") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".DBF");
}

QString planDayFile(const QDate& day)
{
    return QStringLiteral("YEDBF\\YE") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".DBF");
}

void makeReadymixDayFiles(const WorkFolder& folder, const QDate& day)
{
    makeFrom(folder, kWaybillDayTemplate, waybillDayFile(day));
    // True only for a file made by this call, so a plan file that was already there never gets
    // another row with code 1.
    if (makeFrom(folder, kPlanDayTemplate, planDayFile(day))) {
        auto plans = tables::Table::open(folder.resolve(planDayFile(day)), tables::OpenMode::Exclusive);
        plans->appendBlank();
        plans->replace(u"code", 1);
    }
}

void renewWorkingCopy(const WorkFolder& folder)
{
    auto source = tables::Table::open(templatePath(folder, kWorkingCopyTemplate), tables::OpenMode::Shared);
    const QString path = folder.resolve(QString::fromLatin1(kWorkingCopy));
    QDir().mkpath(QFileInfo(path).absolutePath());
    tables::copyTo(*source, path);
}

}  // namespace shell

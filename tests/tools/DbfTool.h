/*
 * Both helpers run the DBF_TOOL script under the system Python and judge it by its exit code.
 * dbfRows turns what it prints into lines a test can compare, and dbfWrite hands it the records as
 * compact JSON in one argument.
 */
#pragma once
// Tables read and written by python3-dbf (DBF_TOOL), as another program sees them.
#include "support/TestSupport.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

// The structure lines, then the records, as "name=value" lines.
inline QStringList dbfRows(const QString& path)
{
    QByteArray out, err;
    const int rc = testsupport::run(testsupport::systemPython(), {QStringLiteral(DBF_TOOL), "read", path}, &out, &err);
    // A failed read gives one line with the script's error text, so a comparison with the expected
    // rows fails and shows the cause.
    if (rc != 0) return {QStringLiteral("<python3-dbf failed: %1>").arg(QString::fromUtf8(err))};
    QStringList rows;
    for (const QString& line : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts))
        if (line.contains(u'=')) rows << line;
    return rows;
}

inline bool dbfWrite(const QString& path, const QString& spec, const QJsonArray& rows)
{
    QByteArray err;
    // The script gets a path whose folder exists.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int rc = testsupport::run(testsupport::systemPython(),
                                    {QStringLiteral(DBF_TOOL), "write", path, spec,
                                     QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))},
                                    nullptr, &err);
    if (rc != 0) qWarning() << "python3-dbf failed:" << err;
    return rc == 0;
}

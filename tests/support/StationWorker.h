#pragma once
// What the station worker programs of the concurrency tests share: the failure exit
// and the connection to a shared folder's embedded database file.
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"

#include <QDir>
#include <QString>

#include <cstdio>

namespace worker {

// Prints the text and gives the worker's failing exit code.
inline int fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 1;
}

// The embedded file of `db` in the shared folder.
inline sql::ConnectionSpec sharedFile(const QString& folder, sql::Database db)
{
    return sql::ConnectionSpec::sqliteFile(QDir(folder).filePath(sql::embeddedFileName(db)));
}

}  // namespace worker

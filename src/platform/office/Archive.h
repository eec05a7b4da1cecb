#pragma once
// ZIP archives through libzip.
#include <QString>
#include <QStringList>

namespace office {

struct ArchiveResult {
    int code = 0;     // 0 when done; otherwise a libzip error code (ZIP_ER_...)
    QString message;  // the reason, empty when done
    bool ok() const { return code == 0; }
};

// Writes a new archive `archive` (replacing one of that name only when all went well)
// holding each file under its own file name. An empty list gives an empty archive.
ArchiveResult zipFiles(const QString& archive, const QStringList& files);
// As zipFiles with every ordinary file that stands directly in `folder`; sub-folders
// are not entered.
ArchiveResult zipFolder(const QString& archive, const QString& folder);

// Unpacks `archive` into `targetFolder` (created when missing), keeping the archive's
// folders and replacing files of the same names. A damaged archive, an entry whose name
// is absolute or climbs out with "..", or one whose way in the target passes a symbolic
// link or whose place holds a folder, fails before anything is put in place.
ArchiveResult unzipFiles(const QString& archive, const QString& targetFolder);

}  // namespace office

// Archive extractor: the input as a zip archive, unpacked into a target that holds a file
// old.txt, a folder clash/ and a symbolic link out/ to a folder beside it. Nothing may
// land outside the target; an unpacking that fails leaves the target as it was.
#include "FuzzSupport.h"

#include "platform/office/Archive.h"

#include <QDirIterator>

namespace {

// Everything under `root`, relative, with the contents of files (links not followed).
QStringList listing(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo fi(p);
        QString line = QDir(root).relativeFilePath(p);
        if (fi.isSymLink()) line += QStringLiteral(" -> link");
        else if (fi.isFile()) line += u' ' + QString::fromLatin1(fuzz::readFile(p).toHex());
        out << line;
    }
    out.sort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString archive = fuzz::scratchPath(QStringLiteral("in.zip"));
    const QString target = fuzz::scratchPath(QStringLiteral("target"));
    const QString outside = fuzz::scratchPath(QStringLiteral("outside"));
    QDir(target).removeRecursively();
    QDir(outside).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(QDir(target).filePath(QStringLiteral("clash"))) && QDir().mkpath(outside));
    fuzz::writeFile(QDir(target).filePath(QStringLiteral("old.txt")), "old");
#ifndef _WIN32
    FUZZ_CHECK(QFile::link(outside, QDir(target).filePath(QStringLiteral("out"))));
#endif
    fuzz::writeFile(archive, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QStringList before = listing(target);

    const office::ArchiveResult r = office::unzipFiles(archive, target);
    FUZZ_CHECK(listing(outside).isEmpty());
    if (!r.ok()) {
        FUZZ_CHECK(!r.message.isEmpty());
        FUZZ_CHECK(listing(target) == before);
    }
    return 0;
}

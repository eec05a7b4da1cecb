/*
 * Packs files into a flat ZIP archive and unpacks archives through libzip. zipFolder() gathers
 * paths and leaves the writing to zipFiles(). unzipFiles() works in passes: it tests the entry
 * names, then the destinations, unpacks into a staging folder and finally renames the results into
 * place. Failures are returned as an ArchiveResult, and ArchivePtr discards the open handle on the
 * way out.
 */
#include "platform/office/Archive.h"

#include "common/Cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <zip.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace office {

namespace {

// libzip takes UTF-8 names on Windows and the local encoding elsewhere.
QByteArray nativeName(const QString& path)
{
#ifdef _WIN32
    return QDir::toNativeSeparators(path).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

// Wide characters on Windows and Qt's own file name encoding elsewhere, so that both libraries
// mean the same file.
std::filesystem::path fsPath(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString libzipMessage(int code)
{
    // The text belongs to the error object, so it is copied into a QString before zip_error_fini()
    // releases it.
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

QString archiveMessage(zip_t* za)
{
    return QString::fromLocal8Bit(zip_error_strerror(zip_get_error(za)));
}

ArchiveResult failure(int code, const QString& message) { return {code, message}; }

// Discarding frees the handle and drops changes not yet written, which suits error returns and
// read-only use. A handle that zip_close() has already freed must be released from the pointer
// first, or it would be freed twice.
struct ArchiveCloser {
    void operator()(zip_t* za) const
    {
        if (za) zip_discard(za);
    }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// Entry names are UTF-8 when they decode as such; older archives of this region hold
// code page 949 bytes.
QString entryName(const char* raw)
{
    const QByteArray bytes(raw);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens in this conversion to QString, so hasError() means something only after it.
    // Being stateless, the decoder also counts a sequence cut off at the end as an error.
    QString s = utf8(bytes);
    if (!utf8.hasError()) return s;
    return cp949::decode(bytes);
}

// The parts of a relative entry path, or an empty list when the name is not safe to
// unpack: absolute, a drive, "..", or nothing at all.
QStringList safeParts(const QString& name)
{
    // Both kinds of slash split a name and empty pieces vanish: "a\b//./c.txt" gives a, b, c.txt.
    // A single ".." refuses the whole name, even in "a/../b", which would stay inside. "./" leaves
    // no parts and so is refused by the caller as well.
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\')) return {};
    QStringList parts;
    for (const QString& p : name.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts)) {
        if (p == u"..") return {};
        // A colon could name a drive or, on NTFS, an alternate stream of a file.
        if (p.contains(u':') || p.contains(QChar(0))) return {};
        if (p == u".") continue;
        parts << p;
    }
    return parts;
}

// Why an entry may not go to its place under `root` (the target, resolved), or empty when
// it may: nothing on the way that exists may be a symbolic link, every folder on it must be
// a real folder inside the target, and a file may not take the place of a folder.
QString destinationProblem(const QString& root, const QStringList& parts, bool folder)
{
    // Walks down from the root one part at a time. For a/b.txt, an existing "a" must be a real
    // folder, while an existing b.txt may be a plain file, since the final rename replaces it.
    QString path = root;
    for (int i = 0; i < parts.size(); ++i) {
        path += u'/' + parts[i];
        const bool last = i == parts.size() - 1;
        std::error_code ec;
        // symlink_status() looks at the link itself, so a link whose target is missing is still
        // noticed.
        const std::filesystem::file_status st = std::filesystem::symlink_status(fsPath(path), ec);
        if (ec || !std::filesystem::exists(st)) return {};  // made by the unpacking, below the last checked
        if (std::filesystem::is_symlink(st)) return QStringLiteral("대상 폴더 안에 바로가기(링크)가 있습니다: %1").arg(path);
        const bool dir = std::filesystem::is_directory(st);
        if (last && !folder) return dir ? QStringLiteral("같은 이름의 폴더가 있습니다: %1").arg(path) : QString();
        if (!dir) return QStringLiteral("같은 이름의 파일이 있습니다: %1").arg(path);
        const QString resolved = QFileInfo(path).canonicalFilePath();
        // The added slash matters: without it /data/out2 would pass as lying inside /data/out.
        if (resolved != root && !resolved.startsWith(root + u'/'))
            return QStringLiteral("대상 폴더 밖을 가리킵니다: %1").arg(path);
    }
    return {};
}

}  // namespace

ArchiveResult zipFiles(const QString& archive, const QStringList& files)
{
    if (files.isEmpty()) {
        // libzip does not write an archive without entries: the end record alone.
        QSaveFile f(archive);
        // The end record is a 4-byte signature and 18 zero bytes: no entries, no directory and no
        // comment, 22 bytes in all. QSaveFile replaces an existing file only in commit(), so a
        // failed write leaves the old one.
        const QByteArray end = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
        if (!f.open(QIODevice::WriteOnly) || f.write(end) != end.size() || !f.commit())
            return failure(ZIP_ER_WRITE, QStringLiteral("압축 파일을 만들 수 없습니다: %1 (%2)").arg(archive, f.errorString()));
        return {};
    }
    // Tested up front because libzip reads the sources late, in zip_close(), where a missing file
    // would be harder to report by name.
    for (const QString& file : files)
        if (!QFileInfo(file).isFile())
            return failure(ZIP_ER_NOENT, QStringLiteral("압축할 파일이 없습니다: %1").arg(file));

    int err = 0;
    ArchivePtr za(zip_open(nativeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err));
    if (!za) return failure(err, QStringLiteral("압축 파일을 만들 수 없습니다: %1 (%2)").arg(archive, libzipMessage(err)));

    for (const QString& file : files) {
        // Start 0 and length -1 take the whole file.
        zip_source_t* src = zip_source_file(za.get(), nativeName(file).constData(), 0, -1);
        if (!src) {
            const int code = zip_error_code_zip(zip_get_error(za.get()));
            return failure(code, QStringLiteral("파일을 읽을 수 없습니다: %1 (%2)").arg(file, archiveMessage(za.get())));
        }
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        // Only the bare file name is stored, so two inputs of the same name from different folders
        // clash: without an overwrite flag the second add fails and the whole archive is given up.
        // On success the archive owns src; on failure it still belongs to this function and must
        // be freed here.
        if (zip_file_add(za.get(), name.constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            const int code = zip_error_code_zip(zip_get_error(za.get()));
            return failure(code, QStringLiteral("압축 파일에 넣을 수 없습니다: %1 (%2)").arg(file, archiveMessage(za.get())));
        }
    }
    // The file data is read and compressed here. Success frees the handle, hence the release()
    // below; on failure it stays valid, so its message can still be read before ArchivePtr
    // discards it.
    if (zip_close(za.get()) < 0) {
        const int code = zip_error_code_zip(zip_get_error(za.get()));
        return failure(code, QStringLiteral("압축 파일을 쓸 수 없습니다: %1 (%2)").arg(archive, archiveMessage(za.get())));
    }
    za.release();  // closed
    return {};
}

ArchiveResult zipFolder(const QString& archive, const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists()) return failure(ZIP_ER_NOENT, QStringLiteral("폴더가 없습니다: %1").arg(folder));
    QStringList files;
    // Hidden and system files have to be asked for, as Qt leaves them out otherwise. Sorting by
    // name gives the archive a repeatable order, and a folder without files ends in the
    // empty-archive branch of zipFiles().
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        files << fi.absoluteFilePath();
    return zipFiles(archive, files);
}

ArchiveResult unzipFiles(const QString& archive, const QString& targetFolder)
{
    if (!QFileInfo(archive).isFile()) return failure(ZIP_ER_NOENT, QStringLiteral("압축 파일이 없습니다: %1").arg(archive));
    int err = 0;
    // The consistency check refuses archives whose structure does not agree with itself; damage
    // inside an entry's data shows only when it is read further down.
    ArchivePtr za(zip_open(nativeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!za) return failure(err, QStringLiteral("압축 파일이 손상되었습니다: %1 (%2)").arg(archive, libzipMessage(err)));

    struct Entry {
        zip_uint64_t index;
        QStringList parts;
        bool folder;
    };
    std::vector<Entry> entries;
    QSet<QString> files;  // targets of file entries, each allowed once
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // The raw bytes are needed because libzip would otherwise guess the encoding and convert
        // the name before entryName() sees it.
        const char* raw = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw) return failure(ZIP_ER_INCONS, QStringLiteral("압축 파일이 손상되었습니다: %1 (%2)").arg(archive, archiveMessage(za.get())));
        const QString name = entryName(raw);
        const QStringList parts = safeParts(name);
        if (parts.isEmpty())
            return failure(ZIP_ER_INVAL, QStringLiteral("압축 파일에 대상 폴더 밖을 가리키는 이름이 있습니다: %1").arg(name));
        // safeParts() drops the closing slash that marks a folder entry, so the mark is read from
        // the full name.
        const bool folder = name.endsWith(u'/') || name.endsWith(u'\\');
        if (!folder) {
            // Comparing the joined parts makes "a//b.txt" and "a\b.txt" the same target. Folder
            // entries may repeat, since mkpath() succeeds on a folder that exists.
            const QString rel = parts.join(u'/');
            if (files.contains(rel))
                return failure(ZIP_ER_INCONS, QStringLiteral("압축 파일에 같은 파일이 두 번 있습니다: %1").arg(name));
            files.insert(rel);
        }
        entries.push_back({zip_uint64_t(i), parts, folder});
    }

    // The folder has to exist before its canonical path is taken, which is empty for a missing
    // one.
    if (!QDir().mkpath(targetFolder))
        return failure(ZIP_ER_WRITE, QStringLiteral("폴더를 만들 수 없습니다: %1").arg(targetFolder));
    // Every destination is checked before anything is unpacked or moved.
    const QString root = QFileInfo(targetFolder).canonicalFilePath();
    if (root.isEmpty()) return failure(ZIP_ER_WRITE, QStringLiteral("폴더를 찾을 수 없습니다: %1").arg(targetFolder));
    for (const Entry& e : entries) {
        const QString why = destinationProblem(root, e.parts, e.folder);
        if (!why.isEmpty()) return failure(ZIP_ER_EXISTS, why);
    }
    // Everything is unpacked beside the target first and moved in only when all of it read well.
    QTemporaryDir staging(QDir(targetFolder).filePath(QStringLiteral(".unzip-XXXXXX")));
    // The staging folder lies in the target folder, so the later renames stay on one volume.
    // QTemporaryDir removes it, with whatever is left in it, when the function returns.
    if (!staging.isValid())
        return failure(ZIP_ER_WRITE, QStringLiteral("폴더에 쓸 수 없습니다: %1").arg(targetFolder));

    std::vector<char> buffer(1 << 16);
    for (const Entry& e : entries) {
        const QString rel = e.parts.join(u'/');
        const QString path = staging.filePath(rel);
        if (e.folder) {
            if (!QDir().mkpath(path)) return failure(ZIP_ER_WRITE, QStringLiteral("폴더를 만들 수 없습니다: %1").arg(rel));
            continue;
        }
        // An archive need not list a folder before its files, so the parent is made here. If that
        // fails, as with a file "a" followed by "a/b.txt", opening the output fails just below and
        // the target is still untouched.
        QDir().mkpath(QFileInfo(path).path());
        zip_file_t* zf = zip_fopen_index(za.get(), e.index, 0);
        if (!zf)
            return failure(zip_error_code_zip(zip_get_error(za.get())),
                           QStringLiteral("압축을 풀 수 없습니다: %1 (%2)").arg(rel, archiveMessage(za.get())));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            zip_fclose(zf);
            return failure(ZIP_ER_WRITE, QStringLiteral("파일을 쓸 수 없습니다: %1 (%2)").arg(rel, out.errorString()));
        }
        for (;;) {
            const zip_int64_t n = zip_fread(zf, buffer.data(), buffer.size());
            if (n < 0) {
                const int code = zip_error_code_zip(zip_file_get_error(zf));
                // The message belongs to zf and must be copied before zip_fclose() frees it.
                const QString why = QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(zf)));
                zip_fclose(zf);
                return failure(code, QStringLiteral("압축 파일이 손상되었습니다: %1 (%2)").arg(rel, why));
            }
            if (n == 0) break;
            if (out.write(buffer.data(), n) != n) {
                zip_fclose(zf);
                return failure(ZIP_ER_WRITE, QStringLiteral("파일을 쓸 수 없습니다: %1 (%2)").arg(rel, out.errorString()));
            }
        }
        // Closing can still report an error for data already read, so the entry counts as good
        // only after this. The output file closes at the end of each pass, before the renames
        // start.
        const int closed = zip_fclose(zf);
        if (closed != 0) return failure(closed, QStringLiteral("압축 파일이 손상되었습니다: %1 (%2)").arg(rel, libzipMessage(closed)));
    }

    const QDir target(targetFolder);
    // Entries move in one by one. A failure here leaves those already moved in place, and the
    // message names the one that stopped it.
    for (const Entry& e : entries) {
        const QString rel = e.parts.join(u'/');
        const QString dest = target.filePath(rel);
        if (e.folder) {
            if (!QDir().mkpath(dest)) return failure(ZIP_ER_WRITE, QStringLiteral("폴더를 만들 수 없습니다: %1").arg(dest));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(dest).path()))
            return failure(ZIP_ER_WRITE, QStringLiteral("폴더를 만들 수 없습니다: %1").arg(QFileInfo(dest).path()));
        if (QFileInfo(dest).isDir())
            return failure(ZIP_ER_WRITE, QStringLiteral("같은 이름의 폴더가 있습니다: %1").arg(dest));
        // One rename that replaces the old file, so a failure keeps it.
        std::error_code ec;
        // This rename replaces an existing file, which QFile::rename() refuses to do.
        std::filesystem::rename(fsPath(staging.filePath(rel)), fsPath(dest), ec);
        if (ec)
            return failure(ZIP_ER_WRITE, QStringLiteral("파일을 쓸 수 없습니다: %1 (%2)")
                                             .arg(dest, QString::fromLocal8Bit(ec.message().c_str())));
    }
    return {};
}

}  // namespace office

/*
 * Maps one non-blocking attempt at a byte-range lock, and its release, onto LockFileEx on Windows
 * and fcntl elsewhere. The caller must unlock with the same start and length it locked.
 */
#include "platform/tables/FileLock.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tables::oslock {

#ifdef _WIN32

namespace {
HANDLE nativeHandle(QFile& file) { return reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())); }
}  // namespace

bool tryLock(QFile& file, qint64 start, qint64 length, Kind kind)
{
    OVERLAPPED ov{};
    // The API takes the 64-bit offset and length as two 32-bit halves; the offset travels in the
    // OVERLAPPED structure.
    ov.Offset = DWORD(start & 0xFFFFFFFF);
    ov.OffsetHigh = DWORD(start >> 32);
    // Without the fail-immediately flag the call would wait for the other holder.
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (kind == Kind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(nativeHandle(file), flags, 0, DWORD(length & 0xFFFFFFFF), DWORD(length >> 32), &ov) != 0;
}

void unlock(QFile& file, qint64 start, qint64 length)
{
    OVERLAPPED ov{};
    ov.Offset = DWORD(start & 0xFFFFFFFF);
    ov.OffsetHigh = DWORD(start >> 32);
    UnlockFileEx(nativeHandle(file), 0, DWORD(length & 0xFFFFFFFF), DWORD(length >> 32), &ov);
}

#else

namespace {
bool setLock(int fd, short type, qint64 start, qint64 length)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    // Open-file-description locks require a zero pid; otherwise fcntl rejects the request.
    fl.l_pid = 0;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}
}  // namespace

bool tryLock(QFile& file, qint64 start, qint64 length, Kind kind)
{
    return setLock(file.handle(), kind == Kind::Exclusive ? F_WRLCK : F_RDLCK, start, length);
}

void unlock(QFile& file, qint64 start, qint64 length) { setLock(file.handle(), F_UNLCK, start, length); }

#endif

}  // namespace tables::oslock

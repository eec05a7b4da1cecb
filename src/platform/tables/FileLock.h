#pragma once
// Byte-range locks through the OS. On Linux these are open-file-description locks, so
// two handles of one file in the same process exclude each other and closing one handle
// keeps the other's locks. On Windows, LockFileEx on the handle.
#include <QFile>

namespace tables::oslock {

enum class Kind { Shared, Exclusive };

// One attempt; true when the range is now held.
bool tryLock(QFile& file, qint64 start, qint64 length, Kind kind);
void unlock(QFile& file, qint64 start, qint64 length);

}  // namespace tables::oslock

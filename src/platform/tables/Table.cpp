/*
 * Reads and writes table files of fixed-length records, with their memo files, by byte offset and
 * under byte-range locks. Opening a table checks its header and builds the structure, the field
 * offsets and a blank record; reads by record number then go through a cached window of records,
 * and field and delete-mark edits go to the file and patch that window. Handles of one file in the
 * process share a SharedFile, whose counters show when a window or a layout is out of date. Shared
 * edits take a record lock, appends the header lock and memo writes the memo file's lock, while
 * pack, zap and structure changes need exclusive use. The record count is a copy of the header's,
 * so sync() or refresh() must run before a handle sees records added or removed elsewhere.
 */
#include "platform/tables/Table.h"

#include "common/Cp949.h"
#include "common/WorkFolder.h"
#include "platform/tables/FileLock.h"
#include "platform/tables/KeyExpression.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

namespace tables {

// What every handle of one file in this process shares: the open lock and a write counter
// that tells the other handles their read windows are stale.
struct SharedFile {
    QFile guard;
    // Set under registryMutex by the first exclusive open and not set back here, so it lasts until
    // the last handle lets go of this object.
    bool exclusive = false;
    // Starts at 1 because loadWindow stamps a window with 0 to say that it must not be used again;
    // 0 therefore has to stay different from a live generation.
    std::atomic<quint64> generation{1};
    std::atomic<quint64> layout{1};  // counts structure changes
};

namespace {

// Lock bytes lie far beyond any real data, as the classic engines place them.
constexpr qint64 kLockBase = 0x7FFFFFFE;
// Record n is locked at byte kLockBase - n, so this limit also fixes the lowest lock byte:
// 2147483646 - 1000000000 = 1147483646. readHeader and readCountFromHeader refuse larger counts,
// which would reach below it.
constexpr qint64 kMaxRecords = 1000000000;
constexpr qint64 kHeaderByte = kLockBase;
constexpr qint64 kOpenByte = kLockBase + 1;
constexpr qint64 kFileLockStart = kLockBase - kMaxRecords;
// One byte more than there are records, so the range ends on kHeaderByte itself. A file lock thus
// holds off appends as well as record edits, but leaves kOpenByte free.
constexpr qint64 kFileLockLength = kMaxRecords + 1;
// The same offset as kHeaderByte, but taken in the memo file, so the two locks do not meet.
constexpr qint64 kMemoLockByte = kLockBase;
constexpr int kBacklinkSize = 263;
constexpr int kMemoHeaderSize = 512;
constexpr int kDbtBlockSize = 512;
// Bytes read at a time. With records of 100 bytes a window holds 262144 / 100 = 2621 of them.
constexpr int kWindowBytes = 256 * 1024;

// Held from the registry lookup until the shared entry is stored and its lock mode settled, so
// that two threads opening one file cannot each make a SharedFile for it.
std::mutex registryMutex;
// Weak pointers, so the registry does not keep a file open: when the last handle goes, its
// SharedFile goes too and the guard is closed.
std::map<QString, std::weak_ptr<SharedFile>>& registry()
{
    static std::map<QString, std::weak_ptr<SharedFile>> r;
    return r;
}

// A steady clock, so that setting the system time cannot make a window look younger or older than
// it is.
qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The bytes are read as unsigned because plain char may be signed, and a byte such as 0x80 would
// then spread ones over the higher bytes.
quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
quint16 le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | u[1] << 8);
}
quint32 be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
}
void putLe32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}
void putLe16(char* p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}
void putBe32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * (3 - i))) & 0xFF);
}
void putBe16(char* p, quint16 v)
{
    p[0] = char(v >> 8);
    p[1] = char(v & 0xFF);
}

bool isVisualVersion(int v) { return v == 0x30 || v == 0x31; }
bool knownVersion(int v) { return v == 0x03 || v == 0x83 || v == 0xF5 || v == 0x30 || v == 0x31; }

// Number from right-aligned ASCII at the field's places; blank or junk gives 0. Surplus
// decimal digits are rounded half away from zero. A value the decimal cannot hold at those
// places sets *tooLarge (and gives 0).
Decimal parseNumber(const char* p, int w, int decimals, bool* tooLarge = nullptr)
{
    if (tooLarge) *tooLarge = false;
    int i = 0;
    while (i < w && p[i] == ' ') ++i;
    bool neg = false;
    // The sign is stepped over whichever it is, and only a minus is remembered.
    if (i < w && (p[i] == '-' || p[i] == '+')) neg = p[i++] == '-';
    // Widened: a field of 20 digits at 18 places does not fit 64 bits before it is checked.
    constexpr __int128 kCeiling = __int128(1) << 100;
    __int128 units = 0;
    int scale = 0;
    bool point = false, roundUp = false, dropped = false;
    for (; i < w; ++i) {
        char c = p[i];
        if (c >= '0' && c <= '9') {
            // With 2 places "2.345" gathers units 234, and the dropped 5 sets roundUp, giving 235.
            // Further digits are skipped, so "2.3449" stays at 234.
            if (point && scale >= decimals) {
                // Beyond the field's places: only the first dropped digit rounds.
                if (!dropped) roundUp = c >= '5';
                dropped = true;
                continue;
            }
            // Tested before multiplying: a value below 2^100 can take one more digit without
            // leaving 128 bits.
            if (units >= kCeiling) {
                if (tooLarge) *tooLarge = true;
                return Decimal(0, decimals);
            }
            units = units * 10 + (c - '0');
            if (point) ++scale;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Only blanks and NULs may follow the number. "12A" is junk as a whole and gives 0, not 12.
    for (; i < w; ++i)
        if (p[i] != ' ' && p[i] != '\0') return Decimal(0, decimals);
    // Rounding works on the magnitude and the sign comes later, which is what makes -2.345 become
    // -2.35 at 2 places.
    if (roundUp) ++units;
    // Fills up missing places: "12.5" at 3 places goes from units 125, scale 1, to 12500, scale 3.
    // If the ceiling stops the loop, scale stays short and the test below reports the value as too
    // large.
    for (; scale < decimals; ++scale) {
        if (units >= kCeiling) break;
        units *= 10;
    }
    if (neg) units = -units;
    if (scale != decimals || units > INT64_MAX || units < INT64_MIN) {
        if (tooLarge) *tooLarge = true;
        return Decimal(0, decimals);
    }
    return Decimal(std::int64_t(units), decimals);
}

// Blank fields, non-digits and impossible days such as 20240230 all come back as a null date, not
// as an error.
QDate parseDate(const char* p)
{
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (p[i] < '0' || p[i] > '9') return QDate();
        v[i] = p[i] - '0';
    }
    QDate d(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
    return d.isValid() ? d : QDate();
}

// A result of 0 means that the type has no width of its own and the field definition decides.
int fixedWidth(char type, bool visual)
{
    switch (type) {
    case 'D': return 8;
    case 'L': return 1;
    case 'M': return visual ? 4 : 10;
    case 'I': return 4;
    case 'Y':
    case 'B':
    case 'T': return 8;
    default: return 0;
    }
}

// An existing file of that name ignoring case, else the name with `ext` in the case of
// the table's own extension.
QString companionFile(const QString& tablePath, const QString& ext)
{
    // The complete base name keeps inner dots, so "a.b.dbf" is matched with "a.b.fpt".
    QFileInfo fi(tablePath);
    QString base = fi.completeBaseName();
    QDir dir = fi.absoluteDir();
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(base + u'.' + ext, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    // "orders.dbf" leads to "orders.fpt", while "ORDERS.DBF" and a mixed "Orders.Dbf" get an
    // upper-case extension.
    bool lower = !fi.suffix().isEmpty() && fi.suffix() == fi.suffix().toLower();
    return dir.filePath(base + u'.' + (lower ? ext.toLower() : ext.toUpper()));
}

QString resolvePath(const QString& path)
{
    QString p = normalizeSeparators(path);
    // A name without an extension means a .DBF file. open() and create() both come through here,
    // so the same short name leads both to the same path.
    if (QFileInfo(p).suffix().isEmpty()) p += QStringLiteral(".DBF");
    return WorkFolder(QDir::currentPath()).resolve(QFileInfo(p).absoluteFilePath());
}

// Field name as stored: up to 10 bytes, ASCII letters in upper case.
QByteArray fileFieldName(const QString& name)
{
    QString n = name.trimmed();
    for (QChar& c : n)
        if (c.unicode() < 0x80) c = c.toUpper();
    return cp949::encode(cp949::left(n, 10));
}

}  // namespace

// ---------------------------------------------------------------- opening

Table::~Table()
{
    // The locks are given back here while file_ is still open; the members are destroyed only
    // after this body. A table whose open failed early has no open file and nothing to release.
    if (file_.isOpen()) unlockAll();
}

// Does not return: callers go on after it as if the failed condition were excluded. The message is
// prefixed with the table's path.
void Table::fail(const QString& what) const
{
    throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path_), what), errors::File);
}

// The steps build on one another: the shared state must exist before the layout counter is read,
// the header tells whether there is a memo file, and the cursor needs the record count. An error
// at one step destroys the half-made table through the unique_ptr.
std::unique_ptr<Table> Table::open(const QString& path, OpenMode mode)
{
    std::unique_ptr<Table> t(new Table);
    t->path_ = resolvePath(path);
    if (!QFileInfo(t->path_).isFile()) t->fail(QStringLiteral("테이블 파일이 없습니다."));
    t->file_.setFileName(t->path_);
    // Unbuffered, so that each read asks the system and sees what other stations wrote. If writing
    // is refused the file is opened for reading, and requireWritable() then rejects changes.
    if (!t->file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        if (!t->file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            t->fail(QStringLiteral("테이블 파일을 열 수 없습니다: %1").arg(t->file_.errorString()));
        t->readOnly_ = true;
    }
    {
        std::lock_guard<std::mutex> g(registryMutex);
        // The canonical path is the key, so different spellings of a path and symbolic links lead
        // to one shared entry.
        QString key = QFileInfo(t->path_).canonicalFilePath();
        auto& reg = registry();
        // Entries of files that were closed are swept out at each open, so the map does not grow
        // with the number of files ever used.
        for (auto it = reg.begin(); it != reg.end();) it = it->second.expired() ? reg.erase(it) : std::next(it);
        auto found = reg.find(key);
        // lock() gives null when the last handle has just gone; a new SharedFile is then made
        // below.
        if (found != reg.end()) t->shared_ = found->second.lock();
        if (!t->shared_) {
            auto s = std::make_shared<SharedFile>();
            s->guard.setFileName(t->path_);
            if (!s->guard.open(t->readOnly_ ? QIODevice::ReadOnly : QIODevice::ReadWrite))
                t->fail(QStringLiteral("테이블 파일을 열 수 없습니다: %1").arg(s->guard.errorString()));
            // This shared lock stays with the guard as long as a handle of the file lives here. It
            // is what makes another program's exclusive open, or a create() over the same file,
            // fail.
            if (!oslock::tryLock(s->guard, kOpenByte, 1, oslock::Kind::Shared))
                t->fail(QStringLiteral("다른 곳에서 단독으로 사용 중인 파일입니다."));
            t->shared_ = s;
            reg[key] = s;
        }
        // A process that already has the file exclusively may open further handles; the lock
        // belongs to the shared entry, not to one handle.
        if (mode == OpenMode::Exclusive && !t->shared_->exclusive) {
            if (t->readOnly_) t->fail(QStringLiteral("읽기 전용 파일은 단독으로 열 수 없습니다."));
            bool had = oslock::tryLock(t->shared_->guard, kOpenByte, 1, oslock::Kind::Exclusive);
#ifdef _WIN32
            if (!had) {
                // A handle cannot turn its own shared lock into an exclusive one here.
                oslock::unlock(t->shared_->guard, kOpenByte, 1);
                had = oslock::tryLock(t->shared_->guard, kOpenByte, 1, oslock::Kind::Exclusive);
                // When exclusive use is refused the shared lock is taken again, because other
                // handles in this process may still depend on it.
                if (!had) oslock::tryLock(t->shared_->guard, kOpenByte, 1, oslock::Kind::Shared);
            }
#endif
            if (!had) t->fail(QStringLiteral("다른 곳에서 사용 중이라 단독으로 열 수 없습니다."));
            t->shared_->exclusive = true;
        }
    }
    // Noted before the header is read: a structure change that slips in between then shows as a
    // difference at the next read, not as a layout wrongly taken for current.
    t->layoutSeen_ = t->shared_->layout.load(std::memory_order_relaxed);
    t->readHeader(true);
    t->openMemo();
    t->goTop();
    return t;
}

// Exclusive use counts for the whole process, so a handle opened in shared mode answers true as
// well once another handle here has gained it.
bool Table::isExclusive() const { return shared_ && shared_->exclusive; }

// Returns the number of bytes obtained, which is smaller than n at the end of the file or after an
// error. readAt turns a short read into an error; loadWindow and scanBytes handle it themselves.
qint64 Table::readSome(qint64 pos, char* out, qint64 n) const
{
#ifdef _WIN32
    if (!file_.seek(pos)) return 0;
    return std::max<qint64>(0, file_.read(out, n));
#else
    qint64 done = 0;
    // One pread may deliver less than asked, so the loop goes on from what is done. An interrupted
    // call is repeated, and 0, the end of the file, stops it.
    while (done < n) {
        ssize_t got = ::pread(file_.handle(), out + done, size_t(n - done), off_t(pos + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += got;
    }
    return done;
#endif
}

void Table::readAt(qint64 pos, char* out, qint64 n) const
{
    if (readSome(pos, out, n) != n) fail(QStringLiteral("파일을 끝까지 읽을 수 없습니다 (잘린 파일)."));
}

void Table::writeAt(qint64 pos, const char* data, qint64 n)
{
#ifdef _WIN32
    bool ok = file_.seek(pos) && file_.write(data, n) == n;
#else
    qint64 done = 0;
    // Partial writes are continued and interrupted ones repeated. If the loop stops early, part of
    // the data may already be in the file, which appendRecords takes care to undo.
    while (done < n) {
        ssize_t put = ::pwrite(file_.handle(), data + done, size_t(n - done), off_t(pos + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += put;
    }
    bool ok = done == n;
#endif
    if (!ok) fail(QStringLiteral("파일에 쓸 수 없습니다: %1").arg(file_.errorString()));
}

// Called at open with checkSize set, and without it when sync() or changeStructure() takes in a
// new structure.
void Table::readHeader(bool checkSize)
{
    qint64 size = file_.size();
    if (size < 32) fail(QStringLiteral("파일이 잘렸습니다 (헤더가 모자랍니다)."));
    char h[32];
    readAt(0, h, 32);
    int version = quint8(h[0]);
    if (!knownVersion(version))
        fail(QStringLiteral("알 수 없는 테이블 형식입니다 (버전 바이트 0x%1).").arg(version, 2, 16, QLatin1Char('0')));
    const bool visual = isVisualVersion(version);
    // Kept in 64 bits, so that a count above 2^31 stays positive and is caught by the limit
    // further down.
    qint64 count = le32(h + 4);
    int hl = le16(h + 8);
    int rl = le16(h + 10);
    if (hl > size) fail(QStringLiteral("헤더 길이(%1)가 파일 크기(%2 바이트)를 넘습니다 (잘린 파일).").arg(hl).arg(size));
    // The smallest usable header is 32 fixed bytes, one 32-byte field definition and the end mark,
    // 65 in all.
    if (hl < 32 + 32 + 1) fail(QStringLiteral("헤더 길이(%1)가 맞지 않습니다.").arg(hl));
    QByteArray head(hl, '\0');
    readAt(0, head.data(), hl);

    // Collected in locals, so that a header refused while its fields are being parsed leaves the
    // members as they were.
    Structure structure;
    std::vector<Layout> layout;
    std::vector<char> types;
    // Grows field by field into the empty record, and its size doubles as the running offset. The
    // first byte is the delete mark; a space means not deleted.
    QByteArray blank;
    blank.append(' ');
    int pos = 32;
    bool terminated = false;
    while (pos < hl) {
        if (head[pos] == '\x0D') {
            terminated = true;
            break;
        }
        // Less than a whole definition is left and no end mark was met, so the header is refused
        // after the loop.
        if (pos + 32 > hl) break;
        const char* d = head.constData() + pos;
        int nameLen = 0;
        while (nameLen < 11 && d[nameLen] != '\0') ++nameLen;
        QString name = cp949::decode(d, nameLen).trimmed();
        char type = d[11];
        int width = quint8(d[16]);
        int decimals = quint8(d[17]);
        int flags = quint8(d[18]);
        pos += 32;
        // The width still goes into the blank record, so that the offsets of later fields and the
        // record length come out right.
        if (type == '0' || (flags & 0x01)) {
            // A system field (null flags): kept on file, not shown.
            blank.append(QByteArray(width, '\0'));
            continue;
        }
        if (width == 0) fail(QStringLiteral("필드 %1의 폭이 0입니다.").arg(name));
        bool ok = true;
        switch (type) {
        case 'C': break;
        case 'N':
        case 'F':
            // At least one position must remain besides the decimals, so N(5,5) is refused.
            ok = width <= 20 && decimals < width;
            // More places than an exact decimal holds would be misread: refused here.
            if (ok && decimals > Decimal::kMaxScale)
                fail(QStringLiteral("필드 %1(%2)의 소수 자리 %3은 읽을 수 없습니다 (%4자리까지).")
                         .arg(name).arg(QChar(type)).arg(decimals).arg(Decimal::kMaxScale));
            break;
        case 'M': ok = width == 4 || width == 10; break;
        case 'D':
        case 'L':
        case 'I':
        case 'Y':
        case 'B':
        case 'T': ok = width == fixedWidth(type, true); break;
        default:
            fail(QStringLiteral("알 수 없는 필드 형식 '%1' (필드 %2).")
                     .arg(QChar(quint8(type) < 0x20 || quint8(type) > 0x7E ? '?' : type), name));
        }
        if (!ok) fail(QStringLiteral("필드 %1(%2)의 폭 %3이 맞지 않습니다.").arg(name).arg(QChar(type)).arg(width));
        Field f;
        f.name = name;
        f.type = FieldType(type);
        f.width = width;
        // A Y field is stored with four places whatever its definition says; types without
        // decimals get 0.
        f.decimals = (type == 'N' || type == 'F' || type == 'B') ? decimals : (type == 'Y' ? 4 : 0);
        structure.append(f);
        // Offsets count from behind the delete mark, and readers add that byte again. C(10)
        // followed by N(5) gives offsets 0 and 10 and a record of 16 bytes.
        layout.push_back({int(blank.size()) - 1, width});
        types.push_back(type);
        bool binary = type == 'I' || type == 'Y' || type == 'B' || type == 'T' || (type == 'M' && width == 4);
        blank.append(QByteArray(width, binary ? '\0' : ' '));
    }
    if (!terminated) fail(QStringLiteral("필드 정의의 끝 표시가 없습니다 (헤더가 손상되었습니다)."));
    // pos stands on the end mark here, so one byte is added for it before the extra area that this
    // kind of header carries.
    if (visual && hl < pos + 1 + kBacklinkSize) fail(QStringLiteral("헤더 길이(%1)가 맞지 않습니다.").arg(hl));
    if (structure.isEmpty()) fail(QStringLiteral("필드가 하나도 없습니다."));
    // The record length is the stride of each offset calculation, so it must agree with the fields
    // before a record is read.
    if (rl != blank.size())
        fail(QStringLiteral("레코드 길이(%1)가 필드 폭의 합(%2)과 맞지 않습니다.").arg(rl).arg(blank.size()));

    // The end mark behind the last record is optional. A header of 97 bytes and 3 records of 16
    // may make a file of 145 or 146 bytes.
    auto sizeFits = [&](qint64 sz, qint64 n) {
        qint64 expected = qint64(hl) + qint64(n) * rl;
        return sz == expected || sz == expected + 1;
    };
    if (checkSize && !sizeFits(size, count)) {
        // Another station may be in the middle of an append: wait for its header lock.
        bool had = false;
        // One try and then lockRetries_ more, a millisecond apart. Count and size are read again
        // even if the lock was not obtained, and only a difference that remains is an error.
        for (int i = 0; i <= lockRetries_ && !(had = oslock::tryLock(file_, kHeaderByte, 1, oslock::Kind::Shared)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        char c[4];
        readAt(4, c, 4);
        count = le32(c);
        size = file_.size();
        if (had) oslock::unlock(file_, kHeaderByte, 1);
        if (!sizeFits(size, count))
            fail(QStringLiteral("레코드 수(%1)가 파일 크기(%2 바이트)와 맞지 않습니다.").arg(count).arg(size));
    }

    version_ = version;
    codePage_ = quint8(h[29]);
    headerLength_ = hl;
    recordLength_ = rl;
    if (count > kMaxRecords) fail(QStringLiteral("레코드 수(%1)가 맞지 않습니다.").arg(count));
    count_ = int(count);
    structure_ = structure;
    layout_ = std::move(layout);
    fieldTypes_ = std::move(types);
    blank_ = blank;
    hasMemo_ = std::find(fieldTypes_.begin(), fieldTypes_.end(), 'M') != fieldTypes_.end();
    // The old window was cut by the old record length and can no longer be indexed.
    dropWindow();
}

// Also runs after a structure change, so an earlier memo file is closed first, and a table without
// M fields ends with none open.
void Table::openMemo()
{
    if (memo_.isOpen()) memo_.close();
    if (!hasMemo_) return;
    dbtMemo_ = version_ == 0x83 || version_ == 0x03;
    if (dbtMemo_) {
        // Versions 0x03 and 0x83 keep memos in .DBT; accept an .FPT beside them too.
        QString dbt = companionFile(path_, QStringLiteral("DBT"));
        if (!QFileInfo::exists(dbt) && QFileInfo::exists(companionFile(path_, QStringLiteral("FPT")))) dbtMemo_ = false;
    }
    memoPath_ = companionFile(path_, dbtMemo_ ? QStringLiteral("DBT") : QStringLiteral("FPT"));
    if (!QFileInfo::exists(memoPath_)) fail(QStringLiteral("메모 파일이 없습니다: %1").arg(QFileInfo(memoPath_).fileName()));
    memo_.setFileName(memoPath_);
    if (!memo_.open((readOnly_ ? QIODevice::ReadOnly : QIODevice::ReadWrite) | QIODevice::Unbuffered))
        fail(QStringLiteral("메모 파일을 열 수 없습니다: %1").arg(memo_.errorString()));
    // The header before the size: a station writes a new memo's blocks before the header.
    char h[8];
    if (!memo_.seek(0) || memo_.read(h, 8) != 8 || memo_.size() < kMemoHeaderSize)
        fail(QStringLiteral("메모 파일의 헤더가 잘렸습니다."));
    if (dbtMemo_) {
        memoBlockSize_ = kDbtBlockSize;
    } else {
        // Stored high byte first: the bytes 0x00 0x40 give blocks of 64.
        memoBlockSize_ = (quint8(h[6]) << 8) | quint8(h[7]);
        if (memoBlockSize_ == 0) memoBlockSize_ = 1;  // allocation by bytes
    }
    // Only the check matters here; writeMemo reads the number again under its lock.
    checkNextFree(h, memo_.size());
}

qint64 Table::checkNextFree(const char* header, qint64 size) const
{
    // The next free block must lie within the file: one beyond its end would make the next
    // memo grow the file without bound and wrap the 32-bit block numbers.
    const qint64 bs = memoBlockSize_;
    const qint64 next = dbtMemo_ ? le32(header) : be32(header);
    // Rounded up to whole blocks: 1000 bytes in blocks of 64 give 16. A next block of 16 is
    // accepted, since it starts right behind the data.
    const qint64 end = (size + bs - 1) / bs;
    if (next > end)
        fail(QStringLiteral("메모 파일 %1의 헤더가 손상되었습니다 (다음 빈 블록 %2이 파일 끝 %3 너머에 있습니다).")
                 .arg(QFileInfo(memoPath_).fileName()).arg(next).arg(end));
    return next;
}

// ---------------------------------------------------------------- creating

void Table::create(const QString& path, const Structure& structure)
{
    // The structure is checked and the file image built in memory first, so a refused structure
    // leaves an existing file as it was.
    QString p = resolvePath(path);
    // There is no Table object here whose fail() could be used, so the message is put together
    // with the path alone.
    auto failCreate = [&](const QString& what) {
        throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(p), what), errors::File);
    };
    if (structure.isEmpty()) failCreate(QStringLiteral("필드가 하나도 없습니다."));
    bool visual = false, memo = false;
    for (const Field& f : structure) {
        char t = char(f.type);
        // One field of these types makes the whole table a visual one; a table of only C, N, F, D
        // and L fields stays in the plain version.
        if (t == 'I' || t == 'Y' || t == 'B' || t == 'T' || t == 'M') visual = true;
        if (t == 'M') memo = true;
    }
    QByteArray descriptors;
    QList<QByteArray> names;
    // Starts behind the delete mark and ends as the record length. C(10) and N(5) lie at 1 and 11,
    // and the final value is 16.
    int offset = 1;
    for (const Field& f : structure) {
        char t = char(f.type);
        QByteArray name = fileFieldName(f.name);
        if (name.isEmpty()) failCreate(QStringLiteral("필드 이름이 비었습니다."));
        // Compared as stored, in upper case and cut to 10 bytes, so CUSTOMER_NAME1 and
        // CUSTOMER_NAME2 count as the same name.
        if (names.contains(name)) failCreate(QStringLiteral("필드 이름이 겹칩니다: %1").arg(f.name));
        names.append(name);
        // For a type with a fixed width the given width is ignored.
        int width = fixedWidth(t, true) ? fixedWidth(t, true) : f.width;
        int decimals = (t == 'N' || t == 'F' || t == 'B') ? f.decimals : 0;
        if (t == 'C' && (width < 1 || width > 254)) failCreate(QStringLiteral("필드 %1의 폭이 맞지 않습니다.").arg(f.name));
        if ((t == 'N' || t == 'F') &&
            (width < 1 || width > 20 || decimals < 0 || decimals >= width || decimals > Decimal::kMaxScale))
            failCreate(QStringLiteral("필드 %1의 폭이 맞지 않습니다.").arg(f.name));
        // Taken as 0 instead of being refused as for N and F: the stored 8-byte value does not
        // depend on the decimals.
        if (t == 'B' && (decimals < 0 || decimals > 18)) decimals = 0;
        QByteArray d(32, '\0');
        std::memcpy(d.data(), name.constData(), size_t(name.size()));
        d[11] = t;
        if (visual) putLe32(d.data() + 12, quint32(offset));
        d[16] = char(width);
        d[17] = char(decimals);
        descriptors += d;
        offset += width;
    }
    // Two fields give 32 + 64 + 1 = 97 bytes in the plain version, and 97 + 263 = 360 in the
    // visual one.
    int hl = 32 + int(descriptors.size()) + 1 + (visual ? kBacklinkSize : 0);
    QByteArray out(32, '\0');
    QDate today = QDate::currentDate();
    out[0] = char(visual ? 0x30 : 0x03);
    out[1] = char(today.year() - 1900);
    out[2] = char(today.month());
    out[3] = char(today.day());
    putLe16(out.data() + 8, quint16(hl));
    putLe16(out.data() + 10, quint16(offset));
    if (memo) out[28] = 0x02;
    out[29] = char(kCodePage949);
    out += descriptors;
    out += '\x0D';
    if (visual) out += QByteArray(kBacklinkSize, '\0');
    // The end mark stands where the first record will go; the first append writes over it.
    out += '\x1A';

    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    // Opened without truncating, because the lock that tells whether the file is in use can only
    // be asked for on an open file. The old contents are cut off after that.
    if (!f.open(QIODevice::ReadWrite))
        failCreate(QStringLiteral("테이블 파일을 만들 수 없습니다: %1").arg(f.errorString()));
    // A table open anywhere, in this program or at another station, is not overwritten.
    if (!oslock::tryLock(f, kOpenByte, 1, oslock::Kind::Exclusive))
        failCreate(QStringLiteral("사용 중인 파일이라 새로 만들 수 없습니다."));
    if (!f.resize(0) || f.write(out) != out.size())
        failCreate(QStringLiteral("테이블 파일을 만들 수 없습니다: %1").arg(f.errorString()));
    if (memo) {
        QByteArray mh(kMemoHeaderSize, '\0');
        // The first free block comes right after the header: 512 / 64 = block 8. Both numbers are
        // stored high byte first, as openMemo and checkNextFree read them.
        putBe32(mh.data(), kMemoHeaderSize / 64);
        putBe16(mh.data() + 6, 64);
        QFile m(companionFile(p, QStringLiteral("FPT")));
        if (!m.open(QIODevice::WriteOnly | QIODevice::Truncate) || m.write(mh) != mh.size())
            failCreate(QStringLiteral("메모 파일을 만들 수 없습니다: %1").arg(m.errorString()));
    }
    // Closed last, as the lock ends with the file: a program that asks for the open lock cannot
    // get in before the memo file is there.
    f.close();
}

// ---------------------------------------------------------------- reading

void Table::dropWindow() const
{
    // A count of 0 is how the other methods recognise an empty window; the buffer itself stays
    // allocated.
    windowCount_ = 0;
    lastRecno_ = 0;
}

// Fills the window so that it contains recno. Pointers into the old window are invalid afterwards.
void Table::loadWindow(int recno) const
{
    // A refresh interval of 0 means that nothing is read ahead, so each load fetches one record.
    int per = refreshMs_ == 0 ? 1 : std::max(1, kWindowBytes / recordLength_);
    int first = recno;
    // With 1000 records to a window that starts at 5001, asking for 5000 loads 4001 to 5000, and
    // the next steps back find their records in memory.
    if (windowCount_ > 0 && recno < windowFirst_) first = std::max(1, recno - per + 1);  // walking backwards
    // Cut off at the last record known. A recno beyond count_ makes n less than 1 and ends in the
    // error below.
    int n = std::min(per, count_ - first + 1);
    if (first < 1 || n < 1) fail(QStringLiteral("레코드 번호(%1)가 잘못되었습니다.").arg(recno));
    // Taken before the bytes are read, so a write by another handle during the read makes this
    // window stale instead of passing unnoticed.
    windowGeneration_ = shared_->generation.load(std::memory_order_relaxed);
    window_.resize(qsizetype(n) * recordLength_);
    // Empty while it is being filled: an error part way must not leave a half-read window in use.
    windowCount_ = 0;
    const qint64 start = headerLength_ + qint64(first - 1) * recordLength_;
    const qint64 got = readSome(start, window_.data(), window_.size());
    if (got < window_.size()) {
        // The file is shorter than the count read before: another program took records
        // away. The header is read again; the records it still counts are read, and one
        // that is gone reads as a deleted blank record until the cursor takes the new count.
        const int now = readCountFromHeader();
        // How many records from first on still exist. With a window of 51 to 100 and a header that
        // now counts 60, held is 10, and 61 to 100 become deleted blanks.
        const qint64 held = std::clamp<qint64>(qint64(now) - first + 1, 0, n);
        // The first read may have stopped short of records that the header does count, so those
        // are read once more; a second short read is an error.
        if (held * recordLength_ > got && readSome(start, window_.data(), held * recordLength_) != held * recordLength_)
            fail(QStringLiteral("파일을 끝까지 읽을 수 없습니다 (잘린 파일)."));
        for (qint64 i = held; i < n; ++i) {
            char* rec = window_.data() + i * recordLength_;
            std::memcpy(rec, blank_.constData(), size_t(recordLength_));
            rec[0] = '*';
        }
        // Not kept: the next read goes to the file again.
        windowGeneration_ = 0;
    }
    windowFirst_ = first;
    windowCount_ = n;
    windowLoadedAt_ = nowMs();
}

// Old offsets would cut the new records in the wrong places, so reading stops until sync() has
// taken in the new layout.
void Table::requireCurrentLayout() const
{
    if (layoutSeen_ != shared_->layout.load(std::memory_order_relaxed))
        fail(QStringLiteral("다른 작업 영역에서 구조가 바뀌었습니다. 처음부터 다시 읽으십시오."));
}

// The central access to record bytes. The pointer leads into the window, at the delete mark, and
// holds only until the next load, so callers copy what they need longer.
const char* Table::record(int recno) const
{
    requireCurrentLayout();
    bool fresh = windowCount_ > 0 && recno >= windowFirst_ && recno < windowFirst_ + windowCount_ &&
                 windowGeneration_ == shared_->generation.load(std::memory_order_relaxed);
    // After a move the window's age is checked: on a jump, and every 64 records of a
    // walk from one record to the next.
    if (fresh && (recno != lastRecno_ || moved_)) {
        bool next = recno == lastRecno_ + 1;
        // Reading several fields of one record without moving does not come here, so they are
        // taken from the same window even if it has grown old.
        if (refreshMs_ == 0 || ((!next || (recno & 63) == 0) && nowMs() - windowLoadedAt_ >= refreshMs_)) fresh = false;
    }
    if (!fresh) loadWindow(recno);
    lastRecno_ = recno;
    moved_ = false;
    return window_.constData() + qsizetype(recno - windowFirst_) * recordLength_;
}

bool Table::readDeleted(int recno) const { return record(recno)[0] == '*'; }

// rec points at the delete mark, hence the 1 added to the offset. recno serves only for messages.
QVariant Table::decodeField(const char* rec, int field, int recno) const
{
    const char* p = rec + 1 + layout_[field].offset;
    const int w = layout_[field].width;
    switch (fieldTypes_[field]) {
    case 'C': return cp949::decode(p, w);
    case 'N':
    case 'F': {
        bool tooLarge = false;
        Decimal d = parseNumber(p, w, structure_[field].decimals, &tooLarge);
        // Raised as an error, because the parser's 0 would otherwise pass for a real value.
        if (tooLarge)
            fail(QStringLiteral("필드 %1의 값이 소수 %2자리로 담을 수 있는 범위를 넘습니다 (레코드 %3).")
                     .arg(structure_[field].name).arg(structure_[field].decimals).arg(recno));
        return QVariant::fromValue(d);
    }
    case 'D': return parseDate(p);
    // A blank or another letter reads as false, so a record just added shows false.
    case 'L': return p[0] == 'T' || p[0] == 't' || p[0] == 'Y' || p[0] == 'y';
    case 'I': return int(qint32(le32(p)));
    case 'Y': {
        // A 64-bit count of ten-thousandths, low half first: 12.5 is stored as 125000.
        qint64 v = qint64(quint64(le32(p)) | quint64(le32(p + 4)) << 32);
        return QVariant::fromValue(Decimal(v, 4));
    }
    case 'B': {
        quint64 bits = quint64(le32(p)) | quint64(le32(p + 4)) << 32;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    case 'T': {
        qint32 day = qint32(le32(p));
        qint32 ms = qint32(le32(p + 4));
        // Eight spaces need their own test: read as a number they give a positive day and would
        // pass for a date.
        if (day <= 0 || std::memcmp(p, "        ", 8) == 0) return QDateTime();
        return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms));
    }
    case 'M': return readMemo(p, w);
    }
    return {};
}

void Table::scanBytes(const std::function<void(const RecordBytes&)>& fn)
{
    // Goes through the file in physical order, deleted records included, without touching the
    // cursor or its window. The bytes handed to fn belong to the scan buffer and are valid only
    // during that call.
    sync();
    requireCurrentLayout();
    const int per = std::max(1, kWindowBytes / recordLength_);
    // The buffer is kept for the next scan (a scan inside `fn` makes its own).
    QByteArray buffer;
    buffer.swap(scanBuffer_);
    // A destructor gives the buffer back, so it is also returned when fn throws.
    struct GiveBack {
        QByteArray& from;
        QByteArray& to;
        ~GiveBack() { to.swap(from); }
    } giveBack{buffer, scanBuffer_};
    for (int first = 1; first <= count_; first += per) {
        const int n = std::min(per, count_ - first + 1);
        buffer.resize(qsizetype(n) * recordLength_);
        const qint64 got = readSome(headerLength_ + qint64(first - 1) * recordLength_, buffer.data(), buffer.size());
        // A shorter file (another program took records away) ends the scan at its last whole record.
        const int whole = int(got / recordLength_);
        for (int i = 0; i < whole; ++i)
            fn(RecordBytes(*this, buffer.constData() + qsizetype(i) * recordLength_, first + i));
        if (whole < n) break;
    }
}

FieldText::FieldText(QString text) : text_(std::move(text)), bytes_(cp949::encode(text_))
{
    // Byte comparison is right only for a text without outer blanks that survives encoding and
    // decoding. A character outside the code page would be replaced and could match something
    // else.
    byBytes_ = text_ == text_.trimmed() && cp949::decode(bytes_) == text_;
}

void RecordBytes::badField(int field)
{
    throw Error(QStringLiteral("필드 번호가 잘못되었습니다: %1").arg(field), errors::Field);
}

QVariant RecordBytes::value(int field) const
{
    at(field);
    return table_.decodeField(record_, field, recno_);
}

int RecordBytes::integerRead(int field) const
{
    const char* p = at(field);
    const Field& f = table_.structure_[field];
    // Numeric and float fields are parsed straight from the bytes, which spares the detour through
    // a QVariant; the other types take it.
    if (f.type != FieldType::Numeric && f.type != FieldType::Float) return integerOf(f, numberOf(f, value(field)));
    bool tooLarge = false;
    const Decimal d = parseNumber(p, table_.layout_[size_t(field)].width, f.decimals, &tooLarge);
    if (tooLarge) return integerOf(f, numberOf(f, value(field)));  // raises the read's own error
    return integerOf(f, d);
}

// Answers whether the trimmed field equals the text, if possible without decoding. Fields that are
// not of type C, and texts unfit for byte comparison, go through value().
bool RecordBytes::trimmedRead(int field, const FieldText& text) const
{
    const char* p = at(field);
    if (table_.fieldTypes_[size_t(field)] != 'C' || !text.byBytes_) return value(field).toString().trimmed() == text.text_;
    // The blanks that trimmed() takes off, as bytes.
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    int a = 0, b = table_.layout_[size_t(field)].width;
    while (a < b && blank(p[a])) ++a;
    while (b > a && blank(p[b - 1])) --b;
    if (b - a == text.bytes_.size() && std::memcmp(p + a, text.bytes_.constData(), size_t(b - a)) == 0) return true;
    // Other bytes: plain ASCII reads as itself, so they differ; anything else is decoded.
    for (int i = a; i < b; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return value(field).toString().trimmed() == text.text_;
    return false;
}

QString Table::readMemo(const char* pointer, int width) const
{
    // Throws by way of fail(), so the code below relies on the condition it has just tested.
    auto broken = [&](const QString& what) { fail(QStringLiteral("메모 파일 %1: %2").arg(QFileInfo(memoPath_).fileName(), what)); };
    quint32 block = 0;
    if (width == 4) {
        block = le32(pointer);
    } else {
        // Blank, or a block number in digits with blanks around it.
        int i = 0;
        while (i < width && (pointer[i] == ' ' || pointer[i] == '\0')) ++i;
        qint64 n = 0;
        // Held at 0xFFFFFFFF, because the later cast to 32 bits would turn 4294967297 into block 1
        // and return some other record's text.
        for (; i < width && pointer[i] >= '0' && pointer[i] <= '9'; ++i) n = std::min<qint64>(n * 10 + (pointer[i] - '0'), 0xFFFFFFFF);
        for (; i < width; ++i)
            if (pointer[i] != ' ' && pointer[i] != '\0')
                broken(QStringLiteral("메모 포인터 '%1'이 잘못되었습니다.").arg(QString::fromLatin1(pointer, width).trimmed()));
        block = quint32(n);
    }
    // Block 0 is how a field without a memo is stored.
    if (block == 0) return QString();
    if (!memo_.isOpen()) broken(QStringLiteral("메모 파일이 열려 있지 않습니다."));
    qint64 size = memo_.size();
    qint64 pos = qint64(block) * memoBlockSize_;
    // Valid text starts behind the 512-byte header and inside the file. In blocks of 64 the first
    // possible number is 8.
    if (pos < kMemoHeaderSize || pos >= size) broken(QStringLiteral("메모 블록 번호(%1)가 잘못되었습니다.").arg(block));
    if (dbtMemo_) {
        QByteArray data;
        memo_.seek(pos);
        // Such a memo has no stored length; it is read block by block up to the first 0x1A.
        // Reaching the end of the file without one is an error.
        while (true) {
            QByteArray chunk = memo_.read(kDbtBlockSize);
            if (chunk.isEmpty()) broken(QStringLiteral("메모(블록 %1)의 끝 표시가 없습니다 (잘린 파일).").arg(block));
            int end = chunk.indexOf('\x1A');
            if (end >= 0) {
                data += chunk.left(end);
                break;
            }
            data += chunk;
        }
        return cp949::decode(data);
    }
    char h[8];
    if (pos + 8 > size || !memo_.seek(pos) || memo_.read(h, 8) != 8)
        broken(QStringLiteral("메모 블록(%1)이 잘렸습니다.").arg(block));
    // The text length follows a four-byte word that is not looked at here.
    quint32 length = be32(h + 4);
    // Checked before the buffer is made, so a damaged length cannot ask for gigabytes.
    if (pos + 8 + qint64(length) > size) broken(QStringLiteral("메모 길이(%1)가 파일을 넘습니다 (블록 %2).").arg(length).arg(block));
    QByteArray data(qsizetype(length), '\0');
    if (memo_.read(data.data(), length) != qint64(length)) broken(QStringLiteral("메모 블록(%1)을 읽을 수 없습니다.").arg(block));
    return cp949::decode(data);
}

int Table::readCountFromHeader() const
{
    char c[4];
    readAt(4, c, 4);
    quint32 n = le32(c);
    if (n > kMaxRecords) fail(QStringLiteral("레코드 수(%1)가 맞지 않습니다.").arg(n));
    return int(n);
}

// Brings this handle up to date with the file's structure and record count, but not with edited
// values: while the count is unchanged the window stays.
void Table::sync()
{
    if (!file_.isOpen()) return;
    if (layoutSeen_ != shared_->layout.load(std::memory_order_relaxed)) {
        // Another handle of this file changed its structure: take the new one.
        readHeader(false);
        // The memo file follows the header, which says whether one is needed, and the order is
        // compiled last, against the new fields.
        openMemo();
        layoutSeen_ = shared_->layout.load(std::memory_order_relaxed);
        recompileOrder();
        invalidate();
        return;
    }
    int c = readCountFromHeader();
    if (c == count_) return;
    bool shrank = c < count_;
    count_ = c;
    dropWindow();
    // After growth the known record numbers still hold; after shrinking some may point to records
    // that are gone.
    if (shrank) invalidate();
}

void Table::refresh()
{
    // Dropped first, because sync() leaves the window alone when the count has not changed.
    dropWindow();
    sync();
}

// ---------------------------------------------------------------- writing

void Table::requireWritable() const
{
    if (readOnly_) fail(QStringLiteral("읽기 전용 파일에는 쓸 수 없습니다."));
}

void Table::requireWholeTable(const char* what) const
{
    // A file lock is not enough: other handles would go on reading and writing by record
    // numbers that the operation moves.
    requireWritable();
    if (!isExclusive()) fail(QStringLiteral("%1에는 단독 사용이 필요합니다.").arg(QString::fromUtf8(what)));
}

// Returns true when the lock was taken here and the caller has to release it, on errors as well.
// False means that exclusive use or a lock already held covers the record.
bool Table::lockForEdit(int recno)
{
    // In shared use an edit takes the record's lock for its write, as the classic engines
    // do, so that it waits for and then gives way to another station's record or file lock.
    if (isExclusive() || fileLocked_ || recordLocks_.count(recno)) return false;
    lockRange(file_, kLockBase - recno, 1, QString(),
              QStringLiteral("레코드 %1을(를) 바꿀 수 없습니다: 다른 곳에서 이 레코드나 파일을 잠그고 있습니다.").arg(recno));
    return true;
}

// Belongs after each change to the file, once this handle's own window has been patched or
// dropped.
void Table::bump()
{
    // With the counter at 7 and a window stamped 7, the write makes it 8 and the stamp follows. If
    // another handle had written in between, g would be 9, the stamp would not match 8, and the
    // window goes.
    quint64 g = ++shared_->generation;
    if (windowGeneration_ == g - 1) windowGeneration_ = g;  // our window was current and is patched
    else dropWindow();
}

// Writes the stored form over the field's width. On entry out holds the present bytes, which
// matters only for M, where they name the old memo block.
void Table::encodeField(int field, const QVariant& v, char* out, int recno)
{
    const Field& f = structure_[field];
    const int w = layout_[field].width;
    switch (fieldTypes_[field]) {
    case 'C': {
        QByteArray b = cp949::fit(v.toString(), w);
        std::memcpy(out, b.constData(), size_t(w));
        break;
    }
    case 'N':
    case 'F': {
        QByteArray s;
        try {
            s = v.value<Decimal>().toString(f.decimals).toLatin1();
        } catch (const DecimalOverflow&) {
            fail(QStringLiteral("값이 필드 %1(%2,%3)에 들어가지 않습니다.").arg(f.name).arg(w).arg(f.decimals));
        }
        // A number too wide is refused, never cut: 1234.50 takes 7 characters and does not fit
        // N(6,2).
        if (s.size() > w)
            fail(QStringLiteral("값 %1이 필드 %2(%3,%4)에 들어가지 않습니다.")
                     .arg(QString::fromLatin1(s), f.name).arg(w).arg(f.decimals));
        std::memset(out, ' ', size_t(w));
        std::memcpy(out + (w - s.size()), s.constData(), size_t(s.size()));
        break;
    }
    case 'D': {
        QDate d = v.toDate();
        // Four digits are all the field has room for, so years outside 1 to 9999 are stored as
        // blank, like an invalid date.
        if (d.isValid() && d.year() >= 1 && d.year() <= 9999) {
            QByteArray s = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
            std::memcpy(out, s.constData(), 8);
        } else {
            std::memset(out, ' ', 8);
        }
        break;
    }
    case 'L': out[0] = v.toBool() ? 'T' : 'F'; break;
    case 'I': putLe32(out, quint32(qint32(v.toInt()))); break;
    case 'Y': {
        qint64 units = 0;
        try {
            // More than four places are rounded, not refused; only a value outside the range is an
            // error.
            units = v.value<Decimal>().rounded(4).units();
        } catch (const DecimalOverflow&) {
            fail(QStringLiteral("값이 필드 %1(Y)에 들어가지 않습니다.").arg(f.name));
        }
        putLe32(out, quint32(quint64(units) & 0xFFFFFFFF));
        putLe32(out + 4, quint32(quint64(units) >> 32));
        break;
    }
    case 'B': {
        double d = v.toDouble();
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        putLe32(out, quint32(bits & 0xFFFFFFFF));
        putLe32(out + 4, quint32(bits >> 32));
        break;
    }
    case 'T': {
        QDateTime dt = v.toDateTime();
        if (dt.isValid()) {
            putLe32(out, quint32(qint32(dt.date().toJulianDay())));
            putLe32(out + 4, quint32(dt.time().msecsSinceStartOfDay()));
        } else {
            std::memset(out, 0, 8);
        }
        break;
    }
    case 'M': {
        // A blank pointer parses as 0, which writeMemo takes as having no old block.
        quint32 old = w == 4 ? le32(out) : quint32(parseNumber(out, w, 0).units());
        // The memo text goes to its file before the pointer is formed, so a failed memo write
        // leaves the field pointing at its old text.
        quint32 block = writeMemo(v.toString(), old);
        if (w == 4) {
            putLe32(out, block);
        } else if (block == 0) {
            std::memset(out, ' ', size_t(w));
        } else {
            QByteArray s = QByteArray::number(block).rightJustified(w, ' ');
            std::memcpy(out, s.constData(), size_t(w));
        }
        break;
    }
    }
    Q_UNUSED(recno);
}

// Returns the block number to store in the field, 0 for an empty text. An old block that is not
// reused stays in the file unreferenced.
quint32 Table::writeMemo(const QString& text, quint32 oldBlock)
{
    if (text.isEmpty()) return 0;
    if (!memo_.isOpen()) fail(QStringLiteral("메모 파일이 열려 있지 않습니다."));
    QByteArray data = cp949::encode(text);
    const qint64 bs = memoBlockSize_;
    // Other stations write memos of other records without a file lock, so the memo
    // file's own lock guards every allocation.
    lockRange(memo_, kMemoLockByte, 1, QStringLiteral("메모 파일"));
    // Needed on both ways out: a lock left behind would hold up the memo writes of the other
    // stations.
    auto release = [&] { oslock::unlock(memo_, kMemoLockByte, 1); };
    quint32 block = 0;
    try {
        qint64 size = memo_.size();
        char h[8];
        // Read after the lock is held, so that two stations cannot take the same next free block.
        if (!memo_.seek(0) || memo_.read(h, 8) != 8) fail(QStringLiteral("메모 파일의 헤더가 잘렸습니다."));
        QByteArray out;
        if (dbtMemo_) {
            // Texts in this format get a new block each time; the reuse below is for the other
            // format, whose blocks record their length.
            out = data + QByteArray("\x1A\x1A", 2);
        } else {
            out.resize(8);
            putBe32(out.data(), 1);
            putBe32(out.data() + 4, quint32(data.size()));
            out += data;
            // The old block is reused when the new text fits in it.
            qint64 oldPos = qint64(oldBlock) * bs;
            char oh[8];
            if (oldBlock && oldPos >= kMemoHeaderSize && oldPos + 8 <= size && memo_.seek(oldPos) && memo_.read(oh, 8) == 8) {
                // The old text's length tells the room it has: 100 bytes plus 8 fill 2 blocks of
                // 64, so a new text of up to 120 bytes fits in place.
                qint64 oldBlocks = (8 + qint64(be32(oh + 4)) + bs - 1) / bs;
                if ((out.size() + bs - 1) / bs <= oldBlocks && oldPos + oldBlocks * bs <= ((size + bs - 1) / bs) * bs) block = oldBlock;
            }
        }
        qint64 blocks = (out.size() + bs - 1) / bs;
        bool fresh = block == 0;
        if (fresh) {
            qint64 next = checkNextFree(h, size);
            qint64 end = (size + bs - 1) / bs;
            qint64 minimum = (kMemoHeaderSize + bs - 1) / bs;
            // The largest of the three is taken, so a new memo overlaps neither the header nor
            // existing data, even where the file is longer than its header says.
            const qint64 first = std::max({next, end, minimum});
            if (first + blocks > qint64(0xFFFFFFFF))
                fail(QStringLiteral("메모 파일 %1이 가득 찼습니다 (블록 번호가 32비트를 넘습니다).").arg(QFileInfo(memoPath_).fileName()));
            block = quint32(first);
            // Filled up to whole blocks, so the file ends on a block boundary.
            out.append(QByteArray(blocks * bs - out.size(), dbtMemo_ ? '\x1A' : '\0'));
        }
        // The text comes before the header's new number: if this write fails, the header still
        // names the old free block.
        if (!memo_.seek(qint64(block) * bs) || memo_.write(out) != out.size())
            fail(QStringLiteral("메모 파일에 쓸 수 없습니다: %1").arg(memo_.errorString()));
        if (fresh) {
            char n[4];
            if (dbtMemo_) putLe32(n, quint32(block + blocks));
            else putBe32(n, quint32(block + blocks));
            if (!memo_.seek(0) || memo_.write(n, 4) != 4) fail(QStringLiteral("메모 파일에 쓸 수 없습니다: %1").arg(memo_.errorString()));
        }
    } catch (...) {
        release();
        throw;
    }
    release();
    return block;
}

// Writes one field's bytes and nothing else of the record, so edits that other stations make to
// its other fields are kept.
void Table::writeValue(int recno, int field, const QVariant& v)
{
    requireWritable();
    const Layout& l = layout_[field];
    const qint64 pos = headerLength_ + qint64(recno - 1) * recordLength_ + 1 + l.offset;
    // A copy, since encodeField changes it in place. record() also refuses a wrong record number
    // or an outdated layout before a lock is taken.
    QByteArray buf(record(recno) + 1 + l.offset, l.width);
    const bool own = lockForEdit(recno);
    try {
        // Under the lock the field is read afresh: a memo's old block may have changed.
        if (!isExclusive()) readAt(pos, buf.data(), l.width);
        encodeField(field, v, buf.data(), recno);
        writeAt(pos, buf.constData(), l.width);
    } catch (...) {
        if (own) oslock::unlock(file_, kLockBase - recno, 1);
        throw;
    }
    if (own) oslock::unlock(file_, kLockBase - recno, 1);
    // Patched before bump(), which keeps a current window on the understanding that it already
    // shows this write.
    if (windowCount_ > 0 && recno >= windowFirst_ && recno < windowFirst_ + windowCount_)
        std::memcpy(window_.data() + qsizetype(recno - windowFirst_) * recordLength_ + 1 + l.offset, buf.constData(), size_t(l.width));
    bump();
}

void Table::writeDeleted(int recno, bool deleted)
{
    requireWritable();
    char c = deleted ? '*' : ' ';
    // Called for its checks of the layout and the record number; the bytes are not needed.
    record(recno);
    const bool own = lockForEdit(recno);
    try {
        writeAt(headerLength_ + qint64(recno - 1) * recordLength_, &c, 1);
    } catch (...) {
        if (own) oslock::unlock(file_, kLockBase - recno, 1);
        throw;
    }
    if (own) oslock::unlock(file_, kLockBase - recno, 1);
    if (windowCount_ > 0 && recno >= windowFirst_ && recno < windowFirst_ + windowCount_)
        window_[qsizetype(recno - windowFirst_) * recordLength_] = c;
    bump();
}

// Date and count lie side by side at bytes 1 to 7 and are written in one piece, leaving the
// version byte before them alone.
void Table::writeHeaderCount(int count)
{
    char h[7];
    QDate today = QDate::currentDate();
    h[0] = char(today.year() - 1900);
    h[1] = char(today.month());
    h[2] = char(today.day());
    putLe32(h + 3, quint32(count));
    writeAt(1, h, 7);
}

// Returns only with the lock held, otherwise throws. lockRetries_ counts the repeats after the
// first try, so 0 means a single attempt without waiting.
void Table::lockRange(QFile& file, qint64 start, qint64 length, const QString& what, const QString& refused)
{
    for (int i = 0;; ++i) {
        if (oslock::tryLock(file, start, length, oslock::Kind::Exclusive)) return;
        if (i >= lockRetries_)
            fail(refused.isEmpty() ? QStringLiteral("%1 잠금을 얻지 못했습니다 (다른 곳에서 사용 중).").arg(what) : refused);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Table::appendRecords(const QByteArray& records, int n)
{
    requireWritable();
    requireCurrentLayout();
    // A file lock already covers the header byte, so no second lock is taken or released.
    bool own = !fileLocked_;
    if (own) lockRange(file_, kHeaderByte, 1, QStringLiteral("헤더"));
    // Stays at -1 until the count is known; the error path must not cut the file back to a
    // position it never learned.
    int c = -1;
    try {
        // The header's count is used, not count_, because other stations may have appended since.
        // Working from the old one would write over their records.
        c = readCountFromHeader();
        QByteArray out = records;
        out += '\x1A';
        writeAt(headerLength_ + qint64(c) * recordLength_, out.constData(), out.size());
        // Raised after the records are in the file, so the header does not announce records that
        // are not there yet.
        writeHeaderCount(c + n);
    } catch (...) {
        if (c >= 0) {
            // A write that stopped part way: cut the file back to the records the header counts.
            const qint64 end = headerLength_ + qint64(c) * recordLength_;
            if (file_.resize(end)) {
                char h[4];
                putLe32(h, quint32(c));
                try {
                    writeAt(end, "\x1A", 1);
                    writeAt(4, h, 4);
                } catch (const Error&) {
                    // The first error is the one reported.
                }
            }
        }
        if (own) oslock::unlock(file_, kHeaderByte, 1);
        throw;
    }
    if (own) oslock::unlock(file_, kHeaderByte, 1);
    // May rise by more than n, since it also takes in what other stations appended before.
    count_ = c + n;
    bump();
}

int Table::addBlankRecord()
{
    appendRecords(blank_, 1);
    return count_;
}

int Table::addRecord(const std::vector<std::pair<int, QVariant>>& values)
{
    requireWritable();
    // The whole record is made first and written in one piece.
    QByteArray rec = blank_;
    // Memo texts are written here, before the record that points to them exists. The record has no
    // number yet, hence the 0.
    for (const auto& [f, v] : values) encodeField(f, v, rec.data() + 1 + layout_[f].offset, 0);
    appendRecords(rec, 1);
    return count_;
}

int Table::appendFrom(Cursor& source) { return appendFrom(source, CopyOptions{}); }

int Table::appendFrom(Cursor& source, const CopyOptions& options)
{
    requireWritable();
    std::vector<int> from(structure_.size());
    // Fields are paired by name. Where the source has none the index is negative and the field
    // keeps its blank value.
    for (int i = 0; i < structure_.size(); ++i) from[i] = source.fieldIndex(structure_[i].name);
    // Collected first, so that a table can be appended to itself.
    QByteArray batch;
    int n = 0, total = 0;
    std::vector<QByteArray> records;
    auto take = [&](Cursor& src) {
        if (options.filter && !options.filter(src)) return;
        QByteArray rec = blank_;
        // The delete mark is carried over only in a full copy.
        if (!options.visibleOnly && src.isDeleted()) rec[0] = '*';
        for (int i = 0; i < structure_.size(); ++i)
            if (from[i] >= 0)
                encodeField(i, coerce(structure_[i], src.value(from[i])), rec.data() + 1 + layout_[i].offset, 0);
        records.push_back(std::move(rec));
    };
    int savedRecno = source.recno();
    bool savedEof = source.eof();
    auto restore = [&] {
        // A cursor that stood at its end is put back there with go(0), as its record number alone
        // would not say so.
        if (savedEof) source.go(0);
        else source.go(savedRecno);
    };
    try {
        if (options.visibleOnly) {
            for (source.goTop(); !source.eof(); source.skip()) take(source);
        } else {
            // Physical order by record number, so deleted records come along and the cursor's
            // order plays no part.
            int count = source.recordCount();
            for (int r = 1; r <= count; ++r) {
                source.go(r);
                take(source);
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Written in batches, so that the lock and the header update are not repeated for each record:
    // 2500 records go as 1024, 1024 and 452.
    for (const QByteArray& rec : records) {
        batch += rec;
        ++total;
        if (++n == 1024) {
            appendRecords(batch, n);
            batch.clear();
            n = 0;
        }
    }
    if (n) appendRecords(batch, n);
    if (total) go(count_);
    return total;
}

// ---------------------------------------------------------------- locks

void Table::lockFile()
{
    if (fileLocked_) return;
    requireWritable();
    lockRange(file_, kFileLockStart, kFileLockLength, QStringLiteral("파일"));
    fileLocked_ = true;
    // The file lock's range includes the bytes of the single records, and unlockAll releases it as
    // a whole.
    recordLocks_.clear();
    // Other stations may have written until the lock was granted, so the window and count from
    // before are not used further.
    refresh();
}

void Table::lockRecord(int recno)
{
    // 0 stands for the record the cursor is on.
    if (recno == 0) recno = this->recno();
    // The record may have been appended elsewhere since the count was last read.
    if (recno > count_) sync();
    if (recno < 1 || recno > count_) fail(QStringLiteral("잠글 레코드(%1)가 없습니다.").arg(recno));
    if (fileLocked_ || recordLocks_.count(recno)) return;
    requireWritable();
    lockRange(file_, kLockBase - recno, 1, QStringLiteral("레코드 %1").arg(recno));
    recordLocks_.insert(recno);
    // The locked record is read afresh; the rest of the read window stays.
    if (windowCount_ > 0 && recno >= windowFirst_ && recno < windowFirst_ + windowCount_ &&
        windowGeneration_ == shared_->generation.load(std::memory_order_relaxed)) {
        readAt(headerLength_ + qint64(recno - 1) * recordLength_,
               window_.data() + qsizetype(recno - windowFirst_) * recordLength_, recordLength_);
    } else {
        dropWindow();
    }
}

void Table::unlockRecord(int recno)
{
    // Only a lock noted in the set is released, so the call does nothing for a record that is not
    // locked or is covered by a file lock.
    if (recordLocks_.erase(recno)) oslock::unlock(file_, kLockBase - recno, 1);
}

void Table::unlockAll()
{
    if (fileLocked_) oslock::unlock(file_, kFileLockStart, kFileLockLength);
    fileLocked_ = false;
    for (int r : recordLocks_) oslock::unlock(file_, kLockBase - r, 1);
    recordLocks_.clear();
}

// ---------------------------------------------------------------- whole table

void Table::pack()
{
    // Closes the gaps that deleted records leave: with 2 and 4 of five deleted, records 1, 3 and 5
    // become 1, 2 and 3. The table is held in memory meanwhile.
    requireWholeTable("PACK");
    sync();
    QByteArray all(qsizetype(count_) * recordLength_, '\0');
    if (count_) readAt(headerLength_, all.data(), all.size());
    QByteArray kept;
    int n = 0;
    for (int r = 0; r < count_; ++r) {
        const char* rec = all.constData() + qsizetype(r) * recordLength_;
        if (rec[0] == '*') continue;
        kept.append(rec, recordLength_);
        ++n;
    }
    kept += '\x1A';
    // The kept records are never longer than what was there, so they can be written over the same
    // place before the rest is cut off.
    writeAt(headerLength_, kept.constData(), kept.size());
    if (!file_.resize(headerLength_ + qint64(n) * recordLength_ + 1)) fail(QStringLiteral("파일 크기를 줄일 수 없습니다."));
    writeHeaderCount(n);
    count_ = n;
    // Records have moved, so the window cannot be patched; it is dropped before bump() could keep
    // it as current.
    dropWindow();
    bump();
    invalidate();
    goTop();
}

void Table::zap()
{
    requireWholeTable("ZAP");
    sync();  // takes in a structure changed in another area
    writeAt(headerLength_, "\x1A", 1);
    if (!file_.resize(headerLength_ + 1)) fail(QStringLiteral("파일 크기를 줄일 수 없습니다."));
    writeHeaderCount(0);
    if (memo_.isOpen()) {
        QByteArray h(kMemoHeaderSize, '\0');
        qint64 bs = memoBlockSize_;
        // The first block behind the header: 8 for blocks of 64, 1 for blocks of 512.
        qint64 first = (kMemoHeaderSize + bs - 1) / bs;
        // The header is read and written back with only the first four bytes changed, which keeps
        // the block size stored in it.
        if (!memo_.seek(0) || memo_.read(h.data(), h.size()) != h.size()) fail(QStringLiteral("메모 파일의 헤더가 잘렸습니다."));
        if (dbtMemo_) putLe32(h.data(), quint32(first));
        else putBe32(h.data(), quint32(first));
        if (!memo_.resize(first * bs) || !memo_.seek(0) || memo_.write(h) != h.size())
            fail(QStringLiteral("메모 파일에 쓸 수 없습니다: %1").arg(memo_.errorString()));
    }
    count_ = 0;
    dropWindow();
    bump();
    invalidate();
    goTop();
}

void Table::changeStructure(const Structure& structure)
{
    // Exclusive use only: other stations holding the file would read the new records with
    // the old layout once a file lock is released.
    requireWritable();
    if (!isExclusive()) fail(QStringLiteral("구조 변경에는 단독 사용이 필요합니다."));
    sync();
    QFileInfo fi(path_);
    // Made in the table's own folder under a random name. The copy is built there, and the real
    // file is not written to until the copy is complete.
    QString tmp = fi.absoluteDir().filePath(
        QStringLiteral("~st%1.dbf").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    QString tmpMemo = companionFile(tmp, QStringLiteral("FPT"));
    auto cleanup = [&] {
        QFile::remove(tmp);
        QFile::remove(tmpMemo);
    };
    QByteArray body, memoBody;
    bool newMemo = false;
    try {
        create(tmp, structure);
        {
            // Lives only in this block: the table must be closed before its files are read back
            // and removed.
            auto t = open(tmp, OpenMode::Exclusive);
            bool hide = hideDeleted();
            // Deleted records have to come along, or the record numbers would shift. The setting
            // is put back on success and on error.
            setHideDeleted(false);
            CopyOptions all;
            all.visibleOnly = false;
            try {
                t->appendFrom(*this, all);
            } catch (...) {
                setHideDeleted(hide);
                throw;
            }
            setHideDeleted(hide);
            newMemo = t->hasMemo_;
        }
        QFile a(tmp);
        if (!a.open(QIODevice::ReadOnly)) fail(QStringLiteral("임시 파일을 읽을 수 없습니다."));
        body = a.readAll();
        if (newMemo) {
            QFile m(tmpMemo);
            if (!m.open(QIODevice::ReadOnly)) fail(QStringLiteral("임시 메모 파일을 읽을 수 없습니다."));
            memoBody = m.readAll();
        }
    } catch (...) {
        cleanup();
        throw;
    }
    // From here on everything comes from memory, so the temporary files can go before the real
    // ones are written.
    cleanup();
    // Written over the same files, so that the open lock and other handles stay valid; the
    // old bytes are cut off only once the new ones are all written.
    writeAt(0, body.constData(), body.size());
    if (!file_.resize(body.size())) fail(QStringLiteral("파일을 다시 쓸 수 없습니다."));
    if (newMemo) {
        // The new table keeps its memos in the .FPT form. A .DBT used so far is therefore not
        // overwritten; the texts go to an .FPT beside it.
        QString mp = (memo_.isOpen() && !dbtMemo_) ? memoPath_ : companionFile(path_, QStringLiteral("FPT"));
        if (memo_.isOpen()) memo_.close();
        QFile m(mp);
        if (!m.open(QIODevice::ReadWrite) || m.write(memoBody) != memoBody.size() || !m.resize(memoBody.size()))
            fail(QStringLiteral("메모 파일을 쓸 수 없습니다: %1").arg(m.errorString()));
    }
    // This handle takes the new number at once. The others still hold the old one, and their reads
    // are refused until they call sync().
    layoutSeen_ = ++shared_->layout;
    readHeader(false);
    openMemo();
    bump();
    // Comes after the new header is read, because the expression has to be compiled against the
    // new fields.
    recompileOrder();
    invalidate();
    goTop();
}

void Table::setOrder(const QString& expression, bool descending)
{
    if (expression.trimmed().isEmpty()) Cursor::setOrder(KeyFunction{});
    else Cursor::setOrder(compileKey(*this, expression), descending);
    // Kept as text, and only once the key has compiled, so that recompileOrder() can build it anew
    // after a structure change.
    orderExpression_ = expression.trimmed();
    orderDescending_ = descending;
}

// Without the text recompileOrder() does nothing, so an order that did not come from an expression
// is left alone by a structure change.
void Table::orderChanged() { orderExpression_.clear(); }

void Table::recompileOrder()
{
    if (orderExpression_.isEmpty()) return;
    // A copy, because setOrder() takes a reference and assigns the very member it would refer to.
    const QString expression = orderExpression_;
    try {
        setOrder(expression, orderDescending_);
    } catch (const Error&) {
        // The order's fields are gone: physical order.
        Cursor::setOrder(KeyFunction{});
    }
}

// ---------------------------------------------------------------- copies

namespace {
Structure selectFields(const Cursor& source, const QStringList& fields)
{
    // An empty list means all fields. Otherwise the new table has them in the order of the list.
    if (fields.isEmpty()) return source.structure();
    Structure s;
    for (const QString& name : fields) s.append(source.structure()[source.field(name)]);
    return s;
}
}  // namespace

void copyStructure(const Cursor& source, const QString& path, const QStringList& fields)
{
    Table::create(path, selectFields(source, fields));
}

void copyTo(Cursor& source, const QString& path, const CopyOptions& options)
{
    // The chosen fields only shape the new table; appendFrom then pairs by name and so copies just
    // those. A target that is in use is refused by create() before anything is written.
    Table::create(path, selectFields(source, options.fields));
    auto t = Table::open(path, OpenMode::Exclusive);
    t->appendFrom(source, options);
}

}  // namespace tables

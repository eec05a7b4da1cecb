#pragma once
// A cursor on a table file of the classic xBase family (.DBF, memo in .FPT or .DBT).
// Reads versions 0x03, 0x83 (.DBT memo), 0xF5 (.FPT memo, 10-digit pointers) and
// 0x30/0x31 (.FPT memo, binary fields, 263-byte backlink); writes 0x30 when the table
// has I, Y, B, T or M fields and 0x03 otherwise. Text is code page 949 whatever the
// header's code-page byte says. Every write goes to the file at once; reads come
// through a window of records that is refreshed after a short interval, after a lock
// and after any write to the same file in this process.
#include "platform/tables/Cursor.h"

#include <QFile>
#include <QString>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>

namespace tables {

enum class OpenMode { Shared, Exclusive };

struct CopyOptions {
    bool visibleOnly = true;       // skip records hidden by the source (deleted, filter)
    Cursor::Predicate filter;      // further condition on the source record
    QStringList fields;            // only these fields (empty: all)
};

struct SharedFile;
class Table;

// A text made ready once for comparing with character fields as their bytes on file.
class FieldText {
public:
    explicit FieldText(QString text);
    const QString& text() const { return text_; }

private:
    friend class RecordBytes;
    QString text_;
    QByteArray bytes_;    // code page 949
    bool byBytes_ = false;  // the bytes stand for the text exactly, and it has no blanks at its ends
};

// One physical record as its bytes on file, inside Table::scanBytes. Reads build no value
// unless one is asked for; each reads as the cursor's own read of that field does.
class RecordBytes {
public:
    int recno() const { return recno_; }
    bool isDeleted() const { return record_[0] == '*'; }
    // The field's bytes as stored.
    QByteArrayView bytes(int field) const;
    QVariant value(int field) const;
    // As Cursor::integer: the whole part (blank or junk 0); beyond int's range an Error.
    int integer(int field) const;
    // Whether value(field).toString().trimmed() == text.text(); a character field is
    // compared as bytes where that gives the same answer.
    bool trimmedIs(int field, const FieldText& text) const;

private:
    friend class Table;
    RecordBytes(const Table& table, const char* record, int recno) : table_(table), record_(record), recno_(recno) {}
    const char* at(int field) const;
    [[noreturn]] static void badField(int field);
    // The cases the inline reads leave, as the value reads take them.
    int integerRead(int field) const;
    bool trimmedRead(int field, const FieldText& text) const;
    const Table& table_;
    const char* record_;
    int recno_;
};

class Table : public Cursor {
public:
    // Code-page byte written: 0x79, code page 949 (Korean, Windows).
    static constexpr int kCodePage949 = 0x79;

    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Opens an existing table; a name without extension gets ".DBF". Throws Error.
    static std::unique_ptr<Table> open(const QString& path, OpenMode mode = OpenMode::Shared);
    // Creates (or overwrites) an empty table with its memo file when it has memo fields.
    static void create(const QString& path, const Structure& structure);

    const QString& path() const { return path_; }
    QString memoPath() const { return memoPath_; }
    bool isExclusive() const;
    bool isReadOnly() const { return readOnly_; }
    int versionByte() const { return version_; }
    int codePageByte() const { return codePage_; }

    const Structure& structure() const override { return structure_; }
    int recordCount() const override { return count_; }

    // Drops the read window and re-reads the record count from the header.
    void refresh();
    // How long a read window stays valid, in milliseconds (0: re-read on every record).
    void setRefreshInterval(int ms) { refreshMs_ = ms; }

    // Calls `fn` on every physical record in order, deleted ones too, with its bytes as the
    // file holds them now: the records are read afresh, not through the read window, and no
    // values are built. Meant for scans of a whole file under its lock (the highest number in
    // use). Records the file no longer holds are left out. `fn` must not write to the table.
    void scanBytes(const std::function<void(const RecordBytes&)>& fn);

    // ---- locks (retried `lockRetries` times with a short wait; not had: Error). In shared
    // use every edit (replace, delete, recall) takes its record's lock for the write unless
    // this handle holds it or the file lock already.
    void setLockRetries(int retries) { lockRetries_ = retries < 0 ? 0 : retries; }
    int lockRetries() const { return lockRetries_; }
    void lockFile();
    void lockRecord(int recno = 0);  // 0: the current record
    bool isFileLocked() const { return fileLocked_; }
    bool isRecordLocked(int recno) const { return fileLocked_ || recordLocks_.count(recno) > 0; }
    void unlockRecord(int recno);
    void unlockAll();

    // ---- whole-table operations (exclusive use only)
    void pack();
    void zap();
    // New structure; data kept by field name, converted to the new types. Exclusive use only.
    void changeStructure(const Structure& structure);

    int appendFrom(Cursor& source) override;
    // With `visibleOnly` false every physical record is copied with its deleted mark.
    int appendFrom(Cursor& source, const CopyOptions& options);

    // Order from a key expression (see KeyExpression.h); empty text restores physical order.
    void setOrder(const QString& expression, bool descending = false);
    using Cursor::setOrder;

protected:
    QVariant readValue(int recno, int field) const override { return decodeField(record(recno), field, recno); }
    void writeValue(int recno, int field, const QVariant& v) override;
    bool readDeleted(int recno) const override;
    void writeDeleted(int recno, bool deleted) override;
    int addBlankRecord() override;
    int addRecord(const std::vector<std::pair<int, QVariant>>& values) override;
    void sync() override;
    void positioned() override { moved_ = true; }
    void orderChanged() override;

private:
    struct Layout {
        int offset = 0;    // in the record, after the deleted mark
        int width = 0;
    };
    Table() = default;
    [[noreturn]] void fail(const QString& what) const;
    void readHeader(bool checkSize);
    void openMemo();
    // The memo header's next free block; one beyond the file's end is an Error.
    qint64 checkNextFree(const char* header, qint64 size) const;
    int readCountFromHeader() const;
    void writeHeaderCount(int count);
    const char* record(int recno) const;
    QVariant decodeField(const char* record, int field, int recno) const;
    friend class RecordBytes;
    void loadWindow(int recno) const;
    void dropWindow() const;
    void bump();
    void requireWritable() const;
    void requireCurrentLayout() const;
    // Compiles the order expression again after the structure changed.
    void recompileOrder();
    void requireWholeTable(const char* what) const;
    // Takes the record lock for one edit in shared use; true when it was taken here.
    bool lockForEdit(int recno);
    void lockRange(QFile& file, qint64 start, qint64 length, const QString& what, const QString& refused = {});
    void encodeField(int field, const QVariant& v, char* out, int recno);
    QString readMemo(const char* pointer, int width) const;
    quint32 writeMemo(const QString& text, quint32 oldBlock);
    void appendRecords(const QByteArray& records, int n);
    void readAt(qint64 pos, char* out, qint64 n) const;
    qint64 readSome(qint64 pos, char* out, qint64 n) const;
    void writeAt(qint64 pos, const char* data, qint64 n);

    QString path_;
    QString memoPath_;
    mutable QFile file_;
    mutable QFile memo_;
    std::shared_ptr<SharedFile> shared_;
    bool readOnly_ = false;
    int version_ = 0x03;
    int codePage_ = 0;
    int headerLength_ = 0;
    int recordLength_ = 0;
    int count_ = 0;
    int memoBlockSize_ = 64;
    bool dbtMemo_ = false;     // memo in .DBT (512-byte blocks ending in 0x1A) instead of .FPT
    bool hasMemo_ = false;
    Structure structure_;
    std::vector<Layout> layout_;
    std::vector<char> fieldTypes_;
    QByteArray blank_;         // a blank record, deleted mark included

    int lockRetries_ = 1000;
    bool fileLocked_ = false;
    std::set<int> recordLocks_;

    int refreshMs_ = 1000;
    mutable QByteArray window_;
    QByteArray scanBuffer_;         // kept between byte scans
    mutable int windowFirst_ = 0;   // recno of the first record in the window
    mutable int windowCount_ = 0;
    mutable quint64 windowGeneration_ = 0;
    mutable qint64 windowLoadedAt_ = 0;
    mutable int lastRecno_ = 0;
    mutable bool moved_ = false;    // the pointer was set since the last read

    quint64 layoutSeen_ = 0;        // structure changes of the file taken in
    QString orderExpression_;       // the order's key expression, when set from one
    bool orderDescending_ = false;
};

inline const char* RecordBytes::at(int field) const
{
    if (field < 0 || field >= int(table_.layout_.size())) badField(field);
    return record_ + 1 + table_.layout_[size_t(field)].offset;
}

inline QByteArrayView RecordBytes::bytes(int field) const { return {at(field), table_.layout_[size_t(field)].width}; }

inline int RecordBytes::integer(int field) const
{
    const char* p = at(field);
    const char type = table_.fieldTypes_[size_t(field)];
    if (type == 'N' || type == 'F') {
        // Blanks, a sign and digits to the end, as whole numbers are mostly stored.
        const int w = table_.layout_[size_t(field)].width, places = table_.structure_[field].decimals;
        int i = 0;
        while (i < w && p[i] == ' ') ++i;
        const bool neg = i < w && p[i] == '-';
        if (i < w && (p[i] == '-' || p[i] == '+')) ++i;
        std::int64_t v = 0;
        for (int digits = 0; i < w && p[i] >= '0' && p[i] <= '9' && digits + places < 18; ++i, ++digits)
            v = v * 10 + (p[i] - '0');
        if (neg) v = -v;
        if (i == w && v >= INT32_MIN && v <= INT32_MAX) return int(v);
    }
    return integerRead(field);
}

inline bool RecordBytes::trimmedIs(int field, const FieldText& text) const
{
    const char* p = at(field);
    if (table_.fieldTypes_[size_t(field)] == 'C' && text.byBytes_) {
        // Mostly stored from the left and padded with blanks.
        const int w = table_.layout_[size_t(field)].width, k = int(text.bytes_.size());
        if (k <= w && std::memcmp(p, text.bytes_.constData(), size_t(k)) == 0) {
            int i = k;
            while (i < w && p[i] == ' ') ++i;
            if (i == w) return true;
        }
    }
    return trimmedRead(field, text);
}

// Copies the records of any cursor to a new table file (structure of the source).
void copyTo(Cursor& source, const QString& path, const CopyOptions& options = {});
// Creates an empty table with the source's structure.
void copyStructure(const Cursor& source, const QString& path, const QStringList& fields = {});

}  // namespace tables

#pragma once
// A cursor is a table in memory or on file with a record pointer. Records are
// numbered from 1 in physical order; navigation walks the visible records (not
// hidden as deleted, passing the filter) in the current order.
#include "common/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <source_location>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tables {

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Date = 'D',
    Logical = 'L',
    Memo = 'M',
    Integer = 'I',
    Currency = 'Y',
    Double = 'B',
    DateTime = 'T',
};

struct Field {
    QString name;          // up to 10 bytes on file, kept in upper case there
    FieldType type = FieldType::Character;
    int width = 10;        // bytes on file
    int decimals = 0;
    bool operator==(const Field&) const = default;
};
using Structure = QList<Field>;

// The numbers an error carries, by kind; the error box shows them.
namespace errors {
inline constexpr int General = 1;
inline constexpr int File = 2;        // a table or file missing, damaged or locked
inline constexpr int Field = 3;       // an unknown field, a value that does not fit
inline constexpr int Database = 4;    // a failed statement or a missing connection
}  // namespace errors

// A clear error about a table: a damaged or missing file, an unknown field, a lock not had.
// It keeps the place in the code that raised it.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int number = errors::General,
                   std::source_location where = std::source_location::current())
        : std::runtime_error(message.toStdString()), message_(message), number_(number), where_(where)
    {
    }
    const QString& message() const { return message_; }
    int number() const { return number_; }
    const std::source_location& where() const { return where_; }

private:
    QString message_;
    int number_;
    std::source_location where_;
};

// Blank value of a field's type: empty text, 0, null date, false.
QVariant blankValue(const Field& f);
// Text as a character field of `width` bytes keeps it: cut to the width (a character
// of two bytes where it is not ASCII), blank-padded to it.
QString fitText(QString text, int width);
// Converts any value to the field's type (text cut to width, numbers rounded to decimals).
QVariant coerce(const Field& f, const QVariant& v);
// What Cursor::number and Cursor::integer make of a field's value (too large: Error).
Decimal numberOf(const Field& f, const QVariant& v);
int integerOf(const Field& f, const Decimal& d);

class Cursor {
public:
    using Predicate = std::function<bool(const Cursor&)>;
    using KeyFunction = std::function<QString(const Cursor&)>;

    virtual ~Cursor() = default;

    // ---- structure
    virtual const Structure& structure() const = 0;
    int fieldCount() const { return int(structure().size()); }
    // Case-insensitive; -1 when there is no such field.
    int fieldIndex(QStringView name) const;
    // As fieldIndex, but throws Error naming the field when it is missing.
    int field(QStringView name) const;

    // ---- records
    // Physical count, deleted records included.
    virtual int recordCount() const = 0;
    int recno() const { return recno_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // Number of visible records.
    int visibleCount() const;

    void goTop();
    void goBottom();
    // Positions on a physical record (whatever its visibility); out of range gives EOF.
    void go(int recno);
    void skip(int n = 1);

    void setHideDeleted(bool hide) { hideDeleted_ = hide; refreshPosition(); }
    bool hideDeleted() const { return hideDeleted_; }
    void setFilter(Predicate filter);
    void clearFilter() { setFilter({}); }
    bool hasFilter() const { return bool(filter_); }

    // In-memory order from a key function; the key is computed once per record and
    // kept up to date on replace. An empty function restores physical order.
    void setOrder(KeyFunction key, bool descending = false);
    bool hasOrder() const { return bool(orderKey_); }
    // Seek on the current order: the first visible record whose key starts with
    // `key` (exact when `exact`). Found: true and positioned; else EOF, false.
    bool seek(const QString& key, bool exact = false);

    // From the top (or from the next record when `fromNext`), the first visible record
    // for which `pred` holds. Not found: EOF, false.
    bool locate(const Predicate& pred, bool fromNext = false);

    // Calls `fn` on every visible record in order, from the top. Leaves EOF.
    void scan(const std::function<void(Cursor&)>& fn);

    // Physical numbers of the visible records in the current order; the pointer stays.
    std::vector<int> visibleRecords() const;
    // Calls `fn` with the value reads pointed at record `recno`; the pointer stays.
    void readRecord(int recno, const std::function<void(const Cursor&)>& fn) const;

    // ---- values of the current record (EOF reads blank values)
    QVariant value(int field) const;
    QVariant value(QStringView name) const { return value(field(name)); }
    // Text as stored (fields keep their trailing blanks).
    QString text(QStringView name) const;
    QString trimmed(QStringView name) const { return text(name).trimmed(); }
    Decimal number(QStringView name) const;
    QDate date(QStringView name) const;
    QDateTime dateTime(QStringView name) const;
    bool logical(QStringView name) const;
    // Whole part; a value beyond the range of int is an Error.
    int integer(QStringView name) const;
    // The same by field number, for reads of every record in a loop.
    Decimal number(int field) const;
    int integer(int field) const;

    // Sets a field of the current record; throws at EOF.
    void replace(int field, const QVariant& v);
    void replace(QStringView name, const QVariant& v) { replace(this->field(name), v); }

    // Adds a blank record and positions on it.
    void appendBlank();
    // Adds a record with the given values by field name (missing fields blank).
    void appendRecord(const QVariantMap& values);
    // Appends the visible records of `source`, fields matched by name (others blank).
    // Returns the number of records added. The source's position is kept.
    virtual int appendFrom(Cursor& source);

    bool isDeleted() const;  // inside readRecord: the record being read
    void deleteRecord();  // marks the current record
    void recall();        // unmarks it

protected:
    // Physical access, recno from 1 to recordCount().
    // Called by replace before the value is converted to the field's type.
    virtual void beforeWrite(int /*field*/, const QVariant& /*v*/) {}
    virtual QVariant readValue(int recno, int field) const = 0;
    virtual void writeValue(int recno, int field, const QVariant& v) = 0;
    virtual bool readDeleted(int recno) const = 0;
    virtual void writeDeleted(int recno, bool deleted) = 0;
    virtual int addBlankRecord() = 0;  // returns the new physical record number
    // Adds a record holding these values (converted to the field types) and returns its
    // number; when a value cannot be stored nothing is added.
    virtual int addRecord(const std::vector<std::pair<int, QVariant>>& values);

    // Subclasses call this after the records changed underneath (pack, zap, reload).
    void invalidate();
    // Called before navigation starts over (top, bottom, go, seek, locate, counting) and
    // when a forward skip runs off the end: a file-backed cursor re-reads its record count.
    virtual void sync() {}
    // Called when the pointer is set onto a record other than by a step (top, bottom,
    // go, seek, locate): a file-backed cursor then checks that its read-ahead is fresh.
    virtual void positioned() {}
    // Called when an order is set or dropped through setOrder.
    virtual void orderChanged() {}

private:
    bool visible(int recno) const;
    void rebuildOrder() const;
    bool keyLess(int a, int b) const;
    void updateKey(int recno);
    int orderPos(int recno) const;
    void refreshPosition();
    void setPosition(int recno, bool jump = true);
    int nextVisible(int from, int step) const;  // in order positions
    int recnoAt(int pos) const;
    int positions() const;

    int recno_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    bool hideDeleted_ = true;
    Predicate filter_;
    KeyFunction orderKey_;
    bool descending_ = false;
    mutable bool orderDirty_ = false;
    mutable std::vector<int> order_;           // recnos sorted by key
    mutable std::vector<int> posOf_;           // position in order_ by recno - 1
    mutable std::vector<QString> keys_;        // key by recno - 1
    mutable int readingRecno_ = 0;             // record the key function reads
    friend class KeyReader;
};

// A cursor held entirely in memory (query results, scratch tables).
class MemoryCursor : public Cursor {
public:
    explicit MemoryCursor(Structure structure);
    const Structure& structure() const override { return structure_; }
    int recordCount() const override { return int(deleted_.size()); }
    // Appends a record from values in field order (converted to the field types).
    void appendRow(const QVariantList& values);
    // Inserts a record so that it becomes record `recno` (1 to recordCount() + 1); the
    // records from there on move one down.
    void insertRow(int recno, const QVariantList& values);
    // Appends records whose values already have their fields' types, exactly as
    // appendRow would store them; they are taken as they are.
    void appendConvertedRows(std::vector<QVariantList> rows);
    // The same with the records' values one after the other, fieldCount() to a record.
    void appendConvertedValues(std::vector<QVariant> values);
    // Removes every record.
    void zap();
    // Text fields widen to take a longer value written into them (query results,
    // whose widths come from the longest value read).
    void setTextGrows(bool grows) { textGrows_ = grows; }

protected:
    void beforeWrite(int field, const QVariant& v) override;
    QVariant readValue(int recno, int field) const override { return cells_[at(recno, field)]; }
    void writeValue(int recno, int field, const QVariant& v) override { cells_[at(recno, field)] = v; }
    bool readDeleted(int recno) const override { return deleted_[size_t(recno - 1)] != 0; }
    void writeDeleted(int recno, bool d) override { deleted_[size_t(recno - 1)] = d ? 1 : 0; }
    int addBlankRecord() override;

private:
    size_t at(int recno, int field) const { return size_t(recno - 1) * size_t(structure_.size()) + size_t(field); }
    void appendValues(const QVariantList& values);

    Structure structure_;
    // The records' values one after the other, a record's fields together: one block
    // for the whole cursor rather than one per record.
    std::vector<QVariant> cells_;
    std::vector<char> deleted_;
    bool textGrows_ = false;
};

}  // namespace tables

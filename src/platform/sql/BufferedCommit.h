#pragma once
// Rows read into a cursor, changed there and stored back row by row: each stored
// row is checked first against what the server holds now (optimistic commit).
#include "platform/tables/Cursor.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace sql {

class Connections;

// A cursor whose changes are kept apart from the values it was read with, so that
// they can be stored row by row and checked against what the server holds now.
class BufferedCursor : public tables::MemoryCursor {
public:
    explicit BufferedCursor(tables::Structure structure) : MemoryCursor(std::move(structure)) {}
    // A copy of every record of `source`, taken as read.
    static std::unique_ptr<BufferedCursor> copyOf(tables::Cursor& source);

    // Takes the present values of every record as the values read.
    void snapshot();
    void snapshot(int recno);
    // Records added since the snapshot, and not stored since, have no values read.
    bool isNew(int recno) const { return recno > int(originals_.size()) || !originals_[recno - 1].read; }
    QVariant original(int recno, int field) const { return originals_[recno - 1].values[field]; }
    bool originallyDeleted(int recno) const { return originals_[recno - 1].deleted; }
    // True when the record differs from the values read (new records included).
    bool changed(int recno);

private:
    struct Row {
        QVariantList values;
        bool deleted = false;
        bool read = true;  // false for a new record not stored yet
    };
    Row rowAt(int recno);
    std::vector<Row> originals_;
};

// What storing the buffered changes did.
struct BufferCommit {
    int inserted = 0, updated = 0, deleted = 0;
    // Key texts of rows that another station changed or removed since they were
    // read; they were not written.
    QStringList conflicts;
};

// Stores the changed records of `rows` in `table` on `handle`, each keyed by the
// `key` columns as read: new records are inserted, changed ones updated, deleted
// ones removed. A record whose stored row no longer matches the values read is
// left alone and listed as a conflict. `currentOnly` limits it to the current row.
BufferCommit commitBuffered(Connections& connections, int handle, const QString& table, const QStringList& key,
                            BufferedCursor& rows, bool currentOnly);

}  // namespace sql

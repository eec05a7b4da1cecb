#pragma once
// Programs that write single records to the SQL databases outside the routing
// routine: seven uploads of the current record (one INSERT each) and four calls of
// the shipment database's server procedures for waybills and plans. Each reaches
// its table on the connection that holds it; a failed statement throws
// tables::Error with the reason, for the error handler to report.
#include "context/AppContext.h"
#include "platform/tables/Cursor.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sql { class Connection; }

namespace shell {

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
BufferCommit commitBuffered(AppContext& ctx, int handle, const QString& table, const QStringList& key,
                            BufferedCursor& rows, bool currentOnly);

// The unique keys of the plan and waybill tables.
QStringList planKey();
QStringList waybillKey();

// Column lists of the uploads, in order: "NAME", "NAME:n" (number, n decimals),
// "NAME:d" (date), "NAME:t2" (number sent as text with two decimals).
const QStringList& uploadColumns(const QString& table);

// Uploads of the current record of the current work area.
void 거래처(AppContext& ctx);
void 현장(AppContext& ctx);
void 송장입력(AppContext& ctx);   // DATE is the working date yydate
void 송장입력2(AppContext& ctx);  // DATE is the record's own date
void 예정입력(AppContext& ctx);
void 배합입력(AppContext& ctx);
// Shows the pass-through result (1 on success, negative on failure).
void 차량입력(AppContext& ctx);

// Procedure calls on the shipment database.
void i_songjang(AppContext& ctx);
void i_yejung(AppContext& ctx);
void u_songjang(AppContext& ctx, const QString& j_cno);
void u_yejung(AppContext& ctx);

// On the embedded SQLite files the server procedures are C++; they are added to a
// connection's dialect here (on first use by the calls above). What they do on the
// plant's server is outside the system, so here they accept the call. A procedure
// the connection already has is kept.
void registerServerProcedures(sql::Connection& connection);

}  // namespace shell

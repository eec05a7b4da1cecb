#pragma once
// The unit-1 issue's store in the ready-mix edition, where the day's waybills and plans
// are the day files SODBF\SO<yymmdd> (area 4) and YEDBF\YE<yymmdd> (area 10). Under both
// files' locks: the duplicate check, the plan (created as the highest number + 1 when
// missing), the waybill number (highest of the day file, every status, + 1) and the
// append; the plan is counted only after the append went through, so a failure leaves
// both files as they were.
#include "context/AppContext.h"
#include "platform/tables/Cursor.h"
#include "waybill/WaybillRow.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace tables { class Table; }

namespace waybill {

// Holds a day file's lock for the scope, unless its holder had it already.
class FileLockScope {
public:
    explicit FileLockScope(tables::Table& t);
    ~FileLockScope();
    FileLockScope(const FileLockScope&) = delete;
    FileLockScope& operator=(const FileLockScope&) = delete;

private:
    tables::Table& t_;
    bool own_;
};

// Whether this station keeps its day's waybills and plans in the day files.
bool keepsDayFiles(const AppContext& ctx);

struct DayFileInput {
    int code = 0;          // the plan meant
    QDate date;
    QString time;          // resolved HHMM
    QString cno;           // car number as stored
    Decimal load;
    QString 법인코드, 공장코드;
    int hon = 0;
};

struct DayFileOutcome {
    bool stored = false;
    bool duplicate = false;
    bool planCreated = false;
    int code = 0;
    QString error;         // the engine's message, naming the file
    UnitOneValues values;
    QVariantMap row;       // the waybill as appended
    int sameBcode = 0;
    std::unique_ptr<tables::MemoryCursor> product;
};

// `product` reads the product row of a mix code from the sales database; false on failure
// (the error then in `error`).
using ProductReader = std::function<bool(const QString& bcode, std::unique_ptr<tables::MemoryCursor>& out,
                                         QString& error)>;

DayFileOutcome storeInDayFiles(AppContext& ctx, tables::Table& waybills, tables::Table& plans, const QueueLoad& q,
                               const Vehicle& car, const tables::Cursor* hoching, const DayFileInput& in,
                               const ProductReader& product);

// The key the issue of unit 1 or 2 gives a waybill of plan `code` and number `cono` on
// this station: the working date, the kind, and the entity and plant each issue writes.
WaybillRowKey issuedWaybillKey(const ProgramState& state, int unit, int code, int cono);

enum class DayReversal { NotFound, Reversed, PlanMissing, Failed };
struct DayReversalResult {
    DayReversal status = DayReversal::Failed;
    Decimal lube;   // the load taken off
    QString error;  // the engine's message, naming the file
};
// A deleted order's waybill taken back in the day files, under both files' locks: every
// waybill at `key` is marked chek 1 '삭제' and then deleted, and its plan gets ch, nuge and
// jan afresh from its live waybills (recomputeDayPlan). No waybill at the key: no change.
DayReversalResult reverseDayFileWaybill(AppContext& ctx, const WaybillRowKey& key);
// The same for unit 2 in the shipment database, in one write transaction: the songjang
// row at `key` gets chek 1 '삭제' and stays, and its plan is recomputed (Yejung_Apply).
DayReversalResult reverseStoredWaybill(AppContext& ctx, const WaybillRowKey& key);

// The waybill screens' stores on one waybill in the day file (area 4): every live row at
// the full key gets the values. Gives the rows changed; -1 with the engine's message in
// `error` when the file could not be written.
int storeDayWaybill(AppContext& ctx, const WaybillRowKey& key, const QList<std::pair<QString, QVariant>>& values,
                    QString* error = nullptr);

}  // namespace waybill

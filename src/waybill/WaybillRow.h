#pragma once
// The unit-1 waybill as the issue writes it into `songjang`, the print buffer
// song_prt it fills, and the product values the layouts read.
#include "common/Decimal.h"
#include "common/ProgramState.h"
#include "context/DialogValues.h"
#include "platform/tables/Cursor.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class AppContext;

namespace waybill {

// The one-row reprint buffer song3_prt and its work area.
inline constexpr int kReprintArea = 18;
inline const QString kReprintBufferMissing = QStringLiteral("작업 영역 18 (song3_prt) 이 열려 있지 않습니다.");
// The reprint buffer, or nullptr when its area is not open (the operator is told).
tables::Cursor* reprintBuffer(AppContext& ctx);

// One load record of a unit's production queue, as the issue reads it.
struct QueueLoad {
    int code = 0;
    QString scode, saho, hcode, hyun, bcode, type, cno, name, time;
    Decimal s_lube, temp, mollube;
    int bno = 0;
    QString moltal, m_bcode, m_bhap, u_code, u_name;
};
// The load at the queue's current record.
QueueLoad readQueueRow(const tables::Cursor& queue);

// The insert of one row of `table` from its column values (the program's own column
// names); the values go into `values` as the named parameters v0, v1, ...
QString insertStatement(const QString& table, const QVariantMap& row, QVariantMap& values);

// The vehicle row found for a load; blank and 0 when none matched.
struct Vehicle {
    bool found = false;
    QString name, rem;
    Decimal bincar;
};
// The first row of `cars` with the car number whose driver name, trimmed, begins
// with the load's trimmed name (`prefix`), or equals it.
Vehicle findVehicle(tables::Cursor& cars, const QString& cno, const QString& driver, bool prefix);

// A number written as text right-aligned in 10 positions (`gol`, `m_bhap`).
QString rightNumber(const Decimal& value);

// The 95-position product text of a product row (95 blanks at EOF).
QString productTextOf(const tables::Cursor& product);

// What the issue knows once the load is counted on its plan.
struct UnitOneValues {
    int jepum_jong = 1;
    QDate date;
    int cono = 0;
    QString time;        // resolved HHMM
    Decimal load;        // s_lube, or 적재루베 for the other kinds
    int nuge1 = 0;
    Decimal nuge2;
    QString f_carno;     // the car of the plan's previous load
    QString 법인코드;
    Decimal 수금금액, 운반비;
    int 구분 = 0;
};

// The values of a load counted as trip `nuge1` of its plan. `stored` are the plan's
// waybills already stored (members chek, lube, nuge1, cno): the running total nuge2
// adds the live ones, f_carno is the car of the trip before.
template <class Loads>
void fillUnitOneValues(UnitOneValues& v, const ProgramState& s, const QDate& date, const QString& time,
                       const Decimal& load, int nuge1, const QString& entity, const Loads& stored)
{
    v.jepum_jong = s.jepum_jong;
    v.date = date;
    v.time = time;
    v.load = load;
    v.nuge1 = nuge1;
    v.nuge2 = load;
    int previous = 0;
    for (const auto& w : stored) {
        if (w.chek != 1 && w.chek != 5) v.nuge2 += w.lube;
        if (w.chek != 1 && w.nuge1 < v.nuge1 && w.nuge1 >= previous) {
            previous = w.nuge1;
            v.f_carno = w.cno;
        }
    }
    v.nuge2 = v.nuge2.rounded(2);
    v.법인코드 = entity;
    v.수금금액 = s.수금금액;
    v.운반비 = s.운반비;
    v.구분 = s.구분;
}

// The columns of the new `songjang` row. `plan` is the plan row as read back,
// `product` the product row (EOF when missing), `hoching` the plant settings
// record (may be null).
QVariantMap unitOneWaybill(const UnitOneValues& v, const QueueLoad& q, const tables::Cursor& plan,
                           const Vehicle& car, const tables::Cursor& product, const tables::Cursor* hoching);

// Blanks record 1 of the buffer and fills the fields the unit-1 issue prints.
void fillSongPrt(tables::Cursor& buffer, const UnitOneValues& v, const QVariantMap& row, const QueueLoad& q,
                 const Vehicle& car);

// Whether the values of `row` that go into a print buffer of this structure fit its
// fields (a 1000th trip does not fit `nuge1` N3): the operator's message for the
// first that does not, else empty. Checked before an issue stores its waybill.
QString unfitForPrint(const tables::Structure& buffer, const QVariantMap& row);

// The mark a generated waybill's stored row holds in remk, and the line every print of
// it carries in the layout's note area (the buffer's remk).
inline const QString kGeneratedLine = QStringLiteral("생성 송장 (계량값 아님)");
bool isGenerated(const tables::Cursor& waybill);

// The one fill of the reprint buffer from a stored waybill, used by every reprint:
// record 1 and the product values are blanked, then filled from the waybill at `key`
// as it is stored now: its columns; phones and notes left blank on it from its plan;
// the previous truck (f_carno) from its plan's earlier live load; remk only with the
// generated line; the product values from its own product row. `overrides` (a
// vehicle's tare, the registration text) go in last. Leaves the key in
// ctx.dialogs.reprintKey. False with `error` set when a read failed or the waybill is
// gone; the buffer is then blank.
bool fillReprint(AppContext& ctx, tables::Cursor& buffer, const WaybillRowKey& key, const QVariantMap& overrides = {},
                 QString* error = nullptr);
// The same fill from a waybill row not (yet) stored, at the cursor's current record
// (the generated series' list); the reprint key is left as it was.
bool fillReprintFrom(AppContext& ctx, tables::Cursor& buffer, const tables::Cursor& waybill,
                     const QVariantMap& overrides = {}, QString* error = nullptr);

// Sets the program-wide product values of the layouts from the product row; at
// EOF (a missing product) they are all blank.
void setLayoutValues(ProgramState& state, const tables::Cursor& product);

}  // namespace waybill

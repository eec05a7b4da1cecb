#pragma once
// Water-truck trips: the day list o_chul over the day file WA<yymmdd> (area 19,
// CHUL_WATOR) and the list wator over the shipment database's water records, the view
// 물차 in area 21 (chul_Wator), stored back by wdate and cono.
#include "context/AppContext.h"

#include <QString>

namespace sql { class BufferedCursor; }
namespace tables { class Cursor; }

namespace readymix {

inline constexpr int kWaterDayArea = 19;
inline constexpr int kWaterViewArea = 21;
inline const QString kWaterExists = QStringLiteral("이미 존재함니다.");

// ---- o_chul (area 19)
tables::Cursor* waterDay(AppContext& ctx);
// Ins or a right-click: a blank row at the end, current (no date). 추가: stamped with today.
void appendWaterRow(AppContext& ctx, bool stamped);
// 차 등록: false when the day already holds that car with that driver (nothing added).
bool registerWaterTruck(AppContext& ctx, const QString& car, const QString& driver);
// 감추기: every row dated today.
void stampWaterRows(AppContext& ctx);
// The number search: in car-number order, the first row whose car number ends in the
// digits (blanks around them dropped; empty: the first row). False: none current.
bool findWaterByNumber(AppContext& ctx, const QString& digits);
// The name search: in name order, the first row whose driver begins with the text.
bool findWaterByName(AppContext& ctx, const QString& text);
// 코드 (0) or 운전자 (1) header: rows in that order, the current row kept.
void orderWaterDay(AppContext& ctx, int column);

// ---- wator (area 21)
// Reads the working date's water records again into area 21, ordered by `field` (empty:
// car number, then time). False after the failure box; the area then holds no rows.
bool readWaterView(AppContext& ctx, const QString& field = {});
sql::BufferedCursor* waterView(AppContext& ctx);
// A header click: ordered by `field`, back on the row of the same cono when it had one.
void orderWaterView(AppContext& ctx, const QString& field);
// Stores the changed rows by wdate and cono; a row changed elsewhere meanwhile is told
// and not written. False on a failure (told).
bool storeWaterView(AppContext& ctx);
// 삭제 after Yes: the current record removed and stored, the view read again (in the
// order of `field`), then the standby update (keys::standbyUpdate) run once with
// `waybillDate` and the record's car. False when nothing was removed.
bool deleteWaterRecord(AppContext& ctx, const QString& waybillDate, const QString& field = {});

}  // namespace readymix

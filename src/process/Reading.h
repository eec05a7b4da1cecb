#pragma once
// The reading of the day's waybills (read_day, read_day2): the unit's loads of a day
// from the shipment database into the work table SUPPAN, the mortar part of a load as
// a row of its own, and a 2-tonne production-test batch before the first truck.
// Unit 1 reads the products whose mixture kind lacks 상온 (an empty kind included),
// unit 2 those whose kind holds it.
#include "context/AppContext.h"

#include <QDate>
#include <QString>

namespace tables { class Cursor; }

namespace process {

inline const QString kTestBatchCode = QStringLiteral("0013");
inline const QString kTestBatchText = QStringLiteral("생산시험용 2톤");

// The reading screen's opening: SUPPAN reopened exclusively under its alias, in time
// order, emptied. Returns it.
tables::Cursor& openReading(AppContext& ctx);
// Order 1 (TIME + BHAP + BCODE) or 2 (BHAP + BCODE + TIME).
void setReadingOrder(AppContext& ctx, int order);

struct ReadResult {
    bool read = false;  // waybills were found and written
    Decimal total;      // tonnes read, mortar parts and the test batch included
    int rows = 0;
};
// "자료 읽어오기": ddate and start_date become `day`, SUPPAN holds that day's loads. A
// failed query shows the driver's lines titled "자료 확인" and leaves SUPPAN empty; so
// does a day without waybills, with the no-data message.
ReadResult readDay(AppContext& ctx, const QDate& day);
// "자료추가" answered Yes: an empty row with TIME "9999", current.
void addReadingRow(AppContext& ctx);

// The test batch's HHMM for the first truck's time text; empty when the truck comes at
// 00:13 or earlier or has no time (no test batch then). Draws one r when it gives a time.
QString testBatchTime(AppContext& ctx, const QString& firstTime);

}  // namespace process

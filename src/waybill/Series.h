#pragma once
// The generated waybill series of one plan: the parameter record (autosong, area 99),
// the generated list (autosong1, area 98, held exclusive), the generation with its
// random loads, temperatures and time steps, the range print through song3_prt and
// the store into songjang in place of the plan's waybills of that date.
#include "context/AppContext.h"
#include "common/Decimal.h"

#include <QString>

#include <memory>

namespace tables { class Cursor; class MemoryCursor; }

namespace waybill {

inline constexpr int kSeriesParamsArea = 99;
inline constexpr int kSeriesListArea = 98;
inline const QString kSeriesParamsAlias = QStringLiteral("autosong");
inline const QString kSeriesListAlias = QStringLiteral("autosong1");
inline const QString kSeriesParamsTable = QStringLiteral("SODBF\\AUTOSONG");
inline const QString kSeriesListTable = QStringLiteral("SODBF\\AUTOSONG1");

inline const QString kSeriesNoLoad = QStringLiteral("톤 수를 입력하세요!");
inline const QString kSeriesStored = QStringLiteral("송장데이타 저장완료");
inline const QString kSeriesStoreTitle = QStringLiteral("송장자료저장");
inline const QString kSeriesBadRange = QStringLiteral("입력을 다시해주십시요.");
inline const QString kSeriesRangeTitle = QStringLiteral("아니오 예");

// Opens the parameter record in area 99 on its first record, with the working date,
// and the list exclusive in area 98, emptied. A missing table is made from its
// definition. A table the engine refuses, one held elsewhere or one lacking a field
// gets a stop box; both areas are then closed, nothing is written, and false.
bool openSeries(AppContext& ctx);
void closeSeries(AppContext& ctx);
tables::Cursor* seriesParams(AppContext& ctx);
tables::Cursor* seriesList(AppContext& ctx);

// The vehicle list song_car: number, driver and tare of every car with carno 1, in
// car-number order. A failed read gets a stop box and an empty list.
std::unique_ptr<tables::MemoryCursor> seriesVehicles(AppContext& ctx);

// HHMM moved on by `minutes`; the hours do not wrap at 24.
QString seriesTimeAfter(const QString& hhmm, int minutes);

// 자료생성: the list made afresh from the parameter record and the vehicles, taken in
// turn from the first. A per-truck load of 0 or less is refused with a box and
// leaves the list as it was (false).
bool generateSeries(AppContext& ctx, tables::Cursor& vehicles);

struct SeriesSums {
    Decimal total;
    int count = 0;
};
SeriesSums seriesSums(tables::Cursor& list);

// 인쇄: rows `from` to `to` of the list, after the range check and the question.
// The number of rows sent to print.
int printSeriesRange(AppContext& ctx, int from, int to);

enum class SeriesStore { Stored, Declined, Failed };
// 송장자료저장: the list replaces the plan's waybills of the list's date, kind, entity
// and plant, numbered above the day's highest number of that kind, and the plan's
// totals are recomputed, all in one transaction. Asks first when waybills would be
// replaced.
SeriesStore storeSeries(AppContext& ctx);

// The plan pick ("..."): fills the record from the chosen plan of the working date.
void pickSeriesPlan(AppContext& ctx);
// Enter in 거래처명, 현장명, 규격코드 (byCode) and 규격명: the lookups on the record's text.
void findSeriesClient(AppContext& ctx);
void findSeriesSite(AppContext& ctx);
void findSeriesProduct(AppContext& ctx, bool byCode);
// The kind, entity and plant of the station, for a plan number typed by hand.
void resetSeriesOwner(AppContext& ctx);

}  // namespace waybill

#pragma once
// The address search zipcode: finds rows of the local postcode table MADBF\zipcode
// by road name or postcode and makes the lot-number and road-name addresses that
// the screen (screens/AddressSearchScreen.h) writes back.
#include "context/AppContext.h"

#include <QList>
#include <QString>

namespace masterdata {

struct ZipRow {
    QString 우편번호, 시도, 시군구, 읍면동, 리, 길명, 건물명;
};

// Rows whose road name contains the text (none for an empty text), in province,
// city, town, road, building and village order. Also left in the cursor zip_disp.
// Throws tables::Error when the table cannot be read.
QList<ZipRow> searchByRoad(AppContext& ctx, const QString& text);
// Rows whose postcode contains the text, in postcode, province, city, road,
// building, town and village order.
QList<ZipRow> searchByPostcode(AppContext& ctx, const QString& text);

// 시도 시군구 읍면동 리, each trimmed and joined by one blank, an empty part included.
QString lotAddress(const ZipRow& r);
// 시도 시군구 읍면동 길명 건물명 joined as above, then " (읍면동)" when the town's name holds 동.
QString roadAddress(const ZipRow& r);

}  // namespace masterdata

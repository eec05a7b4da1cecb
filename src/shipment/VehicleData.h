#pragma once
// The console's vehicle pages: the list of every vehicle (disp_car) and the
// registration, edit and deletion of a vehicle with its driver.
#include "context/AppContext.h"

#include <QString>

namespace shipment {

inline const QString kCarList = QStringLiteral("disp_car");
inline const QString kCarDuplicate = QStringLiteral("이미 등록된 코드이거나 차량번호가 공란 입니다!");
// Sort choices of Combo1 and their columns.
inline const QString kSortByCode = QStringLiteral("차 량 번호로 정렬");
inline const QString kSortByName = QStringLiteral("기사이름으로정렬");
QString sortColumn(const QString& choice);

// The six registration boxes as typed.
struct CarBoxes {
    QString code, name, tare, rem, phone, belong;
};

// 차량데이타: every car row ordered by `orderKey` ('cno' or 'name') into disp_car.
int 차량데이타(AppContext& ctx, const QString& orderKey);

enum class CarResult { Refused, Declined, Done, Failed };

// "등록": refused when the code box is empty or a stored code has the same
// numeric value; then the list is re-read in code order.
CarResult registerCar(AppContext& ctx, const CarBoxes& boxes);
// "수정": the one row of the code in the box and `loadedName`, the driver as the
// boxes were loaded; the code is never rewritten.
CarResult editCar(AppContext& ctx, const CarBoxes& boxes, const QString& loadedName);
// "삭제": the row of the code and driver name in the boxes. Afterwards the list
// stands on the first row of the code above the deleted one (or of its own code).
CarResult deleteCarRow(AppContext& ctx, const CarBoxes& boxes);

// The boxes of the vehicle at the list's current row.
CarBoxes boxesOf(const AppContext& ctx);

}  // namespace shipment

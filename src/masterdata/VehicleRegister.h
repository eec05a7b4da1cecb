#pragma once
// Vehicles with their drivers (car of the shipment database): the store steps that
// the vehicle registers share. The register FORMS\car ("차량 및 담당자관리") is
// screens/VehicleStaffRegister.h.
#include "context/AppContext.h"
#include "common/Decimal.h"
#include "masterdata/StaffRegister.h"

#include <QString>
#include <QVariantMap>

namespace masterdata {

// All rows of car ordered by `orderKey` (a column from a fixed list; anything else
// orders by cno) into the cursor `alias`. 1 or negative.
int readCars(AppContext& ctx, const QString& alias, const QString& orderKey);
// Inserts a car row from column values (fixed column names of the caller) unless a row
// of a cno of the same numeric value (sameCarNumber) and that name is already on the server. `cno` and `name` must be
// among the values. One transaction.
StoreResult insertCar(AppContext& ctx, const QVariantMap& columns);
// Sets columns of the rows stored under exactly (cno, name); NothingFound when the
// server holds no such row. One transaction. Both write Refused, after the message,
// when a code or driver name is wider than its column.
StoreResult updateCar(AppContext& ctx, const QString& storedCno, const QString& storedName, const QVariantMap& columns);
// Deletes the rows stored under exactly (cno, name).
StoreResult deleteCar(AppContext& ctx, const QString& storedCno, const QString& storedName);

struct CarEntry;
// The edit of the register "차량 및 담당자관리": the rows of the entry's code (blanks
// around it not counting) and driver name take its values; NothingFound when no row
// holds that pair.
StoreResult editCarPair(AppContext& ctx, const CarEntry& e);
// One cell of the vehicle dialog's list, in the row stored under (keyCno, keyName):
// the car number and driver name in their stored forms. *stored receives what was
// written. Only cno, name, bincar and cellphone are written.
StoreResult storeCarCell(AppContext& ctx, const QString& keyCno, const QString& keyName, const QString& column,
                         const QString& typed, QVariant* stored = nullptr);

// The vehicle values of the register's boxes, in the form they are stored.
struct CarEntry {
    QString cno;        // carNumber()
    QString name;       // driverName()
    Decimal bincar;
    QString rem;
    QString cellphone;
    QString belong;
    QString problem;    // the message when the tare or the capacity is no number the column holds
    QVariantMap columns() const;
};
// The entry's row, refused with its problem first.
StoreResult insertCar(AppContext& ctx, const CarEntry& e);
CarEntry carEntry(const QString& code, const QString& name, const QString& tare, const QString& rem,
                  const QString& phone, const QString& belong);

}  // namespace masterdata

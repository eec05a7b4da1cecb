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
// of the same cno (blanks around it not counting) and name is already on the server. `cno` and `name` must be
// among the values. One transaction.
StoreResult insertCar(AppContext& ctx, const QVariantMap& columns);
// Sets columns of the rows stored under exactly (cno, name); NothingFound when the
// server holds no such row. One transaction.
StoreResult updateCar(AppContext& ctx, const QString& storedCno, const QString& storedName, const QVariantMap& columns);
// Deletes the rows stored under exactly (cno, name).
StoreResult deleteCar(AppContext& ctx, const QString& storedCno, const QString& storedName);

// The vehicle values of the register's boxes, in the form they are stored.
struct CarEntry {
    QString cno;        // carNumber()
    QString name;       // driverName()
    Decimal bincar;
    QString rem;
    QString cellphone;
    QString belong;
    QVariantMap columns() const;
};
CarEntry carEntry(const QString& code, const QString& name, const QString& tare, const QString& rem,
                  const QString& phone, const QString& belong);

}  // namespace masterdata

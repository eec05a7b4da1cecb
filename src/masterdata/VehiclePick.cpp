/*
 * Formats a picked vehicle and finds a vehicle in work area 5 by the last digits of its number.
 */
#include "masterdata/VehiclePick.h"

#include "platform/tables/DataSession.h"

namespace masterdata {

// "57" becomes two blanks and 57; a number longer than four characters keeps its first four.
QString vehicleResult(const QString& carNumber, const QString& driver)
{
    return carNumber.trimmed().rightJustified(4, u' ', true) + u' ' + driver.trimmed();
}

void positionVehicle(AppContext& ctx, const QString& digits)
{
    tables::Cursor* cars = ctx.data().area(5);
    if (!cars) return;
    const QString d = digits.trimmed();
    // Blank digits or no match lead to the first row.
    if (d.isEmpty() || !cars->locate([&](const tables::Cursor& c) { return c.trimmed(u"cno").endsWith(d); })) cars->goTop();
}

}  // namespace masterdata

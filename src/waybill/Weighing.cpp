/*
 * Turns gross and tare into a net weight, and two temperature limits into a random temperature.
 */
#include "waybill/Weighing.h"

#include <cmath>

namespace waybill {

Decimal netWeight(const Decimal& gross, const Decimal& tare)
{
    const Decimal net = gross - tare;
    return net < Decimal() ? Decimal() : net;
}

int drawnTemperature(RandomSource& random, const Decimal& minondo, const Decimal& maxondo)
{
    const int r = random.between(0, 9);
    const double f = random.next01();
    const double low = minondo.toDouble();
    const double half = (maxondo.toDouble() - low) / 2;
    // With limits 10 and 20 and f = 0.5, r = 3 gives 17.5, returned as 18.
    const bool upper = r % 3 == 0;  // 0, 3, 6, 9
    return int(std::lround(low + half * (upper ? 1 + f : 1 - f)));
}

}  // namespace waybill

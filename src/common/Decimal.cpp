/*
 * Does exact decimal arithmetic on a 64-bit count of units and a number of decimal places. Sums,
 * differences and comparisons first bring both operands to the larger number of places; products
 * and quotients work on the raw units. Intermediate values are held in 128 bits and narrowed by
 * fit, which throws when the result does not fit 64 bits. Text and floating-point input enter
 * through parse, which reports failure through its flag rather than by throwing.
 */
#include "common/Decimal.h"

#include <QLocale>

#include <cmath>
#include <cstdint>

namespace {
// 10^18 is the largest power of ten a signed 64-bit integer holds, which is what bounds the scale
// at 18.
constexpr std::int64_t kPow10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                                   100000000LL, 1000000000LL, 10000000000LL, 100000000000LL,
                                   1000000000000LL, 10000000000000LL, 100000000000000LL,
                                   1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
                                   1000000000000000000LL};
constexpr int kMaxScale = Decimal::kMaxScale;

std::int64_t pow10(int n)
{
    if (n < 0 || n > kMaxScale) throw DecimalOverflow();
    return kPow10[n];
}

void checkScale(int scale)
{
    if (scale < 0 || scale > kMaxScale) throw DecimalOverflow();
}

// The value as units, or DecimalOverflow when the 64-bit integer cannot hold it.
std::int64_t fit(__int128 v)
{
    if (v > INT64_MAX || v < INT64_MIN) throw DecimalOverflow();
    return std::int64_t(v);
}

// Gives both values the larger scale: 1.5 and 0.25 become 150 and 25 at scale 2. A 64-bit value
// times at most 10^18 stays within 128 bits.
void align(const Decimal& a, const Decimal& b, __int128& ua, __int128& ub, int& scale)
{
    scale = std::max(a.scale(), b.scale());
    ua = __int128(a.units()) * pow10(scale - a.scale());
    ub = __int128(b.units()) * pow10(scale - b.scale());
}
}  // namespace

Decimal Decimal::fromDouble(double v, int scale)
{
    if (!std::isfinite(v)) return Decimal(0, scale);
    // The limit of 9.2e18 lies just below 2^63, which keeps the llround at the end within the
    // 64-bit range.
    double scaled = v * double(pow10(scale));
    // Beyond the range of the scaled integer there is no exact value to give.
    if (std::fabs(scaled) >= 9.2e18) return Decimal(0, scale);
    // Round the shortest decimal that reads back as v (1.005, not the 1.00499... stored),
    // so halves round as written.
    bool ok = false;
    const Decimal shortest = parse(QString::number(v, 'f', QLocale::FloatingPointShortest), &ok);
    if (ok) return shortest.rounded(scale);
    // Used only when parse refuses the digits; the rounding then works on the binary value.
    return Decimal(std::int64_t(std::llround(scaled)), scale);
}

// Gathers all digits into one integer and counts those after the point: "-12.345" becomes -12345
// units at scale 3.
Decimal Decimal::parse(QStringView text, bool* ok)
{
    QStringView t = text.trimmed();
    if (ok) *ok = true;
    if (t.isEmpty()) return Decimal();
    bool neg = false;
    qsizetype i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        neg = t[0] == u'-';
        ++i;
    }
    std::int64_t units = 0;
    int scale = 0;
    bool point = false, digits = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        // isDigit also accepts digits of other scripts; the comparison with '9' limits input to
        // ASCII, which the subtraction of '0' relies on.
        if (!c.isDigit() || c.unicode() > '9') {
            if (ok) *ok = false;
            return Decimal();
        }
        digits = true;
        if (point) {
            // Digits after the 17th decimal place are dropped without rounding, though they must
            // still be valid digits.
            if (scale >= kMaxScale - 1) continue;
            ++scale;
        }
        // More digits than an exact decimal holds: refused, not wrapped.
        if (units > (INT64_MAX - 9) / 10) {
            if (ok) *ok = false;
            return Decimal();
        }
        units = units * 10 + (c.unicode() - '0');
    }
    // A lone sign or point is junk, unlike blank text, which is a valid 0.
    if (!digits && ok) *ok = false;
    return Decimal(neg ? -units : units, scale);
}

// Measures the longest prefix that looks like a number and parses just that: "12.5.3" gives 12.5.
// Text with no leading number, or with too many digits, gives 0.
Decimal Decimal::leading(QStringView text)
{
    QStringView t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
    bool point = false;
    while (end < t.size() && ((t[end] >= u'0' && t[end] <= u'9') || (t[end] == u'.' && !point))) {
        if (t[end] == u'.') point = true;
        ++end;
    }
    bool ok = false;
    Decimal d = parse(t.left(end), &ok);
    return ok ? d : Decimal();
}

Decimal Decimal::rounded(int scale) const
{
    checkScale(scale);
    // Adding places is exact, but it throws if the larger unit count no longer fits.
    if (scale >= scale_) return Decimal(fit(__int128(units_) * pow10(scale - scale_)), scale);
    std::int64_t div = pow10(scale_ - scale);
    std::int64_t q = units_ / div, r = units_ % div;
    // Division truncates toward zero, so a remainder of half or more moves the quotient one step
    // outward: -1.25 to one place has q -12 and r -5 and becomes -1.3. The sign comes from units_
    // because q may be 0, as for -0.5.
    if (2 * __int128(r < 0 ? -r : r) >= div) q += units_ < 0 ? -1 : 1;
    return Decimal(q, scale);
}

double Decimal::toDouble() const { return double(units_) / double(pow10(scale_)); }

std::int64_t Decimal::toInt() const { return units_ / pow10(scale_); }

QString Decimal::toString(int places) const
{
    Decimal d = places < 0 ? *this : rounded(places);
    const bool neg = d.units_ < 0;
    // Magnitude as unsigned, so that the lowest value has one too.
    const std::uint64_t u = neg ? 0 - std::uint64_t(d.units_) : std::uint64_t(d.units_);
    QString digits = QString::number(u);
    if (d.scale_ > 0) {
        // Pads with zeros until a digit stands before the point: 5 units at scale 2 become "005"
        // and then "0.05".
        if (digits.size() <= d.scale_) digits.prepend(QString(d.scale_ - digits.size() + 1, u'0'));
        digits.insert(digits.size() - d.scale_, u'.');
    }
    if (neg && u != 0) digits.prepend(u'-');
    return digits;
}

// Negated in 128 bits because the lowest 64-bit value has no positive counterpart; fit then throws
// for it.
Decimal Decimal::operator-() const { return Decimal(fit(-__int128(units_)), scale_); }

Decimal Decimal::operator+(const Decimal& o) const
{
    __int128 a, b;
    int s;
    align(*this, o, a, b, s);
    return Decimal(fit(a + b), s);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    __int128 a, b;
    int s;
    align(*this, o, a, b, s);
    return Decimal(fit(a - b), s);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    int s = scale_ + o.scale_;
    __int128 p = (__int128)units_ * o.units_;
    // Places beyond 18 are cut off, not rounded: scales 10 and 10 make 20, so two digits go. The
    // range check comes afterwards, so a product that is too large only before this cut still
    // succeeds.
    while (s > kMaxScale) {
        p /= 10;
        --s;
    }
    return Decimal(fit(p), s);
}

Decimal Decimal::dividedBy(const Decimal& o, int scale) const
{
    checkScale(scale);
    if (o.units_ == 0) return Decimal(0, scale);
    // (a / 10^sa) / (b / 10^sb) at `scale` places: a * 10^(sb + scale - sa) / b, rounded.
    const int e = o.scale_ + scale - scale_;
    // For 1 / 8 at two places, e is 2 and 100 / 8 gives 12 with remainder 4, exactly half, so the
    // result is 0.13.
    __int128 num = units_, den = o.units_;
    // e can reach 36, more than 128 bits can absorb for a large numerator, so each multiplication
    // is checked.
    if (e >= 0) {
        for (int i = 0; i < e; ++i)
            if (__builtin_mul_overflow(num, __int128(10), &num)) throw DecimalOverflow();
    } else {
        // With more places than needed the divisor grows instead of the numerator shrinking, so no
        // digit is lost before rounding.
        den *= pow10(-e);
    }
    __int128 q = num / den, r = num % den;
    const __int128 ar = r < 0 ? -r : r, ad = den < 0 ? -den : den;
    // The direction comes from the operands' signs, since a quotient of 0 carries none.
    if (2 * ar >= ad) q += (num < 0) != (den < 0) ? -1 : 1;
    return Decimal(fit(q), scale);
}

// Compares by value, not by representation: 1.5 and 1.50 both become 150 and are equal.
std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    // Widened so that scaling a large value up to the other's places cannot overflow.
    const int s = std::max(scale_, o.scale_);
    const __int128 a = __int128(units_) * pow10(s - scale_);
    const __int128 b = __int128(o.units_) * pow10(s - o.scale_);
    return a <=> b;
}

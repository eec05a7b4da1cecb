#include "common/Decimal.h"

#include <QLocale>

#include <cmath>
#include <cstdint>

namespace {
constexpr std::int64_t kPow10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                                   100000000LL, 1000000000LL, 10000000000LL, 100000000000LL,
                                   1000000000000LL, 10000000000000LL, 100000000000000LL,
                                   1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
                                   1000000000000000000LL};
constexpr int kMaxScale = 18;

std::int64_t pow10(int n) { return kPow10[n < 0 ? 0 : (n > kMaxScale ? kMaxScale : n)]; }

void align(const Decimal& a, const Decimal& b, std::int64_t& ua, std::int64_t& ub, int& scale)
{
    scale = std::max(a.scale(), b.scale());
    ua = a.units() * pow10(scale - a.scale());
    ub = b.units() * pow10(scale - b.scale());
}
}  // namespace

Decimal Decimal::fromDouble(double v, int scale)
{
    if (!std::isfinite(v)) return Decimal(0, scale);
    double scaled = v * double(pow10(scale));
    // Beyond the range of the scaled integer there is no exact value to give.
    if (std::fabs(scaled) >= 9.2e18) return Decimal(0, scale);
    // Round the shortest decimal that reads back as v (1.005, not the 1.00499... stored),
    // so halves round as written.
    bool ok = false;
    const Decimal shortest = parse(QString::number(v, 'f', QLocale::FloatingPointShortest), &ok);
    if (ok) return shortest.rounded(scale);
    return Decimal(std::int64_t(std::llround(scaled)), scale);
}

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
        if (!c.isDigit() || c.unicode() > '9') {
            if (ok) *ok = false;
            return Decimal();
        }
        digits = true;
        if (point) {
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
    if (!digits && ok) *ok = false;
    return Decimal(neg ? -units : units, scale);
}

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
    if (scale >= scale_) return Decimal(units_ * pow10(scale - scale_), scale);
    std::int64_t div = pow10(scale_ - scale);
    std::int64_t q = units_ / div, r = units_ % div;
    if (2 * (r < 0 ? -r : r) >= div) q += units_ < 0 ? -1 : 1;
    return Decimal(q, scale);
}

double Decimal::toDouble() const { return double(units_) / double(pow10(scale_)); }

std::int64_t Decimal::toInt() const { return units_ / pow10(scale_); }

QString Decimal::toString(int places) const
{
    Decimal d = places < 0 ? *this : rounded(places);
    std::int64_t u = d.units_;
    bool neg = u < 0;
    if (neg) u = -u;
    QString digits = QString::number(u);
    if (d.scale_ > 0) {
        if (digits.size() <= d.scale_) digits.prepend(QString(d.scale_ - digits.size() + 1, u'0'));
        digits.insert(digits.size() - d.scale_, u'.');
    }
    if (neg && u != 0) digits.prepend(u'-');
    return digits;
}

Decimal Decimal::operator+(const Decimal& o) const
{
    std::int64_t a, b;
    int s;
    align(*this, o, a, b, s);
    return Decimal(a + b, s);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    std::int64_t a, b;
    int s;
    align(*this, o, a, b, s);
    return Decimal(a - b, s);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    int s = scale_ + o.scale_;
    __int128 p = (__int128)units_ * o.units_;
    while (s > kMaxScale) {
        p /= 10;
        --s;
    }
    return Decimal(std::int64_t(p), s);
}

Decimal Decimal::dividedBy(const Decimal& o, int scale) const
{
    if (o.units_ == 0) return Decimal(0, scale);
    // (a / 10^sa) / (b / 10^sb) = a * 10^(sb - sa) / b ; want units at `scale` (+1 for rounding)
    __int128 num = (__int128)units_ * pow10(o.scale_) * pow10(scale + 1);
    __int128 den = (__int128)o.units_ * pow10(scale_);
    __int128 q = num / den;  // one extra place
    __int128 r = q % 10;
    q /= 10;
    if (r >= 5) ++q;
    else if (r <= -5) --q;
    return Decimal(std::int64_t(q), scale);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    // Widened so that scaling a large value up to the other's places cannot overflow.
    const int s = std::max(scale_, o.scale_);
    const __int128 a = __int128(units_) * pow10(s - scale_);
    const __int128 b = __int128(o.units_) * pow10(s - o.scale_);
    return a <=> b;
}

#pragma once
// Exact decimal with a fixed number of places (tonnes, m3, prices).
// Kept as a scaled 64-bit integer with 0 to 18 places; never accumulate floating point in
// totals. No operation wraps: a result the integer cannot hold, or places outside 0 to 18,
// throws DecimalOverflow.
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <stdexcept>

class DecimalOverflow : public std::overflow_error {
public:
    DecimalOverflow() : std::overflow_error("decimal out of range") {}
};

class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t units, int scale) : units_(units), scale_(scale)
    {
        if (scale < 0 || scale > kMaxScale) throw DecimalOverflow();
    }
    static Decimal fromInt(std::int64_t v) { return Decimal(v, 0); }
    // Rounds half away from zero to `scale` places; a value out of range gives 0.
    static Decimal fromDouble(double v, int scale);
    // Parses "-12.345", " 12 ", "+3", ".5"; blank text is 0. Sets *ok to false on junk
    // and on more digits than fit (about 18), giving 0.
    static Decimal parse(QStringView text, bool* ok = nullptr);
    // Classic rule: the number taken from the leading digits of a text ("12ab" is 12).
    static Decimal leading(QStringView text);

    std::int64_t units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }

    // Half away from zero.
    Decimal rounded(int scale) const;
    Decimal withScale(int scale) const { return rounded(scale); }
    double toDouble() const;
    std::int64_t toInt() const;  // truncated toward zero
    // Fixed places; -1 keeps this value's own scale.
    QString toString(int places = -1) const;

    Decimal operator-() const;
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    // Exact product (scales add).
    Decimal operator*(const Decimal& o) const;
    // Quotient rounded to `scale` places; divisor zero gives 0.
    Decimal dividedBy(const Decimal& o, int scale) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

private:
    std::int64_t units_ = 0;
    int scale_ = 0;
};

Q_DECLARE_METATYPE(Decimal)

#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <cmath>
#include <compare>
#include <cstddef>
#include <iterator>
#include <optional>

namespace db {

// An exact fixed-point number: a signed integer of up to 38 digits and a
// scale of 0..18 decimals, enough for NUMERIC(38,18). Money is summed with
// it. Results that do not fit throw DbError instead of wrapping.
class Decimal
{
public:
    static constexpr int kMaxScale = 18;
    static constexpr int kMaxDigits = 38;

    Decimal() = default;
    // units × 10^-scale: Decimal(123456, 2) is 1234.56. Inline: every
    // decimal read from a row is made here.
    Decimal(qint64 units, int scale)
        : m_lo(static_cast<quint64>(units)), m_hi(units < 0 ? -1 : 0), m_scale(scale)
    {
        if (scale < 0 || scale > kMaxScale) [[unlikely]]
            badScale(scale);
    }
    static Decimal fromInteger(qint64 value) { return Decimal(value, 0); }
    // The double rounded half away from zero to the scale (its shortest exact
    // reading first, so 2.675 becomes 2.68). DbError for NaN, infinity or
    // a value out of range.
    static Decimal fromDouble(double value, int scale);

    // "-1234.56", "1234,56", "+.5", "1e3"; spaces around are ignored. More
    // than 18 decimals are rounded half away from zero. Empty when the text is
    // not a number; DbError when it is one too large.
    static std::optional<Decimal> parse(QStringView text);
    static std::optional<Decimal> parse(const char* text, std::size_t length);

    int scale() const { return m_scale; }
    int signum() const;
    bool isZero() const { return signum() == 0; }
    bool isNegative() const { return signum() < 0; }
    // Digits before the decimal point (0 for |x| < 1).
    int integerDigits() const;

    // Rounded half away from zero to the scale; a larger scale pads zeros.
    Decimal rounded(int scale) const;
    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    // Keeps the sum of the scales, rounded to 18 decimals when larger.
    Decimal operator*(const Decimal& other) const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    // The quotient rounded half away from zero to the scale; DbError when
    // dividing by zero.
    Decimal divided(const Decimal& divisor, int scale) const;

    // By value: 1.5 equals 1.50.
    bool operator==(const Decimal& other) const { return compare(other) == 0; }
    std::strong_ordering operator<=>(const Decimal& other) const { return compare(other) <=> 0; }

    // "1234.56": '.' and exactly scale() decimals.
    QString toString() const;
    // toString() as ASCII into out (kMaxChars at least); its length.
    static constexpr int kMaxChars = 48;
    int toChars(char* out) const;
    // Brazilian form: "1.234,56", or "1234,56" without grouping.
    QString toBrazilian(bool grouping = true) const
    {
        return format(QLatin1Char(','), grouping ? QLatin1Char('.') : QChar());
    }
    // With the given decimal point and group separator (none when null).
    QString format(QChar decimalPoint, QChar groupSeparator = {}) const;
    double toDouble() const;
    // The integer part when it fits in 64 bits and no decimals are lost.
    std::optional<qint64> toInt64() const;
    // Equal for equal values whatever the scale.
    std::size_t hash() const;
    // The units of a double at the scale when it is one read back (scaled,
    // next to an integer well inside 64 bits): what fromDouble gives then,
    // without a Decimal. Empty otherwise, also for NaN and infinity.
    // Inline: every NUMERIC value SQLite keeps as a REAL is read through it.
    static std::optional<qint64> unitsOfDouble(double value, int scale)
    {
        // Most doubles are a decimal of at most `scale` places read back:
        // scaled, they sit next to an integer, far from a rounding half.
        static constexpr double kScales[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                             1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                             1e14, 1e15, 1e16, 1e17, 1e18};
        static_assert(std::size(kScales) == kMaxScale + 1);
        if (scale < 0 || scale > kMaxScale)
            return std::nullopt;
        const double scaled = value * kScales[scale];
        // Also false for NaN and infinity.
        if (!(std::fabs(scaled) < 1e14))
            return std::nullopt;
        // Rounded half away from zero: exact in this range, and cheaper than
        // a call to round().
        const auto whole = static_cast<qint64>(scaled + (scaled < 0 ? -0.5 : 0.5));
        if (std::fabs(scaled - static_cast<double>(whole)) < 1e-9 + std::fabs(scaled) * 1e-15)
            return whole;
        return std::nullopt;
    }
    // The units (the value times 10^scale) when they fit in 64 bits.
    std::optional<qint64> units64() const
    {
        const auto lo = static_cast<qint64>(m_lo);
        if (m_hi != (lo < 0 ? -1 : 0))
            return std::nullopt;
        return lo;
    }

private:
    int compare(const Decimal& other) const;
    [[noreturn]] static void badScale(int scale);

    // The units as two halves of a 128-bit integer, so that the value stays
    // eight-byte aligned and fits inside a QVariant without an allocation.
    quint64 m_lo = 0;
    qint64 m_hi = 0;
    int m_scale = 0;

    friend struct DecimalAccess;
};

} // namespace db

Q_DECLARE_TYPEINFO(db::Decimal, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(db::Decimal)

/*
 * Turns text and doubles into a 128-bit count of units plus a scale, does the arithmetic and
 * comparison on those integers, and writes them back as digits. DecimalAccess is the bridge:
 * units() joins the two stored halves of a value, and make() range-checks a result and splits it
 * again. Decimals are dropped through divRound in rounding, multiplication and division, so these
 * share one rule for halves. Values that fit in 64 bits take shorter paths when digits are counted
 * or written. Text that is not a number gives an empty optional, while a bad scale or a division
 * by zero throws DbError.
 */
#include "platform/db/decimal.h"

#include "platform/db/dberror.h"

#include <QHashFunctions>
#include <QVariant>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace db {

__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

namespace {

constexpr i128 pow10Slow(int n)
{
    i128 v = 1;
    for (int i = 0; i < n; ++i)
        v *= 10;
    return v;
}

// Powers of ten are asked for on every conversion: read them from a table.
constexpr auto kPow10 = [] {
    // One entry more than kMaxDigits, because 10^0 and 10^38 are both needed; 10^38 still fits in
    // a signed 128-bit integer. Being constexpr, the table is ready before any static initializer
    // runs.
    std::array<i128, Decimal::kMaxDigits + 1> t{};
    for (int i = 0; i <= Decimal::kMaxDigits; ++i)
        t[static_cast<std::size_t>(i)] = pow10Slow(i);
    return t;
}();

constexpr i128 pow10(int n)
{
    return n >= 0 && n <= Decimal::kMaxDigits ? kPow10[static_cast<std::size_t>(n)] : pow10Slow(n);
}

constexpr i128 kLimit = pow10(Decimal::kMaxDigits); // exclusive bound of |units|

[[noreturn]] void overflow()
{
    throw DbError(DbError::Kind::Other, QString(),
                  QStringLiteral("Valor numérico fora do limite (mais de %1 dígitos).")
                      .arg(Decimal::kMaxDigits));
}

i128 checked(i128 v)
{
    // The bound is the same on both sides, so negating an accepted value cannot leave the range.
    if (v >= kLimit || v <= -kLimit)
        overflow();
    return v;
}

i128 mul(i128 a, i128 b)
{
    i128 r;
    // The builtin catches a product beyond 128 bits, which checked() could not recognise once it
    // had wrapped; checked() then applies the narrower limit of 38 digits.
    if (__builtin_mul_overflow(a, b, &r))
        overflow();
    return checked(r);
}

// a / b rounded half away from zero.
i128 divRound(i128 a, i128 b)
{
    // C++ division truncates toward zero, so q only ever has to move away from zero. For -25 / 10,
    // q is -2 and the remainder -5, and the result becomes -3. b must not be zero.
    i128 q = a / b;
    const i128 r = a % b;
    const u128 ar = r < 0 ? static_cast<u128>(-r) : static_cast<u128>(r);
    const u128 ab = b < 0 ? static_cast<u128>(-b) : static_cast<u128>(b);
    // The same test as 2 * ar >= ab, written so that doubling the remainder cannot overflow. The
    // direction comes from the signs of a and b, since q may be 0 and carry none: -5 / 10 gives
    // -1.
    if (ar >= ab - ar)
        q += ((a < 0) != (b < 0)) ? -1 : 1;
    return q;
}

void checkScale(int scale)
{
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw DbError(
            DbError::Kind::Other, QString(),
            QStringLiteral("Escala decimal %1 fora de 0..%2.").arg(scale).arg(Decimal::kMaxScale));
}

// Digits parsed over any character type.
template <typename Char>
std::optional<Decimal> parseDigits(const Char* s, std::size_t n, Decimal (*make)(i128, int))
{
    // The units are gathered as a magnitude and the sign is applied only at the end. The make
    // function is passed in because DecimalAccess, which reaches the private fields, is defined
    // further down.
    std::size_t i = 0;
    auto ch = [&](std::size_t k) { return static_cast<char32_t>(s[k]); };
    while (i < n && (ch(i) == U' ' || ch(i) == U'\t'))
        ++i;
    while (n > i && (ch(n - 1) == U' ' || ch(n - 1) == U'\t'))
        --n;
    bool negative = false;
    if (i < n && (ch(i) == U'-' || ch(i) == U'+')) {
        negative = ch(i) == U'-';
        ++i;
    }
    i128 units = 0;
    int scale = 0;
    int digits = 0;
    bool seenPoint = false;
    int roundDigit = -1; // the first digit dropped beyond the largest scale
    int exponent = 0;
    for (; i < n; ++i) {
        const char32_t c = ch(i);
        if (c >= U'0' && c <= U'9') {
            ++digits;
            if (seenPoint && scale == Decimal::kMaxScale) {
                // Only the first dropped digit is kept, which is enough to round half away from
                // zero. The loop goes on so that a wrong character later in the text is still
                // refused.
                if (roundDigit < 0)
                    roundDigit = static_cast<int>(c - U'0');
                continue;
            }
            units = units * 10 + static_cast<int>(c - U'0');
            if (units >= kLimit)
                overflow();
            if (seenPoint)
                ++scale;
        } else if ((c == U'.' || c == U',') && !seenPoint) {
            // A second point or comma falls through to the refusal below, so grouped text such as
            // "1.234,56" is not a number here, and "1.234" means one and a fraction.
            seenPoint = true;
        } else if ((c == U'e' || c == U'E') && digits > 0) {
            ++i;
            bool expNegative = false;
            if (i < n && (ch(i) == U'-' || ch(i) == U'+')) {
                expNegative = ch(i) == U'-';
                ++i;
            }
            if (i >= n)
                return std::nullopt;
            for (; i < n; ++i) {
                // The test comes before the multiplication, so the exponent stays at 10009 or less
                // and cannot overflow an int.
                if (ch(i) < U'0' || ch(i) > U'9' || exponent > 1000)
                    return std::nullopt;
                exponent = exponent * 10 + static_cast<int>(ch(i) - U'0');
            }
            if (expNegative)
                exponent = -exponent;
            break;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (roundDigit >= 5)
        units = checked(units + 1);
    // An exponent moves the point: first into the scale, then the units.
    scale -= exponent;
    // "1e3" arrives with units 1 and scale -3 and becomes 1000 at scale 0; "1.5e-2" has units 15
    // and scale 3, needing no change.
    if (scale < 0) {
        units = mul(units, pow10(std::min(-scale, 40)));
        scale = 0;
    } else if (scale > Decimal::kMaxScale) {
        // Only a negative exponent leads here. "1e-20" has scale 20, so two places are dropped and
        // 1 / 100 rounds to 0. Past 38 dropped places any units are below half of one, so the
        // result is 0 without asking for a power outside the table.
        const int drop = scale - Decimal::kMaxScale;
        units = drop > 38 ? 0 : divRound(units, pow10(drop));
        scale = Decimal::kMaxScale;
    }
    return make(negative ? -units : units, scale);
}

} // namespace

// Reaches the private units from the helpers above.
struct DecimalAccess
{
    static i128 units(const Decimal& d)
    {
        // The high half goes through quint64 first, so its sign bits are not spread before the
        // shift. The units -1 are held as m_hi = -1 and m_lo with all bits set.
        return static_cast<i128>(static_cast<u128>(static_cast<quint64>(d.m_hi)) << 64 | d.m_lo);
    }
    static Decimal make(i128 units, int scale)
    {
        // Refuses results over the digit limit before they are stored. The scale is not checked
        // here: callers must pass one in 0..kMaxScale.
        checked(units);
        Decimal d;
        d.m_lo = static_cast<quint64>(static_cast<u128>(units));
        d.m_hi = static_cast<qint64>(static_cast<u128>(units) >> 64);
        d.m_scale = scale;
        return d;
    }
    // Both values at the larger scale.
    static void align(const Decimal& a, const Decimal& b, i128* ua, i128* ub, int* scale)
    {
        *scale = std::max(a.m_scale, b.m_scale);
        *ua = mul(units(a), pow10(*scale - a.m_scale));
        *ub = mul(units(b), pow10(*scale - b.m_scale));
    }
};

using A = DecimalAccess;

void Decimal::badScale(int scale)
{
    checkScale(scale); // throws: the scale is out of range
    Q_UNREACHABLE();
}

Decimal Decimal::fromDouble(double value, int scale)
{
    checkScale(scale);
    if (!std::isfinite(value) || std::fabs(value) >= 1e38)
        throw DbError(DbError::Kind::Other, QString(),
                      QStringLiteral("Valor numérico inválido ou fora do limite: %1.").arg(value));
    // The quick path takes doubles that sit next to a whole number of units. 2.675 at scale 2 lies
    // near 267.5, so it goes on to the text path.
    if (const std::optional<qint64> units = unitsOfDouble(value, scale))
        return A::make(*units, scale);
    char buffer[64];
    // Fifteen significant digits give back "2.675" rather than the binary value just beside it;
    // parsed as 2675 at scale 3, it then rounds to 2.68. The parser also accepts a comma, should
    // the C locale print one.
    const int n = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    const std::optional<Decimal> d = parse(buffer, static_cast<std::size_t>(n));
    return d->rounded(scale);
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    return parseDigits(text.utf16(), static_cast<std::size_t>(text.size()), &A::make);
}

std::optional<Decimal> Decimal::parse(const char* text, std::size_t length)
{
    return parseDigits(reinterpret_cast<const unsigned char*>(text), length, &A::make);
}

int Decimal::signum() const
{
    if (m_hi < 0)
        return -1;
    return (m_hi == 0 && m_lo == 0) ? 0 : 1;
}

int Decimal::integerDigits() const
{
    int n = 0;
    if (const std::optional<qint64> units = units64()) {
        // 64-bit division is many times faster than 128-bit.
        const auto u = static_cast<quint64>(*units);
        // Subtracting in unsigned arithmetic gives the magnitude even for the smallest qint64,
        // whose negation does not fit in a qint64.
        const quint64 mag = *units < 0 ? 0 - u : u;
        // One division, then comparisons with the powers of ten.
        const quint64 whole = mag / static_cast<quint64>(pow10(m_scale));
        // A 64-bit magnitude has at most 19 digits, so the loop stops there and never asks for
        // 10^19, which would not be needed.
        while (n < 19 && whole >= static_cast<quint64>(pow10(n)))
            ++n;
        return n;
    }
    for (i128 whole = A::units(*this) / pow10(m_scale); whole != 0; whole /= 10)
        ++n;
    return n;
}

Decimal Decimal::rounded(int scale) const
{
    checkScale(scale);
    if (scale == m_scale)
        return *this;
    if (scale > m_scale)
        return A::make(mul(A::units(*this), pow10(scale - m_scale)), scale);
    return A::make(divRound(A::units(*this), pow10(m_scale - scale)), scale);
}

Decimal Decimal::operator-() const
{
    return A::make(-A::units(*this), m_scale);
}

Decimal Decimal::operator+(const Decimal& other) const
{
    i128 a, b;
    int scale;
    A::align(*this, other, &a, &b, &scale);
    return A::make(checked(a + b), scale);
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return *this + (-other);
}

Decimal Decimal::operator*(const Decimal& other) const
{
    const int scale = m_scale + other.m_scale;
    i128 product;
    // Checked against 128 bits only, not through mul(): a product over 38 digits may still fit
    // once its extra decimals are rounded away, and make() tests the final units.
    if (__builtin_mul_overflow(A::units(*this), A::units(other), &product))
        overflow();
    if (scale > kMaxScale)
        return A::make(divRound(product, pow10(scale - kMaxScale)), kMaxScale);
    return A::make(checked(product), scale);
}

Decimal Decimal::divided(const Decimal& divisor, int scale) const
{
    checkScale(scale);
    const i128 d = A::units(divisor);
    if (d == 0)
        throw DbError(DbError::Kind::Other, QString(), QStringLiteral("Divisão por zero."));
    // this / divisor × 10^scale = units × 10^(scale + ds - s) / d
    const int e = scale + divisor.m_scale - m_scale;
    // 1 / 8 at scale 2 has e = 2, so 100 / 8 rounds from 12.5 to 13, giving 0.13. When e is
    // negative the divisor is scaled up instead of the dividend down, so the quotient is rounded
    // only once.
    if (e >= 0)
        return A::make(divRound(mul(A::units(*this), pow10(e)), d), scale);
    return A::make(divRound(A::units(*this), mul(d, pow10(-e))), scale);
}

int Decimal::compare(const Decimal& other) const
{
    // Whole parts first, then the fractions at 18 decimals: no overflow.
    const i128 a = A::units(*this), b = A::units(other);
    // Remainders keep the sign of the units, so negative fractions order correctly: -1.5 and -1.2
    // share the whole part -1, and their fractions decide. Each scaled fraction stays below 10^18
    // in magnitude.
    const i128 wa = a / pow10(m_scale), wb = b / pow10(other.m_scale);
    if (wa != wb)
        return wa < wb ? -1 : 1;
    const i128 fa = (a % pow10(m_scale)) * pow10(kMaxScale - m_scale);
    const i128 fb = (b % pow10(other.m_scale)) * pow10(kMaxScale - other.m_scale);
    return fa == fb ? 0 : (fa < fb ? -1 : 1);
}

namespace {

// The digits of |units| from the last, at least scale + 1 of them; their
// number.
int reversedDigits(i128 u, int scale, char* digits)
{
    u128 mag = u < 0 ? static_cast<u128>(-u) : static_cast<u128>(u);
    int n = 0;
    for (; mag > std::numeric_limits<quint64>::max(); mag /= 10)
        digits[n++] = static_cast<char>('0' + static_cast<int>(mag % 10));
    auto small = static_cast<quint64>(mag); // the rest in fast 64-bit steps
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(small % 10));
        small /= 10;
    } while (small != 0);
    // Zeros fill up to one digit before the point: 5 at scale 2 yields three digits and prints as
    // 0.05.
    while (n <= scale)
        digits[n++] = '0';
    return n;
}

// toChars of units that fit in 64 bits.
int smallChars(qint64 units, int scale, char* out)
{
    char digits[24];
    const quint64 magnitude =
        units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    const int n =
        static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    int k = 0;
    if (units < 0)
        out[k++] = '-';
    // For units -5 at scale 2, n is 1 and whole is -1: this writes "-0.", one zero for the missing
    // place, then the 5, giving -0.05.
    const int whole = n - scale; // digits before the point; none or fewer when small
    if (whole <= 0)
        out[k++] = '0';
    else
        for (int i = 0; i < whole; ++i)
            out[k++] = digits[i];
    if (scale > 0) {
        out[k++] = '.';
        for (int z = whole; z < 0; ++z)
            out[k++] = '0';
        for (int i = whole > 0 ? whole : 0; i < n; ++i)
            out[k++] = digits[i];
    }
    return k;
}

} // namespace

int Decimal::toChars(char* out) const
{
    const i128 u = A::units(*this);
    // Every decimal a row holds inline: its digits in one 64-bit step (saves
    // bind each one through here).
    if (u >= std::numeric_limits<qint64>::min() && u <= std::numeric_limits<qint64>::max())
        return smallChars(static_cast<qint64>(u), m_scale, out);
    char digits[kMaxChars];
    const int n = reversedDigits(u, m_scale, digits);
    int k = 0;
    if (u < 0)
        out[k++] = '-';
    for (int i = n - 1; i >= m_scale; --i)
        out[k++] = digits[i];
    if (m_scale > 0) {
        out[k++] = '.';
        for (int i = m_scale - 1; i >= 0; --i)
            out[k++] = digits[i];
    }
    // No terminating zero is written; callers must use the returned length.
    return k;
}

QString Decimal::format(QChar decimalPoint, QChar groupSeparator) const
{
    const i128 u = A::units(*this);
    char digits[kMaxChars];
    const int n = reversedDigits(u, m_scale, digits);
    QString out;
    out.reserve(n + n / 3 + 2);
    if (u < 0)
        out.append(QLatin1Char('-'));
    const int whole = n - m_scale;
    for (int i = n - 1; i >= m_scale; --i) {
        out.append(QLatin1Char(digits[i]));
        const int left = i - m_scale; // whole digits still to write
        // left counts the whole digits still to come, so 12345.67 gets its separator after the 2,
        // when three remain.
        if (!groupSeparator.isNull() && left > 0 && left % 3 == 0 && whole > 3)
            out.append(groupSeparator);
    }
    if (m_scale > 0) {
        out.append(decimalPoint);
        for (int i = m_scale - 1; i >= 0; --i)
            out.append(QLatin1Char(digits[i]));
    }
    return out;
}

QString Decimal::toString() const
{
    char text[kMaxChars];
    return QString::fromLatin1(text, toChars(text));
}

double Decimal::toDouble() const
{
    // Powers of ten up to 10^18 are exact as doubles, so while the units are within 2^53 the
    // division is the only rounding.
    return static_cast<double>(A::units(*this)) / static_cast<double>(pow10(m_scale));
}

std::optional<qint64> Decimal::toInt64() const
{
    const i128 u = A::units(*this);
    const i128 p = pow10(m_scale);
    // 5.00 has units 500, a multiple of 100, and gives 5; 5.01 gives nothing.
    if (u % p != 0)
        return std::nullopt;
    const i128 whole = u / p;
    if (whole > std::numeric_limits<qint64>::max() || whole < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return static_cast<qint64>(whole);
}

std::size_t Decimal::hash() const
{
    i128 u = A::units(*this);
    int s = m_scale;
    // Trailing zeros are stripped so that the hash agrees with operator==: 1.50 and 1.5 both
    // reduce to 15 at scale 1, and zero at any scale reduces to scale 0.
    while (s > 0 && u % 10 == 0) {
        u /= 10;
        --s;
    }
    const u128 bits = static_cast<u128>(u);
    return qHashMulti(0, static_cast<quint64>(bits), static_cast<quint64>(bits >> 64), s);
}

namespace {

// Lets QVariant::toString(), toDouble() and a text QVariant's value<Decimal>()
// work as for the built-in types.
[[maybe_unused]] const bool kRegistered = [] {
    qRegisterMetaType<Decimal>();
    QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
    QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
    QMetaType::registerConverter<QString, Decimal>([](const QString& s) {
        try {
            // Text that is not a number, or is too large, converts to zero, and no DbError passes
            // into Qt's conversion code. Code that must tell these cases from a real zero has to
            // call parse() itself.
            return Decimal::parse(s).value_or(Decimal());
        } catch (const DbError&) {
            return Decimal();
        }
    });
    return true;
}();

} // namespace

} // namespace db

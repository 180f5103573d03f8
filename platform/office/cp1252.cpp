/*
 * Converts between Qt strings and Windows-1252 bytes. Values below 0x80 and from 0xA0 to 0xFF
 * equal their Unicode code points; one table serves both directions for the range between.
 */
#include "platform/office/cp1252.h"

#include <array>

namespace office {

namespace {
// 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char byte = '?';
        // The index gives the byte: U+20AC sits at 0 and becomes 0x80. A character outside the BMP
        // is two UTF-16 units, so it yields two '?'.
        for (std::size_t i = 0; i < kHigh.size(); ++i)
            if (kHigh[i] != 0 && kHigh[i] == u)
                byte = static_cast<char>(0x80 + i);
        out.append(byte);
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // An undefined byte such as 0x81 becomes U+FFFD, which converts back to '?', not to 0x81.
        if (u >= 0x80 && u < 0xA0)
            out.append(kHigh[u - 0x80] ? QChar(kHigh[u - 0x80]) : QChar(0xFFFD));
        else
            out.append(QChar(u));
    }
    return out;
}

} // namespace office

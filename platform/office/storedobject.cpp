/*
 * Frames an embedded document with a fixed 12-byte header and takes the frame off again, checking
 * the header first.
 */
#include "platform/office/storedobject.h"

#include <QtEndian>

namespace office {

namespace {
const QByteArray kSignature = "BDOC";
constexpr qsizetype kHeader = 12;
} // namespace

QByteArray wrapStoredObject(const QByteArray& document, int aspect)
{
    QByteArray out = kSignature;
    char n[4];
    qToLittleEndian<qint32>(aspect, n);
    out.append(n, 4);
    qToLittleEndian<qint32>(static_cast<qint32>(document.size()), n);
    out.append(n, 4);
    return out + document;
}

std::optional<QByteArray> unwrapStoredObject(const QByteArray& stored)
{
    if (stored.size() < kHeader || !stored.startsWith(kSignature))
        return std::nullopt;
    const qint32 size = qFromLittleEndian<qint32>(stored.constData() + 8);
    // A size smaller than the bytes present is accepted and the surplus left out; the check above
    // keeps this subtraction from going negative.
    if (size < 0 || size > stored.size() - kHeader)
        return std::nullopt;
    return stored.mid(kHeader, size);
}

} // namespace office

#pragma once

#include <QByteArray>
#include <optional>

namespace office {

// The stored layout of an embedded document: the signature "BDOC", the drawing
// aspect and the size (little-endian 32-bit integers), then the document.
QByteArray wrapStoredObject(const QByteArray& document, int aspect = 1);
// The document inside; nothing without the signature or with a size that does
// not fit.
std::optional<QByteArray> unwrapStoredObject(const QByteArray& stored);

} // namespace office

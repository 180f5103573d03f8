#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace image {

// Decodes a JPEG held in memory through libjpeg. A null image when the bytes
// are not a readable JPEG; never throws and never aborts the program.
QImage decodeJpeg(const QByteArray& bytes);

// Encodes as baseline JPEG (quality 1-100) with the given resolution in dots
// per inch written into the file's header. Empty on failure.
QByteArray encodeJpeg(const QImage& image, int quality = 90, int dotsPerInch = 96);

// Writes encodeJpeg's bytes to a file; false (with the reason in *error) when
// encoding or writing fails.
bool saveJpeg(const QImage& image, const QString& path, int quality = 90, int dotsPerInch = 96,
              QString* error = nullptr);

// A bitmap (BMP) first, then a JPEG: the photo formats the databases hold.
// Null when the bytes are neither.
QImage decodePhoto(const QByteArray& bytes);

} // namespace image

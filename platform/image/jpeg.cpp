/*
 * Converts between JPEG bytes and QImages through libjpeg, working in memory until saveJpeg hands
 * finished bytes to the file writer. Decoding and encoding share one shape: an outer function owns
 * the libjpeg struct, the error manager and the buffers, calls setjmp, and lets an inner function
 * make the calls that may fail. A fatal error jumps back to the outer function, which destroys the
 * struct and returns an empty result. decodePhoto reaches the JPEG path only when the bytes do not
 * read as BMP.
 */
#include "platform/image/jpeg.h"

#include "platform/util/paths.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace image {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return;
// jump back to the caller instead of letting the library call exit().
struct ErrorManager
{
    // Must stay the first member: libjpeg keeps only a pointer to base, and errorExit casts that
    // pointer back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr info)
{
    // The 1 makes setjmp return non-zero, so the caller skips the inner function and its ok stays
    // false.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void silentMessage(j_common_ptr) {}

// No object with a destructor may be created between setjmp and longjmp:
// the image and the line buffer belong to the caller.
bool decodeInto(jpeg_decompress_struct& info, const QByteArray& bytes, QImage& out,
                QByteArray& cmykLine)
{
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Grey, RGB and YCbCr all come out as RGB; CMYK is converted by hand.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size is known only after jpeg_start_decompress. The temporary image is gone when
    // this statement ends, before the next library call that could jump.
    out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 QImage::Format_RGB888);
    if (out.isNull())
        return false;
    if (cmyk)
        cmykLine.resize(static_cast<qsizetype>(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        if (!cmyk) {
            // RGB888 has libjpeg's byte order, so the line is decoded straight into the image.
            // Each read also advances output_scanline, which ends the loop.
            JSAMPROW row = out.scanLine(y);
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        JSAMPROW row = reinterpret_cast<JSAMPROW>(cmykLine.data());
        jpeg_read_scanlines(&info, &row, 1);
        uchar* dst = out.scanLine(y);
        // Adobe writes CMYK JPEGs inverted.
        for (unsigned x = 0; x < info.output_width; ++x) {
            // Inverted samples mean 255 is no ink, so colour times black gives RGB directly: C 200
            // with K 128 gives red 200 * 128 / 255 = 100.
            const int k = row[x * 4 + 3];
            for (int c = 0; c < 3; ++c)
                dst[x * 3 + c] = static_cast<uchar>(row[x * 4 + c] * k / 255);
        }
    }
    jpeg_finish_decompress(&info);
    // Unit 1 is dots per inch, while QImage wants dots per metre: 96 / 0.0254 rounds to 3780.
    if (info.density_unit == 1 && info.X_density > 0 && info.Y_density > 0) {
        out.setDotsPerMeterX(qRound(info.X_density / 0.0254));
        out.setDotsPerMeterY(qRound(info.Y_density / 0.0254));
    }
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return {};
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    // jpeg_std_error fills in all the default handlers, so the two replacements have to come after
    // it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = silentMessage;
    QImage result;
    QByteArray cmykLine;
    // volatile keeps the value reliable across a longjmp. It turns true only if decodeInto returns
    // normally, so a half-decoded image is dropped below.
    volatile bool ok = false;
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump) == 0)
        ok = decodeInto(info, bytes, result, cmykLine);
    jpeg_destroy_decompress(&info);
    return ok ? result : QImage();
}

namespace {

bool encodeInto(jpeg_compress_struct& info, const QImage& rgb, int quality, int dotsPerInch,
                unsigned char** buffer, unsigned long* size)
{
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space already set, and resets quality and density, so those must follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, qBound(1, quality, 100), TRUE);
    info.density_unit = 1;
    info.X_density = static_cast<UINT16>(dotsPerInch);
    info.Y_density = static_cast<UINT16>(dotsPerInch);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage& image, int quality, int dotsPerInch)
{
    if (image.isNull())
        return {};
    // Gives the three bytes per pixel that encodeInto declares, and does the allocation before
    // setjmp.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = silentMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    volatile bool ok = false;
    jpeg_create_compress(&info);
    if (setjmp(errors.jump) == 0)
        ok = encodeInto(info, rgb, quality, dotsPerInch, &buffer, &size);
    jpeg_destroy_compress(&info);
    QByteArray out;
    if (ok && buffer)
        out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    // libjpeg allocated this with malloc, hence free; the bytes were copied into out first.
    std::free(buffer);
    return out;
}

bool saveJpeg(const QImage& image, const QString& path, int quality, int dotsPerInch,
              QString* error)
{
    const QByteArray bytes = encodeJpeg(image, quality, dotsPerInch);
    // Empty stands for a null image as well as a failed encoding; either way the file at path is
    // not touched.
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("A imagem não pôde ser convertida em JPEG.");
        return false;
    }
    return util::writeFileAtomically(path, bytes, error);
}

QImage decodePhoto(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader bmp(&buffer, "bmp");
    QImage image = bmp.read();
    if (!image.isNull())
        return image;
    return decodeJpeg(bytes);
}

} // namespace image

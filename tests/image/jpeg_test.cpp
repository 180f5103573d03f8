/*
 * Checks that pictures survive being written as JPEG and read back, and that bad input or a bad
 * path is reported by a null image or a false result. One small two-coloured picture feeds the
 * tests, in memory and through a temporary folder.
 */
#include "platform/image/jpeg.h"
#include "tests/support/imagebytes.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage sample()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    // Blue on the left half, red on the right. The colour checks read x = 5 and x = 35, well away
    // from the edge at 20, where compression blends the two.
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 30; ++y)
            image.setPixelColor(x, y, QColor(20, 40, 220));
    return image;
}

TEST(Jpeg, RoundTripKeepsSizeResolutionAndColours)
{
    const QByteArray bytes = image::encodeJpeg(sample(), 95, 96);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
    const QImage back = image::decodeJpeg(bytes);
    ASSERT_EQ(back.size(), QSize(40, 30));
    // Resolution is held in whole dots per metre: 96 dpi is about 3780, which reads back as 96.01.
    EXPECT_NEAR(back.dotsPerMeterX() * 0.0254, 96, 0.5);
    const QColor left = back.pixelColor(5, 15), right = back.pixelColor(35, 15);
    EXPECT_NEAR(left.blue(), 220, 12);
    EXPECT_NEAR(right.red(), 200, 12);
}

TEST(Jpeg, UnreadableBytesGiveANullImageWithoutAborting)
{
    const QByteArray good = image::encodeJpeg(sample());
    // Nothing, plain text, a real picture cut short, and a JPEG's opening bytes followed by
    // rubbish; the 12 counts the literal's closing zero.
    const QByteArray cases[] = {QByteArray(), QByteArray("not a picture at all"), good.left(20),
                                QByteArray("\xFF\xD8\xFF\xE0garbage", 12)};
    for (const QByteArray& bytes : cases)
        EXPECT_TRUE(image::decodeJpeg(bytes).isNull()) << bytes.size();
}

TEST(Jpeg, PhotoReadsBitmapThenJpegAndRefusesText)
{
    EXPECT_EQ(image::decodePhoto(testsupport::imageBytes(sample(), "BMP")).size(), QSize(40, 30));
    EXPECT_EQ(image::decodePhoto(image::encodeJpeg(sample())).size(), QSize(40, 30));
    EXPECT_TRUE(image::decodePhoto("Nome: Fulano de Tal").isNull());
    EXPECT_TRUE(image::decodePhoto({}).isNull());
}

TEST(Jpeg, SaveWritesAFileAndReportsAnUnwritablePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pagina-1.jpg");
    ASSERT_TRUE(image::saveJpeg(sample(), path));
    EXPECT_EQ(QImage(path).size(), QSize(40, 30));
    QString error;
    EXPECT_FALSE(image::saveJpeg(sample(), dir.filePath("missing/dir/x.jpg"), 90, 96, &error));
    EXPECT_FALSE(error.isEmpty());
    // The path is writable here, so the null image alone causes the failure.
    EXPECT_FALSE(image::saveJpeg(QImage(), path, 90, 96, &error));
}

} // namespace

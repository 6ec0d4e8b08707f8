// A picture's pixels: bitmaps give the pixels Qt's own reader reads from them, and a
// picture of one colour is drawn as its pixels would be.

#include "testmain.h"

#include "media/graphics.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <turbojpeg.h>

namespace {

// A 24-bit uncompressed bitmap file of `image`, rows bottom-up or top-down.
QByteArray Bitmap24(const QImage &image, bool topDown)
{
    const int stride = (image.width() * 3 + 3) & ~3;
    QByteArray file(54 + stride * image.height(), '\0');
    auto *b = reinterpret_cast<uchar *>(file.data());
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(file.size(), b + 2);
    qToLittleEndian<quint32>(54, b + 10);
    qToLittleEndian<quint32>(40, b + 14);
    qToLittleEndian<qint32>(image.width(), b + 18);
    qToLittleEndian<qint32>(topDown ? -image.height() : image.height(), b + 22);
    qToLittleEndian<quint16>(1, b + 26);
    qToLittleEndian<quint16>(24, b + 28);
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = b + 54 + stride * (topDown ? y : image.height() - 1 - y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row[3 * x] = qBlue(p);
            row[3 * x + 1] = qGreen(p);
            row[3 * x + 2] = qRed(p);
        }
    }
    return file;
}

QImage Gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
    return image;
}

// A JPEG file of `image`, made by the library that decodes it: Qt is not always built
// with a JPEG writer of its own.
QByteArray Jpeg(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    tjhandle encoder = tjInitCompress();
    unsigned char *file = nullptr;
    unsigned long size = 0;
    const int failed = tjCompress2(encoder, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(),
                                   TJPF_RGB, &file, &size, TJSAMP_420, 100, 0);
    QByteArray data;
    if (!failed)
        data = QByteArray(reinterpret_cast<const char *>(file), qsizetype(size));
    tjFree(file);
    tjDestroy(encoder);
    return data;
}

// The pixels of a JPEG file as libjpeg-turbo decodes it with its defaults, which Qt's
// reader keeps too; a null image when it cannot.
QImage Decoded(const QByteArray &file)
{
    tjhandle decoder = tjInitDecompress();
    const auto *bytes = reinterpret_cast<const unsigned char *>(file.constData());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    QImage image;
    if (tjDecompressHeader3(decoder, bytes, (unsigned long)file.size(), &width, &height, &subsampling, &colourspace) ==
        0) {
        image = QImage(width, height, QImage::Format_RGB888);
        if (tjDecompress2(decoder, bytes, (unsigned long)file.size(), image.bits(), width, int(image.bytesPerLine()),
                          height, TJPF_RGB, 0) != 0)
            image = QImage();
    }
    tjDestroy(decoder);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage Drawn(const TGraphic &graphic, const QRect &area)
{
    QImage canvas(area.size(), QImage::Format_RGB32);
    canvas.fill(Qt::red);
    QPainter painter(&canvas);
    painter.translate(-area.topLeft());
    graphic.Draw(painter, area);
    return canvas;
}

}  // namespace

class TestPicturePixels : public QObject {
    Q_OBJECT
private slots:
    void plainBitmapsReadAsQtReadsThem_data();
    void plainBitmapsReadAsQtReadsThem();
    void picturesOfOneColour_data();
    void picturesOfOneColour();
};

void TestPicturePixels::plainBitmapsReadAsQtReadsThem_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("topDown");
    // Widths whose rows need 0, 1, 2 and 3 bytes of padding.
    QTest::newRow("948 wide, bottom-up") << 948 << false;
    QTest::newRow("5 wide, bottom-up") << 5 << false;
    QTest::newRow("6 wide, top-down") << 6 << true;
    QTest::newRow("7 wide, bottom-up") << 7 << false;
}

void TestPicturePixels::plainBitmapsReadAsQtReadsThem()
{
    QFETCH(int, width);
    QFETCH(bool, topDown);
    const QByteArray file = Bitmap24(Gradient(width, 9), topDown);
    const TResult<TGraphicRef> ours = TBitmapLoader::LoadFromData(file);
    QVERIFY2(ours, qPrintable(ours.Error()));

    QBuffer buffer;
    buffer.setData(file);
    const QImage qts = QImageReader(&buffer, "BMP").read().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!qts.isNull());
    QCOMPARE((*ours)->Image(), qts);
}

void TestPicturePixels::picturesOfOneColour_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("solid");
    QImage white(64, 48, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage dot = white;
    dot.setPixel(33, 17, qRgb(240, 240, 240));
    QTest::newRow("all white") << white << true;
    QTest::newRow("white with one grey pixel") << dot << false;
    QTest::newRow("gradient") << Gradient(64, 48) << false;
}

void TestPicturePixels::picturesOfOneColour()
{
    QFETCH(QImage, image);
    QFETCH(bool, solid);
    const QByteArray file = Jpeg(image);
    const TResult<TGraphicRef> loaded = TJpegLoader::LoadFromData(file);
    QVERIFY2(loaded, qPrintable(loaded.Error()));
    const TGraphic &graphic = **loaded;
    graphic.Decode();
    QCOMPARE(graphic.SolidColour().has_value(), solid);

    // A part inside the picture and one reaching past its corner, drawn as the file
    // decodes; what lies outside the picture is not drawn.
    const QImage decoded = Decoded(file);
    QVERIFY(!decoded.isNull());
    for (const QRect area : {QRect(10, 5, 40, 30), QRect(50, 40, 30, 20)}) {
        QImage expected(area.size(), QImage::Format_RGB32);
        expected.fill(Qt::red);
        QPainter(&expected).drawImage(QPoint(0, 0), decoded, area & QRect(QPoint(0, 0), decoded.size()));
        QCOMPARE(Drawn(graphic, area), expected);
    }
}

MAILTRAINER_TEST_MAIN(TestPicturePixels)
#include "tst_picturepixels.moc"

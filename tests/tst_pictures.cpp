// The stored pictures decode to the size the layouts were measured on, and their double
// sizes to twice that; broken files are refused with the decoding library's own reason,
// by their header when loaded or when they are first decoded.

#include "boxcloser.h"
#include "picturelist.h"
#include "testmain.h"

#include "media/graphics.h"
#include "media/picturestore.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <climits>

// Tests pictures along two routes: by name through TPictureStore, and straight from bytes through
// TJpegLoader and TBitmapLoader. Loading returns a TResult holding a graphic or an error, so a
// refusal by header shows there; a failure in the pixels shows later, as a null Image() and a
// Fault() text after Decode(). Many of the broken inputs are stored files with a few bytes changed
// or cut off, so that each row tests one rule. A function ending in _data fills the table that its
// namesake reads row by row with QFETCH.
class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void storedPicturesDecode_data();
    void storedPicturesDecode();
    void decodedOnceAndShared();
    void brokenFilesAreRefused_data();
    void brokenFilesAreRefused();
    void undecodablePictureIsTriedOnceAndDrawsNothing();
    void unknownNameListsTheKnownOnes();
    void oversizedPicturesAreRefusedUndecoded_data();
    void oversizedPicturesAreRefusedUndecoded();
    void unfitDoubleSizesAreRefused_data();
    void unfitDoubleSizesAreRefused();
    void doubleSizeThatWillNotDecodeFallsBack();
};

void TestPictures::storedPicturesDecode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("doubleSize");
    // Every listed picture; the white patch, of one colour, is drawn at any scale as it is.
    for (const TListedPicture &picture : ListedPictures())
        QTest::newRow(qPrintable(picture.name)) << picture.name << !picture.doubleSize.isEmpty();
}

void TestPictures::storedPicturesDecode()
{
    QFETCH(QString, name);
    QFETCH(bool, doubleSize);
    TPictureStore store;
    TResult<TGraphicRef> picture = store.Get(name);
    QVERIFY2(picture, qPrintable(picture.Error()));
    QCOMPARE((*picture)->Image().size(), ListedPictureSize());
    const TGraphic *twice = (*picture)->DoubleSize();
    // Checked both ways: a listed double size that the store does not offer fails, and so does one
    // that it offers but the list does not have.
    QCOMPARE(twice != nullptr, doubleSize);
    if (twice)
        QCOMPARE(twice->Image().size(), ListedPictureSize() * 2);
}

void TestPictures::decodedOnceAndShared()
{
    TPictureStore store;
    TResult<TGraphicRef> first = store.Get(QStringLiteral("PicWhitePatch"));
    TResult<TGraphicRef> second = store.Get(QStringLiteral("PicWhitePatch"));
    QVERIFY(first && second);
    // Compares addresses, not pixels: the second Get() must hand out the very object of the first,
    // not an equal copy.
    QCOMPARE(first->get(), second->get());
    // The patch must be white to the last pixel, or the patches would show specks.
    const QImage &white = (*first)->Image();
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x)
            QCOMPARE(white.pixel(x, y), qRgb(255, 255, 255));
}

namespace {
// A file that cannot be opened gives an empty array, the same as an empty file, so callers that
// need content must check for it.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

void TestPictures::brokenFilesAreRefused_data()
{
    const QByteArray jpeg = ReadFile(QStringLiteral(":/pictures/PicCompose.jpg"));
    const QByteArray bmp = ReadFile(QStringLiteral(":/pictures/PicStartPage.bmp"));
    QVERIFY(!jpeg.isEmpty() && !bmp.isEmpty());

    QTest::addColumn<bool>("asJpeg");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("byHeader");   // refused when loaded; otherwise when first decoded
    QTest::addColumn<QString>("reason");  // part of the decoder's own message
    // Half the file still holds the whole header, so loading succeeds and the loss shows only in
    // Decode(); hence byHeader is false.
    QTest::newRow("truncated JPEG") << true << jpeg.left(jpeg.size() / 2) << false << "Premature end of JPEG file";
    // The length is given because the data holds zero bytes: without it the array would end at the
    // first one, after 7 of the 10 bytes.
    QTest::newRow("not a JPEG") << true << QByteArray("GIF89a\x01\x00\x01\x00", 10) << true << "Not a JPEG file";
    QTest::newRow("empty JPEG") << true << QByteArray() << true << "Invalid argument";
    QTest::newRow("BMP data given as JPEG") << true << bmp << true << "Not a JPEG file";
    // One byte less is enough. Unlike a JPEG, a bitmap has its full length checked on loading, so
    // this row is refused by header.
    QTest::newRow("truncated BMP") << false << bmp.left(bmp.size() - 1) << true << "the file is cut off";
    QTest::newRow("BMP header only") << false << bmp.left(40) << true << "the file is cut off";
    // Bitmaps of every kind but the one the pictures are stored in.
    QByteArray eightBits = bmp;
    // Bits a pixel stand 14 bytes into the info header, which follows the 14-byte file header: 14
    // + 14 = 28. Writing to the copy detaches it, so bmp stays whole for the rows below.
    eightBits[28] = 8;
    QTest::newRow("BMP of 8 bits a pixel") << false << eightBits << true
                                           << "the bitmap has a 40-byte header, 1 planes, 8 bits a pixel and "
                                              "compression 0; only uncompressed 24-bit bitmaps";
    QByteArray runLength = bmp;
    // The compression field starts at 14 + 16 = 30, low byte first; 1 means run-length coding. The
    // bit count stays 24, as the expected message shows.
    runLength[30] = 1;
    QTest::newRow("run-length BMP") << false << runLength << true << "24 bits a pixel and compression 1";
    QByteArray twoPlanes = bmp;
    twoPlanes[26] = 2;
    QTest::newRow("BMP of two planes") << false << twoPlanes << true << "2 planes";
    QTest::newRow("JPEG data given as BMP")
        << false << jpeg << true << "the file is no Windows bitmap: it does not start with \"BM\"";
    QTest::newRow("GIF given as BMP") << false << QByteArray::fromBase64("R0lGODdhLLgsAAAANiwAAAAAJwAAAAAAAAA=") << true
                                      << "the file is no Windows bitmap";
    // Qt makes a 32 x 32768 picture of the 30 bytes below, out of nothing.
    QTest::newRow("BMP header of no known size")
        << false << QByteArray::fromBase64("Qk0AALQDAAAAAQAAAAAAtAMAIAAAgAEAGAAAAAA7") << true
        << "the bitmap header of 242688 bytes is of no known kind (12, or 40 to 124)";
    // Long enough to read the info header's size at bytes 14 to 17, but short of the 14 + 40 = 54
    // bytes that both headers take.
    QTest::newRow("BMP cut off in its header")
        << false << bmp.left(30) << true << "the file is cut off: it holds 30 of the 54 bytes";
    // Ends in the middle of the header size field, so the earlier limit applies: 14 + 4 = 18 bytes
    // are needed before that size can be read.
    QTest::newRow("BMP cut off before its header size")
        << false << bmp.left(16) << true << "the file is cut off: it holds 16 of the 18 bytes";
}

void TestPictures::brokenFilesAreRefused()
{
    QFETCH(bool, asJpeg);
    QFETCH(QByteArray, data);
    QFETCH(bool, byHeader);
    QFETCH(QString, reason);
    // contains() is true for an empty string, so a row without a reason would pass whatever the
    // message said.
    QVERIFY2(!reason.isEmpty(), "every row names the reason the decoder gives");
    TResult<TGraphicRef> picture = asJpeg ? TJpegLoader::LoadFromData(data) : TBitmapLoader::LoadFromData(data);
    // Pins the moment of refusal as well: a row fails if its data is refused on loading when it
    // should be refused on decoding, or the other way round.
    QCOMPARE(!picture, byHeader);
    // A refused result holds no graphic, so the test must return before the lines below
    // dereference it.
    if (byHeader) {
        QVERIFY2(picture.Error().contains(reason), qPrintable(picture.Error()));
        return;
    }
    (*picture)->Decode();
    QVERIFY((*picture)->Image().isNull());
    QVERIFY2((*picture)->Fault().contains(reason), qPrintable((*picture)->Fault()));
}

namespace {

// Counts the calls of NeverDecodes, which is handed over as a plain function and so has no object
// of its own to count in. The test sets it to 0 before use.
int g_decodes = 0;

QImage NeverDecodes(const QByteArray &, QString *error)
{
    ++g_decodes;
    *error = QStringLiteral("the file ends too soon");
    return {};
}

}  // namespace

// A file that does not decode keeps its reason; decoding or drawing it again does not
// try again, and draws nothing over what lies below.
void TestPictures::undecodablePictureIsTriedOnceAndDrawsNothing()
{
    g_decodes = 0;
    const TGraphic picture(QSize(8, 8), QByteArray("x"), &NeverDecodes);
    QImage canvas(8, 8, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    // Shares its pixels with canvas until something is painted there; canvas then detaches and
    // this copy stays red.
    const QImage before = canvas;
    picture.Decode();
    // Each round has its own painter, destroyed at the end of the round, because an image can have
    // only one active painter at a time.
    for (int paint = 0; paint < 3; ++paint) {
        QPainter painter(&canvas);
        picture.Draw(painter, QRect(0, 0, 8, 8));
    }
    picture.Decode();
    // Two calls of Decode() and three of Draw() must add up to a single run of the decoder.
    QCOMPARE(g_decodes, 1);
    QCOMPARE(picture.Fault(), QStringLiteral("the file ends too soon"));
    QCOMPARE(canvas, before);
}

void TestPictures::unknownNameListsTheKnownOnes()
{
    TPictureStore store;
    TResult<TGraphicRef> picture = store.Get(QStringLiteral("PicNowhere"));
    QVERIFY(!picture);
    // The list of names comes from KnownPictureNames(), so a new picture does not break this
    // comparison.
    QCOMPARE(picture.Error(), QStringLiteral("unknown picture \"PicNowhere\" (known: %1)").arg(KnownPictureNames()));
}

namespace {

// The file with the picture size its header announces changed: JPEG in its frame header,
// BMP in its info header. Nothing else changes, so only the announced size can refuse it.
QByteArray WithAnnouncedSize(QByteArray file, bool jpeg, qint32 width, qint32 height)
{
    if (jpeg) {
        // After the two marker bytes come a two-byte length and one byte of sample precision,
        // which puts the height at +5 and the width at +7, height first.
        const qsizetype frame = file.indexOf(QByteArray("\xff\xc0", 2));  // baseline frame header
        Q_ASSERT(frame > 0);
        // JPEG stores numbers high byte first: 8193 is 0x2001 and is written as 0x20, 0x01.
        const auto big16 = [&](qsizetype at, qint32 v) {
            file[at] = char((v >> 8) & 0xff);
            file[at + 1] = char(v & 0xff);
        };
        big16(frame + 5, height);
        big16(frame + 7, width);
    } else {
        // Both fields are 32 bits, low byte first: the width at 14 + 4 = 18 and the height at 22.
        // The array was passed by value, so the caller's bytes do not change.
        qToLittleEndian<qint32>(width, file.data() + 18);
        qToLittleEndian<qint32>(height, file.data() + 22);
    }
    return file;
}

}  // namespace

void TestPictures::oversizedPicturesAreRefusedUndecoded_data()
{
    const QByteArray jpeg = ReadFile(QStringLiteral(":/pictures/PicWhitePatch.jpg"));
    const QByteArray bmp = ReadFile(QStringLiteral(":/pictures/PicStartPage.bmp"));
    QTest::addColumn<bool>("asJpeg");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    // 65495 x 64743 would ask for 17 GB before a single pixel was read.
    QTest::newRow("JPEG announcing 17 GB") << true << WithAnnouncedSize(jpeg, true, 65495, 64743)
                                           << "the picture is 65495 x 64743 pixels; at most 8192 x 8192 are accepted";
    // Just past the limit of 8192 in one direction; the other side keeps the small value of 673,
    // so the width alone must be enough to refuse it.
    QTest::newRow("JPEG one pixel too wide")
        << true << WithAnnouncedSize(jpeg, true, 8193, 673) << "the picture is 8193 x 673 pixels";
    // A negative height in a bitmap means rows stored from the top down, so its magnitude counts.
    // That of INT_MIN, 2147483648, does not fit in 32 signed bits and must be worked out in a
    // wider type.
    QTest::newRow("BMP announcing 2^31 rows")
        << false << WithAnnouncedSize(bmp, false, 948, INT_MIN) << "the picture is 948 x 2147483648 pixels";
    QTest::newRow("BMP of a million columns")
        << false << WithAnnouncedSize(bmp, false, 1000000, 673) << "the picture is 1000000 x 673 pixels";
    QTest::newRow("BMP of no width") << false << WithAnnouncedSize(bmp, false, 0, 673)
                                     << "the picture is 0 x 673 pixels";
}

void TestPictures::oversizedPicturesAreRefusedUndecoded()
{
    QFETCH(bool, asJpeg);
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    TResult<TGraphicRef> picture = asJpeg ? TJpegLoader::LoadFromData(data) : TBitmapLoader::LoadFromData(data);
    QVERIFY(!picture);
    QVERIFY2(picture.Error().startsWith(reason), qPrintable(picture.Error()));
}

namespace {

// A picture folder holding the built-in PicCompose.jpg and, as 2x/<twiceName>, `twice`.
bool WriteFolder(const QTemporaryDir &folder, const QString &twiceName, const QByteArray &twice)
{
    QDir dir(folder.path());
    QFile one(dir.filePath(QStringLiteral("PicCompose.jpg")));
    QFile two(dir.filePath(QStringLiteral("2x/") + twiceName));
    // The order matters: opening a file for writing does not create its folder, so 2x must be made
    // before the second file is opened. Both files are closed on return, before a store reads
    // them.
    return dir.mkdir(QStringLiteral("2x")) && one.open(QIODevice::WriteOnly) &&
        one.write(ReadFile(QStringLiteral(":/pictures/PicCompose.jpg"))) > 0 && two.open(QIODevice::WriteOnly) &&
        two.write(twice) == twice.size();
}

}  // namespace

void TestPictures::unfitDoubleSizesAreRefused_data()
{
    const QByteArray one = ReadFile(QStringLiteral(":/pictures/PicCompose.jpg"));
    QTest::addColumn<QString>("twiceName");
    QTest::addColumn<QByteArray>("twice");
    QTest::addColumn<QString>("error");
    QTest::newRow("the same size") << "PicCompose.jpg" << one
                                   << "cannot use 2x/PicCompose.jpg: it is 948 x 673 pixels, not twice the "
                                      "picture's 948 x 673";
    // Twice 948 x 673 is 1896 x 1346, so the width is one short. The pixel data is still that of
    // the single size, which goes unnoticed because the header alone is read.
    QTest::newRow("a pixel short") << "PicCompose.jpg" << WithAnnouncedSize(one, true, 1895, 1346)
                                   << "cannot use 2x/PicCompose.jpg: it is 1895 x 1346 pixels, not twice the "
                                      "picture's 948 x 673";
    QTest::newRow("no JPEG") << "PicCompose.jpg" << QByteArray("GIF89a\x01\x00\x01\x00", 10)
                             << "cannot use 2x/PicCompose.jpg: Not a JPEG file: starts with 0x47 0x49";
    QTest::newRow("a bitmap") << "PicCompose.bmp" << ReadFile(QStringLiteral(":/pictures/PicStartPage.bmp"))
                              << "2x/PicCompose.bmp: a double-size version must be a JPEG";
}

void TestPictures::unfitDoubleSizesAreRefused()
{
    QFETCH(QString, twiceName);
    QFETCH(QByteArray, twice);
    QFETCH(QString, error);
    // Declared before the store because its destructor deletes the folder, which must exist while
    // the store reads from it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid() && WriteFolder(folder, twiceName, twice));
    TPictureStore store(folder.path());
    const TResult<TGraphicRef> picture = store.Get(QStringLiteral("PicCompose"));
    // An unfit double size refuses the whole picture; the store does not quietly offer the single
    // size in its place.
    QVERIFY(!picture);
    QCOMPARE(picture.Error(), error);
}

// Only the header of a double size is read when it is loaded: one whose pixels do not
// decode is said once, and the picture is drawn from its first version, scaled.
void TestPictures::doubleSizeThatWillNotDecodeFallsBack()
{
    const QByteArray twice = ReadFile(QStringLiteral(":/pictures/2x/PicCompose.jpg"));
    QTemporaryDir folder;
    // Half of the file keeps the header with the right size, so Get() accepts it and the failure
    // waits until the picture is drawn.
    QVERIFY(folder.isValid() && WriteFolder(folder, QStringLiteral("PicCompose.jpg"), twice.left(twice.size() / 2)));
    TPictureStore store(folder.path());
    const TResult<TGraphicRef> picture = store.Get(QStringLiteral("PicCompose"));
    QVERIFY2(picture, qPrintable(picture.Error()));
    QImage shown(QSize(948, 673) * 2, QImage::Format_RGB32);
    shown.setDevicePixelRatio(2);
    // Must be set up before the first drawing. It takes up one such warning, and the test fails if
    // none comes.
    QTest::ignoreMessage(QtWarningMsg, "cannot decode 2x/PicCompose.jpg: the picture is drawn from its first version");
    for (int drawing = 0; drawing < 2; ++drawing) {
        // Cleared for each drawing, so that the second cannot pass on pixels left by the first.
        shown.fill(Qt::black);
        QPainter painter(&shown);
        (*picture)->Draw(painter, QRect(0, 0, 948, 673));
        painter.end();
        // With a device pixel ratio of 2, the point (500, 300) of the picture lands on pixel
        // (1000, 600) of the canvas.
        const QRgb expected = (*picture)->Image().pixel(500, 300);
        QCOMPARE(shown.pixel(1000, 600), expected);
    }
}

MAILTRAINER_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"

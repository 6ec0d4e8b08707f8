// The stored pictures decode to the size the layouts were measured on, and their double
// sizes to twice that; broken files are refused with the decoding library's own reason.

#include "testmain.h"

#include "media/checkedpictures.h"
#include "media/graphics.h"
#include "media/picturestore.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <climits>

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void storedPicturesDecode_data();
    void storedPicturesDecode();
    void decodedOnceAndShared();
    void brokenFilesAreRefused_data();
    void brokenFilesAreRefused();
    void unknownNameListsTheKnownOnes();
    void recordsMatchTheBuiltInPictures();
    void onlyTheRecordedBytesSkipTheCheck_data();
    void onlyTheRecordedBytesSkipTheCheck();
    void oversizedPicturesAreRefusedUndecoded_data();
    void oversizedPicturesAreRefusedUndecoded();
    void unfitDoubleSizesAreRefused_data();
    void unfitDoubleSizesAreRefused();
    void doubleSizeThatWillNotDecodeFallsBack();
};

void TestPictures::storedPicturesDecode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("doubleSize");
    QTest::newRow("start page") << "PicStartPage" << int(TGraphicKind::Bitmap) << true;
    QTest::newRow("registration") << "PicRegistration" << int(TGraphicKind::JpegImage) << true;
    QTest::newRow("compose") << "PicCompose" << int(TGraphicKind::JpegImage) << true;
    QTest::newRow("sent") << "PicSent" << int(TGraphicKind::JpegImage) << true;
    // Of one colour: drawn at any scale as it is.
    QTest::newRow("white patch") << "PicWhitePatch" << int(TGraphicKind::JpegImage) << false;
}

void TestPictures::storedPicturesDecode()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, doubleSize);
    TPictureStore store;
    TResult<TGraphicRef> picture = store.Get(name);
    QVERIFY2(picture, qPrintable(picture.Error()));
    QCOMPARE(int((*picture)->Kind()), kind);
    QCOMPARE((*picture)->Image().size(), QSize(948, 673));
    const TGraphic *twice = (*picture)->DoubleSize();
    QCOMPARE(twice != nullptr, doubleSize);
    if (twice)
        QCOMPARE(twice->Image().size(), QSize(1896, 1346));
}

void TestPictures::decodedOnceAndShared()
{
    TPictureStore store;
    TResult<TGraphicRef> first = store.Get(QStringLiteral("PicWhitePatch"));
    TResult<TGraphicRef> second = store.Get(QStringLiteral("PicWhitePatch"));
    QVERIFY(first && second);
    QCOMPARE(first->get(), second->get());
    // The patch must be white to the last pixel, or the patches would show specks.
    const QImage &white = (*first)->Image();
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x)
            QCOMPARE(white.pixel(x, y), qRgb(255, 255, 255));
}

namespace {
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
    QTest::addColumn<QString>("reason");  // part of the decoder's own message
    QTest::newRow("truncated JPEG") << true << jpeg.left(jpeg.size() / 2) << "Premature end of JPEG file";
    QTest::newRow("not a JPEG") << true << QByteArray("GIF89a\x01\x00\x01\x00", 10) << "Not a JPEG file";
    QTest::newRow("empty JPEG") << true << QByteArray() << "Invalid argument";
    QTest::newRow("BMP data given as JPEG") << true << bmp << "Not a JPEG file";
    QTest::newRow("truncated BMP") << false << bmp.left(bmp.size() - 1) << "the file is cut off";
    QTest::newRow("BMP header only") << false << bmp.left(40) << "the file is cut off";
    QByteArray sevenBits = bmp;
    sevenBits[28] = 7;  // bits a pixel: no bitmap has 7
    // Qt's own reason, in Russian as every Qt text is.
    QTest::newRow("BMP of 7 bits a pixel") << false << sevenBits << "Не удалось прочитать данные изображения";
    // Qt would read both as what they are.
    QTest::newRow("JPEG data given as BMP") << false << jpeg
                                            << "the file is no Windows bitmap: it does not start with \"BM\"";
    QTest::newRow("GIF given as BMP") << false << QByteArray::fromBase64("R0lGODdhLLgsAAAANiwAAAAAJwAAAAAAAAA=")
                                      << "the file is no Windows bitmap";
    // Qt makes a 32 x 32768 picture of the 30 bytes below, out of nothing.
    QTest::newRow("BMP header of no known size")
        << false << QByteArray::fromBase64("Qk0AALQDAAAAAQAAAAAAtAMAIAAAgAEAGAAAAAA7")
        << "the bitmap header of 242688 bytes is of no known kind (12, or 40 to 124)";
    QTest::newRow("BMP cut off in its header") << false << bmp.left(30)
                                               << "the file is cut off: it holds 30 of the 54 bytes";
    QTest::newRow("BMP cut off before its header size") << false << bmp.left(16)
                                                        << "the file is cut off: it holds 16 of the 18 bytes";
}

void TestPictures::brokenFilesAreRefused()
{
    QFETCH(bool, asJpeg);
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    QVERIFY2(!reason.isEmpty(), "every row names the reason the decoder gives");
    TResult<TGraphicRef> picture = asJpeg ? TJpegImage::LoadFromData(data) : TBitmap::LoadFromData(data);
    QVERIFY(!picture);
    QVERIFY2(picture.Error().contains(reason), qPrintable(picture.Error()));
}

// What the build recorded is what checking the built-in files finds today.
void TestPictures::recordsMatchTheBuiltInPictures()
{
    const QByteArray text = ReadFile(QStringLiteral(":/pictures/") + QLatin1String(kCheckedPicturesFile));
    if (text.isEmpty())
        QSKIP("this build records no checked pictures");
    const TCheckedPictures records = ReadCheckedPictures(text);
    const QStringList jpegs = QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("*.jpg")});
    QVERIFY(!jpegs.isEmpty());
    QCOMPARE(QStringList(records.keys()).size(), jpegs.size());
    for (const QString &name : jpegs) {
        const QByteArray file = ReadFile(QStringLiteral(":/pictures/") + name);
        const auto record = MatchingRecord(records, name, file);
        QVERIFY2(record, qPrintable(name));
        const TResult<TGraphicRef> checked = TJpegImage::LoadFromData(file);
        QVERIFY2(checked, qPrintable(checked.Error()));
        QCOMPARE(record->size, (*checked)->Size());
        QCOMPARE(record->maybeSolid, (*checked)->MaySeemSolid());
    }
}

// A record claims a size the picture does not have, so the size shows whether the file
// was taken on its record or checked in full.
void TestPictures::onlyTheRecordedBytesSkipTheCheck_data()
{
    const QByteArray jpeg = ReadFile(QStringLiteral(":/pictures/PicCompose.jpg"));
    QVERIFY(!jpeg.isEmpty());
    QByteArray flipped = jpeg;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x01);

    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");  // empty: refused
    QTest::addColumn<QString>("reason");
    QTest::newRow("the recorded bytes") << jpeg << QSize(10, 10) << QString();
    QTest::newRow("one bit changed") << flipped << QSize(948, 673) << QString();
    QTest::newRow("cut off") << jpeg.left(jpeg.size() / 2) << QSize() << "Premature end of JPEG file";
    QTest::newRow("longer") << jpeg + QByteArray(16, '\0') << QSize(948, 673) << QString();
}

void TestPictures::onlyTheRecordedBytesSkipTheCheck()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    const QByteArray recorded = ReadFile(QStringLiteral(":/pictures/PicCompose.jpg"));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile out(folder.filePath(name));
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    QVERIFY(write(QStringLiteral("PicCompose.jpg"), file));
    QVERIFY(write(QLatin1String(kCheckedPicturesFile),
                  QStringLiteral("PicCompose.jpg %1 %2 10 10 0\n")
                      .arg(recorded.size())
                      .arg(PictureDigest(recorded), 16, 16, QLatin1Char('0'))
                      .toUtf8()));
    for (const bool background : {false, true}) {
        TPictureStore store(folder.path());
        if (background)
            store.LoadAllInBackground();
        const TResult<TGraphicRef> picture = store.Get(QStringLiteral("PicCompose"));
        if (size.isEmpty()) {
            QVERIFY(!picture);
            QVERIFY2(picture.Error().contains(reason), qPrintable(picture.Error()));
        } else {
            QVERIFY2(picture, qPrintable(picture.Error()));
            QCOMPARE((*picture)->Size(), size);
        }
    }
}

void TestPictures::unknownNameListsTheKnownOnes()
{
    TPictureStore store;
    TResult<TGraphicRef> picture = store.Get(QStringLiteral("PicNowhere"));
    QVERIFY(!picture);
    QCOMPARE(picture.Error(), QStringLiteral("unknown picture \"PicNowhere\" (known: PicCompose, "
                                             "PicRegistration, PicSent, PicStartPage, PicWhitePatch)"));
}

namespace {

// The file with the picture size its header announces changed: JPEG in its frame header,
// BMP in its info header. Nothing else changes, so only the announced size can refuse it.
QByteArray WithAnnouncedSize(QByteArray file, bool jpeg, qint32 width, qint32 height)
{
    if (jpeg) {
        const qsizetype frame = file.indexOf(QByteArray("\xff\xc0", 2));  // baseline frame header
        Q_ASSERT(frame > 0);
        const auto big16 = [&](qsizetype at, qint32 v) {
            file[at] = char((v >> 8) & 0xff);
            file[at + 1] = char(v & 0xff);
        };
        big16(frame + 5, height);
        big16(frame + 7, width);
    } else {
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
    QTest::newRow("JPEG one pixel too wide") << true << WithAnnouncedSize(jpeg, true, 8193, 673)
                                             << "the picture is 8193 x 673 pixels";
    QTest::newRow("BMP announcing 2^31 rows") << false << WithAnnouncedSize(bmp, false, 948, INT_MIN)
                                              << "the picture is 948 x 2147483648 pixels";
    QTest::newRow("BMP of a million columns") << false << WithAnnouncedSize(bmp, false, 1000000, 673)
                                              << "the picture is 1000000 x 673 pixels";
    QTest::newRow("BMP of no width") << false << WithAnnouncedSize(bmp, false, 0, 673)
                                     << "the picture is 0 x 673 pixels";
}

void TestPictures::oversizedPicturesAreRefusedUndecoded()
{
    QFETCH(bool, asJpeg);
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    TResult<TGraphicRef> picture = asJpeg ? TJpegImage::LoadFromData(data) : TBitmap::LoadFromData(data);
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
    QTemporaryDir folder;
    QVERIFY(folder.isValid() && WriteFolder(folder, twiceName, twice));
    TPictureStore store(folder.path());
    const TResult<TGraphicRef> picture = store.Get(QStringLiteral("PicCompose"));
    QVERIFY(!picture);
    QCOMPARE(picture.Error(), error);
}

// Only the header of a double size is read when it is loaded: one whose pixels do not
// decode is said once, and the picture is drawn from its first version, scaled.
void TestPictures::doubleSizeThatWillNotDecodeFallsBack()
{
    const QByteArray twice = ReadFile(QStringLiteral(":/pictures/2x/PicCompose.jpg"));
    QTemporaryDir folder;
    QVERIFY(folder.isValid() && WriteFolder(folder, QStringLiteral("PicCompose.jpg"), twice.left(twice.size() / 2)));
    TPictureStore store(folder.path());
    const TResult<TGraphicRef> picture = store.Get(QStringLiteral("PicCompose"));
    QVERIFY2(picture, qPrintable(picture.Error()));
    QImage shown(QSize(948, 673) * 2, QImage::Format_RGB32);
    shown.setDevicePixelRatio(2);
    QTest::ignoreMessage(QtWarningMsg, "cannot decode 2x/PicCompose.jpg: the picture is drawn from its first version");
    for (int drawing = 0; drawing < 2; ++drawing) {
        shown.fill(Qt::black);
        QPainter painter(&shown);
        (*picture)->Draw(painter, QRect(0, 0, 948, 673));
        painter.end();
        const QRgb expected = (*picture)->Image().pixel(500, 300);
        QCOMPARE(shown.pixel(1000, 600), expected);
    }
}

MAILTRAINER_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"

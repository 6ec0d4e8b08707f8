// The application icon in its six sizes, for Linux windows and the Windows .ico. What the
// Windows executables carry is read back from them in tests/windows.

#include "testmain.h"

#include "app/tapplication.h"

#include <QFile>
#include <QIcon>
#include <QtEndian>

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QList<int> kSizes = {256, 128, 64, 48, 32, 16};

}  // namespace

class TestResources : public QObject {
    Q_OBJECT
private slots:
    void windowsCarryAllSixSizes();
    void icoHoldsSixImages();
};

void TestResources::windowsCarryAllSixSizes()
{
    TApplication application;
    Application->Initialize();
    QList<int> sizes;
    for (QSize size : QApplication::windowIcon().availableSizes())
        sizes << size.width();
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    QCOMPARE(sizes, kSizes);
    for (int size : kSizes) {
        const QImage image = QApplication::windowIcon().pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // In the format the X11 icon property takes, so that no window converts them
        // when it is given its icon.
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        const QImage png(QStringLiteral(MAILTRAINER_RESOURCES "/icons/mailtrainer-%1.png").arg(size));
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

void TestResources::icoHoldsSixImages()
{
    const QByteArray ico = ReadFile(QStringLiteral(MAILTRAINER_RESOURCES "/mailtrainer.ico"));
    QVERIFY(ico.size() > 6 + 6 * 16);
    const auto *bytes = reinterpret_cast<const uchar *>(ico.constData());
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 2), quint16(1));  // an icon, not a cursor
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 4), quint16(6));
    QList<int> sizes;
    for (int i = 0; i < 6; ++i) {
        const uchar *entry = bytes + 6 + 16 * i;
        const int size = entry[0] == 0 ? 256 : entry[0];
        const quint32 length = qFromLittleEndian<quint32>(entry + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
        QVERIFY(offset + length <= quint32(ico.size()));
        const QByteArray image = ico.mid(offset, length);
        sizes << size;
        if (size == 256) {
            QVERIFY(image.startsWith("\x89PNG"));  // the large one stored PNG-compressed
        } else {
            const auto *header = reinterpret_cast<const uchar *>(image.constData());
            QCOMPARE(qFromLittleEndian<qint32>(header + 4), size);
            QCOMPARE(qFromLittleEndian<qint32>(header + 8), 2 * size);       // colour rows and mask rows
            QCOMPARE(qFromLittleEndian<quint16>(header + 14), quint16(32));  // with alpha
        }
    }
    QCOMPARE(sizes, kSizes);
}

MAILTRAINER_TEST_MAIN(TestResources)
#include "tst_resources.moc"

// Unpacks the application icon's PNGs into the pixels a window icon carries, so that
// start-up wraps them where they lie instead of inflating six PNGs every time.
// Each `mailtrainer-<N>.png` becomes `<N>.argb`: N x N pixels, 32-bit ARGB in this
// machine's byte order, not premultiplied, rows top-down and unpadded. A file that is
// not a square RGBA picture of its named size fails the build, naming it.
//
//   unpack-icons <output folder> <mailtrainer-N.png>...

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

namespace {

// Writes the unpacked icon; an empty answer, or why the file could not be unpacked.
QString Unpack(const QString &path, const QDir &output)
{
    const QString name = QFileInfo(path).completeBaseName();
    bool named = false;
    const int size = name.section(QLatin1Char('-'), -1).toInt(&named);
    if (!named || size <= 0)
        return QStringLiteral("its name gives no size (mailtrainer-<N>.png)");
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return reader.errorString();
    if (image.size() != QSize(size, size))
        return QStringLiteral("it is %1 x %2, its name says %3 x %3").arg(image.width()).arg(image.height()).arg(size);
    if (!image.hasAlphaChannel())
        return QStringLiteral("it has no alpha channel");
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QSaveFile file(output.filePath(QStringLiteral("%1.argb").arg(size)));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    for (int y = 0; y < size; ++y)
        file.write(reinterpret_cast<const char *>(pixels.constScanLine(y)), qsizetype(size) * 4);
    return file.commit() ? QString() : file.errorString();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: unpack-icons <output folder> <mailtrainer-N.png>...\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "unpack-icons: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const QString error = Unpack(QString::fromLocal8Bit(argv[i]), output);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "unpack-icons: %s: %s\n", argv[i], qPrintable(error));
            return 1;
        }
    }
    return 0;
}

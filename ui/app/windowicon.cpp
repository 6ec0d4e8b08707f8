#include "app/windowicon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

namespace {

const QString kFolder = QStringLiteral(":/MAINICON");

// Unpacked pixels need no decoding, and kept in ARGB32 they need no conversion either
// when each window is given its icon: that is the X11 property's own format.
QPixmap WrapUnpacked(const QString &path, int size)
{
    const QResource resource(path);
    const qint64 bytes = qint64(size) * size * 4;
    if (resource.compressionAlgorithm() != QResource::NoCompression || resource.size() != bytes)
        return {};
    const QImage image(resource.data(), size, size, size * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(image, Qt::NoFormatConversion);
}

QPixmap DecodePng(const QString &path)
{
    // Named, and not guessed, so that Qt need not load every image plugin to ask it
    // whether it knows the file.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

}  // namespace

QIcon LoadWindowIcon()
{
    QIcon icon;
    const QDir folder(kFolder);
    for (const QString &file : folder.entryList(QDir::Files)) {
        bool named = false;
        const int size = file.section(QLatin1Char('.'), 0, 0).toInt(&named);
        if (!named || size <= 0)
            continue;
        const QString path = folder.filePath(file);
        const QPixmap pixmap = file.endsWith(QLatin1String(".argb")) ? WrapUnpacked(path, size) : DecodePng(path);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

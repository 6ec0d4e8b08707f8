#include "app/windowicon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace {

const QString kFolder = QStringLiteral(":/MAINICON");

QPixmap DecodePng(const QString &path)
{
    // Named, and not guessed, so that Qt need not load every image plugin to ask it
    // whether it knows the file.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    return QPixmap::fromImage(image, Qt::NoFormatConversion);
}

}  // namespace

QIcon LoadWindowIcon()
{
    QIcon icon;
    for (const QString &file : QDir(kFolder).entryList({QStringLiteral("*.png")}, QDir::Files))
        if (const QPixmap pixmap = DecodePng(kFolder + QLatin1Char('/') + file); !pixmap.isNull())
            icon.addPixmap(pixmap);
    return icon;
}

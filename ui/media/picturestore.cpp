#include "media/picturestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct PictureFormat {
    const char *suffix;
    TResult<TGraphicRef> (*load)(const QByteArray &);
};

constexpr PictureFormat kFormats[] = {
    {"bmp", &TBitmap::LoadFromData},
    {"jpg", &TJpegImage::LoadFromData},
};

}  // namespace

TPictureStore::TPictureStore(QString folder) : m_folder(std::move(folder)) {}

TResult<TGraphicRef> TPictureStore::Get(const QString &name)
{
    using Result = TResult<TGraphicRef>;
    if (auto found = m_decoded.constFind(name); found != m_decoded.constEnd())
        return *found;

    for (const PictureFormat &format : kFormats) {
        const QString fileName = name + QLatin1Char('.') + QLatin1String(format.suffix);
        QFile file(m_folder + QLatin1Char('/') + fileName);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly))
            return Result::Failure(QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()));
        Result decoded = format.load(file.readAll());
        if (!decoded)
            return Result::Failure(QStringLiteral("cannot decode %1: %2").arg(fileName, decoded.Error()));
        m_decoded.insert(name, *decoded);
        return decoded;
    }
    return Result::Failure(QStringLiteral("unknown picture \"%1\" (known: %2)")
                               .arg(name, Names().join(QStringLiteral(", "))));
}

QStringList TPictureStore::Names() const
{
    QStringList names;
    for (const PictureFormat &format : kFormats)
        for (const QFileInfo &info : QDir(m_folder).entryInfoList({QStringLiteral("*.") + QLatin1String(format.suffix)}, QDir::Files))
            names << info.completeBaseName();
    names.sort();
    return names;
}

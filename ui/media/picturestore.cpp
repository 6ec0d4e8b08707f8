#include "media/picturestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

namespace {

struct PictureFormat {
    const char *suffix;
    TResult<TGraphicRef> (*load)(const QByteArray &);
};

constexpr PictureFormat kFormats[] = {
    {"bmp", &TBitmap::LoadFromData},
    {"jpg", &TJpegImage::LoadFromData},
};

// A picture built in uncompressed is used where it lies, without a copy.
TResult<QByteArray> ReadWhole(const QString &path)
{
    if (const QResource resource(path); resource.isValid() &&
                                        resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TResult<QByteArray>::Failure(file.errorString());
    return file.readAll();
}

}  // namespace

TPictureStore::TPictureStore(QString folder) : m_folder(std::move(folder)) {}

TPictureStore &TPictureStore::BuiltIn()
{
    static TPictureStore store;
    return store;
}

TResult<TGraphicRef> TPictureStore::Get(const QString &name)
{
    using Result = TResult<TGraphicRef>;
    if (auto found = m_loaded.constFind(name); found != m_loaded.constEnd())
        return *found;
    for (const PictureFormat &format : kFormats) {
        const QString fileName = name + QLatin1Char('.') + QLatin1String(format.suffix);
        const QString path = m_folder + QLatin1Char('/') + fileName;
        if (!QFileInfo::exists(path))
            continue;
        const TResult<QByteArray> file = ReadWhole(path);
        if (!file)
            return Result::Failure(QStringLiteral("cannot read %1: %2").arg(fileName, file.Error()));
        Result loaded = format.load(*file);
        if (!loaded)
            return Result::Failure(QStringLiteral("cannot decode %1: %2").arg(fileName, loaded.Error()));
        m_loaded.insert(name, *loaded);
        return loaded;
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

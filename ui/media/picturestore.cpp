/*
 * Finds a picture by name in the store's folder, reads its bytes, hands them to the loader its
 * suffix picks, and attaches the double-size version when there is one in 2x. Get keeps each
 * picture that loaded in full, so a later call for the same name touches no file. Failures come
 * back as messages and are not kept, so the next call tries again.
 */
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

// Order matters: FormatOf tries these from the top, so with both X.bmp and X.jpg in a folder the
// bmp is loaded.
constexpr PictureFormat kFormats[] = {
    {"bmp", &TBitmapLoader::LoadFromData},
    {"jpg", &TJpegLoader::LoadFromData},
};

// A picture built in uncompressed is used where it lies, without a copy.
TResult<QByteArray> ReadWhole(const QString &path)
{
    // The array points straight into the resource's bytes, so the resource must stay registered
    // while any copy of the array is in use. A compressed resource has no plain bytes to point at
    // and is read through QFile, as is a path outside the resources.
    if (const QResource resource(path);
        resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TResult<QByteArray>::Failure(file.errorString());
    return file.readAll();
}

QString FileName(const QString &name, const PictureFormat &format)
{
    return name + QLatin1Char('.') + QLatin1String(format.suffix);
}

// The format of <folder>/<name>.<suffix>, for the first suffix there is a file for.
const PictureFormat *FormatOf(const QString &folder, const QString &name)
{
    for (const PictureFormat &format : kFormats)
        if (QFileInfo::exists(folder + QLatin1Char('/') + FileName(name, format)))
            return &format;
    return nullptr;
}

// The version of twice the size beside a picture (<folder>/2x/<Name>.jpg), when there is
// one. Only its header is read now: a screen of scale 1 never needs more of it.
TResult<TGraphicRef> WithDoubleSize(const QString &folder, const QString &name, TGraphicRef picture)
{
    const QString twiceFolder = folder + QStringLiteral("/2x");
    const PictureFormat *format = FormatOf(twiceFolder, name);
    if (!format)
        return picture;
    const QString what = QStringLiteral("2x/") + FileName(name, *format);
    const TResult<QByteArray> file = ReadWhole(twiceFolder + QLatin1Char('/') + FileName(name, *format));
    if (!file)
        return TResult<TGraphicRef>::Failure(QStringLiteral("cannot read %1: %2").arg(what, file.Error()));
    // With 2x/X.bmp present the load fails here, even if 2x/X.jpg lies beside it, since FormatOf
    // stops at the bmp.
    if (format->load != &TJpegLoader::LoadFromData)
        return TResult<TGraphicRef>::Failure(QStringLiteral("%1: a double-size version must be a JPEG").arg(what));
    auto twice = TJpegLoader::DoubleSizeOf(*picture, what, *file);
    if (!twice)
        return TResult<TGraphicRef>::Failure(QStringLiteral("cannot use %1: %2").arg(what, twice.Error()));
    // Still the store's own: no window has been given it yet.
    std::const_pointer_cast<TGraphic>(picture)->SetDoubleSize(*std::move(twice));
    return picture;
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
    if (const PictureFormat *format = FormatOf(m_folder, name)) {
        const QString fileName = FileName(name, *format);
        const TResult<QByteArray> file = ReadWhole(m_folder + QLatin1Char('/') + fileName);
        if (!file)
            return Result::Failure(QStringLiteral("cannot read %1: %2").arg(fileName, file.Error()));
        Result loaded = format->load(*file);
        if (!loaded)
            return Result::Failure(QStringLiteral("cannot decode %1: %2").arg(fileName, loaded.Error()));
        // Done before the insert, while the picture is still unshared and may be changed. A
        // double-size file that cannot be used fails the whole picture, and nothing is kept.
        loaded = WithDoubleSize(m_folder, name, *loaded);
        if (loaded)
            m_loaded.insert(name, *loaded);
        return loaded;
    }
    return Result::Failure(
        QStringLiteral("unknown picture \"%1\" (known: %2)").arg(name, Names().join(QStringLiteral(", "))));
}

// completeBaseName drops only the last suffix, so a.b.jpg is listed as a.b, the name Get finds it
// under.
QStringList TPictureStore::Names() const
{
    QStringList names;
    for (const PictureFormat &format : kFormats)
        for (const QFileInfo &info :
             QDir(m_folder).entryInfoList({QStringLiteral("*.") + QLatin1String(format.suffix)}, QDir::Files))
            names << info.completeBaseName();
    names.sort();
    return names;
}

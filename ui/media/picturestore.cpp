#include "media/picturestore.h"

#include "media/checkedpictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

struct PictureFormat {
    const char *suffix;
    TResult<TGraphicRef> (*load)(const QByteArray &, TGraphic::Source);
    bool (*loadsOffTheGuiThread)(const QByteArray &);
};

bool Always(const QByteArray &) { return true; }

constexpr PictureFormat kFormats[] = {
    {"bmp", &TBitmap::LoadFromData, &TBitmap::ReadsWithoutQt},
    {"jpg", &TJpegImage::LoadFromData, &Always},
};

struct PictureFile {
    QString fileName;
    const PictureFormat *format = nullptr;
    QString path;
    QByteArray data;
    bool copied = false;  // rather than used where it lies
    QString error;  // set when the file exists but cannot be read
};

// A picture built in uncompressed is used where it lies, without a copy.
QByteArray ReadWhole(const QString &path, bool *copied, QString *error)
{
    *copied = false;
    if (const QResource resource(path); resource.isValid() &&
                                        resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    *copied = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    return file.readAll();
}

PictureFile Find(const QString &folder, const QString &name)
{
    for (const PictureFormat &format : kFormats) {
        PictureFile found;
        found.fileName = name + QLatin1Char('.') + QLatin1String(format.suffix);
        found.path = folder + QLatin1Char('/') + found.fileName;
        if (!QFileInfo::exists(found.path))
            continue;
        found.format = &format;
        found.data = ReadWhole(found.path, &found.copied, &found.error);
        return found;
    }
    return {};
}

// A built-in file, once checked, is not read again until its pixels are decoded: the
// pages it was read through are handed back, and the kernel reads them again from the
// program when they are next touched. Only whole pages inside the file are given back,
// so nothing else that lies in the program shares them.
void GiveBackPagesOf(const QByteArray &inPlace)
{
#if defined(Q_OS_LINUX)
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(inPlace.constData());
    const uintptr_t first = (begin + page - 1) & ~(page - 1);
    const uintptr_t end = (begin + uintptr_t(inPlace.size())) & ~(page - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_DONTNEED);
#else
    Q_UNUSED(inPlace);
#endif
}

// Takes the file, so that a copy of it is freed as soon as it has been decoded.
TResult<TGraphicRef> Load(PictureFile file, const TCheckedPictures &checked)
{
    // A copy (of a compressed or outside file) is not kept beside the pixels: some megabytes.
    TGraphic::Source source;
    if (file.copied)
        source = [path = file.path] {
            bool copied = false;
            QString error;
            return ReadWhole(path, &copied, &error);
        };
    if (file.format->load == &TJpegImage::LoadFromData)
        if (const auto record = MatchingRecord(checked, file.fileName, file.data)) {
            if (!file.copied)
                GiveBackPagesOf(file.data);
            return TJpegImage::FromCheckedFile(file.data, record->size, record->maybeSolid, std::move(source));
        }
    TResult<TGraphicRef> loaded = file.format->load(file.data, std::move(source));
    if (!file.copied)
        GiveBackPagesOf(file.data);
    if (!loaded)
        return TResult<TGraphicRef>::Failure(QStringLiteral("cannot decode %1: %2").arg(file.fileName, loaded.Error()));
    return loaded;
}

// The version of twice the size beside a picture (<folder>/2x/<Name>.jpg), when there is
// one. Only its header is read now: a screen of scale 1 never needs more of it.
TResult<TGraphicRef> WithDoubleSize(const QString &folder, const QString &name, TGraphicRef picture)
{
    const QString twiceFolder = folder + QStringLiteral("/2x");
    PictureFile file = Find(twiceFolder, name);
    if (!file.format)
        return picture;
    const QString what = QStringLiteral("2x/") + file.fileName;
    if (!file.error.isEmpty())
        return TResult<TGraphicRef>::Failure(QStringLiteral("cannot read %1: %2").arg(what, file.error));
    if (file.format->load != &TJpegImage::LoadFromData)
        return TResult<TGraphicRef>::Failure(QStringLiteral("%1: a double-size version must be a JPEG").arg(what));
    auto twice = TJpegImage::DoubleSizeOf(*picture, what, file.data);
    if (!twice)
        return TResult<TGraphicRef>::Failure(QStringLiteral("cannot use %1: %2").arg(what, twice.Error()));
    // Still the store's own: no window has been given it yet.
    std::const_pointer_cast<TGraphic>(picture)->SetDoubleSize(*std::move(twice));
    return picture;
}

}  // namespace

TPictureStore::TPictureStore(QString folder) : m_folder(std::move(folder))
{
    const QString records = m_folder + QLatin1Char('/') + QLatin1String(kCheckedPicturesFile);
    if (QFileInfo::exists(records)) {
        bool copied = false;
        QString error;
        m_checked = std::make_shared<const TCheckedPictures>(ReadCheckedPictures(ReadWhole(records, &copied, &error)));
    } else {
        m_checked = std::make_shared<const TCheckedPictures>();
    }
}

TPictureStore::~TPictureStore()
{
    for (std::thread &worker : m_workers)
        worker.join();
}

TPictureStore &TPictureStore::BuiltIn()
{
    static TPictureStore store;
    return store;
}

void TPictureStore::LoadAllInBackground()
{
    struct Job {
        PictureFile file;
        std::promise<Loaded> result;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    for (const QString &name : Names()) {
        if (m_loaded.contains(name) || m_loading.contains(name))
            continue;
        PictureFile file = Find(m_folder, name);
        if (!file.error.isEmpty() || !file.format->loadsOffTheGuiThread(file.data))
            continue;  // Get reports it, or loads it on this thread
        jobs->push_back({std::move(file), {}});
        m_loading.insert(name, jobs->back().result.get_future().share());
    }
    // Bitmaps first: the first window shows one.
    std::stable_partition(jobs->begin(), jobs->end(), [](const Job &job) { return job.file.format == &kFormats[0]; });
    // One thread a picture, but never all the processors: the GUI thread is starting Qt.
    const int threads = std::min<int>(int(jobs->size()), std::max(1, QThread::idealThreadCount() - 1));
    auto next = std::make_shared<std::atomic<size_t>>(0);
    for (int t = 0; t < threads; ++t)
        m_workers.emplace_back([jobs, next, checked = m_checked] {
            for (size_t i = (*next)++; i < jobs->size(); i = (*next)++)
                (*jobs)[i].result.set_value(Load(std::move((*jobs)[i].file), *checked));
        });
}

TResult<TGraphicRef> TPictureStore::Get(const QString &name)
{
    using Result = TResult<TGraphicRef>;
    if (auto found = m_loaded.constFind(name); found != m_loaded.constEnd())
        return *found;

    Result loaded = Result::Failure(QString());
    if (auto loading = m_loading.find(name); loading != m_loading.end()) {
        loaded = loading->get();
        m_loading.erase(loading);
    } else {
        PictureFile file = Find(m_folder, name);
        if (!file.format)
            return Result::Failure(QStringLiteral("unknown picture \"%1\" (known: %2)")
                                       .arg(name, Names().join(QStringLiteral(", "))));
        if (!file.error.isEmpty())
            return Result::Failure(QStringLiteral("cannot read %1: %2").arg(file.fileName, file.error));
        loaded = Load(std::move(file), *m_checked);
    }
    if (loaded)
        loaded = WithDoubleSize(m_folder, name, *loaded);
    if (loaded)
        m_loaded.insert(name, *loaded);
    return loaded;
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

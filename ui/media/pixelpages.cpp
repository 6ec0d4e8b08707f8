#include "media/pixelpages.h"

#include <cstring>

#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#endif

namespace {

#if defined(Q_OS_UNIX)
// The mapping starts with its own length, so that the cleanup, which gets one pointer,
// can unmap all of it; the pixels follow, aligned for any vector load.
constexpr qsizetype kHeader = 64;

// Every pixel is written at once after: faulting the pages in together is cheaper than
// one fault each.
#if defined(MAP_POPULATE)
constexpr int kPopulate = MAP_POPULATE;
#else
constexpr int kPopulate = 0;
#endif

void Unmap(void *mapping) { munmap(mapping, *static_cast<const std::size_t *>(mapping)); }
#endif

}  // namespace

QImage NewPicturePixels(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
#if defined(Q_OS_UNIX)
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const auto length = std::size_t(kHeader + bytesPerLine * height);
    void *mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | kPopulate, -1, 0);
    if (mapping == MAP_FAILED)
        return {};
    *static_cast<std::size_t *>(mapping) = length;
    return QImage(static_cast<uchar *>(mapping) + kHeader, width, height, bytesPerLine, QImage::Format_RGB32, &Unmap,
                  mapping);
#else
    // The Windows heap gives blocks of this size their own pages already.
    return QImage(width, height, QImage::Format_RGB32);
#endif
}

QImage ToPicturePixels(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage paged = NewPicturePixels(rgb.width(), rgb.height());
    const auto rowBytes = std::size_t(rgb.width()) * 4;
    for (int y = 0; y < paged.height(); ++y)
        std::memcpy(paged.scanLine(y), rgb.constScanLine(y), rowBytes);
    return paged;
}

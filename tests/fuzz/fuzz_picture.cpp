// Any bytes as a picture file, for the decoder FUZZ_DECODER names (TBitmapLoader or TJpegLoader).
// It refuses what its header rules out with a reason, and a file that then does not
// decode keeps a reason too; what decodes is a picture of a size the header allowed.
// None may crash, overflow or allocate more than that bound.

#include "media/graphics.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const TResult<TGraphicRef> picture = FUZZ_DECODER::LoadFromData(file);
    if (!picture) {
        if (picture.Error().isEmpty())
            std::abort();  // a refusal must say why
        return 0;
    }
    const QImage &image = (*picture)->Image();
    if (image.isNull()) {
        if ((*picture)->Fault().isEmpty())
            std::abort();
        return 0;
    }
    if (image.size() != (*picture)->Size() || image.width() > kMaxPictureSide || image.height() > kMaxPictureSide ||
        image.format() != QImage::Format_RGB32)
        std::abort();
    return 0;
}

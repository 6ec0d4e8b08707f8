#pragma once
// Decoded pictures. A picture is decoded once and then shared, read-only, by every
// image control that shows it.

#include "base/result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

enum class TGraphicKind { Bitmap, JpegImage };

class TGraphic {
public:
    TGraphic(TGraphicKind kind, QImage image) : m_kind(kind), m_image(std::move(image)) {}
    TGraphicKind Kind() const { return m_kind; }
    const QImage &Image() const { return m_image; }

private:
    TGraphicKind m_kind;
    QImage m_image;  // Format_RGB32, ready to paint
};

using TGraphicRef = std::shared_ptr<const TGraphic>;

// The largest picture either decoder accepts, checked in the file's header before any
// pixel memory is taken: a few bytes can announce a picture of many gigabytes.
inline constexpr int kMaxPictureSide = 8192;

// Windows bitmap files, read through Qt.
struct TBitmap {
    static TResult<TGraphicRef> LoadFromData(const QByteArray &data);
};

// JPEG files, read through libjpeg-turbo; failures carry the library's own reason.
struct TJpegImage {
    static TResult<TGraphicRef> LoadFromData(const QByteArray &data);
};

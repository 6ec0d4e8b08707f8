#include "media/graphics.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <turbojpeg.h>

namespace {

QString TooLarge(qint64 width, qint64 height)
{
    return QStringLiteral("the picture is %1 x %2 pixels; at most %3 x %3 are accepted")
        .arg(width).arg(height).arg(kMaxPictureSide);
}

bool SideFits(qint64 side) { return side >= 1 && side <= kMaxPictureSide; }

// What Qt's reader would not refuse by itself: a bitmap larger than any picture may be,
// and a cut-off one, whose missing rows Qt fills without complaint. Empty when the
// header is fine or is no bitmap header at all (then Qt's reader says what is wrong).
QString HeaderFault(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    if (data.size() < 34 || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    const quint32 pixelOffset = qFromLittleEndian<quint32>(bytes + 10);
    const qint64 width = qFromLittleEndian<qint32>(bytes + 18);
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(bytes + 22)));  // negative: top-down rows
    const quint16 bitsPerPixel = qFromLittleEndian<quint16>(bytes + 28);
    const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
    if (!SideFits(width) || !SideFits(height))
        return TooLarge(width, height);
    constexpr quint32 kUncompressed = 0, kBitFields = 3;
    if (compression != kUncompressed && compression != kBitFields)
        return {};
    // Both sides are at most kMaxPictureSide, so none of this can overflow.
    const qint64 stride = ((width * bitsPerPixel + 31) / 32) * 4;
    const qint64 needed = qint64(pixelOffset) + stride * height;
    if (needed <= data.size())
        return {};
    return QStringLiteral("the file is cut off: it holds %1 of the %2 bytes its header announces")
        .arg(data.size()).arg(needed);
}

}  // namespace

TResult<TGraphicRef> TBitmap::LoadFromData(const QByteArray &data)
{
    if (const QString fault = HeaderFault(data); !fault.isEmpty())
        return TResult<TGraphicRef>::Failure(fault);
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "BMP");
    QImage image = reader.read();
    if (image.isNull())
        return TResult<TGraphicRef>::Failure(reader.errorString());
    return TGraphicRef(std::make_shared<TGraphic>(TGraphicKind::Bitmap,
                                                  image.convertToFormat(QImage::Format_RGB32)));
}

namespace {

// Owns a TurboJPEG handle; the library is C, so nothing thrown may cross its calls.
class TurboDecoder {
public:
    TurboDecoder() : m_handle(tjInitDecompress()) {}
    ~TurboDecoder() { if (m_handle) tjDestroy(m_handle); }
    TurboDecoder(const TurboDecoder &) = delete;
    TurboDecoder &operator=(const TurboDecoder &) = delete;

    tjhandle Handle() const { return m_handle; }
    QString Reason() const { return QString::fromLocal8Bit(tjGetErrorStr2(m_handle)); }

private:
    tjhandle m_handle;
};

}  // namespace

TResult<TGraphicRef> TJpegImage::LoadFromData(const QByteArray &data)
{
    using Result = TResult<TGraphicRef>;
    TurboDecoder decoder;
    if (!decoder.Handle())
        return Result::Failure(QString::fromLocal8Bit(tjGetErrorStr2(nullptr)));

    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.Handle(), bytes, size, &width, &height, &subsampling,
                            &colorspace) != 0)
        return Result::Failure(decoder.Reason());
    if (!SideFits(width) || !SideFits(height))
        return Result::Failure(TooLarge(width, height));

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return Result::Failure(QStringLiteral("no memory for a %1 x %2 picture").arg(width).arg(height));
    // BGRX in memory is exactly QImage's RGB32 on little-endian machines; TJPF_XRGB on big-endian.
    const int pixelFormat = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
    if (tjDecompress2(decoder.Handle(), bytes, size, image.bits(), width,
                      static_cast<int>(image.bytesPerLine()), height, pixelFormat,
                      TJFLAG_STOPONWARNING) != 0)
        return Result::Failure(decoder.Reason());  // a truncated file only warns: still refuse it
    return TGraphicRef(std::make_shared<TGraphic>(TGraphicKind::JpegImage, std::move(image)));
}

#include "media/graphics.h"

#include "media/pixelpages.h"

#include <QBuffer>
#include <QPainter>
#include <QImageReader>
#include <QtEndian>

#include <optional>

#include <turbojpeg.h>

TGraphic::TGraphic(TGraphicKind kind, QSize size, QByteArray file, Decoder decode, QImage pixels, Source source)
    : m_kind(kind), m_size(size), m_decode(decode), m_source(std::move(source)), m_image(std::move(pixels))
{
    if (m_image.isNull() || !m_source)
        m_file = std::move(file);
}

namespace {

std::optional<QRgb> OneColour(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != first)
                return std::nullopt;
    }
    return first;
}

}  // namespace

const QImage &TGraphic::Image() const
{
    if (!m_image.isNull() || m_failed)
        return m_image;
    if (m_solid) {
        m_image = NewPicturePixels(m_size.width(), m_size.height());
        m_image.fill(*m_solid);
    } else {
        // A loaded file was checked: only memory can fail here. A double size is checked
        // by this very decoding.
        m_image = m_decode(m_file.isEmpty() && m_source ? m_source() : m_file);
        if (!m_image.isNull() && m_image.size() != m_size)
            m_image = QImage();
        // A first version is only ever short of memory, and tries again when next asked.
        m_failed = m_image.isNull() && !m_doubleSizeFile.isEmpty();
        if (m_failed)
            qWarning("cannot decode %s: the picture is drawn from its first version", qPrintable(m_doubleSizeFile));
    }
    return m_image;
}

const TGraphic &TGraphic::ForRatio(qreal ratio) const
{
    return ratio > 1 && m_double && !m_double->m_failed ? *m_double : *this;
}

void TGraphic::Draw(QPainter &painter, const QRect &area) const
{
    const QRect part = area & QRect(QPoint(0, 0), m_size);
    if (m_solid) {
        painter.fillRect(part, QColor::fromRgb(*m_solid));
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (const TGraphic &twice = ForRatio(ratio); &twice != this && !twice.Image().isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 2);
        painter.drawImage(QRectF(part), twice.Image(), QRectF(part.topLeft() * 2, part.size() * 2));
        return;
    }
    painter.drawImage(part.topLeft(), Image(), part);
}

void TGraphic::Hold(qreal ratio) const
{
    ++m_holders;
    const TGraphic &shown = ForRatio(ratio);
    if (&shown != this)
        DropPixels();
    else if (m_double)
        m_double->DropPixels();
    shown.HoldPixels();
}

void TGraphic::HoldPixels() const
{
    if (m_solid)
        return;
    Image();
    if (std::exchange(m_maybeSolid, false))
        if ((m_solid = OneColour(m_image)))
            m_image = QImage();
}

void TGraphic::LetGo() const
{
    if (m_holders > 0 && --m_holders == 0) {
        DropPixels();
        if (m_double)
            m_double->DropPixels();
    }
}

namespace {

using Result = TResult<TGraphicRef>;


QString TooLarge(qint64 width, qint64 height)
{
    return QStringLiteral("the picture is %1 x %2 pixels; at most %3 x %3 are accepted")
        .arg(width).arg(height).arg(kMaxPictureSide);
}

bool SideFits(qint64 side) { return side >= 1 && side <= kMaxPictureSide; }

QString CutOff(qint64 held, qint64 announced)
{
    return QStringLiteral("the file is cut off: it holds %1 of the %2 bytes its header announces")
        .arg(held).arg(announced);
}

// The fields of a bitmap file's headers that reading it needs.
struct BitmapHeader {
    quint32 pixelOffset = 0;
    quint32 infoSize = 0;
    qint64 width = 0;
    qint64 height = 0;  // negative: rows stored top-down
    quint16 planes = 0;
    quint16 bitsPerPixel = 0;
    quint32 compression = 0;

    static constexpr quint32 kUncompressed = 0, kBitFields = 3;

    qint64 Stride() const { return ((width * bitsPerPixel + 31) / 32) * 4; }
    qint64 Rows() const { return qAbs(height); }
    qint64 BytesNeeded() const { return qint64(pixelOffset) + Stride() * Rows(); }
};

// Reads the file header and the info header after it: the old 12-byte kind, with 16-bit
// sides, or the 40-byte kind and its longer successors, whose first 40 bytes agree.
// A file of another kind is refused here: Qt's reader would read it as what it is.
TResult<BitmapHeader> ReadBitmapHeader(const QByteArray &data)
{
    using Header = TResult<BitmapHeader>;
    constexpr qint64 kFileHeader = 14, kCoreHeader = 12, kInfoHeader = 40, kLongestHeader = 124;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    if (data.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return Header::Failure(QStringLiteral("the file is no Windows bitmap: it does not start with \"BM\""));
    if (data.size() < kFileHeader + 4)
        return Header::Failure(CutOff(data.size(), kFileHeader + 4));
    BitmapHeader h;
    h.pixelOffset = qFromLittleEndian<quint32>(bytes + 10);
    h.infoSize = qFromLittleEndian<quint32>(bytes + kFileHeader);
    if (h.infoSize != kCoreHeader && (h.infoSize < kInfoHeader || h.infoSize > kLongestHeader))
        return Header::Failure(QStringLiteral("the bitmap header of %1 bytes is of no known kind (%2, or %3 to %4)")
                                   .arg(h.infoSize).arg(kCoreHeader).arg(kInfoHeader).arg(kLongestHeader));
    if (data.size() < kFileHeader + h.infoSize)
        return Header::Failure(CutOff(data.size(), kFileHeader + h.infoSize));
    const uchar *info = bytes + kFileHeader;
    if (h.infoSize == kCoreHeader) {
        h.width = qFromLittleEndian<quint16>(info + 4);
        h.height = qFromLittleEndian<quint16>(info + 6);
        h.planes = qFromLittleEndian<quint16>(info + 8);
        h.bitsPerPixel = qFromLittleEndian<quint16>(info + 10);
        return Header(h);
    }
    h.width = qFromLittleEndian<qint32>(info + 4);
    h.height = qFromLittleEndian<qint32>(info + 8);
    h.planes = qFromLittleEndian<quint16>(info + 12);
    h.bitsPerPixel = qFromLittleEndian<quint16>(info + 14);
    h.compression = qFromLittleEndian<quint32>(info + 16);
    return Header(h);
}

// What Qt's reader would not refuse by itself: a file of another kind, a bitmap larger
// than any picture may be, and a cut-off one, whose missing rows (or header) Qt fills
// without complaint.
QString HeaderFault(const TResult<BitmapHeader> &header, qint64 fileSize)
{
    if (!header)
        return header.Error();
    const BitmapHeader &h = *header;
    if (!SideFits(h.width) || !SideFits(h.Rows()))
        return TooLarge(h.width, h.Rows());
    if (h.compression != BitmapHeader::kUncompressed && h.compression != BitmapHeader::kBitFields)
        return {};
    // Both sides are at most kMaxPictureSide and bitsPerPixel below 2^16: no overflow.
    return h.BytesNeeded() <= fileSize ? QString() : CutOff(fileSize, h.BytesNeeded());
}

bool IsPlain24Bit(const BitmapHeader &h)
{
    return h.infoSize >= 40 && h.planes == 1 && h.bitsPerPixel == 24 &&
           h.compression == BitmapHeader::kUncompressed;
}

// Rows of blue, green, red bytes, straight into 0xffRRGGBB: several times quicker than a
// general reader, and it needs no QObject. The header has been checked.
QImage DecodePlain24Bit(const QByteArray &data)
{
    const BitmapHeader h = *ReadBitmapHeader(data);
    const int width = int(h.width), rows = int(h.Rows());
    QImage image = NewPicturePixels(width, rows);
    if (image.isNull())
        return image;
    const auto *pixels = reinterpret_cast<const uchar *>(data.constData()) + h.pixelOffset;
    const bool bottomUp = h.height > 0;
    uchar *const top = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int y = 0; y < rows; ++y) {
        const uchar *src = pixels + h.Stride() * (bottomUp ? rows - 1 - y : y);
        auto *dst = reinterpret_cast<quint32 *>(top + bytesPerLine * y);
        // Four bytes read for each pixel of three, the fourth masked off; not past the
        // row's last pixel, which may end the file.
        int x = 0;
        for (; x < width - 1; ++x, src += 3)
            dst[x] = 0xff000000u | (qFromLittleEndian<quint32>(src) & 0x00ffffffu);
        dst[x] = 0xff000000u | quint32(src[2]) << 16 | quint32(src[1]) << 8 | src[0];
    }
    return image;
}

QImage DecodeThroughQt(const QByteArray &data, QString *error = nullptr)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "BMP");
    reader.setAutoDetectImageFormat(false);  // a bitmap or nothing
    // Qt's own limit is lower than the largest picture accepted here.
    constexpr int kLargestPictureMiB = kMaxPictureSide / 1024 * kMaxPictureSide / 1024 * 4;
    reader.setAllocationLimit(kLargestPictureMiB);
    // Qt reads the header its own way; whatever size it finds there must fit as well.
    if (const QSize announced = reader.size(); announced.isValid() &&
        (!SideFits(announced.width()) || !SideFits(announced.height()))) {
        if (error)
            *error = TooLarge(announced.width(), announced.height());
        return {};
    }
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return ToPicturePixels(image);
}

// A bitmap whose header reads and is of the plain 24-bit kind.
bool IsPlain24Bit(const TResult<BitmapHeader> &header)
{
    return header && IsPlain24Bit(*header);
}

QImage DecodeBitmap(const QByteArray &data)
{
    return IsPlain24Bit(ReadBitmapHeader(data)) ? DecodePlain24Bit(data) : DecodeThroughQt(data);
}

}  // namespace

bool TBitmap::ReadsWithoutQt(const QByteArray &data)
{
    const TResult<BitmapHeader> h = ReadBitmapHeader(data);
    return IsPlain24Bit(h) && HeaderFault(h, data.size()).isEmpty();
}

TResult<TGraphicRef> TBitmap::LoadFromData(const QByteArray &data, TGraphic::Source source)
{
    const TResult<BitmapHeader> header = ReadBitmapHeader(data);
    if (const QString fault = HeaderFault(header, data.size()); !fault.isEmpty())
        return Result::Failure(fault);
    QString error;
    QImage image = IsPlain24Bit(header) ? DecodePlain24Bit(data) : DecodeThroughQt(data, &error);
    if (image.isNull())
        return Result::Failure(error.isEmpty() ? QStringLiteral("no memory for the picture") : error);
    const QSize size = image.size();
    return TGraphicRef(std::make_shared<TGraphic>(TGraphicKind::Bitmap, size, data, &DecodeBitmap,
                                                  std::move(image), std::move(source)));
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

    // Decodes the whole file at `scale` (1/8 still reads every coefficient of it) and gives
    // the picture's natural size. On failure the image is null and `error` says why.
    QImage Decode(const QByteArray &data, tjscalingfactor scale, QSize *natural, QString *error) const
    {
        const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
        const auto size = static_cast<unsigned long>(data.size());
        int width = 0, height = 0, subsampling = 0, colorspace = 0;
        if (tjDecompressHeader3(m_handle, bytes, size, &width, &height, &subsampling, &colorspace) != 0) {
            *error = Reason();
            return {};
        }
        if (!SideFits(width) || !SideFits(height)) {
            *error = TooLarge(width, height);
            return {};
        }
        QImage image = NewPicturePixels(TJSCALED(width, scale), TJSCALED(height, scale));
        if (image.isNull()) {
            *error = QStringLiteral("no memory for a %1 x %2 picture").arg(width).arg(height);
            return {};
        }
        // BGRX in memory is exactly QImage's RGB32 on little-endian machines; TJPF_XRGB on big-endian.
        const int pixelFormat = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
        if (tjDecompress2(m_handle, bytes, size, image.bits(), image.width(), int(image.bytesPerLine()),
                          image.height(), pixelFormat, TJFLAG_STOPONWARNING) != 0) {
            *error = Reason();  // a truncated file only warns: still refuse it
            return {};
        }
        *natural = QSize(width, height);
        return image;
    }

private:
    tjhandle m_handle;
};

constexpr tjscalingfactor kFullSize{1, 1};
constexpr tjscalingfactor kEighth{1, 8};

QImage DecodeJpeg(const QByteArray &data)
{
    TurboDecoder decoder;
    QSize natural;
    QString ignored;
    return decoder.Handle() ? decoder.Decode(data, kFullSize, &natural, &ignored) : QImage();
}

}  // namespace

TResult<TGraphicRef> TJpegImage::LoadFromData(const QByteArray &data, TGraphic::Source source)
{
    TurboDecoder decoder;
    if (!decoder.Handle())
        return Result::Failure(QString::fromLocal8Bit(tjGetErrorStr2(nullptr)));
    // Checked at an eighth of its size: every marker and coefficient is read, and the
    // full-size pixels are only decoded for a window about to show them.
    QSize natural;
    QString error;
    const QImage eighth = decoder.Decode(data, kEighth, &natural, &error);
    if (eighth.isNull())
        return Result::Failure(error);
    // Only a picture whose eighth is of one colour can be; the full size tells for sure.
    return FromCheckedFile(data, natural, OneColour(eighth).has_value(), std::move(source));
}

TResult<std::shared_ptr<TGraphic>> TJpegImage::DoubleSizeOf(const TGraphic &picture, const QString &fileName,
                                                             const QByteArray &data)
{
    using Twice = TResult<std::shared_ptr<TGraphic>>;
    TurboDecoder decoder;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!decoder.Handle() ||
        tjDecompressHeader3(decoder.Handle(), reinterpret_cast<const unsigned char *>(data.constData()),
                            static_cast<unsigned long>(data.size()), &width, &height, &subsampling, &colorspace) != 0)
        return Twice::Failure(decoder.Reason());
    const QSize twice = picture.Size() * 2;
    if (QSize(width, height) != twice)
        return Twice::Failure(QStringLiteral("it is %1 x %2 pixels, not twice the picture's %3 x %4")
                                  .arg(width).arg(height).arg(picture.Size().width()).arg(picture.Size().height()));
    auto graphic = std::make_shared<TGraphic>(TGraphicKind::JpegImage, twice, data, &DecodeJpeg);
    graphic->m_doubleSizeFile = fileName;
    return Twice(std::move(graphic));
}

TGraphicRef TJpegImage::FromCheckedFile(const QByteArray &data, QSize size, bool maybeSolid,
                                        TGraphic::Source source)
{
    auto graphic = std::make_shared<TGraphic>(TGraphicKind::JpegImage, size, data, &DecodeJpeg, QImage(),
                                              std::move(source));
    if (maybeSolid)
        graphic->MayBeSolid();
    return graphic;
}

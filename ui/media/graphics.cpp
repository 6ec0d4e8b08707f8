/*
 * Turns bitmap and JPEG bytes into pictures in two stages. The loaders read only the header,
 * refuse a bad kind or size, and build a TGraphic holding the raw bytes and a decoder function.
 * Pixels appear later: Decode or Draw picks a version through ForRatio, and Image runs the decoder
 * once and caches either the pixels or the reason for failure. That cache is filled inside const
 * methods without any lock, so calls on one picture must not overlap. A double size that fails to
 * decode drops out of ForRatio, and the first version takes over.
 */
#include "media/graphics.h"

#include <QPainter>
#include <QtEndian>

#include <optional>

#include <turbojpeg.h>

TGraphic::TGraphic(QSize size, QByteArray file, Decoder decode)
    : m_size(size), m_file(std::move(file)), m_decode(decode)
{
}

namespace {

// The image must have 32-bit pixels, as both decoders produce, because rows are read as whole QRgb
// values, top byte included. The scan ends at the first pixel that differs, so an ordinary
// photograph costs little; only a picture of one colour is read to the end.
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
    // Either outcome of an earlier attempt ends the call here: cached pixels, or a null image
    // whose reason is in m_fault. This is what keeps a broken file from being decoded, and warned
    // about, at every drawing.
    if (!m_image.isNull() || !m_fault.isEmpty())
        return m_image;
    // Reached when SeeColours has dropped the pixels. A caller still gets a full image, rebuilt
    // from the colour without running the decoder, and it is kept from then on.
    if (m_solid) {
        m_image = QImage(m_size, QImage::Format_RGB32);
        m_image.fill(*m_solid);
        return m_image;
    }
    QString error;
    m_image = m_decode(m_file, &error);
    // Draw clips and maps by m_size, so pixels of any other size are discarded and count as a
    // failure.
    if (!m_image.isNull() && m_image.size() != m_size) {
        error = QStringLiteral("the picture decodes to %1 x %2 pixels, its header announces %3 x %4")
                    .arg(m_image.width())
                    .arg(m_image.height())
                    .arg(m_size.width())
                    .arg(m_size.height());
        m_image = QImage();
    }
    if (m_image.isNull()) {
        // The reason must never stay empty after a failure: an empty m_fault means "not failed",
        // so the file would be tried again and ForRatio would go on choosing it.
        m_fault = error.isEmpty() ? QStringLiteral("no memory for the picture") : error;
        if (!m_doubleSizeFile.isEmpty())
            qWarning("cannot decode %s: the picture is drawn from its first version", qPrintable(m_doubleSizeFile));
    }
    return m_image;
}

const TGraphic &TGraphic::ForRatio(qreal ratio) const
{
    // A double size not yet decoded has no fault and is chosen, so its failure shows only after
    // its Image has run. Callers therefore have to be ready to fall back to this picture.
    return ratio > 1 && m_double && m_double->m_fault.isEmpty() ? *m_double : *this;
}

void TGraphic::Draw(QPainter &painter, const QRect &area, qreal scale) const
{
    // Limits the drawing to pixels that exist; an area wholly outside the picture gives an empty
    // part.
    const QRect part = area & QRect(QPoint(0, 0), m_size);
    if (m_solid) {
        painter.fillRect(part, QColor::fromRgb(*m_solid));
        return;
    }
    // On a screen of ratio 1 with a scale of 2 the product is 2, so the double size is drawn pixel
    // for pixel although the screen itself is not scaled.
    const qreal ratio = painter.device()->devicePixelRatioF() * scale;
    // Asking for the image decodes the double size if need be. When that yields null, control goes
    // on to the first version below, within the same drawing.
    if (const TGraphic &twice = ForRatio(ratio); &twice != this && !twice.Image().isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 2);
        // The target stays in the first version's coordinates and only the source is doubled: a
        // part at (10, 20) of 30 x 40 is taken from (20, 40), 60 x 80.
        painter.drawImage(QRectF(part), twice.Image(), QRectF(part.topLeft() * 2, part.size() * 2));
        return;
    }
    if (const QImage &pixels = Image(); !pixels.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 1);  // a window drawn smaller
        painter.drawImage(part.topLeft(), pixels, part);
    }
}

void TGraphic::Decode(qreal ratio) const
{
    const TGraphic &shown = ForRatio(ratio);
    shown.SeeColours();
    // The check has to follow SeeColours, which is what sets the fault. Without this second
    // decoding, a fault in the first version would stay unknown until it was drawn.
    if (&shown != this && !shown.m_fault.isEmpty())
        SeeColours();  // drawn from its first version instead
}

void TGraphic::SeeColours() const
{
    // Only Decode leads here; a picture first decoded by Draw or Image keeps its pixels and is not
    // searched for a single colour.
    if (m_solid)
        return;
    Image();
    // The flag is set only once there are pixels, and it limits the scan to one for each picture,
    // whatever the result. When one colour is found, the pixels are released and the colour stands
    // for them.
    if (!m_image.isNull() && !std::exchange(m_coloursSeen, true))
        if ((m_solid = OneColour(m_image)))
            m_image = QImage();
}

namespace {

using Result = TResult<TGraphicRef>;

QString TooLarge(qint64 width, qint64 height)
{
    return QStringLiteral("the picture is %1 x %2 pixels; at most %3 x %3 are accepted")
        .arg(width)
        .arg(height)
        .arg(kMaxPictureSide);
}

// Takes 64 bits so that a side is judged before it is narrowed to int. Zero and negative sides
// fail too.
bool SideFits(qint64 side) { return side >= 1 && side <= kMaxPictureSide; }

QString CutOff(qint64 held, qint64 announced)
{
    return QStringLiteral("the file is cut off: it holds %1 of the %2 bytes its header announces")
        .arg(held)
        .arg(announced);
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

    static constexpr quint32 kUncompressed = 0;

    // Bytes in one stored row, rounded up to a multiple of four: 5 pixels of 24 bits are 120 bits,
    // (120 + 31) / 32 gives 4 words, so 16 bytes, of which the last is padding.
    qint64 Stride() const { return ((width * bitsPerPixel + 31) / 32) * 4; }
    // A height read from 32 bits is held in 64, so even the most negative one has an absolute
    // value.
    qint64 Rows() const { return qAbs(height); }
    qint64 BytesNeeded() const { return qint64(pixelOffset) + Stride() * Rows(); }
};

// Reads the file header and the info header after it: the old 12-byte kind, with 16-bit
// sides, or the 40-byte kind and its longer successors, whose first 40 bytes agree.
TResult<BitmapHeader> ReadBitmapHeader(const QByteArray &data)
{
    using Header = TResult<BitmapHeader>;
    constexpr qint64 kFileHeader = 14, kCoreHeader = 12, kInfoHeader = 40, kLongestHeader = 124;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    if (data.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return Header::Failure(QStringLiteral("the file is no Windows bitmap: it does not start with \"BM\""));
    // Eighteen bytes are needed before the info header's size, at offset 14, can be read.
    if (data.size() < kFileHeader + 4)
        return Header::Failure(CutOff(data.size(), kFileHeader + 4));
    BitmapHeader h;
    h.pixelOffset = qFromLittleEndian<quint32>(bytes + 10);
    h.infoSize = qFromLittleEndian<quint32>(bytes + kFileHeader);
    // Must come before the length check below, which relies on this size. The 12-byte kind passes
    // here and is refused later by IsPlain24Bit, so the message can describe what was found.
    if (h.infoSize != kCoreHeader && (h.infoSize < kInfoHeader || h.infoSize > kLongestHeader))
        return Header::Failure(QStringLiteral("the bitmap header of %1 bytes is of no known kind (%2, or %3 to %4)")
                                   .arg(h.infoSize)
                                   .arg(kCoreHeader)
                                   .arg(kInfoHeader)
                                   .arg(kLongestHeader));
    if (data.size() < kFileHeader + h.infoSize)
        return Header::Failure(CutOff(data.size(), kFileHeader + h.infoSize));
    const uchar *info = bytes + kFileHeader;
    // This kind has no compression field, which stays 0, and its sides are unsigned, so the height
    // is never negative.
    if (h.infoSize == kCoreHeader) {
        h.width = qFromLittleEndian<quint16>(info + 4);
        h.height = qFromLittleEndian<quint16>(info + 6);
        h.planes = qFromLittleEndian<quint16>(info + 8);
        h.bitsPerPixel = qFromLittleEndian<quint16>(info + 10);
        return Header(h);
    }
    // Read as signed: a negative height marks top-down rows, while a negative width survives to be
    // refused by SideFits.
    h.width = qFromLittleEndian<qint32>(info + 4);
    h.height = qFromLittleEndian<qint32>(info + 8);
    h.planes = qFromLittleEndian<quint16>(info + 12);
    h.bitsPerPixel = qFromLittleEndian<quint16>(info + 14);
    h.compression = qFromLittleEndian<quint32>(info + 16);
    return Header(h);
}

bool IsPlain24Bit(const BitmapHeader &h)
{
    return h.infoSize >= 40 && h.planes == 1 && h.bitsPerPixel == 24 && h.compression == BitmapHeader::kUncompressed;
}

// Why the file cannot be read as a plain 24-bit bitmap; empty when it can. A cut-off file
// is refused here too, so that decoding never reads past its end.
QString HeaderFault(const TResult<BitmapHeader> &header, qint64 fileSize)
{
    if (!header)
        return header.Error();
    const BitmapHeader &h = *header;
    // Sides are checked first because BytesNeeded multiplies them at the end.
    if (!SideFits(h.width) || !SideFits(h.Rows()))
        return TooLarge(h.width, h.Rows());
    if (!IsPlain24Bit(h))
        return QStringLiteral("the bitmap has a %1-byte header, %2 planes, %3 bits a pixel and compression %4; "
                              "only uncompressed 24-bit bitmaps with a header of 40 bytes or more are read")
            .arg(h.infoSize)
            .arg(h.planes)
            .arg(h.bitsPerPixel)
            .arg(h.compression);
    // Both sides are at most kMaxPictureSide and bitsPerPixel is 24: no overflow.
    return h.BytesNeeded() <= fileSize ? QString() : CutOff(fileSize, h.BytesNeeded());
}

// Rows of blue, green, red bytes, straight into 0xffRRGGBB with one load a pixel: none of
// a general reader's conversions, and no QObject. The header has been checked.
QImage DecodeBitmap(const QByteArray &data, QString *error)
{
    // Dereferenced without a test: LoadFromData has already put these same bytes through
    // HeaderFault, and no other caller may skip that.
    const BitmapHeader h = *ReadBitmapHeader(data);
    const int width = int(h.width), rows = int(h.Rows());
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull()) {
        *error = QStringLiteral("no memory for a %1 x %2 picture").arg(width).arg(rows);
        return image;
    }
    const auto *pixels = reinterpret_cast<const uchar *>(data.constData()) + h.pixelOffset;
    const bool bottomUp = h.height > 0;
    uchar *const top = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int y = 0; y < rows; ++y) {
        // With three rows stored bottom-up, image row 0 comes from file row 2. Top-down files are
        // read in order.
        const uchar *src = pixels + h.Stride() * (bottomUp ? rows - 1 - y : y);
        auto *dst = reinterpret_cast<quint32 *>(top + bytesPerLine * y);
        // Four bytes read for each pixel of three, the fourth masked off; not past the
        // row's last pixel, which may end the file.
        int x = 0;
        for (; x < width - 1; ++x, src += 3)
            dst[x] = 0xff000000u | (qFromLittleEndian<quint32>(src) & 0x00ffffffu);
        // The loop leaves x and src on the last pixel. There is always one, since a width below 1
        // was refused.
        dst[x] = 0xff000000u | quint32(src[2]) << 16 | quint32(src[1]) << 8 | src[0];
    }
    return image;
}

}  // namespace

TResult<TGraphicRef> TBitmapLoader::LoadFromData(const QByteArray &data)
{
    const TResult<BitmapHeader> header = ReadBitmapHeader(data);
    if (const QString fault = HeaderFault(header, data.size()); !fault.isEmpty())
        return Result::Failure(fault);
    // Narrowing is harmless after HeaderFault, which has bounded both sides.
    const QSize size(int(header->width), int(header->Rows()));
    return TGraphicRef(std::make_shared<TGraphic>(size, data, &DecodeBitmap));
}

namespace {

// Owns a TurboJPEG handle; the library is C, so nothing thrown may cross its calls.
class TurboDecoder {
public:
    TurboDecoder() : m_handle(tjInitDecompress()) {}
    ~TurboDecoder()
    {
        if (m_handle)
            tjDestroy(m_handle);
    }
    // A copy would destroy the same handle twice.
    TurboDecoder(const TurboDecoder &) = delete;
    TurboDecoder &operator=(const TurboDecoder &) = delete;

    tjhandle Handle() const { return m_handle; }
    QString Reason() const
    {
        // Without a handle the library is asked for its general error, which explains why creating
        // one failed.
        return m_handle ? QString::fromLocal8Bit(tjGetErrorStr2(m_handle))
                        : QString::fromLocal8Bit(tjGetErrorStr2(nullptr));
    }

    // The picture's size as the file's header announces it; invalid, with `error` saying
    // why, when the header does not read or announces a size no picture may have.
    QSize Size(const QByteArray &data, QString *error) const
    {
        int width = 0, height = 0, subsampling = 0, colorspace = 0;
        // A missing handle stops here, before the library is called. Decode depends on this, as it
        // calls Size first. Subsampling and colour space are required by the call but not used.
        if (!m_handle ||
            tjDecompressHeader3(m_handle, Bytes(data), Length(data), &width, &height, &subsampling, &colorspace) != 0) {
            *error = Reason();
            return {};
        }
        if (!SideFits(width) || !SideFits(height)) {
            *error = TooLarge(width, height);
            return {};
        }
        return QSize(width, height);
    }

    // The whole picture at its natural size; null, with `error` saying why, when it does not decode.
    QImage Decode(const QByteArray &data, QString *error) const
    {
        const QSize size = Size(data, error);
        if (!size.isValid())
            return {};
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull()) {
            *error = QStringLiteral("no memory for a %1 x %2 picture").arg(size.width()).arg(size.height());
            return {};
        }
        // BGRX in memory is exactly QImage's RGB32 on little-endian machines; TJPF_XRGB on big-endian.
        const int pixelFormat = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
        // The row length is passed explicitly, so the library writes each row where QImage expects
        // it.
        if (tjDecompress2(m_handle, Bytes(data), Length(data), image.bits(), image.width(), int(image.bytesPerLine()),
                          image.height(), pixelFormat, TJFLAG_STOPONWARNING) != 0) {
            *error = Reason();  // a truncated file only warns: still refuse it
            return {};
        }
        return image;
    }

private:
    static const unsigned char *Bytes(const QByteArray &data)
    {
        return reinterpret_cast<const unsigned char *>(data.constData());
    }
    static unsigned long Length(const QByteArray &data) { return static_cast<unsigned long>(data.size()); }

    tjhandle m_handle;
};

// Each decoding has a handle of its own, freed on return, so pictures share no decoder state.
QImage DecodeJpeg(const QByteArray &data, QString *error) { return TurboDecoder().Decode(data, error); }

}  // namespace

TResult<TGraphicRef> TJpegLoader::LoadFromData(const QByteArray &data)
{
    QString error;
    const QSize size = TurboDecoder().Size(data, &error);
    if (!size.isValid())
        return Result::Failure(error);
    // Only the header has been read, so a JPEG cut off after it still loads and fails at its first
    // decoding, unlike a bitmap, whose length is checked at loading.
    return TGraphicRef(std::make_shared<TGraphic>(size, data, &DecodeJpeg));
}

TResult<std::shared_ptr<TGraphic>> TJpegLoader::DoubleSizeOf(const TGraphic &picture, const QString &fileName,
                                                             const QByteArray &data)
{
    using Twice = TResult<std::shared_ptr<TGraphic>>;
    QString error;
    const QSize size = TurboDecoder().Size(data, &error);
    if (!size.isValid())
        return Twice::Failure(error);
    const QSize twice = picture.Size() * 2;
    // The match must be exact, because Draw doubles coordinates: a picture of 300 x 200 accepts
    // only 600 x 400.
    if (size != twice)
        return Twice::Failure(QStringLiteral("it is %1 x %2 pixels, not twice the picture's %3 x %4")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(picture.Size().width())
                                  .arg(picture.Size().height()));
    auto graphic = std::make_shared<TGraphic>(twice, data, &DecodeJpeg);
    // Having this name is what makes Image warn when decoding fails; pictures from LoadFromData
    // have none and only record the fault.
    graphic->m_doubleSizeFile = fileName;
    return Twice(std::move(graphic));
}

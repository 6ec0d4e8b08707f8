#pragma once
// Pictures. Loading one reads its header: a file of another kind, or one announcing a size
// no picture may have, is refused before any window shows. Its pixels are decoded when a
// window that shows it holds it (Hold / LetGo), and decoded again should it be shown once
// more; a file that does not decode keeps the reason (Fault) and is not tried again. One
// picture is shared, read-only, by every image control that shows it.
//
// A picture of one colour throughout, like the white patch, keeps only that colour once
// its pixels have been seen: drawing it fills the part that shows, exactly as its pixels
// would.
//
// A picture may have a second version of twice its size, rendered from the same page:
// a painter whose device pixel ratio is above 1 (a scaled desktop) draws that one, pixel
// for pixel at a ratio of 2 and smoothed at any other. The choice is made at each
// drawing, so a window moved to a screen of another scale follows it.

#include "base/result.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

enum class TGraphicKind { Bitmap, JpegImage };

class TGraphic {
public:
    // A null image when the file does not decode, with the reason in `error`.
    using Decoder = QImage (*)(const QByteArray &file, QString *error);
    // `file` has a header announcing `size`; it is decoded when the pixels are first asked for.
    TGraphic(TGraphicKind kind, QSize size, QByteArray file, Decoder decode);

    TGraphicKind Kind() const { return m_kind; }
    QSize Size() const { return m_size; }

    // Format_RGB32 at the picture's natural size; null once the file failed to decode.
    const QImage &Image() const;
    // Draws the part of the picture inside `area`, the picture's top-left corner at (0, 0),
    // in the version the painter's device pixel ratio asks for. `scale` is a factor the
    // painter's transform already draws the picture at, beyond that ratio: the version is
    // chosen for the two together, and a picture not drawn pixel for pixel is smoothed.
    void Draw(QPainter &painter, const QRect &area, qreal scale = 1) const;

    // The second version, twice the size in each direction. One whose pixels will not
    // decode is said once on stderr, and the picture is drawn from its first version.
    void SetDoubleSize(std::shared_ptr<TGraphic> twice) { m_double = std::move(twice); }
    const TGraphic *DoubleSize() const { return m_double.get(); }
    // The version drawn at device pixel ratio `ratio`: this picture or its double size.
    const TGraphic &ForRatio(qreal ratio) const;
    // The colour of a picture that has one colour throughout, known once it was held.
    std::optional<QRgb> SolidColour() const { return m_solid; }
    // Why the file did not decode; empty while it has not failed.
    const QString &Fault() const { return m_fault; }

    // A window that is about to show the picture holds it, at the device pixel ratio it
    // will be drawn at: the pixels of that version are decoded, the other version's let
    // go. One that was hidden lets it go, and the pixels are freed when nobody holds them.
    void Hold(qreal ratio = 1) const;
    void LetGo() const;
    bool Decoded() const { return !m_image.isNull(); }

private:
    TGraphicKind m_kind;
    QSize m_size;
    QByteArray m_file;
    Decoder m_decode;
    mutable QImage m_image;
    mutable int m_holders = 0;
    mutable std::optional<QRgb> m_solid;
    mutable bool m_coloursSeen = false;
    mutable QString m_fault;
    std::shared_ptr<TGraphic> m_double;
    QString m_doubleSizeFile;  // set on a double size only, to name it in a warning
    friend struct TJpegImage;

    void HoldPixels() const;
    void DropPixels() const { m_image = QImage(); }
};

using TGraphicRef = std::shared_ptr<const TGraphic>;

// The largest picture either decoder accepts, checked in the file's header before any
// pixel memory is taken: a few bytes can announce a picture of many gigabytes.
inline constexpr int kMaxPictureSide = 8192;

// Windows bitmap files. Uncompressed 24-bit ones, the kind the pictures are stored in,
// are decoded here; any other kind through Qt's reader.
struct TBitmap {
    static TResult<TGraphicRef> LoadFromData(const QByteArray &data);
    // Whether the file is of the kind decoded without Qt's reader.
    static bool ReadsWithoutQt(const QByteArray &data);
};

// JPEG files, read through libjpeg-turbo; failures carry the library's own reason.
struct TJpegImage {
    static TResult<TGraphicRef> LoadFromData(const QByteArray &data);
    // A picture's double size, of which only the header is read here; its pixels are
    // decoded when a window on a scaled screen first needs them.
    static TResult<std::shared_ptr<TGraphic>> DoubleSizeOf(const TGraphic &picture, const QString &fileName,
                                                           const QByteArray &data);
};

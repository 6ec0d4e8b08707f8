#pragma once
// Pictures. Loading one reads its header: a file of another kind, or one announcing a size
// no picture may have, is refused before any window shows. Its pixels are decoded once,
// when asked to (Decode) or at its first drawing, and kept until the picture goes; a file
// that does not decode keeps the reason (Fault) and is not tried again. One picture is
// shared, read-only, by every image control that shows it.
//
// A picture of one colour throughout, like the white patch, keeps only that colour once
// decoded: drawing it fills the part that shows, exactly as its pixels would.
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

class TGraphic {
public:
    // A null image when the file does not decode, with the reason in `error`.
    using Decoder = QImage (*)(const QByteArray &file, QString *error);
    // `file` has a header announcing `size`; it is decoded when the pixels are first asked for.
    TGraphic(QSize size, QByteArray file, Decoder decode);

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
    // The colour of a picture that has one colour throughout, known once it was decoded.
    std::optional<QRgb> SolidColour() const { return m_solid; }
    // Why the file did not decode; empty while it has not failed.
    const QString &Fault() const { return m_fault; }

    // Decodes now the version drawn at device pixel ratio `ratio`, so that a file that does
    // not decode is known (Fault) before the picture is first drawn. The other version is
    // decoded at its first drawing, should a window come to draw it.
    void Decode(qreal ratio = 1) const;

private:
    QSize m_size;
    QByteArray m_file;
    Decoder m_decode;
    mutable QImage m_image;
    mutable std::optional<QRgb> m_solid;
    mutable bool m_coloursSeen = false;
    mutable QString m_fault;
    std::shared_ptr<TGraphic> m_double;
    QString m_doubleSizeFile;  // set on a double size only, to name it in a warning
    friend struct TJpegLoader;

    void SeeColours() const;
};

using TGraphicRef = std::shared_ptr<const TGraphic>;

// The largest picture either decoder accepts, checked in the file's header before any
// pixel memory is taken: a few bytes can announce a picture of many gigabytes.
inline constexpr int kMaxPictureSide = 8192;

// Windows bitmap files of the kind the pictures are stored in: 24 bits a pixel,
// uncompressed. A bitmap of any other kind is refused by its header.
struct TBitmapLoader {
    static TResult<TGraphicRef> LoadFromData(const QByteArray &data);
};

// JPEG files, read through libjpeg-turbo; failures carry the library's own reason.
struct TJpegLoader {
    static TResult<TGraphicRef> LoadFromData(const QByteArray &data);
    // A picture's double size, of which only the header is read here; its pixels are
    // decoded when a window on a scaled screen first needs them.
    static TResult<std::shared_ptr<TGraphic>> DoubleSizeOf(const TGraphic &picture, const QString &fileName,
                                                           const QByteArray &data);
};

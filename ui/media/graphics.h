#pragma once
// Pictures. Loading one checks its whole file, so a broken picture is refused before any
// window shows; its pixels are then held only while a window that shows it needs them
// (Hold / LetGo) and decoded again should it be shown once more. One picture is shared,
// read-only, by every image control that shows it.
//
// A picture of one colour throughout, like the white patch, keeps only that colour:
// drawing it fills the part that shows, exactly as its pixels would.
//
// Loading touches no QObject, so it may run on any thread; the pixels (Image, Hold,
// LetGo, Draw) belong to the GUI thread.

#include "base/result.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

enum class TGraphicKind { Bitmap, JpegImage };

class TGraphic {
public:
    using Decoder = QImage (*)(const QByteArray &file);
    // Reads the file again, for a picture that keeps no copy of it beside its pixels.
    using Source = std::function<QByteArray()>;

    // `pixels` may be null: it is then decoded from `file` when first asked for. Given a
    // `source`, the picture keeps no copy of a file it has the pixels of.
    TGraphic(TGraphicKind kind, QSize size, QByteArray file, Decoder decode, QImage pixels = {},
             Source source = {});

    TGraphicKind Kind() const { return m_kind; }
    QSize Size() const { return m_size; }

    // Format_RGB32 at the picture's natural size.
    const QImage &Image() const;
    // Draws the part of the picture inside `area`, the picture's top-left corner at (0, 0).
    void Draw(QPainter &painter, const QRect &area) const;
    // The colour of a picture that has one colour throughout, known once it was held.
    std::optional<QRgb> SolidColour() const { return m_solid; }
    // Its pixels, when first decoded, are looked at for being all of one colour.
    void MayBeSolid() { m_maybeSolid = true; }
    bool MaySeemSolid() const { return m_maybeSolid; }

    // A window that is about to show the picture holds it; one that was hidden lets it
    // go, and the pixels are freed when nobody holds them.
    void Hold() const;
    void LetGo() const;
    bool Decoded() const { return !m_image.isNull(); }

private:
    TGraphicKind m_kind;
    QSize m_size;
    QByteArray m_file;
    Decoder m_decode;
    Source m_source;
    mutable QImage m_image;
    mutable int m_holders = 0;
    mutable std::optional<QRgb> m_solid;
    mutable bool m_maybeSolid = false;
};

using TGraphicRef = std::shared_ptr<const TGraphic>;

// The largest picture either decoder accepts, checked in the file's header before any
// pixel memory is taken: a few bytes can announce a picture of many gigabytes.
inline constexpr int kMaxPictureSide = 8192;

// Windows bitmap files. Uncompressed 24-bit ones, the kind the pictures are stored in,
// are read here; any other kind through Qt's reader, which only the GUI thread may use.
struct TBitmap {
    static TResult<TGraphicRef> LoadFromData(const QByteArray &data, TGraphic::Source source = {});
    // Whether LoadFromData can do without Qt's reader, and so run on a worker thread.
    static bool ReadsWithoutQt(const QByteArray &data);
};

// JPEG files, read through libjpeg-turbo; failures carry the library's own reason.
struct TJpegImage {
    static TResult<TGraphicRef> LoadFromData(const QByteArray &data, TGraphic::Source source = {});
    // A file LoadFromData already accepted, with the size and the one-colour hint it found
    // then: nothing is decoded until a window asks for the pixels.
    static TGraphicRef FromCheckedFile(const QByteArray &data, QSize size, bool maybeSolid,
                                       TGraphic::Source source = {});
};

#include "controls/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QPalette>
#include <QResource>

#include <algorithm>

namespace {

struct FaceStandIn {
    const char *face;      // as the layouts name it
    const char *family;    // the embedded face drawn instead
    QFont::Weight weight;  // the stand-in's weight when the style asks for no bold
};

// The layouts were measured with the Windows core fonts. These embedded faces keep text
// that size on every system, whatever fonts it has or how fontconfig aliases them:
// Liberation is metric-compatible, and Inter Black is the free black sans closest in
// width to the one face Liberation has no match for.
constexpr FaceStandIn kStandIns[] = {
    {"Arial", "Liberation Sans", QFont::Normal},
    {"Times New Roman", "Liberation Serif", QFont::Normal},
    {"Arial Black", "Inter", QFont::Black},
};

constexpr char kSans[] = "Liberation Sans";

// The generic families a font asks for when it names none of its own: fontconfig's, and
// the ones Qt's platform themes give as the default font.
constexpr struct {
    const char *family;
    const char *embedded;
} kGenericFamilies[] = {
    {"sans-serif", kSans},
    {"Sans Serif", kSans},
    {"serif", "Liberation Serif"},
    {"Serif", "Liberation Serif"},
};

void RegisterEmbeddedFaces()
{
    static const bool registered = [] {
        const QDir faces(QStringLiteral(":/fonts"));
        for (const QString &file : faces.entryList(QDir::Files)) {
            // Used where it lies in the program when stored uncompressed: Qt keeps the data
            // of an application font for the whole run, and a copy would be some megabytes.
            const QResource face(faces.filePath(file));
            const QByteArray data = face.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char *>(face.data()), face.size())
                : face.uncompressedData();
            if (QFontDatabase::addApplicationFontFromData(data) < 0)
                qWarning("cannot register the embedded face %s", qPrintable(file));
        }
        return true;
    }();
    Q_UNUSED(registered);
}

}  // namespace

void PinEmbeddedFaces()
{
    RegisterEmbeddedFaces();
    for (const FaceStandIn &standIn : kStandIns)
        QFont::insertSubstitution(QLatin1String(standIn.face), QLatin1String(standIn.family));
    for (const auto &generic : kGenericFamilies)
        QFont::insertSubstitution(QLatin1String(generic.family), QLatin1String(generic.embedded));
}

QString EmbeddedSansFamily() { return QLatin1String(kSans); }

namespace {

// Draft and proof quality choose how raster fonts are scaled on Windows; for the outline
// faces used here they draw as the default does.
QFont::StyleStrategy StrategyFor(TFontQuality quality)
{
    switch (quality) {
    case TFontQuality::fqNonAntialiased:
        return QFont::NoAntialias;
    case TFontQuality::fqAntialiased:
    case TFontQuality::fqCleartype:
        return QFont::PreferAntialias;
    case TFontQuality::fqDefault:
    case TFontQuality::fqDraft:
    case TFontQuality::fqProof:
        break;
    }
    return QFont::PreferDefault;
}

}  // namespace

QFont ToQFont(const TFontSpec &layoutFont)
{
    RegisterEmbeddedFaces();
    QFont font;
    QStringList families{layoutFont.name};
    QFont::Weight weight = QFont::Normal;
    for (const FaceStandIn &standIn : kStandIns) {
        if (layoutFont.name.compare(QLatin1String(standIn.face), Qt::CaseInsensitive) == 0) {
            families = {QLatin1String(standIn.family)};
            weight = standIn.weight;
        }
    }
    font.setFamilies(families);
    font.setPixelSize(-layoutFont.height);
    font.setWeight(layoutFont.style.bold ? std::max(weight, QFont::Bold) : weight);
    font.setItalic(layoutFont.style.italic);
    font.setUnderline(layoutFont.style.underline);
    font.setStrikeOut(layoutFont.style.strikeOut);
    if (layoutFont.pitch == TFontPitch::fpFixed) {  // variable pitch is any face's default
        font.setFixedPitch(true);
        font.setStyleHint(QFont::Monospace);
    }
    font.setStyleStrategy(StrategyFor(layoutFont.quality));
    // Hinting chosen here, not by the desktop's font configuration, so glyphs keep their shape.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QColor ToQColor(TColor color, const QWidget &widget)
{
    switch (color) {
    case TColor::clWhite:
        return Qt::white;
    case TColor::clBlack:
        return Qt::black;
    case TColor::clDefault:
        break;
    }
    return widget.palette().color(QPalette::Window);
}

void ApplyFont(QWidget &control, const std::optional<TFontSpec> &layoutFont)
{
    if (!layoutFont)
        return;
    control.setFont(ToQFont(*layoutFont));
    if (layoutFont->color != TColor::clDefault) {
        QPalette palette = control.palette();
        const QColor text = ToQColor(layoutFont->color, control);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, text);
        control.setPalette(palette);
    }
}

QFont ScaledFont(QFont font, qreal scale)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

#include "controls/fonts.h"

#include <QPalette>

namespace {

struct FaceStandIn {
    const char *face;
    const char *family;
    QFont::Weight weight;  // the stand-in's weight when the style asks for no bold
};

// On systems without the Windows core fonts these metric-compatible faces keep text
// the size the layouts were measured with.
#ifdef Q_OS_WIN
constexpr FaceStandIn kStandIns[] = {{"Arial Black", "Arial Black", QFont::Black}};
#else
constexpr FaceStandIn kStandIns[] = {
    {"Arial", "Liberation Sans", QFont::Normal},
    {"Times New Roman", "Liberation Serif", QFont::Normal},
    {"Arial Black", "Liberation Sans", QFont::Black},
};
#endif

// Draft and proof quality choose how raster fonts are scaled on Windows; for the outline
// faces used here they draw as the default does.
QFont::StyleStrategy StrategyFor(TFontQuality quality)
{
    switch (quality) {
    case TFontQuality::fqNonAntialiased: return QFont::NoAntialias;
    case TFontQuality::fqAntialiased:
    case TFontQuality::fqCleartype: return QFont::PreferAntialias;
    case TFontQuality::fqDefault:
    case TFontQuality::fqDraft:
    case TFontQuality::fqProof: break;
    }
    return QFont::PreferDefault;
}

}  // namespace

QFont ToQFont(const TFontSpec &layoutFont)
{
    QFont font;
    QString family = layoutFont.name;
    QFont::Weight weight = QFont::Normal;
    for (const FaceStandIn &standIn : kStandIns) {
        if (layoutFont.name.compare(QLatin1String(standIn.face), Qt::CaseInsensitive) == 0) {
            family = QLatin1String(standIn.family);
            weight = standIn.weight;
        }
    }
    font.setFamilies({family, layoutFont.name});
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
    return font;
}

QColor ToQColor(TColor color, const QWidget &widget)
{
    switch (color) {
    case TColor::clWhite: return Qt::white;
    case TColor::clBlack: return Qt::black;
    case TColor::clDefault: break;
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

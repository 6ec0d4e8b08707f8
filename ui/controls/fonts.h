#pragma once
// Layout fonts and colours as Qt sees them.

#include "schema/values.h"

#include <QColor>
#include <QFont>
#include <QWidget>

// Registers the embedded faces and makes them what the families the program's texts may
// ask for draw with: the faces the layouts name and the generic families (sans-serif,
// serif). The system's font configuration stays as it is, for the characters the embedded
// faces lack.
void PinEmbeddedFaces();

// The embedded face that stands in for sans-serif.
QString EmbeddedSansFamily();

// A font whose characters are -height pixels high, on the embedded face that stands in
// for the one the layout names; sized in pixels, so no DPI or font setting changes it.
QFont ToQFont(const TFontSpec &layoutFont);

// The colour of a named toolkit colour; clDefault is the widget's own window colour.
QColor ToQColor(TColor color, const QWidget &widget);

// Gives a control the layout's font and text colour; no font keeps the window font.
void ApplyFont(QWidget &control, const std::optional<TFontSpec> &layoutFont);

// The font at `scale` times its size, in whole pixels where it is sized in pixels.
QFont ScaledFont(QFont font, qreal scale);

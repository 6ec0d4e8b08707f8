#pragma once
// What every control takes from its layout, whatever its kind: its name, its place
// in the window's client area, its font and what a screen reader is told about it.
// Each kind's own fields are declared in its record beside its class (t*layout.h), and
// its rules live in the class.

#include "layout/fields.h"
#include "layout/values.h"

#include <QString>

#include <optional>

class QWidget;

struct TControlCommon {
    QString name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::optional<TFontSpec> font;  // none: the window font; only kinds that declare "font"
    // Only kinds that declare "accessible name" (and "accessible description"); a box
    // named by its label has none of its own.
    QString accessibleName;
    QString accessibleDescription;

    // The fields every kind takes, besides "kind" and "name", which are read first.
    static const TFieldList<TControlCommon> &Fields();
};

void ApplyCommon(QWidget &control, const TControlCommon &common);

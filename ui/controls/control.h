#pragma once
// What every control takes from its layout, whatever its kind: its name, its place
// in the window's client area, its font and what a screen reader is told about it.
// Each kind's own fields are declared in its record beside its class (t*layout.h), and
// its rules live in the class.

#include "schema/fields.h"
#include "schema/values.h"

#include <QString>

class QWidget;

struct TControlCommon : TSharedFields {
    QString name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // The fields every kind takes, besides "kind" and "name", which are read first.
    static const TFieldList<TControlCommon> &Fields();

    bool operator==(const TControlCommon &) const = default;
};

void ApplyCommon(QWidget &control, const TControlCommon &common);

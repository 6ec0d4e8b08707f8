/*
 * Declares the shared layout fields with their ranges and applies the values read to a widget.
 */
#include "controls/control.h"

#include "controls/fonts.h"
#include "schema/limits.h"

#include <QWidget>

const TFieldList<TControlCommon> &TControlCommon::Fields()
{
    using C = TControlCommon;
    // Built once, on first use. Positions may be negative, sizes may not, though zero is accepted.
    static const TFieldList<C> fields = {
        Field::Int("left", &C::left, -kMaxCoordinate, kMaxCoordinate),
        Field::Int("top", &C::top, -kMaxCoordinate, kMaxCoordinate),
        Field::Int("width", &C::width, 0, kMaxCoordinate),
        Field::Int("height", &C::height, 0, kMaxCoordinate),
    };
    return fields;
}

void ApplyCommon(QWidget &control, const TControlCommon &common)
{
    control.setObjectName(common.name);
    control.setGeometry(common.left, common.top, common.width, common.height);
    // Without a font in the layout this changes nothing.
    ApplyFont(control, common.font);
    control.setAccessibleName(common.accessibleName);
    control.setAccessibleDescription(common.accessibleDescription);
}

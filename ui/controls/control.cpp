#include "controls/control.h"

#include "controls/fonts.h"

void ApplyCommon(QWidget &control, const TControlLayout &layout)
{
    control.setObjectName(layout.name);
    control.setGeometry(layout.left, layout.top, layout.width, layout.height);
    ApplyFont(control, layout.font);
}

#pragma once
// What every control takes from its layout, whatever its kind: its name, its place
// in the window's client area and its font. Each kind's own rules live in its class.

#include "layout/layout.h"

#include <QWidget>

void ApplyCommon(QWidget &control, const TControlLayout &layout);

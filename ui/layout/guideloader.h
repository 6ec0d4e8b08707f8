#pragma once
// The "guide" section of a window's layout, read and checked like the rest of it. The
// section gives what differs between editions (the band's place, a taller client area,
// the click areas' places, an added button) and may name a shared guide, built in under
// ":/guides/<name>", that gives the rest: texts, rules, messages, the retry count. Both
// together must give each field once.

#include "layout/layout.h"
#include "schema/fields.h"

#include <functional>

using TFontReader = std::function<TFontSpec(const TFields &font)>;

// `window` reads the window's own object; `form` holds its controls, already read.
TGuideLayout ReadGuide(const TFieldContext &window, const TFormLayout &form, const TFontReader &readFont);

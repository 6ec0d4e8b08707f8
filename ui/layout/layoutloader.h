#pragma once
// The one way in for window layouts. A layout is JSON text; loading parses it, checks
// every field against its control kind and the window class, and decodes its pictures.
// The result is a complete TFormLayout or one message naming the resource, the control
// and the field, e.g.  TFORM2: Edit4: "tab order" must be an integer

#include "layout/formclass.h"
#include "layout/layout.h"
#include "media/picturestore.h"
#include "base/result.h"

#include <QByteArray>
#include <QString>

// What a layout may ask for: sizes that fit a desktop program, so that no value can make
// a window nobody sees, an allocation nobody can afford, or arithmetic that overflows.
inline constexpr int kMaxClientSide = 8192;   // client width and height, from 1
inline constexpr int kMaxCoordinate = 16384;  // window and control positions (±) and control sizes
inline constexpr int kMaxFontPixels = 400;    // character height
inline constexpr int kMaxItemHeight = 400;    // a list row, from 1

TResult<TFormLayout> LoadFormLayout(const QString &resourceName, const QByteArray &json,
                                    const TFormClass &formClass, TPictureStore &pictures);

// Reads the layout built into the program under its resource name (":/layouts/TFORM1").
TResult<TFormLayout> LoadBuiltInLayout(const TFormClass &formClass, TPictureStore &pictures,
                                       const QString &folder = QStringLiteral(":/layouts"));

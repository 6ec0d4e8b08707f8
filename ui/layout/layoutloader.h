#pragma once
// The one way in for window layouts. A layout is JSON text; loading parses it, checks
// every field against its control kind and the window class, and reads its pictures' headers.
// The result is a complete TFormLayout or one message naming the resource, the control
// and the field, e.g.  TFORM2: Edit4: "tab order" must be an integer

#include "schema/formclass.h"
#include "layout/layout.h"
#include "schema/limits.h"
#include "media/picturestore.h"
#include "base/result.h"

#include <QByteArray>
#include <QString>

TResult<TFormLayout> LoadFormLayout(const QString &resourceName, const QByteArray &json, const TFormClass &formClass,
                                    TPictureStore &pictures);

// Reads the layout built into the program under its resource name (":/layouts/TFORM1").
TResult<TFormLayout> LoadBuiltInLayout(const TFormClass &formClass, TPictureStore &pictures,
                                       const QString &folder = QStringLiteral(":/layouts"));

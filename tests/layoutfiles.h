#pragma once
// An edition's layout files, read from the source tree and checked by the same loader
// that reads the layouts built into the program; and which of their controls hide the
// page picture beneath them.

#include "layout/layoutloader.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "unit4.h"

#include <QFile>

// Form 1 to 4 of the layouts in `folder` (TFORM1.json ... TFORM4.json), their pictures
// taken from `pictures`.
inline TResult<TFormLayout> LoadLayoutFile(const QString &folder, int form, TPictureStore &pictures)
{
    const TFormClass *const classes[] = {&TForm1::Class(), &TForm2::Class(), &TForm3::Class(), &TForm4::Class()};
    QFile file(QStringLiteral("%1/TFORM%2.json").arg(folder).arg(form));
    if (!file.open(QIODevice::ReadOnly))
        return TResult<TFormLayout>::Failure(file.fileName() + QStringLiteral(": ") + file.errorString());
    return LoadFormLayout(QStringLiteral("TFORM%1").arg(form), file.readAll(), *classes[form - 1], pictures);
}

inline TResult<TFormLayout> LoadLayoutFile(const QString &folder, int form)
{
    TPictureStore pictures;
    return LoadLayoutFile(folder, form, pictures);
}

// Everything but the page picture itself and transparent labels hides what lies beneath:
// native controls, white patches and opaque labels.
inline bool HidesPicture(const TControlLayout &c)
{
    switch (c.kind) {
    case TControlKind::Image:
        return c.As<TImageLayout>().pictureName == QLatin1String("PicWhitePatch");
    case TControlKind::Label:
        return !c.As<TLabelLayout>().transparent;
    default:
        return true;
    }
}

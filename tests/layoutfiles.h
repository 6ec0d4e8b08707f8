#pragma once
// An edition's layout files, read from the source tree and checked by the same loader
// that reads the layouts built into the program; and which of their controls hide the
// page picture beneath them.

#include "layout/layoutloader.h"
#include "stepwindows.h"

#include <QFile>

// Step `form` (from 1, in roster order) of the layouts in `folder` (TFORM1.json …), its
// pictures taken from `pictures`.
inline TResult<TFormLayout> LoadLayoutFile(const QString &folder, int form, TPictureStore &pictures)
{
    const TFormClass &formClass = *StepClasses().at(form - 1);
    QFile file(QStringLiteral("%1/%2.json").arg(folder, formClass.ResourceName()));
    if (!file.open(QIODevice::ReadOnly))
        return TResult<TFormLayout>::Failure(file.fileName() + QStringLiteral(": ") + file.errorString());
    return LoadFormLayout(formClass.ResourceName(), file.readAll(), formClass, pictures);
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

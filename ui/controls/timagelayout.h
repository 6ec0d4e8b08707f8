#pragma once
// What a layout gives a picture control (timage.h) beyond its name and place.

#include "schema/fields.h"
#include "media/picturestore.h"

class TImage;

struct TImageLayout {
    using Control = TImage;
    static constexpr TControlKind Kind = TControlKind::Image;
    static constexpr const char *KindName = "TImage";

    QString pictureName;
    TGraphicRef picture;  // loaded while the layout is read, so building cannot fail

    static const TFieldList<TImageLayout> &Fields()
    {
        static const TFieldList<TImageLayout> fields = {
            Field::Custom<TImageLayout>("picture", TNeed::Required,
                                        [](const TFieldContext &in, const char *key, TImageLayout &own) {
                                            own.pictureName = in.fields.Text(key);
                                            TResult<TGraphicRef> picture = in.pictures.Get(own.pictureName);
                                            if (!picture)
                                                in.fields.FailHere(QStringLiteral("\"%1\": ").arg(QLatin1String(key)) +
                                                                   picture.Error());
                                            own.picture = *picture;
                                        }),
            Field::AccessibleName<TImageLayout>(),
            Field::AccessibleDescription<TImageLayout>(),
        };
        return fields;
    }

    // The picture by identity: one picture store gives a name one picture.
    bool operator==(const TImageLayout &) const = default;
};

#pragma once
// What a layout gives a push button (tbutton.h) beyond its name and place.

#include "schema/fields.h"
#include "schema/formclass.h"

class TButton;

struct TButtonLayout {
    using Control = TButton;
    static constexpr TControlKind Kind = TControlKind::Button;
    static constexpr const char *KindName = "TButton";

    QString caption;
    QString onClick;  // the name of the window class's handler; none: the button does nothing

    static const TFieldList<TButtonLayout> &Fields()
    {
        using L = TButtonLayout;
        static const TFieldList<L> fields = {
            Field::Font<L>(),
            Field::Text("caption", &L::caption),
            Field::Custom<L>("click handler", TNeed::Optional,
                             [](const TFieldContext &in, const char *key, L &own) {
                                 own.onClick = in.fields.Text(key);
                                 if (!in.formClass.FindHandler(own.onClick))
                                     in.fields.Fail(QLatin1String(key),
                                                    QStringLiteral("names \"%1\", which %2 does not have")
                                                        .arg(own.onClick, in.formClass.ClassName()));
                             }),
            Field::TabOrder<L>(),
        };
        return fields;
    }

    bool operator==(const TButtonLayout &) const = default;
};

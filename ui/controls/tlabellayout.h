#pragma once
// What a layout gives a label (tlabel.h) beyond its name and place.

#include "schema/fields.h"

class TLabel;

struct TLabelLayout {
    using Control = TLabel;
    static constexpr TControlKind Kind = TControlKind::Label;
    static constexpr const char *KindName = "TLabel";

    QString caption;
    TColor color = TColor::clDefault;  // what an opaque label fills its rectangle with
    bool transparent = true;
    QString focusControl;  // the box this caption names for a screen reader, if any

    static const TFieldList<TLabelLayout> &Fields()
    {
        using L = TLabelLayout;
        static const TFieldList<L> fields = {
            Field::Font<L>(),
            Field::Text("caption", &L::caption),
            Field::Choice("colour", &L::color, kColorNames),
            Field::Bool("transparent", &L::transparent),
            Field::Custom<L>("focus control", TNeed::Optional,
                             [](const TFieldContext &in, const char *key, L &own) {
                                 own.focusControl = Field::SpokenText(in, key);
                             }),
        };
        return fields;
    }

    bool operator==(const TLabelLayout &) const = default;
};

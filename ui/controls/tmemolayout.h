#pragma once
// What a layout gives a multi-line box (tmemo.h) beyond its name and place.

#include "schema/fields.h"

class TMemo;

struct TMemoLayout {
    using Control = TMemo;
    static constexpr TControlKind Kind = TControlKind::Memo;
    static constexpr const char *KindName = "TMemo";

    static const TFieldList<TMemoLayout> &Fields()
    {
        using L = TMemoLayout;
        // Left to right is the only reading order a layout may give, and the one TMemo
        // always sets: the field is checked and needs nothing kept.
        enum class TBiDiMode { bdLeftToRight };
        static constexpr TNamed<TBiDiMode> kBiDiModes[] = {{"bdLeftToRight", TBiDiMode::bdLeftToRight}};
        static const TFieldList<L> fields = {
            Field::Font<L>(),
            Field::Custom<L>("bidi mode", TNeed::Optional,
                             [](const TFieldContext &in, const char *key, L &) { in.fields.Enum(key, kBiDiModes); }),
            Field::TabOrder<L>(),
            Field::AccessibleName<L>(),
        };
        return fields;
    }

    bool operator==(const TMemoLayout &) const = default;
};

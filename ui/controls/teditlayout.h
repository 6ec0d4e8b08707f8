#pragma once
// What a layout gives a single-line box (tedit.h) beyond its name and place.

#include "schema/fields.h"

#include <QChar>

#include <optional>

class TEdit;

struct TEditLayout {
    using Control = TEdit;
    static constexpr TControlKind Kind = TControlKind::Edit;
    static constexpr const char *KindName = "TEdit";

    std::optional<QChar> passwordChar;  // shown for each character typed; none shows the text itself

    static const TFieldList<TEditLayout> &Fields()
    {
        using L = TEditLayout;
        static const TFieldList<L> fields = {
            Field::Font<L>(),
            Field::Custom<L>("password char", TNeed::Optional,
                             [](const TFieldContext &in, const char *key, L &own) {
                                 const QString mask = in.fields.Text(key);
                                 if (mask.size() != 1)
                                     in.fields.Fail(QLatin1String(key), QStringLiteral("must be one character"));
                                 // A space or a control character would hide that anything was typed at all.
                                 if (!mask.front().isPrint() || mask.front().isSpace())
                                     in.fields.Fail(
                                         QLatin1String(key),
                                         QStringLiteral(
                                             "must be a visible character, not a space or a control character"));
                                 own.passwordChar = mask.front();
                             }),
            Field::TabOrder<L>(),
            Field::AccessibleName<L>(),
        };
        return fields;
    }

    bool operator==(const TEditLayout &) const = default;
};

#pragma once
// What a layout gives a drop-down list (tcombobox.h) beyond its name and place.

#include "schema/fields.h"
#include "schema/limits.h"

#include <QJsonValue>
#include <QStringList>

class TComboBox;

struct TComboBoxLayout {
    using Control = TComboBox;
    static constexpr TControlKind Kind = TControlKind::ComboBox;
    static constexpr const char *KindName = "TComboBox";

    QStringList items;
    int itemHeight = 0;  // of each row of the opened list

    static const TFieldList<TComboBoxLayout> &Fields()
    {
        using L = TComboBoxLayout;
        // A drop-down list with no free text is the one style a layout may give, and the
        // only one TComboBox has: the field is checked and needs nothing kept.
        enum class TStyle { csDropDownList };
        static constexpr TNamed<TStyle> kStyles[] = {{"csDropDownList", TStyle::csDropDownList}};
        static const TFieldList<L> fields = {
            Field::Font<L>(),
            Field::Custom<L>("items", TNeed::Required,
                             [](const TFieldContext &in, const char *key, L &own) {
                                 for (const QJsonValue &item : in.fields.Array(key)) {
                                     if (!item.isString())
                                         in.fields.Fail(QLatin1String(key), QStringLiteral("must be a list of texts"));
                                     own.items << item.toString();
                                 }
                             }),
            Field::Custom<L>("style", TNeed::Required,
                             [](const TFieldContext &in, const char *key, L &) { in.fields.Enum(key, kStyles); }),
            Field::Int("item height", &L::itemHeight, 1, kMaxItemHeight),
            Field::TabOrder<L>(),
            Field::AccessibleName<L>(),
        };
        return fields;
    }

    bool operator==(const TComboBoxLayout &) const = default;
};

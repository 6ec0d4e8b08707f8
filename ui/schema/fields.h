#pragma once
// Reading the fields of a layout. TFields reads one JSON object and names where every
// complaint was found ("TFORM2: Edit4: "). A control kind lists the fields it takes as
// TFieldDecl values beside its class (controls/*layout.h); the loader checks and reads
// a control's object from that list alone, so a kind's fields are declared nowhere else:
//
//   static const TFieldList<TLabelLayout> fields = {
//       Field::Font<TLabelLayout>(),
//       Field::Text("caption", &TLabelLayout::caption),
//       Field::Choice("colour", &TLabelLayout::color, kColorNames),
//       Field::Bool("transparent", &TLabelLayout::transparent),
//   };

#include "schema/values.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

class TFormClass;
class TPictureStore;

// A field that cannot be read. It never leaves the loader, which returns its message.
struct TLayoutFault {
    QString message;
};

class TFields {
public:
    TFields(const QJsonObject &object, QString where) : m_object(object), m_where(std::move(where)) {}

    [[noreturn]] void Fail(const QString &key, const QString &what) const;
    [[noreturn]] void FailHere(const QString &what) const;

    bool Has(const char *key) const { return m_object.contains(QLatin1String(key)); }
    QJsonValue Require(const char *key) const;

    // A whole JSON number, not yet converted to any integer type.
    double Whole(const char *key) const;
    // An integer from `lowest` to `highest`. The range is checked on the JSON number itself,
    // before it is converted, so no value of any size can overflow.
    int Int(const char *key, int lowest = std::numeric_limits<int>::min(),
            int highest = std::numeric_limits<int>::max()) const;
    int Size(const char *key, int highest = std::numeric_limits<int>::max()) const { return Int(key, 0, highest); }
    QString Text(const char *key) const;
    bool Bool(const char *key) const;
    QJsonArray Array(const char *key) const;
    QJsonObject Object(const char *key) const;

    // One of `names` (a TNamed array), given as its name.
    template <class Names>
    auto Enum(const char *key, const Names &names) const
    {
        const QString text = Text(key);
        QStringList allowed;
        for (const auto &[name, value] : names) {
            if (text == QLatin1String(name))
                return value;
            allowed << QLatin1String(name);
        }
        FailUnknown(key, text, allowed);
    }

    template <class Names, class E>
    E EnumOr(const char *key, const Names &names, E fallback) const
    {
        return Has(key) ? Enum(key, names) : fallback;
    }

    // Every key of the object must be one of `allowed`; `owner` says whose fields they are.
    void RejectUnknown(const std::function<bool(const QString &key)> &allowed, const QString &owner) const;
    template <class Keys>
    void RejectUnknownOf(const Keys &keys, const QString &owner) const
    {
        RejectUnknown(
            [&keys](const QString &key) {
                return std::any_of(std::begin(keys), std::end(keys),
                                   [&key](const char *k) { return key == QLatin1String(k); });
            },
            owner);
    }

    const QJsonObject &Raw() const { return m_object; }

private:
    QJsonValue RequireOfType(const char *key, bool (QJsonValue::*isOfType)() const, const char *mustBe) const;
    [[noreturn]] void FailUnknown(const char *key, const QString &text, const QStringList &allowed) const;

    QJsonObject m_object;
    QString m_where;  // "TFORM2: Edit4: "
};

// What a field is read with: its object, and what its value may name.
struct TFieldContext {
    const TFields &fields;
    const QHash<QString, TFontSpec> &fonts;  // the window's fonts, by name
    TPictureStore &pictures;
    const TFormClass &formClass;  // for the handlers a field may name
};

enum class TNeed { Required, Optional };

// The fields some kinds take and others do not. Every control's record keeps them
// (TControlCommon), so that the builder applies them to a control of any kind alike.
struct TSharedFields {
    std::optional<TFontSpec> font;  // none: the window font; only kinds that declare "font"
    int tabOrder = -1;              // from 0 in the kinds that declare "tab order": those take the focus
    // Only kinds that declare "accessible name" (and "accessible description"); a box
    // named by its label has none of its own.
    QString accessibleName;
    QString accessibleDescription;

    bool operator==(const TSharedFields &) const = default;
};

// One field a control takes: its key, whether the layout must give it, and how its value
// is read into the fields kinds share (`shared`) or the kind's own record (`own`). An optional
// field that is left out keeps the record's default.
template <class Own>
struct TFieldDecl {
    const char *key;
    TNeed need;
    std::function<void(const TFieldContext &in, TSharedFields &shared, Own &own)> read;
};
template <class Own>
using TFieldList = std::vector<TFieldDecl<Own>>;

namespace Field {

template <class Own>
TFieldDecl<Own> Text(const char *key, QString Own::*member, TNeed need = TNeed::Required)
{
    return {key, need, [key, member](const TFieldContext &in, TSharedFields &, Own &own) {
                own.*member = in.fields.Text(key);
            }};
}

template <class Own>
TFieldDecl<Own> Bool(const char *key, bool Own::*member, TNeed need = TNeed::Required)
{
    return {key, need, [key, member](const TFieldContext &in, TSharedFields &, Own &own) {
                own.*member = in.fields.Bool(key);
            }};
}

template <class Own>
TFieldDecl<Own> Int(const char *key, int Own::*member, int lowest, int highest, TNeed need = TNeed::Required)
{
    return {key, need, [=](const TFieldContext &in, TSharedFields &, Own &own) {
                own.*member = in.fields.Int(key, lowest, highest);
            }};
}

template <class Own, class E, std::size_t N>
TFieldDecl<Own> Choice(const char *key, E Own::*member, const TNamed<E> (&names)[N], TNeed need = TNeed::Required)
{
    return {key, need, [key, member, &names](const TFieldContext &in, TSharedFields &, Own &own) {
                own.*member = in.fields.Enum(key, names);
            }};
}

// A field read by the kind's own code, which gets the field's key for its messages.
template <class Own>
TFieldDecl<Own> Custom(const char *key, TNeed need,
                       std::function<void(const TFieldContext &in, const char *key, Own &own)> read)
{
    return {key, need, [key, read = std::move(read)](const TFieldContext &in, TSharedFields &, Own &own) {
                read(in, key, own);
            }};
}

// "font" of a control or of the window: one of the window's fonts, by name.
TFontSpec NamedFont(const TFields &fields, const QHash<QString, TFontSpec> &fonts);

// The fields kinds share.
void ReadFont(const TFieldContext &in, TSharedFields &shared);
void ReadTabOrder(const TFieldContext &in, TSharedFields &shared);
void ReadAccessibleName(const TFieldContext &in, TSharedFields &shared);
void ReadAccessibleDescription(const TFieldContext &in, TSharedFields &shared);

// A text a screen reader says, or a name it is looked up by: never blank.
QString SpokenText(const TFieldContext &in, const char *key);

// "font": one of the window's fonts by name; left out, the control keeps the window font.
template <class Own>
TFieldDecl<Own> Font()
{
    return {"font", TNeed::Optional, [](const TFieldContext &in, TSharedFields &c, Own &) {
                ReadFont(in, c);
            }};
}

// "tab order": the control takes the focus, at this place in the window's tab chain.
template <class Own>
TFieldDecl<Own> TabOrder()
{
    return {"tab order", TNeed::Required, [](const TFieldContext &in, TSharedFields &c, Own &) {
                ReadTabOrder(in, c);
            }};
}

// "accessible name": what a screen reader calls the control, for a box whose caption is
// only drawn in the picture, or a picture; a picture without one is decoration.
template <class Own>
TFieldDecl<Own> AccessibleName()
{
    return {"accessible name", TNeed::Optional, [](const TFieldContext &in, TSharedFields &c, Own &) {
                ReadAccessibleName(in, c);
            }};
}

// "accessible description": what a named picture shows, in a sentence; after the name.
template <class Own>
TFieldDecl<Own> AccessibleDescription()
{
    return {"accessible description", TNeed::Optional, [](const TFieldContext &in, TSharedFields &c, Own &) {
                ReadAccessibleDescription(in, c);
            }};
}

}  // namespace Field

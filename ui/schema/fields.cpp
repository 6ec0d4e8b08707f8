/*
 * Reads typed values out of one JSON object and stops at the first fault by throwing TLayoutFault.
 * The typed readers go through Require, which refuses a missing key, and then check the JSON type
 * before converting. The Field functions build on those readers and put their results into the
 * TSharedFields record.
 */
#include "schema/fields.h"

#include <cmath>

void TFields::Fail(const QString &key, const QString &what) const
{
    // With m_where "TFORM2: Edit4: " and a missing "font", the message is: TFORM2: Edit4: "font"
    // is missing. Both arguments go in at once, so a "%1" inside a key is left alone.
    throw TLayoutFault{m_where + QStringLiteral("\"%1\" %2").arg(key, what)};
}

void TFields::FailHere(const QString &what) const { throw TLayoutFault{m_where + what}; }

void TFields::FailUnknown(const char *key, const QString &text, const QStringList &allowed) const
{
    Fail(QLatin1String(key),
         QStringLiteral("has the unknown value \"%1\" (expected %2)").arg(text, allowed.join(QStringLiteral(", "))));
}

QJsonValue TFields::Require(const char *key) const
{
    const QJsonValue value = m_object.value(QLatin1String(key));
    // A key set to JSON null is present and passes here; the type checks in the callers refuse it.
    if (value.isUndefined())
        Fail(QLatin1String(key), QStringLiteral("is missing"));
    return value;
}

double TFields::Whole(const char *key) const
{
    const QJsonValue value = Require(key);
    const double number = value.toDouble();
    if (!value.isDouble() || !std::isfinite(number) || std::trunc(number) != number)
        Fail(QLatin1String(key), QStringLiteral("must be an integer"));
    return number;
}

int TFields::Int(const char *key, int lowest, int highest) const
{
    const double number = Whole(key);
    // Only a range starting at 0 gets this wording: -1 read by Size "must not be negative", while
    // 0 in a range from 1 gets the message below.
    if (number < lowest && lowest == 0)
        Fail(QLatin1String(key), QStringLiteral("must not be negative"));
    if (number < lowest || number > highest)
        Fail(QLatin1String(key), QStringLiteral("must be from %1 to %2").arg(lowest).arg(highest));
    return static_cast<int>(number);
}

// The type must be checked before converting, because Qt's conversions return a default for the
// wrong type instead of failing.
QJsonValue TFields::RequireOfType(const char *key, bool (QJsonValue::*isOfType)() const, const char *mustBe) const
{
    const QJsonValue value = Require(key);
    if (!(value.*isOfType)())
        Fail(QLatin1String(key), QLatin1String(mustBe));
    return value;
}

QString TFields::Text(const char *key) const
{
    return RequireOfType(key, &QJsonValue::isString, "must be a text").toString();
}

bool TFields::Bool(const char *key) const
{
    return RequireOfType(key, &QJsonValue::isBool, "must be true or false").toBool();
}

QJsonArray TFields::Array(const char *key) const
{
    return RequireOfType(key, &QJsonValue::isArray, "must be a list").toArray();
}

QJsonObject TFields::Object(const char *key) const
{
    return RequireOfType(key, &QJsonValue::isObject, "must be an object").toObject();
}

void TFields::RejectUnknown(const std::function<bool(const QString &key)> &allowed, const QString &owner) const
{
    for (auto it = m_object.begin(); it != m_object.end(); ++it)
        if (!allowed(it.key()))
            Fail(it.key(), QStringLiteral("is not a field of %1").arg(owner));
}

TFontSpec Field::NamedFont(const TFields &fields, const QHash<QString, TFontSpec> &fonts)
{
    const QString font = fields.Text("font");
    // Without this check, value() would quietly give a default TFontSpec for an unknown name.
    if (!fonts.contains(font))
        fields.Fail(QStringLiteral("font"), QStringLiteral("names the unknown font \"%1\"").arg(font));
    return fonts.value(font);
}

void Field::ReadFont(const TFieldContext &in, TSharedFields &shared) { shared.font = NamedFont(in.fields, in.fonts); }

void Field::ReadTabOrder(const TFieldContext &in, TSharedFields &shared)
{
    shared.tabOrder = in.fields.Size("tab order");
}

QString Field::SpokenText(const TFieldContext &in, const char *key)
{
    const QString text = in.fields.Text(key);
    // Trimming is for the test only; the text is returned with its spaces as written.
    if (text.trimmed().isEmpty())
        in.fields.Fail(QLatin1String(key), QStringLiteral("must not be empty"));
    return text;
}

void Field::ReadAccessibleName(const TFieldContext &in, TSharedFields &shared)
{
    shared.accessibleName = SpokenText(in, "accessible name");
}

void Field::ReadAccessibleDescription(const TFieldContext &in, TSharedFields &shared)
{
    // This looks at the name already read into the record, so "accessible name" must be read
    // before this field, or a layout giving both is refused.
    if (shared.accessibleName.isEmpty())
        in.fields.Fail(QStringLiteral("accessible description"),
                       QStringLiteral("needs an \"accessible name\" (a picture without one is decoration)"));
    shared.accessibleDescription = SpokenText(in, "accessible description");
}

#include "layout/layoutloader.h"

#include "layout/duplicatekeys.h"
#include "layout/guideloader.h"
#include "schema/fields.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <utility>
#include <variant>

namespace {

constexpr TNamed<TBorderStyle> kBorderStyles[] = {
    {"bsSingle", TBorderStyle::bsSingle},
    {"bsToolWindow", TBorderStyle::bsToolWindow},
    {"bsSizeable", TBorderStyle::bsSizeable},
};
constexpr TNamed<TPosition> kPositions[] = {
    {"poScreenCenter", TPosition::poScreenCenter},
    {"poDesktopCenter", TPosition::poDesktopCenter},
    {"poMainFormCenter", TPosition::poMainFormCenter},
};
// Windows character-set codes; only the ones a layout may name.
enum class TFontCharset { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, RUSSIAN_CHARSET = 204 };
constexpr TNamed<TFontCharset> kCharsets[] = {
    {"ANSI_CHARSET", TFontCharset::ANSI_CHARSET},
    {"DEFAULT_CHARSET", TFontCharset::DEFAULT_CHARSET},
    {"RUSSIAN_CHARSET", TFontCharset::RUSSIAN_CHARSET},
};
constexpr TNamed<TFontPitch> kPitches[] = {
    {"fpDefault", TFontPitch::fpDefault},
    {"fpVariable", TFontPitch::fpVariable},
    {"fpFixed", TFontPitch::fpFixed},
};
constexpr TNamed<TFontQuality> kQualities[] = {
    {"fqDefault", TFontQuality::fqDefault},
    {"fqDraft", TFontQuality::fqDraft},
    {"fqProof", TFontQuality::fqProof},
    {"fqNonAntialiased", TFontQuality::fqNonAntialiased},
    {"fqAntialiased", TFontQuality::fqAntialiased},
    {"fqCleartype", TFontQuality::fqCleartype},
};

const char *const kFormFields[] = {"class name",   "name",          "caption",      "left",      "top",
                                   "client width", "client height", "border style", "placement", "fonts",
                                   "font",         "controls",      "guide"};
const char *const kFontFields[] = {"name", "height", "colour", "style", "character set", "pitch", "quality"};

template <class Own>
bool Declares(const TFieldList<Own> &fields, const QString &key)
{
    return std::any_of(fields.begin(), fields.end(),
                       [&key](const TFieldDecl<Own> &field) { return key == QLatin1String(field.key); });
}

// Reads every declared field the layout gives, and every required one.
template <class Own>
void ReadDeclared(const TFieldContext &in, const TFieldList<Own> &fields, TControlLayout &control, Own &own)
{
    for (const TFieldDecl<Own> &field : fields)
        if (field.need == TNeed::Required || in.fields.Has(field.key))
            field.read(in, control, own);
}

TFontSpec ReadFont(const TFields &f)
{
    f.RejectUnknownOf(kFontFields, QStringLiteral("a font"));
    TFontSpec font;
    font.name = f.Text("name");
    const double height = f.Whole("height");
    if (height >= 0)
        f.Fail(QStringLiteral("height"), QStringLiteral("must be negative (the character height in pixels)"));
    if (height < -kMaxFontPixels)
        f.Fail(QStringLiteral("height"),
               QStringLiteral("must be from %1 to -1 (the character height in pixels)").arg(-kMaxFontPixels));
    font.height = static_cast<int>(height);
    font.color = f.EnumOr("colour", kColorNames, TColor::clDefault);
    if (f.Has("style")) {
        for (const QJsonValue &style : f.Array("style")) {
            const QString name = style.toString();
            if (name == QLatin1String("fsBold"))
                font.style.bold = true;
            else if (name == QLatin1String("fsItalic"))
                font.style.italic = true;
            else if (name == QLatin1String("fsUnderline"))
                font.style.underline = true;
            else if (name == QLatin1String("fsStrikeOut"))
                font.style.strikeOut = true;
            else
                f.Fail(
                    QStringLiteral("style"),
                    QStringLiteral("has the unknown value \"%1\" (expected fsBold, fsItalic, fsUnderline, fsStrikeOut)")
                        .arg(style.toVariant().toString()));
        }
    }
    // Qt draws Unicode text and picks, for each character, a face that has it: a character
    // set chooses nothing here, so it is checked and not kept.
    if (f.Has("character set"))
        f.Enum("character set", kCharsets);
    font.pitch = f.EnumOr("pitch", kPitches, TFontPitch::fpDefault);
    font.quality = f.EnumOr("quality", kQualities, TFontQuality::fqDefault);
    return font;
}

class LayoutParser {
public:
    LayoutParser(QString resource, const TFormClass &formClass, TPictureStore &pictures)
        : m_resource(std::move(resource)), m_class(formClass), m_pictures(pictures)
    {
    }

    TFormLayout Parse(const QJsonObject &root)
    {
        const TFields f(root, m_resource + QStringLiteral(": "));
        f.RejectUnknownOf(kFormFields, QStringLiteral("a window"));

        TFormLayout form;
        form.resourceName = m_resource;
        form.className = f.Text("class name");
        if (form.className != m_class.ClassName())
            f.Fail(QStringLiteral("class name"),
                   QStringLiteral("is \"%1\", but this layout belongs to %2").arg(form.className, m_class.ClassName()));
        form.name = f.Text("name");
        if (form.name != form.className.mid(1))
            f.Fail(QStringLiteral("name"), QStringLiteral("must be \"%1\"").arg(form.className.mid(1)));
        form.caption = f.Text("caption");
        form.storedPos = {f.Int("left", -kMaxCoordinate, kMaxCoordinate),
                          f.Int("top", -kMaxCoordinate, kMaxCoordinate)};
        form.clientSize = {f.Int("client width", 1, kMaxClientSide), f.Int("client height", 1, kMaxClientSide)};
        m_client = QRect(QPoint(0, 0), form.clientSize);
        form.borderStyle = f.EnumOr("border style", kBorderStyles, TBorderStyle::bsSizeable);
        form.position = f.Enum("placement", kPositions);
        if (f.Has("fonts"))
            ReadFonts(TFields(f.Object("fonts"), m_resource + QStringLiteral(": fonts: ")));
        if (f.Has("font"))  // the font of every control without one of its own
            form.font = Field::NamedFont(f, m_fonts);

        const QJsonArray controls = f.Array("controls");
        for (qsizetype i = 0; i < controls.size(); ++i) {
            if (!controls[i].isObject())
                f.FailHere(QStringLiteral("control %1 of \"controls\" must be an object").arg(i + 1));
            form.controls.push_back(ReadControl(controls[i].toObject(), i));
        }
        CheckMembers(form);
        CheckFocusControls(form);
        if (f.Has("guide"))
            form.guide = ReadGuide(TFieldContext{f, m_fonts, m_pictures, m_class}, form, ReadFont);
        return form;
    }

private:
    void ReadFonts(const TFields &fonts)
    {
        for (auto it = fonts.Raw().begin(); it != fonts.Raw().end(); ++it) {
            if (!it.value().isObject())
                fonts.Fail(it.key(), QStringLiteral("must be an object"));
            m_fonts.insert(
                it.key(),
                ReadFont(TFields(it.value().toObject(), m_resource + QStringLiteral(": font %1: ").arg(it.key()))));
        }
    }

    TControlLayout ReadControl(const QJsonObject &object, qsizetype index)
    {
        const QString anonymous = QStringLiteral("control %1").arg(index + 1);
        const QString name = object.value(QLatin1String("name")).toString();
        const TFields f(object,
                        m_resource + QStringLiteral(": ") + (name.isEmpty() ? anonymous : name) + QStringLiteral(": "));

        TControlLayout c;
        c.name = f.Text("name");
        if (c.name.isEmpty())
            f.Fail(QStringLiteral("name"), QStringLiteral("must not be empty"));
        if (m_names.contains(c.name))
            f.FailHere(QStringLiteral("a second control of this name"));
        m_names.insert(c.name);
        c.kind = f.Enum("kind", kKindNames);
        c.own = EmptyLayoutOf(c.kind);
        std::visit([&](auto &own) { ReadKind(f, c, own); }, c.own);

        if (c.IsWindowed()) {
            if (m_tabOrders.contains(c.tabOrder))
                f.Fail(QStringLiteral("tab order"),
                       QStringLiteral("%1 is taken by %2").arg(c.tabOrder).arg(m_tabOrders.value(c.tabOrder)));
            m_tabOrders.insert(c.tabOrder, c.name);
            // Focus would go to a box the learner cannot see, and typing would vanish into it.
            if (!m_client.intersects(QRect(c.left, c.top, c.width, c.height)))
                f.FailHere(QStringLiteral("lies outside the %1 x %2 client area, but takes the focus: "
                                          "it must be at least partly inside")
                               .arg(m_client.width())
                               .arg(m_client.height()));
        }
        return c;
    }

    // The fields of the control's kind: each one the kind declares, and no other.
    template <class Own>
    void ReadKind(const TFields &f, TControlLayout &c, Own &own)
    {
        const TFieldList<TControlCommon> &common = TControlCommon::Fields();
        const TFieldList<Own> &fields = Own::Fields();
        f.RejectUnknown(
            [&](const QString &key) {
                return key == QLatin1String("kind") || key == QLatin1String("name") || Declares(common, key) ||
                    Declares(fields, key);
            },
            QLatin1String(Own::KindName));
        for (const TFieldDecl<Own> &field : fields)
            if (field.need == TNeed::Required)
                f.Require(field.key);
        const TFieldContext in{f, m_fonts, m_pictures, m_class};
        ReadDeclared<TControlCommon>(in, common, c, c);
        ReadDeclared(in, fields, c, own);
    }

    // A box has one name for a screen reader: from the label that names it, or its own,
    // never both, so that what is heard cannot depend on which of them wins.
    void CheckFocusControls(const TFormLayout &form) const
    {
        QHash<QString, QString> namedBy;  // control, the label that names it
        for (const TControlLayout &label : form.controls) {
            const auto *own = std::get_if<TLabelLayout>(&label.own);
            if (!own || own->focusControl.isEmpty())
                continue;
            const auto fail = [&](const QString &why) {
                throw TLayoutFault{QStringLiteral("%1: %2: \"focus control\" names %3, %4")
                                       .arg(m_resource, label.name, own->focusControl, why)};
            };
            const auto target = std::find_if(form.controls.begin(), form.controls.end(),
                                             [&](const TControlLayout &c) { return c.name == own->focusControl; });
            if (target == form.controls.end())
                fail(QStringLiteral("which this window does not have"));
            if (!target->IsWindowed())
                fail(QStringLiteral("a %1, which takes no focus").arg(KindName(target->kind)));
            if (target->kind == TControlKind::Button)
                fail(QStringLiteral("a button, which its own caption names"));
            if (!target->accessibleName.isEmpty())
                fail(QStringLiteral("which has its own \"accessible name\""));
            if (namedBy.contains(target->name))
                fail(QStringLiteral("which %1 names already").arg(namedBy.value(target->name)));
            namedBy.insert(target->name, label.name);
        }
    }

    void CheckMembers(const TFormLayout &form) const
    {
        for (const TFormClass::MemberSlot &member : m_class.Members()) {
            const TControlLayout *control = nullptr;
            for (const TControlLayout &c : form.controls)
                if (c.name == member.name)
                    control = &c;
            if (!control && !member.optional)
                throw TLayoutFault{QStringLiteral("%1: %2: %3 declares this %4, but the layout has no such control")
                                       .arg(m_resource, member.name, m_class.ClassName(), KindName(member.kind))};
            if (control && control->kind != member.kind)
                throw TLayoutFault{QStringLiteral("%1: %2: \"kind\" is %3, but %4 declares it a %5")
                                       .arg(m_resource, member.name, KindName(control->kind), m_class.ClassName(),
                                            KindName(member.kind))};
        }
    }

    QString m_resource;
    const TFormClass &m_class;
    TPictureStore &m_pictures;
    QHash<QString, TFontSpec> m_fonts;
    QSet<QString> m_names;
    QHash<int, QString> m_tabOrders;
    QRect m_client;
};

QString DescribeParseError(const QByteArray &json, const QJsonParseError &error)
{
    const QByteArray before = json.left(error.offset);
    const int line = static_cast<int>(before.count('\n')) + 1;
    const int column = static_cast<int>(before.size() - (before.lastIndexOf('\n') + 1)) + 1;
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(error.errorString());
}

// The prefix a message about the object at `path` starts with, as the field readers name it.
QString WhereIs(const QString &resource, const QJsonObject &root, const QStringList &path)
{
    const QString prefix = resource + QStringLiteral(": ");
    if (path.isEmpty())
        return prefix;
    if (path.size() == 2 && path[0] == QLatin1String("fonts"))
        return prefix + QStringLiteral("font %1: ").arg(path[1]);
    if (path.size() == 2 && path[0] == QLatin1String("controls")) {
        const int index = path[1].toInt();
        const QString name = root.value(QLatin1String("controls"))
                                 .toArray()
                                 .at(index)
                                 .toObject()
                                 .value(QLatin1String("name"))
                                 .toString();
        return prefix + (name.isEmpty() ? QStringLiteral("control %1").arg(index + 1) : name) + QStringLiteral(": ");
    }
    return prefix + path.join(QLatin1Char(' ')) + QStringLiteral(": ");
}

}  // namespace

TResult<TFormLayout> LoadFormLayout(const QString &resourceName, const QByteArray &json, const TFormClass &formClass,
                                    TPictureStore &pictures)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return TResult<TFormLayout>::Failure(resourceName + QStringLiteral(": ") + DescribeParseError(json, error));
    if (!document.isObject())
        return TResult<TFormLayout>::Failure(resourceName + QStringLiteral(": the layout must be a JSON object"));
    if (const std::optional<TDuplicateKey> duplicate = FindDuplicateKey(json))
        return TResult<TFormLayout>::Failure(WhereIs(resourceName, document.object(), duplicate->path) +
                                             QStringLiteral("\"%1\" is given twice").arg(duplicate->key));
    try {
        return LayoutParser(resourceName, formClass, pictures).Parse(document.object());
    } catch (const TLayoutFault &fault) {
        return TResult<TFormLayout>::Failure(fault.message);
    }
}

TResult<TFormLayout> LoadBuiltInLayout(const TFormClass &formClass, TPictureStore &pictures, const QString &folder)
{
    const QString resource = formClass.ResourceName();
    QFile file(folder + QLatin1Char('/') + resource);
    if (!file.open(QIODevice::ReadOnly))
        return TResult<TFormLayout>::Failure(QStringLiteral("%1: the layout cannot be read from %2: %3")
                                                 .arg(resource, file.fileName(), file.errorString()));
    return LoadFormLayout(resource, file.readAll(), formClass, pictures);
}

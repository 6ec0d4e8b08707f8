/*
 * Turns a layout's JSON text into a checked TFormLayout, or into a failure whose message starts
 * with the resource and the part at fault. LoadFormLayout parses the text, looks for repeated keys
 * in the raw bytes, then hands the root object to a LayoutParser. The parser works from lists of
 * declared fields: unknown keys are refused first, then values are read in list order, later ones
 * leaning on m_fonts, m_client, m_names and m_tabOrders filled by earlier ones. Checks across
 * controls follow once the window is read. Faults thrown in the parser become a result in
 * LoadFormLayout.
 */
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

// The start of every message about a layout: the resource, then the part it is about
// ("TFORM2: ", "TFORM2: font A16: ", "TFORM2: Edit4: ").
QString Where(const QString &resource, const QString &part = QString())
{
    return part.isEmpty() ? resource + QStringLiteral(": ")
                          : resource + QStringLiteral(": ") + part + QStringLiteral(": ");
}
QString FontPart(const QString &font) { return QStringLiteral("font ") + font; }
// A control by its name, or by its place in "controls" while it has none.
QString ControlPart(const QString &name, qsizetype index)
{
    // The number counts from 1 for the reader: index 0 without a name is "control 1".
    return name.isEmpty() ? QStringLiteral("control %1").arg(index + 1) : name;
}

template <class Own>
bool Declares(const TFieldList<Own> &fields, const QString &key)
{
    return std::any_of(fields.begin(), fields.end(),
                       [&key](const TFieldDecl<Own> &field) { return key == QLatin1String(field.key); });
}

// Reads every declared field the layout gives, and every required one, in the list's order.
template <class Own>
void ReadDeclared(const TFieldContext &in, const TFieldList<Own> &fields, TSharedFields &shared, Own &own)
{
    // An optional field that is absent is skipped, so own keeps the value it came with; ReadFont
    // relies on this for its default colour.
    for (const TFieldDecl<Own> &field : fields)
        if (field.need == TNeed::Required || in.fields.Has(field.key))
            field.read(in, shared, own);
}

// An object that takes the declared fields and no other; `owner` names it in messages.
template <class Own>
void ReadObject(const TFieldContext &in, const TFieldList<Own> &fields, const QString &owner, TSharedFields &shared,
                Own &own)
{
    // Done before any value is read, so a misspelled optional key is reported instead of being
    // passed over as absent.
    in.fields.RejectUnknown([&fields](const QString &key) { return Declares(fields, key); }, owner);
    ReadDeclared(in, fields, shared, own);
}

void ReadFontStyle(const TFieldContext &in, const char *key, TFontSpec &font)
{
    // Styles add up: "fsBold" and "fsItalic" in one list set both flags. toString gives an empty
    // string for a value that is no string, so a number such as 5 falls through to the failure,
    // which shows it by way of toVariant.
    for (const QJsonValue &style : in.fields.Array(key)) {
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
            in.fields.Fail(
                QLatin1String(key),
                QStringLiteral("has the unknown value \"%1\" (expected fsBold, fsItalic, fsUnderline, fsStrikeOut)")
                    .arg(style.toVariant().toString()));
    }
}

const TFieldList<TFontSpec> &FontFields()
{
    static const TFieldList<TFontSpec> fields = {
        Field::Text("name", &TFontSpec::name),
        Field::Custom<TFontSpec>(
            "height", TNeed::Required,
            [](const TFieldContext &in, const char *key, TFontSpec &font) {
                // Kept as a double until both bounds are checked, so that a value beyond the range
                // of int is refused before the cast. The height is written as a negative number:
                // -1 is the smallest size, while 0 and 12 fail the first test.
                const double height = in.fields.Whole(key);
                if (height >= 0)
                    in.fields.Fail(QLatin1String(key),
                                   QStringLiteral("must be negative (the character height in pixels)"));
                if (height < -kMaxFontPixels)
                    in.fields.Fail(
                        QLatin1String(key),
                        QStringLiteral("must be from %1 to -1 (the character height in pixels)").arg(-kMaxFontPixels));
                font.height = static_cast<int>(height);
            }),
        Field::Choice("colour", &TFontSpec::color, kColorNames, TNeed::Optional),
        Field::Custom<TFontSpec>("style", TNeed::Optional, &ReadFontStyle),
        // Qt draws Unicode text and picks, for each character, a face that has it: a character
        // set chooses nothing here, so it is checked and not kept.
        Field::Custom<TFontSpec>(
            "character set", TNeed::Optional,
            [](const TFieldContext &in, const char *key, TFontSpec &) { in.fields.Enum(key, kCharsets); }),
        Field::Choice("pitch", &TFontSpec::pitch, kPitches, TNeed::Optional),
        Field::Choice("quality", &TFontSpec::quality, kQualities, TNeed::Optional),
    };
    return fields;
}

class LayoutParser {
public:
    // A parser serves one Parse: m_names and m_tabOrders are not cleared, so a second run would
    // report the first run's controls as duplicates. formClass and pictures are kept by reference
    // and have to outlive it.
    LayoutParser(QString resource, const TFormClass &formClass, TPictureStore &pictures)
        : m_resource(std::move(resource)), m_class(formClass), m_pictures(pictures)
    {
    }

    TFormLayout Parse(const QJsonObject &root)
    {
        const TFields f(root, Where(m_resource));
        TFormLayout form;
        form.resourceName = m_resource;
        TSharedFields window;  // of the fields kinds share, the window takes its "font"
        ReadObject(Context(f), WindowFields(), QStringLiteral("a window"), window, form);
        form.font = window.font;
        // Both checks need the full list of controls: a label may name a box that comes after it
        // in "controls", and a member of the class may stand anywhere in the list.
        CheckMembers(form);
        CheckFocusControls(form);
        return form;
    }

private:
    TFieldContext Context(const TFields &f) const { return {f, m_fonts, m_pictures, m_class}; }

    // The window's own fields, in the order they are read: a font is named only once
    // "fonts" has been read, and the controls are placed in the client area.
    TFieldList<TFormLayout> WindowFields()
    {
        using F = TFormLayout;
        // Fits a reader that needs just the fields and the form to the signature of Field::Custom.
        // "guide" below uses Field::Custom directly, because ReadGuide takes the whole context.
        const auto custom = [](const char *key, TNeed need,
                               std::function<void(const TFields &, const char *, F &)> read) {
            return Field::Custom<F>(key, need,
                                    [read = std::move(read)](const TFieldContext &in, const char *k, F &form) {
                                        read(in.fields, k, form);
                                    });
        };
        // Moving an entry can break a later one: "name" is compared with the class name,
        // "controls" needs the client size for m_client, and "guide" looks up its boxes among the
        // controls.
        return {
            custom("class name", TNeed::Required,
                   [this](const TFields &f, const char *key, F &form) {
                       form.className = f.Text(key);
                       if (form.className != m_class.ClassName())
                           f.Fail(QLatin1String(key),
                                  QStringLiteral("is \"%1\", but this layout belongs to %2")
                                      .arg(form.className, m_class.ClassName()));
                   }),
            custom("name", TNeed::Required,
                   [](const TFields &f, const char *key, F &form) {
                       // The expected name is the class name without its first letter: TForm1
                       // gives Form1.
                       form.name = f.Text(key);
                       if (form.name != form.className.mid(1))
                           f.Fail(QLatin1String(key), QStringLiteral("must be \"%1\"").arg(form.className.mid(1)));
                   }),
            Field::Text("caption", &F::caption),
            custom("left", TNeed::Required,
                   [](const TFields &f, const char *key, F &form) {
                       form.storedPos.setX(f.Int(key, -kMaxCoordinate, kMaxCoordinate));
                   }),
            custom("top", TNeed::Required,
                   [](const TFields &f, const char *key, F &form) {
                       form.storedPos.setY(f.Int(key, -kMaxCoordinate, kMaxCoordinate));
                   }),
            custom("client width", TNeed::Required,
                   [](const TFields &f, const char *key, F &form) {
                       form.clientSize.setWidth(f.Int(key, 1, kMaxClientSide));
                   }),
            custom("client height", TNeed::Required,
                   [](const TFields &f, const char *key, F &form) {
                       form.clientSize.setHeight(f.Int(key, 1, kMaxClientSide));
                   }),
            Field::Choice("border style", &F::borderStyle, kBorderStyles, TNeed::Optional),
            Field::Choice("placement", &F::position, kPositions),
            custom("fonts", TNeed::Optional,
                   [this](const TFields &f, const char *key, F &) {
                       ReadFonts(TFields(f.Object(key), Where(m_resource, QLatin1String(key))));
                   }),
            Field::Font<F>(),  // the font of every control without one of its own
            custom("controls", TNeed::Required,
                   [this](const TFields &f, const char *key, F &form) {
                       // This is the unguided client area: "guide" is read later, and a greater
                       // "client height" there does not widen what ReadControl counts as inside.
                       m_client = QRect(QPoint(0, 0), form.clientSize);
                       const QJsonArray controls = f.Array(key);
                       for (qsizetype i = 0; i < controls.size(); ++i) {
                           if (!controls[i].isObject())
                               f.FailHere(QStringLiteral("control %1 of \"controls\" must be an object").arg(i + 1));
                           form.controls.push_back(ReadControl(controls[i].toObject(), i));
                       }
                   }),
            // Guided mode's own section (layout/guideloader.h), about the controls read above.
            Field::Custom<F>("guide", TNeed::Optional,
                             [this](const TFieldContext &in, const char *, F &form) {
                                 form.guide =
                                     ReadGuide(in, form, [this](const TFields &font) { return ReadFont(font); });
                             }),
        };
    }

    void ReadFonts(const TFields &fonts)
    {
        for (auto it = fonts.Raw().begin(); it != fonts.Raw().end(); ++it) {
            if (!it.value().isObject())
                fonts.Fail(it.key(), QStringLiteral("must be an object"));
            m_fonts.insert(it.key(), ReadFont(TFields(it.value().toObject(), Where(m_resource, FontPart(it.key())))));
        }
    }

    TFontSpec ReadFont(const TFields &f) const
    {
        // The font fields write to no shared record, so the one that ReadObject asks for is
        // dropped afterwards.
        TSharedFields unused;
        TFontSpec font;
        // Set before the read, so that a given "colour" replaces it.
        font.color = TColor::clDefault;  // a font that names no colour
        ReadObject(Context(f), FontFields(), QStringLiteral("a font"), unused, font);
        return font;
    }

    TControlLayout ReadControl(const QJsonObject &object, qsizetype index)
    {
        // The name is taken leniently here, before it is checked, so that a message about a
        // missing or empty name can still say which control is meant: the third item, if unnamed,
        // is "control 3".
        const TFields f(object, Where(m_resource, ControlPart(object.value(QLatin1String("name")).toString(), index)));

        TControlLayout c;
        c.name = f.Text("name");
        if (c.name.isEmpty())
            f.Fail(QStringLiteral("name"), QStringLiteral("must not be empty"));
        if (m_names.contains(c.name))
            f.FailHere(QStringLiteral("a second control of this name"));
        m_names.insert(c.name);
        c.kind = f.Enum("kind", kKindNames);
        // own has to hold the record of this kind before std::visit, which picks the ReadKind
        // instance by the type it finds there. Afterwards As, called with that record type, gives
        // the fields read.
        c.own = EmptyLayoutOf(c.kind);
        std::visit([&](auto &own) { ReadKind(f, c, own); }, c.own);

        // Controls with a negative tab order skip these checks, so several may share -1 or lie
        // outside the client area. m_tabOrders keeps the name too, to say which control took the
        // number. For a control that takes the focus, one pixel inside is enough: in a 400 x 300
        // area a box at left 390 and top 0, 50 wide, passes and one at left 400 fails.
        if (c.TakesFocus()) {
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
        // "kind" and "name" are let through by hand because ReadControl has already read them.
        f.RejectUnknown(
            [&](const QString &key) {
                return key == QLatin1String("kind") || key == QLatin1String("name") || Declares(common, key) ||
                    Declares(fields, key);
            },
            QLatin1String(Own::KindName));
        // The kind's required fields are asked for before any value is read, so a missing one is
        // reported ahead of a faulty value elsewhere in the control.
        for (const TFieldDecl<Own> &field : fields)
            if (field.need == TNeed::Required)
                f.Require(field.key);
        const TFieldContext in = Context(f);
        // The template argument is spelled out because c would deduce TControlLayout, which does
        // not match the list of TControlCommon. c is passed twice, as it also serves as the record
        // of shared fields.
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
            // Throws, so the lines after a failed test can rely on target pointing at a control.
            const auto fail = [&](const QString &why) {
                throw TLayoutFault{Where(m_resource, label.name) +
                                   QStringLiteral("\"focus control\" names %1, %2").arg(own->focusControl, why)};
            };
            const auto target = std::find_if(form.controls.begin(), form.controls.end(),
                                             [&](const TControlLayout &c) { return c.name == own->focusControl; });
            if (target == form.controls.end())
                fail(QStringLiteral("which this window does not have"));
            if (!target->TakesFocus())
                fail(QStringLiteral("a %1, which takes no focus").arg(KindName(target->kind)));
            if (target->kind == TControlKind::Button)
                fail(QStringLiteral("a button, which its own caption names"));
            if (!target->accessibleName.isEmpty())
                fail(QStringLiteral("which has its own \"accessible name\""));
            // With Label1 and Label2 both naming Edit4, the first is recorded and the second
            // fails: Label2 names Edit4, which Label1 names already.
            if (namedBy.contains(target->name))
                fail(QStringLiteral("which %1 names already").arg(namedBy.value(target->name)));
            namedBy.insert(target->name, label.name);
        }
    }

    void CheckMembers(const TFormLayout &form) const
    {
        // The check runs from the class to the layout: a control that the class does not declare
        // is accepted. An optional member may be absent, but if present it must have the declared
        // kind. ReadControl has refused repeated names, so at most one control matches.
        for (const TFormClass::MemberSlot &member : m_class.Members()) {
            const TControlLayout *control = nullptr;
            for (const TControlLayout &c : form.controls)
                if (c.name == member.name)
                    control = &c;
            if (!control && !member.optional)
                throw TLayoutFault{Where(m_resource, member.name) +
                                   QStringLiteral("%1 declares this %2, but the layout has no such control")
                                       .arg(m_class.ClassName(), KindName(member.kind))};
            if (control && control->kind != member.kind)
                throw TLayoutFault{Where(m_resource, member.name) +
                                   QStringLiteral("\"kind\" is %1, but %2 declares it a %3")
                                       .arg(KindName(control->kind), m_class.ClassName(), KindName(member.kind))};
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

// The prefix of a message about the object at `path`, as the parser names that object.
QString WhereIs(const QString &resource, const QJsonObject &root, const QStringList &path)
{
    if (path.isEmpty())
        return Where(resource);
    if (path.size() == 2 && path[0] == QLatin1String("fonts"))
        return Where(resource, FontPart(path[1]));
    if (path.size() == 2 && path[0] == QLatin1String("controls")) {
        // The path counts positions from 0 and ControlPart adds 1: {"controls", "3"} gives the
        // fourth control's name, or "control 4" if it has none.
        const int index = path[1].toInt();
        const QString name = root.value(QLatin1String("controls"))
                                 .toArray()
                                 .at(index)
                                 .toObject()
                                 .value(QLatin1String("name"))
                                 .toString();
        return Where(resource, ControlPart(name, index));
    }
    // Other objects are named by their path: {"guide", "band"} gives "TFORM2: guide band: ".
    return Where(resource, path.join(QLatin1Char(' ')));
}

}  // namespace

TResult<TFormLayout> LoadFormLayout(const QString &resourceName, const QByteArray &json, const TFormClass &formClass,
                                    TPictureStore &pictures)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return TResult<TFormLayout>::Failure(Where(resourceName) + DescribeParseError(json, error));
    if (!document.isObject())
        return TResult<TFormLayout>::Failure(Where(resourceName) + QStringLiteral("the layout must be a JSON object"));
    // Looked for in the bytes, as the parsed document no longer shows the repeats. It comes after
    // the parse because FindDuplicateKey requires valid JSON, and before LayoutParser, which would
    // take the surviving value without notice.
    if (const std::optional<TDuplicateKey> duplicate = FindDuplicateKey(json))
        return TResult<TFormLayout>::Failure(WhereIs(resourceName, document.object(), duplicate->path) +
                                             QStringLiteral("\"%1\" is given twice").arg(duplicate->key));
    // TLayoutFault is the one exception turned into a result here; others pass through to the
    // caller.
    try {
        return LayoutParser(resourceName, formClass, pictures).Parse(document.object());
    } catch (const TLayoutFault &fault) {
        return TResult<TFormLayout>::Failure(fault.message);
    }
}

TResult<TFormLayout> LoadBuiltInLayout(const TFormClass &formClass, TPictureStore &pictures, const QString &folder)
{
    // The resource name serves both as the file's name in folder and as the start of messages.
    const QString resource = formClass.ResourceName();
    QFile file(folder + QLatin1Char('/') + resource);
    if (!file.open(QIODevice::ReadOnly))
        return TResult<TFormLayout>::Failure(
            Where(resource) +
            QStringLiteral("the layout cannot be read from %1: %2").arg(file.fileName(), file.errorString()));
    return LoadFormLayout(resource, file.readAll(), formClass, pictures);
}

#include "layout/layoutloader.h"

#include "layout/duplicatekeys.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

template <class E>
using Names = std::initializer_list<std::pair<const char *, E>>;

constexpr Names<TControlKind> kKinds = {
    {"TImage", TControlKind::Image}, {"TLabel", TControlKind::Label},
    {"TEdit", TControlKind::Edit},   {"TComboBox", TControlKind::ComboBox},
    {"TMemo", TControlKind::Memo},   {"TButton", TControlKind::Button},
};
constexpr Names<TBorderStyle> kBorderStyles = {
    {"bsSingle", TBorderStyle::bsSingle}, {"bsToolWindow", TBorderStyle::bsToolWindow},
    {"bsSizeable", TBorderStyle::bsSizeable},
};
constexpr Names<TPosition> kPositions = {
    {"poScreenCenter", TPosition::poScreenCenter}, {"poDesktopCenter", TPosition::poDesktopCenter},
    {"poMainFormCenter", TPosition::poMainFormCenter},
};
constexpr Names<TColor> kColors = {
    {"clDefault", TColor::clDefault}, {"clWhite", TColor::clWhite}, {"clBlack", TColor::clBlack},
};
constexpr Names<TFontCharset> kCharsets = {
    {"ANSI_CHARSET", TFontCharset::ANSI_CHARSET}, {"DEFAULT_CHARSET", TFontCharset::DEFAULT_CHARSET},
    {"RUSSIAN_CHARSET", TFontCharset::RUSSIAN_CHARSET},
};
constexpr Names<TFontPitch> kPitches = {
    {"fpDefault", TFontPitch::fpDefault}, {"fpVariable", TFontPitch::fpVariable},
    {"fpFixed", TFontPitch::fpFixed},
};
constexpr Names<TFontQuality> kQualities = {
    {"fqDefault", TFontQuality::fqDefault}, {"fqDraft", TFontQuality::fqDraft},
    {"fqProof", TFontQuality::fqProof}, {"fqNonAntialiased", TFontQuality::fqNonAntialiased},
    {"fqAntialiased", TFontQuality::fqAntialiased}, {"fqCleartype", TFontQuality::fqCleartype},
};
constexpr Names<TComboBoxStyle> kComboStyles = {{"csDropDownList", TComboBoxStyle::csDropDownList}};
constexpr Names<TBiDiMode> kBiDiModes = {{"bdLeftToRight", TBiDiMode::bdLeftToRight}};

// Which fields each kind takes beyond kind, name and bounds; "true" marks a required one.
using K = TControlKind;
struct KindField {
    const char *key;
    std::initializer_list<K> kinds;
    bool required;
};
const KindField kKindFields[] = {
    {"picture", {K::Image}, true},
    {"caption", {K::Label, K::Button}, true},
    {"font", {K::Label, K::Edit, K::ComboBox, K::Memo, K::Button}, false},
    {"colour", {K::Label}, true},
    {"transparent", {K::Label}, true},
    {"tab order", {K::Edit, K::ComboBox, K::Memo, K::Button}, true},
    {"password char", {K::Edit}, false},
    {"items", {K::ComboBox}, true},
    {"style", {K::ComboBox}, true},
    {"item height", {K::ComboBox}, true},
    {"bidi mode", {K::Memo}, false},
    {"click handler", {K::Button}, false},
};
const char *const kCommonControlFields[] = {"kind", "name", "left", "top", "width", "height"};
const char *const kFormFields[] = {"class name",    "name",         "caption",   "left",
                                   "top",           "client width", "client height",
                                   "border style",  "placement",    "fonts",     "controls"};
const char *const kFontFields[] = {"name", "height", "colour", "style", "character set", "pitch", "quality"};

bool TakesField(K kind, const QString &key)
{
    for (const KindField &field : kKindFields)
        if (key == QLatin1String(field.key))
            for (K k : field.kinds)
                if (k == kind)
                    return true;
    return false;
}

struct LayoutFault {
    QString message;
};

// Reads one JSON object of the layout; every complaint names where it was found.
class Fields {
public:
    Fields(const QJsonObject &object, QString where) : m_object(object), m_where(std::move(where)) {}

    [[noreturn]] void Fail(const QString &key, const QString &what) const
    {
        throw LayoutFault{m_where + QStringLiteral("\"%1\" %2").arg(key, what)};
    }
    [[noreturn]] void FailHere(const QString &what) const { throw LayoutFault{m_where + what}; }

    bool Has(const char *key) const { return m_object.contains(QLatin1String(key)); }

    QJsonValue Require(const char *key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            Fail(QLatin1String(key), QStringLiteral("is missing"));
        return value;
    }

    // An integer from `lowest` to `highest`. The range is checked on the JSON number itself,
    // before it is converted, so no value of any size can overflow.
    // A whole JSON number, not yet converted to any integer type.
    double Whole(const char *key) const
    {
        const QJsonValue value = Require(key);
        const double number = value.toDouble();
        if (!value.isDouble() || !std::isfinite(number) || std::trunc(number) != number)
            Fail(QLatin1String(key), QStringLiteral("must be an integer"));
        return number;
    }

    int Int(const char *key, int lowest = std::numeric_limits<int>::min(),
            int highest = std::numeric_limits<int>::max()) const
    {
        const double number = Whole(key);
        if (number < lowest && lowest == 0)
            Fail(QLatin1String(key), QStringLiteral("must not be negative"));
        if (number < lowest || number > highest)
            Fail(QLatin1String(key), QStringLiteral("must be from %1 to %2").arg(lowest).arg(highest));
        return static_cast<int>(number);
    }

    int Size(const char *key, int highest = std::numeric_limits<int>::max()) const
    {
        return Int(key, 0, highest);
    }

    QString Text(const char *key) const
    {
        const QJsonValue value = Require(key);
        if (!value.isString())
            Fail(QLatin1String(key), QStringLiteral("must be a text"));
        return value.toString();
    }

    bool Bool(const char *key) const
    {
        const QJsonValue value = Require(key);
        if (!value.isBool())
            Fail(QLatin1String(key), QStringLiteral("must be true or false"));
        return value.toBool();
    }

    QJsonArray Array(const char *key) const
    {
        const QJsonValue value = Require(key);
        if (!value.isArray())
            Fail(QLatin1String(key), QStringLiteral("must be a list"));
        return value.toArray();
    }

    QJsonObject Object(const char *key) const
    {
        const QJsonValue value = Require(key);
        if (!value.isObject())
            Fail(QLatin1String(key), QStringLiteral("must be an object"));
        return value.toObject();
    }

    template <class E>
    E Enum(const char *key, Names<E> names) const
    {
        const QString text = Text(key);
        QStringList allowed;
        for (const auto &[name, value] : names) {
            if (text == QLatin1String(name))
                return value;
            allowed << QLatin1String(name);
        }
        Fail(QLatin1String(key), QStringLiteral("has the unknown value \"%1\" (expected %2)")
                                     .arg(text, allowed.join(QStringLiteral(", "))));
    }

    template <class E>
    E EnumOr(const char *key, Names<E> names, E fallback) const
    {
        return Has(key) ? Enum(key, names) : fallback;
    }

    template <class Allowed>
    void RejectUnknown(const Allowed &allowed, const QString &owner) const
    {
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            bool known = false;
            for (const char *key : allowed)
                known = known || it.key() == QLatin1String(key);
            if (!known)
                Fail(it.key(), QStringLiteral("is not a field of %1").arg(owner));
        }
    }

    const QJsonObject &Raw() const { return m_object; }

private:
    QJsonObject m_object;
    QString m_where;  // "TFORM2: Edit4: "
};

TFontSpec ReadFont(const Fields &f)
{
    f.RejectUnknown(kFontFields, QStringLiteral("a font"));
    TFontSpec font;
    font.name = f.Text("name");
    const double height = f.Whole("height");
    if (height >= 0)
        f.Fail(QStringLiteral("height"), QStringLiteral("must be negative (the character height in pixels)"));
    if (height < -kMaxFontPixels)
        f.Fail(QStringLiteral("height"), QStringLiteral("must be from %1 to -1 (the character height in pixels)")
                                             .arg(-kMaxFontPixels));
    font.height = static_cast<int>(height);
    font.color = f.EnumOr("colour", kColors, TColor::clDefault);
    if (f.Has("style")) {
        for (const QJsonValue &style : f.Array("style")) {
            const QString name = style.toString();
            if (name == QLatin1String("fsBold")) font.style.bold = true;
            else if (name == QLatin1String("fsItalic")) font.style.italic = true;
            else if (name == QLatin1String("fsUnderline")) font.style.underline = true;
            else if (name == QLatin1String("fsStrikeOut")) font.style.strikeOut = true;
            else f.Fail(QStringLiteral("style"), QStringLiteral("has the unknown value \"%1\" (expected fsBold, fsItalic, fsUnderline, fsStrikeOut)").arg(style.toVariant().toString()));
        }
    }
    font.charset = f.EnumOr("character set", kCharsets, TFontCharset::DEFAULT_CHARSET);
    font.pitch = f.EnumOr("pitch", kPitches, TFontPitch::fpDefault);
    font.quality = f.EnumOr("quality", kQualities, TFontQuality::fqDefault);
    return font;
}

class LayoutParser {
public:
    LayoutParser(QString resource, const TFormClass &formClass, TPictureStore &pictures)
        : m_resource(std::move(resource)), m_class(formClass), m_pictures(pictures) {}

    TFormLayout Parse(const QJsonObject &root)
    {
        const Fields f(root, m_resource + QStringLiteral(": "));
        f.RejectUnknown(kFormFields, QStringLiteral("a window"));

        TFormLayout form;
        form.resourceName = m_resource;
        form.className = f.Text("class name");
        if (form.className != m_class.ClassName())
            f.Fail(QStringLiteral("class name"), QStringLiteral("is \"%1\", but this layout belongs to %2")
                                                     .arg(form.className, m_class.ClassName()));
        form.name = f.Text("name");
        if (form.name != form.className.mid(1))
            f.Fail(QStringLiteral("name"), QStringLiteral("must be \"%1\"").arg(form.className.mid(1)));
        form.caption = f.Text("caption");
        form.storedPos = {f.Int("left", -kMaxCoordinate, kMaxCoordinate), f.Int("top", -kMaxCoordinate, kMaxCoordinate)};
        form.clientSize = {f.Int("client width", 1, kMaxClientSide), f.Int("client height", 1, kMaxClientSide)};
        m_client = QRect(QPoint(0, 0), form.clientSize);
        form.borderStyle = f.EnumOr("border style", kBorderStyles, TBorderStyle::bsSizeable);
        form.position = f.Enum("placement", kPositions);
        if (f.Has("fonts"))
            ReadFonts(Fields(f.Object("fonts"), m_resource + QStringLiteral(": fonts: ")));

        const QJsonArray controls = f.Array("controls");
        for (qsizetype i = 0; i < controls.size(); ++i) {
            if (!controls[i].isObject())
                f.FailHere(QStringLiteral("control %1 of \"controls\" must be an object").arg(i + 1));
            form.controls.push_back(ReadControl(controls[i].toObject(), i));
        }
        CheckMembers(form);
        return form;
    }

private:
    void ReadFonts(const Fields &fonts)
    {
        for (auto it = fonts.Raw().begin(); it != fonts.Raw().end(); ++it) {
            if (!it.value().isObject())
                fonts.Fail(it.key(), QStringLiteral("must be an object"));
            m_fonts.insert(it.key(), ReadFont(Fields(it.value().toObject(),
                                                     m_resource + QStringLiteral(": font %1: ").arg(it.key()))));
        }
    }

    TControlLayout ReadControl(const QJsonObject &object, qsizetype index)
    {
        const QString anonymous = QStringLiteral("control %1").arg(index + 1);
        const QString name = object.value(QLatin1String("name")).toString();
        const Fields f(object, m_resource + QStringLiteral(": ") + (name.isEmpty() ? anonymous : name) +
                                   QStringLiteral(": "));

        TControlLayout c;
        c.name = f.Text("name");
        if (c.name.isEmpty())
            f.Fail(QStringLiteral("name"), QStringLiteral("must not be empty"));
        if (m_names.contains(c.name))
            f.FailHere(QStringLiteral("a second control of this name"));
        m_names.insert(c.name);
        c.kind = f.Enum("kind", kKinds);
        const QString kindName = KindName(c.kind);

        for (auto it = object.begin(); it != object.end(); ++it) {
            bool common = false;
            for (const char *key : kCommonControlFields)
                common = common || it.key() == QLatin1String(key);
            if (!common && !TakesField(c.kind, it.key()))
                f.Fail(it.key(), QStringLiteral("is not a field of %1").arg(kindName));
        }
        for (const KindField &field : kKindFields)
            if (field.required && TakesField(c.kind, QLatin1String(field.key)))
                f.Require(field.key);

        c.left = f.Int("left", -kMaxCoordinate, kMaxCoordinate);
        c.top = f.Int("top", -kMaxCoordinate, kMaxCoordinate);
        c.width = f.Size("width", kMaxCoordinate);
        c.height = f.Size("height", kMaxCoordinate);

        if (f.Has("font")) {
            const QString font = f.Text("font");
            if (!m_fonts.contains(font))
                f.Fail(QStringLiteral("font"), QStringLiteral("names the unknown font \"%1\"").arg(font));
            c.font = m_fonts.value(font);
        }
        switch (c.kind) {
        case K::Image: ReadPicture(f, c); break;
        case K::Label:
            c.caption = f.Text("caption");
            c.color = f.Enum("colour", kColors);
            c.transparent = f.Bool("transparent");
            break;
        case K::Edit:
            if (f.Has("password char")) {
                const QString mask = f.Text("password char");
                if (mask.size() != 1)
                    f.Fail(QStringLiteral("password char"), QStringLiteral("must be one character"));
                if (!mask.front().isPrint() || mask.front().isSpace())
                    f.Fail(QStringLiteral("password char"),
                           QStringLiteral("must be a visible character, not a space or a control character"));
                c.passwordChar = mask.front();
            }
            break;
        case K::ComboBox:
            for (const QJsonValue &item : f.Array("items")) {
                if (!item.isString())
                    f.Fail(QStringLiteral("items"), QStringLiteral("must be a list of texts"));
                c.items << item.toString();
            }
            c.style = f.Enum("style", kComboStyles);
            c.itemHeight = f.Int("item height", 1, kMaxItemHeight);
            break;
        case K::Memo: c.bidiMode = f.EnumOr("bidi mode", kBiDiModes, TBiDiMode::bdLeftToRight); break;
        case K::Button:
            c.caption = f.Text("caption");
            if (f.Has("click handler")) {
                c.onClick = f.Text("click handler");
                if (!m_class.FindHandler(c.onClick))
                    f.Fail(QStringLiteral("click handler"), QStringLiteral("names \"%1\", which %2 does not have")
                                                                .arg(c.onClick, m_class.ClassName()));
            }
            break;
        }
        if (c.IsWindowed()) {
            c.tabOrder = f.Size("tab order");
            if (m_tabOrders.contains(c.tabOrder))
                f.Fail(QStringLiteral("tab order"), QStringLiteral("%1 is taken by %2")
                                                        .arg(c.tabOrder).arg(m_tabOrders.value(c.tabOrder)));
            m_tabOrders.insert(c.tabOrder, c.name);
            // Focus would go to a box the learner cannot see, and typing would vanish into it.
            if (!m_client.intersects(QRect(c.left, c.top, c.width, c.height)))
                f.FailHere(QStringLiteral("lies outside the %1 x %2 client area, but takes the focus: "
                                          "it must be at least partly inside")
                               .arg(m_client.width()).arg(m_client.height()));
        }
        return c;
    }

    void ReadPicture(const Fields &f, TControlLayout &c)
    {
        c.pictureName = f.Text("picture");
        TResult<TGraphicRef> picture = m_pictures.Get(c.pictureName);
        if (!picture)
            f.FailHere(QStringLiteral("\"picture\": ") + picture.Error());
        c.picture = *picture;
    }

    void CheckMembers(const TFormLayout &form) const
    {
        for (const TFormClass::MemberSlot &member : m_class.Members()) {
            const TControlLayout *control = nullptr;
            for (const TControlLayout &c : form.controls)
                if (c.name == member.name)
                    control = &c;
            if (!control && !member.optional)
                throw LayoutFault{QStringLiteral("%1: %2: %3 declares this %4, but the layout has no such control")
                                      .arg(m_resource, member.name, m_class.ClassName(), KindName(member.kind))};
            if (control && control->kind != member.kind)
                throw LayoutFault{QStringLiteral("%1: %2: \"kind\" is %3, but %4 declares it a %5")
                                      .arg(m_resource, member.name, KindName(control->kind),
                                           m_class.ClassName(), KindName(member.kind))};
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
        const QString name = root.value(QLatin1String("controls")).toArray().at(index)
                                 .toObject().value(QLatin1String("name")).toString();
        return prefix + (name.isEmpty() ? QStringLiteral("control %1").arg(index + 1) : name) + QStringLiteral(": ");
    }
    return prefix + path.join(QLatin1Char(' ')) + QStringLiteral(": ");
}

}  // namespace

QString KindName(TControlKind kind)
{
    for (const auto &[name, value] : kKinds)
        if (value == kind)
            return QLatin1String(name);
    return QStringLiteral("?");
}

TResult<TFormLayout> LoadFormLayout(const QString &resourceName, const QByteArray &json,
                                    const TFormClass &formClass, TPictureStore &pictures)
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
    } catch (const LayoutFault &fault) {
        return TResult<TFormLayout>::Failure(fault.message);
    }
}

TResult<TFormLayout> LoadBuiltInLayout(const TFormClass &formClass, TPictureStore &pictures, const QString &folder)
{
    const QString resource = formClass.ResourceName();
    QFile file(folder + QLatin1Char('/') + resource);
    if (!file.open(QIODevice::ReadOnly))
        return TResult<TFormLayout>::Failure(
            QStringLiteral("%1: the layout cannot be read from %2: %3").arg(resource, file.fileName(), file.errorString()));
    return LoadFormLayout(resource, file.readAll(), formClass, pictures);
}

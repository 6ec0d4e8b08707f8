/*
 * Turns the "guide" section of a window into a checked TGuideLayout. ReadGuide builds a
 * GuideParser for a single call; Parse first merges in the shared guide, then settles the client
 * rectangle, because the click areas and the band are tested against it. The boxes and the step's
 * button are looked up among the controls in form, which therefore have to be read already. The
 * overlap test comes last, once the areas and the added button are known. A failed check leaves
 * through Fail, which the code relies on not returning.
 */
#include "layout/guideloader.h"

#include "controls/tbuttonlayout.h"
#include "schema/limits.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The names accepted in the merged section. A new field needs an entry here besides its read in
// Parse, since RejectUnknownOf would otherwise refuse it.
const char *const kGuideFields[] = {
    "shared", "band",       "band margin", "font",  "client height", "retries",     "praise", "stray click",
    "button", "button ask", "give up",     "boxes", "click texts",   "click areas", "again",  "no speech"};
const char *const kRectFields[] = {"left", "top", "width", "height"};
const char *const kBoxFields[] = {"control", "rule", "pattern", "length", "other", "ask", "mend"};
constexpr int kMaxRetries = 100;
constexpr int kMaxLength = 1000;

const TControlLayout *FindControl(const TFormLayout &form, const QString &name)
{
    const auto found = std::find_if(form.controls.begin(), form.controls.end(),
                                    [&name](const TControlLayout &c) { return c.name == name; });
    return found == form.controls.end() ? nullptr : &*found;
}

QRect ReadRect(const TFields &f)
{
    // The least width and height of 1 matter to the overlap checks: QRect::intersects returns
    // false for a null rectangle, so one of no size would pass them wherever it lay.
    f.RejectUnknownOf(kRectFields, QStringLiteral("a rectangle"));
    return QRect(f.Int("left", -kMaxCoordinate, kMaxCoordinate), f.Int("top", -kMaxCoordinate, kMaxCoordinate),
                 f.Int("width", 1, kMaxCoordinate), f.Int("height", 1, kMaxCoordinate));
}

// A text the band shows: never blank.
QString BandText(const TFields &f, const char *key)
{
    const QString text = f.Text(key);
    if (text.trimmed().isEmpty())
        f.Fail(QLatin1String(key), QStringLiteral("must not be blank"));
    return text;
}

class GuideParser {
public:
    GuideParser(const TFieldContext &window, const TFormLayout &form, const TFontReader &readFont)
        : m_window(window), m_form(form), m_readFont(readFont), m_where(form.resourceName + QStringLiteral(": guide: "))
    {
    }

    TGuideLayout Parse()
    {
        const TFields f(Merged(m_window.fields.Object("guide")), m_where);
        f.RejectUnknownOf(kGuideFields, QStringLiteral("a guide"));
        TGuideLayout guide;
        const int ownHeight = m_form.clientSize.height();
        // Guided mode can keep or raise the height, not lower it, so what fits the unguided window
        // still fits. With a 600 x 400 window and a "client height" of 460, m_client becomes 600 x
        // 460; without the field it stays 600 x 400.
        if (f.Has("client height"))
            guide.clientHeight = f.Int("client height", ownHeight, kMaxClientSide);
        m_client = QRect(QPoint(0, 0), QSize(m_form.clientSize.width(), guide.clientHeight.value_or(ownHeight)));
        guide.band = ReadRect(TFields(f.Object("band"), m_where + QStringLiteral("band: ")));
        guide.bandMargin = f.Int("band margin", 0, kMaxCoordinate);
        guide.font = m_readFont(TFields(f.Object("font"), m_where + QStringLiteral("font: ")));
        guide.retries = f.Int("retries", 0, kMaxRetries);
        guide.praise = BandText(f, "praise");
        guide.strayClick = BandText(f, "stray click");
        guide.buttonAsk = BandText(f, "button ask");
        if (f.Has("give up"))
            guide.giveUp = BandText(f, "give up");
        if (f.Has("no speech"))
            guide.noSpeech = BandText(f, "no speech");
        guide.button = f.Text("button");
        const TControlLayout *button = FindControl(m_form, guide.button);
        if (!button || button->kind != TControlKind::Button)
            f.Fail(QStringLiteral("button"),
                   QStringLiteral("names \"%1\", which is no button of this window").arg(guide.button));
        ReadBoxes(f, guide);
        // A wrong box is what uses up the retries, so "give up" is optional for a guide without
        // boxes and required with them. The test has to follow ReadBoxes, which tells whether
        // there are any.
        if (!guide.boxes.empty() && guide.giveUp.isEmpty())
            f.Fail(QStringLiteral("give up"), QStringLiteral("is missing: the boxes' checks can be given up"));
        ReadAreas(f, guide);
        if (f.Has("again"))
            guide.again = ReadAgain(TFields(f.Object("again"), m_where + QStringLiteral("again: ")));

        if (!m_client.contains(guide.band))
            f.Fail(
                QStringLiteral("band"),
                QStringLiteral("reaches outside the %1 x %2 client area").arg(m_client.width()).arg(m_client.height()));
        CheckBandCoversNothing(f, guide);
        return guide;
    }

private:
    // The window's own section with the shared guide's fields added.
    QJsonObject Merged(QJsonObject own) const
    {
        if (!own.contains(QLatin1String("shared")))
            return own;
        const TFields f(own, m_where);
        const QString name = f.Text("shared");
        QFile file(QStringLiteral(":/guides/") + name);
        if (!file.open(QIODevice::ReadOnly))
            f.Fail(QStringLiteral("shared"),
                   QStringLiteral("names \"%1\", which cannot be read: %2").arg(name, file.errorString()));
        QJsonParseError error;
        const QJsonDocument shared = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !shared.isObject())
            f.Fail(QStringLiteral("shared"),
                   QStringLiteral("names \"%1\", which is no JSON object: %2").arg(name, error.errorString()));
        const QJsonObject fields = shared.object();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // The "shared" key stays in own until the loop ends, so a shared guide that names
            // another one is refused here as a field given twice. Guides therefore nest one level
            // deep.
            if (own.contains(it.key()))
                f.Fail(it.key(), QStringLiteral("is given here and in the shared guide \"%1\"").arg(name));
            own.insert(it.key(), it.value());
        }
        own.remove(QLatin1String("shared"));
        return own;
    }

    void ReadBoxes(const TFields &f, TGuideLayout &guide) const
    {
        if (!f.Has("boxes"))
            return;
        const QJsonArray boxes = f.Array("boxes");
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            if (!boxes[i].isObject())
                f.Fail(QStringLiteral("boxes"), QStringLiteral("item %1 must be an object").arg(i + 1));
            const QJsonObject object = boxes[i].toObject();
            // Read leniently, just to name the box in messages: "TFORM2: Edit4: " if it names its
            // control, "TFORM2: guide: box 1: " for a first box that does not. ReadBox reads the
            // field again with its checks.
            const QString name = object.value(QLatin1String("control")).toString();
            const TFields b(object,
                            m_form.resourceName + QStringLiteral(": ") +
                                (name.isEmpty() ? QStringLiteral("guide: box %1").arg(i + 1) : name) +
                                QStringLiteral(": "));
            guide.boxes.push_back(ReadBox(b, guide));
        }
        // The layout may list the boxes out of order: controls with tab orders 5, 2 and 3 come out
        // as 2, 3, 5. FindControl cannot return null here, as ReadBox has refused unknown names.
        std::stable_sort(guide.boxes.begin(), guide.boxes.end(), [this](const TGuideBox &a, const TGuideBox &b) {
            return FindControl(m_form, a.control)->tabOrder < FindControl(m_form, b.control)->tabOrder;
        });
    }

    TGuideBox ReadBox(const TFields &b, const TGuideLayout &guide) const
    {
        b.RejectUnknownOf(kBoxFields, QStringLiteral("a guide box"));
        TGuideBox box;
        box.control = b.Text("control");
        const TControlLayout *control = FindControl(m_form, box.control);
        if (!control)
            b.Fail(QStringLiteral("control"), QStringLiteral("names a control this window does not have"));
        // guide.boxes holds the boxes read so far, so the later of two boxes for one control is
        // the one refused.
        if (std::any_of(guide.boxes.begin(), guide.boxes.end(),
                        [&box](const TGuideBox &other) { return other.control == box.control; }))
            b.FailHere(QStringLiteral("a second guide box for this control"));
        box.rule = b.Enum("rule", kGuideRuleNames);
        const bool typed = control->kind == TControlKind::Edit || control->kind == TControlKind::Memo;
        const bool list = control->kind == TControlKind::ComboBox;
        // A field that the rule would ignore is refused rather than dropped: "length" beside the
        // rule "not empty" fails.
        const auto only = [&](const char *key, bool allowed) {
            if (b.Has(key) && !allowed)
                b.Fail(QLatin1String(key), QStringLiteral("does not belong to the rule \"%1\"").arg(b.Text("rule")));
        };
        only("pattern", box.rule == TGuideRuleKind::Pattern);
        only("length", box.rule == TGuideRuleKind::MinLength);
        only("other", box.rule == TGuideRuleKind::EqualTo);
        // Chosen needs a ComboBox, and the other rules an Edit or a Memo. "pattern" on a ComboBox
        // fails because typed is false, and "chosen" on an Edit because list is false.
        if (box.rule == TGuideRuleKind::Chosen ? !list : !typed)
            b.Fail(QStringLiteral("rule"),
                   QStringLiteral("\"%1\" cannot check a %2").arg(b.Text("rule"), KindName(control->kind)));
        switch (box.rule) {
        case TGuideRuleKind::Pattern: {
            box.pattern = b.Text("pattern");
            // Compiled here so that a bad expression is reported with its offset at load time; the
            // compiled form is discarded and box keeps the text.
            const QRegularExpression pattern(box.pattern);
            if (!pattern.isValid())
                b.Fail(QStringLiteral("pattern"),
                       QStringLiteral("does not compile: %1 at offset %2")
                           .arg(pattern.errorString())
                           .arg(pattern.patternErrorOffset()));
            break;
        }
        case TGuideRuleKind::MinLength:
            box.length = b.Int("length", 1, kMaxLength);
            break;
        case TGuideRuleKind::EqualTo: {
            box.other = b.Text("other");
            const TControlLayout *other = FindControl(m_form, box.other);
            // A Memo can carry the rule "equal to" but cannot be the box compared with. A box that
            // names itself is refused too, as the comparison would hold for whatever text it has.
            if (!other || other->name == box.control ||
                (other->kind != TControlKind::Edit && other->kind != TControlKind::Label))
                b.Fail(QStringLiteral("other"),
                       QStringLiteral("names \"%1\", which is no other box or label of this window").arg(box.other));
            break;
        }
        case TGuideRuleKind::NotEmpty:
        case TGuideRuleKind::Chosen:
            break;
        }
        box.ask = BandText(b, "ask");
        box.mend = BandText(b, "mend");
        return box;
    }

    void ReadAreas(const TFields &f, TGuideLayout &guide) const
    {
        const bool hasTexts = f.Has("click texts");
        const bool hasPlaces = f.Has("click areas");
        if (!hasTexts && !hasPlaces)
            return;
        const TFields texts(hasTexts ? f.Object("click texts") : QJsonObject(),
                            m_where + QStringLiteral("click texts: "));
        const TFields places(hasPlaces ? f.Object("click areas") : QJsonObject(),
                             m_where + QStringLiteral("click areas: "));
        // Texts and places may come from different files that Merged has joined, so the names are
        // matched both ways: this loop finds a place without a text, the one after it a text
        // without a place. The keys are free names, so no list of known fields could catch a
        // misspelled one.
        for (auto it = places.Raw().begin(); it != places.Raw().end(); ++it) {
            // Has, Object and BandText take a char pointer here, so the UTF-8 bytes are held in a
            // variable that lives through the loop body.
            const QByteArray key = it.key().toUtf8();
            if (!texts.Has(key.constData()))
                places.Fail(it.key(), QStringLiteral("has no text among the \"click texts\""));
            TGuideArea area;
            area.name = it.key();
            area.rect = ReadRect(
                TFields(places.Object(key.constData()), m_where + QStringLiteral("click area %1: ").arg(it.key())));
            // Partly outside is accepted: in a 600 x 400 client area an area at left 590 and top
            // 0, 40 wide, passes, and one at left 600 fails.
            if (!m_client.intersects(area.rect))
                places.Fail(it.key(), QStringLiteral("lies outside the client area"));
            area.text = BandText(texts, key.constData());
            guide.areas.push_back(area);
        }
        for (auto it = texts.Raw().begin(); it != texts.Raw().end(); ++it)
            if (!places.Has(it.key().toUtf8().constData()))
                texts.Fail(it.key(), QStringLiteral("has no place among the \"click areas\""));
    }

    TGuideButton ReadAgain(const TFields &a) const
    {
        const TFieldList<TControlCommon> &common = TControlCommon::Fields();
        const TFieldList<TButtonLayout> &own = TButtonLayout::Fields();
        const auto declared = [](const auto &fields, const QString &key) {
            return std::any_of(fields.begin(), fields.end(),
                               [&key](const auto &field) { return key == QLatin1String(field.key); });
        };
        // Its press is the guide's own, so it names no handler of the window class.
        a.RejectUnknown(
            [&](const QString &key) {
                return key != QLatin1String("click handler") && (declared(common, key) || declared(own, key));
            },
            QStringLiteral("the guide's button"));
        const TFieldContext in{a, m_window.fonts, m_window.pictures, m_window.formClass};
        TGuideButton button;
        button.common.name = QStringLiteral("GuideAgain");
        for (const TFieldDecl<TControlCommon> &field : common)
            field.read(in, button.common, button.common);
        for (const TFieldDecl<TButtonLayout> &field : own)
            if (field.need == TNeed::Required || a.Has(field.key))
                field.read(in, button.common, button.own);
        // The button is not in form.controls, so the check of tab orders made while the controls
        // were read has not seen it, and a clash is looked for here. Controls that take no focus
        // are passed over, as their negative tab orders may repeat.
        for (const TControlLayout &c : m_form.controls)
            if (c.TakesFocus() && c.tabOrder == button.common.tabOrder)
                a.Fail(QStringLiteral("tab order"), QStringLiteral("%1 is taken by %2").arg(c.tabOrder).arg(c.name));
        return button;
    }

    // The band lies on the picture's empty parts or on the window beneath them: over no
    // control but the page pictures, and over nothing the guide adds.
    void CheckBandCoversNothing(const TFields &f, const TGuideLayout &guide) const
    {
        const auto fail = [&](const QString &what) {
            f.Fail(QStringLiteral("band"), QStringLiteral("overlaps %1").arg(what));
        };
        // QRect::intersects needs a shared pixel, so touching edges pass: a band at top 400, 40
        // high, covers rows 400 to 439, so a control below it at top 440 is accepted and one at
        // 439 in the same columns fails.
        for (const TControlLayout &c : m_form.controls)
            if (c.kind != TControlKind::Image && guide.band.intersects(QRect(c.left, c.top, c.width, c.height)))
                fail(c.name);
        for (const TGuideArea &area : guide.areas)
            if (guide.band.intersects(area.rect))
                fail(QStringLiteral("the click area %1").arg(area.name));
        if (guide.again) {
            const TControlCommon &b = guide.again->common;
            if (guide.band.intersects(QRect(b.left, b.top, b.width, b.height)))
                fail(QStringLiteral("the guide's button"));
        }
    }

    // References to the caller's objects, used within the one ReadGuide call that owns the parser.
    // m_client is empty until Parse sets it, so ReadAreas and the band's check must not run
    // earlier.
    const TFieldContext &m_window;
    const TFormLayout &m_form;
    const TFontReader &m_readFont;
    QString m_where;
    QRect m_client;
};

}  // namespace

TGuideLayout ReadGuide(const TFieldContext &window, const TFormLayout &form, const TFontReader &readFont)
{
    return GuideParser(window, form, readFont).Parse();
}

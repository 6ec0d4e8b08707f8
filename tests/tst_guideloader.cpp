// The guide section of a layout is read by the loader with its usual checks and whole
// messages: each row breaks one thing in step 2's real guide and names the message.

#include "testmain.h"
#include "layoutfiles.h"

#include <QJsonDocument>

#include <functional>

namespace {

using TEdit_ = std::function<void(QJsonObject &root, QJsonObject &guide)>;

// A file that cannot be opened ends the whole run through qFatal. Text that is not valid JSON does
// not: fromJson then gives a null document, whose object() is empty, and the trouble shows only
// later, as missing fields.
QJsonObject Read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Step 2's layout with its guide whole in its own section, the shared part included.
QJsonObject Inline()
{
    QJsonObject root = Read(QStringLiteral(MAILTRAINER_WIDE_LAYOUTS "/TFORM2.json"));
    QJsonObject guide = root.value(QLatin1String("guide")).toObject();
    // take() removes "shared" from the guide while handing over its value, so the assembled guide
    // no longer refers to the shared one. The value is appended as it stands, so it has to be the
    // resource's exact name under ":/guides/".
    const QJsonObject shared = Read(QStringLiteral(":/guides/") + guide.take(QLatin1String("shared")).toString());
    // insert() replaces a key that is already there, so a field given in both places would quietly
    // take the shared value here. The row for that clash therefore cannot start from this merged
    // guide.
    for (auto it = shared.begin(); it != shared.end(); ++it)
        guide.insert(it.key(), it.value());
    // toObject() returned a copy, so the merged guide reaches the layout only by being put back.
    root.insert(QLatin1String("guide"), guide);
    return root;
}

// Turns the edited object back into JSON text, so the loader parses it as it would a file's bytes.
// The class at index 1 is step 2's, matching the name "TFORM2" that starts each expected message.
TResult<TFormLayout> Load(const QJsonObject &root)
{
    TPictureStore pictures;
    return LoadFormLayout(QStringLiteral("TFORM2"), QJsonDocument(root).toJson(), *StepClasses()[1], pictures);
}

// Replaces field `key` of box `index` of the guide.
void SetBox(QJsonObject &guide, int index, const char *key, const QJsonValue &value)
{
    // The array and the box are both copies, so the change is written back level by level: box
    // into array, array into guide. `index` is the zero-based place in the data's list and must
    // exist: index 2 is the box the messages call Edit3.
    QJsonArray boxes = guide.value(QLatin1String("boxes")).toArray();
    QJsonObject box = boxes[index].toObject();
    // Adds the field when the box lacks it, as the "length" row needs, and replaces it otherwise.
    box.insert(QLatin1String(key), value);
    boxes[index] = box;
    guide.insert(QLatin1String("boxes"), boxes);
}

}  // namespace

// Lets a QVariant hold the function, which addColumn and QFETCH rely on. The macro has to stand
// outside the unnamed namespace and before those uses.
Q_DECLARE_METATYPE(TEdit_)

class TestGuideLoader : public QObject {
    Q_OBJECT
private slots:
    void wholeGuideLoads();
    void brokenGuidesAreRefused_data();
    void brokenGuidesAreRefused();
};

void TestGuideLoader::wholeGuideLoads()
{
    const TResult<TFormLayout> layout = Load(Inline());
    QVERIFY2(layout, qPrintable(layout.Error()));
    QVERIFY(layout->guide);
    // The boxes come in tab order, whatever order the data lists them in.
    QJsonObject root = Inline();
    QJsonObject guide = root.value(QLatin1String("guide")).toObject();
    QJsonArray boxes;
    // Prepending each box reverses the list: 1, 2, 3 becomes 3, 2, 1.
    for (const QJsonValue &box : guide.value(QLatin1String("boxes")).toArray())
        boxes.prepend(box);
    guide.insert(QLatin1String("boxes"), boxes);
    root.insert(QLatin1String("guide"), guide);
    const TResult<TFormLayout> reversed = Load(root);
    QVERIFY2(reversed, qPrintable(reversed.Error()));
    // If the loader kept the data's order, the two ends would have changed places, so comparing
    // the first and last box is enough to notice.
    QCOMPARE(reversed->guide->boxes.front().control, layout->guide->boxes.front().control);
    QCOMPARE(reversed->guide->boxes.back().control, layout->guide->boxes.back().control);
}

void TestGuideLoader::brokenGuidesAreRefused_data()
{
    QTest::addColumn<TEdit_>("edit");
    QTest::addColumn<QString>("message");  // the whole message, or its start ending in "…"
    // fromUtf8 keeps "…" as the single character U+2026 that the test looks for at the end.
    const auto row = [](const char *name, TEdit_ edit, const char *message) {
        QTest::newRow(name) << edit << QString::fromUtf8(message);
    };
    row(
        "box of an unknown control", [](QJsonObject &, QJsonObject &g) { SetBox(g, 2, "control", "Edit9"); },
        R"(TFORM2: Edit9: "control" names a control this window does not have)");
    row(
        "unknown rule kind", [](QJsonObject &, QJsonObject &g) { SetBox(g, 2, "rule", "latin"); },
        R"(TFORM2: Edit3: "rule" has the unknown value "latin" (expected not empty, pattern, min length, equal to, chosen))");
    row(
        "pattern that does not compile", [](QJsonObject &, QJsonObject &g) { SetBox(g, 2, "pattern", "[A-Z"); },
        R"(TFORM2: Edit3: "pattern" does not compile: …)");
    row(
        "field of another rule", [](QJsonObject &, QJsonObject &g) { SetBox(g, 0, "length", 3); },
        R"(TFORM2: Edit1: "length" does not belong to the rule "not empty")");
    row(
        "rule the kind cannot take", [](QJsonObject &, QJsonObject &g) { SetBox(g, 0, "rule", "chosen"); },
        R"(TFORM2: Edit1: "rule" "chosen" cannot check a TEdit)");
    row(
        "equal to a control it does not have", [](QJsonObject &, QJsonObject &g) { SetBox(g, 4, "other", "Edit8"); },
        R"(TFORM2: Edit5: "other" names "Edit8", which is no other box or label of this window)");
    row(
        "a blank text", [](QJsonObject &, QJsonObject &g) { SetBox(g, 1, "mend", "  "); },
        R"(TFORM2: Edit2: "mend" must not be blank)");
    row(
        "a box twice", [](QJsonObject &, QJsonObject &g) { SetBox(g, 1, "control", "Edit1"); },
        R"(TFORM2: Edit1: a second guide box for this control)");
    row(
        "band over a control",
        [](QJsonObject &, QJsonObject &g) {
            // The band ends at 600 + 92 = 692, inside the height of 712, so the overlap is what
            // gets reported.
            g.insert(QLatin1String("band"), QJsonObject{{"left", 64}, {"top", 600}, {"width", 928}, {"height", 92}});
        },
        R"(TFORM2: guide: "band" overlaps Button1)");
    row(
        "band outside the client area",
        [](QJsonObject &, QJsonObject &g) {
            // Here the band ends at 650 + 92 = 742, past 712, while 64 + 928 = 992 still fits the
            // width of 1024.
            g.insert(QLatin1String("band"), QJsonObject{{"left", 64}, {"top", 650}, {"width", 928}, {"height", 92}});
        },
        R"(TFORM2: guide: "band" reaches outside the 1024 x 712 client area)");
    row(
        "a client height that shrinks the window",
        [](QJsonObject &, QJsonObject &g) { g.insert(QLatin1String("client height"), 700); },
        R"(TFORM2: guide: "client height" must be from 712 to 8192)");
    row(
        "button that is no button", [](QJsonObject &, QJsonObject &g) { g.insert(QLatin1String("button"), "Edit1"); },
        R"(TFORM2: guide: "button" names "Edit1", which is no button of this window)");
    row(
        "boxes and nothing to say on giving up",
        [](QJsonObject &, QJsonObject &g) { g.remove(QLatin1String("give up")); },
        R"(TFORM2: guide: "give up" is missing: the boxes' checks can be given up)");
    row(
        "an unknown field", [](QJsonObject &, QJsonObject &g) { g.insert(QLatin1String("hint"), "x"); },
        R"(TFORM2: guide: "hint" is not a field of a guide)");
    row(
        "a click area without a text",
        [](QJsonObject &, QJsonObject &g) {
            g.insert(QLatin1String("click areas"),
                     QJsonObject{{"Help", QJsonObject{{"left", 80}, {"top", 210}, {"width", 250}, {"height", 20}}}});
        },
        R"(TFORM2: guide: click areas: "Help" has no text among the "click texts")");
    row(
        "a field both here and shared",
        [](QJsonObject &root, QJsonObject &g) {
            // Reads the guide afresh because Inline() has already removed "shared". Assigning
            // through the reference replaces the caller's whole guide.
            g = Read(QStringLiteral(MAILTRAINER_WIDE_LAYOUTS "/TFORM2.json")).value(QLatin1String("guide")).toObject();
            g.insert(QLatin1String("retries"), 5);
            Q_UNUSED(root);
        },
        R"(TFORM2: guide: "retries" is given here and in the shared guide "TFORM2")");
    row(
        "a shared guide that is not there",
        [](QJsonObject &, QJsonObject &g) {
            g = QJsonObject{{"shared", "TFORM9"}};
        },
        R"(TFORM2: guide: "shared" names "TFORM9", which cannot be read: …)");
}

void TestGuideLoader::brokenGuidesAreRefused()
{
    QFETCH(TEdit_, edit);
    QFETCH(QString, message);
    QJsonObject root = Inline();
    QJsonObject guide = root.value(QLatin1String("guide")).toObject();
    // The guide goes back into the root after the edit, so an edit must change `guide`; a "guide"
    // it set in `root` would be overwritten.
    edit(root, guide);
    root.insert(QLatin1String("guide"), guide);
    const TResult<TFormLayout> layout = Load(root);
    QVERIFY(!layout);
    // A message ending in "…" is compared as a prefix without that last character, leaving the
    // wording after it open. Any other must match in full.
    if (message.endsWith(QChar(0x2026)))
        QVERIFY2(layout.Error().startsWith(message.chopped(1)), qPrintable(layout.Error()));
    else
        QCOMPARE(layout.Error(), message);
}

MAILTRAINER_TEST_MAIN(TestGuideLoader)
#include "tst_guideloader.moc"

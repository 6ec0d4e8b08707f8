// Every built-in layout loads; a broken one is refused with a message that names the
// resource, the control and the field, before any widget exists.

#include "testmain.h"
#include "layoutfiles.h"
#include "picturelist.h"
#include "valuenames.h"

#include "window/tform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A form class made just for these tests. It declares one TImage, one TButton and one click
// handler, so the loader has something to check a layout's control names, kinds and handler names
// against. No test creates an instance.
class TTestForm : public TForm {
public:
    // The description is built on the first call and the same object is returned afterwards, so
    // each load is checked against one set of declarations. The strings must match the names in
    // kFixture: a member listed here without a control in the layout makes the load fail.
    static const TFormClass &Class()
    {
        static const TFormClass cls = TFormClass::Of<TTestForm>(QStringLiteral("TTestForm"))
                                          .Member(QStringLiteral("Image1"), &TTestForm::Image1)
                                          .Member(QStringLiteral("Button1"), &TTestForm::Button1)
                                          .Handler(QStringLiteral("Button1Click"), &TTestForm::Button1Click);
        return cls;
    }
    // These stay null in the tests. Class() needs just their addresses within the class and their
    // types, which is how a layout that makes Image1 a TLabel can be told from a right one.
    TImage *Image1 = nullptr;
    TButton *Button1 = nullptr;
    void Button1Click(TObject *) {}
};

// The sound layout that the broken ones are made from by replacing text. The rows below quote
// pieces of it exactly, spaces and line breaks included, so reformatting it breaks them. The
// caption's trailing space and the negative "left" of Image1 are deliberate values that
// fixtureLoadsEveryField checks.
const char *const kFixture = R"({
  "class name": "TTestForm", "name": "TestForm", "caption": "Проба ", "left": 0, "top": 0,
  "client width": 100, "client height": 80, "border style": "bsSingle", "placement": "poScreenCenter",
  "fonts": { "A16": { "name": "Arial", "height": -16, "style": ["fsBold"] } },
  "controls": [
    { "kind": "TImage", "name": "Image1", "left": -8, "top": 0, "width": 50, "height": 40,
      "picture": "PicWhitePatch" },
    { "kind": "TButton", "name": "Button1", "left": 10, "top": 10, "width": 30, "height": 20,
      "font": "A16", "caption": "Дальше", "tab order": 0, "click handler": "Button1Click" }
  ]
})";

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name without the ending, which then runs once per row.
class TestLayoutLoader : public QObject {
    Q_OBJECT
private slots:
    void builtInLayoutsLoad_data();
    void builtInLayoutsLoad();
    void fixtureLoadsEveryField();
    void brokenLayoutsAreRefused_data();
    void brokenLayoutsAreRefused();
    void eachKindRequiresItsFields_data();
    void eachKindRequiresItsFields();
};

// Makes one row per edition and form number, named like "wide TFORM1", so a failure tells at once
// which layout file is at fault.
void TestLayoutLoader::builtInLayoutsLoad_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("form");
    for (const auto &[edition, folder] :
         {std::pair{"wide", MAILTRAINER_WIDE_LAYOUTS}, std::pair{"compact", MAILTRAINER_COMPACT_LAYOUTS}})
        for (int form = 1; form <= kStepCount; ++form)
            QTest::addRow("%s TFORM%d", edition, form) << QString::fromUtf8(folder) << form;
}

// The resource name and the form's own name are both compared with the number asked for, so a
// layout that loads well but belongs to another form still fails: form 3 must give TFORM3 and
// Form3.
void TestLayoutLoader::builtInLayoutsLoad()
{
    QFETCH(QString, folder);
    QFETCH(int, form);
    const TResult<TFormLayout> layout = LoadLayoutFile(folder, form);
    QVERIFY2(layout, qPrintable(layout.Error()));
    QCOMPARE(layout->resourceName, QStringLiteral("TFORM%1").arg(form));
    QCOMPARE(layout->name, QStringLiteral("Form%1").arg(form));
}

void TestLayoutLoader::fixtureLoadsEveryField()
{
    TPictureStore pictures;
    TResult<TFormLayout> layout = LoadFormLayout(QStringLiteral("TTESTFORM"), kFixture, TTestForm::Class(), pictures);
    QVERIFY2(layout, qPrintable(layout.Error()));
    QCOMPARE(layout->caption, QStringLiteral("Проба "));
    QCOMPARE(layout->clientSize, QSize(100, 80));
    QCOMPARE(layout->borderStyle, TBorderStyle::bsSingle);
    // The cast gives both sides of QCOMPARE the same type. A failed comparison returns from the
    // test, so the indexing of controls 0 and 1 below is reached only when both exist.
    QCOMPARE(layout->controls.size(), size_t(2));
    const TControlLayout &image = layout->controls[0];
    QCOMPARE(image.left, -8);
    // The layout gives just the name "PicWhitePatch"; the loaded control must already hold the
    // picture itself.
    QVERIFY(image.As<TImageLayout>().picture);
    // Image1 has no "font" key, which is allowed and leaves the font unset.
    QVERIFY(!image.font);
    QVERIFY(image.accessibleName.isEmpty());  // decoration
    const TControlLayout &button = layout->controls[1];
    QCOMPARE(button.As<TButtonLayout>().caption, QStringLiteral("Дальше"));
    QCOMPARE(button.As<TButtonLayout>().onClick, QStringLiteral("Button1Click"));
    // The font is tested before it is dereferenced, so a button that lost its font fails the check
    // instead of crashing the test. "A16" must have been resolved to the entry in "fonts".
    QVERIFY(button.font && button.font->style.bold);
    QCOMPARE(button.font->height, -16);
}

// Each row is a text to find in kFixture, its replacement, and the whole message expected. Some
// replacements cause more than one fault, so those rows also fix which one is reported first.
void TestLayoutLoader::brokenLayoutsAreRefused_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");

    // Takes the texts as UTF-8, since several hold Cyrillic, and copies them into QStrings, so the
    // caller's buffers need not outlive the call.
    const auto row = [](const char *name, const char *from, const char *to, const char *message) {
        QTest::newRow(name) << QString::fromUtf8(from) << QString::fromUtf8(to) << QString::fromUtf8(message);
    };
    // The column fits a count in UTF-8 bytes: the five Cyrillic letters of the caption take two
    // bytes each, which puts the second comma at column 86 and the byte after it at 87. Changing
    // anything earlier on that line of the fixture moves the number.
    row("not JSON", R"("left": 0,)", R"("left": 0,,)",
        "TTESTFORM: line 2, column 87: незавершённый объект");  // Qt's reason, in Russian as Qt's texts are
    row("unknown kind", R"("kind": "TImage")", R"("kind": "TPicture")",
        R"(TTESTFORM: Image1: "kind" has the unknown value "TPicture" (expected TImage, TLabel, TEdit, TComboBox, TMemo, TButton))");
    row("missing field", R"("left": 10, "top": 10,)", R"("left": 10,)", R"(TTESTFORM: Button1: "top" is missing)");
    row("mistyped field", R"("tab order": 0)", R"("tab order": "0")",
        R"(TTESTFORM: Button1: "tab order" must be an integer)");
    row("fractional number", R"("width": 30)", R"("width": 30.5)", R"(TTESTFORM: Button1: "width" must be an integer)");
    row("negative size", R"("width": 50)", R"("width": -50)", R"(TTESTFORM: Image1: "width" must not be negative)");
    row("bad border style", R"("bsSingle")", R"("bsDialog")",
        R"(TTESTFORM: "border style" has the unknown value "bsDialog" (expected bsSingle, bsToolWindow, bsSizeable))");
    row("bad placement", R"("poScreenCenter")", R"("poDefault")",
        R"(TTESTFORM: "placement" has the unknown value "poDefault" (expected poScreenCenter, poDesktopCenter, poMainFormCenter))");
    // Added without the helper because the message is put together at run time: the list of known
    // pictures comes from KnownPictureNames(), so a new picture needs no change here.
    QTest::newRow("unknown picture") << QStringLiteral(R"("PicWhitePatch")") << QStringLiteral(R"("PicNowhere")")
                                     << QStringLiteral(
                                            R"(TTESTFORM: Image1: "picture": unknown picture "PicNowhere" (known: %1))")
                                            .arg(KnownPictureNames());
    row("field of another kind", R"("picture": "PicWhitePatch")", R"("picture": "PicWhitePatch", "caption": "x")",
        R"(TTESTFORM: Image1: "caption" is not a field of TImage)");
    // The replacement also removes "caption", yet the message is about "title": an unknown field
    // is reported ahead of a missing one, which points straight at the misspelling.
    row("misspelt window field", R"("caption": "Проба ")", R"("title": "Проба ")",
        R"(TTESTFORM: "title" is not a field of a window)");
    // The rename also leaves the declared Button1 without a control; the repeated name is what
    // gets reported.
    row("duplicate name", R"("name": "Button1")", R"("name": "Image1")",
        R"(TTESTFORM: Image1: a second control of this name)");
    row("missing handler", R"("Button1Click")", R"("Button2Click")",
        R"(TTESTFORM: Button1: "click handler" names "Button2Click", which TTestForm does not have)");
    // Image2 is itself a valid control that the class does not declare. The complaint is about
    // Image1, which the class declares and the layout now lacks.
    row("declared member missing", R"("name": "Image1")", R"("name": "Image2")",
        R"(TTESTFORM: Image1: TTestForm declares this TImage, but the layout has no such control)");
    // The whole body of Image1 is swapped for a complete TLabel with the fields that kind
    // requires, so the only thing left to refuse is the kind. The text to find spans two lines and
    // must match the fixture's indentation.
    row("declared member of another kind",
        R"("kind": "TImage", "name": "Image1", "left": -8, "top": 0, "width": 50, "height": 40,
      "picture": "PicWhitePatch")",
        R"("kind": "TLabel", "name": "Image1", "left": 0, "top": 0, "width": 50, "height": 40,
      "caption": "x", "colour": "clWhite", "transparent": false)",
        R"(TTESTFORM: Image1: "kind" is TLabel, but TTestForm declares it a TImage)");
    row("unknown font", R"("font": "A16")", R"("font": "A17")",
        R"(TTESTFORM: Button1: "font" names the unknown font "A17")");
    // A positive height has its own message; a negative one that is too large, as in the "huge
    // font" row, gets the range instead.
    row("font height not negative", R"("height": -16)", R"("height": 16)",
        R"(TTESTFORM: font A16: "height" must be negative (the character height in pixels))");
    row("bad font style", R"(["fsBold"])", R"(["fsHeavy"])",
        R"(TTESTFORM: font A16: "style" has the unknown value "fsHeavy" (expected fsBold, fsItalic, fsUnderline, fsStrikeOut))");
    row("misspelt font field", R"("height": -16)", R"("height": -16, "size": 12)",
        R"(TTESTFORM: font A16: "size" is not a field of a font)");
    row("layout of another class", R"("class name": "TTestForm")", R"("class name": "TForm2")",
        R"(TTESTFORM: "class name" is "TForm2", but this layout belongs to TTestForm)");
    row("enum given as a number", R"("placement": "poScreenCenter")", R"("placement": 3)",
        R"(TTESTFORM: "placement" must be a text)");

    // Values no desktop program needs, refused with the bounds they break.
    row("zero client width", R"("client width": 100)", R"("client width": 0)",
        R"(TTESTFORM: "client width" must be from 1 to 8192)");
    // 1e9 is a whole number in JSON despite its exponent, so it must pass the integer check and be
    // stopped by the range.
    row("huge client height", R"("client height": 80)", R"("client height": 1e9)",
        R"(TTESTFORM: "client height" must be from 1 to 8192)");
    // 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits and then look valid.
    // The range must be checked on the full value. The first match in the fixture is the window's
    // own position, so the message names no control.
    row("stored position beyond 32 bits", R"("left": 0, "top": 0,)", R"("left": 0, "top": 4294967296,)",
        R"(TTESTFORM: "top" must be from -16384 to 16384)");
    row("huge control width", R"("width": 50)", R"("width": 1e9)",
        R"(TTESTFORM: Image1: "width" must be from 0 to 16384)");
    // Adding the button's width of 30 to this "left" would overflow a 32-bit int, so the bound has
    // to be applied before any such sum.
    row("control left at the 32-bit limit", R"("left": 10, "top": 10,)", R"("left": 2147483647, "top": 10,)",
        R"(TTESTFORM: Button1: "left" must be from -16384 to 16384)");
    // The text to find ends the last control, so the replacement can append another one after it.
    // The later control is blamed and the earlier one named as holding the place.
    row("two controls at one place in the tab chain", R"("click handler": "Button1Click" })",
        R"("click handler": "Button1Click" },
    { "kind": "TEdit", "name": "Edit1", "left": 0, "top": 0, "width": 10, "height": 10, "tab order": 0 })",
        R"(TTESTFORM: Edit1: "tab order" 0 is taken by Button1)");
    // The client area is 100 wide and covers columns 0 to 99, so a "left" of 100 is the first
    // position with no part of the button inside.
    row("focusable control outside the window", R"("left": 10, "top": 10,)", R"("left": 100, "top": 10,)",
        R"(TTESTFORM: Button1: lies outside the 100 x 80 client area, but takes the focus: it must be at least partly inside)");
    row("huge font", R"("height": -16)", R"("height": -1e9)",
        R"(TTESTFORM: font A16: "height" must be from -400 to -1 (the character height in pixels))");
    // The lowest 32-bit value has no positive counterpart in 32 bits, so taking its absolute value
    // before the range check would overflow.
    row("font height at the 32-bit limit", R"("height": -16)", R"("height": -2147483648)",
        R"(TTESTFORM: font A16: "height" must be from -400 to -1 (the character height in pixels))");
    row("invisible password character", R"("click handler": "Button1Click" })",
        R"("click handler": "Button1Click" },
    { "kind": "TEdit", "name": "Edit1", "left": 0, "top": 0, "width": 10, "height": 10, "tab order": 1,
      "password char": "\u0000" })",
        R"(TTESTFORM: Edit1: "password char" must be a visible character, not a space or a control character)");
    row("list rows of no height", R"("click handler": "Button1Click" })",
        R"("click handler": "Button1Click" },
    { "kind": "TComboBox", "name": "ComboBox1", "left": 0, "top": 0, "width": 10, "height": 10, "tab order": 1,
      "style": "csDropDownList", "item height": 0, "items": [] })",
        R"(TTESTFORM: ComboBox1: "item height" must be from 1 to 400)");
    // What a screen reader is told: one name per box, given once, for a box that exists.
    const char *const labelAndBox = R"("click handler": "Button1Click" },
    { "kind": "TLabel", "name": "Label1", "left": 0, "top": 0, "width": 10, "height": 10,
      "caption": "Имя", "colour": "clDefault", "transparent": true, "focus control": "Edit1" },
    { "kind": "TEdit", "name": "Edit1", "left": 0, "top": 0, "width": 10, "height": 10, "tab order": 1 })";
    // Breaks the label and box first, then hands the result to row() as the replacement that
    // appends both to the fixture. Here every match is replaced, unlike in
    // brokenLayoutsAreRefused, so the text to find should occur once in labelAndBox.
    const auto labelled = [&](const char *name, const char *from, const char *to, const char *message) {
        QString fixture = QString::fromUtf8(labelAndBox);
        fixture.replace(QString::fromUtf8(from), QString::fromUtf8(to));
        // The temporary QByteArray behind constData() lives until the end of this statement, and
        // row() has copied the text by then.
        row(name, R"("click handler": "Button1Click" })", fixture.toUtf8().constData(), message);
    };
    labelled("label naming no control", R"("focus control": "Edit1")", R"("focus control": "Edit2")",
             R"(TTESTFORM: Label1: "focus control" names Edit2, which this window does not have)");
    labelled("label naming a picture", R"("focus control": "Edit1")", R"("focus control": "Image1")",
             R"(TTESTFORM: Label1: "focus control" names Image1, a TImage, which takes no focus)");
    labelled("label naming a button", R"("focus control": "Edit1")", R"("focus control": "Button1")",
             R"(TTESTFORM: Label1: "focus control" names Button1, a button, which its own caption names)");
    // The extra name is put on Edit1, but the message is filed under Label1, whose "focus control"
    // makes it the second source of a name.
    labelled("box named twice", R"("tab order": 1 })", R"("tab order": 1, "accessible name": "Имя" })",
             R"(TTESTFORM: Label1: "focus control" names Edit1, which has its own "accessible name")");
    labelled("two labels for one box", R"("tab order": 1 })", R"("tab order": 1 },
    { "kind": "TLabel", "name": "Label2", "left": 0, "top": 0, "width": 10, "height": 10,
      "caption": "Ещё", "colour": "clDefault", "transparent": true, "focus control": "Edit1" })",
             R"(TTESTFORM: Label2: "focus control" names Edit1, which Label1 names already)");
    // The name is two spaces, not an empty text: a name of nothing but blanks counts as empty.
    row("blank accessible name", R"("picture": "PicWhitePatch")",
        R"("picture": "PicWhitePatch", "accessible name": "  ")",
        R"(TTESTFORM: Image1: "accessible name" must not be empty)");
    row("description of a decoration", R"("picture": "PicWhitePatch")",
        R"("picture": "PicWhitePatch", "accessible description": "Белое")",
        R"(TTESTFORM: Image1: "accessible description" needs an "accessible name" (a picture without one is decoration))");
    row("accessible name on a button", R"("caption": "Дальше")", R"("caption": "Дальше", "accessible name": "Далее")",
        R"(TTESTFORM: Button1: "accessible name" is not a field of TButton)");
    // A key given twice: JSON keeps the last value silently, the loader names it.
    row("window field twice", R"("caption": "Проба ")", R"("caption": "Проба ", "caption": "x")",
        R"(TTESTFORM: "caption" is given twice)");
    row("control field twice, once escaped", R"("left": 10, "top": 10,)", R"("left": 10, "top": 10, "\u006ceft": 20,)",
        R"(TTESTFORM: Button1: "left" is given twice)");
    row("font field twice", R"("height": -16)", R"("height": -16, "height": -17)",
        R"(TTESTFORM: font A16: "height" is given twice)");
    // The first caption holds brackets, a comma, a colon and an escaped quote. A search for
    // repeated keys that did not skip over string contents would lose its place here and miss the
    // second "caption".
    row("field twice after a text full of brackets", R"("caption": "Дальше")",
        R"("caption": "}{\"[,:", "caption": "Дальше")", R"(TTESTFORM: Button1: "caption" is given twice)");
}

// Applies one row to the fixture, loads the result and compares the message word for word, so any
// rewording in the loader needs the same change in the table.
void TestLayoutLoader::brokenLayoutsAreRefused()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QString text = QString::fromUtf8(kFixture);
    // Catches a row whose text no longer occurs in the fixture; without it indexOf would give -1
    // and the row would not test what its name says.
    QVERIFY2(text.contains(from), qPrintable(from));
    // Replaces the first match only, so a row's text must be long enough to hit the intended place
    // first.
    text.replace(text.indexOf(from), from.size(), to);
    TPictureStore pictures;
    TResult<TFormLayout> layout =
        LoadFormLayout(QStringLiteral("TTESTFORM"), text.toUtf8(), TTestForm::Class(), pictures);
    QVERIFY(!layout);
    QCOMPARE(layout.Error(), message);
}

void TestLayoutLoader::eachKindRequiresItsFields_data()
{
    QTest::addColumn<QByteArray>("control");  // every field its kind requires, and no other
    QTest::addColumn<QStringList>("required");
    // Joins the kind and its own fields to the position and size that every row shares. The row is
    // named after the kind.
    const auto row = [](const char *kind, const char *fields, QStringList required) {
        QTest::newRow(kind) << QByteArray(R"({ "kind": ")") + kind +
                R"(", "name": "Extra1", "left": 0, "top": 0, "width": 10, "height": 10, )" + fields +
                " }" << required;
    };
    row("TImage", R"("picture": "PicWhitePatch")", {"picture"});
    row("TLabel", R"("caption": "x", "colour": "clWhite", "transparent": false)", {"caption", "colour", "transparent"});
    // Tab order 1 here and in the other focusable kinds, since Button1 in the fixture already has
    // 0 and a repeated place is refused.
    row("TEdit", R"("tab order": 1)", {"tab order"});
    row("TComboBox", R"("items": ["a"], "style": "csDropDownList", "item height": 16, "tab order": 1)",
        {"items", "style", "item height", "tab order"});
    row("TMemo", R"("tab order": 1)", {"tab order"});
    row("TButton", R"("caption": "x", "tab order": 1)", {"caption", "tab order"});
}

// A control with its kind's required fields loads; without any one of them it is refused by name.
void TestLayoutLoader::eachKindRequiresItsFields()
{
    QFETCH(QByteArray, control);
    QFETCH(QStringList, required);
    // Appends the control to a fresh copy of the fixture's list and loads the whole layout. Extra1
    // is not declared by TTestForm, which is no fault, so the outcome depends on the control's own
    // fields.
    const auto load = [](const QJsonObject &extra) {
        QJsonObject root = QJsonDocument::fromJson(kFixture).object();
        QJsonArray controls = root.value(QLatin1String("controls")).toArray();
        controls.append(extra);
        root.insert(QLatin1String("controls"), controls);
        TPictureStore pictures;
        return LoadFormLayout(QStringLiteral("TTESTFORM"), QJsonDocument(root).toJson(), TTestForm::Class(), pictures);
    };
    const QJsonObject complete = QJsonDocument::fromJson(control).object();
    // A row with a slip in its JSON parses to an empty object; this stops the test here instead of
    // letting it fail later with a misleading message.
    QVERIFY(!complete.isEmpty());
    // The complete control must load first. Otherwise a refusal in the loop could have some cause
    // other than the removed key.
    const TResult<TFormLayout> loaded = load(complete);
    QVERIFY2(loaded, qPrintable(loaded.Error()));
    for (const QString &key : required) {
        // Starts again from the complete control on each pass, so exactly one key is absent and
        // the message must name that one. For TLabel that means three loads, lacking "caption",
        // "colour" and "transparent" in turn.
        QJsonObject without = complete;
        without.remove(key);
        const TResult<TFormLayout> refused = load(without);
        QVERIFY2(!refused, qPrintable(key));
        QCOMPARE(refused.Error(), QStringLiteral("TTESTFORM: Extra1: \"%1\" is missing").arg(key));
    }
}

MAILTRAINER_TEST_MAIN(TestLayoutLoader)
#include "tst_layoutloader.moc"

// Text typed or pasted into the step windows' boxes is drawn as Qt's own line edit and
// plain-text edit draw it with the same font: marks sit on their letters, Arabic letters
// join, an emoji sequence is one picture, and kerning pairs keep their kerning.

#include "testmain.h"
#include "trainer.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace {

enum class Input { Typed, Pasted };

// A key press for each character, as a keyboard or an input method sends it: a
// combining mark or a joiner is a key of its own, a character beyond the BMP one key.
void Type(QWidget &box, const QString &text)
{
    for (const char32_t character : text.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(&box, &press);
        QApplication::sendEvent(&box, &release);
    }
}

void Paste(QWidget &box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keySequence(&box, QKeySequence::Paste);
}

void Enter(QWidget &box, const QString &text, Input input)
{
    if (input == Input::Typed)
        Type(box, text);
    else
        Paste(box, text);
}

QString TextOf(const QWidget &box)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(&box))
        return edit->text();
    return qobject_cast<const QPlainTextEdit *>(&box)->toPlainText();
}

// "Form3.Memo1": a box of a step window.
QWidget *BoxNamed(const QString &name)
{
    for (TForm *window : StepForms()) {
        if (window->objectName() == name.section(QLatin1Char('.'), 0, 0))
            return window->findChild<QWidget *>(name.section(QLatin1Char('.'), 1));
    }
    return nullptr;
}

// A plain font of the face the box draws with (which face stands in for the layout's is
// tst_fonts' concern), at the layout's size and weight: Qt's defaults for everything
// else, so whatever the program adds to its fonts beyond the hinting shows as a difference.
QFont ReferenceFontOf(const QWidget &box)
{
    const auto *window = static_cast<const TForm *>(box.window());
    for (const TControlLayout &control : window->Layout().controls) {
        if (control.name != box.objectName() || !control.font)
            continue;
        QFont font(box.font().families().value(0));
        font.setPixelSize(-control.font->height);
        font.setBold(control.font->style.bold);
        font.setItalic(control.font->style.italic);
        // The program pins the hinting so that glyphs keep their shape on every desktop.
        font.setHintingPreference(QFont::PreferVerticalHinting);
        return font;
    }
    qFatal("%s has no font of its own in its layout", qPrintable(box.objectName()));
}

// Qt's own box of the same kind, size and font, drawn as Qt draws it.
std::unique_ptr<QWidget> PlainBoxLike(const QWidget &box)
{
    std::unique_ptr<QWidget> plain;
    if (qobject_cast<const QLineEdit *>(&box)) {
        plain = std::make_unique<QLineEdit>();
    } else {
        auto memo = std::make_unique<QPlainTextEdit>();
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        plain = std::move(memo);
    }
    plain->resize(box.size());
    plain->setFont(ReferenceFontOf(box));
    plain->setPalette(box.palette());
    return plain;
}

// Whether some face on this system has the character, the embedded ones or a fallback.
bool SomeFaceHas(char32_t character)
{
    for (const QString &family : QFontDatabase::families()) {
        if (QFontMetrics(QFont(family)).inFontUcs4(character))
            return true;
    }
    return false;
}

// Where a picture differs, for the message of a failed comparison.
QString FirstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1×%2 and %3×%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    int count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = {x, y};
    return count ? QStringLiteral("%1 pixels, the first at (%2, %3)").arg(count).arg(first.x()).arg(first.y())
                 : QString();
}

}  // namespace

class TestTypedText : public QObject {
    Q_OBJECT
private slots:
    void drawnAsQtDrawsIt_data();
    void drawnAsQtDrawsIt();
};

void TestTypedText::drawnAsQtDrawsIt_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("looksLike");  // what Qt's own box shows for the same picture
    QTest::addColumn<uint>("needs");         // a character the row needs some face to have
    QTest::addColumn<QString>("face");       // where such a face comes from

    struct Sample {
        const char *name;
        QString text;
        QString looksLike;
        char32_t needs;
        const char *face;
    };
    const Sample samples[] = {
        {"й from и and a combining breve", QStringLiteral("йод и\u0306од"), QStringLiteral("йод йод"), 0, ""},
        {"é from e and a combining acute", QStringLiteral("caf\u00e9 cafe\u0301"),
         QStringLiteral("caf\u00e9 caf\u00e9"), 0, ""},
        {"a stress mark on a vowel", QStringLiteral("мо\u0301локо"), QStringLiteral("мо\u0301локо"), 0, ""},
        {"kerning pairs", QStringLiteral("То Ту Та AV To"), QStringLiteral("То Ту Та AV To"), 0, ""},
        {"Arabic with lam-alef", QStringLiteral("\u0633\u0644\u0627\u0645"), QStringLiteral("\u0633\u0644\u0627\u0645"),
         0x0644, "fonts-dejavu-core"},
        {"an emoji family joined by ZWJ", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"),
         QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 0x1F468, "fonts-noto-color-emoji"},
    };
    // A serif and a sans edit of two sizes, and the letter's memo.
    const char *boxes[] = {"Form2.Edit1", "Form3.Edit1", "Form3.Memo1"};
    for (const char *box : boxes) {
        for (const Sample &sample : samples) {
            for (const auto &[input, how] : {std::pair(Input::Typed, "typed"), std::pair(Input::Pasted, "pasted")}) {
                QTest::addRow("%s, %s, %s", box, sample.name, how)
                    << QString::fromLatin1(box) << int(input) << sample.text << sample.looksLike << uint(sample.needs)
                    << QString::fromLatin1(sample.face);
            }
        }
    }
}

void TestTypedText::drawnAsQtDrawsIt()
{
    QFETCH(QString, box);
    QFETCH(int, input);
    QFETCH(QString, text);
    QFETCH(QString, looksLike);
    QFETCH(uint, needs);
    QFETCH(QString, face);
    if (needs && !SomeFaceHas(needs))
        MAILTRAINER_SKIP_UNLESS_CI(QStringLiteral("no face on this system has U+%1: install %2")
                                       .arg(QString::number(needs, 16).toUpper(), face));

    TTrainer trainer;
    QWidget *control = BoxNamed(box);
    QVERIFY2(control, qPrintable(box));
    Enter(*control, text, Input(input));
    QCOMPARE(TextOf(*control), text);

    const std::unique_ptr<QWidget> plain = PlainBoxLike(*control);
    Enter(*plain, looksLike, Input(input));
    const QImage drawn = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = plain->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString difference = FirstDifference(drawn, expected);
    QVERIFY2(difference.isEmpty(),
             qPrintable(QStringLiteral("«%1» in %2 is drawn unlike Qt's own box: %3").arg(text, box, difference)));
}

MAILTRAINER_TEST_MAIN(TestTypedText)
#include "tst_typedtext.moc"

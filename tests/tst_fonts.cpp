// A layout font as Qt draws it: the face or its stand-in, the character height, and the
// pitch and quality mapped to what Qt can honour.

#include "testmain.h"
#include "trainer.h"

#include "controls/fonts.h"

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void pitchAndQuality_data();
    void pitchAndQuality();
    void captionsKeepTheirMeasuredWidths();
};

void TestFonts::pitchAndQuality_data()
{
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("strategy");
    using P = TFontPitch;
    using Q = TFontQuality;
    const auto row = [](const char *name, P pitch, Q quality, bool fixed, QFont::StyleStrategy strategy) {
        QTest::newRow(name) << int(pitch) << int(quality) << fixed << int(strategy);
    };
    // What every built-in layout asks for draws as Qt draws by default.
    row("variable, draft", P::fpVariable, Q::fqDraft, false, QFont::PreferDefault);
    row("default, proof", P::fpDefault, Q::fqProof, false, QFont::PreferDefault);
    row("fixed, non-antialiased", P::fpFixed, Q::fqNonAntialiased, true, QFont::NoAntialias);
    row("variable, antialiased", P::fpVariable, Q::fqAntialiased, false, QFont::PreferAntialias);
    row("default, cleartype", P::fpDefault, Q::fqCleartype, false, QFont::PreferAntialias);
}

void TestFonts::pitchAndQuality()
{
    QFETCH(int, pitch);
    QFETCH(int, quality);
    QFETCH(bool, fixed);
    QFETCH(int, strategy);
    TFontSpec layoutFont;
    layoutFont.name = QStringLiteral("Arial");
    layoutFont.height = -16;
    layoutFont.pitch = TFontPitch(pitch);
    layoutFont.quality = TFontQuality(quality);
    const QFont font = ToQFont(layoutFont);
    QCOMPARE(font.pixelSize(), 16);
    QCOMPARE(font.fixedPitch(), fixed);
    QCOMPARE(font.styleHint() == QFont::Monospace, fixed);
    QCOMPARE(int(font.styleStrategy()), strategy);
}

// The layouts give each label the size its caption had when measured; the embedded
// stand-in faces must draw every caption about that wide, or it runs past what it covers.
void TestFonts::captionsKeepTheirMeasuredWidths()
{
    TTrainer trainer;
    int labels = 0;
    for (const TForm *form : StepForms()) {
        for (const TLabel *label : form->findChildren<TLabel *>()) {
            ++labels;
            const int drawn = label->fontMetrics().horizontalAdvance(label->Caption());
            const int slack = std::max(4, label->width() / 10);
            QVERIFY2(std::abs(drawn - label->width()) <= slack,
                     qPrintable(QStringLiteral("%1.%2 (%3): «%4» draws %5 px wide, the layout measured %6")
                                    .arg(form->objectName(), label->objectName(), label->font().family(),
                                         label->Caption()).arg(drawn).arg(label->width())));
        }
    }
    QVERIFY(labels > 0);
}

MAILTRAINER_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"

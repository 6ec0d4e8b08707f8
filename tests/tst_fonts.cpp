// A layout font as Qt draws it: the face or its stand-in, the character height, and the
// pitch and quality mapped to what Qt can honour.

#include "testmain.h"
#include "trainer.h"

#include "controls/fonts.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>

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
    QTest::addColumn<bool>("monospaced");
    QTest::addColumn<bool>("smoothed");  // letters with grey edges
    using P = TFontPitch;
    using Q = TFontQuality;
    const auto row = [](const char *name, P pitch, Q quality, bool monospaced, bool smoothed) {
        QTest::newRow(name) << int(pitch) << int(quality) << monospaced << smoothed;
    };
    // What every built-in layout asks for draws as Qt draws by default: smoothed.
    row("variable, draft", P::fpVariable, Q::fqDraft, false, true);
    row("default, proof", P::fpDefault, Q::fqProof, false, true);
    row("fixed, non-antialiased", P::fpFixed, Q::fqNonAntialiased, true, false);
    row("variable, antialiased", P::fpVariable, Q::fqAntialiased, false, true);
    row("default, cleartype", P::fpDefault, Q::fqCleartype, false, true);
}

// What a font's pitch and quality do to the letters drawn with it.
void TestFonts::pitchAndQuality()
{
    QFETCH(int, pitch);
    QFETCH(int, quality);
    QFETCH(bool, monospaced);
    QFETCH(bool, smoothed);
    TFontSpec layoutFont;
    layoutFont.name = QStringLiteral("No Such Face");  // a face without a stand-in: the pitch picks one
    layoutFont.height = -16;
    layoutFont.pitch = TFontPitch(pitch);
    layoutFont.quality = TFontQuality(quality);
    const QFont font = ToQFont(layoutFont);
    QCOMPARE(font.pixelSize(), 16);
    const QFontMetrics metrics(font);
    const QStringList families = QFontDatabase::families();
    if (monospaced && std::none_of(families.begin(), families.end(), [](const QString &family) {
            return QFontDatabase::isFixedPitch(family);
        }))
        MAILTRAINER_SKIP_UNLESS_CI(
            QStringLiteral("the system has no fixed-pitch face to stand in: install fonts-dejavu-core"));
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W')), monospaced);

    QImage drawn(200, 30, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(2, 22), QStringLiteral("Привет, Wolf"));
    painter.end();
    int grey = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            grey += drawn.pixel(x, y) != qRgb(0, 0, 0) && drawn.pixel(x, y) != qRgb(255, 255, 255);
    QCOMPARE(grey > 0, smoothed);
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
            QVERIFY2(
                std::abs(drawn - label->width()) <= slack,
                qPrintable(QStringLiteral("%1.%2 (%3): «%4» draws %5 px wide, the layout measured %6")
                               .arg(form->objectName(), label->objectName(), label->font().family(), label->Caption())
                               .arg(drawn)
                               .arg(label->width())));
        }
    }
    QVERIFY(labels > 0);
}

MAILTRAINER_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"

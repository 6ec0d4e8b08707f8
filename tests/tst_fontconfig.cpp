// The program's own font configuration: the generic families that message boxes, menus
// and unknown faces fall to are the faces the program carries, and the system's faces
// are still there for characters those faces lack.

#include "testmain.h"

#include "controls/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

class TestFontConfig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ToQFont(TFontSpec{}); }  // registers the carried faces
    void genericFamiliesAreTheCarriedFaces_data();
    void genericFamiliesAreTheCarriedFaces();
    void typedLatinAndCyrillicHaveGlyphs();
    void systemFacesStayForFallback();
};

void TestFontConfig::genericFamiliesAreTheCarriedFaces_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("Qt's window font") << "Sans Serif" << "Liberation Sans";
    QTest::newRow("sans-serif") << "sans-serif" << "Liberation Sans";
    QTest::newRow("serif") << "serif" << "Liberation Serif";
    QTest::newRow("a face nobody has") << "No Such Face 4711" << "Liberation Sans";
}

void TestFontConfig::genericFamiliesAreTheCarriedFaces()
{
    QFETCH(QString, asked);
    QFETCH(QString, drawn);
    QCOMPARE(QFontInfo(QFont(asked)).family(), drawn);
}

void TestFontConfig::typedLatinAndCyrillicHaveGlyphs()
{
    const QFontMetrics metrics{QFont(QStringLiteral("Sans Serif"))};
    for (const char32_t c : U"AzÉéßЖжЁёЪъ№€")
        if (c)
            QVERIFY2(metrics.inFontUcs4(c), qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
}

void TestFontConfig::systemFacesStayForFallback()
{
    // The carried faces and the generic families Qt lists whatever fontconfig has.
    const QStringList always{QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
                             QStringLiteral("Inter"), QStringLiteral("Inter Black"), QStringLiteral("Sans Serif"),
                             QStringLiteral("Serif"), QStringLiteral("Monospace")};
    QStringList others = QFontDatabase::families();
    others.removeIf([&](const QString &family) { return always.contains(family); });
    QVERIFY2(!others.isEmpty(), "the system's font folders are not in the font configuration");
}

MAILTRAINER_TEST_MAIN(TestFontConfig)

#include "tst_fontconfig.moc"

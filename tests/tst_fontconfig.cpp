// The system's font configuration with the program's faces pinned inside Qt: the faces
// the layouts name, the generic families and Qt's default font, which message boxes and
// menus use, are the faces the program carries, and the system's faces are still there
// for characters those faces lack.

#include "testmain.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>

class TestFontConfig : public QObject {
    Q_OBJECT
private slots:
    void genericFamiliesAreTheCarriedFaces_data();
    void genericFamiliesAreTheCarriedFaces();
    void messageBoxesDrawWithTheCarriedFace();
    void typedLatinAndCyrillicHaveGlyphs();
    void systemFacesStayForFallback();
};

void TestFontConfig::genericFamiliesAreTheCarriedFaces_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("the platform's default font")
        << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() << "Liberation Sans";
    QTest::newRow("the application font") << QApplication::font().family() << "Liberation Sans";
    QTest::newRow("Qt's generic unix font") << "Sans Serif"
                                            << "Liberation Sans";
    QTest::newRow("sans-serif") << "sans-serif"
                                << "Liberation Sans";
    QTest::newRow("serif") << "serif"
                           << "Liberation Serif";
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
    QTest::newRow("Arial Black") << "Arial Black"
                                 << "Inter";
}

void TestFontConfig::genericFamiliesAreTheCarriedFaces()
{
    QFETCH(QString, asked);
    QFETCH(QString, drawn);
    QCOMPARE(QFontInfo(QFont(asked)).family(), drawn);
}

// A message box, the one window of Qt's own the program shows, draws with the carried face.
void TestFontConfig::messageBoxesDrawWithTheCarriedFace()
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("mailtrainer"),
                    QStringLiteral("Программа не может запуститься."));
    for (const QWidget *part : box.findChildren<QWidget *>())
        QVERIFY2(QFontInfo(part->font()).family() == QStringLiteral("Liberation Sans"),
                 qPrintable(part->metaObject()->className() + QStringLiteral(": ") + QFontInfo(part->font()).family()));
}

void TestFontConfig::typedLatinAndCyrillicHaveGlyphs()
{
    const QFontMetrics metrics{QFont(QStringLiteral("Sans Serif"))};
    for (const char32_t c : U"AzÉéßЖжЁёЪъ№€")
        if (c)
            QVERIFY2(metrics.inFontUcs4(c),
                     qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
}

void TestFontConfig::systemFacesStayForFallback()
{
    // The carried faces and the generic families Qt lists whatever fontconfig has.
    const QStringList always{QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
                             QStringLiteral("Inter"),           QStringLiteral("Inter Black"),
                             QStringLiteral("Sans Serif"),      QStringLiteral("Serif"),
                             QStringLiteral("Monospace")};
    QStringList others = QFontDatabase::families();
    others.removeIf([&](const QString &family) { return always.contains(family); });
    QVERIFY2(!others.isEmpty(), "the system's faces are not in the font database");
}

MAILTRAINER_TEST_MAIN(TestFontConfig)

#include "tst_fontconfig.moc"

// Text keeps its size and shape whatever fonts, font configuration or font DPI a
// desktop has: the steps are grabbed by a separate program, once as the tests run,
// once with every installed face but DejaVu hidden from fontconfig, once at a font DPI
// of 192, and the grabs must be the same pixel for pixel.

#include "stepwindows.h"
#include "testmain.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A fontconfig set-up that sees DejaVu only: no Liberation, no aliases, no local settings.
QString WriteDejaVuOnlyConfig(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("dejavu-only.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                              "<fontconfig>\n  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                              "  <cachedir>%1</cachedir>\n</fontconfig>\n")
                   .arg(dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
    return path;
}

// Runs the grabbing program with `settings` added to this test's environment.
QString GrabSteps(const QString &folder, const QStringList &settings)
{
    QProcess grab;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &setting : settings)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    grab.setProcessEnvironment(env);
    grab.setProcessChannelMode(QProcess::MergedChannels);
    grab.start(QStringLiteral(MAILTRAINER_GRAB_STEPS), {folder});
    if (!grab.waitForFinished(60000) || grab.exitStatus() != QProcess::NormalExit || grab.exitCode() != 0)
        return QStringLiteral("grab-steps %1 failed: %2").arg(settings.join(QLatin1Char(' ')),
                                                              QString::fromLocal8Bit(grab.readAll()));
    return QString();
}

}  // namespace

class TestFontSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameUnderAnyFontSetting_data();
    void sameUnderAnyFontSetting();

private:
    QTemporaryDir m_dir;
    QString m_normal;
};

void TestFontSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_normal = m_dir.filePath(QStringLiteral("normal"));
    QVERIFY(QDir().mkpath(m_normal));
    const QString failed = GrabSteps(m_normal, {});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestFontSettings::sameUnderAnyFontSetting_data()
{
    QTest::addColumn<QStringList>("settings");
    const QString dejaVuOnly = WriteDejaVuOnlyConfig(m_dir);
    QVERIFY(!dejaVuOnly.isEmpty());
    QTest::newRow("installed faces hidden") << QStringList{QStringLiteral("FONTCONFIG_FILE=") + dejaVuOnly};
    QTest::newRow("font DPI 192") << QStringList{QStringLiteral("QT_FONT_DPI=192")};
    QTest::newRow("both") << QStringList{QStringLiteral("FONTCONFIG_FILE=") + dejaVuOnly,
                                         QStringLiteral("QT_FONT_DPI=192")};
}

void TestFontSettings::sameUnderAnyFontSetting()
{
    QFETCH(QStringList, settings);
    const QString folder = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    const QString failed = GrabSteps(folder, settings);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    for (int step = 1; step <= kStepCount; ++step) {
        const QString name = QStringLiteral("step%1.png").arg(step);
        const QImage expected(QDir(m_normal).filePath(name));
        const QImage shown(QDir(folder).filePath(name));
        QVERIFY2(!expected.isNull() && !shown.isNull(), qPrintable(name));
        if (shown != expected) {
            const QString keep = qEnvironmentVariable("GRAB_DIR");
            if (!keep.isEmpty())
                shown.save(keep + QStringLiteral("/fonts-%1-%2").arg(QString::fromUtf8(QTest::currentDataTag())
                                                                          .replace(QLatin1Char(' '), QLatin1Char('-')),
                                                                      name));
            QFAIL(qPrintable(QStringLiteral("%1 differs from the grab with the test's own font settings").arg(name)));
        }
    }
}

MAILTRAINER_TEST_MAIN(TestFontSettings)
#include "tst_fontsettings.moc"

// Text keeps its size and shape whatever fonts or font configuration a desktop has, and
// a font DPI scales the whole window as a desktop scale does: the steps are grabbed by
// a separate program, as the tests run and scaled by 2, once with every installed face
// but DejaVu hidden from fontconfig, once at a font DPI of 192, and each grab must be
// the same, pixel for pixel, as the one of its scale.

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
        return QStringLiteral("grab-steps %1 failed: %2")
            .arg(settings.join(QLatin1Char(' ')), QString::fromLocal8Bit(grab.readAll()));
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
    QString m_scaled;  // by 2
};

void TestFontSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_normal = m_dir.filePath(QStringLiteral("normal"));
    QVERIFY(QDir().mkpath(m_normal));
    QString failed = GrabSteps(m_normal, {});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_scaled = m_dir.filePath(QStringLiteral("scaled"));
    QVERIFY(QDir().mkpath(m_scaled));
    failed = GrabSteps(m_scaled, {QStringLiteral("QT_SCALE_FACTOR=2")});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestFontSettings::sameUnderAnyFontSetting_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("scaled");
    const QString dejaVuOnly = WriteDejaVuOnlyConfig(m_dir);
    QVERIFY(!dejaVuOnly.isEmpty());
    const QString hidden = QStringLiteral("FONTCONFIG_FILE=") + dejaVuOnly;
    QTest::newRow("installed faces hidden") << QStringList{hidden} << false;
    QTest::newRow("installed faces hidden, scaled by 2")
        << QStringList{hidden, QStringLiteral("QT_SCALE_FACTOR=2")} << true;
    QTest::newRow("font DPI 192") << QStringList{QStringLiteral("QT_FONT_DPI=192")} << true;
    QTest::newRow("both") << QStringList{hidden, QStringLiteral("QT_FONT_DPI=192")} << true;
}

void TestFontSettings::sameUnderAnyFontSetting()
{
    QFETCH(QStringList, settings);
    QFETCH(bool, scaled);
    const QString folder = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    const QString failed = GrabSteps(folder, settings);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    for (int step = 1; step <= kStepCount; ++step) {
        const QString name = QStringLiteral("step%1.png").arg(step);
        const QImage expected(QDir(scaled ? m_scaled : m_normal).filePath(name));
        const QImage shown(QDir(folder).filePath(name));
        QVERIFY2(!expected.isNull() && !shown.isNull(), qPrintable(name));
        if (shown != expected) {
            const QString keep = qEnvironmentVariable("GRAB_DIR");
            if (!keep.isEmpty())
                shown.save(
                    keep +
                    QStringLiteral("/fonts-%1-%2")
                        .arg(QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')),
                             name));
            QFAIL(qPrintable(QStringLiteral("%1 (%2 x %3) differs from the grab of its scale with the test's own "
                                            "font settings (%4 x %5)")
                                 .arg(name)
                                 .arg(shown.width())
                                 .arg(shown.height())
                                 .arg(expected.width())
                                 .arg(expected.height())));
        }
    }
}

MAILTRAINER_TEST_MAIN(TestFontSettings)
#include "tst_fontsettings.moc"

// Every control keeps the program's own style whatever style the desktop asks Qt for: the
// steps of both editions are grabbed by a separate program once as the tests run and once
// with each style this Qt has named in QT_STYLE_OVERRIDE, as a desktop names its own, and
// each grab must be the same, pixel for pixel.

#include "stepwindows.h"
#include "testmain.h"

#include <QImage>
#include <QProcess>
#include <QStyleFactory>
#include <QTemporaryDir>

namespace {

const char *const kGrabbers[][2] = {{"wide", MAILTRAINER_GRAB_STEPS}, {"compact", MAILTRAINER_GRAB_STEPS_COMPACT}};

// Runs a grabbing program into `folder` with QT_STYLE_OVERRIDE set to `style` (unset when empty).
QString GrabSteps(const QString &grabber, const QString &folder, const QString &style)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make ") + folder;
    QProcess grab;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_STYLE_OVERRIDE"));
    if (!style.isEmpty())
        env.insert(QStringLiteral("QT_STYLE_OVERRIDE"), style);
    grab.setProcessEnvironment(env);
    grab.setProcessChannelMode(QProcess::MergedChannels);
    grab.start(grabber, {folder});
    if (!grab.waitForFinished(60000) || grab.exitStatus() != QProcess::NormalExit || grab.exitCode() != 0)
        return QStringLiteral("%1 with QT_STYLE_OVERRIDE=%2 failed: %3")
            .arg(grabber, style, QString::fromLocal8Bit(grab.readAll()));
    return QString();
}

}  // namespace

class TestDesktopStyle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameUnderAnyDesktopStyle_data();
    void sameUnderAnyDesktopStyle();

private:
    QTemporaryDir m_dir;
};

void TestDesktopStyle::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const auto &[edition, grabber] : kGrabbers) {
        const QString failed = GrabSteps(QString::fromLocal8Bit(grabber),
                                         m_dir.filePath(QStringLiteral("%1-own").arg(QLatin1String(edition))), {});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
}

void TestDesktopStyle::sameUnderAnyDesktopStyle_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("grabber");
    QTest::addColumn<QString>("style");
    const QStringList styles = QStyleFactory::keys();
    QVERIFY2(styles.contains(QStringLiteral("Windows"), Qt::CaseInsensitive), qPrintable(styles.join(u' ')));
    for (const auto &[edition, grabber] : kGrabbers)
        for (const QString &style : styles)
            QTest::addRow("%s, %s", edition, qPrintable(style.toLower()))
                << QString::fromLatin1(edition) << QString::fromLocal8Bit(grabber) << style.toLower();
}

void TestDesktopStyle::sameUnderAnyDesktopStyle()
{
    QFETCH(QString, edition);
    QFETCH(QString, grabber);
    QFETCH(QString, style);
    const QDir own(m_dir.filePath(edition + QStringLiteral("-own")));
    const QDir folder(m_dir.filePath(edition + QLatin1Char('-') + style));
    const QString failed = GrabSteps(grabber, folder.path(), style);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    for (int step = 1; step <= kStepCount; ++step) {
        const QString name = QStringLiteral("step%1.png").arg(step);
        const QImage expected(own.filePath(name));
        const QImage shown(folder.filePath(name));
        QVERIFY2(!expected.isNull() && !shown.isNull(), qPrintable(name));
        if (shown == expected)
            continue;
        const QString keep = qEnvironmentVariable("GRAB_DIR");
        if (!keep.isEmpty())
            shown.save(QDir(keep).filePath(QStringLiteral("desktop-style-%1-%2-%3").arg(edition, style, name)));
        QFAIL(qPrintable(QStringLiteral("%1 of the %2 edition differs under the desktop style %3 from the grab "
                                        "in the program's own style")
                             .arg(name, edition, style)));
    }
}

MAILTRAINER_TEST_MAIN(TestDesktopStyle)
#include "tst_desktopstyle.moc"

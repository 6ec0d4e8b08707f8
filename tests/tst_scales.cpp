// The steps on scaled desktops (screens/scales.json: one screen of scale 1, two of 1.5
// and two of 2, by device pixel ratio and by logical DPI): a window is its client size
// times the scale in device pixels, and at 2 the page is its double-size picture pixel
// for pixel, the white patches white. A window moved to a screen of another scale
// draws for that one.

#include "testmain.h"
#include "layoutfiles.h"
#include "trainer.h"

#include <QDir>
#include <QFile>

namespace {

TForm *Step(int step) { return StepForms()[step - 1]; }

const TImage &PageOf(const TForm &window)
{
    return *window.findChild<TImage *>(QStringLiteral("Image1"), Qt::FindDirectChildrenOnly);
}

// The double-size file of a window's page picture, as it lies in the source tree.
QImage DoubleSizeFile(const TForm &window)
{
    const QString name = window.Layout().controls.front().As<TImageLayout>().pictureName;
    QFile file(QStringLiteral(MAILTRAINER_PICTURES "/2x/%1.jpg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const TResult<TGraphicRef> picture = TJpegLoader::LoadFromData(file.readAll());
    return picture ? (*picture)->Image() : QImage();
}

// The first pixel in `region` where `shown` differs from `picture` drawn at `origin`.
QString FirstDifference(const QImage &shown, const QImage &picture, const QRegion &region, QPoint origin)
{
    for (const QRect &part : region)
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (shown.pixel(x, y) != picture.pixel(x - origin.x(), y - origin.y()))
                    return QStringLiteral("device pixel (%1, %2) is #%3, the picture's #%4")
                        .arg(x)
                        .arg(y)
                        .arg(shown.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                        .arg(picture.pixel(x - origin.x(), y - origin.y()) & 0xffffff, 6, 16, QLatin1Char('0'));
    return {};
}

}  // namespace

class TestScales : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void windowIsScaled_data();
    void windowIsScaled();
    void followsTheScreenItIsMovedTo();
};

void TestScales::windowIsScaled_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<qreal>("scale");
    const std::pair<const char *, qreal> screens[] = {
        {"1-primary", 1}, {"2-dpr-1.5", 1.5}, {"3-dpr-2", 2}, {"4-dpi-144", 1.5}, {"5-dpi-192", 2}};
    for (int step = 1; step <= kStepCount; ++step)
        for (const auto &[screen, scale] : screens)
            QTest::addRow("step%d on %s", step, screen) << step << QString::fromLatin1(screen) << scale;
}

void TestScales::windowIsScaled()
{
    QFETCH(int, step);
    QFETCH(QString, screen);
    QFETCH(qreal, scale);
    QScreen *const on = ScreenNamed(screen);
    QVERIFY2(on, qPrintable(screen + QStringLiteral(": no such screen")));
    TTrainer trainer;
    TForm &window = *Step(step);
    QVERIFY(ShowOnScreen(window, on, [&] { window.Show(); }));
    QCOMPARE(window.devicePixelRatioF(), scale);
    const QImage shown = GrabWindow(
        window, QStringLiteral("scales-%1-step%2-%3").arg(QStringLiteral(MAILTRAINER_EDITION)).arg(step).arg(screen));
    QCOMPARE(shown.size(), window.size() * scale);
    // Every control in layout pixels as at scale 1.
    QCOMPARE(window.size(), window.Layout().clientSize);

    if (scale != 2)
        return;
    const TImage &page = PageOf(window);
    const QImage twice = DoubleSizeFile(window);
    QVERIFY2(!twice.isNull(), "the page's double-size file does not decode");
    const QString where = FirstDifference(shown, twice, PageShown(window, page, scale), page.pos() * 2);
    QVERIFY2(where.isEmpty(), qPrintable(where));
    // And the white patches, wherever no other kind of control lies on them.
    for (const TImage *patch : window.findChildren<TImage *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (patch == &page)
            continue;
        QRegion alone = DevicePixels(patch->geometry() & QRect(QPoint(0, 0), window.size()), scale);
        for (const QWidget *child : window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!qobject_cast<const TImage *>(child))
                alone -= DevicePixels(child->geometry(), scale);
        QString at;
        for (const QRect &part : alone)
            QVERIFY2(IsSolid(shown, part, qRgb(255, 255, 255), &at),
                     qPrintable(patch->objectName() + QLatin1Char(' ') + at));
    }
}

void TestScales::followsTheScreenItIsMovedTo()
{
    TTrainer trainer;
    TForm &window = *Form2;
    const TImage &page = PageOf(window);
    const struct {
        const char *screen;
        qreal scale;
    } moves[] = {{"1-primary", 1}, {"3-dpr-2", 2}, {"1-primary", 1}, {"5-dpi-192", 2}};
    for (const auto &move : moves) {
        QVERIFY(ShowOnScreen(window, ScreenNamed(QLatin1String(move.screen)), [&] { window.Show(); }));
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), window.size() * move.scale);
        const QImage picture = move.scale == 1 ? page.Picture()->Image() : DoubleSizeFile(window);
        const QString where =
            FirstDifference(shown, picture, PageShown(window, page, move.scale), page.pos() * move.scale);
        QVERIFY2(where.isEmpty(), qPrintable(QStringLiteral("on %1: %2").arg(QLatin1String(move.screen), where)));
    }
}

MAILTRAINER_TEST_MAIN(TestScales)
#include "tst_scales.moc"

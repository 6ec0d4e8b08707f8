// No seams: just outside every control that covers the page (boxes, buttons, white
// patches, opaque labels) the window shows plain page background, never the edge of a
// drawn element that the control only half hides. Built once per edition and run at
// the desktop scales 1, 1.25, 1.5, 1.75 and 2 (a screen file each): the ring is measured
// in device pixels, and a device pixel that a control's edge cuts through belongs to
// the control.

#include "testmain.h"
#include "layoutfiles.h"
#include "trainer.h"

#include <QDir>
#include <QtMath>

#include <algorithm>

namespace {

// JPEG leaves faint noise beside drawn edges; ink from a half-hidden element (grey
// captions, box borders at #b7c0c6) lies far beyond this.
constexpr int kTolerance = 24;
constexpr int kRing = 2;  // layout pixels; as many device pixels as they cover at a scale

int Channel(QRgb colour, int channel) { return (colour >> (8 * channel)) & 0xff; }

// The colour most of the ring shows: the median of each channel.
QRgb Median(std::vector<QRgb> pixels)
{
    int channels[3];
    for (int c = 0; c < 3; ++c) {
        auto middle = pixels.begin() + pixels.size() / 2;
        std::nth_element(pixels.begin(), middle, pixels.end(),
                         [c](QRgb a, QRgb b) { return Channel(a, c) < Channel(b, c); });
        channels[c] = Channel(*middle, c);
    }
    return qRgb(channels[2], channels[1], channels[0]);
}

int Distance(QRgb a, QRgb b)
{
    int most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(Channel(a, c) - Channel(b, c)));
    return most;
}

QString Hex(QRgb colour) { return QStringLiteral("#%1").arg(colour & 0xffffff, 6, 16, QLatin1Char('0')); }

}  // namespace

class TestSeams : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void ringsShowOnlyBackground_data();
    void ringsShowOnlyBackground();
};

void TestSeams::ringsShowOnlyBackground_data()
{
    QTest::addColumn<int>("step");
    for (int step = 1; step <= kStepCount; ++step)
        QTest::addRow("step%d", step) << step;
}

void TestSeams::ringsShowOnlyBackground()
{
    QFETCH(int, step);
    TTrainer trainer;
    TForm &window = *StepForms()[step - 1];
    TPictureStore pictures;
    const TResult<TFormLayout> layout = LoadBuiltInLayout(*StepClasses()[step - 1], pictures);
    QVERIFY2(layout, qPrintable(layout.Error()));
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal scale = window.devicePixelRatioF();
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    const QImage shown = GrabWindow(
        window, QStringLiteral("seams-%1-step%2%3").arg(QStringLiteral(MAILTRAINER_EDITION)).arg(step).arg(suffix));
    QCOMPARE(shown.size(), window.size() * scale);

    const auto *page = window.findChild<TImage *>(QStringLiteral("Image1"), Qt::FindDirectChildrenOnly);
    QVERIFY(page);
    const QRegion pageShown = PageShown(window, *page, scale);
    const int ring = qCeil(kRing * scale);
    QStringList seams;
    int rings = 0;
    for (const TControlLayout &c : layout->controls) {
        if (!HidesPicture(c))
            continue;
        const QWidget *control = window.findChild<QWidget *>(c.name, Qt::FindDirectChildrenOnly);
        QVERIFY2(control, qPrintable(c.name + QStringLiteral(" was not built")));
        const QRect bounds = DevicePixels(control->geometry(), scale);
        const QRegion around = (QRegion(bounds.adjusted(-ring, -ring, ring, ring)) - bounds) & pageShown;
        std::vector<QPoint> points;
        std::vector<QRgb> colours;
        for (const QRect &part : around)
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x) {
                    points.emplace_back(x, y);
                    colours.push_back(shown.pixel(x, y));
                }
        if (colours.empty())
            continue;
        ++rings;
        const QRgb background = Median(colours);
        int worst = -1;
        for (size_t i = 0; i < colours.size(); ++i)
            if (Distance(colours[i], background) > kTolerance &&
                (worst < 0 || Distance(colours[i], background) > Distance(colours[size_t(worst)], background)))
                worst = int(i);
        if (worst >= 0) {
            const QPoint at = points[size_t(worst)];
            seams << QStringLiteral("%1: %2 at device pixel (%3, %4), picture (%5, %6), beside background %7")
                         .arg(control->objectName(), Hex(colours[size_t(worst)]))
                         .arg(at.x())
                         .arg(at.y())
                         .arg(at.x() / scale - page->x())
                         .arg(at.y() / scale - page->y())
                         .arg(Hex(background));
        }
    }
    QVERIFY2(rings > 0, "no covering control lies on the page");
    QVERIFY2(seams.isEmpty(), qPrintable(seams.join(QLatin1Char('\n'))));
}

MAILTRAINER_TEST_MAIN(TestSeams)
#include "tst_seams.moc"

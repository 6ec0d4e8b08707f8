// Every step on a screen it does not fit at its own size (a laptop at 125 %, a netbook,
// a projector) and on desktops scaled below 1: the window lies inside the screen's usable
// area at the largest factor that lets it, every control lies over the field its picture
// draws, within a device pixel, the fonts follow, and the page is drawn at that factor.
// On a screen that holds it, a window is drawn exactly as laid out.

#include "testmain.h"
#include "trainer.h"

#include "window/fitscale.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>

#include <cmath>

namespace {

TForm *Step(int step) { return StepForms()[step - 1]; }

QRect Laid(const TControlLayout &c) { return {c.left, c.top, c.width, c.height}; }

// How far, in device pixels, an edge drawn at `drawn` lies from its layout place.
double Stray(int drawn, int laid, double scale, double ratio) { return std::abs(drawn - laid * scale) * ratio; }

// Whether `got` lies, channel by channel, within what the picture's pixels around
// `centre` (a square of `radius`) hold: a smoothed drawing mixes only neighbours.
bool AmongNeighbours(const QImage &picture, QPoint centre, int radius, QRgb got)
{
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x) {
            if (!picture.rect().contains(x, y))
                continue;
            const QRgb p = picture.pixel(x, y);
            const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], c[i]);
                high[i] = std::max(high[i], c[i]);
            }
        }
    constexpr int kSlack = 24;
    const int g[3] = {qRed(got), qGreen(got), qBlue(got)};
    for (int i = 0; i < 3; ++i)
        if (g[i] < low[i] - kSlack || g[i] > high[i] + kSlack)
            return false;
    return true;
}

// Share of the page's uncovered device pixels in `shown`, sampled on a grid, that are not
// what the version of its picture for `scale` times `ratio` gives there.
double PageMismatch(const QImage &shown, const TForm &window, const TImage &page, const TControlLayout &laid,
                    double scale, double ratio)
{
    const double device = scale * ratio;
    const QImage &picture = page.Picture()->ForRatio(device).Image();
    const QSize natural = page.Picture()->Size();
    const double k = double(picture.width()) / natural.width();  // picture pixels a layout pixel
    const int radius = int(std::ceil(k / device)) + 1;
    QRegion covered;
    for (const QWidget *child : window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != &page)
            covered += child->geometry().adjusted(-2, -2, 2, 2);
    const QRectF area(laid.left + 1, laid.top + 1, std::min(laid.width, natural.width()) - 2,
                      std::min(laid.height, natural.height()) - 2);
    int seen = 0, wrong = 0;
    for (int y = 0; y < shown.height(); y += 3)
        for (int x = 0; x < shown.width(); x += 3) {
            const QPointF at((x + 0.5) / device, (y + 0.5) / device);  // in layout pixels
            if (!area.contains(at) || covered.contains(QPointF(x / ratio, y / ratio).toPoint()))
                continue;
            const QPoint source(int((at.x() - laid.left) * k), int((at.y() - laid.top) * k));
            ++seen;
            if (!AmongNeighbours(picture, source, radius, shown.pixel(x, y)))
                ++wrong;
        }
    return seen ? double(wrong) / seen : 1.0;
}

}  // namespace

class TestFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void stepFitsItsScreen_data();
    void stepFitsItsScreen();
    void resizableStepKeepsItsControlsAndTheScreen();
};

void TestFit::stepFitsItsScreen_data()
{
    QTest::addColumn<int>("step");
    for (int step = 1; step <= kStepCount; ++step)
        QTest::addRow("step%d", step) << step;
}

void TestFit::stepFitsItsScreen()
{
    QFETCH(int, step);
    TTrainer trainer;
    TForm &window = *Step(step);
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect area = window.screen()->availableGeometry();
    const double scale = window.LayoutScale();
    const double ratio = window.devicePixelRatioF();
    const QSize laidSize = window.Layout().clientSize;
    const QString label = QStringLiteral("fit-%1-%2-step%3")
                              .arg(QStringLiteral(MAILTRAINER_EDITION), qEnvironmentVariable("FIT_SCREEN"))
                              .arg(step);
    qInfo("%s: drawn at %g of the layout, %g device pixels a layout pixel", qPrintable(label), scale, scale * ratio);

    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("window at %1,%2 %3 x %4 outside the usable area %5 x %6")
                            .arg(window.x())
                            .arg(window.y())
                            .arg(window.width())
                            .arg(window.height())
                            .arg(area.width())
                            .arg(area.height())));
    // The largest factor: the desktop's, or one side as long as the area's.
    const double desktop = qEnvironmentVariable("FIT_DESKTOP_SCALE", QStringLiteral("1")).toDouble();
    const QSize wanted = (QSizeF(laidSize) * desktop).toSize();
    const bool fitsAtDesktopScale = wanted.width() <= area.width() && wanted.height() <= area.height();
    QCOMPARE(qFuzzyCompare(scale, desktop), fitsAtDesktopScale);
    if (fitsAtDesktopScale)
        QVERIFY(std::abs(window.width() - wanted.width()) <= 1 && std::abs(window.height() - wanted.height()) <= 1);
    else
        QVERIFY(window.width() >= area.width() - 1 || window.height() >= area.height() - 1);

    for (const TControlLayout &c : window.Layout().controls) {
        const QWidget *control = window.findChild<QWidget *>(c.name, Qt::FindDirectChildrenOnly);
        QVERIFY(control);
        const QRect drawn = control->geometry();
        const double stray =
            std::max({Stray(drawn.left(), c.left, scale, ratio), Stray(drawn.top(), c.top, scale, ratio),
                      Stray(drawn.left() + drawn.width(), c.left + c.width, scale, ratio),
                      Stray(drawn.top() + drawn.height(), c.top + c.height, scale, ratio)});
        QVERIFY2(stray <= 1,
                 qPrintable(QStringLiteral("%1 lies %2 device pixels off its field").arg(c.name).arg(stray)));
        if (const auto *own = std::get_if<TComboBoxLayout>(&c.own); own && own->itemHeight > 0) {
            const int row = static_cast<const TComboBox *>(control)->view()->sizeHintForRow(0);
            QVERIFY2(std::abs(row - own->itemHeight * scale) <= 0.5,
                     qPrintable(QStringLiteral("%1: rows of %2 pixels").arg(c.name).arg(row)));
        }
        const std::optional<TFontSpec> font = c.font ? c.font : window.Layout().font;
        if (font && font->height < 0)
            QVERIFY2(std::abs(control->font().pixelSize() - -font->height * scale) <= 0.5,
                     qPrintable(QStringLiteral("%1: font of %2 pixels").arg(c.name).arg(control->font().pixelSize())));
    }

    const QImage shown = GrabWindow(window, label);
    QCOMPARE(shown.size(), window.size() * ratio);
    const TControlLayout &pageLayout = window.Layout().controls.front();
    const TImage *page = window.findChild<TImage *>(pageLayout.name, Qt::FindDirectChildrenOnly);
    QVERIFY(page && page->Picture());
    const double mismatch = PageMismatch(shown, window, *page, pageLayout, scale, ratio);
    QVERIFY2(mismatch < 0.005,
             qPrintable(QStringLiteral("%1 % of the page's pixels are not the picture's at the "
                                       "window's scale")
                            .arg(mismatch * 100, 0, 'f', 1)));
}

void TestFit::resizableStepKeepsItsControlsAndTheScreen()
{
    TTrainer trainer;
    for (TForm *window : StepForms()) {
        if (window->BorderStyle() != TBorderStyle::bsSizeable)
            continue;
        window->Show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // As small as a hand may drag it: every control can still be used.
        window->resize(100, 100);
        QTRY_VERIFY(window->width() > 100 && window->height() > 100);
        const QRect client(QPoint(0, 0), window->size());
        for (const QWidget *control : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control->focusPolicy() == Qt::NoFocus)
                continue;
            const QRect g = control->geometry();
            const bool usable = qobject_cast<const QAbstractButton *>(control)
                ? client.contains(g)
                : client.contains(QRect(g.topLeft(), g.size().boundedTo(QSize(kReachablePart, kReachablePart))));
            QVERIFY2(usable, qPrintable(control->objectName() + QStringLiteral(" is out of reach")));
        }
        // No larger than the screens show: a window of 30000 x 30000 would take gigabytes.
        window->resize(30000, 30000);
        QTRY_VERIFY(window->width() < 30000);
        QVERIFY(window->width() <= window->screen()->virtualGeometry().width() &&
                window->height() <= window->screen()->virtualGeometry().height());
        window->Hide();
    }
}

MAILTRAINER_TEST_MAIN(TestFit)
#include "tst_fit.moc"

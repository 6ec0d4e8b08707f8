// The rules that fit a window to its screen, by table: the factor a layout is drawn at,
// a layout rectangle at that factor, the smallest size a resizable window keeps, and
// which scale settings are refused before Qt starts.

#include "testmain.h"

#include "app/scalesettings.h"
#include "window/fitscale.h"

#include <cmath>

// Calls the scaling functions directly with plain sizes, rectangles and strings, so no window is
// opened and no environment variable is set. Qt Test pairs a slot with the one of the same name
// ending in `_data`: that one fills a table, and the test then runs once per row, fetching its
// columns by name and type. The slots share no state and can run in any order. Expected factors
// are written as the division that yields them, so a changed rule shows up as a different
// quotient.
class TestFitScale : public QObject {
    Q_OBJECT
private slots:
    void fitScale_data();
    void fitScale();
    void scaledRectKeepsEdgesWithinHalfAPixel_data();
    void scaledRectKeepsEdgesWithinHalfAPixel();
    void smallestReachable();
    void scaleSettings_data();
    void scaleSettings();
};

void TestFitScale::fitScale_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("expected");
    // Left, top, right, bottom: this frame adds 2 pixels to the width and 23 to the height, which
    // is the 23 taken off in the expected factors below.
    const QMargins openbox(1, 22, 1, 1);
    QTest::newRow("fits: as laid out") << QSize(1018, 706) << openbox << QSize(1280, 1024) << 1.0;
    QTest::newRow("fits exactly, frame included") << QSize(1018, 706) << openbox << QSize(1020, 729) << 1.0;
    // The outer size is 1026 x 735, over by 2 across and 1 down, which is no more than the side
    // and bottom borders, so the factor stays 1.
    QTest::newRow("only the borders past the edge: as laid out")
        << QSize(1024, 712) << openbox << QSize(1024, 734) << 1.0;
    // One pixel less height and the overhang exceeds the bottom border. The whole frame is then
    // subtracted: 710 / 712, not 711 / 712.
    QTest::newRow("the title bar past the edge: the frame counts")
        << QSize(1024, 712) << openbox << QSize(1024, 733) << (733.0 - 23) / 712;
    QTest::newRow("one pixel too tall") << QSize(1000, 700) << QMargins() << QSize(1200, 699) << 699.0 / 700;
    QTest::newRow("too wide only: the width decides") << QSize(1000, 500) << QMargins() << QSize(800, 600) << 0.8;
    QTest::newRow("both: the tighter decides") << QSize(1000, 1000) << QMargins() << QSize(900, 600) << 0.6;
    // 1366 x 768 at 125 %: 1093 x 614 of Qt's pixels, a 48 pixel panel below.
    QTest::newRow("laptop at 125 % with a panel")
        << QSize(1024, 712) << openbox << QSize(1093, 566) << (566.0 - 23) / 712;
    // Only the client area shrinks: (500 - 100) / 500 = 0.8. Scaling the frame along with it would
    // give 500 / 600.
    QTest::newRow("the frame keeps its own size")
        << QSize(500, 500) << QMargins(0, 100, 0, 0) << QSize(500, 500) << 0.8;
    QTest::newRow("a screen of a few pixels: the least factor")
        << QSize(1024, 712) << openbox << QSize(40, 30) << kMinFitScale;
    // A default QSize is invalid, -1 x -1, and must not be taken for a tiny screen that calls for
    // the least factor.
    QTest::newRow("no screen known") << QSize(1024, 712) << openbox << QSize() << 1.0;
    QTest::newRow("no layout size") << QSize(0, 0) << openbox << QSize(800, 600) << 1.0;
}

void TestFitScale::fitScale()
{
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    QFETCH(QSize, available);
    QFETCH(double, expected);
    const double scale = FitScale(client, frame, available);
    QCOMPARE(scale, expected);
    // The two ends are left out because there the window may overhang: at 1 by its borders, at the
    // least factor by any amount.
    if (scale < 1 && scale > kMinFitScale) {  // the window drawn at it fits, frame and all
        const QSize drawn = ScaledSize(client, scale).grownBy(frame);
        QVERIFY2(drawn.width() <= available.width() && drawn.height() <= available.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(drawn.width()).arg(drawn.height())));
    }
}

void TestFitScale::scaledRectKeepsEdgesWithinHalfAPixel_data()
{
    QTest::addColumn<double>("scale");
    for (const double scale : {1.0, 0.9, 0.8269, 0.75, 0.5, 0.3333})
        QTest::addRow("%g", scale) << scale;
}

void TestFitScale::scaledRectKeepsEdgesWithinHalfAPixel()
{
    QFETCH(double, scale);
    // Neighbours that touch keep touching, and no edge strays.
    const QRect left(364, 56, 253, 29), right(617, 56, 7, 29), below(364, 85, 253, 27);
    // Edges have to be rounded, not sizes. At 0.9 the first rectangle runs from 327.6 to 555.3, so
    // 328 to 555, 227 wide; rounding its width of 227.7 to 228 would end it at 556, one pixel into
    // its neighbour.
    const QRect l = ScaledRect(left, scale), r = ScaledRect(right, scale), b = ScaledRect(below, scale);
    // Left plus width, since QRect::right() is one less than the true edge.
    QCOMPARE(l.left() + l.width(), r.left());
    QCOMPARE(l.top() + l.height(), b.top());
    for (const auto &[laid, drawn] : {std::pair{left, l}, {right, r}, {below, b}}) {
        QVERIFY(std::abs(drawn.left() - laid.left() * scale) <= 0.5);
        QVERIFY(std::abs(drawn.top() - laid.top() * scale) <= 0.5);
        QVERIFY(std::abs(drawn.left() + drawn.width() - (laid.left() + laid.width()) * scale) <= 0.5);
        QVERIFY(std::abs(drawn.top() + drawn.height() - (laid.top() + laid.height()) * scale) <= 0.5);
    }
    if (scale == 1)
        QCOMPARE(l, left);
}

void TestFitScale::smallestReachable()
{
    // A button shows whole; a box and a memo their first pixels; nothing at all: no minimum.
    QCOMPARE(SmallestReachable({QRect(296, 88, 110, 40)}, {}), QSize(406, 128));
    // Each axis takes its own maximum: the width comes from the first box, the height from the
    // second.
    QCOMPARE(SmallestReachable({}, {QRect(336, 176, 485, 26), QRect(296, 216, 638, 364)}),
             QSize(336 + kReachablePart, 216 + kReachablePart));
    // A box smaller than kReachablePart counts only up to its own far edge, 10 + 5.
    QCOMPARE(SmallestReachable({}, {QRect(10, 10, 5, 5)}), QSize(15, 15));
    QCOMPARE(SmallestReachable({}, {}), QSize(0, 0));
}

void TestFitScale::scaleSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("refused");
    // The limits depend on the variable and on the form of its value: 0.75 passes as a bare screen
    // factor but is refused for a named screen. One bad entry refuses a whole list, an empty value
    // passes, and a variable that is no scale setting passes whatever it holds.
    const struct {
        const char *name, *value;
        bool refused;
    } rows[] = {
        {"QT_SCALE_FACTOR", "1", false},
        {"QT_SCALE_FACTOR", "0.5", false},
        {"QT_SCALE_FACTOR", "0.75", false},
        {"QT_SCALE_FACTOR", "8", false},
        {"QT_SCALE_FACTOR", "", false},
        {"QT_SCALE_FACTOR", "-2", true},
        {"QT_SCALE_FACTOR", "0", true},
        {"QT_SCALE_FACTOR", "nan", true},
        {"QT_SCALE_FACTOR", "inf", true},
        {"QT_SCALE_FACTOR", "1e9", true},
        {"QT_SCALE_FACTOR", "0.01", true},
        {"QT_SCALE_FACTOR", "big", true},
        {"QT_SCREEN_SCALE_FACTORS", "1.5", false},
        {"QT_SCREEN_SCALE_FACTORS", "HDMI-1=1;DP-1=2", false},
        {"QT_SCREEN_SCALE_FACTORS", "1e6", true},
        {"QT_SCREEN_SCALE_FACTORS", "0.75", false},
        {"QT_SCREEN_SCALE_FACTORS", "HDMI-1=1;DP-1=0.75", true},
        {"QT_SCREEN_SCALE_FACTORS", "HDMI-1=1;DP-1=0", true},
        {"QT_FONT_DPI", "96", false},
        {"QT_FONT_DPI", "144", false},
        {"QT_FONT_DPI", "100000", true},
        {"QT_FONT_DPI", "10", true},
        {"QT_FONT_DPI", "nan", true},
        {"LANG", "-2", false},
    };
    for (const auto &row : rows)
        QTest::addRow("%s=%s", row.name, row.value)
            << QString::fromLatin1(row.name) << QString::fromLatin1(row.value) << row.refused;
}

void TestFitScale::scaleSettings()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, refused);
    // Only the presence of a fault is compared, so its wording can change freely.
    QCOMPARE(ScaleSettingFault(name, value).has_value(), refused);
}

MAILTRAINER_TEST_MAIN(TestFitScale)
#include "tst_fitscale.moc"

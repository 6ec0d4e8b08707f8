// Where a window goes when it becomes visible, for every placement mode, on one
// screen and on several.

#include "testmain.h"

#include "window/placement.h"

// Compares the corners that PlaceForm() and KeepReachable() return with coordinates worked out by
// hand for made-up screens. The helpers build a TScreenInfo and wrap it in a TPlacementRequest,
// which travels through the test table to place(); declaring both as metatypes is what lets the
// table hold them. Corners are those of the outer frame, while sizes are those of the client area,
// so a frame adds its margins to the room a window needs. The expected values are often left as
// sums to show which edge decided them.
Q_DECLARE_METATYPE(TPlacementRequest)
Q_DECLARE_METATYPE(TScreenInfo)

namespace {

// Leaves the available areas and the active monitor unset. The rows built on it show that the
// whole monitor then counts as available.
TScreenInfo OneScreen(int width, int height)
{
    TScreenInfo s;
    s.monitors = {QRect(0, 0, width, height)};
    s.desktop = s.monitors.front();
    return s;
}

// 1280 x 1024 primary on the left, 1920 x 1080 to its right, 1024 x 768 below the first.
TScreenInfo ThreeScreens(std::optional<int> active)
{
    TScreenInfo s;
    s.monitors = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080), QRect(0, 1024, 1024, 768)};
    // The rectangle around all three: 1280 + 1920 = 3200 wide and 1024 + 768 = 1792 high. Parts of
    // it, such as the area right of the lowest monitor, lie on no monitor.
    s.desktop = QRect(0, 0, 3200, 1792);
    s.activeMonitor = active;
    return s;
}

// Two monitors; the desktop spans both.
TScreenInfo TwoScreens(QRect first, QRect second, int primary = 0)
{
    TScreenInfo s;
    s.monitors = {first, second};
    // Spans a gap between the monitors too, so the desktop's centre can fall where there is no
    // screen.
    s.desktop = first.united(second);
    s.primary = primary;
    return s;
}

TPlacementRequest Request(TPosition mode, QSize client, TScreenInfo screens)
{
    TPlacementRequest r;
    r.mode = mode;
    r.client = client;
    // A place that no row expects, so a mode that wrongly used the stored position would be
    // noticed.
    r.stored = QPoint(-4, -4);
    r.screens = std::move(screens);
    return r;
}

// For a window other than the main one: isMainForm is left as it is, and only the rectangle to
// centre on is filled in.
TPlacementRequest AroundMain(QSize client, QRect main, TScreenInfo screens)
{
    TPlacementRequest r = Request(TPosition::poMainFormCenter, client, std::move(screens));
    r.mainForm = main;
    return r;
}

}  // namespace

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void place_data();
    void place();
    void desktopCentre_data();
    void desktopCentre();
    void keptReachable_data();
    void keptReachable();
};

void TestPlacement::place_data()
{
    QTest::addColumn<TPlacementRequest>("request");
    QTest::addColumn<QPoint>("expected");
    using P = TPosition;
    const TScreenInfo vga = OneScreen(1024, 768);

    // The wide edition on a 1024 x 768 screen.
    QTest::newRow("step 1, screen centre") << Request(P::poScreenCenter, {1018, 706}, vga) << QPoint(3, 31);
    // An odd remainder loses its half: (768 - 693) / 2 = 75 / 2 = 37.
    QTest::newRow("step 4, screen centre") << Request(P::poScreenCenter, {1018, 693}, vga) << QPoint(3, 37);
    QTest::newRow("step 2, desktop centre") << Request(P::poDesktopCenter, {1024, 712}, vga) << QPoint(0, 28);

    // The compact edition around its step 1, left where it started, on a screen it fits.
    const TScreenInfo sxga = OneScreen(1280, 1024);
    const QRect compactMain(217, 76, 937, 614);
    TPlacementRequest main = Request(P::poMainFormCenter, {937, 614}, sxga);
    main.stored = {217, 76};
    // The main window cannot be centred on itself, so in this mode it takes its stored place,
    // which is then subject to the same limits as any other.
    main.isMainForm = true;
    main.mainForm = compactMain;
    main.frame = QMargins(1, 20, 1, 1);
    QTest::newRow("compact step 1 keeps its stored place") << main << QPoint(217, 76);
    // Half of a negative difference is cut towards zero: 217 + (937 - 944) / 2 = 217 - 3 = 214,
    // and 76 + (614 - 653) / 2 = 76 - 19 = 57. Rounding down would give 213 and 56.
    QTest::newRow("compact step 2") << AroundMain({944, 653}, compactMain, sxga) << QPoint(214, 57);
    QTest::newRow("compact step 3") << AroundMain({900, 617}, compactMain, sxga) << QPoint(235, 75);
    QTest::newRow("compact step 4") << AroundMain({949, 651}, compactMain, sxga) << QPoint(211, 58);
    QTest::newRow("wider and taller than the main window lands left of and above it")
        << AroundMain({1200, 900}, QRect(500, 400, 400, 300), OneScreen(1920, 1200)) << QPoint(100, 100);
    QTest::newRow("no main window yet: as screen centre")
        << Request(P::poMainFormCenter, {1018, 706}, vga) << QPoint(3, 31);

    // A window that would reach past the available area moves just enough to stay reachable.
    TPlacementRequest mainOnVga = main;
    mainOnVga.screens = vga;
    // With its frame the window is 1 + 937 + 1 = 939 wide; from 217 it would reach 1156, so it
    // moves left to 1024 - 939 = 85. Its height of 635 fits below 76, so y stays.
    QTest::newRow("compact step 1 on 1024 x 768: frame's right edge meets the screen's")
        << mainOnVga << QPoint(1024 - 1 - 937 - 1, 76);
    TPlacementRequest unframed = mainOnVga;
    unframed.frame = QMargins();
    QTest::newRow("a frame not known yet counts as none") << unframed << QPoint(1024 - 937, 76);
    TPlacementRequest mainOnSmallScreen = main;
    mainOnSmallScreen.screens = OneScreen(640, 480);
    // Pulling it back from the right edge would give 640 - 939 = -299. The left and top limits
    // have the last word, so the corner ends at 0.
    QTest::newRow("larger than the screen: its top-left corner stays on it") << mainOnSmallScreen << QPoint(0, 0);
    QTest::newRow("centred on a smaller screen: top-left corner on it, not at negative coordinates")
        << Request(P::poScreenCenter, {1024, 712}, OneScreen(800, 600)) << QPoint(0, 0);
    QTest::newRow("around a main window near the top: title bar not above the screen")
        << AroundMain({944, 653}, QRect(10, 5, 937, 614), vga) << QPoint(7, 0);
    QTest::newRow("around a main window in the corner: not left of or above the screen")
        << AroundMain({1200, 900}, QRect(0, 0, 400, 300), OneScreen(1920, 1200)) << QPoint(0, 0);
    TScreenInfo panelBelow = vga;
    panelBelow.available = {QRect(0, 0, 1024, 728)};
    TPlacementRequest overPanel = Request(P::poScreenCenter, {1018, 706}, panelBelow);
    overPanel.frame = QMargins(1, 20, 1, 1);
    // Centred at y = 31, the framed height of 20 + 706 + 1 = 727 would end at 758, past the
    // panel's top at 728, so the window moves up to 1.
    QTest::newRow("a panel below: moved up above it") << overPanel << QPoint(3, 728 - 727);
    TScreenInfo panelLeft = vga;
    panelLeft.available = {QRect(48, 0, 976, 768)};
    QTest::newRow("wider than the area beside a side panel: its left edge wins")
        << Request(P::poScreenCenter, {1018, 706}, panelLeft) << QPoint(48, 31);

    // Several monitors.
    QTest::newRow("screen centre on the primary while it is active")
        << Request(P::poScreenCenter, {1018, 706}, ThreeScreens(0)) << QPoint(131, 159);
    QTest::newRow("screen centre with no active window stays on the primary")
        << Request(P::poScreenCenter, {1018, 706}, ThreeScreens(std::nullopt)) << QPoint(131, 159);
    QTest::newRow("screen centre moves to the active monitor")
        << Request(P::poScreenCenter, {1018, 706}, ThreeScreens(1)) << QPoint(1280 + 451, 187);
    QTest::newRow("around main, same monitor: unchanged")
        << AroundMain({944, 653}, QRect(1500, 100, 937, 614), ThreeScreens(1)) << QPoint(1497, 81);
    // Centred on the main window it would be at (200, 150) on the first monitor; the same offset
    // is then applied from the corner of the active one, at x = 1280.
    QTest::newRow("around main, shifted onto the active monitor")
        << AroundMain({400, 300}, QRect(100, 100, 600, 400), ThreeScreens(1)) << QPoint(1280 + 200, 150);
    // Starts at (800, 600), becomes (800, 1624) on the lower monitor, and is pulled back to 1024 -
    // 800 = 224 and 1792 - 600 = 1192.
    QTest::newRow("around main, shifted then pushed back from the right and bottom")
        << AroundMain({800, 600}, QRect(900, 700, 600, 400), ThreeScreens(2)) << QPoint(224, 1024 + 168);
    QTest::newRow("around main, past the right edge of the right-hand monitor: pulled back onto it")
        << AroundMain({944, 653}, QRect(2500, 100, 937, 614), ThreeScreens(1)) << QPoint(3200 - 944, 81);
    QTest::newRow("around main, larger than the monitor: its left and top edges win")
        << AroundMain({1200, 900}, QRect(1000, 900, 600, 400), ThreeScreens(2)) << QPoint(0, 1024);
}

// A desktop-centred window never opens split across two monitors.
void TestPlacement::desktopCentre_data()
{
    QTest::addColumn<TPlacementRequest>("request");
    QTest::addColumn<QPoint>("expected");
    const auto centred = [](QSize client, TScreenInfo screens) {
        return Request(TPosition::poDesktopCenter, client, std::move(screens));
    };
    const QSize step2(1024, 712);
    QTest::newRow("one monitor: its centre") << centred(step2, OneScreen(1280, 1024)) << QPoint(128, 156);
    // The desktop's centre is (1600, 896). Centred there, the window would start at 1600 - 512 =
    // 1088, left of the seam at 1280, so it is centred on the right-hand monitor: (1920 - 1024) /
    // 2 = 448.
    QTest::newRow("across a seam: centred on the monitor holding the desktop's centre")
        << centred(step2, ThreeScreens(std::nullopt)) << QPoint(1280 + 448, 184);
    QTest::newRow("the active monitor plays no part") << centred(step2, ThreeScreens(2)) << QPoint(1280 + 448, 184);

    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1920, 1080);
    QTest::newRow("centre on the edge two monitors share: the primary, on the left")
        << centred(step2, TwoScreens(left, right)) << QPoint(448, 184);
    QTest::newRow("centre on the edge two monitors share: the primary, on the right")
        << centred(step2, TwoScreens(left, right, 1)) << QPoint(1920 + 448, 184);
    QTest::newRow("centre in the gap between two monitors: the primary")
        << centred(step2, TwoScreens(QRect(0, 0, 1280, 1024), QRect(1600, 0, 1280, 1024), 1))
        << QPoint(1600 + 128, 156);

    // A 2560 x 1440 monitor with a 1024 x 768 one to its right: the desktop's centre lies
    // on the large one, 256 pixels left of its right edge.
    const TScreenInfo wideAndSmall = TwoScreens(QRect(0, 0, 2560, 1440), QRect(2560, 0, 1024, 768));
    QTest::newRow("wholly on one monitor: the desktop's centre, unchanged")
        << centred(step2, wideAndSmall) << QPoint(1280, 364);
    // The desktop is 3584 wide with its centre at 1792; the window runs from 1792 - 768 = 1024 to
    // 2560, exactly the monitor's right edge.
    QTest::newRow("reaching the edge exactly: still on one monitor")
        << centred({1536, 712}, wideAndSmall) << QPoint(1024, 364);
    // The frame makes it 1538 wide, so from 1024 it would end at 2562, two pixels over. Centring
    // on the monitor uses the client width again: (2560 - 1536) / 2 = 512.
    TPlacementRequest framed = centred({1536, 712}, wideAndSmall);
    framed.frame = QMargins(1, 20, 1, 1);
    QTest::newRow("its frame over the edge: centred on that monitor") << framed << QPoint(512, 364);

    TScreenInfo panel = ThreeScreens(std::nullopt);
    panel.available = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 860), QRect(0, 1024, 1024, 768)};
    // Centring uses the full monitor, (1080 - 712) / 2 = 184, and the panel counts only
    // afterwards: 184 + 712 = 896 passes 860, so y becomes 148.
    QTest::newRow("kept above the panel of the monitor it is centred on")
        << centred(step2, panel) << QPoint(1280 + 448, 860 - 712);
}

// QFETCH reads the row of the test function that is running, so place() works here as long as both
// tables name their columns "request" and "expected".
void TestPlacement::desktopCentre() { place(); }

// A shown window whose screens change under it: only the reachability rule applies,
// to the monitor its corner lies on.
void TestPlacement::keptReachable_data()
{
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<TScreenInfo>("screens");
    QTest::addColumn<QPoint>("expected");
    const QMargins frame(1, 20, 1, 1);
    const TScreenInfo vga = OneScreen(1024, 768);
    QTest::newRow("fits: stays") << QPoint(3, 31) << QSize(1018, 706) << frame << vga << QPoint(3, 31);
    // The outer size is 1020 x 727, from margins of 1 + 1 across and 20 + 1 down, which gives (4,
    // 41).
    QTest::newRow("screen shrunk under it: moved back left and up, frame included")
        << QPoint(451, 167) << QSize(1018, 706) << frame << vga << QPoint(1024 - 1020, 768 - 727);
    QTest::newRow("only past the bottom: moved up alone")
        << QPoint(3, 100) << QSize(1018, 706) << frame << vga << QPoint(3, 768 - 727);
    QTest::newRow("larger than the screen: its top-left corner on it")
        << QPoint(50, 50) << QSize(1024, 712) << frame << OneScreen(800, 600) << QPoint(0, 0);
    QTest::newRow("title bar above the screen: moved down onto it")
        << QPoint(100, -40) << QSize(400, 300) << frame << vga << QPoint(100, 0);
    TScreenInfo panelBelow = vga;
    panelBelow.available = {QRect(0, 0, 1024, 728)};
    QTest::newRow("over a panel: moved up above it")
        << QPoint(3, 31) << QSize(1018, 706) << frame << panelBelow << QPoint(3, 728 - 727);
    // The corner (3000, 900) lies on the second monitor, so its edges at 3200 and 1080 set the
    // limits; the outer size is 946 x 674.
    QTest::newRow("on the right-hand monitor: pushed back inside that one, not the primary")
        << QPoint(3000, 900) << QSize(944, 653) << frame << ThreeScreens(std::nullopt)
        << QPoint(3200 - 946, 1080 - 674);
    // A default TScreenInfo has no monitors, so there is nothing to keep the window on and the
    // corner must come back as given.
    QTest::newRow("no screens known: unchanged")
        << QPoint(5000, 5000) << QSize(400, 300) << frame << TScreenInfo() << QPoint(5000, 5000);
}

void TestPlacement::keptReachable()
{
    QFETCH(QPoint, corner);
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    QFETCH(TScreenInfo, screens);
    QFETCH(QPoint, expected);
    QCOMPARE(KeepReachable(corner, client, frame, screens), expected);
}

void TestPlacement::place()
{
    QFETCH(TPlacementRequest, request);
    QFETCH(QPoint, expected);
    QCOMPARE(PlaceForm(request), expected);
}

MAILTRAINER_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"

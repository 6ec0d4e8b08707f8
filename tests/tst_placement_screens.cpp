// Placement as the windows see it on an emulated desktop of three monitors: a
// 1024 x 768 primary, a 1280 x 1024 monitor to its right and an 800 x 600 one below.

#include "testmain.h"
#include "trainer.h"

#include "window/screens.h"

class TestPlacementScreens : public QObject {
    Q_OBJECT
private slots:
    void screensAsReported();
    void placedEachTimeShown();
};

void TestPlacementScreens::screensAsReported()
{
    const TScreenInfo screens = CurrentScreens();
    QCOMPARE(screens.monitors.size(), size_t(3));
    QCOMPARE(screens.monitors[size_t(screens.primary)], QRect(0, 0, 1024, 768));
    QCOMPARE(screens.desktop, QRect(0, 0, 2304, 1368));
}

void TestPlacementScreens::placedEachTimeShown()
{
    TTrainer trainer;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(Form1->frameGeometry().topLeft(), QPoint(3, 31));  // primary screen centre

    // Centred on the desktop it would lie across the primary's right edge: centred instead
    // on the monitor that holds the desktop's centre, the right-hand one.
    Form2->Show();
    QCOMPARE(Form2->frameGeometry().topLeft(), QPoint(1024 + (1280 - 1024) / 2, (1024 - 712) / 2));
    Form2->Hide();

    // With the active window on the right-hand monitor, a screen-centred window follows it.
    Form1->move(1200, 100);
    QTRY_COMPARE(Form1->screen()->geometry(), QRect(1024, 0, 1280, 1024));
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form4->Show();
    QCOMPARE(Form4->frameGeometry().topLeft(), QPoint(1024 + (1280 - 1018) / 2, (1024 - 693) / 2));

    // Shown again, it is placed afresh.
    Form4->Hide();
    Form4->move(0, 0);
    Form4->Show();
    QCOMPARE(Form4->frameGeometry().topLeft(), QPoint(1024 + (1280 - 1018) / 2, (1024 - 693) / 2));
}

MAILTRAINER_TEST_MAIN(TestPlacementScreens)
#include "tst_placement_screens.moc"

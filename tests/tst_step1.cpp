// Step 1, the start page behind a button on its create-a-mailbox link: the button has
// the focus and shows it from the first drawing. The window, its controls and its
// picture as the layout gives them are in tst_stepwindows.

#include "testmain.h"
#include "trainer.h"

#include <QDir>

class TestStep1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void focusOnButtonWhenShown();
    void focusFrameDrawnFromTheStart();
};

void TestStep1::focusOnButtonWhenShown()
{
    TTrainer trainer;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->Button1));
}

// The focused button shows its focus frame from the first drawing, before any key: drawn
// as a window the mouse alone has been used in, the grab differs only inside the button.
void TestStep1::focusFrameDrawnFromTheStart()
{
    TTrainer trainer;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QTRY_VERIFY(Form1->Button1->hasFocus());
    const QImage shown = GrabWindow(*Form1, QStringLiteral("step1-focused"));
    Form1->setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage unmarked = Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect changed;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != unmarked.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    QVERIFY2(!changed.isNull(), "the focused button looks the same with and without its focus frame");
    QVERIFY2(Form1->Button1->geometry().contains(changed),
             qPrintable(QStringLiteral("the focus frame reaches past the button: (%1, %2) %3 x %4")
                            .arg(changed.x())
                            .arg(changed.y())
                            .arg(changed.width())
                            .arg(changed.height())));
}

MAILTRAINER_TEST_MAIN(TestStep1)
#include "tst_step1.moc"

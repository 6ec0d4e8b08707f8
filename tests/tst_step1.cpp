// Step 1 as its layout builds it: the start page behind a button on its
// create-a-mailbox link. The window itself and its picture are in tst_stepwindows.

#include "testmain.h"
#include "trainer.h"

#include <QDir>

class TestStep1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void controls();
    void focusOnButtonWhenShown();
    void focusFrameDrawnFromTheStart();
    void pictureIsInert();
};

void TestStep1::controls()
{
    TTrainer trainer;
    QCOMPARE(Form1->Image1->geometry(), QRect(40, 16, 952, 658));
    QCOMPARE(Form1->Button1->geometry(), QRect(864, 104, 105, 25));
    QCOMPARE(Form1->Button1->text(), QStringLiteral("Завести ящик"));
    QCOMPARE(Form1->Button1->font(), Form1->font());  // the window font
    QVERIFY(Form1->Label1 == nullptr);                // no credit line in this edition
}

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

void TestStep1::pictureIsInert()
{
    TTrainer trainer;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // The sign-in panel and search bar drawn in the picture are only pixels.
    for (QPoint point : {QPoint(800, 150), QPoint(400, 300), QPoint(100, 100)})
        QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, point);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
}

MAILTRAINER_TEST_MAIN(TestStep1)
#include "tst_step1.moc"
